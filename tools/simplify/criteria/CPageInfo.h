// The parameter row sets of the hole-wizard pages (counterbore, countersink, plain hole, tapped
// hole and pipe tap): which cells of the grid may be edited, by the end condition shown.
#pragma once

#include "framework/controls/CEditableListCtrl.h"
#include "platform/mfc/window/ImageList.h"

#include <memory>

/// String ids of the end-condition cell's entries.
namespace dnHoleWzdStrings {
inline constexpr UINT kAnyEnd = 2812;
inline constexpr UINT kBlind = 2743;
inline constexpr UINT kThroughAll = 2744;
inline constexpr UINT kThroughNext = 2745;
} // namespace dnHoleWzdStrings

/// The rows of one hole-wizard page. `m_rows` and `m_rowCount` (the grid's table) are the rows;
/// row 0 holds the end condition in column 1 and the depth in column 2.
class CPageInfo : public CPageInfoBase {
public:
    CPageInfo();
    ~CPageInfo() override;
    CPageInfo(const CPageInfo&) = delete;
    CPageInfo& operator=(const CPageInfo&) = delete;

    /// Find mode: the depth cell is editable for a blind end condition (or unchanged), the drill
    /// angle unless the hole goes through or any end condition is asked for. Modify mode: the
    /// flags the handler set.
    void UpdateCellStates() override;
    /// The cell at row and column; null when the rows do not reach it.
    CCellInfo* Cell(int row, int column) const;

    bool depthEditable = true;
    bool drillAngleEditable = true;
    bool blankValues = false;
    int mode = 1;
    int imageBitmapId = 352;
    std::unique_ptr<CImageList> imageList;
    int pictureBitmapId = 0;
    CString title;

protected:
    /// Where the drill-angle cell lies.
    virtual CPoint DrillAngleCell() const { return CPoint(1, 2); }
};

class CPageInfoCounterBore : public CPageInfo {
protected:
    CPoint DrillAngleCell() const override { return CPoint(1, 2); }
};
class CPageInfoCounterSink : public CPageInfoCounterBore {};
class CPageInfoHole : public CPageInfoCounterBore {};

class CPageInfoTap : public CPageInfo {
protected:
    CPoint DrillAngleCell() const override { return CPoint(2, 1); }
};
class CPageInfoPTap : public CPageInfoTap {};

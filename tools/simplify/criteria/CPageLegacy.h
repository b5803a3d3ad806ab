// The legacy-hole page of the hole-wizard sheets: a hole type, an end condition and the type's
// values typed into a two-column list.
#pragma once

#include "framework/controls/CEditableListCtrl.h"
#include "framework/controls/fontHelper.h"
#include "platform/mfc/window/CPropertySheet.h"
#include "platform/mfc/window/ImageList.h"
#include "tools/simplify/criteria/dnCriteriaDialog.h"
#include "tools/simplify/criteria/dnCriteriaIds.h"

class CPageLegacy : public CPropertyPage, public fontHelperImpl_c {
public:
    using enum CPageLegacyIds::Control;
    static constexpr UINT kTemplateId = 340;
    static constexpr int kRows = 6;

    /// One legacy hole type: its rows' labels and parameter names, and its picture.
    struct HoleType {
        int type;
        int rowCount;
        UINT labels[kRows];
        const wchar_t* parameters[kRows];
        UINT picture;
    };
    /// The hole type of combo index `index` (0 to 9), or null.
    static const HoleType* TypeAt(int index);

    CPageLegacy();

    int mode = kFindMode;
    bool depthEditable = true;
    bool blankValues = false;
    double values[kRows] = {};
    bool valueGiven[kRows] = {true, true, true, true, true, true};
    int holeTypeIndex = 0;
    int endConditionIndex = 0;
    CImageList imageList;
    ListOverlap valueList;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnKillActive() override;
    void OnHoleType();
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnListClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    /// The rows and the picture of the type combo 460 shows.
    void FillList();
    CString FormatValue(int row, const wchar_t* parameter) const;
};

// Colouring the faces of a compared part in the host: one record per coloured
// face keeps the appearance the face had before, so that taking the colour off gives it back.
#pragma once

#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"

#include <vector>

class CAddInDoc;
class CDiffSet;
struct dngdfKvFace;

/// The appearance of one coloured face of one compared part.
class KV_EXPORT_CLASS CFaceColorInfo : public CObject {
    DECLARE_DYNAMIC(CFaceColorInfo)
public:
    explicit CFaceColorInfo(dngdfKvFace* face) : m_pFace(face) {}
    /// Gives the face its earlier appearance back: its own values when it had them, else none
    /// of its own, so that its body's appearance shows again.
    ~CFaceColorInfo() override;

    dngdfKvFace* m_pFace;
    /// The list that holds the record and its place there.
    CObList* m_pList = nullptr;
    POSITION m_position = nullptr;
    bool m_bOwnAppearance = false;
    double m_initial[9] = {};
    double m_current[9] = {};
};

/// Shows `colour` (0x00BBGGRR) on `face` of `part`, or takes the comparison colour off it.
KV_EXPORT_CLASS void ColorFace(CAddInDoc* part, dngdfKvFace* face, COLORREF colour, bool on);
/// Deletes every record of `records` (each giving its face back); answers 1.
KV_EXPORT_CLASS int RemoveAllFaceColors(CObList& records);
/// The colour record of `face` in `records`, or null.
KV_EXPORT_CLASS CFaceColorInfo* FindFaceColor(CObList& records, const dngdfKvFace* face);

/// Colours the new and changed faces of both parts as the legend lists them while the pictures
/// of a comparison that no result window shows are saved: there nobody chose which kinds to
/// show, and the parts' pictures would show nothing of the face comparison. The colours come off
/// again when the pictures are done, so the parts keep the appearance they had.
class KV_EXPORT_CLASS LegendFaceColours {
public:
    explicit LegendFaceColours(CDiffSet* set);
    ~LegendFaceColours();
    LegendFaceColours(const LegendFaceColours&) = delete;
    LegendFaceColours& operator=(const LegendFaceColours&) = delete;

private:
    void Colour(bool on);

    std::vector<CAddInDoc*> parts_;
};

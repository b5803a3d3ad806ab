// Colouring the faces of a compared part in the host: one record per coloured
// face keeps the appearance the face had before, so that taking the colour off gives it back.
#pragma once

#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"

class CAddInDoc;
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

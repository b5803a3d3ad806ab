#include "tools/shapediff/gdfFaceColor.h"

#include "featurewrappers/modHostArrays.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CFaceColorInfo, CObject)

namespace {

constexpr int kValueCount = 9;

/// Reads nine appearance values; S_FALSE (none of its own) and failures read nothing.
template <class Entity> HRESULT ReadValues(Entity* entity, double (&values)[kValueCount]) {
    _variant_t array;
    const HRESULT result = entity->GetMaterialPropertyValues(array.GetAddress());
    if (result != S_OK)
        return FAILED(result) ? result : S_FALSE;
    const std::vector<double> got = TakeDoubleArray(array, kValueCount);
    if (got.size() != kValueCount)
        return E_FAIL;
    std::copy(got.begin(), got.end(), values);
    return S_OK;
}

void WriteValues(IFace2* face, const double (&values)[kValueCount]) {
    const _variant_t array = kv::com::MakeArray(values, kValueCount);
    VARIANT_BOOL done = 0;
    face->SetMaterialPropertyValues(array, &done);
}

/// The face's appearance before its first colouring: its own, else its body's, else the part's.
void ReadInitialValues(CAddInDoc* part, CFaceColorInfo& record) {
    IFace2* face = record.m_pFace->m_pFace;
    if (!face)
        return;
    const HRESULT own = ReadValues(face, record.m_initial);
    if (own == S_OK) {
        record.m_bOwnAppearance = true;
        return;
    }
    if (own != S_FALSE)
        return;
    kv::ComPtr<IBody2> body;
    if (SUCCEEDED(face->IGetBody(&body)) && body && ReadValues(body.Get(), record.m_initial) == S_OK)
        return;
    if (const double* document = part->GetInitialMaterial())
        std::copy(document, document + kValueCount, record.m_initial);
}

void SetColour(CFaceColorInfo& record, COLORREF colour) {
    record.m_current[0] = (colour & 0xFF) / 255.0;
    record.m_current[1] = ((colour >> 8) & 0xFF) / 255.0;
    record.m_current[2] = ((colour >> 16) & 0xFF) / 255.0;
    IFace2* face = record.m_pFace->m_pFace;
    if (!face)
        return;
    VARIANT_BOOL done = 0;
    face->RemoveMaterialProperty(&done);
    WriteValues(face, record.m_current);
}

} // namespace

CFaceColorInfo::~CFaceColorInfo() {
    if (m_pFace && m_pFace->m_pColour == this)
        m_pFace->m_pColour = nullptr;
    IFace2* face = m_pFace ? m_pFace->m_pFace : nullptr;
    if (!face)
        return;
    VARIANT_BOOL done = 0;
    face->RemoveMaterialProperty(&done);
    // A face that had a colour of its own gets it back; leaving the comparison colour on it would
    // be saved with the part.
    if (m_bOwnAppearance)
        WriteValues(face, m_initial);
}

CFaceColorInfo* FindFaceColor(CObList& records, const dngdfKvFace* face) {
    // The face knows its record: a search of the list for each face would make colouring a part
    // cost the square of its faces.
    CFaceColorInfo* record = face ? face->m_pColour : nullptr;
    return record && record->m_pFace == face && record->m_pList == &records ? record : nullptr;
}

void ColorFace(CAddInDoc* part, dngdfKvFace* face, COLORREF colour, bool on) {
    if (!part || !face)
        return;
    CObList& records = part->GetAppearanceList();
    CFaceColorInfo* record = FindFaceColor(records, face);
    if (!on) {
        if (record) {
            records.RemoveAt(record->m_position);
            delete record;
        }
        return;
    }
    if (!record) {
        record = new CFaceColorInfo(face);
        ReadInitialValues(part, *record);
        std::copy(std::begin(record->m_initial), std::end(record->m_initial), record->m_current);
        record->m_position = records.AddTail(record);
        record->m_pList = &records;
        face->m_pColour = record;
    }
    SetColour(*record, colour);
    if (m_pTheApp)
        m_pTheApp->ActivateDoc(part);
}

int RemoveAllFaceColors(CObList& records) {
    while (!records.IsEmpty()) {
        CObject* object = records.RemoveHead();
        delete object;
    }
    return 1;
}

LegendFaceColours::LegendFaceColours(CDiffSet* set) {
    if (!set || set->m_pResultWnd || set->m_FaceStatus != kDiffCompared)
        return;
    for (CAddInDoc* part : {set->m_pDocA, set->m_pDocB})
        if (part)
            parts_.push_back(part);
    Colour(true);
}

LegendFaceColours::~LegendFaceColours() {
    Colour(false);
}

void LegendFaceColours::Colour(bool on) {
    // Each redraw renders the whole part: one per part and turn.
    for (CAddInDoc* part : parts_)
        part->ColorNewAndChangedFaces(on);
}

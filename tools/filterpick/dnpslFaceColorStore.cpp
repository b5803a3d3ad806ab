/*
 * Prepares the two display colours and remembers the material values faces had, so that colouring
 * results can be undone face by face. Saving has to happen before a face is coloured, because
 * RestoreFace writes back whatever was read then. The display colours are one global shared by all
 * stores, while the kept faces and the part's values belong to each store.
 */
#include "tools/filterpick/dnpslFaceColorStore.h"

#include "host/api/IFace.h"
#include "host/api/IKelvane.h"
#include "host/api/IPartDoc.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/Variant.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslEngine.h"
#include "tools/filterpick/dnpslFilter.h"
#include "tools/filterpick/dnpslHost.h"
#include "tools/filterpick/dnpslKvDoc.h"

dnpslDisplayColours g_pslColours;

namespace {

constexpr int kUnreadColour = 0x00FFFF;

// Without a host, or when the preference cannot be read, the answer is 0x00FFFF, which is yellow
// in this byte order.
int PreferenceColour(IKelvane* host, LONG id) {
    LONG value = kUnreadColour;
    if (!host || FAILED(host->GetUserPreferenceIntegerValue(id, &value)))
        return kUnreadColour;
    return int(value);
}

bool ReadFace(IFace2* face, double out[9]) {
    VARIANT values;
    VariantInit(&values);
    return dnpslTakeMaterial(face->GetMaterialPropertyValues(&values), values, out);
}

} // namespace

// 0x0080FF gives red 255/255 = 1, green 128/255 = about 0.502 and blue 0.
void dnpslColourFractions(int colour, double out[3]) {
    out[0] = (colour & 0xFF) / 255.0;
    out[1] = ((colour >> 8) & 0xFF) / 255.0;
    out[2] = ((colour >> 16) & 0xFF) / 255.0;
}

// The caller owns the new array and has to clear the variant, as RestoreFace does. Earlier content
// of `out` is overwritten, not freed.
void dnpslMaterialVariant(const double values[9], VARIANT* out) {
    *out = kv::com::MakeArray(values, 9).Detach();
}

dnpslFaceColorStore::dnpslFaceColorStore(dnpslKvDoc* doc) : m_doc(doc) {}

dnpslFaceColorStore::~dnpslFaceColorStore() {
    Clear();
}

void dnpslFaceColorStore::InitColours() {
    // If there is no model or its values cannot be read, m_partValues keeps its defaults and the
    // colours are still filled.
    if (m_doc && m_doc->GetModelDoc2()) {
        VARIANT values;
        VariantInit(&values);
        double read[9];
        if (dnpslTakeMaterial(m_doc->GetModelDoc2()->GetMaterialPropertyValues(&values), values, read))
            for (int i = 0; i < 9; ++i)
                m_partValues[i] = read[i];
    }
    IKelvane* host = g_pPSLApp ? g_pPSLApp->GetHostApp() : nullptr;
    g_pslColours.colourA = PreferenceColour(host, kv::host::app_integer::kSelectedResultColour);
    g_pslColours.colourB = PreferenceColour(host, kv::host::app_integer::kResultColour);
    dnpslColourFractions(g_pslColours.colourA, g_pslColours.edgeA);
    dnpslColourFractions(g_pslColours.colourB, g_pslColours.edgeB);
    for (int i = 0; i < 3; ++i) {
        g_pslColours.faceA[i] = g_pslColours.edgeA[i];
        g_pslColours.faceB[i] = g_pslColours.edgeB[i];
    }
    // Only the first three values carry the display colour; the other six come from the part.
    for (int i = 3; i < 9; ++i)
        g_pslColours.faceA[i] = g_pslColours.faceB[i] = m_partValues[i];
}

void dnpslFaceColorStore::SaveFace(IFace2* face) {
    if (!face || m_faces.count(face))
        return;
    Values values;
    // A face that yields no values is not stored, and this absence is what later makes RestoreFace
    // remove the material instead of setting one.
    if (!ReadFace(face, values.v))
        return;
    // The map key is a plain pointer, so the record holds a reference; otherwise a freed face's
    // address could be reused and match the wrong record.
    values.face = face;
    m_faces.emplace(face, std::move(values));
}

void dnpslFaceColorStore::RestoreFace(IFace2* face) {
    if (!face)
        return;
    VARIANT_BOOL done = 0;
    auto found = m_faces.find(face);
    if (found == m_faces.end()) {
        face->RemoveMaterialProperty(&done);
        return;
    }
    VARIANT values;
    dnpslMaterialVariant(found->second.v, &values);
    face->SetMaterialPropertyValues(values, &done);
    VariantClear(&values);
}

// Faces are not given their look back here. Any restoring has to come first, since afterwards
// RestoreFace treats each face as one without kept values.
void dnpslFaceColorStore::Clear() {
    m_faces.clear();
}

void dnpslFaceColorStore::SaveResultFaces(dnpslEngine& engine) {
    for (int i = 0; i < engine.m_features.GetSize(); ++i) {
        dnpslFaceList faces;
        int count = 0;
        FacesOfFeature(*engine.m_features.ElementAt(i), faces, count);
        for (int f = 0; f < faces.GetSize(); ++f)
            SaveFace(*faces.ElementAt(f));
        // FacesOfFeature filled the list with references of its own; stored faces survive this
        // because their records hold another one.
        dnReleaseReferences(faces);
    }
    for (int i = 0; i < engine.m_faces.GetSize(); ++i)
        SaveFace(*engine.m_faces.ElementAt(i));
}

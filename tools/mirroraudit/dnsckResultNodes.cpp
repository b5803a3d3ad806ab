#include "tools/mirroraudit/dnsckResultNodes.h"

#include "host/api/IFace.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "tools/mirroraudit/dnsckApp.h"

#include <algorithm>

namespace {

// What a face without an appearance of its own is given before its appearance is dropped, so
// that the host shows the level above again.
constexpr dnsckAppearance kFaceNeutral{{0.7, 0.7, 0.7, 1.0, 1.0, 0.5, 0.4, 0.0, 0.0}};

/// The entity's own appearance; false when it has none or the host gave something else.
template <class Query> bool ReadValues(Query query, dnsckAppearance& out) {
    VARIANT answer;
    VariantInit(&answer);
    const bool read = query(&answer) == S_OK && V_VT(&answer) == (VT_ARRAY | VT_R8) &&
                      kv::com::SafeArrayCount(V_ARRAY(&answer)) == 9;
    if (read) {
        double* data = nullptr;
        SafeArrayAccessData(V_ARRAY(&answer), reinterpret_cast<void**>(&data));
        std::copy(data, data + 9, out.values);
        SafeArrayUnaccessData(V_ARRAY(&answer));
    }
    VariantClear(&answer);
    return read;
}

template <class Write> void WriteValues(Write write, const dnsckAppearance& appearance) {
    VARIANT values;
    VariantInit(&values);
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, 9);
    double* data = nullptr;
    SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
    std::copy(appearance.values, appearance.values + 9, data);
    SafeArrayUnaccessData(array);
    V_VT(&values) = VT_ARRAY | VT_R8;
    V_ARRAY(&values) = array;
    write(values);
    VariantClear(&values);
}

/// The colour of a face of `kind`; false for a kind that gets none.
bool FaceColour(int kind, COLORREF& color) {
    const dnsckSettingValues defaults;
    const dnsckSettingValues& values = g_pSCKApp ? *g_pSCKApp->GetSettings() : defaults;
    switch (kind) {
    case dnsckSymmetric:
    case dnsckSymmetricPair:
        color = values.symmetricFaceColor;
        return true;
    case dnsckUnsymmetric:
    case dnsckUnsymmetricPair:
        color = values.unsymmetricFaceColor;
        return true;
    case dnsckUnique:
        color = values.uniqueFaceColor;
        return true;
    default:
        return false;
    }
}

} // namespace

dnsckAppearance dnsckColorToAppearance(COLORREF color) {
    return dnsckAppearance{{(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                            ((color >> 16) & 0xFF) / 255.0, 0.5, 0.5, 0.5, 0.5, 0.0, 0.5}};
}

FACENODE::~FACENODE() {
    SetFace(nullptr);
}

FACENODE::FACENODE(const FACENODE& other)
    : kind(other.kind), shown(other.shown), hadOwnAppearance(other.hadOwnAppearance), saved(other.saved) {
    SetFace(other.face);
}

FACENODE& FACENODE::operator=(const FACENODE& other) {
    if (this != &other) {
        SetFace(other.face);
        kind = other.kind;
        shown = other.shown;
        hadOwnAppearance = other.hadOwnAppearance;
        saved = other.saved;
    }
    return *this;
}

void FACENODE::SetFace(IFace2* newFace) {
    if (newFace)
        newFace->AddRef();
    if (face)
        face->Release();
    face = newFace;
}

void FACENODE::ApplyColour() {
    if (!face)
        return;
    hadOwnAppearance = 0;
    VARIANT_BOOL done = VARIANT_FALSE;
    if (ReadValues([this](VARIANT* out) { return face->GetMaterialPropertyValues(out); }, saved)) {
        face->RemoveMaterialProperty(&done);
        hadOwnAppearance = 1;
    }
    COLORREF color = 0;
    if (!FaceColour(kind, color))
        return;
    WriteValues([this, &done](VARIANT values) { face->SetMaterialPropertyValues(values, &done); },
                dnsckColorToAppearance(color));
}

void FACENODE::Restore() {
    if (face) {
        VARIANT_BOOL done = VARIANT_FALSE;
        if (hadOwnAppearance) {
            WriteValues([this, &done](VARIANT values) { face->SetMaterialPropertyValues(values, &done); },
                        saved);
        } else {
            WriteValues([this, &done](VARIANT values) { face->SetMaterialPropertyValues(values, &done); },
                        kFaceNeutral);
            face->RemoveMaterialProperty(&done);
        }
    }
    shown = 0;
}

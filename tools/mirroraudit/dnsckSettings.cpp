/*
 * Defines the tool's settings key with its default values and moves seven of them to and from the
 * plain struct the application works with. The constructor registers the values, CopyTo reads them
 * and CopyFrom puts them back; the view option and the two view lists are registered but take no
 * part in the copying.
 */
#include "tools/mirroraudit/dnsckSettings.h"

IMPLEMENT_DYNCREATE(dnsckSettings, CSettingsKey)
IMPLEMENT_DYNCREATE(dnsckInstallSettings, CSettingsKey)

namespace {

constexpr const wchar_t* kKeyName = L"MirrorAudit";
// These strings are the names the values are stored under, so changing one leaves an existing
// stored value unread.
constexpr const wchar_t* kDefinedBy = L"Definedby";
constexpr const wchar_t* kUniqueFace = L"Unique face color";
constexpr const wchar_t* kSymmetricFace = L"Symmetric face color";
constexpr const wchar_t* kUnsymmetricFace = L"UnSymmetric face color";
constexpr const wchar_t* kSymmetricComponent = L"Symmetric component color";
constexpr const wchar_t* kUnsymmetricComponent = L"UnSymmetric component color";
constexpr const wchar_t* kSubAsm = L"Treat subasm as component";

CString KeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kKeyName;
}

} // namespace

dnsckSettings::dnsckSettings() : CSettingsKey(kKeyName, KeyPath()) {
    AddIntValue(kDefinedBy, 0);
    // COLORREF order is 0x00BBGGRR, so 0xFF is red, 0xFF00 green and 0xFFFF yellow. The defaults
    // repeat those of dnsckSettingValues and have to stay equal to them.
    AddColorValue(kUniqueFace, 0xFF);
    AddColorValue(kSymmetricFace, 0xFF00);
    AddColorValue(kUnsymmetricFace, 0xFFFF);
    AddIntValue(L"AdditionalViewsOpt", 0);
    AddStringValue(L"ViewIDList", L"");
    AddStringValue(L"UserDefinedViewList", L"");
    AddColorValue(kSymmetricComponent, 0xFF0000);
    AddColorValue(kUnsymmetricComponent, 0xFF00FF);
    AddIntValue(kSubAsm, 0);
}

void dnsckSettings::CopyTo(dnsckSettingValues& values) {
    GetIntValue(kDefinedBy, values.planeDefinition);
    GetColorValue(kUniqueFace, values.uniqueFaceColor);
    GetColorValue(kSymmetricFace, values.symmetricFaceColor);
    GetColorValue(kUnsymmetricFace, values.unsymmetricFaceColor);
    GetColorValue(kSymmetricComponent, values.symmetricComponentColor);
    GetColorValue(kUnsymmetricComponent, values.unsymmetricComponentColor);
    int subAsm = 0;
    GetIntValue(kSubAsm, subAsm);
    // Keeps the low 16 bits as a signed value: a stored 65535 becomes -1, a ticked box.
    values.treatSubAsmAsComponent = static_cast<short>(static_cast<unsigned short>(subAsm & 0xFFFF));
}

void dnsckSettings::CopyFrom(const dnsckSettingValues& values) {
    SetIntValue(kDefinedBy, values.planeDefinition);
    SetColorValue(kUniqueFace, values.uniqueFaceColor);
    SetColorValue(kSymmetricFace, values.symmetricFaceColor);
    SetColorValue(kUnsymmetricFace, values.unsymmetricFaceColor);
    SetColorValue(kSymmetricComponent, values.symmetricComponentColor);
    SetColorValue(kUnsymmetricComponent, values.unsymmetricComponentColor);
    int subAsm = 0;
    GetIntValue(kSubAsm, subAsm);
    // Going through unsigned short stops -1 from sign-extending over the high half: a stored
    // 0x00010000 with a ticked box becomes 0x0001FFFF.
    const unsigned low = static_cast<unsigned short>(values.treatSubAsmAsComponent);
    SetIntValue(kSubAsm, static_cast<int>((static_cast<unsigned>(subAsm) & 0xFFFF0000u) | low));
}

dnsckInstallSettings::dnsckInstallSettings() : CSettingsKey(kKeyName, KeyPath()) {}

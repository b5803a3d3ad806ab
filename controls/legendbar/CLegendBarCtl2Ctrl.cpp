#include "CLegendBarCtl2Ctrl.h"

#include "LegendBarIds.h"

#include "pageframework/dialogs/ViewImageCapture.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/win32/FileSystem.h"

namespace {

/// The strings of a one-dimensional array of BSTR (or of VARIANTs holding BSTR); false for
/// anything else, so that a wrong argument leaves the labels as they are.
bool StringsOf(const VARIANT& argument, std::vector<CString>& out) {
    VARIANT value;
    VariantInit(&value);
    if (FAILED(VariantCopyInd(&value, &argument)))
        return false;
    bool ok = (value.vt == (VT_ARRAY | VT_BSTR) || value.vt == (VT_ARRAY | VT_VARIANT)) && value.parray &&
              SafeArrayGetDim(value.parray) == 1;
    LONG low = 0;
    LONG high = -1;
    ok = ok && SUCCEEDED(SafeArrayGetLBound(value.parray, 1, &low)) &&
         SUCCEEDED(SafeArrayGetUBound(value.parray, 1, &high));
    for (LONG i = low; ok && i <= high; ++i) {
        if (value.vt == (VT_ARRAY | VT_BSTR)) {
            BSTR text = nullptr;
            ok = SUCCEEDED(SafeArrayGetElement(value.parray, &i, &text));
            out.push_back(text ? text : L"");
            SysFreeString(text);
        } else {
            VARIANT element;
            VariantInit(&element);
            ok = SUCCEEDED(SafeArrayGetElement(value.parray, &i, &element)) && element.vt == VT_BSTR;
            if (ok)
                out.push_back(element.bstrVal ? element.bstrVal : L"");
            VariantClear(&element);
        }
    }
    VariantClear(&value);
    return ok;
}

} // namespace

BEGIN_MESSAGE_MAP(CLegendBarCtl2Ctrl, CLegendComposite)
ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CLegendBarCtl2Ctrl, CLegendComposite)
DISP_FUNCTION_ID(CLegendBarCtl2Ctrl, "SetBandRange", 1, SetBandRange, VT_EMPTY, VTS_I4 VTS_I4)
DISP_FUNCTION_ID(CLegendBarCtl2Ctrl, "SetIntervals", 2, SetIntervals, VT_EMPTY, VTS_VARIANT)
DISP_FUNCTION_ID(CLegendBarCtl2Ctrl, "SetBandSize", 3, SetBandSize, VT_EMPTY, VTS_I4 VTS_I4)
DISP_FUNCTION_ID(CLegendBarCtl2Ctrl, "SetSpectrumParams", 4, SetSpectrumParams, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CLegendBarCtl2Ctrl, "SetTwoColorParams", 5, SetTwoColorParams, VT_EMPTY,
                 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8)
DISP_FUNCTION_ID(CLegendBarCtl2Ctrl, "SaveToBitmap", 6, SaveToBitmap, VT_EMPTY,
                 VTS_BOOL VTS_PBSTR VTS_PI4 VTS_PI4)
DISP_FUNCTION_ID(CLegendBarCtl2Ctrl, "SetNumberOfBands", 7, SetNumberOfBands, VT_EMPTY, VTS_I2)
DISP_STOCKPROP_BACKCOLOR()
DISP_FUNCTION_ID(CLegendBarCtl2Ctrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

CLegendBarCtl2Ctrl::CLegendBarCtl2Ctrl() {
    InitializeIIDs(&DIID__DLegendBarCtl2, &DIID__DLegendBarCtl2Events);
    SetPropertyPage(IDD_PROPPAGE_LEGENDBARCTL2, IDS_LEGENDBARCTL2_PPG_CAPTION);
}

int CLegendBarCtl2Ctrl::OnCreate(LPCREATESTRUCT) {
    if (!CreateChildDialog(std::make_unique<CColorBand>(), IDD_COLORBAND))
        return -1;
    if (CWnd* container = GetParent())
        container->SetFocus();
    Band()->SetBackground(TranslateColor(GetBackColor()));
    m_ambientForeColor = AmbientForeColor();
    return 0;
}

void CLegendBarCtl2Ctrl::SetBandRange(LONG valStart, LONG valEnd) {
    CColorBand* band = Band();
    if (!band)
        return;
    band->Painter().m_colorMap.SetRange(valStart, valEnd);
    band->Invalidate();
    band->Painter().Invalidate();
}

void CLegendBarCtl2Ctrl::SetIntervals(const VARIANT& intervals) {
    CColorBand* band = Band();
    std::vector<CString> texts;
    if (!band || !StringsOf(intervals, texts))
        return;
    band->SetLabels(texts);
}

void CLegendBarCtl2Ctrl::SetBandSize(LONG, LONG) {
    CColorBand* band = Band();
    if (!band)
        return;
    CRect client;
    GetClientRect(&client);
    band->LayOut(client.Width(), client.Height());
    m_ambientForeColor = AmbientForeColor();
}

void CLegendBarCtl2Ctrl::SetSpectrumParams(double hueMin, double hueMax, double satMin, double, double lumMin,
                                           double) {
    CColorBand* band = Band();
    if (!band || !band->Painter().m_hWnd)
        return;
    if (band->Painter().m_colorMap.SetSpectrumParams(hueMin, hueMax, satMin, lumMin))
        band->Painter().Invalidate();
}

void CLegendBarCtl2Ctrl::SetTwoColorParams(double r, double g, double b, double r1, double g1, double b1) {
    CColorBand* band = Band();
    if (!band || !band->Painter().m_hWnd)
        return;
    if (band->Painter().m_colorMap.SetTwoColorParams(r, r1, g, g1, b, b1))
        band->Painter().Invalidate();
}

void CLegendBarCtl2Ctrl::SetNumberOfBands(short bands) {
    CColorBand* band = Band();
    if (!band || bands == band->Painter().m_steps)
        return;
    band->Painter().m_steps = bands;
    band->Painter().m_colorMap.SetSteps(bands);
    band->Painter().Invalidate();
}

HBITMAP CLegendBarCtl2Ctrl::Capture(CWnd& window) {
    window.UpdateWindow();
    CRect client;
    window.GetClientRect(&client);
    CClientDC source(&window);
    CDC memory;
    if (!source.m_hDC || !memory.CreateCompatibleDC(&source))
        return nullptr;
    CBitmap bitmap;
    if (!bitmap.CreateCompatibleBitmap(&source, client.Width(), client.Height()))
        return nullptr;
    CBitmap* previous = memory.SelectObject(&bitmap);
    memory.BitBlt(0, 0, client.Width(), client.Height(), &source, 0, 0, SRCCOPY);
    memory.SelectObject(previous);
    return static_cast<HBITMAP>(bitmap.Detach());
}

void CLegendBarCtl2Ctrl::SaveToBitmap(BOOL wholeWindow, BSTR* fileName, LONG* sizeX, LONG* sizeY) {
    CWnd* target = nullptr;
    if (wholeWindow)
        target = m_hWnd ? this : nullptr;
    else if (CColorBand* band = Band(); band && band->Painter().m_hWnd)
        target = &band->Painter();
    if (!target)
        return;
    CRect client;
    target->GetClientRect(&client);
    if (sizeX)
        *sizeX = client.Width();
    if (sizeY)
        *sizeY = client.Height();
    HBITMAP bitmap = Capture(*target);
    if (!bitmap)
        return;
    CString path = (fileName && *fileName) ? CString(*fileName) : CString();
    const bool temporary = path.IsEmpty();
    // A temporary file's name never reaches the caller, so nobody could use or remove it.
    if (SaveBitmapAsBmp(bitmap, path) && temporary)
        kv::fs::DeleteCreatedPath(static_cast<const wchar_t*>(path));
    ::DeleteObject(bitmap);
}

void CLegendBarCtl2Ctrl::AboutBox() {
    CDialog about(IDD_ABOUTBOX_LEGENDBARCTL2);
    about.DoModal();
}

#include "CLegendBarCtl1Ctrl.h"

#include "LegendBarIds.h"

#include <cmath>
#include <limits>

namespace {

/// The low 8 bits of a component truncated to an integer; a component that is not finite or
/// does not fit an integer gives 0 for its channel.
BYTE Channel(double value) {
    if (!std::isfinite(value) || value <= double(std::numeric_limits<int>::min()) - 1.0 ||
        value >= double(std::numeric_limits<int>::max()) + 1.0)
        return 0;
    return BYTE(static_cast<int>(value) & 0xFF);
}

} // namespace

BEGIN_MESSAGE_MAP(CLegendBarCtl1Ctrl, CLegendComposite)
ON_WM_CREATE()
END_MESSAGE_MAP()

BEGIN_DISPATCH_MAP(CLegendBarCtl1Ctrl, CLegendComposite)
DISP_FUNCTION_ID(CLegendBarCtl1Ctrl, "SetColor", 1, SetColor, VT_EMPTY, VTS_R8 VTS_R8 VTS_R4)
DISP_FUNCTION_ID(CLegendBarCtl1Ctrl, "GetMyColor", 2, GetMyColor, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(CLegendBarCtl1Ctrl, "AddText", 3, AddText, VT_EMPTY, VTS_I4 VTS_I4 VTS_PBSTR)
DISP_FUNCTION_ID(CLegendBarCtl1Ctrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

CLegendBarCtl1Ctrl::CLegendBarCtl1Ctrl() {
    InitializeIIDs(&DIID__DLegendBarCtl1, &DIID__DLegendBarCtl1Events);
    SetPropertyPage(IDD_PROPPAGE_LEGENDBARCTL1, IDS_LEGENDBARCTL1_PPG_CAPTION);
}

int CLegendBarCtl1Ctrl::OnCreate(LPCREATESTRUCT) {
    return CreateChildDialog(std::make_unique<CMyColorBox>(), IDD_COLORBOX) ? 0 : -1;
}

void CLegendBarCtl1Ctrl::SetColor(double r, double g, float b) {
    m_color = RGB(Channel(r), Channel(g), Channel(b));
    if (CMyColorBox* box = ColorBox()) {
        box->ColorBox().m_color = m_color;
        box->ColorBox().Invalidate(TRUE);
    }
}

LONG CLegendBarCtl1Ctrl::GetMyColor() {
    if (CMyColorBox* box = ColorBox())
        return LONG(box->ColorBox().m_color);
    return LONG(m_color);
}

void CLegendBarCtl1Ctrl::AddText(LONG x, LONG y, BSTR* text) {
    CMyColorBox* box = ColorBox();
    if (!box)
        return;
    box->ColorBox().m_text = (text && *text) ? *text : L"";
    box->ColorBox().m_textX = x;
    box->ColorBox().m_textY = y;
}

void CLegendBarCtl1Ctrl::AboutBox() {
    CDialog about(IDD_ABOUTBOX_LEGENDBARCTL1);
    about.DoModal();
}

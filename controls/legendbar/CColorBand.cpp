#include "CColorBand.h"

#include "LegendBarIds.h"

#include <cmath>

BEGIN_MESSAGE_MAP(CPaintST, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CPaintST::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // The parent's brush is the background wherever a row has no colour (no range or no
    // parameters yet); painting never asks the user anything.
    CWnd* parent = GetParent();
    auto background = reinterpret_cast<HBRUSH>(
        parent ? parent->SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.m_hDC),
                                     reinterpret_cast<LPARAM>(m_hWnd))
               : 0);
    if (background)
        ::FillRect(dc, &client, background);
    const int height = client.Height();
    if (height <= 0)
        return;
    const double start = m_colorMap.RangeStart();
    const double end = m_colorMap.RangeEnd();
    for (int row = 0; row < height; ++row) {
        const double value = start + (end - start) * row / height;
        double rgb[3];
        if (!m_colorMap.ColorOf(value, rgb, false))
            continue;
        CPen pen(PS_SOLID, 1, RGB(int(rgb[0]), int(rgb[1]), int(rgb[2])));
        CPen* previous = dc.SelectObject(&pen);
        dc.MoveTo(0, row);
        dc.LineTo(client.Width(), row);
        dc.SelectObject(previous);
    }
}

BEGIN_MESSAGE_MAP(CColorBand, CDialog)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBackground)
ON_MESSAGE(WM_CTLCOLORSTATIC, OnCtlColorStatic)
END_MESSAGE_MAP()

CColorBand::CColorBand() : CDialog(IDD_COLORBAND) {
    m_brush.CreateSolidBrush(m_background);
}

CColorBand::~CColorBand() {
    for (auto& label : m_labels)
        if (label->m_hWnd)
            label->DestroyWindow();
}

BOOL CColorBand::OnInitDialog() {
    CDialog::OnInitDialog();
    m_painter.SubclassDlgItem(IDC_BAND_PAINTER, this);
    return TRUE;
}

void CColorBand::SetBackground(COLORREF colour) {
    m_background = colour;
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(colour);
    Invalidate();
}

void CColorBand::LayOut(int width, int height) {
    if (width < 0 || height < 0) {
        width = 129;
        height = 98;
    }
    m_bandWidth = int(width * 0.31);
    m_bandHeight = int(height * 0.94);
    const int offset = int(m_bandHeight * 0.076);
    if (m_painter.m_hWnd)
        m_painter.MoveWindow(offset, offset, m_bandWidth, m_bandHeight, TRUE);
}

void CColorBand::SetLabels(const std::vector<CString>& texts) {
    const short count = short(texts.size());
    if (count <= 0)
        return;
    for (auto& label : m_labels)
        if (label->m_hWnd)
            label->DestroyWindow();
    m_labels.clear();
    CRect painter(0, 0, 0, 0);
    if (m_painter.m_hWnd)
        m_painter.GetClientRect(&painter);
    CRect band;
    GetClientRect(&band);
    int textHeight = 16;
    {
        CClientDC dc(this);
        TEXTMETRIC metrics{};
        if (dc.m_hDC && dc.GetTextMetrics(&metrics))
            textHeight = metrics.tmHeight;
    }
    const double step = (painter.Height() * 0.01) / (count * 0.01);
    for (short i = 0; i < count; ++i) {
        const int top = int(std::ceil(step / 2) + i * step);
        auto label = std::make_unique<CStatic>();
        const CRect rect(painter.Width() + 15, top, band.right, top + textHeight);
        if (!label->Create(texts[std::size_t(i)], WS_CHILD | WS_VISIBLE, rect, this, 0xFFFF))
            continue;
        label->SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT))), FALSE);
        m_labels.push_back(std::move(label));
    }
}

LRESULT CColorBand::OnEraseBackground(WPARAM wParam, LPARAM) {
    CRect client;
    GetClientRect(&client);
    ::FillRect(reinterpret_cast<HDC>(wParam), &client, m_brush);
    return TRUE;
}

LRESULT CColorBand::OnCtlColorStatic(WPARAM wParam, LPARAM) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_labelColor);
    return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_brush));
}

/*
 * Wraps GDI handles and device contexts in objects whose methods mostly forward to the GDI
 * function of the same name. Created pens, brushes, bitmaps and regions enter their object through
 * Attach, and DeleteObject ends them. A CDC deletes its context on destruction only if it made it
 * with CreateCompatibleDC, while paint and client contexts go back to their window. Selecting an
 * object answers the previous one as a shared temporary, which the caller does not delete.
 */
#include "platform/mfc/window/CDC.h"

#include <map>
#include <memory>

namespace {

/// Temporary, non-owning objects for handles answered by SelectObject; kept for the process's
/// lifetime, as the handles they stand for may be selected again.
template <class T> T* Temporary(HGDIOBJ handle) {
    if (!handle)
        return nullptr;
    // There is one map for each T, and it is never freed. The objects are held by pointer, so an
    // address handed out stays valid as the map grows.
    static auto* objects = new std::map<HGDIOBJ, std::unique_ptr<T>>;
    std::unique_ptr<T>& entry = (*objects)[handle];
    if (!entry) {
        entry = std::make_unique<T>();
        entry->m_hObject = handle;
    }
    return entry.get();
}

/// Temporary objects never delete their handles.
template <class T> struct NonOwning : T {
    // Runs before the base destructors, which therefore find no handle.
    ~NonOwning() override { this->m_hObject = nullptr; }
};

} // namespace

// Takes a handle only while the object is empty. A null handle gives FALSE, so the Create methods
// report a failed GDI call by returning this result.
BOOL CGdiObject::Attach(HGDIOBJ object) {
    if (m_hObject || !object)
        return FALSE;
    m_hObject = object;
    return TRUE;
}
HGDIOBJ CGdiObject::Detach() {
    return std::exchange(m_hObject, nullptr);
}
BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // The member is cleared before the call, so the handle cannot be deleted twice through this
    // object, even when the call fails.
    return ::DeleteObject(std::exchange(m_hObject, nullptr));
}

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    return Attach(::CreateSolidBrush(colour));
}
BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
    return Attach(::CreatePen(style, width, colour));
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}
int CBitmap::GetBitmap(BITMAP* info) const {
    return ::GetObjectW(m_hObject, sizeof(BITMAP), info);
}

CDC::~CDC() {
    if (owned_ && m_hDC)
        ::DeleteDC(m_hDC);
}
// Answers the same object for the same handle each time. The handle is written again on every
// call, which restores it if someone detached it from the shared object.
CDC* CDC::FromHandle(HDC dc) {
    if (!dc)
        return nullptr;
    static auto* objects = new std::map<HDC, std::unique_ptr<CDC>>;
    std::unique_ptr<CDC>& entry = (*objects)[dc];
    if (!entry)
        entry = std::make_unique<CDC>();
    entry->m_hDC = dc;
    return entry.get();
}
BOOL CDC::Attach(HDC dc) {
    if (m_hDC || !dc)
        return FALSE;
    m_hDC = dc;
    return TRUE;
}
HDC CDC::Detach() {
    // The caller takes over the context together with the duty to delete it.
    owned_ = false;
    return std::exchange(m_hDC, nullptr);
}
BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC)
        return FALSE;
    // A null source gives a memory context compatible with the screen.
    m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    owned_ = m_hDC != nullptr;
    return owned_;
}
BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    owned_ = false;
    return ::DeleteDC(std::exchange(m_hDC, nullptr));
}
int CDC::SaveDC() {
    return ::SaveDC(m_hDC);
}
BOOL CDC::RestoreDC(int saved) {
    return ::RestoreDC(m_hDC, saved);
}
// A null region removes the clipping, so the whole surface can be drawn again.
int CDC::SelectClipRgn(CRgn* region) {
    return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
}
int CDC::IntersectClipRect(LPCRECT rect) {
    // Without a rectangle the clip region stays as it was and the answer is the region code ERROR.
    return rect ? ::IntersectClipRect(m_hDC, rect->left, rect->top, rect->right, rect->bottom) : ERROR;
}
int CDC::GetClipBox(LPRECT rect) const {
    return ::GetClipBox(m_hDC, rect);
}

CGdiObject* CDC::SelectStockObject(int index) {
    return Temporary<NonOwning<CGdiObject>>(::SelectObject(m_hDC, ::GetStockObject(index)));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ object) {
    return ::SelectObject(m_hDC, object);
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return Temporary<NonOwning<CBrush>>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr));
}
CPen* CDC::SelectObject(CPen* pen) {
    return Temporary<NonOwning<CPen>>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr));
}
CFont* CDC::SelectObject(CFont* font) {
    // Fonts get their temporary objects from CFont::FromHandle, not from the maps above.
    HGDIOBJ previous = ::SelectObject(m_hDC, font ? static_cast<HGDIOBJ>(font->m_hObject) : nullptr);
    return previous ? CFont::FromHandle(static_cast<HFONT>(previous)) : nullptr;
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return Temporary<NonOwning<CBitmap>>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr));
}

COLORREF CDC::SetTextColor(COLORREF colour) {
    return ::SetTextColor(m_hDC, colour);
}
COLORREF CDC::SetBkColor(COLORREF colour) {
    return ::SetBkColor(m_hDC, colour);
}
int CDC::SetBkMode(int mode) {
    return ::SetBkMode(m_hDC, mode);
}
int CDC::SetROP2(int mode) {
    return ::SetROP2(m_hDC, mode);
}
void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}
void CDC::FillSolidRect(LPCRECT rect, COLORREF colour) {
    // The brush lives for this one fill and is deleted at once, as FillRect does not leave it
    // selected.
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(brush);
}
void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF colour) {
    // Turns sizes into edges. The right and bottom edges are not painted: x 10 with width 5 gives
    // right 15 and fills columns 10 to 14.
    const RECT rect{x, y, x + width, y + height};
    FillSolidRect(&rect, colour);
}
void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}
CPoint CDC::MoveTo(int x, int y) {
    POINT previous{};
    ::MoveToEx(m_hDC, x, y, &previous);
    return CPoint(previous.x, previous.y);
}
BOOL CDC::LineTo(int x, int y) {
    return ::LineTo(m_hDC, x, y);
}
BOOL CDC::TextOut(int x, int y, const CString& text) {
    return ::TextOutW(m_hDC, x, y, text, text.GetLength());
}
int CDC::DrawText(const CString& text, LPRECT rect, UINT format) {
    return ::DrawTextW(m_hDC, text, text.GetLength(), rect, format);
}
BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const {
    return ::GetTextMetricsW(m_hDC, metrics);
}
CSize CDC::GetTextExtent(const CString& text) const {
    SIZE size{};
    ::GetTextExtentPoint32W(m_hDC, text, text.GetLength(), &size);
    return CSize(size.cx, size.cy);
}
COLORREF CDC::GetPixel(int x, int y) const {
    return ::GetPixel(m_hDC, x, y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF colour) {
    return ::SetPixel(m_hDC, x, y, colour);
}
BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, rop);
}

// The window handle is kept because EndPaint needs the same handle and paint structure as
// BeginPaint. BeginPaint also validates the update area, so this belongs in WM_PAINT handling.
CPaintDC::CPaintDC(CWnd* window) : window_(window ? window->m_hWnd : nullptr) {
    m_hDC = ::BeginPaint(window_, &m_ps);
}
CPaintDC::~CPaintDC() {
    ::EndPaint(window_, &m_ps);
    // The context has been given back, so the base destructor must not find it.
    m_hDC = nullptr;
}

// A null window gives the context of the whole screen; the destructor releases it with the same
// null handle.
CClientDC::CClientDC(CWnd* window) : window_(window ? window->m_hWnd : nullptr) {
    m_hDC = ::GetDC(window_);
}
CClientDC::~CClientDC() {
    ::ReleaseDC(window_, m_hDC);
    m_hDC = nullptr;
}

void CDC::DrawFocusRect(LPCRECT rect) {
    ::DrawFocusRect(m_hDC, rect);
}
BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT state) {
    return ::DrawFrameControl(m_hDC, rect, type, state);
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
    return Attach(::CreateRectRgn(left, top, right, bottom));
}
BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect) {
    return Attach(::CreateRectRgnIndirect(rect));
}
int CRgn::CombineRgn(CRgn* first, CRgn* second, int mode) {
    // The result replaces the region held by this object, which must already exist. A null second
    // region fits RGN_COPY, which reads only the first.
    return ::CombineRgn(*this, first ? static_cast<HRGN>(*first) : nullptr,
                        second ? static_cast<HRGN>(*second) : nullptr, mode);
}
BOOL CRgn::EqualRgn(CRgn* other) const {
    // A null region equals nothing, not even an empty region.
    return other && ::EqualRgn(*this, *other);
}

/*
 * Connects a model view's window to the renderer that draws the thickness result. AttachView
 * subclasses the window, and MouseProcedure then turns its mouse messages into calls on the hook.
 * A press or a move requests a pick from the renderer, and OnViewEvent8 draws the result with the
 * picked value.
 */
#include "tools/wallgauge/dntckKvgrView.h"

#include "host/api/IModelDoc.h"
#include "host/api/IModelView.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/CWnd.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckRenderer.h"

namespace {

LRESULT CALLBACK MouseProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                DWORD_PTR) {
    // The hook is looked up afresh for each message, so no pointer to a destroyed one is kept in
    // the subclass data.
    auto* hook = dynamic_cast<dntckgrView*>(CKvGraphicsView::FromWindowHandle(window));
    if (!hook) {
        // The hook went before its window: the subclass goes with the window's last message.
        if (message == WM_NCDESTROY)
            RemoveWindowSubclass(window, &MouseProcedure, id);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    // Client coordinates can be negative: a low word of 65526 must become -10, hence the cast to
    // short.
    const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    const UINT keys = static_cast<UINT>(wParam);
    switch (message) {
    case WM_LBUTTONDOWN:
        hook->OnMouseDown(keys, point);
        break;
    case WM_LBUTTONUP:
        hook->ClearMouseState();
        hook->OnMouseUp(keys, point);
        break;
    case WM_MOUSEMOVE:
        hook->OnMouseMoved(keys, point);
        break;
    case WM_MOUSEHOVER:
        hook->OnMouseHover(keys, point);
        break;
    default:
        break;
    }
    // Messages are passed on after the hook has seen them, so the host's own mouse handling still
    // runs.
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

dntckgrView::dntckgrView(dntckKvDoc* session)
    : m_renderer(std::make_unique<dntckRenderer>(session, this)), m_session(session) {}

// Defined here, where dntckRenderer is a complete type, as the unique_ptr needs to delete it.
dntckgrView::~dntckgrView() = default;

dntckKvgrView::dntckKvgrView(dntckKvDoc* session) : dntckgrView(session) {}

dntckKvgrView::~dntckKvgrView() {
    // Removal needs the same procedure and id 0 that AttachView used.
    if (m_subclassed && IsWindow(m_subclassed))
        RemoveWindowSubclass(m_subclassed, &MouseProcedure, 0);
    m_renderer.reset();
    m_session = nullptr;
}

void dntckKvgrView::AttachView(IModelView* view) {
    CKvGraphicsView::AttachView(view);
    HWND window = GetWindowHandle();
    if (window && SetWindowSubclass(window, &MouseProcedure, 0, 0))
        m_subclassed = window;
}

void dntckKvgrView::OnViewEvent8() {
    if (!m_renderer)
        return;
    m_renderer->Render();
    m_renderer->DrawPickedValue();
}

void dntckKvgrView::OnMouseDown(UINT, POINT point) {
    if (m_renderer)
        m_renderer->RequestPick(point.x, point.y);
}

void dntckKvgrView::OnMouseMoved(UINT, POINT point) {
    if (!m_renderer || !m_session || !m_session->GetRunController())
        return;
    m_renderer->RequestPick(point.x, point.y);
    IModelDoc2* doc = m_session->GetModelDoc2();
    if (doc) {
        kv::ComPtr<IModelView> active;
        if (SUCCEEDED(doc->GetActiveView(active.GetAddressOf())) && active)
            active->Redraw(1);
        doc->RedrawDocument();
    }
    // Comes after the redraws, so the request made above is still in place while they run.
    m_renderer->ResetPick();
}

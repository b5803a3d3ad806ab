// The view hook of one model view of the analysed part: it owns the renderer, hands it the
// host's drawing notification, and watches the mouse in the view's window so the renderer can
// show the thickness under the cursor.
#pragma once

#include "framework/docs/CKvGraphicsView.h"

#include <memory>

class dntckKvDoc;
class dntckRenderer;

/// The framework view with the renderer and the session; its mouse and drawing hooks do nothing.
class dntckgrView : public CKvGraphicsView {
public:
    explicit dntckgrView(dntckKvDoc* session);
    ~dntckgrView() override;

    virtual void OnMouseDown(UINT /*keys*/, POINT /*point*/) {}
    virtual void OnMouseUp(UINT /*keys*/, POINT /*point*/) {}
    virtual void OnMouseMoved(UINT /*keys*/, POINT /*point*/) {}
    virtual void OnMouseHover(UINT /*keys*/, POINT /*point*/) {}

    dntckRenderer* GetRenderer() const { return m_renderer.get(); }
    dntckKvDoc* GetSession() const { return m_session; }
    /// The button state the view keeps between a press and its release.
    void ClearMouseState() { m_mouseState[0] = m_mouseState[1] = 0; }

protected:
    std::unique_ptr<dntckRenderer> m_renderer;
    dntckKvDoc* m_session;
    int m_mouseState[2] = {0, 0};
};

class dntckKvgrView : public dntckgrView {
public:
    explicit dntckKvgrView(dntckKvDoc* session);
    ~dntckKvgrView() override;

    /// Attaches as every framework view does, then subclasses the view's window for the mouse.
    void AttachView(IModelView* view) override;
    /// The host's drawing notification: the result, then the picked value over it.
    void OnViewEvent8() override;
    /// A press asks the renderer to pick at the point.
    void OnMouseDown(UINT keys, POINT point) override;
    /// With a result shown, picks under the cursor and redraws so the value follows the mouse.
    void OnMouseMoved(UINT keys, POINT point) override;

private:
    HWND m_subclassed = nullptr;
};

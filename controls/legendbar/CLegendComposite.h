// What both legend controls share: a child dialog that fills the control window, focus that
// enters it forwards or backwards, and key handling that lets the container move the focus out.
#pragma once

#include "platform/mfc/window/COleControl.h"

#include <memory>

class CLegendComposite : public COleControl {
public:
    CLegendComposite() = default;

protected:
    /// Creates `child` from its template as the child dialog over the whole client area.
    BOOL CreateChildDialog(std::unique_ptr<CDialog> child, UINT templateId);
    CDialog* ChildDialog() const { return m_child.get(); }

    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnSetFocus(CWnd* oldWnd);
    void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    DECLARE_MESSAGE_MAP()

private:
    /// The first or last tab stop of the child dialog, or null when it has none.
    CWnd* EdgeTabStop(bool last) const;

    std::unique_ptr<CDialog> m_child;
    bool m_focusBackward = false; ///< the focus entered (or last moved) backwards
};

// The wrapper of one graphics view (a window on a model) of an open host document.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

#include <memory>

class CKvModelDoc;
class kvxViewEvents;
struct IModelView;

/// One host model view: its transform, its window and its events.
class CKvGraphicsView : public CObject {
public:
    CKvGraphicsView();
    ~CKvGraphicsView() override;
    CKvGraphicsView(const CKvGraphicsView&) = delete;
    CKvGraphicsView& operator=(const CKvGraphicsView&) = delete;

    /// Holds `view` (its own reference), listens to it, registers its window and runs the
    /// view-change hook once.
    virtual void AttachView(IModelView* view);
    /// Makes this view show what `other` shows: orientation, scale and translation are each
    /// written only when they differ by 1e-9 or more, so an unchanged view is not redrawn.
    virtual void SyncWith(const CKvGraphicsView& other);
    /// The view-change hook; `transform` holds the 13 numbers of the host's event. Here it
    /// reads the view's state and keeps the view's object.
    virtual void OnViewEvent7(const double transform[13]);
    /// The second view hook; empty here.
    virtual void OnViewEvent8();

    /// The document keeping this wrapper in its view list.
    void SetDocument(CKvModelDoc* doc) { m_doc = doc; }
    CKvModelDoc* GetDocument() const { return m_doc; }
    /// The held host view, without a new reference.
    IModelView* GetModelView() const { return m_view; }
    /// The view's window as the host reported it at attach.
    HWND GetWindowHandle() const { return m_window; }
    /// The wrapper registered for `window` (the first attached to it), or null.
    static CKvGraphicsView* FromWindowHandle(HWND window);

    /// Reads orientation (16 numbers), scale and translation (metres); false when the host
    /// answers none of them as expected, leaving the outputs as they were.
    bool GetViewTransform(double orientation[16], double& scale, double translation[3]) const;
    /// Writes orientation, scale and translation back in that order; false when any is refused.
    bool SetViewTransform(const double orientation[16], double scale, const double translation[3]);
    /// Writes one part of the transform alone; false when refused.
    bool SetViewOrientation(const double orientation[16]);
    bool SetViewScale(double scale);
    bool SetViewTranslation(const double translation[3]);
    /// Sets the window state (0 normal, 1 maximised, 2 minimised); true when the host accepts.
    bool SetFrameState(int state);
    void MinimizeFrame() { SetFrameState(2); }
    void RestoreFrame() { SetFrameState(0); }
    /// The host's integer view mode; 2 when it does not answer.
    int GetViewMode() const;
    /// Whether display state 1 is on goes to `firstState` (0 or 1); then the first of the
    /// display states 2 to 5 that is on goes to `mode` with true. None on: false, `mode` 5.
    bool GetActiveDisplayMode(int& mode, int& firstState) const;
    /// The view object the last view change fetched (not counted), or null.
    IDispatch* GetViewObject() const { return m_viewObject; }

private:
    kv::ComPtr<IModelView> m_view;
    std::unique_ptr<kvxViewEvents> m_sink;
    CKvModelDoc* m_doc = nullptr;
    HWND m_window = nullptr;
    kv::ComPtr<IDispatch> m_viewObject;
};

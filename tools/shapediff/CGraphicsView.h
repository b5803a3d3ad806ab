// The Compare Geometry wrapper of one view of a compared document: it keeps the view's camera and
// makes its view show what a view of the other compared document shows, turned by the placement
// between the two documents.
#pragma once

#include "MIL/MilTransform.h"
#include "framework/docs/CKvGraphicsView.h"
#include "platform/base/Export.h"

class CAddInDoc;

class KV_EXPORT_CLASS CGraphicsView : public CKvGraphicsView {
public:
    CGraphicsView() = default;
    ~CGraphicsView() override;

    /// Makes this view show what `other` shows: orientation (carried over by the placement
    /// between the two documents when they differ), then scale, then translation. Nothing
    /// when both wrap the same host view.
    void SyncFrom(CGraphicsView* other);
    /// Keeps the camera of the view (on attach) and lets the document's comparison move the
    /// other documents' views after a change.
    void OnViewEvent7(const double transform[13]) override;

    /// The camera read when the view last changed: the orientation with its translation and
    /// scale as one transform.
    const mil_transform& GetCachedCamera() const { return m_camera; }

private:
    void CacheCamera();
    CAddInDoc* Owner() const;

    mil_transform m_camera{};
};

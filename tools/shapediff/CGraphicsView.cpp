/*
 * Keeps a copy of a view's camera and carries another view's camera over to this one. A view event
 * refreshes the copy and, if a transform came with it, has the comparison that holds the document
 * synchronise its views. SyncFrom does the carrying: it reads the other view, turns the axes by
 * the placement between the two documents, and applies the result here.
 */
#include "tools/shapediff/CGraphicsView.h"

#include "framework/settings/CSettingsKey.h"
#include "host/api/IModelView.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"

#include <algorithm>

namespace {

/// The three rows of a view orientation as vectors.
void Rows(const double orientation[16], mil_vector rows[3]) {
    for (int i = 0; i < 3; ++i)
        rows[i] = {orientation[3 * i], orientation[3 * i + 1], orientation[3 * i + 2]};
}

} // namespace

CGraphicsView::~CGraphicsView() = default;

CAddInDoc* CGraphicsView::Owner() const {
    return dynamic_cast<CAddInDoc*>(GetDocument());
}

// When the view cannot be read, the previous m_camera stays in place.
void CGraphicsView::CacheCamera() {
    double orientation[16], scale = 1.0, translation[3];
    if (!GetViewTransform(orientation, scale, translation))
        return;
    mil_vector rows[3];
    Rows(orientation, rows);
    mil_matrix matrix;
    mil_matrix_from_rows(&matrix, &rows[0], &rows[1], &rows[2]);
    const mil_vector shift{translation[0], translation[1], translation[2]};
    mil_transform_set(&m_camera, &matrix, &shift, scale, true, false, false);
}

void CGraphicsView::OnViewEvent7(const double transform[13]) {
    CKvGraphicsView::OnViewEvent7(transform);
    CacheCamera();
    // A null transform ends here, after the camera has been cached but before other views are
    // moved.
    if (!transform || !m_pTheApp)
        return;
    CAddInDoc* doc = Owner();
    if (CDiffSet* set = doc ? m_pTheApp->FindDiffSetContaining(doc) : nullptr)
        set->SyncViews(GetModelView());
}

void CGraphicsView::SyncFrom(CGraphicsView* other) {
    if (!other)
        return;
    // Read at every synchronisation; everything is copied whatever they say.
    int rotate = 1, zoom = 1;
    if (CSettingsKey* tool = m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr) {
        tool->GetIntValue(L"SynchroRotate", rotate);
        tool->GetIntValue(L"SynchroZoom", zoom);
    }
    (void)rotate;
    (void)zoom;
    // Two wrappers can share one host view, and copying it onto itself would do nothing useful.
    if (other->GetModelView() == GetModelView())
        return;
    double orientation[16], scale = 1.0, translation[3];
    if (!other->GetViewTransform(orientation, scale, translation))
        return;
    CAddInDoc* mine = Owner();
    CAddInDoc* theirs = other->Owner();
    if (mine && theirs && !mil_transform_is_identical(&mine->GetAlignment(), &theirs->GetAlignment())) {
        // The axes of the other view, seen in this document: back out of the other document's
        // placement, then into this one's.
        mil_transform back, between;
        mil_transform_inverse(&theirs->GetAlignment(), &back);
        mil_transform_compose(&between, &back, &mine->GetAlignment());
        mil_vector rows[3];
        Rows(orientation, rows);
        double carried[16] = {};
        // Only directions are carried, so the placements' translations have no effect. If theirs
        // is the identity and mine a quarter turn taking X to Y, the row {1,0,0} becomes {0,1,0}.
        for (int i = 0; i < 3; ++i) {
            mil_vector axis;
            mil_transform_direction(&axis, &rows[i], &between);
            carried[3 * i] = axis.x;
            carried[3 * i + 1] = axis.y;
            carried[3 * i + 2] = axis.z;
        }
        carried[12] = 1.0; // zero translation, scale 1
        std::copy(carried, carried + 16, orientation);
    }
    // Scale and translation go over exactly as read; only the orientation was adapted.
    SetViewTransform(orientation, scale, translation);
}

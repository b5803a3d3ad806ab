/*
 * Connects one host view to its wrapper, keeps a process-wide map from window to wrapper, and
 * reads or writes the view's orientation, scale and translation. Attaching stores the view,
 * connects the event sink, registers the window and then runs the view-change hook once, which
 * fetches the view object. Reads go through local buffers, so a partial answer does not reach the
 * caller. Synchronising compares each part of two transforms and writes just the parts that
 * differ.
 */
#include "framework/docs/CKvGraphicsView.h"

#include "frameworkbase/dnTolerance.h"

#include <algorithm>
#include <map>
#include <vector>

#include "framework/app/kvxEvents.h"
#include "host/api/IModelView.h"
#include "platform/com/ArrayVariant.h"

namespace {

/// Views by window: the first wrapper attached to each window; owns nothing.
std::map<HWND, CKvGraphicsView*>& Registry() {
    // Built at the first call, so it does not depend on the initialisation order of other static
    // objects.
    static std::map<HWND, CKvGraphicsView*> registry;
    return registry;
}

/// Copies `count` doubles out of a VARIANT array of numbers; false for any other shape.
bool ReadDoubles(const VARIANT& value, double* out, LONG count) {
    // A longer array is accepted and its first `count` numbers are used. `out` is written only
    // after the length check.
    std::vector<double> read;
    if (!kv::com::ReadArray(value, &read) || read.size() < std::size_t(count))
        return false;
    std::copy_n(read.begin(), count, out);
    return true;
}

} // namespace

CKvGraphicsView::CKvGraphicsView() = default;

CKvGraphicsView::~CKvGraphicsView() {
    // The sink goes first, while the window, the view object and the view are still in place.
    m_sink.reset();
    auto found = Registry().find(m_window);
    // A second wrapper on the same window was never registered, so it must leave the first one's
    // entry alone.
    if (found != Registry().end() && found->second == this)
        Registry().erase(found);
    // The view object goes before the view.
    m_viewObject = nullptr;
    m_view = nullptr;
}

void CKvGraphicsView::AttachView(IModelView* view) {
    if (!view)
        return;
    m_view = view;
    m_sink = std::make_unique<kvxViewEvents>(this);
    m_sink->Connect(m_view);
    HWND window = nullptr;
    if (SUCCEEDED(m_view->GetWindowHandle(&window)))
        m_window = window;
    // emplace leaves an existing entry as it is, which is what keeps the first wrapper registered
    // for a shared window.
    Registry().emplace(m_window, this);
    // There is no event behind this call, so an override of the hook must accept a null transform.
    OnViewEvent7(nullptr);
}

void CKvGraphicsView::OnViewEvent7(const double[13]) {
    if (!m_view)
        return;
    LONG state = 0;
    m_view->GetViewState(&state);
    kv::ComPtr<IDispatch> object;
    // The held object is replaced only by a new one; a failed or empty answer keeps the previous
    // object.
    if (SUCCEEDED(m_view->GetViewObject(&object)) && object)
        m_viewObject = std::move(object);
}

bool CKvGraphicsView::GetActiveDisplayMode(int& mode, int& firstState) const {
    VARIANT_BOOL on = 0;
    using namespace kv::host::display_mode;
    firstState = m_view && SUCCEEDED(m_view->get_DisplayMode(kWireframe, &on)) && on ? 1 : 0;
    for (mode = kShaded; mode <= kShadedWithEdges; ++mode) {
        on = 0;
        if (m_view && SUCCEEDED(m_view->get_DisplayMode(mode, &on)) && on)
            return true;
    }
    // The loop leaves `mode` one past the last state, at 6, so it is set back to 5.
    mode = kShadedWithEdges;
    return false;
}

void CKvGraphicsView::OnViewEvent8() {}

CKvGraphicsView* CKvGraphicsView::FromWindowHandle(HWND window) {
    auto found = Registry().find(window);
    return found == Registry().end() ? nullptr : found->second;
}

bool CKvGraphicsView::GetViewTransform(double orientation[16], double& scale, double translation[3]) const {
    if (!m_view || !orientation || !translation)
        return false;
    _variant_t rotation, shift;
    // The three parts are collected here and copied out together, so a failure at the translation
    // does not leave the caller with a new orientation and an old scale.
    double readOrientation[16], readTranslation[3], readScale = 0.0;
    const bool ok = SUCCEEDED(m_view->get_Orientation(&rotation)) &&
                    ReadDoubles(rotation, readOrientation, 16) && SUCCEEDED(m_view->get_Scale(&readScale)) &&
                    SUCCEEDED(m_view->get_Translation(&shift)) && ReadDoubles(shift, readTranslation, 3);
    if (!ok)
        return false;
    std::copy(readOrientation, readOrientation + 16, orientation);
    std::copy(readTranslation, readTranslation + 3, translation);
    scale = readScale;
    return true;
}

bool CKvGraphicsView::SetViewTransform(const double orientation[16], double scale,
                                       const double translation[3]) {
    if (!m_view || !orientation || !translation)
        return false;
    bool ok = SetViewOrientation(orientation);
    // The write stands to the left of `&& ok`, so it is still tried after a refused orientation,
    // and the refusal still shows in the result.
    ok = SetViewScale(scale) && ok;
    ok = SetViewTranslation(translation) && ok;
    return ok;
}

bool CKvGraphicsView::SetViewOrientation(const double orientation[16]) {
    if (!m_view || !orientation)
        return false;
    return SUCCEEDED(m_view->put_Orientation(kv::com::MakeArray(orientation, 16)));
}

bool CKvGraphicsView::SetViewScale(double scale) {
    return m_view && SUCCEEDED(m_view->put_Scale(scale));
}

bool CKvGraphicsView::SetViewTranslation(const double translation[3]) {
    if (!m_view || !translation)
        return false;
    return SUCCEEDED(m_view->put_Translation(kv::com::MakeArray(translation, 3)));
}

bool CKvGraphicsView::SetFrameState(int state) {
    return m_view && SUCCEEDED(m_view->put_FrameState(state));
}

int CKvGraphicsView::GetViewMode() const {
    LONG mode = 2;
    if (m_view)
        m_view->GetIntegerMode(&mode);
    return mode;
}

void CKvGraphicsView::SyncWith(const CKvGraphicsView& other) {
    IModelView* source = other.m_view;
    // Two wrappers can hold the same host view, and then there is nothing to carry over.
    if (!m_view || !source || source == m_view)
        return;
    _variant_t theirs, mine;
    double theirOrientation[16], myOrientation[16];
    // Each part is handled by itself: when either side cannot be read, that part is skipped and
    // the next is still tried.
    if (SUCCEEDED(source->get_Orientation(&theirs)) && ReadDoubles(theirs, theirOrientation, 16) &&
        SUCCEEDED(m_view->get_Orientation(&mine)) && ReadDoubles(mine, myOrientation, 16) &&
        !dnAreSameDoubles(theirOrientation, myOrientation, 16)) {
        m_view->put_Orientation(kv::com::MakeArray(theirOrientation, 16));
    }

    double theirScale = 0.0, myScale = 0.0;
    if (SUCCEEDED(source->get_Scale(&theirScale)) && SUCCEEDED(m_view->get_Scale(&myScale)) &&
        !dnIsSameDouble(theirScale, myScale))
        m_view->put_Scale(theirScale);

    double theirTranslation[3], myTranslation[3];
    // GetAddress clears the variants before reuse, which frees the orientation arrays they may
    // still hold from above.
    if (SUCCEEDED(source->get_Translation(theirs.GetAddress())) && ReadDoubles(theirs, theirTranslation, 3) &&
        SUCCEEDED(m_view->get_Translation(mine.GetAddress())) && ReadDoubles(mine, myTranslation, 3) &&
        !dnAreSameDoubles(theirTranslation, myTranslation, 3)) {
        m_view->put_Translation(kv::com::MakeArray(theirTranslation, 3));
    }
}

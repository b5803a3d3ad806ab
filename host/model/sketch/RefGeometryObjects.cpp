/*
 * Answers questions about reference planes, axes, points, coordinate systems and curves from the
 * data of the features behind them. The getters share one pattern: refuse a null output pointer,
 * test Alive() before touching OwnerFeature(), read the stored values, and return E_FAIL when
 * those are missing or have the wrong count. Planes, axes and points read the feature afresh at
 * each call, so a changed feature shows at once. The reference curve instead keeps a list of edges
 * made by Rebuild, and a walk over it has to begin with GetFirstSegment.
 */
#include "host/model/sketch/RefGeometryObjects.h"

#include "host/api/ICurve.h"
#include "host/api/IEdge.h"
#include "host/api/IModeler.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/MathObjects.h"
#include "host/model/sketch/SketchObjects.h"
#include "platform/com/SafeArray.h"

#include <cmath>
#include <map>

namespace kv::host {

namespace {

/// Values of the reference records.
constexpr std::size_t kPlaneRecordValues = 9;
constexpr std::size_t kAxisRecordValues = 6;
constexpr std::size_t kRefPointValues = 3;

/// The numbers of value `name`; false when it is absent or has another count.
bool Numbers(const FeatureData& data, const wchar_t* name, std::size_t count, std::vector<double>* out) {
    auto found = data.values.find(name);
    if (found == data.values.end())
        return false;
    const auto* numbers = std::get_if<std::vector<double>>(&found->second);
    // A value of another type gives a null pointer here and counts as missing, just like a wrong
    // length; out is then left as it was.
    if (!numbers || numbers->size() != count)
        return false;
    *out = *numbers;
    return true;
}

} // namespace

bool PlaneRecordOf(const FeatureData& data, std::array<double, 9>* record) {
    std::vector<double> values;
    // The stored record wins over the name: a feature called "Top Plane" with nine values in
    // "Record" gets those values. A "Record" of another length doesn't fail at once but falls
    // through to the lookup by name.
    if (Numbers(data, L"Record", kPlaneRecordValues, &values)) {
        std::copy(values.begin(), values.end(), record->begin());
        return true;
    }
    // Three values each for origin, normal and x axis. "Right Plane" thus passes through the
    // model's origin with normal (1, 0, 0) and x axis (0, 0, -1).
    static const std::map<std::wstring, std::array<double, 9>> standard = {
        {L"Front Plane", {0, 0, 0, 0, 0, 1, 1, 0, 0}},
        {L"Top Plane", {0, 0, 0, 0, 1, 0, 1, 0, 0}},
        {L"Right Plane", {0, 0, 0, 1, 0, 0, 0, 0, -1}}};
    auto found = standard.find(data.name);
    if (found == standard.end())
        return false;
    *record = found->second;
    return true;
}

// ---- planes ----

RefPlaneObject::RefPlaneObject(SketchContextPtr context, Feature* feature)
    : SketchEntity("reference plane", std::move(context), feature, 4) {}

bool RefPlaneObject::Record(std::array<double, 9>* record) const {
    // The order matters: the feature is not touched once Alive() is false.
    return Alive() && PlaneRecordOf(OwnerFeature()->Data(), record);
}

HRESULT RefPlaneObject::GetRecord(double* record) {
    if (!record)
        return E_POINTER;
    std::array<double, 9> values{};
    if (!Record(&values))
        return E_FAIL;
    // Nine doubles are written, so the caller's array must have room for them.
    std::copy(values.begin(), values.end(), record);
    return S_OK;
}

HRESULT RefPlaneObject::GetTransform(IMathTransform** transform) {
    if (!transform)
        return E_POINTER;
    std::array<double, 9> values{};
    sketch::Frame frame;
    // A record of the right length can still fail here, when FrameFromRecord can't make a frame of
    // it.
    if (!Record(&values) || !sketch::FrameFromRecord(values, &frame))
        return E_FAIL;
    *transform = new MathTransform(sketch::FrameToModel(frame));
    return S_OK;
}

// ---- axes ----

bool CoordinateSystemFrame(const FeatureData& data, sketch::Frame* frame) {
    auto numbers = [&data](const wchar_t* name) -> const std::vector<double>* {
        auto found = data.values.find(name);
        return found == data.values.end() ? nullptr : std::get_if<std::vector<double>>(&found->second);
    };
    // This form holds y and the normal outright, so a left-handed frame comes back as it was
    // stored. Values 0 to 8 are the axes row by row and 9 to 11 the origin; 12 to 15 are not read.
    // A "Transform" of another length is passed over in favour of "Record".
    if (const std::vector<double>* t = numbers(L"Transform");
        t && t->size() == sketch::Transform16{}.size()) {
        sketch::Point3* axes[3] = {&frame->x, &frame->y, &frame->normal};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                (*axes[row])[column] = (*t)[row * 3 + column];
        for (int column = 0; column < 3; ++column)
            frame->origin[column] = (*t)[9 + column];
        return true;
    }
    const std::vector<double>* record = numbers(L"Record");
    if (!record || record->size() != 9)
        return false;
    std::array<double, 9> values{};
    std::copy(record->begin(), record->end(), values.begin());
    // The nine values hold no y axis, so FrameFromRecord has to supply it.
    return sketch::FrameFromRecord(values, frame);
}

void WritePlacementRecord(const sketch::Frame& frame, double kind, double* record) {
    // std::copy returns the place after the last value written, so record moves on by three for
    // each vector: origin at 0, x at 3, y at 6, normal at 9, and kind ends up at 12.
    for (const sketch::Point3* p : {&frame.origin, &frame.x, &frame.y, &frame.normal})
        record = std::copy(p->begin(), p->end(), record);
    *record = kind;
}

CoordinateSystemObject::CoordinateSystemObject(SketchContextPtr context, Feature* feature)
    : SketchEntity("coordinate system", std::move(context), feature, 16) {}

HRESULT CoordinateSystemObject::GetPlacementRecord(double* record) {
    if (!record)
        return E_POINTER;
    sketch::Frame frame;
    if (!Alive() || !CoordinateSystemFrame(OwnerFeature()->Data(), &frame))
        return E_FAIL;
    // Kind 3 stands for a coordinate system, as in SketchEditor::IGetPlacementRecordByName.
    WritePlacementRecord(frame, 3, record);
    return S_OK;
}

RefAxisObject::RefAxisObject(SketchContextPtr context, Feature* feature)
    : SketchEntity("reference axis", std::move(context), feature, 5) {}

HRESULT RefAxisObject::GetRecord(double* record) {
    if (!record)
        return E_POINTER;
    std::vector<double> values;
    if (!Alive() || !Numbers(OwnerFeature()->Data(), L"Record", kAxisRecordValues, &values))
        return E_FAIL;
    const double length = std::hypot(values[3], values[4], values[5]);
    // Written as a negated test so that a NaN length fails as well as a zero one.
    if (!(length > 0))
        return E_FAIL;
    // Values 0 to 2 stay as stored; the direction in 3 to 5 is brought to unit length, so (0, 0,
    // 2) becomes (0, 0, 1).
    for (std::size_t i = 3; i < kAxisRecordValues; ++i)
        values[i] /= length;
    std::copy(values.begin(), values.end(), record);
    return S_OK;
}

// ---- points ----

RefPointObject::RefPointObject(SketchContextPtr context, Feature* feature)
    : SketchEntity("reference point", std::move(context), feature, 6) {}

bool RefPointObject::Point(std::array<double, 3>* point) const {
    std::vector<double> values;
    if (!Alive() || !Numbers(OwnerFeature()->Data(), L"Point", kRefPointValues, &values))
        return false;
    std::copy(values.begin(), values.end(), point->begin());
    return true;
}

HRESULT RefPointObject::GetLocalPoint(double* point) {
    if (!point)
        return E_POINTER;
    std::array<double, 3> p{};
    if (!Point(&p))
        return E_FAIL;
    std::copy(p.begin(), p.end(), point);
    return S_OK;
}

HRESULT RefPointObject::GetTransform(double* transform) {
    if (!transform)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    // The same sixteen values for any live point: the stored position is not part of the
    // transform, and GetLocalPoint and GetPoint give that position unchanged.
    const sketch::Transform16 identity = sketch::FrameToModel(sketch::Frame{});
    std::copy(identity.begin(), identity.end(), transform);
    return S_OK;
}

HRESULT RefPointObject::GetPoint(IMathPoint** point) {
    if (!point)
        return E_POINTER;
    std::array<double, 3> p{};
    if (!Point(&p))
        return E_FAIL;
    *point = new MathPoint(p);
    return S_OK;
}

// ---- reference curves ----

ReferenceCurveObject::ReferenceCurveObject(SketchContextPtr context, Feature* feature)
    : SketchEntity("reference curve", std::move(context), feature, 26) {}

// Goes from the sketch's segments to curves, from the curves to one wire body, and from the body
// to its edges. The old list is dropped first, so a failure on the way leaves no edges and the
// callers report an empty curve, not an error.
void ReferenceCurveObject::Rebuild() {
    edges_.clear();
    wire_.Release();
    next_ = 0;
    FeatureData data = OwnerFeature()->Data();
    if (!data.sketch)
        return;
    // The curves come from a scratch sketch object over the same geometry, so that a curve
    // feature and a sketch make their segments' curves alike.
    std::vector<kv::ComPtr<ICurve>> curves;
    kv::ComPtr<SketchObject> scratch;
    scratch.Attach(new SketchObject(Context(), OwnerFeature()));
    for (std::size_t i = 0; i < data.sketch->segments.size(); ++i) {
        ISketchSegment* segment = scratch->SegmentAt(i);
        kv::ComPtr<ICurve> curve;
        // A segment that gives no curve is left out and the rest go on.
        if (segment && SUCCEEDED(segment->GetCurve(curve.ReleaseAndGetAddressOf())) && curve)
            curves.push_back(curve);
    }
    // The scratch object is not in the editor's list of objects, so it has to be detached here,
    // once its curves are taken.
    scratch->Detach();
    if (curves.empty())
        return;
    // Borrowed pointers: curves holds the references and has to outlive the call to the modeler.
    std::vector<IDispatch*> items;
    for (const kv::ComPtr<ICurve>& curve : curves)
        items.push_back(static_cast<IDispatch*>(curve.Get()));
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    if (FAILED(modeler->CreateBodyFromCurves(LONG(items.size()), items.data(), 0,
                                             wire_.ReleaseAndGetAddressOf())) ||
        !wire_)
        return;
    VARIANT edges;
    VariantInit(&edges);
    if (FAILED(wire_->GetEdges(&edges)))
        return;
    if (edges.vt == (VT_ARRAY | VT_DISPATCH)) {
        const LONG count = LONG(kv::com::SafeArrayCount(edges.parray));
        for (LONG i = 0; i < count; ++i) {
            kv::ComPtr<IDispatch> item;
            // SafeArrayGetElement adds a reference for item, so VariantClear can release the
            // array's own references without taking the edges away.
            SafeArrayGetElement(edges.parray, &i, item.GetAddressOf());
            kv::ComPtr<IEdge> edge;
            if (item &&
                SUCCEEDED(item->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()))))
                edges_.push_back(edge);
        }
    }
    VariantClear(&edges);
}

HRESULT ReferenceCurveObject::GetSegmentCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    // Counting rebuilds too, which replaces the edges and sets next_ back to 0. Take the count
    // before a walk, not in the middle of one.
    Rebuild();
    *count = LONG(edges_.size());
    return S_OK;
}

HRESULT ReferenceCurveObject::GetFirstSegment(IEdge** segment) {
    if (!segment)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    Rebuild();
    // The first edge goes out here, so GetNextSegment carries on from index 1. In an empty list
    // that index is past the end as well.
    next_ = 1;
    return HandOut(edges_.empty() ? nullptr : edges_.front().Get(), segment);
}

HRESULT ReferenceCurveObject::GetNextSegment(IEdge** segment) {
    if (!segment)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    // Walks the edges kept from the last rebuild, so geometry changed in mid-walk doesn't show. At
    // the end next_ stays where it is and further calls find nothing again.
    IEdge* next = next_ < edges_.size() ? edges_[next_].Get() : nullptr;
    if (next)
        ++next_;
    return HandOut(next, segment);
}

HRESULT ReferenceCurveObject::IsClosed(VARIANT_BOOL* closed) {
    if (!closed)
        return E_POINTER;
    if (!Alive())
        return E_FAIL;
    FeatureData data = OwnerFeature()->Data();
    // One closed contour and no open one counts as closed: two separate loops give 0, and so does
    // a loop with a loose line beside it. A feature without a sketch is judged as an empty sketch.
    const sketch::ContourCounts contours = sketch::Contours(data.sketch ? *data.sketch : SketchData{});
    *closed = contours.closed == 1 && contours.open == 0 ? 1 : 0;
    return S_OK;
}

} // namespace kv::host

/*
 * Keeps a document's open sketch, turns drawing and insertion calls into feature data, and makes
 * the objects that stand for sketches and reference geometry. A call that draws a segment checks
 * its numbers, DrawOne opens a sketch if needed, Draw writes the segment into the feature's
 * definition, and SpecificObject supplies the object that hands the segment out. objects_ keeps
 * one object per feature, and Resolve, Name and SelectByName translate between these and names or
 * indices. Calls that insert reference geometry mostly work from the selection. Detach clears
 * context_->editor, the mark by which later calls know to refuse.
 */
#include "host/model/sketch/SketchEditor.h"

#include "host/api/HostEvents.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/ISurface.h"
#include "host/model/CallLog.h"
#include "host/model/sketch/RefGeometryObjects.h"
#include "host/model/sketch/SketchManager.h"
#include "host/model/sketch/SketchObjects.h"

#include <cmath>
#include <cwctype>
#include <set>

namespace kv::host {

using sketch::Point3;
namespace segment_kind = sketch::segment_kind;

namespace {

/// Reference-plane constraints.
constexpr LONG kConstraintNone = 0;
constexpr LONG kConstraintCoincident = 4;
// InsertRefPlane wants this value in the first two constraints at once, one for each of the two
// planes.
constexpr LONG kConstraintMidPlane = 128;
/// Two plane normals are parallel when their cross product is shorter than this.
constexpr double kParallelTolerance = 1e-9;
/// Lengths below this (metres) are no length.
constexpr double kTinyLength = 1e-12;

// The feature types that carry sketch geometry. SpecificObject, Resolve and
// IGetPlacementRecordByName share this set, so a type added here is taken up by them together.
const std::set<std::wstring>& SketchTypes() {
    static const std::set<std::wstring> types = {L"ProfileFeature", L"3DProfileFeature"};
    return types;
}

// The types for which SpecificObject makes a ReferenceCurveObject.
const std::set<std::wstring>& CurveTypes() {
    static const std::set<std::wstring> types = {L"RefCurve", L"CompositeCurve", L"3DSplineCurve", L"Helix",
                                                 L"CurveInFile"};
    return types;
}

Point3 Sub(const Point3& a, const Point3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The order of the arguments sets the sign: x cross y gives z, y cross x gives -z. The normals and
// frames built below depend on it.
Point3 Cross(const Point3& a, const Point3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const Point3& a, const Point3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double Norm(const Point3& a) {
    return std::sqrt(Dot(a, a));
}

/// Any unit vector perpendicular to the unit vector `n`.
Point3 Perpendicular(const Point3& n) {
    // The seed must not be nearly parallel to n, or the cross product would shrink to almost
    // nothing before the division. For n = (0, 0, 1) the seed is the x axis and the result is (0,
    // 1, 0); once n[0] reaches 0.9 in size, the y axis serves instead.
    const Point3 seed = std::fabs(n[0]) < 0.9 ? Point3{1, 0, 0} : Point3{0, 1, 0};
    const Point3 p = Cross(n, seed);
    const double length = Norm(p);
    return {p[0] / length, p[1] / length, p[2] / length};
}

/// The feature named `name` anywhere in the document's tree (null when none).
Feature* FindNamed(Document* document, const std::wstring& name) {
    kv::ComPtr<IFeature> first;
    if (FAILED(document->Interface()->FirstFeature(first.ReleaseAndGetAddressOf())) || !first)
        return nullptr;
    // A stack of features still to look at. The last one pushed is looked at first, so when two
    // top-level features share a name, the later one is found. The pointers are borrowed, so the
    // tree must not change during the search.
    std::vector<Feature*> pending;
    for (auto* feature = dynamic_cast<Feature*>(first.Get()); feature;
         feature = document->NextSibling(feature))
        pending.push_back(feature);
    while (!pending.empty()) {
        Feature* feature = pending.back();
        pending.pop_back();
        if (feature->Name() == name)
            return feature;
        // Children join the same stack, which reaches nested features at any depth without
        // recursion.
        for (const kv::ComPtr<Feature>& child : feature->Children())
            pending.push_back(child.Get());
    }
    return nullptr;
}

/// The plane record of a selected object: a reference plane (object or feature) or a planar face.
bool PlaneOfObject(IDispatch* object, std::array<double, 9>* record) {
    // A null object comes through both casts as null and is turned away by the test before
    // QueryInterface.
    if (auto* plane = dynamic_cast<RefPlaneObject*>(object))
        return plane->Record(record);
    // A feature of another type ends the matter here; it is not asked for a face.
    if (auto* feature = dynamic_cast<Feature*>(object))
        return feature->TypeName() == L"RefPlane" && PlaneRecordOf(feature->Data(), record);
    kv::ComPtr<IFace2> face;
    if (!object || FAILED(object->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf()))))
        return false;
    kv::ComPtr<ISurface> surface;
    VARIANT_BOOL planar = 0;
    double params[6] = {};
    if (FAILED(face->IGetSurface(surface.ReleaseAndGetAddressOf())) || !surface ||
        FAILED(surface->IsPlane(&planar)) || planar != 1 || FAILED(surface->get_IPlaneParams(params)))
        return false;
    // The surface gives the normal in its first three parameters and a point of the plane in the
    // last three; the record wants them the other way round.
    const Point3 normal = {params[0], params[1], params[2]};
    const double length = Norm(normal);
    if (length < kTinyLength)
        return false;
    const Point3 unit = {normal[0] / length, normal[1] / length, normal[2] / length};
    // The plane parameters hold no x axis, so any direction square to the normal serves.
    const Point3 x = Perpendicular(unit);
    *record = {params[3], params[4], params[5], unit[0], unit[1], unit[2], x[0], x[1], x[2]};
    return true;
}

/// The plane midway between two parallel planes (the first one's normal and x axis); false when
/// they are not parallel.
bool MidPlane(const std::array<double, 9>& a, const std::array<double, 9>& b, std::array<double, 9>* mid) {
    sketch::Frame first;
    sketch::Frame second;
    // The cross product vanishes for opposite normals too, so two planes that face away from each
    // other still count as parallel.
    if (!sketch::FrameFromRecord(a, &first) || !sketch::FrameFromRecord(b, &second) ||
        Norm(Cross(first.normal, second.normal)) > kParallelTolerance)
        return false;
    // The signed distance from the first plane to the second along the first normal; a sideways
    // shift between the origins has no effect. With origins (0, 0, 0) and (5, 0, 0.02) and normal
    // (0, 0, 1), the gap is 0.02 and the new origin is (0, 0, 0.01).
    const double gap = Dot(Sub(second.origin, first.origin), first.normal);
    *mid = a;
    for (int i = 0; i < 3; ++i)
        (*mid)[std::size_t(i)] = first.origin[std::size_t(i)] + first.normal[std::size_t(i)] * gap / 2;
    return true;
}

Point3 P(double x, double y, double z) {
    return {x, y, z};
}

/// The model position of a selected vertex or sketch point.
bool PointOfObject(IDispatch* object, Point3* point) {
    // The position is written before Alive() is asked, so the output counts only when the result
    // is true.
    if (auto* sketchPoint = dynamic_cast<SketchPointObject*>(object)) {
        *point = sketchPoint->Position();
        return sketchPoint->Alive();
    }
    kv::ComPtr<IVertex> vertex;
    if (!object ||
        FAILED(object->QueryInterface(IID_IVertex, reinterpret_cast<void**>(vertex.GetAddressOf()))))
        return false;
    return SUCCEEDED(vertex->IGetPoint(point->data()));
}

/// The two ends of a selected edge or sketch line (model coordinates).
bool EndsOfObject(IDispatch* object, Point3 ends[2]) {
    kv::ComPtr<ISketchLine> line;
    if (object &&
        SUCCEEDED(object->QueryInterface(IID_ISketchLine, reinterpret_cast<void**>(line.GetAddressOf())))) {
        kv::ComPtr<ISketchPoint> points[2];
        line->GetStartPoint(points[0].ReleaseAndGetAddressOf());
        line->GetEndPoint(points[1].ReleaseAndGetAddressOf());
        // The results of the two calls above need no test: a point that wasn't given stays null,
        // and PointOfObject refuses null.
        for (int i = 0; i < 2; ++i)
            if (!PointOfObject(points[i].Get(), &ends[i]))
                return false;
        return true;
    }
    kv::ComPtr<IEdge> edge;
    if (!object || FAILED(object->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()))))
        return false;
    kv::ComPtr<IVertex> vertices[2];
    edge->IGetStartVertex(vertices[0].ReleaseAndGetAddressOf());
    edge->IGetEndVertex(vertices[1].ReleaseAndGetAddressOf());
    // An edge may have no vertices, a full circle for example, and then there are no ends to give.
    for (int i = 0; i < 2; ++i)
        if (!vertices[i] || FAILED(vertices[i]->IGetPoint(ends[i].data())))
            return false;
    return true;
}

/// The unit direction from `origin` along a segment: toward its end farther from the origin.
bool AwayFrom(const Point3& origin, const Point3 ends[2], Point3* direction) {
    const Point3 a = Sub(ends[0], origin);
    const Point3 b = Sub(ends[1], origin);
    // When the origin is one end of the segment, the other end gives the direction. If both are
    // equally far, ends[1] is taken; if both lie on the origin, there is no direction and the test
    // below fails.
    const Point3 far = Norm(a) > Norm(b) ? a : b;
    const double length = Norm(far);
    if (length < kTinyLength)
        return false;
    *direction = {far[0] / length, far[1] / length, far[2] / length};
    return true;
}

/// A coordinate frame at `origin` with x along the first segment and y along the second, made
/// square to x; `flags` reverse x, y and then z.
bool FrameFromCorner(const Point3& origin, const Point3 xEnds[2], const Point3 yEnds[2], const LONG flags[3],
                     sketch::Frame* frame) {
    Point3 x;
    Point3 y;
    if (!AwayFrom(origin, xEnds, &x) || !AwayFrom(origin, yEnds, &y))
        return false;
    // The reversals come before the cross product, so reversing x or y alone turns z round as
    // well, while reversing both leaves z as it was.
    if (flags[0])
        x = {-x[0], -x[1], -x[2]};
    if (flags[1])
        y = {-y[0], -y[1], -y[2]};
    // For unit vectors the length of z is the sine of the angle between them, so the test refuses
    // two segments that run the same way or opposite ways. A slanted pair passes: x = (1, 0, 0)
    // and y = (0.6, 0.8, 0) give z = (0, 0, 0.8).
    const Point3 z = Cross(x, y);
    if (Norm(z) < kParallelTolerance)
        return false;
    // The slanted y is left out on purpose of the layout: origin, normal and x are enough for
    // FrameFromRecord to find a y square to x.
    const std::array<double, 9> record = {origin[0], origin[1], origin[2], z[0], z[1],
                                          z[2],      x[0],      x[1],      x[2]};
    if (!sketch::FrameFromRecord(record, frame))
        return false;
    // A reversed z leaves x and y as they are: the frame is then left-handed, a mirror.
    if (flags[2])
        frame->normal = {-frame->normal[0], -frame->normal[1], -frame->normal[2]};
    return true;
}

/// The normal new arcs and circles take: the open 2D sketch's, else the model's z axis.
Point3 DrawingNormal(const SketchData* open) {
    if (open && !open->is3D)
        return sketch::SketchFrame(*open).normal;
    return {0, 0, 1};
}

} // namespace

// The context is shared with the objects made later and points back to this editor without owning
// it. Detach clears that pointer, so an object that a client still holds can tell that the editor
// is gone.
SketchEditor::SketchEditor(Document* document)
    : document_(document), context_(std::make_shared<SketchContext>(SketchContext{this, document})) {
    // A static local is initialised once per process, so the first editor alone sets the hooks.
    // They capture nothing and find the right editor through the document they are given, so they
    // don't depend on how long that first editor lives.
    static const bool installed = [] {
        SketchReferenceHooks hooks;
        hooks.resolve = [](Document* owner, Feature* sketch, const EntityRef& reference) {
            return owner->Sketches().Resolve(sketch, reference);
        };
        hooks.name = [](Document* owner, IDispatch* object, EntityRef* reference) {
            return owner->Sketches().Name(object, reference);
        };
        SetSketchReferenceHooks(std::move(hooks));
        return true;
    }();
    (void)installed;
}

SketchEditor::~SketchEditor() {
    Detach();
}

void SketchEditor::Detach() {
    // A second call does nothing, so the destructor can run this after an explicit Detach.
    if (!context_->editor)
        return;
    // Cleared before the rest, so that a call coming back in while the objects are being detached
    // is already refused.
    context_->editor = nullptr;
    // Releasing the entries would not be enough: a client may hold references of its own, and its
    // object would live on without knowing that it is cut off.
    for (auto& [feature, entry] : objects_)
        entry.detachable->Detach();
    objects_.clear();
    open_.Release();
    lastClosed_.Release();
    if (manager_)
        manager_->Detach();
    manager_.Release();
}

// Gives result back unchanged, so a method can log and return in one statement. LogArgs runs only
// when the log is enabled.
template <class... A> HRESULT SketchEditor::Log(const char* method, HRESULT result, const A&... args) const {
    CallLog& log = CallLog::Instance();
    if (log.Enabled())
        log.Record("document", method, LogArgs(args...), result);
    return result;
}

// ---- objects behind features ----

IDispatch* SketchEditor::SpecificObject(Feature* feature) {
    if (!context_->editor || !feature)
        return nullptr;
    // A feature keeps the same object for as long as its entry lives. Name compares pointers, so a
    // second object for the same feature would not be recognised. The pointer returned is borrowed
    // from the entry.
    auto found = objects_.find(feature);
    if (found != objects_.end())
        return found->second.object.Get();
    const std::wstring& type = feature->TypeName();
    Entry entry;
    entry.feature = feature;
    if (SketchTypes().count(type)) {
        // Two pointers to one instance: entry.object takes over the reference made by new, and
        // entry.detachable is used later to call Detach. The branches below do the same for their
        // types.
        auto* object = new SketchObject(context_, feature);
        entry.object.Attach(static_cast<ISketch*>(object));
        entry.detachable = object;
    } else if (type == L"RefPlane") {
        auto* object = new RefPlaneObject(context_, feature);
        entry.object.Attach(static_cast<IRefPlane*>(object));
        entry.detachable = object;
    } else if (type == L"RefAxis") {
        auto* object = new RefAxisObject(context_, feature);
        entry.object.Attach(static_cast<IRefAxis*>(object));
        entry.detachable = object;
    } else if (type == L"CoordSys") {
        auto* object = new CoordinateSystemObject(context_, feature);
        entry.object.Attach(static_cast<ICoordinateSystem*>(object));
        entry.detachable = object;
    } else if (type == L"RefPoint") {
        auto* object = new RefPointObject(context_, feature);
        entry.object.Attach(static_cast<IRefPoint*>(object));
        entry.detachable = object;
    } else if (CurveTypes().count(type)) {
        auto* object = new ReferenceCurveObject(context_, feature);
        entry.object.Attach(static_cast<IReferenceCurve*>(object));
        entry.detachable = object;
    } else {
        // No entry is made for other types, so a null result is not remembered.
        return nullptr;
    }
    // Read before the entry is moved into the map, since the local one can't be relied on
    // afterwards.
    IDispatch* object = entry.object.Get();
    objects_.emplace(feature, std::move(entry));
    return object;
}

void SketchEditor::FeatureRemoved(Feature* feature) {
    // Without these two releases the editor would go on drawing into, or reporting, a feature that
    // has been removed.
    if (open_.Get() == feature)
        open_.Release();
    if (lastClosed_.Get() == feature)
        lastClosed_.Release();
    auto found = objects_.find(feature);
    if (found == objects_.end())
        return;
    // The object is deselected while the entry still holds it; erasing the entry may drop the last
    // reference.
    document_->DeselectObject(found->second.object.Get());
    found->second.detachable->Detach();
    objects_.erase(found);
}

kv::ComPtr<IDispatch> SketchEditor::Resolve(Feature* feature, const EntityRef& reference) {
    kv::ComPtr<IDispatch> found;
    if (!feature || !SketchTypes().count(feature->TypeName()))
        return found;
    auto* sketch = dynamic_cast<SketchObject*>(SpecificObject(feature));
    if (!sketch)
        return found;
    // A reference to the sketch itself (kind 9) names the sketch's feature, which the document
    // finds by name.
    switch (reference.kind) {
    case 10:
        // A negative index is turned away before the cast, which would make a huge unsigned number
        // of -1.
        if (reference.index >= 0)
            found = sketch->SegmentAt(std::size_t(reference.index));
        break;
    case 11:
        if (reference.index >= 0)
            found = sketch->PointByIndex(std::size_t(reference.index));
        break;
    default:
        break;
    }
    return found;
}

// The reverse of Resolve: compares the object with the entries of objects_ and, for sketches, with
// their segments and points. Whatever matches none of these gives false.
bool SketchEditor::Name(IDispatch* object, EntityRef* reference) {
    if (!object)
        return false;
    for (auto& [feature, entry] : objects_) {
        // The object stands for a whole feature, so the kind comes from the feature and
        // reference->index is not written.
        if (entry.object.Get() == object) {
            reference->kind = feature->SelectionType();
            reference->feature = feature->Name();
            return true;
        }
        // Null for planes, axes and the other types that are not sketches; they have no segments
        // or points to search.
        auto* sketch = dynamic_cast<SketchObject*>(entry.detachable);
        if (!sketch)
            continue;
        if (std::optional<std::size_t> index = sketch->SegmentIndexOf(object)) {
            reference->kind = 10;
            reference->feature = feature->Name();
            reference->index = LONG(*index);
            return true;
        }
        if (std::optional<std::size_t> index = sketch->PointIndexOf(object)) {
            reference->kind = 11;
            reference->feature = feature->Name();
            reference->index = LONG(*index);
            return true;
        }
    }
    return false;
}

// The result says whether name and type led to a sketch item; selected says whether the document
// then took that item into the selection. A true result alone doesn't mean that anything was
// selected.
bool SketchEditor::SelectByName(const std::wstring& name, const std::wstring& typeText, bool append,
                                LONG mark, VARIANT_BOOL* selected) {
    std::wstring type;
    for (wchar_t c : typeText)
        type += wchar_t(std::towupper(c));
    const bool segmentType = type == L"SKETCHSEGMENT" || type == L"EXTSKETCHSEGMENT" || type == L"AXIS";
    const bool pointType = type == L"SKETCHPOINT" || type == L"EXTSKETCHPOINT";
    // The text before the first @ is the item and the rest is the feature: "Line1@Sketch1" looks
    // for "Line1" in the feature "Sketch1". A name without @ is not handled here.
    const std::size_t at = name.find(L'@');
    if (!context_->editor || (!segmentType && !pointType) || at == std::wstring::npos)
        return false;
    Feature* feature = FindNamed(document_, name.substr(at + 1));
    // An unknown name gives a null feature, for which SpecificObject returns null, so the one test
    // below covers that as well as a feature that is not a sketch.
    auto* sketch = dynamic_cast<SketchObject*>(SpecificObject(feature));
    if (!sketch)
        return false;
    const std::wstring item = name.substr(0, at);
    const SketchData data = sketch->Data();
    IDispatch* found = nullptr;
    LONG code = 0;
    if (segmentType) {
        for (std::size_t i = 0; i < data.segments.size() && !found; ++i) {
            const bool line = data.segments[i].kind == segment_kind::kLine;
            // The type AXIS takes lines alone; another kind of segment with the right name is
            // passed over.
            if (sketch::SegmentName(data, i) == item && (type != L"AXIS" || line))
                found = sketch->SegmentAt(i);
        }
        // The codes match those in Resolve: 10 for a segment, 11 for a point.
        code = 10;
    } else {
        const std::size_t count = sketch::Layout(data).points.size();
        for (std::size_t i = 0; i < count && !found; ++i)
            if (sketch::PointName(i) == item)
                found = sketch->PointByIndex(i);
        code = 11;
    }
    if (!found)
        return false;
    const bool done = document_->SelectObject(found, code, append, mark);
    if (selected)
        *selected = done ? 1 : 0;
    return true;
}

// ---- opening, drawing, closing ----

std::wstring SketchEditor::FreeName(const std::wstring& stem) const {
    // Takes the lowest free number, so gaps are filled: with Sketch1 and Sketch3 in use, the next
    // name is Sketch2.
    for (int number = 1;; ++number) {
        std::wstring name = stem + std::to_wstring(number);
        if (document_->IsFeatureNameFree(name, nullptr))
            return name;
    }
}

bool SketchEditor::SelectedPlane(std::array<double, 9>* record, LONG mark, bool anyMark) const {
    // The first plane in selection order wins. Items that give no plane are passed over, so a
    // selected edge doesn't get in the way.
    for (const SelectionItem& item : document_->Selection())
        if ((anyMark || item.mark == mark) && PlaneOfObject(item.object.Get(), record))
            return true;
    return false;
}

// Doesn't look at open_, so a caller must make sure that no sketch is open; otherwise that sketch
// would be replaced without going through Close.
bool SketchEditor::Open(bool is3D, bool implicit) {
    if (document_->Kind() == DocumentKind::Drawing)
        return false;
    FeatureData data;
    data.typeName = is3D ? L"3DProfileFeature" : L"ProfileFeature";
    data.name = FreeName(is3D ? L"3DSketch" : L"Sketch");
    SketchData sketch;
    sketch.is3D = is3D;
    // Any selected plane serves, whatever its mark; without one, the feature named "Front Plane"
    // is used. If that is missing too, or the sketch is 3D, sketch.plane keeps its default.
    if (!is3D && !SelectedPlane(&sketch.plane, 0, true)) {
        Feature* front = FindNamed(document_, L"Front Plane");
        if (front)
            PlaneRecordOf(front->Data(), &sketch.plane);
    }
    data.sketch = sketch;
    Feature* feature = document_->AppendFeature(data);
    if (!feature)
        return false;
    open_ = feature;
    // Remembered for Close, which can throw away a sketch that a drawing call opened by itself.
    openImplicitly_ = implicit;
    document_->FireDocumentEvent(event::kFeatureEdited);
    return true;
}

void SketchEditor::Close(bool discardImplicit) {
    if (!open_)
        return;
    // open_ gives up the feature first, so the removal below runs with no sketch open, and closing
    // keeps the feature alive until the end.
    kv::ComPtr<Feature> closing = std::move(open_);
    FeatureData data = closing->Data();
    const bool empty = !data.sketch || (data.sketch->segments.empty() && data.sketch->points.empty());
    // An empty sketch is removed in either case. One with geometry is removed when a drawing call
    // opened it and the caller asks for that: InsertSketch passes false and keeps it,
    // CleanUpSketch passes true.
    if (empty || (discardImplicit && openImplicitly_)) {
        document_->RemoveFeature(closing.Get());
        return;
    }
    // Lets GetActiveSketch, SetSketchNaming and InsertPlanarSurfaceFromSketch work on the sketch
    // after it is closed. A sketch removed above doesn't get here, so the one closed before it
    // stays.
    lastClosed_ = closing;
}

bool SketchEditor::Draw(Feature* feature, const std::vector<SketchSegmentData>& segments,
                        std::vector<std::size_t>* added) {
    if (!open_ || feature != open_.Get())
        return false;
    // This is a copy; the feature changes when SetDefinition takes the whole of it back.
    FeatureData data = feature->Data();
    if (!data.sketch)
        data.sketch = SketchData{};
    for (const SketchSegmentData& segment : segments) {
        // The size before the push is the index of the new segment: with three segments present,
        // two new ones get 3 and 4.
        added->push_back(data.sketch->segments.size());
        data.sketch->segments.push_back(segment);
    }
    // The open sketch is new and nothing is built on it yet, so taking the geometry needs no
    // regeneration.
    feature->SetDefinition(data);
    document_->MarkModified();
    return true;
}

HRESULT SketchEditor::DrawOne(const char* method, SketchSegmentData segment, ISketchSegment** out) {
    if (!context_->editor)
        return Log(method, E_FAIL);
    // Drawing with no sketch open starts a 2D one, marked as implicit so that CleanUpSketch can
    // drop it again.
    if (!open_ && !Open(false, true))
        return Log(method, E_FAIL);
    std::vector<std::size_t> added;
    if (!Draw(open_.Get(), {std::move(segment)}, &added))
        return Log(method, E_FAIL);
    auto* sketch = dynamic_cast<SketchObject*>(SpecificObject(open_.Get()));
    // One segment went in, so added holds one index. The object is asked after Draw, when the
    // definition already has the new segment.
    ISketchSegment* drawn = sketch ? sketch->SegmentAt(added.front()) : nullptr;
    // The caller may pass null and ignore the segment; it is drawn all the same.
    if (out)
        HandOut(drawn, out);
    return Log(method, drawn ? S_OK : E_FAIL);
}

// Works as a switch: closes the sketch when one is open, opens a 2D one otherwise. update is
// logged and has no other effect.
HRESULT SketchEditor::InsertSketch(VARIANT_BOOL update) {
    if (!context_->editor)
        return Log("InsertSketch", E_FAIL, LONG(update));
    if (open_)
        Close(false);
    else if (!Open(false, false))
        return Log("InsertSketch", E_FAIL, LONG(update));
    return Log("InsertSketch", S_OK, LONG(update));
}

HRESULT SketchEditor::Insert3DSketch(VARIANT_BOOL update) {
    if (!context_->editor)
        return Log("Insert3DSketch", E_FAIL, LONG(update));
    // open_ doesn't tell the kinds apart, so this also ends an open 2D sketch, just as
    // InsertSketch ends a 3D one.
    if (open_)
        Close(false);
    else if (!Open(true, false))
        return Log("Insert3DSketch", E_FAIL, LONG(update));
    return Log("Insert3DSketch", S_OK, LONG(update));
}

HRESULT SketchEditor::GetActiveSketch(LONG, IDispatch** sketch) {
    if (!sketch)
        return E_POINTER;
    if (!context_->editor)
        return E_FAIL;
    Feature* active = open_.Get();
    // The last closed sketch counts while the tree still has that very feature under its name.
    // Comparing the pointers rules out another feature that goes by the same name.
    if (!active && lastClosed_ && FindNamed(document_, lastClosed_->Name()) == lastClosed_.Get())
        active = lastClosed_.Get();
    return HandOut(active ? SpecificObject(active) : nullptr, sketch);
}

HRESULT SketchEditor::GetActiveEditObject(IDispatch** object) {
    if (!object)
        return E_POINTER;
    if (!context_->editor)
        return E_FAIL;
    // Unlike GetActiveSketch, this doesn't fall back on the last closed sketch.
    return HandOut(open_ ? SpecificObject(open_.Get()) : nullptr, object);
}

HRESULT SketchEditor::CreateLine(double x1, double y1, double z1, double x2, double y2, double z2,
                                 ISketchSegment** segment) {
    // Tested before DrawOne, so bad numbers can't leave a new, empty sketch behind. The other
    // calls that draw segments keep the same order.
    if (Norm(Sub(P(x1, y1, z1), P(x2, y2, z2))) < sketch::kPointTolerance)
        return Log("CreateLine", E_INVALIDARG, x1, y1, z1, x2, y2, z2);
    SketchSegmentData line;
    line.kind = segment_kind::kLine;
    line.values = {x1, y1, z1, x2, y2, z2};
    return DrawOne("CreateLine", std::move(line), segment);
}

HRESULT SketchEditor::CreateSpline(LONG count, const double* points, ISketchSegment** segment) {
    if (count < 2 || !points)
        return Log("CreateSpline", E_INVALIDARG, count);
    SketchSegmentData spline;
    spline.kind = segment_kind::kSpline;
    // Three numbers for each point, so four points give twelve values.
    spline.values.assign(points, points + 3 * std::size_t(count));
    // Neighbours alone are compared, so a spline may come back to its first point.
    for (LONG i = 1; i < count; ++i) {
        const double* a = points + 3 * (i - 1);
        const double* b = points + 3 * i;
        if (Norm(Sub(P(a[0], a[1], a[2]), P(b[0], b[1], b[2]))) < sketch::kPointTolerance)
            return Log("CreateSpline", E_INVALIDARG, count);
    }
    return DrawOne("CreateSpline", std::move(spline), segment);
}

HRESULT SketchEditor::CreateCircle(double xc, double yc, double zc, double xp, double yp, double zp,
                                   ISketchSegment** segment) {
    FeatureData open = open_ ? open_->Data() : FeatureData{};
    const Point3 normal = DrawingNormal(open.sketch ? &*open.sketch : nullptr);
    const Point3 centre = P(xc, yc, zc);
    const Point3 radial = Sub(P(xp, yp, zp), centre);
    // The point is taken into the plane through the centre across the normal.
    const double along = Dot(radial, normal);
    // Takes away the part of radial that runs along the normal. With centre (0, 0, 0), normal (0,
    // 0, 1) and the point (3, 4, 5), along is 5, start is (3, 4, 0) and the radius is 5.
    const Point3 start = {xp - along * normal[0], yp - along * normal[1], zp - along * normal[2]};
    // A point straight above the centre lands on the centre and leaves no radius.
    if (Norm(Sub(start, centre)) < sketch::kPointTolerance)
        return Log("CreateCircle", E_INVALIDARG, xc, yc, zc, xp, yp, zp);
    SketchSegmentData circle;
    circle.kind = segment_kind::kArc;
    // Thirteen values in the order CreateArc uses: centre, start, end, normal, direction. Start
    // and end are the same point, which makes the arc a full circle.
    circle.values = {xc,       yc,       zc,        start[0],  start[1],  start[2], start[0],
                     start[1], start[2], normal[0], normal[1], normal[2], 1.0};
    return DrawOne("CreateCircle", std::move(circle), segment);
}

HRESULT SketchEditor::CreateArc(double xc, double yc, double zc, double x1, double y1, double z1, double x2,
                                double y2, double z2, SHORT direction, ISketchSegment** segment) {
    const Point3 centre = P(xc, yc, zc);
    const Point3 start = P(x1, y1, z1);
    const Point3 end = P(x2, y2, z2);
    // The start sets the radius and the end is held to it: at a radius of 0.05 the end may be off
    // by 5e-8.
    const double radius = Norm(Sub(start, centre));
    // The end must lie on the circle of the start (within a millionth of the radius).
    if (radius < sketch::kPointTolerance || std::fabs(Norm(Sub(end, centre)) - radius) > radius * 1e-6 ||
        (direction != 1 && direction != -1))
        return Log("CreateArc", E_INVALIDARG, xc, yc, zc, x1, y1, z1, x2, y2, z2, LONG(direction));
    FeatureData open = open_ ? open_->Data() : FeatureData{};
    Point3 normal = DrawingNormal(open.sketch ? &*open.sketch : nullptr);
    // In a 3D sketch the arc's own plane, through centre, start and end, gives the normal.
    const Point3 across = Cross(Sub(start, centre), Sub(end, centre));
    // When centre, start and end lie on one line, as in a half circle, they fix no plane. Start
    // (1, 0, 0) and end (-1, 0, 0) about the origin give a zero cross product, and the normal
    // stays (0, 0, 1).
    if (open.sketch && open.sketch->is3D && Norm(across) > kTinyLength) {
        const double length = Norm(across);
        normal = {across[0] / length, across[1] / length, across[2] / length};
    }
    SketchSegmentData arc;
    arc.kind = segment_kind::kArc;
    arc.values = {xc, yc, zc, x1, y1, z1, x2, y2, z2, normal[0], normal[1], normal[2], double(direction)};
    return DrawOne("CreateArc", std::move(arc), segment);
}

HRESULT SketchEditor::CreateEllipse(double xc, double yc, double zc, double xMajor, double yMajor,
                                    double zMajor, double xMinor, double yMinor, double zMinor,
                                    ISketchSegment** segment) {
    // The two axes come in as vectors from the centre, not as points on the ellipse.
    Point3 major = P(xMajor, yMajor, zMajor);
    Point3 minor = P(xMinor, yMinor, zMinor);
    // Refuses an axis without length and two axes that run along the same line.
    if (Norm(major) < sketch::kPointTolerance || Norm(minor) < sketch::kPointTolerance ||
        Norm(Cross(major, minor)) < kTinyLength)
        return Log("CreateEllipse", E_INVALIDARG, xc, yc, zc, xMajor, yMajor, zMajor, xMinor, yMinor, zMinor);
    // The longer vector is the major axis whichever way round the caller gave them.
    if (Norm(minor) > Norm(major))
        std::swap(major, minor);
    // The centre is added after the swap, because the stored values are points, not vectors.
    const Point3 majorEnd = {xc + major[0], yc + major[1], zc + major[2]};
    const Point3 minorEnd = {xc + minor[0], yc + minor[1], zc + minor[2]};
    SketchSegmentData ellipse;
    ellipse.kind = segment_kind::kEllipse;
    // Fifteen values: centre, major end, minor end, and then the major end twice more, in the way
    // CreateCircle repeats its start point.
    ellipse.values = {xc,          yc,          zc,          majorEnd[0], majorEnd[1],
                      majorEnd[2], minorEnd[0], minorEnd[1], minorEnd[2], majorEnd[0],
                      majorEnd[1], majorEnd[2], majorEnd[0], majorEnd[1], majorEnd[2]};
    return DrawOne("CreateEllipse", std::move(ellipse), segment);
}

// Writes the definition itself, since DrawOne and Draw deal in segments, but opens an implicit
// sketch just as DrawOne does.
HRESULT SketchEditor::CreatePoint(double x, double y, double z, ISketchPoint** point) {
    if (!context_->editor)
        return Log("CreatePoint", E_FAIL, x, y, z);
    if (!open_ && !Open(false, true))
        return Log("CreatePoint", E_FAIL, x, y, z);
    FeatureData data = open_->Data();
    if (!data.sketch)
        data.sketch = SketchData{};
    data.sketch->points.push_back(P(x, y, z));
    open_->SetDefinition(data);
    document_->MarkModified();
    auto* sketch = dynamic_cast<SketchObject*>(SpecificObject(open_.Get()));
    // The new point is looked up by its coordinates, which works only after SetDefinition has
    // stored it.
    ISketchPoint* made = sketch ? sketch->PointAt(P(x, y, z)) : nullptr;
    if (point)
        HandOut(made, point);
    return Log("CreatePoint", made ? S_OK : E_FAIL, x, y, z);
}

HRESULT SketchEditor::CleanUpSketch(LONG option, VARIANT_BOOL* done) {
    if (!context_->editor)
        return Log("CleanUpSketch", E_FAIL, option);
    // Noted first, since Close empties open_.
    const bool wasOpen = bool(open_);
    // True throws away a sketch that a drawing call opened, geometry included; one opened by
    // InsertSketch stays if it isn't empty. With no sketch open nothing happens and the call still
    // returns S_OK.
    Close(true);
    if (done)
        *done = wasOpen ? 1 : 0;
    return Log("CleanUpSketch", S_OK, option);
}

HRESULT SketchEditor::SetSketchNaming(BSTR name, LONG option1, LONG option2) {
    if (!context_->editor)
        return Log("SetSketchNaming", E_FAIL, name, option1, option2);
    // Falls back on the last closed sketch, so a sketch can be named after it is closed. The two
    // options are just logged.
    Feature* active = open_ ? open_.Get() : lastClosed_.Get();
    if (!active)
        return Log("SetSketchNaming", E_FAIL, name, option1, option2);
    return Log("SetSketchNaming", active->put_Name(name), name, option1, option2);
}

HRESULT SketchEditor::GetSketchManager(ISketchManager** manager) {
    if (!manager)
        return E_POINTER;
    if (!context_->editor)
        return E_FAIL;
    // Made at the first request and kept, so later calls give the same manager. It is given a
    // pointer to this editor, so Detach has to detach it too.
    if (!manager_)
        manager_.Attach(new SketchManager(this));
    return HandOut(static_cast<ISketchManager*>(manager_.Get()), manager);
}

// Gives the sixteen values just as they are stored. A coordinate system that holds a nine-value
// "Record" instead gives false here, while IGetPlacementRecordByName reads both forms.
bool SketchEditor::CoordinateSystem(BSTR name, std::vector<double>* values) const {
    Feature* system = context_->editor ? FindNamed(document_, InText(name)) : nullptr;
    if (!system || system->TypeName() != L"CoordSys")
        return false;
    FeatureData data = system->Data();
    auto found = data.values.find(L"Transform");
    const auto* numbers =
        found == data.values.end() ? nullptr : std::get_if<std::vector<double>>(&found->second);
    if (!numbers || numbers->size() != sketch::Transform16{}.size())
        return false;
    *values = *numbers;
    return true;
}

HRESULT SketchEditor::GetCoordinateSystemTransformByName(BSTR name, VARIANT* transform) {
    if (!transform)
        return E_POINTER;
    std::vector<double> values;
    if (!CoordinateSystem(name, &values))
        return Log("GetCoordinateSystemTransformByName", E_INVALIDARG, name);
    DoublesToVariant(values, transform);
    return Log("GetCoordinateSystemTransformByName", S_OK, name);
}

HRESULT SketchEditor::IGetCoordinateSystemTransformByName(BSTR name, double* transform) {
    if (!transform)
        return E_POINTER;
    std::vector<double> values;
    if (!CoordinateSystem(name, &values))
        return Log("IGetCoordinateSystemTransformByName", E_INVALIDARG, name);
    // Sixteen doubles are written, so the caller's array must have room for them.
    std::copy(values.begin(), values.end(), transform);
    return Log("IGetCoordinateSystemTransformByName", S_OK, name);
}

HRESULT SketchEditor::IGetPlacementRecordByName(BSTR name, double* record) {
    if (!record)
        return E_POINTER;
    Feature* feature = context_->editor ? FindNamed(document_, InText(name)) : nullptr;
    if (!feature)
        return Log("IGetPlacementRecordByName", E_INVALIDARG, name);
    const FeatureData data = feature->Data();
    // A reference point sets just the origin, so its axes are those of a default Frame.
    sketch::Frame frame;
    // The kind becomes the last of the thirteen values: 0 for a 2D sketch, 1 for a 3D sketch, 2
    // for a reference point, 3 for a coordinate system. Other features leave found false and are
    // refused.
    double kind = 0;
    bool found = false;
    if (SketchTypes().count(data.typeName) && data.sketch) {
        frame = sketch::SketchFrame(*data.sketch);
        kind = data.sketch->is3D ? 1 : 0;
        found = true;
    } else if (data.typeName == L"RefPoint") {
        auto point = data.values.find(L"Point");
        const auto* values =
            point == data.values.end() ? nullptr : std::get_if<std::vector<double>>(&point->second);
        if (values && values->size() == 3) {
            std::copy(values->begin(), values->end(), frame.origin.begin());
            kind = 2;
            found = true;
        }
    } else if (data.typeName == L"CoordSys") {
        found = CoordinateSystemFrame(data, &frame);
        kind = 3;
    }
    if (!found)
        return Log("IGetPlacementRecordByName", E_INVALIDARG, name);
    // Reached only with a usable frame, so the caller's array stays untouched on failure.
    WritePlacementRecord(frame, kind, record);
    return Log("IGetPlacementRecordByName", S_OK, name);
}

HRESULT SketchEditor::InsertCoordinateSystem(VARIANT_BOOL flipX, VARIANT_BOOL flipY, VARIANT_BOOL flipZ,
                                             VARIANT_BOOL* done) {
    // Any value but zero reverses an axis, so both 1 and -1 work as true.
    const LONG flags[3] = {LONG(flipX), LONG(flipY), LONG(flipZ)};
    if (!context_->editor || document_->Kind() == DocumentKind::Drawing)
        return Log("InsertCoordinateSystem", E_FAIL, flags[0], flags[1], flags[2]);
    Point3 origin{};
    Point3 xEnds[2];
    Point3 yEnds[2];
    bool haveOrigin = false;
    bool haveX = false;
    bool haveY = false;
    for (const SelectionItem& item : document_->Selection()) {
        // The marks tell the roles: 1 for the origin, 2 for the x axis, 4 for the y axis. The
        // first usable object of a mark wins; when one can't give a point or two ends, the next
        // with that mark is tried.
        if (item.mark == 1 && !haveOrigin)
            haveOrigin = PointOfObject(item.object.Get(), &origin);
        else if (item.mark == 2 && !haveX)
            haveX = EndsOfObject(item.object.Get(), xEnds);
        else if (item.mark == 4 && !haveY)
            haveY = EndsOfObject(item.object.Get(), yEnds);
    }
    sketch::Frame frame;
    if (!haveOrigin || !haveX || !haveY || !FrameFromCorner(origin, xEnds, yEnds, flags, &frame))
        return Log("InsertCoordinateSystem", E_FAIL, flags[0], flags[1], flags[2]);
    FeatureData data;
    data.typeName = L"CoordSys";
    data.name = FreeName(L"Coordinate System");
    // The full transform keeps a mirrored frame, which flipZ makes, as it is. The nine-value
    // record has no y axis and could not tell such a frame from a right-handed one.
    const sketch::Transform16 transform = sketch::FrameToModel(frame);
    data.values[L"Transform"] = std::vector<double>(transform.begin(), transform.end());
    if (!document_->AppendFeature(data))
        return Log("InsertCoordinateSystem", E_FAIL, flags[0], flags[1], flags[2]);
    document_->FireDocumentEvent(event::kFeatureEdited);
    // Written on success alone; the caller may pass null.
    if (done)
        *done = 1;
    return Log("InsertCoordinateSystem", S_OK, flags[0], flags[1], flags[2]);
}

HRESULT SketchEditor::InsertAxisFromSelection(VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    *done = 0;
    if (!context_->editor || document_->Kind() == DocumentKind::Drawing)
        return Log("InsertAxisFromSelection", E_FAIL);
    Point3 ends[2];
    bool found = false;
    // The condition assigns as it tests: found keeps the outcome of the last try, and the loop
    // stops at the first object that has two ends.
    for (const SelectionItem& item : document_->Selection())
        if ((found = EndsOfObject(item.object.Get(), ends)))
            break;
    const double d[3] = {ends[1][0] - ends[0][0], ends[1][1] - ends[0][1], ends[1][2] - ends[0][2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // A selection that yields no axis is not an error: the call returns S_OK, and done at 0 tells
    // the caller.
    if (!found || length < 1e-12)
        return Log("InsertAxisFromSelection", S_OK);
    FeatureData data;
    data.typeName = L"RefAxis";
    data.name = FreeName(L"Axis");
    // The start point and then the unit direction: ends (0, 0, 0) and (0, 0, 2) are stored as 0,
    // 0, 0, 0, 0, 1. RefAxisObject::GetRecord expects these six values.
    data.values[L"Record"] =
        std::vector<double>{ends[0][0], ends[0][1], ends[0][2], d[0] / length, d[1] / length, d[2] / length};
    if (!document_->AppendFeature(data))
        return Log("InsertAxisFromSelection", E_FAIL);
    document_->FireDocumentEvent(event::kFeatureEdited);
    *done = 1;
    return Log("InsertAxisFromSelection", S_OK);
}

HRESULT SketchEditor::InsertPlanarSurfaceFromSketch(VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    *done = 0;
    if (!context_->editor || document_->Kind() != DocumentKind::Part)
        return Log("InsertPlanarSurfaceFromSketch", E_FAIL);
    Feature* active = open_.Get();
    // The same choice of sketch as in GetActiveSketch, so the surface is made from the sketch that
    // call reports.
    if (!active && lastClosed_ && FindNamed(document_, lastClosed_->Name()) == lastClosed_.Get())
        active = lastClosed_.Get();
    const FeatureData profile = active ? active->Data() : FeatureData{};
    // A missing, 3D or segmentless sketch also ends in S_OK with done at 0.
    if (!profile.sketch || profile.sketch->is3D || profile.sketch->segments.empty())
        return Log("InsertPlanarSurfaceFromSketch", S_OK);
    FeatureData data;
    data.typeName = L"PLANARSURFACE";
    data.name = FreeName(L"Surface-Plane");
    // The surface gets its own copy of the geometry, so later changes to the sketch don't reach it
    // through this data.
    data.sketch = profile.sketch;
    Feature* made = document_->AppendFeature(data);
    if (!made)
        return Log("InsertPlanarSurfaceFromSketch", E_FAIL);
    // Whether the sketch can bound a surface shows when the model is built. On failure the new
    // feature goes first and the model is then regenerated without it; the caller sees S_OK with
    // done at 0.
    if (!document_->Regenerate() || document_->BuildError(made) != 0) {
        document_->RemoveFeature(made);
        document_->Regenerate();
        return Log("InsertPlanarSurfaceFromSketch", S_OK);
    }
    document_->FireDocumentEvent(event::kFeatureEdited);
    *done = 1;
    return Log("InsertPlanarSurfaceFromSketch", S_OK);
}

HRESULT SketchEditor::InsertRefPlaneThroughPoints(const double* points, LONG option, IRefPlane** plane) {
    if (!plane || !points)
        return E_POINTER;
    if (!context_->editor || document_->Kind() == DocumentKind::Drawing)
        return Log("InsertRefPlaneThroughPoints", E_FAIL, option);
    const Point3 a = P(points[0], points[1], points[2]);
    const Point3 u = Sub(P(points[3], points[4], points[5]), a);
    const Point3 v = Sub(P(points[6], points[7], points[8]), a);
    // The order of the points decides which way the plane faces: swapping the second and third
    // turns the normal round.
    const Point3 n = Cross(u, v);
    const double area = Norm(n), along = Norm(u);
    Feature* made = nullptr;
    // area / along is the distance of the third point from the line through the first two, so
    // three points on or very near one line are refused however far apart they are.
    if (along > sketch::kPointTolerance && area > sketch::kPointTolerance * along) {
        FeatureData data;
        data.typeName = L"RefPlane";
        data.name = FreeName(L"Plane");
        // For (0, 0, 0), (2, 0, 0) and (0, 3, 0), n is (0, 0, 6), area is 6 and along is 2, so the
        // record has origin (0, 0, 0), normal (0, 0, 1) and x axis (1, 0, 0).
        data.values[L"Record"] =
            std::vector<double>{a[0],        a[1],         a[2],         n[0] / area, n[1] / area,
                                n[2] / area, u[0] / along, u[1] / along, u[2] / along};
        made = document_->AppendFeature(data);
        if (made)
            document_->FireDocumentEvent(event::kFeatureEdited);
    }
    // Without a new plane HandOut is given null and the call still returns S_OK, so the result
    // code alone doesn't tell whether a plane was made.
    HandOut(made ? static_cast<IRefPlane*>(dynamic_cast<RefPlaneObject*>(SpecificObject(made))) : nullptr,
            plane);
    return Log("InsertRefPlaneThroughPoints", S_OK, option);
}

// Two combinations make a plane: mid-plane twice with two parallel planes selected, or coincident
// alone with one plane selected. The three values are logged and don't affect the result.
HRESULT SketchEditor::InsertRefPlane(LONG constraint1, double value1, LONG constraint2, double value2,
                                     LONG constraint3, double value3, IRefPlane** plane) {
    if (!plane)
        return E_POINTER;
    if (!context_->editor || document_->Kind() == DocumentKind::Drawing)
        return Log("InsertRefPlane", E_FAIL, constraint1, value1, constraint2, value2, constraint3, value3);
    std::array<double, 9> first{};
    std::array<double, 9> second{};
    std::array<double, 9> record{};
    // Mark 0 gives the first plane and mark 1 the second; planes selected with another mark are
    // not considered.
    const bool haveFirst = SelectedPlane(&first, 0, false);
    const bool haveSecond = SelectedPlane(&second, 1, false);
    bool fits = false;
    if (constraint1 == kConstraintMidPlane && constraint2 == kConstraintMidPlane &&
        constraint3 == kConstraintNone)
        fits = haveFirst && haveSecond && MidPlane(first, second, &record);
    else if (constraint1 == kConstraintCoincident && constraint2 == kConstraintNone &&
             constraint3 == kConstraintNone && haveFirst) {
        // The numbers are copied, so the new plane lies where the first one is now and doesn't
        // follow it later.
        record = first;
        fits = true;
    }
    Feature* made = nullptr;
    // Other constraints, or a selection that doesn't fit them, make nothing; the call then ends as
    // InsertRefPlaneThroughPoints does for unusable points.
    if (fits) {
        FeatureData data;
        data.typeName = L"RefPlane";
        data.name = FreeName(L"Plane");
        data.values[L"Record"] = std::vector<double>(record.begin(), record.end());
        made = document_->AppendFeature(data);
        if (made)
            document_->FireDocumentEvent(event::kFeatureEdited);
    }
    HandOut(made ? static_cast<IRefPlane*>(dynamic_cast<RefPlaneObject*>(SpecificObject(made))) : nullptr,
            plane);
    return Log("InsertRefPlane", S_OK, constraint1, value1, constraint2, value2, constraint3, value3);
}

} // namespace kv::host

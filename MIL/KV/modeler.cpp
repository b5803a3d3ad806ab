// MIL_MODELER: the process-wide modeler and document, the primitive constructions and the direct
// host wrappers.
#include "MIL/KV/modeler.h"

#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilHostConnection.h"
#include "MIL/KV/MilCurveChains.h"
#include "MIL/MilComList.h"
#include "MIL/MilList.h"
#include "MIL/SrNumerics.h"
#include "host/api/IFeature.h"
#include "host/api/ISketchSegment.h"
#include "host/api/ITessellation.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr const char* kSource = "MIL/KV/modeler.cpp";
/// The value the modeler's value setting changes.
constexpr LONG kModelerValueId = 2;
/// The option the layer passes to both steps of the face-set classification; the host gives it
/// no meaning of its own.
constexpr LONG kClassifyOption = 3;

void Put(double* out, const mil_vector& v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

/// The first n host pointers of list into an array.
template <class T> std::vector<T*> Pointers(const mil_com_list& list) {
    // The casts are unchecked, so the list must already hold T pointers. Entries keep their order
    // and position, nulls included, which lets two arrays built this way be paired by index.
    std::vector<T*> array;
    for (int i = 0; i < list.GetCount(); ++i)
        array.push_back(static_cast<T*>(const_cast<mil_com_list&>(list).GetAt(i)));
    return array;
}

// Only a radius of exactly 0.0 is refused; a tiny or negative one goes on to the host.
bool CircleArgumentsValid(const mil_vector& axis, double radius) {
    return !mil_vector_is_zero(&axis) && radius != 0.0;
}

/// The body's arc constructor with the point as both ends.
MDLCurve Arc(const MDLBody& body, const mil_vector& centre, const mil_vector& axis, double radius,
             const mil_vector& start, const mil_vector& end) {
    MDLCurve curve;
    // A null body answers a null curve, so callers may pass a carrier whose construction failed
    // without testing it.
    if (!body.Get())
        return curve;
    double c[3], n[3], a[3], b[3];
    Put(c, centre);
    Put(n, axis);
    Put(a, start);
    Put(b, end);
    ICurve* made = nullptr;
    const HRESULT hr = body->CreateArc(c, n, radius, a, b, &made);
    // The pointer goes into the holder before the result code is checked, so a curve returned
    // beside a failure code is dropped by the null assignment below and not left behind in made.
    mdl_take(curve, made);
    if (hr != S_OK)
        curve = nullptr;
    return curve;
}

/// The body's line constructor from start along end - start.
MDLCurve Line(const MDLBody& body, const mil_vector& start, const mil_vector& end) {
    MDLCurve curve;
    if (!body.Get())
        return curve;
    mil_vector direction;
    // The direction keeps its length: from (0, 0, 1) to (0, 0, 3) the host gets point (0, 0, 1)
    // and direction (0, 0, 2). Callers filter out near-equal points with TooClose first, as those
    // would give a direction of almost no length.
    mil_vector_subtract(&direction, &end, &start);
    double p[3], d[3];
    Put(p, start);
    Put(d, direction);
    ICurve* made = nullptr;
    const HRESULT hr = body->CreateLine(p, d, &made);
    mdl_take(curve, made);
    if (hr != S_OK)
        curve = nullptr;
    return curve;
}

// The comparison is strict, so points exactly sr_zero_tol apart still make a line.
bool TooClose(const mil_vector& start, const mil_vector& end) {
    return mil_vector_distance(&start, &end) < sr_zero_tol;
}

} // namespace

MIL_MODELER::MIL_MODELER(IModeler* modeler) : m_modeler(modeler) {
    // Only the first modeler is registered; later objects leave the process-wide one alone. The
    // attach call sets modeler and document as a pair, so the current document is handed back in
    // to keep it.
    if (modeler && !mil_process_modeler())
        mil_attach_process_modeler(modeler, mil_process_document());
}

// The explicit resets let go of the modeler before the document; member destruction alone would go
// the other way round, as m_document is declared last. The process-wide pair is not touched here.
MIL_MODELER::~MIL_MODELER() {
    m_modeler = nullptr;
    m_document = nullptr;
}

void MIL_MODELER::ReleaseProcessModeler() {
    // Null replaces the modeler half of the pair only. Once it is gone, the next MIL_MODELER
    // constructed from a modeler registers itself.
    mil_attach_process_modeler(nullptr, mil_process_document());
}

void MIL_MODELER::AttachProcessDocument(IUnknown* document) {
    // The first document wins: while one is held, further calls do nothing until
    // ReleaseProcessDocument.
    if (mil_process_document() || !document)
        return;
    kv::ComPtr<IModelDoc2> extended;
    // A document without the extended interface is passed over silently, leaving the place free
    // for a later call.
    if (document->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&extended)) != S_OK || !extended)
        return;
    mil_attach_process_modeler(mil_process_modeler(), extended.Get());
}

// The same first-wins rule as AttachProcessDocument, for a caller that already has the extended
// interface.
void MIL_MODELER::SetProcessDocument(IModelDoc2* document) {
    if (!mil_process_document() && document)
        mil_attach_process_modeler(mil_process_modeler(), document);
}

void MIL_MODELER::ReleaseProcessDocument() {
    // The modeler is passed back in unchanged, so operations that depend on it go on working
    // without a document.
    mil_attach_process_modeler(mil_process_modeler(), nullptr);
}

MDLBody MIL_MODELER::TemporaryBody(IModeler* modeler, const mil_vector& axis, double radius, double height,
                                   bool second) {
    MDLBody body;
    if (!modeler)
        return body;
    // Both constructions read the same eight values, with the base at the origin. CreateLine's
    // carrier, for example, is {0, 0, 0, 0, 0, -1, 0.001, 0.001}.
    double data[8] = {0.0, 0.0, 0.0, axis.x, axis.y, axis.z, radius, height};
    IBody2* made = nullptr;
    const HRESULT hr =
        second ? modeler->CreateSecondSolid(data, &made) : modeler->CreateCylinderBody(data, &made);
    // As in Arc, the holder takes the pointer first and is cleared when the code is not S_OK.
    mdl_take(body, made);
    if (hr != S_OK)
        body = nullptr;
    return body;
}

namespace {

/// The small record's axis (0, 0, -1) through the unit-vector maker.
mil_vector DownAxis() {
    mil_vector axis;
    mil_vector_make_unit(&axis, 0.0, 0.0, -1.0);
    return axis;
}

// The axis of the carriers made by the second construction; those made by the cylinder
// construction use DownAxis.
constexpr mil_vector kUpAxis = {0.0, 0.0, 1.0};

} // namespace

MDLBody* MIL_MODELER::CreateCylinderBody(MDLBody* out, const mil_vector& base, const mil_vector& axis,
                                         double radius, double height) const {
    *out = nullptr;
    if (IsNullModeler())
        return out;
    double data[8] = {base.x, base.y, base.z, axis.x, axis.y, axis.z, radius, height};
    // The local holder gives up its reference on return, after the body has been handed to *out.
    // Any failure leaves *out null from the reset above, so callers test the holder, not the
    // returned pointer.
    kv::ComPtr<IBody2> made;
    if (m_modeler->CreateCylinderBody(data, &made) == S_OK)
        *out = made.Get();
    return out;
}

MDLBody* MIL_MODELER::CreateBlockBody(MDLBody* out, const mil_vector& direction, const mil_box& box) const {
    *out = nullptr;
    if (IsNullModeler())
        return out;
    mil_vector low, high, centre;
    mil_box_low_corner(&box, &low);
    mil_box_high_corner(&box, &high);
    mil_box_centre(&box, &centre);
    // The record takes x and y from the box centre but z from half a height above it: a box from z
    // = 1 to z = 3 has centre 2 and gives 2 + 1 = 3.
    double data[9] = {centre.x,
                      centre.y,
                      centre.z + (high.z - low.z) / 2.0,
                      direction.x,
                      direction.y,
                      direction.z,
                      std::fabs(high.x - low.x),
                      std::fabs(high.y - low.y),
                      std::fabs(high.z - low.z)};
    kv::ComPtr<IBody2> made;
    if (m_modeler->CreateBlockBody(data, &made) == S_OK)
        *out = made.Get();
    return out;
}

MDLBody* MIL_MODELER::CreateBodyFromTopology(MDLBody* out, int body_type, int count, const int* types,
                                             const double* points, ICurve** curves, ISurface** surfaces,
                                             int relations, const int* parents, const int* children,
                                             const int* senses) const {
    *out = nullptr;
    // Only the modeler and count are checked. The caller must supply count entries in types and
    // relations entries in each of parents, children and senses, because the copies below read
    // exactly that many.
    if (IsNullModeler() || count <= 0)
        return out;
    // Each entity gets the same -1.0 in both tolerance arrays; callers have no way to set a
    // tolerance of their own here.
    const std::vector<double> tolerances(count, -1.0);
    const std::vector<double> vertexTolerances(count, -1.0);
    // int and LONG are distinct types even where they have the same size, so the tables are copied
    // element by element instead of being passed through as they are.
    const std::vector<LONG> t(types, types + count);
    const std::vector<LONG> p(parents, parents + relations), c(children, children + relations),
        s(senses, senses + relations);
    kv::ComPtr<IBody2> made;
    if (m_modeler->CreateBodyFromTopology(body_type, count, t.data(), tolerances.data(),
                                          vertexTolerances.data(), points, curves, surfaces, relations,
                                          p.data(), c.data(), s.data(), &made) == S_OK)
        *out = made.Get();
    return out;
}

bool MIL_MODELER::CreatePlaneSurface(const mil_vector& point, const mil_vector& normal,
                                     MDLSurface* out) const {
    *out = nullptr;
    if (IsNullModeler())
        return false;
    double p[3], n[3];
    Put(p, point);
    Put(n, normal);
    kv::ComPtr<ISurface> made;
    if (m_modeler->CreatePlaneSurface(p, n, &made) == S_OK)
        *out = made.Get();
    // The answer is read from the holder, so S_OK without a surface also counts as a failure.
    return out->Get() != nullptr;
}

bool MIL_MODELER::CreateSheetFromSurface(const MDLSurface& surface, const mil_par_box& range,
                                         MDLBody* out) const {
    *out = nullptr;
    if (IsNullModeler())
        return false;
    kv::ComPtr<IBody2> made;
    // The host wants both low bounds before both high ones, not u and then v: u from 0 to 1 and v
    // from 2 to 5 are passed as 0, 2, 1, 5.
    if (m_modeler->CreateSheetFromSurface(surface.Get(), range.u.low, range.v.low, range.u.high, range.v.high,
                                          &made) == S_OK)
        *out = made.Get();
    return out->Get() != nullptr;
}

MDLBody* MIL_MODELER::GetBodyFromValue(MDLBody* out, LONG_PTR value) const {
    *out = nullptr;
    if (IsNullModeler())
        return out;
    kv::ComPtr<IBody2> made;
    if (m_modeler->CreateBodyFromValue(value, &made) == S_OK)
        *out = made.Get();
    return out;
}

MDLCurve* MIL_MODELER::CreateLine(MDLCurve* out, const mil_vector& start, const mil_vector& end) const {
    *out = nullptr;
    if (TooClose(start, end))
        return out;
    // The carrier comes from the process-wide modeler and not from m_modeler, so this also works
    // on an object without a modeler. With no process-wide modeler the carrier is null and so is
    // the line.
    const MDLBody carrier = TemporaryBody(mil_process_modeler(), DownAxis(), 0.001, 0.001, false);
    *out = Line(carrier, start, end);
    // The carrier exists only to reach the host's line constructor, so it is discarded once the
    // curve has been made.
    carrier.Discard();
    return out;
}

MDLCurve* MIL_MODELER::CreateLineThroughPoints(MDLCurve* out, const mil_vector& start,
                                               const mil_vector& end) const {
    *out = nullptr;
    if (TooClose(start, end))
        return out;
    // No null test is needed for m_modeler: TemporaryBody answers a null body for it, and Line
    // then answers a null curve.
    const MDLBody carrier = TemporaryBody(m_modeler.Get(), kUpAxis, 0.001, 0.001, true);
    *out = Line(carrier, start, end);
    return out;
}

MDLCurve* MIL_MODELER::CreateCircleAtPoint(MDLCurve* out, const mil_vector& centre, const mil_vector& axis,
                                           double radius, const mil_vector& point) const {
    *out = nullptr;
    if (!CircleArgumentsValid(axis, radius))
        return out;
    // The carrier's own radius 1.0 and height 2.0 have no bearing on the result; the circle takes
    // its centre, axis and radius from the arguments passed to Arc.
    const MDLBody carrier = TemporaryBody(mil_process_modeler(), DownAxis(), 1.0, 2.0, false);
    *out = Arc(carrier, centre, axis, radius, point, point);
    carrier.Discard();
    return out;
}

MDLCurve* MIL_MODELER::CreateCircleCopy(MDLCurve* out, const mil_vector& centre, const mil_vector& axis,
                                        double radius, const mil_vector& point) const {
    *out = nullptr;
    if (!CircleArgumentsValid(axis, radius))
        return out;
    const MDLBody carrier = TemporaryBody(m_modeler.Get(), kUpAxis, 0.001, 0.001, true);
    const MDLCurve circle = Arc(carrier, centre, axis, radius, point, point);
    // Copy is called only on a circle that was made; otherwise *out keeps the null set above.
    if (circle.Get())
        *out = circle.Copy().value;
    return out;
}

MDLCurve* MIL_MODELER::CreateArc(MDLCurve* out, const mil_vector& centre, const mil_vector& axis,
                                 double radius, const mil_vector& start, const mil_vector& end) const {
    *out = nullptr;
    if (!CircleArgumentsValid(axis, radius))
        return out;
    MDLBody carrier;
    // Unlike CreateCircleAtPoint, this builds the carrier on the object's own modeler. Without
    // one, CreateCylinderBody leaves the carrier null and the arc comes out null.
    CreateCylinderBody(&carrier, mil_zero_vector, DownAxis(), 1.0, 2.0);
    *out = Arc(carrier, centre, axis, radius, start, end);
    carrier.Discard();
    return out;
}

bool MIL_MODELER::CreateSurfaceFromObject(IUnknown* object, const mil_vector& vector, MDLSurface* out) const {
    *out = nullptr;
    if (IsNullModeler())
        return false;
    double v[3];
    Put(v, vector);
    kv::ComPtr<ISurface> made;
    // The downcast to IDispatch asks nothing of the object, so the caller must pass a pointer that
    // really is an IDispatch pointer.
    const HRESULT hr =
        m_modeler->CreateSurfaceFromObject(static_cast<IDispatch*>(static_cast<IUnknown*>(object)), v, &made);
    *out = made.Get();
    // *out is filled before the code is examined, so it can hold a surface even though the answer
    // is false. Callers should go by the answer.
    return hr == S_OK && out->Get();
}

bool MIL_MODELER::CreateOffsetSurface(const MDLBody& body, const MDLSurface& surface, double distance,
                                      MDLSurface* out) {
    // There is no reset of *out here: on failure it keeps what it held before, so only the
    // returned value tells whether it is the new surface.
    if (!body.Get())
        return false;
    kv::ComPtr<ISurface> made;
    const HRESULT hr = body->CreateOffsetSurface(surface.Get(), distance, &made);
    if (hr == S_OK && made)
        *out = made.Get();
    return hr == S_OK && made;
}

MDLBody* MIL_MODELER::CombineBodies(MDLBody* out, const mil_com_list& bodies, int kind, bool flag) const {
    *out = nullptr;
    if (IsNullModeler())
        return out;
    // The pointer array is built from this local copy, which stays in scope until the host call
    // has returned.
    const mil_com_list copy(bodies);
    std::vector<IBody2*> array = Pointers<IBody2>(copy);
    const LONG mapped =
        kind >= kv::host::kCombineUnite && kind <= kv::host::kCombineImprint ? kind : kv::host::kCombineSew;
    VARIANT_BOOL answer = 0;
    kv::ComPtr<IBody2> made;
    const HRESULT hr =
        m_modeler->CombineBodies(LONG(array.size()), array.data(), mapped, flag ? 1 : 0, &answer, &made);
    // Two signals must agree: the call has to succeed and the host's own answer has to be nonzero.
    // A body returned with answer 0 is dropped.
    if (hr == S_OK && answer != 0)
        *out = made.Get();
    return out;
}

bool MIL_MODELER::CheckFaceSurfacePair(const MDLFace& face, const MDLSurface& surface,
                                       unsigned char flag) const {
    if (IsNullModeler())
        return false;
    // The single pair is wrapped in arrays of one element, because the host call takes only
    // arrays.
    IFace2* faces[1] = {face.Get()};
    ISurface* surfaces[1] = {surface.Get()};
    const LONG flags[1] = {flag};
    LONG answer = 0;
    return m_modeler->CheckFaceSurfacePairs(1, faces, surfaces, flags, 1e-4, &answer) == S_OK && answer != 0;
}

bool MIL_MODELER::CheckFaceSurfacePairs(const mil_com_list& faces, const mil_com_list& surfaces,
                                        const unsigned char* flags) const {
    // Entry i of faces is checked against entry i of surfaces, so the counts must match. Empty
    // lists answer false without a host call.
    if (IsNullModeler() || faces.GetCount() != surfaces.GetCount() || faces.GetCount() == 0 || !flags)
        return false;
    std::vector<IFace2*> f = Pointers<IFace2>(faces);
    std::vector<ISurface*> s = Pointers<ISurface>(surfaces);
    // Each byte becomes a LONG of its own, so flags must hold one byte per face: {1, 0, 1} turns
    // into three LONGs. Casting the pointer instead would merge neighbouring bytes into one value.
    std::vector<LONG> widened(flags, flags + f.size());
    LONG answer = 0;
    return m_modeler->CheckFaceSurfacePairs(LONG(f.size()), f.data(), s.data(), widened.data(), 1e-4,
                                            &answer) == S_OK &&
           answer != 0;
}

bool MIL_MODELER::ClassifyFaceSets(const mil_com_list& first, const mil_com_list& second, mil_com_list* out1,
                                   mil_com_list* out2, mil_com_list* out3, mil_com_list* out4) const {
    if (IsNullModeler())
        return false;
    // Each array has at least one element, so an empty list still gives the host a valid pointer;
    // the count passed with it remains 0.
    std::vector<IFace2*> a(std::max(first.GetCount(), 1), nullptr),
        b(std::max(second.GetCount(), 1), nullptr);
    // An entry that answers no extended face interface stays null and fails the host call.
    first.QueryToArray(first.GetCount(), reinterpret_cast<void**>(a.data()), IID_IFace2);
    second.QueryToArray(second.GetCount(), reinterpret_cast<void**>(b.data()), IID_IFace2);
    // The queried references are held to the end of the function, because both host calls below
    // read the raw pointers in a and b.
    const std::vector<kv::ComPtr<IFace2>> held_a = mdl_adopt_all(a), held_b = mdl_adopt_all(b);
    LONG counts[4] = {0, 0, 0, 0};
    VARIANT_BOOL done = 0;
    // The first step only counts: it reports how many faces each of the four result lists will
    // get, so the arrays can be sized before the second step fills them.
    bool ok = m_modeler->ClassifyFaceSets(first.GetCount(), a.data(), second.GetCount(), b.data(),
                                          kClassifyOption, counts, &done) == S_OK &&
              done != 0;
    if (ok) {
        std::vector<IFace2*> lists[4];
        // Negative counts are treated as 0 and one spare null slot is added, so data() is valid
        // even for an empty result. Counts of 3, 0, 0, 1 give arrays of 4, 1, 1 and 2.
        for (int k = 0; k < 4; ++k)
            lists[k].assign(std::max<LONG>(counts[k], 0) + 1, nullptr);
        ok = m_modeler->ClassifyFaceSetsFill(first.GetCount(), a.data(), second.GetCount(), b.data(),
                                             kClassifyOption, lists[0].data(), lists[1].data(),
                                             lists[2].data(), lists[3].data()) == S_OK;
        mil_com_list* outs[4] = {out1, out2, out3, out4};
        for (int k = 0; k < 4; ++k) {
            // The returned faces are adopted before ok is looked at, so they are released even
            // when the second step failed or the caller passed a null list. The list receives each
            // face while held still owns it.
            const std::vector<kv::ComPtr<IFace2>> held = mdl_adopt_all(lists[k]);
            for (IFace2* face : lists[k])
                if (face && ok && outs[k])
                    outs[k]->AddUnique(face);
        }
    }
    return ok;
}

bool MIL_MODELER::SplitFaceAlongCurve(const MDLFace& face, const MDLCurve& curve, mil_com_list* faces,
                                      mil_com_list* others) {
    if (!face.Get() || !curve.Get())
        return false;
    kv::ComPtr<IFace2> extended;
    if (face->QueryInterface(IID_IFace2, reinterpret_cast<void**>(&extended)) != S_OK || !extended)
        return false;
    LONG edgeCount = 0, faceCount = 0;
    // The counting call comes first to size the arrays. A face count of 0 means that the curve
    // splits nothing, which is answered as false.
    if (extended->SplitAlongCurveCount(curve.Get(), &edgeCount, &faceCount) != S_OK || faceCount <= 0)
        return false;
    // One slot is kept even for no edges, so data() is valid; the host is still told the true edge
    // count.
    std::vector<IEdge*> edges(std::max<LONG>(edgeCount, 1), nullptr);
    std::vector<IFace2*> made(faceCount, nullptr);
    extended->SplitAlongCurve(curve.Get(), edgeCount, edges.data(), faceCount, made.data());
    const std::vector<kv::ComPtr<IFace2>> held_faces = mdl_adopt_all(made);
    const std::vector<kv::ComPtr<IEdge>> held_edges = mdl_adopt_all(edges);
    // The faces list gets each piece's IFace pointer, not the IFace2 the host returned. Pieces
    // that are null or do not answer that interface are left out.
    for (IFace2* piece : made) {
        kv::ComPtr<IFace> host;
        if (piece && faces && piece->QueryInterface(IID_IFace, reinterpret_cast<void**>(&host)) == S_OK &&
            host)
            faces->AddUnique(host.Get());
    }
    for (IEdge* edge : edges)
        if (edge && others)
            others->AddUnique(edge);
    // True says that the host counted new faces; it does not depend on the lists, either of which
    // may be null.
    return true;
}

unsigned char MIL_MODELER::SetModelerValue(double value) const {
    if (IsNullModeler())
        return 0;
    const LONG ids[1] = {kModelerValueId};
    const double values[1] = {value};
    // The answer starts at 0 and the call's own result code is not examined, so a call that leaves
    // it unset reads the same as having no modeler.
    BYTE answer = 0;
    m_modeler->SetModelerValue(1, ids, values, &answer);
    return answer;
}

unsigned char MIL_MODELER::ResetModelerValue() const {
    if (IsNullModeler())
        return 0;
    // This is the same id that SetModelerValue writes, so the two must be changed together.
    const LONG ids[1] = {kModelerValueId};
    BYTE answer = 0;
    m_modeler->ResetModelerValue(1, ids, &answer);
    return answer;
}

mil_bool_result* MIL_MODELER::CollectTessFacets(mil_bool_result* out, int count, IUnknown* const* faces,
                                                ITessellation* tessellation, mil_list* facets) {
    *out = {MIL_OK, true};
    // A null tessellation is no error: the result stays MIL_OK and true, and facets is left as it
    // was.
    if (!tessellation)
        return out;
    kv::ComPtr<ITessellation> held(tessellation);
    for (int i = 0; i < count && faces; ++i) {
        kv::ComPtr<IUnknown> entry(faces[i]);
        if (!entry.Get())
            continue;
        LONG facetCount = 0;
        tessellation->GetFacetCount(static_cast<IFace2*>(entry.Get()), &facetCount);
        // This skip comes before the interface test below, so an entry without facets never leads
        // to the error status.
        if (facetCount <= 0)
            continue;
        kv::ComPtr<IFace2> face;
        // Facets of earlier faces stay in the list on this early return, so the caller has to
        // delete them even when the status is an error.
        if (entry->QueryInterface(IID_IFace2, reinterpret_cast<void**>(&face)) != S_OK || !face)
            return &MDL_NULL(*out);
        // The map starts empty for each face. A square face of two triangles gets 4 vertex records
        // instead of 6, while a corner lying on two faces gets one record in each.
        std::map<LONG, FRTessVertex*> corners;
        for (LONG id : mil_tess_face_facet_ids(tessellation, face.Get()))
            if (facets)
                facets->Add(mil_tess_facet_from_host(tessellation, face.Get(), id, &corners));
    }
    return out;
}

bool MIL_MODELER::CleanUpActiveSketch() const {
    if (IsNullDocument())
        return false;
    kv::ComPtr<IDispatch> object;
    if (m_document->GetActiveSketch(0, &object) != S_OK || !object)
        return false;
    kv::ComPtr<IFeature> sketch;
    const HRESULT hr = object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(&sketch));
    // The dispatch pointer is dropped before the query result is tested; from here on the sketch
    // is kept by its own interface pointer.
    object = nullptr;
    if (hr != S_OK || !sketch)
        return false;
    BSTR name = nullptr;
    sketch->get_Name(&name);
    // The name is not used, but the caller owns the string it gets. SysFreeString accepts null, so
    // a failed read needs no test.
    SysFreeString(name);
    VARIANT_BOOL state = 0;
    sketch->GetState(0, &state);
    if (state != 0) {
        VARIANT_BOOL done = 0;
        m_document->CleanUpSketch(0, &done);
    }
    // True means that an active sketch was found, whether or not its state led to the clean-up
    // call.
    return true;
}

bool MIL_MODELER::DrawCurveInSketch(MDLCurve curve) {
    IKelvane* host = mil_host_app();
    kv::ComPtr<IModelDoc2> document;
    if (!host || host->GetActiveDocument(&document) != S_OK || !document)
        return false;
    // The sketch is inserted before any line is drawn, since the segments below are meant to go
    // into it.
    document->InsertSketch(1);
    double t0 = 0.0, t1 = 0.0;
    curve.GetEndParams(&t0, &t1, nullptr, nullptr);
    mil_vector start{}, end{};
    curve.Evaluate(t0, &start, nullptr);
    curve.Evaluate(t1, &end, nullptr);
    auto line = [&document](const mil_vector& a, const mil_vector& b) {
        kv::ComPtr<ISketchSegment> segment;
        document->CreateLine(a.x, a.y, a.z, b.x, b.y, b.z, &segment);
    };
    // If the type cannot be read, kind keeps this value and the curve is drawn through its
    // tessellation like any other curve that is not a line.
    int kind = MIL_CURVE_UNKNOWN;
    curve.GetType(&kind);
    if (kind == MIL_CURVE_LINE) {
        line(start, end);
    } else {
        const std::vector<mil_vector> points = mil_curve_tessellation(curve, 1e-6);
        // Writing i + 1 < size() instead of i < size() - 1 matters for an empty tessellation,
        // where the unsigned subtraction would wrap round to a huge count. Five points give four
        // segments.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            line(points[i], points[i + 1]);
    }
    VARIANT_BOOL done = 0;
    document->SetSketchSettingA(1, &done);
    document->SetSketchSettingB(1, &done);
    document = nullptr;
    curve = nullptr;
    return true;
}

mil_entity_result* mil_vertex_entity(const MDLVertex& vertex, mil_entity_result* out) {
    *out = vertex.GetEntity();
    return out;
}

mil_vector_result* mil_vertex_point(const MDLVertex& vertex, mil_vector_result* out) {
    *out = vertex.GetPoint();
    return out;
}

mil_int_result mil_vertex_edges(const MDLVertex& vertex, mil_com_list* edges) {
    return vertex.GetEdges(edges);
}

mil_int_result mil_vertex_faces(const MDLVertex& vertex, mil_com_list* faces) {
    mil_int_result result{MIL_OK, 0};
    mil_com_list edges;
    const mil_int_result listed = vertex.GetEdges(&edges);
    // A failure to list the edges is passed on with its own status and a count of 0.
    if (listed.status != MIL_OK) {
        result.status = listed.status;
        return result;
    }
    for (int i = 0; i < edges.GetCount(); ++i) {
        MDLFace first, second;
        const mil_bool_result adjacent =
            MDLEdge(static_cast<IEdge*>(edges.GetAt(i))).GetAdjFaces(&first, &second);
        // Faces from the edges already walked stay in the list when a later edge fails, but the
        // count is still 0.
        if (adjacent.status != MIL_OK) {
            result.status = adjacent.status;
            return result;
        }
        // Neighbouring edges share faces, so AddUnique does the sorting out: at the corner of a
        // block, three edges offer six faces and three remain. An edge with a face on one side
        // only leaves the other holder null, which is skipped.
        for (const MDLFace* face : {&first, &second})
            if (face->Get() && faces)
                faces->AddUnique(face->Get());
    }
    // Faces in the list before the call are counted too: a list that held 2 and gains 3 answers 5.
    // With a null list the edges are still walked, so a failure shows in the status, but the value
    // is 0.
    result.value = faces ? faces->GetCount() : 0;
    return result;
}

// The library frame: status and phase modules, parameters, body registration with its measurement
// caches, the progress callback and the face-list edge walk.
#include "tools/shapeaudit/checklib/DrtInternal.h"

#include <cmath>
#include <memory>

namespace {

// Holds the process-wide state of the library and the services its checks build on. DrtStart
// registers a body and hangs an unmeasured cache on each of its edges and faces; the getters
// measure on first request and answer from the cache afterwards; DrtEnd takes the caches off and
// lets the body go. The checks get their edges and faces from the registration or from a face
// list, and report progress through DrtNotify, whose answer can stop them. The registration, cache
// definitions and callback settings are plain globals without locking, so calls from several
// threads need outside ordering.
const mil_status_entry kErrorEntries[] = {
    {"Drt_ERROR_exception", "Drt_ERROR_exception"},
    {"Drt_ERROR_initialize_failed", "Drt_ERROR_initialize_failed"},
    {"Drt_ERROR_invalid_part", "Drt_ERROR_invalid_part"},
    {"Drt_ERROR_user_abort", "Drt_ERROR_user_abort"},
    {nullptr, nullptr},
};
// The rows run from DRT_START to DRT_END, the range DrtPhaseOf scans, and a null row closes the
// table.
const mil_status_entry kPhaseEntries[] = {
    {"DRT_START", ""},
    {"DRT_PRE_SLIVER_ANALYSIS", ""},
    {"DRT_POST_SLIVER_ANALYSIS", ""},
    {"DRT_PRE_SHORT_EDGE_ANALYSIS", ""},
    {"DRT_POST_SHORT_EDGE_ANALYSIS", ""},
    {"DRT_PRE_SKEW_VERTEX_ANGLE_ANALYSIS", ""},
    {"DRT_POST_SKEW_VERTEX_ANGLE_ANALYSIS", ""},
    {"DRT_PRE_SMALL_FACE_ANALYSIS", ""},
    {"DRT_POST_SMALL_FACE_ANALYSIS", ""},
    {"DRT_PRE_SKEW_EDGE_ANGLE_ANALYSIS", ""},
    {"DRT_POST_SKEW_EDGE_ANGLE_ANALYSIS", ""},
    {"DRT_PRE_DISCONTINUOUS_FACE_ANALYSIS", ""},
    {"DRT_POST_DISCONTINUOUS_FACE_ANALYSIS", ""},
    {"DRT_PRE_DISCONTINUOUS_EDGE_ANALYSIS", ""},
    {"DRT_POST_DISCONTINUOUS_EDGE_ANALYSIS", ""},
    {"DRT_END", ""},
    {nullptr, nullptr},
};
// Registered when the program loads, error module first.
const mil_status_module g_errorModule("DRT", kErrorEntries);
// Objects at namespace scope in one source file are constructed in the order they are defined, so
// swapping this with the error module would swap their registration.
const mil_status_module g_phaseModule("DRT", kPhaseEntries);

constexpr const char* kPrefix = "DRT_";
constexpr const char* kEdgeCacheName = "DrtEdgeNameAttrib";
constexpr const char* kFaceCacheName = "DrtFaceNameAttrib";
// Marks a value not yet measured. Lengths and areas are not negative, so -1 cannot be mistaken for
// a result, and a measured 0 remains a valid cached value.
constexpr double kUnmeasured = -1.0;
constexpr double kUnmeasuredTolerance = 1.1920928955078125e-7;

// Registration.
mil_com_list g_bodies;
// Upper limit on the bodies walked. DrtStart sets it to 1 and DrtEnd leaves it, so
// RegisteredBodies also checks the list's own count.
int g_bodyCount = 0;
// The host names a definition once per process, so a definition is made once and kept: making
// one per registration would need a new name each time, and the names run out.
std::unique_ptr<MOD_ATTRIB_DEF> g_edgeDefinition;
std::unique_ptr<MOD_ATTRIB_DEF> g_faceDefinition;

// Callback.
DrtCallback g_callback = nullptr;
// Not passed to the callback; a callback that needs it asks DrtGetCallbackData.
void* g_callbackData = nullptr;
DrtCallbackHandler* g_handler = nullptr;
// Switches only the plain callback; an installed handler is called either way.
bool g_callbackEnabled = true;

// Attributes are attached, found and removed by entity, so the cache functions all convert the
// host pointer through these two overloads.
MDLEntity EntityOf(MilHostEdge* edge) {
    return MDLEdge(edge).GetEntity().value;
}
MDLEntity EntityOf(MilHostFace* face) {
    return MDLFace(face).GetEntity().value;
}

} // namespace

// ---- codes ----

int DrtErrorCode(DrtError error) {
    return g_errorModule.MakeCode(int(error));
}

int DrtPhaseCode(DrtPhase phase) {
    return g_phaseModule.MakeCode(int(phase));
}

// Reverses DrtPhaseCode by building the code of each phase and comparing. A code that matches no
// phase gives -1.
int DrtPhaseOf(int code) {
    for (int n = DRT_START; n <= DRT_END; ++n)
        if (g_phaseModule.MakeCode(n) == code)
            return n;
    return -1;
}

// ---- parameters ----

DrtAnalysisParams::DrtAnalysisParams()
    : threshold(0), angleThreshold(0), maxAngle(0), sliverFactor(0), sliverMode(0), absolute(0),
      linearTolerance(1e-6), angularTolerance(1e-6), areaTolerance(1e-12) {}

// In absolute mode the threshold is the limit itself; otherwise it is a fraction of the reference.
// A threshold of 0.01 with a reference of 50 gives 0.5 in relative mode and 0.01 in absolute mode.
DrtStatus DrtAnalysisParams::GetLimit(double reference, double* limit) const {
    *limit = absolute ? threshold : threshold * reference;
    return drt::Success();
}
DrtStatus DrtAnalysisParams::GetAngleThreshold(double* value) const {
    *value = angleThreshold;
    return drt::Success();
}
DrtStatus DrtAnalysisParams::GetMaxAngle(double* value) const {
    *value = maxAngle;
    return drt::Success();
}
DrtStatus DrtAnalysisParams::GetSliverFactor(double* value) const {
    *value = sliverFactor;
    return drt::Success();
}
DrtStatus DrtAnalysisParams::GetSliverMode(int* value) const {
    *value = sliverMode;
    return drt::Success();
}
// The mode is stored as an int, and any non-zero value reads back as true.
DrtStatus DrtAnalysisParams::GetAbsoluteMode(bool* value) const {
    *value = absolute != 0;
    return drt::Success();
}
DrtStatus DrtAnalysisParams::GetLinearTolerance(double* value) const {
    *value = linearTolerance;
    return drt::Success();
}
DrtStatus DrtAnalysisParams::GetAngularTolerance(double* value) const {
    *value = angularTolerance;
    return drt::Success();
}
DrtStatus DrtAnalysisParams::GetAreaTolerance(double* value) const {
    *value = areaTolerance;
    return drt::Success();
}

namespace {
// Shared body of the parameter setters. The value is stored without a range check, status may be
// null, and the params pointer must not be.
template <class T, class V> void SetField(DrtStatus* status, T* field, V value) {
    *field = value;
    if (status)
        drt::SetSuccess(status);
}
} // namespace

void DrtSetThreshold(DrtStatus* status, DrtAnalysisParams* params, double value) {
    SetField(status, &params->threshold, value);
}
void DrtSetAngleThreshold(DrtStatus* status, DrtAnalysisParams* params, double value) {
    SetField(status, &params->angleThreshold, value);
}
void DrtSetMaxAngle(DrtStatus* status, DrtAnalysisParams* params, double value) {
    SetField(status, &params->maxAngle, value);
}
void DrtSetSliverFactor(DrtStatus* status, DrtAnalysisParams* params, double value) {
    SetField(status, &params->sliverFactor, value);
}
void DrtSetSliverMode(DrtStatus* status, DrtAnalysisParams* params, int value) {
    SetField(status, &params->sliverMode, value);
}
// Decides how GetLimit reads the threshold, so changing the mode without changing the threshold
// changes the meaning of the limit.
void DrtSetAbsoluteMode(DrtStatus* status, DrtAnalysisParams* params, int value) {
    SetField(status, &params->absolute, value);
}
void DrtSetLinearTolerance(DrtStatus* status, DrtAnalysisParams* params, double value) {
    SetField(status, &params->linearTolerance, value);
}
void DrtSetAngularTolerance(DrtStatus* status, DrtAnalysisParams* params, double value) {
    SetField(status, &params->angularTolerance, value);
}
void DrtSetAreaTolerance(DrtStatus* status, DrtAnalysisParams* params, double value) {
    SetField(status, &params->areaTolerance, value);
}

// ---- registration ----

std::vector<MDLBody> drt::RegisteredBodies() {
    std::vector<MDLBody> bodies;
    // Taking the smaller count keeps the index inside the list before the first DrtStart, when
    // both are zero, and keeps the walk to the registered count when the list is longer.
    const int n = std::min(g_bodyCount, g_bodies.GetCount());
    for (int i = 0; i < n; ++i)
        bodies.emplace_back(static_cast<MilHostBody*>(g_bodies.GetAt(i)));
    return bodies;
}

// Built afresh from the host's topology on each call; the result is empty when no body is
// registered.
std::vector<MDLFace> drt::RegisteredFaces() {
    std::vector<MDLFace> faces;
    for (const MDLBody& body : RegisteredBodies()) {
        mil_com_list list;
        body.GetAllFaces(&list);
        for (int i = 0; i < list.GetCount(); ++i)
            faces.emplace_back(static_cast<MilHostFace*>(list.GetAt(i)));
    }
    return faces;
}

std::vector<MDLEdge> drt::RegisteredEdges() {
    std::vector<MDLEdge> edges;
    for (const MDLBody& body : RegisteredBodies()) {
        mil_com_list list;
        body.GetAllEdges(&list);
        for (int i = 0; i < list.GetCount(); ++i)
            edges.emplace_back(static_cast<MilHostEdge*>(list.GetAt(i)));
    }
    return edges;
}

// Two listed box faces that share one edge give 7 edges, not 8, because DrtCollectFaceEdges drops
// repeats.
std::vector<MDLEdge> drt::FaceListEdges(DrtFaceList& faces) {
    DrtEdgeList list;
    DrtCollectFaceEdges(faces, &list);
    std::vector<MDLEdge> edges;
    for (int i = 0; i < list.GetCount(); ++i)
        edges.emplace_back(list.GetAt(i));
    return edges;
}

std::vector<MDLFace> drt::FaceListFaces(DrtFaceList& faces) {
    std::vector<MDLFace> result;
    for (int i = 0; i < faces.GetCount(); ++i)
        result.emplace_back(faces.GetAt(i));
    return result;
}

// Both outputs are cleared first, so a side the host does not fill in reads as null and not as a
// face left over from an earlier call.
void drt::AdjacentFaces(const MDLEdge& edge, MDLFace* first, MDLFace* second) {
    *first = nullptr;
    *second = nullptr;
    edge.GetAdjFaces(first, second);
}

// Adds to whatever the list already holds. The search covers those earlier entries too, so calling
// again with overlapping faces adds no duplicates.
void DrtCollectFaceEdges(DrtFaceList& faces, DrtEdgeList* edges) {
    for (int i = 0; i < faces.GetCount(); ++i) {
        mil_com_list list;
        MDLFace(faces.GetAt(i)).GetEdges(&list);
        for (int j = 0; j < list.GetCount(); ++j) {
            auto* edge = static_cast<MilHostEdge*>(list.GetAt(j));
            if (edge && !edges->Find(edge))
                edges->Add(edge);
        }
    }
}

// Must come before the measurement getters, which only look for a cache and do not create one. The
// attribute prefix is set before the first cache is attached, and DrtEnd frees it again.
void DrtStart(DrtStatus* status, MilHostBody* body) {
    mil_set_attribute_prefix(kPrefix);
    g_bodyCount = 1;
    g_bodies.AddUnique(body);
    const MDLBody holder(body);
    mil_com_list edges;
    holder.GetAllEdges(&edges);
    // Only the marker is stored here; the cost of measuring an edge is put off until its length is
    // first asked for.
    for (int i = 0; i < edges.GetCount(); ++i)
        DrtAttachEdgeCache(static_cast<MilHostEdge*>(edges.GetAt(i)), kUnmeasured);
    mil_com_list faces;
    holder.GetAllFaces(&faces);
    for (int i = 0; i < faces.GetCount(); ++i)
        DrtAttachFaceCache(static_cast<MilHostFace*>(faces.GetAt(i)), kUnmeasured, kUnmeasured);
    if (status)
        drt::SetSuccess(status);
}

// Cleans up the registered bodies and ignores the body argument. The cache definitions are kept,
// so the next DrtStart can use them again.
void DrtEnd(DrtStatus* status, MilHostBody*) {
    for (const MDLBody& body : drt::RegisteredBodies()) {
        mil_com_list edges;
        body.GetAllEdges(&edges);
        for (int i = 0; i < edges.GetCount(); ++i)
            DrtRemoveEdgeCache(static_cast<MilHostEdge*>(edges.GetAt(i)));
        mil_com_list faces;
        body.GetAllFaces(&faces);
        for (int i = 0; i < faces.GetCount(); ++i)
            DrtRemoveFaceCache(static_cast<MilHostFace*>(faces.GetAt(i)));
    }
    mil_free_attribute_prefix();
    // Has to follow the loop above, which finds the bodies through this list.
    g_bodies.ReleaseAll();
    if (status)
        drt::SetSuccess(status);
}

// ---- measurement caches ----

DrtEdgeNameAttrib::DrtEdgeNameAttrib(const MDLEntity& edge, const MDLAttribDef* definition, double length)
    : MOD_ATTRIB(edge, definition), m_length(length) {}

// Area and perimeter carry separate markers, so measuring one does not make the other look
// measured.
DrtFaceNameAttrib::DrtFaceNameAttrib(const MDLEntity& face, const MDLAttribDef* definition, double area,
                                     double perimeter)
    : MOD_ATTRIB(face, definition), m_area(area), m_perimeter(perimeter) {}

// Compares within a small tolerance around -1 instead of exactly. A value of 0 is a full 1 away
// and therefore counts as measured.
bool DrtIsUnmeasured(double value) {
    return std::fabs(value - kUnmeasured) <= kUnmeasuredTolerance;
}

// The entity matters only for the call that creates the definition; later calls do nothing. If
// creation yields null, the pointer stays empty and the next call tries again.
void DrtDefineEdgeCache(const MDLEntity& entity) {
    if (!g_edgeDefinition)
        g_edgeDefinition.reset(mil_create_attrib_def(kEdgeCacheName, entity));
}

void DrtDefineFaceCache(const MDLEntity& entity) {
    if (!g_faceDefinition)
        g_faceDefinition.reset(mil_create_attrib_def(kFaceCacheName, entity));
}

// Call this only after DrtEnd: without the definition, DrtFindEdgeCache and DrtRemoveEdgeCache
// return early and can no longer reach caches still attached to edges.
void DrtReleaseEdgeCacheDefinition() {
    g_edgeDefinition.reset();
}

// The same order applies to faces: their caches must be removed before the definition goes.
void DrtReleaseFaceCacheDefinition() {
    g_faceDefinition.reset();
}

// Returns null for a null edge, before any definition exists, when the edge has no such attribute,
// or when the attribute found is of another type.
DrtEdgeNameAttrib* DrtFindEdgeCache(MilHostEdge* edge) {
    if (!edge || !g_edgeDefinition)
        return nullptr;
    return dynamic_cast<DrtEdgeNameAttrib*>(mil_entity_get_attrib(EntityOf(edge), g_edgeDefinition.get()));
}

DrtFaceNameAttrib* DrtFindFaceCache(MilHostFace* face) {
    if (!face || !g_faceDefinition)
        return nullptr;
    return dynamic_cast<DrtFaceNameAttrib*>(mil_entity_get_attrib(EntityOf(face), g_faceDefinition.get()));
}

// Creates a new attribute without looking for an existing one; DrtFindOrAttachEdgeCache is the
// form that looks first. Callers must not delete the result, because DrtRemoveEdgeCache later
// detaches and frees it.
DrtEdgeNameAttrib* DrtAttachEdgeCache(MilHostEdge* edge, double length) {
    if (!edge)
        return nullptr;
    const MDLEntity entity = EntityOf(edge);
    DrtDefineEdgeCache(entity);
    if (!g_edgeDefinition)
        return nullptr;
    return new DrtEdgeNameAttrib(entity, g_edgeDefinition.get(), length);
}

// Ownership works as for edges: DrtRemoveFaceCache frees the attribute. Null comes back for a null
// face or when no definition could be made.
DrtFaceNameAttrib* DrtAttachFaceCache(MilHostFace* face, double area, double perimeter) {
    if (!face)
        return nullptr;
    const MDLEntity entity = EntityOf(face);
    DrtDefineFaceCache(entity);
    if (!g_faceDefinition)
        return nullptr;
    return new DrtFaceNameAttrib(entity, g_faceDefinition.get(), area, perimeter);
}

// An existing cache keeps its measured length; only a newly attached one starts unmeasured. A null
// edge gives null.
DrtEdgeNameAttrib* DrtFindOrAttachEdgeCache(MilHostEdge* edge) {
    if (DrtEdgeNameAttrib* found = DrtFindEdgeCache(edge))
        return found;
    return DrtAttachEdgeCache(edge, kUnmeasured);
}

DrtFaceNameAttrib* DrtFindOrAttachFaceCache(MilHostFace* face) {
    if (DrtFaceNameAttrib* found = DrtFindFaceCache(face))
        return found;
    return DrtAttachFaceCache(face, kUnmeasured, kUnmeasured);
}

void DrtRemoveEdgeCache(MilHostEdge* edge) {
    if (!edge || !g_edgeDefinition)
        return;
    // The removed attribute now belongs to this pointer and is deleted on return; if nothing was
    // attached, the pointer is null and nothing happens.
    const std::unique_ptr<MILAttrib> removed(
        mil_entity_remove_attrib(EntityOf(edge), g_edgeDefinition.get()));
}

void DrtRemoveFaceCache(MilHostFace* face) {
    if (!face || !g_faceDefinition)
        return;
    const std::unique_ptr<MILAttrib> removed(
        mil_entity_remove_attrib(EntityOf(face), g_faceDefinition.get()));
}

// Reports success even when the edge has no cache, and then leaves length as it was, so callers
// should preset it. For an edge of length 5, the first call replaces -1 with 5 and later calls
// return the stored 5, even if the geometry has changed since.
void DrtGetEdgeLength(DrtStatus* status, MilHostEdge* edge, double* length) {
    if (status)
        drt::SetSuccess(status);
    DrtEdgeNameAttrib* cache = DrtFindEdgeCache(edge);
    if (!cache)
        return;
    if (DrtIsUnmeasured(cache->GetLength()))
        cache->SetLength(MDLEdge(edge).GetLength().value);
    *length = cache->GetLength();
}

// Follows the rules of DrtGetEdgeLength: measured once, then served from the cache, with area left
// untouched when the face has no cache.
void DrtGetFaceArea(DrtStatus* status, MilHostFace* face, double* area) {
    if (status)
        drt::SetSuccess(status);
    DrtFaceNameAttrib* cache = DrtFindFaceCache(face);
    if (!cache)
        return;
    if (DrtIsUnmeasured(cache->GetArea()))
        cache->SetArea(MDLFace(face).GetArea().value);
    *area = cache->GetArea();
}

// Has no host measurement of its own: it adds up the cached edge lengths, which measures any edge
// not asked for before, and then stores the sum.
void DrtGetFacePerimeter(DrtStatus* status, MilHostFace* face, double* perimeter) {
    if (status)
        drt::SetSuccess(status);
    DrtFaceNameAttrib* cache = DrtFindFaceCache(face);
    if (!cache)
        return;
    if (DrtIsUnmeasured(cache->GetPerimeter())) {
        const MDLFace holder(face);
        mil_com_list edges;
        holder.GetEdges(&edges);
        const int n = std::min(holder.GetNumEdges().value, edges.GetCount());
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            // Reset for each edge, because DrtGetEdgeLength writes nothing for an edge without a
            // cache; such an edge adds 0 and not the previous edge's length.
            double length = 0;
            DrtGetEdgeLength(nullptr, static_cast<MilHostEdge*>(edges.GetAt(i)), &length);
            sum += length;
        }
        cache->SetPerimeter(sum);
    }
    *perimeter = cache->GetPerimeter();
}

// Leaves flag unchanged when the edge has no cache, while status still reports success.
void DrtGetEdgeCacheFlag(DrtStatus* status, MilHostEdge* edge, unsigned char* flag) {
    if (status)
        drt::SetSuccess(status);
    if (DrtEdgeNameAttrib* cache = DrtFindEdgeCache(edge))
        *flag = cache->GetFlag();
}

// ---- callback ----

void DrtSetCallback(DrtCallback callback, void* userData) {
    g_callback = callback;
    g_callbackData = userData;
}

void* DrtGetCallbackData() {
    return g_callbackData;
}

// Only the pointer is kept and it is not deleted here, so the handler must outlive its use or be
// replaced with null first.
void DrtSetCallbackHandler(DrtCallbackHandler* handler) {
    g_handler = handler;
}

void DrtEnableCallback() {
    g_callbackEnabled = true;
}

void DrtDisableCallback() {
    g_callbackEnabled = false;
}

// Asks the handler first, then the plain callback, and returns the last answer. With no listener
// the result is 1, so checks carry on; they stop on 0.
int DrtNotify(int phase, void* pointer) {
    int result = 1;
    if (g_handler) {
        // Lives on the stack for this one call, so a handler must copy what it needs and not keep
        // the record or its info pointer.
        FRCallBackInfo info(pointer);
        const DrtCallbackRecord record{phase, &info};
        result = g_handler->OnPhase(record);
    }
    // Any handler answer other than 1 is final and the callback is not asked: 0 aborts, while 2
    // lets the check go on. The callback's own answer is cut to its low byte, so a wider value of
    // 256 would come back as 0.
    if (g_callbackEnabled && g_callback && result == 1)
        return static_cast<unsigned char>(g_callback(phase, pointer));
    return result;
}

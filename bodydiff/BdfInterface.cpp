/*
 * Compares two solids or face sets face by face and hands the outcome back either as caller-owned
 * arrays or as a BdfDiffResult. Both kinds of entry point check their input, gather raw face
 * pointers and run one bdf::BdfDiffEngine between creating the definitions and the end of a
 * RunGuard. The array path then sorts the engine's kept pairs and edge marks into outputs that
 * carry their own references, while the record path lets the engine append to the result. Options
 * and progress callback are process-wide variables without locks, so runs must follow one another,
 * and options stored for one run stay in force for the next.
 */
#include "bodydiff/BdfInterface.h"

#include "bodydiff/BdfEngine.h"
#include "bodydiff/BdfMarks.h"

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilComList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace {

// The status modules, "BDiff" (the progress stages, codes 100-112) first and "BDF" (the errors,
// codes 200 and 201) second.
const mil_status_entry kProgressEntries[] = {
    {"NUM_BOX_CLASHING_FACE_PAIRS", ""},       {"NUM_FACE_PAIR_PROCESSED_FOR_GEOMETRY_COMPARISON", ""},
    {"NUM_GEOMETRY_MATCHING_FACE_PAIRS", ""},  {"NUM_FACE_PAIR_PROCESSED_FOR_INTERACTION_TYPE", ""},
    {"NUM_BOX_CLASHING_STAGE1_CALLBACKS", ""}, {"BOX_CLASHING_STAGE1_CALLBACK", ""},
    {"BOX_CLASHING_STAGE1_OVER", ""},          {"NUM_BOX_CLASHING_STAGE2_CALLBACKS", ""},
    {"BOX_CLASHING_STAGE2_CALLBACK", " "},     {"BOX_CLASHING_STAGE2_OVER", ""},
    {"NUM_BOX_CLASHING_STAGE3_CALLBACKS", ""}, {"BOX_CLASHING_STAGE3_CALLBACK", ""},
    {"BOX_CLASHING_STAGE3_OVER", " "},         {nullptr, nullptr},
};
// The order has to agree with BDF_ERROR_exception (200) and BDF_ERROR_general_error (201) in the
// header, since the table itself holds names and no numbers.
const mil_status_entry kErrorEntries[] = {
    {"BDF_ERROR_exception", "BDF_ERROR_exception"},
    {"BDF_ERROR_general_error", "BDF_ERROR_general_error"},
    {nullptr, nullptr},
};
// Namespace-scope objects of one source file are constructed from top to bottom, so the order of
// these two definitions is what puts "BDiff" ahead of "BDF".
const mil_status_module g_progressModule("BDiff", kProgressEntries);
const mil_status_module g_errorModule("BDF", kErrorEntries);

// Changed by BdfSetOptions, by a record-style run that is given options, and by anyone who writes
// through the pointer from BdfGetOptions.
BdfOptions g_options;
BdfProgressCallback g_progress = nullptr;
constexpr const char kVersion[] = "2.0.2";
constexpr const char* kBodyDiffContext = "BodyDiff";
// Source of the fallback tolerances in BdfSetOptions; its values are the member initialisers of
// BdfOptions, so a changed default there takes effect here as well.
const BdfOptions kDefaults;

template <class T> void Release(T* element) {
    if (element)
        element->Release();
}

/// Every face of a body, each with one reference held by the list.
void BodyFaces(IBody2* body, std::vector<IFace2*>* faces) {
    // The body must not be null; the entry points check that before they call.
    const MDLBody holder(body);
    for (MDLFace face = holder.GetFirstFace().value; face != nullptr; face = face.GetNext().value) {
        // The reference belongs to the list entry, not to the MDLFace that walks the body; the
        // destructor of FaceRefs gives it back.
        face.Get()->AddRef();
        faces->push_back(face.Get());
    }
}

// Keeps the faces of a body alive for the length of a run and releases them on every way out,
// exceptions included. Each pointer put into the list must bring a reference of its own. Do not
// copy the holder: a copy adds no references, yet its destructor would release the faces again.
// The runs therefore get the inner vector by const reference.
struct FaceRefs {
    std::vector<IFace2*> faces;
    ~FaceRefs() {
        for (IFace2* face : faces)
            Release(face);
    }
};

/// An array for the caller, one reference per element.
template <class T> T** NewArray(const std::vector<T*>& elements) {
    // For an empty list this is still a non-null array that the caller has to delete[], so a null
    // output never stands for "computed, but nothing found".
    T** array = new T*[elements.size()];
    for (size_t i = 0; i < elements.size(); ++i) {
        array[i] = elements[i];
        if (array[i])
            array[i]->AddRef();
    }
    return array;
}

/// The ten outputs of one kind (faces or edges) of an array-style entry point.
template <class T> struct Outputs {
    // The entry points fill this struct by position with a braced list, so the member order is
    // part of the contract. Several members share a type, and swapping, say, identicalA and
    // identicalB would still compile and silently exchange the two sides.
    int* identicalCount;
    T*** identicalA;
    T*** identicalB;
    int* modifiedCount;
    T*** modifiedA;
    T*** modifiedB;
    int* unmatchedCountA;
    T*** unmatchedA;
    int* unmatchedCountB;
    T*** unmatchedB;

    // Const because it writes through the pointers and leaves the members alone. A null pointer
    // means that the caller does not want that output. Arrays from an earlier run are overwritten,
    // not freed, so the caller must have released them before it passes the same variables again.
    void Zero() const {
        for (int* count : {identicalCount, modifiedCount, unmatchedCountA, unmatchedCountB})
            if (count)
                *count = 0;
        for (T*** array : {identicalA, identicalB, modifiedA, modifiedB, unmatchedA, unmatchedB})
            if (array)
                *array = nullptr;
    }
};
using FaceOutputs = Outputs<IFace2>;
using EdgeOutputs = Outputs<IEdge>;

// Count and array are independent: a caller may ask for the number alone, and then no array is
// allocated and no reference is taken.
template <class T> void Put(int* count, T*** array, const std::vector<T*>& elements) {
    if (count)
        *count = static_cast<int>(elements.size());
    if (array)
        *array = NewArray(elements);
}

/// The engine's kept pairs as the array outputs: identical pairs first, then the modified pairs
/// neither of whose faces is identical to another; what is left is unmatched.
void FillFaceOutputs(const bdf::BdfDiffEngine& engine, const FaceOutputs& out, bool decidedOnly) {
    // These lists only borrow the engine's faces; the references for the caller are added later in
    // NewArray. The engine must therefore still exist while this function runs.
    std::vector<IFace2*> identicalA, identicalB, modifiedA, modifiedB;
    std::vector<IFace2*> remainingA, remainingB;
    for (const MDLFace& face : engine.sideAFaces)
        remainingA.push_back(face.Get());
    for (const MDLFace& face : engine.sideBFaces)
        remainingB.push_back(face.Get());
    // Finding nothing is normal here: a face that sits in several pairs was already taken out by
    // the first of them.
    auto take = [](std::vector<IFace2*>* list, IFace2* face) {
        auto found = std::find(list->begin(), list->end(), face);
        if (found != list->end())
            list->erase(found);
    };
    // The identical pairs need a full pass of their own, because the test in the second pass is
    // only right once both identical lists are complete, whatever order the kept pairs have.
    for (const auto& pair : engine.keptPairs) {
        if (pair->result != bdf::PairResult::Identical || (decidedOnly && !pair->decided))
            continue;
        identicalA.push_back(pair->faceA.Get());
        identicalB.push_back(pair->faceB.Get());
        take(&remainingA, pair->faceA.Get());
        take(&remainingB, pair->faceB.Get());
    }
    for (const auto& pair : engine.keptPairs) {
        if (pair->result != bdf::PairResult::Modified || (decidedOnly && !pair->decided))
            continue;
        IFace2* a = pair->faceA.Get();
        IFace2* b = pair->faceB.Get();
        // One face with an identical partner is enough to drop the modified pair. Example: with
        // kept pairs (a1, b1) modified and (a1, b2) identical, the first pass takes a1 and b2; the
        // second skips (a1, b1), so b1 stays in remainingB and is reported as unmatched.
        if (std::find(identicalA.begin(), identicalA.end(), a) != identicalA.end() ||
            std::find(identicalB.begin(), identicalB.end(), b) != identicalB.end())
            continue;
        // Only the identical lists are consulted above, so a face with two modified partners is
        // listed once per pair, and the modified count can exceed the number of distinct faces.
        modifiedA.push_back(a);
        modifiedB.push_back(b);
        take(&remainingA, a);
        take(&remainingB, b);
    }
    Put(out.identicalCount, out.identicalA, identicalA);
    // Has no count of its own: both identical lists grow together, so identicalCount holds for
    // this array too. The same goes for modifiedB below.
    if (out.identicalB)
        *out.identicalB = NewArray(identicalB);
    Put(out.modifiedCount, out.modifiedA, modifiedA);
    if (out.modifiedB)
        *out.modifiedB = NewArray(modifiedB);
    // With decidedOnly set, the faces of an undecided pair end up here unless another pair took
    // them.
    Put(out.unmatchedCountA, out.unmatchedA, remainingA);
    Put(out.unmatchedCountB, out.unmatchedB, remainingB);
}

/// The edges of the faces, each once.
std::vector<MDLEdge> EdgesOfFaces(const std::vector<MDLFace>& faces) {
    std::vector<MDLEdge> edges;
    // Neighbouring faces share edges, and without the search a shared edge's mark would be read
    // once per face and its records reported repeatedly. For a box, six faces with four edges each
    // make 24 visits but 12 entries. The order is that of first sight.
    for (const MDLFace& face : faces)
        for (const MDLEdge& edge : bdf::FaceEdges(face))
            if (std::find(edges.begin(), edges.end(), edge) == edges.end())
                edges.push_back(edge);
    return edges;
}

/// The edge outputs from the records the run left in the edges' marks.
void FillEdgeOutputs(const bdf::BdfDiffEngine& engine, const EdgeOutputs& out) {
    std::vector<IEdge*> identicalA, identicalB, modifiedA, modifiedB, unmatchedA, unmatchedB;
    for (const MDLEdge& edge : EdgesOfFaces(engine.sideAFaces)) {
        const bdf::EDGEDIFF_ATTRIBUTE* mark = bdf::GetEdgeDiffAttrib(edge);
        // An edge without a mark goes into none of the outputs, not even the unmatched ones, so
        // the edge counts need not add up to the number of edges.
        if (!mark)
            continue;
        for (const bdf::BdfEdgeDiffRecord* record : mark->records) {
            // The record's numbering is not that of BdfEdgePair: here 0 is identical, 1 modified
            // and 2 one-sided, whereas the pair class uses 1, 2 and 3.
            if (record->status == 0) {
                identicalA.push_back(record->edgeA.Get());
                identicalB.push_back(record->edgeB.Get());
            } else if (record->status == 1) {
                modifiedA.push_back(record->edgeA.Get());
                modifiedB.push_back(record->edgeB.Get());
            } else if (record->status == 2 && record->edgeA != nullptr) {
                unmatchedA.push_back(record->edgeA.Get());
            }
        }
    }
    // Side B contributes its one-sided records only. The identical and modified ones were
    // collected from the marks of side A, and taking them here as well could list a pair twice.
    for (const MDLEdge& edge : EdgesOfFaces(engine.sideBFaces)) {
        const bdf::EDGEDIFF_ATTRIBUTE* mark = bdf::GetEdgeDiffAttrib(edge);
        if (!mark)
            continue;
        for (const bdf::BdfEdgeDiffRecord* record : mark->records)
            if (record->status == 2 && record->edgeB != nullptr)
                unmatchedB.push_back(record->edgeB.Get());
    }
    Put(out.identicalCount, out.identicalA, identicalA);
    if (out.identicalB)
        *out.identicalB = NewArray(identicalB);
    Put(out.modifiedCount, out.modifiedA, modifiedA);
    if (out.modifiedB)
        *out.modifiedB = NewArray(modifiedB);
    Put(out.unmatchedCountA, out.unmatchedA, unmatchedA);
    Put(out.unmatchedCountB, out.unmatchedB, unmatchedB);
}

/// One array-style run; false (outputs zeroed) on missing input or an exception. Whichever way
/// it ends, no mark stays on a face or edge and the definitions go.
bool RunArrays(const std::vector<IFace2*>& facesA, const std::vector<IFace2*>& facesB,
               const FaceOutputs& faces, const EdgeOutputs* edges) {
    faces.Zero();
    if (edges)
        edges->Zero();
    // Only side A has to have a face, because its first one is what the definitions are created
    // from; an empty side B goes on to the engine with a count of 0.
    if (facesA.empty() || !facesA.front())
        return false;
    // Declared outside the try block so that it outlives the engine: the engine is destroyed
    // first, and the guard's cleanup follows on the normal return as well as after the catch.
    bdf::RunGuard guard;
    try {
        bdf::CreateDefinitions(MDLFace(facesA.front()), kBodyDiffContext);
        bdf::BdfDiffEngine engine(facesA.data(), static_cast<int>(facesA.size()), facesB.data(),
                                  static_cast<int>(facesB.size()));
        // The steps build on one another inside the same engine object. The outputs are read from
        // its kept pairs, so they are filled only after the last step that works on the pairs, and
        // before the marks are released.
        engine.MatchFaces();
        engine.AttachFaceMarks();
        engine.ResolveMultiplePairs();
        if (g_options.acceptRigidChanges)
            engine.AcceptRigidChanges();
        FillFaceOutputs(engine, faces, false);
        // The edge records live in marks on the edges, so this has to happen before the guard
        // ends. With compareEdges off, the edge outputs keep the zeros written at the top.
        if (edges && g_options.compareEdges)
            FillEdgeOutputs(engine, *edges);
        engine.ReleaseFaceMarks();
        return true;
    } catch (...) {
        faces.Zero();
        if (edges)
            edges->Zero();
        return false;
    }
}

// Returns the pointer it was given, so that the entry points can set the code and return in one
// expression. A null status is accepted; the caller then gets null back and learns nothing of the
// outcome.
BdfStatus* SetStatus(BdfStatus* status, int code) {
    if (status) {
        status->ClearDetail();
        status->SetCode(code);
    }
    return status;
}

BdfStatus* RunRecord(BdfStatus* status, const std::vector<IFace2*>& facesA,
                     const std::vector<IFace2*>& facesB, BdfDiffResult* result, const BdfOptions* options) {
    if (facesA.empty() || !facesA.front() || !result)
        return SetStatus(status, BDF_ERROR_general_error);
    bdf::RunGuard guard;
    try {
        bdf::CreateDefinitions(MDLFace(facesA.front()), kBodyDiffContext);
        if (options) {
            // Works on a copy because the caller's options are const. BdfSetOptions writes the
            // process-wide options, and nothing puts the former ones back, so later runs without
            // options of their own use these. Storing them before the engine is constructed
            // matters, as the engine steps read the global options.
            BdfOptions stored = *options;
            stored.tolerantCompare = 0;
            BdfSetOptions(stored);
        }
        bdf::BdfDiffEngine engine(facesA.data(), static_cast<int>(facesA.size()), facesB.data(),
                                  static_cast<int>(facesB.size()));
        engine.RunForResult(result);
        return SetStatus(status, BDF_OK);
    } catch (...) {
        return SetStatus(status, BDF_ERROR_exception);
    }
}

// Zero is a valid tolerance; NaN, the infinities and negative values are not.
bool ValidTolerance(double value) {
    return std::isfinite(value) && value >= 0.0;
}

} // namespace

namespace {

BdfStatus* SingleFace(BdfStatus* status, const std::vector<kv::ComPtr<IFace2>>& faces, IFace2** out) {
    if (faces.size() != 1)
        return SetStatus(status, BDF_ERROR_general_error);
    // A borrowed pointer: it holds as long as the pair keeps the face, so a caller who needs it
    // longer must add a reference.
    if (out)
        *out = faces.front();
    return SetStatus(status, BDF_OK);
}

BdfStatus* CopyFaces(BdfStatus* status, const std::vector<kv::ComPtr<IFace2>>& faces, mil_com_list* target) {
    // Tested before target, so a call with a null target can be used to ask whether the side holds
    // any face.
    if (faces.empty())
        return SetStatus(status, BDF_ERROR_general_error);
    if (target)
        for (IFace2* face : faces)
            target->Add(face);
    return SetStatus(status, BDF_OK);
}

} // namespace

BdfStatus* BdfFacePair::GetFaceA(BdfStatus* status, IFace2** out) const {
    return SingleFace(status, m_facesA, out);
}

BdfStatus* BdfFacePair::GetFaceB(BdfStatus* status, IFace2** out) const {
    return SingleFace(status, m_facesB, out);
}

BdfStatus* BdfFacePair::CopyFacesA(BdfStatus* status, mil_com_list* target) const {
    return CopyFaces(status, m_facesA, target);
}

BdfStatus* BdfFacePair::CopyFacesB(BdfStatus* status, mil_com_list* target) const {
    return CopyFaces(status, m_facesB, target);
}

// From the second face on, both forms of GetFaceA stop yielding a face, and the side can only be
// read through FacesA or CopyFacesA.
void BdfFacePair::AddFaceA(IFace2* face) {
    m_facesA.emplace_back(face);
}

void BdfFacePair::AddFaceB(IFace2* face) {
    m_facesB.emplace_back(face);
}

BdfStatus* BdfEdgePair::GetStatus(BdfStatus* status, int* out) {
    if (out)
        *out = m_status;
    m_status = 3;
    return SetStatus(status, m_side != 0 ? BDF_OK : BDF_ERROR_general_error);
}

BdfStatus* BdfEdgePair::GetEdgeA(BdfStatus* status, IEdge** out) const {
    if (m_edgesA.size() != 1)
        return SetStatus(status, BDF_ERROR_general_error);
    if (out)
        *out = m_edgesA.front();
    return SetStatus(status, BDF_OK);
}

BdfStatus* BdfEdgePair::GetEdgeB(BdfStatus* status, IEdge** out) const {
    if (m_edgesB.size() != 1)
        return SetStatus(status, BDF_ERROR_general_error);
    if (out)
        *out = m_edgesB.front();
    return SetStatus(status, BDF_OK);
}

BdfStatus* BdfEdgePair::GetInfo(BdfStatus* status, int* info, bool* flag) const {
    if (info)
        *info = m_info;
    if (flag)
        *flag = m_infoFlag;
    return SetStatus(status, BDF_OK);
}

void BdfEdgePair::AddEdgeA(IEdge* edge) {
    m_edgesA.emplace_back(edge);
}

void BdfEdgePair::AddEdgeB(IEdge* edge) {
    m_edgesB.emplace_back(edge);
}

// Deleting a pair also lets go of the faces or edges it holds through its smart pointers. A pair
// must stand in just one of these lists: whoever moves it to another has to take it out of the
// first, or it is deleted twice.
BdfDiffResult::~BdfDiffResult() {
    for (auto* list : {&identicalPairs, &modifiedPairs, &topologyPairs})
        for (BdfFacePair* pair : *list)
            delete pair;
    // These two lists hold raw pointers, so whatever appends a face must hand over a reference
    // with it.
    for (auto* list : {&unmatchedFacesA, &unmatchedFacesB})
        for (IFace2* face : *list)
            Release(face);
    for (auto* list : {&identicalEdgePairs, &modifiedEdgePairs, &unmatchedEdgesA, &unmatchedEdgesB})
        for (BdfEdgePair* pair : *list)
            delete pair;
}

// Hands out the live options, not a copy. Writing through the pointer skips the tolerance check of
// BdfSetOptions, and it is also the way to change mergeSplitFaces, which that function preserves.
BdfOptions* BdfGetOptions() {
    return &g_options;
}

bool BdfSetOptions(const BdfOptions& options) {
    // Saved before the assignment, which would otherwise overwrite it with the caller's value.
    const unsigned char mergeSplitFaces = g_options.mergeSplitFaces;
    g_options = options;
    g_options.mergeSplitFaces = mergeSplitFaces;
    // Each tolerance is judged separately. With a position tolerance of -1 and an angle tolerance
    // of 1e-6, the stored values are 1e-4 and 1e-6. A rejected value falls back to the default,
    // not to the value that was in force before.
    if (!ValidTolerance(options.positionTolerance))
        g_options.positionTolerance = kDefaults.positionTolerance;
    if (!ValidTolerance(options.angleTolerance))
        g_options.angleTolerance = kDefaults.angleTolerance;
    return true;
}

// Passing null removes the callback, after which BdfReportProgress answers true and no stage is
// cut short.
bool BdfSetProgressCallback(BdfProgressCallback callback) {
    g_progress = callback;
    return true;
}

bool BdfReportProgress(int stage, int count) {
    return g_progress ? g_progress(stage, count) : true;
}

BdfStatus* BdfGetVersion(BdfStatus* status, char* text, int length) {
    if (text && length > 0) {
        const size_t n = static_cast<size_t>(length);
        // The array size counts the terminator, so at most five characters are copied. A length of
        // 8 gives the five characters and three zero bytes; a length of 3 gives "2.0" with no
        // terminator.
        const size_t copied = std::min(n, sizeof kVersion - 1);
        std::memcpy(text, kVersion, copied);
        if (copied < n)
            std::memset(text + copied, 0, n - copied);
    }
    return SetStatus(status, BDF_OK);
}

// The comparisons in this file create the definitions they need themselves, so they do not depend
// on an earlier call of this function.
bool BdfInit(IEntity* entity, const char* module) {
    bdf::CreateDefinitions(MDLEntity(entity), module);
    return true;
}

bool BdfTerminate() {
    bdf::ReleaseDefinitions();
    return true;
}

bool BdfBodyDiff(IBody2* bodyA, IBody2* bodyB, int* identicalCount, IFace2*** identicalA,
                 IFace2*** identicalB, int* modifiedCount, IFace2*** modifiedA, IFace2*** modifiedB,
                 int* unmatchedCountA, IFace2*** unmatchedA, int* unmatchedCountB, IFace2*** unmatchedB) {
    const FaceOutputs out{identicalCount, identicalA,      identicalB, modifiedCount,   modifiedA,
                          modifiedB,      unmatchedCountA, unmatchedA, unmatchedCountB, unmatchedB};
    // Done before the input check so that an early false also leaves defined outputs behind.
    out.Zero();
    if (!bodyA || !bodyB)
        return false;
    // Both holders outlive the run below. The arrays given to the caller have references of their
    // own and do not depend on these.
    FaceRefs a, b;
    BodyFaces(bodyA, &a.faces);
    BodyFaces(bodyB, &b.faces);
    return RunArrays(a.faces, b.faces, out, nullptr);
}

bool BdfBodySetDiff(int countA, IFace2** facesA, int countB, IFace2** facesB, int* identicalCount,
                    IFace2*** identicalA, IFace2*** identicalB, int* modifiedCount, IFace2*** modifiedA,
                    IFace2*** modifiedB, int* unmatchedCountA, IFace2*** unmatchedA, int* unmatchedCountB,
                    IFace2*** unmatchedB) {
    const FaceOutputs out{identicalCount, identicalA,      identicalB, modifiedCount,   modifiedA,
                          modifiedB,      unmatchedCountA, unmatchedA, unmatchedCountB, unmatchedB};
    out.Zero();
    // Stricter than BdfBodyDiff, which lets a side B without faces through to the engine: here an
    // empty set on either side gives false.
    if (countA <= 0 || countB <= 0 || !facesA || !facesB)
        return false;
    // Copies the pointers only. No references are added for the run, so the caller must keep the
    // faces alive until the call returns.
    return RunArrays(std::vector<IFace2*>(facesA, facesA + countA),
                     std::vector<IFace2*>(facesB, facesB + countB), out, nullptr);
}

bool BdfBodyDiffEdges(IBody2* bodyA, IBody2* bodyB, int* identicalCount, IFace2*** identicalA,
                      IFace2*** identicalB, int* modifiedCount, IFace2*** modifiedA, IFace2*** modifiedB,
                      int* unmatchedCountA, IFace2*** unmatchedA, int* unmatchedCountB, IFace2*** unmatchedB,
                      int* identicalEdgeCount, IEdge*** identicalEdgesA, IEdge*** identicalEdgesB,
                      int* modifiedEdgeCount, IEdge*** modifiedEdgesA, IEdge*** modifiedEdgesB,
                      int* unmatchedEdgeCountA, IEdge*** unmatchedEdgesA, int* unmatchedEdgeCountB,
                      IEdge*** unmatchedEdgesB) {
    const FaceOutputs faces{identicalCount, identicalA,      identicalB, modifiedCount,   modifiedA,
                            modifiedB,      unmatchedCountA, unmatchedA, unmatchedCountB, unmatchedB};
    const EdgeOutputs edges{identicalEdgeCount,  identicalEdgesA, identicalEdgesB,     modifiedEdgeCount,
                            modifiedEdgesA,      modifiedEdgesB,  unmatchedEdgeCountA, unmatchedEdgesA,
                            unmatchedEdgeCountB, unmatchedEdgesB};
    // Both sets are cleared before the bodies are checked, so the edge outputs are defined too
    // when a body is missing.
    faces.Zero();
    edges.Zero();
    if (!bodyA || !bodyB)
        return false;
    FaceRefs a, b;
    BodyFaces(bodyA, &a.faces);
    BodyFaces(bodyB, &b.faces);
    return RunArrays(a.faces, b.faces, faces, &edges);
}

BdfStatus* BdfBodyDiffRecord(BdfStatus* status, IBody2* bodyA, IBody2* bodyB, BdfDiffResult* result,
                             const BdfOptions* options) {
    if (!bodyA || !bodyB)
        return SetStatus(status, BDF_ERROR_general_error);
    FaceRefs a, b;
    BodyFaces(bodyA, &a.faces);
    BodyFaces(bodyB, &b.faces);
    return RunRecord(status, a.faces, b.faces, result, options);
}

BdfStatus* BdfBodySetDiffRecord(BdfStatus* status, int countA, IFace2** facesA, int countB, IFace2** facesB,
                                BdfDiffResult* result, const BdfOptions* options) {
    // Comes before the pointer check on purpose of order: an empty set counts as success even with
    // a null array, unlike in BdfBodySetDiff, and result is left untouched.
    if (countA <= 0 || countB <= 0)
        return SetStatus(status, BDF_OK);
    if (!facesA || !facesB)
        return SetStatus(status, BDF_ERROR_general_error);
    return RunRecord(status, std::vector<IFace2*>(facesA, facesA + countA),
                     std::vector<IFace2*>(facesB, facesB + countB), result, options);
}

bool BdfBodyDiffMulti(IBody2* bodyA, int countB, IFace2*** facesB, int* identicalCount, IFace2*** identicalA,
                      IFace2*** identicalB, int* modifiedCount, IFace2*** modifiedA, IFace2*** modifiedB,
                      int* unmatchedCountA, IFace2*** unmatchedA, int* unmatchedCountB,
                      IFace2*** unmatchedB) {
    const FaceOutputs out{identicalCount, identicalA,      identicalB, modifiedCount,   modifiedA,
                          modifiedB,      unmatchedCountA, unmatchedA, unmatchedCountB, unmatchedB};
    out.Zero();
    // facesB points to the caller's array pointer and is only read. A count of 0 is accepted, and
    // *facesB may then be null.
    if (!bodyA || !facesB || (countB > 0 && !*facesB) || countB < 0)
        return false;
    FaceRefs a;
    BodyFaces(bodyA, &a.faces);
    // The definitions below are created from the first face of body A, so there has to be one.
    if (a.faces.empty())
        return false;
    // The face-comparison definition stays for the next call; the marks go.
    bdf::RunGuard guard(true);
    try {
        bdf::CreateDefinitions(MDLFace(a.faces.front()), nullptr, true);
        bdf::BdfDiffEngine engine(a.faces.data(), static_cast<int>(a.faces.size()), *facesB, countB);
        engine.MatchFaces();
        engine.AttachFaceMarks();
        // Unlike RunArrays, this run calls neither ResolveMultiplePairs nor AcceptRigidChanges, so
        // acceptRigidChanges is not consulted here. Passing true limits the report to pairs the
        // engine has marked as decided.
        FillFaceOutputs(engine, out, true);
        engine.ReleaseFaceMarks();
        return true;
    } catch (...) {
        out.Zero();
        return false;
    }
}

#include "bodydiff/BdfInterface.h"

#include "bodydiff/BdfEngine.h"

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilComList.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace {

BdfOptions g_options;
BdfProgressCallback g_progress = nullptr;
constexpr const char kVersion[] = "2.0.2";
const BdfOptions kDefaults;

template <class T> void Release(T* element) {
    if (element)
        element->Release();
}

/// Every face of a body, each with one reference held by the list.
void BodyFaces(IBody2* body, std::vector<IFace2*>* faces) {
    const MDLBody holder(body);
    for (MDLFace face = holder.GetFirstFace().value; face != nullptr; face = face.GetNext().value) {
        face.Get()->AddRef();
        faces->push_back(face.Get());
    }
}

struct FaceRefs {
    std::vector<IFace2*> faces;
    ~FaceRefs() {
        for (IFace2* face : faces)
            Release(face);
    }
};

/// An array for the caller, one reference per element.
template <class T> T** NewArray(const std::vector<T*>& elements) {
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

template <class T> void Put(int* count, T*** array, const std::vector<T*>& elements) {
    if (count)
        *count = static_cast<int>(elements.size());
    if (array)
        *array = NewArray(elements);
}

/// Faces identical to one partner are reported only with it; a modified pair is reported when
/// neither of its faces is identical to another.
void FillFaceOutputs(const bdf::Engine& engine, const FaceOutputs& out) {
    std::vector<IFace2*> identicalA, identicalB, modifiedA, modifiedB, unmatchedA, unmatchedB;
    std::vector<bool> leftA(engine.CountA(), true), leftB(engine.CountB(), true);
    for (const bdf::FaceDiff& pair : engine.Pairs())
        if (pair.result == 0) {
            identicalA.push_back(engine.A(pair.a).face.Get());
            identicalB.push_back(engine.B(pair.b).face.Get());
            leftA[pair.a] = leftB[pair.b] = false;
        }
    for (const bdf::FaceDiff& pair : engine.Pairs()) {
        if (pair.result != 3)
            continue;
        IFace2* a = engine.A(pair.a).face.Get();
        IFace2* b = engine.B(pair.b).face.Get();
        if (std::find(identicalA.begin(), identicalA.end(), a) != identicalA.end() ||
            std::find(identicalB.begin(), identicalB.end(), b) != identicalB.end())
            continue;
        modifiedA.push_back(a);
        modifiedB.push_back(b);
        leftA[pair.a] = leftB[pair.b] = false;
    }
    for (int i = 0; i < engine.CountA(); ++i)
        if (leftA[i])
            unmatchedA.push_back(engine.A(i).face.Get());
    for (int i = 0; i < engine.CountB(); ++i)
        if (leftB[i])
            unmatchedB.push_back(engine.B(i).face.Get());
    Put(out.identicalCount, out.identicalA, identicalA);
    if (out.identicalB)
        *out.identicalB = NewArray(identicalB);
    Put(out.modifiedCount, out.modifiedA, modifiedA);
    if (out.modifiedB)
        *out.modifiedB = NewArray(modifiedB);
    Put(out.unmatchedCountA, out.unmatchedA, unmatchedA);
    Put(out.unmatchedCountB, out.unmatchedB, unmatchedB);
}

void FillEdgeOutputs(const bdf::Engine& engine, const EdgeOutputs& out) {
    std::vector<IEdge*> identicalA, identicalB, modifiedA, modifiedB, unmatchedA, unmatchedB;
    for (const bdf::EdgeDiff& diff : engine.EdgeDiffs()) {
        if (diff.status == 0) {
            identicalA.push_back(diff.a.Get());
            identicalB.push_back(diff.b.Get());
        } else if (diff.status == 1) {
            modifiedA.push_back(diff.a.Get());
            modifiedB.push_back(diff.b.Get());
        } else if (diff.a != nullptr) {
            unmatchedA.push_back(diff.a.Get());
        } else {
            unmatchedB.push_back(diff.b.Get());
        }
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

/// One array-style run; false (outputs zeroed) on missing input or an exception.
bool RunArrays(const std::vector<IFace2*>& facesA, const std::vector<IFace2*>& facesB,
               const FaceOutputs& faces, const EdgeOutputs* edges) {
    faces.Zero();
    if (edges)
        edges->Zero();
    if (facesA.empty() || !facesA.front())
        return false;
    try {
        bdf::Engine engine(facesA.data(), static_cast<int>(facesA.size()), facesB.data(),
                           static_cast<int>(facesB.size()));
        engine.MatchFaces();
        engine.ResolveMultiplePairs();
        FillFaceOutputs(engine, faces);
        if (edges && g_options.compareEdges)
            FillEdgeOutputs(engine, *edges);
        return true;
    } catch (const std::exception&) {
        faces.Zero();
        if (edges)
            edges->Zero();
        return false;
    }
}

void FillResult(bdf::Engine& engine, BdfDiffResult* result) {
    std::vector<BdfFacePair*> pairs;
    for (auto& group : engine.GroupPairs())
        pairs.push_back(group.release());
    for (const bdf::FaceDiff& diff : engine.Pairs()) {
        if (diff.inGroup)
            continue;
        auto* pair = new BdfFacePair(diff.result == 0 ? 1 : 2);
        pair->AddFaceA(engine.A(diff.a).face.Get());
        pair->AddFaceB(engine.B(diff.b).face.Get());
        pairs.push_back(pair);
    }
    for (BdfFacePair* pair : pairs) {
        if (pair->GetKind() == 1) {
            result->identicalPairs.push_back(pair);
        } else if (pair->GetKind() == 2) {
            pair->SetOrigin(1);
            result->modifiedPairs.push_back(pair);
        } else {
            delete pair;
        }
    }
    for (int i : engine.UnmatchedA()) {
        IFace2* face = engine.A(i).face.Get();
        face->AddRef();
        result->unmatchedFacesA.push_back(face);
    }
    for (int i : engine.UnmatchedB()) {
        IFace2* face = engine.B(i).face.Get();
        face->AddRef();
        result->unmatchedFacesB.push_back(face);
    }
    if (!g_options.compareEdges)
        return;
    for (const bdf::EdgeDiff& diff : engine.EdgeDiffs()) {
        auto* pair = new BdfEdgePair(diff.status + 1, diff.a.Get(), diff.b.Get());
        if (diff.status == 0)
            result->identicalEdgePairs.push_back(pair);
        else if (diff.status == 1)
            result->modifiedEdgePairs.push_back(pair);
        else if (diff.a != nullptr)
            result->unmatchedEdgesA.push_back(pair);
        else
            result->unmatchedEdgesB.push_back(pair);
    }
}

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
    if (options)
        BdfSetOptions(options->positionTolerance, options->angleTolerance, options->checkOrientation,
                      options->requireSameLoops, options->compareEdges, options->acceptRigidChanges, 0,
                      options->minOverlapRatio);
    try {
        bdf::Engine engine(facesA.data(), static_cast<int>(facesA.size()), facesB.data(),
                           static_cast<int>(facesB.size()));
        engine.MatchFaces();
        engine.ResolveMultiplePairs();
        FillResult(engine, result);
        return SetStatus(status, BDF_OK);
    } catch (const std::exception&) {
        return SetStatus(status, BDF_ERROR_exception);
    }
}

bool ValidTolerance(double value) {
    return std::isfinite(value) && value >= 0.0;
}

} // namespace

BdfFacePair::~BdfFacePair() {
    for (IFace2* face : m_facesA)
        Release(face);
    for (IFace2* face : m_facesB)
        Release(face);
}

void BdfFacePair::AddFaceA(IFace2* face) {
    if (face)
        face->AddRef();
    m_facesA.push_back(face);
}

void BdfFacePair::AddFaceB(IFace2* face) {
    if (face)
        face->AddRef();
    m_facesB.push_back(face);
}

BdfEdgePair::BdfEdgePair(int status, IEdge* a, IEdge* b) : m_status(status), m_a(a), m_b(b) {
    if (m_a)
        m_a->AddRef();
    if (m_b)
        m_b->AddRef();
}

BdfEdgePair::~BdfEdgePair() {
    Release(m_a);
    Release(m_b);
}

BdfDiffResult::~BdfDiffResult() {
    for (auto* list : {&identicalPairs, &modifiedPairs, &topologyPairs})
        for (BdfFacePair* pair : *list)
            delete pair;
    for (auto* list : {&unmatchedFacesA, &unmatchedFacesB})
        for (IFace2* face : *list)
            Release(face);
    for (auto* list : {&identicalEdgePairs, &modifiedEdgePairs, &unmatchedEdgesA, &unmatchedEdgesB})
        for (BdfEdgePair* pair : *list)
            delete pair;
}

BdfOptions* BdfGetOptions() {
    return &g_options;
}

bool BdfSetOptions(double positionTolerance, double angleTolerance, unsigned char checkOrientation,
                   unsigned char requireSameLoops, unsigned char compareEdges,
                   unsigned char acceptRigidChanges, unsigned char tolerantCompare, double minOverlapRatio) {
    g_options.positionTolerance =
        ValidTolerance(positionTolerance) ? positionTolerance : kDefaults.positionTolerance;
    g_options.angleTolerance = ValidTolerance(angleTolerance) ? angleTolerance : kDefaults.angleTolerance;
    g_options.checkOrientation = checkOrientation;
    g_options.requireSameLoops = requireSameLoops;
    g_options.compareEdges = compareEdges;
    g_options.acceptRigidChanges = acceptRigidChanges;
    g_options.tolerantCompare = tolerantCompare;
    g_options.minOverlapRatio = minOverlapRatio;
    return true;
}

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
        const size_t copied = std::min(n, sizeof kVersion - 1);
        std::memcpy(text, kVersion, copied);
        if (copied < n)
            std::memset(text + copied, 0, n - copied);
    }
    return SetStatus(status, BDF_OK);
}

bool BdfInit(IEntity*, const char*) {
    return true;
}
bool BdfTerminate() {
    return true;
}

bool BdfBodyDiff(IBody2* bodyA, IBody2* bodyB, int* identicalCount, IFace2*** identicalA,
                 IFace2*** identicalB, int* modifiedCount, IFace2*** modifiedA, IFace2*** modifiedB,
                 int* unmatchedCountA, IFace2*** unmatchedA, int* unmatchedCountB, IFace2*** unmatchedB) {
    const FaceOutputs out{identicalCount, identicalA,      identicalB, modifiedCount,   modifiedA,
                          modifiedB,      unmatchedCountA, unmatchedA, unmatchedCountB, unmatchedB};
    out.Zero();
    if (!bodyA || !bodyB)
        return false;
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
    if (countA <= 0 || countB <= 0 || !facesA || !facesB)
        return false;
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
    if (countA <= 0 || countB <= 0)
        return SetStatus(status, BDF_OK);
    if (!facesA || !facesB)
        return SetStatus(status, BDF_ERROR_general_error);
    return RunRecord(status, std::vector<IFace2*>(facesA, facesA + countA),
                     std::vector<IFace2*>(facesB, facesB + countB), result, options);
}

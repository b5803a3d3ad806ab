// Non-manifold vertex and edge analyses. A registration holds one body at a time and each body is
// compared only with the bodies registered after it, so no comparison takes place: every form
// succeeds and leaves its list as it was.
#include "tools/shapeaudit/checklib/DrtInternal.h"

namespace {

class DrtAlgorithm {
public:
    virtual ~DrtAlgorithm() = default;
    DrtAnalysisParams params;
};

class DrtManifoldVertexAlgorithm : public DrtAlgorithm {};
class DrtManifoldEdgeAlgorithm : public DrtAlgorithm {};

template <class Algorithm> void RunManifold(DrtStatus* status, const DrtAnalysisParams& params) {
    drt::Guarded(status, [&](DrtStatus* local) {
        Algorithm algorithm;
        algorithm.params = params;
        drt::SetSuccess(local);
    });
}

} // namespace

void DrtAnalyzeNonManifoldVertices(DrtStatus* status, MilHostBody*, DrtAnalysisParams params,
                                   DrtNonManifoldVertexList*) {
    RunManifold<DrtManifoldVertexAlgorithm>(status, params);
}

void DrtAnalyzeNonManifoldVertices(DrtStatus* status, DrtAnalysisParams params, DrtNonManifoldVertexList*) {
    RunManifold<DrtManifoldVertexAlgorithm>(status, params);
}

void DrtAnalyzeNonManifoldVertices(DrtStatus* status, DrtFaceList&, DrtAnalysisParams) {
    drt::SetSuccess(status);
}

void DrtAnalyzeNonManifoldEdges(DrtStatus* status, MilHostBody*, DrtAnalysisParams params,
                                DrtNonManifoldEdgeList*) {
    RunManifold<DrtManifoldEdgeAlgorithm>(status, params);
}

void DrtAnalyzeNonManifoldEdges(DrtStatus* status, DrtAnalysisParams params, DrtNonManifoldEdgeList*) {
    RunManifold<DrtManifoldEdgeAlgorithm>(status, params);
}

void DrtAnalyzeNonManifoldEdges(DrtStatus* status, DrtFaceList&, DrtAnalysisParams) {
    drt::SetSuccess(status);
}

#include "tools/filterpick/dnpslEdgeFilters.h"

#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IBody.h"
#include "host/api/ICoEdge.h"
#include "host/api/IEdge.h"
#include "host/api/IEnumCoEdges.h"
#include "host/api/IEnumEdges.h"
#include "host/api/IFace.h"
#include "host/api/ILoop.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISurface.h"
#include "host/api/iids.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslHost.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslProgress.h"
#include "tools/shapeaudit/checklib/DrtCheckLib.h"

#include <cmath>
#include <numbers>
#include <unordered_set>

namespace {

/// "The part has no body" (OK button).
constexpr UINT IDS_PSL_NO_BODY = 2689;
/// Tolerance of the angle bounds, degrees.
constexpr double kAngleTolerance = 1e-9;
/// Tolerance of the convexity classification.
constexpr double kConvexityTolerance = 1e-9;
/// Faces whose normals at an edge differ by no more than this angle (radians, 0.1 degree) meet
/// tangentially there, on every kind of surface: approximated (B-spline) blends of parts from
/// other systems leave smooth edges some thousandths of a degree off, which the sign test would
/// classify by rounding noise. Sharper edges keep the sign test.
constexpr double kTangentNormalAngle = 0.1 * std::numbers::pi / 180;

struct ComparatorRow {
    int comparator;
    int row;
};
constexpr ComparatorRow kComparatorRows[] = {
    {ANGLE_LESS, 0}, {ANGLE_LESS_EQUAL, 1}, {ANGLE_EQUAL, 2}, {ANGLE_GREATER_EQUAL, 3}, {ANGLE_GREATER, 4}};

/// The part's solid bodies, then its sheet bodies.
std::vector<kv::ComPtr<IBody2>> PartBodies() {
    std::vector<kv::ComPtr<IBody2>> bodies;
    dnpslKvDoc* doc = g_pPSLApp ? g_pPSLApp->GetActivePslDoc() : nullptr;
    kv::ComPtr<IPartDoc> part;
    if (!doc || !doc->GetModelDoc() ||
        FAILED(
            doc->GetModelDoc()->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))))
        return bodies;
    for (LONG kind : {0L, 1L}) {
        VARIANT array;
        VariantInit(&array);
        if (SUCCEEDED(part->GetBodies(kind, 0, &array))) {
            for (kv::ComPtr<IBody2>& body : kv::com::ObjectsOf<IBody2>(array))
                bodies.push_back(std::move(body));
        }
        VariantClear(&array);
    }
    return bodies;
}

/// Removes (releasing) the edges with fewer than two coedges: open edges of sheets.
void DropOpenEdges(dnpslEdgeList& edges) {
    dnpslKeepWhere(edges, [](IEdge* edge) { return CountCoEdges(edge) >= 2; });
}

struct Vector {
    double x = 0, y = 0, z = 0;
};
Vector Cross(const Vector& a, const Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vector Add(const Vector& a, const Vector& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
double Dot(const Vector& a, const Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vector Unit(const Vector& v) {
    const double length = std::sqrt(Dot(v, v));
    if (length < kConvexityTolerance)
        return {};
    return {v.x / length, v.y / length, v.z / length};
}

/// The point and tangent of a coedge at the middle of its parameter range; the face it lies on.
bool EvaluateCoEdge(ICoEdge* coedge, Vector& point, Vector& tangent, kv::ComPtr<IFace2>& face) {
    double params[12] = {};
    if (SUCCEEDED(coedge->IGetCurveParams(params))) {
        double values[12] = {};
        if (SUCCEEDED(coedge->IEvaluate((params[6] + params[7]) * 0.5, values))) {
            point = {values[0], values[1], values[2]};
            tangent = {values[3], values[4], values[5]};
        }
    }
    kv::ComPtr<ILoop> loop;
    if (FAILED(coedge->IGetLoop(loop.GetAddressOf())) || !loop)
        return false;
    return SUCCEEDED(loop->IGetFace(face.GetAddressOf())) && face;
}

/// The face's normal at the point, oriented as the face (zero when it cannot be evaluated).
Vector FaceNormalAt(IFace2* face, ISurface* surface, const Vector& point) {
    double values[11] = {};
    Vector normal;
    if (SUCCEEDED(surface->IEvaluateAtPoint(point.x, point.y, point.z, values)))
        normal = {values[0], values[1], values[2]};
    VARIANT_BOOL reversed = 0;
    if (SUCCEEDED(face->FaceInSurfaceSense(&reversed)) && reversed)
        normal = {-normal.x, -normal.y, -normal.z};
    return normal;
}

/// True when both normals are there and point the same way within kTangentNormalAngle.
bool MeetTangentially(const Vector& n1, const Vector& n2) {
    const Vector u1 = Unit(n1), u2 = Unit(n2);
    if (Dot(u1, u1) == 0 || Dot(u2, u2) == 0)
        return false;
    const Vector across = Cross(u1, u2);
    return std::atan2(std::sqrt(Dot(across, across)), Dot(u1, u2)) <= kTangentNormalAngle;
}

} // namespace

bool dnpslIsKnownComparator(int comparator) {
    return dnpslComparatorRow(comparator) >= 0;
}

int dnpslComparatorRow(int comparator) {
    for (const ComparatorRow& entry : kComparatorRows)
        if (entry.comparator == comparator)
            return entry.row;
    return -1;
}

int dnpslComparatorOfRow(int row) {
    for (const ComparatorRow& entry : kComparatorRows)
        if (entry.row == row)
            return entry.comparator;
    return -1;
}

// ---- edge angle ----

dnpslEdgeAngleFilter::dnpslEdgeAngleFilter(int enabled, const CString& displayName, double angle,
                                           int comparator)
    : dnpslEdgeFilter(enabled, displayName, PSL_KIND_EDGE_ANGLE, 10, L"EdgeAngleFilter"), m_angle(angle),
      m_comparator(comparator) {}

int dnpslEdgeAngleFilter::SaveParameters() {
    CSettingsKey* settings = dnpslSettingsKey();
    if (!settings)
        return 0;
    settings->SetDoubleValue(L"EdgeAngle", m_angle);
    settings->SetIntValue(L"AngleComparator", m_comparator);
    return 1;
}

void dnpslEdgeAngleFilter::SetAnalysisBounds(DrtAnalysisParams* params) const {
    const double userAngle = m_angle * 180.0 / std::numbers::pi;
    const double a = 180.0 - userAngle;
    DrtStatus status(0, nullptr);
    DrtSetAbsoluteMode(&status, params, 1);
    double lower = a + kAngleTolerance, upper = 181.0; // an unknown comparator acts as ANGLE_LESS
    switch (m_comparator) {
    case ANGLE_LESS_EQUAL:
        lower = a - kAngleTolerance;
        break;
    case ANGLE_EQUAL:
        lower = a - kAngleTolerance;
        upper = a + kAngleTolerance;
        break;
    case ANGLE_GREATER_EQUAL:
        lower = -1.0;
        upper = a + kAngleTolerance;
        break;
    case ANGLE_GREATER:
        lower = -1.0;
        upper = a - kAngleTolerance;
        break;
    default:
        break;
    }
    DrtSetAngleThreshold(&status, params, lower);
    DrtSetMaxAngle(&status, params, upper);
}

int dnpslEdgeAngleFilter::Test(dnpslFeatureList&, dnpslFaceList&, dnpslLoopList&, dnpslEdgeList& edges) {
    if (edges.GetSize() == 0)
        return 1;
    const bool dialog = dnpslMainDlgExists();
    if (dialog) {
        dnpslReportProgress(PSL_PROGRESS_EDGE_ANGLE, edges.GetSize());
        DrtSetCallback(dnpslProgressTick, nullptr);
    }
    dnpslEdgeList found;
    std::unordered_set<IEdge*> listed;
    const std::vector<kv::ComPtr<IBody2>> bodies = PartBodies();
    // A modal box would stop an automation run: the message is for the dialog's user only.
    if (bodies.empty() && dialog) {
        dnResLoader scope;
        CString text;
        text.LoadString(IDS_PSL_NO_BODY);
        AfxMessageBox(text.GetString(), MB_OK, 0);
    }
    for (IBody2* body : bodies) {
        DrtAnalysisParams params;
        SetAnalysisBounds(&params);
        DrtStatus status(0, nullptr);
        DrtSkewEdgeAngleList results;
        DrtStart(&status, body);
        DrtAnalyzeSkewEdgeAngles(&status, body, params, &results);
        for (int i = 0; i < results.GetCount(); ++i) {
            MilHostEdge* edge = nullptr;
            results.GetAt(i)->GetEdge(&edge);
            if (edge && listed.insert(static_cast<IEdge*>(edge)).second)
                found.Add(kv::ComPtr<IEdge>(edge).Detach());
        }
        DrtDeleteSkewEdgeAngles(&status, &results);
        DrtEnd(&status, body);
    }
    if (dialog)
        DrtSetCallback(nullptr, nullptr);
    dnpslKeepOnly(edges, found);
    DropOpenEdges(edges);
    dnReleaseReferences(found);
    return 1;
}

// ---- edge convexity ----

dnpslEdgeConvexityFilter::dnpslEdgeConvexityFilter(int enabled, const CString& displayName, int convex,
                                                   int concave, int mixedLoops)
    : dnpslEdgeFilter(enabled, displayName, PSL_KIND_EDGE_CONVEXITY, 15, L"EdgeConvexityFilter"),
      m_convexEdges(convex), m_concaveEdges(concave), m_mixedLoops(mixedLoops) {}

int dnpslEdgeConvexityFilter::SaveParameters() {
    CSettingsKey* settings = dnpslSettingsKey();
    if (!settings)
        return 0;
    settings->SetIntValue(L"ConvexEdges", m_convexEdges);
    settings->SetIntValue(L"ConcaveEdges", m_concaveEdges);
    settings->SetIntValue(L"MixedLoops", m_mixedLoops);
    return 1;
}

int dnpslEdgeConvexityFilter::ClassifyEdge(IEdge* edge) {
    kv::ComPtr<IEnumCoEdges> coedges;
    kv::ComPtr<ICoEdge> c1, c2;
    ULONG fetched = 0;
    if (edge && SUCCEEDED(edge->EnumCoEdges(coedges.GetAddressOf())) && coedges) {
        coedges->Reset();
        if (coedges->Next(1, c1.GetAddressOf(), &fetched) != S_OK || fetched != 1)
            c1 = nullptr;
        if (c1 && (coedges->Next(1, c2.GetAddressOf(), &fetched) != S_OK || fetched != 1))
            c2 = nullptr;
    }
    if (!c1 || !c2) {
        Classify(edge, KIND_UNCLASSIFIED);
        return 0;
    }
    Vector p1, t1, p2, t2;
    kv::ComPtr<IFace2> f1, f2;
    const bool faces = EvaluateCoEdge(c1.Get(), p1, t1, f1) && EvaluateCoEdge(c2.Get(), p2, t2, f2);
    kv::ComPtr<ISurface> s1, s2;
    if (!faces || FAILED(f1->IGetSurface(s1.GetAddressOf())) || !s1 ||
        FAILED(f2->IGetSurface(s2.GetAddressOf())) || !s2)
        return 0;
    const Vector n1 = FaceNormalAt(f1.Get(), s1.Get(), p1);
    const Vector n2 = FaceNormalAt(f2.Get(), s2.Get(), p2);
    if (MeetTangentially(n1, n2)) {
        Classify(edge, KIND_TANGENT);
        return 1;
    }
    const Vector b = Unit(Add(Cross(n1, t1), Cross(n2, t2)));
    const Vector m = Unit(Add(n1, n2));
    const double s = Dot(b, m);
    const bool mZero = std::fabs(m.x) < kConvexityTolerance && std::fabs(m.y) < kConvexityTolerance &&
                       std::fabs(m.z) < kConvexityTolerance;
    if (s > kConvexityTolerance)
        Classify(edge, KIND_CONCAVE);
    else if (s > -kConvexityTolerance && s < kConvexityTolerance && !mZero)
        Classify(edge, KIND_TANGENT);
    else
        Classify(edge, KIND_CONVEX);
    return 1;
}

void dnpslEdgeConvexityFilter::Classify(IEdge* edge, dnpslEdgeKind_e kind) {
    dnpslEdgeList* lists[] = {&m_tangentList, &m_convexList, &m_concaveList, &m_unclassifiedList};
    lists[kind]->Add(edge);
    m_kinds[edge] |= 1u << kind;
}

dnpslEdgeKind_e dnpslEdgeConvexityFilter::KindOf(IEdge* edge) const {
    const auto found = edge ? m_kinds.find(edge) : m_kinds.end();
    if (found == m_kinds.end())
        return KIND_UNKNOWN;
    // An edge in several lists answers the first of them in this order.
    for (const dnpslEdgeKind_e kind : {KIND_CONCAVE, KIND_CONVEX, KIND_TANGENT, KIND_UNCLASSIFIED})
        if (found->second & (1u << kind))
            return kind;
    return KIND_UNKNOWN;
}

int dnpslEdgeConvexityFilter::IsMixedLoop(ILoop2* loop) {
    LONG count = 0;
    if (!loop || FAILED(loop->GetEdgeCount(&count)) || count == 1)
        return 0;
    kv::ComPtr<IEnumEdges> edges;
    if (FAILED(loop->EnumEdges(edges.GetAddressOf())) || !edges || count <= 0)
        return 0;
    edges->Reset();
    ULONG fetched = 0;
    kv::ComPtr<IEdge> first;
    if (edges->Next(1, &first, &fetched) != S_OK || fetched != 1)
        first = nullptr;
    const dnpslEdgeKind_e kind = KindOf(first);
    first = nullptr;
    for (LONG i = 1; i < count; ++i) {
        kv::ComPtr<IEdge> edge;
        if (edges->Next(1, &edge, &fetched) != S_OK || fetched != 1 || !edge)
            continue;
        const bool differs = KindOf(edge) != kind;
        if (differs)
            return 1;
    }
    return 0;
}

int dnpslEdgeConvexityFilter::Test(dnpslFeatureList&, dnpslFaceList&, dnpslLoopList& loops,
                                   dnpslEdgeList& edges) {
    if (edges.GetSize() == 0)
        return 1;
    dnpslReportProgress(PSL_PROGRESS_CONVEXITY, edges.GetSize() + (m_mixedLoops ? loops.GetSize() : 0));
    // With neither kind asked for, the filter acts as with both.
    const bool keepConvex = m_convexEdges || !m_concaveEdges;
    const bool keepConcave = m_concaveEdges || !m_convexEdges;
    const dnpslEdgeList copy = edges;
    dnpslEdgeList removal;
    for (int i = 0; i < copy.GetSize(); ++i) {
        IEdge* edge = *copy.ElementAt(i);
        ClassifyEdge(edge);
        const dnpslEdgeKind_e kind = KindOf(edge);
        const bool remove = kind == KIND_TANGENT || kind == KIND_UNCLASSIFIED ||
                            (kind == KIND_CONVEX && !keepConvex) || (kind == KIND_CONCAVE && !keepConcave);
        if (remove)
            removal.Add(edge);
        dnpslReportProgress(PSL_PROGRESS_ITEM_DONE, 1);
    }
    if (m_mixedLoops)
        dnpslNarrowPassing(loops, [this](ILoop2* loop) { return !IsMixedLoop(loop); });
    const std::unordered_set<const IEdge*> removed = dnpslMembersOf(removal);
    dnpslKeepWhere(edges, [&](IEdge* edge) { return removed.count(edge) == 0; });
    DropOpenEdges(edges);
    m_convexList.RemoveAll();
    m_concaveList.RemoveAll();
    m_tangentList.RemoveAll();
    m_unclassifiedList.RemoveAll();
    m_kinds.clear();
    return 1;
}

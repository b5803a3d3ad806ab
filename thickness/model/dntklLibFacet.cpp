/*
 * Implements one triangle of a mesh: its geometry worked out from three shared corner vertices,
 * its links to adjacent facets, and optional data kept outside the record. Adjacency is found by
 * comparing the facet lists the vertices hold, so those lists must be filled before neighbours are
 * computed, and neighbours computed before the face contact tests read them. One atomic word,
 * m_side, holds zero, tagged user data or a pointer to a side record made on demand. Edges sit in
 * room lent by the owning face. Changes to links, geometry and edges are reported to their
 * watches.
 */
#include "thickness/model/dntklLibFacet.h"

#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibVertex.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {

void Sub(const double* a, const double* b, double* out) {
    for (int i = 0; i < 3; ++i)
        out[i] = a[i] - b[i];
}

// The result must not overwrite an input: out[0] is written before a[0] and b[0] are read for the
// other two components.
void Cross(const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

} // namespace

// A mesh has a million facets and a ray run reads every one: what makes the record larger goes to the
// side record, or to the face as the edges do.
static_assert(sizeof(dntklLibFacet) <= 128);

// Takes three non-null corners unchecked and does not enter the facet in their facet lists. User
// data equal to the face's is not stored, so such a facet leaves the side word at zero.
dntklLibFacet::dntklLibFacet(dntklLibVertex* v1, dntklLibVertex* v2, dntklLibVertex* v3, int id,
                             dntklLibFace* face, dntklUserData userData)
    : m_face(face), m_vertices{v1, v2, v3}, m_id(id) {
    dntklLinkWatch::NoteChange();
    if (userData != m_face->GetFacetUserData())
        SetUserData(userData);
}

dntklLibFacet::SideRecord::SideRecord(dntklLibVertex* const* vertices, dntklUserData userData)
    : VertexSlots{vertices[0], vertices[1], vertices[2]}, UserData(userData) {}

// The side record, made on first demand without a lock. Several threads may each build one; the
// first exchange wins and the others delete theirs, so all callers end up with the same record.
dntklLibFacet::SideRecord& dntklLibFacet::Extra() const {
    std::uintptr_t word = m_side.load(std::memory_order_acquire);
    if (word && !(word & UserDataTag))
        return *reinterpret_cast<SideRecord*>(word);
    // User data kept in the word moves into the record.
    auto* made = new SideRecord(m_vertices, word ? static_cast<dntklUserData>(word & ~UserDataTag)
                                                 : m_face->GetFacetUserData());
    if (m_side.compare_exchange_strong(word, reinterpret_cast<std::uintptr_t>(made),
                                       std::memory_order_acq_rel, std::memory_order_acquire))
        return *made;
    // Another thread made one first (user data is not set while threads read the facet).
    delete made;
    // The failed exchange has loaded the winner's pointer into word, and its acquire order makes
    // that record's contents visible here.
    return *reinterpret_cast<SideRecord*>(word);
}

// Without a side record the answer is a shared zero point, so that merely reading does not
// allocate one.
const double* dntklLibFacet::CornerPoint() const {
    static constexpr double origin[3] = {0.0, 0.0, 0.0};
    const SideRecord* side = Side();
    return side ? side->CornerPoint : origin;
}

static_assert(sizeof(std::uintptr_t) >= sizeof(dntklUserData), "user data fits the side word");

// Decodes the side word: with the tag set it is the value itself once the tag is removed,
// otherwise non-zero is a record's address, and zero stands for the face's user data.
dntklUserData dntklLibFacet::GetUserData() const {
    const std::uintptr_t word = m_side.load(std::memory_order_acquire);
    if (word & UserDataTag)
        return static_cast<dntklUserData>(word & ~UserDataTag);
    return word ? reinterpret_cast<const SideRecord*>(word)->UserData : m_face->GetFacetUserData();
}

// Must not overlap another thread's use of the facet: the stores below are unconditional and would
// overwrite a record pointer put in place after the check. Once a record exists the data stays in
// it.
void dntklLibFacet::SetUserData(dntklUserData data) {
    if (SideRecord* side = Side()) {
        side->UserData = data;
        return;
    }
    // The face's own value goes back to a zero word. A value that already has the tag bit set
    // could not be restored after tagging, so it alone needs a record.
    if (data == m_face->GetFacetUserData())
        m_side.store(0, std::memory_order_release);
    else if (!(data & UserDataTag))
        m_side.store(static_cast<std::uintptr_t>(data) | UserDataTag, std::memory_order_release);
    else
        Extra().UserData = data;
}

dntklFace* dntklLibFacet::GetFace() const {
    return m_face;
}

// Null, or a facet of another class, clears the link, and the distance to the opposite is then -1.
void dntklLibFacet::SetOppositeFacet(dntklFacet* facet) {
    m_opposite = dynamic_cast<dntklLibFacet*>(facet);
}

// The corners must still be alive here, which is why the face clears its facets before its
// vertices.
dntklLibFacet::~dntklLibFacet() {
    dntklLinkWatch::NoteChange();
    for (dntklLibVertex* vertex : m_vertices)
        vertex->DetachFacet(this);
    delete Side();
}

// Equal when each corner of the other facet matches some corner of this one, in whatever order;
// winding, id and face play no part.
int dntklLibFacet::Equals(const dntklEntity* other) const {
    if (other == this)
        return 1;
    const auto* facet = dynamic_cast<const dntklLibFacet*>(other);
    if (!facet)
        return 0;
    for (const dntklLibVertex* theirs : facet->m_vertices) {
        bool matched = false;
        for (const dntklLibVertex* mine : m_vertices)
            matched = matched || mine->Equals(theirs);
        if (!matched)
            return 0;
    }
    return 1;
}

// The box holds three minima, then three maxima. It is widened by 5e-6 on each side, so a maximum
// of 1 is tested as 1.000005 and a facet lying in a wall is not lost to rounding.
int dntklLibFacet::InBox(const double* box) const {
    double grown[6];
    for (int i = 0; i < 3; ++i) {
        grown[i] = box[i] - 5e-6;
        grown[i + 3] = box[i + 3] + 5e-6;
    }
    return dntkl::TriangleMeetsBox(grown, m_vertices[0]->Position(), m_vertices[1]->Position(),
                                   m_vertices[2]->Position());
}

void dntklLibFacet::GetBox(double* box) const {
    dntkl::TriangleBox(m_vertices[0]->Position(), m_vertices[1]->Position(), m_vertices[2]->Position(), box);
}

void dntklLibFacet::GetNormal(double* out) const {
    std::copy(m_normal, m_normal + 3, out);
}

// The normal follows the right-hand rule: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Small
// components are cleared before scaling, so the cutoff applies to a vector twice the area long.
// When nothing remains it returns 0 and the previous normal stays.
int dntklLibFacet::ComputeNormal() {
    dntklGeometryWatch::NoteChange();
    m_sliver = -1;
    double a[3], b[3], c[3];
    Sub(m_vertices[2]->Position(), m_vertices[1]->Position(), a);
    Sub(m_vertices[0]->Position(), m_vertices[1]->Position(), b);
    Cross(a, b, c);
    for (double& v : c)
        if (std::fabs(v) < dntklLengthTolerance)
            v = 0.0;
    if (c[0] == 0.0 && c[1] == 0.0 && c[2] == 0.0)
        return 0;
    const double len = dntkl::VectorLength(c);
    for (int i = 0; i < 3; ++i)
        m_normal[i] = c[i] / len;
    return 1;
}

void dntklLibFacet::SetNormal(const double* normal) {
    dntklGeometryWatch::NoteChange();
    // The cached sliver answer depends on the normal, so it is forgotten with each change.
    m_sliver = -1;
    std::copy(normal, normal + 3, m_normal);
    dntkl::NormaliseVector(m_normal);
}

double dntklLibFacet::GetArea() const {
    double v[3];
    GetAreaVector(v);
    return dntkl::VectorLength(v);
}

void dntklLibFacet::GetCentroid(double* out) const {
    dntkl::TriangleCentroid(m_vertices[0]->Position(), m_vertices[1]->Position(), m_vertices[2]->Position(),
                            out);
}

// Points the way ComputeNormal does, with the area as its length. No small components are cleared,
// so a facet too small for a normal can still have an area.
void dntklLibFacet::GetAreaVector(double* out) const {
    double a[3], b[3];
    Sub(m_vertices[2]->Position(), m_vertices[1]->Position(), a);
    Sub(m_vertices[0]->Position(), m_vertices[1]->Position(), b);
    Cross(a, b, out);
    for (int i = 0; i < 3; ++i)
        out[i] /= 2.0;
}

// Corners on sides +, +, - cross the plane; all three on it do not. With one or two on it, as in
// 0, +, +, the facet counts unless a coplanar facet at such a corner takes the contact. The stored
// normal must be set beforehand.
int dntklLibFacet::CrossesPlane(const double* point, const double* normal) {
    int sides[3];
    int zeros = 0, positive = 0, negative = 0;
    for (int i = 0; i < 3; ++i) {
        sides[i] = dntkl::PlaneSide(point, normal, m_vertices[i]->Position());
        zeros += sides[i] == 0;
        positive += sides[i] > 0;
        negative += sides[i] < 0;
    }
    int answer = 0;
    if (zeros == 3)
        answer = 0;
    else if (zeros > 0)
        answer = 1;
    else
        answer = positive > 0 && negative > 0;
    // Normals within about half a degree of parallel or opposite mean the facet lies along the
    // plane, which is no crossing even if its corners straddle it.
    const double angle = std::fabs(dntkl::AngleBetween(m_normal, normal));
    if (angle < 0.50001 || (angle > 179.49999 && angle < 180.50001))
        return 0;
    if (answer == 0 || zeros == 0)
        return answer;
    return TouchesPlaneAtCoplanarFacet(point, normal) ? 0 : 1;
}

// Looks around each corner on the plane for a facet lying wholly in it whose normal passes the
// convergence test with this one. It also rewrites this facet's neighbour links, so threads must
// not share the facet during the call.
int dntklLibFacet::TouchesPlaneAtCoplanarFacet(const double* point, const double* normal) {
    ComputeNeighbours();
    double c[3];
    GetCentroid(c);
    for (const dntklLibVertex* vertex : m_vertices) {
        if (dntkl::PlaneSide(point, normal, vertex->Position()) != 0)
            continue;
        for (const dntklLibFacet* other : vertex->Facets()) {
            // Facets are told apart by id here, so another one carrying the same id is skipped
            // too.
            if (other->GetId() == m_id)
                continue;
            double g[3];
            other->GetCentroid(g);
            if (!dntkl::NormalsConverge(c, m_normal, g, other->m_normal))
                continue;
            bool inPlane = true;
            for (const dntklLibVertex* v : other->m_vertices)
                inPlane = inPlane && dntkl::PlaneSide(point, normal, v->Position()) == 0;
            if (inPlane)
                return 1;
        }
    }
    return 0;
}

// third becomes the adjacent facet's corner that is neither a nor b; it is left untouched when
// there is no such facet.
dntklLibFacet* dntklLibFacet::GetAdjacentFacetAndVertex(dntklLibVertex* a, dntklLibVertex* b,
                                                        dntklLibVertex*& third) const {
    dntklLibFacet* facet = FindAdjacentFacet(a, b);
    if (!facet)
        return nullptr;
    for (dntklLibVertex* v : facet->m_vertices)
        if (v != a && v != b)
            third = v;
    return facet;
}

dntklLibFacet* dntklLibFacet::GetAdjacentFacetAndVertex(dntklVertex* a, dntklVertex* b,
                                                        dntklVertex*& third) const {
    auto* libA = dynamic_cast<dntklLibVertex*>(a);
    auto* libB = dynamic_cast<dntklLibVertex*>(b);
    dntklLibVertex* found = nullptr;
    dntklLibFacet* facet = GetAdjacentFacetAndVertex(libA, libB, found);
    if (facet)
        third = found;
    return facet;
}

dntklLibFacet* dntklLibFacet::FindAdjacentFacet(const dntklVertex* a, const dntklVertex* b) const {
    return FindAdjacentFacet(dynamic_cast<const dntklLibVertex*>(a), dynamic_cast<const dntklLibVertex*>(b));
}

// Finds a facet present in both vertices' lists. Where three or more facets meet at one edge, the
// first in a's list wins, so the answer depends on list order.
dntklLibFacet* dntklLibFacet::FindAdjacentFacet(const dntklLibVertex* a, const dntklLibVertex* b) const {
    if (!a || !b)
        return nullptr;
    for (dntklLibFacet* facet : a->Facets())
        if (facet != this && b->Facets().Contains(facet))
            return facet;
    return nullptr;
}

int dntklLibFacet::IsNeighbour(const dntklFacet* facet) const {
    for (int i = 0; i < 3; ++i)
        if (GetNeighbour(i) == facet)
            return 1;
    return 0;
}

// A neighbour is kept as a signed 32-bit count of steps from this facet's address: three steps
// above is 3, three below is -3, and 0 is none. Both facets must therefore stay where they are in
// memory.
void dntklLibFacet::SetNeighbour(int index, dntklLibFacet* facet) {
    std::int32_t steps = 0;
    if (facet) {
        const std::intptr_t bytes =
            reinterpret_cast<std::intptr_t>(facet) - reinterpret_cast<std::intptr_t>(this);
        const std::intptr_t count = bytes / NeighbourStep;
        // Distances that are not whole steps, do not fit, or equal a reserved value go to the side
        // record as full pointers. A count of 0 would read as none, and FarNeighbour is the marker
        // itself.
        if (bytes % NeighbourStep == 0 && count != 0 && count > FarNeighbour && count <= INT32_MAX) {
            steps = static_cast<std::int32_t>(count);
        } else {
            SideRecord& side = Extra();
            if (!side.FarNeighbours)
                side.FarNeighbours = std::make_unique<dntklLibFacet*[]>(3);
            side.FarNeighbours[index] = facet;
            steps = FarNeighbour;
        }
    }
    m_neighbourSteps[index] = steps;
}

// A facet of the face itself answers 0. The three neighbours are tried first, then the facets
// around the corners, so meeting at a single point is enough.
int dntklLibFacet::TouchesFace(const dntklFace* face) const {
    const int id = face->GetId();
    if (m_face->GetId() == id)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (const dntklLibFacet* n = GetNeighbour(i); n && n->m_face->GetId() == id)
            return 1;
    for (const dntklLibVertex* v : m_vertices)
        for (const dntklLibFacet* f : v->Facets())
            if (f->m_face->GetId() == id)
                return 1;
    return 0;
}

// A side without a neighbour counts as boundary, so neighbours must be computed first. A facet of
// another face at just one corner also makes it boundary.
int dntklLibFacet::IsFaceBoundary() const {
    const int id = m_face->GetId();
    for (int i = 0; i < 3; ++i)
        if (const dntklLibFacet* n = GetNeighbour(i); !n || n->m_face->GetId() != id)
            return 1;
    for (const dntklLibVertex* v : m_vertices)
        for (const dntklLibFacet* f : v->Facets())
            if (f->m_face->GetId() != id)
                return 1;
    return 0;
}

// Noting the change ends the claim that built edges still hold, so a build calls NoteEdgesBuilt on
// the face after its last edge is set.
void dntklLibFacet::SetEdges(dntkl3DEdge* e0, dntkl3DEdge* e1, dntkl3DEdge* e2) {
    dntklEdgeWatch::NoteChange();
    dntkl3DEdge** slots = EdgeSlots();
    slots[0] = e0;
    slots[1] = e1;
    slots[2] = e2;
}

// The room is taken from the face on the first write, and its address can be kept because the face
// never moves it. Taking it grows a container of the face, so threads must not do this at once for
// one face.
dntkl3DEdge** dntklLibFacet::EdgeSlots() {
    if (!m_edgeRoom)
        m_edgeRoom = m_face->AddEdgeRoom();
    return m_edgeRoom;
}

// Has the body provide its edges before answering. A facet still without room gets three shared
// nulls, so callers can index the result without a check.
dntkl3DEdge* const* dntklLibFacet::EdgesOnFirstRead() const {
    static dntkl3DEdge* const none[3] = {nullptr, nullptr, nullptr};
    if (const dntklLibBody* body = m_face->GetLibBody())
        body->EnsureEdges();
    return m_edgeRoom ? m_edgeRoom : none;
}

dntkl3DEdge* dntklLibFacet::GetSharedEdge(const dntklFacet* other) const {
    dntkl3DEdge* const* theirs = other->GetEdges();
    dntkl3DEdge* const* mine = GetEdges();
    // Edges match by address. Empty slots are skipped, since two missing edges would otherwise
    // pass for a shared one.
    for (dntkl3DEdge* edge : std::span(mine, 3))
        if (edge && std::find(theirs, theirs + 3, edge) != theirs + 3)
            return edge;
    return nullptr;
}

dntklVertex* dntklLibFacet::GetSharedVertex(const dntklFacet* other) const {
    // A library facet is compared on its own vertices, which spares both side records.
    if (const auto* facet = dynamic_cast<const dntklLibFacet*>(other))
        return GetSharedVertex(facet);
    dntklVertex* const* theirs = other->GetVertices();
    for (dntklLibVertex* mine : m_vertices) {
        dntklVertex* v = mine;
        if (std::find(theirs, theirs + 3, v) != theirs + 3)
            return v;
    }
    return nullptr;
}

// Compares addresses, so separate vertices at one position do not match. For facets sharing a
// side, the first of its two corners in this facet's order is returned.
dntklLibVertex* dntklLibFacet::GetSharedVertex(const dntklLibFacet* other) const {
    for (dntklLibVertex* v : m_vertices)
        if (std::find(std::begin(other->m_vertices), std::end(other->m_vertices), v) !=
            std::end(other->m_vertices))
            return v;
    return nullptr;
}

// The new normal is the normalised sum of both: (1,0,0) and (0,1,0) give about (0.707,0.707,0).
// The stored normal is an input, so a repeated call bends it further towards the other. If nothing
// is shared, the corner point keeps its value.
int dntklLibFacet::SetCornerFrame(const dntklFacet* other, int flag) {
    double n[3];
    other->GetNormal(n);
    for (int i = 0; i < 3; ++i)
        n[i] += m_normal[i];
    SetNormal(n);
    // Only the low byte counts: 1 selects the shared edge's midpoint, while 0x100 selects the
    // shared vertex, as 0 does.
    if (flag & 0xff) {
        if (const dntkl3DEdge* edge = GetSharedEdge(other)) {
            double* corner = Extra().CornerPoint;
            for (int i = 0; i < 3; ++i)
                corner[i] = (edge->First->Position()[i] + edge->Second->Position()[i]) / 2.0;
        }
    } else if (const dntklVertex* v = GetSharedVertex(other)) {
        v->GetPosition(Extra().CornerPoint);
    }
    return 1;
}

void dntklLibFacet::SetFrame(const double* cornerPoint, const double* normal) {
    SetNormal(normal);
    std::copy(cornerPoint, cornerPoint + 3, Extra().CornerPoint);
}

// Neighbour i lies across the side opposite corner i, so neighbour 0 shares corners 1 and 2.
void dntklLibFacet::ComputeNeighbours() {
    dntklLinkWatch::NoteChange();
    SetNeighbour(0, FindAdjacentFacet(m_vertices[1], m_vertices[2]));
    SetNeighbour(1, FindAdjacentFacet(m_vertices[2], m_vertices[0]));
    SetNeighbour(2, FindAdjacentFacet(m_vertices[0], m_vertices[1]));
}

// Numbers the sides as ComputeNeighbours does but walks one vertex's list and checks each facet's
// own corners for the other, sparing the second list. The answers agree only once every facet is
// in the lists of all its corners.
void dntklLibFacet::ComputeNeighboursFromCompleteLists() {
    dntklLinkWatch::NoteChange();
    auto adjacent = [this](const dntklLibVertex* a, const dntklLibVertex* b) -> dntklLibFacet* {
        for (dntklLibFacet* facet : a->Facets()) {
            const dntklLibVertex* const* v = facet->m_vertices;
            if (facet != this && (v[0] == b || v[1] == b || v[2] == b))
                return facet;
        }
        return nullptr;
    };
    SetNeighbour(0, adjacent(m_vertices[1], m_vertices[2]));
    SetNeighbour(1, adjacent(m_vertices[2], m_vertices[0]));
    SetNeighbour(2, adjacent(m_vertices[0], m_vertices[1]));
}

// Fetches ahead the corner pointers that ComputeNeighboursFromCompleteLists will compare. It
// changes no result and pays off only when called some facets in advance.
void dntklLibFacet::PrefetchCornerFacets() const {
    for (const dntklLibVertex* corner : m_vertices)
        for (const dntklLibFacet* facet : corner->Facets())
            __builtin_prefetch(facet->m_vertices);
}

// Measured once and cached, with -1 for not yet known. After a corner moves, the normal has to be
// set or computed again, or the old answer stays.
int dntklLibFacet::IsSliver() const {
    if (m_sliver < 0)
        m_sliver = static_cast<signed char>(MeasureSliver());
    return m_sliver;
}

int dntklLibFacet::MeasureSliver() const {
    if (m_normal[0] == 0.0 && m_normal[1] == 0.0 && m_normal[2] == 0.0)
        return 1;
    double longest = 0.0;
    for (int i = 0; i < 3; ++i) {
        double d[3];
        Sub(m_vertices[(i + 1) % 3]->Position(), m_vertices[i]->Position(), d);
        longest = std::max(longest, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    const double area = GetArea();
    if (area == 0.0)
        return 1;
    // Squared length over area does not depend on scale. A right triangle with legs 1 and 0.03
    // gives about 66.7 and is a sliver; with 0.04 it gives about 50 and is not.
    return longest / area > 60.0;
}

// Unlike TouchesFace, the facet's own face answers 1 and contact at a corner alone does not count.
int dntklLibFacet::SharesFaceWith(const dntklLibFace* face) const {
    const int id = face->GetId();
    if (m_face->GetId() == id)
        return 1;
    for (int i = 0; i < 3; ++i)
        if (const dntklLibFacet* n = GetNeighbour(i); n && n->m_face->GetId() == id)
            return 1;
    return 0;
}

// This facet is in its corners' lists too and is appended with the rest, unless the list held an
// equal one on entry. A facet around two of the corners is passed to Append twice.
void dntklLibFacet::CollectVertexNeighbours(dntklPtrList<dntklLibFacet>& list) const {
    bool holdsEqual = false;
    for (const dntklLibFacet* f : list)
        holdsEqual = holdsEqual || f->Equals(this);
    for (const dntklLibVertex* v : m_vertices)
        for (dntklLibFacet* f : v->Facets())
            if (!(f == this && holdsEqual))
                list.Append(f);
}

// Measured from this facet's centroid to the opposite triangle, so the result can differ when
// taken from the other side. The absolute value keeps a tiny negative square from rounding out of
// the root.
double dntklLibFacet::DistanceToOpposite() const {
    if (!m_opposite)
        return -1.0;
    double c[3];
    GetCentroid(c);
    const dntklLibVertex* const* v = m_opposite->m_vertices;
    return std::sqrt(std::fabs(dntkl::PointTriangleDistanceSquared(c, v[0]->Position(), v[1]->Position(),
                                                                   v[2]->Position(), nullptr)));
}

// True when the stored thickness differs from the distance measured now by less than the length
// tolerance; without an opposite facet it is 0.
int dntklLibFacet::IsValueConsistent() const {
    if (!m_opposite)
        return 0;
    const double d = DistanceToOpposite();
    return m_thickness - dntklLengthTolerance < d && d < m_thickness + dntklLengthTolerance;
}

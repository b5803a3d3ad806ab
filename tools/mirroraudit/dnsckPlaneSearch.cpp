/*
 * Searches a body for symmetry planes by halving it again and again. FindSymmetryPlane takes the
 * centre of mass and the principal axes as candidates, and TestSymmetryPlane cuts the body there
 * and compares the pieces by their mass properties. Start keeps the results as a chain of nodes,
 * each dividing the first half of the node before it, and ShowHalves and TakeHalvesAway walk that
 * chain. Restart sets the document and level limit that a search reads and forgets the remembered
 * normals, so it belongs before Start.
 */
#include "tools/mirroraudit/dnsckPlaneSearch.h"

#include "MIL/KV/MDL/MilBodyEntries.h"
#include "MIL/KV/modeler.h"
#include "MIL/MilComList.h"
#include "bodydiff/BdfInterface.h"
#include "host/api/IDocExtension.h"
#include "host/api/IKelvane.h"
#include "host/api/IMassProperty.h"
#include "host/api/IModelDoc.h"
#include "host/api/IRefGeometry.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "tools/mirroraudit/dnsckApp.h"

#include <cmath>
#include <numbers>

namespace {

/// Mass values compared, as a share of the mirrored piece's value; a very small body (volume
/// below kSmallVolume) gets the loose one.
constexpr double kRelativeTolerance = 0.001;
constexpr double kLooseTolerance = 0.1;
constexpr double kSmallVolume = 1e-6 - 1e-9;

// Values after the third are ignored, and `out` is left alone when the read fails.
bool ReadTriple(const VARIANT& value, mil_vector* out) {
    std::vector<double> values;
    if (!kv::com::ReadArray(value, &values) || values.size() < 3)
        return false;
    *out = {values[0], values[1], values[2]};
    return true;
}

/// The host's mass-property object over `body` alone; null when the host gives none or refuses
/// the body.
kv::ComPtr<IMassProperty> MassPropertyOf(IDocExtension* document, IBody2* body) {
    kv::ComPtr<IMassProperty> mass;
    if (!document || !body || FAILED(document->CreateMassProperty(mass.GetAddressOf())) || !mass)
        return nullptr;
    const _variant_t bodies = kv::com::MakeArray({static_cast<IDispatch*>(body)});
    VARIANT_BOOL done = 0;
    const bool taken = SUCCEEDED(mass->SetBodies(bodies, &done)) && done == 1;
    return taken ? mass : nullptr;
}

/// Equal within `tolerance` of the mirrored piece's value; a zero value matches only zero.
bool Matches(double mirrored, double other, double tolerance) {
    // Handled apart because the share below would divide by zero. Otherwise, at a tolerance of
    // 0.001, 2.0 against 2.001 differs by 0.0005 and matches, while 2.0 against 2.003 differs by
    // 0.0015 and does not.
    if (mirrored == 0)
        return other == 0;
    return std::fabs(mirrored - other) / std::fabs(mirrored) <= tolerance;
}

} // namespace

void RememberPlaneNormal(dnsckSearchNormals* normals, const mil_vector& normal) {
    if (!normals)
        return;
    // The old value has to move to `previous` before `last` is overwritten.
    normals->previous = normals->last;
    normals->last = normal;
}

mil_vector GetRememberedNormal(const dnsckSearchNormals* normals, int which) {
    if (!normals)
        return mil_zero_vector;
    return which == 0 ? normals->last : normals->previous;
}

// Rotates the axes so that the one along `v` comes last: with `v` along X, the order X, Y, Z
// becomes Y, Z, X. If `v` matches the third axis or none, the order stays.
void OrderAxesAfter(const mil_vector& v, mil_vector* a0, mil_vector* a1, mil_vector* a2) {
    const mil_vector first = *a0, second = *a1, third = *a2;
    if (mil_vector_parallel_sense(&v, &first) == 1) {
        *a0 = second;
        *a1 = third;
        *a2 = first;
    } else if (mil_vector_parallel_sense(&v, &second) == 1) {
        *a0 = third;
        *a1 = first;
        *a2 = second;
    }
}

// Returns 1 when the plane divides the body into two mirror pieces, else 0. `first` and `second`
// are written only on success. The cut is made on a copy, so `body` stays whole.
int TestSymmetryPlane(const MDLBody& body, const mil_vector& normal, const mil_vector& point, MDLBody* first,
                      MDLBody* second) {
    MDLBody copy = body.Copy().value;
    if (!copy.Get())
        return 0;
    mil_com_list above, below;
    // A plane that misses the body, or cuts a side into several pieces, is no candidate: each side
    // must be exactly one piece.
    if (!copy.SplitByPlane(point, normal, &above, &below).value || above.GetCount() != 1 ||
        below.GetCount() != 1)
        return 0;
    MDLBody piece1(static_cast<IBody2*>(above.GetAt(0)));
    MDLBody piece2(static_cast<IBody2*>(below.GetAt(0)));
    // Copied before the mirroring below, which changes piece1 itself. The caller thus gets the
    // halves where they lie in the body.
    MDLBody half1 = piece1.Copy().value, half2 = piece2.Copy().value;
    if (!half1.Get() || !half2.Get())
        return 0;
    MDLFace face = body.GetFirstFace().value;
    BdfInit(face.Get(), "TKZ_FW_");
    const bool mirrored = mil_body_mirror(piece1, normal, point);
    // Called before the result is looked at, so that BdfInit is matched on the failure path too.
    BdfTerminate();
    if (!mirrored)
        return 0;
    mil_vector centreA, centreB;
    double a[9], b[9];
    const mil_bool_result massA = mil_body_mass_properties(piece1, &centreA, a);
    const mil_bool_result massB = mil_body_mass_properties(piece2, &centreB, b);
    if (massA.status != MIL_OK || !massA.value || massB.status != MIL_OK || !massB.value)
        return 0;
    // Volume, area, mass and the three moments; the products of inertia are left out.
    const double tolerance = a[0] < kSmallVolume ? kLooseTolerance : kRelativeTolerance;
    for (int i = 0; i < 6; ++i)
        if (!Matches(a[i], b[i], tolerance))
            return 0;
    // Equal amounts are not enough: the mirrored piece must also have its centre where the other
    // piece has it.
    if (!mil_vector_is_equal(&centreA, &centreB))
        return 0;
    *first = half1;
    *second = half2;
    return 1;
}

// Spaces `count` points evenly on a circle around `centre`, in the plane across `normal`, which
// must have unit length. With count 3 and radius 1 the angles are 0, 120 and 240 degrees; for
// normal (0, 0, 1) the offsets are (0, 1, 0), (-0.866, -0.5, 0) and (0.866, -0.5, 0). `points`
// needs room for `count` rows.
void dnsckCirclePoints(int count, double radius, const double* normal, const double* centre,
                       double (*points)[3]) {
    mil_vector x{}, y{}, n{normal[0], normal[1], normal[2]}, minusX{}, u{}, v{}, cross{};
    mil_vector_make_unit(&x, 1, 0, 0);
    mil_vector_make_unit(&y, 0, 1, 0);
    mil_vector_make_unit(&minusX, -1, 0, 0);
    // Along the x axis the cross product with x would be zero and give no direction, so y is used
    // instead.
    if (mil_vector_is_equal(&n, &x) || mil_vector_is_equal(&n, &minusX)) {
        u = y;
    } else {
        mil_vector_cross(&cross, &n, &x);
        mil_vector_make_unit(&u, cross.x, cross.y, cross.z);
    }
    mil_vector_cross(&cross, &n, &u);
    mil_vector_make_unit(&v, cross.x, cross.y, cross.z);
    for (int i = 0; i < count; ++i) {
        const double angle = 2.0 * std::numbers::pi / count * i;
        const double a = radius * std::cos(angle), b = radius * std::sin(angle);
        points[i][0] = centre[0] + a * u.x + b * v.x;
        points[i][1] = centre[1] + a * u.y + b * v.y;
        points[i][2] = centre[2] + a * u.z + b * v.z;
    }
}

void dnsckPlaneSearch::Restart(IDocExtension* document, int levelLimit) {
    m_levelLimit = levelLimit;
    m_document = document;
    m_normals = dnsckSearchNormals();
}

// A symmetry plane of a body of even density passes through its centre of mass, at right angles to
// a principal axis, so three planes are enough to try. The first that passes the test wins. The
// outputs `point` and `normal` are set only when 1 is returned.
int dnsckPlaneSearch::FindSymmetryPlane(const MDLBody& body, MDLBody* first, MDLBody* second,
                                        mil_vector* point, mil_vector* normal) {
    {
        kv::ComPtr<IModeler> modeler;
        if (IKelvane* host = g_pSCKApp ? g_pSCKApp->GetHostApp() : nullptr)
            host->GetModeler(modeler.GetAddressOf());
        MIL_MODELER holder(modeler.Get()); // the layer's modeler from now on, when it has none
    }
    kv::ComPtr<IMassProperty> mass = MassPropertyOf(m_document, body.Get());
    if (!mass)
        return 0;
    mil_vector axes[3], centre;
    VARIANT value;
    VariantInit(&value);
    for (int i = 0; i < 3; ++i) {
        const bool read = SUCCEEDED(mass->GetPrincipalAxes(i, &value)) && ReadTriple(value, &axes[i]);
        // `value` is used again for the next query, so it is cleared whether or not the read
        // worked.
        VariantClear(&value);
        if (!read)
            return 0;
        mil_vector_normalise(&axes[i], &axes[i]);
    }
    const bool centred = SUCCEEDED(mass->GetCenterOfMass(&value)) && ReadTriple(value, &centre);
    VariantClear(&value);
    if (!centred)
        return 0;
    // Planes found before are tried later. With X as the last normal and Y as the one before, X,
    // Y, Z turns into Y, Z, X and then Z, X, Y, so the unused Z is tested first.
    OrderAxesAfter(GetRememberedNormal(&m_normals, 0), &axes[0], &axes[1], &axes[2]);
    OrderAxesAfter(GetRememberedNormal(&m_normals, 1), &axes[0], &axes[1], &axes[2]);
    for (const mil_vector& axis : axes) {
        if (!TestSymmetryPlane(body, axis, centre, first, second))
            continue;
        *point = centre;
        *normal = axis;
        RememberPlaneNormal(&m_normals, axis);
        return 1;
    }
    return 0;
}

dnsckPlaneSearchNode::dnsckPlaneSearchNode(dnsckPlaneSearchNode* parent, const MDLBody& firstHalf,
                                           const MDLBody& secondHalf, int level, const mil_vector& point,
                                           const mil_vector& normal)
    : level(level), parent(parent), firstHalf(firstHalf), secondHalf(secondHalf), normal(normal),
      point(point) {}

// The loop extends the chain it walks: SearchBelow sets `next`, and the loop steps onto it until
// no further plane is found. The search owns the nodes, so the returned pointer lasts until the
// chain is replaced.
dnsckPlaneSearchNode* dnsckPlaneSearch::Start(const MDLBody& firstHalf, const MDLBody& secondHalf,
                                              const mil_vector& point, const mil_vector& normal) {
    m_head.reset();
    m_head = std::make_unique<dnsckPlaneSearchNode>(nullptr, firstHalf, secondHalf, 0, point, normal);
    for (dnsckPlaneSearchNode* node = m_head.get(); node; node = node->next.get())
        SearchBelow(*node);
    return m_head.get();
}

void dnsckPlaneSearch::SearchBelow(dnsckPlaneSearchNode& node) {
    // With a limit of 3 the levels are 0, 1 and 2; the node at level 2 is not divided further.
    if (node.level >= m_levelLimit - 1)
        return;
    MDLBody nextFirst, nextSecond;
    mil_vector nextPoint, nextNormal;
    if (FindSymmetryPlane(node.firstHalf, &nextFirst, &nextSecond, &nextPoint, &nextNormal))
        node.next = std::make_unique<dnsckPlaneSearchNode>(&node, nextFirst, nextSecond, node.level + 1,
                                                           nextPoint, nextNormal);
}

// Shows the second half of every node but the first half of the last one alone, since the other
// first halves are divided by the next node. Three nodes show pieces of 1/2, 1/4, 1/8 and 1/8,
// which together make up the whole.
void dnsckPlaneSearch::ShowHalves(IModelDoc2* model) const {
    for (dnsckPlaneSearchNode* node = m_head.get(); node; node = node->next.get()) {
        VARIANT_BOOL done = VARIANT_FALSE;
        if (node->secondHalf.Get())
            node->secondHalf->Display(model, 100, 1, &done);
        if (!node->next && node->firstHalf.Get())
            node->firstHalf->Display(model, 100, 1, &done);
    }
}

// Hides what ShowHalves displayed. With `create`, it also inserts a reference plane for each node
// down to the one whose second half is `candidate`, and returns that half. If `candidate` is the
// second half of node 1 of three, nodes 0 and 1 get planes and node 2 does not. The result is null
// when nothing was accepted.
kv::ComPtr<IBody2> dnsckPlaneSearch::TakeHalvesAway(IModelDoc2* model, IBody2* candidate, bool create) const {
    kv::ComPtr<IBody2> accepted;
    bool creating = true;
    const mil_vector zero{0, 0, 0};
    for (dnsckPlaneSearchNode* node = m_head.get(); node; node = node->next.get()) {
        // A node with a zero normal has no plane to create, and its halves can't be accepted.
        const bool hasNormal = !mil_vector_is_equal(&node->normal, &zero);
        if (IBody2* half = node->secondHalf.Get()) {
            half->Hide(model);
            if (create && hasNormal && creating) {
                double points[3][3] = {};
                const double normal[3] = {node->normal.x, node->normal.y, node->normal.z};
                const double centre[3] = {node->point.x, node->point.y, node->point.z};
                dnsckCirclePoints(3, 1.0, normal, centre, points);
                kv::ComPtr<IRefPlane> plane;
                model->InsertRefPlaneThroughPoints(&points[0][0], 1, plane.GetAddressOf());
                if (half == candidate) {
                    // Stops the planes but not the loop, as the halves further down still have to
                    // be hidden.
                    creating = false;
                    accepted = half;
                }
            }
        }
        if (!node->next && node->firstHalf.Get()) {
            IBody2* half = node->firstHalf.Get();
            half->Hide(model);
            // The last first half is the end of the chain, so by now the planes of the nodes above
            // it have been made.
            if (create && half == candidate && hasNormal && !accepted) {
                accepted = half;
            }
        }
    }
    model->DisplayUpdate(-1);
    return accepted;
}

/*
 * Measures one facet at a time and leaves the result on the facet: a value, for most operations an
 * opposite facet, and a detail record when KeepDetails is 1. The ray operations cast from the
 * centre and keep the nearest hit, with dntklNoOppositeWall for a miss. The sphere and section
 * operations start from the value already on the facet, so an earlier measurement steers their
 * search; without a usable one the sphere operation fires its own ray and the section operation
 * searches from the size of the body. The clearance operation only tests one sphere of a given
 * size.
 */
#include "thickness/ops/dntklOperation.h"

#include "thickness/index/dntklGrid.h"
#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/ops/dntklOperationParams.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

std::unique_ptr<dntklFacetDetails> NewDetails(const dntklLibFacet* facet, const double* origin) {
    auto details = std::make_unique<dntklFacetDetails>();
    details->FaceId = facet->GetFace()->GetId();
    details->FacetId = facet->GetId();
    for (int i = 0; i < 3; ++i) {
        details->Origin[i] = origin[i];
        details->Normal[i] = facet->Normal()[i];
    }
    return details;
}

/// The detail record of the nearest ray, number `winner` along dir; second is the second ray's direction,
/// if there is one. Kept out of KeepNearest, which a run calls for every facet, as few runs keep details.
__attribute__((noinline)) void KeepDetails(dntklLibFacet* facet, const double* origin, const double* dir,
                                           int winner, const double* second, const dntklLibFacet* opposite,
                                           double thickness) {
    auto details = NewDetails(facet, origin);
    details->RayIndex = winner;
    details->Value = thickness;
    // Walls whose normals point exactly against each other are 180 degrees apart and get the angle
    // 0.
    details->Angle = 180.0 - dntkl::AngleBetween(facet->Normal(), opposite->Normal());
    for (int i = 0; i < 3; ++i) {
        details->HitPoint[i] = origin[i] + thickness * dir[i];
        details->Direction[i] = dir[i];
        // With a single ray there is no second direction, and the field keeps what the new record
        // came with.
        if (second)
            details->SecondDirection[i] = second[i];
    }
    facet->SetDetails(std::move(details));
}

/// Writes the facet's thickness (the root of best), its opposite facet and, when asked, its details.
inline void KeepNearest(const dntklOperationParams& params, dntklLibFacet* facet, const double* origin,
                        const double* dir, int winner, const double* second, dntklLibFacet* opposite,
                        double best) {
    // The casts compare squared distances, so the root is taken just once, for the winner.
    const double thickness = std::sqrt(best);
    facet->SetValue(thickness);
    facet->SetOppositeFacet(opposite);
    if (params.KeepDetails == 1)
        KeepDetails(facet, origin, dir, winner, second, opposite, thickness);
}

// Either sign counts. In a unit normal such a component leaves next to nothing for the other two,
// so the normal runs along that axis.
bool CountsAsUnit(double c) {
    return 0.99999 < std::fabs(c) && std::fabs(c) < 1.00001;
}

} // namespace

void dntklOperation::GetOrigin(const dntklLibFacet* facet, double* out) const {
    facet->GetCentroid(out);
}

int dntklOperation::Prepare(dntklLibFacet* facet) const {
    facet->SetDetails(nullptr);
    return 0;
}

int dntklRayFiring::AcceptHit(const dntklLibFacet* source, const dntklLibFacet* opposite,
                              const dntklOperationParams& params) const {
    // With MaxAngle 30 the limit is about -0.866: normals with a dot product of -0.9 are accepted,
    // those with -0.8 are not.
    const double limit = -std::cos(params.MaxAngle * std::numbers::pi / 180.0) - dntklDirectionTolerance;
    return limit > dntkl::DotProduct(source->Normal(), opposite->Normal());
}

int dntklRayFiring::Run(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) {
    Prepare(facet);
    dntklDirections directions;
    GetDirections(facet, directions);
    double origin[3];
    GetOrigin(facet, origin);
    // Without a direction or a grid nothing can be hit, which counts as having no opposite wall.
    if (directions.empty() || !grid) {
        facet->SetValue(dntklNoOppositeWall);
        return 0;
    }
    // A squared distance, so a hit about 31,600 units away or further is not kept.
    double best = 1e9;
    int winner = -1;
    dntklLibFacet* opposite = nullptr;
    for (size_t i = 0; i < directions.size(); ++i) {
        double squared = 1e9;
        dntklLibFacet* hit = grid->RayCast(origin, directions[i].data(), &params, squared, facet);
        // On equal distances the earlier ray stays the winner, and the normal comes first.
        if (!hit || !(squared < best))
            continue;
        // The first ray is exempt from the angle test, so a hit along the normal counts whatever
        // the tilt of the wall it meets.
        if (i > 0 && !AcceptHit(facet, hit, params))
            continue;
        best = squared;
        winner = static_cast<int>(i);
        opposite = hit;
    }
    if (winner < 0) {
        facet->SetValue(dntklNoOppositeWall);
        return 0;
    }
    // The second direction is always the first tilted ray, whichever ray has won.
    KeepNearest(params, facet, origin, directions[winner].data(), winner,
                directions.size() >= 2 ? directions[1].data() : nullptr, opposite, best);
    return 0;
}

int dntkl1RayThickness::Run(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) {
    Measure(params, grid, facet);
    return 0;
}

void dntkl1RayThickness::Measure(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) {
    // Comes first so that a miss does not leave the record of an earlier run on the facet.
    facet->SetDetails(nullptr);
    const double* normal = facet->Normal();
    double origin[3];
    facet->GetCentroid(origin);
    double squared = 1e9;
    dntklLibFacet* hit = grid ? grid->RayCast(origin, normal, &params, squared, facet) : nullptr;
    // The same bound as in dntklRayFiring::Run, which keeps the two in agreement on far hits.
    if (!hit || !(squared < 1e9)) {
        facet->SetValue(dntklNoOppositeWall);
        return;
    }
    KeepNearest(params, facet, origin, normal, 0, nullptr, hit, squared);
}

// Run above does not need this, but dntklSphereThickness does: its fallback goes through
// dntklRayFiring::Run, which asks for directions.
void dntkl1RayThickness::GetDirections(const dntklLibFacet* facet, dntklDirections& out) const {
    out.clear();
    if (!facet)
        return;
    const double* n = facet->Normal();
    out.push_back({n[0], n[1], n[2]});
}

void dntkl5RayThickness::GetDirections(const dntklLibFacet* facet, dntklDirections& out) const {
    out.clear();
    if (!facet)
        return;
    const double* n = facet->Normal();
    // u and w are to be two unit vectors square to the normal and to each other. These starting
    // values already fit a normal along the third axis.
    double u[3] = {1.0, 0.0, 0.0}, w[3] = {0.0, 1.0, 0.0};
    if (CountsAsUnit(n[0])) {
        u[0] = 0.0, u[1] = 1.0, u[2] = 0.0;
        w[0] = 0.0, w[1] = 0.0, w[2] = 1.0;
    } else if (CountsAsUnit(n[1])) {
        w[0] = 0.0, w[1] = 0.0, w[2] = 1.0;
    } else if (!CountsAsUnit(n[2])) {
        // Solves u · n = 0 with the first component set to 1, dividing by a component that is not
        // near zero. For the normal 0.6, 0.8, 0 this gives 1, -0.75, 0, which normalises to 0.8,
        // -0.6, 0.
        if (std::fabs(n[2]) < dntklDirectionTolerance) {
            u[0] = 1.0, u[1] = -n[0] / n[1], u[2] = 0.0;
        } else {
            u[0] = 1.0, u[1] = 0.0, u[2] = -n[0] / n[2];
        }
        dntkl::NormaliseVector(u);
        dntkl::UnitCross(u, n, w);
    }
    out.push_back({n[0], n[1], n[2]});
    // Adding a unit vector square to the normal tilts it by 45 degrees. The normal 0, 0, 1 with u
    // 1, 0, 0 gives 0.707, 0, 0.707 once normalised.
    const double signs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& s : signs) {
        dntklDirection d;
        for (int i = 0; i < 3; ++i)
            d[i] = n[i] + s[0] * u[i] + s[1] * w[i];
        dntkl::NormaliseVector(d.data());
        out.push_back(d);
    }
}

double dntklSphereThickness::SphereRadius(const dntklOperationParams& params, dntklGrid* grid,
                                          dntklLibFacet* facet, double a) const {
    // The segment runs from the centre to the point where the opposite wall is taken to be, so a
    // sets how far the search reaches.
    double origin[3], end[3];
    GetOrigin(facet, origin);
    for (int i = 0; i < 3; ++i)
        end[i] = origin[i] + a * facet->Normal()[i];
    return grid->InscribedSphereRadius(&params, facet, origin, end);
}

void dntklSphereThickness::ApplySphere(const dntklOperationParams& params, dntklLibFacet* facet,
                                       double r) const {
    // With tolerance 0.1, a radius of 0.04 gives 0 and a radius of 2 gives 4. The -1 of a failed
    // search also ends as 0 here, as long as the tolerance is not negative.
    const double value = params.Tolerance + dntklLengthTolerance > 2.0 * r ? 0.0 : 2.0 * r;
    facet->SetValue(value);
    if (value == 0.0 || params.KeepDetails != 1)
        return;
    double origin[3];
    GetOrigin(facet, origin);
    auto details = NewDetails(facet, origin);
    details->Value = value;
    // The centre of the sphere, which touches the facet at its own centre.
    for (int i = 0; i < 3; ++i)
        details->SpherePoint[i] = origin[i] + r * facet->Normal()[i];
    facet->SetDetails(std::move(details));
}

int dntklSphereThickness::Run(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) {
    if (!grid) {
        facet->SetValue(dntklNoOppositeWall);
        return 0;
    }
    // What an earlier run left on the facet serves as the distance to the wall and saves a ray.
    double a = facet->GetValue();
    if (a >= dntklLengthTolerance) {
        // A found sphere is the answer; a failed search falls back to a fresh ray below.
        const double r = SphereRadius(params, grid, facet, a);
        if (r != -1.0) {
            ApplySphere(params, facet, r);
            return 0;
        }
    }
    dntklRayFiring::Run(params, grid, facet);
    a = facet->GetValue();
    // Drops the record the ray has just left, since it describes the ray and not the sphere. The
    // distance is read before this.
    Prepare(facet);
    // No wall was found, or one at practically no distance, and the value written by the ray run
    // stands.
    if (a < dntklLengthTolerance)
        return 0;
    // A wall closer than the tolerance counts as touching, so no sphere is searched for.
    if (a < params.Tolerance + dntklLengthTolerance) {
        facet->SetValue(0.0);
        return 0;
    }
    ApplySphere(params, facet, SphereRadius(params, grid, facet, a));
    return 0;
}

// Answers yes or no through the value: 0 when the sphere is empty, the diameter when something is
// in its way. Without a grid or a usable diameter the facet is left untouched.
int dntklSphereClearance::Run(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) {
    const double diameter = params.ClearanceDiameter;
    if (diameter < dntklLengthTolerance || !grid)
        return 0;
    double origin[3], centre[3];
    GetOrigin(facet, origin);
    const double* n = facet->Normal();
    // The sphere lies on the side the normal points away from. For diameter 4 and normal 0, 0, 1
    // its centre is 2 below the facet's.
    for (int i = 0; i < 3; ++i)
        centre[i] = origin[i] - n[i] * diameter / 2.0;
    double radius = diameter / 2.0;
    if (grid->IsSphereEmpty(facet, origin, centre, radius)) {
        facet->SetValue(0.0);
        return 0;
    }
    facet->SetValue(diameter);
    if (params.KeepDetails == 1) {
        auto details = NewDetails(facet, origin);
        details->Value = diameter;
        for (int i = 0; i < 3; ++i)
            details->SpherePoint[i] = origin[i] + diameter / 2.0 * n[i];
        facet->SetDetails(std::move(details));
    }
    return 0;
}

void dntklSectionThickness::Fallback(const dntklOperationParams& params, dntklGrid* grid,
                                     dntklLibFacet* facet) const {
    double box[6];
    facet->GetFace()->GetBody()->GetBox(box);
    const double diagonal[3] = {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
    // Half the diagonal of the body's box is the first search radius: a box of 3 by 4 by 12 gives
    // 6.5.
    double radius = dntkl::VectorLength(diagonal) / 2.0;
    Prepare(facet);
    if (radius < params.Tolerance + dntklLengthTolerance) {
        facet->SetValue(0.0);
        return;
    }
    double origin[3];
    GetOrigin(facet, origin);
    // Starts as null, so that without a grid the link to an earlier opposite facet is cleared. The
    // value is then the search radius itself.
    dntklLibFacet* found = nullptr;
    if (grid)
        grid->FindFacetInSphere(origin, radius, found, params.Tolerance);
    facet->SetOppositeFacet(found);
    const double value = radius < params.Tolerance + dntklLengthTolerance ? 0.0 : radius;
    facet->SetValue(value);
    if (params.KeepDetails == 1) {
        auto details = NewDetails(facet, origin);
        details->Value = value;
        for (int i = 0; i < 3; ++i)
            details->SpherePoint[i] = origin[i];
        facet->SetDetails(std::move(details));
    }
}

int dntklSectionThickness::Run(const dntklOperationParams& params, dntklGrid* grid, dntklLibFacet* facet) {
    // The value of an earlier run sets the scale of the search. Below the tolerance, which
    // includes a negative value, there is nothing to scale from.
    const double a = facet->GetValue();
    if (a < dntklLengthTolerance) {
        Fallback(params, grid, facet);
        return 0;
    }
    // Searches twice as far as the earlier value: 3 on the facet gives a radius of 6.
    double radius = 2.0 * a;
    double origin[3];
    GetOrigin(facet, origin);
    dntklLibFacet* found = nullptr;
    if (grid && grid->FindFacetInSphere(origin, radius, found, params.Tolerance)) {
        facet->SetOppositeFacet(found);
        facet->SetValue(radius);
        if (params.KeepDetails == 1) {
            auto details = NewDetails(facet, origin);
            details->Value = radius;
            for (int i = 0; i < 3; ++i)
                details->SpherePoint[i] = origin[i];
            facet->SetDetails(std::move(details));
        }
    } else {
        Fallback(params, grid, facet);
    }
    if (params.Tolerance + dntklLengthTolerance > 2.0 * radius)
        facet->SetValue(0.0);
    return 0;
}

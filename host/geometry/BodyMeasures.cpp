#include "host/geometry/BodyMeasures.h"

#include "host/geometry/GeometryQueries.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_MeshProps.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <GProp_PrincipalProps.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Plane.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

namespace kv::host {

namespace {

/// Ties closer than this along the direction are broken by the coordinate rule.
constexpr double kTieTolerance = 1e-12;
/// A face point counts as inside its face within this distance.
constexpr double kClassifyTolerance = 1e-7;

class ExtremeSearch {
public:
    explicit ExtremeSearch(const gp_Vec& direction) : d_(direction) {}

    void Offer(const gp_Pnt& p) {
        if (Takes(p)) {
            best_ = p;
            bestValue_ = d_.XYZ().Dot(p.XYZ());
        }
    }

    /// Whether Offer would take the point: a face point is classified only then.
    bool Takes(const gp_Pnt& p) const {
        const double value = d_.XYZ().Dot(p.XYZ());
        const bool better = !best_ || value > bestValue_ + kTieTolerance;
        const bool tieWon = best_ && std::fabs(value - bestValue_) <= kTieTolerance && Lower(p, *best_);
        return better || tieWon;
    }

    void OfferCurve(const TopoDS_Edge& edge) {
        if (BRep_Tool::Degenerated(edge))
            return;
        double first = 0, last = 0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
        if (curve.IsNull())
            return;
        Offer(curve->Value(first));
        Offer(curve->Value(last));
        const Handle(Geom_Curve) basis = BasisCurve(curve);
        // A circle or ellipse peaks where its tangent is square to the direction. One square to
        // the direction ties at every point: then the points the coordinate rule prefers, the
        // lowest along x, y and z, are the candidates.
        auto offerConic = [&](const gp_Ax2& ax, double xRadius, double yRadius) {
            auto peak = [&](const gp_Vec& along) {
                const double a = along.Dot(ax.XDirection()) * xRadius,
                             b = along.Dot(ax.YDirection()) * yRadius;
                if (std::hypot(a, b) <= kTieTolerance * along.Magnitude() * std::max(xRadius, yRadius))
                    return false;
                OfferAngle(curve, first, last, std::atan2(b, a));
                return true;
            };
            if (!peak(d_))
                for (const gp_Vec& lowest : {gp_Vec(-1, 0, 0), gp_Vec(0, -1, 0), gp_Vec(0, 0, -1)})
                    peak(lowest);
        };
        if (auto circle = Handle(Geom_Circle)::DownCast(basis); !circle.IsNull()) {
            offerConic(circle->Position(), circle->Radius(), circle->Radius());
            return;
        }
        if (auto ellipse = Handle(Geom_Ellipse)::DownCast(basis); !ellipse.IsNull()) {
            offerConic(ellipse->Position(), ellipse->MajorRadius(), ellipse->MinorRadius());
            return;
        }
        if (IdentifyCurve(curve) == kCurveLine)
            return;
        // Other curves: the maxima of d·C(t) from a sampled start refined by Newton on d·C'(t) = 0.
        constexpr int kSamples = 64;
        for (int i = 0; i <= kSamples; ++i) {
            double t = first + (last - first) * i / kSamples;
            for (int iteration = 0; iteration < 30; ++iteration) {
                gp_Pnt p;
                gp_Vec d1, d2;
                curve->D2(t, p, d1, d2);
                const double g = d_.Dot(d1), h = d_.Dot(d2);
                if (h >= 0 || std::fabs(g) < 1e-15)
                    break;
                const double next = std::clamp(t - g / h, first, last);
                if (std::fabs(next - t) < 1e-15)
                    break;
                t = next;
            }
            Offer(curve->Value(t));
        }
    }

    void OfferFace(const TopoDS_Face& face) {
        const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
        const Handle(Geom_Surface) basis = BasisSurface(surface);
        if (auto sphere = Handle(Geom_SphericalSurface)::DownCast(basis); !sphere.IsNull()) {
            const gp_Vec unit = d_.Normalized();
            OfferInside(face, sphere->Location().Translated(unit * sphere->Radius()));
            return;
        }
        if (auto torus = Handle(Geom_ToroidalSurface)::DownCast(basis); !torus.IsNull()) {
            OfferTorus(face, torus);
            return;
        }
        const int kind = IdentifySurface(surface);
        // Planes, cylinders, cones and extrusions are ruled along d: their extremes lie on edges.
        if (kind == kSurfacePlane || kind == kSurfaceCylinder || kind == kSurfaceCone ||
            kind == kSurfaceExtrusion)
            return;
        OfferFreeForm(face, surface);
    }

    bool Found() const { return best_.has_value(); }
    const gp_Pnt& Best() const { return *best_; }

private:
    /// The coordinate rule; coordinates within the tie tolerance count as equal, so that rounding
    /// in a moved or mirrored copy does not pick another point.
    static bool Lower(const gp_Pnt& a, const gp_Pnt& b) {
        if (std::fabs(a.X() - b.X()) > kTieTolerance)
            return a.X() < b.X();
        if (std::fabs(a.Y() - b.Y()) > kTieTolerance)
            return a.Y() < b.Y();
        return a.Z() < b.Z() - kTieTolerance;
    }

    /// A circle or ellipse peaks at `angle` (and its period copies); offered when inside the range.
    void OfferAngle(const Handle(Geom_Curve) & curve, double first, double last, double angle) {
        const double period = 2 * std::numbers::pi;
        double t = angle;
        while (t < first)
            t += period;
        while (t - period >= first)
            t -= period;
        if (t <= last)
            Offer(curve->Value(t));
    }

    void OfferInside(const TopoDS_Face& face, const gp_Pnt& p) {
        if (!Takes(p))
            return;
        BRepClass_FaceClassifier classifier(face, p, kClassifyTolerance);
        if (classifier.State() == TopAbs_IN || classifier.State() == TopAbs_ON)
            Offer(p);
    }

    void OfferTorus(const TopoDS_Face& face, const Handle(Geom_ToroidalSurface) & torus) {
        const gp_Ax3 ax = torus->Position();
        const gp_Dir n = ax.Direction();
        const gp_Vec along = gp_Vec(n) * d_.Dot(gp_Vec(n));
        gp_Vec radial = d_ - along;
        if (radial.Magnitude() < 1e-12) {
            // d along the axis: a whole circle ties; the tie rule picks its lowest-x (then y) point.
            gp_Vec x(1, 0, 0);
            gp_Vec px = x - gp_Vec(n) * x.Dot(gp_Vec(n));
            if (px.Magnitude() < 1e-12) {
                gp_Vec y(0, 1, 0);
                px = y - gp_Vec(n) * y.Dot(gp_Vec(n));
            }
            radial = -px;
        }
        const gp_Vec e = radial.Normalized();
        const gp_Vec unit = d_.Normalized();
        // With the radial direction fixed, the tube circle peaks along the projection of d onto
        // the plane spanned by e and n.
        const gp_Vec tubeDir = (e * unit.Dot(e) + gp_Vec(n) * unit.Dot(gp_Vec(n)));
        const gp_Vec tube = tubeDir.Magnitude() > 1e-12 ? tubeDir.Normalized() : e;
        const gp_Pnt centre = ax.Location().Translated(e * torus->MajorRadius());
        OfferInside(face, centre.Translated(tube * torus->MinorRadius()));
    }

    void OfferFreeForm(const TopoDS_Face& face, const Handle(Geom_Surface) & surface) {
        double u0, u1, v0, v1;
        BRepTools::UVBounds(face, u0, u1, v0, v1);
        constexpr int kGrid = 12;
        for (int i = 0; i <= kGrid; ++i) {
            for (int j = 0; j <= kGrid; ++j) {
                double u = u0 + (u1 - u0) * i / kGrid, v = v0 + (v1 - v0) * j / kGrid;
                for (int iteration = 0; iteration < 30; ++iteration) {
                    gp_Pnt p;
                    gp_Vec su, sv, suu, svv, suv;
                    surface->D2(u, v, p, su, sv, suu, svv, suv);
                    const double gu = d_.Dot(su), gv = d_.Dot(sv);
                    const double huu = d_.Dot(suu), hvv = d_.Dot(svv), huv = d_.Dot(suv);
                    const double det = huu * hvv - huv * huv;
                    if (huu >= 0 || det <= 0)
                        break;
                    const double du = (hvv * gu - huv * gv) / det, dv = (huu * gv - huv * gu) / det;
                    const double nu = std::clamp(u - du, u0, u1), nv = std::clamp(v - dv, v0, v1);
                    if (std::fabs(nu - u) < 1e-15 && std::fabs(nv - v) < 1e-15)
                        break;
                    u = nu;
                    v = nv;
                }
                const gp_Pnt p = surface->Value(u, v);
                if (!Takes(p))
                    continue;
                BRepClass_FaceClassifier classifier(face, gp_Pnt2d(u, v), kClassifyTolerance);
                if (classifier.State() == TopAbs_IN || classifier.State() == TopAbs_ON)
                    Offer(p);
            }
        }
    }

    gp_Vec d_;
    std::optional<gp_Pnt> best_;
    double bestValue_ = 0;
};

} // namespace

namespace {

/// Faces past which the kept surface properties start again: a few large parts' worth.
constexpr int kKeptFaceProperties = 20'000;

/// The face's wires as it holds them (without its placement and orientation) when it is a plane of
/// more than kWireByWireFaces wires and nothing else, to be integrated one by one; else none.
std::vector<TopoDS_Shape> WiresToSum(const TopoDS_Face& face) {
    if (face.NbChildren() <= kWireByWireFaces)
        return {};
    TopLoc_Location where;
    if (Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face, where)).IsNull())
        return {};
    std::vector<TopoDS_Shape> wires;
    for (TopoDS_Iterator it(face, Standard_False, Standard_False); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_WIRE)
            return {};
        wires.push_back(it.Value());
    }
    return wires;
}

/// The face's integrals about `at`, the terms of its `wires` (WiresToSum) added in the face's
/// order. `slot(wire)` gives where a wire's terms are kept (null: nowhere); kept terms integrated
/// on the face's surface, placement and orientation are taken from there, else `integrate` takes
/// them from a face of that wire alone, on all three, and they are kept there.
template <class Slot, class Integrate>
GProp_GProps SumOfWires(const TopoDS_Face& face, const std::vector<TopoDS_Shape>& wires, const gp_Pnt& at,
                        Slot slot, Integrate integrate) {
    TopLoc_Location where;
    const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, where);
    const TopAbs_Orientation orientation = face.Orientation();
    GProp_GProps sum(at);
    for (const TopoDS_Shape& wire : wires) {
        WireTerms* terms = slot(wire);
        if (terms && terms->surface == surface && terms->location.IsEqual(where) &&
            terms->orientation == orientation) {
            sum.Add(terms->props);
            continue;
        }
        TopoDS_Face alone = TopoDS::Face(face.EmptyCopied());
        alone.Orientation(TopAbs_FORWARD);
        alone.Location(TopLoc_Location());
        BRep_Builder().Add(alone, wire);
        alone.Orientation(orientation);
        alone.Location(face.Location());
        WireTerms made{surface, where, orientation, integrate(alone)};
        sum.Add(made.props);
        if (terms)
            *terms = std::move(made);
    }
    return sum;
}

} // namespace

GProp_GProps FaceSurfaceProperties(const TopoDS_Shape& face) {
    // The maps hold their faces and wires, so no other can take a measured one's place in memory.
    thread_local NCollection_DataMap<TopoDS_Shape, GProp_GProps, TopTools_OrientedShapeMapHasher> kept;
    thread_local KeptWireTerms wires;
    if (const GProp_GProps* found = kept.Seek(face))
        return *found;
    if (kept.Extent() >= kKeptFaceProperties)
        kept.Clear();
    if (wires.Extent() >= kKeptFaceProperties)
        wires.Clear();
    GProp_GProps props;
    if (const std::vector<TopoDS_Shape> summed = WiresToSum(TopoDS::Face(face)); !summed.empty()) {
        gp_Pnt origin(0, 0, 0);
        origin.Transform(face.Location());
        auto slot = [](const TopoDS_Shape& wire) {
            WireTerms* terms = wires.ChangeSeek(wire);
            return terms ? terms : wires.Bound(wire, WireTerms{});
        };
        props = SumOfWires(TopoDS::Face(face), summed, origin, slot, [](const TopoDS_Face& alone) {
            GProp_GProps terms;
            BRepGProp::SurfaceProperties(alone, terms);
            return terms;
        });
    } else {
        BRepGProp::SurfaceProperties(face, props);
    }
    kept.Bind(face, props);
    return props;
}

namespace {

/// The shape's area as OCCT's default surface integration sums it, face by face in the shape's
/// order, taking the faces `known` holds from it; `known` is left holding this shape's faces.
/// Nothing when a face has no surface: OCCT measures such a face from its mesh, if any.
std::optional<double> AreaReusing(const TopoDS_Shape& shape, FaceAreas& known) {
    known.Begin();
    std::optional<double> area = 0.0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Shape& face = it.Current();
        std::optional<double>& value = known.Meet(face).value;
        if (!area)
            continue;
        if (!value) {
            TopLoc_Location where;
            if (BRep_Tool::Surface(TopoDS::Face(face), where).IsNull()) {
                area.reset();
                continue;
            }
            // A face's area does not depend on the reference point of the integration, so the one
            // integrated alone is the very term the whole shape's sum adds.
            value = FaceSurfaceProperties(face).Mass();
        }
        area = *area + *value;
    }
    known.Sweep();
    return area;
}

/// Walks the shape's faces into `known.walked` in the shape's order, each with the terms `known`
/// kept of it or new ones, and sweeps out the faces this shape does not have, but for a shape
/// without `solid`, those of the last solid measured. With `area`, answers the faces' areas summed
/// in that order as OCCT's default surface integration sums them; nothing when a face has no
/// surface (OCCT measures it from its mesh).
std::optional<double> WalkFaces(const TopoDS_Shape& shape, FaceVolumes& known, bool area, bool solid) {
    known.faces.Begin();
    known.walked.clear();
    std::optional<double> sum;
    if (area)
        sum = 0.0;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
        KeptPerFace<FaceVolumes::Terms>::Entry& entry = known.faces.Meet(it.Current());
        FaceVolumes::Terms& terms = entry.value;
        if (terms.face.IsNull()) {
            terms.face = TopoDS::Face(it.Current());
            TopLoc_Location where;
            terms.surface = !BRep_Tool::Surface(terms.face, where).IsNull();
            for (const TopoDS_Shape& wire : WiresToSum(terms.face)) {
                FaceVolumes::Wire* kept = known.wires.ChangeSeek(wire);
                if (!kept)
                    kept = known.wires.Bound(wire, FaceVolumes::Wire{});
                ++kept->faces;
                terms.wired = true;
            }
        }
        known.walked.push_back(&entry);
        if (!sum)
            continue;
        if (!terms.area) {
            if (!terms.surface) {
                sum.reset();
                continue;
            }
            // As AreaReusing takes it.
            terms.area = FaceSurfaceProperties(terms.face).Mass();
        }
        sum = *sum + *terms.area;
    }
    known.faces.Sweep(
        [&](const KeptPerFace<FaceVolumes::Terms>::Entry& entry) {
            return solid || known.volumeWalk == 0 || entry.value.volumeWalk != known.volumeWalk;
        },
        [&](KeptPerFace<FaceVolumes::Terms>::Entry& entry) {
            if (!entry.value.wired)
                return;
            for (TopoDS_Iterator it(entry.value.face, Standard_False, Standard_False); it.More(); it.Next()) {
                FaceVolumes::Wire* kept = known.wires.ChangeSeek(it.Value());
                if (kept && --kept->faces == 0)
                    known.wires.UnBind(it.Value());
            }
        });
    return sum;
}

/// Adds `part`'s vertex sums to `all`.
void Join(FaceVolumes::Vertices& all, const FaceVolumes::Vertices& part) {
    all.sum += part.sum;
    all.magnitude += part.magnitude;
    all.count += part.count;
    for (int i = 0; i < 3; ++i) {
        all.low[i] = std::min(all.low[i], part.low[i]);
        all.high[i] = std::max(all.high[i], part.high[i]);
    }
}

/// The sums of the vertices a walk of `shape` meets.
FaceVolumes::Vertices VerticesOf(const TopoDS_Shape& shape) {
    FaceVolumes::Vertices counted;
    for (TopExp_Explorer v(shape, TopAbs_VERTEX); v.More(); v.Next(), ++counted.count) {
        const gp_XYZ p = BRep_Tool::Pnt(TopoDS::Vertex(v.Current())).XYZ();
        counted.sum += p;
        counted.magnitude += gp_XYZ(std::fabs(p.X()), std::fabs(p.Y()), std::fabs(p.Z()));
        for (int i = 0; i < 3; ++i) {
            counted.low[i] = std::min(counted.low[i], p.Coord(i + 1));
            counted.high[i] = std::max(counted.high[i], p.Coord(i + 1));
        }
    }
    return counted;
}

/// The sums of the face's vertices, those of a face integrated wire by wire joined from its wires'
/// (kept in `known.wires` under the face's placement, or summed there): the same terms as the
/// face's own walk adds, in another grouping.
FaceVolumes::Vertices FaceVertices(const FaceVolumes::Terms& terms, FaceVolumes& known) {
    if (!terms.wired)
        return VerticesOf(terms.face);
    FaceVolumes::Vertices joined;
    const TopLoc_Location& placed = terms.face.Location();
    for (TopoDS_Iterator it(terms.face, Standard_False, Standard_False); it.More(); it.Next()) {
        FaceVolumes::Wire* wire = known.wires.ChangeSeek(it.Value());
        if (!wire) {
            Join(joined, VerticesOf(it.Value().Moved(placed)));
            continue;
        }
        if (!wire->vertices || !wire->placed.IsEqual(placed)) {
            wire->vertices = VerticesOf(it.Value().Moved(placed));
            wire->placed = placed;
        }
        Join(joined, *wire->vertices);
    }
    return joined;
}

/// VolumeReference(shape), from the vertex sums of the faces walked (WalkFaces), taken from their
/// terms or counted there. The faces' sums joined differ from the walk's sum in rounding only, by
/// less than a bound of it: where that could move a coordinate across the grid's halfway point, or
/// the grid is not used, the point is taken from the walk, so the answer is the walk's bits.
gp_Pnt ReferenceReusing(const TopoDS_Shape& shape, FaceVolumes& known) {
    // Vertices outside faces are the walk's alone.
    if (TopExp_Explorer(shape, TopAbs_VERTEX, TopAbs_FACE).More())
        return VolumeReference(shape);
    FaceVolumes::Vertices all;
    for (KeptPerFace<FaceVolumes::Terms>::Entry* entry : known.walked) {
        std::optional<FaceVolumes::Vertices>& kept = entry->value.vertices;
        if (!kept)
            kept = FaceVertices(entry->value, known);
        Join(all, *kept);
    }
    if (all.count == 0)
        return VolumeReference(shape);
    // The extremes are the walk's own; only the sum's rounding differs.
    const double extent =
        std::max({all.high[0] - all.low[0], all.high[1] - all.low[1], all.high[2] - all.low[2]});
    if (!(extent > 0) || !std::isfinite(extent))
        return VolumeReference(shape);
    int exponent = 0;
    std::frexp(extent, &exponent);
    const double cell = std::ldexp(1.0, exponent);
    constexpr double kUnit = std::numeric_limits<double>::epsilon();
    double rounded[3];
    for (int i = 0; i < 3; ++i) {
        // Either sum is within count·unit·magnitude of the exact one (for a count far below
        // 1/unit); eight times that, and the rounding of the mean and of its ratio to the cell.
        const double mean = all.sum.Coord(i + 1) / all.count;
        const double ratio = mean / cell;
        const double slack =
            (8.0 * kUnit * all.magnitude.Coord(i + 1) + 8.0 * kUnit * std::fabs(mean)) / cell +
            8.0 * kUnit * (std::fabs(ratio) + 1.0);
        if (!std::isfinite(ratio) || !(std::fabs(std::fabs(ratio - std::floor(ratio)) - 0.5) > slack))
            return VolumeReference(shape);
        rounded[i] = std::round(ratio) * cell;
    }
    return gp_Pnt(rounded[0], rounded[1], rounded[2]);
}

/// The volume integrals of the shape walked (WalkFaces) as OCCT's default integration sums them,
/// face by face in the shape's order into properties placed at the shape's origin, each face's
/// about `known`'s reference (VolumeReference); the faces whose terms hold integrals about that
/// point are not integrated again. A face without a surface is measured from its mesh, if any, each
/// time: a mesh may be replaced on the same face.
GProp_GProps VolumeSum(const TopoDS_Shape& shape, FaceVolumes& known) {
    gp_Pnt origin(0, 0, 0);
    origin.Transform(shape.Location());
    GProp_GProps props(origin);
    const gp_Pnt reference = ReferenceReusing(shape, known);
    if (!reference.XYZ().IsEqual(known.reference.XYZ(), 0.0))
        ++known.about;
    known.reference = reference;
    known.integrated = 0;
    known.volumeWalk = known.faces.Walk();
    auto slot = [&](const TopoDS_Shape& wire) -> WireTerms* {
        FaceVolumes::Wire* kept = known.wires.ChangeSeek(wire);
        if (!kept)
            return nullptr;
        if (kept->termsAbout != known.about) {
            kept->terms = WireTerms{};
            kept->termsAbout = known.about;
        }
        return &kept->terms;
    };
    BRepGProp_Face surface;
    BRepGProp_Domain domain;
    auto integrate = [&](const TopoDS_Face& face) {
        BRepGProp_Vinert integrated;
        integrated.SetLocation(reference);
        surface.Load(face);
        if (face.NbChildren() == 0) {
            integrated.Perform(surface);
        } else {
            domain.Init(face);
            integrated.Perform(surface, domain);
        }
        return GProp_GProps(integrated);
    };
    for (KeptPerFace<FaceVolumes::Terms>::Entry* entry : known.walked) {
        FaceVolumes::Terms& terms = entry->value;
        terms.volumeWalk = known.volumeWalk;
        const TopoDS_Face& face = terms.face;
        const TopAbs_Orientation orientation = face.Orientation();
        if (orientation != TopAbs_FORWARD && orientation != TopAbs_REVERSED)
            continue;
        if (!terms.surface) {
            TopLoc_Location where;
            const Handle(Poly_Triangulation)& mesh = BRep_Tool::Triangulation(face, where);
            if (mesh.IsNull())
                continue;
            BRepGProp_MeshProps measured(BRepGProp_MeshProps::Vinert);
            measured.SetLocation(reference);
            measured.Perform(mesh, where, orientation);
            props.Add(measured);
            continue;
        }
        if (terms.propsAbout != known.about) {
            const std::vector<TopoDS_Shape> summed = WiresToSum(face);
            terms.props =
                summed.empty() ? integrate(face) : SumOfWires(face, summed, reference, slot, integrate);
            terms.propsAbout = known.about;
            ++known.integrated;
        }
        props.Add(terms.props);
    }
    return props;
}

} // namespace

gp_Pnt VolumeReference(const TopoDS_Shape& shape) {
    gp_XYZ sum(0, 0, 0);
    double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    int count = 0;
    for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next(), ++count) {
        const gp_XYZ p = BRep_Tool::Pnt(TopoDS::Vertex(it.Current())).XYZ();
        sum += p;
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p.Coord(i + 1));
            high[i] = std::max(high[i], p.Coord(i + 1));
        }
    }
    if (count == 0) {
        gp_Pnt origin(0, 0, 0);
        origin.Transform(shape.Location());
        return origin;
    }
    const gp_XYZ mean = sum / count;
    const double extent = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    if (!(extent > 0) || !std::isfinite(extent))
        return gp_Pnt(mean);
    // A power of two: the rounded coordinates are exact multiples of it.
    int exponent = 0;
    std::frexp(extent, &exponent);
    const double cell = std::ldexp(1.0, exponent);
    return gp_Pnt(std::round(mean.X() / cell) * cell, std::round(mean.Y() / cell) * cell,
                  std::round(mean.Z() / cell) * cell);
}

bool MassProperties(const TopoDS_Shape& shape, double density, double accuracy, double out[12],
                    FaceAreas* areas, FaceVolumes* volumes) {
    if (shape.IsNull())
        return false;
    try {
        const bool solid = TopExp_Explorer(shape, TopAbs_SOLID).More();
        std::optional<double> area;
        // An accuracy of 1 or more the kernel integrates as its default: so are these.
        const bool kernelDefault = accuracy <= 0 || accuracy >= 1;
        if (kernelDefault && volumes) {
            area = WalkFaces(shape, *volumes, true, solid);
        } else if (kernelDefault) {
            FaceAreas none;
            area = AreaReusing(shape, areas ? *areas : none);
        }
        if (!area) {
            GProp_GProps surfaceProps;
            if (accuracy > 0)
                BRepGProp::SurfaceProperties(shape, surfaceProps, accuracy);
            else
                BRepGProp::SurfaceProperties(shape, surfaceProps);
            area = surfaceProps.Mass();
        }
        for (int i = 0; i < 12; ++i)
            out[i] = 0.0;
        out[4] = *area;
        if (!solid)
            return true;
        GProp_GProps volumeProps;
        if (!kernelDefault) {
            BRepGProp::VolumeProperties(shape, volumeProps, accuracy);
        } else if (volumes) {
            // OCCT integrates an accuracy of 1 or more as its default: so do these, to the same bits.
            volumeProps = VolumeSum(shape, *volumes);
        } else {
            FaceVolumes none;
            WalkFaces(shape, none, false, true);
            volumeProps = VolumeSum(shape, none);
        }
        const gp_Pnt centre = volumeProps.CentreOfMass();
        out[0] = centre.X();
        out[1] = centre.Y();
        out[2] = centre.Z();
        out[3] = volumeProps.Mass();
        out[5] = volumeProps.Mass() * density;
        // OCCT keeps the tensor with negated products; the host answers the product integrals.
        const gp_Mat m = volumeProps.MatrixOfInertia();
        out[6] = m(1, 1) * density;
        out[7] = m(2, 2) * density;
        out[8] = m(3, 3) * density;
        out[9] = -m(1, 2) * density;
        out[10] = -m(2, 3) * density;
        out[11] = -m(3, 1) * density;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool PrincipalAxes(const TopoDS_Shape& shape, double centre[3], double axes[9]) {
    if (shape.IsNull())
        return false;
    try {
        // Integrated as MassProperties integrates it, so that the centre is the very one it gives.
        FaceVolumes none;
        WalkFaces(shape, none, false, true);
        const GProp_GProps props = VolumeSum(shape, none);
        if (!(props.Mass() > 0))
            return false;
        const gp_Pnt c = props.CentreOfMass();
        centre[0] = c.X();
        centre[1] = c.Y();
        centre[2] = c.Z();
        const GProp_PrincipalProps principal = props.PrincipalProperties();
        double moments[3];
        principal.Moments(moments[0], moments[1], moments[2]);
        const gp_Vec found[3] = {principal.FirstAxisOfInertia(), principal.SecondAxisOfInertia(),
                                 principal.ThirdAxisOfInertia()};
        int order[3] = {0, 1, 2};
        std::stable_sort(order, order + 3, [&](int a, int b) { return moments[a] < moments[b]; });
        for (int i = 0; i < 3; ++i) {
            gp_Vec axis = found[order[i]].Normalized();
            // OCCT picks either sense; a fixed one keeps the answers reproducible.
            const double first = std::fabs(axis.X()) > 1e-12   ? axis.X()
                                 : std::fabs(axis.Y()) > 1e-12 ? axis.Y()
                                                               : axis.Z();
            if (first < 0)
                axis.Reverse();
            axes[3 * i] = axis.X();
            axes[3 * i + 1] = axis.Y();
            axes[3 * i + 2] = axis.Z();
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool ExtremePoint(const TopoDS_Shape& shape, const double direction[3], double out[3]) {
    const gp_Vec d(direction[0], direction[1], direction[2]);
    if (shape.IsNull() || d.Magnitude() < 1e-300)
        return false;
    try {
        ExtremeSearch search(d);
        for (TopExp_Explorer it(shape, TopAbs_VERTEX); it.More(); it.Next())
            search.Offer(BRep_Tool::Pnt(TopoDS::Vertex(it.Current())));
        for (TopExp_Explorer it(shape, TopAbs_EDGE); it.More(); it.Next())
            search.OfferCurve(TopoDS::Edge(it.Current()));
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next())
            search.OfferFace(TopoDS::Face(it.Current()));
        if (!search.Found())
            return false;
        out[0] = search.Best().X();
        out[1] = search.Best().Y();
        out[2] = search.Best().Z();
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool ExactBox(const TopoDS_Shape& shape, double out[6]) {
    if (shape.IsNull())
        return false;
    try {
        // Each vertex, edge and face once, edges and faces with a box that holds every point the
        // search can offer of them (the kernel's box of the curve or of the face's surface over its
        // parameter range, never the triangulation's).
        struct Bounded {
            TopoDS_Shape shape;
            double low[3], high[3];
        };
        auto bounded = [](const TopoDS_Shape& s) {
            Bnd_Box box;
            BRepBndLib::Add(s, box, Standard_False);
            Bounded b{s, {}, {}};
            if (box.IsVoid()) {
                // No box: never skipped.
                for (int i = 0; i < 3; ++i) {
                    b.low[i] = -std::numeric_limits<double>::infinity();
                    b.high[i] = std::numeric_limits<double>::infinity();
                }
            } else {
                box.Get(b.low[0], b.low[1], b.low[2], b.high[0], b.high[1], b.high[2]);
            }
            return b;
        };
        TopTools_IndexedMapOfShape vertices, edges, faces;
        TopExp::MapShapes(shape, TopAbs_VERTEX, vertices);
        TopExp::MapShapes(shape, TopAbs_EDGE, edges);
        TopExp::MapShapes(shape, TopAbs_FACE, faces);
        std::vector<Bounded> curves, surfaces;
        Bnd_Box whole;
        for (int i = 1; i <= edges.Extent(); ++i) {
            curves.push_back(bounded(edges(i)));
            BRepBndLib::Add(edges(i), whole, Standard_False);
        }
        for (int i = 1; i <= faces.Extent(); ++i)
            surfaces.push_back(bounded(faces(i)));
        // Boxes of curves the kernel samples may fall short of the curve by a little: a margin
        // keeps such an entity in the search.
        const double margin = whole.IsVoid() ? 0 : 1e-6 * std::sqrt(whole.SquareExtent());
        for (int axis = 0; axis < 3; ++axis) {
            for (int sense : {1, -1}) {
                gp_Vec d(0, 0, 0);
                d.SetCoord(axis + 1, sense);
                ExtremeSearch search(d);
                for (int i = 1; i <= vertices.Extent(); ++i)
                    search.Offer(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i))));
                // An entity whose box stays below the best point found cannot move the extreme:
                // the entities are searched from the farthest box on, until the boxes fall short.
                auto reach = [&](const Bounded& b) { return sense > 0 ? b.high[axis] : -b.low[axis]; };
                auto searchAll = [&](std::vector<Bounded>& entities, auto offer) {
                    std::stable_sort(entities.begin(), entities.end(),
                                     [&](const Bounded& a, const Bounded& b) { return reach(a) > reach(b); });
                    for (const Bounded& b : entities) {
                        if (search.Found() && reach(b) + margin < sense * search.Best().Coord(axis + 1))
                            break;
                        offer(b.shape);
                    }
                };
                searchAll(curves, [&](const TopoDS_Shape& s) { search.OfferCurve(TopoDS::Edge(s)); });
                searchAll(surfaces, [&](const TopoDS_Shape& s) { search.OfferFace(TopoDS::Face(s)); });
                if (!search.Found())
                    return false;
                (sense > 0 ? out[3 + axis] : out[axis]) = search.Best().Coord(axis + 1);
            }
        }
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool IsSound(const TopoDS_Shape& shape, std::optional<bool> parallel) {
    if (!parallel) {
        int faces = 0;
        for (TopExp_Explorer it(shape, TopAbs_FACE); it.More() && faces < kSoundnessParallelFaces; it.Next())
            ++faces;
        parallel = faces >= kSoundnessParallelFaces;
    }
    return BRepCheck_Analyzer(shape, Standard_True, *parallel ? Standard_True : Standard_False).IsValid();
}

} // namespace kv::host

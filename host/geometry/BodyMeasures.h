// Measures of a body: mass properties, exact boxes, extreme points and the kernel's verdict on its
// soundness. Private to host/geometry.
#pragma once

#include <GProp_GProps.hxx>
#include <Geom_Surface.hxx>
#include <NCollection_DataMap.hxx>
#include <TopTools_OrientedShapeMapHasher.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace kv::host {

/// Values kept per face (as oriented in its shape) for the faces the last walk of a shape met: a
/// walk marks each face it meets and then sweeps out the others, so that walking a shape that shares
/// most faces with the one before looks each face up once and allocates for its new faces alone.
template <class Value> class KeptPerFace {
public:
    struct Entry {
        Value value{};
        std::uint64_t walk = 0; ///< the last walk that met the face
    };
    /// Starts a walk: the faces met from now on are this walk's.
    void Begin() {
        ++walk_;
        met_ = 0;
    }
    std::uint64_t Walk() const { return walk_; }
    /// The entry of `face`, marked as met by this walk; a new one holds a value-initialized Value.
    /// It stays in place until a sweep drops it.
    Entry& Meet(const TopoDS_Shape& face) {
        Entry* entry = entries_.ChangeSeek(face);
        if (!entry)
            entry = entries_.Bound(face, Entry{});
        if (entry->walk != walk_) {
            entry->walk = walk_;
            ++met_;
        }
        return *entry;
    }
    /// Drops the entries this walk did not meet for which `drop` holds, handing each to `gone`
    /// first.
    template <class Drop, class Gone> void Sweep(Drop drop, Gone gone) {
        if (entries_.Extent() == met_)
            return;
        gone_.clear();
        for (typename Map::Iterator it(entries_); it.More(); it.Next()) {
            if (it.Value().walk != walk_ && drop(it.Value())) {
                gone(it.ChangeValue());
                gone_.push_back(it.Key());
            }
        }
        for (const TopoDS_Shape& face : gone_)
            entries_.UnBind(face);
        gone_.clear();
    }
    /// Drops the entries this walk did not meet.
    void Sweep() {
        Sweep([](const Entry&) { return true; }, [](Entry&) {});
    }
    int Extent() const { return entries_.Extent(); }

private:
    using Map = NCollection_DataMap<TopoDS_Shape, Entry, TopTools_OrientedShapeMapHasher>;
    Map entries_;
    std::vector<TopoDS_Shape> gone_;
    std::uint64_t walk_ = 0;
    int met_ = 0; ///< entries marked by this walk
};

/// The area of each face (as oriented in its shape) of the last shape measured: a body keeps it so
/// that measuring its next shape integrates only the faces that shape does not share with it.
/// A face without a surface has none: OCCT measures it from its mesh, which may be replaced.
using FaceAreas = KeptPerFace<std::optional<double>>;

/// Wires past which a planar face is integrated wire by wire: the kernel's face integral is a sum
/// over the face's edges, so the terms of each wire (taken on the face's surface, placement and
/// orientation) summed in the face's order give it within rounding, and a face remade with most of
/// its wires kept integrates only its new ones.
inline constexpr int kWireByWireFaces = 8;

/// The integrals of one wire of a face, as integrated on the face's surface, placement and
/// orientation; used again only for a face of the same three.
struct WireTerms {
    Handle(Geom_Surface) surface;
    TopLoc_Location location;
    TopAbs_Orientation orientation = TopAbs_FORWARD;
    GProp_GProps props;
};
using KeptWireTerms = NCollection_DataMap<TopoDS_Shape, WireTerms, TopTools_OrientedShapeMapHasher>;

/// The surface properties of one face (as oriented in its shape), as BRepGProp::SurfaceProperties
/// gives them with its default integration (a planar face of more than kWireByWireFaces wires
/// summed wire by wire, within rounding of it). Kept per thread for the faces measured last (the same
/// bound as the builder's per-face lists), so that the refresh of a rebuilt body and its measures
/// integrate each new face once, and a face replaced later is not integrated again as the old one.
GProp_GProps FaceSurfaceProperties(const TopoDS_Shape& face);

/// The area, vertex sums and volume integrals of each face (as oriented in its shape) of the last
/// shape measured, the volume integrals about the point `reference`: a body keeps them so that
/// measuring its next shape integrates only the faces that shape does not share with it. It holds
/// the faces of the last shape and of the last solid measured at most, and goes with the body that
/// keeps it.
struct FaceVolumes {
    gp_Pnt reference;
    /// Each face's vertices (as the shape's walk meets them under it) summed, from which the next
    /// shape's reference point is found without walking the vertices of the faces it kept.
    struct Vertices {
        gp_XYZ sum{0, 0, 0};
        gp_XYZ magnitude{0, 0, 0}; ///< the sum of the coordinates' magnitudes
        int count = 0;
        double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
        double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    };
    /// What is kept of a wire of the faces integrated wire by wire (see kWireByWireFaces) while a
    /// face kept holds it, so that a face remade with most of its wires walks only its new ones.
    struct Wire {
        int faces = 0; ///< the faces kept that hold it
        /// Its vertices summed under the placement `placed` of the face that holds it.
        std::optional<Vertices> vertices;
        TopLoc_Location placed;
        /// Its integrals about the reference point numbered `termsAbout` (see `about`).
        WireTerms terms;
        std::uint64_t termsAbout = 0;
    };
    struct Terms {
        TopoDS_Face face;
        /// Whether the face has a surface: one without is measured from its mesh each time, as a
        /// mesh may be replaced on the same face, and keeps nothing.
        bool surface = false;
        /// Whether the face is integrated wire by wire, its wires held in `wires`.
        bool wired = false;
        std::optional<double> area;
        std::optional<Vertices> vertices;
        GProp_GProps props;
        /// The reference point's number (`about`) the integrals were taken about; 0 for none.
        std::uint64_t propsAbout = 0;
        /// The last walk that took the face's volume integrals.
        std::uint64_t volumeWalk = 0;
    };
    KeptPerFace<Terms> faces;
    /// Numbers the reference points in turn: the integrals kept about another are not used.
    std::uint64_t about = 1;
    /// The last walk that took the volume integrals.
    std::uint64_t volumeWalk = 0;
    /// The wires of the faces kept that are integrated wire by wire, as the faces hold them.
    NCollection_DataMap<TopoDS_Shape, Wire, TopTools_OrientedShapeMapHasher> wires;
    /// The faces of the shape walked last, in the walk's order, met twice where the shape has them
    /// twice.
    std::vector<KeptPerFace<Terms>::Entry*> walked;
    /// The faces the last measure integrated; it took the others from `faces`.
    int integrated = 0;
};

/// [0..2] centre of mass, [3] volume, [4] surface area, [5] mass, [6..11] Ixx, Iyy, Izz, Ixy, Iyz,
/// Izx at the centre of mass (products as the integrals of x·y dm …). Non-solids answer zeros but
/// the area. `accuracy` ≤ 0 uses OCCT's default integration, face by face (a planar face of many
/// wires wire by wire, see kWireByWireFaces, with the wires' terms kept too); the volume integrals
/// are taken about a point the shape's vertices fix (see VolumeReference), so that a shape that
/// keeps most faces of the one before keeps the point too. Then, with `volumes` (which keeps the
/// faces' areas too, `areas` being left as it was) or `areas` alone, the faces found there are not
/// integrated again and it is left holding this shape's faces; a call costs a look-up per face and
/// the integration of the faces it had not kept. The answers are the same bits with or without
/// them, and with an `accuracy` of 1 or more, which OCCT integrates as its default.
bool MassProperties(const TopoDS_Shape& shape, double density, double accuracy, double out[12],
                    FaceAreas* areas = nullptr, FaceVolumes* volumes = nullptr);

/// The point a shape's volume integrals are taken about: the mean of its vertices (as the kernel's
/// own sum takes it, so that a part far from the origin keeps its precision) rounded to the grid of
/// the power of two above the vertices' extent. It stays put while a shape changes a few faces.
gp_Pnt VolumeReference(const TopoDS_Shape& shape);

/// The centre of mass of the shape's solids and their principal axes of inertia, three unit
/// vectors by increasing moment, each with its first non-zero coordinate positive; false when the
/// shape holds no volume.
bool PrincipalAxes(const TopoDS_Shape& shape, double centre[3], double axes[9]);

/// The point of the shape farthest along `direction` (need not be unit), exact for vertices, lines,
/// circles, ellipses, planes, cylinders, cones, spheres and tori; ties within 1e-12 go to the
/// lowest x, then y, then z.
bool ExtremePoint(const TopoDS_Shape& shape, const double direction[3], double out[3]);

/// Low x, y, z, high x, y, z: the extremes along the six axis directions (no tolerance added).
bool ExactBox(const TopoDS_Shape& shape, double out[6]);

/// Faces from which a body's soundness check runs on the kernel's threads: below it, handing the
/// work out costs more than the check of so few faces.
inline constexpr int kSoundnessParallelFaces = 64;

/// The kernel analyzer's verdict on the shape: true when it finds no fault. `parallel` checks the
/// sub-shapes on the kernel's threads (the same checks, the same verdict); by default a shape of
/// kSoundnessParallelFaces faces or more is.
bool IsSound(const TopoDS_Shape& shape, std::optional<bool> parallel = std::nullopt);

} // namespace kv::host

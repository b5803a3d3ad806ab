// A document's sketch and reference-geometry calls: the sketch toggles and drawing calls, the
// active sketch, the objects behind sketch and reference features (one per feature), reference
// planes from the selection, coordinate systems by name, and the sketch side of entity
// references. The document owns one editor and forwards its calls here.
#pragma once

#include "host/api/IRefGeometry.h"
#include "host/api/ISketch.h"
#include "host/api/ISketchManager.h"
#include "host/api/ISketchSegment.h"
#include "host/model/DocumentData.h"
#include "host/model/sketch/SketchEntity.h"

#include <map>
#include <vector>

namespace kv::host {

class SketchManager;
class SketchObject;

class SketchEditor {
public:
    explicit SketchEditor(Document* document);
    ~SketchEditor();
    SketchEditor(const SketchEditor&) = delete;
    SketchEditor& operator=(const SketchEditor&) = delete;

    /// The document closes: every object handed out answers E_FAIL from now on.
    void Detach();

    /// The object behind a sketch, reference or curve feature (ISketch, IRefPlane, IRefAxis,
    /// IRefPoint, IReferenceCurve), the same one each time; null for other kinds. Borrowed.
    IDispatch* SpecificObject(Feature* feature);
    /// The sketch entity a reference names: segment `index` (10) or point `index` (11) of
    /// `sketch`; null when there is none (and for kind 9, which names the sketch's feature).
    kv::ComPtr<IDispatch> Resolve(Feature* sketch, const EntityRef& reference);
    /// Names a sketch, segment or point object of this document; false for anything else.
    bool Name(IDispatch* object, EntityRef* reference);

    /// Selects a sketch segment or point by its name and its sketch's ("Line1@Sketch3") under the
    /// type texts "SKETCHSEGMENT", "EXTSKETCHSEGMENT" (and "AXIS" for a line), "SKETCHPOINT" or
    /// "EXTSKETCHPOINT"; false (nothing written) when the name finds none.
    bool SelectByName(const std::wstring& name, const std::wstring& typeText, bool append, LONG mark,
                      VARIANT_BOOL* selected);

    /// A feature left the tree: the object behind it (and a sketch's segments and points) answers
    /// E_FAIL from now on, and it is no longer the open or the last closed sketch.
    void FeatureRemoved(Feature* feature);

    /// The open sketch (null when none).
    Feature* OpenSketch() const { return open_.Get(); }

    // ---- the document's calls ----
    HRESULT InsertSketch(VARIANT_BOOL update);
    HRESULT Insert3DSketch(VARIANT_BOOL update);
    HRESULT GetActiveSketch(LONG option, IDispatch** sketch);
    HRESULT GetActiveEditObject(IDispatch** object);
    HRESULT CreateLine(double x1, double y1, double z1, double x2, double y2, double z2,
                       ISketchSegment** segment);
    HRESULT CreateSpline(LONG count, const double* points, ISketchSegment** segment);
    HRESULT CreateCircle(double xc, double yc, double zc, double xp, double yp, double zp,
                         ISketchSegment** segment);
    HRESULT CreateArc(double xc, double yc, double zc, double x1, double y1, double z1, double x2, double y2,
                      double z2, SHORT direction, ISketchSegment** segment);
    HRESULT CreateEllipse(double xc, double yc, double zc, double xMajor, double yMajor, double zMajor,
                          double xMinor, double yMinor, double zMinor, ISketchSegment** segment);
    HRESULT CreatePoint(double x, double y, double z, ISketchPoint** point);
    HRESULT CleanUpSketch(LONG option, VARIANT_BOOL* done);
    HRESULT SetSketchNaming(BSTR name, LONG option1, LONG option2);
    HRESULT GetSketchManager(ISketchManager** manager);
    HRESULT GetCoordinateSystemTransformByName(BSTR name, VARIANT* transform);
    HRESULT IGetCoordinateSystemTransformByName(BSTR name, double* transform);
    HRESULT IGetPlacementRecordByName(BSTR name, double* record);
    HRESULT InsertCoordinateSystem(VARIANT_BOOL flipX, VARIANT_BOOL flipY, VARIANT_BOOL flipZ,
                                   VARIANT_BOOL* done);
    /// A reference axis along the first selected sketch line or straight edge.
    HRESULT InsertAxisFromSelection(VARIANT_BOOL* done);
    /// A planar surface feature ("PLANARSURFACE") holding a copy of the active sketch's profile;
    /// regenerates. 0 (and no feature) without an active 2D sketch with a closed profile.
    HRESULT InsertPlanarSurfaceFromSketch(VARIANT_BOOL* done);
    /// A reference plane ("RefPlane") through three points (9 values); null when they lie on one
    /// line. `option` is recorded.
    HRESULT InsertRefPlaneThroughPoints(const double* points, LONG option, IRefPlane** plane);
    /// A reference plane from the selected references (mark 0 first, mark 1 second): constraint
    /// 128 mid-plane between two parallel planar references, 4 coincident with one; null when the
    /// references do not fit the constraints.
    HRESULT InsertRefPlane(LONG constraint1, double value1, LONG constraint2, double value2, LONG constraint3,
                           double value3, IRefPlane** plane);

    /// Adds segments (model coordinates) to `feature`'s sketch when it is the open one; false
    /// otherwise. Answers the new segments' indices.
    bool Draw(Feature* feature, const std::vector<SketchSegmentData>& segments,
              std::vector<std::size_t>* added);

private:
    /// Opens a new sketch (on the selected plane or planar face, else on "Front Plane"); `implicit`
    /// when a drawing call opened it.
    bool Open(bool is3D, bool implicit);
    /// Closes the open sketch; one without geometry is deleted with its feature, and so is one a
    /// drawing call opened when `discardImplicit`.
    void Close(bool discardImplicit);
    /// Draws one segment into the open sketch (opening one first when none is), answering its object.
    HRESULT DrawOne(const char* method, SketchSegmentData segment, ISketchSegment** out);
    /// The plane record of the first selected plane or planar face; false when none is selected.
    bool SelectedPlane(std::array<double, 9>* record, LONG mark, bool anyMark) const;
    std::wstring FreeName(const std::wstring& stem) const;
    /// The 16 values of the named coordinate system; false when there is none.
    bool CoordinateSystem(BSTR name, std::vector<double>* values) const;
    template <class... A> HRESULT Log(const char* method, HRESULT result, const A&... args) const;

    Document* document_;
    SketchContextPtr context_;
    kv::ComPtr<Feature> open_;
    bool openImplicitly_ = false;
    kv::ComPtr<Feature> lastClosed_;
    kv::ComPtr<SketchManager> manager_;
    /// The object behind a feature, with the feature held so that its address stays its own.
    struct Entry {
        kv::ComPtr<IDispatch> object;
        SketchDetachable* detachable = nullptr;
        kv::ComPtr<Feature> feature;
    };
    std::map<Feature*, Entry> objects_;
};

} // namespace kv::host

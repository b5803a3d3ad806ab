// The wrapper of an open host part document.
#pragma once

#include <memory>
#include <vector>

#include "framework/docs/CKvModelDoc.h"
#include "frameworkbase/DNFpArray.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "platform/com/ComPtr.h"

class kvxPartEvents;
class dnBodyTriangles;
class dnTriangle;
struct ITessellation;

/// A host part: the model document wrapper plus the part's event hooks.
class CKvPartDoc : public CKvModelDoc {
public:
    explicit CKvPartDoc(IModelDoc* doc);
    ~CKvPartDoc() override;

    /// Stores the owner and starts listening to the part's events.
    void AttachToApp(CKvApp* app) override;
    /// Stops listening to the part's events.
    void DetachEvents();
    /// True when the part has neither solid nor sheet bodies, or the document is not a part.
    bool IsEmpty() const override;

    /// The part's feature of that name (a new reference), or null.
    IFeature* FindByName(CString name) const override;

    /// The first feature of the part's tree (a new reference), or null.
    IFeature* GetFirstFeature() const;
    /// The volume of a solid body in cubic metres; 0 for other bodies or none.
    static double GetBodyVolume(IBody2* body);
    /// The body's extents along x, y and z in metres; unchanged when the host gives no box.
    static void GetBodyBoxExtents(IBody2* body, double out[3]);
    /// Gives the body's faces the ids 1, 2, 3, … in the host's face order.
    static void NumberBodyFaces(IBody2* body);

    /// The face count of the part's bodies of `kind` (kv::host::kBodySolid or kBodySheet).
    int GetBodyFaceCount(int kind) const;
    int GetSolidFaceCount() const { return GetBodyFaceCount(0); }
    int GetSheetFaceCount() const { return GetBodyFaceCount(1); }
    /// The number of solid bodies.
    int GetEntityArrayCount() const;
    /// The number of sheet bodies.
    int GetSheetBodyCount() const;
    /// Appends the bodies of `kind` (a body type, or kv::host::kBodyAnyType), one reference each;
    /// true when `out` then holds two or more.
    bool CollectPartObjects(DNFpArray<IBody2*>& out, int kind, bool visibleOnly) const;
    /// Appends the solid bodies, then the sheet bodies; true when `out` holds at least one.
    bool CollectSolidAndSheetBodies(DNFpArray<IBody2*>& out) const;

    /// Appends the solid bodies, one reference each; true when `out` holds at least one.
    bool CollectPartEntities(DNFpArray<IBody2*>& out) const;
    /// The chord tolerance a fresh tessellation of the body starts with; -1.0 without a body or
    /// tessellation.
    static double GetTessellationValue(IBody2* body);

    /// Fills the body-face list with the faces of the solid bodies and the copy-face list with
    /// the same faces of a copy of each body; true when the host answered the bodies.
    bool CollectBodyFaces();
    /// Replace `out` with the pointers of the lists (no new references).
    void GetBodyFaceList(DNFpArray<IFace2*>& out) const;
    void GetCopyFaceList(DNFpArray<IFace2*>& out) const;
    /// Releases the faces of both lists and empties them.
    void ClearFaceLists();

    /// Gives every body its volume and every feature with faces the smallest volume of the bodies
    /// its faces lie on (every feature of a one-body part gets that body's volume). 1 when a
    /// feature was visited; a second call changes nothing and answers 1.
    int BuildFeatureValueMap();
    /// The smallest value among the bodies the feature's faces lie on; 0 without faces.
    double GetFeatureValue(IFeature* feature) const;
    /// Deletes both maps, releasing their keys.
    void ClearBodyMaps();
    /// The maps (each key holds one reference); null before BuildFeatureValueMap.
    CMap<IFeature*, IFeature*, double, double>* GetFeatureValueMap() const { return m_featureValues.get(); }
    CMap<IBody2*, IBody2*, double, double>* GetBodyValueMap() const { return m_bodyValues.get(); }

    /// Records the last feature that is not rolled back, walking from the end of the tree.
    void RecordRollbackPosition();
    /// Moves the host's rollback bar to just after the recorded feature (nothing when none).
    void RestoreRollbackPosition();
    /// The recorded feature name (owned by the wrapper), or null.
    BSTR GetSavedFeatureName() const { return m_savedFeatureName; }
    void ReleaseSavedFeatureName();

    /// The triangles of every face of `body`, in the body's face order, each with its unit
    /// normal turned as the thickness tools expect; null when the host cannot tessellate it.
    /// `tolerance` is the chord tolerance in metres; `second` is not used. Curved faces are also
    /// held to `kThicknessAngle` whatever the chord tolerance, and needle facets are refined: a
    /// thin curved wall on a large body keeps its thickness and its area. The caller owns the
    /// result.
    dnBodyTriangles* TessellateBody(IBody2* body, double tolerance, double second) const;
    /// The largest angle in radians between neighbouring mesh normals of TessellateBody: the
    /// facets of a wall of radius R and thickness t stand off the wall by at most
    /// R (1 - cos(angle / 2)), under 2 % of t for R up to 3 t.
    static constexpr double kThicknessAngle = 0.2;
    /// The face's nine appearance values from the first level that sets them (eighth value not
    /// 0): the face, its feature, its body, then the host's active part. `values` keeps its
    /// preset when no level answers.
    void GetFaceAppearance(IFace2* face, double values[9]) const;
    /// The triangle of one facet from its first three distinct vertices, or null.
    static dnTriangle* MakeFacetTriangle(ITessellation* tessellation, long facetId);

    /// Part event hooks; each answers 1 here and tools override them.
    virtual int OnPartEvent11();
    virtual int OnPartEvent12();
    virtual int OnPartEvent13();
    virtual int OnPartEvent14();
    virtual int OnPartEvent15();

private:
    std::unique_ptr<kvxPartEvents> m_sink;
    std::vector<kv::ComPtr<IFace2>> m_bodyFaces;
    /// Each face holds its copy body alive.
    std::vector<kv::ComPtr<IFace2>> m_copyFaces;
    BSTR m_savedFeatureName = nullptr;
    std::unique_ptr<CMap<IFeature*, IFeature*, double, double>> m_featureValues;
    std::unique_ptr<CMap<IBody2*, IBody2*, double, double>> m_bodyValues;
    /// The references the maps' keys stand for.
    std::vector<kv::ComPtr<IFeature>> m_featureKeys;
    std::vector<kv::ComPtr<IBody2>> m_bodyKeys;
};

// Face and body references that own the tessellation records of a face and of a body, and
// the grouping of a body's faces that lie on one cylinder, sphere or torus.
#pragma once

#include "MIL/KV/MDL/FRENTITYBASEREF.h"
#include "MIL/KV/MDL/FRTessFacet.h"
#include "MIL/KV/MDL/MilHostTypes.h"
#include "MIL/MilList.h"
#include "MIL/MilSurfaceKind.h"

#include <memory>

/// Analytic geometry of a face as the geometry pass records it.
struct fr_face_geom {
    int kind = MIL_SURFACE_UNDETERMINED; ///< mil_surface_kind
    int group = -1;                      ///< group number; -1 for none
    int filled = -1;                     ///< 1 once filled
    bool reversed = false;               ///< the face runs against its surface
    mil_vector axis = {-1.0, -1.0, -1.0};
    mil_vector point = {-1.0, -1.0, -1.0};
    double half_angle = 0.0;
    double radius = -1.0;
    double other_radius = -1.0;
};

/// A counted face reference owning the face's facets and its optional geometry record.
class FRFACEREF : public FRENTITYBASEREF<MilHostFace> {
public:
    FRFACEREF() = default;
    explicit FRFACEREF(MilHostFace* face) : FRENTITYBASEREF(face) {}
    FRFACEREF(const FRFACEREF&) = delete;
    /// Takes the other's face only; the facets and geometry stay with their owners.
    FRFACEREF& operator=(const FRFACEREF& other) {
        FRENTITYBASEREF::operator=(other);
        return *this;
    }
    /// Destroys every facet and the geometry record, then releases the face.
    ~FRFACEREF() override;

    /// Takes ownership of a non-null facet the reference does not hold yet.
    void AddFacet(FRTessFacet* facet);
    /// The facets (FRTessFacet pointers), still owned by the reference.
    const mil_list& GetFacets() const { return m_facets; }
    /// Appends every facet to list.
    void CollectFacets(mil_list* list) const;
    /// Appends each facet's non-null corner records to list unless already there.
    void CollectVertices(mil_list* list) const;
    fr_face_geom* GetGeometry() const { return m_geometry.get(); }
    /// Attaches a geometry record (owned from then on), replacing any earlier one.
    void SetGeometry(std::unique_ptr<fr_face_geom> geometry) { m_geometry = std::move(geometry); }

private:
    std::unique_ptr<fr_face_geom> m_geometry;
    mil_list m_facets;
};

/// A counted body reference owning the face references of the body.
class FRBODYREF : public FRENTITYBASEREF<MilHostBody> {
public:
    FRBODYREF() = default;
    explicit FRBODYREF(MilHostBody* body) : FRENTITYBASEREF(body) {}
    FRBODYREF(const FRBODYREF&) = delete;
    FRBODYREF& operator=(const FRBODYREF&) = delete;
    ~FRBODYREF() override;

    /// Destroys the current face references that faces does not hold again, then takes every
    /// non-null FRFACEREF of faces.
    void SetFaces(const mil_list& faces);
    /// Copies the face list; the references stay owned here.
    void GetFaces(mil_list* faces) const;
    /// Empties the list, destroying the references when destroy is set.
    void ClearFaces(bool destroy);
    /// The first face reference holding face, or null.
    FRFACEREF* FindFace(MilHostFace* face) const;
    /// Every corner record of every facet of every face, each once.
    void CollectVertices(mil_list* list) const;
    /// Gives every face reference a new geometry record filled from its face's surface.
    void ComputeFaceGeometry();
    /// Numbers the faces that lie on one torus, cylinder or sphere (tori first); *counter is
    /// raised for each new group.
    void GroupFaces(int* counter);

private:
    void DestroyFaces();
    mil_list m_faces;
};

/// Counted references to an edge and to a vertex.
typedef FRENTITYBASEREF<MilHostEdge> FREDGEREF;
typedef FRENTITYBASEREF<MilHostVertex> FRVERTEXREF;

/// Appends the corner records of a list of facets to out, each once; returns out's count.
int fr_collect_facet_vertices(const mil_list& facets, mil_list* out);

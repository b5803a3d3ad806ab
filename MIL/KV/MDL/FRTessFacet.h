// Triangles of a tessellated face: shared, counted corner records and the facets that hold them.
#pragma once

#include "MIL/KV/MDL/FRENTITYBASEREF.h"
#include "MIL/KV/MDL/MilHostTypes.h"
#include "MIL/MilVector.h"

#include <map>
#include <vector>

/// One triangle corner, shared by the facets of a face; freed when its last holder releases it.
class FRTessVertex {
public:
    /// A new record with count 0 and index 0.
    static FRTessVertex* Create(const mil_vector* position) { return new FRTessVertex(*position); }
    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    const mil_vector& GetPosition() const { return m_position; }
    int GetRefCount() const { return m_refs; }
    /// Returns the new count.
    int AddRef() { return ++m_refs; }
    /// Returns the new count; frees the record at 0 or below.
    int Release();

private:
    explicit FRTessVertex(const mil_vector& position) : m_position(position) {}
    ~FRTessVertex() = default;

    int m_refs = 0;
    int m_index = 0;
    mil_vector m_position;
};

/// A triangle with its normal, centre and id; counts once in each corner record it holds.
class FRTessFacet {
public:
    FRTessFacet() = default;
    /// Copies the id and shares the corners; the normal stays zero.
    FRTessFacet(const FRTessFacet& other);
    /// Copies the id and shares the corners; keeps its own normal.
    FRTessFacet& operator=(const FRTessFacet& other);
    virtual ~FRTessFacet();

    /// Takes the three records (null slots allowed) and recomputes the centre; a null array
    /// changes nothing.
    void SetVertices(FRTessVertex* const* vertices);
    /// The three records, not counted for the caller.
    void GetVertices(FRTessVertex** vertices) const;
    void SetNormal(const mil_vector* normal) { m_normal = *normal; }
    void SetNormal(double x, double y, double z) { m_normal = {x, y, z}; }
    const mil_vector& GetNormal() const { return m_normal; }
    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    void GetCentre(mil_vector* centre) const { *centre = m_centre; }
    /// Half the length of (corner 2 - corner 1) x (corner 3 - corner 1); 0 with a missing corner.
    double GetArea() const;

private:
    int m_id = 0;
    mil_vector m_normal = {0.0, 0.0, 0.0};
    FRTessVertex* m_vertices[3] = {nullptr, nullptr, nullptr};
    mil_vector m_centre = {0.0, 0.0, 0.0};
};

struct ITessellation;

/// A facet that also knows the face it belongs to.
class MILTessFacet : public FRTessFacet {
public:
    MILTessFacet() = default;
    explicit MILTessFacet(MilHostFace* face) : m_face(face) {}
    MilHostFace* GetFace() const { return m_face.GetPointer(); }

private:
    FRENTITYBASEREF<MilHostFace> m_face;
};

/// Facet `id` of a finished host tessellation of face, one corner per fin (the fin's first
/// vertex), corners shared through corners (tessellation vertex id to record) and the outward
/// unit normal (second - first) x (third - second).
MILTessFacet* mil_tess_facet_from_host(ITessellation* tessellation, IFace2* face, LONG id,
                                       std::map<LONG, FRTessVertex*>* corners);
/// The ids of the face's facets in a finished host tessellation (empty when it has none).
std::vector<LONG> mil_tess_face_facet_ids(ITessellation* tessellation, IFace2* face);
/// Sets the layer's tessellation settings: chord tolerance a, chord angle 0.166 a, surface
/// tolerance and angle b, and the first four map options on.
void mil_tess_configure(ITessellation* tessellation, double a, double b);

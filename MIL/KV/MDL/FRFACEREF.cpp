/*
 * Keeps the ownership tree of a tessellated body, in which the body reference deletes its face
 * references and each face reference deletes its facets, and sorts faces of equal shape into
 * numbered groups. Grouping needs two passes in order: ComputeFaceGeometry attaches a fresh record
 * to each face reference, then GroupFaces compares those records and writes group numbers into
 * them. Corner collection runs down the same tree and hands out uncounted pointers, which stay
 * good only while the facets holding the corners live.
 */
#include "MIL/KV/MDL/FRFACEREF.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilFaceQueries.h"

#include <cmath>
#include <vector>

namespace {

FRTessFacet* facet_of(void* element) {
    return static_cast<FRTessFacet*>(element);
}

FRFACEREF* face_of(void* element) {
    return static_cast<FRFACEREF*>(element);
}

bool close(double a, double b) {
    return std::fabs(a - b) < mil_pos_tol;
}

// The other face's point lies on the line through this face's point along this face's axis.
bool on_axis_line(const fr_face_geom& g, const fr_face_geom& other) {
    mil_vector dir = g.axis, foot;
    // With the axis along z through the origin, (0, 0, 5) projects onto itself and passes, while
    // (1, 0, 5) projects to (0, 0, 5) and fails.
    mil_vector_project_to_line(&other.point, &foot, &g.point, &dir);
    return mil_vector_is_equal(&foot, &other.point);
}

bool same_point(const mil_vector& a, const mil_vector& b) {
    return close(a.x, b.x) && close(a.y, b.y) && close(a.z, b.z);
}

// Both faces must have a geometry record; GroupFaces ensures this when it builds its set.
bool matches(int kind, FRFACEREF* a, FRFACEREF* b) {
    const fr_face_geom& ga = *a->GetGeometry();
    const fr_face_geom& gb = *b->GetGeometry();
    // Spheres are settled first because ComputeFaceGeometry gives them no axis to compare.
    if (kind == MIL_SURFACE_SPHERE)
        return close(ga.radius, gb.radius) && same_point(ga.point, gb.point);
    if (mil_vector_parallel_sense(&ga.axis, &gb.axis) == 0 || !close(ga.radius, gb.radius))
        return false;
    if (kind == MIL_SURFACE_TORUS && !close(ga.other_radius, gb.other_radius))
        return false;
    return on_axis_line(ga, gb) &&
           mil_faces_same_geometry(MDLFace(a->GetPointer()), MDLFace(b->GetPointer()));
}

} // namespace

FRFACEREF::~FRFACEREF() {
    for (void* element : m_facets)
        delete facet_of(element);
    m_facets.RemoveAll();
}

void FRFACEREF::AddFacet(FRTessFacet* facet) {
    if (facet)
        m_facets.AddUnique(facet);
}

void FRFACEREF::CollectFacets(mil_list* list) const {
    list->AddAll(m_facets);
}

void FRFACEREF::CollectVertices(mil_list* list) const {
    fr_collect_facet_vertices(m_facets, list);
}

FRBODYREF::~FRBODYREF() {
    DestroyFaces();
}

void FRBODYREF::DestroyFaces() {
    for (void* element : m_faces)
        delete face_of(element);
    m_faces.RemoveAll();
}

void FRBODYREF::SetFaces(const mil_list& faces) {
    if (&faces == &m_faces)
        return;
    // References handed back in the new list (a list from GetFaces, say) stay alive.
    mil_list incoming(faces);
    for (void* element : m_faces)
        if (!incoming.Find(element))
            delete face_of(element);
    m_faces.RemoveAll();
    // Entries are stored without a duplicate check and later deleted one by one, so faces must
    // name a reference only once.
    for (void* element : faces)
        if (element)
            m_faces.Add(element);
}

void FRBODYREF::GetFaces(mil_list* faces) const {
    *faces = m_faces;
}

// Without destroy the references live on, and the caller must already have their pointers, from
// GetFaces for instance, to delete them later.
void FRBODYREF::ClearFaces(bool destroy) {
    if (destroy)
        DestroyFaces();
    m_faces.RemoveAll();
}

FRFACEREF* FRBODYREF::FindFace(MilHostFace* face) const {
    for (void* element : m_faces)
        if (face_of(element)->GetPointer() == face)
            return face_of(element);
    return nullptr;
}

void FRBODYREF::CollectVertices(mil_list* list) const {
    for (void* element : m_faces)
        face_of(element)->CollectVertices(list);
}

void FRBODYREF::ComputeFaceGeometry() {
    for (void* element : m_faces) {
        FRFACEREF* face_ref = face_of(element);
        auto geometry = std::make_unique<fr_face_geom>();
        fr_face_geom& g = *geometry;
        // The record lives on the heap, so g stays valid after ownership moves to the face
        // reference. Its group starts at -1 again, which drops numbers from an earlier grouping.
        face_ref->SetGeometry(std::move(geometry));
        const MDLFace face(face_ref->GetPointer());
        const MDLSurface surface = face.GetSurface().value;
        surface.GetType(&g.kind);
        g.reversed = !face.GetSense().value;
        g.filled = 1;
        if (g.kind == MIL_SURFACE_CONE) {
            mil_vector origin = g.point, axis = g.axis;
            double radius = g.radius;
            surface.GetConeParams(&origin, &radius, &g.half_angle, &axis);
            // Only a cylinder keeps its axis line and radius: cones take no part in grouping.
            if (std::fabs(g.half_angle) < mil_pos_tol) {
                g.radius = radius;
                g.point = origin;
                g.axis = axis;
            }
        } else if (g.kind == MIL_SURFACE_SPHERE) {
            surface.GetSphereParams(&g.point, &g.radius);
        } else if (g.kind == MIL_SURFACE_TORUS) {
            surface.GetTorusParams(&g.point, &g.other_radius, &g.radius, &g.axis);
        }
    }
}

void FRBODYREF::GroupFaces(int* counter) {
    // In the order the sets are numbered: tori, cylinders, spheres.
    for (int kind : {MIL_SURFACE_TORUS, MIL_SURFACE_CONE, MIL_SURFACE_SPHERE}) {
        std::vector<FRFACEREF*> set;
        for (void* element : m_faces)
            if (face_of(element)->GetGeometry() && face_of(element)->GetGeometry()->kind == kind)
                set.push_back(face_of(element));
        if (set.size() < 2)
            continue;
        for (size_t i = 0; i < set.size(); ++i) {
            fr_face_geom& gi = *set[i]->GetGeometry();
            if (gi.group != -1)
                continue;
            // With the counter at 0 and faces A, B, C of which only A and C match, A and C get 1
            // and B gets 2.
            gi.group = ++*counter;
            // Faces before i already have a number, so only later ones are compared, and only with
            // face i, not with the group's other members.
            for (size_t j = i + 1; j < set.size(); ++j) {
                fr_face_geom& gj = *set[j]->GetGeometry();
                if (gj.group == -1 && matches(kind, set[i], set[j]))
                    gj.group = gi.group;
            }
        }
    }
}

int fr_collect_facet_vertices(const mil_list& facets, mil_list* out) {
    for (void* element : facets) {
        FRTessVertex* corners[3];
        facet_of(element)->GetVertices(corners);
        for (FRTessVertex* corner : corners)
            if (corner)
                out->AddUnique(corner);
    }
    // The count includes entries that out held on entry.
    return out->GetCount();
}

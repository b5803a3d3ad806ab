#include "MIL/KV/MDL/FRFACEREF.h"
#include "MIL/KV/MDL/FRTessFacet.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The reference count of a host object, read without changing it.
ULONG Refs(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// Corner records with a guard reference held by the test, so their counts can be read after
// the facets let go.
struct Corners {
    explicit Corners(std::initializer_list<mil_vector> points) {
        for (const auto& p : points) {
            FRTessVertex* v = FRTessVertex::Create(&p);
            v->AddRef();
            records.push_back(v);
        }
    }
    ~Corners() {
        for (FRTessVertex* v : records)
            v->Release();
    }
    std::vector<FRTessVertex*> records;
};

} // namespace

TEST(FRTessFacet, SharedCornersAreCountedOncePerFacet) {
    Corners c({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {2, 2, 0}});
    auto* first = new FRTessFacet;
    auto* second = new FRTessFacet;
    FRTessVertex* a[3] = {c.records[0], c.records[1], c.records[2]};
    FRTessVertex* b[3] = {c.records[1], c.records[3], c.records[2]};
    first->SetVertices(a);
    second->SetVertices(b);
    EXPECT_EQ(c.records[1]->GetRefCount(), 3); // the guard and two facets
    EXPECT_DOUBLE_EQ(first->GetArea(), 2.0);
    mil_vector centre;
    first->GetCentre(&centre);
    EXPECT_DOUBLE_EQ(centre.x, 2.0 * 0.3333333333333333);
    EXPECT_DOUBLE_EQ(centre.y, 2.0 * 0.3333333333333333);

    first->SetVertices(a); // the same records again: counts unchanged
    EXPECT_EQ(c.records[0]->GetRefCount(), 2);
    FRTessVertex* rotated[3] = {c.records[2], c.records[0], c.records[1]};
    first->SetVertices(rotated); // records moving between slots survive
    EXPECT_EQ(c.records[0]->GetRefCount(), 2);
    first->SetVertices(nullptr);
    EXPECT_EQ(c.records[0]->GetRefCount(), 2);

    delete first;
    EXPECT_EQ(c.records[1]->GetRefCount(), 2);
    delete second;
    EXPECT_EQ(c.records[1]->GetRefCount(), 1);
}

TEST(FRTessFacet, CopiesShareCornersAndKeepTheirOwnNormal) {
    Corners c({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    FRTessFacet source;
    FRTessVertex* v[3] = {c.records[0], c.records[1], nullptr};
    source.SetVertices(v);
    source.SetId(7);
    source.SetNormal(0, 0, 1);
    EXPECT_EQ(source.GetArea(), 0.0); // a missing corner has no area

    FRTessFacet copy(source);
    EXPECT_EQ(copy.GetId(), 7);
    EXPECT_EQ(copy.GetNormal().z, 0.0);
    EXPECT_EQ(c.records[0]->GetRefCount(), 3);

    FRTessFacet assigned;
    assigned.SetNormal(1, 0, 0);
    assigned = source;
    EXPECT_EQ(assigned.GetNormal().x, 1.0);
    EXPECT_EQ(c.records[1]->GetRefCount(), 4);
    assigned = assigned;
    EXPECT_EQ(c.records[1]->GetRefCount(), 4);
}

TEST(FRFACEREF, ReferencesOwnTheirFacetsAndCountTheirEntity) {
    const MDLBody block = mdl_test::Block();
    const MDLFace first_face = block.GetFirstFace().value;
    IFace2* face = first_face.Get();
    IBody2* body = block.Get();
    const MDLFace other_face = first_face.GetNext().value;
    const ULONG face_refs = Refs(face), body_refs = Refs(body);
    Corners c({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    {
        auto* ref = new FRFACEREF(face);
        FRTessVertex* v[3] = {c.records[0], c.records[1], c.records[2]};
        auto* facet = new MILTessFacet(face);
        facet->SetVertices(v);
        ref->AddFacet(facet);
        ref->AddFacet(facet); // held once
        ref->AddFacet(nullptr);
        EXPECT_EQ(ref->GetFacets().GetCount(), 1);
        EXPECT_EQ(Refs(face), face_refs + 2);

        FRFACEREF same(face);
        EXPECT_TRUE(same == *ref);
        same = same;
        EXPECT_EQ(Refs(face), face_refs + 3);

        FRBODYREF bref(body);
        mil_list faces;
        faces.Add(ref);
        faces.Add(nullptr);
        bref.SetFaces(faces);
        mil_list held;
        bref.GetFaces(&held);
        EXPECT_EQ(held.GetCount(), 1);
        EXPECT_EQ(bref.FindFace(face), ref);
        EXPECT_EQ(bref.FindFace(other_face.Get()), nullptr);
        bref.SetFaces(held); // handing its own faces back keeps them alive
        EXPECT_EQ(bref.FindFace(face), ref);
        mil_list corners;
        bref.CollectVertices(&corners);
        EXPECT_EQ(corners.GetCount(), 3);
        EXPECT_EQ(Refs(body), body_refs + 1);
    }
    EXPECT_EQ(Refs(face), face_refs);
    EXPECT_EQ(Refs(body), body_refs);
    EXPECT_EQ(c.records[0]->GetRefCount(), 1);
}

namespace {

FRFACEREF* GeometryFace(int kind, mil_vector point, mil_vector axis, double radius, double other = -1.0) {
    auto* ref = new FRFACEREF;
    auto g = std::make_unique<fr_face_geom>();
    g->kind = kind;
    g->point = point;
    g->axis = axis;
    g->radius = radius;
    g->other_radius = other;
    g->filled = 1;
    ref->SetGeometry(std::move(g));
    return ref;
}

} // namespace

TEST(FRBODYREF, FacesOnOneSurfaceShareAGroup) {
    FRBODYREF body;
    mil_list faces;
    // Cylinder records whose faces the same-surface test cannot read (none are held) stay apart
    // even where their records agree; spheres are matched by their records alone.
    faces.Add(GeometryFace(1, {0, 0, 0}, {0, 0, 1}, 2));
    faces.Add(GeometryFace(1, {0, 0, 5}, {0, 0, -1}, 2));
    faces.Add(GeometryFace(1, {0, 0, -4}, {0, 0, 1}, 2));
    faces.Add(GeometryFace(1, {0, 0, 0}, {0, 0, 1}, 3));
    faces.Add(GeometryFace(2, {1, 1, 1}, {0, 0, 0}, 4));
    faces.Add(GeometryFace(2, {1, 1, 1.00005}, {0, 0, 0}, 4));
    faces.Add(GeometryFace(3, {0, 0, 0}, {0, 0, 1}, 1, 5));
    faces.Add(new FRFACEREF); // no geometry record: takes no part
    body.SetFaces(faces);
    int counter = 10;
    body.GroupFaces(&counter);
    auto group = [&](int i) { return static_cast<FRFACEREF*>(faces.GetAt(i))->GetGeometry()->group; };
    EXPECT_EQ(counter, 15);
    EXPECT_EQ(group(0), 11);
    EXPECT_EQ(group(1), 12);
    EXPECT_EQ(group(2), 13);
    EXPECT_EQ(group(3), 14);
    EXPECT_EQ(group(4), 15);
    EXPECT_EQ(group(5), 15);
    EXPECT_EQ(group(6), -1); // a single torus forms no group
}

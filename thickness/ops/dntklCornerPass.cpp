// The corner pass after a sphere run, and the surface refinement entry points with their facet checks.
#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklSession.h"
#include "thickness/section/dnmshTriangulation2d.h"

#include <cmath>
#include <unordered_set>
#include <vector>

namespace {

// A null handle and a handle to a null session both come back as null, so callers need only one
// test.
dntklSession* SessionOf(dntklSession** handle) {
    return handle ? *handle : nullptr;
}

int FaceIdOf(const dntklLibFacet* facet) {
    return facet->GetLibFace()->GetId();
}

/// A facet's centre and normal as the pass saved them before bending the normal.
struct SavedFrame {
    double Centre[3];
    double Normal[3];
    double Value;
    dntklLibFacet* Opposite;

    // Has to be built before Remeasure, which changes the frame and the value of the facet.
    explicit SavedFrame(dntklLibFacet& facet) : Value(facet.GetValue()), Opposite(facet.GetOppositeFacet()) {
        facet.GetCentroid(Centre);
        facet.GetNormal(Normal);
    }
    // Asks from the saved centre and normal, so the answer does not depend on how f is bent at the
    // time.
    bool FacesAcross(const dntklLibFacet& other) const {
        double c[3];
        other.GetCentroid(c);
        return dntkl::NormalsConverge(Centre, Normal, c, other.Normal()) != 0;
    }
};

/// Records where the bent measurement of f was taken, for the facet with the id.
void AddRecord(dntklLibBody& body, const dntklLibFacet& f, int facetId) {
    // Reads the centre and normal f has at the moment of the call, so it must run before SetFrame
    // puts the saved frame back. The id may belong to another facet that takes over f's value.
    dntklCornerRecord record;
    f.GetCentroid(record.Point);
    f.GetNormal(record.Normal);
    record.FacetId = facetId;
    body.AddCornerRecord(record);
}

class CornerPass {
public:
    CornerPass(dntklSession** handle, dntklOperationParams* params) : m_handle(handle), m_params(params) {}

    void Visit(dntklLibBody& body, dntklLibFacet& f) {
        // Flags set during earlier visits count here: a facet already used as a neighbour in
        // another facet's step is not visited itself, so the outcome depends on the order of the
        // facets.
        if (f.GetCornerFlag() || !f.IsFaceBoundary() || f.GetValue() < 0.0)
            return;
        // A value without the facet it was measured against gives no wall to bend towards.
        const dntklLibFacet* h = f.GetOppositeFacet();
        if (!h || FaceIdOf(h) == FaceIdOf(&f) || f.TouchesFace(h->GetFace()))
            return;
        // EdgeStep flags f as soon as it tries a neighbour, even when the wall turns out no
        // thinner, so the vertex step runs only if no edge neighbour qualified.
        EdgeStep(body, f);
        if (!f.GetCornerFlag())
            VertexStep(body, f);
    }

private:
    /// Re-measures f with its normal bent towards the other facet; the new value.
    double Remeasure(dntklLibFacet& f, const dntklLibFacet& other, int acrossEdge) {
        // Leaves f with the bent frame and the new value. The caller adds its records first, puts
        // the frame back with SetFrame, and calls Restore when the new value is not kept.
        f.SetCornerFrame(&other, acrossEdge);
        dntklSphereThicknessOp(m_handle, &f, m_params);
        return f.GetValue();
    }

    // Does not touch the frame, since that goes back whether or not the new value is kept.
    static void Restore(dntklLibFacet& f, const SavedFrame& saved) {
        f.SetOppositeFacet(saved.Opposite);
        f.SetValue(saved.Value);
    }

    void EdgeStep(dntklLibBody& body, dntklLibFacet& f) {
        f.ComputeNeighbours();
        const SavedFrame saved(f);
        for (int i = 0; i < 3; ++i) {
            dntklLibFacet* s = f.GetNeighbour(i);
            if (!s || FaceIdOf(s) == FaceIdOf(&f) || saved.FacesAcross(*s))
                continue;
            s->SetCornerFlag(1);
            f.SetCornerFlag(1);
            const double value = Remeasure(f, *s, 1);
            // The new value must be thinner than the one saved before the step, and a result of 0
            // or less is not taken as a thinner wall.
            if (saved.Value > value && value > 0.0) {
                AddRecord(body, f, f.GetId());
                f.SetCornerRecordFlag(1);
                // The neighbour takes the value only if that lowers its own. When f drops from 5
                // to 3, a neighbour at 4 becomes 3, while one at 2 keeps its value and gets no
                // record.
                if (value < s->GetValue()) {
                    AddRecord(body, f, s->GetId());
                    s->SetCornerRecordFlag(1);
                    s->SetValue(value);
                    s->SetOppositeFacet(f.GetOppositeFacet());
                }
            } else {
                Restore(f, saved);
            }
            // The next neighbour has to bend the original normal, not one already bent towards
            // this neighbour.
            f.SetFrame(saved.Centre, saved.Normal);
        }
    }

    /// Whether the vertex step leaves the facet alone: on f's face, next to it, or facing f.
    static bool Excluded(const dntklLibFacet& g, const dntklLibFacet& f, const SavedFrame& saved) {
        // f itself drops out of its own neighbour list by the first test, being on its own face.
        return FaceIdOf(&g) == FaceIdOf(&f) || g.SharesFaceWith(f.GetLibFace()) || saved.FacesAcross(g);
    }

    // Unlike EdgeStep, this stops at the first neighbour that gives a thinner value and offers
    // that value to the rest of the list at once. A neighbour that gives none is undone before the
    // next is tried.
    void VertexStep(dntklLibBody& body, dntklLibFacet& f) {
        dntklPtrList<dntklLibFacet> around;
        f.CollectVertexNeighbours(around);
        const std::vector<dntklLibFacet*> list(around.begin(), around.end());
        const SavedFrame saved(f);
        for (size_t k = 0; k < list.size(); ++k) {
            dntklLibFacet& g = *list[k];
            if (g.GetCornerFlag() || Excluded(g, f, saved))
                continue;
            g.SetCornerFlag(1);
            f.SetCornerFlag(1);
            const double value = Remeasure(f, g, 0);
            if (saved.Value > value && value > 0.0) {
                AddRecord(body, f, f.GetId());
                f.SetCornerRecordFlag(1);
                // A facet listed more than once is handled once, so it gets no second record.
                std::unordered_set<const dntklLibFacet*> seen;
                // Starts at k so that g itself is offered the value. Facets flagged earlier are
                // not skipped here, as they are in the outer loop.
                for (size_t j = k; j < list.size(); ++j) {
                    dntklLibFacet& other = *list[j];
                    if (!seen.insert(&other).second || Excluded(other, f, saved))
                        continue;
                    other.SetCornerFlag(1);
                    if (value < other.GetValue()) {
                        AddRecord(body, f, other.GetId());
                        other.SetCornerRecordFlag(1);
                        other.SetValue(value);
                        other.SetOppositeFacet(f.GetOppositeFacet());
                    }
                }
                // Comes after the inner loop because each record in it reads the bent frame of f.
                f.SetFrame(saved.Centre, saved.Normal);
                return;
            }
            Restore(f, saved);
            f.SetFrame(saved.Centre, saved.Normal);
        }
    }

    dntklSession** m_handle;
    dntklOperationParams* m_params;
};

/// Meshes every facet of the body again in its own plane so that no edge is longer than the length.
void RefineBody(dntklLibBody& body, double length, std::unordered_set<const dntklLibFacet*>& removed) {
    for (int f = 0; f < body.GetFaceCount(); ++f)
        body.GetFace(f)->SetSelected(1);
    // The ids given from here on are provisional: c starts again with each face, and RefineAll
    // numbers all facets anew at the end.
    const int base = body.GetTotalFacetCount();
    for (int faceIndex = 0; faceIndex < body.GetFaceCount(); ++faceIndex) {
        dntklLibFace* face = body.GetFace(faceIndex);
        const int facetCount = face->GetFacetCount();
        // k is the place of the next old facet. It moves on only past a facet that is kept,
        // because a removed one is expected to let the next old facet slide into its place, with
        // new facets added behind.
        int c = 0, k = 0;
        // The count was taken before any facet was made, so the new facets are not refined again.
        for (int round = 0; round < facetCount; ++round) {
            dntklLibFacet* f = face->GetFacet(k);
            double n[3];
            f->GetNormal(n);
            dntklLibVertex* const* corners = f->GetLibVertices();
            dntklPlaneFrame frame;
            // With the first corner as origin and the facet's normal as axis, the corners lie in
            // the plane and their third coordinate can be dropped.
            frame.SetFromNormal(n, corners[0]->Position());
            double flat[6];
            for (int i = 0; i < 3; ++i) {
                double p[3];
                frame.ToPlane(corners[i]->Position(), p);
                flat[2 * i] = p[0];
                flat[2 * i + 1] = p[1];
            }
            dnmshTriangleSubdivision subdivision;
            subdivision.AddOuterLoop(flat, 3);
            subdivision.Generate(0.1, length, 1);
            const auto& triangles = subdivision.GetTriangles();
            // A facet that yields no triangles stays as it is.
            if (triangles.empty()) {
                ++k;
                ++c;
                continue;
            }
            int made = 0;
            for (const dnmshTriangle2d* triangle : triangles) {
                dntklLibVertex* v[3];
                for (int i = 0; i < 3; ++i) {
                    double p[3];
                    frame.ToWorld(triangle->V[i]->X, triangle->V[i]->Y, p);
                    v[i] = body.AddVertex(p[0], p[1], p[2], body.GetUserData());
                }
                dntklLibFacet* facet =
                    face->CreateFacet(v[0], v[1], v[2], base + c + made, face->GetUserData());
                // Counted even when CreateFacet gives nothing, so that the ids keep in step with
                // c, which grows by the full number of triangles.
                ++made;
                if (!facet)
                    continue;
                // The pieces take the normal of the facet they replace, copied into n before that
                // facet is removed.
                facet->SetNormal(n);
                dntkl3DEdge* edges[3];
                for (int i = 0; i < 3; ++i) {
                    int found = 0;
                    edges[i] = v[i]->FindOrAddEdge(v[(i + 1) % 3], found);
                    // An edge reported as found is not handed to the body again, as happens with a
                    // side shared by two triangles.
                    if (!found)
                        body.AddEdge(edges[i]);
                }
                facet->SetEdges(edges[0], edges[1], edges[2]);
            }
            // Noted before the removal. RefineAll later only compares the pointer and does not
            // read through it.
            removed.insert(f);
            face->RemoveFacet(f);
            c += static_cast<int>(triangles.size());
        }
    }
    body.BuildConnectivity();
}

/// Refines every body with the length the callback gives it, then drops links to replaced facets.
template <typename LengthOf> int RefineAll(dntklSession** handle, LengthOf lengthOf) {
    dntklSession* session = SessionOf(handle);
    if (!session)
        return 1;
    // Gathered over all bodies before any link is checked, so a link into another body is caught
    // as well.
    std::unordered_set<const dntklLibFacet*> removed;
    for (const auto& body : session->Bodies)
        RefineBody(*body, lengthOf(*body), removed);
    // A facet measured against a facet that refinement replaced would keep a link to a freed facet.
    for (const auto& body : session->Bodies)
        for (int f = 0; f < body->GetFaceCount(); ++f)
            for (int i = 0; i < body->GetFace(f)->GetFacetCount(); ++i) {
                dntklLibFacet* facet = body->GetFace(f)->GetFacet(i);
                if (removed.count(facet->GetOppositeFacet()))
                    facet->SetOppositeFacet(static_cast<dntklLibFacet*>(nullptr));
            }
    return dntklRenumberFacets(handle);
}

} // namespace

int dntklResolveCorners(dntklSession** handle, dntklOperationParams* params) {
    dntklSession* session = SessionOf(handle);
    if (!session)
        return 0;
    // Declared here because the pass keeps only a pointer, and the defaults must outlive the loops
    // below.
    dntklOperationParams defaults;
    CornerPass pass(handle, params ? params : &defaults);
    for (const auto& body : session->Bodies)
        for (int f = 0; f < body->GetFaceCount(); ++f) {
            dntklLibFace* face = body->GetFace(f);
            for (int i = 0; i < face->GetFacetCount(); ++i)
                pass.Visit(*body, *face->GetFacet(i));
        }
    // The answer is the number of bodies gone through, not the number of facets changed.
    return static_cast<int>(session->Bodies.size());
}

int dntklRefineByLength(dntklSession** handle, double length) {
    return RefineAll(handle, [length](const dntklLibBody&) { return length; });
}

int dntklRefineByPercent(dntklSession** handle, double percent) {
    // The length is worked out per body, before that body is refined. A box of 30 by 40 by 120 has
    // a diagonal of 130, so 10 percent gives edges of at most 13.
    return RefineAll(handle, [percent](const dntklLibBody& body) {
        double box[6];
        body.GetBox(box);
        const double diagonal[3] = {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
        return dntkl::VectorLength(diagonal) * percent / 100.0;
    });
}

int dntklRenumberFacets(dntklSession** handle) {
    dntklSession* session = SessionOf(handle);
    if (!session)
        return 1;
    // Numbering runs on across faces and bodies: after a body of 12 facets the next one starts at
    // 12. Corner records hold facet ids and are not updated here, so renumbering after the corner
    // pass leaves them with the old numbers.
    int id = 0;
    for (const auto& body : session->Bodies)
        for (int f = 0; f < body->GetFaceCount(); ++f)
            for (int i = 0; i < body->GetFace(f)->GetFacetCount(); ++i)
                body->GetFace(f)->GetFacet(i)->SetId(id++);
    return 1;
}

int dntklCountLongEdgeFacets(dntklSession** handle, double length) {
    dntklSession* session = SessionOf(handle);
    if (!session)
        return 0;
    int count = 0;
    for (const auto& body : session->Bodies)
        for (int f = 0; f < body->GetFaceCount(); ++f)
            for (int i = 0; i < body->GetFace(f)->GetFacetCount(); ++i) {
                dntklLibVertex* const* v = body->GetFace(f)->GetFacet(i)->GetLibVertices();
                bool longEdge = false;
                // A facet counts once however many of its edges are too long. The margin absorbs
                // rounding: for length 2, an edge of 2.0004 passes and one of 2.0006 counts.
                for (int e = 0; e < 3; ++e)
                    longEdge = longEdge || dntkl::PointDistance(v[e]->Position(),
                                                                v[(e + 1) % 3]->Position()) > length + 5e-4;
                count += longEdge;
            }
    return count;
}

// The search for symmetry planes of a solid: planes through the centre of mass square to the
// principal axes of inertia, accepted when they cut the body into two halves that are mirror
// images by their mass properties, then searched again on one half, level by level.
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/MilVector.h"
#include "platform/com/ComPtr.h"

#include <memory>

struct IDocExtension;
struct IModelDoc2;

/// The two normals a search remembers, so that a further level tries other axes first.
struct dnsckSearchNormals {
    mil_vector last{0, 0, 0};
    mil_vector previous{0, 0, 0};
};

/// One found plane and the halves it makes. Owns the node found on its first half (`next`).
struct dnsckPlaneSearchNode {
    dnsckPlaneSearchNode(dnsckPlaneSearchNode* parent, const MDLBody& firstHalf, const MDLBody& secondHalf,
                         int level, const mil_vector& point, const mil_vector& normal);

    int level;
    std::unique_ptr<dnsckPlaneSearchNode> next;
    dnsckPlaneSearchNode* parent;
    MDLBody firstHalf;
    MDLBody secondHalf;
    mil_vector normal;
    mil_vector point;
};

/// One plane search on a part: the document asked for mass properties, the normals it
/// remembers and the chain of planes found, level by level, which it owns.
class dnsckPlaneSearch {
public:
    /// The levels a search goes down to: the plane found on the body and two on its halves.
    static constexpr int kLevels = 3;

    dnsckPlaneSearch() = default;
    dnsckPlaneSearch(IDocExtension* document, int levelLimit) { Restart(document, levelLimit); }
    dnsckPlaneSearch(const dnsckPlaneSearch&) = delete;
    dnsckPlaneSearch& operator=(const dnsckPlaneSearch&) = delete;

    /// A new search on `document` (not counted) down to `levelLimit` levels; the normals are
    /// forgotten, the chain found so far is kept until a new one starts.
    void Restart(IDocExtension* document, int levelLimit);
    /// 1 when a plane square to a principal axis of `body` divides it into mirror halves, which go
    /// to `first` and `second` (new copies) with the plane's point and normal; 0 otherwise.
    int FindSymmetryPlane(const MDLBody& body, MDLBody* first, MDLBody* second, mil_vector* point,
                          mil_vector* normal);
    /// Replaces the chain by the plane found on the body and, below the level limit, the planes
    /// found on each level's first half; the chain's head.
    dnsckPlaneSearchNode* Start(const MDLBody& firstHalf, const MDLBody& secondHalf, const mil_vector& point,
                                const mil_vector& normal);
    /// The first plane found; null when there is none.
    dnsckPlaneSearchNode* Head() const { return m_head.get(); }
    /// Lets the chain go.
    void Clear() { m_head.reset(); }
    /// Shows in `model` the second half of each level and the first half of the last one.
    void ShowHalves(IModelDoc2* model) const;
    /// Takes the shown halves away; with `create`, makes the planes of the levels up to the one
    /// whose half is `candidate` as reference planes and answers that half; else null.
    kv::ComPtr<IBody2> TakeHalvesAway(IModelDoc2* model, IBody2* candidate, bool create) const;

private:
    /// Searches the node's first half for the next level's plane.
    void SearchBelow(dnsckPlaneSearchNode& node);

    int m_levelLimit = 1;
    IDocExtension* m_document = nullptr; ///< not counted
    dnsckSearchNormals m_normals;
    std::unique_ptr<dnsckPlaneSearchNode> m_head;
};

/// 1 when the plane through `point` with `normal` cuts `body` into exactly two pieces whose mass
/// properties match once one is mirrored; the pieces then go to `first` and `second`.
int TestSymmetryPlane(const MDLBody& body, const mil_vector& normal, const mil_vector& point, MDLBody* first,
                      MDLBody* second);
/// Rotates the axes so that the one pointing along `v` goes last.
void OrderAxesAfter(const mil_vector& v, mil_vector* a0, mil_vector* a1, mil_vector* a2);
void RememberPlaneNormal(dnsckSearchNormals* normals, const mil_vector& normal);
/// 0 the last remembered normal, 1 the one before; zero when none.
mil_vector GetRememberedNormal(const dnsckSearchNormals* normals, int which);
/// `count` points at `radius` around `centre` in the plane square to `normal`, evenly apart.
void dnsckCirclePoints(int count, double radius, const double* normal, const double* centre,
                       double (*points)[3]);

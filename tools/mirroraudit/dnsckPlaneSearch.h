// The search for symmetry planes of a solid: planes through the centre of mass square to the
// principal axes of inertia, accepted when they cut the body into two halves that are mirror
// images by their mass properties, then searched again on one half, level by level.
#pragma once

#include "MIL/KV/MDL/MDLBody.h"
#include "MIL/MilVector.h"

struct IDocExtension;

/// The two normals a search remembers, so that a further level tries other axes first.
struct dnsckSearchNormals {
    mil_vector last{0, 0, 0};
    mil_vector previous{0, 0, 0};
};

/// One found plane and the halves it makes. Owns the node found on its first half (`next`).
struct dnsckPlaneSearchNode {
    /// Stores the plane and, below the level limit, searches `firstHalf` for the next plane.
    dnsckPlaneSearchNode(dnsckPlaneSearchNode* parent, const MDLBody& firstHalf, const MDLBody& secondHalf,
                         int level, const mil_vector& point, const mil_vector& normal);
    ~dnsckPlaneSearchNode();
    dnsckPlaneSearchNode(const dnsckPlaneSearchNode&) = delete;
    dnsckPlaneSearchNode& operator=(const dnsckPlaneSearchNode&) = delete;

    int level;
    dnsckPlaneSearchNode* next = nullptr;
    dnsckPlaneSearchNode* parent;
    MDLBody firstHalf;
    MDLBody secondHalf;
    mil_vector normal;
    mil_vector point;
};

/// What the page sets before a search; the chain head is the page's to walk and delete.
struct dnsckPlaneSearchState {
    int levelLimit = 1;
    IDocExtension* document = nullptr; ///< not counted
    dnsckSearchNormals* normals = nullptr;
    dnsckPlaneSearchNode* head = nullptr;
};
extern dnsckPlaneSearchState g_dnsckPlaneSearch;

/// 1 when a plane square to a principal axis of `body` divides it into mirror halves, which go
/// to `first` and `second` (new copies) with the plane's point and normal; 0 otherwise.
int FindSymmetryPlane(IDocExtension* document, const MDLBody& body, MDLBody* first, MDLBody* second,
                      mil_vector* point, mil_vector* normal);
/// 1 when the plane through `point` with `normal` cuts `body` into exactly two pieces whose mass
/// properties match once one is mirrored; the pieces then go to `first` and `second`.
int TestSymmetryPlane(const MDLBody& body, const mil_vector& normal, const mil_vector& point, MDLBody* first,
                      MDLBody* second);
/// Rotates the axes so that the one pointing along `v` goes last.
void OrderAxesAfter(const mil_vector& v, mil_vector* a0, mil_vector* a1, mil_vector* a2);
void RememberPlaneNormal(dnsckSearchNormals* normals, const mil_vector& normal);
/// 0 the last remembered normal, 1 the one before; zero when none.
mil_vector GetRememberedNormal(const dnsckSearchNormals* normals, int which);

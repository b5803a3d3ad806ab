#include "thickness/index/kdTree.h"

#include "thickness/model/dntklEntity.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/model/dntklTolerances.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void kdTree::DeleteChildren() {
    m_left.reset();
    m_right.reset();
}

void kdTree::CollectLeaves(const dntklEntity* entity, std::vector<kdTree*>& leaves) {
    // Iterative descent: deep hash trees would otherwise recurse once per level.
    std::vector<kdTree*> stack{this};
    while (!stack.empty()) {
        kdTree* node = stack.back();
        stack.pop_back();
        if (!node->Accepts(entity))
            continue;
        if (node->IsLeaf()) {
            leaves.push_back(node);
            continue;
        }
        if (node->m_right)
            stack.push_back(node->m_right.get());
        if (node->m_left)
            stack.push_back(node->m_left.get());
    }
}

int kdTree::LongestAxis(double dx, double dy, double dz) {
    if (dx > dy && dx > dz)
        return 0;
    if (dx > dy)
        return 2;
    return dy > dz ? 1 : 2;
}

void kdTree::SplitAxis(int axis, double* boxA, double* boxB) const {
    std::copy(m_box, m_box + 6, boxA);
    std::copy(m_box, m_box + 6, boxB);
    const double mid = (m_box[axis] + m_box[axis + 3]) / 2.0;
    boxA[axis + 3] = mid;
    boxB[axis] = mid;
}

void kdTree::ComputeChildBoxes(double* boxA, double* boxB) const {
    const int axis = LongestAxis(std::fabs(m_box[3] - m_box[0]), std::fabs(m_box[4] - m_box[1]),
                                 std::fabs(m_box[5] - m_box[2]));
    if (axis == 0)
        SplitX(boxA, boxB);
    else if (axis == 1)
        SplitY(boxA, boxB);
    else
        SplitZ(boxA, boxB);
}

int kdTree::Insert(dntklEntity* entity) {
    // Walk down split nodes without recursion; an entity may land in both halves.
    if (m_isSplit) {
        int stored = 0;
        if (m_left && m_left->Accepts(entity))
            stored |= m_left->Insert(entity);
        if (m_right && m_right->Accepts(entity))
            stored |= m_right->Insert(entity);
        return stored ? 1 : 0;
    }
    m_entities.Append(entity);
    if (ShouldSplit())
        Subdivide();
    return 1;
}

void kdTree::Subdivide() {
    m_isSplit = 1;
    CreateChildren();
    double boxA[6] = {0, 0, 0, 0, 0, 0};
    double boxB[6] = {0, 0, 0, 0, 0, 0};
    ComputeChildBoxes(boxA, boxB);
    m_left->SetBox(boxA);
    m_right->SetBox(boxB);
    const std::vector<dntklEntity*> entities(m_entities.begin(), m_entities.end());
    m_entities.Clear();
    for (dntklEntity* entity : entities) {
        if (m_left->Accepts(entity))
            m_left->Insert(entity);
        if (m_right->Accepts(entity))
            m_right->Insert(entity);
    }
}

dntklEntity* kdTree::FindEqual(const dntklEntity* entity) const {
    for (dntklEntity* stored : m_entities)
        if (stored->Equals(entity))
            return stored;
    return nullptr;
}

int kdTree::Depth() const {
    if (IsLeaf())
        return 0;
    const int left = m_left ? m_left->Depth() : 0;
    const int right = m_right ? m_right->Depth() : 0;
    return 1 + std::max(left, right);
}

void kdTree::SetBox(const double* box) {
    std::copy(box, box + 6, m_box);
}

dntklKdTreeHash::dntklKdTreeHash(double minimumEdge)
    : m_minimumVolume(minimumEdge * minimumEdge * minimumEdge), m_search(std::make_unique<SearchState>()) {
    const double box[6] = {-1e12, -1e12, -1e12, 1e12, 1e12, 1e12};
    SetBox(box);
}

dntklKdTreeHash::dntklKdTreeHash(ChildTag, double minimumVolume, int leafCapacity)
    : m_minimumVolume(minimumVolume) {
    m_leafCapacity = leafCapacity;
}

int dntklKdTreeHash::Accepts(const dntklEntity* entity) const {
    return entity->InBox(m_box);
}

int dntklKdTreeHash::ShouldSplit() const {
    const double volume = std::fabs((m_box[3] - m_box[0]) * (m_box[4] - m_box[1]) * (m_box[5] - m_box[2]));
    if (volume < m_minimumVolume)
        return 0;
    return m_entities.GetCount() > m_leafCapacity;
}

void dntklKdTreeHash::CreateChildren() {
    m_left.reset(new dntklKdTreeHash(ChildTag{}, m_minimumVolume, m_leafCapacity));
    m_right.reset(new dntklKdTreeHash(ChildTag{}, m_minimumVolume, m_leafCapacity));
}

void dntklKdTreeHash::ComputeChildBoxes(double* boxA, double* boxB) const {
    const int axis = LongestAxis(std::fabs(m_box[3] - m_box[0]), std::fabs(m_box[4] - m_box[1]),
                                 std::fabs(m_box[5] - m_box[2]));
    std::copy(m_box, m_box + 6, boxA);
    std::copy(m_box, m_box + 6, boxB);
    boxA[axis + 3] = (m_box[axis] + m_box[axis + 3] + dntklLengthTolerance) / 2.0;
    boxB[axis] = (m_box[axis] + m_box[axis + 3] - dntklLengthTolerance) / 2.0;
}

namespace {

/// The vertex InBox test on a raw point: strictly inside the box grown by 1e-5.
bool PointAccepted(const double* box, const double* p) {
    for (int i = 0; i < 3; ++i)
        if (!(box[i] - dntklLengthTolerance < p[i] && p[i] < box[i + 3] + dntklLengthTolerance))
            return false;
    return true;
}

/// Whether every leaf of the subtree at top that accepts the point lies below the node. Sibling boxes
/// overlap by 1e-5 and accept 1e-5 beyond their boxes, so a point 3e-5 inside the node's box (plus the
/// rounding of the split planes, which grows with the coordinates) can belong to no leaf beyond a side
/// that faces a sibling; a side the node shares with top faces nothing of the subtree.
bool HoldsAllLeavesOf(const double* box, const double* top, const double* p) {
    for (int i = 0; i < 3; ++i) {
        const double margin = 3e-5 + 1e-14 * std::max(std::fabs(box[i]), std::fabs(box[i + 3]));
        if (!(box[i] == top[i] || box[i] + margin < p[i]))
            return false;
        if (!(box[i + 3] == top[i + 3] || p[i] < box[i + 3] - margin))
            return false;
    }
    return true;
}

} // namespace

void dntklKdTreeHash::CollectFrom(kdTree* node, const double* point, std::vector<kdTree*>& path,
                                  std::vector<kdTree*>& leaves) {
    // Depth-first, left before right, without recursion: a hash tree over +-1e12 is some 120 levels
    // deep at mesh scale, and a point on a split plane is searched down both sides. Nodes entered
    // before the first leaf is found form the path, and leave it again when their subtree held none.
    std::vector<SearchFrame>& stack = m_search->Stack;
    stack.clear();
    stack.push_back({node, 0, false});
    while (!stack.empty()) {
        SearchFrame& frame = stack.back();
        kdTree* current = frame.Node;
        if (frame.Stage == 0) {
            if (!PointAccepted(current->Box(), point)) {
                stack.pop_back();
                continue;
            }
            frame.OnPath = leaves.empty();
            if (frame.OnPath)
                path.push_back(current);
            if (current->IsLeaf()) {
                leaves.push_back(current);
                stack.pop_back();
                continue;
            }
            frame.Stage = 1;
            if (kdTree* left = current->Left()) {
                stack.push_back({left, 0, false});
                continue;
            }
        }
        if (frame.Stage == 1) {
            frame.Stage = 2;
            if (kdTree* right = current->Right()) {
                stack.push_back({right, 0, false});
                continue;
            }
        }
        if (frame.OnPath && leaves.empty())
            path.pop_back();
        stack.pop_back();
    }
}

namespace {

/// Coordinates often end in zero bits, so every bit of the three words is mixed into the slot.
size_t PointSlot(const std::uint64_t* bits, size_t mask) {
    std::uint64_t h = 0;
    for (int i = 0; i < 3; ++i) {
        h ^= bits[i] + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
    }
    return static_cast<size_t>(h) & mask;
}

} // namespace

dntklKdTreeHash::KnownPoint* dntklKdTreeHash::FindKnown(const std::uint64_t* bits) {
    if (m_search->Known.empty())
        return nullptr;
    const size_t mask = m_search->Known.size() - 1;
    for (size_t slot = PointSlot(bits, mask);; slot = (slot + 1) & mask) {
        KnownPoint& entry = m_search->Known[slot];
        if (entry.Count == 0)
            return nullptr;
        if (entry.Bits[0] == bits[0] && entry.Bits[1] == bits[1] && entry.Bits[2] == bits[2])
            return &entry;
    }
}

void dntklKdTreeHash::Remember(const std::uint64_t* bits, const std::vector<kdTree*>& leaves) {
    // More leaves than an entry holds (a point on many split planes): searched afresh every time.
    const int count = leaves.size() <= KnownPoint::Capacity ? static_cast<int>(leaves.size()) : -1;
    KnownPoint* entry = FindKnown(bits);
    if (!entry) {
        if (count < 0)
            return;
        if (2 * (m_search->KnownCount + 1) > m_search->Known.size())
            ReserveKnownPoints(std::max<size_t>(512, m_search->Known.size()) - m_search->KnownCount);
        entry = FreeSlot(bits);
        std::copy(bits, bits + 3, entry->Bits);
        ++m_search->KnownCount;
    }
    entry->Count = count;
    if (count > 0)
        std::copy(leaves.begin(), leaves.end(), entry->Leaves);
}

void dntklKdTreeHash::ReserveKnownPoints(size_t count) {
    size_t slots = std::max<size_t>(1024, m_search->Known.size());
    while (slots < 2 * (m_search->KnownCount + count))
        slots *= 2;
    if (slots == m_search->Known.size())
        return;
    decltype(m_search->Known) old(slots);
    old.swap(m_search->Known);
    for (const KnownPoint& moved : old)
        if (moved.Count != 0)
            *FreeSlot(moved.Bits) = moved;
}

dntklKdTreeHash::KnownPoint* dntklKdTreeHash::FreeSlot(const std::uint64_t* bits) {
    const size_t mask = m_search->Known.size() - 1;
    size_t slot = PointSlot(bits, mask);
    while (m_search->Known[slot].Count != 0)
        slot = (slot + 1) & mask;
    return &m_search->Known[slot];
}

void dntklKdTreeHash::ForgetSearches() {
    if (m_search)
        m_search = std::make_unique<SearchState>();
}

void dntklKdTreeHash::CollectLeavesAt(const double* point, std::vector<kdTree*>& leaves) {
    std::uint64_t bits[3];
    std::memcpy(bits, point, sizeof bits);
    const KnownPoint* known = FindKnown(bits);
    if (known && known->Count > 0) {
        for (int i = 0; i < known->Count; ++i) {
            kdTree* leaf = known->Leaves[i];
            if (leaf->IsLeaf()) {
                leaves.push_back(leaf);
            } else {
                m_search->ScratchPath.clear();
                CollectFrom(leaf, point, m_search->ScratchPath, leaves);
            }
        }
    } else {
        CollectFromHint(point, leaves);
    }
    if (!leaves.empty())
        Remember(bits, leaves);
}

void dntklKdTreeHash::CollectFromHint(const double* point, std::vector<kdTree*>& leaves) {
    CollectBelow(this, m_search->LastPath, point, leaves);
}

void dntklKdTreeHash::CollectBelow(kdTree* top, std::vector<kdTree*>& path, const double* point,
                                   std::vector<kdTree*>& leaves) {
    // Any node of the subtree that holds the point gives the same leaves in the same order, so the
    // search starts from the deepest node of the last path below top that holds it; the path's boxes
    // nest, so it is bisected rather than walked, and the node found is checked itself (top always
    // holds). Below it the point follows one child while only one accepts it; where both do (a point
    // on a split plane: a mesh's faces often lie on the planes through zero) each child is searched
    // the same way from a path of its own, so such points do not descend the whole tree twice.
    size_t keep = 1;
    if (!path.empty() && path.front() == top) {
        size_t holds = 0, fails = path.size();
        while (fails - holds > 1) {
            const size_t middle = holds + (fails - holds) / 2;
            if (HoldsAllLeavesOf(path[middle]->Box(), top->Box(), point))
                holds = middle;
            else
                fails = middle;
        }
        keep = holds + 1;
    } else {
        path.assign(1, top);
    }
    kdTree* node = path[keep - 1];
    path.resize(keep - 1);
    if (!PointAccepted(node->Box(), point))
        return;
    for (;;) {
        path.push_back(node);
        if (node->IsLeaf()) {
            leaves.push_back(node);
            return;
        }
        kdTree* left = node->Left();
        kdTree* right = node->Right();
        const bool toLeft = left && PointAccepted(left->Box(), point);
        const bool toRight = right && PointAccepted(right->Box(), point);
        if (toLeft && toRight) {
            CollectBelow(left, m_search->ForkPaths[left], point, leaves);
            CollectBelow(right, m_search->ForkPaths[right], point, leaves);
            return;
        }
        if (!toLeft && !toRight)
            return;
        node = toLeft ? left : right;
    }
}

dntklEntity* dntklKdTreeHash::FindEqualAt(const kdTree& leaf, const double* point) {
    for (dntklEntity* stored : leaf.Entities()) {
        const double* q = static_cast<const dntklLibVertex*>(stored)->Position();
        if (std::fabs(point[0] - q[0]) < dntklLengthTolerance &&
            std::fabs(point[1] - q[1]) < dntklLengthTolerance &&
            std::fabs(point[2] - q[2]) < dntklLengthTolerance)
            return stored;
    }
    return nullptr;
}

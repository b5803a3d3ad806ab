#include "thickness/index/kdTree.h"

#include "thickness/model/dntklEntity.h"

#include <algorithm>
#include <cmath>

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
    : m_minimumVolume(minimumEdge * minimumEdge * minimumEdge) {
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
    boxA[axis + 3] = (m_box[axis] + m_box[axis + 3] + 1e-5) / 2.0;
    boxB[axis] = (m_box[axis] + m_box[axis + 3] - 1e-5) / 2.0;
}

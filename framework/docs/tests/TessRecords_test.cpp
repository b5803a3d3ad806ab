#include "framework/docs/TessRecords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// Every allocation of this program is counted, so a record tree that leaks shows.
static long g_liveAllocations = 0;

void* operator new(std::size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    ++g_liveAllocations;
    return block;
}
static void ReleaseCounted(void* block) {
    if (block)
        --g_liveAllocations;
    std::free(block);
}
void operator delete(void* block) noexcept {
    ReleaseCounted(block);
}
void operator delete(void* block, std::size_t) noexcept {
    ReleaseCounted(block);
}

namespace {

struct NormalCase {
    double second[3];
    double third[3];
    double normal[3];
};

TEST(TessRecords, TriangleNormalFollowsTheRightHandRuleEvenForTinyFacets) {
    const NormalCase cases[] = {
        {{1e-6, 0, 0}, {0, 1e-6, 0}, {0, 0, 1}},
        {{0, 1e-6, 0}, {1e-6, 0, 0}, {0, 0, -1}},
        {{0, 2, 0}, {0, 0, 3}, {1, 0, 0}},
        {{1, 0, 0}, {2, 0, 0}, {0, 0, 0}}, // collinear: no side
    };
    for (const NormalCase& c : cases) {
        dnTriangle triangle(new dnTessVertex(0, 0, 0),
                            new dnTessVertex(c.second[0], c.second[1], c.second[2]),
                            new dnTessVertex(c.third[0], c.third[1], c.third[2]));
        double normal[3] = {9, 9, 9};
        triangle.GetNormal(normal);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(normal[i], c.normal[i], 1e-12);
        triangle.GetNormal(nullptr);
        EXPECT_EQ(triangle.GetIndex(), -1);
        EXPECT_EQ(triangle.appearance[8], 0.0);
    }
}

TEST(TessRecords, DeletingABodySetDeletesEveryFaceTriangleAndVertex) {
    const long before = g_liveAllocations;
    auto* body = new dnBodyTriangles;
    EXPECT_EQ(body->GetValue(), -1);
    for (int f = 0; f < 3; ++f) {
        auto* face = new dnFaceTriangles;
        EXPECT_EQ(face->GetFaceId(), -1);
        face->SetFaceId(f + 1);
        for (int t = 0; t < 12; ++t)
            face->AddIfNotNull(new dnTriangle(new dnTessVertex(0, 0, 0), new dnTessVertex(1, 0, 0),
                                              new dnTessVertex(0, 1, 0)));
        face->AddIfNotNull(nullptr);
        EXPECT_EQ(face->GetSize(), 12);
        body->AddIfNotNull(face);
    }
    body->AddIfNotNull(nullptr);
    EXPECT_EQ(body->GetSize(), 3);
    EXPECT_EQ((*body->ElementAt(2))->GetFaceId(), 3);
    EXPECT_GT(g_liveAllocations - before, 3 * 12 * 4);
    delete body;
    EXPECT_EQ(g_liveAllocations, before);
}

} // namespace

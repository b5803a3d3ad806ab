#include "platform/gl/tests/GlTestContext.h"

#include <vector>

using namespace kv::gl;
using namespace kv::gl::testing;

namespace {

/// One selection record: its names, minimum and maximum depth.
struct HitRecord {
    std::vector<GLuint> names;
    GLuint minDepth, maxDepth;
};

class Picking : public GlTest {
protected:
    /// Picks the 1 × 1 pixel box at window point (x, y counted from the top) as a result display
    /// does: names pushed on a stack initialised with all bits set, one name loaded per triangle
    /// that `draw` draws. Answers glRenderMode's count and fills `records`.
    GLint Pick(int x, int y, const std::function<void()>& draw, std::vector<HitRecord>* records,
               GLsizei bufferSize = 1000) {
        buffer_.assign(std::size_t(bufferSize), 0);
        glSelectBuffer(bufferSize, buffer_.data());
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(GLuint(-1));
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        GLdouble projection[16];
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glLoadIdentity();
        gluPickMatrix(x, viewport[3] - y, 1, 1, viewport);
        glMultMatrixd(projection);
        glMatrixMode(GL_MODELVIEW);
        draw();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glFlush();
        GLint hits = glRenderMode(GL_RENDER);
        glMatrixMode(GL_MODELVIEW);
        const GLuint* at = buffer_.data();
        for (GLint i = 0; i < hits; ++i) {
            HitRecord record;
            record.names.assign(at + 3, at + 3 + at[0]);
            record.minDepth = at[1];
            record.maxDepth = at[2];
            records->push_back(record);
            at += 3 + at[0];
        }
        return hits;
    }
    /// A named triangle over the middle of the view, at depth z.
    static void Named(GLuint name, double z) {
        glLoadName(name);
        glBegin(GL_TRIANGLES);
        glVertex3d(-0.5, -0.5, z);
        glVertex3d(0.5, -0.5, z);
        glVertex3d(0, 0.5, z);
        glEnd();
    }
    /// The name of the hit with the smallest minimum depth, the first one on ties; -1 for none.
    static long long Nearest(const std::vector<HitRecord>& records) {
        const HitRecord* best = nullptr;
        for (const HitRecord& r : records)
            if (!best || r.minDepth < best->minDepth)
                best = &r;
        return best ? best->names.front() : -1;
    }

    std::vector<GLuint> buffer_;
};

TEST_F(Picking, OverlappingFacetsGiveOneRecordEachAndTheNearestWins) {
    std::vector<HitRecord> records;
    GLint hits = Pick(
        10, 10,
        [] {
            Named(7, -0.5); // far
            Named(8, 0.5);  // near
            Named(9, 0);    // between
        },
        &records);
    ASSERT_EQ(hits, 3);
    EXPECT_EQ(records[0].names, std::vector<GLuint>{7});
    EXPECT_EQ(records[1].minDepth, GLuint(0.25 * 4294967295.0 + 0.5));
    EXPECT_EQ(records[1].minDepth, records[1].maxDepth);
    EXPECT_EQ(Nearest(records), 8);
    // Selection draws nothing.
    EXPECT_EQ(RgbAt(10, 10), 0u);
    EXPECT_FLOAT_EQ(context_.Depth(10, 10), 1.0f);
}

TEST_F(Picking, EqualDepthsKeepDrawingOrderSoTheFirstWins) {
    std::vector<HitRecord> records;
    ASSERT_EQ(Pick(
                  10, 10,
                  [] {
                      Named(4, 0.2);
                      Named(3, 0.2);
                  },
                  &records),
              2);
    EXPECT_EQ(records[0].minDepth, records[1].minDepth);
    EXPECT_EQ(Nearest(records), 4);
}

TEST_F(Picking, MissesCulledFacetsAndPointsOutsideThem) {
    std::vector<HitRecord> records;
    EXPECT_EQ(Pick(
                  1, 1, [] { Named(1, 0); }, &records),
              0);
    glEnable(GL_CULL_FACE);
    EXPECT_EQ(Pick(
                  10, 10,
                  [] {
                      glLoadName(2);
                      BigTriangle(0, false);
                  },
                  &records),
              0);
    EXPECT_TRUE(records.empty());
}

TEST_F(Picking, AFullBufferAnswersMinusOne) {
    std::vector<HitRecord> records;
    EXPECT_EQ(Pick(
                  10, 10,
                  [] {
                      Named(1, 0);
                      Named(2, 0);
                  },
                  &records, 5),
              -1);
}

} // namespace

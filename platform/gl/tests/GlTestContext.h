// A small current context for the drawing tests: 20 × 20 pixels, cleared to black, looking at
// the box -1 … 1 on every axis.
#pragma once

#include "platform/gl/Context.h"
#include "platform/gl/Gl.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kv::gl::testing {

constexpr int kSize = 20;

/// R, G, B bytes of a packed pixel as one 0xRRGGBB value, easy to read in failures.
inline std::uint32_t Rgb(std::uint32_t pixel) {
    return (pixel & 0xFF) << 16 | (pixel >> 8 & 0xFF) << 8 | (pixel >> 16 & 0xFF);
}

class GlTest : public ::testing::Test {
protected:
    GlTest() : context_(kSize, kSize), scope_(context_) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1, 1, -1, 1, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override { EXPECT_EQ(glGetError(), GL_NO_ERROR); }

    /// A triangle covering the whole square (and more) at depth z, counter-clockwise when `front`.
    static void BigTriangle(double z, bool front = true) {
        glBegin(GL_TRIANGLES);
        glVertex3d(-1, -1, z);
        if (front) {
            glVertex3d(3, -1, z);
            glVertex3d(-1, 3, z);
        } else {
            glVertex3d(-1, 3, z);
            glVertex3d(3, -1, z);
        }
        glEnd();
    }
    std::uint32_t RgbAt(int x, int y) const { return Rgb(context_.Pixel(x, y)); }

    Context context_;
    CurrentScope scope_;
};

} // namespace kv::gl::testing

#include "platform/gl/tests/GlTestContext.h"

using namespace kv::gl;
using namespace kv::gl::testing;

namespace {

using Text = GlTest;

/// Lit pixels of the raster's row `y` (from the top).
int LitInRow(const Context& context, int y) {
    int lit = 0;
    for (int x = 0; x < context.Width(); ++x)
        lit += (context.Pixel(x, y) & 0xFFFFFF) != 0;
    return lit;
}

TEST_F(Text, FontListsDrawGlyphsAtTheRasterPositionAndAdvance) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kSize, 0, kSize, 0, 1);
    glColor3f(1, 1, 1);
    glRasterPos2d(1, 2);
    // One list per character, made, called and deleted as a result display writes its text.
    for (wchar_t c : std::wstring(L"A B")) {
        GLuint list = glGenLists(1);
        ASSERT_TRUE(wglUseFontBitmapsW(wglGetCurrentDC(), DWORD(c), 1, list));
        glCallList(list);
        glDeleteLists(list, 1);
    }
    // Patterns start at x 1 and 15 (two 7-pixel advances later), on the base line y 2: the
    // bottom rows of 'A' ("#...#") and 'B' ("####.").
    const int baseRow = kSize - 1 - 2;
    EXPECT_EQ(context_.Pixel(1, baseRow) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(context_.Pixel(8, baseRow) & 0xFFFFFF, 0u); // the blank
    EXPECT_EQ(context_.Pixel(15, baseRow) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(LitInRow(context_, baseRow), 2 + 4);
    EXPECT_EQ(LitInRow(context_, baseRow + 1), 0);
}

TEST_F(Text, FontListsNeedTheCurrentContext) {
    EXPECT_FALSE(wglUseFontBitmapsW(nullptr, 65, 1, 1));
    Context other(4, 4);
    EXPECT_FALSE(wglUseFontBitmapsW(reinterpret_cast<HDC>(&other), 65, 1, 1));
    EXPECT_FALSE(glIsList(1));
    // Not while another list is being made.
    GLuint outer = glGenLists(1);
    glNewList(outer, GL_COMPILE);
    EXPECT_FALSE(wglUseFontBitmapsW(wglGetCurrentDC(), 65, 1, outer + 1));
    glEndList();
    EXPECT_FALSE(glIsList(outer + 1));
}

} // namespace

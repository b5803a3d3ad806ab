/*
 * Draws small scenes through the GL calls into a 20 × 20 pixel context and compares the resulting
 * pixels, depths and queried state with values worked out by hand. Googletest builds a new fixture
 * for each TEST_F, so state set in one test does not reach the next, but it does carry over
 * between the cases of a loop. Pixel rows count from the top while GL's y grows upwards, so row r
 * has its centre at y = 0.95 - 0.1 r in the fixture's box. The fixture expects no pending GL error
 * at the end, so a test that provokes one has to read it with glGetError.
 */
#include "platform/gl/tests/GlTestContext.h"

#include <array>
#include <cmath>
#include <vector>

using namespace kv::gl;
using namespace kv::gl::testing;

namespace {

using Rasteriser = GlTest;

TEST_F(Rasteriser, LitTriangleAddsAmbientAndDiffuseOfMaterialsOnTheByteScale) {
    // Lights dimmed to about 1/255 of full strength turn 0–255 material components into colours.
    context_.SetLights({Light{{0.001f, 0.001f, 0.001f}, {0.002f, 0.002f, 0.002f}, {0, 0, 1}}});
    // The sum is scaled to a byte and rounded to nearest: green facing the light is 128 × 0.003 =
    // 0.384, times 255 is 97.92, giving 98 or 0x62.
    struct Case {
        double nx, ny, nz;
        std::uint32_t rgb;
    } cases[] = {
        {0, 0, 1, 0xC36200},                                   // facing the light: 255 × 0.003
        {std::sin(M_PI / 3), 0, std::cos(M_PI / 3), 0x824100}, // at 60°: 255 × (0.001 + 0.001)
        {0, 0, -1, 0x412100},                                  // facing away: ambient only
        {0, 0, 5, 0xC36200},                                   // normals are made unit length
    };
    glEnable(GL_LIGHTING);
    // No clear is needed between cases: the depth test is off, so each triangle overwrites the
    // last, and neighbouring cases expect different colours.
    for (const Case& c : cases) {
        glNormal3d(c.nx, c.ny, c.nz);
        glBegin(GL_TRIANGLES);
        const GLfloat material[4] = {255, 128, 0, 1};
        // Set between glBegin and glEnd, but before the first vertex, so that all three corners
        // are lit with it.
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, material);
        glVertex3d(-1, -1, 0);
        glVertex3d(3, -1, 0);
        glVertex3d(-1, 3, 0);
        glEnd();
        EXPECT_EQ(RgbAt(10, 10), c.rgb) << c.nx << " " << c.nz;
    }
}

TEST_F(Rasteriser, SmoothShadingMixesCornerColoursAndFlatTakesTheLast) {
    auto draw = [] {
        glBegin(GL_TRIANGLES);
        glColor3f(1, 0, 0);
        glVertex3d(-1, -1, 0);
        glColor3f(0, 1, 0);
        glVertex3d(1, -1, 0);
        glColor3f(0, 0, 1);
        glVertex3d(-1, 1, 0);
        glEnd();
    };
    draw();
    // The pixel centre (-0.95, -0.95) weighs the corners 0.95, 0.025 and 0.025: 242 is 0xF2 and 6
    // is 0x06.
    EXPECT_EQ(RgbAt(0, 19), 0xF20606u); // bottom left: next to the red corner
    std::uint32_t middle = RgbAt(6, 13);
    EXPECT_NEAR(int(middle >> 16), 0x55, 12);
    EXPECT_NEAR(int(middle >> 8 & 0xFF), 0x55, 12);
    EXPECT_NEAR(int(middle & 0xFF), 0x55, 12);
    glShadeModel(GL_FLAT);
    draw();
    // Under flat shading the triangle's last vertex, the blue one, colours every pixel.
    EXPECT_EQ(RgbAt(0, 19), 0x0000FFu);
    EXPECT_EQ(RgbAt(6, 13), 0x0000FFu);
}

// With the test off the later triangle wins, so only near-first turns blue. Eye z 0.5 lands at
// depth (1 - 0.5) / 2 = 0.25, and -0.5 at 0.75.
TEST_F(Rasteriser, DepthTestKeepsTheNearestWhateverTheOrder) {
    struct Case {
        bool depthTest;
        bool nearFirst;
        std::uint32_t rgb;
    } cases[] = {
        {true, true, 0xFF0000}, {true, false, 0xFF0000}, {false, true, 0x0000FF}, {false, false, 0xFF0000}};
    for (const Case& c : cases) {
        glClearDepth(1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        c.depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        auto nearRed = [] {
            glColor3f(1, 0, 0);
            BigTriangle(0.5); // eye z 0.5 is nearer than -0.5 in this box
        };
        auto farBlue = [] {
            glColor3f(0, 0, 1);
            BigTriangle(-0.5);
        };
        if (c.nearFirst) {
            nearRed();
            farBlue();
        } else {
            farBlue();
            nearRed();
        }
        EXPECT_EQ(RgbAt(10, 10), c.rgb) << c.depthTest << c.nearFirst;
        // Depth is written only while the test is on.
        EXPECT_FLOAT_EQ(context_.Depth(10, 10), c.depthTest ? 0.25f : 1.0f);
    }
}

TEST_F(Rasteriser, DepthMaskOffAndAlwaysDrawWithoutWritingDepth) {
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    glColor3f(0, 0, 1);
    BigTriangle(0.5);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glColor3f(0, 1, 0);
    // Its depth of 0.75 would fail GL_LESS against the stored 0.25; GL_ALWAYS lets the colour
    // through and the mask keeps the 0.25.
    BigTriangle(-0.5);
    EXPECT_EQ(RgbAt(10, 10), 0x00FF00u);
    EXPECT_FLOAT_EQ(context_.Depth(10, 10), 0.25f);
}

TEST_F(Rasteriser, BlendingMixesBySourceAlpha) {
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, 0.25f);
    BigTriangle(0);
    // Red and green are 0.25 × 255 = 63.75, rounded to 0x40; blue is 0.25 + 0.75 = 1.
    EXPECT_EQ(RgbAt(10, 10), 0x4040FFu);
    glDisable(GL_BLEND);
    BigTriangle(0);
    EXPECT_EQ(RgbAt(10, 10), 0xFFFFFFu);
}

TEST_F(Rasteriser, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    // Blended pieces of the square: a pixel drawn twice would come out brighter, one missed black.
    // The fan's slivers about an off-centre point have edges of every slope.
    using Point = std::array<double, 2>;
    using Triangle = std::array<Point, 3>;
    // Counter-clockwise and including all four corners, so the fan fills the square exactly; the
    // modulo below closes it from the last point to the first.
    const Point rim[] = {{-1, -1}, {-0.37, -1}, {0.58, -1}, {1, -1}, {1, -0.83}, {1, 0.12},
                         {1, 1},   {0.91, 1},   {-0.05, 1}, {-1, 1}, {-1, 0.44}, {-1, -0.71}};
    std::vector<Triangle> fan;
    for (std::size_t i = 0; i < std::size(rim); ++i)
        fan.push_back({Point{0.137, -0.219}, rim[i], rim[(i + 1) % std::size(rim)]});
    struct Case {
        const char* name;
        std::vector<Triangle> triangles;
    } cases[] = {
        {"halves", {{Point{-1, -1}, Point{1, -1}, Point{1, 1}}, {Point{-1, -1}, Point{1, 1}, Point{-1, 1}}}},
        {"fan", fan},
    };
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        glColor4f(1, 1, 1, 0.5f);
        glBegin(GL_TRIANGLES);
        for (const Triangle& triangle : c.triangles)
            for (const Point& corner : triangle)
                glVertex3d(corner[0], corner[1], 0);
        glEnd();
        // One layer of half-transparent white over black gives 127.5, rounded to 0x80. The
        // diagonal of the halves runs exactly through pixel centres, so a tie on an edge must go
        // to one triangle only.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                ASSERT_EQ(RgbAt(x, y), 0x808080u) << c.name << " " << x << "," << y;
    }
}

TEST_F(Rasteriser, CullingDropsClockwiseTrianglesOnly) {
    struct Case {
        bool cull;
        bool front;
        bool drawn;
    } cases[] = {{true, true, true}, {true, false, false}, {false, false, true}};
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        c.cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        glColor3f(1, 1, 1);
        BigTriangle(0, c.front);
        EXPECT_EQ(RgbAt(10, 10), c.drawn ? 0xFFFFFFu : 0u) << c.cull << c.front;
    }
}

TEST_F(Rasteriser, MatricesPlaceGeometryAndAnswerQueries) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 20, 0, 20, -1, 1);
    GLdouble projection[16];
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // The matrix is column-major: element 0 is the x scale 2 / 20, element 12 the x translation
    // -(20 + 0) / 20.
    EXPECT_DOUBLE_EQ(projection[0], 0.1);
    EXPECT_DOUBLE_EQ(projection[12], -1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(15, 15, 0);
    glColor3f(1, 1, 1);
    glBegin(GL_TRIANGLES); // a 2-pixel triangle near the top right, moved there by the model-view
    glVertex3d(0, 0, 0);
    glVertex3d(2, 0, 0);
    glVertex3d(0, 2, 0);
    glEnd();
    glPopMatrix();
    GLdouble modelView[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_DOUBLE_EQ(modelView[12], 0);
    // One unit is now one pixel, so the triangle starts 15 up from the bottom, which is row 19 -
    // 15 = 4 from the top.
    EXPECT_EQ(RgbAt(15, 4), 0xFFFFFFu);
    EXPECT_EQ(RgbAt(5, 15), 0u);
    glViewport(0, 0, 10, 10);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 10);
    // The model-view stack is back to its single matrix, so this extra pop must fail; reading the
    // error also clears it for the fixture's final check.
    glPopMatrix();
    EXPECT_EQ(glGetError(), GL_STACK_UNDERFLOW);
}

TEST_F(Rasteriser, AttributeStackRestoresOnlyTheSavedGroups) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glLineWidth(3);
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_FALSE);
    glLineWidth(1);
    glPopAttrib();
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    // The depth mask and function are back: a farther triangle does not hide a nearer one.
    glColor3f(1, 0, 0);
    BigTriangle(0.5);
    glColor3f(0, 0, 1);
    BigTriangle(-0.5);
    EXPECT_EQ(RgbAt(10, 10), 0xFF0000u);
    // The line width was not saved: a 1-pixel line stays 1 pixel wide.
    glBegin(GL_LINES);
    // y 0.05 is the centre of row 9, and z 0.9 gives depth 0.05, in front of the red triangle. A
    // 3-pixel line would also cover row 8.
    glVertex3d(-1, 0.05, 0.9);
    glVertex3d(1, 0.05, 0.9);
    glEnd();
    EXPECT_EQ(RgbAt(10, 9), 0x0000FFu);
    EXPECT_EQ(RgbAt(10, 8), 0xFF0000u);
    glPopAttrib();
    EXPECT_EQ(glGetError(), GL_STACK_UNDERFLOW);
}

TEST_F(Rasteriser, DisplayListsReplayWhatTheyRecorded) {
    GLuint list = glGenLists(2);
    ASSERT_NE(list, 0u);
    glNewList(list, GL_COMPILE);
    glColor3f(0, 1, 0);
    BigTriangle(0);
    glEndList();
    EXPECT_EQ(RgbAt(10, 10), 0u); // compiling draws nothing
    glCallList(list);
    EXPECT_EQ(RgbAt(10, 10), 0x00FF00u);
    glClear(GL_COLOR_BUFFER_BIT);
    // Deletes both reserved names, though only the first was ever compiled. Calling a deleted list
    // must draw nothing and raise no error.
    glDeleteLists(list, 2);
    EXPECT_FALSE(glIsList(list));
    glCallList(list);
    EXPECT_EQ(RgbAt(10, 10), 0u);
}

TEST_F(Rasteriser, LitSphereShowsADiscBrightestFacingTheLight) {
    context_.SetLights({Light{{0.2f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.8f}, {0, 0, 1}}});
    glEnable(GL_LIGHTING);
    // The sphere's far half is not culled and is drawn after the near half; without the depth test
    // its ambient-only colour would cover the centre.
    glEnable(GL_DEPTH_TEST);
    glClear(GL_DEPTH_BUFFER_BIT);
    const GLfloat white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
    GLUquadric* sphere = gluNewQuadric();
    gluQuadricDrawStyle(sphere, GLU_FILL);
    gluSphere(sphere, 0.8, 20, 20);
    gluDeleteQuadric(sphere);
    std::uint32_t centre = RgbAt(10, 10), rim = RgbAt(10, 2);
    EXPECT_GT(centre & 0xFF, 0xF0u);
    // 0x33 is the ambient share, 0.2 × 255 = 51; the rim still faces the light a little, so it
    // must be brighter than that.
    EXPECT_GT(rim & 0xFF, 0x33u);
    EXPECT_LT(rim & 0xFF, centre & 0xFF);
    EXPECT_EQ(RgbAt(0, 0), 0u);
}

// Plain TEST rather than the fixture, because the fixture would make a context current.
TEST(GlWithoutContext, CallsDoNothing) {
    ASSERT_EQ(CurrentContext(), nullptr);
    glBegin(GL_TRIANGLES);
    glVertex3d(0, 0, 0);
    glEnd();
    EXPECT_EQ(glGenLists(1), 0u);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
}

} // namespace

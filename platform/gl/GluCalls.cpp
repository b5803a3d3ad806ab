// The utility calls (pick matrix, quadrics) and the device-context calls for text, all built on
// the drawing calls.
#include "platform/gdi/GlyphFace.h"
#include "platform/gl/ContextState.h"
#include "platform/gl/Gl.h"

#include <cmath>
#include <numbers>
#include <vector>

struct GLUquadric {
    GLenum style = GLU_FILL;
};

namespace {

/// The built-in glyph font: every character is one fixed cell holding its pattern of the
/// platform's built-in face (space and control characters leave the cell empty). The cell follows
/// the platform's fixed text metrics for a 14-pixel font: 7 pixels wide, 14 high, the pattern
/// standing on the base line a pixel in from the cell's left.
constexpr int kCellWidth = 7;
constexpr DWORD kMaxGlyphs = 0x10000;

/// Rows bottom up, one 4-byte row each (the pattern is narrower than 8 pixels).
std::vector<GLubyte> GlyphBits(DWORD character) {
    std::vector<GLubyte> bits(std::size_t(kv::gdi::kGlyphRows) * 4, 0);
    const kv::gdi::GlyphPattern rows = kv::gdi::GlyphOf(wchar_t(character));
    for (int row = 0; row < kv::gdi::kGlyphRows; ++row)
        bits[std::size_t(row) * 4] = GLubyte(rows[std::size_t(kv::gdi::kGlyphRows - 1 - row)] << 3);
    return bits;
}

void Vertex(double radius, double theta, double phi) {
    double x = std::sin(phi) * std::cos(theta), y = std::sin(phi) * std::sin(theta), z = std::cos(phi);
    glNormal3d(x, y, z);
    glVertex3d(radius * x, radius * y, radius * z);
}

} // namespace

void gluPickMatrix(GLdouble x, GLdouble y, GLdouble width, GLdouble height, const GLint* viewport) {
    if (!viewport || width <= 0 || height <= 0)
        return;
    // Scale the pick box up to the whole clip volume, centred on (x, y).
    glTranslated((viewport[2] - 2 * (x - viewport[0])) / width,
                 (viewport[3] - 2 * (y - viewport[1])) / height, 0);
    glScaled(viewport[2] / width, viewport[3] / height, 1);
}

void gluOrtho2D(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top) {
    glOrtho(left, right, bottom, top, -1, 1);
}

GLUquadric* gluNewQuadric() {
    return new GLUquadric;
}

void gluQuadricDrawStyle(GLUquadric* quadric, GLenum style) {
    if (quadric && (style == GLU_FILL || style == GLU_LINE || style == GLU_POINT))
        quadric->style = style;
}

void gluDeleteQuadric(GLUquadric* quadric) {
    delete quadric;
}

void gluSphere(GLUquadric* quadric, GLdouble radius, GLint slices, GLint stacks) {
    if (!quadric || slices < 2 || stacks < 1)
        return;
    const double pi = std::numbers::pi;
    auto theta = [&](int i) { return 2 * pi * i / slices; };
    auto phi = [&](int j) { return pi * j / stacks; };
    if (quadric->style == GLU_POINT) {
        glBegin(GL_POINTS);
        for (int j = 0; j <= stacks; ++j)
            for (int i = 0; i < slices; ++i)
                Vertex(radius, theta(i), phi(j));
        glEnd();
        return;
    }
    if (quadric->style == GLU_LINE) {
        glBegin(GL_LINES);
        for (int j = 0; j < stacks; ++j)
            for (int i = 0; i < slices; ++i) {
                Vertex(radius, theta(i), phi(j));
                Vertex(radius, theta(i), phi(j + 1));
                Vertex(radius, theta(i), phi(j));
                Vertex(radius, theta(i + 1), phi(j));
            }
        glEnd();
        return;
    }
    // Quads between stacks, split in two, counter-clockwise seen from outside.
    glBegin(GL_TRIANGLES);
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            if (j > 0) {
                Vertex(radius, theta(i), phi(j));
                Vertex(radius, theta(i), phi(j + 1));
                Vertex(radius, theta(i + 1), phi(j));
            }
            if (j + 1 < stacks) {
                Vertex(radius, theta(i + 1), phi(j));
                Vertex(radius, theta(i), phi(j + 1));
                Vertex(radius, theta(i + 1), phi(j + 1));
            }
        }
    glEnd();
}

HDC wglGetCurrentDC() {
    return reinterpret_cast<HDC>(kv::gl::CurrentContext());
}

BOOL wglUseFontBitmapsW(HDC dc, DWORD first, DWORD count, DWORD listBase) {
    kv::gl::Context* context = kv::gl::CurrentContext();
    // Lists cannot be made inside a list, nor between glBegin and glEnd.
    if (!dc || !context || dc != wglGetCurrentDC() || count > kMaxGlyphs || first > kMaxGlyphs - count ||
        context->State().compiling || context->State().inside)
        return FALSE;
    for (DWORD i = 0; i < count; ++i) {
        std::vector<GLubyte> bits = GlyphBits(first + i);
        glNewList(GLuint(listBase + i), GL_COMPILE);
        glBitmap(kv::gdi::kGlyphColumns, kv::gdi::kGlyphRows, 0, 0, kCellWidth, 0, bits.data());
        glEndList();
    }
    return TRUE;
}

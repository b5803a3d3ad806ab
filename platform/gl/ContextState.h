// The drawing state of a context and the pipeline behind the calls: transform, light, clip,
// rasterise with depth test and blending, or record selection hits. Private to platform/gl.
#pragma once

#include "platform/gl/Context.h"
#include "platform/gl/Gl.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace kv::gl {

/// A 4 × 4 matrix in column order, as the matrix calls take and answer it.
using Matrix = std::array<double, 16>;

Matrix Identity();
Matrix Multiply(const Matrix& a, const Matrix& b);
std::array<double, 4> Transform(const Matrix& m, const std::array<double, 4>& v);

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

/// The attribute groups glPushAttrib saves, one struct per group the calls touch.
struct EnableGroup {
    bool depthTest = false, lighting = false, blend = false, cullFace = false, texture2d = false;
    std::array<bool, 3> clipPlanes{};
};
struct DepthGroup {
    GLenum function = GL_LESS;
    bool write = true;
    double clear = 1.0;
};
struct ColourBufferGroup {
    GLenum source = GL_ONE, destination = GL_ZERO;
    Rgba clear{0, 0, 0, 0};
};
struct RasterPosition {
    double x = 0, y = 0, z = 0;
    bool valid = true;
    Rgba colour{1, 1, 1, 1};
};
struct CurrentGroup {
    Rgba colour{1, 1, 1, 1};
    std::array<double, 3> normal{0, 0, 1};
    RasterPosition raster;
};
struct LightingGroup {
    GLenum shade = GL_SMOOTH;
    Rgba ambient{0.2f, 0.2f, 0.2f, 1};
    Rgba diffuse{0.8f, 0.8f, 0.8f, 1};
};
struct Attributes {
    EnableGroup enable;
    DepthGroup depth;
    ColourBufferGroup colourBuffer;
    CurrentGroup current;
    LightingGroup lighting;
    float lineWidth = 1;
    float pointSize = 1;
    GLenum matrixMode = GL_MODELVIEW;
    std::array<int, 4> viewport{};
};

/// A vertex after transform and lighting.
struct ClipVertex {
    std::array<double, 4> position; ///< clip coordinates
    Rgba colour;
};

struct ContextState {
    ContextState(int width, int height);

    // Raster
    int width;
    int height;
    std::vector<std::uint8_t> colour;
    std::vector<float> depth;
    std::vector<Light> lights;

    // State
    Attributes attributes;
    std::vector<std::pair<GLbitfield, Attributes>> attributeStack;
    std::vector<Matrix> modelView{Identity()};
    std::vector<Matrix> projection{Identity()};
    GLenum error = GL_NO_ERROR;

    // Primitive in progress
    bool inside = false;
    GLenum primitive = 0;
    std::vector<ClipVertex> pending;

    // Display lists
    std::map<GLuint, std::vector<std::function<void()>>> lists;
    GLuint compiling = 0;
    GLenum compileMode = GL_COMPILE;
    int callDepth = 0;

    // Selection
    GLenum renderMode = GL_RENDER;
    GLuint* selectBuffer = nullptr;
    GLsizei selectSize = 0;
    GLsizei selectUsed = 0;
    GLint hitCount = 0;
    bool overflow = false;
    std::vector<GLuint> names;
    bool hit = false;
    double hitMin = 1, hitMax = 0;

    /// Sets every pixel of the colour buffer to the bytes `rgba`.
    void FillColour(const std::uint8_t (&rgba)[4]);
    /// Keeps the first error until glGetError reads it, as the calls report errors.
    void Fail(GLenum code);
    Matrix& CurrentMatrix();
    std::vector<Matrix>& CurrentStack();

    /// Transforms and lights a vertex with the current normal, colour and material.
    ClipVertex Process(const std::array<double, 4>& objectPoint) const;
    /// Adds a processed vertex to the primitive in progress and draws it once complete.
    void Emit(const ClipVertex& vertex);
    void DrawTriangle(ClipVertex a, ClipVertex b, ClipVertex c);
    void DrawLine(ClipVertex a, ClipVertex b);
    void DrawPoint(const ClipVertex& point);
    void DrawBitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, const GLubyte* bits);
    /// Writes the pending hit record, if any, into the selection buffer.
    void FlushHit();
    void Hit(double windowZ);

private:
    std::array<double, 3> ToWindow(const std::array<double, 4>& clip) const;
    void Fragment(int x, int y, double z, const Rgba& colour);
    /// Depth test, blending and the write of the pixel at `index` of the buffers.
    void Store(std::size_t index, double z, const Rgba& colour);
    void FillTriangle(const std::array<double, 3>& p0, const std::array<double, 3>& p1,
                      const std::array<double, 3>& p2, const Rgba& c0, const Rgba& c1, const Rgba& c2);
    void Square(double x, double y, double z, float size, const Rgba& colour);
};

} // namespace kv::gl

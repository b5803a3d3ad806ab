// The drawing calls: state, primitives, matrices, display lists and selection on the current
// context.
#include "platform/gl/ContextState.h"
#include "platform/gl/Gl.h"

#include <algorithm>
#include <cmath>

using kv::gl::ClipVertex;
using kv::gl::ContextState;
using kv::gl::Matrix;

namespace {

/// The deepest matrix and attribute stacks and the deepest nesting of glCallList.
constexpr std::size_t kMaxStackDepth = 32;
// Checked only in glPushName. A push beyond 64 names fails with GL_STACK_OVERFLOW and leaves the
// stack as it was.
constexpr std::size_t kMaxNameDepth = 64;
// Bounds replay, so a list that calls itself stops after 64 levels; glCallList then returns
// without setting an error.
constexpr int kMaxListNesting = 64;

// Null means that no context is current. Callers must test for it before they touch any state.
ContextState* State() {
    kv::gl::Context* context = kv::gl::CurrentContext();
    return context ? &context->State() : nullptr;
}

/// The state for a call that is not allowed between glBegin and glEnd.
ContextState* Outside() {
    ContextState* s = State();
    // Here, inside is true only once a glBegin has really run. While a list is compiled with
    // GL_COMPILE, glBegin is merely recorded, so a misplaced call passes this test, goes into the
    // list, and is rejected when the list is replayed.
    if (s && s->inside) {
        s->Fail(GL_INVALID_OPERATION);
        return nullptr;
    }
    return s;
}

/// Records a call into the list being compiled; answers true when it must not run now as well.
/// Calls replayed from a list are not recorded again.
template <class Call> bool Recorded(ContextState& s, Call call) {
    // Each call replayed by glCallList comes back through its public function and reaches this
    // test again. The callDepth check makes it run then. Without it, a glCallList in
    // GL_COMPILE_AND_EXECUTE mode would copy the called list's contents into the list being
    // compiled, next to the recorded glCallList itself.
    if (!s.compiling || s.callDepth > 0)
        return false;
    // The closure must own all it needs, because it runs long after the caller's arguments are
    // gone. Callers therefore capture by value and copy arrays before they get here.
    s.lists[s.compiling].emplace_back(std::move(call));
    return s.compileMode == GL_COMPILE;
}

// Points at the flag inside the live attributes, so SetCapability can write through it and
// glIsEnabled can read it. Null means an unknown capability, which both callers turn into
// GL_INVALID_ENUM.
bool* Capability(ContextState& s, GLenum capability) {
    kv::gl::EnableGroup& e = s.attributes.enable;
    switch (capability) {
    case GL_DEPTH_TEST:
        return &e.depthTest;
    case GL_LIGHTING:
        return &e.lighting;
    case GL_BLEND:
        return &e.blend;
    case GL_CULL_FACE:
        return &e.cullFace;
    case GL_TEXTURE_2D:
        return &e.texture2d;
    case GL_CLIP_PLANE0:
    case GL_CLIP_PLANE1:
    case GL_CLIP_PLANE2:
        // The three plane values are consecutive, so the difference is the array index:
        // GL_CLIP_PLANE2 gives 0x307 - 0x305 = 2.
        return &e.clipPlanes[capability - GL_CLIP_PLANE0];
    default:
        return nullptr;
    }
}

void SetCapability(GLenum capability, bool on) {
    ContextState* s = Outside();
    // The capability is recorded before it is checked. In GL_COMPILE mode a bad value therefore
    // raises its error at each replay and not while the list is built.
    if (!s || Recorded(*s, [=] { on ? glEnable(capability) : glDisable(capability); }))
        return;
    if (bool* flag = Capability(*s, capability))
        *flag = on;
    else
        s->Fail(GL_INVALID_ENUM);
}

void Vertex(double x, double y, double z) {
    ContextState* s = State();
    if (!s || Recorded(*s, [=] { glVertex3d(x, y, z); }))
        return;
    // A vertex outside glBegin and glEnd is dropped without an error. The test follows Recorded
    // because a list may hold vertices alone and be called between glBegin and glEnd.
    if (!s->inside)
        return;
    // Process uses the normal, colour and material of this moment, so these must be set before the
    // vertex they are meant for. Later changes leave vertices already emitted as they are.
    s->Emit(s->Process({x, y, z, 1}));
}

void Normal(double x, double y, double z) {
    ContextState* s = State();
    if (!s || Recorded(*s, [=] { glNormal3d(x, y, z); }))
        return;
    // Stored as given, without scaling to unit length. It stays in force for later vertices until
    // the next normal or a glPopAttrib that restores GL_CURRENT_BIT.
    s->attributes.current.normal = {x, y, z};
}

void Colour(float r, float g, float b, float a) {
    ContextState* s = State();
    if (!s || Recorded(*s, [=] { glColor4f(r, g, b, a); }))
        return;
    auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    s->attributes.current.colour = {clamp(r), clamp(g), clamp(b), clamp(a)};
}

void MultiplyCurrent(const Matrix& m) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glMultMatrixd(m.data()); }))
        return;
    // The new matrix goes on the right, so the transform given last is applied to a vertex first.
    // After glTranslated and then glScaled, a point is scaled and then moved.
    s->CurrentMatrix() = kv::gl::Multiply(s->CurrentMatrix(), m);
}

void RasterPosition(double x, double y, double z) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glRasterPos3d(x, y, z); }))
        return;
    // The position passes through the same matrices as a vertex, so text can be placed in the
    // coordinates of the scene.
    ClipVertex v = s->Process({x, y, z, 1});
    kv::gl::RasterPosition& raster = s->attributes.current.raster;
    const auto& p = v.position;
    // The point must lie within the clip volume, borders included. A negative p[3] fails too, as
    // no absolute value is at or below it, which rejects points behind the eye. When the test
    // fails, the old coordinates stay but are marked invalid, and glBitmap no longer moves them.
    raster.valid = std::abs(p[0]) <= p[3] && std::abs(p[1]) <= p[3] && std::abs(p[2]) <= p[3];
    if (!raster.valid)
        return;
    const auto& vp = s->attributes.viewport;
    // Window positions keep 1/256 pixel, so that a position on a pixel corner stays on it after
    // the round trip through the matrices.
    auto snap = [](double v) { return std::round(v * 256) / 256; };
    // Maps -1 to 1 onto the viewport. With a viewport of {0, 0, 200, 100} and p = (0.5, 0, 0, 1),
    // x is 1.5 * 200 / 2 = 150, y is 1 * 100 / 2 = 50, and z below becomes 0.5.
    raster.x = snap(vp[0] + (p[0] / p[3] + 1) * vp[2] / 2);
    raster.y = snap(vp[1] + (p[1] / p[3] + 1) * vp[3] / 2);
    raster.z = (p[2] / p[3] + 1) / 2;
    // The colour is fixed here, so a glColor call after the raster position does not change it. It
    // is the plain current colour and not the lit one in v.
    raster.colour = s->attributes.current.colour;
    // In selection mode a valid raster position counts as a hit by itself, so an object that draws
    // only text can be picked.
    if (s->renderMode == GL_SELECT)
        s->Hit(raster.z);
}

} // namespace

GLenum glGetError() {
    ContextState* s = State();
    if (!s)
        return GL_INVALID_OPERATION;
    GLenum error = s->error;
    // Reading clears the error, which lets Fail keep the next one. The query is never recorded,
    // and it also works between glBegin and glEnd.
    s->error = GL_NO_ERROR;
    return error;
}

void glEnable(GLenum capability) {
    SetCapability(capability, true);
}

void glDisable(GLenum capability) {
    SetCapability(capability, false);
}

GLboolean glIsEnabled(GLenum capability) {
    ContextState* s = Outside();
    if (!s)
        return GL_FALSE;
    bool* flag = Capability(*s, capability);
    if (!flag)
        s->Fail(GL_INVALID_ENUM);
    return flag && *flag ? GL_TRUE : GL_FALSE;
}

void glClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glClearColor(red, green, blue, alpha); }))
        return;
    // Clamping here keeps the conversion to bytes in glClear within 0 to 255.
    auto clamp = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
    s->attributes.colourBuffer.clear = {clamp(red), clamp(green), clamp(blue), clamp(alpha)};
}

void glClearDepth(GLclampd depth) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glClearDepth(depth); }))
        return;
    s->attributes.depth.clear = std::clamp(depth, 0.0, 1.0);
}

void glClear(GLbitfield buffers) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glClear(buffers); }))
        return;
    // Clearing depth obeys glDepthMask: with writing off, the old depths stay. Turn the mask on
    // before clearing at the start of a frame.
    if (buffers & GL_DEPTH_BUFFER_BIT && s->attributes.depth.write)
        std::fill(s->depth.begin(), s->depth.end(), float(s->attributes.depth.clear));
    if (buffers & GL_COLOR_BUFFER_BIT) {
        const kv::gl::Rgba& c = s->attributes.colourBuffer.clear;
        // Rounds to the nearest byte: 0.5 * 255 = 127.5 becomes 128. FillColour then sets the
        // whole raster, whatever the viewport.
        const std::uint8_t bytes[4] = {
            std::uint8_t(std::lround(c.r * 255)), std::uint8_t(std::lround(c.g * 255)),
            std::uint8_t(std::lround(c.b * 255)), std::uint8_t(std::lround(c.a * 255))};
        s->FillColour(bytes);
    }
}

void glDepthMask(GLboolean write) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glDepthMask(write); }))
        return;
    s->attributes.depth.write = write != GL_FALSE;
}

void glDepthFunc(GLenum function) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glDepthFunc(function); }))
        return;
    // Relies on the eight depth functions having consecutive values from GL_NEVER to GL_ALWAYS. A
    // new one must keep that run unbroken.
    if (function < GL_NEVER || function > GL_ALWAYS)
        return s->Fail(GL_INVALID_ENUM);
    s->attributes.depth.function = function;
}

void glShadeModel(GLenum mode) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glShadeModel(mode); }))
        return;
    if (mode != GL_FLAT && mode != GL_SMOOTH)
        return s->Fail(GL_INVALID_ENUM);
    s->attributes.lighting.shade = mode;
}

void glBlendFunc(GLenum source, GLenum destination) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glBlendFunc(source, destination); }))
        return;
    // The four factors are consecutive from GL_ZERO to GL_ONE_MINUS_SRC_ALPHA, and each is
    // accepted for both source and destination.
    auto valid = [](GLenum f) { return f >= GL_ZERO && f <= GL_ONE_MINUS_SRC_ALPHA; };
    if (!valid(source) || !valid(destination))
        return s->Fail(GL_INVALID_ENUM);
    s->attributes.colourBuffer.source = source;
    s->attributes.colourBuffer.destination = destination;
}

void glLineWidth(GLfloat width) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glLineWidth(width); }))
        return;
    // Written as a negation so that NaN is rejected along with zero and negative widths.
    if (!(width > 0))
        return s->Fail(GL_INVALID_VALUE);
    s->attributes.lineWidth = width;
}

void glPointSize(GLfloat size) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glPointSize(size); }))
        return;
    if (!(size > 0))
        return s->Fail(GL_INVALID_VALUE);
    s->attributes.pointSize = size;
}

void glPushAttrib(GLbitfield groups) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glPushAttrib(groups); }))
        return;
    if (s->attributeStack.size() >= kMaxStackDepth)
        return s->Fail(GL_STACK_OVERFLOW);
    // All attributes are saved whatever the mask; the mask is kept beside them, and glPopAttrib
    // uses it to choose what to put back. Matrix stacks, lights and lists are not part of the
    // copy.
    s->attributeStack.emplace_back(groups, s->attributes);
}

void glPopAttrib() {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [] { glPopAttrib(); }))
        return;
    if (s->attributeStack.empty())
        return s->Fail(GL_STACK_UNDERFLOW);
    // This copies the entry, so groups and saved remain valid after pop_back destroys the
    // original.
    auto [groups, saved] = s->attributeStack.back();
    s->attributeStack.pop_back();
    kv::gl::Attributes& a = s->attributes;
    if (groups & GL_ENABLE_BIT)
        a.enable = saved.enable;
    // An enable flag belongs both to GL_ENABLE_BIT and to the group it serves, so either bit
    // restores it. After glPushAttrib(GL_DEPTH_BUFFER_BIT), disabling depth test and lighting and
    // then popping brings back the depth test but leaves lighting off.
    if (groups & GL_DEPTH_BUFFER_BIT) {
        a.depth = saved.depth;
        a.enable.depthTest = saved.enable.depthTest;
    }
    if (groups & GL_COLOR_BUFFER_BIT) {
        a.colourBuffer = saved.colourBuffer;
        a.enable.blend = saved.enable.blend;
    }
    if (groups & GL_CURRENT_BIT)
        a.current = saved.current;
    if (groups & GL_LIGHTING_BIT) {
        a.lighting = saved.lighting;
        a.enable.lighting = saved.enable.lighting;
    }
    if (groups & GL_LINE_BIT)
        a.lineWidth = saved.lineWidth;
    if (groups & GL_POINT_BIT)
        a.pointSize = saved.pointSize;
    if (groups & GL_POLYGON_BIT)
        a.enable.cullFace = saved.enable.cullFace;
    if (groups & GL_VIEWPORT_BIT)
        a.viewport = saved.viewport;
    // Restores which matrix stack is selected, not the matrices on it. Those need their own
    // glPushMatrix and glPopMatrix.
    if (groups & GL_TRANSFORM_BIT) {
        a.matrixMode = saved.matrixMode;
        a.enable.clipPlanes = saved.enable.clipPlanes;
    }
}

void glFlush() {}

void glFinish() {}

void glBegin(GLenum primitive) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glBegin(primitive); }))
        return;
    if (primitive != GL_POINTS && primitive != GL_LINES && primitive != GL_TRIANGLES)
        return s->Fail(GL_INVALID_ENUM);
    s->inside = true;
    s->primitive = primitive;
    s->pending.clear();
}

void glEnd() {
    ContextState* s = State();
    if (!s || Recorded(*s, [] { glEnd(); }))
        return;
    // State is used above and not Outside, because this call is valid only while a primitive is
    // open.
    if (!s->inside)
        return s->Fail(GL_INVALID_OPERATION);
    // An unfinished primitive is dropped.
    s->inside = false;
    s->pending.clear();
}

void glVertex2d(GLdouble x, GLdouble y) {
    Vertex(x, y, 0);
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    Vertex(x, y, z);
}

void glVertex3dv(const GLdouble* v) {
    if (v)
        Vertex(v[0], v[1], v[2]);
}

void glVertex3f(GLfloat x, GLfloat y, GLfloat z) {
    Vertex(x, y, z);
}

void glVertex3fv(const GLfloat* v) {
    if (v)
        Vertex(v[0], v[1], v[2]);
}

void glNormal3d(GLdouble x, GLdouble y, GLdouble z) {
    Normal(x, y, z);
}

void glNormal3dv(const GLdouble* v) {
    if (v)
        Normal(v[0], v[1], v[2]);
}

void glNormal3f(GLfloat x, GLfloat y, GLfloat z) {
    Normal(x, y, z);
}

void glNormal3fv(const GLfloat* v) {
    if (v)
        Normal(v[0], v[1], v[2]);
}

void glColor3f(GLfloat red, GLfloat green, GLfloat blue) {
    Colour(red, green, blue, 1);
}

void glColor3d(GLdouble red, GLdouble green, GLdouble blue) {
    Colour(float(red), float(green), float(blue), 1);
}

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    Colour(red, green, blue, alpha);
}

void glColor3ub(GLubyte red, GLubyte green, GLubyte blue) {
    Colour(red / 255.0f, green / 255.0f, blue / 255.0f, 1);
}

void glMaterialfv(GLenum face, GLenum parameter, const GLfloat* values) {
    ContextState* s = State();
    if (!s || !values)
        return;
    // The four values are copied before recording, since the caller's array may change or vanish
    // before the list is replayed. All four are read for every parameter.
    std::array<float, 4> copy{values[0], values[1], values[2], values[3]};
    if (Recorded(*s, [=] { glMaterialfv(face, parameter, copy.data()); }))
        return;
    // The face is checked but does not choose where the colour goes: there is one material, so
    // setting GL_BACK also changes GL_FRONT.
    if (face != GL_FRONT && face != GL_BACK && face != GL_FRONT_AND_BACK)
        return s->Fail(GL_INVALID_ENUM);
    // Components are taken as given: lighting clamps the sum, so colours on any scale work.
    kv::gl::Rgba colour{copy[0], copy[1], copy[2], copy[3]};
    kv::gl::LightingGroup& l = s->attributes.lighting;
    switch (parameter) {
    case GL_AMBIENT:
        l.ambient = colour;
        break;
    case GL_DIFFUSE:
        l.diffuse = colour;
        break;
    case GL_AMBIENT_AND_DIFFUSE:
        l.ambient = l.diffuse = colour;
        break;
    default:
        s->Fail(GL_INVALID_ENUM);
    }
}

void glMatrixMode(GLenum mode) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glMatrixMode(mode); }))
        return;
    if (mode != GL_MODELVIEW && mode != GL_PROJECTION)
        return s->Fail(GL_INVALID_ENUM);
    s->attributes.matrixMode = mode;
}

void glPushMatrix() {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [] { glPushMatrix(); }))
        return;
    std::vector<Matrix>& stack = s->CurrentStack();
    // The count includes the base matrix, so at most 31 pushes can be open on each stack.
    if (stack.size() >= kMaxStackDepth)
        return s->Fail(GL_STACK_OVERFLOW);
    stack.push_back(stack.back());
}

void glPopMatrix() {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [] { glPopMatrix(); }))
        return;
    std::vector<Matrix>& stack = s->CurrentStack();
    // The base matrix is never popped, so CurrentMatrix and the queries can rely on a last
    // element.
    if (stack.size() <= 1)
        return s->Fail(GL_STACK_UNDERFLOW);
    stack.pop_back();
}

void glLoadIdentity() {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [] { glLoadIdentity(); }))
        return;
    s->CurrentMatrix() = kv::gl::Identity();
}

void glLoadMatrixd(const GLdouble* matrix) {
    ContextState* s = Outside();
    if (!s || !matrix)
        return;
    Matrix m;
    std::copy_n(matrix, 16, m.begin());
    if (Recorded(*s, [=] { glLoadMatrixd(m.data()); }))
        return;
    s->CurrentMatrix() = m;
}

void glMultMatrixd(const GLdouble* matrix) {
    if (!matrix)
        return;
    Matrix m;
    std::copy_n(matrix, 16, m.begin());
    MultiplyCurrent(m);
}

void glOrtho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear, GLdouble zFar) {
    // Equal bounds would divide by zero below. The check runs at the call itself, so even during
    // compilation the error is set at once and nothing enters the list.
    if (left == right || bottom == top || zNear == zFar) {
        if (ContextState* s = State())
            s->Fail(GL_INVALID_VALUE);
        return;
    }
    Matrix m = kv::gl::Identity();
    // Scales and shifts each range onto -1 to 1. For left 0 and right 200, m[0] is 0.01 and m[12]
    // is -1, so x = 0 gives -1 and x = 200 gives 1. The minus in m[10] makes z = -zNear map to -1
    // and z = -zFar to 1.
    m[0] = 2 / (right - left);
    m[5] = 2 / (top - bottom);
    m[10] = -2 / (zFar - zNear);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(zFar + zNear) / (zFar - zNear);
    MultiplyCurrent(m);
}

void glTranslated(GLdouble x, GLdouble y, GLdouble z) {
    Matrix m = kv::gl::Identity();
    // Matrices are in column order, so elements 12 to 14 are the fourth column, which holds the
    // translation.
    m[12] = x;
    m[13] = y;
    m[14] = z;
    MultiplyCurrent(m);
}

void glScaled(GLdouble x, GLdouble y, GLdouble z) {
    Matrix m = kv::gl::Identity();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    MultiplyCurrent(m);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glViewport(x, y, width, height); }))
        return;
    if (width < 0 || height < 0)
        return s->Fail(GL_INVALID_VALUE);
    s->attributes.viewport = {x, y, width, height};
}

void glGetDoublev(GLenum name, GLdouble* values) {
    ContextState* s = Outside();
    if (!s || !values)
        return;
    // Queries are answered at once, even while a list is compiled, and so do not reflect calls
    // that were only recorded. The caller's array needs 16 elements for a matrix and 4 for the
    // viewport.
    switch (name) {
    case GL_MODELVIEW_MATRIX:
        std::copy_n(s->modelView.back().begin(), 16, values);
        break;
    case GL_PROJECTION_MATRIX:
        std::copy_n(s->projection.back().begin(), 16, values);
        break;
    case GL_VIEWPORT:
        std::copy_n(s->attributes.viewport.begin(), 4, values);
        break;
    default:
        s->Fail(GL_INVALID_ENUM);
    }
}

void glGetIntegerv(GLenum name, GLint* values) {
    ContextState* s = Outside();
    if (!s || !values)
        return;
    switch (name) {
    case GL_VIEWPORT:
        std::copy_n(s->attributes.viewport.begin(), 4, values);
        break;
    case GL_MATRIX_MODE:
        values[0] = GLint(s->attributes.matrixMode);
        break;
    default:
        s->Fail(GL_INVALID_ENUM);
    }
}

void glRasterPos2d(GLdouble x, GLdouble y) {
    RasterPosition(x, y, 0);
}

void glRasterPos2i(GLint x, GLint y) {
    RasterPosition(x, y, 0);
}

void glRasterPos3d(GLdouble x, GLdouble y, GLdouble z) {
    RasterPosition(x, y, z);
}

void glBitmap(GLsizei width, GLsizei height, GLfloat xOrigin, GLfloat yOrigin, GLfloat xMove, GLfloat yMove,
              const GLubyte* bits) {
    ContextState* s = Outside();
    if (!s)
        return;
    if (width < 0 || height < 0)
        return s->Fail(GL_INVALID_VALUE);
    // Bytes per row, rounded up to a multiple of 4. A width of 10 needs 2 bytes and takes 4; a
    // width of 33 needs 5 and takes 8.
    std::size_t rowBytes = ((std::size_t(width) + 7) / 8 + 3) / 4 * 4;
    std::vector<GLubyte> copy;
    if (bits)
        copy.assign(bits, bits + rowBytes * height);
    if (Recorded(*s, [=] { glBitmap(width, height, xOrigin, yOrigin, xMove, yMove, copy.data()); }))
        return;
    s->DrawBitmap(width, height, xOrigin, yOrigin, bits);
    // The move comes after drawing, so the next bitmap starts where this one ends. It is in window
    // pixels and also applies to an empty bitmap, which lets a blank character advance the text.
    if (s->attributes.current.raster.valid) {
        s->attributes.current.raster.x += xMove;
        s->attributes.current.raster.y += yMove;
    }
}

GLuint glGenLists(GLsizei count) {
    ContextState* s = Outside();
    if (!s || count <= 0)
        return 0;
    // The first free run of `count` numbers.
    GLuint first = 1;
    // Each list found within the wanted range pushes the start past it. With lists 1, 2 and 5 in
    // use, a count of 2 gives 3, while a count of 3 meets list 5 and gives 6.
    for (auto it = s->lists.lower_bound(first); it != s->lists.end() && it->first < first + GLuint(count);
         it = s->lists.lower_bound(first))
        first = it->first + 1;
    // Indexing creates empty lists, which reserves the numbers: glIsList answers true and the next
    // glGenLists skips them.
    for (GLsizei i = 0; i < count; ++i)
        s->lists[first + i];
    return first;
}

void glNewList(GLuint list, GLenum mode) {
    ContextState* s = Outside();
    if (!s)
        return;
    if (list == 0)
        return s->Fail(GL_INVALID_VALUE);
    if (mode != GL_COMPILE && mode != GL_COMPILE_AND_EXECUTE)
        return s->Fail(GL_INVALID_ENUM);
    if (s->compiling)
        return s->Fail(GL_INVALID_OPERATION);
    // The old contents go at once, so a list cannot be extended, only rebuilt.
    s->lists[list].clear();
    s->compiling = list;
    s->compileMode = mode;
}

void glEndList() {
    ContextState* s = Outside();
    if (!s)
        return;
    if (!s->compiling)
        return s->Fail(GL_INVALID_OPERATION);
    s->compiling = 0;
}

void glCallList(GLuint list) {
    ContextState* s = State();
    if (!s || Recorded(*s, [=] { glCallList(list); }))
        return;
    // The list is looked up when the call runs, so a list that calls another uses its contents at
    // that time. An unknown number is ignored without an error.
    auto found = s->lists.find(list);
    if (found == s->lists.end() || s->callDepth >= kMaxListNesting)
        return;
    // A list may delete lists while it runs: replay a copy.
    std::vector<std::function<void()>> calls = found->second;
    ++s->callDepth;
    for (const auto& call : calls)
        call();
    --s->callDepth;
}

void glDeleteLists(GLuint list, GLsizei count) {
    ContextState* s = Outside();
    if (!s)
        return;
    if (count < 0)
        return s->Fail(GL_INVALID_VALUE);
    for (GLsizei i = 0; i < count; ++i)
        s->lists.erase(list + GLuint(i));
}

GLboolean glIsList(GLuint list) {
    ContextState* s = Outside();
    return s && s->lists.count(list) ? GL_TRUE : GL_FALSE;
}

void glSelectBuffer(GLsizei size, GLuint* buffer) {
    ContextState* s = Outside();
    if (!s)
        return;
    if (size < 0)
        return s->Fail(GL_INVALID_VALUE);
    if (s->renderMode == GL_SELECT)
        return s->Fail(GL_INVALID_OPERATION);
    // Only the pointer is kept. The buffer must outlive selection mode, because hit records are
    // written into it up to the glRenderMode call that leaves the mode.
    s->selectBuffer = buffer;
    s->selectSize = size;
}

GLint glRenderMode(GLenum mode) {
    ContextState* s = Outside();
    if (!s)
        return 0;
    if (mode != GL_RENDER && mode != GL_SELECT) {
        s->Fail(GL_INVALID_ENUM);
        return 0;
    }
    if (mode == GL_SELECT && !s->selectBuffer) {
        s->Fail(GL_INVALID_OPERATION);
        return 0;
    }
    GLint result = 0;
    if (s->renderMode == GL_SELECT) {
        // The last object's hit is still pending, as no name change followed it. It must be
        // written before the count is read and the selection state reset.
        s->FlushHit();
        result = s->overflow ? -1 : s->hitCount;
    }
    // The reset also runs when GL_SELECT follows GL_SELECT: the call answers the hits so far and
    // starts again at the beginning of the buffer with no names.
    s->renderMode = mode;
    s->hitCount = 0;
    s->selectUsed = 0;
    s->overflow = false;
    s->hit = false;
    s->names.clear();
    return result;
}

void glInitNames() {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [] { glInitNames(); }) || s->renderMode != GL_SELECT)
        return;
    // A pending hit belongs to the names in force when it was drawn, so each call that changes the
    // names writes it first. Otherwise it would be reported under the wrong names.
    s->FlushHit();
    s->names.clear();
}

void glPushName(GLuint name) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glPushName(name); }) || s->renderMode != GL_SELECT)
        return;
    if (s->names.size() >= kMaxNameDepth)
        return s->Fail(GL_STACK_OVERFLOW);
    s->FlushHit();
    s->names.push_back(name);
}

void glPopName() {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [] { glPopName(); }) || s->renderMode != GL_SELECT)
        return;
    if (s->names.empty())
        return s->Fail(GL_STACK_UNDERFLOW);
    s->FlushHit();
    s->names.pop_back();
}

void glLoadName(GLuint name) {
    ContextState* s = Outside();
    if (!s || Recorded(*s, [=] { glLoadName(name); }) || s->renderMode != GL_SELECT)
        return;
    // Replaces the top name and so needs one to be there. Callers run glInitNames and one
    // glPushName first, then glLoadName before each object.
    if (s->names.empty())
        return s->Fail(GL_INVALID_OPERATION);
    s->FlushHit();
    s->names.back() = name;
}

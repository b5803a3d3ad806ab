/*
 * Renders points, lines, triangles and bitmaps in software into an RGBA byte buffer and a float
 * depth buffer. Process transforms and lights a vertex, and Emit collects vertices until a
 * primitive is complete; the draw methods then clip it, map it to the window and pass its pixels
 * on to Store, which tests depth and blends. In GL_SELECT mode the depths go to Hit instead, and
 * FlushHit turns them into records. Window y counts up from the bottom, while both buffers keep
 * the top row first. Context wraps this state, and each thread has its own current context.
 */
#include "platform/gl/Context.h"

#include "platform/gl/ContextState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv::gl {

namespace {

// A plain pointer that owns nothing; the caller keeps the context alive while it is current.
thread_local Context* current = nullptr;

/// Clip planes as (axis, sign): the volume is -w ≤ x, y, z ≤ w.
constexpr std::array<std::pair<int, double>, 6> kPlanes{{{0, 1}, {0, -1}, {1, 1}, {1, -1}, {2, 1}, {2, -1}}};

// Negative outside the plane and zero on it: axis 0 with sign 1 gives w + x, which is at least 0
// when x ≥ -w. It is linear in `p`, so a crossing follows from the distances at both ends.
double PlaneDistance(const std::array<double, 4>& p, int axis, double sign) {
    return p[3] + sign * p[axis];
}

// Works on clip coordinates before the division by w; t = 0 gives `a` and t = 1 gives `b`.
ClipVertex Mix(const ClipVertex& a, const ClipVertex& b, double t) {
    ClipVertex out;
    for (int i = 0; i < 4; ++i)
        out.position[i] = a.position[i] + (b.position[i] - a.position[i]) * t;
    auto lerp = [t](float x, float y) { return float(x + (y - x) * t); };
    out.colour = {lerp(a.colour.r, b.colour.r), lerp(a.colour.g, b.colour.g), lerp(a.colour.b, b.colour.b),
                  lerp(a.colour.a, b.colour.a)};
    return out;
}

/// Sutherland–Hodgman against the six planes of the clip volume.
std::vector<ClipVertex> ClipPolygon(std::vector<ClipVertex> polygon) {
    // What one plane keeps is the input of the next.
    for (const auto& [axis, sign] : kPlanes) {
        std::vector<ClipVertex> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const ClipVertex& a = polygon[i];
            const ClipVertex& b = polygon[(i + 1) % polygon.size()];
            double da = PlaneDistance(a.position, axis, sign);
            double db = PlaneDistance(b.position, axis, sign);
            // The corner goes in before the crossing on its outgoing edge, which keeps the
            // polygon's winding.
            if (da >= 0)
                kept.push_back(a);
            // Distances 1 and -3 put the crossing at t = 1 / (1 + 3) = 0.25. The two differ in
            // sign here, so the divisor can't be zero.
            if ((da >= 0) != (db >= 0))
                kept.push_back(Mix(a, b, da / (da - db)));
        }
        polygon = std::move(kept);
        if (polygon.empty())
            break;
    }
    return polygon;
}

// Narrows the visible part [t0, t1] plane by plane. `a` and `b` change only when the result is
// true.
bool ClipSegment(ClipVertex& a, ClipVertex& b) {
    double t0 = 0, t1 = 1;
    for (const auto& [axis, sign] : kPlanes) {
        double da = PlaneDistance(a.position, axis, sign);
        double db = PlaneDistance(b.position, axis, sign);
        if (da < 0 && db < 0)
            return false;
        // An outside start moves t0 up to the crossing, an outside end moves t1 down to it.
        if (da < 0)
            t0 = std::max(t0, da / (da - db));
        else if (db < 0)
            t1 = std::min(t1, da / (da - db));
    }
    // A segment can have both ends outside different planes and miss the volume past a corner;
    // then it would enter after it leaves.
    if (t0 > t1)
        return false;
    // Both ends are computed before either is overwritten, since each needs the old `a` and `b`.
    ClipVertex start = Mix(a, b, t0), end = Mix(a, b, t1);
    a = start;
    b = end;
    return true;
}

float Clamp01(double v) {
    return float(std::clamp(v, 0.0, 1.0));
}

/// The nearest byte, halves rounded up (as lround has them, without its call: the sum is exact in
/// double for every float from 0 to 255); a NaN gives 0.
std::uint8_t ToByte(float v) {
    // A NaN passes through clamp, as its comparisons are false, and then fails the test below.
    float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    return scaled >= 0 ? std::uint8_t(int(double(scaled) + 0.5)) : 0;
}

bool DepthPasses(GLenum function, double incoming, float stored) {
    switch (function) {
    case GL_NEVER:
        return false;
    case GL_LESS:
        return incoming < stored;
    case GL_EQUAL:
        return incoming == stored;
    case GL_LEQUAL:
        return incoming <= stored;
    case GL_GREATER:
        return incoming > stored;
    case GL_NOTEQUAL:
        return incoming != stored;
    case GL_GEQUAL:
        return incoming >= stored;
    // GL_ALWAYS, and any value not listed.
    default:
        return true;
    }
}

float Factor(GLenum factor, float sourceAlpha) {
    switch (factor) {
    case GL_ZERO:
        return 0;
    case GL_SRC_ALPHA:
        return sourceAlpha;
    case GL_ONE_MINUS_SRC_ALPHA:
        return 1 - sourceAlpha;
    // GL_ONE, and any factor not listed, counts as 1.
    default:
        return 1;
    }
}

/// The inverse transpose of the upper 3 × 3 of `m`, which carries normals into eye space.
std::array<double, 9> NormalMatrix(const Matrix& m) {
    // a[r][c] = m[c * 4 + r]
    auto a = [&](int r, int c) { return m[c * 4 + r]; };
    // Taking the indices cyclically builds the sign of each cofactor in, so no (-1)^(r + c) is
    // needed.
    double cof[3][3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    double det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    // A singular matrix has no inverse; its cofactors are then used undivided. Process normalises
    // the result, so their scale doesn't matter.
    if (det == 0)
        det = 1;
    // inverse = adjugate / det = cofᵀ / det, so its transpose is cof / det.
    std::array<double, 9> out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r * 3 + c] = cof[r][c] / det;
    return out;
}

/// Top-left fill rule: a pixel centre exactly on an edge belongs to the triangle only for top and
/// left edges, so triangles that share an edge draw its pixels once.
bool Owns(double edge, double dx, double dy) {
    if (edge > 0)
        return true;
    if (edge < 0)
        return false;
    // Two triangles on either side of a shared edge walk it in opposite directions, so dx and dy
    // change sign and just one of them gets the pixel.
    return dy > 0 || (dy == 0 && dx < 0);
}

} // namespace

Matrix Identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Matrices are stored by column, element (r, c) at c * 4 + r. The product applies `b` to a point
// first, then `a`.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix out{};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = sum;
        }
    return out;
}

std::array<double, 4> Transform(const Matrix& m, const std::array<double, 4>& v) {
    std::array<double, 4> out{};
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
    return out;
}

// Sizes below 1 are raised to 1, so the buffers hold at least the one pixel that FillColour writes
// first. Depth starts at 1, the far end.
ContextState::ContextState(int w, int h)
    : width(std::max(1, w)), height(std::max(1, h)), colour(std::size_t(width) * height * 4, 0),
      depth(std::size_t(width) * height, 1.0f) {
    FillColour({0, 0, 0, 255});
    attributes.viewport = {0, 0, width, height};
}

void ContextState::FillColour(const std::uint8_t (&rgba)[4]) {
    // One pixel, then copies of what is filled, doubling each time.
    std::uint8_t* out = colour.data();
    std::memcpy(out, rgba, 4);
    for (std::size_t filled = 4; filled < colour.size();) {
        // The last copy is cut to what remains: 12 bytes fill as 4, 4 and 4. A part is never
        // longer than what is filled, so source and target don't overlap, as memcpy demands.
        std::size_t part = std::min(filled, colour.size() - filled);
        std::memcpy(out + filled, out, part);
        filled += part;
    }
}

// The first error stays until it is cleared; later ones are dropped.
void ContextState::Fail(GLenum code) {
    if (error == GL_NO_ERROR)
        error = code;
}

// Any mode other than GL_PROJECTION works on the model-view stack. CurrentMatrix takes the top, so
// neither stack may be empty.
std::vector<Matrix>& ContextState::CurrentStack() {
    return attributes.matrixMode == GL_PROJECTION ? projection : modelView;
}

Matrix& ContextState::CurrentMatrix() {
    return CurrentStack().back();
}

// Gives the clip position and the colour of a vertex, using the matrices, normal and colour
// current at the time of the call.
ClipVertex ContextState::Process(const std::array<double, 4>& objectPoint) const {
    ClipVertex out;
    std::array<double, 4> eye = Transform(modelView.back(), objectPoint);
    out.position = Transform(projection.back(), eye);
    if (!attributes.enable.lighting) {
        out.colour = attributes.current.colour;
        return out;
    }
    std::array<double, 9> n = NormalMatrix(modelView.back());
    const auto& in = attributes.current.normal;
    std::array<double, 3> normal{n[0] * in[0] + n[1] * in[1] + n[2] * in[2],
                                 n[3] * in[0] + n[4] * in[1] + n[5] * in[2],
                                 n[6] * in[0] + n[7] * in[1] + n[8] * in[2]};
    double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    // A zero normal stays zero, so `facing` becomes 0 and only ambient light is left.
    if (length > 0)
        for (double& v : normal)
            v /= length;
    const Rgba& ambient = attributes.lighting.ambient;
    const Rgba& diffuse = attributes.lighting.diffuse;
    double r = 0, g = 0, b = 0;
    for (const Light& light : lights) {
        const auto& d = light.direction;
        // Light directions needn't have unit length, as the dot product is divided by it. A zero
        // direction adds only its ambient part.
        double dl = std::sqrt(double(d[0]) * d[0] + double(d[1]) * d[1] + double(d[2]) * d[2]);
        double facing =
            dl > 0 ? std::max(0.0, (normal[0] * d[0] + normal[1] * d[1] + normal[2] * d[2]) / dl) : 0;
        r += ambient.r * light.ambient[0] + diffuse.r * light.diffuse[0] * facing;
        g += ambient.g * light.ambient[1] + diffuse.g * light.diffuse[1] * facing;
        b += ambient.b * light.ambient[2] + diffuse.b * light.diffuse[2] * facing;
    }
    // The lights add up and may pass 1, so clamping waits until the end. Alpha comes from the
    // diffuse material alone.
    out.colour = {Clamp01(r), Clamp01(g), Clamp01(b), Clamp01(diffuse.a)};
    return out;
}

void ContextState::Emit(const ClipVertex& vertex) {
    pending.push_back(vertex);
    switch (primitive) {
    case GL_POINTS:
        DrawPoint(pending[0]);
        pending.clear();
        break;
    case GL_LINES:
        if (pending.size() == 2) {
            DrawLine(pending[0], pending[1]);
            pending.clear();
        }
        break;
    // Any other primitive is drawn as separate triangles, three vertices each, so strips, fans and
    // the like must be split before they get here.
    default:
        if (pending.size() == 3) {
            DrawTriangle(pending[0], pending[1], pending[2]);
            pending.clear();
        }
        break;
    }
}

std::array<double, 3> ContextState::ToWindow(const std::array<double, 4>& clip) const {
    // A zero w is replaced to avoid the division. The rest maps -1..1 onto the viewport, so 0 in a
    // viewport 200 wide starting at 0 lands on 100, and onto 0..1 for depth.
    double w = clip[3] != 0 ? clip[3] : 1;
    const auto& vp = attributes.viewport;
    return {vp[0] + (clip[0] / w + 1) * vp[2] / 2, vp[1] + (clip[1] / w + 1) * vp[3] / 2,
            std::clamp((clip[2] / w + 1) / 2, 0.0, 1.0)};
}

void ContextState::Hit(double windowZ) {
    if (!hit) {
        hit = true;
        hitMin = hitMax = windowZ;
        return;
    }
    hitMin = std::min(hitMin, windowZ);
    hitMax = std::max(hitMax, windowZ);
}

void ContextState::FlushHit() {
    if (!hit || renderMode != GL_SELECT)
        return;
    // Cleared even if the record doesn't fit, so the next one starts fresh.
    hit = false;
    if (overflow)
        return;
    // A record is the name count, the least and greatest depth, then the names; two names take 5
    // entries.
    std::size_t need = 3 + names.size();
    // A record is written whole or not at all. Once `overflow` is set, later records are dropped
    // too, even short ones that would fit.
    if (!selectBuffer || selectUsed + need > std::size_t(selectSize)) {
        overflow = true;
        return;
    }
    // Spreads 0..1 over the full 32-bit range. It needs double, because a float can't hold
    // 4294967295 exactly.
    auto scale = [](double z) { return GLuint(std::llround(std::clamp(z, 0.0, 1.0) * 4294967295.0)); };
    GLuint* out = selectBuffer + selectUsed;
    out[0] = GLuint(names.size());
    out[1] = scale(hitMin);
    out[2] = scale(hitMax);
    std::copy(names.begin(), names.end(), out + 3);
    selectUsed += GLsizei(need);
    ++hitCount;
}

void ContextState::Store(std::size_t index, double z, const Rgba& in) {
    // With the test off, the depth buffer is neither read nor written.
    if (attributes.enable.depthTest) {
        if (!DepthPasses(attributes.depth.function, z, depth[index]))
            return;
        if (attributes.depth.write)
            depth[index] = float(z);
    }
    std::uint8_t* pixel = &colour[index * 4];
    Rgba out = in;
    if (attributes.enable.blend) {
        float s = Factor(attributes.colourBuffer.source, in.a);
        float d = Factor(attributes.colourBuffer.destination, in.a);
        // With GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA, red 1 at alpha 0.25 over red 0 gives 0.25,
        // stored as 64. Alpha is blended by the same factors.
        auto blend = [&](float source, std::uint8_t destination) {
            return source * s + destination / 255.0f * d;
        };
        out = {blend(in.r, pixel[0]), blend(in.g, pixel[1]), blend(in.b, pixel[2]), blend(in.a, pixel[3])};
    }
    pixel[0] = ToByte(out.r);
    pixel[1] = ToByte(out.g);
    pixel[2] = ToByte(out.b);
    pixel[3] = ToByte(out.a);
}

void ContextState::DrawTriangle(ClipVertex a, ClipVertex b, ClipVertex c) {
    // Flat shading takes the last vertex's colour. This must come before clipping, which mixes the
    // corner colours.
    if (attributes.lighting.shade == GL_FLAT)
        a.colour = b.colour = c.colour;
    std::vector<ClipVertex> polygon = ClipPolygon({a, b, c});
    if (polygon.size() < 3)
        return;
    std::vector<std::array<double, 3>> window;
    for (const ClipVertex& v : polygon)
        window.push_back(ToWindow(v.position));
    // Sums up twice the signed area. With culling on, a zero area is dropped as well, and before
    // selection, so culled triangles leave no hits.
    double area = 0;
    for (std::size_t i = 0; i < window.size(); ++i) {
        const auto& p = window[i];
        const auto& q = window[(i + 1) % window.size()];
        area += p[0] * q[1] - q[0] * p[1];
    }
    // Counter-clockwise in window coordinates is the front.
    if (attributes.enable.cullFace && area <= 0)
        return;
    if (renderMode == GL_SELECT) {
        for (const auto& p : window)
            Hit(p[2]);
        return;
    }
    // Clipping a triangle leaves a convex polygon, so a fan from corner 0 covers it; five corners
    // give three triangles.
    for (std::size_t i = 1; i + 1 < window.size(); ++i)
        FillTriangle(window[0], window[i], window[i + 1], polygon[0].colour, polygon[i].colour,
                     polygon[i + 1].colour);
}

void ContextState::FillTriangle(const std::array<double, 3>& p0, const std::array<double, 3>& p1,
                                const std::array<double, 3>& p2, const Rgba& c0, const Rgba& c1,
                                const Rgba& c2) {
    // Only the render mode writes pixels (as Fragment has it).
    if (renderMode != GL_RENDER)
        return;
    // Twice the signed area, negative if the corners run clockwise.
    double area = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]);
    if (area == 0)
        return;
    // Walk the corners counter-clockwise so that every edge function is positive inside.
    std::array<const std::array<double, 3>*, 3> p{&p0, &p1, &p2};
    std::array<const Rgba*, 3> c{&c0, &c1, &c2};
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(c[1], c[2]);
        area = -area;
    }
    int x0 = std::max(0, int(std::floor(std::min({p0[0], p1[0], p2[0]}))));
    int x1 = std::min(width - 1, int(std::ceil(std::max({p0[0], p1[0], p2[0]}))));
    int y0 = std::max(0, int(std::floor(std::min({p0[1], p1[1], p2[1]}))));
    int y1 = std::min(height - 1, int(std::ceil(std::max({p0[1], p1[1], p2[1]}))));
    // Edge i runs from corner i + 1 to corner i + 2; its function weighs corner i.
    struct Edge {
        double fromX, fromY, dx, dy;
        // Positive to the left of the edge. At the opposite corner it equals `area`, which makes e
        // / area that corner's weight.
        double At(double px, double py) const { return dx * (py - fromY) - dy * (px - fromX); }
    };
    std::array<Edge, 3> edges;
    for (int i = 0; i < 3; ++i) {
        const auto& from = *p[(i + 1) % 3];
        const auto& to = *p[(i + 2) % 3];
        edges[i] = {from[0], from[1], to[0] - from[0], to[1] - from[1]};
    }
    const double z0 = (*p[0])[2], z1 = (*p[1])[2], z2 = (*p[2])[2];
    for (int y = y0; y <= y1; ++y) {
        double py = y + 0.5;
        // Each sloping edge bounds the row on one side, where its function changes sign. The
        // bounds are widened by a pixel against rounding, and every pixel between them is tested
        // exactly: only the pixels that cannot be inside are skipped.
        double left = x0, right = x1;
        for (const Edge& e : edges) {
            if (e.dy == 0)
                continue;
            // Where the edge crosses this row, less 0.5 because the centre of pixel x is at x +
            // 0.5. For an edge going up the inside lies to the left, so the crossing is the right
            // bound.
            double zero = e.fromX + e.dx * (py - e.fromY) / e.dy - 0.5;
            if (e.dy > 0)
                right = std::min(right, zero + 1);
            else
                left = std::max(left, zero - 1);
        }
        if (!(left <= right))
            continue;
        std::size_t row = std::size_t(height - 1 - y) * width;
        for (int x = int(std::ceil(left)), last = int(std::floor(right)); x <= last; ++x) {
            double px = x + 0.5;
            double e0 = edges[0].At(px, py);
            if (!Owns(e0, edges[0].dx, edges[0].dy))
                continue;
            double e1 = edges[1].At(px, py);
            if (!Owns(e1, edges[1].dx, edges[1].dy))
                continue;
            double e2 = edges[2].At(px, py);
            if (!Owns(e2, edges[2].dx, edges[2].dy))
                continue;
            // The three functions add up to `area`, so the weights add up to 1.
            double w0 = e0 / area, w1 = e1 / area, w2 = e2 / area;
            double z = w0 * z0 + w1 * z1 + w2 * z2;
            auto mix = [&](float Rgba::*channel) {
                return float(w0 * (*c[0]).*channel + w1 * (*c[1]).*channel + w2 * (*c[2]).*channel);
            };
            // Goes straight to Store without Fragment's checks: the render mode was tested above,
            // and x and y are already limited to the window.
            Store(row + x, z, {mix(&Rgba::r), mix(&Rgba::g), mix(&Rgba::b), mix(&Rgba::a)});
        }
    }
}

void ContextState::DrawLine(ClipVertex a, ClipVertex b) {
    // In flat shading the second end gives the colour, again before clipping.
    if (attributes.lighting.shade == GL_FLAT)
        a.colour = b.colour;
    if (!ClipSegment(a, b))
        return;
    std::array<double, 3> p = ToWindow(a.position), q = ToWindow(b.position);
    if (renderMode == GL_SELECT) {
        Hit(p[2]);
        Hit(q[2]);
        return;
    }
    // One step for each pixel along the longer direction: (0, 0) to (10, 4) takes 10 steps and
    // draws 11 squares. At least one step keeps `t` from dividing by zero.
    int steps = std::max(1, int(std::ceil(std::max(std::abs(q[0] - p[0]), std::abs(q[1] - p[1])))));
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps;
        ClipVertex at = Mix(a, b, t);
        Square(p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t, p[2] + (q[2] - p[2]) * t,
               attributes.lineWidth, at.colour);
    }
}

// A point whose centre is outside the volume vanishes whole, however large it is.
void ContextState::DrawPoint(const ClipVertex& point) {
    const auto& v = point.position;
    for (const auto& [axis, sign] : kPlanes)
        if (PlaneDistance(v, axis, sign) < 0)
            return;
    std::array<double, 3> p = ToWindow(v);
    if (renderMode == GL_SELECT) {
        Hit(p[2]);
        return;
    }
    Square(p[0], p[1], p[2], attributes.pointSize, point.colour);
}

void ContextState::Square(double x, double y, double z, float size, const Rgba& colour) {
    // The size is rounded to whole pixels, at least one. Side 3 at x = 5.5 starts at floor(5.5 -
    // 1.5 + 0.5) = 4 and covers columns 4 to 6.
    int side = std::max(1, int(std::lround(size)));
    // The square's pixel centres straddle (x, y).
    int left = int(std::floor(x - side / 2.0 + 0.5));
    int bottom = int(std::floor(y - side / 2.0 + 0.5));
    for (int dy = 0; dy < side; ++dy)
        for (int dx = 0; dx < side; ++dx)
            Fragment(left + dx, bottom + dy, z, colour);
}

void ContextState::DrawBitmap(GLsizei w, GLsizei h, GLfloat xOrigin, GLfloat yOrigin, const GLubyte* bits) {
    const RasterPosition& raster = attributes.current.raster;
    if (!raster.valid || !bits)
        return;
    if (renderMode == GL_SELECT) {
        Hit(raster.z);
        return;
    }
    int left = int(std::floor(raster.x - xOrigin));
    int bottom = int(std::floor(raster.y - yOrigin));
    // Rows are padded to 4 bytes: 10 pixels need 2 bytes and take 4, 33 need 5 and take 8. The
    // first row is the bottom one, the highest bit is the leftmost pixel, and clear bits draw
    // nothing.
    std::size_t rowBytes = ((std::size_t(w) + 7) / 8 + 3) / 4 * 4;
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            if (bits[row * rowBytes + column / 8] & (0x80 >> (column % 8)))
                Fragment(left + column, bottom + row, raster.z, raster.colour);
}

// Squares and bitmaps may reach past the window, so each of their pixels is checked here.
void ContextState::Fragment(int x, int y, double z, const Rgba& in) {
    if (renderMode != GL_RENDER || x < 0 || y < 0 || x >= width || y >= height)
        return;
    Store(std::size_t(height - 1 - y) * width + x, z, in);
}

Context::Context(int width, int height) : state_(std::make_unique<ContextState>(width, height)) {}

Context::~Context() {
    // Otherwise this thread would keep a pointer to a destroyed context.
    if (current == this)
        current = nullptr;
}

int Context::Width() const {
    return state_->width;
}

int Context::Height() const {
    return state_->height;
}

const std::vector<std::uint8_t>& Context::Pixels() const {
    return state_->colour;
}

// Here y counts down from the top, unlike in window coordinates. Red is the lowest byte, so opaque
// black reads 0xFF000000, while a position outside gives 0.
std::uint32_t Context::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= state_->width || y >= state_->height)
        return 0;
    const std::uint8_t* p = &state_->colour[(std::size_t(y) * state_->width + x) * 4];
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Uses the same top-down y; outside the buffer it gives the far depth.
float Context::Depth(int x, int y) const {
    if (x < 0 || y < 0 || x >= state_->width || y >= state_->height)
        return 1.0f;
    return state_->depth[std::size_t(y) * state_->width + x];
}

void Context::SetLights(std::vector<Light> lights) {
    state_->lights = std::move(lights);
}

// Returns the context it replaces so that a caller can restore it later; null leaves this thread
// with none.
Context* MakeCurrent(Context* context) {
    Context* previous = current;
    current = context;
    return previous;
}

Context* CurrentContext() {
    return current;
}

} // namespace kv::gl

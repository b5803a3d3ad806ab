// A drawing context for the calls of platform/gl/Gl.h: an RGBA8 colour raster and a float depth
// buffer of one size, the lights its owner sets, and the drawing state. The owner (a view or an
// image) makes it current around its drawing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace kv::gl {

struct ContextState;

/// A directional light in eye coordinates; colours 0–1.
struct Light {
    std::array<float, 3> ambient{};
    std::array<float, 3> diffuse{};
    /// Towards the light (need not be unit length).
    std::array<float, 3> direction{0, 0, 1};
};

class Context {
public:
    /// A raster of width × height pixels (at least 1 × 1), cleared to opaque black.
    Context(int width, int height);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    int Width() const;
    int Height() const;
    /// Pixels as R, G, B, A bytes, rows from the top.
    const std::vector<std::uint8_t>& Pixels() const;
    /// The colour of one pixel, (0, 0) at the top left, packed 0xAABBGGRR; 0 outside.
    std::uint32_t Pixel(int x, int y) const;
    /// The depth of one pixel, (0, 0) at the top left; 1 outside.
    float Depth(int x, int y) const;
    /// The lights lit drawing adds up (ambient, and diffuse by the normal); with none it is black.
    void SetLights(std::vector<Light> lights);

    ContextState& State() { return *state_; }

private:
    std::unique_ptr<ContextState> state_;
};

/// Makes `context` current (null for none) and answers the one that was current.
Context* MakeCurrent(Context* context);
Context* CurrentContext();

/// Makes a context current for its lifetime and restores the previous one.
class CurrentScope {
public:
    explicit CurrentScope(Context& context) : previous_(MakeCurrent(&context)) {}
    ~CurrentScope() { MakeCurrent(previous_); }
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

private:
    Context* previous_;
};

} // namespace kv::gl

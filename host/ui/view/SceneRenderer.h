// Draws a document's bodies, shaded in their appearance colours, into the current drawing
// context: the picture of a model view before tools draw over it.
#pragma once

#include "host/api/IBody.h"
#include "platform/gl/Context.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace kv::host {

/// Where a view looks from: rotation (3 × 3 by rows, a point p shows at p · R), translation in
/// metres across the view, and a zoom factor over the framing that fits the whole model.
struct ViewPose {
    std::array<double, 9> rotation{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<double, 3> translation{};
    double scale = 1.0;
};

/// The part level of the appearance cascade when nothing closer gives one: red, green, blue,
/// ambient, diffuse, specular, shininess, transparency, emission.
inline constexpr std::array<double, 9> kPartAppearance{0.792, 0.820, 0.933, 0.9, 0.6, 0.5, 0.4, 0.0, 0.0};

/// The view's background colour (red, green, blue, 0–1).
inline constexpr std::array<float, 3> kViewBackground{1.0f, 1.0f, 1.0f};

/// The lights of a view whose document sets none, in eye coordinates: a soft ambient and one light
/// from over the viewer's right shoulder.
std::vector<kv::gl::Light> DefaultViewLights();

/// Clears `context` (current) to the background and draws the visible bodies' faces orthographically,
/// lit by `lights`, opaque faces first and transparent ones blended over them. The lights,
/// projection, model-view matrix and viewport stay set for whoever draws next.
/// A body drawn in one colour (0x00BBGGRR) over whatever appearance it carries.
using ColouredBody = std::pair<IBody2*, COLORREF>;

/// The meshes of the bodies a view drew last, kept by the view: a body drawn again with the same
/// shape (a refresh, a colour change, a saved picture) is not meshed again, which is most of what
/// a picture of a large part costs. Only the meshes of the last drawing stay.
class SceneMeshes {
public:
    SceneMeshes();
    ~SceneMeshes();
    SceneMeshes(const SceneMeshes&) = delete;
    SceneMeshes& operator=(const SceneMeshes&) = delete;

    struct Store;
    Store& Held() { return *store_; }

private:
    std::unique_ptr<Store> store_;
};

/// `shown`: bodies drawn with the model though no part of it, each in its colour.
/// `partAppearance`: the document's own level of the cascade, for faces whose face, feature and
/// body keep no values of their own. `featureAppearances`: false when no feature keeps values of
/// its own, so that no face is asked for its feature (a part opened with its file's bodies knows
/// that only after a regeneration). `meshes`: the meshes kept from the last drawing, or null.
void RenderScene(const std::vector<IBody2*>& bodies, const ViewPose& pose, std::vector<kv::gl::Light> lights,
                 kv::gl::Context& context, const std::vector<ColouredBody>& shown = {},
                 const std::array<double, 9>& partAppearance = kPartAppearance,
                 bool featureAppearances = true, SceneMeshes* meshes = nullptr);

/// Draws over the scene what tools asked of the entities of document `owner`: edges and faces
/// with a display override in their colour, and each attached text item as a callout (a marker
/// at the entity and its text beside it). Uses the camera RenderScene left set.
void DrawEntityDisplay(IDispatch* owner);

} // namespace kv::host

#include "host/ui/view/SceneRenderer.h"

#include "host/api/ICallout.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/ISelectionManager.h"
#include "host/api/IVertex.h"
#include "host/geometry/BodyObject.h"
#include "host/geometry/EntitySelection.h"
#include "host/geometry/Tessellation.h"
#include "host/model/Feature.h"
#include "host/model/VariantArrays.h"
#include "platform/com/ComPtr.h"
#include "platform/gl/Gl.h"

#include <TopoDS_Shape.hxx>
#include <TopoDS_TShape.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace kv::host {

namespace {

/// Leaves a margin around the model when it is framed at scale 1.
constexpr double kFrameMargin = 1.1;
/// The framing of an empty view: a box of this half size (metres).
constexpr double kEmptyRadius = 0.1;

using Point = std::array<double, 3>;

} // namespace

struct SceneMeshes::Store {
    /// One face's triangles: three corners per triangle with a normal each.
    struct Face {
        int face = -1;
        std::vector<std::array<double, 3>> corners;
        std::vector<std::array<double, 3>> normals;
    };
    using Body = std::vector<Face>;
    using Entry = std::pair<TopoDS_Shape, std::shared_ptr<const Body>>;
    /// Meshes by their body's TShape; the shape itself tells bodies of one TShape apart.
    using Entries = std::unordered_multimap<const TopoDS_TShape*, Entry>;

    Entries bodies;
};

SceneMeshes::SceneMeshes() : store_(std::make_unique<Store>()) {}

SceneMeshes::~SceneMeshes() = default;

namespace {

using MeshedFace = SceneMeshes::Store::Face;
using MeshedBody = SceneMeshes::Store::Body;
using MeshEntry = SceneMeshes::Store::Entry;
using MeshEntries = SceneMeshes::Store::Entries;

/// One face ready to draw: its triangles and its appearance.
struct FaceMesh {
    const MeshedFace* mesh = nullptr;
    std::array<double, 9> appearance;
};

Point Cross(const Point& a, const Point& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

/// Nine appearance values read from `entity`; nothing when it keeps none of its own (S_FALSE) or
/// answers something that is not nine values.
template <class Entity> std::optional<std::array<double, 9>> OwnValues(Entity* entity) {
    VARIANT values;
    VariantInit(&values);
    std::vector<double> read;
    const bool own = entity && entity->GetMaterialPropertyValues(&values) == S_OK &&
                     VariantToDoubles(values, &read) && read.size() == 9;
    VariantClear(&values);
    if (!own)
        return std::nullopt;
    std::array<double, 9> out{};
    std::copy(read.begin(), read.end(), out.begin());
    return out;
}

/// Appearance values by the cascade face → feature → body → part: the closest level that keeps
/// values of its own gives them, so a tool that colours single faces sees them in the view.
class AppearanceCascade {
public:
    AppearanceCascade(const std::array<double, 9>& part, bool features)
        : part_(part), askFeatures_(features) {}

    std::array<double, 9> OfFace(BodyObject& body, int face) {
        kv::ComPtr<IFace2> object;
        object.Attach(static_cast<IFace2*>(body.Face(face)));
        if (std::optional<std::array<double, 9>> own = OwnValues(object.Get()))
            return *own;
        kv::ComPtr<IFeature> feature;
        if (askFeatures_ && object && SUCCEEDED(object->GetFeature(&feature)) && feature)
            if (std::optional<std::array<double, 9>> own = OfFeature(feature.Get()))
                return *own;
        if (std::optional<std::array<double, 9>> own = OfBody(body))
            return *own;
        return part_;
    }

private:
    std::optional<std::array<double, 9>> OfFeature(IFeature* feature) {
        auto found = features_.find(feature);
        if (found != features_.end())
            return found->second;
        std::optional<std::array<double, 9>> values;
        if (auto* host = dynamic_cast<Feature*>(feature))
            values = host->Appearance();
        features_.emplace(feature, values);
        return values;
    }

    std::optional<std::array<double, 9>> OfBody(BodyObject& body) {
        auto found = bodies_.find(&body);
        if (found != bodies_.end())
            return found->second;
        return bodies_.emplace(&body, OwnValues(static_cast<IBody2*>(&body))).first->second;
    }

    std::array<double, 9> part_;
    bool askFeatures_;
    std::map<IFeature*, std::optional<std::array<double, 9>>> features_;
    std::map<BodyObject*, std::optional<std::array<double, 9>>> bodies_;
};

/// Meshes a body's faces (those with facets); normals at corners average the facets around each
/// mesh vertex, which belongs to one face only, so curved faces look smooth and face borders stay
/// sharp.
MeshedBody MeshBody(const BodyObject& body) {
    MeshedBody faces;
    const auto& presented = body.Topology().Faces();
    std::vector<std::pair<int, TopoDS_Face>> wanted;
    for (std::size_t i = 0; i < presented.size(); ++i)
        wanted.emplace_back(int(i), presented[i].face);
    BodyMesh mesh;
    if (!mesh.Build(body.Shape(), wanted, 0, 0))
        return faces;
    std::vector<Point> vertexNormals(std::size_t(mesh.VertexCount()), Point{});
    auto corners = [&](int facet, std::array<Point, 3>* points, std::array<int, 3>* ids) {
        if (!mesh.FacetCorners(facet, ids))
            return false;
        for (int k = 0; k < 3; ++k)
            mesh.VertexPoint((*ids)[k], (*points)[k].data());
        return true;
    };
    for (int facet = 0; facet < mesh.FacetCount(); ++facet) {
        std::array<Point, 3> p;
        std::array<int, 3> ids;
        if (!corners(facet, &p, &ids))
            continue;
        // Unnormalised: larger facets weigh more.
        Point n = Cross({p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]},
                        {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]});
        for (int id : ids)
            for (int k = 0; k < 3; ++k)
                vertexNormals[std::size_t(id)][k] += n[k];
    }
    // One pass groups the facets: asking for each face's facets would walk all of them per face.
    const std::vector<std::vector<int>> facetsByFace = mesh.FacetsByFace(int(presented.size()));
    for (int face = 0; face < int(presented.size()); ++face) {
        MeshedFace out;
        out.face = face;
        for (int facet : facetsByFace[std::size_t(face)]) {
            std::array<Point, 3> p;
            std::array<int, 3> ids;
            if (!corners(facet, &p, &ids))
                continue;
            for (int k = 0; k < 3; ++k) {
                out.corners.push_back(p[k]);
                out.normals.push_back(vertexNormals[std::size_t(ids[k])]);
            }
        }
        if (!out.corners.empty())
            faces.push_back(std::move(out));
    }
    return faces;
}

/// The meshes one drawing uses, found in what the view kept or made; each body's shape (its
/// TShape, location and orientation) names its mesh, so a changed body is meshed again.
class MeshFinder {
public:
    explicit MeshFinder(SceneMeshes* kept) : kept_(kept) {}

    const MeshedBody& Of(const BodyObject& body) {
        const TopoDS_Shape& shape = body.Shape();
        if (const MeshEntry* entry = Find(used_, shape))
            return *entry->second;
        std::shared_ptr<const MeshedBody> mesh;
        if (kept_)
            if (const MeshEntry* entry = Find(kept_->Held().bodies, shape))
                mesh = entry->second;
        if (!mesh)
            mesh = std::make_shared<const MeshedBody>(MeshBody(body));
        used_.emplace(shape.TShape().get(), MeshEntry{shape, mesh});
        return *mesh;
    }
    /// What the view keeps for its next drawing: the meshes this one used.
    void Keep() {
        if (kept_)
            kept_->Held().bodies = std::move(used_);
    }

private:
    static const MeshEntry* Find(const MeshEntries& entries, const TopoDS_Shape& shape) {
        auto [first, last] = entries.equal_range(shape.TShape().get());
        for (auto it = first; it != last; ++it)
            if (it->second.first.IsEqual(shape))
                return &it->second;
        return nullptr;
    }

    SceneMeshes* kept_;
    MeshEntries used_;
};

/// The faces of `mesh` ready to draw, each in its appearance.
void AddFaces(BodyObject& body, const MeshedBody& mesh, AppearanceCascade& cascade,
              std::vector<FaceMesh>* faces) {
    for (const MeshedFace& face : mesh)
        faces->push_back(FaceMesh{&face, cascade.OfFace(body, face.face)});
}

void DrawFace(const FaceMesh& face) {
    const auto& a = face.appearance;
    const GLfloat alpha = GLfloat(1 - std::clamp(a[7], 0.0, 1.0));
    const GLfloat ambient[4] = {GLfloat(a[0] * a[3]), GLfloat(a[1] * a[3]), GLfloat(a[2] * a[3]), alpha};
    const GLfloat diffuse[4] = {GLfloat(a[0] * a[4]), GLfloat(a[1] * a[4]), GLfloat(a[2] * a[4]), alpha};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i < face.mesh->corners.size(); ++i) {
        glNormal3dv(face.mesh->normals[i].data());
        glVertex3dv(face.mesh->corners[i].data());
    }
    glEnd();
}

/// Sets the projection and model-view matrices so that the sphere around the model's box fills
/// the smaller side of the view at scale 1.
void SetCamera(const std::vector<FaceMesh>& faces, const ViewPose& pose, int width, int height) {
    Point low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const FaceMesh& face : faces)
        for (const Point& p : face.mesh->corners)
            for (int k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], p[k]);
                high[k] = std::max(high[k], p[k]);
            }
    Point centre{};
    double radius = kEmptyRadius;
    if (low[0] <= high[0]) {
        for (int k = 0; k < 3; ++k)
            centre[k] = (low[k] + high[k]) / 2;
        radius = std::max(1e-9, std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]) / 2);
    }
    double scale = pose.scale > 0 && std::isfinite(pose.scale) ? pose.scale : 1.0;
    double half = radius * kFrameMargin / scale;
    double halfWidth = width >= height ? half * width / height : half;
    double halfHeight = width >= height ? half : half * height / width;
    double depth = 2 * (radius + std::abs(pose.translation[2])) + 1e-9;
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-halfWidth, halfWidth, -halfHeight, halfHeight, -depth, depth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(pose.translation[0], pose.translation[1], pose.translation[2]);
    // A point p shows at p · R: the model-view matrix holds R transposed, in column order.
    GLdouble rotation[16] = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rotation[c * 4 + r] = pose.rotation[std::size_t(c * 3 + r)];
    rotation[15] = 1;
    glMultMatrixd(rotation);
    glTranslated(-centre[0], -centre[1], -centre[2]);
}

} // namespace

std::vector<kv::gl::Light> DefaultViewLights() {
    return {kv::gl::Light{{0.45f, 0.45f, 0.45f}, {0.8f, 0.8f, 0.8f}, {0.3f, 0.4f, 1.0f}}};
}

void RenderScene(const std::vector<IBody2*>& bodies, const ViewPose& pose, std::vector<kv::gl::Light> lights,
                 kv::gl::Context& context, const std::vector<ColouredBody>& shown,
                 const std::array<double, 9>& partAppearance, bool featureAppearances, SceneMeshes* meshes) {
    std::vector<FaceMesh> faces;
    AppearanceCascade cascade(partAppearance, featureAppearances);
    MeshFinder finder(meshes);
    for (IBody2* body : bodies) {
        // A body the user hid in the active configuration is not drawn.
        VARIANT_BOOL visible = 1;
        if (body && body->get_Visible(&visible) == S_OK && !visible)
            continue;
        if (auto* object = dynamic_cast<BodyObject*>(body))
            AddFaces(*object, finder.Of(*object), cascade, &faces);
    }
    for (const ColouredBody& item : shown)
        if (auto* object = dynamic_cast<BodyObject*>(item.first)) {
            const std::size_t first = faces.size();
            AddFaces(*object, finder.Of(*object), cascade, &faces);
            // A shown body takes its one colour over the part's lighting values, opaque.
            for (std::size_t i = first; i < faces.size(); ++i) {
                faces[i].appearance = kPartAppearance;
                faces[i].appearance[0] = GetRValue(item.second) / 255.0;
                faces[i].appearance[1] = GetGValue(item.second) / 255.0;
                faces[i].appearance[2] = GetBValue(item.second) / 255.0;
            }
        }

    glClearColor(kViewBackground[0], kViewBackground[1], kViewBackground[2], 1);
    glClearDepth(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetCamera(faces, pose, context.Width(), context.Height());
    context.SetLights(std::move(lights));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    for (const FaceMesh& face : faces)
        if (face.appearance[7] <= 0)
            DrawFace(face);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const FaceMesh& face : faces)
        if (face.appearance[7] > 0)
            DrawFace(face);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_LIGHTING);
    finder.Keep();
}

namespace {

constexpr int kEdgeSamples = 32;
constexpr GLfloat kOverlayLineWidth = 3;
/// Pixels between an entity's marker and its callout text.
constexpr GLfloat kCalloutOffset = 8;

void DrawEdgeOverride(IEdge* edge) {
    double params[12] = {};
    if (FAILED(edge->IGetCurveParams(params)))
        return;
    std::vector<Point> points;
    for (int i = 0; i <= kEdgeSamples; ++i) {
        const double t = params[6] + (params[7] - params[6]) * i / kEdgeSamples;
        double values[6] = {};
        if (SUCCEEDED(edge->IEvaluate(t, values)))
            points.push_back({values[0], values[1], values[2]});
    }
    glBegin(GL_LINES);
    for (std::size_t i = 1; i < points.size(); ++i) {
        glVertex3dv(points[i - 1].data());
        glVertex3dv(points[i].data());
    }
    glEnd();
}

void DrawFaceOverride(IFace2* face) {
    LONG count = 0;
    if (FAILED(face->GetTessTriangleCount(1, &count)) || count <= 0)
        return;
    std::vector<float> corners(std::size_t(count) * 9);
    if (FAILED(face->IGetTessTriangles(1, corners.data())))
        return;
    glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
        glVertex3d(corners[i], corners[i + 1], corners[i + 2]);
    glEnd();
}

/// Where a callout points: an edge's middle, a face's box centre, a vertex's point.
std::optional<Point> Anchor(IDispatch* entity) {
    kv::ComPtr<IEdge> edge;
    kv::ComPtr<IFace2> face;
    kv::ComPtr<IVertex> vertex;
    if (SUCCEEDED(entity->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()))) && edge) {
        double params[12] = {}, values[6] = {};
        if (SUCCEEDED(edge->IGetCurveParams(params)) &&
            SUCCEEDED(edge->IEvaluate((params[6] + params[7]) / 2, values)))
            return Point{values[0], values[1], values[2]};
    } else if (SUCCEEDED(entity->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf()))) &&
               face) {
        double box[6] = {};
        if (SUCCEEDED(face->IGetBox(box)))
            return Point{(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
    } else if (SUCCEEDED(
                   entity->QueryInterface(IID_IVertex, reinterpret_cast<void**>(vertex.GetAddressOf()))) &&
               vertex) {
        double point[3] = {};
        if (SUCCEEDED(vertex->IGetPoint(point)))
            return Point{point[0], point[1], point[2]};
    }
    return std::nullopt;
}

void DrawCallout(const Point& anchor, const std::wstring& text) {
    glPointSize(5);
    glBegin(GL_POINTS);
    glVertex3d(anchor[0], anchor[1], anchor[2]);
    glEnd();
    glRasterPos3d(anchor[0], anchor[1], anchor[2]);
    glBitmap(0, 0, 0, 0, kCalloutOffset, kCalloutOffset, nullptr);
    for (wchar_t c : text) {
        const GLuint list = glGenLists(1);
        if (wglUseFontBitmapsW(wglGetCurrentDC(), DWORD(c), 1, list))
            glCallList(list);
        glDeleteLists(list, 1);
    }
}

} // namespace

void DrawEntityDisplay(IDispatch* owner) {
    const auto overrides = DisplayOverridesOf(owner);
    const auto items = TextItemsOf(owner);
    if (overrides.empty() && items.empty())
        return;
    // Tool highlights show whatever lies in front of them.
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(kOverlayLineWidth);
    for (const auto& [entity, colour] : overrides) {
        glColor3d(colour.red, colour.green, colour.blue);
        kv::ComPtr<IEdge> edge;
        kv::ComPtr<IFace2> face;
        if (SUCCEEDED(entity->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()))) &&
            edge)
            DrawEdgeOverride(edge.Get());
        else if (SUCCEEDED(
                     entity->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf()))) &&
                 face)
            DrawFaceOverride(face.Get());
    }
    glLineWidth(1);
    glColor3f(0, 0, 0);
    for (const auto& [entity, item] : items) {
        kv::ComPtr<ISelectData> data;
        BSTR text = nullptr;
        if (FAILED(item->QueryInterface(IID_ISelectData, reinterpret_cast<void**>(data.GetAddressOf()))) ||
            FAILED(data->get_Text(&text)))
            continue;
        const std::wstring shown = text ? text : L"";
        SysFreeString(text);
        // A callout whose first row has a target points there rather than at its entity.
        std::optional<Point> anchor;
        kv::ComPtr<ICallout> callout;
        Point target{};
        if (SUCCEEDED(item->QueryInterface(IID_ICallout, reinterpret_cast<void**>(callout.GetAddressOf()))) &&
            callout->GetTargetPoint(0, target.data()) == S_OK)
            anchor = target;
        else
            anchor = Anchor(entity);
        if (anchor && !shown.empty())
            DrawCallout(*anchor, shown);
    }
    glEnable(GL_DEPTH_TEST);
}

} // namespace kv::host

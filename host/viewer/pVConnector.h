// The host maker's 3D-viewer connector (pVConnector.so): a scene of configurations, parts,
// assemblies and motions holding bodies of faced and edged geometry, analyses with billboards,
// written to a viewer file. This stand-in keeps the scene in memory, records every call, and
// writes the scene as a glTF 2.0 binary file (see README.md).
//
// Every object belongs to its scene: handles stay valid until PVScene::destroyScene. All texts
// are narrow, zero-terminated; a null text means "none". Colours are 0x00BBGGRR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct IDispatch;

#define PV_API __attribute__((visibility("default")))

/// The result of every connector operation.
enum OUTCOME { PV_FAILURE = 0, PV_SUCCESS = 1, PV_INVALID_ARGUMENT = 2, PV_NOT_AVAILABLE = 3 };

/// 0 solid, 1 dotted, 2 dashed, 3 dash-dot, 4 hidden-line dashes.
enum LinePattern {
    PV_PATTERN_SOLID = 0,
    PV_PATTERN_DOTTED = 1,
    PV_PATTERN_DASHED = 2,
    PV_PATTERN_DASHDOT = 3,
    PV_PATTERN_HIDDEN = 4
};

struct PV_API Point3d {
    double x = 0, y = 0, z = 0;
    Point3d() = default;
    Point3d(double px, double py, double pz) : x(px), y(py), z(pz) {}
};

/// Rotation (3 × 3 by rows), translation, scale and a spare value: 112 bytes.
struct PV_API Transform3d {
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double translation[3] = {0, 0, 0};
    double scale = 1;
    double spare = 0;
};
static_assert(sizeof(Transform3d) == 112, "the viewer transform record is 112 bytes");

/// How a scene is written. The layout is the connector's: flags at 0, the integers at 8, 12
/// and 16, the transform at 24 and the last integer at 136.
struct PV_API ExportParams {
    bool flags[7] = {true, true, true, true, true, true, true};
    std::int32_t compression = 1; ///< integer 1
    std::int32_t reserved = 1;    ///< integer 2
    std::int32_t quality = 1;     ///< integer 3
    Transform3d transform;
    std::int32_t version = 1; ///< integer 4
};
static_assert(offsetof(ExportParams, compression) == 8 && offsetof(ExportParams, reserved) == 12 &&
                  offsetof(ExportParams, quality) == 16 && offsetof(ExportParams, transform) == 24 &&
                  offsetof(ExportParams, version) == 136,
              "the export record keeps the connector's layout");

struct PV_API SceneParam {
    std::string application, version, build;
    SceneParam(const char* applicationName, const char* versionText, const char* buildText);
};

struct PV_API ConfigParam {
    std::string name;
    explicit ConfigParam(const char* configurationName);
};

struct PV_API AnalysisParam {
    std::string name, title, description; ///< empty when given as null
    AnalysisParam(const char* analysisName, const char* analysisTitle, const char* analysisDescription);
};

struct PV_API PenStyle {
    std::uint32_t colour = 0;
    float width = 1;
    LinePattern pattern = PV_PATTERN_SOLID;
};

struct PV_API FillStyle {
    std::uint32_t colour = 0;
    bool filled = true;
};

class PV_API PVFont {
public:
    void setBold(bool bold) { bold_ = bold; }
    void setSize(float size) { size_ = size; }
    bool bold() const { return bold_; }
    float size() const { return size_; }

private:
    bool bold_ = false;
    float size_ = 10;
};

class PVScene;
class PVBody;

class PV_API PVFace {
public:
    /// `n` points and `n` normals (x, y, z each), `m` indices, three per triangle; copied.
    OUTCOME setFacets(int n, const float* points, const float* normals, int m, const int* indices,
                      int shellType);
    OUTCOME setColor(std::uint32_t colour);
    /// One colour per point of the facets.
    OUTCOME setVertexColor(int count, const std::uint32_t* colours);

    std::string name;
    std::vector<float> points, normals;
    std::vector<int> indices;
    std::uint32_t colour = 0xC0C0C0;
    bool coloured = false;
    std::vector<std::uint32_t> vertexColours;
};

class PV_API PVEdge {
public:
    OUTCOME setLine(const Point3d& start, const Point3d& end);
    OUTCOME setCircle(const Point3d& centre, const Point3d& normal, float radius, bool reversed);
    OUTCOME setCircularArc(const Point3d& start, const Point3d& middle, const Point3d& end, bool reversed);
    /// `count` points, x, y, z each.
    OUTCOME setPolyline(int count, const float* points);
    OUTCOME setColor(std::uint32_t colour);
    OUTCOME setPattern(LinePattern pattern);

    std::string name;
    std::vector<Point3d> points; ///< the edge as a polyline
    std::uint32_t colour = 0;
    LinePattern pattern = PV_PATTERN_SOLID;
};

class PV_API PVBody {
public:
    OUTCOME createFace(const char* name, bool hidden, PVFace*& face);
    OUTCOME createEdge(const char* name, bool hidden, PVEdge*& edge);

    std::string name;
    int type = 0;
    std::vector<PVFace*> faces;
    std::vector<PVEdge*> edges;
    PVScene* scene = nullptr;
};

class PV_API PVPart {
public:
    OUTCOME addBody(PVBody* body);

    std::string name;
    std::vector<PVBody*> bodies;
};

class PV_API PVMotion {
public:
    std::string name;
};

class PV_API PVAssembly {
public:
    OUTCOME createPart(const char* name, const char* file, bool hidden, bool external, PVPart*& part);
    OUTCOME createAssembly(const char* name, const char* file, bool hidden, bool external,
                           PVAssembly*& assembly);
    OUTCOME addBody(PVBody* body);

    std::string name;
    std::vector<PVPart*> parts;
    std::vector<PVAssembly*> assemblies;
    std::vector<PVBody*> bodies;
    PVScene* scene = nullptr;
};

class PV_API PVConfiguration {
public:
    OUTCOME createPart(const char* name, const char* file, bool hidden, PVPart*& part);
    OUTCOME createAssembly(const char* name, PVAssembly*& assembly);
    OUTCOME createMotion(const char* name, PVMotion*& motion);
    OUTCOME addHoleProps(const Point3d& start, const Point3d& end, float diameter);

    struct Hole {
        Point3d start, end;
        float diameter;
    };
    std::string name;
    std::vector<PVPart*> parts;
    std::vector<PVAssembly*> assemblies;
    std::vector<PVMotion*> motions;
    std::vector<Hole> holes;
    PVScene* scene = nullptr;
};

class PV_API PVBillBoard {
public:
    OUTCOME setPen(const PenStyle& pen);
    OUTCOME drawLine(const Point3d& start, const Point3d& end);
    OUTCOME drawPolyline(int count, const float* points);
    OUTCOME drawPolygon(int count, const float* points, bool closed, const FillStyle& fill);
    /// `text` in code page 932.
    OUTCOME drawText(const char* text, const Point3d& position, const PVFont& font);

    /// One drawing on the board, with the pen that was set when it was drawn.
    struct Item {
        std::string kind; ///< "line", "polyline", "polygon", "text"
        std::vector<Point3d> points;
        std::string text; ///< the code page 932 bytes of a text
        bool bold = false, closed = false;
        float size = 0;
        PenStyle pen;
        FillStyle fill;
    };
    PenStyle pen;
    std::vector<Item> items;
};

class PV_API PVAnalysis {
public:
    OUTCOME addBody(PVBody* body);
    OUTCOME createBillBoard(PVBillBoard*& billboard);

    AnalysisParam param{nullptr, nullptr, nullptr};
    std::vector<PVBody*> bodies;
    std::vector<PVBillBoard*> billboards;
    PVScene* scene = nullptr;
};

class PV_API PVScene {
public:
    static OUTCOME createScene(const SceneParam& param, PVScene*& scene);
    /// Frees the scene and everything in it; the handle becomes null.
    static OUTCOME destroyScene(PVScene*& scene);

    OUTCOME createConfiguration(const ConfigParam& param, const char* file, int first, int second,
                                PVConfiguration*& configuration);
    OUTCOME createBody(const char* name, int type, const char* file, bool hidden, PVBody*& body);
    OUTCOME createAnalysis(const AnalysisParam& param, PVAnalysis*& analysis);
    /// Writes the scene to `fileName` as glTF 2.0 binary.
    OUTCOME serialize(const char* fileName, const ExportParams& params);
    /// The name the scene's display file gets: `name` followed by ".info".
    void setDisplayFileName(const char* name);
    const std::string& displayFileName() const { return displayFile_; }

    SceneParam param{nullptr, nullptr, nullptr};
    std::vector<PVConfiguration*> configurations;
    std::vector<PVBody*> bodies;
    std::vector<PVAnalysis*> analyses;

    /// Makes an object that lives as long as the scene.
    template <class T> T* make() {
        T* object = new T;
        owned_.push_back([object] { delete object; });
        return object;
    }

    ~PVScene();
    PVScene(const PVScene&) = delete;
    PVScene& operator=(const PVScene&) = delete;

private:
    PVScene() = default;
    std::string displayFile_;
    std::vector<std::function<void()>> owned_;
};

class PV_API PVEngine {
public:
    /// Writes `scene` to `fileName` as serialize does.
    OUTCOME publish(PVScene* scene, const ExportParams& params, const char* fileName);
    /// Whether the viewer is installed: yes, unless a test turned it off. `application` stays null.
    OUTCOME isPictavoInstalled(bool& installed, IDispatch*& application);
};

/// Every connector call since the last clear, one line each ("PVFace::setColor 255"), oldest first.
PV_API std::vector<std::string> PVRecordedCalls();
PV_API void PVClearRecordedCalls();
/// For tests: whether isPictavoInstalled answers that the viewer is installed.
PV_API void PVSetViewerInstalled(bool installed);

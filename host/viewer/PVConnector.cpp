// The connector's objects: each operation checks its arguments, records itself and changes the
// in-memory scene; the scene file is written by GltfScene.cpp.
#include "host/viewer/pVConnector.h"
#include "host/viewer/GltfScene.h"

#include <cmath>
#include <mutex>
#include <numbers>
#include <sstream>

namespace {

// The mutex is a function-local static, so it is constructed on first use. That holds even if
// another file's static initialiser makes a connector call first.
std::mutex& RecordLock() {
    static std::mutex lock;
    return lock;
}

// The log shared by Record, PVRecordedCalls and PVClearRecordedCalls. Each of them holds
// RecordLock while touching it, because push_back may move the strings while another thread reads
// them.
std::vector<std::string>& Records() {
    static std::vector<std::string> records;
    return records;
}

// Handed out by reference so that PVSetViewerInstalled changes the same flag that
// isPictavoInstalled reads.
bool& ViewerInstalled() {
    static bool installed = true;
    return installed;
}

// Building a std::string from a null pointer is undefined behaviour, so null becomes an empty
// string here. Once stored in a scene object, null and "" can no longer be told apart.
std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

// Unlike Text, this keeps null and empty apart in the log: null gives the bare word null, while ""
// gives a pair of quotes.
std::string Quoted(const char* text) {
    return text ? "\"" + std::string(text) + "\"" : "null";
}

// Uses the stream's default six significant digits, so 1234567.0 is logged as 1.23457e+06. Only
// the log line is rounded; the scene objects store the full doubles.
std::string Point(const Point3d& p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

// Operations call this before they check their arguments, so a refused call leaves a line in the
// log as well.
void Record(const std::string& line) {
    std::lock_guard<std::mutex> guard(RecordLock());
    Records().push_back(line);
}

// Groups a flat x, y, z array into points: with count 2 it reads values[0] to values[5], and the
// second point starts at index 3. Callers must first refuse a negative count, and a null array
// when count is above 0. A count of 0 reads nothing.
std::vector<Point3d> Points(int count, const float* values) {
    std::vector<Point3d> points;
    for (int i = 0; i < count; ++i)
        points.emplace_back(values[3 * i], values[3 * i + 1], values[3 * i + 2]);
    return points;
}

/// Points along a circle or an arc for the scene file: the edge is kept as a polyline.
constexpr int kCircleSegments = 48;

// Two unit vectors at right angles to each other and to a circle's normal. setCircle starts at u
// and turns towards v.
struct Frame {
    double u[3], v[3];
};

// Builds the frame from two cross products: u is helper × z and v is z × u. The normal may have
// any length except zero, since it is divided by that length. For n = (0, 0, 2), z is (0, 0, 1),
// helper is (1, 0, 0), u becomes (0, -1, 0) and v becomes (1, 0, 0), so turning from u to v is
// counter-clockwise about the normal.
Frame PlaneFrame(const double n[3]) {
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double z[3] = {n[0] / length, n[1] / length, n[2] / length};
    // The helper must not be nearly parallel to z, or the cross product shrinks towards zero and
    // the division by ul breaks down. The x axis serves unless the normal leans strongly along it:
    // (1, 0, 0) fails the 0.9 test and gets the y axis.
    const double helper[3] = {std::fabs(z[0]) < 0.9 ? 1.0 : 0.0, std::fabs(z[0]) < 0.9 ? 0.0 : 1.0, 0.0};
    double u[3] = {helper[1] * z[2] - helper[2] * z[1], helper[2] * z[0] - helper[0] * z[2],
                   helper[0] * z[1] - helper[1] * z[0]};
    // Helper and z are unit vectors but not always perpendicular, so u can be shorter than 1 and
    // must be scaled. v needs no scaling because z and u are perpendicular unit vectors.
    const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    Frame frame{};
    for (int k = 0; k < 3; ++k)
        frame.u[k] = u[k] / ul;
    frame.v[0] = z[1] * frame.u[2] - z[2] * frame.u[1];
    frame.v[1] = z[2] * frame.u[0] - z[0] * frame.u[2];
    frame.v[2] = z[0] * frame.u[1] - z[1] * frame.u[0];
    return frame;
}

} // namespace

// Returns a copy made under the lock, so the caller can walk through it while other calls go on
// recording.
std::vector<std::string> PVRecordedCalls() {
    std::lock_guard<std::mutex> guard(RecordLock());
    return Records();
}

void PVClearRecordedCalls() {
    std::lock_guard<std::mutex> guard(RecordLock());
    Records().clear();
}

// Changes only what isPictavoInstalled answers; scenes can be created either way. The change
// itself is not logged.
void PVSetViewerInstalled(bool installed) {
    ViewerInstalled() = installed;
}

// Nulls pass through Text and become empty strings, which is what lets PVScene initialise its own
// param with three nulls.
SceneParam::SceneParam(const char* applicationName, const char* versionText, const char* buildText)
    : application(Text(applicationName)), version(Text(versionText)), build(Text(buildText)) {}

ConfigParam::ConfigParam(const char* configurationName) : name(Text(configurationName)) {}

AnalysisParam::AnalysisParam(const char* analysisName, const char* analysisTitle,
                             const char* analysisDescription)
    : name(Text(analysisName)), title(Text(analysisTitle)), description(Text(analysisDescription)) {}

// ---- scene ----

OUTCOME PVScene::createScene(const SceneParam& param, PVScene*& scene) {
    Record("PVScene::createScene " + param.application + " " + param.version + " " + param.build);
    // The constructor is private, so this is the way to get a scene. The caller owns it until
    // destroyScene.
    scene = new PVScene;
    scene->param = param;
    return PV_SUCCESS;
}

OUTCOME PVScene::destroyScene(PVScene*& scene) {
    Record("PVScene::destroyScene");
    if (!scene)
        return PV_INVALID_ARGUMENT;
    delete scene;
    // The handle is taken by reference, so a second destroyScene through the same variable returns
    // PV_INVALID_ARGUMENT instead of deleting twice. Other copies of the pointer are not reset.
    scene = nullptr;
    return PV_SUCCESS;
}

// Runs the deleters that make() registered, one per object. The pointer lists in the scene, parts,
// assemblies and analyses only refer to objects, so a body listed in several places is still
// deleted once.
PVScene::~PVScene() {
    for (auto& release : owned_)
        release();
}

OUTCOME PVScene::createConfiguration(const ConfigParam& param, const char* file, int first, int second,
                                     PVConfiguration*& configuration) {
    Record("PVScene::createConfiguration " + Quoted(param.name.c_str()) + " " + Quoted(file) + " " +
           std::to_string(first) + " " + std::to_string(second));
    // Cleared before the name check, so a refused call cannot leave an old handle in the caller's
    // variable.
    configuration = nullptr;
    // ConfigParam has already turned a null name into an empty one, so this test catches both.
    if (param.name.empty())
        return PV_INVALID_ARGUMENT;
    configuration = make<PVConfiguration>();
    configuration->name = param.name;
    configuration->scene = this;
    configurations.push_back(configuration);
    return PV_SUCCESS;
}

// The new body joins the scene's own list at once; it becomes part of a part, assembly or analysis
// only through their addBody. `file` and `hidden` go into the log and are not stored.
OUTCOME PVScene::createBody(const char* name, int type, const char* file, bool hidden, PVBody*& body) {
    Record("PVScene::createBody " + Quoted(name) + " " + std::to_string(type) + " " + Quoted(file) + " " +
           std::to_string(int(hidden)));
    body = make<PVBody>();
    body->name = Text(name);
    body->type = type;
    body->scene = this;
    bodies.push_back(body);
    return PV_SUCCESS;
}

OUTCOME PVScene::createAnalysis(const AnalysisParam& param, PVAnalysis*& analysis) {
    Record("PVScene::createAnalysis " + Quoted(param.name.c_str()) + " " + Quoted(param.title.c_str()) + " " +
           Quoted(param.description.c_str()));
    analysis = make<PVAnalysis>();
    analysis->param = param;
    // createBillBoard allocates through this pointer, so it must be set before the analysis is
    // used.
    analysis->scene = this;
    analyses.push_back(analysis);
    return PV_SUCCESS;
}

// A null or empty file name gives PV_INVALID_ARGUMENT, and a failed write gives PV_FAILURE. Of the
// export parameters, the log shows the four integers but not the flags or the transform, which
// still reach the writer.
OUTCOME PVScene::serialize(const char* fileName, const ExportParams& params) {
    Record("PVScene::serialize " + Quoted(fileName) + " " + std::to_string(params.compression) + " " +
           std::to_string(params.reserved) + " " + std::to_string(params.quality) + " " +
           std::to_string(params.version));
    if (!fileName || !*fileName)
        return PV_INVALID_ARGUMENT;
    return kv::viewer::WriteGltfScene(*this, params, fileName) ? PV_SUCCESS : PV_FAILURE;
}

void PVScene::setDisplayFileName(const char* name) {
    Record("PVScene::setDisplayFileName " + Quoted(name));
    // A null name leaves just ".info".
    displayFile_ = Text(name) + ".info";
}

// ---- configuration, assembly, part ----

OUTCOME PVConfiguration::createPart(const char* name, const char* file, bool hidden, PVPart*& part) {
    Record("PVConfiguration::createPart " + Quoted(name) + " " + Quoted(file) + " " +
           std::to_string(int(hidden)));
    // Allocated through the scene, which frees it; `parts` only refers to it. This relies on the
    // scene pointer that createConfiguration sets.
    part = scene->make<PVPart>();
    part->name = Text(name);
    parts.push_back(part);
    return PV_SUCCESS;
}

OUTCOME PVConfiguration::createAssembly(const char* name, PVAssembly*& assembly) {
    Record("PVConfiguration::createAssembly " + Quoted(name));
    assembly = scene->make<PVAssembly>();
    assembly->name = Text(name);
    // An assembly creates parts and sub-assemblies through its scene, so it needs the pointer. A
    // part creates nothing and has no such field.
    assembly->scene = scene;
    assemblies.push_back(assembly);
    return PV_SUCCESS;
}

OUTCOME PVConfiguration::createMotion(const char* name, PVMotion*& motion) {
    Record("PVConfiguration::createMotion " + Quoted(name));
    motion = scene->make<PVMotion>();
    motion->name = Text(name);
    motions.push_back(motion);
    return PV_SUCCESS;
}

OUTCOME PVConfiguration::addHoleProps(const Point3d& start, const Point3d& end, float diameter) {
    Record("PVConfiguration::addHoleProps " + Point(start) + " " + Point(end) + " " +
           std::to_string(diameter));
    // Written as a negated comparison so that NaN is refused along with zero and negative
    // diameters.
    if (!(diameter > 0))
        return PV_INVALID_ARGUMENT;
    holes.push_back({start, end, diameter});
    return PV_SUCCESS;
}

OUTCOME PVAssembly::createPart(const char* name, const char* file, bool hidden, bool external,
                               PVPart*& part) {
    Record("PVAssembly::createPart " + Quoted(name) + " " + Quoted(file) + " " + std::to_string(int(hidden)) +
           " " + std::to_string(int(external)));
    part = scene->make<PVPart>();
    part->name = Text(name);
    parts.push_back(part);
    return PV_SUCCESS;
}

OUTCOME PVAssembly::createAssembly(const char* name, const char* file, bool hidden, bool external,
                                   PVAssembly*& assembly) {
    Record("PVAssembly::createAssembly " + Quoted(name) + " " + Quoted(file) + " " +
           std::to_string(int(hidden)) + " " + std::to_string(int(external)));
    assembly = scene->make<PVAssembly>();
    assembly->name = Text(name);
    // Passing the scene on lets the new assembly hold further assemblies, to any depth.
    assembly->scene = scene;
    assemblies.push_back(assembly);
    return PV_SUCCESS;
}

OUTCOME PVAssembly::addBody(PVBody* body) {
    Record("PVAssembly::addBody " + (body ? body->name : std::string("null")));
    if (!body)
        return PV_INVALID_ARGUMENT;
    // Stores a reference without looking for duplicates, so adding a body twice lists it twice.
    bodies.push_back(body);
    return PV_SUCCESS;
}

// The part does not take ownership, so one body can be added to several parts.
OUTCOME PVPart::addBody(PVBody* body) {
    Record("PVPart::addBody " + (body ? body->name : std::string("null")));
    if (!body)
        return PV_INVALID_ARGUMENT;
    bodies.push_back(body);
    return PV_SUCCESS;
}

// ---- bodies, faces, edges ----

OUTCOME PVBody::createFace(const char* name, bool hidden, PVFace*& face) {
    Record("PVBody::createFace " + Quoted(name) + " " + std::to_string(int(hidden)));
    // Needs the scene pointer that createBody sets on the body.
    face = scene->make<PVFace>();
    face->name = Text(name);
    faces.push_back(face);
    return PV_SUCCESS;
}

OUTCOME PVBody::createEdge(const char* name, bool hidden, PVEdge*& edge) {
    Record("PVBody::createEdge " + Quoted(name) + " " + std::to_string(int(hidden)));
    edge = scene->make<PVEdge>();
    edge->name = Text(name);
    edges.push_back(edge);
    return PV_SUCCESS;
}

// All checks come before the first assignment, so a refused call leaves the earlier facets as they
// were. An accepted call replaces them completely.
OUTCOME PVFace::setFacets(int n, const float* facetPoints, const float* facetNormals, int m,
                          const int* facetIndices, int shellType) {
    Record("PVFace::setFacets " + std::to_string(n) + " " + std::to_string(m) + " " +
           std::to_string(shellType));
    // The index count must be a multiple of 3, one triple per triangle. Null arrays are accepted
    // only for zero counts, so n = 0 and m = 0 empties the face.
    if (n < 0 || m < 0 || m % 3 != 0 || (n > 0 && (!facetPoints || !facetNormals)) ||
        (m > 0 && !facetIndices))
        return PV_INVALID_ARGUMENT;
    // Each index must name an existing point: with n = 4, indices 0 to 3 pass and 4 is refused.
    // With n = 0, any index is refused.
    for (int i = 0; i < m; ++i)
        if (facetIndices[i] < 0 || facetIndices[i] >= n)
            return PV_INVALID_ARGUMENT;
    points.assign(facetPoints, facetPoints + 3 * n);
    normals.assign(facetNormals, facetNormals + 3 * n);
    indices.assign(facetIndices, facetIndices + m);
    return PV_SUCCESS;
}

OUTCOME PVFace::setColor(std::uint32_t faceColour) {
    Record("PVFace::setColor " + std::to_string(faceColour));
    colour = faceColour;
    // Separates a face that was given a colour from one still holding the default, even when the
    // colour given equals that default.
    coloured = true;
    return PV_SUCCESS;
}

OUTCOME PVFace::setVertexColor(int count, const std::uint32_t* colours) {
    Record("PVFace::setVertexColor " + std::to_string(count));
    if (count < 0 || (count > 0 && !colours))
        return PV_INVALID_ARGUMENT;
    // A count of 0 removes the vertex colours set before.
    vertexColours.assign(colours, colours + count);
    return PV_SUCCESS;
}

OUTCOME PVEdge::setLine(const Point3d& start, const Point3d& end) {
    Record("PVEdge::setLine " + Point(start) + " " + Point(end));
    // All the shape setters write the same `points`, so the last successful one decides the edge's
    // shape.
    points = {start, end};
    return PV_SUCCESS;
}

OUTCOME PVEdge::setCircle(const Point3d& centre, const Point3d& normal, float radius, bool reversed) {
    Record("PVEdge::setCircle " + Point(centre) + " " + Point(normal) + " " + std::to_string(radius) + " " +
           std::to_string(int(reversed)));
    const double n[3] = {normal.x, normal.y, normal.z};
    // PlaneFrame divides by the normal's length, so a zero normal must stop here. The normal need
    // not be a unit vector. The negated radius test refuses NaN too.
    if (!(radius > 0) || n[0] * n[0] + n[1] * n[1] + n[2] * n[2] <= 0)
        return PV_INVALID_ARGUMENT;
    const Frame frame = PlaneFrame(n);
    points.clear();
    // The bound is inclusive: 48 segments need 49 points, and the last one falls back on the first
    // to close the circle.
    for (int i = 0; i <= kCircleSegments; ++i) {
        // At i = 12 the angle is a quarter turn, π/2, or -π/2 when reversed. Both directions start
        // at the same point.
        const double a = 2 * std::numbers::pi * i / kCircleSegments * (reversed ? -1 : 1);
        // With the centre at the origin, normal (0, 0, 1) and radius 5, i = 0 gives (0, -5, 0) and
        // i = 12 gives (5, 0, 0), within rounding.
        points.emplace_back(centre.x + radius * (std::cos(a) * frame.u[0] + std::sin(a) * frame.v[0]),
                            centre.y + radius * (std::cos(a) * frame.u[1] + std::sin(a) * frame.v[1]),
                            centre.z + radius * (std::cos(a) * frame.u[2] + std::sin(a) * frame.v[2]));
    }
    return PV_SUCCESS;
}

OUTCOME PVEdge::setCircularArc(const Point3d& start, const Point3d& middle, const Point3d& end,
                               bool reversed) {
    Record("PVEdge::setCircularArc " + Point(start) + " " + Point(middle) + " " + Point(end) + " " +
           std::to_string(int(reversed)));
    // The file keeps the arc as the polyline through its three points.
    points = {start, middle, end};
    return PV_SUCCESS;
}

OUTCOME PVEdge::setPolyline(int count, const float* values) {
    Record("PVEdge::setPolyline " + std::to_string(count));
    if (count < 0 || (count > 0 && !values))
        return PV_INVALID_ARGUMENT;
    // Replaces the previous shape; a count of 0 leaves the edge without points.
    points = Points(count, values);
    return PV_SUCCESS;
}

OUTCOME PVEdge::setColor(std::uint32_t edgeColour) {
    Record("PVEdge::setColor " + std::to_string(edgeColour));
    colour = edgeColour;
    return PV_SUCCESS;
}

OUTCOME PVEdge::setPattern(LinePattern linePattern) {
    Record("PVEdge::setPattern " + std::to_string(int(linePattern)));
    pattern = linePattern;
    return PV_SUCCESS;
}

// ---- analyses and billboards ----

OUTCOME PVAnalysis::addBody(PVBody* body) {
    Record("PVAnalysis::addBody " + (body ? body->name : std::string("null")));
    if (!body)
        return PV_INVALID_ARGUMENT;
    // The body stays in the scene's list as well; the analysis only refers to it.
    bodies.push_back(body);
    return PV_SUCCESS;
}

OUTCOME PVAnalysis::createBillBoard(PVBillBoard*& billboard) {
    Record("PVAnalysis::createBillBoard");
    billboard = scene->make<PVBillBoard>();
    billboards.push_back(billboard);
    return PV_SUCCESS;
}

OUTCOME PVBillBoard::setPen(const PenStyle& style) {
    Record("PVBillBoard::setPen " + std::to_string(style.colour) + " " + std::to_string(style.width) + " " +
           std::to_string(int(style.pattern)));
    pen = style;
    return PV_SUCCESS;
}

OUTCOME PVBillBoard::drawLine(const Point3d& start, const Point3d& end) {
    Record("PVBillBoard::drawLine " + Point(start) + " " + Point(end));
    Item item;
    item.kind = "line";
    item.points = {start, end};
    // A copy, so a later setPen affects only items drawn after it.
    item.pen = pen;
    items.push_back(item);
    return PV_SUCCESS;
}

OUTCOME PVBillBoard::drawPolyline(int count, const float* values) {
    Record("PVBillBoard::drawPolyline " + std::to_string(count));
    if (count < 0 || (count > 0 && !values))
        return PV_INVALID_ARGUMENT;
    Item item;
    item.kind = "polyline";
    item.points = Points(count, values);
    item.pen = pen;
    items.push_back(item);
    return PV_SUCCESS;
}

OUTCOME PVBillBoard::drawPolygon(int count, const float* values, bool closed, const FillStyle& fill) {
    Record("PVBillBoard::drawPolygon " + std::to_string(count) + " " + std::to_string(int(closed)) + " " +
           std::to_string(fill.colour));
    if (count < 0 || (count > 0 && !values))
        return PV_INVALID_ARGUMENT;
    Item item;
    item.kind = "polygon";
    item.points = Points(count, values);
    // The points are stored as given, without repeating the first one at the end; this flag alone
    // carries the closing side.
    item.closed = closed;
    item.pen = pen;
    item.fill = fill;
    items.push_back(item);
    return PV_SUCCESS;
}

OUTCOME PVBillBoard::drawText(const char* text, const Point3d& position, const PVFont& font) {
    Record("PVBillBoard::drawText " + Quoted(text) + " " + Point(position) + " " +
           std::to_string(int(font.bold())) + " " + std::to_string(font.size()));
    // Names elsewhere accept null, but here it is refused: assigning a null pointer to item.text
    // would be undefined behaviour.
    if (!text)
        return PV_INVALID_ARGUMENT;
    Item item;
    item.kind = "text";
    item.points = {position};
    // The bytes are stored unconverted, still in the caller's code page.
    item.text = text;
    item.bold = font.bold();
    item.size = font.size();
    item.pen = pen;
    items.push_back(item);
    return PV_SUCCESS;
}

// ---- engine ----

OUTCOME PVEngine::publish(PVScene* scene, const ExportParams& params, const char* fileName) {
    // Calls the writer directly rather than through serialize, so one publish leaves one line in
    // the log.
    Record("PVEngine::publish " + Quoted(fileName));
    if (!scene || !fileName || !*fileName)
        return PV_INVALID_ARGUMENT;
    return kv::viewer::WriteGltfScene(*scene, params, fileName) ? PV_SUCCESS : PV_FAILURE;
}

OUTCOME PVEngine::isPictavoInstalled(bool& installed, IDispatch*& application) {
    Record("PVEngine::isPictavoInstalled");
    // The answer comes back in `installed`; the returned result is PV_SUCCESS whether it is true
    // or false.
    installed = ViewerInstalled();
    application = nullptr;
    return PV_SUCCESS;
}

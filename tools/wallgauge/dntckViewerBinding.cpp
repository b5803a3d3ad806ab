/*
 * Loads the viewer bridge library at run time and forwards calls to its exports, looking each one
 * up by name when it is called. A missing library or export makes the call return its failure
 * value, so callers need no separate test for the library. The scene and the latest configuration
 * are kept here and supplied to the calls that need them, so the scene has to be created first,
 * then the configuration, then whatever hangs on them. The scene is destroyed while the library is
 * still loaded.
 */
#include "tools/wallgauge/dntckViewerBinding.h"

#include "framework/app/CKvResourceLocator.h"
#include "platform/win32/Module.h"

namespace {

using Text = const CString*;
using Handle = dntckPVHandle;

} // namespace

dntckViewerBinding::dntckViewerBinding() {
    // Both libraries load by absolute path from the installation folder only, never through a
    // search path, so no other folder can supply a library of the same name.
    const CString folder = CKvResourceLocator(nullptr).GetLoaderFolder();
    // The bridge cannot work without the connector; the connector stays loaded for good.
    if (!LoadLibraryW((folder + L"pVConnector.dll").GetString()))
        return;
    // The file name is appended directly, so the folder text must end with a separator. A failed
    // load leaves m_library null, and Find then returns null for every name.
    m_library = LoadLibraryW((folder + L"ViewerBridge.dll").GetString());
}

dntckViewerBinding::~dntckViewerBinding() {
    Release();
}

// The order matters: DestroyPVScene is itself an export, so it has to run before FreeLibrary
// unmaps the code. Clearing the members lets the destructor call this again after an explicit
// Release without freeing anything twice.
void dntckViewerBinding::Release() {
    if (m_scene && m_library)
        DestroyPVScene();
    if (m_library)
        FreeLibrary(m_library);
    m_scene = nullptr;
    m_library = nullptr;
    m_configuration = nullptr;
}

// GetProcAddress matches case exactly, so the names passed in must be spelt as the library exports
// them.
FARPROC dntckViewerBinding::Find(const char* name) const {
    return m_library ? GetProcAddress(m_library, name) : nullptr;
}

// The argument types given by the caller become the export's signature, and nothing checks them
// against the library. DrawPVLine, for example, is called as int (*)(Handle, const double*, const
// double*). Changing a parameter's type, or the failure value from 0 to 0.0, silently changes the
// signature too.
template <typename R, typename... Args>
R dntckViewerBinding::Call(const char* name, R failure, Args... args) const {
    auto function = reinterpret_cast<R (*)(Args...)>(Find(name));
    return function ? function(args...) : failure;
}

// Handles are passed on untested, here and in the calls below, so a null from a failed Create call
// would reach the library as it is.
int dntckViewerBinding::AddBodyToPVAssembly(Handle assembly, Handle body) {
    return Call("AddBodyToPVAssembly", 0, assembly, body);
}

int dntckViewerBinding::AddBodyToPVPart(Handle part, Handle body) {
    return Call("AddBodyToPVPart", 0, part, body);
}

int dntckViewerBinding::AddBodyToAnalysis(Handle analysis, Handle body) {
    return Call("AddBodyToAnalysis", 0, analysis, body);
}

// Uses the configuration of the latest CreatePVConfiguration call. A missing library or export
// gives 1 here, not the 0 of the other int calls.
int dntckViewerBinding::AddHoleProperties(const double* start, const double* end, float diameter) {
    return Call("AddHoleProperties", 1, m_configuration, start, end, diameter);
}

Handle dntckViewerBinding::CreatePVAnalysis(const CString& name, const CString& title,
                                            const CString& description) {
    if (!m_scene)
        return nullptr;
    // Handle is named explicitly because a bare nullptr would make the return type std::nullptr_t.
    // Text passes the address of the caller's CString, so the library must use the same CString
    // layout.
    return Call<Handle>("CreatePVAnalysis", nullptr, Text(&name), Text(&title), Text(&description), m_scene);
}

Handle dntckViewerBinding::CreatePVAssemblyFromPVAssembly(const CString& name, Handle assembly) {
    return Call<Handle>("CreatePVAssemblyFromPVAssembly", nullptr, Text(&name), assembly);
}

Handle dntckViewerBinding::CreatePVAssemblyFromPVConfiguration(const CString& name, Handle configuration) {
    return Call<Handle>("CreatePVAssemblyFromPVConfiguration", nullptr, Text(&name), configuration);
}

Handle dntckViewerBinding::CreatePVBillBoard(Handle analysis) {
    return Call<Handle>("CreatePVBillBoard", nullptr, analysis);
}

Handle dntckViewerBinding::CreatePVBody(const CString& name) {
    if (!m_scene)
        return nullptr;
    return Call<Handle>("CreatePVBody", nullptr, Text(&name), m_scene);
}

// Replaces the kept configuration even when creation fails, so AddHoleProperties never falls back
// on an earlier one.
Handle dntckViewerBinding::CreatePVConfiguration(const CString& name) {
    m_configuration =
        m_scene ? Call<Handle>("CreatePVConfiguration", nullptr, Text(&name), m_scene) : nullptr;
    return m_configuration;
}

Handle dntckViewerBinding::CreatePVEdge(Handle body) {
    return Call<Handle>("CreatePVEdge", nullptr, body);
}

Handle dntckViewerBinding::CreatePVFace(Handle body) {
    return Call<Handle>("CreatePVFace", nullptr, body);
}

Handle dntckViewerBinding::CreatePVMotionFromPVConfiguration(const CString& name, Handle configuration) {
    return Call<Handle>("CreatePVMotionFromPVConfiguration", nullptr, Text(&name), configuration);
}

Handle dntckViewerBinding::CreatePVTrajectory(Handle a, Handle b, Handle c, Handle d, Handle e) {
    return Call<Handle>("CreatePVTrajectory", nullptr, a, b, c, d, e);
}

Handle dntckViewerBinding::CreatePVPart(const CString& name, Handle assembly) {
    return Call<Handle>("CreatePVPart", nullptr, Text(&name), assembly);
}

Handle dntckViewerBinding::CreatePVPartFromPVConfiguration(const CString& name, Handle configuration) {
    return Call<Handle>("CreatePVPartFromPVConfiguration", nullptr, Text(&name), configuration);
}

// The binding keeps this handle and ends it in DestroyPVScene or Release; a caller must not use
// its copy after either.
Handle dntckViewerBinding::CreatePVScene() {
    m_scene = Call<Handle>("CreatePVScene", nullptr);
    return m_scene;
}

void dntckViewerBinding::DestroyPVScene() {
    if (!m_library || !m_scene)
        return;
    // Bypasses Call because the export returns nothing and takes the handle's address. Both
    // handles are cleared afterwards even if the export is missing, so later calls see no scene.
    if (auto destroy = reinterpret_cast<void (*)(Handle*)>(Find("DestroyPVScene")))
        destroy(&m_scene);
    m_scene = nullptr;
    m_configuration = nullptr;
}

int dntckViewerBinding::DrawPVLine(Handle billboard, const double* start, const double* end) {
    return Call("DrawPVLine", 0, billboard, start, end);
}

// Args deduces plain types, so `fill` goes to the library as a copy of the whole structure, not as
// a reference; its layout must match the export's parameter. The same holds for the pen in
// SetPVBillBoardPen.
int dntckViewerBinding::DrawPVPolygon(Handle billboard, int count, const float* points, bool flag,
                                      const dntckPVFill& fill) {
    return Call("DrawPVPolygon", 0, billboard, count, points, flag, fill);
}

int dntckViewerBinding::DrawPVPolyline(Handle billboard, int count, const float* points) {
    return Call("DrawPVPolyline", 0, billboard, count, points);
}

// Unlike the fill and the pen, the font is passed by pointer.
int dntckViewerBinding::DrawPVText(Handle billboard, const CString& text, const double* position,
                                   const LOGFONTW& font, float height) {
    return Call("DrawPVText", 0, billboard, Text(&text), position, &font, height);
}

// A result of 0 also covers a bridge that did not load.
int dntckViewerBinding::IsPictavoInstalled() {
    return Call("IsPictavoInstalled", 0);
}

// The scene is the first argument here, but the last one in the Create calls.
int dntckViewerBinding::PublishPictavoFile(const CString& path, int first, int second) {
    return m_scene ? Call("PublishPictavoFile", 0, m_scene, Text(&path), first, second) : 0;
}

int dntckViewerBinding::SerializePictavoFile(const CString& path, int first, int second) {
    return m_scene ? Call("SerializePictavoFile", 0, m_scene, Text(&path), first, second) : 0;
}

int dntckViewerBinding::SetPVBillBoardPen(Handle billboard, const dntckPVPen& pen) {
    return Call("SetPVBillBoardPen", 0, billboard, pen);
}

int dntckViewerBinding::SetPVCircle(Handle edge, const double* centre, const double* normal, float radius) {
    return Call("SetPVCircle", 0, edge, centre, normal, radius);
}

int dntckViewerBinding::SetPVCircularArc(Handle edge, const double* start, const double* middle,
                                         const double* end) {
    return Call("SetPVCircularArc", 0, edge, start, middle, end);
}

int dntckViewerBinding::SetPVEdgeColor(Handle edge, std::uint32_t colour) {
    return Call("SetPVEdgeColor", 0, edge, colour);
}

int dntckViewerBinding::SetPVEdgePattern(Handle edge, int pattern) {
    return Call("SetPVEdgePattern", 0, edge, pattern);
}

int dntckViewerBinding::SetPVFaceColor(Handle face, std::uint32_t colour) {
    return Call("SetPVFaceColor", 0, face, colour);
}

// The arrays travel as bare pointers, so the two counts are all that describes their size.
int dntckViewerBinding::SetPVFacets(Handle face, int vertexCount, const float* vertices, const float* normals,
                                    int indexCount, const int* indices) {
    return Call("SetPVFacets", 0, face, vertexCount, vertices, normals, indexCount, indices);
}

int dntckViewerBinding::SetPVLine(Handle edge, const double* start, const double* end) {
    return Call("SetPVLine", 0, edge, start, end);
}

int dntckViewerBinding::SetPVPolyline(Handle edge, int count, const float* points) {
    return Call("SetPVPolyline", 0, edge, count, points);
}

// Nothing here compares `count` with the vertex count given to SetPVFacets; the caller keeps the
// two in step.
int dntckViewerBinding::SetPVVertexColor(Handle face, int count, const std::uint32_t* colours) {
    return Call("SetPVVertexColor", 0, face, count, colours);
}

// No count goes with `transform`, so the array must hold as many doubles as the export reads.
int dntckViewerBinding::SetTransformToPVPart(Handle part, const double* transform) {
    return Call("SetTransformToPVPart", 0, part, transform);
}

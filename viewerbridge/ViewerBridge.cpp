// The bridge's exports: each checks its handles, converts texts and points to the connector's
// forms, makes one connector call and answers 1 only for the connector's success.
#include "viewerbridge/ViewerBridge.h"

#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/TypeLib.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Module.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns flat function calls into calls on the connector's objects. A caller makes a scene first,
// then configurations, parts or assemblies and bodies from it, fills bodies with faces and edges,
// and joins them to a part, assembly or analysis. The scene is then serialized or published, and
// destroyed last. Handles pass straight through and the bridge keeps no table of them. A creator
// that fails gives null, and the functions that take that null answer null or 0, so a broken chain
// ends without reaching the connector. The module-wide objects here serve loading and COM
// registration, not scenes.
CWinApp theApp(L"ViewerBridge");

/// A name as the connector takes it: the low byte of each character; empty for no name.
std::string Narrow(const CString* name) {
    std::string text;
    if (name)
        for (int i = 0; i < name->GetLength(); ++i)
            text.push_back(char(static_cast<unsigned>(name->GetString()[i]) & 0xFF));
    return text;
}

/// A file name as the file system takes it: UTF-8, whatever the characters. The low byte of a
/// character outside Latin-1 would name another file (a zero byte would even cut the path short).
std::string FilePath(const CString* name) {
    // Null becomes an empty path, which both file exports refuse before they call the connector.
    return name ? kv::ToUtf8(name->Str()) : std::string();
}

/// A name the connector may do without: null when empty.
const char* Optional(const std::string& text) {
    // The result points into the argument, so the string must outlive the connector call.
    // CreatePVAnalysis keeps its converted texts in named locals for this reason.
    return text.empty() ? nullptr : text.c_str();
}

// Reads three doubles with no check of its own; every caller has to rule out null first.
Point3d PointOf(const double* p) {
    return Point3d(p[0], p[1], p[2]);
}

// All outcomes other than PV_SUCCESS become 0, so the caller learns that a call failed but not
// why.
int Done(OUTCOME outcome) {
    return outcome == PV_SUCCESS ? 1 : 0;
}

/// `text` in code page 932; empty when it has no characters or cannot be converted.
std::string CodePage932(const CString& text) {
    if (text.GetLength() == 0)
        return {};
    // "WCHAR_T" names the platform's own wide encoding, so neither character width nor byte order
    // is spelled out here.
    iconv_t convert = iconv_open("CP932", "WCHAR_T");
    if (convert == iconv_t(-1))
        return {};
    // iconv takes a pointer to non-const input and moves it along, so it works on a copy instead
    // of the caller's text.
    std::vector<wchar_t> input(text.GetString(), text.GetString() + text.GetLength());
    char* in = reinterpret_cast<char*>(input.data());
    // iconv counts bytes, not characters, on both sides.
    std::size_t left = input.size() * sizeof(wchar_t);
    // Code page 932 needs at most two bytes per character; four more are spare. Two characters get
    // 8 bytes of room.
    std::string out(input.size() * 2 + 4, '\0');
    char* to = out.data();
    std::size_t room = out.size();
    // On success iconv returns the number of inexact conversions, so only the value -1 means
    // failure. It also lowers room by the bytes written.
    const std::size_t converted = iconv(convert, &in, &left, &to, &room);
    // Closed before the result is tested, so the failure path releases the descriptor too.
    iconv_close(convert);
    if (converted == std::size_t(-1))
        return {};
    // Cuts off the unused tail: two kanji or kana fill 4 of the 8 bytes, room is left at 4, and
    // the text ends with length 4.
    out.resize(out.size() - room);
    return out;
}

/// The export record the bridge hands the connector: flags 1–7 as below, integer 1 the second
/// option, integer 3 the first, the identity transform.
ExportParams Parameters(int firstOption, int secondOption) {
    ExportParams params;
    // Only the first and the last flag are off.
    const bool flags[7] = {false, true, true, true, true, true, false};
    std::copy(std::begin(flags), std::end(flags), std::begin(params.flags));
    // The two options cross over: first option 3 and second option 5 give compression 5 and
    // quality 3, which the written file lists as integers 5, 0, 3, 0.
    params.compression = secondOption;
    params.reserved = 0;
    params.quality = firstOption;
    params.transform = Transform3d();
    params.version = 0;
    return params;
}

// Shared by the four Dll entry points below, which only forward to it.
kv::com::ModuleFactories g_factories;

// The initializer is run for its side effect while the library loads; the bool itself is not read.
// It must stay below g_factories, since objects in one source file are constructed in the order
// they are written.
[[maybe_unused]] const bool g_typeLibrary = [] {
    g_factories.SetTypeLibrary(L"ViewerBridge.tlb");
    return true;
}();

} // namespace

KV_EXPORT HRESULT DllCanUnloadNow() {
    return g_factories.CanUnloadNow();
}

// The factories decide the answer. For a class id they don't know, the caller gets
// CLASS_E_CLASSNOTAVAILABLE and a null object.
KV_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
    return g_factories.GetClassObject(clsid, iid, object);
}

KV_EXPORT HRESULT DllRegisterServer() {
    return g_factories.RegisterServer();
}

KV_EXPORT HRESULT DllUnregisterServer() {
    return g_factories.UnregisterServer();
}

PVScene* CreatePVScene() {
    // Starts as null so that a createScene which assigns nothing is seen by the caller as a
    // failure.
    PVScene* scene = nullptr;
    PVScene::createScene(SceneParam("KELVANE", "2015", "1.0.0"), scene);
    return scene;
}

// Takes the address of the caller's handle so that the handle itself can be reset to null. A
// second call with the same variable then finds null and does nothing.
void DestroyPVScene(PVScene** scene) {
    if (scene && *scene)
        PVScene::destroyScene(*scene);
}

// A null scene, a null name and an empty name all give null without a connector call. The same
// pattern holds for the named creators below.
PVConfiguration* CreatePVConfiguration(const CString* name, PVScene* scene) {
    const std::string text = Narrow(name);
    PVConfiguration* configuration = nullptr;
    if (scene && !text.empty())
        scene->createConfiguration(ConfigParam(text.c_str()), nullptr, 0, 0, configuration);
    return configuration;
}

PVPart* CreatePVPartFromPVConfiguration(const CString* name, PVConfiguration* configuration) {
    const std::string text = Narrow(name);
    PVPart* part = nullptr;
    if (configuration && !text.empty())
        configuration->createPart(text.c_str(), nullptr, false, part);
    return part;
}

PVAssembly* CreatePVAssemblyFromPVConfiguration(const CString* name, PVConfiguration* configuration) {
    const std::string text = Narrow(name);
    PVAssembly* assembly = nullptr;
    if (configuration && !text.empty())
        configuration->createAssembly(text.c_str(), assembly);
    return assembly;
}

PVMotion* CreatePVMotionFromPVConfiguration(const CString* name, PVConfiguration* configuration) {
    const std::string text = Narrow(name);
    PVMotion* motion = nullptr;
    if (configuration && !text.empty())
        configuration->createMotion(text.c_str(), motion);
    return motion;
}

PVPart* CreatePVPart(const CString* name, PVAssembly* assembly) {
    const std::string text = Narrow(name);
    PVPart* part = nullptr;
    if (assembly && !text.empty())
        assembly->createPart(text.c_str(), nullptr, false, false, part);
    return part;
}

// The parent keeps the name assembly, and the new child comes back through its own variable; a
// failure therefore gives null, not the parent.
PVAssembly* CreatePVAssemblyFromPVAssembly(const CString* name, PVAssembly* assembly) {
    const std::string text = Narrow(name);
    PVAssembly* made = nullptr;
    if (assembly && !text.empty())
        assembly->createAssembly(text.c_str(), nullptr, false, false, made);
    return made;
}

// A body is made in the scene and not under a part. It is attached afterwards with one of the
// AddBody functions, and the same body can go to both a part and an analysis.
PVBody* CreatePVBody(const CString* name, PVScene* scene) {
    const std::string text = Narrow(name);
    PVBody* body = nullptr;
    if (scene && !text.empty())
        scene->createBody(text.c_str(), 0, nullptr, false, body);
    return body;
}

// A 0 can mean a missing handle or a refusal by the connector; the caller can't tell them apart.
int AddBodyToPVPart(PVPart* part, PVBody* body) {
    return part && body ? Done(part->addBody(body)) : 0;
}

int AddBodyToPVAssembly(PVAssembly* assembly, PVBody* body) {
    return assembly && body ? Done(assembly->addBody(body)) : 0;
}

int AddBodyToAnalysis(PVAnalysis* analysis, PVBody* body) {
    return analysis && body ? Done(analysis->addBody(body)) : 0;
}

PVFace* CreatePVFace(PVBody* body) {
    PVFace* face = nullptr;
    if (body)
        body->createFace(nullptr, false, face);
    return face;
}

PVEdge* CreatePVEdge(PVBody* body) {
    PVEdge* edge = nullptr;
    if (body)
        body->createEdge(nullptr, false, edge);
    return edge;
}

// The arrays are tested for null but not measured. Both counts go on as given, so the caller must
// supply arrays that match them: 3 points mean 9 floats in points and 9 in normals.
int SetPVFacets(PVFace* face, int pointCount, const float* points, const float* normals, int indexCount,
                const int* indices) {
    if (!face || !points || !normals || !indices)
        return 0;
    return Done(face->setFacets(pointCount, points, normals, indexCount, indices, 0));
}

int SetPVFaceColor(PVFace* face, unsigned colour) {
    return face ? Done(face->setColor(colour)) : 0;
}

// The count is not compared with the face's points here; the caller keeps the two in step.
int SetPVVertexColor(PVFace* face, int count, const unsigned* colours) {
    return face && colours ? Done(face->setVertexColor(count, colours)) : 0;
}

// The null tests must stand before the PointOf calls, which read through the pointers at once.
int SetPVLine(PVEdge* edge, const double* start, const double* end) {
    return edge && start && end ? Done(edge->setLine(PointOf(start), PointOf(end))) : 0;
}

int SetPVCircle(PVEdge* edge, const double* centre, const double* normal, float radius) {
    return edge && centre && normal ? Done(edge->setCircle(PointOf(centre), PointOf(normal), radius, false))
                                    : 0;
}

int SetPVCircularArc(PVEdge* edge, const double* start, const double* middle, const double* end) {
    if (!edge || !start || !middle || !end)
        return 0;
    return Done(edge->setCircularArc(PointOf(start), PointOf(middle), PointOf(end), false));
}

// Coordinates are floats here and in SetPVFacets, unlike the doubles of SetPVLine, so arrays can't
// be swapped between them.
int SetPVPolyline(PVEdge* edge, int count, const float* points) {
    return edge && points ? Done(edge->setPolyline(count, points)) : 0;
}

int SetPVEdgeColor(PVEdge* edge, unsigned colour) {
    return edge ? Done(edge->setColor(colour)) : 0;
}

// Any non-zero value selects pattern 4, so 7 and 1 act alike; 0 selects pattern 0.
int SetPVEdgePattern(PVEdge* edge, int dashed) {
    return edge ? Done(edge->setPattern(dashed != 0 ? LinePattern(4) : LinePattern(0))) : 0;
}

// The diameter is not checked here. The connector judges it, and its refusal of 0 comes back as 0.
int AddHoleProperties(PVConfiguration* configuration, const double* start, const double* end,
                      float diameter) {
    if (!configuration || !start || !end)
        return 0;
    return Done(configuration->addHoleProps(PointOf(start), PointOf(end), diameter));
}

// Only the title is required. An empty or null name or description travels on as null, not as an
// empty string.
PVAnalysis* CreatePVAnalysis(const CString* name, const CString* title, const CString* description,
                             PVScene* scene) {
    const std::string first = Narrow(name), second = Narrow(title), third = Narrow(description);
    PVAnalysis* analysis = nullptr;
    if (scene && !second.empty())
        scene->createAnalysis(AnalysisParam(Optional(first), second.c_str(), Optional(third)), analysis);
    return analysis;
}

PVBillBoard* CreatePVBillBoard(PVAnalysis* analysis) {
    PVBillBoard* billboard = nullptr;
    if (analysis)
        analysis->createBillBoard(billboard);
    return billboard;
}

int SetPVBillBoardPen(PVBillBoard* billboard, PenStyle pen) {
    return billboard ? Done(billboard->setPen(pen)) : 0;
}

int DrawPVLine(PVBillBoard* billboard, const double* start, const double* end) {
    return billboard && start && end ? Done(billboard->drawLine(PointOf(start), PointOf(end))) : 0;
}

int DrawPVPolyline(PVBillBoard* billboard, int count, const float* points) {
    return billboard && points ? Done(billboard->drawPolyline(count, points)) : 0;
}

int DrawPVPolygon(PVBillBoard* billboard, int count, const float* points, bool closed, FillStyle fill) {
    return billboard && points ? Done(billboard->drawPolygon(count, points, closed, fill)) : 0;
}

int DrawPVText(PVBillBoard* billboard, const CString* text, const double* point, const LOGFONTW* font,
               float height) {
    if (!billboard || !text || !point)
        return 0;
    PVFont pvFont;
    // Only the weight is read from the font: 699 is regular, 700 bold, and no font at all regular.
    // The size comes from the height argument.
    pvFont.setBold(font && font->lfWeight >= 700);
    pvFont.setSize(height);
    const std::string converted = CodePage932(*text);
    // Covers both an empty text and one with a character that code page 932 lacks; in either case
    // nothing is drawn.
    if (converted.empty())
        return 0;
    return Done(billboard->drawText(converted.c_str(), PointOf(point), pvFont));
}

int IsPictavoInstalled() {
    std::unique_ptr<PVEngine> engine(new PVEngine);
    bool installed = false;
    IDispatch* application = nullptr;
    const OUTCOME outcome = engine->isPictavoInstalled(installed, application);
    // The connector may hand back an interface pointer along with the flag. Only the flag is
    // wanted, so the reference is released here or it would leak.
    if (application)
        application->Release();
    // Both must hold: the query itself succeeded and it reported the viewer as present.
    return outcome == PV_SUCCESS && installed ? 1 : 0;
}

// Here the scene writes itself; PublishPictavoFile sends the same record and path through an
// engine instead.
int SerializePictavoFile(PVScene* scene, const CString* fileName, int firstOption, int secondOption) {
    const std::string name = FilePath(fileName);
    if (!scene || name.empty())
        return 0;
    return Done(scene->serialize(name.c_str(), Parameters(firstOption, secondOption)));
}

int PublishPictavoFile(PVScene* scene, const CString* fileName, int firstOption, int secondOption) {
    const std::string name = FilePath(fileName);
    if (!scene || name.empty())
        return 0;
    PVEngine engine;
    return Done(engine.publish(scene, Parameters(firstOption, secondOption), name.c_str()));
}

// Callers may bind by number, so an ordinal must stay with its function. The names from 239 to 272
// run alphabetically; slotting a new one into that order would shift the later numbers and break
// such callers.
KV_EXPORT_ORDINAL(1, DllCanUnloadNow);
KV_EXPORT_ORDINAL(2, DllGetClassObject);
KV_EXPORT_ORDINAL(3, DllRegisterServer);
KV_EXPORT_ORDINAL(4, DllUnregisterServer);
KV_EXPORT_ORDINAL(239, AddBodyToAnalysis);
KV_EXPORT_ORDINAL(240, AddBodyToPVAssembly);
KV_EXPORT_ORDINAL(241, AddBodyToPVPart);
KV_EXPORT_ORDINAL(242, AddHoleProperties);
KV_EXPORT_ORDINAL(243, CreatePVAnalysis);
KV_EXPORT_ORDINAL(244, CreatePVAssemblyFromPVAssembly);
KV_EXPORT_ORDINAL(245, CreatePVAssemblyFromPVConfiguration);
KV_EXPORT_ORDINAL(246, CreatePVBillBoard);
KV_EXPORT_ORDINAL(247, CreatePVBody);
KV_EXPORT_ORDINAL(248, CreatePVConfiguration);
KV_EXPORT_ORDINAL(249, CreatePVEdge);
KV_EXPORT_ORDINAL(250, CreatePVFace);
KV_EXPORT_ORDINAL(251, CreatePVMotionFromPVConfiguration);
KV_EXPORT_ORDINAL(252, CreatePVPart);
KV_EXPORT_ORDINAL(253, CreatePVPartFromPVConfiguration);
KV_EXPORT_ORDINAL(254, CreatePVScene);
KV_EXPORT_ORDINAL(255, DestroyPVScene);
KV_EXPORT_ORDINAL(256, DrawPVLine);
KV_EXPORT_ORDINAL(257, DrawPVPolygon);
KV_EXPORT_ORDINAL(258, DrawPVPolyline);
KV_EXPORT_ORDINAL(259, DrawPVText);
KV_EXPORT_ORDINAL(260, IsPictavoInstalled);
KV_EXPORT_ORDINAL(261, PublishPictavoFile);
KV_EXPORT_ORDINAL(262, SerializePictavoFile);
KV_EXPORT_ORDINAL(263, SetPVBillBoardPen);
KV_EXPORT_ORDINAL(264, SetPVCircle);
KV_EXPORT_ORDINAL(265, SetPVCircularArc);
KV_EXPORT_ORDINAL(266, SetPVEdgeColor);
KV_EXPORT_ORDINAL(267, SetPVEdgePattern);
KV_EXPORT_ORDINAL(268, SetPVFaceColor);
KV_EXPORT_ORDINAL(269, SetPVFacets);
KV_EXPORT_ORDINAL(270, SetPVLine);
KV_EXPORT_ORDINAL(271, SetPVPolyline);
KV_EXPORT_ORDINAL(272, SetPVVertexColor);

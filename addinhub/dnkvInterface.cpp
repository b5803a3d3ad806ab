/*
 * Answers scripts and the host's command callbacks through two automation objects, created on
 * first use and shared through process-wide pointers. A tool request maps a selector to a module,
 * has the loader application find or load that library, and calls its exported object factory.
 * Command and enable-state methods pass straight through to the dnldr functions. The options
 * object stores no tolerance itself but reads and writes through exports of the Compare Geometry
 * library. Until the loader application has started, tool requests return null and tolerances are
 * unavailable.
 */
#include "addinhub/dnkvInterface.h"

#include "addinhub/dnCommands.h"
#include "addinhub/dnldrApp.h"

#include <cmath>

const IID IID_IUtilities = {0x9D378D83, 0xDBAE, 0x4AB1, {0xB1, 0x99, 0x7A, 0x2C, 0x8A, 0xB7, 0x01, 0x52}};
const IID IID_IUtilOptions = {0x8C4B70F8, 0x2FF6, 0x485C, {0xA8, 0x75, 0x29, 0x01, 0x6E, 0x3A, 0x77, 0xC2}};

namespace {

using ToolObjectProc = HRESULT (*)(IDispatch* host, IDispatch** object);
using ToleranceGet = double (*)();
using ToleranceSet = void (*)(double);

// Both pointers are plain and hold no reference. They must return to null when their object goes,
// which the OnFinalRelease overrides and the destructors see to; otherwise Instance would hand out
// a deleted object.
dnkvInterface* g_interface = nullptr;
dnkvOptionInterface* g_options = nullptr;

/// Tolerance ranges: position in metres, angle in radians (1e-8 to 1e-4 degrees).
constexpr double kMinPosition = 1e-8;
// In millimetres the range runs from 0.00001 to 10. Both ends are accepted, because SetTolerance
// rejects values beyond them, not equal to them.
constexpr double kMaxPosition = 0.01;
// Degrees times pi/180: 1e-8 degrees gives 1.745e-10 and 1e-4 degrees gives 1.745e-6. Nothing
// converts on the way, so callers pass radians.
constexpr double kMinAngle = 1.7453292519943295e-10;
constexpr double kMaxAngle = 1.7453292519943296e-06;

// The application object is reachable from its constructor on, before Init has finished, so a
// non-null GetLoaderApp is not enough to use modules or the host.
dnldrApp* StartedApp() {
    dnldrApp* app = GetLoaderApp();
    return app && app->IsStarted() ? app : nullptr;
}

/// The module whose automation object a tool selector names, or -1.
int ModuleOfSelector(LONG selector) {
    // Selectors are translated here and must not be passed to GetModule as they are;
    // dnSelPowerSelect, for example, becomes dnModFilterPickCtl. A selector without a case gives
    // -1, which GetToolInterface reports as kNoToolObject.
    switch (selector) {
    case dnSelCompareDocuments:
        return dnModDocsDiffCtl;
    case dnSelCompareFeatures:
        return dnModFeatureCompareCtl;
    case dnSelCompareGeometry:
        return dnModShapeDiffCtl;
    case dnSelGeometryAnalysis:
        return dnModShapeAudit;
    case dnSelPowerSelect:
        return dnModFilterPickCtl;
    case dnSelFeaturePaint:
        return dnModFeatureBrushCtl;
    case dnSelThicknessAnalysis:
        return dnModWallGauge;
    case dnSelBendSequence:
        return dnModBendOrder;
    case dnSelFindReplaceAnnotations:
        return dnModNoteReplace;
    default:
        return -1;
    }
}

/// An export of the Compare Geometry control library, loaded on demand; null when missing.
FARPROC GeometryExport(const char* name) {
    // Asking for an export can load the library, since GetModule loads it when it is not in the
    // process yet. The lookup is repeated on each call and no pointer is cached.
    dnldrApp* app = StartedApp();
    HMODULE module = app ? app->GetModule(dnModShapeDiffCtl) : nullptr;
    return module ? GetProcAddress(module, name) : nullptr;
}

// A missing export gives -1.0, the same answer the library gives without settings, so both report
// kUnavailable. Zero counts as a valid reading. A caller that passes no status can still tell
// failure by the negative value.
double GetTolerance(const char* name, LONG* status) {
    auto get = reinterpret_cast<ToleranceGet>(GeometryExport(name));
    const double value = get ? get() : -1.0;
    // -1 is Compare Geometry's answer while it has no settings (the tool has not started).
    if (status)
        *status = value >= 0 ? dnUtilStatus::kOk : dnUtilStatus::kUnavailable;
    return value;
}

// The range is tested before the library is touched, so a bad value gives kOutOfRange even when
// Compare Geometry is unavailable. With the position limits, 0.01 passes and 0.02 is refused. NaN
// compares false with both bounds, so isfinite is the test that stops it.
LONG SetTolerance(const char* name, const char* getter, double value, double low, double high) {
    // NaN and infinities fail every range test a plain comparison would let through.
    if (!std::isfinite(value) || value > high || value < low)
        return dnUtilStatus::kOutOfRange;
    // The setter alone is not enough: the getter is the probe that tells whether the library has
    // settings to write to.
    auto set = reinterpret_cast<ToleranceSet>(GeometryExport(name));
    auto get = reinterpret_cast<ToleranceGet>(GeometryExport(getter));
    if (!set || !get)
        return dnUtilStatus::kUnavailable;
    // Before Compare Geometry has started it has no settings to store the value in: the setter
    // would drop it, so the call is refused rather than answered as done.
    if (get() < 0)
        return dnUtilStatus::kUnavailable;
    set(value);
    return dnUtilStatus::kOk;
}

} // namespace

// ---- IUtilities ----------------------------------------------------------------------------

BEGIN_DISPATCH_MAP(dnkvInterface, CCmdTarget)
DISP_FUNCTION_ID(dnkvInterface, "GetToolInterface", 1, GetToolInterface, VT_DISPATCH, VTS_I4 VTS_PI4)
DISP_FUNCTION_ID(dnkvInterface, "GetOptions", 2, GetOptions, VT_DISPATCH, VTS_PI4)
DISP_PROPERTY_EX_ID(dnkvInterface, "CompareDocument", 3, GetCompareDocument, SetNotSupported, VT_DISPATCH)
DISP_PROPERTY_EX_ID(dnkvInterface, "CompareFeature", 4, GetCompareFeature, SetNotSupported, VT_DISPATCH)
DISP_PROPERTY_EX_ID(dnkvInterface, "CompareGeometry", 5, GetCompareGeometry, SetNotSupported, VT_DISPATCH)
DISP_PROPERTY_EX_ID(dnkvInterface, "GeometryAnalysis", 6, GetGeometryAnalysis, SetNotSupported, VT_DISPATCH)
DISP_PROPERTY_EX_ID(dnkvInterface, "ThicknessAnalysis", 7, GetThicknessAnalysis, SetNotSupported, VT_DISPATCH)
DISP_PROPERTY_EX_ID(dnkvInterface, "FindReplaceAnnotations", 8, GetFindReplaceAnnotations, SetNotSupported,
                    VT_DISPATCH)
DISP_PROPERTY_EX_ID(dnkvInterface, "BendSequenceDrawing", 9, GetBendSequenceDrawing, SetNotSupported,
                    VT_DISPATCH)
DISP_PROPERTY_EX_ID(dnkvInterface, "VovozAvevuv", 10, GetVovozAvevuv, SetNotSupported, VT_DISPATCH)
DISP_PROPERTY_EX_ID(dnkvInterface, "FeaturePaint", 11, GetFeaturePaint, SetNotSupported, VT_DISPATCH)
DISP_PROPERTY_EX_ID(dnkvInterface, "Options", 12, GetOptionsProperty, SetNotSupported, VT_DISPATCH)
DISP_FUNCTION_ID(dnkvInterface, "GetAutoPartSimplification", 13, GetAutoPartSimplification, VT_DISPATCH,
                 VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnCompareDocuments", 14, OnCompareDocuments, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateCompareDocuments", 15, OnUpdateCompareDocuments, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnCompareFeatures", 16, OnCompareFeatures, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateCompareFeatures", 17, OnUpdateCompareFeatures, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnCompareGeometry", 18, OnCompareGeometry, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateCompareGeometry", 19, OnUpdateCompareGeometry, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnGeometryAnalysis", 20, OnGeometryAnalysis, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateGeometryAnalysis", 21, OnUpdateGeometryAnalysis, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnThicknessAnalysis", 22, OnThicknessAnalysis, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateThicknessAnalysis", 23, OnUpdateThicknessAnalysis, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnFindFeatures", 24, OnFindFeatures, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateFindFeatures", 25, OnUpdateFindFeatures, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnReplaceFeatures", 26, OnReplaceFeatures, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateReplaceFeatures", 27, OnUpdateReplaceFeatures, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnSuppressFeatures", 28, OnSuppressFeatures, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateSuppressFeatures", 29, OnUpdateSuppressFeatures, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnSimplify", 30, OnSimplify, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateSimplify", 31, OnUpdateSimplify, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnPowSelect", 32, OnPowSelect, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateVovozAvevuv", 33, OnUpdateVovozAvevuv, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnFeaturePaint", 34, OnFeaturePaint, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateFeaturePaint", 35, OnUpdateFeaturePaint, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnReportMgr", 36, OnReportMgr, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnFindReplaceAnnotation", 37, OnFindReplaceAnnotation, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateFindReplaceAnnotation", 38, OnUpdateFindReplaceAnnotation, VT_I4,
                 VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnMirrorAudit", 39, OnMirrorAudit, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateMirrorAudit", 40, OnUpdateMirrorAudit, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnCompareBOMs", 41, OnCompareBOMs, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateCompareBOMs", 42, OnUpdateCompareBOMs, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnBendSequence", 43, OnBendSequence, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "OnUpdateBendSequence", 44, OnUpdateBendSequence, VT_I4, VTS_NONE)
DISP_FUNCTION_ID(dnkvInterface, "appCallbackFunction", 45, appCallbackFunction, VT_BOOL,
                 VTS_I4 VTS_I4 VTS_DISPATCH)
DISP_FUNCTION_ID(dnkvInterface, "HelpErrCallback", 46, HelpErrCallback, VT_EMPTY,
                 VTS_I4 VTS_BSTR VTS_I4 VTS_BSTR)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(dnkvInterface, CCmdTarget)
INTERFACE_PART(dnkvInterface, IID_IUtilities, Dispatch)
END_INTERFACE_MAP()

dnkvInterface::dnkvInterface() {
    // MFC hands out an IDispatch only for an object with automation enabled, so this must run
    // before the first GetIDispatch call.
    EnableAutomation();
}

dnkvInterface::~dnkvInterface() {
    if (g_interface == this)
        g_interface = nullptr;
}

// Runs when the last reference goes. The shared pointer is cleared before the base class deletes
// the object, so a later Instance call builds a fresh one. No member may be used after the base
// call.
void dnkvInterface::OnFinalRelease() {
    if (g_interface == this)
        g_interface = nullptr;
    CCmdTarget::OnFinalRelease();
}

// The flag is worked out before the pointer is filled, so it tells whether this very call made the
// object. Callers need it for reference counting: a new object already carries one reference,
// while a further owner of an existing one needs an AddRef.
dnkvInterface* dnkvInterface::Instance(bool* created) {
    if (created)
        *created = !g_interface;
    if (!g_interface)
        g_interface = new dnkvInterface;
    return g_interface;
}

dnkvInterface* dnkvInterface::Existing() {
    return g_interface;
}

// The status starts as kNoToolObject and turns to kOk once an object has arrived. The ways to fail
// therefore all report 21: application not started, unknown selector, missing library or export,
// or a factory that gave nothing.
LPDISPATCH dnkvInterface::GetToolInterface(LONG toolId, LONG* status) {
    if (status)
        *status = dnUtilStatus::kNoToolObject;
    dnldrApp* app = StartedApp();
    const int module = ModuleOfSelector(toolId);
    if (!app || module < 0)
        return nullptr;
    auto proc = reinterpret_cast<ToolObjectProc>(app->GetToolObjectProc(module));
    IDispatch* object = nullptr;
    // The factory's HRESULT is not consulted; a non-null object is the sign of success. The
    // pointer goes to the caller as it came, with no AddRef here.
    if (proc)
        proc(app->GetHostApp(), &object);
    if (object && status)
        *status = dnUtilStatus::kOk;
    return object;
}

LPDISPATCH dnkvInterface::GetOptions(LONG* status) {
    if (!StartedApp()) {
        if (status)
            *status = dnUtilStatus::kUnavailable;
        return nullptr;
    }
    bool created = false;
    // On the first call the pointer goes out with the creation reference, count 1; a second caller
    // gets an added one, count 2. Each caller then releases once, and the last release runs
    // OnFinalRelease.
    dnkvOptionInterface* options = dnkvOptionInterface::Instance(&created);
    // The first caller takes the reference the object starts with; later callers get their own.
    IDispatch* dispatch = options->GetIDispatch(created ? FALSE : TRUE);
    if (status)
        *status = dispatch ? dnUtilStatus::kOk : dnUtilStatus::kUnavailable;
    return dispatch;
}

// The property getters pass no status, so a null object is the one sign of failure a script sees.
// Reading a tool property can load that tool's library.
LPDISPATCH dnkvInterface::GetCompareDocument() {
    return GetToolInterface(dnSelCompareDocuments, nullptr);
}
LPDISPATCH dnkvInterface::GetCompareFeature() {
    return GetToolInterface(dnSelCompareFeatures, nullptr);
}
LPDISPATCH dnkvInterface::GetCompareGeometry() {
    return GetToolInterface(dnSelCompareGeometry, nullptr);
}
LPDISPATCH dnkvInterface::GetGeometryAnalysis() {
    return GetToolInterface(dnSelGeometryAnalysis, nullptr);
}
LPDISPATCH dnkvInterface::GetThicknessAnalysis() {
    return GetToolInterface(dnSelThicknessAnalysis, nullptr);
}
LPDISPATCH dnkvInterface::GetFindReplaceAnnotations() {
    return GetToolInterface(dnSelFindReplaceAnnotations, nullptr);
}
LPDISPATCH dnkvInterface::GetBendSequenceDrawing() {
    return GetToolInterface(dnSelBendSequence, nullptr);
}
LPDISPATCH dnkvInterface::GetVovozAvevuv() {
    return GetToolInterface(dnSelPowerSelect, nullptr);
}
LPDISPATCH dnkvInterface::GetFeaturePaint() {
    return GetToolInterface(dnSelFeaturePaint, nullptr);
}
LPDISPATCH dnkvInterface::GetOptionsProperty() {
    return GetOptions(nullptr);
}

// There is no selector for this object; it comes from an export of the Simplify control with the
// same name as this method. A set proc implies a module, and a module implies a non-null app, so
// app can be used inside the test.
LPDISPATCH dnkvInterface::GetAutoPartSimplification() {
    dnldrApp* app = StartedApp();
    HMODULE module = app ? app->GetModule(dnModSimplifyCtl) : nullptr;
    auto proc = module ? reinterpret_cast<ToolObjectProc>(GetProcAddress(module, "GetAutoPartSimplification"))
                       : nullptr;
    IDispatch* object = nullptr;
    if (proc)
        proc(app->GetHostApp(), &object);
    return object;
}

// The host calls these commands by the names listed in kItems in dnldrApp.cpp, so a changed string
// in the dispatch map needs the same change there. The four comparison commands share OnCompDocs
// and differ in the module index.
void dnkvInterface::OnCompareDocuments() {
    dnldr::OnCompDocs(dnModDocsDiffCtl);
}
LONG dnkvInterface::OnUpdateCompareDocuments() {
    return dnldr::EnableState(dnldr::EnableRule::Comparison);
}
void dnkvInterface::OnCompareFeatures() {
    dnldr::OnCompDocs(dnModFeatureCompareCtl);
}
LONG dnkvInterface::OnUpdateCompareFeatures() {
    return dnldr::EnableState(dnldr::EnableRule::Comparison);
}
void dnkvInterface::OnCompareGeometry() {
    dnldr::OnCompDocs(dnModShapeDiffCtl);
}
LONG dnkvInterface::OnUpdateCompareGeometry() {
    return dnldr::EnableState(dnldr::EnableRule::Comparison);
}
void dnkvInterface::OnCompareBOMs() {
    dnldr::OnCompDocs(dnModBomDiffCtl);
}
LONG dnkvInterface::OnUpdateCompareBOMs() {
    return dnldr::EnableState(dnldr::EnableRule::Comparison);
}
void dnkvInterface::OnGeometryAnalysis() {
    dnldr::RunLibraryCommand(dnModShapeAudit);
}
LONG dnkvInterface::OnUpdateGeometryAnalysis() {
    return dnldr::EnableState(dnldr::EnableRule::GeometryAnalysis);
}
void dnkvInterface::OnThicknessAnalysis() {
    dnldr::RunLibraryCommand(dnModWallGauge);
}
LONG dnkvInterface::OnUpdateThicknessAnalysis() {
    return dnldr::EnableState(dnldr::EnableRule::ThicknessAnalysis);
}
// Four commands share OnSimplifyMode and differ by number: 0 find, 1 replace, 2 suppress, 3
// simplify. CreateTaskPaneView likewise gives start mode 3 the Simplify title.
void dnkvInterface::OnFindFeatures() {
    dnldr::OnSimplifyMode(0);
}
LONG dnkvInterface::OnUpdateFindFeatures() {
    return dnldr::EnableState(dnldr::EnableRule::FindFeatures);
}
void dnkvInterface::OnReplaceFeatures() {
    dnldr::OnSimplifyMode(1);
}
// Replace and Suppress use the rule of Find Features, so a change to that rule affects three
// commands. Simplify has its own.
LONG dnkvInterface::OnUpdateReplaceFeatures() {
    return dnldr::EnableState(dnldr::EnableRule::FindFeatures);
}
void dnkvInterface::OnSuppressFeatures() {
    dnldr::OnSimplifyMode(2);
}
LONG dnkvInterface::OnUpdateSuppressFeatures() {
    return dnldr::EnableState(dnldr::EnableRule::FindFeatures);
}
void dnkvInterface::OnSimplify() {
    dnldr::OnSimplifyMode(3);
}
LONG dnkvInterface::OnUpdateSimplify() {
    return dnldr::EnableState(dnldr::EnableRule::Simplify);
}
void dnkvInterface::OnPowSelect() {
    dnldr::OnPowerSelect();
}
LONG dnkvInterface::OnUpdateVovozAvevuv() {
    return dnldr::EnableState(dnldr::EnableRule::PowerSelect);
}
void dnkvInterface::OnFeaturePaint() {
    dnldr::OnFeaturePaint();
}
LONG dnkvInterface::OnUpdateFeaturePaint() {
    return dnldr::EnableState(dnldr::EnableRule::FeaturePaint);
}
// Unlike the other commands of the group, this one has no OnUpdate method in the dispatch map.
void dnkvInterface::OnReportMgr() {
    dnldr::StartReportManager();
}
void dnkvInterface::OnFindReplaceAnnotation() {
    dnldr::RunLibraryCommand(dnModNoteReplace);
}
LONG dnkvInterface::OnUpdateFindReplaceAnnotation() {
    return dnldr::EnableState(dnldr::EnableRule::FindReplaceAnnotation);
}
void dnkvInterface::OnMirrorAudit() {
    dnldr::RunLibraryCommand(dnModMirrorAudit);
}
LONG dnkvInterface::OnUpdateMirrorAudit() {
    return dnldr::EnableState(dnldr::EnableRule::SymmetryCheck);
}
void dnkvInterface::OnBendSequence() {
    dnldr::RunLibraryCommand(dnModBendOrder);
}
LONG dnkvInterface::OnUpdateBendSequence() {
    return dnldr::EnableState(dnldr::EnableRule::BendSequence);
}

// Code 1 is answered from the value: -1 gives TRUE, 0 gives FALSE. Code 2 opens the help and, like
// an unknown code, returns TRUE.
BOOL dnkvInterface::appCallbackFunction(LONG code, LONG value, LPDISPATCH) {
    if (code == 1)
        return value == -1;
    if (code == 2)
        dnldr::ShowApplicationHelp();
    return TRUE;
}

// The topic alone is used; the other parameters are there because the dispatch map declares four.
void dnkvInterface::HelpErrCallback(LONG, LPCWSTR, LONG topic, LPCWSTR) {
    dnldr::ShowHelpTopic(static_cast<unsigned>(topic));
}

// ---- IUtilOptions --------------------------------------------------------------------------

BEGIN_DISPATCH_MAP(dnkvOptionInterface, CCmdTarget)
DISP_FUNCTION_ID(dnkvOptionInterface, "GetPositionTolerance", 1, GetPositionTolerance, VT_R8, VTS_PI4)
DISP_FUNCTION_ID(dnkvOptionInterface, "SetPositionTolerance", 2, SetPositionTolerance, VT_I4, VTS_R8)
DISP_FUNCTION_ID(dnkvOptionInterface, "GetAngularTolerance", 3, GetAngularTolerance, VT_R8, VTS_PI4)
DISP_FUNCTION_ID(dnkvOptionInterface, "SetAngularTolerance", 4, SetAngularTolerance, VT_I4, VTS_R8)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(dnkvOptionInterface, CCmdTarget)
INTERFACE_PART(dnkvOptionInterface, IID_IUtilOptions, Dispatch)
END_INTERFACE_MAP()

dnkvOptionInterface::dnkvOptionInterface() {
    EnableAutomation();
}

dnkvOptionInterface::~dnkvOptionInterface() {
    if (g_options == this)
        g_options = nullptr;
}

void dnkvOptionInterface::OnFinalRelease() {
    if (g_options == this)
        g_options = nullptr;
    CCmdTarget::OnFinalRelease();
}

dnkvOptionInterface* dnkvOptionInterface::Instance(bool* created) {
    if (created)
        *created = !g_options;
    if (!g_options)
        g_options = new dnkvOptionInterface;
    return g_options;
}

dnkvOptionInterface* dnkvOptionInterface::Existing() {
    return g_options;
}

double dnkvOptionInterface::GetPositionTolerance(LONG* status) {
    return GetTolerance("APIGetPositionTol", status);
}

LONG dnkvOptionInterface::SetPositionTolerance(double value) {
    return SetTolerance("APISetPositionTol", "APIGetPositionTol", value, kMinPosition, kMaxPosition);
}

double dnkvOptionInterface::GetAngularTolerance(LONG* status) {
    return GetTolerance("APIGetAngularTol", status);
}

// A value meant as degrees must be converted first: 0.00001 degrees is 1.745e-7 radians and
// passes, while a plain 0.00001 lies above the upper limit and gives kOutOfRange.
LONG dnkvOptionInterface::SetAngularTolerance(double value) {
    return SetTolerance("APISetAngularTol", "APIGetAngularTol", value, kMinAngle, kMaxAngle);
}

// Works before the application has started, which CreateCommandGroup relies on during Init. A
// caller that keeps the pointer must AddRef it. A null argument creates nothing, and the result is
// 0 either way.
KV_EXPORT int GetAddInObject(IDispatch** object) {
    if (object)
        *object = dnkvInterface::Instance()->GetIDispatch(FALSE);
    return 0;
}

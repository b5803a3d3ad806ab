/*
 * Starts the add-in inside its host, builds its command group, registers the control libraries and
 * runs the single task pane that shows a tool's control. Init sets this up in a fixed order and
 * OnAppDestroyNotify takes it down. A control-based tool gets a driver for calls to it and a sink
 * for its end event, kept in parallel arrays under one pane index; the end event comes back
 * through ClosePane. GetModule finds or loads tool libraries on request. The file-level pointers
 * share the application, command manager and help host with other code.
 */
#include "addinhub/dnldrApp.h"

#include "addinhub/dnModules.h"
#include "addinhub/dnToolEventSink.h"
#include "addinhub/dnkvInterface.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnResLoader.h"
#include "frameworkbase/FileHelpers.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/ICommandManager.h"
#include "host/api/ITaskPaneView.h"
#include "pageframework/dialogs/ViewImageCapture.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/COleDispatchDriver.h"
#include "platform/win32/CFileFind.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Module.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

dnldrApp* g_app = nullptr;
// Holds a reference that ReleaseCommandManager gives back. g_helpHost, by contrast, is a plain
// pointer with no reference taken here, so it has to be cleared at shutdown.
ICommandManager* g_commandManager = nullptr;
LONG g_helpCookie = 0;
IKelvane* g_helpHost = nullptr;

/// One bitmap of the command group: its resource id and its file in the bitmap folder.
struct GroupBitmap {
    UINT id;
    const wchar_t* file;
};

// In the order they are written.
constexpr GroupBitmap kBitmaps[] = {
    {125, L"toolbar_part_big.bmp"},       {124, L"toolbar_part_small.bmp"},
    {128, L"utilities-flyout-small.bmp"}, {127, L"utilities-flyout-big.bmp"},
    {130, L"FeaturePaint_tab.bmp"},       {132, L"VovozAvevuv_tab.bmp"},
    {137, L"Comparedoc_tab.bmp"},         {139, L"FeatDif_tab.bmp"},
    {138, L"GeomDiff_tab.bmp"},           {167, L"VoziROD_tab.bmp"},
    {169, L"Comparebom_tab.bmp"},         {170, L"BendSequence_tab.bmp"},
};

// In the order they are deleted.
constexpr const wchar_t* kBitmapDeleteOrder[] = {
    L"utilities-flyout-small.bmp", L"utilities-flyout-big.bmp",
    L"toolbar_part_small.bmp",     L"toolbar_part_big.bmp",
    L"FeaturePaint_tab.bmp",       L"VovozAvevuv_tab.bmp",
    L"Comparedoc_tab.bmp",         L"FeatDif_tab.bmp",
    L"GeomDiff_tab.bmp",           L"VoziROD_tab.bmp",
    L"Comparebom_tab.bmp",         L"BendSequence_tab.bmp",
};

/// One item of the command group; a null name is a spacer.
struct GroupItem {
    // Stored as name, tooltip, hint, while AddItem takes the hint before the tooltip. The first
    // row therefore sends texts 148, 143 and 161, in that order.
    UINT name, tooltip, hint;
    LONG image, userId;
    const wchar_t* command;
    const wchar_t* enable;
};

// Row order is the order in which items are added. The command and enable names must match strings
// in dnkvInterface's dispatch map. Image indexes are written out, not counted from the row, and
// skip 7 and 13, so moving a row does not change its picture.
constexpr GroupItem kItems[] = {
    {148, 161, 143, 0, 1, L"OnCompareDocuments", L"OnUpdateCompareDocuments"},
    {147, 180, 181, 3, 15, L"OnCompareBOMs", L"OnUpdateCompareBOMs"},
    {149, 162, 135, 1, 2, L"OnCompareFeatures", L"OnUpdateCompareFeatures"},
    {150, 163, 134, 2, 3, L"OnCompareGeometry", L"OnUpdateCompareGeometry"},
    {151, 164, 138, 4, 4, L"OnGeometryAnalysis", L"OnUpdateGeometryAnalysis"},
    {152, 165, 144, 5, 5, L"OnThicknessAnalysis", L"OnUpdateThicknessAnalysis"},
    {183, 184, 185, 6, 6, L"OnMirrorAudit", L"OnUpdateMirrorAudit"},
    {0, 0, 0, 0, 0, nullptr, nullptr},
    {176, 178, 177, 8, 7, L"OnFindReplaceAnnotation", L"OnUpdateFindReplaceAnnotation"},
    {153, 166, 142, 9, 8, L"OnFindFeatures", L"OnUpdateFindFeatures"},
    {156, 169, 145, 10, 11, L"OnSimplify", L"OnUpdateSimplify"},
    {158, 171, 140, 11, 12, L"OnFeaturePaint", L"OnUpdateFeaturePaint"},
    {157, 170, 139, 12, 13, L"OnPowSelect", L"OnUpdateVovozAvevuv"},
    {0, 0, 0, 0, 0, nullptr, nullptr},
    {160, 173, 141, 14, 14, L"OnReportMgr", L""},
    {192, 193, 194, 15, 16, L"OnBendSequence", L"OnUpdateBendSequence"},
};

/// One control-based tool: its event interface and the module whose pane its end closes.
struct PaneTool {
    IID eventIid;
    int module;
};

// The row position is the pane index: WireTool reads this table with the same number that picks
// the driver and the sink. A row in the wrong place would listen on another control's interface
// and close another module's pane.
constexpr PaneTool kPaneTools[dnPaneToolCount] = {
    {{0x61D8E354, 0x8280, 0x43DF, {0x8C, 0x5C, 0x76, 0x3F, 0xAB, 0xCA, 0xB0, 0x0D}}, dnModFeatureCompareCtl},
    {{0xDF4E2D30, 0xED43, 0x4978, {0xBF, 0x65, 0x3B, 0xF6, 0xC4, 0xA9, 0x26, 0x8E}}, dnModShapeDiffCtl},
    {{0x8E9AE578, 0xF403, 0x4B59, {0x80, 0x05, 0x1D, 0x81, 0xA0, 0xC6, 0x7C, 0x11}}, dnModBomDiffCtl},
    {{0x9C415967, 0xBB93, 0x4258, {0xAE, 0xE0, 0xE3, 0xB6, 0x1C, 0x3D, 0xCA, 0x13}}, dnModDocsDiffCtl},
    {{0x5B67C354, 0xA573, 0x476B, {0xAC, 0xEA, 0xB1, 0xF7, 0xCD, 0x91, 0x3B, 0x2A}}, dnModSimplifyCtl},
    {{0x556088C2, 0x045D, 0x4153, {0x93, 0x61, 0x06, 0xF4, 0xB7, 0x21, 0xED, 0xC3}}, dnModFilterPickCtl},
    {{0xFDA7D1E4, 0x4BB7, 0x4464, {0xB5, 0x18, 0x60, 0xC6, 0x66, 0x44, 0xAF, 0xE4}}, dnModFeatureBrushCtl},
};

/// The control libraries registered at start-up, in order.
constexpr const wchar_t* kControlLibraries[] = {
    L"LegendBarCtl.ocx",    L"TreePanelCtl.ocx",      L"RichNoteCtl.ocx",  L"FilterPickCtl.ocx",
    L"FeatureBrushCtl.ocx", L"FeatureCompareCtl.ocx", L"ShapeDiffCtl.ocx", L"BomDiffCtl.ocx",
    L"DocsDiffCtl.ocx",     L"SimplifyCtl.ocx",
};
/// Rows 6 to 8 (0-based 5 to 7) stay loaded until the Compare Documents control, which links
/// against them, has registered.
constexpr int kFirstKeptRow = 5;
// Counting from 0, row 5 is FeatureCompareCtl, 6 ShapeDiffCtl, 7 BomDiffCtl and 8 DocsDiffCtl. A
// library inserted above them means shifting all three constants.
constexpr int kLastKeptRow = 7;
constexpr int kDocsDiffRow = 8;

// Dispatch ids of the controls' connect and start methods.
constexpr DISPID kDispConnect = 1;
// Id 2 starts a tool, with an operation number for Simplify and no argument for the others. Id 3
// starts the Compare Documents pane and carries a tool number.
constexpr DISPID kDispStart = 2;
constexpr DISPID kDispStartTools = 3;

CString Text(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

/// A BSTR argument that frees itself.
class Arg {
public:
    // Meant as a temporary inside a call: it lives to the end of the full expression, so the BSTR
    // stays valid until the called method returns and is freed right after.
    explicit Arg(const CString& text) : value_(SysAllocString(text.GetString())) {}
    ~Arg() { SysFreeString(value_); }
    operator BSTR() const { return value_; }

private:
    BSTR value_;
};

/// Deletes every file and folder below `folder`, deepest first, then the folder; never follows
/// a symbolic link, and refuses a folder this process did not make.
void DeleteFolderTree(const CString& folder) {
    kv::fs::DeleteCreatedPath(folder.GetString());
}

/// Whether `folder` holds "dnReportIndex.htm" at any depth: the folder first, then each
/// subfolder in turn, depth first.
bool HoldsReportIndex(const std::wstring& folder) {
    if (!kv::fs::FindNoCase(folder, L"dnReportIndex.htm").empty())
        return true;
    CFileFind finder;
    BOOL more = finder.FindFile((folder + L"/*").c_str());
    std::vector<std::wstring> subfolders;
    while (more) {
        // FindNextFile returns zero once it has loaded the last entry, so that entry is still
        // handled before the loop ends. The dot entries must be skipped, or the recursion would
        // enter the same folder again.
        more = finder.FindNextFile();
        if (finder.IsDirectory() && !finder.IsDots())
            subfolders.push_back(finder.GetFilePath().GetString());
    }
    // Closing the search before going deeper keeps the number of open search handles at one,
    // whatever the depth of the tree.
    finder.Close();
    return std::any_of(subfolders.begin(), subfolders.end(), HoldsReportIndex);
}

/// Removes unpacked report folders ("PKG*" holding a report index) this process left in the
/// private temp folder; folders of other processes there are left alone.
void RemoveLeftoverReportFolders() {
    // With an empty temp path the pattern would be relative and search the current directory, so
    // the function stops instead.
    const std::wstring temp = GetTempFolder().GetString();
    if (temp.empty())
        return;
    CFileFind finder;
    BOOL more = finder.FindFile((temp + L"PKG*").c_str());
    std::vector<std::wstring> found;
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDirectory() && !finder.IsDots())
            found.push_back(finder.GetFilePath().GetString());
    }
    // Folders are gathered first and deleted after the search is closed, so the listing does not
    // change under the finder. The ownership test comes before the index search, so folders of
    // other processes are not even scanned.
    finder.Close();
    for (const std::wstring& folder : found)
        if (kv::fs::WasCreatedByThisProcess(folder) && HoldsReportIndex(folder))
            kv::fs::DeleteCreatedPath(folder);
}

} // namespace

dnldrApp* GetLoaderApp() {
    return g_app;
}

namespace dnldr {
ICommandManager* GetCommandManager() {
    return g_commandManager;
}
// Also clears the pointer, so a repeated call does nothing; CreateCommandGroup and the destructor
// both call it without checking first.
void ReleaseCommandManager() {
    if (g_commandManager)
        g_commandManager->Release();
    g_commandManager = nullptr;
}
LONG GetHelpCookie() {
    return g_helpCookie;
}
IKelvane* GetHelpHost() {
    return g_helpHost;
}
} // namespace dnldr

dnldrApp::dnldrApp() {
    g_app = this;
}

// Sinks go first, so they unadvise before the drivers give up their references to the controls.
// Resetting the module map forgets the handles but unloads no library.
dnldrApp::~dnldrApp() {
    for (dnCmdTargetPtr<dnToolEventSink>& sink : m_sinks)
        dnToolEventSink::Delete(sink);
    for (std::unique_ptr<COleDispatchDriver>& driver : m_drivers)
        driver.reset();
    if (g_app == this)
        g_app = nullptr;
    m_modules.reset();
    RemoveLeftoverReportFolders();
    dnldr::ReleaseCommandManager();
    g_helpCookie = 0;
    g_helpHost = nullptr;
}

// The resource library must be loaded before the command group is built, because the group's texts
// and bitmaps are resources. GetModule returns null until the map exists, and m_started is set
// once the other steps have run. A missing command group or a control that did not register does
// not stop the start; a failed base Init or resource library does.
bool dnldrApp::Init(IKelvane* host) {
    if (!CKvApp::Init(host))
        return false;
    m_loaderFolder = CKvResourceLocator(this).GetLoaderFolder();
    if (!LoadResourceLibrary()) {
        // The message box has no reader in a scripted session: the reason also goes where the
        // person who started the host looks.
        const dnSplitPath library(CKvResourceLocator(this).GetResourceLibraryPath());
        std::fprintf(stderr, "Kelvane Utilities did not start: no %s in the language folder %s\n",
                     kv::ToUtf8(library.GetFileName().GetString()).c_str(),
                     kv::ToUtf8(library.GetFolder().GetString()).c_str());
        return false;
    }
    dnResLoader::SetApplication(this);
    CreateCommandGroup();
    RegisterControls();
    m_modules = std::make_unique<std::map<int, HMODULE>>();
    g_helpHost = host;
    m_started = true;
    return true;
}

// RemoveCommandGroup deletes the bitmaps too, so both branches clear them. Panes are closed before
// Terminate, because ClosePane still talks to the host.
int dnldrApp::OnAppDestroyNotify() {
    if (g_commandManager)
        RemoveCommandGroup();
    else
        DeleteBitmaps();
    CloseAllPanes();
    g_helpHost = nullptr;
    Terminate();
    return 1;
}

// ---- command group ----------------------------------------------------------------------------

CString dnldrApp::GetBitmapFolder() const {
    // File names are appended directly to this path, and DeleteBitmaps cuts one character off its
    // end, so a non-empty result must end in a slash.
    CString folder = MakeToolTempFolder();
    if (!folder.IsEmpty() && folder.Right(1) != L"/")
        folder += L"/";
    return folder;
}

// Ends early when the host, the command manager or the group is not available. The callback object
// is registered first, because the items name its methods and the cookie from that registration is
// needed to ask for the command manager.
void dnldrApp::CreateCommandGroup() {
    IKelvane* host = GetHostApp();
    if (!host)
        return;
    IDispatch* callback = nullptr;
    GetAddInObject(&callback);
    LONG cookie = 0;
    host->SetAddinCallbackInfo(Arg(CString(dnldr::kAutomationProgId)),
                               reinterpret_cast<HINSTANCE>(GetResourceLibrary()), callback, &cookie);
    m_cookie = cookie;
    g_helpCookie = cookie;
    // The next call overwrites the pointer, so a reference from an earlier run has to be given
    // back first.
    dnldr::ReleaseCommandManager();
    host->GetCommandManager(cookie, &g_commandManager);
    if (!g_commandManager)
        return;

    dnResLoader resources;
    kv::ComPtr<ICommandGroup> group;
    g_commandManager->CreateCommandGroup(
        dnldr::kGroupId, Arg(Text(dnldr::IDS_GROUP_TITLE)), Arg(Text(dnldr::IDS_GROUP_TOOLTIP)),
        Arg(Text(dnldr::IDS_GROUP_HINT)), dnldr::kGroupOptions, group.ReleaseAndGetAddressOf());
    if (group) {
        group->SetDocumentTypeValue(1, 3);
        group->SetDocumentTypeValue(2, 5);
        group->SetDocumentTypeValue(4, 5);
        group->SetDocumentTypeValue(8, 5);
    }
    if (!group)
        return;

    // Filled in once a group exists; an empty path tells DeleteBitmaps that nothing was written.
    // The files are written before their paths go to SetImageLists and SetGroupImages.
    m_bitmapFolder = GetBitmapFolder();
    for (const GroupBitmap& bitmap : kBitmaps) {
        CString path = m_bitmapFolder + bitmap.file;
        SaveResourceBitmapToFile(bitmap.id, path);
    }
    group->put_DocumentTypeMask(dnldr::kDocumentTypeMask);
    group->put_HasToolbar(0);
    group->put_HasMenu(0);
    group->SetImageLists(Arg(m_bitmapFolder + L"toolbar_part_small.bmp"),
                         Arg(m_bitmapFolder + L"toolbar_part_big.bmp"));
    group->SetGroupImages(Arg(m_bitmapFolder + L"utilities-flyout-small.bmp"),
                          Arg(m_bitmapFolder + L"utilities-flyout-big.bmp"));
    for (const GroupItem& item : kItems) {
        if (!item.command) {
            VARIANT_BOOL added = 0;
            group->AddSpacer(-1, &added);
            continue;
        }
        LONG index = 0;
        group->AddItem(Arg(Text(item.name)), -1, Arg(Text(item.hint)), Arg(Text(item.tooltip)), item.image,
                       Arg(CString(item.command)), Arg(CString(item.enable)), item.userId,
                       dnldr::kItemOptions, &index);
    }
    VARIANT_BOOL active = 0;
    // Comes last, when the images and items are in place.
    group->Activate(&active);
}

void dnldrApp::RemoveCommandGroup() {
    if (g_commandManager) {
        // The host removes a group by its id.
        VARIANT_BOOL removed = 0;
        g_commandManager->RemoveCommandGroup(dnldr::kGroupId, &removed);
    }
    DeleteBitmaps();
}

// The files are deleted by name first, which is the whole clean-up when the path is the shared
// temp folder. For an own folder "x/" of length 2, Left(1) gives "x", the path without its slash.
// Emptying the member makes a second call return at once.
void dnldrApp::DeleteBitmaps() {
    if (m_bitmapFolder.IsEmpty())
        return;
    for (const wchar_t* file : kBitmapDeleteOrder)
        DeleteFileW((m_bitmapFolder + file).GetString());
    // Only a folder of this process's own goes with everything in it; the temp folder itself
    // (used when the own folder could not be made) keeps what others put there.
    if (m_bitmapFolder != GetTempFolder())
        DeleteFolderTree(m_bitmapFolder.Left(m_bitmapFolder.GetLength() - 1));
    m_bitmapFolder.Empty();
}

// ---- registration --------------------------------------------------------------------------

bool dnldrApp::RegisterControls() {
    using Register = HRESULT (*)();
    // Puts the loader folder on the DLL search path, so libraries the controls link against can be
    // found there. The call with null at the end restores the default search order.
    SetDllDirectoryW(m_loaderFolder.GetString());
    bool called = false;
    std::vector<HMODULE> kept;
    // A library that does not load is skipped and the others still get their turn. The result
    // turns true when at least one registration entry was called, whatever that entry returned.
    auto registerRow = [&](int row) {
        HMODULE library = LoadLibraryW((m_loaderFolder + kControlLibraries[row]).GetString());
        if (!library)
            return;
        if (auto entry = reinterpret_cast<Register>(GetProcAddress(library, "DllRegisterServer"))) {
            entry();
            called = true;
        }
        if (row >= kFirstKeptRow && row <= kLastKeptRow)
            kept.push_back(library);
        else
            FreeLibrary(library);
    };
    // Rows 0 to 4 are loaded, registered and freed one at a time. Rows 5 to 7 stay in memory while
    // row 8 registers, then they are freed and row 9 follows on its own.
    for (int row = 0; row <= kDocsDiffRow; ++row)
        registerRow(row);
    for (HMODULE library : kept)
        FreeLibrary(library);
    registerRow(kDocsDiffRow + 1);
    SetDllDirectoryW(nullptr);
    return called;
}

// ---- modules -------------------------------------------------------------------------------

HMODULE dnldrApp::GetModule(int index) {
    if (!m_modules || index < 0 || index >= dnModuleCount)
        return nullptr;
    const CString path = dnldr::ModulePath(index);
    // The process is asked on each call and the map is not consulted, so a library loaded or freed
    // elsewhere is noticed. The map then records the answer, null included.
    HMODULE module = GetModuleHandleW(path.GetString());
    if (!module) {
        if (index == dnModDocsDiffCtl) {
            // The Compare Documents control links against these three.
            for (int linked : {dnModFeatureCompareCtl, dnModShapeDiffCtl, dnModBomDiffCtl})
                LoadLibraryW(dnldr::ModulePath(linked).GetString());
            module = LoadLibraryW(path.GetString());
        } else if (index != dnModMirrorAudit && index != dnModBomDiffCtl) {
            // The two excluded modules are looked up but not loaded by their own index, so they
            // give null unless already in the process. Asking for Compare Documents, for example,
            // brings in the BOM control as one of its three linked libraries.
            module = LoadLibraryW(path.GetString());
        }
    }
    (*m_modules)[index] = module;
    return module;
}

FARPROC dnldrApp::GetToolObjectProc(int index) {
    HMODULE module = GetModule(index);
    if (!module)
        return nullptr;
    // The feature and geometry compare controls have numbered export names; the other modules are
    // asked for the plain one. Callers must expect null, for a missing library as well as a
    // missing export.
    const char* name = index == dnModFeatureCompareCtl ? "GetToolObject1"
                       : index == dnModShapeDiffCtl    ? "GetToolObject2"
                                                       : "GetToolObject";
    return GetProcAddress(module, name);
}

// ---- task panes ------------------------------------------------------------------------------

void dnldrApp::CreateTaskPaneView(const CString& bitmap, CString title, const CString& progId, int module,
                                  int startMode, bool embedded) {
    // An empty bitmap or program id, a negative module or a missing host ends the call before
    // anything changes. For the Simplify control the caller's title is replaced by one chosen from
    // startMode.
    IKelvane* host = GetHostApp();
    if (bitmap.IsEmpty() || progId.IsEmpty() || module < 0 || !host)
        return;
    if (module == dnModSimplifyCtl) {
        dnResLoader resources;
        title = Text(startMode == 3 ? dnldr::IDS_TITLE_SIMPLIFY : dnldr::IDS_TITLE_FIND_FEATURES);
    }
    VARIANT_BOOL state = 0;
    // Read before the state is set to 1 further down, because ClosePane writes this saved value
    // back.
    host->get_CommandInProgress(&state);
    m_savedState = state;
    LONG prepared = 0;
    host->PrepareTaskPane(30, -1, &prepared);
    ITaskPaneView* pane = nullptr;
    // The new pane is made before the old one is taken down, so a failure here leaves the earlier
    // pane and its wiring in place.
    if (FAILED(host->CreateTaskPaneView(Arg(bitmap), Arg(title), &pane)) || !pane)
        return;
    // At most one pane: one left open by an earlier tool goes first, its tools cut off.
    if (m_pane) {
        for (int tool = 0; tool < dnPaneToolCount; ++tool)
            DropWiring(tool);
        m_pane->DeleteView();
    }
    // Takes over the reference that CreateTaskPaneView returned, without adding another.
    m_pane.Attach(pane);

    kv::ComPtr<IUnknown> control;
    m_pane->AddControl(Arg(progId), Arg(CString()), control.ReleaseAndGetAddressOf());
    kv::ComPtr<IDispatch> dispatch;
    if (control)
        control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.ReleaseAndGetAddressOf()));
    kv::ComPtr<IUnknown> hostUnknown;
    host->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(hostUnknown.ReleaseAndGetAddressOf()));
    host->put_CommandInProgress(1);
    if (!dispatch)
        return;

    long toolId = -1;
    int tool = -1;
    switch (module) {
    case dnModShapeDiffCtl:
        // An embedded comparison runs under Compare Documents: it uses that pane's slot and event
        // interface, and toolId says which comparison to start. Geometry compare, for example,
        // gives dnPaneCompareDocuments with dnCompareGeometry when embedded, and
        // dnPaneGeometryCompare with toolId left at -1 when not; WireTool then passes no argument.
        if (embedded)
            toolId = dnCompareGeometry;
        tool = embedded ? dnPaneCompareDocuments : dnPaneGeometryCompare;
        break;
    case dnModFeatureCompareCtl:
        if (embedded)
            toolId = dnCompareFeatures;
        tool = embedded ? dnPaneCompareDocuments : dnPaneFeatureCompare;
        break;
    case dnModBomDiffCtl:
        if (embedded)
            toolId = dnCompareBOMs;
        tool = embedded ? dnPaneCompareDocuments : dnPaneBomCompare;
        break;
    case dnModDocsDiffCtl:
        tool = dnPaneCompareDocuments;
        break;
    case dnModSimplifyCtl:
        tool = dnPaneSimplify;
        break;
    case dnModFilterPickCtl:
        tool = dnPanePowerSelect;
        break;
    case dnModFeatureBrushCtl:
        WireFeaturePaint(dispatch.Get(), control.Get());
        return;
    default:
        return;
    }
    // Reached with toolId still -1 when the Compare Documents control itself was opened, since the
    // embedded cases have set their own number.
    if (tool == dnPaneCompareDocuments && toolId < 0)
        toolId = dnCompareDocuments;
    WireTool(tool, dispatch.Get(), control.Get(), hostUnknown.Get(),
             tool == dnPaneSimplify ? startMode : toolId);
}

// Clears the slot, then advises the new sink before the connect and start calls, so an end event
// fired during either of them already reaches ClosePane.
void dnldrApp::WireTool(int tool, IDispatch* control, IUnknown* controlUnknown, IUnknown* hostUnknown,
                        long argument) {
    dnToolEventSink::Delete(m_sinks[tool]);
    m_drivers[tool].reset();
    // The driver releases its pointer when it is destroyed, so it needs a reference of its own
    // besides the one the caller's ComPtr gives back.
    control->AddRef();
    m_drivers[tool] = std::make_unique<COleDispatchDriver>(control);
    m_sinks[tool].reset(
        new dnToolEventSink(controlUnknown, kPaneTools[tool].eventIid, kPaneTools[tool].module));
    BOOL answer = FALSE;
    m_drivers[tool]->InvokeHelper(kDispConnect, DISPATCH_METHOD, VT_BOOL, &answer, nullptr, hostUnknown);
    // The tool's start may end it at once, which closes the pane and drops this driver: call
    // through a reference of our own.
    COleDispatchDriver start(*m_drivers[tool]);
    if (tool == dnPaneCompareDocuments)
        start.InvokeHelper(kDispStartTools, DISPATCH_METHOD, VT_BOOL, &answer, nullptr, LONG(argument));
    else if (tool == dnPaneSimplify)
        // The operation number travels as a number (VT_I4), never as an interface pointer.
        start.InvokeHelper(kDispStart, DISPATCH_METHOD, VT_BOOL, &answer, nullptr, LONG(argument));
    else
        start.InvokeHelper(kDispStart, DISPATCH_METHOD, VT_BOOL, &answer, nullptr);
}

// Differs from WireTool in three ways: the host is passed as IDispatch, the start returns no
// value, and the sink is attached last. The sink therefore hears what the control fires after its
// start has returned.
void dnldrApp::WireFeaturePaint(IDispatch* control, IUnknown* controlUnknown) {
    const int tool = dnPaneFeaturePaint;
    m_drivers[tool].reset();
    control->AddRef();
    m_drivers[tool] = std::make_unique<COleDispatchDriver>(control);
    dnToolEventSink::Delete(m_sinks[tool]);
    BOOL answer = FALSE;
    IDispatch* host = GetHostApp();
    COleDispatchDriver driver(*m_drivers[tool]);
    driver.InvokeHelper(kDispConnect, DISPATCH_METHOD, VT_BOOL, &answer, nullptr, host);
    driver.InvokeHelper(kDispStart, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
    m_sinks[tool].reset(
        new dnToolEventSink(controlUnknown, kPaneTools[tool].eventIid, kPaneTools[tool].module));
}

// The three separate comparison tools pass onlyIfRunning, so nothing is reset for one that the
// admin interface does not report as running. Without an admin interface or host the call does
// nothing.
void dnldrApp::ReleaseTool(long tool, bool onlyIfRunning) {
    dnkvAdminInterface* admin = GetAdminInterface();
    IKelvane* host = GetHostApp();
    if (!admin || !host)
        return;
    if (onlyIfRunning && !admin->GetToolRunning(tool))
        return;
    admin->UnSkipPlayBack(tool, host);
    admin->ReSetToolRunning(tool);
}

// The sink is disconnected but not destroyed, because this can run inside that sink's own OnEnd.
// The object stays in its slot until the next wiring or the destructor deletes it.
void dnldrApp::DropWiring(int tool) {
    m_drivers[tool].reset();
    if (m_sinks[tool])
        m_sinks[tool]->Disconnect();
}

void dnldrApp::ClosePane(int module) {
    IKelvane* host = GetHostApp();
    // Restores the state saved when the pane was opened. The property may read as VARIANT_TRUE,
    // which is -1, so any non-zero value is written back as 1. Without a pane the host's state is
    // left alone.
    if (m_pane && host)
        host->put_CommandInProgress(m_savedState != 0 ? 1 : 0);
    switch (module) {
    case dnModShapeDiffCtl:
        ReleaseTool(dnCompareGeometry, true);
        DropWiring(dnPaneGeometryCompare);
        break;
    case dnModFeatureCompareCtl:
        ReleaseTool(dnCompareFeatures, true);
        DropWiring(dnPaneFeatureCompare);
        break;
    case dnModSimplifyCtl:
        ReleaseTool(dnSimplify, false);
        DropWiring(dnPaneSimplify);
        break;
    case dnModFilterPickCtl:
        ReleaseTool(dnPowerSelect, false);
        DropWiring(dnPanePowerSelect);
        break;
    case dnModFeatureBrushCtl:
        ReleaseTool(dnFeaturePaint, false);
        DropWiring(dnPaneFeaturePaint);
        break;
    case dnModDocsDiffCtl:
        ReleaseTool(dnCompareDocuments, false);
        // Compare Documents also drops the wiring of the feature, geometry and BOM comparisons, so
        // closing it leaves none of the comparison controls connected.
        for (int tool :
             {dnPaneCompareDocuments, dnPaneFeatureCompare, dnPaneGeometryCompare, dnPaneBomCompare})
            DropWiring(tool);
        break;
    case dnModBomDiffCtl:
        ReleaseTool(dnCompareBOMs, true);
        DropWiring(dnPaneBomCompare);
        break;
    default:
        break;
    }
    // Whatever pane is open goes, even if it belongs to another module. The member is emptied
    // before DeleteView runs, so a nested ClosePane finds no pane and does not delete it twice.
    if (kv::ComPtr<ITaskPaneView> pane = std::move(m_pane))
        pane->DeleteView();
}

void dnldrApp::CloseAllPanes() {
    // The first pass deletes the open pane and restores the host's state; the later ones release
    // their tools and drop their wiring. Libraries are released last, after the drivers and sinks
    // have let go of the controls.
    for (int module : {dnModDocsDiffCtl, dnModFeatureCompareCtl, dnModShapeDiffCtl, dnModSimplifyCtl,
                       dnModFilterPickCtl, dnModFeatureBrushCtl, dnModBomDiffCtl})
        ClosePane(module);
    dnldr::ReleaseToolLibraries();
}

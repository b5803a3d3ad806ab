// AddinHub inside the host, with stand-ins for the tool libraries and controls installed beside
// it: start-up and shutdown, the command group, enable states, library and pane commands, the
// automation objects, the report manager and help.
#include "adminlink/dnkvAdminInterface.h"
#include "host/app/Examples.h"
#include "host/app/KelvaneCommand.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "host/ui/macro/MacroRunner.h"
#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kv::host::Application;
using kv::host::CallLog;
using kv::host::CommandGroup;

// The build supplies this folder as a UTF-8 macro. It carries no trailing slash: the paths built
// from it below add their own "/", so a slash in the macro would break the exact path comparisons.
const std::wstring kInstall = kv::FromUtf8(KV_ADDINHUB_INSTALL);
// Built from kInstall, so it has to stay below it: constants of one source file that need run-time
// construction are initialised in the order they are written.
const std::wstring kHub = kInstall + L"/AddinHub.so";
// Must equal dnldr::kGroupId, which this test does not include. If the two drift apart, Group()
// finds nothing and returns null.
constexpr LONG kGroupId = 59536;

/// A VARIANT that clears itself.
struct Variant : VARIANT {
    // The destructor passes the VARIANT to VariantClear, which acts on vt, so vt has to be
    // VT_EMPTY from the start even when no call ever fills the value.
    Variant() { VariantInit(this); }
    explicit Variant(LONG value) {
        VariantInit(this);
        vt = VT_I4;
        lVal = value;
    }
    ~Variant() { VariantClear(this); }
    // A copied VARIANT would share its BSTR or interface pointer with the source, and both
    // destructors would release it.
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    // Takes over the source's bits and sets the source back to VT_EMPTY, so the string or object
    // is released once. Call needs this to return its result by value.
    Variant(Variant&& other) noexcept : VARIANT(other) { VariantInit(&other); }
    // Drops the held object before the end of the scope. VariantClear leaves VT_EMPTY behind, so
    // the destructor may run afterwards without releasing anything twice.
    void Clear() { VariantClear(this); }
};

/// A BSTR argument that frees itself.
struct Text {
    // The BSTR belongs to this object and is freed with it, so a Text has to outlive the call that
    // it is passed to.
    explicit Text(const std::wstring& text) : value(SysAllocString(text.c_str())) {}
    ~Text() { SysFreeString(value); }
    BSTR value;
};

/// An export of a loaded module, null when the module or export is missing.
template <class F> F Export(const wchar_t* module, const char* name) {
    // GetModuleHandleW neither loads the module nor adds a reference. A test must therefore first
    // run the command that loads the library, and the returned pointer is good only until that
    // library is unloaded. The type F is not checked against the export, so it has to match the
    // real signature.
    HMODULE handle = GetModuleHandleW(module);
    return handle ? reinterpret_cast<F>(GetProcAddress(handle, name)) : nullptr;
}

/// The example documents, written once for the program.
const fs::path& Examples() {
    // The lambda runs on the first call, so a failed EXPECT in it is reported by whichever test
    // asks for the examples first. Later calls return the same folder without writing again.
    static const fs::path folder = [] {
        fs::path made = fs::path(kv::ToUtf8(kv::fs::TempFolder())) / "addinhub-examples";
        fs::create_directories(made);
        std::wstring message;
        EXPECT_TRUE(kv::host::WriteExamples(made.wstring(), &message)) << kv::ToUtf8(message);
        // A part whose one feature's type name is only the beginning of a listed one.
        kv::host::DocumentData data;
        data.kind = kv::host::DocumentKind::Part;
        kv::host::FeatureData feature;
        feature.typeName = L"SketchHol";
        feature.name = L"Hole1";
        data.features = {feature};
        EXPECT_TRUE(kv::host::WriteDocumentFile((made / "prefix.kvlprt").wstring(), data, nullptr));
        return made;
    }();
    return folder;
}

class AddinHubTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_ = fs::path(kv::ToUtf8(kv::fs::TempFolder())) / "stub.log";
        // The stub libraries' lines are counted exactly, so lines left by an earlier test would
        // spoil the counts.
        fs::remove(log_);
        setenv("KV_STUB_LOG", log_.c_str(), 1);
        // The test holds the admin object as another tool would, so that it outlives the loader.
        GetAdmin()->ExternalAddRef();
        // The admin object is shared by the whole process and may still carry running flags or
        // playback skips that were set before this test.
        ResetAdmin();
        CallLog::Instance().SetEnabled(true);
        CallLog::Instance().Clear();
        kv::ui::ResetForTests();
        // Attach takes over the reference that the new object is born with, so no extra Release is
        // needed for it.
        application_.Attach(new Application);
    }
    // The order matters: the application gets its exit event while the add-ins are still loaded,
    // then the add-ins go, then the application itself, and only then the activated control
    // libraries. Tests that call Shutdown have been through the first two steps already, so both
    // must tolerate a second run. The reference taken in SetUp is given back after the last use of
    // the admin object.
    void TearDown() override {
        if (application_) {
            application_->ExitApp();
            application_->AddInHost().UnloadAll();
        }
        application_ = nullptr;
        // Control libraries that activation loaded go too: each test starts from an empty process.
        kv::com::ResetActivationForTests();
        ResetAdmin();
        GetAdmin()->ExternalRelease();
        CallLog::Instance().SetEnabled(false);
    }

    static void ResetAdmin() {
        dnkvAdminInterface* admin = GetAdmin();
        // Clears both kinds of state for the ids 0 to 10: the running flag and the playback skip.
        // A flag left set would turn the enable answers of the next case to 0. A tool id above 10
        // would need a higher limit here.
        for (long tool = 0; tool <= 10; ++tool) {
            admin->ReSetToolRunning(tool);
            admin->UnSkipPlayBack(tool, nullptr);
        }
    }

    LONG Start() {
        Text path(kHub);
        // Starts at -1, so a LoadAddIn that leaves the status untouched is mistaken neither for
        // success (0) nor for a refused start (1).
        LONG status = -1;
        EXPECT_EQ(S_OK, application_->LoadAddIn(path.value, &status));
        return status;
    }
    /// Shuts the host down as at exit: the application's destroy event, then the add-ins.
    void Shutdown() {
        application_->ExitApp();
        application_->AddInHost().UnloadAll();
    }

    // Returns a borrowed pointer. The reference from GetAddInObject is dropped at once, so the
    // pointer is good only while the loader itself keeps the object; a test that holds it longer
    // must call AddRef. The answer is null when the loader did not start.
    IDispatch* Utilities() {
        Text progId(L"Utilities.UtilitiesApp");
        IDispatch* object = nullptr;
        application_->GetAddInObject(progId.value, &object);
        if (object)
            object->Release();
        return object;
    }
    template <class... A> Variant Call(const wchar_t* name, const A&... args) {
        Variant result;
        // Both flags are passed so that one helper serves methods and properties alike. The name
        // is printed on failure because many calls share this line.
        EXPECT_EQ(S_OK, kv::com::InvokeByName(Utilities(), name, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                              &result, args...))
            << kv::ToUtf8(name);
        return result;
    }
    LONG Enabled(const wchar_t* name) {
        Variant answer = Call(name);
        // An answer of another type becomes -1, which matches neither 0 nor 1 and so fails the
        // comparison instead of passing as "disabled".
        return answer.vt == VT_I4 ? answer.lVal : -1;
    }

    CommandGroup* Group() {
        // The cookie comes from the loaded module, so the result is null when the loader is not
        // loaded, when the host has no manager for the cookie, or when the group does not exist.
        // The failed-start test relies on this null.
        auto cookie = Export<int (*)()>(L"AddinHub", "GetRUZAddinCookie");
        kv::host::CommandManager* manager = cookie ? application_->AddInHost().Manager(cookie()) : nullptr;
        return manager ? manager->Group(kGroupId) : nullptr;
    }

    std::vector<std::string> StubLog() const {
        std::vector<std::string> lines;
        // A missing file makes the first getline fail and gives an empty list. Tests use this when
        // they delete the log to begin a fresh sequence.
        std::ifstream in(log_);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    long Count(const std::string& line) const {
        std::vector<std::string> lines = StubLog();
        // Compares whole lines, not beginnings: "SimplifyCtl start" would not count "SimplifyCtl
        // start vt3=3".
        return std::count(lines.begin(), lines.end(), line);
    }
    std::vector<std::string> Tooltips() const {
        std::vector<std::string> tips;
        // The recorded arguments keep their quotation marks, so a title is compared as
        // "\"Simplify\"".
        for (const kv::host::CallRecord& record : CallLog::Instance().Find("CreateTaskPaneView"))
            tips.push_back(record.args);
        return tips;
    }

    fs::path log_;
    kv::ComPtr<Application> application_;
};

TEST_F(AddinHubTest, StartsRegistersControlsBuildsItsGroupAndRemovesItsBitmapsAtShutdown) {
    const wchar_t* const shared[] = {
        L"LEGENDBARCTL1.LegendBarCtl1Ctrl.34", L"LEGENDBARCTL2.LegendBarCtl2Ctrl.34",
        L"TREEPANELCTL.TreePanelCtlCtrl.34", L"DNKVRICHNOTECTL.RichNoteCtlCtrl.1"};
    CLSID clsid;
    // Registrations can outlast a single test. When the first shared ProgID is already known,
    // finding it after the start would prove nothing, so the check below is then skipped.
    const bool sharedBefore = SUCCEEDED(CLSIDFromProgID(shared[0], &clsid));
    ASSERT_EQ(0, Start());
    // The shared controls register through their own DllRegisterServer at every start.
    if (!sharedBefore) {
        for (const wchar_t* progId : shared)
            EXPECT_EQ(S_OK, CLSIDFromProgID(progId, &clsid)) << kv::ToUtf8(progId);
    }
    EXPECT_EQ(std::vector<std::wstring>{kInstall + L"/dnzeDudavarad.tlb"}, application_->TypeLibraries());
    for (const char* control : {"FilterPickCtl", "FeatureBrushCtl", "FeatureCompareCtl", "ShapeDiffCtl",
                                "BomDiffCtl", "DocsDiffCtl", "SimplifyCtl"})
        EXPECT_EQ(1, Count(std::string(control) + " DllRegisterServer")) << control;
    EXPECT_EQ(S_OK, CLSIDFromProgID(L"DOCSDIFFCTL.DocsDiffCtlCtrl.34", &clsid));
    // Tool libraries are loaded by their first command. An InitUserDLL3 line at this point would
    // mean that start-up had begun to load them itself.
    for (const std::string& line : StubLog())
        EXPECT_EQ(std::string::npos, line.find("InitUserDLL3")) << "no tool library starts with the loader";

    CommandGroup* group = Group();
    ASSERT_NE(nullptr, group);
    std::vector<std::wstring> commands;
    // A separator has an empty name and is written as "-". It still takes an index, so OnPowSelect
    // is item 12 and OnReportMgr is item 14 in the checks below.
    for (const CommandGroup::Item& item : group->Items())
        commands.push_back(item.name.empty() ? L"-" : item.command);
    const std::vector<std::wstring> expected = {L"OnCompareDocuments",
                                                L"OnCompareBOMs",
                                                L"OnCompareFeatures",
                                                L"OnCompareGeometry",
                                                L"OnGeometryAnalysis",
                                                L"OnThicknessAnalysis",
                                                L"OnMirrorAudit",
                                                L"-",
                                                L"OnFindReplaceAnnotation",
                                                L"OnFindFeatures",
                                                L"OnSimplify",
                                                L"OnFeaturePaint",
                                                L"OnPowSelect",
                                                L"-",
                                                L"OnReportMgr",
                                                L"OnBendSequence"};
    EXPECT_EQ(expected, commands);
    EXPECT_EQ(L"", group->Items()[14].enable);
    EXPECT_EQ(L"Report Manager", group->Items()[14].name);
    EXPECT_EQ(L"OnUpdateVovozAvevuv", group->Items()[12].enable);
    EXPECT_TRUE(group->IsActive());
    EXPECT_FALSE(group->HasToolbar());
    EXPECT_FALSE(group->HasMenu());
    LONG mask = 0;
    group->get_DocumentTypeMask(&mask);
    EXPECT_EQ(15, mask);
    EXPECT_EQ(3, group->DocumentTypeValue(1));
    EXPECT_EQ(5, group->DocumentTypeValue(8));

    // The bitmaps lie in a folder of this process's own inside its private temp folder.
    const fs::path strip = kv::ToUtf8(group->Image(0));
    const fs::path folder = strip.parent_path();
    EXPECT_EQ("toolbar_part_small.bmp", strip.filename());
    EXPECT_TRUE(kv::ToUtf8(group->Image(0)).rfind(kv::ToUtf8(kv::fs::TempFolder()), 0) == 0);
    // parent_path leaves no slash at the end, so one is added before the comparison with the temp
    // folder. The bitmaps must have a subfolder of their own, because shutdown is expected to
    // remove the whole folder.
    EXPECT_NE(folder.string() + "/", kv::ToUtf8(kv::fs::TempFolder()));
    long bitmaps =
        std::count_if(fs::directory_iterator(folder), fs::directory_iterator(),
                      [](const fs::directory_entry& entry) { return entry.path().extension() == ".bmp"; });
    EXPECT_EQ(12, bitmaps);

    // Unpacked report folders: only one of this process's own that holds a report index goes.
    const fs::path report = kv::ToUtf8(kv::fs::MakeUniqueFolder(L"PKG"));
    // The index is placed two levels down, next to an empty sibling folder. A search that looks
    // only in the top folder, or gives up after the first subfolder, would not find it.
    fs::create_directories(report / "a");
    fs::create_directories(report / "b" / "c");
    std::ofstream(report / "b" / "c" / "dnReportIndex.htm") << "index";
    const fs::path noIndex = kv::ToUtf8(kv::fs::MakeUniqueFolder(L"PKG"));
    fs::create_directories(noIndex / "a");
    const fs::path foreign = fs::path(kv::ToUtf8(kv::fs::TempFolder())) / "PKGforeign";
    fs::create_directories(foreign);
    std::ofstream(foreign / "dnReportIndex.htm") << "index";

    // The bitmap folder's path was copied out beforehand, because shutdown removes the group that
    // names it.
    Shutdown();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(report));
    EXPECT_TRUE(fs::exists(noIndex / "a"));
    EXPECT_TRUE(fs::exists(foreign / "dnReportIndex.htm"));
}

TEST_F(AddinHubTest, MissingLanguageFolderShowsOneMessageSaysWhereItLookedAndDoesNotStart) {
    // Has to come before Start: the loader looks for its resource library in the language folder
    // while it starts.
    application_->SetLanguage(L"german");
    testing::internal::CaptureStderr();
    const LONG started = Start();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(1, started) << "the host hears that the loader did not start";
    EXPECT_NE(
        said.find("no AddinHubResu.dll in the language folder " + kv::ToUtf8(kInstall) + "/lang/german/"),
        std::string::npos)
        << said;
    const std::wstring message =
        kInstall + L"/lang/german/AddinHubResu.dll : Resource DLL could not be found.";
    long shown = 0;
    // Counts exact matches of the full text, path included, so this fails when the message is
    // missing, is shown twice or names another folder.
    for (const kv::ui::Request& request : kv::ui::Requests())
        shown += request.kind == kv::ui::Kind::MsgBox && request.text == message ? 1 : 0;
    EXPECT_EQ(1, shown);
    // The resource library is loaded before the command group is built, so a failed start must
    // leave no automation object, group, type library or loaded add-in behind.
    EXPECT_EQ(nullptr, Utilities());
    EXPECT_EQ(nullptr, Group());
    EXPECT_TRUE(application_->TypeLibraries().empty());
    EXPECT_TRUE(application_->AddInHost().Loaded().empty());
    EXPECT_EQ(0, Count("ShapeAudit InitUserDLL3 host"));
}

TEST_F(AddinHubTest, EnableRulesFollowTheActiveDocumentAndTheRunningTools) {
    ASSERT_EQ(0, Start());
    const std::vector<const wchar_t*> comparisons = {L"OnUpdateCompareDocuments", L"OnUpdateCompareFeatures",
                                                     L"OnUpdateCompareGeometry", L"OnUpdateCompareBOMs"};
    const std::vector<const wchar_t*> others = {
        L"OnUpdateFindFeatures",     L"OnUpdateReplaceFeatures",   L"OnUpdateSuppressFeatures",
        L"OnUpdateSimplify",         L"OnUpdateFeaturePaint",      L"OnUpdateVovozAvevuv",
        L"OnUpdateGeometryAnalysis", L"OnUpdateThicknessAnalysis", L"OnUpdateFindReplaceAnnotation",
        L"OnUpdateMirrorAudit",      L"OnUpdateBendSequence"};
    // One row is one state of the host. The second and third rows open the same bracket part: with
    // Compare BOMs running every answer is 0, without it every answer is 1, so the difference
    // comes from the running tool alone. The first row shows that comparisons need no open
    // document, while the other commands do.
    struct Case {
        const char* what;
        const char* document; ///< example file, "new" for an empty part, null for none
        long running;         ///< tool id marked running, -1 none
        LONG comparisons;
        std::vector<std::pair<const wchar_t*, LONG>> expected; ///< others: -1 means the rest are 0
    };
    const Case cases[] = {
        {"no document", nullptr, -1, 1, {}},
        {"Compare BOMs runs", "bracket.kvlprt", dnCompareBOMs, 0, {}},
        {"a part with body features",
         "bracket.kvlprt",
         -1,
         1,
         {{L"OnUpdateFindFeatures", 1},
          {L"OnUpdateSimplify", 1},
          {L"OnUpdateFeaturePaint", 1},
          {L"OnUpdateVovozAvevuv", 1},
          {L"OnUpdateGeometryAnalysis", 1},
          {L"OnUpdateThicknessAnalysis", 1},
          {L"OnUpdateMirrorAudit", 1},
          {L"OnUpdateBendSequence", 1},
          {L"OnUpdateReplaceFeatures", 1},
          {L"OnUpdateSuppressFeatures", 1},
          {L"OnUpdateFindReplaceAnnotation", 1}}},
        {"an empty part",
         "new",
         -1,
         1,
         {{L"OnUpdateBendSequence", 1}, {L"OnUpdateFindReplaceAnnotation", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv::ComPtr<IModelDoc2> document;
        if (c.document && std::string(c.document) == "new") {
            application_->NewPart(document.ReleaseAndGetAddressOf());
        } else if (c.document) {
            LONG errors = 0, warnings = 0;
            Text path((Examples() / c.document).wstring());
            Text none(L"");
            application_->OpenDocument(path.value, 1, 0, none.value, &errors, &warnings,
                                       document.ReleaseAndGetAddressOf());
        }
        // Stops here when the document did not open as the row asks; otherwise the answers for "no
        // document" would be compared with the wrong expectations.
        ASSERT_EQ(c.document != nullptr, document != nullptr);
        if (c.running >= 0)
            GetAdmin()->SetToolRunning(c.running);
        for (const wchar_t* name : comparisons)
            EXPECT_EQ(c.comparisons, Enabled(name)) << kv::ToUtf8(name);
        for (const wchar_t* name : others) {
            LONG expected = 0;
            for (const auto& [method, answer] : c.expected)
                if (std::wstring(method) == name)
                    expected = answer;
            EXPECT_EQ(expected, Enabled(name)) << kv::ToUtf8(name);
        }
        // The running flag lives in the shared admin object and would otherwise block the commands
        // of the following rows.
        ResetAdmin();
        if (document) {
            BSTR title = nullptr;
            // The title is a BSTR owned by the caller, so it is freed here after the document is
            // closed by it.
            document->GetTitle(&title);
            application_->CloseDocument(title);
            SysFreeString(title);
        }
    }

    // Once Geometry Analysis has run, its library answers for it.
    Call(L"OnGeometryAnalysis");
    auto setAnswer = Export<void (*)(int)>(L"ShapeAudit", "KvStubSetAnswer");
    ASSERT_NE(nullptr, setAnswer);
    // No document is open any more, and the first row above showed 0 for Geometry Analysis in that
    // state. An answer of 1 can therefore come only from the library.
    setAnswer(1);
    EXPECT_EQ(1, Enabled(L"OnUpdateGeometryAnalysis"));
    setAnswer(0);
    EXPECT_EQ(0, Enabled(L"OnUpdateGeometryAnalysis"));
}

TEST_F(AddinHubTest, LibraryToolsStartOnceAndShutdownReleasesThem) {
    ASSERT_EQ(0, Start());
    Call(L"OnGeometryAnalysis");
    Call(L"OnGeometryAnalysis");
    // Two commands give one InitUserDLL3 and two tool calls: the second command reuses the loaded
    // module.
    EXPECT_EQ(1, Count("ShapeAudit InitUserDLL3 host"));
    EXPECT_EQ(2, Count("ShapeAudit g_OnGeomCheck"));

    Call(L"OnBendSequence");
    EXPECT_EQ(1, Count("BendOrder InitUserDLL3 host"));
    EXPECT_EQ(1, Count("BendOrder OnBendSequence"));
    // Two LoadAddIn records exist, so 2 - 1 = 1. ShapeAudit was started earlier and left no such
    // record, which shows that Bend Sequence is loaded through the host and Geometry Analysis is
    // not.
    EXPECT_EQ(1u, CallLog::Instance().Find("LoadAddIn").size() - 1) << "the loader itself, then BendOrder";

    // Compare Documents lets Thickness Analysis go; its next command starts it again.
    Call(L"OnThicknessAnalysis");
    EXPECT_EQ(1, Count("WallGauge InitUserDLL3 host"));
    Call(L"OnCompareDocuments");
    EXPECT_EQ(nullptr, GetModuleHandleW(L"WallGauge"));
    // Ends Compare Documents through its control's own event before the next tool is asked for.
    Export<void (*)()>(L"DocsDiffCtl", "KvStubFireEnd")();
    Call(L"OnThicknessAnalysis");
    // The counts run on from the first start, so 2 means one further InitUserDLL3 after the
    // unload, and one further command.
    EXPECT_EQ(2, Count("WallGauge InitUserDLL3 host"));
    EXPECT_EQ(2, Count("WallGauge g_OnThickCheck"));

    Call(L"OnFindReplaceAnnotation");
    Call(L"OnMirrorAudit");
    EXPECT_EQ(1, Count("NoteReplace g_OnFRAnnot"));
    EXPECT_EQ(1, Count("MirrorAudit OnMirrorAudit"));

    Shutdown();
    for (const wchar_t* module : {L"ShapeAudit", L"WallGauge", L"NoteReplace", L"MirrorAudit", L"BendOrder"})
        EXPECT_EQ(nullptr, GetModuleHandleW(module)) << kv::ToUtf8(module);
    EXPECT_EQ(1, Count("BendOrder ExitUserDLL"));
}

TEST_F(AddinHubTest, PanesConnectAndStartTheirControlsAndTheEndEventClosesThemSafely) {
    ASSERT_EQ(0, Start());
    dnkvAdminInterface* admin = GetAdmin();

    // Compare Geometry runs inside the Compare Documents control; its end releases tool 0 only.
    fs::remove(log_);
    // The log was deleted just before, so the full sequence of this pane can be compared further
    // down without the registration lines from start-up.
    Call(L"OnCompareGeometry");
    EXPECT_EQ(1, Count("DocsDiffCtl connect vt13")) << "ConnectToUtils with the host's IUnknown";
    // The argument arrives as a VT_I4 with value 2, the number of dnSelCompareGeometry. It tells
    // the shared control which comparison to run.
    EXPECT_EQ(1, Count("DocsDiffCtl starttools vt3=2"));
    VARIANT_BOOL busy = 0;
    application_->get_CommandInProgress(&busy);
    EXPECT_EQ(1, busy);
    // The test sets the flag itself, so that the end event has something to clear and the check
    // below is meaningful.
    admin->SetToolRunning(dnCompareDocuments);
    Export<void (*)()>(L"DocsDiffCtl", "KvStubFireEnd")();
    // The order is the point. "alive after firing" comes before "destroyed": the control raises
    // the event from its own code, so it must still exist when the handler returns, and the pane
    // may let it go only after that.
    const std::vector<std::string> expected = {"DocsDiffCtl connect vt13", "DocsDiffCtl starttools vt3=2",
                                               "DocsDiffCtl fire end", "DocsDiffCtl alive after firing",
                                               "DocsDiffCtl destroyed"};
    EXPECT_EQ(expected, StubLog());
    EXPECT_FALSE(admin->GetToolRunning(dnCompareDocuments));
    application_->get_CommandInProgress(&busy);
    EXPECT_EQ(0, busy);

    // Stand-alone Compare Geometry: its end resumes its playback only when its flag was set.
    auto createPane =
        Export<void (*)(LPCWSTR, LPCWSTR, LPCWSTR, int, int, bool)>(L"AddinHub", "CreateTaskPaneView");
    ASSERT_NE(nullptr, createPane);
    for (bool geometrySet : {false, true}) {
        SCOPED_TRACE(geometrySet ? "Compare Geometry flag set" : "Compare Geometry flag not set");
        fs::remove(log_);
        // The arguments are module 0 (dnModShapeDiffCtl), start mode 5 (kStartNormal) and embedded
        // false.
        createPane(L"/tab.bmp", L"Compare Geometry", L"SHAPEDIFFCTL.ShapeDiffCtlCtrl.34", 0, 5, false);
        EXPECT_EQ((std::vector<std::string>{"ShapeDiffCtl connect vt13", "ShapeDiffCtl start"}), StubLog());
        // Done before the journal is measured, so that lines written by the skip itself do not
        // count towards the difference.
        admin->SkipPlayBack(dnCompareGeometry, application_.Get());
        if (geometrySet)
            admin->SetToolRunning(dnCompareGeometry);
        const size_t journal = application_->MacroJournal().Lines().size();
        Export<void (*)()>(L"ShapeDiffCtl", "KvStubFireEnd")();
        EXPECT_FALSE(admin->GetToolRunning(dnCompareGeometry));
        // Releasing a skipped tool adds two journal lines. With the flag clear the end event must
        // leave the skip in place, so the count stays the same.
        EXPECT_EQ(journal + (geometrySet ? 2 : 0), application_->MacroJournal().Lines().size());
        // In the first round the skip is still active here. It is removed so that the second round
        // starts from the same state.
        admin->UnSkipPlayBack(dnCompareGeometry, application_.Get());
        EXPECT_EQ(1, Count("ShapeDiffCtl destroyed"));
    }

    // Stand-alone Compare Features (module 1) and Compare BOMs (module 10): their own controls
    // connect and start without argument; the end releases their tools when running and closes.
    const struct {
        int module;
        const wchar_t* progId;
        const char* stub;
        int tool;
    } alone[] = {{1, L"FEATURECOMPARECTL.FeatureCompareCtlCtrl.34", "FeatureCompareCtl", dnCompareFeatures},
                 {10, L"BOMDIFFCTL.BomDiffCtlCtrl.34", "BomDiffCtl", dnCompareBOMs}};
    for (const auto& c : alone) {
        SCOPED_TRACE(c.stub);
        fs::remove(log_);
        createPane(L"/tab.bmp", L"Compare", c.progId, c.module, 5, false);
        EXPECT_EQ(
            (std::vector<std::string>{std::string(c.stub) + " connect vt13", std::string(c.stub) + " start"}),
            StubLog());
        admin->SetToolRunning(c.tool);
        Export<void (*)()>(kv::FromUtf8(c.stub).c_str(), "KvStubFireEnd")();
        EXPECT_FALSE(admin->GetToolRunning(c.tool));
        EXPECT_EQ(1, Count(std::string(c.stub) + " destroyed"));
    }

    // Simplify: the title follows the start mode, which travels as a number.
    CallLog::Instance().Clear();
    Call(L"OnSimplify");
    Call(L"OnFindFeatures");
    EXPECT_EQ((std::vector<std::string>{"\"Simplify\"", "\"Find Features\""}), Tooltips());
    // Both commands use the same control and differ in the number passed to its start: 3 for
    // Simplify, 0 for Find Features.
    EXPECT_EQ(1, Count("SimplifyCtl start vt3=3"));
    EXPECT_EQ(1, Count("SimplifyCtl start vt3=0"));
    Export<void (*)()>(L"SimplifyCtl", "KvStubFireEnd")();

    // Feature Paint connects with the application's IDispatch, then starts with Init.
    fs::remove(log_);
    Call(L"OnFeaturePaint");
    // Type 9 is VT_DISPATCH, whereas the other controls above were connected with 13, VT_UNKNOWN.
    // This control therefore needs its own wiring.
    EXPECT_EQ((std::vector<std::string>{"FeatureBrushCtl connect vt9", "FeatureBrushCtl start"}), StubLog());
    admin->SetToolRunning(dnFeaturePaint);
    Export<void (*)()>(L"FeatureBrushCtl", "KvStubFireEnd")();
    EXPECT_FALSE(admin->GetToolRunning(dnFeaturePaint));

    // A second Power Select replaces the first one's pane and sink; its end still closes it.
    Call(L"OnPowSelect");
    Call(L"OnPowSelect");
    // Set after the second command, so that replacing the first pane cannot be what clears it.
    admin->SetToolRunning(dnPowerSelect);
    Export<void (*)()>(L"FilterPickCtl", "KvStubFireEnd")();
    EXPECT_FALSE(admin->GetToolRunning(dnPowerSelect));
    // One control goes when its pane is replaced, the other when its end event closes the second
    // pane.
    EXPECT_EQ(2, Count("FilterPickCtl destroyed"));
}

TEST_F(AddinHubTest, ShutdownWithoutAPaneReleasesOnlyTheToolsItAlwaysReleases) {
    ASSERT_EQ(0, Start());
    dnkvAdminInterface* admin = GetAdmin();
    // Compare Features skips playback without its running flag: shutdown leaves it alone.
    admin->SkipPlayBack(dnCompareFeatures, application_.Get());
    admin->SetToolRunning(dnPowerSelect);
    const size_t journal = application_->MacroJournal().Lines().size();
    Shutdown();
    EXPECT_EQ(journal, application_->MacroJournal().Lines().size());
    EXPECT_FALSE(admin->GetToolRunning(dnPowerSelect));
    // The admin object outlives the loader, so the skip that shutdown left alone has to be removed
    // before the second half begins.
    admin->UnSkipPlayBack(dnCompareFeatures, application_.Get());

    // Simplify's skip is released by the shutdown itself.
    application_ = nullptr;
    // The first host has been shut down, so the second half needs a new one, into which the loader
    // is loaded again.
    application_.Attach(new Application);
    ASSERT_EQ(0, Start());
    admin->SkipPlayBack(dnSimplify, application_.Get());
    // Measured after the skip, so the two extra lines can come only from the shutdown. Simplify
    // has no running flag here, which shows that its release does not depend on one.
    const size_t before = application_->MacroJournal().Lines().size();
    Shutdown();
    EXPECT_EQ(before + 2, application_->MacroJournal().Lines().size());
}

TEST_F(AddinHubTest, ScriptsReachToolObjectsAndTolerancesThroughTheSuiteObject) {
    ASSERT_EQ(0, Start());
    const fs::path macro = log_.parent_path() / "tools.kvb";
    std::ofstream(macro) << "Dim st As Long\n"
                            "Set u = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                            "Set t = u.GetToolInterface(5, st)\n"
                            "Debug.Print st\n"
                            "Set t = u.GetToolInterface(8, st)\n"
                            "Debug.Print st\n"
                            "Set f = u.CompareFeature\n"
                            "Set d = u.CompareDocument\n"
                            "Set o = u.Options\n"
                            "Debug.Print o.SetPositionTolerance(0.01), o.SetPositionTolerance(1e-8), "
                            "o.SetPositionTolerance(0.0100001)\n"
                            "Debug.Print o.SetAngularTolerance(1e-4), o.SetAngularTolerance(1e-7)\n"
                            "Debug.Print o.GetPositionTolerance(st), st\n";
    std::ostringstream out;
    kv::host::MacroResult played = kv::host::RunMacroFile(macro.wstring(), application_.Get(), &out);
    ASSERT_TRUE(played.ok) << played.line << ": " << played.message;
    // Selectors 5 and 8 name no tool and give 21. Positions 0.01 and 1e-8 are accepted with 0, and
    // 0.0100001 is refused with 22. For angles 1e-4 is refused and 1e-7 accepted. The getter then
    // answers 1e-08, the last accepted position, so a refused value does not overwrite the stored
    // one.
    EXPECT_EQ("21\n21\n0 0 22\n22 0\n1e-08 0\n", out.str());
    EXPECT_EQ(1, Count("FeatureCompareCtl GetToolObject1 host"));
    EXPECT_EQ(1, Count("DocsDiffCtl GetToolObject host"));
    for (const wchar_t* linked : {L"FeatureCompareCtl", L"ShapeDiffCtl", L"BomDiffCtl"})
        EXPECT_NE(nullptr, GetModuleHandleW(linked)) << kv::ToUtf8(linked) << " loaded for Compare Documents";
    // The log writes six decimals, in which 0.0100001 would also read 0.010000. A count of 1
    // therefore shows that the refused value never reached the library.
    EXPECT_EQ(1, Count("ShapeDiffCtl APISetPositionTol 0.010000"));

    // NaN passes no range.
    LONG status = -5;
    Variant options = Call(L"GetOptions", &status);
    ASSERT_EQ(VT_DISPATCH, options.vt);
    Variant refused;
    kv::com::InvokeByName(options.pdispVal, L"SetPositionTolerance", DISPATCH_METHOD, &refused,
                          std::numeric_limits<double>::quiet_NaN());
    // Every ordered comparison with NaN is false, so a range check that refuses only what is too
    // small or too large would let it through. The check has to ask whether the value lies inside
    // the range.
    EXPECT_EQ(22, refused.lVal);
    // Gives the options object back now, so that no reference to it is left when ExitUserDLL is
    // asked below.
    options.Clear();

    // The suite's object keeps the library loaded while a script holds it.
    auto exitUserDll = Export<int (*)()>(L"AddinHub", "ExitUserDLL");
    IDispatch* held = Utilities();
    // Utilities returned a borrowed pointer. This reference plays the part of a script that still
    // holds the object.
    held->AddRef();
    EXPECT_EQ(0, exitUserDll());
    held->Release();
    EXPECT_EQ(1, exitUserDll());
    // So does a probed tool whose own automation object is alive; Compare Features is not probed.
    for (const wchar_t* tool : {L"ShapeDiffCtl", L"FeatureCompareCtl"}) {
        auto setAutomation = Export<void (*)(int)>(tool, "KvStubSetAutomation");
        ASSERT_NE(nullptr, setAutomation);
        setAutomation(1);
        EXPECT_EQ(tool == std::wstring(L"ShapeDiffCtl") ? 0 : 1, exitUserDll()) << kv::ToUtf8(tool);
        // Cleared within the round, so that the next tool is judged on its own and the final check
        // finds nothing alive.
        setAutomation(0);
    }
    EXPECT_EQ(1, exitUserDll());
}

TEST_F(AddinHubTest, TolerancesBeforeCompareGeometryStartsAreRefusedNotDropped) {
    ASSERT_EQ(0, Start());
    // Writes the given lines after a common opening that fetches the Options object, runs them as
    // a macro and returns what was printed. Each call is a separate macro run, while the library's
    // state carries over from one run to the next.
    auto play = [&](const char* name, const char* lines) {
        const fs::path macro = log_.parent_path() / name;
        std::ofstream(macro) << "Dim st As Long\n"
                                "Set o = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\").Options\n"
                             << lines;
        std::ostringstream out;
        kv::host::MacroResult played = kv::host::RunMacroFile(macro.wstring(), application_.Get(), &out);
        EXPECT_TRUE(played.ok) << played.line << ": " << played.message;
        return out.str();
    };
    // The first call loads the library; it then answers as before its tool has started.
    play("load.kvb", "Debug.Print o.GetPositionTolerance(st)\n");
    // Works only after load.kvb has run, since the export can be found only in a library that is
    // already loaded.
    auto setTolerances = Export<void (*)(double, double)>(L"ShapeDiffCtl", "KvStubSetTolerances");
    ASSERT_NE(setTolerances, nullptr);
    // Negative tolerances put the stub into the state in which the tool has not started yet.
    setTolerances(-1.0, -1.0);
    // Nothing could store them: both setters say so, and the getter's status as well.
    EXPECT_EQ("-1 -1\n-1 -1\n", play("early.kvb", "Debug.Print o.SetPositionTolerance(0.00002), "
                                                  "o.SetAngularTolerance(1e-7)\n"
                                                  "Debug.Print o.GetPositionTolerance(st), st\n"));
    // 0.00002 is written as 0.000020 in the log. None may appear, because the refusal has to
    // happen before the library's setter is called.
    EXPECT_EQ(0, Count("ShapeDiffCtl APISetPositionTol 0.000020"));
    // With positive tolerances in place the same setter call now answers 0, and the getter returns
    // the stored 2e-05 with status 0.
    setTolerances(1e-6, 1e-7);
    EXPECT_EQ("0\n2e-05 0\n", play("started.kvb", "Debug.Print o.SetPositionTolerance(0.00002)\n"
                                                  "Debug.Print o.GetPositionTolerance(st), st\n"));
}

TEST_F(AddinHubTest, ReportManagerStartsWithTheLanguageAndHelpReachesTheHelpFile) {
    ASSERT_EQ(0, Start());
    Call(L"OnReportMgr");
    std::vector<kv::ui::Request> processes;
    for (const kv::ui::Request& request : kv::ui::Requests())
        if (request.kind == kv::ui::Kind::Process)
            processes.push_back(request);
    // An ASSERT, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(1u, processes.size());
    EXPECT_EQ((std::vector<std::wstring>{kInstall + L"/ReportDesk", L"english"}), processes[0].argv);

    // DNHelp goes through the host's help command to the loader's HelpErrCallback.
    CallLog::Instance().Clear();
    Export<void (*)()>(L"AddinHub", "DNHelp")();
    ASSERT_EQ(1u, CallLog::Instance().Find("RunCommand").size());
    std::vector<kv::ui::Request> help;
    for (const kv::ui::Request& request : kv::ui::Requests())
        if (request.kind == kv::ui::Kind::Help)
            help.push_back(request);
    ASSERT_EQ(1u, help.size()) << "one HTML Help call, from HelpErrCallback";
    EXPECT_EQ(kInstall + L"/lang/english/KelvaneUtilities.chm", help[0].text);
    // Topic 1043 is kHelpTopicContents, and the 15 checked next is kHtmlHelpContextCommand.
    EXPECT_EQ(1043u, help[0].data);
    EXPECT_EQ(15u, help[0].type);

    // Application help goes to the host's help display.
    Variant answer = Call(L"appCallbackFunction", LONG(2), LONG(0), static_cast<IDispatch*>(nullptr));
    EXPECT_EQ(VARIANT_TRUE, answer.boolVal);
    ASSERT_EQ(1u, application_->HelpRequests().size());
    EXPECT_EQ(kInstall + L"/lang/english/KelvaneUtilitiesHelp.chm", application_->HelpRequests()[0].path);
    // 1077 is kHelpTopicApplication. This help uses another file than the contents topic above and
    // goes through the host instead of an HTML Help call.
    EXPECT_EQ(1077, application_->HelpRequests()[0].topic);

    // The About box is the loader's dialog 8010, shown modally until it is closed.
    kv::ui::ScopedScript script;
    script.strict();
    // The answer has to be queued before BrindleHelpAbout is called, because a modal dialog does
    // not return until it is closed. The AllUsed check then proves that dialog 8010 really
    // appeared.
    script.dialog(8010).click(IDOK);
    Export<void (*)()>(L"AddinHub", "BrindleHelpAbout")();
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
}

/// A text value of the registry, "" when absent.
std::wstring RegistryText(HKEY root, const wchar_t* key, const wchar_t* name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return {};
    wchar_t buffer[1024] = {};
    // One character is kept back from the size. The buffer starts zeroed, so the text ends
    // properly even when the stored value has no terminator. A value that does not fit makes the
    // query fail and reads as empty, just like a missing one.
    DWORD type = 0, size = sizeof buffer - sizeof(wchar_t);
    std::wstring text;
    // A null name reads the key's default value, which is how the class, server and automation
    // entries are read below.
    if (RegQueryValueExW(opened, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) ==
        ERROR_SUCCESS)
        text = buffer;
    RegCloseKey(opened);
    return text;
}

// Any failure to open the key counts as absent, whatever the reason.
bool KeyExists(HKEY root, const wchar_t* key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

struct Outcome {
    int code;
    std::string out;
    std::string error;
};

// Runs the host's command line inside this process and captures both streams. Registry entries and
// recorded UI requests therefore stay visible to the test afterwards.
Outcome Kelvane(const std::vector<std::string>& arguments) {
    std::ostringstream out, error;
    int code = kv::host::RunKelvane(arguments, out, error);
    return {code, out.str(), error.str()};
}

TEST(KelvaneWithAddinHub, RegisteredLoaderStartsFromTheRegistryAndUnregisteringKeepsTheAutomationClass) {
    const std::string hub = kv::ToUtf8(kHub);
    constexpr const wchar_t* addInKey = L"SOFTWARE\\Kelvane\\Applications\\Kelvane Utilities";
    constexpr const wchar_t* classKey = L"CLSID\\{F80FA0F1-B13D-11d4-944A-000629992CFE}";
    constexpr const wchar_t* serverKey = L"CLSID\\{F80FA0F1-B13D-11d4-944A-000629992CFE}\\InProcServer32";
    constexpr const wchar_t* automationKey = L"SOFTWARE\\Classes\\Utilities.UtilitiesApp\\CLSID";
    // The second round registers over the automation key that the first one left behind, so a
    // leftover key must not stop a new registration.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "registered" : "registered again");
        Outcome registered = Kelvane({"register", hub});
        ASSERT_EQ(0, registered.code) << registered.error;
        EXPECT_EQ(L"{F80FA0F1-B13D-11d4-944A-000629992CFE}",
                  RegistryText(HKEY_LOCAL_MACHINE, addInKey, L"CLSID"));
        EXPECT_EQ(L"Kelvane Utilities.", RegistryText(HKEY_CLASSES_ROOT, classKey, nullptr));
        EXPECT_EQ(kHub, RegistryText(HKEY_CLASSES_ROOT, serverKey, nullptr)) << "the module's absolute path";
        EXPECT_EQ(L"{F80FA0F1-B13D-11d4-944A-000629992CFE}",
                  RegistryText(HKEY_LOCAL_MACHINE, automationKey, nullptr));

        // A later run loads the loader from the registry; a script reads what it answers.
        const fs::path macro = fs::path(kv::ToUtf8(kv::fs::TempFolder())) / "ask.kvb";
        std::ofstream(macro) << "Set u = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                                "Debug.Print u.OnUpdateCompareDocuments(), u.OnUpdateFindFeatures()\n";
        // The command line does not name the loader, so the automation object can be reached only
        // through the registry entries just written.
        Outcome run = Kelvane({"run", macro.string()});
        EXPECT_EQ(0, run.code) << run.error;
        // No document is open, so Compare Documents answers 1 and Find Features 0, the same rule
        // as in the first row of the enable test.
        EXPECT_EQ("1 0\n", run.out);

        Outcome unregistered = Kelvane({"unregister", hub});
        EXPECT_EQ(0, unregistered.code) << unregistered.error;
        EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, addInKey));
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, serverKey));
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, classKey));
        // The class, its server entry and the add-in key are gone, while the automation key must
        // survive unregistering.
        EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, automationKey));
    }
}

TEST(KelvaneWithAddinHub, AScriptedRunAnswersTheMissingLanguageMessage) {
    ASSERT_EQ(0, Kelvane({"register", kv::ToUtf8(kHub)}).code);
    const fs::path folder = fs::path(kv::ToUtf8(kv::fs::TempFolder()));
    const fs::path script = folder / "answers.json";
    // The leading "*" stands for the folder part of the message, which depends on where the loader
    // is installed.
    std::ofstream(script)
        << R"([{"kind": "msgbox", "text": "*AddinHubResu.dll : Resource DLL could not be found.",
                                  "answer": "IDOK"}])";
    const fs::path macro = folder / "nothing.kvb";
    std::ofstream(macro) << "Debug.Print kvApp.GetCurrentLanguage()\n";
    // The host knows the language (its folder is installed) but the loader has no resources in it.
    const fs::path german = fs::path(kv::ToUtf8(kv::InstallationFolder())) / "lang" / "german";
    // True only when the folder was newly made, so the clean-up below leaves an existing language
    // folder alone.
    const bool made = fs::create_directories(german);
    // Requests are recorded for the whole process; clearing them makes the count below cover this
    // run alone.
    kv::ui::ResetForTests();
    Outcome run = Kelvane({"--language", "german", "run", "--ui-script", script.string(), macro.string()});
    if (made)
        fs::remove(german);
    // A loader that refuses to start does not fail the run: the macro is still played and prints
    // the language.
    EXPECT_EQ(0, run.code) << run.error;
    EXPECT_EQ("german\n", run.out);
    EXPECT_TRUE(kv::ui::Errors().empty()) << "the script's one answer was used";
    long boxes = 0;
    for (const kv::ui::Request& request : kv::ui::Requests())
        boxes += request.kind == kv::ui::Kind::MsgBox ? 1 : 0;
    EXPECT_EQ(1, boxes);
    // The registration lives outside the test and would make later runs of the host load the
    // loader again.
    Kelvane({"unregister", kv::ToUtf8(kHub)});
}

} // namespace

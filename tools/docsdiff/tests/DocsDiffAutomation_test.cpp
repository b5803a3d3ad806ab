// Compare Documents driven by scripts: the tool object the suite hands out, the result codes of
// the scripted run, the combined report on the example brackets with its packages, the report's
// details and the end of a script's comparison when the object is released.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "adminlink/dnkvAdminInterface.h"
#include "comparebase/dnfdfSettings.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvGraphicsView.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "host/app/Examples.h"
#include "host/app/KelvaneCommand.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "host/ui/view/tests/JpegPicture.h"
#include "journal/JournalManager.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodDoc.h"
#include "tools/docsdiff/dncodReport.h"
#include "tools/docsdiff/dncodResultDlg.h"
#include "tools/docsdiff/dncodResultDlgPage.h"
#include "tools/docsdiff/dncodSubTools.h"
#include "tools/docsdiff/dncodkvCmdCompareDocument.h"
#include "tools/docsdiff/dncodkvInterface.h"
#include "tools/docsdiff/tests/DocsDiffFixture.h"
#include "tools/docsdiff/ui/dncodOptionsDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfKvAPI.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CPropertySheetOptions.h"
#include "tools/shapediff/dngdfKvAPI.h"
#include "tools/shapediff/gdfDialogServices.h"

namespace docsdiff_automation_test {
namespace {

namespace fs = std::filesystem;
using kv::testing::Text;
using namespace dncod;
using kv::test::ReportDom;

// Gives each case an application, an admin object and an empty folder of its own. The suite's
// tools live in globals such as g_pCODApp, which outlast a fixture object, so TearDown has to take
// them down for the next case. Compare, Compare2 and Close go through tool_ without checking it; a
// case must first store the result of GetTool there and assert it.
class DocsDiffAutomation : public ::testing::Test {
public:
    void SetUp() override {
        kv::ui::ResetForTests();
        // The folder is named after the running test, so cases do not share files; whatever an
        // earlier run left under that name is removed first.
        folder_ =
            fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
            ("docsdiff-auto-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The suite's tools start from their defaults: an earlier case may have stored options.
        RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsBasePath);
        // Ties the module name AddinHub.dll to the library the build produced. The handle is kept
        // because TearDown frees it as its last step.
        loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
        // Attach takes over the reference that the new object starts with, so host_ is its owner
        // without a further AddRef.
        host_.Attach(new kv::host::Application);
        dnkvAdminInterface::Create();
    }
    // Goes from the outside in: the script's object, the sibling tools, the suite's application,
    // the admin object, the host and finally the module. One test also calls this by hand between
    // its cases, so it must leave a state from which SetUp can start again.
    void TearDown() override {
        tool_ = nullptr;
        if (g_pCODApp) {
            dncod::EndFeatureAndGeometryTools();
            g_pCODApp->OnAppDestroyNotify();
        }
        g_pCODApp = nullptr;
        // How many references are held on the admin object depends on the tools a case made, so it
        // is released until it reports itself gone.
        while (dnkvAdminInterface::IsValid())
            GetAdmin()->ExternalRelease();
        host_ = nullptr;
        kv::report::ResetWriterForTests();
        kv::wnd::ResetForTests();
        FreeLibrary(loader_);
    }

    /// The tool object as the suite's GetToolObject export hands it out.
    kv::ComPtr<ICompareDocument> GetTool() {
        // Fetches the object as IDispatch and then asks it for the automation interface. When
        // either step fails the pointer stays null, and the expectation does not stop the test, so
        // callers assert the result.
        kv::ComPtr<IDispatch> object;
        EXPECT_EQ(dncodGetToolObject(host_.Get(), object.GetAddressOf()), S_OK);
        kv::ComPtr<ICompareDocument> tool;
        if (object)
            object->QueryInterface(kAutomationIid, reinterpret_cast<void**>(tool.GetAddressOf()));
        return tool;
    }
    static std::wstring Example(const wchar_t* name) {
        return (fs::path(KV_BIN_DIR) / "examples" / name).wstring();
    }
    kv::ComPtr<IModelDoc2> OpenFile(const std::wstring& path, const wchar_t* configuration = L"") {
        // The error and warning numbers are not passed on; a caller sees failure by the null
        // pointer.
        LONG errors = 0, warnings = 0;
        kv::ComPtr<IModelDoc2> doc;
        host_->OpenDocument(Text(path), 1, 1, Text(configuration), &errors, &warnings, doc.GetAddressOf());
        return doc;
    }
    LONG Compare(const std::wstring& path1, const std::wstring& path2, LONG comparisons, LONG mode,
                 const std::wstring& report) {
        // Two results are kept apart here. The call itself must answer S_OK even when the run is
        // refused, and the refusal comes back as the result code. The value -1 shows that no code
        // was written.
        LONG result = -1;
        EXPECT_EQ(tool_->CompareDocument(Text(path1), Text(path2), comparisons, mode, Text(report), &result),
                  S_OK);
        return result;
    }
    LONG Compare2(const std::wstring& path1, const wchar_t* configuration1, const std::wstring& path2,
                  const wchar_t* configuration2, LONG comparisons, const std::wstring& report, bool package,
                  bool overwrite) {
        // Runs in mode 2 without exception, so a case that needs the pane shown by the script uses
        // Compare with another mode.
        LONG result = -1;
        EXPECT_EQ(tool_->CompareDocument2(Text(path1), Text(configuration1), Text(path2),
                                          Text(configuration2), comparisons, 2, Text(report),
                                          package ? VARIANT_TRUE : VARIANT_FALSE,
                                          overwrite ? VARIANT_TRUE : VARIANT_FALSE, &result),
                  S_OK);
        return result;
    }
    LONG Close() {
        // As with Compare, having nothing to close is a result code and not a failed call.
        LONG result = -1;
        EXPECT_EQ(tool_->Close(&result), S_OK);
        return result;
    }
    // Any state other than zero counts as blocked. A null document or a failed call reads as not
    // blocked, so the cases assert the document before they ask.
    static bool Blocked(IModelDoc2* doc) {
        LONG state = 0;
        return doc && SUCCEEDED(doc->GetBlockingState(&state)) && state != 0;
    }
    // A toggle that cannot be read counts as off.
    static bool Toggle(IModelDoc2* doc, long id) {
        VARIANT_BOOL on = 0;
        return SUCCEEDED(doc->GetUserPreferenceToggle(id, &on)) && on != 0;
    }
    // Looks up the suite's own entry for the model document and asks that entry for the package.
    // The answer is also false when the application is gone or does not list the document.
    static bool Holds(IModelDoc2* doc, const wchar_t* package) {
        for (int i = 0; g_pCODApp && i < g_pCODApp->GetDocCount(); ++i)
            if (g_pCODApp->GetDoc(i)->GetModelDoc2() == doc)
                return g_pCODApp->GetDoc(i)->IsFileStored(package) == 1;
        return false;
    }
    // Compares whole paths, not file names, so a copy of the document in another folder does not
    // count as the document itself.
    static bool IsOpen(const std::wstring& path) {
        for (int i = 0; g_pCODApp && i < g_pCODApp->GetDocCount(); ++i)
            if (fs::path(g_pCODApp->GetDoc(i)->GetPathName().GetString()) == fs::path(path))
                return true;
        return false;
    }

    /// A run the script asks to see (after GetTool), on a control window of its own; the run
    /// ends with its documents when this goes.
    class ShownRun {
    public:
        // The pane has to exist and be set as the control window before the comparison starts,
        // because the run shows its result dialog there. The page stays null when the run has no
        // result dialog or the dialog has no properties page. Both run and page are borrowed from
        // the application and must not be used after the run has ended.
        ShownRun(DocsDiffAutomation& test, const std::wstring& path1, const std::wstring& path2,
                 LONG comparisons) {
            pane_.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 700, nullptr, nullptr);
            g_pCODApp->SetCtrlWnd(&pane_);
            result = test.Compare(path1, path2, comparisons, kModeShow, (test.folder_ / "r").wstring());
            run = g_pCODApp->GetComparison();
            page = run && run->GetResultDialog() ? run->GetResultDialog()->GetPropertiesPage() : nullptr;
        }
        // Ends the run first, then takes the pane away from the application and destroys the
        // window last, so that neither the run nor the application is left with a destroyed
        // window. A case may have taken the application down already, hence the check.
        ~ShownRun() {
            if (g_pCODApp) {
                g_pCODApp->EndRun(true);
                g_pCODApp->SetCtrlWnd(nullptr);
            }
            pane_.DestroyWindow();
        }
        LONG result = -1;
        dncodComparison* run = nullptr;
        dncodResultDlgPage* page = nullptr;

    private:
        CWnd pane_;
    };

    fs::path folder_;
    kv::ComPtr<kv::host::Application> host_;
    kv::ComPtr<ICompareDocument> tool_;

private:
    HMODULE loader_ = nullptr;
};

// Checks the exports on the built module, then the lifetime of the object through the linked
// functions. HasAutomationObject goes from 0 to 1 with the first holder, stays 1 while the second
// still holds it, and returns to 0 with the last release.
TEST_F(DocsDiffAutomation, TheToolObjectMakesTheSiblingToolsAndLivesWhileAScriptHoldsIt) {
    HMODULE module = LoadLibraryW((kv::FromUtf8(KV_BIN_DIR) + L"/DocsDiffCtl.so").c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_NE(GetProcAddress(module, "GetToolObject"), nullptr);
    EXPECT_NE(GetProcAddress(module, "HasAutomationObject"), nullptr);
    FreeLibrary(module);

    EXPECT_EQ(dncodHasAutomationObject(), 0);
    kv::ComPtr<IDispatch> first, second;
    ASSERT_EQ(dncodGetToolObject(host_.Get(), first.GetAddressOf()), S_OK);
    EXPECT_TRUE(g_pCODApp && g_pFDFApp && m_pTheApp) << "the application and both sibling tools";
    ASSERT_EQ(dncodGetToolObject(host_.Get(), second.GetAddressOf()), S_OK);
    // Both calls hand out one shared object and not a new one for each script.
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(dncodHasAutomationObject(), 1);
    first = nullptr;
    EXPECT_EQ(dncodHasAutomationObject(), 1) << "a script still holds it";
    second = nullptr;
    EXPECT_EQ(dncodHasAutomationObject(), 0);
}

// The sibling tools the object makes record nothing for playback: the admin object's one skipped
// block belongs to the first tool that made it, and only that tool's id ends it.
TEST_F(DocsDiffAutomation, TheSiblingToolsTheObjectMakesSkipPlayback) {
    using kv::host::CallLog;
    // Counts the recorded lines that end a skipped block. The log keeps arguments as written in a
    // call, so the text to match includes its quotation marks.
    auto blockEnds = [] {
        int ends = 0;
        for (const kv::host::CallRecord& record : CallLog::Instance().Records())
            ends += record.method == "RecordLine" && record.args == "\"#END IF\"";
        return ends;
    };
    // The tool made first owns the block. When the object makes both tools that is Compare
    // Features; when Compare Features is there beforehand, the block belongs to Compare Geometry.
    struct Case {
        const char* name;
        bool featuresFirst;
        long skippingTool, otherTool;
    };
    for (const Case& c : {Case{"both tools made", false, kFdfToolId, kGdfToolId},
                          Case{"Compare Features there already", true, kGdfToolId, kFdfToolId}}) {
        // The log is one instance for the whole process, so each case starts it empty and switches
        // it off when done.
        CallLog::Instance().Clear();
        CallLog::Instance().SetEnabled(true);
        if (c.featuresFirst) {
            g_pFDFApp = new dnfdfApp();
            host_->AddRef();
            ASSERT_TRUE(g_pFDFApp->Init(host_.Get())) << c.name;
            dncod::HoldAdmin(g_pFDFApp);
        }
        kv::ComPtr<IDispatch> object;
        ASSERT_EQ(dncodGetToolObject(host_.Get(), object.GetAddressOf()), S_OK) << c.name;
        // The wrong id is tried first, while the count must still be 0. After the right id the
        // count is 1, so the order of these two calls shows which one ended the block.
        GetAdmin()->UnSkipPlayBack(c.otherTool, host_.Get());
        EXPECT_EQ(blockEnds(), 0) << c.name << ": the other tool's id ends nothing";
        GetAdmin()->UnSkipPlayBack(c.skippingTool, host_.Get());
        EXPECT_EQ(blockEnds(), 1) << c.name;
        CallLog::Instance().SetEnabled(false);
        object = nullptr;
        // The framework runs these two only around the whole test. Calling them here gives the
        // next case an application without any tools, and the extra SetUp leaves the fixture ready
        // for the framework's own TearDown.
        TearDown();
        SetUp();
    }
}

// Runs a table of script calls, each of which returns the code to be checked. All cases share one
// tool object and one application and run in list order, so a document or comparison left by one
// case is still there for the next. Moving or inserting a case can therefore change what a later
// one finds.
TEST_F(DocsDiffAutomation, EveryCheckAndStepOfTheScriptedRunAnswersItsCode) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_);
    const std::wstring bracket = Example(L"bracket.kvlprt");
    const std::wstring version2 = Example(L"bracket-v2.kvlprt");
    const std::wstring report = (folder_ / "report").wstring();
    struct Case {
        const char* name;
        std::function<LONG(DocsDiffAutomation&)> run;
        LONG expected;
    };
    // Several cases break more than one rule and so fix the order of the checks: with two empty
    // paths, the code for the first document comes back. The pair "Default" and "default" shows
    // that configuration names are compared without regard to case.
    const std::vector<Case> cases = {
        {"comparisons above 7", [&](auto& t) { return t.Compare(bracket, version2, 8, 2, report); },
         kAutoComparisons},
        {"mode above 3", [&](auto& t) { return t.Compare(bracket, version2, 0, 4, report); }, kAutoMode},
        {"the first path before the second", [&](auto& t) { return t.Compare(L"", L"", 0, 2, report); },
         kAutoDocument1},
        {"the same path without configurations",
         [&](auto& t) { return t.Compare2(bracket, L"", bracket, L"", 0, report, true, true); },
         kAutoSamePathNoConfig},
        {"the same path and configuration",
         [&](auto& t) { return t.Compare2(bracket, L"Default", bracket, L"default", 0, report, true, true); },
         kAutoSamePathAndConfig},
        {"a bare first name not open", [&](auto& t) { return t.Compare(L"nothing", version2, 0, 2, report); },
         kAutoDocument1},
        {"a bare second name not open", [&](auto& t) { return t.Compare(bracket, L"nothing", 0, 2, report); },
         kAutoDocument2},
        {"a configuration the document lacks",
         [&](auto& t) { return t.Compare2(bracket, L"Heavy", version2, L"", 0, report, true, true); },
         kAutoConfiguration1},
        {"both open to one document",
         [&](auto& t) {
             // Opening the file first lets the bare name "bracket" find it. The two arguments then
             // differ as text but lead to one document, which only shows once both are open.
             t.OpenFile(bracket);
             return t.Compare2(bracket, L"Default", L"bracket", L"", 0, report, true, true);
         },
         kAutoSameDocument},
        {"another tool running",
         [&](auto& t) {
             // The mark is set by hand to imitate another tool and removed before returning,
             // because the loop checks it after every case and later runs need the suite free.
             GetAdmin()->SetToolRunning(dnGeometryAnalysis);
             const LONG result = t.Compare(bracket, version2, 0, 2, report);
             GetAdmin()->ReSetToolRunning(dnGeometryAnalysis);
             return result;
         },
         kAutoToolRunning},
        {"a face comparison while Compare Geometry runs its own",
         [&](auto& t) {
             // Two unrelated parts serve as the comparison that Compare Geometry has open itself,
             // so it cannot be mistaken for one of the brackets' run.
             kv::ComPtr<IModelDoc2> plate = t.OpenFile(Example(L"plate.kvlprt"));
             kv::ComPtr<IModelDoc2> housing = t.OpenFile(Example(L"housing.kvlprt"));
             CDiffSet* own = nullptr;
             {
                 // The set is created in Compare Geometry's context. The inner braces end that
                 // context before the script's run starts in its own.
                 dncodContextScope geometry(g_pCODApp->m_geometryContext);
                 dngdfKvAPI::CreateDiffSet(own, plate.Get(), housing.Get());
             }
             // A comparison of its own that no longer marks the tool running.
             GetAdmin()->ReSetToolRunning(dnCompareGeometry);
             const LONG result = t.Compare(bracket, version2, kCompareFaces | kCompareFeatures, 0, report);
             dncodComparison* run = g_pCODApp->GetComparison();
             // Only the face step is refused. The run goes on to the features and still answers
             // with the code for the busy tool.
             EXPECT_TRUE(run && run->m_pVoziRadoSet) << "the feature step still ran";
             t.Close();
             // The set belongs to this case, so it is deleted here, in the same context in which
             // it was created and after the script's comparison is closed.
             dncodContextScope geometry(g_pCODApp->m_geometryContext);
             m_pTheApp->DeleteDiffSet(own);
             return result;
         },
         kAutoGeometryBusy},
        {"the first bracket as a STEP model",
         [&](auto& t) {
             // Writes the example bracket as a STEP file, so the first side of the run is a model
             // that is not in the suite's own part format.
             const fs::path step = t.folder_ / "bracket.stp";
             EXPECT_TRUE(kv::host::WriteStepFile(kv::host::BracketExample(), step.wstring(), nullptr));
             const LONG result = t.Compare2(step.wstring(), L"", version2, L"",
                                            kCompareFaces | kCompareFeatures, report, false, true);
             t.Close();
             return result;
         },
         kAutoDone},
        {"saving volume results before a volume comparison",
         [&](auto& t) {
             // This call compares properties only, even with 7 as the comparisons argument, so
             // there is an open comparison but no volume result to save.
             EXPECT_EQ(t.Compare2(bracket, L"", version2, L"", 7, report, false, true), kAutoDone);
             LONG result = -1;
             t.tool_->SaveCompareVolumeResults(Text((t.folder_ / "volumes").wstring()), &result);
             return result;
         },
         kAutoNoVolumeRun},
        {"a report page that cannot be written, with a package",
         [&](auto& t) {
             // A folder that already has the name of the report page keeps the page from being
             // written as a file. The run is allowed to overwrite, so the existing report folder
             // itself does not stop it earlier.
             const fs::path blocked = t.folder_ / "blocked";
             fs::create_directories(blocked / "dnReport" / "details.htm");
             const LONG result = t.Compare2(bracket, L"", version2, L"", 0, blocked.wstring(), true, true);
             kv::ComPtr<IModelDoc2> first = t.OpenFile(bracket);
             // The package takes its name from the report folder: "blocked" would give
             // "blocked.ruz".
             EXPECT_FALSE(Holds(first.Get(), L"blocked.ruz")) << "no package from an incomplete report";
             return result;
         },
         kAutoReportFailed},
        {"closing twice",
         [&](auto& t) {
             // The first Close ends a comparison that an earlier case left open; the second one
             // then finds nothing.
             EXPECT_EQ(t.Close(), kAutoDone);
             return t.Close();
         },
         kAutoNoComparison},
        {"closing while the result dialog shows",
         [&](auto& t) {
             // Mode 2 leaves the results hidden, so this case makes and shows the dialog itself on
             // a pane of its own. Close then has to refuse, because the user may still be looking
             // at the results.
             EXPECT_EQ(t.Compare2(bracket, L"", version2, L"", 0, report, false, true), kAutoDone);
             dncodComparison* run = g_pCODApp->GetComparison();
             // The value -1 is none of the expected codes, so a missing run fails this case by
             // name and the rest of the table still runs.
             if (!run)
                 return LONG(-1);
             CWnd pane;
             pane.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 700, nullptr, nullptr);
             g_pCODApp->SetCtrlWnd(&pane);
             run->CreateResultDialog();
             run->ShowResultDialog(true);
             const LONG result = t.Close();
             // The refused Close left the run alive. It is ended here, before its pane is taken
             // away and destroyed.
             g_pCODApp->EndRun(true);
             g_pCODApp->SetCtrlWnd(nullptr);
             pane.DestroyWindow();
             return result;
         },
         kAutoResultsShown},
    };
    EXPECT_EQ(Close(), kAutoNoComparison) << "no comparison yet";
    for (const Case& c : cases) {
        EXPECT_EQ(c.run(*this), c.expected) << c.name;
        // A mark left behind would make the following cases fail with the wrong code, so it is
        // checked after each one.
        EXPECT_FALSE(GetAdmin()->GetToolRunning(dnGeometryAnalysis)) << c.name;
    }
}

/// Whether feature `name` of `doc` carries an appearance of its own (a comparison colour left on);
/// nullopt without that feature.
std::optional<bool> HasOwnAppearance(IModelDoc2* doc, const wchar_t* name) {
    kv::ComPtr<IPartDoc> part;
    kv::ComPtr<IFeature> feature;
    if (doc)
        doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()));
    if (part)
        part->FeatureByName(Text(name), feature.GetAddressOf());
    if (!feature)
        return std::nullopt;
    // The configuration is passed as an empty variant. It owns nothing, so only the values need
    // clearing afterwards.
    VARIANT configuration, values;
    VariantInit(&configuration);
    VariantInit(&values);
    // Tests for S_OK exactly: a success code such as S_FALSE counts as having no appearance.
    const bool own = feature->GetMaterialPropertyValues(configuration, &values) == S_OK;
    VariantClear(&values);
    return own;
}

// Runs all comparisons on the brackets into one report and then checks the report's text, its
// pictures, the package in both documents and the colours given back. A second part repeats the
// run under the same report name to test the rule on packages already stored.
TEST_F(DocsDiffAutomation, TheBracketsCompareInOneReportStoredInBothDocuments) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_);
    const std::wstring bracket = Example(L"bracket.kvlprt");
    const std::wstring version2 = Example(L"bracket-v2.kvlprt");
    // The last part of this path names both the report folder and the package, here
    // "bracket-documents.ruz". Only the parent is created, so the run has to make the report
    // folder itself.
    const fs::path report = folder_ / "reports" / "bracket-documents";
    fs::create_directories(report.parent_path());
    // A file of the user's with the package's name, beside the report, is no one's to touch.
    std::ofstream(folder_ / "reports" / "bracket-documents.ruz") << "mine";
    // The value 7 is the highest the comparisons argument accepts and stands for all the
    // comparisons together.
    ASSERT_EQ(Compare(bracket, version2, 7, 2, report.wstring()), kAutoDone);
    // Read back right after the run, to show that making the package did not replace or delete the
    // file of that name.
    std::stringstream users;
    users << std::ifstream(folder_ / "reports" / "bracket-documents.ruz").rdbuf();
    EXPECT_EQ(users.str(), "mine");

    const std::string dom = ReportDom(report / "dnReport" / "details.htm");
    for (const char* shown : {"BR-100-B", "Bracket, version B", // the property summary's differences
                              "Edge Chamfer",                   // the feature only the second part has
                              "Differences found",              // the results
                              "5455.66mm^3", // B minus A: 5.456 cm³ in the part's millimetres
                              "Current1.jpg", "Current2.jpg"})
        EXPECT_NE(dom.find(shown), std::string::npos) << shown << "\n" << dom;
    for (const char* picture : {"Current1.jpg", "Current2.jpg"})
        EXPECT_TRUE(kv::test::ShowsAPart(report / "dnReport" / "jpeg" / picture)) << picture;
    kv::ComPtr<IModelDoc2> first = OpenFile(bracket), second = OpenFile(version2);
    EXPECT_TRUE(Holds(first.Get(), L"bracket-documents.ruz") &&
                Holds(second.Get(), L"bracket-documents.ruz"));
    // The pictures showed the new chamfer and the changed base in the comparison colours; the
    // features have none of them left.
    ASSERT_TRUE(second);
    // Comparing with an optional that holds false also fails when the feature is missing, since
    // that gives nullopt. A plain test for "not true" would let a renamed feature pass.
    for (const wchar_t* feature : {L"Edge Chamfer", L"Base-Extrude"})
        EXPECT_EQ(HasOwnAppearance(second.Get(), feature), std::optional<bool>(false)) << kv::ToUtf8(feature);

    // Properties only, whatever the fifth argument; a stored package is not replaced.
    const fs::path elsewhere = folder_ / "again" / "bracket-documents";
    fs::create_directories(elsewhere.parent_path());
    EXPECT_EQ(Compare2(bracket, L"Default", version2, L"Default", 7, elsewhere.wstring(), true, false),
              kAutoPackageExists);
    // The check for the package comes before any output, so a refused run leaves no half-made
    // report.
    EXPECT_FALSE(fs::exists(elsewhere)) << "nothing written";
    // Both pointers stay null although the call passed 7, which shows that this method compares
    // properties only.
    EXPECT_EQ(g_pCODApp->GetComparison()->m_pVoziRadoSet, nullptr);
    EXPECT_EQ(g_pCODApp->GetComparison()->m_pGeomDiffSet, nullptr);
    // The same call without a package succeeds, as nothing stored has to be replaced.
    EXPECT_EQ(Compare2(bracket, L"Default", version2, L"Default", 7, elsewhere.wstring(), false, false),
              kAutoDone);
    EXPECT_TRUE(fs::exists(elsewhere / "dnReportIndex.htm"));
}

TEST_F(DocsDiffAutomation, AVerticalBarInAPropertyValueStaysInsideItsCell) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_);
    // Works on copies, because the case changes and saves one of them and the examples are shared
    // by other cases.
    const fs::path first = folder_ / "bar-a.kvlprt", second = folder_ / "bar-b.kvlprt";
    fs::copy_file(Example(L"bracket.kvlprt"), first);
    fs::copy_file(Example(L"bracket.kvlprt"), second);
    {
        kv::ComPtr<IModelDoc2> doc = OpenFile(second.wstring());
        ASSERT_TRUE(doc);
        // The two copies are otherwise the same, so this value with the bar is the difference to
        // look for.
        ASSERT_EQ(doc->SetSummaryInfo(0, Text(L"a|b")), S_OK);
        LONG errors = 0, warnings = 0;
        VARIANT_BOOL saved = VARIANT_FALSE;
        ASSERT_EQ(doc->Save(1, &errors, &warnings, &saved), S_OK);
        // Closed after saving, so that the run opens the document again and reads the value from
        // the file.
        ASSERT_EQ(host_->CloseDocument(Text(L"bar-b.kvlprt")), S_OK);
    }
    const fs::path report = folder_ / "bar";
    ASSERT_EQ(Compare2(first.wstring(), L"", second.wstring(), L"", 0, report.wstring(), false, false),
              kAutoDone);
    const std::string dom = ReportDom(report / "dnReport" / "details.htm");
    const size_t value = dom.find("a|b");
    ASSERT_NE(value, std::string::npos) << dom;
    // The row that holds the value has as many cells as its table's header row: four.
    const size_t row = dom.rfind("<tr", value), end = dom.find("</tr>", value);
    ASSERT_NE(row, std::string::npos);
    // Cuts out the row around the value by searching back for its start and forward for its end.
    // Had the bar been taken as a separator, the text "a|b" would be missing or the row would hold
    // five cells.
    const std::string cells = dom.substr(row, end - row);
    size_t count = 0;
    for (size_t at = cells.find("<td"); at != std::string::npos; at = cells.find("<td", at + 1))
        ++count;
    EXPECT_EQ(count, 4u) << cells;
}

// Ends the comparison by dropping the last reference instead of calling Close. Everything the run
// took must be given back: the copy it made, the document it opened, the running mark and the
// blocking of the user's document.
TEST_F(DocsDiffAutomation, ReleasingTheObjectEndsTheScriptsComparison) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_);
    const std::wstring bracket = Example(L"bracket.kvlprt");
    const std::wstring version2 = Example(L"bracket-v2.kvlprt");
    // The user's bracket is open in "Light": the run compares a copy in "Default".
    kv::ComPtr<IModelDoc2> light = OpenFile(bracket, L"Light");
    ASSERT_TRUE(light);
    ASSERT_EQ(Compare2(bracket, L"Default", version2, L"Default", 0, (folder_ / "r").wstring(), false, true),
              kAutoDone);
    dncodComparison* comparison = g_pCODApp->GetComparison();
    ASSERT_NE(comparison, nullptr);
    // The path is copied into a value now, because the comparison and its documents are gone once
    // the object is released.
    const fs::path copy = comparison->GetDoc1()->GetModelDoc()->GetPathName().GetString();
    EXPECT_NE(copy, fs::path(bracket));
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(IsOpen(version2));
    EXPECT_TRUE(GetAdmin()->GetToolRunning(kToolId));
    // While the run lasts, the user's own bracket is blocked, although the run works on a copy of
    // it.
    EXPECT_TRUE(Blocked(light.Get()));

    tool_ = nullptr;
    EXPECT_EQ(g_pCODApp->GetComparison(), nullptr);
    EXPECT_FALSE(fs::exists(copy)) << "the copy is deleted";
    EXPECT_FALSE(IsOpen(version2)) << "the document the run opened is closed";
    EXPECT_TRUE(fs::exists(version2));
    EXPECT_FALSE(GetAdmin()->GetToolRunning(kToolId));
    EXPECT_FALSE(Blocked(light.Get()));
    // Both flags must be off here. Releasing the object does not switch the progress display back
    // on; the toggles' test below shows that Close does.
    EXPECT_FALSE(dngdfKvAPI::GetPrgBarVisibility() || dnfdfKvAPI::GetPrgBarVisibility())
        << "the sibling tools' progress stays off until Close";
}

// Follows three preferences of a document the user already has open: on before the run, off while
// it lasts and on again after Close.
TEST_F(DocsDiffAutomation, TheComparisonGivesBackTheToggles) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_);
    kv::ComPtr<IModelDoc2> first = OpenFile(Example(L"bracket.kvlprt"));
    kv::ComPtr<IModelDoc2> second = OpenFile(Example(L"bracket-v2.kvlprt"));
    VARIANT_BOOL done = 0;
    // Switched on beforehand, so that finding them off later is the run's doing and finding them
    // on again shows that they were restored.
    for (long id : {197L, 32L, 33L})
        first->SetUserPreferenceToggle(id, 1, &done);
    // Bare names are enough here, because both documents are open already.
    ASSERT_EQ(Compare2(L"bracket", L"", L"bracket-v2", L"", 0, (folder_ / "r").wstring(), false, true),
              kAutoDone);
    for (long id : {197L, 32L, 33L})
        EXPECT_FALSE(Toggle(first.Get(), id)) << id << " off while compared";
    EXPECT_EQ(Close(), kAutoDone);
    for (long id : {197L, 32L, 33L})
        EXPECT_TRUE(Toggle(first.Get(), id)) << id << " given back";
    // Close ends only what the run itself opened. In the test above, the second bracket was opened
    // by the run and is closed with it.
    EXPECT_TRUE(IsOpen(Example(L"bracket.kvlprt"))) << "a document the user opened stays";
    EXPECT_TRUE(dngdfKvAPI::GetPrgBarVisibility() && dnfdfKvAPI::GetPrgBarVisibility());
}

TEST_F(DocsDiffAutomation, TheReportsCellsAndResultTextsStandForTheirValues) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_);
    // Text ids are looked up in the current tool's resources, so the suite's own context must be
    // in force before the two captions are loaded.
    dncodContextScope ours(g_pCODApp->GetContext());
    // The captions come from the resources and are not written out here, so the expected cells
    // follow any change of wording.
    const std::wstring first = dnLoadToolText(1117).GetString(), second = dnLoadToolText(1118).GetString();
    ASSERT_FALSE(first.empty() || second.empty());
    struct Case {
        const char* name;
        std::wstring cell;
        std::vector<std::wstring> shown, absent;
    };
    // Equal counts appear once and without a document caption, while differing counts name both
    // documents. The colour value keeps red in its lowest byte: 0xFF8000 is red 00, green 80 and
    // blue FF, which a web page writes as #0080FF.
    const std::vector<Case> cells = {
        {"equal counts", dncodReportCells::PropertiesCell(12, 12).GetString(), {L" 12 "}, {first}},
        {"counts that differ",
         dncodReportCells::PropertiesCell(12, 11).GetString(),
         {first + L": 12", second + L": 11"},
         {}},
        {"a colour", dncodReportCells::ColourCell(0xFF8000).GetString(), {L"\"#0080FF\""}, {}},
    };
    for (const Case& c : cells) {
        for (const std::wstring& text : c.shown)
            EXPECT_NE(c.cell.find(text), std::wstring::npos) << c.name << ": " << kv::ToUtf8(c.cell);
        for (const std::wstring& text : c.absent)
            EXPECT_EQ(c.cell.find(text), std::wstring::npos) << c.name << ": " << kv::ToUtf8(c.cell);
    }
    EXPECT_EQ(dncodReportCells::FaceResultText(kDiffIdentical), 1093u);
    // The count of result bodies decides for a finished comparison: none gives the same text as
    // identical volumes, two give the text for a difference.
    EXPECT_EQ(dncodReportCells::VolumeResultText(kDiffCompared, 0), 1120u) << "no result bodies";
    EXPECT_EQ(dncodReportCells::VolumeResultText(kDiffCompared, 2), 1090u);
    EXPECT_EQ(dncodReportCells::VolumeResultText(kDiffNoSolid, 0), 2912u);
    EXPECT_EQ(dncodReportCells::VolumeResultText(kDiffIdentical, 0), 1120u)
        << "identical volumes are no difference, whether or not the faces were compared";
}

// What the report tells on two blocks: only differences a user can read in it, the number of
// custom properties each document has, the values of the properties only one of them has, and
// the volumes' own result.
TEST_F(DocsDiffAutomation, TheReportTellsTheDifferencesTheUserCanSee) {
    using namespace kv::host::builder;
    // Writes a block of 20 by 20 by 10 mm, lengths being in metres. The shift moves both sides of
    // the sketch alike, so only the position of the centre changes and not the volume.
    auto write = [&](const char* name, double shift, std::vector<kv::host::CustomProperty> properties) {
        PartBuilder part;
        part.Extrude(L"Block",
                     Sketch(SketchPlane::Front()).Rectangle(-0.01 + shift, -0.01, 0.01 + shift, 0.01), 0.01);
        kv::host::DocumentData data = part.Document();
        data.properties = std::move(properties);
        const fs::path path = folder_ / name;
        EXPECT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
        return path.wstring();
    };
    using kv::host::property_type::kText;
    // The base that every case compares with: no shift and no custom properties.
    const std::wstring plain = write("plain.kvlprt", 0.0, {});
    // The kernel's rounding on a copy made elsewhere moves the centre by far less than it shows.
    const std::wstring nudged =
        write("nudged.kvlprt", 1e-7, {{L"Finish", kText, L"Red"}, {L"Owner", kText, L"Ann"}});
    // The shift of 1e-4 m is 0.1 mm, which the report shows as 0.10mm.
    const std::wstring moved = write("moved.kvlprt", 1e-4, {});
    const std::wstring copy = write("copy.kvlprt", 0.0, {});
    struct Case {
        const char* name;
        std::wstring second;
        LONG comparisons;
        std::vector<std::string> shown, absent;
    };
    // The absent texts matter as much as the shown ones. In the first case the counts must be 0
    // and 2, and the unseen move of the centre must not be listed. In the last case, 2 asks for
    // volumes alone, so nothing may be said about faces.
    const Case cases[] = {
        {"a centre moved by what no unit shows, two custom properties more",
         nudged,
         0,
         {"Document 1: 0, Document 2: 2", "Finish: Red, Owner: Ann"},
         {"Centre of mass X", "Document 1: 2, Document 2: 4"}},
        {"a centre moved by a tenth of a millimetre", moved, 0, {"Centre of mass X", "0.10mm"}, {}},
        {"a volume-only run on the same block", copy, 2, {"No differences"}, {"The faces are identical"}},
    };
    // The loop takes each case by reference, because the report's number is worked out from the
    // position of the case in the array. A copy would make that subtraction meaningless.
    for (const Case& c : cases) {
        // Each case takes the object anew and lets it go at the end, so no comparison carries over
        // to the next one.
        tool_ = GetTool();
        ASSERT_TRUE(tool_);
        const fs::path report = folder_ / ("report-" + std::to_string(&c - cases));
        ASSERT_EQ(Compare(plain, c.second, c.comparisons, 2, report.wstring()), kAutoDone) << c.name;
        const std::string dom = ReportDom(report / "dnReport" / "details.htm");
        for (const std::string& text : c.shown)
            EXPECT_NE(dom.find(text), std::string::npos) << c.name << ": " << text << "\n" << dom;
        for (const std::string& text : c.absent)
            EXPECT_EQ(dom.find(text), std::string::npos) << c.name << ": " << text << "\n" << dom;
        // Closed explicitly before the release, so that the result code of Close is checked as
        // well.
        EXPECT_EQ(Close(), kAutoDone) << c.name;
        tool_ = nullptr;
    }
}

// First compares two equal copies, whose report must hold no block for a property set; then uses
// the same copies to try report names that are refused.
TEST_F(DocsDiffAutomation, TwoIdenticalPartsReportNoSetAndTheReportNameIsChecked) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_);
    // Two copies in one folder: only their names differ, which is no document property.
    std::vector<std::wstring> copies;
    for (const char* name : {"bracket-a.kvlprt", "bracket-b.kvlprt"}) {
        fs::copy_file(Example(L"bracket.kvlprt"), folder_ / name);
        copies.push_back((folder_ / name).wstring());
    }
    const fs::path report = folder_ / "same";
    ASSERT_EQ(Compare2(copies[0], L"", copies[1], L"", 0, report.wstring(), false, false), kAutoDone);
    const std::string dom = ReportDom(report / "dnReport" / "details.htm");
    // A cell spanning several rows appears only with a block of differences. Finding "Total" as
    // well shows that the page was really written and is not just empty.
    EXPECT_EQ(dom.find("rowspan"), std::string::npos) << "no set block\n" << dom;
    EXPECT_NE(dom.find("Total"), std::string::npos) << dom;

    struct Case {
        const char* name;
        fs::path path;
        LONG expected;
    };
    // The first case reuses the folder that the run above has just made. The others have a last
    // part that cannot name a new folder: a colon in it, a step up to the parent, or nothing at
    // all after the slash.
    for (const Case& c : {Case{"an existing folder without overwrite", report, 13},
                          Case{"a name no folder can have", folder_ / "a:b", 15},
                          Case{"the parent folder", folder_ / "x" / "..", 15},
                          Case{"no name", fs::path(folder_.wstring() + L"/"), 15}})
        EXPECT_EQ(Compare2(copies[0], L"", copies[1], L"", 0, c.path.wstring(), false, false), c.expected)
            << c.name;
}

// Moves the first document's view and reads the second one. The rotation follows each time,
// whereas scale and translation follow only if the first view's scale is not one of the two set-up
// values.
TEST_F(DocsDiffAutomation, TheComparedDocumentsViewsFollowEachOther) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_);
    ASSERT_EQ(Compare2(Example(L"bracket.kvlprt"), L"", Example(L"bracket-v2.kvlprt"), L"", 0,
                       (folder_ / "r").wstring(), false, true),
              kAutoDone);
    dncodComparison* comparison = g_pCODApp->GetComparison();
    ASSERT_NE(comparison, nullptr);
    CKvGraphicsView* first = comparison->GetDoc1()->GetModelDoc()->GetView(0);
    CKvGraphicsView* second = comparison->GetDoc2()->GetModelDoc()->GetView(0);
    ASSERT_TRUE(first && second);
    struct State {
        double orientation[16];
        double scale;
        double translation[3];
    };
    // Reads the whole state of a view at once, so the three parts belong to the same moment.
    auto read = [](CKvGraphicsView* view) {
        State state{};
        EXPECT_TRUE(view->GetViewTransform(state.orientation, state.scale, state.translation));
        return state;
    };
    auto set = [](CKvGraphicsView* view, const State& state) {
        view->SetViewOrientation(state.orientation);
        view->SetViewScale(state.scale);
        view->SetViewTranslation(state.translation);
    };
    // A quarter turn about z, moved and scaled.
    const State turned{{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0.5, {0.01, -0.02, 0.03}};
    const State other{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0.7, {0, 0, 0}};
    struct Case {
        const char* name;
        double scale;
        bool scaleFollows;
    };
    for (const Case& c : {Case{"a scale of its own", 0.5, true}, Case{"the set-up scale 1", 1.0, false},
                          Case{"the set-up scale 10", 10.0, false}}) {
        // Following is switched off while the second view is put back to its start; otherwise the
        // setting of one view could move the other. It is switched on again just before the first
        // view changes.
        comparison->m_bViewSynch = false;
        set(second, other);
        comparison->m_bViewSynch = true;
        State shown = turned;
        shown.scale = c.scale;
        set(first, shown);
        // With a scale of 0.5 the second view must end at 0.5 and the turned translation. With 1
        // or 10 it must keep 0.7 and its zero translation, with only the rotation changed.
        const State followed = read(second);
        for (int i = 0; i < 9; ++i) // the rotation; the rest of the array repeats scale and translation
            EXPECT_NEAR(followed.orientation[i], turned.orientation[i], 1e-9) << c.name << " " << i;
        EXPECT_NEAR(followed.scale, c.scaleFollows ? c.scale : other.scale, 1e-9) << c.name;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(followed.translation[i],
                        c.scaleFollows ? turned.translation[i] : other.translation[i], 1e-9)
                << c.name << " " << i;
    }
}

// Takes the line recorded for a finished comparison, puts it into a macro and runs that macro.
// This checks that the recorded text is a valid call and does the same kind of run.
TEST_F(DocsDiffAutomation, TheRecordedLineReplaysInKelvaneAsAPropertiesRun) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_);
    std::vector<std::wstring> parts;
    // The replayed line puts its report beside the first part, so the parts are copied to the
    // test's folder and nothing is written among the examples.
    for (const char* name : {"bracket.kvlprt", "bracket-v2.kvlprt"}) {
        fs::copy_file(Example(kv::FromUtf8(name).c_str()), folder_ / name);
        parts.push_back((folder_ / name).wstring());
    }
    ASSERT_EQ(
        Compare2(parts[0], L"Default", parts[1], L"Default", 0, (folder_ / "first").wstring(), false, true),
        kAutoDone);
    // The name given here must be the one the macro below assigns the object to, because the
    // recorded line calls through it.
    dnMacrokvDimObject variable(dnkvMacroObject, L"kvUtilCompdoc");
    // Made while the comparison is still open, since its paths and configurations go into the
    // recorded line. Close then frees the suite for the replay.
    dncodkvCmdCompareDocument command(&variable);
    EXPECT_EQ(Close(), kAutoDone);

    const fs::path macro = folder_ / "replay.kvb";
    std::ofstream(macro) << "Dim longstatus As Long\n"
                         << "loaded = kvApp.LoadAddIn(\"" << KV_BIN_DIR << "/AddinHub.so\")\n"
                         << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                         << "Set kvUtilCompdoc = kvUtil.CompareDocument\n"
                         << kv::ToUtf8(command.GetText().GetString()) << "\n"
                         << "Debug.Print longstatus\n";
    std::ostringstream out, error;
    EXPECT_EQ(kv::host::RunKelvane({"run", macro.string()}, out, error), 0) << error.str();
    // The macro prints the status of the replayed call, and 0 is the code of a finished run.
    EXPECT_EQ(out.str(), "0\n") << error.str();
    // The line names the report after the first part, beside it.
    EXPECT_TRUE(fs::exists(folder_ / "bracket" / "dnReport" / "details.htm"))
        << kv::ToUtf8(command.GetText().GetString());
}

TEST_F(DocsDiffAutomation, AScriptsCloseEndsThePaneItsRunShowedAndFreesTheSuite) {
    for (const char* name : {"bracket.kvlprt", "bracket-v2.kvlprt"})
        fs::copy_file(Example(kv::FromUtf8(name).c_str()), folder_ / name);
    // The start of the arguments that all three calls share: each path followed by its
    // configuration. It ends in a comma, so the calls add their own remaining arguments directly.
    const std::string pair = "\"" + (folder_ / "bracket.kvlprt").string() + "\", \"Default\", \"" +
                             (folder_ / "bracket-v2.kvlprt").string() + "\", \"Default\", ";
    const fs::path macro = folder_ / "shown.kvb";
    // Modes 1 and 3 show the pane; each Close ends it, so the next run and the other tools find
    // the suite free, and the object runs again.
    std::ofstream(macro) << "loaded = kvApp.LoadAddIn(\"" << KV_BIN_DIR << "/AddinHub.so\")\n"
                         << "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n"
                         << "Set d = kvUtil.CompareDocument\n"
                         << "Debug.Print d.CompareDocument2(" << pair << "1, 1, \""
                         << (folder_ / "r1").string() << "\", False, True), d.Close()\n"
                         << "Set f = kvUtil.CompareFeature\n"
                         << "Debug.Print f.CompareFeatures2(" << pair << "2, \"" << (folder_ / "f").string()
                         << "\", False, True), f.Close()\n"
                         << "Debug.Print d.CompareDocument2(" << pair << "1, 3, \""
                         << (folder_ / "r3").string() << "\", False, True), d.Close(), d.Close()\n";
    std::ostringstream out, error;
    EXPECT_EQ(kv::host::RunKelvane({"run", macro.string()}, out, error), 0) << error.str();
    // Each printed line holds the result of a run and of its Close. The middle line is Compare
    // Features, which could not have run if the first pane still held the suite. The last line has
    // a second Close, which finds no comparison any more.
    EXPECT_EQ(out.str(), "0 0\n0 0\n0 0 " + std::to_string(kAutoNoComparison) + "\n") << error.str();
    EXPECT_TRUE(fs::exists(folder_ / "r3" / "dnReport" / "details.htm"));
}

// A run the script asks to see: the properties page takes the script's three choices and runs
// them; the comparison it was not asked for keeps its button.
TEST_F(DocsDiffAutomation, AShownRunsPropertiesPageTakesTheScriptsChoices) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_);
    // Must live until the end of the test, because its destructor ends the run that the page and
    // the pointers below belong to.
    const ShownRun shown(*this, Example(L"bracket.kvlprt"), Example(L"bracket-v2.kvlprt"),
                         kCompareFaces | kCompareFeatures);
    EXPECT_EQ(shown.result, kAutoDone);
    dncodComparison* run = shown.run;
    dncodResultDlgPage* page = shown.page;
    ASSERT_NE(page, nullptr);
    // These three are the choices ticked on the page; the checks on the run below tell which
    // comparisons were really carried out.
    EXPECT_TRUE(page->m_bCompareFaces);
    EXPECT_FALSE(page->m_bCompareVolumes);
    EXPECT_TRUE(page->m_bCompareFeatures);
    EXPECT_TRUE(run->m_bFacesShown);
    EXPECT_FALSE(run->m_bVolumesShown);
    EXPECT_NE(run->m_pVoziRadoSet, nullptr);
    // A button is enabled only while its comparison has not been run, so just the one for volumes
    // can still be pressed.
    for (auto [button, enabled] : {std::pair{dncodResultDlgPage::kButtonFaces, false},
                                   {dncodResultDlgPage::kButtonVolumes, true},
                                   {dncodResultDlgPage::kButtonFeatures, false}})
        EXPECT_EQ(page->GetDlgItem(button)->IsWindowEnabled() != FALSE, enabled) << button;
    EXPECT_TRUE(run->GetResultDialog()->IsWindowVisible());
}

/// The texts of `item`, its following siblings and their children, one line each, indented by depth.
std::wstring TreeText(CTreeCtrl& tree, HTREEITEM item, int depth = 0) {
    // Walks the siblings in a loop and goes down by recursion, with two spaces for each level. A
    // null item gives an empty text, which ends the recursion at items without children.
    std::wstring text;
    for (; item; item = tree.GetNextSiblingItem(item)) {
        text += std::wstring(depth * 2, L' ') + tree.GetItemText(item).GetString() + L"\n";
        text += TreeText(tree, tree.GetChildItem(item), depth + 1);
    }
    return text;
}

// Modified bends (sub-features of the base flange) are numbered under the item of their parent
// features: a new item naming the parents when the flange itself is not modified, else the
// flange's own pair item. A shown run without property differences has no properties page: its
// comparisons still run.
TEST_F(DocsDiffAutomation, ModifiedSubFeaturesGoUnderTheirParentFeatures) {
    using namespace kv::host::builder;
    struct Case {
        const char* name;
        double secondSheetRadius;
        std::wstring branch;
    };
    // The branch starts at the third level of the tree, hence the four spaces. Each pair lists the
    // first part's feature before the second's, and a bend's name carries its flange and its
    // document. The two bends are numbered from 1 again under their parent.
    const std::wstring bends = L"    Modified feature 1\n"
                               L"      Base-Flange1@channel\n"
                               L"      Base-Flange1@channel-b\n"
                               L"      Modified feature 1\n"
                               L"        BendA@Base-Flange1@channel\n"
                               L"        BendA@Base-Flange1@channel-b\n"
                               L"      Modified feature 2\n"
                               L"        BendB@Base-Flange1@channel\n"
                               L"        BendB@Base-Flange1@channel-b\n";
    // The first channel has a sheet radius of 0.002. The same value on the second side leaves the
    // parent features alike, so their item is there only to hold the bends. With 0.003 the sheet
    // metal differs as well and adds an item of its own.
    const Case cases[] = {
        {"the flange is the same", 0.002, L"  Modified features\n" + bends},
        {"the flange is modified too", 0.003,
         L"  Modified features\n" + bends +
             L"    Modified feature 2\n"
             L"      Sheet-Metal1@channel\n"
             L"      Sheet-Metal1@channel-b\n"},
    };
    // Two channels with two bends each under the base flange, their radii differing.
    auto write = [&](double secondSheetRadius, double secondDepth, std::wstring(&paths)[2]) {
        for (int side = 0; side < 2; ++side) {
            PartBuilder part;
            SheetMetalBody body;
            body.corners = {{0, 0.02}, {0, 0}, {0.06, 0}, {0.06, 0.02}, {0.08, 0.02}};
            body.bendRadius = side == 0 ? 0.002 : secondSheetRadius;
            body.depth = side == 0 ? 0.04 : secondDepth;
            const SheetMetalNames names = part.SheetMetal(body);
            for (const wchar_t* bend : {L"BendA", L"BendB"})
                PartBuilder::SubFeature(
                    part.Feature(names.flange), L"OneBend", bend,
                    {{L"Radius", side == 0 ? 0.002 : 0.003}, {L"UseDefaultRadius", false}});
            paths[side] = (folder_ / (side == 0 ? "channel.kvlprt" : "channel-b.kvlprt")).wstring();
            // The cases write to the same two paths in turn, so the file of the case before is
            // removed first.
            fs::remove(paths[side]);
            EXPECT_TRUE(WriteDocumentFile(paths[side], part.Document(), nullptr));
        }
    };
    for (const Case& c : cases) {
        std::wstring paths[2];
        write(c.secondSheetRadius, 0.05, paths); // a mass that differs: the properties page shows
        tool_ = GetTool();
        ASSERT_TRUE(tool_);
        const ShownRun shown(*this, paths[0], paths[1], kCompareFeatures);
        EXPECT_EQ(shown.result, kAutoDone) << c.name;
        ASSERT_NE(shown.page, nullptr) << c.name;
        CTreeCtrl& tree = shown.page->m_wndTree;
        const std::wstring text = TreeText(tree, tree.GetRootItem());
        const size_t from = text.find(L"  Modified features\n");
        ASSERT_NE(from, std::wstring::npos) << c.name;
        // Finds the end of the branch. Every line break followed by two spaces is a candidate, but
        // one followed by four belongs to a deeper line and is passed over. The search stops at
        // the next item on the branch's own level, or takes the rest of the text if there is none.
        size_t to = text.find(L"\n  ", from + 2);
        while (to != std::wstring::npos && text.compare(to + 1, 4, L"    ") == 0)
            to = text.find(L"\n  ", to + 1);
        EXPECT_EQ(text.substr(from, to == std::wstring::npos ? std::wstring::npos : to + 1 - from), c.branch)
            << c.name << "\n"
            << kv::ToUtf8(text);
        // The object goes first and the shown run after it, at the end of the loop body. The
        // destructor must therefore cope with a comparison that has already ended with its script.
        tool_ = nullptr;
    }

    // Equal properties: no properties page, and the comparisons the script asked for still run.
    std::wstring paths[2];
    // Equal sheet radius and equal depth leave no property difference, while the bends still
    // differ. So the missing page and the finished feature comparison are both seen in one run.
    write(0.002, 0.04, paths);
    tool_ = GetTool();
    ASSERT_TRUE(tool_);
    const ShownRun shown(*this, paths[0], paths[1], kCompareFeatures);
    EXPECT_EQ(shown.result, kAutoDone);
    ASSERT_NE(shown.run, nullptr);
    EXPECT_EQ(shown.page, nullptr);
    EXPECT_NE(shown.run->m_pVoziRadoSet, nullptr);
}

// The options dialog with the sibling tools running: each tool's sheet shows its own pages (the
// tools number their templates alike), Apply stores nothing and OK stores all three sheets.
TEST_F(DocsDiffAutomation, TheOptionsShowEachToolsOwnPagesAndOkStoresAllThree) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_ && g_pFDFApp && m_pTheApp);
    CWnd owner;
    ASSERT_TRUE(
        owner.CreateEx(0, nullptr, L"Owner", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0));
    // Keeps the suite's resources current while the dialog and its sheets are made from their
    // templates.
    const dnResLoader scope;
    CompOptionsDlg options(&owner);
    ASSERT_TRUE(options.Create(CompOptionsDlg::kTemplateId, &owner));
    CPropertySheet* general = options.GetSheet(0);
    ASSERT_TRUE(general && options.m_pFeatSheet && options.m_pGeomSheet);
    // Answers null for a page that has no window yet, so the assertion below also proves that the
    // pages were created.
    auto page = [](CPropertySheet* sheet, int index) {
        CPropertyPage* found = sheet->GetPage(index);
        return found && found->GetSafeHwnd() ? found : nullptr;
    };
    CPropertyPage* units = page(general, 0);
    CPropertyPage* featureReport = page(options.m_pFeatSheet.get(), 1);
    CPropertyPage* geometryGeneral = page(options.m_pGeomSheet.get(), 0);
    CPropertyPage* geometryReport = page(options.m_pGeomSheet.get(), 2);
    ASSERT_TRUE(units && featureReport && geometryGeneral && geometryReport);
    // Tells the pages apart by a control that only one tool has. As the template numbers are the
    // same, loading from the wrong module would succeed and show the other tool's page.
    EXPECT_NE(featureReport->GetDlgItem(dnOptReportPg::kStandardRadio), nullptr);
    EXPECT_NE(geometryReport->GetDlgItem(CPropPageReport::kNoViewsRadio), nullptr)
        << "Compare Geometry's report page";
    EXPECT_EQ(geometryReport->GetDlgItem(dnOptReportPg::kStandardRadio), nullptr);

    // Three readers for three stores: the common settings, those of Compare Features and those of
    // Compare Geometry. A value that is not stored reads as -1.
    auto common = [](const wchar_t* name) {
        int value = -1;
        g_pFDFApp->GetCommonSettingsKey()->GetIntValue(name, value);
        return value;
    };
    auto features = [](const wchar_t* name) {
        int value = -1;
        g_pFDFApp->GetSettingsKey()->GetIntValue(name, value);
        return value;
    };
    auto geometry = [](const wchar_t* name) {
        int value = -1;
        gdf::ToolSettings()->GetIntValue(name, value);
        return value;
    };
    // Each new value is chosen to differ from the stored one, such as 4 decimals when 5 are stored
    // and 5 otherwise. Only then can the checks tell a stored change from one that was never
    // saved.
    const int decimals = common(L"LenUnitSigDigits") == 5 ? 4 : 5;
    const int views = features(L"bAdditionalViewsOpt") == 1 ? 0 : 1;
    const int faces = geometry(L"DoVedovaziZuro") == 1 ? 0 : 1;
    // Each change on its sheet's shown page, as a user makes it.
    options.m_pFeatSheet->SetActivePage(featureReport);
    units->SetDlgItemText(dnOptGenPg::kLengthDecimals, std::to_wstring(decimals).c_str());
    // The two radio buttons have consecutive ids, so the wanted option, 0 or 1, is simply added to
    // the first.
    featureReport->CheckRadioButton(dnOptReportPg::kStandardRadio, dnOptReportPg::kStandardRadio + 1,
                                    dnOptReportPg::kStandardRadio + views);
    geometryGeneral->CheckDlgButton(CPropPageGeneral::kFaceCheck, faces);

    // Sends the message that a click on the button would send, so the dialog's own command
    // handling is tested.
    options.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    EXPECT_NE(common(L"LenUnitSigDigits"), decimals) << "Apply stores nothing";
    EXPECT_NE(features(L"bAdditionalViewsOpt"), views);
    EXPECT_NE(geometry(L"DoVedovaziZuro"), faces);

    // The same changes are still in the controls, so OK alone accounts for what is stored now.
    options.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(common(L"LenUnitSigDigits"), decimals) << "the general sheet";
    EXPECT_EQ(features(L"bAdditionalViewsOpt"), views) << "the Compare Features sheet";
    EXPECT_EQ(geometry(L"DoVedovaziZuro"), faces) << "the Compare Geometry sheet";
    // The dialog was made with Create and does not end by itself as a modal one would. It is
    // destroyed before its owner.
    options.DestroyWindow();
    owner.DestroyWindow();
}

// The report-name dialog's options open on Compare Features' report page: a choice made there
// (the active page, the only one whose controls are read back) is stored by OK.
TEST_F(DocsDiffAutomation, TheReportNamesOptionsOpenOnTheFeatureReportPage) {
    tool_ = GetTool();
    ASSERT_TRUE(tool_ && g_pFDFApp);
    auto views = [] {
        int value = -1;
        g_pFDFApp->GetSettingsKey()->GetIntValue(L"bAdditionalViewsOpt", value);
        return value;
    };
    // Picks the option that is not stored at present, so the final check cannot pass without a
    // change.
    const int wanted = views() == 1 ? 0 : 1;
    {
        // The clicks are queued before the options open, because the call does not return until
        // the dialog is closed. Pressing the report page's radio button without choosing a page
        // first shows that this page is the one in front.
        kv::ui::ScopedScript script;
        script.dialog(CompOptionsDlg::kTemplateId).click(dnOptReportPg::kStandardRadio + wanted).click(IDOK);
        const dnResLoader scope;
        dncodReportNameDlg names(CString(L"Software\\Kelvane\\Tests"), 1);
        names.OnOptions();
    }
    // The message is built only when the check fails, so the first error is never taken from an
    // empty list.
    EXPECT_TRUE(kv::ui::Errors().empty()) << kv::ToUtf8(kv::ui::Errors().front());
    EXPECT_EQ(views(), wanted);
}

} // namespace
} // namespace docsdiff_automation_test

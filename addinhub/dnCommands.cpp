/*
 * Decides whether the suite's commands are available and carries them out: opening task panes,
 * calling exports of tool libraries, starting the report program and showing help. Commands and
 * enable queries first go through StartedApp, so a loader that has not started answers 0 or false,
 * or does nothing. EnableState asks a RuleInputs about the active document and the running tools,
 * but for some rules an already loaded tool library may answer instead. The pane commands end in
 * the application's CreateTaskPaneView, while RunLibraryCommand loads a library, finds it again by
 * module index and calls its export by name.
 */
#include "addinhub/dnCommands.h"

#include "addinhub/dnModules.h"
#include "addinhub/dnldrApp.h"
#include "framework/app/CKvResourceLocator.h"
#include "framework/app/dnContextHelp.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/IModelView.h"
#include "host/api/IView.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/ui/Shell.h"

#include <memory>

namespace dnldr {

namespace {

using Command = void (*)();
using Answer = int (*)();

/// The loader's application when it started; commands and queries refuse otherwise.
dnldrApp* StartedApp() {
    dnldrApp* app = GetLoaderApp();
    return app && app->IsStarted() ? app : nullptr;
}

// Without a loader application the path is empty; the pane commands call this only after
// StartedApp has given them one.
CString TabPath(const wchar_t* file) {
    dnldrApp* app = GetLoaderApp();
    return app ? app->GetBitmapFolder() + file : CString();
}

/// The active document of the host, a new reference, or null.
kv::ComPtr<IModelDoc2> ActiveDoc(dnldrApp* app) {
    kv::ComPtr<IModelDoc2> doc;
    if (IKelvane* host = app->GetHostApp())
        host->GetActiveDocument(doc.ReleaseAndGetAddressOf());
    return doc;
}

/// The inputs of the rules, each asked for when a rule needs it.
class RuleInputs {
public:
    // The admin interface is fetched once per query and may be null; Running() then answers false
    // for every tool, so no command is greyed on account of a running tool.
    explicit RuleInputs(dnldrApp* app) : m_app(app), m_admin(app->GetAdminInterface()) {}

    // The rules treat 1 as a part, 2 as an assembly and 3 as a drawing. Part() is called only
    // after a 1, Assembly() only for a 2 and DrawingHasView() only for a 3, so a new rule must
    // test the type before it asks for a wrapper.
    long T() { return m_app->GetActiveDocType(); }
    bool E() { return m_app->IsActiveDocUnavailable() != 0; }
    bool O() { return m_app->ActiveDocHasObject() != 0; }
    bool Running(long tool) { return m_admin && m_admin->GetToolRunning(tool); }
    bool R() { return Running(dnAnyTool); }
    bool C() {
        return Running(dnCompareGeometry) || Running(dnCompareFeatures) || Running(dnCompareDocuments) ||
               Running(dnCompareBOMs);
    }
    // Differs from C() in two tools: it counts dnSimplify and leaves out dnCompareBOMs.
    bool S() {
        return Running(dnCompareGeometry) || Running(dnCompareFeatures) || Running(dnCompareDocuments) ||
               Running(dnSimplify);
    }
    /// A temporary part wrapper of the active document.
    std::unique_ptr<CKvPartDoc> Part() {
        kv::ComPtr<IModelDoc2> doc = ActiveDoc(m_app);
        return std::make_unique<CKvPartDoc>(doc.Get());
    }
    std::unique_ptr<CKvAssemblyDoc> Assembly() {
        kv::ComPtr<IModelDoc2> doc = ActiveDoc(m_app);
        return std::make_unique<CKvAssemblyDoc>(doc.Get(), false);
    }
    /// An active assembly that the host does not show.
    bool HiddenAssembly() { return m_app->ActiveAssemblyCheck() != 0; }
    /// A drawing that shows a model view below its sheet.
    bool DrawingHasView() {
        kv::ComPtr<IModelDoc2> doc = ActiveDoc(m_app);
        kv::ComPtr<IDrawingDoc> drawing;
        // The query doubles as the type test: a document without the drawing interface answers
        // false here.
        if (!doc ||
            FAILED(doc->QueryInterface(IID_IDrawingDoc, reinterpret_cast<void**>(drawing.GetAddressOf()))))
            return false;
        // The first view of a drawing stands for the sheet itself, so only a second one proves
        // that a model is shown. A drawing with an empty sheet leaves `view` null and answers
        // false.
        kv::ComPtr<IView> sheet, view;
        if (drawing)
            drawing->GetFirstView(sheet.GetAddressOf());
        if (sheet)
            sheet->GetNextView(view.GetAddressOf());
        return view != nullptr;
    }
    /// A part shown in a model view.
    bool PartHasView() {
        kv::ComPtr<IModelDoc2> doc = ActiveDoc(m_app);
        kv::ComPtr<IModelView> view;
        if (doc)
            doc->GetFirstModelView(view.GetAddressOf());
        return view != nullptr;
    }

private:
    dnldrApp* m_app;
    dnkvAdminInterface* m_admin;
};

/// The answer of a loaded tool library's enable export, or -1 when it has none or is not loaded.
int LibraryAnswer(int module, const char* name) {
    // Looks only among modules that are already loaded, so asking for an enable state never loads
    // a tool library. Callers take an answer of 0 or more as final and fall back to their own rule
    // on a negative one.
    HMODULE library = FindLoadedModule(module);
    auto answer = library ? reinterpret_cast<Answer>(GetProcAddress(library, name)) : nullptr;
    return answer ? answer() : -1;
}

} // namespace

int EnableState(EnableRule rule) {
    dnldrApp* app = StartedApp();
    if (!app)
        return 0;
    RuleInputs in(app);
    switch (rule) {
    case EnableRule::Comparison:
        // Tested before the document check, so a running comparison greys the command even when no
        // document is open.
        if (in.C())
            return 0;
        if (!app->HasActiveDoc())
            return 1;
        // O() rules out every type but a drawing. With R() and E() false and O() true, type 3
        // gives 1 and type 1 gives 0.
        return !in.R() && !in.E() && (!in.O() || in.T() == 3) ? 1 : 0;
    case EnableRule::FindFeatures:
        // The cheap checks come first and the part wrapper is built only once the active document
        // is known to be a part.
        if (in.S() || in.E() || in.R() || in.O() || in.T() != 1)
            return 0;
        return in.Part()->HasBodyFeature();
    case EnableRule::Simplify: {
        if (in.S() || in.E() || in.R() || in.O())
            return 0;
        // Parts and assemblies each have their own test; another type falls through to 0.
        const long type = in.T();
        if (type == 1)
            return in.Part()->HasUnsuppressedBodyFeature();
        if (type == 2)
            return in.Assembly()->HasBodyFeatures(nullptr) ? 1 : 0;
        return 0;
    }
    case EnableRule::FeaturePaint:
        if (in.E() || in.R() || in.O() || in.T() != 1)
            return 0;
        return in.Part()->GetEntityArrayCount() > 0 ? 1 : 0;
    case EnableRule::PowerSelect: {
        if (in.E() || app->IsActiveDocFlagged() || in.R() || in.O() || in.T() != 1)
            return 0;
        // One wrapper serves both questions, since each call of Part() fetches the active document
        // again and builds a new one.
        std::unique_ptr<CKvPartDoc> part = in.Part();
        // Either count is enough: no entities and two sheet bodies give 1, while none of either
        // gives 0.
        return part->GetEntityArrayCount() != 0 || part->GetSheetBodyCount() != 0 ? 1 : 0;
    }
    case EnableRule::GeometryAnalysis:
        // A loaded library is asked before any document test, so its 0 greys the command even
        // where the rule below would give 1.
        if (int answer = LibraryAnswer(dnModShapeAudit, "UpdateButtonState"); answer >= 0)
            return answer;
        return in.T() == 1 && !in.E() && !in.R() && !in.O() && !in.Part()->IsEmpty() ? 1 : 0;
    case EnableRule::ThicknessAnalysis:
        if (int answer = LibraryAnswer(dnModWallGauge, "UpdateButtonState"); answer >= 0)
            return answer;
        return in.T() == 1 && !in.E() && !in.R() && !in.O() && in.Part()->GetEntityArrayCount() > 0 ? 1 : 0;
    case EnableRule::FindReplaceAnnotation: {
        if (int answer = LibraryAnswer(dnModNoteReplace, "UpdateButtonState"); answer >= 0)
            return answer;
        const long type = in.T();
        // Keeps types 1 to 3 only. As in the comparison rule, O() does not rule out a drawing:
        // type 3 with O() true goes on to the view test, type 2 with O() true stops here.
        if (in.E() || in.R() || (in.O() && type != 3) || type < 1 || type > 3)
            return 0;
        if (type == 3)
            return in.DrawingHasView() ? 1 : 0;
        if (type == 1)
            return in.PartHasView() ? 1 : 0;
        // Only an assembly gets this far, as types 3 and 1 have returned above.
        return in.Assembly()->HasDocumentObject(true) ? 1 : 0;
    }
    case EnableRule::SymmetryCheck: {
        // The export names differ between libraries: this one and the bend library do not use
        // "UpdateButtonState". A name that does not match the export gives -1 and silently brings
        // back the rule below.
        if (int answer = LibraryAnswer(dnModMirrorAudit, "OnUpdateMirrorAudit"); answer >= 0)
            return answer;
        if (in.E() || in.R() || in.O() || in.HiddenAssembly())
            return 0;
        const long type = in.T();
        return (type == 1 && in.Part()->GetEntityArrayCount() > 0) ||
                       (type == 2 && in.Assembly()->HasComponentBodies())
                   ? 1
                   : 0;
    }
    case EnableRule::BendSequence: {
        if (int answer = LibraryAnswer(dnModBendOrder, "OnUpdateBendSequence"); answer >= 0)
            return answer;
        const long type = in.T();
        return !in.E() && !in.R() && !in.O() && (type == 1 || type == 2) ? 1 : 0;
    }
    }
    // Each case above returns, so this is reached only by a value outside the enumerators.
    return 0;
}

void OnCompDocs(int module) {
    dnldrApp* app = StartedApp();
    if (!app)
        return;
    CWaitCursor wait;
    // Does nothing when the library is not listed. Otherwise it also leaves the list, so the next
    // RunLibraryCommand for it loads it and calls its start-up export again.
    UnloadToolLibrary(dnModWallGauge);
    app->CreateTaskPaneView(TabPath(kTabCompareDocs), dnLoadToolText(IDS_TITLE_COMPARE_DOCUMENTS),
                            CString(kProgIdCompareDocs), module, kStartNormal, true);
}

void OnSimplifyMode(int mode) {
    // `mode` takes the place that kStartNormal has in the other pane commands and is passed on
    // unchecked; the title is left empty.
    if (dnldrApp* app = StartedApp())
        app->CreateTaskPaneView(TabPath(kTabSimplify), CString(), CString(kProgIdSimplify), dnModSimplifyCtl,
                                mode, false);
}

void OnFeaturePaint() {
    if (dnldrApp* app = StartedApp())
        app->CreateTaskPaneView(TabPath(kTabFeaturePaint), dnLoadToolText(IDS_TITLE_FEATURE_PAINT),
                                CString(kProgIdFeaturePaint), dnModFeatureBrushCtl, kStartNormal, false);
}

void OnPowerSelect() {
    if (dnldrApp* app = StartedApp())
        app->CreateTaskPaneView(TabPath(kTabPowerSelect), dnLoadToolText(IDS_TITLE_POWER_SELECT),
                                CString(kProgIdPowerSelect), dnModFilterPickCtl, kStartNormal, false);
}

void OnFeatureCompare() {
    if (dnldrApp* app = StartedApp())
        app->CreateTaskPaneView(TabPath(kTabFeatureCompare), dnLoadToolText(IDS_TITLE_FEATURE_COMPARE),
                                CString(kProgIdFeatureCompare), dnModFeatureCompareCtl, kStartNormal, true);
}

void OnGeometryCompare() {
    if (dnldrApp* app = StartedApp())
        app->CreateTaskPaneView(TabPath(kTabGeometryCompare), dnLoadToolText(IDS_TITLE_GEOMETRY_COMPARE),
                                CString(kProgIdGeometryCompare), dnModShapeDiffCtl, kStartNormal, true);
}

void RunLibraryCommand(int module) {
    if (!StartedApp())
        return;
    // The name is settled before anything is loaded, so a module without a command here returns
    // with no library touched.
    const char* exportName = nullptr;
    switch (module) {
    case dnModShapeAudit:
        exportName = "g_OnGeomCheck";
        break;
    case dnModWallGauge:
        exportName = "g_OnThickCheck";
        break;
    case dnModNoteReplace:
        exportName = "g_OnFRAnnot";
        break;
    case dnModMirrorAudit:
        exportName = "OnMirrorAudit";
        break;
    case dnModBendOrder:
        exportName = "OnBendSequence";
        break;
    default:
        return;
    }
    // The bend library is loaded by the host as an add-in, the others directly.
    // ReleaseToolLibraries makes the same split, so a module moved from one way to the other must
    // be moved there too.
    if (module == dnModBendOrder)
        LoadLibraryThroughHost(module);
    else
        LoadToolLibrary(module);
    // The load result is not needed: whether the library was just loaded or was there already, the
    // lookup finds it, and a failed load leaves `library` null so that no command is called.
    HMODULE library = FindLoadedModule(module);
    if (auto command = library ? reinterpret_cast<Command>(GetProcAddress(library, exportName)) : nullptr)
        command();
}

bool StartReportManager() {
    dnldrApp* app = StartedApp();
    if (!app)
        return false;
    const CString program = app->GetLoaderFolder() + kReportManager;
    // The locator answers a plain folder name only, so the language can never become a path or
    // an option; a program path with a quote could not be passed as one argument.
    const CString language = CKvResourceLocator(app).GetHostLanguage();
    if (program.Find(L'"') >= 0)
        return false;
    // The quotes keep a program path with spaces together as the first argument, and the language
    // follows as the second.
    CString commandLine = L"\"" + program + L"\" " + language;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so it gets the buffer of a local, modifiable
    // string. The program is also passed by its path, which avoids a search for it.
    if (!CreateProcessW(program.GetString(), commandLine.GetBuffer(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return false;
    // Closing the handles does not end the program; it only gives up this process's hold on it.
    // True therefore means that the program was created, not that it finished or succeeded.
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return true;
}

CString HelpFileContext() {
    // The folder follows the host's language and the file name comes from the tool's text
    // resources, so both must exist for each language offered.
    dnldrApp* app = GetLoaderApp();
    return CKvResourceLocator(app).GetLanguageFolder() + dnLoadToolText(IDS_HELP_FILE_CONTEXT);
}

CString HelpFileApplication() {
    dnldrApp* app = GetLoaderApp();
    return CKvResourceLocator(app).GetLanguageFolder() + dnLoadToolText(IDS_HELP_FILE_APP);
}

void ShowHelpTopic(unsigned topic) {
    // This check comes before HelpFileContext(), which hands the loader's application to the
    // locator without testing it.
    if (!StartedApp())
        return;
    GetHelpInstance()->ShowHtmlHelpTopic(0, HelpFileContext(), topic);
}

void ShowApplicationHelp() {
    dnldrApp* app = StartedApp();
    if (!app || !app->GetHostApp())
        return;
    // The string stays ours across the call, so it is freed here once the host has returned.
    BSTR path = SysAllocString(HelpFileApplication().GetString());
    app->GetHostApp()->ShowHelp(path, kHelpTopicApplication);
    SysFreeString(path);
}

void ShowContentsHelp() {
    if (!StartedApp())
        return;
    GetHelpInstance()->ShowContextHelp(kHelpTopicContents, HelpFileContext(), kHtmlHelpContextCommand);
}

namespace {

/// The About box of the suite.
class dnKvUtilsAbout : public CDialog {
public:
    dnKvUtilsAbout() : CDialog(IDD_ABOUT) {}
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        return TRUE;
    }

    CString m_text;
};

} // namespace

void ShowAbout() {
    if (!StartedApp())
        return;
    // Declared before the dialog and so destroyed after it: the loader covers the dialog's whole
    // life, including DoModal().
    dnResLoader resources;
    dnKvUtilsAbout about;
    about.DoModal();
}

} // namespace dnldr

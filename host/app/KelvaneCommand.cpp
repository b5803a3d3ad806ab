#include "host/app/KelvaneCommand.h"

#include "host/HostVersion.h"
#include "host/api/IConfiguration.h"
#include "host/api/IFeature.h"
#include "host/model/Application.h"
#include "host/model/Document.h"
#include "host/model/VariantArrays.h"
#include "host/ui/TaskPaneView.h"
#include "host/ui/macro/MacroRunner.h"
#include "platform/base/Format.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Guid.h"
#include "platform/com/RunningObjects.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

namespace kv::host {

namespace {

constexpr const wchar_t* kProgId = L"Kelvane.Application";
const std::string kHelp = "--help";

const char* kUsageText =
    "usage: kelvane [--journal FILE] [--click ITEM]... [--language NAME] [--ui-script FILE] "
    "[--open-reports] [--quiet]\n"
    "               VERB\n"
    "       kelvane info FILE...          print each document's kind, configurations, features, "
    "properties, bodies, components, annotations and sheets\n"
    "       kelvane run MACRO             run a macro against the application\n"
    "       kelvane register MODULE       run the module's own DllRegisterServer\n"
    "       kelvane unregister MODULE     run the module's own DllUnregisterServer\n"
    "       kelvane --version\n"
    "       kelvane -h, --help            print this text\n"
    "  --journal FILE    write the session's macro journal to FILE at exit\n"
    "  --click ITEM      click the add-in command ITEM once the add-ins have started\n"
    "  --language NAME   the host's language (a plain folder name below lang/; default english)\n"
    "  --ui-script FILE  answer the session's message boxes, dialogs and pages from a UI-driver "
    "script\n"
    "  --open-reports    open the reports the session shows with the desktop's handler (xdg-open)\n"
    "  --quiet           show no progress of long work (a step running over 2 s) on standard error\n"
    "Ctrl-C stops the tool's work as its Cancel does and ends the macro before its next line; a "
    "second Ctrl-C ends the program at once.\n"
    "environment:\n"
    "  KV_UI_LOG         the UI log of every message box, dialog and picker: a FILE, \"-\" for "
    "standard error, or \"off\"; without a UI script each message box's line goes to standard error "
    "unless it is \"off\"\n"
    "exit codes:\n"
    "  0 done; 2 wrong usage; 3 a file or module could not be opened; 4 the macro failed; 5 a "
    "--click command failed or a UI-script entry could not be played; 6 the journal could not be "
    "written; 130 stopped with Ctrl-C\n";

std::string Utf8(const std::wstring& text) {
    return kv::ToUtf8(text);
}

/// Takes a BSTR out-parameter's text and frees it.
std::string Take(BSTR text) {
    std::string copy = text ? Utf8(text) : std::string();
    SysFreeString(text);
    return copy;
}

std::vector<std::wstring> Texts(VARIANT& value) {
    std::vector<std::wstring> texts;
    if (value.vt != VT_EMPTY)
        VariantToTexts(value, &texts);
    VariantClear(&value);
    return texts;
}

const char* KindText(LONG type) {
    switch (type) {
    case 1:
        return "part";
    case 2:
        return "assembly";
    case 3:
        return "drawing";
    default:
        return "unknown";
    }
}

} // namespace

DWORD PublishApplication(IKelvane* application) {
    std::wstring clsid(39, L'\0');
    StringFromGUID2(CLSID_KelvaneApplication, clsid.data(), int(clsid.size()));
    clsid.resize(38);
    HKEY key = nullptr;
    std::wstring path = std::wstring(kProgId) + L"\\CLSID";
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
        RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(clsid.c_str()),
                       DWORD((clsid.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(key);
    }
    DWORD registration = 0;
    RegisterActiveObject(application, CLSID_KelvaneApplication, ACTIVEOBJECT_WEAK, &registration);
    return registration;
}

namespace {

void PrintFeatures(IFeature* first, bool sub, int depth, std::ostream& out) {
    kv::ComPtr<IFeature> feature(first);
    while (feature) {
        BSTR name = nullptr, type = nullptr;
        VARIANT_BOOL suppressed = 0;
        feature->get_Name(&name);
        feature->GetTypeName(&type);
        feature->IsSuppressed(&suppressed);
        out << std::string(std::size_t(2 * depth), ' ') << Take(name) << " [" << Take(type) << "]"
            << (suppressed ? " (suppressed)" : "") << "\n";
        kv::ComPtr<IFeature> child;
        feature->GetFirstSubFeature(child.ReleaseAndGetAddressOf());
        if (child)
            PrintFeatures(child.Get(), true, depth + 1, out);
        kv::ComPtr<IFeature> next;
        if (sub)
            feature->GetNextSubFeature(next.ReleaseAndGetAddressOf());
        else
            feature->GetNextFeature(next.ReleaseAndGetAddressOf());
        feature = next;
    }
}

void PrintProperties(IModelDoc2* document, const std::wstring& configuration, const std::string& indent,
                     std::ostream& out) {
    VARIANT names;
    VariantInit(&names);
    document->GetCustomPropertyNames(_bstr_t(configuration.c_str()), &names);
    for (const std::wstring& name : Texts(names)) {
        BSTR value = nullptr;
        document->GetCustomPropertyValue(_bstr_t(configuration.c_str()), _bstr_t(name.c_str()), &value);
        out << indent << Utf8(name) << " = " << Take(value) << "\n";
    }
}

const char* BodyKindText(LONG type) {
    switch (type) {
    case kBodySolid:
        return "solid";
    case kBodySheet:
        return "sheet";
    case kBodyWire:
        return "wire";
    default:
        return "general";
    }
}

void PrintBodies(IModelDoc2* document, std::ostream& out) {
    auto* model = dynamic_cast<Document*>(document);
    if (!model || model->Kind() != DocumentKind::Part)
        return;
    std::vector<IBody2*> bodies = model->Bodies();
    out << "  bodies:" << (bodies.empty() ? " none" : "") << "\n";
    for (IBody2* body : bodies) {
        BSTR name = nullptr;
        LONG type = -1, faces = 0, edges = 0;
        double mass[12] = {};
        body->get_Name(&name);
        body->GetType(&type);
        body->GetFaceCount(&faces);
        body->GetEdgeCount(&edges);
        body->IGetMassProperties(1.0, mass);
        out << "    " << Take(name) << ": " << BodyKindText(type) << ", " << faces << " faces, " << edges
            << " edges, volume " << kv::Format("%.9f", mass[3]) << " m^3\n";
    }
}

const char* AnnotationKindText(LONG type) {
    switch (type) {
    case 2:
        return "datum feature";
    case 3:
        return "datum target";
    case 4:
        return "dimension";
    case 5:
        return "tolerance frame";
    case 6:
        return "note";
    case 7:
        return "surface finish";
    case 8:
        return "weld symbol";
    default:
        return "annotation";
    }
}

std::string Quoted(const std::wstring& text) {
    return "\"" + Utf8(text) + "\"";
}

/// One line per annotation: where it lies, its kind and name, whether it is hidden, and its texts
/// (a note's formatted text when it has one; the numbered texts of the other kinds).
void PrintAnnotationList(const std::string& where, const std::vector<NoteData>& annotations,
                         std::ostream& out) {
    for (const NoteData& note : annotations) {
        std::string kind = note.type == 6 && note.balloon ? "balloon" : AnnotationKindText(note.type);
        if (note.type == 4 && note.holeCallout)
            kind = "hole callout";
        out << "    " << where << ": " << kind << " " << Utf8(note.name);
        if (!note.dimension.empty())
            out << " (" << Utf8(note.dimension) << ")";
        out << (note.hidden ? " (hidden)" : "") << ":";
        if (note.type == 6 || note.type == 2)
            out << " " << Quoted(note.formatted.empty() ? note.text : note.formatted);
        for (std::size_t i = 0; i < note.texts.size(); ++i)
            out << (i ? ", " : " ") << Quoted(note.texts[i]);
        out << "\n";
    }
}

void PrintFeatureAnnotations(const std::vector<FeatureData>& features, std::ostream& out) {
    for (const FeatureData& feature : features) {
        PrintAnnotationList(Utf8(feature.name), feature.notes, out);
        PrintAnnotationList(Utf8(feature.name), feature.dimensions, out);
        PrintFeatureAnnotations(feature.children, out);
    }
}

void PrintAnnotations(IModelDoc2* document, std::ostream& out) {
    auto* model = dynamic_cast<Document*>(document);
    if (!model)
        return;
    const DocumentData data = model->Data();
    std::ostringstream lines;
    PrintFeatureAnnotations(data.features, lines);
    for (const SheetData& sheet : data.sheets) {
        PrintAnnotationList(Utf8(sheet.name), sheet.annotations, lines);
        for (const DrawingViewData& view : sheet.views)
            PrintAnnotationList(Utf8(sheet.name) + "/" + Utf8(view.name), view.annotations, lines);
    }
    for (const TableData& table : data.tables) {
        lines << "    " << (table.sheet.empty() ? std::string("document") : Utf8(table.sheet)) << ": table "
              << Utf8(table.name) << ":";
        for (std::size_t row = 0; row < table.cells.size(); ++row) {
            lines << (row ? " /" : "");
            for (std::size_t column = 0; column < table.cells[row].size(); ++column)
                lines << (column ? ", " : " ") << Quoted(table.cells[row][column]);
        }
        lines << "\n";
    }
    for (const NoteGroupData& group : data.noteGroups)
        for (std::size_t i = 0; i < group.instances.size(); ++i)
            PrintAnnotationList("note group " + Utf8(group.name) + " #" + std::to_string(i + 1),
                                group.instances[i], lines);
    if (!lines.str().empty())
        out << "  annotations:\n" << lines.str();
}

/// An assembly's top-level components: name, the model file and the configuration it shows.
void PrintComponents(IModelDoc2* document, std::ostream& out) {
    auto* model = dynamic_cast<Document*>(document);
    if (!model || model->Kind() != DocumentKind::Assembly)
        return;
    const DocumentData data = model->Data();
    out << "  components:" << (data.components.empty() ? " none" : "") << "\n";
    for (const ComponentData& component : data.components)
        out << "    " << Utf8(component.name) << ": " << Utf8(component.modelPath) << ", configuration "
            << (component.configuration.empty() ? std::string("(the model's active one)")
                                                : Utf8(component.configuration))
            << (component.hidden ? " (hidden)" : "") << "\n";
}

/// A drawing's sheets and each sheet's model views: name, configuration shown and scale.
void PrintSheets(IModelDoc2* document, std::ostream& out) {
    auto* model = dynamic_cast<Document*>(document);
    if (!model || model->Kind() != DocumentKind::Drawing)
        return;
    const DocumentData data = model->Data();
    out << "  sheets:" << (data.sheets.empty() ? " none" : "") << "\n";
    for (const SheetData& sheet : data.sheets) {
        out << "    " << Utf8(sheet.name) << ": " << kv::Format("%g", sheet.width * 1000) << " x "
            << kv::Format("%g", sheet.height * 1000) << " mm, " << sheet.views.size() << " views\n";
        for (const DrawingViewData& view : sheet.views)
            out << "      " << Utf8(view.name) << ": configuration " << Utf8(view.configuration) << ", scale "
                << kv::Format("%g", view.scale) << "\n";
    }
}

void PrintDocument(IModelDoc2* document, std::ostream& out) {
    LONG type = 0;
    BSTR title = nullptr, path = nullptr;
    document->GetType(&type);
    document->GetTitle(&title);
    document->GetPathName(&path);
    out << Take(title) << "\n  kind: " << KindText(type) << "\n  path: " << Take(path) << "\n";

    VARIANT names;
    VariantInit(&names);
    document->GetConfigurationNames(&names);
    std::vector<std::wstring> configurations = Texts(names);
    kv::ComPtr<IConfiguration> active;
    document->GetActiveConfiguration(active.ReleaseAndGetAddressOf());
    BSTR activeName = nullptr;
    if (active)
        active->get_Name(&activeName);
    std::string activeText = Take(activeName);
    out << "  configurations:" << (configurations.empty() ? " none" : "") << "\n";
    for (const std::wstring& configuration : configurations) {
        out << "    " << Utf8(configuration) << (Utf8(configuration) == activeText ? " (active)" : "")
            << "\n";
        PrintProperties(document, configuration, "      ", out);
    }

    out << "  features:\n";
    kv::ComPtr<IFeature> first;
    document->FirstFeature(first.ReleaseAndGetAddressOf());
    PrintFeatures(first.Get(), false, 2, out);

    out << "  properties:\n";
    PrintProperties(document, L"", "    ", out);
    PrintBodies(document, out);
    PrintComponents(document, out);
    PrintAnnotations(document, out);
    PrintSheets(document, out);
}

int Info(Application* application, const std::vector<std::string>& files, std::ostream& out,
         std::ostream& error) {
    int result = exit_code::kOk;
    for (const std::string& file : files) {
        kv::ui::Step step(L"info " + kv::FromUtf8(file));
        LONG errors = -1, warnings = -1;
        kv::ComPtr<IModelDoc2> document;
        application->OpenDocument(_bstr_t(kv::FromUtf8(file).c_str()), 0, 1, _bstr_t(L""), &errors, &warnings,
                                  document.ReleaseAndGetAddressOf());
        if (!document) {
            error << "kelvane: cannot open " << file << ": " << Utf8(application->LastOpenError())
                  << " (error 0x" << std::hex << errors << std::dec << ")\n";
            result = exit_code::kOpenFailed;
            continue;
        }
        PrintDocument(document.Get(), out);
        BSTR path = nullptr;
        document->GetPathName(&path);
        application->CloseDocument(path);
        SysFreeString(path);
    }
    return result;
}

/// Plays `macro`. A page or task pane a statement opened is the user's when the statement returns,
/// as both are modeless: it plays before the next statement; those still open at the end play
/// before the session exits, and the task panes still open then close, as the user closes them
/// when the work is done, so that what their tools record on closing reaches the journal.
/// Plays `macro`; `started` tells whether any of it ran (false for a missing file or a syntax error).
int Run(Application* application, const std::string& macro, std::ostream& out, std::ostream& error,
        bool& started) {
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(macro, failed);
    application->SetRunningMacro(failed ? std::wstring()
                                        : kv::FromUtf8(absolute.lexically_normal().string()));
    MacroResult played = RunMacroFile(kv::FromUtf8(macro), application, &out, &PlayOpenWindows);
    application->SetRunningMacro(L"");
    started = played.started;
    PlayOpenWindows();
    TaskPaneView::CloseOpenPanes();
    // A statement the stop made fail is still the user's stop, whatever the failure says.
    if (kv::ui::StopRequested()) {
        error << "kelvane: " << macro << ":" << played.line << ": " << kStoppedByUser << "\n";
        return exit_code::kInterrupted;
    }
    if (played.ok)
        return exit_code::kOk;
    error << "kelvane: " << macro;
    if (played.line > 0)
        error << ":" << played.line;
    error << ": " << played.message << "\n";
    return exit_code::kMacroFailed;
}

/// What the command line asks besides its verb.
struct Options {
    std::string journal;
    std::vector<std::string> clicks;
    std::optional<std::string> language;
    std::string uiScript;
    bool openReports = false;
    bool quiet = false;
    std::vector<std::string> verb;
};

bool IsOption(const std::string& argument) {
    return argument == "--journal" || argument == "--click" || argument == "--language" ||
           argument == "--ui-script";
}

/// Splits the options from the verb; false, with `problem` saying why, when an option lacks its
/// value or is unknown. Options may also follow the verb "run" before its macro.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options, std::string& problem) {
    for (size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at] == "-h" ? kHelp : arguments[at];
        if (argument == "--open-reports") {
            options.openReports = true;
            continue;
        }
        if (argument == "--quiet") {
            options.quiet = true;
            continue;
        }
        if (!IsOption(argument)) {
            if (argument.size() > 1 && argument.front() == '-' && argument != "--version" &&
                argument != "--help" && (options.verb.empty() || options.verb.front() == "run")) {
                problem = "unknown option " + argument;
                return false;
            }
            options.verb.push_back(argument);
            // Only "run" takes options between the verb and its operand.
            if (options.verb.size() == 1 && argument != "run") {
                options.verb.insert(options.verb.end(),
                                    arguments.begin() + static_cast<std::ptrdiff_t>(at + 1), arguments.end());
                return true;
            }
            continue;
        }
        if (at + 1 >= arguments.size()) {
            problem = argument + " needs a value";
            return false;
        }
        const std::string& value = arguments[++at];
        if (argument == "--journal")
            options.journal = value;
        else if (argument == "--click")
            options.clicks.push_back(value);
        else if (argument == "--language")
            options.language = value;
        else
            options.uiScript = value;
    }
    return true;
}

/// Loads `module` through the platform's module loader and runs its own `export`
/// (DllRegisterServer or DllUnregisterServer): 0 when it answers S_OK, 3 otherwise.
int RunRegistration(const std::string& module, const char* exportName, std::ostream& error) {
    std::error_code failed;
    std::filesystem::path absolute = std::filesystem::absolute(module, failed);
    std::wstring path = kv::FromUtf8(failed ? module : absolute.lexically_normal().string());
    HMODULE library = LoadLibraryW(path.c_str());
    if (!library) {
        error << "kelvane: cannot load " << module << "\n";
        return exit_code::kOpenFailed;
    }
    using Registration = HRESULT (*)();
    auto function = reinterpret_cast<Registration>(GetProcAddress(library, exportName));
    HRESULT hr = function ? function() : E_FAIL;
    FreeLibrary(library);
    if (hr == S_OK)
        return exit_code::kOk;
    if (function)
        error << "kelvane: " << exportName << " of " << module << " failed ("
              << kv::Format("0x%08X", unsigned(hr)) << ")\n";
    else
        error << "kelvane: " << module << " has no " << exportName << "\n";
    return exit_code::kOpenFailed;
}

int Played(const Options& options, std::ostream& out, std::ostream& error);

/// One session of the application: published, its registered add-ins started, the verb run, then
/// the application exited (which shuts the add-ins down) and the journal written; a UI script
/// that could not be played whole fails the session.
int Session(const Options& options, std::ostream& out, std::ostream& error) {
    kv::ui::ClearStopRequest();
    kv::ui::InstallInterruptHandler();
    // What a user at the terminal would have seen of the session's boxes and long work.
    kv::ui::SetMessageBoxesToStderr(options.uiScript.empty());
    kv::ui::SetProgressQuiet(options.quiet);
    const size_t uiErrorsBefore = kv::ui::Errors().size();
    const int result = Played(options, out, error);
    kv::ui::SetMessageBoxesToStderr(false);
    kv::ui::SetProgressQuiet(false);
    // The script's unused entries are reported when it is uninstalled, inside Played.
    const std::vector<std::wstring> uiErrors = kv::ui::Errors();
    if (!options.uiScript.empty() && uiErrors.size() > uiErrorsBefore && result == exit_code::kOk) {
        error << "kelvane: the UI script " << options.uiScript
              << " could not be played: " << Utf8(uiErrors[uiErrorsBefore]) << "\n";
        return exit_code::kUiScriptFailed;
    }
    return result;
}

int Played(const Options& options, std::ostream& out, std::ostream& error) {
    std::unique_ptr<kv::ui::ScopedScript> script;
    if (!options.uiScript.empty()) {
        kv::ui::Script loaded;
        std::wstring problem;
        if (!kv::ui::LoadScriptFile(kv::FromUtf8(options.uiScript), loaded, &problem)) {
            error << "kelvane: " << Utf8(problem) << "\n";
            return exit_code::kUsage;
        }
        script = std::make_unique<kv::ui::ScopedScript>(std::move(loaded));
    }
    // Reports shown during the session are only recorded unless the user asks for them.
    kv::ui::SetOpenShell(options.openReports);
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    if (options.language)
        application->SetLanguage(kv::FromUtf8(*options.language));
    DWORD registration = PublishApplication(application.Get());
    AddIns& addIns = application->AddInHost();
    for (const std::wstring& problem : addIns.LoadRegistered())
        error << "kelvane: " << Utf8(problem) << "\n";

    int result = exit_code::kOk;
    for (const std::string& item : options.clicks) {
        HRESULT hr = S_OK;
        {
            kv::ui::Step step(L"command " + kv::FromUtf8(item));
            hr = addIns.ClickItem(kv::FromUtf8(item));
        }
        // The user works on the pages the command opened before the next command.
        PlayOpenWindows();
        if (hr == S_OK)
            continue;
        error << "kelvane: command \"" << item << "\" "
              << (hr == E_INVALIDARG ? "does not exist"
                  : hr == S_FALSE    ? "is disabled"
                                     : "failed")
              << "\n";
        result = exit_code::kCommandFailed;
    }
    if (result == exit_code::kOk && kv::ui::StopRequested()) {
        error << "kelvane: " << kStoppedByUser << "\n";
        result = exit_code::kInterrupted;
    }
    const std::string& verb = options.verb.front();
    // A session whose macro never started (missing, unreadable or not valid) leaves the journal
    // file as it was: there is nothing to record, and an earlier journal is worth keeping.
    bool started = true;
    if (result == exit_code::kOk) {
        if (verb == "info")
            result = Info(application.Get(), {options.verb.begin() + 1, options.verb.end()}, out, error);
        else
            result = Run(application.Get(), options.verb[1], out, error, started);
    }
    bool recorded = started || !options.clicks.empty();

    application->ExitApp();
    RevokeActiveObject(registration, nullptr);
    if (!options.journal.empty() && recorded &&
        !application->MacroJournal().Save(kv::FromUtf8(options.journal))) {
        error << "kelvane: cannot write the journal " << options.journal;
        if (!kv::fs::IsReplaceableTarget(options.journal))
            error << ": it " << Utf8(kv::fs::kNotRegularFileText);
        error << "\n";
        if (result == exit_code::kOk)
            result = exit_code::kJournalFailed;
    }
    return result;
}

} // namespace

namespace {

/// Whether `language` is one the installation has: "english", the default, or a folder below
/// `lang/` in the installation folder.
bool IsInstalledLanguage(const std::string& language) {
    if (language == "english")
        return true;
    std::error_code failed;
    const std::filesystem::path folder =
        std::filesystem::path(kv::ToUtf8(kv::InstallationFolder())) / "lang" / language;
    return std::filesystem::is_directory(folder, failed);
}

/// What is wrong with a verb and its operands; "" when they fit.
std::string VerbProblem(const std::vector<std::string>& verb) {
    const std::string& name = verb.front();
    if (name == "info")
        return verb.size() > 1 ? "" : "info needs at least one FILE";
    if (name == "run")
        return verb.size() == 2 ? "" : verb.size() < 2 ? "run needs a MACRO" : "run takes one MACRO";
    if (name == "register" || name == "unregister")
        return verb.size() == 2  ? ""
               : verb.size() < 2 ? name + " needs a MODULE"
                                 : name + " takes one MODULE";
    if (name == "--version" || name == "--help")
        return verb.size() == 1 ? "" : name + " takes nothing else";
    return "unknown verb \"" + name + "\"";
}

int Usage(const std::string& problem, std::ostream& error) {
    error << "kelvane: " << problem << "\n" << kUsageText;
    return exit_code::kUsage;
}

} // namespace

int RunKelvane(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& error) {
    Options options;
    std::string problem;
    if (!ParseOptions(arguments, options, problem))
        return Usage(problem, error);
    if (options.verb.empty())
        return Usage("no verb given", error);
    problem = VerbProblem(options.verb);
    if (!problem.empty())
        return Usage(problem, error);
    const std::string& verb = options.verb.front();
    const bool sessionOptions = !options.clicks.empty() || !options.journal.empty() ||
                                !options.uiScript.empty() || options.language.has_value();
    if (verb == "--help" || verb == "--version") {
        if (sessionOptions)
            return Usage(verb + " takes no options", error);
        if (verb == "--help")
            out << kUsageText;
        else
            out << Utf8(ProductName()) << " " << Utf8(RevisionNumber()) << "\n";
        return exit_code::kOk;
    }
    if (options.language && !kv::fs::IsPlainName(kv::FromUtf8(*options.language))) {
        error << "kelvane: the language must be a plain folder name: \"" << *options.language << "\"\n";
        return exit_code::kUsage;
    }
    if (options.language && !IsInstalledLanguage(*options.language))
        return Usage("unknown language \"" + *options.language + "\" (no folder lang/" + *options.language +
                         " in " + kv::ToUtf8(kv::InstallationFolder()) + ")",
                     error);
    if (verb == "register" || verb == "unregister") {
        if (sessionOptions)
            return Usage(verb + " takes no options", error);
        return RunRegistration(options.verb[1],
                               verb == "register" ? "DllRegisterServer" : "DllUnregisterServer", error);
    }
    return Session(options, out, error);
}

} // namespace kv::host

#include "host/app/KelvaneCommand.h"

#include "host/HostVersion.h"
#include "host/api/IConfiguration.h"
#include "host/api/IFeature.h"
#include "host/model/Application.h"
#include "host/model/Document.h"
#include "host/model/VariantArrays.h"
#include "host/ui/macro/MacroRunner.h"
#include "host/ui/pages/PropertyManagerPage.h"
#include "platform/base/Format.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Guid.h"
#include "platform/com/RunningObjects.h"
#include "platform/win32/Registry.h"

namespace kv::host {

namespace {

constexpr const wchar_t* kProgId = L"Kelvane.Application";

const char* kUsageText = "usage: kelvane [--journal FILE] [--click ITEM]... VERB\n"
                         "       kelvane info FILE...   print each document's kind, configurations, "
                         "features, properties and bodies\n"
                         "       kelvane run MACRO      run a macro against the application\n"
                         "       kelvane --version\n"
                         "  --journal FILE  write the session's macro journal to FILE at exit\n"
                         "  --click ITEM    click the add-in command ITEM once the add-ins have started\n";

std::string Utf8(const std::wstring& text) {
    return kv::ToUtf8(text);
}

/// Takes a BSTR out-parameter's text and frees it.
std::string Take(BSTR text) {
    std::string copy = text ? Utf8(text) : std::string();
    SysFreeString(text);
    return copy;
}

/// A BSTR argument that frees itself.
class Text {
public:
    explicit Text(const std::wstring& text) : value_(SysAllocString(text.c_str())) {}
    ~Text() { SysFreeString(value_); }
    operator BSTR() const { return value_; }

private:
    BSTR value_;
};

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
    document->GetCustomPropertyNames(Text(configuration), &names);
    for (const std::wstring& name : Texts(names)) {
        BSTR value = nullptr;
        document->GetCustomPropertyValue(Text(configuration), Text(name), &value);
        out << indent << Utf8(name) << " = " << Take(value) << "\n";
    }
}

const char* BodyKindText(LONG type) {
    switch (type) {
    case 0:
        return "solid";
    case 1:
        return "sheet";
    case 2:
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
}

int Info(Application* application, const std::vector<std::string>& files, std::ostream& out,
         std::ostream& error) {
    int result = exit_code::kOk;
    for (const std::string& file : files) {
        LONG errors = -1, warnings = -1;
        kv::ComPtr<IModelDoc2> document;
        application->OpenDocument(Text(kv::FromUtf8(file)), 0, 1, Text(L""), &errors, &warnings,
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

int Run(Application* application, const std::string& macro, std::ostream& error) {
    MacroResult played = RunMacroFile(kv::FromUtf8(macro), application);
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
    std::vector<std::string> verb;
};

/// Splits the options from the verb; false when an option lacks its value.
bool ParseOptions(const std::vector<std::string>& arguments, Options& options) {
    size_t at = 0;
    for (; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (argument != "--journal" && argument != "--click")
            break;
        if (at + 1 >= arguments.size())
            return false;
        if (argument == "--journal")
            options.journal = arguments[++at];
        else
            options.clicks.push_back(arguments[++at]);
    }
    options.verb.assign(arguments.begin() + static_cast<std::ptrdiff_t>(at), arguments.end());
    return true;
}

/// One session of the application: published, its registered add-ins started, the verb run, then
/// the application exited (which shuts the add-ins down) and the journal written.
int Session(const Options& options, std::ostream& out, std::ostream& error) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    DWORD registration = PublishApplication(application.Get());
    AddIns& addIns = application->AddInHost();
    for (const std::wstring& problem : addIns.LoadRegistered())
        error << "kelvane: " << Utf8(problem) << "\n";

    int result = exit_code::kOk;
    for (const std::string& item : options.clicks) {
        HRESULT hr = addIns.ClickItem(kv::FromUtf8(item));
        // The user works on the pages the command opened before the next command.
        PropertyManagerPage::PlayOpenPages();
        if (hr == S_OK)
            continue;
        error << "kelvane: command \"" << item << "\" "
              << (hr == E_INVALIDARG ? "does not exist"
                  : hr == S_FALSE    ? "is disabled"
                                     : "failed")
              << "\n";
        result = exit_code::kCommandFailed;
    }
    const std::string& verb = options.verb.front();
    if (result == exit_code::kOk) {
        if (verb == "info")
            result = Info(application.Get(), {options.verb.begin() + 1, options.verb.end()}, out, error);
        else
            result = Run(application.Get(), options.verb[1], error);
    }

    application->ExitApp();
    RevokeActiveObject(registration, nullptr);
    if (!options.journal.empty() && !application->MacroJournal().Save(kv::FromUtf8(options.journal))) {
        error << "kelvane: cannot write the journal " << options.journal << "\n";
        if (result == exit_code::kOk)
            result = exit_code::kJournalFailed;
    }
    return result;
}

} // namespace

int RunKelvane(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& error) {
    Options options;
    if (!ParseOptions(arguments, options) || options.verb.empty()) {
        error << kUsageText;
        return exit_code::kUsage;
    }
    const std::string& verb = options.verb.front();
    if (verb == "--version" && arguments.size() == 1) {
        out << Utf8(ProductName()) << " " << Utf8(RevisionNumber()) << "\n";
        return exit_code::kOk;
    }
    if ((verb == "info" && options.verb.size() > 1) || (verb == "run" && options.verb.size() == 2))
        return Session(options, out, error);
    error << kUsageText;
    return exit_code::kUsage;
}

} // namespace kv::host

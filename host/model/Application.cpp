/*
 * Implements the application object that COM clients and add-ins talk to: it finds, opens,
 * creates, activates and closes documents, keeps preferences, and passes menu, toolbar and add-in
 * calls on. Opened and new documents both go through CreateDocument and then Admit, which lists
 * them, makes a visible one active and fires the events. Handlers of those events may close
 * documents, so the firing code holds a reference and asks IsOpen before it hands a document out.
 * These paths share documents_, active_ and the hiddenTypes_ flags. Many failures come back as
 * S_OK with an error code or an empty result.
 */
#include "host/model/Application.h"
#include "host/model/AttributeDefinitions.h"

#include "host/HostVersion.h"
#include "host/api/HostEvents.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/StepImport.h"
#include "host/model/DocumentObject.h"
#include "host/model/EnumDocuments.h"
#include "host/model/UserUnit.h"
#include "host/model/VariantArrays.h"
#include "host/ui/FrameWindows.h"
#include "host/ui/TaskPaneView.h"
#include "host/ui/pages/PropertyManagerPage.h"
#include "platform/base/Utf.h"
#include "platform/com/DispArgs.h"
#include "platform/mfc/window/Menu.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"

#include <algorithm>
#include <climits>
#include <cwctype>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kv::host {

namespace {

constexpr const wchar_t* kProductName = L"Kelvane";

// Used for comparing titles and file names only, never for a path that is opened, since letter
// case counts on the file system. The mapping goes character by character and follows the current
// C locale.
std::wstring Lower(const std::wstring& text) {
    std::wstring lower;
    for (wchar_t c : text)
        lower += wchar_t(std::towlower(c));
    return lower;
}

// A path without a slash comes back whole, and one ending in a slash gives an empty text.
std::wstring FileName(const std::wstring& path) {
    std::size_t slash = path.find_last_of(L'/');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Cuts at the last dot only: "plate.v2.old" becomes "plate.v2", and a name that starts with its
// only dot becomes empty.
std::wstring WithoutExtension(const std::wstring& name) {
    std::size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

/// The absolute, normalised form of a path, so that two spellings of one file compare equal.
std::wstring Canonical(const std::wstring& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(kv::ToUtf8(path), error);
    if (error)
        return path;
    // lexically_normal works on the text alone, so the file need not exist and symbolic links stay
    // as they are: "/a/./b/../c" becomes "/a/c".
    return kv::FromUtf8(absolute.lexically_normal().string());
}

/// The file a path leads to, symbolic links resolved, so that two names of one file compare equal.
std::filesystem::path RealPath(const std::wstring& path) {
    std::error_code error;
    // weakly_canonical resolves the part of the path that exists and only normalises the rest, so
    // a missing file still gets a comparable path. On an error the path is used as it was given.
    std::filesystem::path real = std::filesystem::weakly_canonical(kv::ToUtf8(path), error);
    return error ? std::filesystem::path(kv::ToUtf8(path)) : real;
}

/// Looks through the assemblies `components` use, and the ones those use, for one that leads back
/// to an assembly of `chain` (its last entry holds `components`); sets `*loop` to the files of the
/// circle when it finds one. Assemblies seen to be free of circles are kept in `clear`, so that
/// each file is read once however often it is used. Files that do not read are left to the
/// components that load them.
bool FindCircle(const std::vector<ComponentData>& components, std::vector<std::filesystem::path>& chain,
                std::set<std::filesystem::path>& clear, std::vector<std::filesystem::path>* loop) {
    for (const ComponentData& component : components) {
        DocumentKind kind;
        if (!KindFromPath(component.modelPath, &kind) || kind != DocumentKind::Assembly)
            continue;
        // The chain and the clear set hold resolved paths, so a circle that passes through a
        // symbolic link is still recognised.
        std::filesystem::path real = RealPath(component.modelPath);
        auto repeated = std::find(chain.begin(), chain.end(), real);
        if (repeated != chain.end()) {
            // With the chain A, B, C and a component that leads to B, the loop becomes B, C, B: it
            // leaves out A, which only leads into the circle, and repeats the first file to show
            // where it closes.
            loop->assign(repeated, chain.end());
            loop->push_back(real);
            return true;
        }
        if (clear.count(real))
            continue;
        DocumentData data;
        if (ReadDocumentFile(kv::FromUtf8(real.string()), DocumentKind::Assembly, &data, nullptr)) {
            // The file joins the chain before its own components are looked at, so an assembly
            // that names itself is caught one level down. When a circle is found the chain is left
            // as it stands, because the search ends there.
            chain.push_back(real);
            if (FindCircle(data.components, chain, clear, loop))
                return true;
            chain.pop_back();
        }
        // Reached only when nothing below the file led back to the chain, or when the file did not
        // read; either way it is not read again in this search.
        clear.insert(real);
    }
    return false;
}

/// False with the open error when the assembly at `path` holds itself, directly or through other
/// assemblies: its component tree would have no end.
bool CheckNoCircle(const std::wstring& path, const DocumentData& data, FileError* error) {
    // The chain starts with the file being opened, so a component that names that file directly is
    // found at the first level.
    std::vector<std::filesystem::path> chain = {RealPath(path)}, loop;
    std::set<std::filesystem::path> clear;
    if (!FindCircle(data.components, chain, clear, &loop))
        return true;
    // Joins the bare file names, without folders: an assembly Top that holds Sub, which holds Top
    // again, reads "Top -> Sub -> Top".
    std::wstring names;
    for (const std::filesystem::path& file : loop)
        names += (names.empty() ? L"" : L" -> ") + kv::FromUtf8(file.filename().string());
    *error = {open_error::kGeneric, path +
                                        L": the assembly holds itself through its components (circular "
                                        L"reference: " +
                                        names + L")"};
    return false;
}

// On Linux /proc/self/exe links to the running program, so the result does not depend on the
// current directory. It is empty when the link cannot be read, and ResolveTemplate then leaves
// relative paths as they are.
std::wstring ProgramFolder() {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::wstring() : kv::FromUtf8(program.parent_path().string());
}

} // namespace

Application::Application()
    : HostObject("application"), events_(static_cast<IKelvane*>(this), DIID_DKelvaneEvents),
      usageSink_(*this), installFolder_(ProgramFolder()) {
    // The frame gets the address of the application's own menus, so the destructor has to cut that
    // link before menus_ goes away.
    frame_.Attach(new Frame(&menus_));
    addIns_ = std::make_unique<AddIns>(static_cast<IDispatch*>(this));
}

Application::~Application() {
    // Add-ins still loaded shut down now; a reference they take and drop meanwhile must not
    // delete the application a second time.
    AddRef();
    // GetFrame hands the frame to clients, who may keep it longer than the application lives;
    // without this it would be left pointing at destroyed menus.
    frame_->DetachMenus();
    // The add-ins go before the documents, so that they shut down while the documents they may be
    // using are still open.
    addIns_.reset();
    std::vector<OpenEntry> documents;
    // The list is emptied before any document closes, so a call that comes back in during Close
    // finds no open documents, and the loop walks a list nobody else changes.
    documents.swap(documents_);
    for (const OpenEntry& entry : documents)
        entry.document->Close(false);
}

// The usage sink is a member of the application, so its reference is counted on the application,
// which keeps both alive. It is offered only while usageSinkAvailable_ is set.
HRESULT Application::QueryOther(REFIID iid, void** object) {
    if (iid == IID_IUsageSink) {
        if (!usageSinkAvailable_)
            return E_NOINTERFACE;
        *object = static_cast<IUsageSink*>(&usageSink_);
        AddRef();
        return S_OK;
    }
    return events_.Query(iid, object);
}

IModelDoc2* Application::NextDocument(const Document* document) const {
    // Writing i + 1 < size() instead of i < size() - 1 keeps an empty list from wrapping around to
    // a huge bound. The last document and one that is not listed both give null, and no reference
    // is added for the caller.
    for (std::size_t i = 0; i + 1 < documents_.size(); ++i)
        if (documents_[i].document == document)
            return documents_[i + 1].object.Get();
    return nullptr;
}

Document* Application::Find(const std::wstring& name) const {
    if (name.empty())
        return nullptr;
    // A path names the document of the same file (letter case counts, as on the file system);
    // a name without a folder is a document title, found without regard to case.
    if (name.find(L'/') != std::wstring::npos) {
        // Documents never saved have no path and are passed over, so a name with a folder can only
        // find a document that belongs to a file.
        for (const OpenEntry& entry : documents_)
            if (!entry.document->PathName().empty() && kv::fs::SameFile(entry.document->PathName(), name))
                return entry.document;
        return nullptr;
    }
    std::wstring wanted = Lower(name);
    for (const OpenEntry& entry : documents_) {
        std::wstring title = Lower(entry.document->Title());
        std::wstring path = Lower(entry.document->PathName());
        // A title matches with or without its extension: one called "plate.v2" is found as
        // "PLATE.V2" and as "plate". When several documents match, the one listed first wins.
        if (title == wanted || WithoutExtension(title) == wanted || (!path.empty() && path == wanted))
            return entry.document;
    }
    return nullptr;
}

// Compares addresses and never follows the pointer it is given, so it can be asked about a
// document that a handler has just closed.
bool Application::IsOpen(const Document* document) const {
    return std::any_of(documents_.begin(), documents_.end(),
                       [document](const OpenEntry& entry) { return entry.document == document; });
}

// Does nothing for the document that is already active, so no event is repeated. Null is allowed
// and means that no document is active, as after the last visible one closes.
void Application::Activate(Document* document) {
    if (document == active_)
        return;
    // Set before the event is fired, so a handler that asks for the active document gets the new
    // one.
    active_ = document;
    events_.Point().Fire(event::kActiveDocumentChange);
}

void Application::Admit(Document* document, const std::wstring& openedPath) {
    documents_.push_back({kv::ComPtr<IModelDoc2>(), document});
    // Attach takes over the reference the new document comes with instead of adding one. From here
    // on documents_ owns that reference, so callers that still need the document after Admit must
    // hold their own.
    documents_.back().object.Attach(document->Interface());
    // Handlers run inside these calls and may close the document again: hold it meanwhile.
    kv::ComPtr<IModelDoc2> keep(document->Interface());
    // A hidden document is listed and announced like any other, but it gets no view and leaves the
    // active document as it was.
    if (document->Visible()) {
        document->CreateView();
        active_ = document;
    }
    events_.Point().Fire(event::kDocumentNewNotify, static_cast<IDispatch*>(document->Interface()),
                         LONG(document->Kind()));
    // A handler that closed the document already announced the change of the active document.
    if (!IsOpen(document))
        return;
    if (document->Visible())
        events_.Point().Fire(event::kActiveDocumentChange);
    // NewDocument passes an empty path, so this event is fired only for documents that came from a
    // file.
    if (!openedPath.empty())
        events_.Point().Fire(event::kFileOpenPostNotify, openedPath.c_str());
}

std::wstring Application::NextTitle(DocumentKind kind) {
    // Each kind counts on its own: from a count of 0 the first part is "Part1" and the next
    // "Part2", whatever assemblies were made in between. Closing a document does not give its
    // number back.
    int number = ++newCounts_[kind];
    const wchar_t* stem = kind == DocumentKind::Assembly  ? L"Assem"
                          : kind == DocumentKind::Drawing ? L"Draw"
                                                          : L"Part";
    return stem + std::to_wstring(number);
}

// Only relative paths are changed: with the install folder "/opt/host", "templates/a" becomes
// "/opt/host/templates/a". An empty path stays empty, so it cannot turn into the folder itself.
std::wstring Application::ResolveTemplate(const std::wstring& path) const {
    if (path.empty() || path.front() == L'/' || installFolder_.empty())
        return path;
    return installFolder_ + L"/" + path;
}

// ---- documents ----

HRESULT Application::GetActiveDocument(IModelDoc2** document) {
    return HandOut(active_ ? active_->Interface() : nullptr, document);
}

HRESULT Application::GetActiveDocumentObject(IDispatch** document) {
    return HandOut(static_cast<IDispatch*>(active_ ? active_->Interface() : nullptr), document);
}

HRESULT Application::EnumDocuments(IEnumDocuments** documents) {
    if (!documents)
        return E_POINTER;
    // The enumerator works on a copy of the list that holds its own references, so documents
    // opened or closed during the enumeration neither disturb it nor leave it with dead pointers.
    std::vector<kv::ComPtr<IModelDoc2>> snapshot;
    for (const OpenEntry& entry : documents_)
        snapshot.push_back(entry.object);
    *documents = new kv::host::EnumDocuments(std::move(snapshot));
    return S_OK;
}

HRESULT Application::GetFirstDocument(IModelDoc2** document) {
    return HandOut(documents_.empty() ? nullptr : documents_.front().object.Get(), document);
}

// Checks the name and type first, then answers with a document already open, and only then reads
// the file and admits it. A refused file is no COM failure: the call returns S_OK with a null
// document, the code in *errors and the text in lastOpenError_.
HRESULT Application::OpenDocument(BSTR path, LONG type, LONG options, BSTR configuration, LONG* errors,
                                  LONG* warnings, IModelDoc2** document) {
    return Guarded([&]() -> HRESULT {
        if (!document)
            return E_POINTER;
        std::wstring file;
        const bool whole = InPath(path, &file);
        // Each refusal goes through here, so that the out values, the stored message and the log
        // entry agree. errors and warnings may be null, while document has been checked above.
        auto fail = [&](LONG code, const std::wstring& message) {
            lastOpenError_ = message;
            if (errors)
                *errors = code;
            if (warnings)
                *warnings = 0;
            *document = nullptr;
            return Log("OpenDocument", S_OK, path, type, options);
        };
        DocumentKind kind;
        if (file.empty())
            return fail(open_error::kFileNotFound, L"no file name given");
        if (!whole)
            return fail(open_error::kFileNotFound, L"a file name holding a NUL names no file");
        // A STEP file name gives no document kind, so it is settled here: whatever the file holds
        // is imported as a part.
        bool step = IsStepPath(file);
        if (step)
            kind = DocumentKind::Part;
        else if (!KindFromPath(file, &kind))
            return fail(open_error::kTypeMismatch, file + L": not a part, assembly or drawing file name");
        // A type outside the range from part to drawing is not compared at all, and the file name
        // alone then decides the kind.
        if (type >= doc_type::kPart && type <= doc_type::kDrawing && LONG(kind) != type)
            return fail(open_error::kTypeMismatch,
                        file + L": the file name does not match the document type asked for");
        // An open file comes back as it is: the options and the configuration asked for are not
        // applied, no event is fired and the document is not made active.
        if (Document* open = Find(Canonical(file))) {
            lastOpenError_.clear();
            if (errors)
                *errors = 0;
            if (warnings)
                *warnings = 0;
            HandOut(open->Interface(), document);
            return Log("OpenDocument", S_OK, path, type, options);
        }
        std::wstring canonical = Canonical(file);
        // A document of the same file name open from another folder is warned about.
        const std::wstring name = Lower(FileName(canonical));
        // Has to be worked out before Admit, because afterwards the new document would match its
        // own name. Find has already ruled out the same file, so a match here is a different
        // document.
        const bool namesake = std::any_of(documents_.begin(), documents_.end(), [&](const OpenEntry& entry) {
            return !entry.document->PathName().empty() && Lower(FileName(entry.document->PathName())) == name;
        });
        // Fired before the file is read, so handlers also hear of files that then fail to open and
        // for which no later event comes.
        events_.Point().Fire(event::kFileOpenPreNotify, canonical.c_str(), LONG(kind));
        DocumentData data;
        FileError error;
        // The circle check needs the component list, so it runs only after a successful read. An
        // import skips it, since ImportedPart creates no components.
        if (!(step ? ImportStepFile(canonical, &data, &error)
                   : ReadDocumentFile(canonical, kind, &data, &error) &&
                         CheckNoCircle(canonical, data, &error)))
            return fail(error.code, error.message);
        // A configuration name that the file does not hold is passed over without an error, and
        // the configuration stored as active stays in force.
        std::wstring wantedConfiguration = InText(configuration);
        if (!wantedConfiguration.empty() &&
            std::any_of(data.configurations.begin(), data.configurations.end(),
                        [&](const ConfigurationData& c) { return c.name == wantedConfiguration; }))
            data.activeConfiguration = wantedConfiguration;
        // The document is also read-only when this process may not write the file, even if the
        // caller did not ask for it.
        bool readOnly =
            (options & open_option::kReadOnly) || ::access(kv::ToUtf8(canonical).c_str(), W_OK) != 0;
        bool visible = !hiddenTypes_[LONG(kind)];
        Document* opened =
            CreateDocument(this, std::move(data), canonical, FileName(canonical), readOnly, visible);
        lastOpenError_.clear();
        if (errors)
            *errors = 0;
        if (warnings)
            *warnings = namesake ? open_error::kAlreadyOpenElsewhere : 0;
        Log("OpenDocument", S_OK, path, type, options);
        // Recorded before Admit fires its events, so whatever the handlers do in response is
        // written after the open that caused it.
        journal_.RecordOpen(canonical, type, options, wantedConfiguration);
        // Admit hands the document's first reference to documents_. If a handler closes the
        // document, that reference goes, and without this one the pointer used below would be left
        // dangling.
        kv::ComPtr<IModelDoc2> keep(opened->Interface());
        Admit(opened, canonical);
        // A handler may have closed it again: hand out only what is still open.
        HandOut(IsOpen(opened) ? opened->Interface() : nullptr, document);
        return S_OK;
    });
}

// Marks the kind as hidden just for the length of the open, since OpenDocument reads visibility
// from that flag. A document that is already open is returned as it is, visible or not.
IModelDoc2* Application::OpenHidden(const std::wstring& path) {
    DocumentKind kind;
    if (path.empty() || !KindFromPath(path, &kind))
        return nullptr;
    if (Document* open = Find(Canonical(path)))
        return open->Interface();
    bool wasHidden = hiddenTypes_[LONG(kind)];
    hiddenTypes_[LONG(kind)] = true;
    kv::ComPtr<IModelDoc2> opened;
    BSTR name = SysAllocString(path.c_str());
    LONG errors = 0, warnings = 0;
    OpenDocument(name, LONG(kind), 0, nullptr, &errors, &warnings, opened.GetAddressOf());
    SysFreeString(name);
    // Puts back the earlier value rather than false, since a client may have hidden this kind
    // itself through SetNewDocumentVisibility.
    hiddenTypes_[LONG(kind)] = wasHidden;
    // The local reference ends with the return, so the caller gets a pointer it does not own: it
    // stays good as long as documents_, or someone else, holds the document.
    return opened.Get();
}

bool Application::ImportStepFile(const std::wstring& path, DocumentData* data, FileError* error) {
    struct stat status;
    // A folder or a device at the path counts as not found too, and the importer is never started
    // on it.
    if (::stat(kv::ToUtf8(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        *error = {open_error::kFileNotFound, L"file not found: " + path};
        return false;
    }
    std::vector<GeometryShapePtr> shapes;
    std::string reason;
    if (!ImportStepSolids(kv::ToUtf8(path), &shapes, &reason)) {
        *error = {open_error::kGeneric, kv::FromUtf8(reason)};
        return false;
    }
    *data = ImportedPart(shapes);
    return true;
}

// Three solids become the bodies "Imported1", "Imported1[2]" and "Imported1[3]", all owned by one
// feature that is called "Imported1" as well.
DocumentData Application::ImportedPart(const std::vector<GeometryShapePtr>& shapes) {
    DocumentData data;
    data.kind = DocumentKind::Part;
    // One body per solid, so that every solid of an assembly-like file can be picked on its own.
    for (std::size_t i = 0; i < shapes.size(); ++i)
        data.bodies.push_back(
            {i == 0 ? std::wstring(L"Imported1") : L"Imported1[" + std::to_wstring(i + 1) + L"]", shapes[i]});
    // The feature stores the bodies it made, as any stored-body feature does: a regeneration
    // rebuilds them from it, and their faces answer it as their feature.
    FeatureData feature;
    feature.typeName = L"BaseBody";
    feature.name = L"Imported1";
    // Copied only after the loop has filled data.bodies, so the feature stores every body under
    // the same name and with the same shape as the part.
    feature.storedBodies = data.bodies;
    data.features.push_back(std::move(feature));
    return data;
}

// Finds open documents only and never reads a file. An unknown name is reported through *errors
// and a null document, while the call itself returns S_OK.
HRESULT Application::ActivateDocument(BSTR name, LONG flag, LONG* errors, IDispatch** document) {
    Document* found = Find(InText(name));
    if (!found) {
        if (errors)
            *errors = open_error::kFileNotFound;
        if (document)
            *document = nullptr;
        return Log("ActivateDocument", S_OK, name, flag);
    }
    if (errors)
        *errors = 0;
    Log("ActivateDocument", S_OK, name, flag);
    // Activate fires an event whose handler may close the document, and found is used again after
    // it.
    kv::ComPtr<IModelDoc2> keep(found->Interface());
    Activate(found);
    if (document)
        HandOut(static_cast<IDispatch*>(found->Interface()), document);
    return S_OK;
}

HRESULT Application::OpenDocumentByPath(BSTR path, LONG type, LONG options, BSTR configuration,
                                        IModelDoc2** document) {
    if (!document)
        return E_POINTER;
    std::wstring file;
    // Looks up the text as given, so a bare title such as "Part1" finds a document that was never
    // saved. OpenDocument cannot do that, as it makes the name an absolute path first.
    if (Document* open = InPath(path, &file) ? Find(file) : nullptr)
        return HandOut(open->Interface(), document);
    // The codes are dropped here: a caller of this method learns of a failed open from the null
    // document, and the reason stays in lastOpenError_.
    LONG errors = 0, warnings = 0;
    return OpenDocument(path, type, options, configuration, &errors, &warnings, document);
}

HRESULT Application::LoadFile(BSTR path, BSTR options, VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    *done = VARIANT_FALSE;
    std::wstring file;
    if (!InPath(path, &file) || file.empty() || !IsStepPath(file)) {
        lastOpenError_ = file + L": not a file format the host imports";
        return Log("LoadFile", S_OK, path, options);
    }
    kv::ComPtr<IModelDoc2> opened;
    LONG errors = 0, warnings = 0;
    HRESULT hr = OpenDocument(path, 1, 0, nullptr, &errors, &warnings, opened.GetAddressOf());
    if (FAILED(hr))
        return hr;
    // OpenDocument returns S_OK for a failed import as well, so success is read from the document
    // pointer and not from the HRESULT.
    if (opened) {
        // A document already open comes back without an activation: the load makes it active.
        if (Document* document = Find(Canonical(file)))
            Activate(document);
        *done = VARIANT_TRUE;
    }
    return Log("LoadFile", S_OK, path, options);
}

// Looks among the open documents only, so a file that exists on disk but is not open still gives
// the not-found code.
HRESULT Application::GetOpenDocumentByName(BSTR name, LONG, LONG* errors, IModelDoc2** document) {
    if (!document)
        return E_POINTER;
    Document* found = Find(InText(name));
    if (errors)
        *errors = found ? 0 : open_error::kFileNotFound;
    return HandOut(found ? found->Interface() : nullptr, document);
}

HRESULT Application::CloseDocument(BSTR name) {
    return Guarded([&]() -> HRESULT {
        Document* found = Find(InText(name));
        if (!found)
            return Log("CloseDocument", E_INVALIDARG, name);
        Log("CloseDocument", S_OK, name);
        // Written before Close, while the path and title can still be read from the open document.
        journal_.RecordClose(JournalDocumentName(found->PathName(), found->Title()));
        // Erasing the entry below drops the reference the list holds; this one keeps the object
        // alive until the method is done with it.
        kv::ComPtr<IModelDoc2> keep(found->Interface());
        found->Close(true);
        // The entry is looked up after Close and not before, so a list that changes in the
        // meantime cannot leave a stale iterator, and an entry that is already gone is simply not
        // found.
        auto entry = std::find_if(documents_.begin(), documents_.end(),
                                  [found](const OpenEntry& e) { return e.document == found; });
        if (entry != documents_.end())
            documents_.erase(entry);
        if (active_ == found) {
            Document* next = nullptr;
            // There is no break, so the last visible document in the list wins: with A visible and
            // B hidden, closing C makes A active. With none visible, next stays null.
            for (const OpenEntry& e : documents_)
                if (e.document->Visible())
                    next = e.document;
            Activate(next);
        }
        return S_OK;
    });
}

HRESULT Application::NewDocument(BSTR templatePath, LONG paperSize, double width, double height,
                                 IModelDoc2** document) {
    return Guarded([&]() -> HRESULT {
        std::wstring source = ResolveTemplate(InText(templatePath));
        DocumentKind kind;
        // The template's file name alone decides the kind, so a name with no known kind is refused
        // before the disk is looked at.
        if (!KindFromPath(source, &kind))
            return Log("NewDocument", E_INVALIDARG, templatePath, paperSize, width, height);
        DocumentData data;
        data.kind = kind;
        std::error_code missing;
        // A template that does not exist gives an empty document of its kind. One that exists but
        // cannot be read is an error, so a damaged template is not mistaken for a blank one.
        if (std::filesystem::exists(kv::ToUtf8(source), missing)) {
            FileError error;
            if (!ReadDocumentFile(source, kind, &data, &error)) {
                lastOpenError_ = error.message;
                return Log("NewDocument", E_FAIL, templatePath, paperSize, width, height);
            }
        }
        // The empty path marks a document that was never saved. NextTitle is called only once the
        // template has been read, so a failed attempt uses up no number.
        Document* created =
            CreateDocument(this, std::move(data), L"", NextTitle(kind), false, !hiddenTypes_[LONG(kind)]);
        Log("NewDocument", S_OK, templatePath, paperSize, width, height);
        kv::ComPtr<IModelDoc2> keep(created->Interface());
        Admit(created, L"");
        // document may be null: the new document is then created and listed all the same, and the
        // caller can find it through the active document or its title.
        if (document)
            HandOut(IsOpen(created) ? created->Interface() : nullptr, document);
        return S_OK;
    });
}

HRESULT Application::NewPart(IModelDoc2** document) {
    BSTR part = SysAllocString(preferences_.Text(kPrefPartTemplate).c_str());
    HRESULT hr = NewDocument(part, 0, 0.0, 0.0, document);
    SysFreeString(part);
    return hr;
}

HRESULT Application::GetDocumentTemplate(LONG type, BSTR, LONG, double, double, BSTR* path) {
    if (!path)
        return E_POINTER;
    // 0 stands for no matching preference, so any other document type ends in E_INVALIDARG. The
    // path is resolved against the install folder but not checked for existence.
    LONG id = type == doc_type::kPart       ? kPrefPartTemplate
              : type == doc_type::kAssembly ? kPrefAssemblyTemplate
              : type == doc_type::kDrawing  ? kPrefDrawingTemplate
                                            : 0;
    if (!id)
        return E_INVALIDARG;
    return TextOut(ResolveTemplate(preferences_.Text(id)), path);
}

HRESULT Application::SetCurrentWorkingDirectory(BSTR folder, VARIANT_BOOL* done) {
    // Only the text is kept, as the starting point for GetOpenFileName; the current directory of
    // the process does not change.
    workingFolder_ = InText(folder);
    if (done)
        *done = 1;
    return Log("SetCurrentWorkingDirectory", S_OK, folder);
}

HRESULT Application::HandDocumentPath(BSTR path, LONG option, LONG* answer) {
    if (answer)
        *answer = 0;
    return Log("HandDocumentPath", S_OK, path, option);
}

HRESULT Application::GetNotificationCall() {
    return Log("GetNotificationCall", S_OK);
}

HRESULT Application::SetNewDocumentVisibility(VARIANT_BOOL visible, LONG type) {
    if (type < doc_type::kPart || type > doc_type::kDrawing)
        return Log("SetNewDocumentVisibility", E_INVALIDARG, LONG(visible), type);
    // Stored inverted, so true means hidden. The flag is read when a document is created, so those
    // already open keep their visibility.
    hiddenTypes_[type] = visible == 0;
    return Log("SetNewDocumentVisibility", S_OK, LONG(visible), type);
}

HRESULT Application::ExitApp() {
    return Guarded([&]() -> HRESULT {
        Log("ExitApp", S_OK);
        // Handlers and add-ins may let go of their references during the shutdown; this one keeps
        // the application alive until the method returns.
        kv::ComPtr<IKelvane> keep(this);
        events_.Point().Fire(event::kApplicationDestroy);
        // Add-ins shut down while the documents they may hold are still open.
        addIns_->UnloadAll();
        // Each entry is copied and taken off the list before its document closes. The copy holds
        // the reference, and because the loop looks at the list afresh each time, a handler may
        // close further documents without upsetting it.
        while (!documents_.empty()) {
            OpenEntry entry = documents_.front();
            documents_.erase(documents_.begin());
            entry.document->Close(true);
        }
        // Cleared directly and not through Activate, so no change of the active document is
        // announced while the application shuts down.
        active_ = nullptr;
        return S_OK;
    });
}

// ---- identity and settings ----

HRESULT Application::RevisionNumber(BSTR* revision) {
    return TextOut(kv::host::RevisionNumber(), revision);
}
HRESULT Application::GetCurrentLanguage(BSTR* language) {
    return TextOut(language_, language);
}
HRESULT Application::GetCurrentMacroPathFolder(BSTR* folder) {
    // A macro played from text rather than a file has no folder of its own: it works in the
    // working folder.
    const std::size_t slash = runningMacro_.rfind(L'/');
    // A macro at "/m/tools/a" gives "/m/tools". Without a slash the method falls back to the
    // current directory of the process, or to an empty text when that cannot be read.
    if (slash != std::wstring::npos)
        return TextOut(runningMacro_.substr(0, slash), folder);
    std::error_code failed;
    const std::filesystem::path current = std::filesystem::current_path(failed);
    return TextOut(failed ? std::wstring() : kv::FromUtf8(current.string()), folder);
}
HRESULT Application::GetExecutablePath(BSTR* folder) {
    return TextOut(installFolder_, folder);
}
HRESULT Application::GetProductName(BSTR* name) {
    return TextOut(kProductName, name);
}

HRESULT Application::GetUserPreferenceToggle(LONG id, VARIANT_BOOL* on) {
    if (!on)
        return E_POINTER;
    *on = preferences_.Toggle(id) ? 1 : 0;
    return S_OK;
}

HRESULT Application::SetUserPreferenceToggle(LONG id, VARIANT_BOOL on) {
    // Any value other than 0 counts as on, so a caller may pass 1 as well as VARIANT_TRUE, which
    // is -1.
    preferences_.SetToggle(id, on != 0);
    return Log("SetUserPreferenceToggle", S_OK, id, LONG(on));
}

HRESULT Application::GetUserPreferenceIntegerValue(LONG id, LONG* value) {
    if (!value)
        return E_POINTER;
    *value = preferences_.Integer(id);
    return S_OK;
}

HRESULT Application::SetUserPreferenceIntegerValue(LONG id, LONG value, VARIANT_BOOL* done) {
    preferences_.SetInteger(id, value);
    if (done)
        *done = 1;
    return Log("SetUserPreferenceIntegerValue", S_OK, id, value);
}

HRESULT Application::GetUserPreferenceDoubleValue(LONG id, double* value) {
    if (!value)
        return E_POINTER;
    *value = preferences_.Double(id);
    return S_OK;
}

HRESULT Application::SetUserPreferenceDoubleValue(LONG id, double value, VARIANT_BOOL* done) {
    preferences_.SetDouble(id, value);
    if (done)
        *done = 1;
    return Log("SetUserPreferenceDoubleValue", S_OK, id, value);
}

HRESULT Application::GetUserPreferenceStringValue(LONG id, BSTR* value) {
    // The document templates answer full paths: callers test the file at the path they get.
    if (id == kPrefPartTemplate || id == kPrefAssemblyTemplate || id == kPrefDrawingTemplate)
        return TextOut(ResolveTemplate(preferences_.Text(id)), value);
    return TextOut(preferences_.Text(id), value);
}

HRESULT Application::SetUserPreferenceStringValue(LONG id, BSTR value, VARIANT_BOOL* done) {
    // A template path is stored as given and resolved only when it is read, so a relative one
    // keeps following the install folder.
    preferences_.SetText(id, InText(value));
    if (done)
        *done = 1;
    return Log("SetUserPreferenceStringValue", S_OK, id, value);
}

HRESULT Application::GetUserUnit(LONG kind, IUserUnit** unit) {
    if (!unit)
        return E_POINTER;
    if (kind != 0 && kind != 1)
        return E_INVALIDARG;
    *unit = new UserUnit(kind == 0 ? UnitKind::Length : UnitKind::Angle, nullptr);
    return S_OK;
}

HRESULT Application::GetMathUtility(IMathUtility** utility) {
    if (!utility)
        return E_POINTER;
    *utility = CreateMathUtility();
    return Log("GetMathUtility", S_OK);
}

HRESULT Application::GetModeler(IModeler** modeler) {
    if (!modeler)
        return E_POINTER;
    *modeler = CreateModeler();
    return Log("GetModeler", S_OK);
}

HRESULT Application::DefineAttribute(BSTR name, IAttributeDef** definition) {
    if (!definition)
        return E_POINTER;
    *definition = nullptr;
    // A null BSTR stands for an empty string, so both forms are refused alike. The out pointer has
    // been cleared before this test, so a refusal leaves it null.
    if (!name || !*name)
        return Log("DefineAttribute", E_INVALIDARG);
    *definition = CreateAttributeDefinition(name);
    return Log("DefineAttribute", S_OK);
}

HRESULT Application::GetFrame(IFrame** frame) {
    return HandOut(static_cast<IFrame*>(frame_.Get()), frame);
}

// ---- the usage sink ----

HRESULT Application::UsageSink::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUsageSink) {
        *object = static_cast<IUsageSink*>(this);
        AddRef();
        return S_OK;
    }
    // Everything but the sink's own interface is answered by the application, IUnknown included.
    // COM compares objects by their IUnknown pointer, so the sink and the application count as one
    // object.
    return owner_.QueryInterface(iid, object);
}

HRESULT Application::UsageSink::GetTypeInfoCount(UINT* count) {
    // A count of 0 matches the E_NOTIMPL of GetTypeInfo: late-bound callers reach the methods
    // through GetIDsOfNames and Invoke, which use the method table.
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT Application::UsageSink::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT Application::UsageSink::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return MethodTable<IUsageSink>().GetIDsOfNames(names, count, ids);
}

HRESULT Application::UsageSink::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                       VARIANT* result, EXCEPINFO* exception, UINT* argError) {
    // A C++ exception must not leave a COM method, so it is turned into the error code and
    // exception record that an IDispatch caller understands.
    try {
        return MethodTable<IUsageSink>().Invoke(static_cast<IDispatch*>(static_cast<IUsageSink*>(this)), id,
                                                flags, params, result, argError, exception);
    } catch (...) {
        return kv::com::ExceptionToDispatchError(exception);
    }
}

HRESULT Application::UsageSink::RecordUsage(BSTR record) {
    owner_.usage_.push_back(InText(record));
    return owner_.Log("RecordUsage", S_OK, record);
}

} // namespace kv::host

namespace kv::host {

namespace {

std::wstring AddInText(BSTR text) {
    // The length comes from the BSTR itself, so a NUL inside the text does not cut it short. A
    // null BSTR gives an empty text.
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace

HRESULT Application::RecordLine(BSTR line, VARIANT_BOOL* done) {
    journal_.Append(AddInText(line));
    if (done)
        *done = 1;
    return Log("RecordLine", S_OK, line);
}

HRESULT Application::GetAddInObject(BSTR progId, IDispatch** object) {
    // HandOut runs first, as an argument of Log, so the result logged and returned is the one it
    // gave.
    return Log("GetAddInObject", HandOut(addIns_->CallbackObject(AddInText(progId)), object), progId);
}

HRESULT Application::LoadAddIn(BSTR path, LONG* status) {
    // The outcome of the load is in *status; the call returns S_OK even when the add-in did not
    // load.
    if (!status)
        return E_POINTER;
    *status = addIns_->Load(AddInText(path));
    return Log("LoadAddIn", S_OK, path);
}

HRESULT Application::UnloadAddIn(BSTR path, LONG* status) {
    if (!status)
        return E_POINTER;
    *status = addIns_->Unload(AddInText(path)) ? 0 : 1;
    // *status is 0 when the add-in was unloaded and 1 when it was not, the reverse of the done
    // flags used by other methods here.
    return Log("UnloadAddIn", S_OK, path);
}

HRESULT Application::SetAddinCallbackInfo(BSTR progId, HINSTANCE resources, IDispatch* callback,
                                          LONG* cookie) {
    if (!cookie)
        return E_POINTER;
    // The cookie handed out is what GetCommandManager and the help request in RunCommand later use
    // to find the add-in again, so it is not given out without a callback to lead to.
    if (!callback)
        return E_INVALIDARG;
    *cookie = addIns_->SetCallbackInfo(AddInText(progId), resources, callback);
    return Log("SetAddinCallbackInfo", S_OK, progId);
}

HRESULT Application::GetCommandManager(LONG cookie, ICommandManager** manager) {
    if (!manager)
        return E_POINTER;
    CommandManager* found = addIns_->Manager(cookie);
    if (!found)
        return Log("GetCommandManager", E_INVALIDARG, cookie);
    return Log("GetCommandManager", HandOut(found, manager), cookie);
}

HRESULT Application::CreateTaskPaneView(BSTR bitmap, BSTR tooltip, ITaskPaneView** pane) {
    if (!pane)
        return E_POINTER;
    return Guarded([&] {
        *pane = new TaskPaneView(AddInText(bitmap), AddInText(tooltip));
        return Log("CreateTaskPaneView", S_OK, tooltip);
    });
}

HRESULT Application::AddMenu(LONG documentType, BSTR path, LONG position, VARIANT_BOOL* done) {
    // A menu that is refused shows only in *done; the call returns S_OK either way. AddMenuItem
    // works in the same manner.
    bool added = menus_.AddMenu(documentType, AddInText(path), position);
    if (done)
        *done = added ? 1 : 0;
    return Log("AddMenu", S_OK, documentType, path, position);
}

HRESULT Application::AddMenuItem(LONG documentType, BSTR menu, BSTR item, LONG position, BSTR callback,
                                 VARIANT_BOOL* done) {
    bool added =
        menus_.AddMenuItem(documentType, AddInText(menu), AddInText(item), position, AddInText(callback));
    if (done)
        *done = added ? 1 : 0;
    return Log("AddMenuItem", S_OK, documentType, menu, item, position, callback);
}

Application::Toolbar* Application::FindToolbar(LONG id) {
    // An id is kFirstToolbarId plus the position in toolbars_, so entries must not be removed or
    // reordered, or ids already handed out would lead to another toolbar. The pointer returned
    // holds only until the next AddToolbar, which may move the vector's storage.
    const LONG index = id - kFirstToolbarId;
    return index >= 0 && index < static_cast<LONG>(toolbars_.size()) ? &toolbars_[static_cast<size_t>(index)]
                                                                     : nullptr;
}

HRESULT Application::AddToolbar(BSTR title, BSTR subtitle, HBITMAP smallImage, HBITMAP largeImage, LONG first,
                                LONG second, LONG* toolbarId) {
    if (!toolbarId)
        return E_POINTER;
    Toolbar bar;
    // The size before the push is the position the new entry will get, which is what FindToolbar
    // relies on. Nothing may be added to toolbars_ between here and the push_back.
    bar.id = kFirstToolbarId + static_cast<LONG>(toolbars_.size());
    bar.title = InText(title);
    bar.subtitle = InText(subtitle);
    // Only the fact that an image was given is kept, not the handle, so the caller's bitmap is not
    // needed after this call.
    bar.smallImage = smallImage != nullptr;
    bar.largeImage = largeImage != nullptr;
    bar.first = first;
    bar.second = second;
    CreateToolbarWindow(bar.id, bar.title);
    // bar is moved from here, so its id is read back from the stored entry afterwards.
    toolbars_.push_back(std::move(bar));
    *toolbarId = toolbars_.back().id;
    return Log("AddToolbar", S_OK, title, subtitle, LONG(smallImage != nullptr), LONG(largeImage != nullptr),
               first, second);
}

HRESULT Application::AddToolbarCommand(BSTR text, LONG toolbarId, LONG index, BSTR callback,
                                       VARIANT_BOOL* done) {
    Toolbar* bar = FindToolbar(toolbarId);
    // An unknown toolbar id adds nothing and is reported through *done alone, with S_OK as the
    // result.
    const bool known = bar != nullptr;
    if (bar)
        bar->commands.push_back({InText(text), index, InText(callback)});
    if (done)
        *done = known ? 1 : 0;
    return Log("AddToolbarCommand", S_OK, text, toolbarId, index, callback);
}

HRESULT Application::SetToolbarText(BSTR text, LONG toolbarId) {
    if (Toolbar* bar = FindToolbar(toolbarId))
        bar->text = InText(text);
    return Log("SetToolbarText", S_OK, text, toolbarId);
}

HRESULT Application::PrepareTaskPane(LONG kind, LONG option, LONG* answer) {
    if (!answer)
        return E_POINTER;
    *answer = 0;
    return Log("PrepareTaskPane", S_OK, kind, option);
}

HRESULT Application::get_CommandInProgress(VARIANT_BOOL* inProgress) {
    if (!inProgress)
        return E_POINTER;
    *inProgress = commandInProgress_ ? 1 : 0;
    return S_OK;
}

HRESULT Application::put_CommandInProgress(VARIANT_BOOL inProgress) {
    commandInProgress_ = inProgress != 0;
    return Log("put_CommandInProgress", S_OK, static_cast<SHORT>(inProgress));
}

HRESULT Application::CreatePropertyManagerPage(BSTR title, LONG options, IDispatch* handler, LONG* errors,
                                               IPropertyManagerPage** page) {
    if (!page)
        return E_POINTER;
    kv::ComPtr<IPropertyManagerPage2Handler3> callbacks;
    // The null test has to come first, since the next one calls through the handler. A handler
    // that answers the query with success but no pointer is refused too, so no page is built
    // without callbacks.
    if (!handler ||
        FAILED(handler->QueryInterface(IID_IPropertyManagerPage2Handler3,
                                       reinterpret_cast<void**>(callbacks.GetAddressOf()))) ||
        !callbacks) {
        if (errors)
            *errors = 1;
        return Log("CreatePropertyManagerPage", E_INVALIDARG, title, options);
    }
    return Guarded([&] {
        *page = new PropertyManagerPage(this, InText(title), callbacks.Get());
        if (errors)
            *errors = 0;
        return Log("CreatePropertyManagerPage", S_OK, title, options);
    });
}

namespace {

/// The host command that routes a tool's context-help request to its add-in.
constexpr LONG kContextHelpCommand = 99995;
constexpr LONG kSaveCommand = 620;
/// The one add-in method a context-help request may name.
constexpr const wchar_t* kHelpCallback = L"HelpErrCallback";

/// A decimal number of a request text; false when the text is anything else.
bool ParseLong(const std::wstring& text, LONG* value) {
    // Eleven characters is the longest a 32-bit number can be, as in "-2147483648".
    if (text.empty() || text.size() > 11)
        return false;
    std::size_t used = 0;
    try {
        long long parsed = std::stoll(text, &used, 10);
        // stoll stops at the first character it cannot use, so "12x" has to be caught by comparing
        // lengths. Parsing into a wider type lets "2147483648" be read and then refused; a text
        // with no number at all throws and ends in the catch.
        if (used != text.size() || parsed < INT32_MIN || parsed > INT32_MAX)
            return false;
        *value = static_cast<LONG>(parsed);
    } catch (...) {
        return false;
    }
    return true;
}

} // namespace

HRESULT Application::LoadTypeLibraries(LONG count, VARIANT paths, LONG* answer) {
    std::vector<std::wstring> texts;
    // The array may hold more paths than count says, and only the first count are kept; fewer than
    // that is an error and nothing is stored.
    if (count < 0 || !VariantToTexts(paths, &texts) || texts.size() < static_cast<std::size_t>(count))
        return Log("LoadTypeLibraries", E_INVALIDARG, count);
    typeLibraries_.insert(typeLibraries_.end(), texts.begin(), texts.begin() + count);
    if (answer)
        *answer = 0;
    return Log("LoadTypeLibraries", S_OK, count);
}

HRESULT Application::RunCommand(LONG id, VARIANT argument, VARIANT* result) {
    if (id == kSaveCommand) {
        // Save the active document: in place when it has a path; a document never saved stays
        // unsaved (the save dialog is the user's, and no user answers it here).
        if (!active_)
            return Log("RunCommand", S_OK, id);
        // saved starts as 0, so a document without a path, for which Save is not called, gives the
        // result false.
        LONG errors = 0, warnings = 0;
        VARIANT_BOOL saved = 0;
        if (!active_->PathName().empty())
            active_->Interface()->Save(1, &errors, &warnings, &saved);
        if (result) {
            // Frees whatever the caller's VARIANT held before it is overwritten, so the caller
            // must pass one that has been initialised.
            VariantClear(result);
            V_VT(result) = VT_BOOL;
            V_BOOL(result) = saved ? VARIANT_TRUE : VARIANT_FALSE;
        }
        return Log("RunCommand", S_OK, id);
    }
    if (id != kContextHelpCommand)
        return Log("RunCommand", E_NOTIMPL, id);
    std::vector<std::wstring> texts;
    LONG cookie = 0, first = 0, topic = 0;
    // The request is six texts: the first number, the file, the topic, the last text, the cookie
    // and the method name. The cookie comes fifth, though it is needed first. Any other count, a
    // number that does not parse or another method name ends the request before an add-in is
    // looked up.
    if (!VariantToTexts(argument, &texts) || texts.size() != 6 || !ParseLong(texts[0], &first) ||
        !ParseLong(texts[2], &topic) || !ParseLong(texts[4], &cookie) || texts[5] != kHelpCallback)
        return Log("RunCommand", E_INVALIDARG, id);
    IDispatch* callback = addIns_->CallbackByCookie(cookie);
    // A cookie that leads to no add-in is not an error: the request is logged, and the result is
    // left as the caller passed it.
    if (!callback)
        return Log("RunCommand", S_OK, id, cookie);
    // The add-in may withdraw its callback while it is being called; this reference keeps the
    // object alive until the call returns.
    kv::ComPtr<IDispatch> held(callback);
    BSTR file = SysAllocString(texts[1].c_str());
    BSTR last = SysAllocString(texts[3].c_str());
    HRESULT hr =
        kv::com::InvokeByName(held.Get(), kHelpCallback, DISPATCH_METHOD, nullptr, first, file, topic, last);
    SysFreeString(file);
    SysFreeString(last);
    // A callback that fails does not make the command fail: S_OK is returned either way, and only
    // the result set to true tells that the help call succeeded.
    if (SUCCEEDED(hr) && result) {
        VariantClear(result);
        result->vt = VT_BOOL;
        result->boolVal = VARIANT_TRUE;
    }
    return Log("RunCommand", S_OK, id, cookie, topic);
}

HRESULT Application::ShowHelp(BSTR path, LONG topic) {
    helpRequests_.push_back({InText(path), topic});
    return Log("ShowHelp", S_OK, path, topic);
}

HRESULT Application::PassText(BSTR text, LONG option, LONG* first, LONG* second) {
    if (first)
        *first = 0;
    if (second)
        *second = 0;
    return Log("PassText", S_OK, text, option);
}

HRESULT Application::GetOpenFileName(BSTR filter, BSTR currentPath, LONG* options, BSTR* configuration,
                                     BSTR* path) {
    if (!path)
        return E_POINTER;
    *path = nullptr;
    if (configuration)
        *configuration = nullptr;
    kv::ui::Request request;
    request.kind = kv::ui::Kind::File;
    request.caption = L"Open";
    request.filter = InText(filter);
    // The caller's path comes first; without one the dialog starts from the folder kept by
    // SetCurrentWorkingDirectory.
    request.text = InText(currentPath).empty() ? workingFolder_ : InText(currentPath);
    request.type = kv::ui::FileMustExist;
    const kv::ui::Answer answer = kv::ui::Ask(request);
    std::wstring chosen, chosenConfiguration;
    // Any answer other than IDOK leaves both texts empty. The call still returns S_OK, so callers
    // recognise a cancelled dialog by its empty path.
    if (answer.code == IDOK) {
        chosen = answer.path;
        // The dialog's configuration list: the last choice made on it counts.
        for (const kv::ui::Action& action : answer.actions)
            if (action.type == kv::ui::Action::Type::Select || action.type == kv::ui::Action::Type::SetText)
                chosenConfiguration = action.text;
    }
    if (configuration)
        TextOut(chosenConfiguration, configuration);
    TextOut(chosen, path);
    return Log("GetOpenFileName", S_OK, filter, options ? *options : LONG(0));
}

HRESULT Application::ModuleCall(LONG option, double value, LONG* answer) {
    if (answer)
        *answer = 0;
    return Log("ModuleCall", S_OK, option, value);
}

} // namespace kv::host

namespace kv::host {

namespace {

// An icon number outside the four known ones gives 0, which shows the box without an icon.
UINT MessageBoxIcon(LONG icon) {
    switch (icon) {
    case message_icon::kInformation:
        return MB_ICONINFORMATION;
    case message_icon::kWarning:
        return MB_ICONWARNING;
    case message_icon::kQuestion:
        return MB_ICONQUESTION;
    case message_icon::kError:
        return MB_ICONERROR;
    default:
        return 0;
    }
}

// Unknown numbers fall back to a single OK button, so the message is still shown and can be
// dismissed.
UINT MessageBoxButtonSet(LONG buttons) {
    switch (buttons) {
    case message_buttons::kOkCancel:
        return MB_OKCANCEL;
    case message_buttons::kYesNo:
        return MB_YESNO;
    case message_buttons::kYesNoCancel:
        return MB_YESNOCANCEL;
    default:
        return MB_OK;
    }
}

} // namespace

HRESULT Application::SendMessageToUser(BSTR text, LONG icon, LONG buttons, LONG* answer) {
    // The icon and button flags occupy separate bits of the style, so they can be joined with an
    // or. The main frame owns the box and is disabled while it is open.
    const int pressed = MessageBoxW(kv::wnd::MainFrameWindow(), InText(text).c_str(), L"Kelvane",
                                    MessageBoxIcon(icon) | MessageBoxButtonSet(buttons));
    // This is the button id as MessageBoxW returns it, for example IDOK or IDYES, without any
    // translation.
    if (answer)
        *answer = pressed;
    return Log("SendMessageToUser", S_OK, text, icon, buttons);
}

HRESULT Application::ShowBubbleTooltip(LONG x, LONG y, LONG style, BSTR title, BSTR message, LONG icon,
                                       BSTR text1, BSTR text2, LONG value1, LONG value2, BSTR text3,
                                       BSTR text4) {
    return Log("ShowBubbleTooltip", S_OK, x, y, style, title, message, icon, text1, text2, value1, value2,
               text3, text4);
}

HRESULT Application::HideBubbleTooltip() {
    return Log("HideBubbleTooltip", S_OK);
}

// Gives the same window that SendMessageToUser uses as owner, so an add-in can place its own
// dialogs over it in the same way.
HRESULT Application::GetMainWindowHandle(HWND* window) {
    if (!window)
        return E_POINTER;
    *window = kv::wnd::MainFrameWindow();
    return Log("GetMainWindowHandle", S_OK);
}

} // namespace kv::host

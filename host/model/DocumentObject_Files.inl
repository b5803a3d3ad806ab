// The document object's IModelDoc2 file calls: save, save as, reload, and the files stored in the
// document.
// DocumentObject.cpp includes this part and instantiates it for the three kinds of document.
#include "host/model/DocumentObject.h"
#include "platform/com/ErrorInfo.h"

namespace kv::host {

namespace {

/// Stored files larger than this are refused: they would have to live in memory with the document.
constexpr std::uintmax_t kMaxItemBytes = 256u << 20;

} // namespace

template <class Chain>
HRESULT DocumentObject<Chain>::WriteTo(const std::wstring& path, LONG* errors, const wchar_t* member) {
    FileError error;
    if (!WriteDocumentFile(path, Data(), &error)) {
        if (errors)
            *errors = error.code ? error.code : open_error::kGeneric;
        // The caller is told why (a folder that is missing or cannot be written), not only that.
        return kv::com::ReportError(E_FAIL, member, error.message);
    }
    if (errors)
        *errors = 0;
    return S_OK;
}

template <class Chain>
HRESULT DocumentObject<Chain>::Save(LONG options, LONG* errors, LONG* warnings, VARIANT_BOOL* saved) {
    return Guarded([&]() -> HRESULT {
        // A part imported from a STEP file keeps that file's path: saving it there would replace
        // the STEP file with a package, so it is saved only through SaveAs to a document file.
        DocumentKind named;
        if (!open_ || path_.empty() || readOnly_ || !KindFromPath(path_, &named) || named != kind_) {
            if (errors)
                *errors = open_error::kGeneric;
            return this->Log("Save", E_FAIL, options);
        }
        FireDocumentEvent(event::kFileSavePre);
        HRESULT hr = WriteTo(path_, errors, L"Save");
        if (warnings)
            *warnings = 0;
        if (saved)
            *saved = SUCCEEDED(hr) ? 1 : 0;
        this->Log("Save", hr, options);
        if (SUCCEEDED(hr)) {
            modified_ = false;
            FireDocumentEvent(event::kFileSavePost);
        }
        return hr;
    });
}

template <class Chain>
HRESULT DocumentObject<Chain>::ReloadFromFile(VARIANT_BOOL readOnly, BSTR path, LONG option, LONG* result) {
    return Guarded([&]() -> HRESULT {
        if (!result)
            return this->Log("ReloadFromFile", E_POINTER, path, option);
        *result = open_error::kGeneric;
        if (!open_)
            return this->Log("ReloadFromFile", E_FAIL, path, option);
        std::wstring file;
        const bool whole = InPath(path, &file);
        if (file.empty())
            file = path_;
        // Read and check the whole file first: a file that does not read leaves the document as it is.
        DocumentData data;
        FileError error{open_error::kFileNotFound, L"no file name given"};
        if (!whole || file.empty() || !ReadDocumentFile(file, kind_, &data, &error)) {
            *result = error.code;
            return this->Log("ReloadFromFile", S_OK, path, option);
        }
        this->Log("ReloadFromFile", S_OK, path, option);
        // Sinks may release the document while it reloads.
        kv::ComPtr<IModelDoc2> keep(static_cast<IModelDoc2*>(this));
        FireDocumentEvent(event::kRegenerationPre);
        if (!open_)
            return S_OK;
        ClearEntityDisplay(static_cast<IDispatch*>(static_cast<Chain*>(this)));
        selection_.clear();
        DetachContent();
        configurations_.clear();
        features_.clear();
        ++treeEdits_;
        madeLights_ = nullptr;
        bodies_.clear();
        failed_.clear();
        previousRollback_.clear();
        outcomes_.clear();
        faceRecords_.clear();
        preferences_ = Preferences(PreferenceScope::Document);
        Populate(std::move(data));
        Load();
        readOnly_ = readOnly != 0;
        modified_ = false;
        *result = 0;
        FireDocumentEvent(event::kRegenerationPost);
        return S_OK;
    });
}

template <class Chain>
HRESULT DocumentObject<Chain>::SaveAs(BSTR path, LONG version, LONG options, LONG* errors, LONG* warnings,
                                      VARIANT_BOOL* saved) {
    return Guarded([&]() -> HRESULT {
        std::wstring target;
        // A name holding a NUL names no file: refused as a name of no document kind.
        if (!InPath(path, &target))
            target.clear();
        if (open_ && IsPicturePath(target))
            return this->Log("SaveAs", SaveViewPicture(activeView_, target, errors, warnings, saved), path,
                             version, options);
        DocumentKind kind;
        if (open_ && kind_ == DocumentKind::Assembly && KindFromPath(target, &kind) &&
            kind == DocumentKind::Part &&
            SameNoCase(target.substr(target.size() - std::wcslen(KindExtension(kind))), KindExtension(kind)))
            return this->Log("SaveAs", SaveAssemblyAsPart(target, errors, warnings, saved), path, version,
                             options);
        if (!open_ || target.empty() || !KindFromPath(target, &kind) || kind != kind_ ||
            !SameNoCase(target.substr(target.size() - std::wcslen(KindExtension(kind_))),
                        KindExtension(kind_))) {
            if (errors)
                *errors = open_error::kGeneric;
            return this->Log("SaveAs", open_ ? E_INVALIDARG : E_FAIL, path, version, options);
        }
        FireDocumentEvent(event::kFileSavePre);
        HRESULT hr = WriteTo(target, errors, L"SaveAs");
        if (warnings)
            *warnings = 0;
        if (saved)
            *saved = SUCCEEDED(hr) ? 1 : 0;
        this->Log("SaveAs", hr, path, version, options);
        if (FAILED(hr))
            return hr;
        path_ = target;
        std::size_t slash = target.find_last_of(L'/');
        title_ = slash == std::wstring::npos ? target : target.substr(slash + 1);
        readOnly_ = false;
        modified_ = false;
        FireDocumentEvent(event::kFileSavePost);
        if (open_)
            events_.Point().Fire(event::kFileSaveAsNotify, LONG(0), path_.c_str());
        return S_OK;
    });
}

template <class Chain>
HRESULT DocumentObject<Chain>::SaveAssemblyAsPart(const std::wstring& target, LONG* errors, LONG* warnings,
                                                  VARIANT_BOOL* saved) {
    // Every solid and sheet body of the components, placed in the assembly, becomes one imported
    // body; the assembly itself keeps its own path and title.
    std::vector<GeometryShapePtr> shapes;
    if (Component* root = assembly_->Root())
        for (const kv::ComPtr<Component>& component : root->Children())
            for (LONG bodyKind : {LONG(0), LONG(1)})
                for (IBody2* body : component->AssemblyBodies(bodyKind))
                    if (GeometryShapePtr shape = ShapeOfBody(body))
                        shapes.push_back(shape);
    DocumentData part = Application::ImportedPart(shapes);
    ConfigurationData configuration;
    configuration.name = L"Default";
    part.configurations = {configuration};
    part.activeConfiguration = L"Default";
    FileError error;
    const bool written = WriteDocumentFile(target, part, &error);
    if (errors)
        *errors = written ? 0 : (error.code ? error.code : open_error::kGeneric);
    if (warnings)
        *warnings = 0;
    if (saved)
        *saved = written ? 1 : 0;
    return written ? S_OK : kv::com::ReportError(E_FAIL, L"SaveAs", error.message);
}

template <class Chain> HRESULT DocumentObject<Chain>::GetItemCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    *count = LONG(items_.size());
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::GetItemPaths(VARIANT* paths) {
    if (!paths)
        return E_POINTER;
    if (!open_)
        return E_FAIL;
    std::vector<std::wstring> names;
    for (const StoredItem& item : items_)
        names.push_back(item.name);
    VariantClear(paths);
    TextsToVariant(names, paths);
    return S_OK;
}

template <class Chain> HRESULT DocumentObject<Chain>::AddItem(BSTR path, LONG option, VARIANT_BOOL* added) {
    return Guarded([&]() -> HRESULT {
        if (!open_)
            return this->Log("AddItem", E_FAIL, path, option);
        std::wstring source;
        if (!InPath(path, &source))
            source.clear();
        std::size_t slash = source.find_last_of(L'/');
        std::wstring name = slash == std::wstring::npos ? source : source.substr(slash + 1);
        std::string narrow = kv::ToUtf8(source);
        struct stat status;
        bool readable = !name.empty() && ::stat(narrow.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                        std::uintmax_t(status.st_size) <= kMaxItemBytes;
        std::ifstream file(narrow, std::ios::binary);
        if (!readable || !file) {
            if (added)
                *added = 0;
            return this->Log("AddItem", S_OK, path, option);
        }
        std::ostringstream bytes;
        bytes << file.rdbuf();
        auto found = std::find_if(items_.begin(), items_.end(),
                                  [&](const StoredItem& item) { return SameNoCase(item.name, name); });
        if (found != items_.end())
            items_.erase(found);
        items_.push_back({name, bytes.str()});
        modified_ = true;
        if (added)
            *added = 1;
        return this->Log("AddItem", S_OK, path, option);
    });
}

template <class Chain> HRESULT DocumentObject<Chain>::RemoveItem(BSTR pathOrName, VARIANT_BOOL* removed) {
    if (!open_)
        return this->Log("RemoveItem", E_FAIL, pathOrName);
    std::wstring wanted = InText(pathOrName);
    std::size_t slash = wanted.find_last_of(L'/');
    if (slash != std::wstring::npos)
        wanted = wanted.substr(slash + 1);
    auto found = std::find_if(items_.begin(), items_.end(), [&](const StoredItem& item) {
        return !wanted.empty() && SameNoCase(item.name, wanted);
    });
    bool done = found != items_.end();
    if (done) {
        items_.erase(found);
        modified_ = true;
    }
    if (removed)
        *removed = done ? 1 : 0;
    return this->Log("RemoveItem", S_OK, pathOrName);
}

} // namespace kv::host

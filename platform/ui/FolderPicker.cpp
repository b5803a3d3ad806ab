/*
 * Supplies the file dialog as a COM object, and the path items it takes and returns.
 * SystemClassObject hands out a static factory, whose CreateInstance makes a dialog. The caller
 * sets options, title and folder, Show turns them into one request to the UI driver, and GetResult
 * gives the chosen path as an item. SHCreateItemFromParsingName makes the same kind of item from a
 * path that exists. Dialogs and items are reference counted, and whoever receives one through an
 * out parameter owns a reference to it.
 */
#include "platform/ui/FolderPicker.h"

#include "platform/base/FsPath.h"
#include "platform/com/Activation.h"
#include "platform/com/RefCounted.h"
#include "platform/ui/UiDriver.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace kv::shell {
namespace {

// Copies the text with its terminating null, so "ab" takes three characters. The result is null
// when the allocation fails, which GetDisplayName reports as E_OUTOFMEMORY.
LPWSTR CopyForCaller(const std::wstring& text) {
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (copy)
        std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    return copy;
}

// An item is just its path: the text is set at construction, no method changes it, and the
// constructor does not look at the disk. GetAttributes asks the file system anew on each call.
class ShellItem final : public kv::com::RefCounted<IShellItem> {
public:
    explicit ShellItem(std::wstring path) : path_(std::move(path)) {}
    const std::wstring& Path() const { return path_; }

    HRESULT BindToHandler(IBindCtx*, REFGUID, REFIID, void** object) override {
        if (object)
            *object = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetParent(IShellItem** parent) override {
        if (!parent)
            return E_POINTER;
        // "/a/b" gives an item for "/a". The root is its own parent_path and a bare "a.txt" has
        // none, so both fail with a null parent; without the first test, a caller walking upwards
        // would never get past "/".
        const std::filesystem::path p = kv::FsPath(path_);
        if (!p.has_parent_path() || p.parent_path() == p) {
            *parent = nullptr;
            return E_FAIL;
        }
        *parent = new ShellItem(kv::WidePath(p.parent_path()));
        return S_OK;
    }
    HRESULT GetDisplayName(SIGDN kind, LPWSTR* name) override {
        if (!name)
            return E_POINTER;
        // For "/a/b.txt" the three kinds tested here give "b.txt"; any other kind gives the stored
        // path unchanged.
        const std::wstring text = kind == SIGDN_NORMALDISPLAY || kind == SIGDN_PARENTRELATIVEPARSING ||
                                          kind == SIGDN_PARENTRELATIVEEDITING
                                      ? kv::WidePath(kv::FsPath(path_).filename())
                                      : path_;
        *name = CopyForCaller(text);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT GetAttributes(SFGAOF mask, SFGAOF* attributes) override {
        if (!attributes)
            return E_POINTER;
        // With the error code overload a path that is missing or cannot be examined is simply not
        // a folder, and no exception crosses the COM call.
        std::error_code ec;
        SFGAOF found = SFGAO_FILESYSTEM;
        if (std::filesystem::is_directory(kv::FsPath(path_), ec))
            found |= SFGAO_FOLDER;
        *attributes = found & mask;
        // S_OK means that all the bits asked for are set. Asking a plain file for SFGAO_FOLDER and
        // SFGAO_FILESYSTEM together returns the second bit alone, and S_FALSE.
        return *attributes == mask ? S_OK : S_FALSE;
    }
    HRESULT Compare(IShellItem* other, SICHINTF, int* order) override {
        if (!other || !order)
            return E_POINTER;
        // The other item is read through its interface, so it need not be a ShellItem. The paths
        // are compared as text, case included, so two spellings of one file differ; the hint is
        // not used.
        LPWSTR name = nullptr;
        if (FAILED(other->GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, &name)))
            return E_FAIL;
        *order = path_.compare(name);
        CoTaskMemFree(name);
        return *order == 0 ? S_OK : S_FALSE;
    }

private:
    std::wstring path_;
};

/// The open dialog; only the folder-picking use is answered (a file pick asks the driver for a file).
class FileDialog final : public kv::com::RefCounted<IFileDialog> {
public:
    // Adds two ids to those the base class answers. Single inheritance lets one pointer serve as
    // IModalWindow and as IFileDialog, and the AddRef is the caller's reference.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object && (iid == IID_IModalWindow || iid == IID_IFileOpenDialog)) {
            *object = static_cast<IFileDialog*>(this);
            AddRef();
            return S_OK;
        }
        return RefCounted::QueryInterface(iid, object);
    }
    ~FileDialog() override { Drop(); }

    // Asks for a folder when FOS_PICKFOLDERS is set, else for a file, starting at the folder set
    // before. A cancel, or an OK without a path, becomes ERROR_CANCELLED, so that callers can tell
    // it from a real failure.
    HRESULT Show(HWND owner) override {
        kv::ui::Request request;
        request.kind = (options_ & FOS_PICKFOLDERS) ? kv::ui::Kind::Folder : kv::ui::Kind::File;
        request.caption = title_;
        request.text = folder_;
        request.owner = owner;
        if (options_ & FOS_FILEMUSTEXIST)
            request.type |= kv::ui::FileMustExist;
        if (options_ & FOS_PATHMUSTEXIST)
            request.type |= kv::ui::FilePathMustExist;
        const kv::ui::Answer answer = kv::ui::Ask(request);
        // The result of an earlier Show goes whatever the answer is, so after a cancel GetResult
        // fails rather than returning the old choice.
        Drop();
        if (answer.code != IDOK || answer.path.empty())
            return HRESULT_FROM_WIN32(ERROR_CANCELLED);
        // The new item's first reference belongs to result_ and is given back by Drop.
        result_ = new ShellItem(answer.path);
        return S_OK;
    }
    // File types are accepted but not kept, and GetFileTypeIndex reports 1 whatever index was set.
    HRESULT SetFileTypes(UINT, const COMDLG_FILTERSPEC*) override { return S_OK; }
    HRESULT SetFileTypeIndex(UINT) override { return S_OK; }
    HRESULT GetFileTypeIndex(UINT* index) override {
        if (!index)
            return E_POINTER;
        *index = 1;
        return S_OK;
    }
    HRESULT Advise(IFileDialogEvents*, DWORD*) override { return E_NOTIMPL; }
    HRESULT Unadvise(DWORD) override { return E_NOTIMPL; }
    // Replaces the whole set: passing FOS_PICKFOLDERS alone also clears the default must-exist
    // bits. To add a bit, read the options with GetOptions first.
    HRESULT SetOptions(FILEOPENDIALOGOPTIONS options) override {
        options_ = options;
        return S_OK;
    }
    HRESULT GetOptions(FILEOPENDIALOGOPTIONS* options) override {
        if (!options)
            return E_POINTER;
        *options = options_;
        return S_OK;
    }
    // Both setters write the same folder_, so the later call wins.
    HRESULT SetDefaultFolder(IShellItem* folder) override { return SetFolder(folder); }
    HRESULT SetFolder(IShellItem* folder) override {
        if (!folder)
            return E_INVALIDARG;
        // Keeps a copy of the item's path, not the item, so the caller may release it straight
        // after the call.
        LPWSTR path = nullptr;
        if (FAILED(folder->GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, &path)))
            return E_INVALIDARG;
        folder_ = path;
        CoTaskMemFree(path);
        return S_OK;
    }
    // Each call makes a new item whose first reference goes to the caller; before a folder is set
    // it fails with null.
    HRESULT GetFolder(IShellItem** folder) override {
        if (!folder)
            return E_POINTER;
        *folder = folder_.empty() ? nullptr : new ShellItem(folder_);
        return *folder ? S_OK : E_FAIL;
    }
    // There is no selection apart from the final result, so this fails until a Show has succeeded.
    HRESULT GetCurrentSelection(IShellItem** item) override { return GetResult(item); }
    HRESULT SetFileName(LPCWSTR) override { return S_OK; }
    HRESULT GetFileName(LPWSTR* name) override {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        return E_FAIL;
    }
    HRESULT SetTitle(LPCWSTR title) override {
        title_ = title ? title : L"";
        return S_OK;
    }
    HRESULT SetOkButtonLabel(LPCWSTR) override { return S_OK; }
    HRESULT SetFileNameLabel(LPCWSTR) override { return S_OK; }
    HRESULT GetResult(IShellItem** item) override {
        if (!item)
            return E_POINTER;
        *item = result_;
        if (!result_)
            return E_UNEXPECTED;
        // The caller gets a reference of its own, so the item outlives the dialog and a later
        // Show.
        result_->AddRef();
        return S_OK;
    }
    HRESULT AddPlace(IShellItem*, FDAP) override { return S_OK; }
    HRESULT SetDefaultExtension(LPCWSTR) override { return S_OK; }
    HRESULT Close(HRESULT) override { return S_OK; }
    HRESULT SetClientGuid(REFGUID) override { return S_OK; }
    HRESULT ClearClientData() override { return S_OK; }
    HRESULT SetFilter(IUnknown*) override { return S_OK; }

private:
    // Clearing the pointer makes a second call harmless: Show and the destructor can both drop
    // without releasing the item twice.
    void Drop() {
        if (result_)
            result_->Release();
        result_ = nullptr;
    }

    // The system dialog's defaults for an open dialog.
    FILEOPENDIALOGOPTIONS options_ = FOS_PATHMUSTEXIST | FOS_FILEMUSTEXIST | FOS_NOCHANGEDIR;
    std::wstring title_;
    std::wstring folder_;
    ShellItem* result_ = nullptr;
};

// Lives as a static in SystemClassObject, so its counts are constants: Release never deletes it,
// and QueryInterface hands it out without an AddRef.
class FileDialogFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The dialog starts with the creator's reference and QueryInterface adds the caller's.
        // Releasing the first leaves the caller as sole owner, or destroys the dialog when the
        // interface is not supported.
        auto* dialog = new FileDialog();
        const HRESULT hr = dialog->QueryInterface(iid, object);
        dialog->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

} // namespace

HRESULT SystemClassObject(REFCLSID clsid, REFIID iid, void** object) {
    static FileDialogFactory factory; // static lifetime: no reference counting needed
    if (clsid == CLSID_FileOpenDialog)
        return factory.QueryInterface(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

} // namespace kv::shell

HRESULT SHCreateItemFromParsingName(LPCWSTR path, IBindCtx*, REFIID iid, void** item) {
    if (!item)
        return E_POINTER;
    *item = nullptr;
    if (!path || !*path)
        return E_INVALIDARG;
    std::error_code ec;
    // A path that cannot be examined, for lack of access for instance, counts as not found too.
    if (!std::filesystem::exists(kv::FsPath(path), ec))
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    // The same hand-over as in CreateInstance: after the Release the item lives on through the
    // caller's reference alone, or is gone if the interface id was refused.
    auto* created = new kv::shell::ShellItem(path);
    const HRESULT hr = created->QueryInterface(iid, item);
    created->Release();
    return hr;
}

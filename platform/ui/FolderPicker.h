// The shell's file dialog object as the folder pickers use it: IFileDialog with FOS_PICKFOLDERS,
// created by CLSID_FileOpenDialog, and IShellItem over a path. Show asks the UI driver for a
// folder (default: cancel) and never blocks.
#pragma once

#include "platform/com/Unknown.h"

// Bits for SetOptions, joined with "|". FileDialog acts on FOS_PICKFOLDERS, FOS_PATHMUSTEXIST and
// FOS_FILEMUSTEXIST; the others are stored and come back from GetOptions without changing what
// Show asks.
#define FOS_OVERWRITEPROMPT 0x00000002u
#define FOS_STRICTFILETYPES 0x00000004u
#define FOS_NOCHANGEDIR 0x00000008u
#define FOS_PICKFOLDERS 0x00000020u
#define FOS_FORCEFILESYSTEM 0x00000040u
#define FOS_ALLNONSTORAGEITEMS 0x00000080u
#define FOS_NOVALIDATE 0x00000100u
#define FOS_ALLOWMULTISELECT 0x00000200u
#define FOS_PATHMUSTEXIST 0x00000800u
#define FOS_FILEMUSTEXIST 0x00001000u

typedef DWORD FILEOPENDIALOGOPTIONS;

// How GetDisplayName is to write the name. The casts are needed because values such as 0x80018001
// do not fit the enum's int type and would otherwise be a narrowing error.
enum SIGDN : int {
    SIGDN_NORMALDISPLAY = 0,
    SIGDN_PARENTRELATIVEPARSING = static_cast<int>(0x80018001),
    // The full path. FileDialog::SetFolder and ShellItem::Compare read other items through this
    // kind, so an item of another class has to support it to work with them.
    SIGDN_DESKTOPABSOLUTEPARSING = static_cast<int>(0x80028000),
    SIGDN_PARENTRELATIVEEDITING = static_cast<int>(0x80031001),
    SIGDN_DESKTOPABSOLUTEEDITING = static_cast<int>(0x8004c000),
    SIGDN_FILESYSPATH = static_cast<int>(0x80058000),
    SIGDN_URL = static_cast<int>(0x80068000),
};

typedef DWORD SFGAOF;
typedef DWORD SICHINTF;
// ShellItem reports SFGAO_FILESYSTEM for every path and SFGAO_FOLDER for an existing directory,
// each cut to the mask asked for.
#define SFGAO_FOLDER 0x20000000u
#define SFGAO_FILESYSTEM 0x40000000u

// Declared without a body because they are passed as pointers only.
struct IBindCtx;
struct IFileDialogEvents;
struct COMDLG_FILTERSPEC {
    LPCWSTR pszName;
    LPCWSTR pszSpec;
};
enum FDAP { FDAP_BOTTOM = 0, FDAP_TOP = 1 };

// The order of the virtual methods is part of the interface, here and in the two below: callers
// reach a method by its place in the table, so one inserted or moved breaks code built against the
// old order.
struct IShellItem : IUnknown {
    virtual HRESULT BindToHandler(IBindCtx* context, REFGUID handler, REFIID iid, void** object) = 0;
    // On success the parent is a new reference that the caller releases.
    virtual HRESULT GetParent(IShellItem** parent) = 0;
    /// The item's path as a CoTaskMemAlloc string the caller frees with CoTaskMemFree.
    virtual HRESULT GetDisplayName(SIGDN kind, LPWSTR* name) = 0;
    // S_OK when all bits of the mask are set, S_FALSE when some are missing; both count as success
    // for SUCCEEDED, so test the value itself.
    virtual HRESULT GetAttributes(SFGAOF mask, SFGAOF* attributes) = 0;
    virtual HRESULT Compare(IShellItem* other, SICHINTF hint, int* order) = 0;
};

struct IModalWindow : IUnknown {
    virtual HRESULT Show(HWND owner) = 0;
};

// Options, title and folder count only when set before Show, and GetResult has an item only after
// a Show that returned S_OK.
struct IFileDialog : IModalWindow {
    virtual HRESULT SetFileTypes(UINT count, const COMDLG_FILTERSPEC* types) = 0;
    virtual HRESULT SetFileTypeIndex(UINT index) = 0;
    virtual HRESULT GetFileTypeIndex(UINT* index) = 0;
    virtual HRESULT Advise(IFileDialogEvents* events, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    virtual HRESULT SetOptions(FILEOPENDIALOGOPTIONS options) = 0;
    virtual HRESULT GetOptions(FILEOPENDIALOGOPTIONS* options) = 0;
    virtual HRESULT SetDefaultFolder(IShellItem* folder) = 0;
    virtual HRESULT SetFolder(IShellItem* folder) = 0;
    virtual HRESULT GetFolder(IShellItem** folder) = 0;
    virtual HRESULT GetCurrentSelection(IShellItem** item) = 0;
    virtual HRESULT SetFileName(LPCWSTR name) = 0;
    virtual HRESULT GetFileName(LPWSTR* name) = 0;
    virtual HRESULT SetTitle(LPCWSTR title) = 0;
    virtual HRESULT SetOkButtonLabel(LPCWSTR text) = 0;
    virtual HRESULT SetFileNameLabel(LPCWSTR label) = 0;
    // The item comes with a reference the caller must release, as those from GetFolder and
    // GetCurrentSelection do.
    virtual HRESULT GetResult(IShellItem** item) = 0;
    virtual HRESULT AddPlace(IShellItem* item, FDAP where) = 0;
    virtual HRESULT SetDefaultExtension(LPCWSTR extension) = 0;
    virtual HRESULT Close(HRESULT result) = 0;
    virtual HRESULT SetClientGuid(REFGUID guid) = 0;
    virtual HRESULT ClearClientData() = 0;
    virtual HRESULT SetFilter(IUnknown* filter) = 0;
};

// These ids are compared as whole values at run time. A wrong digit still compiles, and shows up
// as CLASS_E_CLASSNOTAVAILABLE or E_NOINTERFACE.
inline constexpr CLSID CLSID_FileOpenDialog = {
    0xDC1C5A9C, 0xE88A, 0x4DDE, {0xA5, 0xA1, 0x60, 0xF8, 0x2A, 0x20, 0xAE, 0xF7}};
inline constexpr IID IID_IShellItem = {
    0x43826D1E, 0xE718, 0x42EE, {0xBC, 0x55, 0xA1, 0xE2, 0x61, 0xC3, 0x7B, 0xFE}};
inline constexpr IID IID_IModalWindow = {
    0xB4DB1657, 0x70D7, 0x485E, {0x8E, 0x3E, 0x6F, 0xCB, 0x5A, 0x5C, 0x18, 0x02}};
inline constexpr IID IID_IFileDialog = {
    0x42F85136, 0xDB7E, 0x439C, {0x85, 0xF1, 0xE4, 0x07, 0x5D, 0x13, 0x5F, 0xC8}};
inline constexpr IID IID_IFileOpenDialog = {
    0xD57C7288, 0xD4AD, 0x4768, {0xBE, 0x02, 0x9D, 0x96, 0x95, 0x32, 0xD9, 0x60}};

// IID_IModalWindow and IID_IFileOpenDialog have no such line; FileDialog::QueryInterface tests
// those two itself.
KV_DECLARE_INTERFACE_ID(IShellItem, IID_IShellItem);
KV_DECLARE_INTERFACE_ID(IFileDialog, IID_IFileDialog);

/// An item for an existing file or folder; HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) when the
/// path does not exist.
HRESULT SHCreateItemFromParsingName(LPCWSTR path, IBindCtx* context, REFIID iid, void** item);

namespace kv::shell {

/// The class object of a built-in shell class (the file dialog), or CLASS_E_CLASSNOTAVAILABLE.
HRESULT SystemClassObject(REFCLSID clsid, REFIID iid, void** object);

} // namespace kv::shell

// The application object: one per process, "Kelvane.Application" in the running-object table.
#pragma once

#include "host/api/DocumentCodes.h"
#include "host/api/iids.h"

struct ICommandManager;
struct IEnumDocuments;
struct IFrame;
struct IMathUtility;
struct IModelDoc2;
struct IModeler;
struct IPropertyManagerPage;
struct ITaskPaneView;
struct IUserUnit;
struct IAttributeDef;

/// Open error bits (OpenDocument, ActivateDocument, GetOpenDocumentByName).
namespace kv::host::open_error {
inline constexpr LONG kGeneric = 0x1;
inline constexpr LONG kFileNotFound = 0x10;
inline constexpr LONG kFutureVersion = 0x400;
inline constexpr LONG kTypeMismatch = 0x2000;
inline constexpr LONG kAlreadyOpenElsewhere = 0x10000;
inline constexpr LONG kFailureMask = 0x12411;
} // namespace kv::host::open_error

/// SendMessageToUser's icons.
namespace kv::host::message_icon {
inline constexpr LONG kNone = 0;
inline constexpr LONG kInformation = 1;
inline constexpr LONG kWarning = 2;
inline constexpr LONG kQuestion = 3;
inline constexpr LONG kError = 4;
} // namespace kv::host::message_icon

/// SendMessageToUser's button sets.
namespace kv::host::message_buttons {
inline constexpr LONG kOk = 2;
inline constexpr LONG kOkCancel = 3;
inline constexpr LONG kYesNo = 4;
inline constexpr LONG kYesNoCancel = 5;
} // namespace kv::host::message_buttons

/// The application's class id, under which it is published as "Kelvane.Application".
inline constexpr CLSID CLSID_KelvaneApplication = kv::host::iid::Own(0x0200);

struct IKelvane : IDispatch {
    using ChainBase = IDispatch;

    // ---- documents ----
    /// Null (S_OK) without an active document.
    virtual HRESULT GetActiveDocument(IModelDoc2** document) = 0;
    virtual HRESULT GetActiveDocumentObject(IDispatch** document) = 0;
    virtual HRESULT EnumDocuments(IEnumDocuments** documents) = 0;
    virtual HRESULT GetFirstDocument(IModelDoc2** document) = 0;
    /// Opens a document file of `type` (a kv::host::doc_type; kNone takes what the file holds),
    /// with kv::host::open_option bits. Null with open error bits on failure, outs
    /// `errors`/`warnings` written in every case. Events: application 16, load, activation (when
    /// visible), 2, 4, 1. A document already open is handed back as it is; one opened while a
    /// document of the same file name is open from another folder comes with the warning
    /// `kAlreadyOpenElsewhere`.
    virtual HRESULT OpenDocument(BSTR path, LONG type, LONG options, BSTR configuration, LONG* errors,
                                 LONG* warnings, IModelDoc2** document) = 0;
    /// Finds an open document by title (with or without extension) or path, case ignored, and
    /// makes it active (application event 4).
    virtual HRESULT ActivateDocument(BSTR name, LONG flag, LONG* errors, IDispatch** document) = 0;
    /// As ActivateDocument without activation.
    virtual HRESULT GetOpenDocumentByName(BSTR name, LONG flag, LONG* errors, IModelDoc2** document) = 0;
    /// Fires the document's destroy event before it returns, then application event 4 when the
    /// active document changed.
    virtual HRESULT CloseDocument(BSTR name) = 0;
    /// A new document of the template's kind (by its extension); paper size and sizes are kept.
    virtual HRESULT NewDocument(BSTR templatePath, LONG paperSize, double width, double height,
                                IModelDoc2** document) = 0;
    virtual HRESULT NewPart(IModelDoc2** document) = 0;
    /// The default template path for type 1, 2 or 3.
    virtual HRESULT GetDocumentTemplate(LONG type, BSTR name, LONG option, double width, double height,
                                        BSTR* path) = 0;
    virtual HRESULT SetCurrentWorkingDirectory(BSTR folder, VARIANT_BOOL* done) = 0;
    /// Takes a document path a tool hands back (a temporary copy it closes, a document it changed);
    /// recorded only, the answer 0.
    virtual HRESULT HandDocumentPath(BSTR path, LONG option, LONG* answer) = 0;
    /// The argument-less call a tool makes before it shows a balloon tip; recorded only.
    virtual HRESULT GetNotificationCall() = 0;
    /// While off, documents of that type opened afterwards are invisible and not activated.
    virtual HRESULT SetNewDocumentVisibility(VARIANT_BOOL visible, LONG type) = 0;
    /// Application event 3, then every document's destroy event; the documents close.
    virtual HRESULT ExitApp() = 0;

    // ---- identity and settings ----
    /// The revision text ("34.1.0"); callers read the major release from its first two characters.
    virtual HRESULT RevisionNumber(BSTR* revision) = 0;
    /// "english" unless set otherwise.
    virtual HRESULT GetCurrentLanguage(BSTR* language) = 0;
    /// The folder of the macro file being played, without a trailing separator (the working
    /// folder for a macro played from text): a macro finds the documents beside it from there.
    virtual HRESULT GetCurrentMacroPathFolder(BSTR* folder) = 0;
    /// The installation folder (where the program, its templates and sheet formats live), without
    /// a trailing separator.
    virtual HRESULT GetExecutablePath(BSTR* folder) = 0;
    virtual HRESULT GetProductName(BSTR* name) = 0;
    virtual HRESULT GetUserPreferenceToggle(LONG id, VARIANT_BOOL* on) = 0;
    virtual HRESULT SetUserPreferenceToggle(LONG id, VARIANT_BOOL on) = 0;
    virtual HRESULT GetUserPreferenceIntegerValue(LONG id, LONG* value) = 0;
    virtual HRESULT SetUserPreferenceIntegerValue(LONG id, LONG value, VARIANT_BOOL* done) = 0;
    virtual HRESULT GetUserPreferenceDoubleValue(LONG id, double* value) = 0;
    virtual HRESULT SetUserPreferenceDoubleValue(LONG id, double value, VARIANT_BOOL* done) = 0;
    virtual HRESULT GetUserPreferenceStringValue(LONG id, BSTR* value) = 0;
    virtual HRESULT SetUserPreferenceStringValue(LONG id, BSTR value, VARIANT_BOOL* done) = 0;
    /// A new unit object per call (kind 0 length in mm, 1 angle in degrees, 2 decimal places).
    virtual HRESULT GetUserUnit(LONG kind, IUserUnit** unit) = 0;
    virtual HRESULT GetFrame(IFrame** frame) = 0;
    /// The math utility (transforms, points, vectors).
    virtual HRESULT GetMathUtility(IMathUtility** utility) = 0;
    /// The modeler: temporary bodies, primitives, booleans.
    virtual HRESULT GetModeler(IModeler** modeler) = 0;
    /// A new attribute definition named `name` (IAttribute.h): add its parameters, register it,
    /// then put instances on entities.
    virtual HRESULT DefineAttribute(BSTR name, IAttributeDef** definition) = 0;

    // ---- add-ins, commands, task panes, journal ----
    /// Appends `line` as given (no line end added) to the macro journal; answers 1.
    virtual HRESULT RecordLine(BSTR line, VARIANT_BOOL* done) = 0;
    /// The callback object an add-in registered under `progId`; null (S_OK) when none.
    virtual HRESULT GetAddInObject(BSTR progId, IDispatch** object) = 0;
    /// Loads the add-in library at `path` and starts it: 0 loaded, 2 already loaded, 1 failed.
    virtual HRESULT LoadAddIn(BSTR path, LONG* status) = 0;
    /// Shuts down and unloads the add-in library at `path`: 0 done, 1 not loaded.
    virtual HRESULT UnloadAddIn(BSTR path, LONG* status) = 0;
    /// Remembers `callback` as the object the add-in's commands run on; answers its cookie.
    virtual HRESULT SetAddinCallbackInfo(BSTR progId, HINSTANCE resources, IDispatch* callback,
                                         LONG* cookie) = 0;
    /// The command manager of the add-in with `cookie`; E_INVALIDARG for an unknown cookie.
    virtual HRESULT GetCommandManager(LONG cookie, ICommandManager** manager) = 0;
    /// A new task pane with the tab bitmap `bitmap` and the tip `tooltip`.
    virtual HRESULT CreateTaskPaneView(BSTR bitmap, BSTR tooltip, ITaskPaneView** pane) = 0;
    /// Adds the menu `path` ("name@parent…") for a document type; answers 1, or 0 when the path
    /// exists or its parent does not.
    virtual HRESULT AddMenu(LONG documentType, BSTR path, LONG position, VARIANT_BOOL* done) = 0;
    /// Adds `item` to `menu` with the callback text "<module>@<command>[@<enable>][,<hint>]"
    /// (exports of that module, called by name); a null item and callback add a separator.
    virtual HRESULT AddMenuItem(LONG documentType, BSTR menu, BSTR item, LONG position, BSTR callback,
                                VARIANT_BOOL* done) = 0;
    /// Adds a tool bar with two titles, a small and a large button bitmap (not kept) and two
    /// numbers; answers the new tool bar's id (1, 2, … in order). Recorded only.
    virtual HRESULT AddToolbar(BSTR title, BSTR subtitle, HBITMAP smallImage, HBITMAP largeImage, LONG first,
                               LONG second, LONG* toolbarId) = 0;
    /// Adds button `index` of tool bar `toolbarId` running `callback` ("Command[@Enable][,hint]").
    /// Recorded only; `done` true for a tool bar this host made.
    virtual HRESULT AddToolbarCommand(BSTR text, LONG toolbarId, LONG index, BSTR callback,
                                      VARIANT_BOOL* done) = 0;
    /// Hands `text` to tool bar `toolbarId`. Recorded only.
    virtual HRESULT SetToolbarText(BSTR text, LONG toolbarId) = 0;
    /// Readies the pane area before a pane opens; answers 0.
    virtual HRESULT PrepareTaskPane(LONG kind, LONG option, LONG* answer) = 0;
    /// Whether a command is in progress: stored only, read and restored by panes as they open and close.
    virtual HRESULT get_CommandInProgress(VARIANT_BOOL* inProgress) = 0;
    virtual HRESULT put_CommandInProgress(VARIANT_BOOL inProgress) = 0;

    // ---- PropertyManager pages ----
    /// A new page, not shown yet, whose callbacks go to `handler` (which must answer
    /// IPropertyManagerPage2Handler3); the option bits are recorded only. `errors` 0, or 1 with
    /// E_INVALIDARG and no page when the handler is missing or does not answer that interface.
    virtual HRESULT CreatePropertyManagerPage(BSTR title, LONG options, IDispatch* handler, LONG* errors,
                                              IPropertyManagerPage** page) = 0;

    /// The open document of that title or path, else OpenDocument of `path`: the journal's form
    /// of an open, since macros pass no out-parameters. Null when the file does not open.
    virtual HRESULT OpenDocumentByPath(BSTR path, LONG type, LONG options, BSTR configuration,
                                       IModelDoc2** document) = 0;
    /// Imports a file of another format (STEP) as a new part, one body per solid of the file, and
    /// makes it active (a file already open is activated). `options` is recorded only. `done`
    /// false for a file that is not STEP or does not import.
    virtual HRESULT LoadFile(BSTR path, BSTR options, VARIANT_BOOL* done) = 0;

    // ---- type libraries, host commands, help ----
    /// Records the type libraries at `paths` (`count` texts of a SAFEARRAY of BSTR); answers 0.
    /// E_INVALIDARG when `paths` holds fewer texts than `count`.
    virtual HRESULT LoadTypeLibraries(LONG count, VARIANT paths, LONG* answer) = 0;
    /// Runs host command `id` with `argument`. 99995 (context help): a SAFEARRAY of six BSTRs
    /// {"1", help file, topic, "", add-in cookie, "HelpErrCallback"}; the add-in of that cookie has
    /// its "HelpErrCallback"(1, help file, topic, "") called by name, and `result` becomes VT_BOOL
    /// true when it ran (left as it is otherwise). E_INVALIDARG for a malformed request, E_NOTIMPL
    /// for other ids.
    virtual HRESULT RunCommand(LONG id, VARIANT argument, VARIANT* result) = 0;
    /// Records a request to show `topic` of the help file `path` (there is no help viewer).
    virtual HRESULT ShowHelp(BSTR path, LONG topic) = 0;
    /// Takes a text a tool hands to the host; recorded only, both outs 0.
    virtual HRESULT PassText(BSTR text, LONG option, LONG* first, LONG* second) = 0;
    /// The host's own file-open dialog, answered by the UI driver (default: cancel, an empty
    /// path). `filter` is the file-type filter text; the dialog starts at `currentPath`, else at
    /// the working directory. `options` is in/out and kept as given. `configuration` gets the
    /// configuration chosen in the dialog, empty for the file's own active one.
    virtual HRESULT GetOpenFileName(BSTR filter, BSTR currentPath, LONG* options, BSTR* configuration,
                                    BSTR* path) = 0;
    /// A module's call when it prepares its note handling; recorded only, the out 0.
    virtual HRESULT ModuleCall(LONG option, double value, LONG* answer) = 0;
    /// Shows `text` to the user in the host's message box, answered by the UI driver (default:
    /// the first button). `icon`: 1 information, 2 warning, 3 question, 4 error, else none.
    /// `buttons`: 2 OK, 3 OK and Cancel, 4 Yes and No, 5 Yes, No and Cancel, else OK. `answer`
    /// gets the pressed button's id (IDOK, IDCANCEL, IDYES, IDNO).
    virtual HRESULT SendMessageToUser(BSTR text, LONG icon, LONG buttons, LONG* answer) = 0;
    /// A balloon beside the screen point (`x`, `y`) with a title and a message; the remaining
    /// values are the balloon's style settings. Recorded only: the host shows no balloons.
    virtual HRESULT ShowBubbleTooltip(LONG x, LONG y, LONG style, BSTR title, BSTR message, LONG icon,
                                      BSTR text1, BSTR text2, LONG value1, LONG value2, BSTR text3,
                                      BSTR text4) = 0;
    /// Takes down the balloon ShowBubbleTooltip showed; recorded only.
    virtual HRESULT HideBubbleTooltip() = 0;
    /// The host's main frame window, the owner of the tools' top-level windows.
    virtual HRESULT GetMainWindowHandle(HWND* window) = 0;
};

KV_DECLARE_INTERFACE_ID(IKelvane, IID_IKelvane);

// The application object: open documents in opening order, the active one, application
// preferences, the frame, the usage sink and the application's events.
#pragma once

#include "host/api/IKelvane.h"
#include "host/api/IMathUtility.h"
#include "host/api/IModeler.h"
#include "host/api/IUsageSink.h"
#include "host/files/DocumentFile.h"
#include "host/model/Document.h"
#include "host/model/EventSource.h"
#include "host/model/Frame.h"
#include "host/model/HostObject.h"
#include "host/model/Preferences.h"
#include "host/ui/AddIns.h"
#include "host/ui/Journal.h"
#include "host/ui/MenuBar.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv::host {

class Application final : public HostObject<IKelvane> {
public:
    Application();

    /// The next open document after `document` in opening order (null after the last).
    IModelDoc2* NextDocument(const Document* document) const;
    /// Why the last open failed ("" after a success).
    const std::wstring& LastOpenError() const { return lastOpenError_; }
    /// The texts the usage sink received, in order.
    const std::vector<std::wstring>& UsageRecords() const { return usage_; }
    /// Whether QueryInterface answers the usage sink (a test may take it away).
    void SetUsageSinkAvailable(bool available) { usageSinkAvailable_ = available; }
    void SetLanguage(std::wstring language) { language_ = std::move(language); }
    /// The macro being played (its absolute path; "" when none): GetCurrentMacroPathFolder answers
    /// its folder.
    void SetRunningMacro(std::wstring path) { runningMacro_ = std::move(path); }
    Preferences& ApplicationPreferences() { return preferences_; }
    Frame& MainFrame() { return *frame_.Get(); }
    /// The folder the program runs from: templates and resources live below it.
    const std::wstring& InstallFolder() const { return installFolder_; }
    /// The session's add-ins; the program unloads them before it lets the application go.
    AddIns& AddInHost() { return *addIns_; }
    /// The macro journal RecordLine appends to.
    Journal& MacroJournal() { return journal_; }
    /// The main window's menus.
    MenuBar& Menus() { return menus_; }
    /// A tool bar as the add calls made it; the host shows none.
    struct Toolbar {
        LONG id = 0;
        std::wstring title, subtitle;
        bool smallImage = false, largeImage = false;
        LONG first = 0, second = 0;
        struct Command {
            std::wstring text;
            LONG index = 0;
            std::wstring callback;
        };
        std::vector<Command> commands;
        std::wstring text; ///< the last SetToolbarText
    };
    const std::vector<Toolbar>& Toolbars() const { return toolbars_; }
    /// Tool bar ids count from here, clear of the frame's other child windows.
    static constexpr LONG kFirstToolbarId = 0xE820;
    /// The type library paths handed to LoadTypeLibraries, in order.
    const std::vector<std::wstring>& TypeLibraries() const { return typeLibraries_; }
    /// One help request recorded by ShowHelp.
    struct HelpRequest {
        std::wstring path;
        LONG topic;
    };
    const std::vector<HelpRequest>& HelpRequests() const { return helpRequests_; }
    /// Opens a model a component or drawing view refers to without a window and without making it
    /// active (the open events fire as for any open); an open document is answered as it is.
    /// Borrowed: the application keeps it. Null when it does not open.
    IModelDoc2* OpenHidden(const std::wstring& path);
    /// A part holding `shapes` as imported bodies ("Imported1", "Imported1[2]", …) behind one
    /// "BaseBody" feature: what a STEP file or an assembly saved as a part becomes.
    static DocumentData ImportedPart(const std::vector<GeometryShapePtr>& shapes);
    /// The folder SetCurrentWorkingDirectory set last ("" when none).
    const std::wstring& WorkingFolder() const { return workingFolder_; }

    // Documents
    HRESULT GetActiveDocument(IModelDoc2** document) override;
    HRESULT GetActiveDocumentObject(IDispatch** document) override;
    HRESULT EnumDocuments(IEnumDocuments** documents) override;
    HRESULT GetFirstDocument(IModelDoc2** document) override;
    HRESULT OpenDocument(BSTR path, LONG type, LONG options, BSTR configuration, LONG* errors, LONG* warnings,
                         IModelDoc2** document) override;
    HRESULT ActivateDocument(BSTR name, LONG flag, LONG* errors, IDispatch** document) override;
    HRESULT GetOpenDocumentByName(BSTR name, LONG flag, LONG* errors, IModelDoc2** document) override;
    HRESULT CloseDocument(BSTR name) override;
    HRESULT OpenDocumentByPath(BSTR path, LONG type, LONG options, BSTR configuration,
                               IModelDoc2** document) override;
    HRESULT LoadFile(BSTR path, BSTR options, VARIANT_BOOL* done) override;
    HRESULT NewDocument(BSTR templatePath, LONG paperSize, double width, double height,
                        IModelDoc2** document) override;
    HRESULT NewPart(IModelDoc2** document) override;
    HRESULT GetDocumentTemplate(LONG type, BSTR name, LONG option, double width, double height,
                                BSTR* path) override;
    HRESULT SetCurrentWorkingDirectory(BSTR folder, VARIANT_BOOL* done) override;
    HRESULT HandDocumentPath(BSTR path, LONG option, LONG* answer) override;
    HRESULT GetNotificationCall() override;
    HRESULT SetNewDocumentVisibility(VARIANT_BOOL visible, LONG type) override;
    HRESULT ExitApp() override;

    // Identity and settings
    HRESULT RevisionNumber(BSTR* revision) override;
    HRESULT GetCurrentLanguage(BSTR* language) override;
    HRESULT GetCurrentMacroPathFolder(BSTR* folder) override;
    HRESULT GetExecutablePath(BSTR* folder) override;
    HRESULT GetProductName(BSTR* name) override;
    HRESULT GetUserPreferenceToggle(LONG id, VARIANT_BOOL* on) override;
    HRESULT SetUserPreferenceToggle(LONG id, VARIANT_BOOL on) override;
    HRESULT GetUserPreferenceIntegerValue(LONG id, LONG* value) override;
    HRESULT SetUserPreferenceIntegerValue(LONG id, LONG value, VARIANT_BOOL* done) override;
    HRESULT GetUserPreferenceDoubleValue(LONG id, double* value) override;
    HRESULT SetUserPreferenceDoubleValue(LONG id, double value, VARIANT_BOOL* done) override;
    HRESULT GetUserPreferenceStringValue(LONG id, BSTR* value) override;
    HRESULT SetUserPreferenceStringValue(LONG id, BSTR value, VARIANT_BOOL* done) override;
    HRESULT GetUserUnit(LONG kind, IUserUnit** unit) override;
    HRESULT GetFrame(IFrame** frame) override;

    // Geometry
    /// A new math utility, one reference.
    HRESULT GetMathUtility(IMathUtility** utility) override;
    /// A new modeler, one reference.
    HRESULT GetModeler(IModeler** modeler) override;
    HRESULT DefineAttribute(BSTR name, IAttributeDef** definition) override;

    // Add-ins, commands, task panes, journal
    HRESULT RecordLine(BSTR line, VARIANT_BOOL* done) override;
    HRESULT GetAddInObject(BSTR progId, IDispatch** object) override;
    HRESULT LoadAddIn(BSTR path, LONG* status) override;
    HRESULT UnloadAddIn(BSTR path, LONG* status) override;
    HRESULT SetAddinCallbackInfo(BSTR progId, HINSTANCE resources, IDispatch* callback,
                                 LONG* cookie) override;
    HRESULT GetCommandManager(LONG cookie, ICommandManager** manager) override;
    HRESULT CreateTaskPaneView(BSTR bitmap, BSTR tooltip, ITaskPaneView** pane) override;
    HRESULT AddMenu(LONG documentType, BSTR path, LONG position, VARIANT_BOOL* done) override;
    HRESULT AddMenuItem(LONG documentType, BSTR menu, BSTR item, LONG position, BSTR callback,
                        VARIANT_BOOL* done) override;
    HRESULT AddToolbar(BSTR title, BSTR subtitle, HBITMAP smallImage, HBITMAP largeImage, LONG first,
                       LONG second, LONG* toolbarId) override;
    HRESULT AddToolbarCommand(BSTR text, LONG toolbarId, LONG index, BSTR callback,
                              VARIANT_BOOL* done) override;
    HRESULT SetToolbarText(BSTR text, LONG toolbarId) override;
    HRESULT PrepareTaskPane(LONG kind, LONG option, LONG* answer) override;
    HRESULT get_CommandInProgress(VARIANT_BOOL* inProgress) override;
    HRESULT put_CommandInProgress(VARIANT_BOOL inProgress) override;

    // PropertyManager pages
    HRESULT CreatePropertyManagerPage(BSTR title, LONG options, IDispatch* handler, LONG* errors,
                                      IPropertyManagerPage** page) override;

    // Type libraries, host commands, help
    HRESULT LoadTypeLibraries(LONG count, VARIANT paths, LONG* answer) override;
    HRESULT RunCommand(LONG id, VARIANT argument, VARIANT* result) override;
    HRESULT ShowHelp(BSTR path, LONG topic) override;
    HRESULT PassText(BSTR text, LONG option, LONG* first, LONG* second) override;
    HRESULT GetOpenFileName(BSTR filter, BSTR currentPath, LONG* options, BSTR* configuration,
                            BSTR* path) override;
    HRESULT ModuleCall(LONG option, double value, LONG* answer) override;
    HRESULT SendMessageToUser(BSTR text, LONG icon, LONG buttons, LONG* answer) override;
    HRESULT ShowBubbleTooltip(LONG x, LONG y, LONG style, BSTR title, BSTR message, LONG icon, BSTR text1,
                              BSTR text2, LONG value1, LONG value2, BSTR text3, BSTR text4) override;
    HRESULT HideBubbleTooltip() override;
    HRESULT GetMainWindowHandle(HWND* window) override;

private:
    /// The usage sink, a delegate of the application.
    class UsageSink final : public IUsageSink {
    public:
        explicit UsageSink(Application& owner) : owner_(owner) {}
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override { return owner_.AddRef(); }
        ULONG Release() override { return owner_.Release(); }
        HRESULT GetTypeInfoCount(UINT* count) override;
        HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
        HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
        HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                       EXCEPINFO* exception, UINT* argError) override;
        HRESULT RecordUsage(BSTR record) override;

    private:
        Application& owner_;
    };

    struct OpenEntry {
        kv::ComPtr<IModelDoc2> object;
        Document* document;
    };

    ~Application() override;
    HRESULT QueryOther(REFIID iid, void** object) override;
    /// An open document by path, title, or title without extension (case ignored); null when none.
    Document* Find(const std::wstring& name) const;
    /// True while `document` is in the list of open documents.
    bool IsOpen(const Document* document) const;
    /// Adds a new document, activates it when visible and fires the new-document events.
    void Admit(Document* document, const std::wstring& openedPath);
    /// Makes `document` active (null: none); fires application event 4 when that changed.
    void Activate(Document* document);
    /// The title of the next new document of `kind` ("Part1", "Assem1", "Draw1", …).
    std::wstring NextTitle(DocumentKind kind);
    std::wstring ResolveTemplate(const std::wstring& path) const;
    /// Reads a STEP file into the data of a part holding the imported body; false with the open
    /// error and its reason when the file is missing or does not read.
    static bool ImportStepFile(const std::wstring& path, DocumentData* data, FileError* error);

    EventSource events_;
    UsageSink usageSink_;
    bool usageSinkAvailable_ = true;
    std::vector<std::wstring> usage_;
    std::vector<OpenEntry> documents_;
    Document* active_ = nullptr;
    Preferences preferences_{PreferenceScope::Application};
    kv::ComPtr<Frame> frame_;
    std::wstring language_ = L"english";
    std::wstring runningMacro_;
    std::wstring workingFolder_;
    std::wstring installFolder_;
    std::wstring lastOpenError_;
    std::map<LONG, bool> hiddenTypes_;
    std::map<DocumentKind, int> newCounts_;
    Journal journal_;
    MenuBar menus_;
    std::vector<Toolbar> toolbars_;
    Toolbar* FindToolbar(LONG id);
    bool commandInProgress_ = false;
    std::unique_ptr<AddIns> addIns_;
    std::vector<std::wstring> typeLibraries_;
    std::vector<HelpRequest> helpRequests_;
};

} // namespace kv::host

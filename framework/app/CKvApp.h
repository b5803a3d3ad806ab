// The base of every tool's application object: host attachment, document wrappers, events,
// active-document queries, the resource library and usage records.
#pragma once

#include <memory>
#include <vector>

#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/dnDocumentConflict.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CDC.h"

class CKvModelDoc;
class kvxAppEvents;
struct IFrame;
struct IFrameElement;

/// A tool's application object inside the host; tools derive from it.
class CKvApp {
public:
    CKvApp();
    virtual ~CKvApp();
    CKvApp(const CKvApp&) = delete;
    CKvApp& operator=(const CKvApp&) = delete;

    /// Takes over `host`, listens to its events and reaches the admin object; true here.
    virtual bool Init(IKelvane* host);
    /// Lets every wrapper go, stops listening, releases the host and deletes this object.
    virtual void Terminate();

    /// Wrapper factories for parts, assemblies and drawings; null for kinds the tool ignores.
    virtual CKvModelDoc* CreateNewDoc(IModelDoc* doc) const = 0;
    virtual CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const = 0;
    virtual CKvModelDoc* CreateNewDrawingDoc(IModelDoc* doc) const = 0;
    /// Base name of the tool's module files; empty here.
    virtual CString GetModuleBaseName() const;
    /// File name of the tool's resource library in its language folder; here the one formed
    /// from the base name. Modules whose library carries a name of its own answer it.
    virtual CString GetResourceLibraryFileName() const;
    /// The message shown when the resource library is missing; "%s" takes its full path.
    virtual CString GetMissingResourceFormat() const {
        return CString(L"%s : Resource DLL could not be found.");
    }

    /// Host notifications; each answers 1.
    virtual int OnDocOpenNotify(const CString& path);
    virtual int OnDocNewNotify(IDispatch* doc, long type);
    /// Terminates the application: the caller must not touch it afterwards.
    virtual int OnAppDestroyNotify();
    virtual int OnActiveDocChangeNotify();
    /// Clears the current document when it is `doc`; deletes `doc` when it is listed.
    virtual int OnDocDestroyNotify(CKvModelDoc* doc);

    /// Plain wrappers for the factories of tools that need nothing more.
    CKvModelDoc* NewPartDoc(IModelDoc* doc) const;
    CKvModelDoc* NewAssemblyDoc(IModelDoc* doc) const;
    CKvModelDoc* NewDrawingDoc(IModelDoc* doc) const;

    /// The listed wrapper of `doc` (pointer comparison), else null.
    CKvModelDoc* FindDoc(IModelDoc* doc) const;
    /// Takes over the caller's reference to `doc`; its wrapper, made when it is admitted and of
    /// a kind the tool wraps, else null.
    CKvModelDoc* FindOrCreateDoc(IModelDoc* doc);
    /// FindOrCreateDoc, whose result (even null) becomes the current document.
    CKvModelDoc* SetCurrentDoc(IModelDoc* doc);
    /// Wraps every open host document; the last one enumerated decides the current document.
    void AttachOpenDocs();
    /// The wrapper of the host's active document, or null; creates nothing.
    CKvModelDoc* GetActiveDoc();
    CKvModelDoc* GetCurrentDoc() const { return m_currentDoc; }
    /// Number of wrappers and wrapper `index` (null when out of range).
    int GetDocCount() const { return static_cast<int>(m_docs.size()); }
    CKvModelDoc* GetDoc(int index) const;

    /// Active-document queries.
    int HasActiveDoc();
    long GetActiveDocType();
    CString GetActiveDocName(bool fullPath);
    int ActiveDocHasObject();
    int IsActiveDocUnavailable();
    int IsActiveDocFlagged();
    /// 1 when the active document is an assembly the host does not show (its flag A clear): no
    /// tool works on it; 0 in every other case.
    int ActiveAssemblyCheck();

    /// The held host application, without a new reference.
    IKelvane* GetHostApp() const { return m_host; }
    /// The host's frame object; the caller releases it.
    IFrame* GetHostFrame() const;
    /// Sets the text of the frame's status element, handed to the caller in `element`; 0 only
    /// when the frame refuses the element.
    int SetFrameElementText(IFrameElement** element, const CString& text);
    /// A page's own text object: the frame's status element, handed to the caller in `element`
    /// (the page releases it), carrying `text`; 1 when the host gave one, else 0 and null.
    int CreatePageTextObject(IFrameElement** element, const CString& text);
    /// The host's numeric application setting `id`.
    HRESULT GetHostDoubleSetting(long id, double* value) const;

    /// Takes the process-wide admin object (no reference added; the destructor gives one back).
    void AcquireAdminInterface();
    /// The admin object while it lives, else null.
    dnkvAdminInterface* GetAdminInterface() const;
    /// Whether a tool of the suite runs now, as the admin object knows it (false without one).
    bool AnyToolRunning() const;
    /// Whether a tool command must be refused now: the active document is missing or opened
    /// read-only or view-only, a tool runs, or the document has an object open for editing.
    bool RefusesToolCommand();

    /// Hands "<ZEDUDAVARAD>text</ZEDUDAVARAD>" to the host's usage sink when it has one.
    void SendUsageRecord(const CString& text);

    /// Loads the tool's resource library from the language folder; on failure says so.
    bool LoadResourceLibrary();
    bool FreeResourceLibrary();
    HMODULE GetResourceLibrary() const { return m_resources; }

    // ---- document opening and document files ----
    /// Opens a part, assembly or drawing file (type from its extension, case ignored) and
    /// answers its wrapper, or null. `errors` gets the host's open error code (-1 when it set
    /// none); `status` becomes 3 for an unknown extension, 8 for a document opened read-only,
    /// -1 when the host call failed (the user is told), and is left alone otherwise. With
    /// `warnings`, it gets the host's open warning bits (0 when the host was not asked).
    CKvModelDoc* OpenDocument(const CString& path, int& errors, int& status, const CString& configuration,
                              int* warnings = nullptr);
    /// As OpenDocument for part files; other files are imported as a new part.
    CKvModelDoc* OpenOrImportPart(const CString& path, int& errors, int& status, const CString& configuration,
                                  bool noActivate, int* warnings = nullptr);
    /// As OpenDocument; a file of no document kind (a STEP model) is imported as a new part, as
    /// the host's own open does, so that every tool that opens a part opens it.
    CKvModelDoc* OpenDocumentOrImport(const CString& path, int& errors, int& status,
                                      const CString& configuration);
    /// One of dn_conflict.
    int CheckDocumentConflict(const CString& path, const CString& configuration) const;
    /// The first wrapper at `path` (case ignored) in `configuration` (any when empty), else null.
    CKvModelDoc* FindDocByPath(const CString& path, const CString& configuration) const;
    /// The first wrapper whose title is the path's file title or file name, else null.
    CKvModelDoc* FindDocByFileName(const CString& path) const;
    /// Makes the host activate the wrapper's document; nothing for null.
    void ActivateDoc(CKvModelDoc* doc);
    /// ActivateDoc, then the keyboard focus to the window of its active view.
    void ActivateDocWindow(CKvModelDoc* doc);
    /// Copies the file at `path` into this process's private temporary folder as
    /// "<title>_<part>[_n]<ext>" under a name no file and no wrapped document has; on success
    /// answers 1 and `path` names the copy, else 0 with `path` unchanged.
    int CopyToTempFolder(CString& path, const CString& part);
    /// Closes the documents that carry a path text and deletes those that are copies this
    /// process made. Answers 0.
    int CloseTemporaryDocs();
    /// Closes the document of each path in the host and deletes the files this process made.
    void CloseCopies(const std::vector<CString>& paths);
    /// The file's size in KiB (rounded down), 0 when it cannot be read.
    static long long GetFileSizeKB(const CString& path);
    /// Hands the drive and folder of `path` to the host as its working folder.
    void SetHostFolder(CString path);
    /// Hands the wrapper's document path to the host (after a tool changed the document).
    void HandDocPathToHost(CKvModelDoc* doc);

    // ---- menus and tool bars through the host application ----
    /// `name` becomes "name@parent" (the name alone without a parent); unless that path exists,
    /// the host adds the menu for `docType` at `position`. Answers the path.
    CString AddMenu(int docType, const CString& parent, CString& name, UINT position);
    /// Unless the item is empty or "item@menu" exists, the host adds it with the callback text
    /// "<module stem>@callback[@enable][,hint]". Answers `menu`.
    CString AddMenuItem(int docType, const CString& menu, const CString& item, UINT position,
                        const CString& hint, const CString& callback, const CString& enableCallback);
    /// Loads both button bitmaps and has the host add a tool bar; the host's id is kept.
    void AddToolbar(const CString& title, const CString& subtitle, UINT smallBitmapId, UINT largeBitmapId,
                    int first, int second);
    /// Adds button `index` to the tool bar with the callback text "callback[@enable][,hint]", the
    /// hint being string `hintId` of the resources.
    void AddToolbarCommand(int index, const CString& text, UINT hintId, const CString& callback,
                           const CString& enableCallback);
    /// Hands `text` to the host for the tool bar when the main window shows it.
    void PassToolbarText(const CString& text);
    /// Attaches to `bitmap` the bitmap `id` of the module that holds it, every colour
    /// `colorMap[2i]` replaced by `colorMap[2i + 1]` for i below `mapSize`; false when missing.
    static bool LoadMappedBitmap(CBitmap& bitmap, UINT id, UINT flags, const COLORREF* colorMap, int mapSize);
    long GetToolbarId() const { return m_toolbarId; }

protected:
    /// The tool id whose running flag ends with the application.
    virtual long GetToolId() const { return 0; }

private:
    /// Asks the host for its active document (a reference the caller releases), or null.
    IModelDoc2* QueryActiveDoc() const;
    /// The opening route of OpenDocument and (`importOthers`) OpenOrImportPart.
    CKvModelDoc* OpenWrapped(const CString& path, int& errors, int& status, const CString& configuration,
                             bool importOthers, bool noActivate, int* warnings);

    CKvModelDoc* m_currentDoc = nullptr;
    std::vector<std::unique_ptr<CKvModelDoc>> m_docs;
    std::unique_ptr<kvxAppEvents> m_sink;
    kv::ComPtr<IKelvane> m_host;
    HMODULE m_resources = nullptr;
    dnkvAdminInterface* m_admin = nullptr;
    CBitmap m_smallToolbarBitmap;
    CBitmap m_largeToolbarBitmap;
    long m_toolbarId = 0;
};

/// `text` as a part of a file name: without separators, dots and the characters names may not hold.
CString WithoutNameSeparators(CString text);

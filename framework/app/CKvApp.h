// The base of every tool's application object: host attachment, document wrappers, events,
// active-document queries, the resource library and usage records.
#pragma once

#include <vector>

#include "adminlink/dnkvAdminInterface.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "platform/mfc/Afx.h"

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

    /// The held host application, without a new reference.
    IKelvane* GetHostApp() const { return m_host; }
    /// The host's frame object; the caller releases it.
    IFrame* GetHostFrame() const;
    /// Sets the text of the frame's status element, handed to the caller in `element`; 0 only
    /// when the frame refuses the element.
    int SetFrameElementText(IFrameElement** element, const CString& text);
    /// The host's numeric application setting `id`.
    HRESULT GetHostDoubleSetting(long id, double* value) const;

    /// Takes the process-wide admin object (no reference added; the destructor gives one back).
    void AcquireAdminInterface();
    /// The admin object while it lives, else null.
    dnkvAdminInterface* GetAdminInterface() const;

    /// Hands "<ZEDUDAVARAD>text</ZEDUDAVARAD>" to the host's usage sink when it has one.
    void SendUsageRecord(const CString& text);

    /// Loads the tool's resource library from the language folder; on failure says so.
    bool LoadResourceLibrary();
    bool FreeResourceLibrary();
    HMODULE GetResourceLibrary() const { return m_resources; }

protected:
    /// The tool id whose running flag ends with the application.
    virtual long GetToolId() const { return 0; }

private:
    /// Asks the host for its active document (a reference the caller releases), or null.
    IModelDoc2* QueryActiveDoc() const;

    CKvModelDoc* m_currentDoc = nullptr;
    std::vector<CKvModelDoc*> m_docs;
    kvxAppEvents* m_sink = nullptr;
    IKelvane* m_host = nullptr;
    HMODULE m_resources = nullptr;
    dnkvAdminInterface* m_admin = nullptr;
};

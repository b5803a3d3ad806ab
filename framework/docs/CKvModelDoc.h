// The wrapper of one open host document that every tool shares.
#pragma once

#include <vector>

#include "host/api/IModelDoc.h"
#include "platform/mfc/Afx.h"

class CKvApp;
class CKvGraphicsView;
struct IDocExtension;
struct IModelView;

/// One open host document as the tools see it; keeps the wrappers of its model views.
class CKvModelDoc : public CObject {
public:
    /// Takes its own reference to `doc` (may be null).
    explicit CKvModelDoc(IModelDoc* doc);
    ~CKvModelDoc() override;
    CKvModelDoc(const CKvModelDoc&) = delete;
    CKvModelDoc& operator=(const CKvModelDoc&) = delete;

    /// Stores the owning application; document kinds with events also start listening here.
    virtual void AttachToApp(CKvApp* app);
    /// The owning application (null before AttachToApp).
    CKvApp* GetApp() const { return m_app; }

    /// The held host document, without a new reference.
    IModelDoc* GetModelDoc() const { return m_doc; }
    /// The document's full interface, without a new reference; null when the host gives none.
    IModelDoc2* GetModelDoc2() const { return m_doc2; }
    /// The document's extension object, without a new reference.
    IDocExtension* GetExtension() const { return m_extension; }

    /// Makes the wrapper of a host view; tools return their own view classes.
    virtual CKvGraphicsView* CreateView();
    /// Wraps `view` unless it is already wrapped; takes over the caller's reference either way.
    void AddView(IModelView* view);
    /// Removes `view` from the view list and deletes it; an unlisted wrapper is left alone.
    void RemoveView(CKvGraphicsView* view);
    /// The wrapper of `view`, or null.
    CKvGraphicsView* FindChild(IModelView* view) const;
    /// Number of wrapped views.
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    /// View wrapper `index`, or null when out of range.
    CKvGraphicsView* GetView(int index) const;

    /// Host type code: 1 part, 2 assembly, 3 drawing; -1 without a document.
    long GetType() const;
    /// The document's title; empty without a document.
    CString GetTitle() const;
    /// The document's path; empty without a document or for one never saved.
    CString GetPathName() const;

private:
    CKvApp* m_app = nullptr;
    IModelDoc* m_doc = nullptr;
    IModelDoc2* m_doc2 = nullptr;
    IDocExtension* m_extension = nullptr;
    std::vector<CKvGraphicsView*> m_views;
};

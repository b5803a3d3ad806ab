// The listeners on the host's application, document and view events; each forwards to its owner.
#pragma once

#include "framework/app/CControlItem.h"

class CKvApp;
class CKvPartDoc;
class CKvAssemblyDoc;
class CKvDrawingDoc;
class CKvGraphicsView;

/// The host application's events, forwarded to the tool application.
class kvxAppEvents : public CControlItem {
public:
    explicit kvxAppEvents(CKvApp* owner) : m_owner(owner) {}

    BOOL OnFileOpen(LPCWSTR path);
    BOOL OnDocumentNew(IDispatch* doc, LONG type);
    BOOL OnAppDestroy();
    BOOL OnActiveDocChange();

    DECLARE_EVENTSINK_MAP()

private:
    CKvApp* m_owner;
};

/// A host part's events, forwarded to its wrapper.
class kvxPartEvents : public CControlItem {
public:
    explicit kvxPartEvents(CKvPartDoc* owner) : m_owner(owner) {}

    BOOL OnRegenerationPre();
    BOOL OnDestroy();
    BOOL OnRegenerationPost();
    BOOL OnViewActivated();
    BOOL OnSelectionChange();
    BOOL OnViewCreated(IDispatch* view);
    BOOL OnFeatureEdited();
    BOOL OnBodyVisibilityChange();

    DECLARE_EVENTSINK_MAP()

private:
    CKvPartDoc* m_owner;
};

/// A host assembly's events, forwarded to its wrapper.
class kvxAssemblyEvents : public CControlItem {
public:
    explicit kvxAssemblyEvents(CKvAssemblyDoc* owner) : m_owner(owner) {}

    BOOL OnDestroy();
    BOOL OnEvent3();
    BOOL OnEvent5();
    BOOL OnEvent11();
    BOOL OnIgnored(IDispatch*, LONG);
    BOOL OnEvent18(LONG kind, LPCWSTR text);
    BOOL OnEvent20(LONG kind, LPCWSTR text);
    BOOL OnEvent21();
    BOOL OnEvent33();

    DECLARE_EVENTSINK_MAP()

private:
    CKvAssemblyDoc* m_owner;
};

/// A host drawing's events, forwarded to its wrapper.
class kvxDrawingEvents : public CControlItem {
public:
    explicit kvxDrawingEvents(CKvDrawingDoc* owner) : m_owner(owner) {}

    BOOL OnDestroy();
    BOOL OnSelectionChange();
    BOOL OnSheetActivated();

    DECLARE_EVENTSINK_MAP()

private:
    CKvDrawingDoc* m_owner;
};

/// A host model view's events, forwarded to its wrapper.
class kvxViewEvents : public CControlItem {
public:
    explicit kvxViewEvents(CKvGraphicsView* owner) : m_owner(owner) {}

    /// The numbers of the latest view-change event of any view.
    static const double* LastTransform();

    BOOL OnRepaintPre(LONG);
    BOOL OnViewChanged(const VARIANT& transform);
    BOOL OnViewDestroy();
    BOOL OnRepaintPost();

    DECLARE_EVENTSINK_MAP()

private:
    CKvGraphicsView* m_owner;
};

// The nodes behind the Symmetry Check results tree: a group colours every face or component
// below it, a face or component node selects its entity with a label naming its result class;
// and the handler the host calls back when the user edits the tool's callout.
#pragma once

#include "frameworkbase/DNFpArray.h"
#include "host/api/ICallout.h"
#include "pageframework/page/dnPMControlWrappers.h"
#include "platform/mfc/Afx.h"

struct IFace2;
struct IComponent2;
struct FACENODE;
struct COMPONENTNODE;
struct IModelDoc2;

/// A group item (category, sub-group, pair) and the base of the entity nodes.
class dnsckTreeNode : public dnPMTreeNode {
public:
    dnsckTreeNode(LONGLONG item, const CString& text);
    ~dnsckTreeNode() override;
    dnsckTreeNode(const dnsckTreeNode&) = delete;
    dnsckTreeNode& operator=(const dnsckTreeNode&) = delete;

    /// The user picked the item: a group colours every face or component below it.
    virtual void Show();
    /// Colours the node's entity by its kind unless it is coloured already.
    virtual void ColourOnce(LONGLONG /*item*/) {}
    /// The node's entity as IUnknown, not counted (used to tell entities apart); null for a group.
    virtual IUnknown* GetEntityUnknown() const { return nullptr; }
    /// The result record (a FACENODE or a COMPONENTNODE); null for a group.
    virtual void* GetResultRecord() const { return nullptr; }

    /// Writes `text` to the node's item while the page that built the tree is there.
    void SetText(const CString& text);
    /// Colours every leaf below `item` and records each distinct entity once in the page's
    /// highlight list.
    void HighlightSubtree(dnsckTreeNode* node, LONGLONG item);
    void HighlightItems(dnsckTreeNode* node, LONGLONG item);

    void Activate() override { Show(); }
    void GetEntities(DNFpArray<IUnknown*>& entities) const override;

    LONGLONG GetItem() const { return m_item; }
    const CString& GetText() const { return m_text; }
    /// The node `item`'s Tag names; null when it names none.
    static dnsckTreeNode* OfItem(CTreePanelCtlDispatch* tree, LONGLONG item);

protected:
    /// Clears the page's highlighting; false when there is no page to act on.
    static bool ClearPrevious();

    LONGLONG m_item;
    CString m_text;
    DNFpArray<IUnknown*> m_handled;
};

/// One face of a part check: kind 0 unique, 1 symmetric, 2 unsymmetric.
class dnsckFaceNode : public dnsckTreeNode {
public:
    dnsckFaceNode(LONGLONG item, const CString& text, IFace2* face, int kind, FACENODE* record);
    void Show() override;
    void ColourOnce(LONGLONG item) override;
    IUnknown* GetEntityUnknown() const override;
    void* GetResultRecord() const override { return m_record; }
    int GetKind() const { return m_kind; }

private:
    int m_kind;
    IFace2* m_face;
    FACENODE* m_record;
};

/// One component of an assembly check: kind 0 in a symmetric pair, 1 without a partner. The
/// text is the host's selection name of the component.
class dnsckComponentNode : public dnsckTreeNode {
public:
    dnsckComponentNode(LONGLONG item, const CString& text, IComponent2* component, int kind,
                       COMPONENTNODE* record);
    void Show() override;
    void ColourOnce(LONGLONG item) override;
    IUnknown* GetEntityUnknown() const override;
    void* GetResultRecord() const override { return m_record; }

    /// Whether `origin` lies outside the box of corners `box` (six values, either corner first)
    /// by more than 1e-9 on some axis; `centre` gets the box's centre.
    static bool OriginOutsideBox(const double* box, const double* origin, double* centre);

private:
    int m_kind;
    IComponent2* m_component;
    COMPONENTNODE* m_record;
};

/// What the host calls when the user edits a row of the tool's callout: nothing to do. The
/// callout keeps it (through its handler interface) for as long as the callout lives.
class dnCalloutHandler : public CCmdTarget {
    DECLARE_DYNCREATE(dnCalloutHandler)
public:
    dnCalloutHandler();

    BEGIN_INTERFACE_PART(CalloutHandler, IKvCalloutHandler)
    /// Always 0, whatever the host passes.
    HRESULT OnStringValueChanged(IDispatch* callout, LONG row, BSTR text) override;
    END_INTERFACE_PART(CalloutHandler)

    DECLARE_INTERFACE_MAP()
};

/// The label and the one-row callout a check selects its results with, made through the host
/// document's callout factory (each null when the host gives none); counted for the caller.
void dnsckCreateCalloutObjects(IModelDoc2* model, IUnknown** label, IUnknown** callout);

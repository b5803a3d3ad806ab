// Calls into the suite's tree and colour legend controls embedded in a page, and the listener
// that turns a click on a tree item into the activation of the tool's result node behind it.
#pragma once

#include <memory>
#include <vector>

#include "frameworkbase/DNFpArray.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"
#include "platform/mfc/COleDispatchDriver.h"

/// What a tree item's Tag points to: the tool's result node.
class dnPMTreeNode {
public:
    virtual ~dnPMTreeNode() = default;
    /// The tool's reaction to the user picking the node's item.
    virtual void Activate() = 0;
    /// Appends the host entities (IEntity pointers, not counted) the node stands for: its own,
    /// or those of every node below it in tree order.
    virtual void GetEntities(DNFpArray<IUnknown*>& entities) const = 0;
};

/// The tree control. Items are the control's 64-bit item values; failures raise the driver's
/// dispatch exception.
class CTreePanelCtlDispatch : public COleDispatchDriver {
public:
    /// Takes over `dispatch` (released with the wrapper).
    explicit CTreePanelCtlDispatch(IDispatch* dispatch);

    long GetTextColor();
    void SetTextColor(long color);
    LONGLONG Add(const CString& text, LONGLONG parent, short image, short selectedImage);
    /// Empties the tree; the last activated node is forgotten with its items.
    void Clear();
    long GetCount();
    long GetChildren(LONGLONG item);
    LONGLONG GetChild(LONGLONG item);
    LONGLONG GetNext(LONGLONG item);
    LONGLONG GetSelectedItem();
    LONGLONG GetRootItem();
    void SetLabelEdit(BOOL edit);
    void ShowToolTips(BOOL show);
    void SetStyle(short style);
    void RemoveStyle(short style);
    CString GetItemText(LONGLONG item);
    void SetItemText(LONGLONG item, const CString& text);
    BOOL GetBold(LONGLONG item);
    void SetBold(LONGLONG item, BOOL bold);
    VARIANT GetTag(LONGLONG item);
    void SetTag(LONGLONG item, const VARIANT& tag);
    void SelectItem(LONGLONG item);
    /// The item's previous sibling, or 0.
    LONGLONG GetPrevious(LONGLONG item);
    /// Moves the selected item (children and tag along) one place up or down among its siblings;
    /// the moved item's new value, or the selected item when it cannot move.
    LONGLONG MoveUp();
    LONGLONG MoveDown();
    /// Gives the tree window the keyboard focus.
    void ActivateTreeControl();
    /// Adds tree-view style bits to the tree window (32 keeps the selection shown unfocused).
    void SetStyleNonEx(short style);
    void Refresh();
    long GetBackColor();
    void SetBackColor(long color);
    long GetForeColor();
    void SetForeColor(long color);
    BOOL GetEnabled();
    void SetEnabled(BOOL enabled);
    long GetHWnd();
    void AboutBox();

    /// The node a tree item's Tag carries: the Tag is a number into this tree's node table, and
    /// anything else (another type, a number out of range, a forgotten node) gives null.
    dnPMTreeNode* NodeOfTag(const VARIANT& tag) const;
    /// A Tag carrying `node` (VT_I4, its place in the node table from 1); never an address.
    VARIANT TagOfNode(dnPMTreeNode* node);

    /// A node is going (its item deleted): it must not be taken for the last activated one, and
    /// its Tags no longer name it.
    void ForgetNode(const dnPMTreeNode* node);

    IDispatch* m_pControlDispatch;
    dnPMTreeNode* m_pLastNode = nullptr;
    /// The nodes the items' Tags name, by Tag number − 1; emptied with the tree.
    std::vector<dnPMTreeNode*> m_tagNodes;
};

/// The first legend control (one colour box).
class CColorBarDispatch : public COleDispatchDriver {
public:
    explicit CColorBarDispatch(IDispatch* dispatch) : COleDispatchDriver(dispatch, TRUE) {}
    void SetColor(double red, double green, float blue);
    long GetMyColor();
    void AddText(long first, long second, BSTR* text);
    void AboutBox();
};

/// The second legend control (colour bands).
class CColorBandDispatch : public COleDispatchDriver {
public:
    explicit CColorBandDispatch(IDispatch* dispatch) : COleDispatchDriver(dispatch, TRUE) {}
    void SetBandRange(long first, long second);
    void SetIntervals(const VARIANT& intervals);
    void SetBandSize(long width, long height);
    void SetSpectrumParams(double a, double b, double c, double d, double e, double f);
    void SetTwoColorParams(double a, double b, double c, double d, double e, double f);
    void SaveToBitmap(BOOL flag, BSTR* path, long* width, long* height);
    void SetNumberOfBands(short count);
    long GetBackColor();
    void SetBackColor(long color);
    void AboutBox();
};

/// The module's tree event interface id, filled from g_treePanelEventIid by the connecting code.
extern IID g_treePanelEventsIid;

class CTreePanelCtlEventSink;

/// The tree control `control` (a counted reference, released here) wrapped for calls; null when
/// it is null or has no IDispatch.
std::unique_ptr<CTreePanelCtlDispatch> dnMakeTreeControl(IUnknown* control);
/// A new sink on the events of `tree`'s control; `*connected` 1 when it was connected. Null
/// without a tree or control.
std::unique_ptr<CTreePanelCtlEventSink> dnMakeTreeEvents(CTreePanelCtlDispatch* tree, int* connected);

/// Hears the tree control's events through its own IDispatch.
class CTreePanelCtlEventSink : public CCmdTarget {
    DECLARE_DYNCREATE(CTreePanelCtlEventSink)

public:
    CTreePanelCtlEventSink();
    /// Keeps a reference to `control`, the tree's event source.
    CTreePanelCtlEventSink(CTreePanelCtlDispatch* tree, IUnknown* control, const IID& eventIid);
    ~CTreePanelCtlEventSink() override;

    /// Connects to the control; non-zero on success, 0 without control.
    int Advise();
    void Unadvise();

    /// NodeClick and Click: activates the node of the selected item.
    void OnNodeClick();
    void OnIgnoredEvent() {}

    /// Whether the host's selection differs from `node`'s entities (0 without a document).
    static int SelectionDiffers(const dnPMTreeNode* node);

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()

private:
    void ActivateNode(dnPMTreeNode* node);

    kv::ComPtr<IUnknown> m_pControl;
    IID m_eventIid{};
    DWORD m_cookie = 0;
    CTreePanelCtlDispatch* m_pTree = nullptr;
};

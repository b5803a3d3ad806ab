/*
 * Drives the tree and colour legend controls through late-bound IDispatch calls and turns tree
 * clicks into node activation. dnMakeTreeControl makes the wrapper first; dnMakeTreeEvents then
 * builds a sink on it and connects that to the control. Wrapper and sink share the node table and
 * the last activated node: TagOfNode gives a node a number to store on an item, and on a click the
 * sink reads the Tag and gets the node back through NodeOfTag. The sink holds the wrapper, and the
 * table holds the nodes, by plain pointer, so a wrapper must outlive its sink and a dying node
 * needs ForgetNode.
 */
#include "pageframework/page/dnPMControlWrappers.h"

#include "framework/app/CKvApp.h"
#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "pageframework/page/dnPMPageCtrl.h"
#include "platform/com/Bstr.h"
#include "platform/com/ConnectionPoint.h"

#include <algorithm>

namespace {

// One id serves both the read and the write of a property, and only this flag tells them apart: 14
// with kGet reads an item's text, 14 with kPut writes it.
constexpr WORD kMethod = DISPATCH_METHOD;
constexpr WORD kGet = DISPATCH_PROPERTYGET;
constexpr WORD kPut = DISPATCH_PROPERTYPUT;

/// The text of a BSTR the caller hands over ("" for none); the BSTR is freed.
CString TakeText(BSTR text) {
    // The false flag makes the _bstr_t take over the BSTR instead of copying it. It is freed on
    // return, after the CString has made its own copy, so the caller must not free or use it
    // again.
    const _bstr_t owned(text, false);
    return CString(text ? text : L"");
}

} // namespace

// ---- CTreePanelCtlDispatch ----

CTreePanelCtlDispatch::CTreePanelCtlDispatch(IDispatch* dispatch)
    : COleDispatchDriver(dispatch, TRUE), m_pControlDispatch(dispatch) {}

// Numbers nodes by their place in m_tagNodes plus one; a node already stored keeps its number.
// With A and B stored, a call for C puts it at index 2 and gives Tag 3, and another call for A
// still gives 1. A null node gives 0, which NodeOfTag turns back into null.
VARIANT CTreePanelCtlDispatch::TagOfNode(dnPMTreeNode* node) {
    VARIANT tag;
    VariantInit(&tag);
    tag.vt = VT_I4;
    tag.lVal = 0;
    if (!node)
        return tag;
    auto at = std::find(m_tagNodes.begin(), m_tagNodes.end(), node);
    // Inserting can move the vector's storage, so the iterator is replaced by the one insert
    // returns and begin() is read again below.
    if (at == m_tagNodes.end())
        at = m_tagNodes.insert(m_tagNodes.end(), node);
    tag.lVal = LONG(at - m_tagNodes.begin()) + 1;
    return tag;
}

dnPMTreeNode* CTreePanelCtlDispatch::NodeOfTag(const VARIANT& tag) const {
    // The type is tested before lVal is read, since other VARIANT types keep other data in that
    // union. Testing for less than 1 first also keeps a negative number from becoming a huge
    // size_t. With three nodes stored, Tags 1 to 3 pass.
    if (V_VT(&tag) != VT_I4 || tag.lVal < 1 || size_t(tag.lVal) > m_tagNodes.size())
        return nullptr;
    return m_tagNodes[size_t(tag.lVal) - 1];
}

void CTreePanelCtlDispatch::ForgetNode(const dnPMTreeNode* node) {
    if (!node)
        return;
    if (m_pLastNode == node)
        m_pLastNode = nullptr;
    // Entries become null and are not erased, because erasing would shift the later nodes and make
    // their Tags name the wrong ones. When B of A, B, C is forgotten, Tag 2 gives null and Tag 3
    // still gives C.
    for (dnPMTreeNode*& entry : m_tagNodes)
        if (entry == node)
            entry = nullptr;
}

long CTreePanelCtlDispatch::GetTextColor() {
    LONG color = 0;
    // The VT type asked for must match the size of the local that receives the result: VT_I4 for a
    // LONG here, VT_I8 for the 64-bit item values below.
    InvokeHelperOrThrow(1, kGet, VT_I4, &color, nullptr);
    return color;
}
void CTreePanelCtlDispatch::SetTextColor(long color) {
    InvokeHelperOrThrow(1, kPut, VT_EMPTY, nullptr, nullptr, static_cast<LONG>(color));
}
LONGLONG CTreePanelCtlDispatch::Add(const CString& text, LONGLONG parent, short image, short selectedImage) {
    LONGLONG item = 0;
    // The named _bstr_t keeps the BSTR valid until the call has returned.
    const _bstr_t name(text.GetString());
    InvokeHelperOrThrow(2, kMethod, VT_I8, &item, nullptr, name.GetBSTR(), parent, image, selectedImage);
    return item;
}
void CTreePanelCtlDispatch::Clear() {
    // This call can throw, so it comes first: after a failure the node table and the last node are
    // unchanged and still fit the items' Tags.
    InvokeHelperOrThrow(3, kMethod, VT_EMPTY, nullptr, nullptr);
    // The items are gone; a new node may come at the same address and must activate.
    m_pLastNode = nullptr;
    // Numbering starts again at 1, so a Tag value kept from before this call may name another node
    // later.
    m_tagNodes.clear();
}
long CTreePanelCtlDispatch::GetCount() {
    LONG count = 0;
    InvokeHelperOrThrow(4, kMethod, VT_I4, &count, nullptr);
    return count;
}
long CTreePanelCtlDispatch::GetChildren(LONGLONG item) {
    LONG children = 0;
    InvokeHelperOrThrow(5, kMethod, VT_I4, &children, nullptr, item);
    return children;
}
LONGLONG CTreePanelCtlDispatch::GetChild(LONGLONG item) {
    LONGLONG child = 0;
    InvokeHelperOrThrow(6, kMethod, VT_I8, &child, nullptr, item);
    return child;
}
LONGLONG CTreePanelCtlDispatch::GetNext(LONGLONG item) {
    LONGLONG next = 0;
    InvokeHelperOrThrow(7, kMethod, VT_I8, &next, nullptr, item);
    return next;
}
LONGLONG CTreePanelCtlDispatch::GetSelectedItem() {
    LONGLONG item = 0;
    InvokeHelperOrThrow(8, kMethod, VT_I8, &item, nullptr);
    return item;
}
LONGLONG CTreePanelCtlDispatch::GetPrevious(LONGLONG item) {
    LONGLONG previous = 0;
    InvokeHelperOrThrow(17, kMethod, VT_I8, &previous, nullptr, item);
    return previous;
}
LONGLONG CTreePanelCtlDispatch::MoveUp() {
    LONGLONG item = 0;
    InvokeHelperOrThrow(18, kMethod, VT_I8, &item, nullptr);
    return item;
}
LONGLONG CTreePanelCtlDispatch::MoveDown() {
    LONGLONG item = 0;
    InvokeHelperOrThrow(19, kMethod, VT_I8, &item, nullptr);
    return item;
}
void CTreePanelCtlDispatch::ActivateTreeControl() {
    InvokeHelperOrThrow(21, kMethod, VT_EMPTY, nullptr, nullptr);
}
void CTreePanelCtlDispatch::SetStyleNonEx(short style) {
    InvokeHelperOrThrow(22, kMethod, VT_EMPTY, nullptr, nullptr, style);
}
LONGLONG CTreePanelCtlDispatch::GetRootItem() {
    LONGLONG item = 0;
    InvokeHelperOrThrow(9, kMethod, VT_I8, &item, nullptr);
    return item;
}
void CTreePanelCtlDispatch::SetLabelEdit(BOOL edit) {
    InvokeHelperOrThrow(10, kMethod, VT_EMPTY, nullptr, nullptr, edit);
}
void CTreePanelCtlDispatch::ShowToolTips(BOOL show) {
    InvokeHelperOrThrow(11, kMethod, VT_EMPTY, nullptr, nullptr, show);
}
void CTreePanelCtlDispatch::SetStyle(short style) {
    InvokeHelperOrThrow(12, kMethod, VT_EMPTY, nullptr, nullptr, style);
}
void CTreePanelCtlDispatch::RemoveStyle(short style) {
    InvokeHelperOrThrow(13, kMethod, VT_EMPTY, nullptr, nullptr, style);
}
CString CTreePanelCtlDispatch::GetItemText(LONGLONG item) {
    // Starts as null so that a call that yields no text ends as "" in TakeText.
    BSTR text = nullptr;
    InvokeHelperOrThrow(14, kGet, VT_BSTR, &text, nullptr, item);
    return TakeText(text);
}
void CTreePanelCtlDispatch::SetItemText(LONGLONG item, const CString& text) {
    const _bstr_t value(text.GetString());
    // InvokeHelper returns a failure where InvokeHelperOrThrow raises it. A refused BSTR is
    // followed by a second try with the plain wide string, and the caller sees an exception only
    // if both fail.
    const HRESULT hr = InvokeHelper(14, kPut, VT_EMPTY, nullptr, nullptr, item, value.GetBSTR());
    if (FAILED(hr))
        InvokeHelperOrThrow(14, kPut, VT_EMPTY, nullptr, nullptr, item, text.GetString());
}
BOOL CTreePanelCtlDispatch::GetBold(LONGLONG item) {
    BOOL bold = FALSE;
    InvokeHelperOrThrow(15, kGet, VT_BOOL, &bold, nullptr, item);
    return bold;
}
void CTreePanelCtlDispatch::SetBold(LONGLONG item, BOOL bold) {
    InvokeHelperOrThrow(15, kPut, VT_EMPTY, nullptr, nullptr, item, bold);
}
VARIANT CTreePanelCtlDispatch::GetTag(LONGLONG item) {
    VARIANT tag;
    // The VARIANT must be valid and empty before the call can fill it. The caller owns the one
    // returned and has to clear it, as OnNodeClick does.
    VariantInit(&tag);
    InvokeHelperOrThrow(16, kGet, VT_VARIANT, &tag, nullptr, item);
    return tag;
}
void CTreePanelCtlDispatch::SetTag(LONGLONG item, const VARIANT& tag) {
    // For a click to reach a node, the Tag has to be a value made by this wrapper's TagOfNode.
    InvokeHelperOrThrow(16, kPut, VT_EMPTY, nullptr, nullptr, item, tag);
}
void CTreePanelCtlDispatch::SelectItem(LONGLONG item) {
    InvokeHelperOrThrow(20, kMethod, VT_EMPTY, nullptr, nullptr, item);
}
void CTreePanelCtlDispatch::Refresh() {
    // The DISPID_ constants are the standard negative ids for OLE controls, so they cannot clash
    // with the control's own ids, 1 to 22.
    InvokeHelperOrThrow(DISPID_REFRESH, kMethod, VT_EMPTY, nullptr, nullptr);
}
long CTreePanelCtlDispatch::GetBackColor() {
    LONG color = 0;
    InvokeHelperOrThrow(DISPID_BACKCOLOR, kGet, VT_I4, &color, nullptr);
    return color;
}
void CTreePanelCtlDispatch::SetBackColor(long color) {
    InvokeHelperOrThrow(DISPID_BACKCOLOR, kPut, VT_EMPTY, nullptr, nullptr, static_cast<LONG>(color));
}
long CTreePanelCtlDispatch::GetForeColor() {
    LONG color = 0;
    InvokeHelperOrThrow(DISPID_FORECOLOR, kGet, VT_I4, &color, nullptr);
    return color;
}
void CTreePanelCtlDispatch::SetForeColor(long color) {
    InvokeHelperOrThrow(DISPID_FORECOLOR, kPut, VT_EMPTY, nullptr, nullptr, static_cast<LONG>(color));
}
BOOL CTreePanelCtlDispatch::GetEnabled() {
    BOOL enabled = FALSE;
    InvokeHelperOrThrow(DISPID_ENABLED, kGet, VT_BOOL, &enabled, nullptr);
    return enabled;
}
void CTreePanelCtlDispatch::SetEnabled(BOOL enabled) {
    InvokeHelperOrThrow(DISPID_ENABLED, kPut, VT_EMPTY, nullptr, nullptr, enabled);
}
long CTreePanelCtlDispatch::GetHWnd() {
    LONG window = 0;
    // The handle arrives as a 32-bit number. Window handles have only 32 significant bits even in
    // 64-bit processes, so it can be widened back to an HWND.
    InvokeHelperOrThrow(DISPID_HWND, kGet, VT_I4, &window, nullptr);
    return window;
}
void CTreePanelCtlDispatch::AboutBox() {
    InvokeHelperOrThrow(DISPID_ABOUTBOX, kMethod, VT_EMPTY, nullptr, nullptr);
}

// ---- legend controls ----

void CColorBarDispatch::SetColor(double red, double green, float blue) {
    InvokeHelperOrThrow(1, kMethod, VT_EMPTY, nullptr, nullptr, red, green, blue);
}
long CColorBarDispatch::GetMyColor() {
    LONG color = 0;
    InvokeHelperOrThrow(2, kMethod, VT_I4, &color, nullptr);
    return color;
}
void CColorBarDispatch::AddText(long first, long second, BSTR* text) {
    InvokeHelperOrThrow(3, kMethod, VT_EMPTY, nullptr, nullptr, static_cast<LONG>(first),
                        static_cast<LONG>(second), text);
}
void CColorBarDispatch::AboutBox() {
    InvokeHelperOrThrow(DISPID_ABOUTBOX, kMethod, VT_EMPTY, nullptr, nullptr);
}

void CColorBandDispatch::SetBandRange(long first, long second) {
    InvokeHelperOrThrow(1, kMethod, VT_EMPTY, nullptr, nullptr, static_cast<LONG>(first),
                        static_cast<LONG>(second));
}
void CColorBandDispatch::SetIntervals(const VARIANT& intervals) {
    InvokeHelperOrThrow(2, kMethod, VT_EMPTY, nullptr, nullptr, intervals);
}
void CColorBandDispatch::SetBandSize(long width, long height) {
    InvokeHelperOrThrow(3, kMethod, VT_EMPTY, nullptr, nullptr, static_cast<LONG>(width),
                        static_cast<LONG>(height));
}
void CColorBandDispatch::SetSpectrumParams(double a, double b, double c, double d, double e, double f) {
    InvokeHelperOrThrow(4, kMethod, VT_EMPTY, nullptr, nullptr, a, b, c, d, e, f);
}
void CColorBandDispatch::SetTwoColorParams(double a, double b, double c, double d, double e, double f) {
    InvokeHelperOrThrow(5, kMethod, VT_EMPTY, nullptr, nullptr, a, b, c, d, e, f);
}
void CColorBandDispatch::SaveToBitmap(BOOL flag, BSTR* path, long* width, long* height) {
    // Locals carry the sizes in and out, so either pointer may be null; 0 is sent for a missing
    // one.
    LONG w = width ? static_cast<LONG>(*width) : 0;
    LONG h = height ? static_cast<LONG>(*height) : 0;
    InvokeHelperOrThrow(6, kMethod, VT_EMPTY, nullptr, nullptr, flag, path, &w, &h);
    // Reached only when the call did not throw, so a failure leaves the caller's numbers as they
    // were.
    if (width)
        *width = w;
    if (height)
        *height = h;
}
void CColorBandDispatch::SetNumberOfBands(short count) {
    InvokeHelperOrThrow(7, kMethod, VT_EMPTY, nullptr, nullptr, count);
}
long CColorBandDispatch::GetBackColor() {
    LONG color = 0;
    InvokeHelperOrThrow(DISPID_BACKCOLOR, kGet, VT_I4, &color, nullptr);
    return color;
}
void CColorBandDispatch::SetBackColor(long color) {
    InvokeHelperOrThrow(DISPID_BACKCOLOR, kPut, VT_EMPTY, nullptr, nullptr, static_cast<LONG>(color));
}
void CColorBandDispatch::AboutBox() {
    InvokeHelperOrThrow(DISPID_ABOUTBOX, kMethod, VT_EMPTY, nullptr, nullptr);
}

// ---- CTreePanelCtlEventSink ----

IID g_treePanelEventsIid{};

// Run-time creation uses the default constructor; such a sink has no control or tree, so Advise
// gives 0 and clicks do nothing. In the maps below, NodeClick and Click share one handler, and a
// request for the event interface is answered with the sink's own IDispatch.
IMPLEMENT_DYNCREATE(CTreePanelCtlEventSink, CCmdTarget)

BEGIN_DISPATCH_MAP(CTreePanelCtlEventSink, CCmdTarget)
DISP_FUNCTION_ID(CTreePanelCtlEventSink, "NodeClick", 1, OnNodeClick, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CTreePanelCtlEventSink, "Click", DISPID_CLICK, OnNodeClick, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CTreePanelCtlEventSink, "DblClick", DISPID_DBLCLICK, OnIgnoredEvent, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

BEGIN_INTERFACE_MAP(CTreePanelCtlEventSink, CCmdTarget)
INTERFACE_PART(CTreePanelCtlEventSink, g_treePanelEventsIid, Dispatch)
END_INTERFACE_MAP()

CTreePanelCtlEventSink::CTreePanelCtlEventSink() {
    EnableAutomation();
}

CTreePanelCtlEventSink::CTreePanelCtlEventSink(CTreePanelCtlDispatch* tree, IUnknown* control,
                                               const IID& eventIid)
    : m_pControl(control), m_eventIid(eventIid), m_pTree(tree) {
    // Without this call GetIDispatch has no interface to hand out and Advise could not connect the
    // sink.
    EnableAutomation();
}

CTreePanelCtlEventSink::~CTreePanelCtlEventSink() {
    // Must run while m_pControl is still set: Unadvise returns early without it, and the control
    // would go on calling a destroyed sink.
    Unadvise();
    m_pControl = nullptr;
}

int CTreePanelCtlEventSink::Advise() {
    IDispatch* dispatch = GetIDispatch(FALSE);
    if (!m_pControl || !dispatch)
        return 0;
    // The FALSE flag keeps the connection from holding a reference to the sink, so the sink's
    // lifetime stays with its owner. Unadvise must pass the same flag to keep the count balanced.
    return AfxConnectionAdvise(m_pControl, m_eventIid, dispatch, FALSE, &m_cookie);
}

void CTreePanelCtlEventSink::Unadvise() {
    IDispatch* dispatch = GetIDispatch(FALSE);
    if (!m_pControl || !dispatch || m_cookie == 0)
        return;
    AfxConnectionUnadvise(m_pControl, m_eventIid, dispatch, FALSE, m_cookie);
    // A zero cookie marks the sink as not connected, so the destructor may follow an explicit
    // Unadvise.
    m_cookie = 0;
}

void CTreePanelCtlEventSink::ActivateNode(dnPMTreeNode* node) {
    if (!m_pTree || !node)
        return;
    node->Activate();
    m_pTree->m_pLastNode = node;
}

void CTreePanelCtlEventSink::OnNodeClick() {
    if (!m_pTree)
        return;
    // The events carry no item, so the selected item is taken as the clicked one; 0 means that
    // nothing is selected.
    const LONGLONG item = m_pTree->GetSelectedItem();
    if (item == 0)
        return;
    VARIANT tag = m_pTree->GetTag(item);
    // The number must be read before VariantClear, which resets the Tag to empty.
    dnPMTreeNode* node = m_pTree->NodeOfTag(tag);
    VariantClear(&tag);
    if (!node)
        return;
    // A repeated click is dropped only if the node was the last one activated, its item has
    // children and the host still has its entities selected. A childless item activates on every
    // click. SelectionDiffers comes last because it has to ask the host for each selected object.
    if (node != m_pTree->m_pLastNode || m_pTree->GetChildren(item) == 0 || SelectionDiffers(node))
        ActivateNode(node);
}

int CTreePanelCtlEventSink::SelectionDiffers(const dnPMTreeNode* node) {
    CKvApp* app = dnResLoader::GetApplication();
    CKvModelDoc* document = app ? app->GetActiveDoc() : nullptr;
    IModelDoc2* model = document ? document->GetModelDoc2() : nullptr;
    if (!model)
        return 0;
    DNFpArray<IUnknown*> entities;
    node->GetEntities(entities);
    kv::ComPtr<ISelectionManager> selection;
    if (FAILED(model->GetSelectionManager(&selection)) || !selection)
        return 0;
    int differs = 0;
    LONG count = 0;
    selection->GetSelectedObjectCount(-1, &count);
    // Different counts settle it without a walk: two entities against three selected objects give
    // 1.
    if (count != entities.GetSize()) {
        differs = 1;
    } else {
        for (LONG index = 1; index <= count && !differs; ++index) {
            kv::ComPtr<IDispatch> object;
            // An object that cannot be fetched, or has no IEntity, is passed over and does not
            // count as a difference.
            if (FAILED(selection->GetSelectedObject(index, -1, &object)) || !object)
                continue;
            kv::ComPtr<IUnknown> entity;
            if (SUCCEEDED(object->QueryInterface(IID_IEntity, reinterpret_cast<void**>(&entity))) && entity) {
                bool found = false;
                // Pointers are compared directly, which works only between pointers to the same
                // interface; that is why the object is first queried for IEntity.
                for (int i = 0; i < entities.GetSize() && !found; ++i)
                    found = *entities.ElementAt(i) == entity.Get();
                differs = found ? 0 : 1;
            }
        }
    }
    return differs;
}

std::unique_ptr<CTreePanelCtlDispatch> dnMakeTreeControl(IUnknown* control) {
    if (!control)
        return nullptr;
    kv::ComPtr<IUnknown> handed;
    handed.Attach(control);
    IDispatch* dispatch = nullptr;
    const HRESULT hr = handed->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    // The reference handed in is released here whether or not the query succeeded.
    handed = nullptr;
    // The wrapper takes over the dispatch reference.
    return SUCCEEDED(hr) && dispatch ? std::make_unique<CTreePanelCtlDispatch>(dispatch) : nullptr;
}

std::unique_ptr<CTreePanelCtlEventSink> dnMakeTreeEvents(CTreePanelCtlDispatch* tree, int* connected) {
    *connected = 0;
    IID eventIid{};
    CLSIDFromString(g_treePanelEventIid, &eventIid);
    // Set before the sink connects, since the control may ask the sink for this interface while
    // connecting and the interface map compares against this variable.
    g_treePanelEventsIid = eventIid;
    if (!tree || !tree->m_pControlDispatch)
        return nullptr;
    kv::ComPtr<IUnknown> source;
    if (FAILED(tree->m_pControlDispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&source))) ||
        !source)
        return nullptr;
    auto sink = std::make_unique<CTreePanelCtlEventSink>(tree, source, eventIid);
    source = nullptr;
    *connected = sink->Advise() ? 1 : 0;
    // The sink is returned even if connecting failed, so callers must look at *connected and not
    // just at the pointer.
    return sink;
}

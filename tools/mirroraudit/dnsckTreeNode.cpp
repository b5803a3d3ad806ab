/*
 * Turns a pick in the results tree into colour or a selection in the host model. Activate leads to
 * Show: on a group, Show walks the tree items below it, lets each leaf colour its result record,
 * and files the record in the page's highlight lists; on a face or component, Show selects that
 * one entity with a text at it. The code reaches the tree, the lists and the host document through
 * the global g_pSckPage, so ClearPrevious has to succeed before anything else happens. The label
 * and callout used for selecting are made once by dnsckCreateCalloutObjects and fetched later from
 * the page's document.
 */
#include "tools/mirroraudit/dnsckTreeNode.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvModelDoc.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "host/api/IComponent.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "tools/mirroraudit/dnPMPageMirrorAudit.h"
#include "tools/mirroraudit/dnsckDoc.h"
#include "tools/mirroraudit/dnsckResultNodes.h"

#include <algorithm>
#include <cmath>

namespace {

// Absolute slack per axis in model units, so that rounding does not put an origin lying on the box
// surface outside it.
constexpr double kBoxTolerance = 1e-9;

// Null when there is no page or the page has no host document, so callers test the result before
// they use it.
IModelDoc2* PageModel() {
    CKvModelDoc* host = g_pSckPage ? g_pSckPage->GetHostDocument() : nullptr;
    return host ? host->GetModelDoc2() : nullptr;
}

/// The document's own appearance with its ninth value cleared, so that the colours of the
/// faces the tree shows are not covered by it.
void ClearDocumentShine(IModelDoc2* model) {
    VARIANT values;
    VariantInit(&values);
    std::vector<double> read;
    // The array is written back whole with one value changed, so colour and the other values
    // survive. S_OK is compared exactly and nine values are required; otherwise index 8 might not
    // exist and the document is left as it was.
    if (model->GetMaterialPropertyValues(&values) == S_OK && kv::com::ReadArray(values, &read) &&
        read.size() >= 9) {
        read[8] = 0.0;
        VARIANT_BOOL done = VARIANT_FALSE;
        model->SetMaterialPropertyValues(kv::com::MakeArray(read), &done);
    }
    VariantClear(&values);
}

/// The document's label with `text`, selecting `entity` with it (the label shows at the entity).
void SelectWithLabel(IUnknown* label, IUnknown* entity, const CString& text) {
    kv::ComPtr<ISelectData> data;
    if (!label ||
        FAILED(label->QueryInterface(IID_ISelectData, reinterpret_cast<void**>(data.GetAddressOf()))))
        return;
    // The text has to be on the label before SelectWithData, which receives the label's data
    // object along with the selection.
    data->put_Text(_bstr_t(text.GetString()));
    kv::ComPtr<IEntity> asEntity;
    if (!entity ||
        FAILED(entity->QueryInterface(IID_IEntity, reinterpret_cast<void**>(asEntity.GetAddressOf()))))
        return;
    VARIANT_BOOL selected = VARIANT_FALSE;
    asEntity->SelectWithData(VARIANT_FALSE, data.Get(), &selected);
}

} // namespace

// ---- dnsckTreeNode ----

dnsckTreeNode::dnsckTreeNode(LONGLONG item, const CString& text) : m_item(item), m_text(text) {}

dnsckTreeNode::~dnsckTreeNode() = default;

// The stored text changes even without a page; the tree is touched only when the node has an item
// (not 0) and the page still has its tree.
void dnsckTreeNode::SetText(const CString& text) {
    m_text = text;
    if (m_item && g_pSckPage && g_pSckPage->GetTree())
        g_pSckPage->GetTree()->SetItemText(m_item, text);
}

// Show in the group, face and component classes calls this first and stops on false; that is why
// the code after it uses g_pSckPage without testing it again.
bool dnsckTreeNode::ClearPrevious() {
    if (!g_pSckPage || !g_pSckPage->GetTree())
        return false;
    g_pSckPage->GetTree()->GetRootItem();
    g_pSckPage->ClearHighlights();
    return true;
}

void dnsckTreeNode::Show() {
    if (!ClearPrevious())
        return;
    if (IModelDoc2* model = PageModel()) {
        // Only a part page has its document appearance changed, since there the results are
        // coloured faces.
        if (!g_pSckPage->IsAssemblyPage())
            ClearDocumentShine(model);
        model->ClearSelection();
    }
    // The list of entities seen belongs to one pass. Left over from an earlier pick, it would keep
    // those entities out of the highlight lists that ClearPrevious has just cleared.
    m_handled.RemoveAll();
    HighlightSubtree(this, m_item);
    if (IModelDoc2* model = PageModel())
        model->RedrawDocument();
}

void dnsckTreeNode::HighlightSubtree(dnsckTreeNode* node, LONGLONG item) {
    CTreePanelCtlDispatch* tree = g_pSckPage ? g_pSckPage->GetTree() : nullptr;
    if (tree && tree->GetChildren(item) > 0)
        HighlightItems(node, tree->GetChild(item));
}

// `node` stays the picked group through the whole recursion, because its m_handled collects the
// entities of all levels; `item` moves on. Recursion depth therefore follows the nesting of
// groups, not the number of leaves.
void dnsckTreeNode::HighlightItems(dnsckTreeNode* node, LONGLONG item) {
    CTreePanelCtlDispatch* tree = g_pSckPage ? g_pSckPage->GetTree() : nullptr;
    // Siblings are walked in a loop rather than by recursion, so that long lists of faces do not
    // nest as deep as they are long.
    while (tree && item) {
        if (tree->GetChildren(item) > 0) {
            HighlightItems(node, tree->GetChild(item));
        } else {
            // A group without children also arrives here. Its ColourOnce does nothing and its
            // entity is null, so it adds nothing to the lists.
            if (dnsckTreeNode* leaf = OfItem(tree, item)) {
                leaf->ColourOnce(item);
                IUnknown* entity = leaf->GetEntityUnknown();
                bool known = false;
                // Compares raw IUnknown pointers, because COM gives an object the same IUnknown
                // whichever interface is asked. One entity listed under two sub-groups is thus
                // recorded once.
                for (int i = 0; entity && i < node->m_handled.GetSize(); ++i)
                    known = known || *node->m_handled.ElementAt(i) == entity;
                if (entity && !known) {
                    node->m_handled.Add(entity);
                    CKvModelDoc* host = g_pSckPage->GetHostDocument();
                    if (host && host->GetModelDoc2()) {
                        // GetResultRecord returns void*, so the document type alone decides the
                        // cast. An assembly's tree must hold component leaves and a part's tree
                        // face leaves, or the record would be read as the wrong type.
                        if (host->GetType() == kv::host::doc_type::kAssembly)
                            g_pSckPage->ComponentHighlights().Add(
                                static_cast<COMPONENTNODE*>(leaf->GetResultRecord()));
                        else
                            g_pSckPage->FaceHighlights().Add(static_cast<FACENODE*>(leaf->GetResultRecord()));
                    }
                }
            }
        }
        item = tree->GetNext(item);
    }
}

dnsckTreeNode* dnsckTreeNode::OfItem(CTreePanelCtlDispatch* tree, LONGLONG item) {
    if (!tree || !item)
        return nullptr;
    VARIANT tag = tree->GetTag(item);
    dnPMTreeNode* node = tree->NodeOfTag(tag);
    // The tag is cleared only after the node has been looked up with it.
    VariantClear(&tag);
    return dynamic_cast<dnsckTreeNode*>(node);
}

void dnsckTreeNode::GetEntities(DNFpArray<IUnknown*>& entities) const {
    if (IUnknown* entity = GetEntityUnknown())
        entities.Add(entity);
}

// ---- dnsckFaceNode ----

dnsckFaceNode::dnsckFaceNode(LONGLONG item, const CString& text, IFace2* face, int kind, FACENODE* record)
    : dnsckTreeNode(item, text), m_kind(kind), m_face(face), m_record(record) {
    // The base constructor only stores the text; this call also writes it to the tree item.
    SetText(text);
}

// The `shown` flag sits in the record, not in the node, so a second pass over the same record does
// not apply the colour again until the flag is reset.
void dnsckFaceNode::ColourOnce(LONGLONG) {
    if (m_record && !m_record->shown) {
        m_record->ApplyColour();
        m_record->shown = 1;
    }
}

IUnknown* dnsckFaceNode::GetEntityUnknown() const {
    if (!m_face)
        return nullptr;
    kv::ComPtr<IUnknown> unknown;
    if (FAILED(m_face->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown))) || !unknown)
        return nullptr;
    // The host keeps its face while the tree shows it; only the identity is wanted here.
    return unknown.Get();
}

void dnsckFaceNode::Show() {
    if (!ClearPrevious())
        return;
    IModelDoc2* model = PageModel();
    if (!model)
        return;
    ClearDocumentShine(model);
    model->ClearSelection();
    dnsckDoc* document = g_pSckPage->GetDocument();
    IUnknown* label = document ? document->GetEntityLabel() : nullptr;
    if (!label || !m_face)
        return;
    static const UINT texts[] = {398, 399, 401};
    CString text;
    // The kind is the index into `texts`, so the order of the ids must follow the kinds 0, 1 and
    // 2. Any other kind leaves the text empty and the face is still selected.
    if (m_kind >= 0 && m_kind < 3) {
        dnResLoader scope;
        text = dnLoadToolText(texts[m_kind]);
    }
    model->RedrawDocument();
    SelectWithLabel(label, m_face, text);
    model->RedrawDocument();
}

// ---- dnsckComponentNode ----

dnsckComponentNode::dnsckComponentNode(LONGLONG item, const CString& text, IComponent2* component, int kind,
                                       COMPONENTNODE* record)
    : dnsckTreeNode(item, text), m_kind(kind), m_component(component), m_record(record) {
    SetText(text);
}

void dnsckComponentNode::ColourOnce(LONGLONG) {
    if (m_record && !m_record->shown) {
        m_record->ApplyColour();
        m_record->shown = 1;
    }
}

IUnknown* dnsckComponentNode::GetEntityUnknown() const {
    if (!m_component)
        return nullptr;
    kv::ComPtr<IUnknown> unknown;
    if (FAILED(m_component->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown))) || !unknown)
        return nullptr;
    return unknown.Get();
}

bool dnsckComponentNode::OriginOutsideBox(const double* box, const double* origin, double* centre) {
    bool outside = false;
    for (int axis = 0; axis < 3; ++axis) {
        const double a = box[axis], b = box[axis + 3];
        // The corners may come in either order: a = 0.04, b = 0.01 and the reverse both give high
        // 0.04 and low 0.01. An origin at 0 is then below 0.01 - 1e-9 and counts as outside.
        const double high = a > b - kBoxTolerance ? a : b;
        const double low = high == a ? b : a;
        if (origin[axis] > high + kBoxTolerance || origin[axis] < low - kBoxTolerance)
            outside = true;
        // Filled for all three axes even after one has been found outside, as the callout needs
        // the full point. Corners 0.04 and 0.01 give 0.01 + 0.03 / 2 = 0.025.
        centre[axis] = std::min(a, b) + std::fabs(a - b) / 2.0;
    }
    return outside;
}

void dnsckComponentNode::Show() {
    if (!ClearPrevious())
        return;
    IModelDoc2* model = PageModel();
    if (!model || !m_component)
        return;
    model->ClearSelection();
    double box[6] = {}, origin[3] = {}, centre[3] = {};
    VARIANT values;
    VariantInit(&values);
    std::vector<double> read;
    if (SUCCEEDED(m_component->GetBox(VARIANT_FALSE, VARIANT_FALSE, &values)) &&
        kv::com::ReadArray(values, &read) && read.size() >= 6)
        std::copy(read.begin(), read.begin() + 6, box);
    VariantClear(&values);
    double transform[16] = {};
    m_component->IGetTransform(transform);
    // Elements 9 to 11 of the transform are the translation, which is where the component's own
    // origin lies in the assembly.
    std::copy(transform + 9, transform + 12, origin);
    const bool outside = OriginOutsideBox(box, origin, centre);
    CString text;
    if (m_kind == 0 || m_kind == 1) {
        dnResLoader scope;
        text = dnLoadToolText(m_kind == 0 ? 133 : 132);
    }
    dnsckDoc* document = g_pSckPage->GetDocument();
    // A component whose origin lies away from its geometry gets the callout on its box centre;
    // the host's label would point at the empty origin.
    IUnknown* marker = document ? (outside ? document->GetCallout() : document->GetEntityLabel()) : nullptr;
    if (!marker)
        return;
    kv::ComPtr<ISelectData> data;
    if (FAILED(marker->QueryInterface(IID_ISelectData, reinterpret_cast<void**>(data.GetAddressOf()))))
        return;
    kv::ComPtr<ICallout> callout;
    // Only the callout takes a row label and a target point. The entity label, or a marker without
    // ICallout, gets its text through the selection data instead.
    if (outside &&
        SUCCEEDED(marker->QueryInterface(IID_ICallout, reinterpret_cast<void**>(callout.GetAddressOf())))) {
        callout->put_Label(0, _bstr_t(text.GetString()));
        callout->SetTargetPoint(0, centre[0], centre[1], centre[2]);
    } else {
        data->put_Text(_bstr_t(text.GetString()));
    }
    kv::ComPtr<IDispatch> dispatch;
    marker->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.GetAddressOf()));
    VARIANT_BOOL selected = VARIANT_FALSE;
    // The component is selected by name, so m_text must stay the host's selection name; another
    // text given through SetText would make this lookup miss. The marker travels along as the
    // callout argument.
    model->SelectByID(_bstr_t(m_text.GetString()), _bstr_t(L"COMPONENT"), 0, 0, 0, VARIANT_FALSE, 0,
                      dispatch.Get(), 0, &selected);
}

// ---- dnCalloutHandler ----

IMPLEMENT_DYNCREATE(dnCalloutHandler, CCmdTarget)

BEGIN_INTERFACE_MAP(dnCalloutHandler, CCmdTarget)
INTERFACE_PART(dnCalloutHandler, IID_IKvCalloutHandler, CalloutHandler)
END_INTERFACE_MAP()

dnCalloutHandler::dnCalloutHandler() {
    // Needed for GetIDispatch to return an interface; without it dnsckCreateCalloutObjects would
    // get null and make no callout.
    EnableAutomation();
}

// The embedded interface part has no count of its own. It forwards to the outer object, so all
// interfaces share one lifetime and one identity.
ULONG dnCalloutHandler::XCalloutHandler::AddRef() {
    METHOD_PROLOGUE(dnCalloutHandler, CalloutHandler)
    return pThis->ExternalAddRef();
}

ULONG dnCalloutHandler::XCalloutHandler::Release() {
    METHOD_PROLOGUE(dnCalloutHandler, CalloutHandler)
    return pThis->ExternalRelease();
}

HRESULT dnCalloutHandler::XCalloutHandler::QueryInterface(REFIID iid, void** out) {
    METHOD_PROLOGUE(dnCalloutHandler, CalloutHandler)
    return pThis->ExternalQueryInterface(&iid, out);
}

HRESULT dnCalloutHandler::XCalloutHandler::OnStringValueChanged(IDispatch*, LONG, BSTR) {
    return 0;
}

// The outputs are set independently: a failed label still allows a callout and the reverse.
// Without a model or a factory both stay null.
void dnsckCreateCalloutObjects(IModelDoc2* model, IUnknown** label, IUnknown** callout) {
    *label = nullptr;
    *callout = nullptr;
    kv::ComPtr<ICalloutFactory> factory;
    if (!model || FAILED(model->GetCalloutFactory(factory.GetAddressOf())) || !factory)
        return;
    _bstr_t entity(L"Entity");
    kv::ComPtr<ISelectData> data;
    if (SUCCEEDED(model->CreateEntityLabel(data.GetAddressOf())) && data) {
        data->put_Text(entity);
        data->SetOption(2, 1);
        *label = data.Detach();
    }
    // The handler lives as long as the callout holds it; the tool keeps no reference of its own.
    const dnCmdTargetPtr<dnCalloutHandler> handler(new dnCalloutHandler);
    // FALSE asks for the pointer without a counted reference, so there is nothing to release here;
    // it is valid while `handler` is in scope.
    IDispatch* dispatch = handler->GetIDispatch(FALSE);
    kv::ComPtr<ICallout> made;
    if (dispatch && SUCCEEDED(factory->CreateCallout(1, dispatch, made.GetAddressOf())) && made) {
        made->put_Label(0, entity);
        made->SetCalloutOption(2, 1);
        made->put_RowFlag(0, -1);
        made->put_Flag(-1);
        *callout = made.Detach();
    }
}

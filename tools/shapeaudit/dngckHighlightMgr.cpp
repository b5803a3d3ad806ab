/*
 * Carries out in the host what the results tree asks for: selecting an entity, clearing highlights
 * and attaching a measured text. Entities arrive as plain IDispatch pointers and are queried for
 * IEntity, so vertices, edges and faces take the same path. A missing model or a failed host call
 * ends the step quietly and is not raised to the caller.
 */
#include "tools/shapeaudit/dngckHighlightMgr.h"

#include "host/api/IEntity.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/CWinApp.h"
#include "tools/shapeaudit/dngckApp.h"
#include "tools/shapeaudit/dngckKvDoc.h"
#include "tools/shapeaudit/dngckTreeNode.h"

// Each byte is scaled to the range 0 to 1 and bits above the third byte are ignored. For example
// 33023, which is 0x80FF, gives red 1, green about 0.5 and blue 0.
void dngckHighlightMgr::SetPackedColour(long value) {
    m_red = (value & 0xFF) / 255.0;
    m_green = ((value >> 8) & 0xFF) / 255.0;
    m_blue = ((value >> 16) & 0xFF) / 255.0;
}

// Red is set first and replaced only when the host answers, so a missing host or a failed call
// leaves red.
dngckKvHighlightMgr::dngckKvHighlightMgr(dngckDoc* doc) : dngckHighlightMgr(doc) {
    SetPackedColour(255);
    IKelvane* host = g_pGCKApp ? g_pGCKApp->GetHostApp() : nullptr;
    LONG value = 0;
    if (host &&
        SUCCEEDED(host->GetUserPreferenceIntegerValue(kv::host::app_integer::kHighlightColour, &value)))
        SetPackedColour(value);
}

// A null entity, or one without IEntity, is ignored. The host's answer in selected is not passed
// on, so callers cannot tell whether the selection took place.
void dngckKvHighlightMgr::Select(IDispatch* entity) {
    if (!entity)
        return;
    kv::ModuleStateScope scope(AfxGetAppModuleState());
    kv::ComPtr<IEntity> generic;
    if (FAILED(entity->QueryInterface(IID_IEntity, reinterpret_cast<void**>(generic.GetAddressOf()))) ||
        !generic)
        return;
    VARIANT_BOOL selected = 0;
    generic->Select(1, 0, &selected);
}

// The node's edge colours are cleared even without a model. The current node is a plain pointer
// that is not owned here, so SetCurrentNode must be given another node or null before that node is
// deleted.
void dngckKvHighlightMgr::ClearHighlight() {
    if (IModelDoc2* doc = m_doc ? m_doc->GetModelDoc2() : nullptr) {
        doc->ClearSelection();
        doc->RedrawDocument();
    }
    if (m_current)
        m_current->ClearEdgeHighlight();
}

void dngckKvHighlightMgr::ClearAllHighlights() {
    if (IModelDoc2* doc = m_doc ? m_doc->GetModelDoc2() : nullptr) {
        doc->ClearAllHighlights(0);
        doc->RedrawDocument();
    }
    if (m_current)
        m_current->ClearEdgeHighlight();
}

// Prepares one text item that later AttachText calls reuse. When a step fails, m_item stays empty
// and construction still completes.
dngckKvAnnotMgr::dngckKvAnnotMgr(dngckDoc* doc) : dngckAnnotMgr(doc) {
    IModelDoc2* model = doc ? doc->GetModelDoc2() : nullptr;
    kv::ComPtr<ISelectionManager> selection;
    if (!model || FAILED(model->GetSelectionManager(selection.GetAddressOf())) || !selection)
        return;
    kv::ComPtr<ISelectData> data;
    if (FAILED(selection->CreateSelectData(&data)) || !data)
        return;
    data->put_Text(_bstr_t(L"Entity"));
    data->SetOption(10, 2);
    data->SetOption(12, 1);
    m_item = data.Get();
}

// Puts the new text into the shared item, then attaches that item to the entity. The text has to
// be set first, because the item still holds the text of the previous call, or "Entity" on the
// first.
int dngckKvAnnotMgr::AttachText(const CString& text, IDispatch* entity) {
    if (!entity)
        return 0;
    IModelDoc2* model = m_doc ? m_doc->GetModelDoc2() : nullptr;
    if (m_item) {
        kv::ComPtr<ISelectData> data;
        if (SUCCEEDED(
                m_item->QueryInterface(IID_ISelectData, reinterpret_cast<void**>(data.GetAddressOf()))) &&
            data) {
            data->put_Text(_bstr_t(text.GetString()));
        }
    }
    if (model)
        model->RedrawDocument();
    kv::ComPtr<IEntity> generic;
    if (FAILED(entity->QueryInterface(IID_IEntity, reinterpret_cast<void**>(generic.GetAddressOf()))) ||
        !generic)
        return 0;
    // Starts at -1 so that an index filled in by the host can be told from none. The text counts
    // as attached when the call succeeds or the index has changed.
    LONG index = -1;
    const HRESULT hr = generic->AttachTextItem(0, 0, m_item, &index);
    if (model)
        model->RedrawDocument();
    return SUCCEEDED(hr) || index != -1 ? 1 : 0;
}

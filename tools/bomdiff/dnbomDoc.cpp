/*
 * Wraps a host document by its kind, links the wrapper back to the record, and looks after two
 * host states: the BOM view toggle and the blocking state. The constructor saves the toggle as
 * found; later switches mark the record changed only when the host confirms, and the restore
 * depends on that mark. Without a host document the methods do nothing.
 */
#include "tools/bomdiff/dnbomDoc.h"

#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvDrawingDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "host/api/IModelView.h"
#include "host/api/PreferenceIds.h"
#include "tools/bomdiff/dnbomDefs.h"

dnbomDoc::dnbomDoc(int kind, IModelDoc* doc) {
    if (kind == 0)
        m_doc = new CKvPartDoc(doc);
    else if (kind == 1)
        m_doc = new CKvAssemblyDoc(doc, false);
    else if (kind == 2)
        m_doc = new CKvDrawingDoc(doc);
    if (!m_doc)
        return;
    m_doc->SetToolData(this);
    IModelDoc2* host = Host();
    if (!host)
        return;
    if (m_doc->GetViewCount() == 0) {
        IModelView* view = nullptr;
        if (SUCCEEDED(host->GetActiveView(&view)) && view)
            m_doc->AddView(view); // takes the reference; a view wrapped already is not added again
    }
    VARIANT_BOOL on = 0;
    host->GetUserPreferenceToggle(kv::host::doc_toggle::kBomView, &on);
    m_savedSetting = on;
}

dnbomDoc* dnbomDoc::Of(CKvModelDoc* doc) {
    if (!doc)
        return nullptr;
    auto* record = static_cast<dnbomDoc*>(doc->GetToolData());
    // The link must hold both ways: tool data alone is not enough, the record has to name this
    // very wrapper.
    return record && record->m_doc == doc ? record : nullptr;
}

IModelDoc2* dnbomDoc::Host() const {
    return m_doc ? m_doc->GetModelDoc2() : nullptr;
}

int dnbomDoc::Unblock() {
    IModelDoc2* host = Host();
    LONG state = 0;
    if (!host || FAILED(host->GetBlockingState(&state)) || state == 0)
        return 0;
    host->ResetBlockingState();
    return 1;
}

int dnbomDoc::Block() {
    IModelDoc2* host = Host();
    LONG state = 0;
    if (!host || FAILED(host->GetBlockingState(&state)) || state != 0)
        return 0;
    host->SetBlockingState(dnbom::kBlockAllDocuments);
    return 1;
}

void dnbomDoc::SwitchBomView(bool on) {
    IModelDoc2* host = Host();
    VARIANT_BOOL current = 0;
    // The host's value is compared as a truth value: with -1 read and `on` true, (-1 != 0) equals
    // `on` and nothing is written or marked.
    if (!host || FAILED(host->GetUserPreferenceToggle(kv::host::doc_toggle::kBomView, &current)) ||
        (current != 0) == on)
        return;
    VARIANT_BOOL done = 0;
    if (SUCCEEDED(host->SetUserPreferenceToggle(kv::host::doc_toggle::kBomView, on ? 1 : 0, &done)) && done)
        m_settingChanged = true;
}

void dnbomDoc::SetBomViewOn() {
    SwitchBomView(true);
}

void dnbomDoc::SetBomViewOff() {
    SwitchBomView(false);
}

void dnbomDoc::RestoreBomView() {
    IModelDoc2* host = Host();
    if (!m_settingChanged || !host)
        return;
    VARIANT_BOOL done = 0;
    // The changed mark is left set, so a further call writes the saved value again.
    host->SetUserPreferenceToggle(kv::host::doc_toggle::kBomView, m_savedSetting ? 1 : 0, &done);
}

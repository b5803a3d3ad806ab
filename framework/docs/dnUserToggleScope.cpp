#include "framework/docs/dnUserToggleScope.h"

dnUserToggleScope::dnUserToggleScope(IKelvane* host, long id, int value) : m_host(host), m_id(id) {
    if (!m_host)
        return;
    VARIANT_BOOL on = VARIANT_FALSE;
    m_host->GetUserPreferenceToggle(m_id, &on);
    m_saved = on != 0 ? 1 : 0;
    m_host->SetUserPreferenceToggle(m_id, value != 0 ? VARIANT_TRUE : VARIANT_FALSE);
}

void dnUserToggleScope::Restore() {
    if (m_host)
        m_host->SetUserPreferenceToggle(m_id, m_saved != 0 ? VARIANT_TRUE : VARIANT_FALSE);
}

dnUserIntScope::dnUserIntScope(IModelDoc2* doc, long id, int value) : m_doc(doc), m_id(id) {
    if (!m_doc)
        return;
    m_doc->GetUserPreferenceIntegerValue(m_id, &m_saved);
    VARIANT_BOOL done = VARIANT_FALSE;
    m_doc->SetUserPreferenceIntegerValue(m_id, value, &done);
}

void dnUserIntScope::Restore() {
    VARIANT_BOOL done = VARIANT_FALSE;
    if (m_doc)
        m_doc->SetUserPreferenceIntegerValue(m_id, m_saved, &done);
}

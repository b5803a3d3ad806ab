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

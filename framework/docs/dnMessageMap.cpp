#include "framework/docs/dnMessageMap.h"

#include "framework/app/dnResLoader.h"

dnMessageMap::dnMessageMap() : m_texts(10) {}

dnMessageMap::~dnMessageMap() {
    m_texts.RemoveAll();
}

void dnMessageMap::SetText(int id, const CString& text) {
    m_texts.SetAt(id, text);
}

CString dnMessageMap::GetText(int id) const {
    CString text;
    if (!m_texts.Lookup(id, text))
        text.Empty();
    return text;
}

bool dnMessageMap::LoadText(int messageId, UINT resourceId) {
    dnResLoader scope;
    CString text;
    if (!text.LoadString(resourceId))
        return false;
    SetText(messageId, text);
    return true;
}

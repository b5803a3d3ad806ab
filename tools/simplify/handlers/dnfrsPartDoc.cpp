#include "tools/simplify/handlers/dnfrsPartDoc.h"

#include "tools/simplify/handlers/dnFeatureList.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"

#include <cwchar>

dnfrsPartDoc::dnfrsPartDoc(IModelDoc* doc) : CKvPartDoc(doc) {
    CreatePartHandlers(m_handlers);
    m_current = m_handlers[0];
}

dnfrsPartDoc::~dnfrsPartDoc() {
    for (dnFeatureList*& handler : m_handlers) {
        if (handler) {
            handler->ClearFound();
            handler->ClearCandidates();
        }
        delete handler;
        handler = nullptr;
    }
    if (m_cursor)
        m_cursor->Release();
}

dnFeatureList* dnfrsPartDoc::GetHandler(int index) const {
    return index >= 0 && index < kHandlerCount ? m_handlers[index] : nullptr;
}

bool dnfrsPartDoc::MoveCursorToFirst() {
    if (m_cursor)
        m_cursor->Release();
    m_cursor = GetFirstFeature();
    return m_cursor != nullptr;
}

bool dnfrsPartDoc::MoveCursorToNext() {
    if (!m_cursor)
        return false;
    IFeature* next = nullptr;
    if (FAILED(m_cursor->GetNextFeature(&next)))
        next = nullptr;
    m_cursor->Release();
    m_cursor = next;
    return m_cursor != nullptr;
}

int dnfrsPartDoc::GetHostFeatureCount() const {
    LONG count = 0;
    if (GetModelDoc2())
        GetModelDoc2()->GetFeatureCount(&count);
    return static_cast<int>(count);
}

bool dnfrsPartDoc::CursorIsReadable(const wchar_t* typeName) const {
    BSTR type = nullptr;
    if (FAILED(m_cursor->GetTypeName(&type)))
        return false;
    const bool same = type && std::wcscmp(type, typeName) == 0;
    SysFreeString(type);
    if (!same)
        return false;
    LONG state = -1;
    m_cursor->GetEditState(&state);
    if (state != 0)
        return false;
    IFeatureData* definition = nullptr;
    if (FAILED(m_cursor->GetDefinition(&definition)) || !definition)
        return false;
    definition->Release();
    return true;
}

int dnfrsPartDoc::CountSuppressedFeatures() const {
    int count = 0;
    IFeature* feature = GetFirstFeature();
    while (feature) {
        BSTR type = nullptr;
        feature->GetTypeName(&type);
        for (const wchar_t* listed : kSuppressionCountTypes)
            if (type && std::wcscmp(type, listed) == 0) {
                VARIANT_BOOL suppressed = 0;
                feature->IsSuppressed(&suppressed);
                count += suppressed ? 1 : 0;
                break;
            }
        SysFreeString(type);
        IFeature* next = nullptr;
        if (FAILED(feature->GetNextFeature(&next)))
            next = nullptr;
        feature->Release();
        feature = next;
    }
    return count;
}

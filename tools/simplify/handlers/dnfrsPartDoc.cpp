/*
 * Owns the handlers of one part and walks its feature tree through a single shared cursor. A scan
 * calls MoveCursorToFirst; the search templates in the header then test the cursor's feature with
 * CursorIsReadable and step on until one passes. Starting another scan moves the same cursor,
 * while the suppressed count walks with a local pointer and leaves it alone.
 */
#include "tools/simplify/handlers/dnfrsPartDoc.h"

#include "platform/com/ComError.h"
#include "tools/simplify/handlers/dnFeatureList.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"

#include <cwchar>

dnfrsPartDoc::dnfrsPartDoc(IModelDoc* doc) : CKvPartDoc(doc), m_owners(CreatePartHandlers()) {
    for (int row = 0; row < kHandlerCount; ++row)
        m_handlers[row] = m_owners[std::size_t(row)].get();
    m_current = m_handlers[0];
}

dnfrsPartDoc::~dnfrsPartDoc() {
    // The found and candidate records go while the handlers and the base class still exist;
    // members and base are destroyed only after this body. Empty rows are null and skipped.
    for (dnFeatureList* handler : m_handlers)
        if (handler) {
            handler->ClearFound();
            handler->ClearCandidates();
        }
    m_cursor = nullptr;
}

dnFeatureList* dnfrsPartDoc::GetHandler(int index) const {
    return index >= 0 && index < kHandlerCount ? m_handlers[index] : nullptr;
}

bool dnfrsPartDoc::MoveCursorToFirst() {
    m_cursor.Attach(GetFirstFeature());
    return m_cursor != nullptr;
}

bool dnfrsPartDoc::MoveCursorToNext() {
    if (!m_cursor)
        return false;
    IFeature* next = nullptr;
    if (FAILED(m_cursor->GetNextFeature(&next)))
        next = nullptr;
    m_cursor.Attach(next);
    return m_cursor != nullptr;
}

int dnfrsPartDoc::GetHostFeatureCount() const {
    LONG count = 0;
    if (GetModelDoc2())
        GetModelDoc2()->GetFeatureCount(&count);
    return static_cast<int>(count);
}

// The cursor must not be null here: it is dereferenced without a test, and the search loop checks
// it first.
bool dnfrsPartDoc::CursorIsReadable(const wchar_t* typeName) const {
    _bstr_t type;
    if (FAILED(m_cursor->GetTypeName(type.GetAddress())))
        return false;
    const bool same = !!type && std::wcscmp(type, typeName) == 0;
    if (!same)
        return false;
    // Starting at -1 makes a call that fails without writing a state count as not readable, since
    // only 0 passes.
    LONG state = -1;
    m_cursor->GetEditState(&state);
    if (state != 0)
        return false;
    kv::ComPtr<IFeatureData> definition;
    return SUCCEEDED(m_cursor->GetDefinition(definition.GetAddressOf())) && definition;
}

int dnfrsPartDoc::CountSuppressedFeatures() const {
    int count = 0;
    kv::ComPtr<IFeature> feature;
    feature.Attach(GetFirstFeature());
    while (feature) {
        _bstr_t type;
        feature->GetTypeName(type.GetAddress());
        for (const wchar_t* listed : kSuppressionCountTypes)
            if (!!type && std::wcscmp(type, listed) == 0) {
                VARIANT_BOOL suppressed = 0;
                feature->IsSuppressed(&suppressed);
                count += suppressed ? 1 : 0;
                break;
            }
        IFeature* next = nullptr;
        if (FAILED(feature->GetNextFeature(&next)))
            next = nullptr;
        // Attach drops the feature just examined and takes over the new reference, so the walk
        // holds one feature at a time.
        feature.Attach(next);
    }
    return count;
}

// The Simplify tool's part document: the host part wrapper with the tool's handlers, the
// feature cursor every handler's scan moves, and the count of suppressed features.
#pragma once

#include "framework/docs/CKvPartDoc.h"
#include "host/api/IFeature.h"
#include "host/api/IFeatureData.h"
#include "platform/com/ComPtr.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"
#include "tools/simplify/handlers/dnfrsRunState.h"

#include <array>
#include <memory>

class dnFeatureList;

class dnfrsPartDoc : public CKvPartDoc {
public:
    /// The number of part handlers (the rows of the handler table).
    static constexpr int kHandlerCount = kPartHandlerCount;

    /// Creates one handler per row of the handler table (rows without a handler stay empty).
    explicit dnfrsPartDoc(IModelDoc* doc);
    ~dnfrsPartDoc() override;

    /// The handler of row `index` (null for an empty row or an index out of range).
    dnFeatureList* GetHandler(int index) const;
    dnFeatureList* const* GetHandlers() const { return m_handlers; }
    /// The current handler: the row the main window's type list chose.
    dnFeatureList* GetCurrentHandler() const { return m_current; }
    void SetCurrentHandler(dnFeatureList* handler) { m_current = handler; }

    /// The feature the scans stand on (borrowed; null at the end).
    IFeature* GetCursor() const { return m_cursor.Get(); }
    /// Moves the cursor to the part's first feature; false when the part has none.
    bool MoveCursorToFirst();
    /// Moves the cursor to the feature after it; false at the end.
    bool MoveCursorToNext();

    /// The part's first feature (a new reference), as the host part wrapper gives it.
    using CKvPartDoc::GetFirstFeature;
    /// A new record of type T for the first feature of `typeName` from the cursor on (the
    /// cursor stays on it); null at the end of the tree or when the user stopped.
    template <class T> std::unique_ptr<T> GetFirstFeature(const wchar_t* typeName);
    /// The same, starting after the cursor.
    template <class T> std::unique_ptr<T> GetNextFeature(const wchar_t* typeName) {
        MoveCursorToNext();
        return GetFirstFeature<T>(typeName);
    }

    /// The number of suppressed features of the tool's feature types.
    int CountSuppressedFeatures() const;
    /// The part's top-level feature count from the host.
    int GetHostFeatureCount() const;

    /// Set while a feature is selected by name, so that the selection hook lets it be.
    bool IsBusy() const { return m_busy; }
    void SetBusy(bool busy) { m_busy = busy; }

private:
    /// True when the cursor's feature is of `typeName`, may be read now and has a definition.
    bool CursorIsReadable(const wchar_t* typeName) const;

    std::array<std::unique_ptr<dnFeatureList>, kHandlerCount> m_owners;
    /// The handlers `m_owners` owns, as the table the type lookup reads.
    dnFeatureList* m_handlers[kHandlerCount] = {};
    dnFeatureList* m_current = nullptr;
    kv::ComPtr<IFeature> m_cursor;
    bool m_busy = false;
};

template <class T> std::unique_ptr<T> dnfrsPartDoc::GetFirstFeature(const wchar_t* typeName) {
    ReportSearchProgress(3, GetHostFeatureCount());
    if (CheckUserStop())
        return nullptr;
    while (m_cursor) {
        ReportSearchProgress(5);
        if (CheckUserStop())
            return nullptr;
        if (CursorIsReadable(typeName))
            return std::make_unique<T>(m_cursor.Get(), GetModelDoc());
        MoveCursorToNext();
    }
    return nullptr;
}

#include "tools/simplify/handlers/dnFeatureList.h"

#include "host/api/IDocExtension.h"
#include "host/api/IFeatureManager.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/CTreeCtrl.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"
#include "tools/simplify/handlers/dnSimplifyCandidates.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// The row items of the result tree, in order.
std::vector<HTREEITEM> Rows() {
    std::vector<HTREEITEM> rows;
    CTreeCtrl* tree = dnfrsRun().resultTree;
    if (!tree)
        return rows;
    HTREEITEM root = tree->GetRootItem();
    for (HTREEITEM item = root ? tree->GetChildItem(root) : nullptr; item;
         item = tree->GetNextSiblingItem(item))
        rows.push_back(item);
    return rows;
}

HTREEITEM RowItem(int row) {
    const std::vector<HTREEITEM> rows = Rows();
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[std::size_t(row)] : nullptr;
}

void SetRowSuppressedImage(HTREEITEM item, int suppressed) {
    CTreeCtrl* tree = dnfrsRun().resultTree;
    int image = 0, selected = 0;
    if (!tree || !item || !tree->GetItemImage(item, image, selected))
        return;
    const bool odd = (image & 1) != 0;
    int shift = 0;
    if (odd && suppressed == 0)
        shift = -1;
    else if (!odd && suppressed == 1)
        shift = 1;
    if (shift == 0)
        return;
    TVITEMW change{};
    change.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    change.hItem = item;
    change.iImage = image + shift;
    change.iSelectedImage = selected + shift;
    tree->SetItem(&change);
}

/// Empties a list after deleting each distinct record once.
template <class T> void DeleteAll(DNFpArray<T*>& list) {
    list.RemoveDuplicates();
    for (int i = 0; i < list.GetSize(); ++i) {
        delete *list.ElementAt(i);
        *list.ElementAt(i) = nullptr;
    }
    list.RemoveAll();
}

/// The document's mass-property volume (the fourth value); false when the host gives none.
bool VolumeOf(IDocExtension* extension, double* volume) {
    LONG status = -1;
    VARIANT values;
    VariantInit(&values);
    bool ok = SUCCEEDED(extension->GetMassProperties(0, &status, &values)) && status == 0 &&
              (V_VT(&values) & VT_ARRAY) && V_ARRAY(&values);
    if (ok) {
        double* data = nullptr;
        ok = SUCCEEDED(SafeArrayAccessData(V_ARRAY(&values), reinterpret_cast<void**>(&data))) &&
             kv::com::SafeArrayCount(V_ARRAY(&values)) > 3;
        if (ok)
            *volume = data[3];
        SafeArrayUnaccessData(V_ARRAY(&values));
    }
    VariantClear(&values);
    return ok;
}

} // namespace

bool IsRecordSuppressed(modFeature* record) {
    bool suppressed = false;
    if (record && record->parameters)
        record->parameters->IsSuppressedInConfig(&suppressed);
    return suppressed;
}

bool IsRecordBlocked(modFeature* record) {
    VARIANT_BOOL locked = 0;
    if (record && record->hostFeature)
        record->hostFeature->IsLocked(&locked);
    return locked != 0;
}

int GetRootChildCount() {
    return static_cast<int>(Rows().size());
}

int GetNthRootItemData(int row) {
    HTREEITEM item = RowItem(row);
    return item ? static_cast<int>(dnfrsRun().resultTree->GetItemData(item)) : -1;
}

int IsNthRootItemMarked(int row) {
    HTREEITEM item = RowItem(row);
    int image = 0, selected = 0;
    return item && dnfrsRun().resultTree->GetItemImage(item, image, selected) && (image & 1) ? 1 : 0;
}

void SetNthRowSuppressed(int row, int suppressed) {
    SetRowSuppressedImage(RowItem(row), suppressed);
}

void SetNthRowText(int row, const CString& text) {
    if (HTREEITEM item = RowItem(row))
        dnfrsRun().resultTree->SetItemText(item, text);
}

CString GetNthRowText(int row) {
    HTREEITEM item = RowItem(row);
    return item ? dnfrsRun().resultTree->GetItemText(item) : CString();
}

int FindRootChildIndex(const CString& text) {
    const std::vector<HTREEITEM> rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (dnfrsRun().resultTree->GetItemText(rows[i]) == text)
            return static_cast<int>(i);
    return -1;
}

dnFeatureList::dnFeatureList() = default;

dnFeatureList::~dnFeatureList() = default;

dnfrsPartDoc* dnFeatureList::CurrentDoc() {
    return dnfrsWorkingPartDoc();
}

void dnFeatureList::ClearSelection() {
    m_selected.RemoveAll();
    m_rowIndexes.RemoveAll();
}

void dnFeatureList::ClearFound() {
    // The selection borrows the found records.
    ClearSelection();
    DeleteAll(m_found);
}

void dnFeatureList::ClearCandidates() {
    DeleteAll(m_candidates);
}

void dnFeatureList::SelectRow(int index, int row) {
    if (index < 0 || index >= m_found.GetSize())
        return;
    m_selected.Add(*m_found.ElementAt(index));
    m_rowIndexes.Add(row);
}

void dnFeatureList::ClearMarks() {
    if (dnfrsPartDoc* doc = CurrentDoc())
        if (IModelDoc2* model = doc->GetModelDoc2())
            model->ClearSelection();
    for (int i = 0; i < m_found.GetSize(); ++i)
        (*m_found.ElementAt(i))->selectionMark = 0;
}

int dnFeatureList::DiffersFromReplacement(modFeature*, modFeature*) {
    return 1;
}

int dnFeatureList::InsertResultItem(const CStringArray& texts, int index, int mode) {
    CTreeCtrl* tree = dnfrsRun().resultTree;
    const CString first = texts.GetSize() > 0 ? texts.GetAt(0) : CString();
    if (mode != kRowFound) {
        SetNthRowText(index, first);
    } else {
        if (!dnfrsRun().assemblyMode && FindRootChildIndex(first) >= 0)
            return 0;
        if (index < 0 || index >= m_found.GetSize())
            return 0;
        modFeature* record = *m_found.ElementAt(index);
        CString text = first;
        if (record->component)
            text = record->GetName() + L"@" + first;
        if (tree) {
            const int image = FeatureImageIndex(record->GetFeatType()) + (IsRecordSuppressed(record) ? 1 : 0);
            HTREEITEM root = tree->GetRootItem();
            if (!root)
                root = tree->InsertItem(L"", 0, 0);
            HTREEITEM item = tree->InsertItem(text, image, image, root, TVI_LAST);
            tree->SetItemData(item, static_cast<DWORD_PTR>(index));
        }
    }
    if (tree) {
        if (HTREEITEM root = tree->GetRootItem())
            tree->Expand(root, TVE_EXPAND);
        tree->UpdateWindow();
    }
    return 1;
}

modFeature* dnFeatureList::RecordAt(int listKind, int i, int* row) {
    if (listKind == kListSelected) {
        *row = *m_rowIndexes.ElementAt(i);
        return i < m_selected.GetSize() ? *m_selected.ElementAt(i) : nullptr;
    }
    *row = i;
    // Without a result tree (a silent run) rows and found records share their order.
    const int index = dnfrsRun().resultTree ? GetNthRootItemData(i) : i;
    return index >= 0 && index < m_found.GetSize() ? *m_found.ElementAt(index) : nullptr;
}

int dnFeatureList::CountBySuppression(int listKind, int wanted) {
    DNFpArray<modFeature*> records = listKind == kListSelected ? m_selected : m_found;
    int suppressed = 0, unsuppressed = 0;
    for (int i = 0; i < records.GetSize(); ++i) {
        modFeature* record = *records.ElementAt(i);
        if (!record || !record->hostFeature)
            continue;
        (IsRecordSuppressed(record) ? suppressed : unsuppressed) += 1;
    }
    return wanted == 1 ? suppressed : unsuppressed;
}

int dnFeatureList::CountHostFlagged(int listKind) {
    const DNFpArray<modFeature*>& records = listKind == kListSelected ? m_selected : m_found;
    int count = 0;
    for (int i = 0; i < records.GetSize(); ++i)
        count += IsRecordBlocked(*records.ElementAt(i)) ? 1 : 0;
    return count;
}

void dnFeatureList::CountRowMarks(int listKind, int* suppressed, int* unsuppressed) {
    *suppressed = *unsuppressed = 0;
    const int n = listKind == kListSelected ? m_rowIndexes.GetSize() : m_found.GetSize();
    for (int i = 0; i < n; ++i) {
        const int row = listKind == kListSelected ? *m_rowIndexes.ElementAt(i) : i;
        (IsNthRootItemMarked(row) ? *suppressed : *unsuppressed) += 1;
    }
}

void dnFeatureList::WarnSkippedFeatures(int suppressed, int flagged) {
    if (suppressed >= 1 && flagged < 1)
        dnfrsInform(dnfrsFormat(2704, suppressed));
    else if (suppressed >= 1 && flagged >= 1)
        dnfrsInform(dnfrsFormat(114, suppressed, flagged));
    else if (suppressed < 1 && flagged >= 1)
        dnfrsInform(dnfrsFormat(112, flagged));
}

int dnFeatureList::IsValueWithinTolerance(const CString& text, double percent, double reference) {
    double value = 0.0;
    if (!MeasureFeatureValue(text, &value))
        return 0;
    const double r = std::fabs(reference);
    const double d = std::fabs(std::fabs(value) - r);
    if (percent != 0.0)
        return percent / 100.0 * r >= d ? 1 : 0;
    return d < 1e-9 ? 1 : 0;
}

int dnFeatureList::MeasureFeatureValue(const CString& name, double* value) {
    dnfrsPartDoc* doc = dnfrsWorkingPartDoc();
    IModelDoc2* model = doc ? doc->GetModelDoc2() : nullptr;
    IDocExtension* extension = doc ? doc->GetExtension() : nullptr;
    kv::ComPtr<IFeatureManager> manager;
    if (!model || !extension || FAILED(model->GetFeatureManager(manager.GetAddressOf())) || !manager)
        return 0;
    BSTR text = SysAllocString(name.GetString());
    VARIANT_BOOL done = 0;
    model->put_EnableGraphicsUpdate(0);
    manager->put_EnableFeatureTreeUpdate(0);
    // The feature's own share of the volume: before it (state 3) and after it (state 4), each
    // time putting the rollback back where it was (state 2).
    // A name the rollback cannot stand at names no feature, so it has no value.
    double before = 0.0, after = 0.0;
    // Each move that happened is undone (code 2 steps back over the last move only).
    const auto measure = [&](LONG code, double* volume) {
        manager->EditRollback(code, text, &done);
        if (!done)
            return false;
        const bool read = VolumeOf(extension, volume);
        manager->EditRollback(2, text, &done);
        return read;
    };
    const bool ok = measure(3, &before) && measure(4, &after);
    model->put_EnableGraphicsUpdate(-1);
    manager->put_EnableFeatureTreeUpdate(-1);
    SysFreeString(text);
    if (ok && value)
        *value = after - before;
    return ok ? 1 : 0;
}

// ---- selection and suppression ----

void dnFeatureList::SelectFeaturesInModel(bool allFound, bool unsuppressedOnes) {
    ReportSearchProgress(10, -1);
    m_allFound = allFound;
    const int n = allFound ? m_found.GetSize() : m_selected.GetSize();
    dnfrsPartDoc* doc = CurrentDoc();
    const CString configuration = doc ? doc->GetActiveConfigurationName() : CString();
    ReportSearchProgress(3, n);
    for (int i = 0; i < n; ++i) {
        ReportSearchProgress(5);
        modFeature* record = allFound ? *m_found.ElementAt(i) : *m_selected.ElementAt(i);
        SelectFeatureInModel(record, unsuppressedOnes);
        record->configurationName = configuration;
        if (CheckUserStop()) {
            ReportSearchProgress(7, -1);
            if (!dnfrsRun().assemblyMode && doc && doc->GetModelDoc2())
                doc->GetModelDoc2()->ClearSelection();
            return;
        }
    }
    ReportSearchProgress(7, -1);
}

int dnFeatureList::SelectFeatureInModel(modFeature* record, bool unsuppressedOnes) {
    dnfrsPartDoc* doc = CurrentDoc();
    if (!record || !doc || !doc->GetExtension())
        return 0;
    const bool suppressed = IsRecordSuppressed(record);
    if (unsuppressedOnes ? suppressed : !suppressed)
        return 0;
    doc->SetBusy(true);
    if (record->selectionMark == 0) {
        BSTR name = SysAllocString(record->featureName.GetString());
        BSTR type = SysAllocString(L"BODYFEATURE");
        VARIANT_BOOL selected = 0;
        doc->GetExtension()->SelectByID(name, type, 0, 0, 0, VARIANT_TRUE, 0, nullptr, 0, &selected);
        if (!selected)
            doc->GetExtension()->SelectByID(name, type, 0, 0, 0, VARIANT_TRUE, 0, nullptr, 0, &selected);
        if (selected && !dnfrsRun().suspendMarking)
            record->selectionMark = 1;
        SysFreeString(name);
        SysFreeString(type);
    }
    doc->SetBusy(false);
    return 1;
}

void dnFeatureList::SetCheckedSuppression(bool suppress, bool allFound) {
    dnfrsRunState& run = dnfrsRun();
    if (CheckUserStop() || run.runStopped)
        return;
    ReportSearchProgress(suppress ? 2 : 9, -1);
    dnfrsPartDoc* doc = CurrentDoc();
    IModelDoc2* model = doc ? doc->GetModelDoc2() : nullptr;
    const int before = doc ? doc->CountSuppressedFeatures() : 0;
    m_allFound = allFound;
    if (model) {
        VARIANT_BOOL done = 0;
        if (suppress)
            model->SuppressSelection(&done);
        else if (run.unsuppressOption == 1)
            model->UnsuppressSelectionWithChildren(&done);
        else
            model->UnsuppressSelection(&done);
        if (run.runStopped)
            model->ClearSelection();
    }
    RefreshRowStates();
    const int after = doc ? doc->CountSuppressedFeatures() : 0;
    const int changed = suppress ? after - before : std::abs(after - before);
    for (int i = 0; i < changed; ++i)
        ReportSearchProgress(6);
    ReportSearchProgress(7, -1);
}

void dnFeatureList::RefreshRowStates() {
    dnfrsPartDoc* doc = CurrentDoc();
    if (!doc)
        return;
    const int rows = dnfrsRun().resultTree ? GetRootChildCount() : 0;
    for (int i = 0; i < m_found.GetSize() && i < rows; ++i) {
        const int index = GetNthRootItemData(i);
        if (index < 0 || index >= m_found.GetSize())
            continue;
        modFeature* record = *m_found.ElementAt(index);
        IFeature* feature = doc->FindByName(record->featureName);
        if (!feature)
            continue;
        // The document keeps its features alive; the record borrows them.
        record->hostFeature = feature;
        feature->Release();
        SetNthRowSuppressed(i, IsRecordSuppressed(record) ? 1 : 0);
    }
}

/*
 * Holds the records of a search and keeps them in step with the result tree, then selects and
 * suppresses or unsuppresses their features in the model. m_found owns the records, m_selected
 * borrows from it and runs parallel to m_rowIndexes, and a tree row carries its record's index as
 * item data. On a part the features are selected first and the suppression then acts on that
 * selection. On an assembly the work goes component by component, guided by the candidate lists,
 * whose entries share their index with m_found.
 */
#include "tools/simplify/handlers/dnFeatureList.h"

#include "host/api/IComponent.h"
#include "host/api/IDocExtension.h"
#include "host/api/IFeatureManager.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/CTreeCtrl.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"
#include "tools/simplify/handlers/dnSimplifyCandidates.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// The assembly document of the run while the tool works on an assembly, else null.
dnfrsAssemblyContext* AssemblyOfRun() {
    // A null result is what the other methods use to tell a part run from an assembly run, so it
    // also covers assembly mode without an assembly document.
    const dnfrsRunState& run = dnfrsRun();
    return run.assemblyMode ? run.assembly : nullptr;
}

// An index outside the list gives an empty text, so callers may pass the -1 that
// GetNthRootItemData returns for a missing row.
CString EntryAt(const CStringArray& list, int index) {
    return index >= 0 && index < list.GetSize() ? list[index] : CString();
}

/// Binds a record to the feature of its name in the component at `path` (the model keeps the
/// feature; the record borrows it); false when there is none. The component is looked up in the
/// tree, so that the selection the run builds stays as it is.
bool BindToComponent(modFeature* record, const CString& path) {
    // When the lookup fails the record's hostFeature keeps its earlier value; callers have to go
    // by the result and not by the pointer.
    dnfrsAssemblyContext* assembly = AssemblyOfRun();
    kv::ComPtr<IComponent2> component;
    component.Attach(assembly ? assembly->FindComponentByName(path) : nullptr);
    kv::ComPtr<IFeature> feature;
    if (!component || FAILED(component->FeatureByName(_bstr_t(record->featureName.GetString()), &feature)))
        feature = nullptr;
    if (!feature)
        return false;
    record->hostFeature = feature.Get();
    return true;
}

/// Suppresses, or unsuppresses by the window's choice, what `model`'s selection holds.
void ApplySuppression(IModelDoc2* model, bool suppress) {
    VARIANT_BOOL done = 0;
    if (suppress)
        model->SuppressSelection(&done);
    else if (dnfrsRun().unsuppressOption == 1)
        model->UnsuppressSelectionWithChildren(&done);
    else
        model->UnsuppressSelection(&done);
}

/// The row items of the result tree, in order.
std::vector<HTREEITEM> Rows() {
    // The rows are the children of one hidden-text root item. The list is built anew on each call,
    // so a row number is valid only until rows are added or removed.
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

// The low bit of the image number is the suppressed state: an even image is the normal picture and
// the next odd one its suppressed twin. Image 8 becomes 9 when the feature is suppressed and 9
// goes back to 8; a row that already shows the right state is left alone.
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

/// Empties the found list after deleting each distinct record once: the list owns them.
void DeleteAll(DNFpArray<modFeature*>& list) {
    // On an assembly one record can stand in the list once per component, so the same pointer may
    // occur several times. Without this step it would be deleted more than once.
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
    _variant_t values;
    // The call has to succeed and also report status 0. The size test below guards the read of the
    // fourth element, and on any failure the caller's number stays untouched.
    if (FAILED(extension->GetMassProperties(0, &status, &values)) || status != 0)
        return false;
    const std::vector<double> record = kv::com::ArrayElements<double>(values);
    if (record.size() <= 3)
        return false;
    *volume = record[3];
    return true;
}

} // namespace

// A record that is null or has no parameter object counts as not suppressed, and so does one whose
// query leaves the flag alone.
bool IsRecordSuppressed(modFeature* record) {
    bool suppressed = false;
    if (record && record->parameters)
        record->parameters->IsSuppressedInConfig(&suppressed);
    return suppressed;
}

// Without a host feature, or when the query does not set the flag, the record counts as not
// blocked.
bool IsRecordBlocked(modFeature* record) {
    VARIANT_BOOL locked = 0;
    if (record && record->hostFeature)
        record->hostFeature->IsLocked(&locked);
    return locked != 0;
}

int GetRootChildCount() {
    return static_cast<int>(Rows().size());
}

// Translates a tree row into an index into m_found, which InsertResultItem stored with the row.
// The two can differ, because a refused duplicate leaves a record without a row; -1 means there is
// no such row.
int GetNthRootItemData(int row) {
    HTREEITEM item = RowItem(row);
    return item ? static_cast<int>(dnfrsRun().resultTree->GetItemData(item)) : -1;
}

// Reads the state from the row's picture and does not ask the host, so it is as current as the
// last SetNthRowSuppressed or RefreshRowStates.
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

// Compares the whole text, case included, and returns the first row that fits. Without a result
// tree there are no rows and the answer is -1.
int FindRootChildIndex(const CString& text) {
    const std::vector<HTREEITEM> rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (dnfrsRun().resultTree->GetItemText(rows[i]) == text)
            return static_cast<int>(i);
    return -1;
}

dnFeatureList::dnFeatureList() = default;

dnFeatureList::~dnFeatureList() {
    // The list owns what it found, whoever ends it: its part document or a run of its own.
    ClearFound();
    ClearCandidates();
}

dnfrsPartDoc* dnFeatureList::CurrentDoc() {
    return dnfrsWorkingPartDoc();
}

// Drops borrowed pointers and their row numbers together, since other methods use one index for
// both lists. No record is deleted here.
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
    ClearCandidateList(m_candidates);
}

// An index without a found record is ignored. Otherwise both lists grow by one entry, which keeps
// them parallel.
void dnFeatureList::SelectRow(int index, int row) {
    if (index < 0 || index >= m_found.GetSize())
        return;
    m_selected.Add(*m_found.ElementAt(index));
    m_rowIndexes.Add(row);
}

// The model's selection and the records' marks have to be cleared together: SelectFeatureInModel
// skips a record that is still marked, so a leftover mark would keep its feature out of the next
// selection.
void dnFeatureList::ClearMarks() {
    if (dnfrsPartDoc* doc = CurrentDoc())
        if (IModelDoc2* model = doc->GetModelDoc2())
            model->ClearSelection();
    for (int i = 0; i < m_found.GetSize(); ++i)
        (*m_found.ElementAt(i))->selectionMark = 0;
}

// By default a replacement counts as a change, so no record is passed over as already equal.
int dnFeatureList::DiffersFromReplacement(modFeature*, modFeature*) {
    return 1;
}

// Adds a row for a newly found record, or in the other modes renames the existing row at `index`.
// The index means a position in m_found in the first case and a tree row in the second. Of all the
// texts just the first one, the name, reaches the tree.
int dnFeatureList::InsertResultItem(const CStringArray& texts, int index, int mode) {
    CTreeCtrl* tree = dnfrsRun().resultTree;
    const CString first = texts.GetSize() > 0 ? texts.GetAt(0) : CString();
    if (mode != kRowFound) {
        SetNthRowText(index, first);
    } else {
        // On a part a name may appear once, and a second record of that name is refused with 0. On
        // an assembly equal names are expected from different components, so the test is left out.
        if (!dnfrsRun().assemblyMode && FindRootChildIndex(first) >= 0)
            return 0;
        if (index < 0 || index >= m_found.GetSize())
            return 0;
        modFeature* record = *m_found.ElementAt(index);
        CString text = first;
        if (record->component)
            text = record->GetName() + L"@" + first;
        if (tree) {
            // The sum puts the suppressed state into the low bit that IsNthRootItemMarked and
            // SetRowSuppressedImage read, which works as long as FeatureImageIndex gives even
            // numbers.
            const int image = FeatureImageIndex(record->GetFeatType()) + (IsRecordSuppressed(record) ? 1 : 0);
            HTREEITEM root = tree->GetRootItem();
            // The first row of an empty tree also creates the root that holds all rows.
            if (!root)
                root = tree->InsertItem(L"", 0, 0);
            HTREEITEM item = tree->InsertItem(text, image, image, root, TVI_LAST);
            // The record's index travels with the row; GetNthRootItemData reads it back.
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

// `i` counts selected entries for kListSelected and tree rows otherwise. The tree row is handed
// back in `row` in both cases, and null means that no record stands there.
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

// Counts the records whose state is suppressed when `wanted` is 1 and unsuppressed for any other
// value. Records that have no host feature are in neither count.
int dnFeatureList::CountBySuppression(int listKind, int wanted) {
    DNFpArray<modFeature*> records = listKind == kListSelected ? m_selected : m_found;
    dnfrsAssemblyContext* assembly = AssemblyOfRun();
    int suppressed = 0, unsuppressed = 0;
    for (int i = 0; i < records.GetSize(); ++i) {
        modFeature* record = *records.ElementAt(i);
        if (!record)
            continue;
        if (assembly) {
            // On an assembly each record stands for its row's component: it is counted with that
            // component's feature in the listed configuration, or not at all.
            int b = i;
            if (listKind == kListSelected)
                b = i < m_rowIndexes.GetSize() ? GetNthRootItemData(*m_rowIndexes.ElementAt(i)) : -1;
            if (!BindToComponent(record, EntryAt(assembly->CandidateComponents(), b)))
                continue;
            // Set before the state is read below, because a shared record may still carry the
            // configuration of another component's row.
            record->configurationName = EntryAt(assembly->CandidateConfigurations(), b);
        }
        if (!record->hostFeature)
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

// Counts by the pictures in the tree instead of asking the host as CountBySuppression does. A row
// that is missing is counted as unsuppressed.
void dnFeatureList::CountRowMarks(int listKind, int* suppressed, int* unsuppressed) {
    *suppressed = *unsuppressed = 0;
    const int n = listKind == kListSelected ? m_rowIndexes.GetSize() : m_found.GetSize();
    for (int i = 0; i < n; ++i) {
        const int row = listKind == kListSelected ? *m_rowIndexes.ElementAt(i) : i;
        (IsNthRootItemMarked(row) ? *suppressed : *unsuppressed) += 1;
    }
}

// Picks one message for suppressed features, for flagged ones or for both, so the user sees a
// single box. When both counts are zero nothing is shown.
void dnFeatureList::WarnSkippedFeatures(int suppressed, int flagged) {
    if (suppressed >= 1 && flagged < 1)
        dnfrsInform(dnfrsFormat(2704, suppressed));
    else if (suppressed >= 1 && flagged >= 1)
        dnfrsInform(dnfrsFormat(114, suppressed, flagged));
    else if (suppressed < 1 && flagged >= 1)
        dnfrsInform(dnfrsFormat(112, flagged));
}

// Compares magnitudes, because a feature that removes material has a negative share of the volume.
// With 5 percent and a reference of 200 the limit is 10, so a value of -195 passes (difference 5)
// and one of 215 does not (15).
int dnFeatureList::IsValueWithinTolerance(const CString& text, double percent, double reference) {
    double value = 0.0;
    if (!MeasureFeatureValue(text, &value))
        return 0;
    const double r = std::fabs(reference);
    const double d = std::fabs(std::fabs(value) - r);
    // A percentage of 0 asks for equality, with 1e-9 left over for rounding.
    if (percent != 0.0)
        return percent / 100.0 * r >= d ? 1 : 0;
    return d < 1e-9 ? 1 : 0;
}

// A feature's value is the volume just after it minus the volume just before it. If the body has
// 100 before and 92 after, the result is -8. On failure it returns 0 and leaves `value` alone.
int dnFeatureList::MeasureFeatureValue(const CString& name, double* value) {
    dnfrsPartDoc* doc = dnfrsWorkingPartDoc();
    IModelDoc2* model = doc ? doc->GetModelDoc2() : nullptr;
    IDocExtension* extension = doc ? doc->GetExtension() : nullptr;
    kv::ComPtr<IFeatureManager> manager;
    if (!model || !extension || FAILED(model->GetFeatureManager(manager.GetAddressOf())) || !manager)
        return 0;
    const _bstr_t text(name.GetString());
    VARIANT_BOOL done = 0;
    // Display updates are off while the model is rolled back and forth. There is no return between
    // here and the lines that switch them on again, so a failed measurement does not leave them
    // off.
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
        // The result is kept until the rollback has been undone; returning straight away on a
        // failed read would leave the model rolled back.
        const bool read = VolumeOf(extension, volume);
        manager->EditRollback(2, text, &done);
        return read;
    };
    // The second measurement is skipped when the first fails, and the difference is formed only
    // when both succeeded.
    const bool ok = measure(3, &before) && measure(4, &after);
    model->put_EnableGraphicsUpdate(-1);
    manager->put_EnableFeatureTreeUpdate(-1);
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
        // Written after the selection call, so the state test inside it still sees the
        // configuration the record had before.
        record->configurationName = configuration;
        if (CheckUserStop()) {
            ReportSearchProgress(7, -1);
            // A stopped run on a part drops the half-built selection, so that a later suppression
            // does not act on a random part of the list.
            if (!dnfrsRun().assemblyMode && doc && doc->GetModelDoc2())
                doc->GetModelDoc2()->ClearSelection();
            return;
        }
    }
    ReportSearchProgress(7, -1);
}

// Returns 0 for a record that cannot be reached or is not in the wanted state. 1 means that its
// selection was due; it does not promise that the host really selected it.
int dnFeatureList::SelectFeatureInModel(modFeature* record, bool unsuppressedOnes) {
    if (dnfrsAssemblyContext* assembly = AssemblyOfRun()) {
        if (!record || !BindToComponent(record, record->componentPath))
            return 0;
        const bool suppressed = IsRecordSuppressed(record);
        // A feature that already has the target state is left out: one that is suppressed when
        // suppressing, or one that is not when unsuppressing.
        if (unsuppressedOnes ? suppressed : !suppressed)
            return 0;
        // Selected by its name in the assembly, which changes it in the configuration the
        // component shows.
        IModelDoc2* model = assembly->GetAssemblyModel();
        kv::ComPtr<IDocExtension> extension;
        if (!model || FAILED(model->GetExtension(extension.GetAddressOf())) || !extension)
            return 0;
        // The host is given the feature's name, an @ and the component's own selection name,
        // because the feature name alone may occur in several components.
        const CString name =
            record->featureName + L"@" + BuildComponentSelectionName(extension.Get(), record->componentPath);
        VARIANT_BOOL selected = 0;
        extension->SelectByID(_bstr_t(name.GetString()), _bstr_t(L"BODYFEATURE"), 0, 0, 0, VARIANT_TRUE, 0,
                              nullptr, 0, &selected);
        return 1;
    }
    dnfrsPartDoc* doc = CurrentDoc();
    if (!record || !doc || !doc->GetExtension())
        return 0;
    const bool suppressed = IsRecordSuppressed(record);
    if (unsuppressedOnes ? suppressed : !suppressed)
        return 0;
    doc->SetBusy(true);
    // A marked record was selected earlier and is not selected again. The mark is set only after
    // the host confirms, so a failed attempt can be repeated by a later call.
    if (record->selectionMark == 0) {
        const _bstr_t name(record->featureName.GetString());
        const _bstr_t type(L"BODYFEATURE");
        VARIANT_BOOL selected = 0;
        doc->GetExtension()->SelectByID(name, type, 0, 0, 0, VARIANT_TRUE, 0, nullptr, 0, &selected);
        // A selection that did not take is tried once more with the same arguments before the
        // record is left unmarked.
        if (!selected)
            doc->GetExtension()->SelectByID(name, type, 0, 0, 0, VARIANT_TRUE, 0, nullptr, 0, &selected);
        if (selected && !dnfrsRun().suspendMarking)
            record->selectionMark = 1;
    }
    doc->SetBusy(false);
    return 1;
}

// On a part this changes whatever the model has selected, so SelectFeaturesInModel has to run
// first. On an assembly SetComponentSuppression makes its own selections. A stop requested
// beforehand leaves the model as it is.
void dnFeatureList::SetCheckedSuppression(bool suppress, bool allFound) {
    dnfrsRunState& run = dnfrsRun();
    if (CheckUserStop() || run.runStopped)
        return;
    ReportSearchProgress(suppress ? 2 : 9, -1);
    if (dnfrsAssemblyContext* assembly = AssemblyOfRun()) {
        SetComponentSuppression(assembly, suppress, allFound);
        return;
    }
    dnfrsPartDoc* doc = CurrentDoc();
    IModelDoc2* model = doc ? doc->GetModelDoc2() : nullptr;
    // The number of changes is taken from the document's count before and after, so features that
    // the host changes along with the selected ones are included: 3 before and 7 after report 4
    // changes.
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
    // Renewed after the change, since the rows' pictures are what CountRowMarks and
    // IsNthRootItemMarked go by.
    RefreshRowStates();
    const int after = doc ? doc->CountSuppressedFeatures() : 0;
    const int changed = suppress ? after - before : std::abs(after - before);
    for (int i = 0; i < changed; ++i)
        ReportSearchProgress(6);
    ReportSearchProgress(7, -1);
}

// Binds the records to their features again and redraws the rows' suppressed state. A row whose
// feature can no longer be found keeps its old picture.
void dnFeatureList::RefreshRowStates() {
    if (dnfrsAssemblyContext* assembly = AssemblyOfRun()) {
        const int rows = dnfrsRun().resultTree ? GetRootChildCount() : 0;
        for (int i = 0; i < rows; ++i) {
            const int index = GetNthRootItemData(i);
            if (index < 0 || index >= m_found.GetSize())
                continue;
            modFeature* record = *m_found.ElementAt(index);
            // A record shared by several components is refilled for each row in turn, so
            // afterwards it describes the last of its rows that was visited.
            record->componentPath = EntryAt(assembly->CandidateComponents(), index);
            record->foundConfiguration = EntryAt(assembly->CandidateConfigurations(), index);
            record->configurationName = record->foundConfiguration;
            if (BindToComponent(record, record->componentPath))
                SetNthRowSuppressed(i, IsRecordSuppressed(record) ? 1 : 0);
        }
        return;
    }
    dnfrsPartDoc* doc = CurrentDoc();
    if (!doc)
        return;
    const int rows = dnfrsRun().resultTree ? GetRootChildCount() : 0;
    for (int i = 0; i < m_found.GetSize() && i < rows; ++i) {
        const int index = GetNthRootItemData(i);
        if (index < 0 || index >= m_found.GetSize())
            continue;
        // The record is taken by the index stored with the row, not by the row number, as the two
        // can drift apart when a duplicate got no row.
        modFeature* record = *m_found.ElementAt(index);
        kv::ComPtr<IFeature> feature;
        feature.Attach(doc->FindByName(record->featureName));
        if (!feature)
            continue;
        // The document keeps its features alive; the record borrows them.
        record->hostFeature = feature.Get();
        SetNthRowSuppressed(i, IsRecordSuppressed(record) ? 1 : 0);
    }
}

// Walks the rows in list order, gathers neighbours of the same component into a group and changes
// each group in one step. A stop is honoured between groups, so a component is not left half done.
void dnFeatureList::SetComponentSuppression(dnfrsAssemblyContext* assembly, bool suppress, bool allFound) {
    dnfrsRunState& run = dnfrsRun();
    // Has to be read before SetChangedCount below overwrites it, as the number of changes at the
    // end is measured from it.
    const int before = assembly->GetChangedCount();
    m_allFound = allFound;
    const int n = allFound ? m_found.GetSize() : m_rowIndexes.GetSize();
    if (allFound)
        assembly->SetChangedCount(suppress ? n : 0);
    ReportSearchProgress(3, n);
    std::vector<int> order;
    for (int i = 0; i < n; ++i)
        order.push_back(allFound ? i : GetNthRootItemData(*m_rowIndexes.ElementAt(i)));
    // Picked rows come in the order of picking. Sorted by index they follow the candidate lists
    // again, and rows of one component that stand together there fall into one group.
    if (!allFound)
        std::sort(order.begin(), order.end());
    IModelDoc2* model = assembly->GetAssemblyModel();
    // One component's features at a time: each group is selected alone and changed together.
    std::vector<modFeature*> group;
    CString groupPath;
    // Clears the old selection first, so that the suppression reaches this group's features and
    // none of the previous group's. SelectFeatureInModel leaves out those already in the target
    // state.
    const auto closeGroup = [&]() {
        if (model)
            model->ClearSelection();
        for (modFeature* record : group)
            SelectFeatureInModel(record, suppress);
        group.clear();
        if (model)
            ApplySuppression(model, suppress);
    };
    bool stopped = false;
    for (int b : order) {
        if (b < 0 || b >= m_found.GetSize())
            continue;
        const CString path = EntryAt(assembly->CandidateComponents(), b);
        // The group is closed before the next record's fields are written. The same record may
        // belong to both components, and a new path set too early would send the old group's
        // selection to the wrong one. For paths A, A, B the group of two A rows is changed when B
        // turns up.
        if (!group.empty() && groupPath.CompareNoCase(path) != 0) {
            closeGroup();
            if (CheckUserStop() || run.runStopped) {
                stopped = true;
                break;
            }
        }
        // A record stands here once per component of its model: its fields are this row's.
        modFeature* record = *m_found.ElementAt(b);
        record->componentPath = path;
        record->configurationName = EntryAt(assembly->CandidateConfigurations(), b);
        if (group.empty())
            groupPath = path;
        else
            ReportSearchProgress(5);
        group.push_back(record);
    }
    // The loop closes a group only when another component follows, so the last one is still open
    // here. After a stop it is left out.
    if (!stopped && !group.empty())
        closeGroup();
    RefreshRowStates();
    int after = 0;
    for (int i = 0; i < GetRootChildCount(); ++i)
        after += IsNthRootItemMarked(i) ? 1 : 0;
    const int changed = suppress ? after - before : std::abs(after - before);
    for (int i = 0; i < changed; ++i)
        ReportSearchProgress(6);
    ReportSearchProgress(7, -1);
}

// Settles, before any suppression, the configuration in which each listed component is to change,
// and writes it back to the assembly's candidate list. A part run has nothing to prepare and
// returns at once.
void dnFeatureList::PrepareComponentConfigurations(bool suppress, bool allFound) {
    dnfrsAssemblyContext* assembly = AssemblyOfRun();
    if (!assembly)
        return;
    ReportSearchProgress(11, -1);
    const int n = allFound ? m_found.GetSize() : m_selected.GetSize();
    ReportSearchProgress(3, n);
    dnfrsRunState& run = dnfrsRun();
    run.status = dnfrsText(3049);
    if (run.statusText)
        run.statusText->SetWindowText(run.status);
    CStringArray& paths = assembly->CandidateComponents();
    CStringArray& configurations = assembly->CandidateConfigurations();
    for (int i = 0; i < n; ++i) {
        ReportSearchProgress(5);
        const int b = allFound ? i : GetNthRootItemData(*m_rowIndexes.ElementAt(i));
        modFeature* record = allFound ? *m_found.ElementAt(i) : *m_selected.ElementAt(i);
        const CString path = EntryAt(paths, b);
        record->componentPath = path;
        // Read from the list on each pass, so a row whose component was handled earlier starts
        // with the configuration stored for it then and not with the original one.
        record->configurationName = EntryAt(configurations, b);
        PrepareFeatureConfiguration(suppress, record, path);
        // Every row of the same component now changes in the same configuration.
        for (int k = 0; k < paths.GetSize() && k < configurations.GetSize(); ++k)
            if (paths[k].CompareNoCase(path) == 0)
                configurations[k] = record->configurationName;
        if (CheckUserStop())
            break;
    }
    ReportSearchProgress(7, -1);
}

// Finds the configuration for one record and stores it in configurationName. A feature that cannot
// be bound or already has the wanted state keeps the configuration it came with.
void dnFeatureList::PrepareFeatureConfiguration(bool suppress, modFeature* record, const CString& path) {
    dnfrsAssemblyContext* assembly = AssemblyOfRun();
    if (!assembly || !record || !BindToComponent(record, path))
        return;
    if (IsRecordSuppressed(record) == suppress)
        return;
    const CString parent = record->configurationName;
    CString result;
    // Level by level from the top: a sub-assembly passes its configuration down; the part at
    // the end gets the configuration its features change in.
    CString levelParent = parent;
    // For the path "Sub/Part" the first pass looks up "Sub" and the second, with no slash left,
    // the whole path; start then lies beyond the end and the loop stops.
    for (int start = 0; start <= path.GetLength();) {
        int slash = path.Find(L'/', start);
        if (slash < 0)
            slash = path.GetLength();
        kv::ComPtr<IComponent2> component;
        component.Attach(assembly->FindComponentByName(path.Left(slash)));
        if (!component)
            break;
        _bstr_t text;
        component->get_ReferencedConfiguration(text.GetAddress());
        const CString current(!text ? L"" : static_cast<const wchar_t*>(text));
        // GetAddress frees the string held so far, so the variable can be used again once
        // `current` has its copy.
        component->GetPathName(text.GetAddress());
        CString model(!text ? L"" : static_cast<const wchar_t*>(text));
        model.MakeLower();
        // The file ending tells an assembly from a part; it is compared in lower case because the
        // path may be written either way.
        if (model.Right(4) == L".asm" || model.Right(7) == L".kvlasm") {
            levelParent = current;
            // A result belongs to the last level only, so one from a higher level is dropped when
            // an assembly follows.
            result.Empty();
        } else {
            result = assembly->GetComponentConfiguration(levelParent, component.Get(), current);
        }
        start = slash + 1;
    }
    // An empty result means that no part was reached or no configuration was given; the record
    // then stays with its listed one.
    if (!result.IsEmpty())
        record->configurationName = result;
}

// Found and refreshed rows show the feature's current state, replaced rows a fixed text, and any
// other mode an empty one.
CString dnfrsRowStateText(modFeature* record, int mode) {
    if (mode == kRowFound || mode == kRowRefreshed)
        return dnfrsText(IsRecordSuppressed(record) ? 2738 : 3035);
    return mode == kRowReplaced ? dnfrsText(2739) : CString();
}

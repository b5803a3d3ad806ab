#include "tools/simplify/handlers/dnMirrorList.h"

#include "featurewrappers/modKvMirrorPattern.h"
#include "featurewrappers/modKvMirrorSolid.h"
#include "framework/app/dnResLoader.h"
#include "tools/simplify/handlers/dnPatternLists.h"

int MirrorKindOf(modFeature* record) {
    if (auto* p = record ? dynamic_cast<modKvMirrorPattern*>(record->parameters) : nullptr)
        return p->seedKind.value;
    return 3;
}

void dnMirrorList::GetColumnTitles() {
    const dnResLoader scope;
    for (UINT id : {2711u, 2986u, 2712u})
        (void)dnfrsText(id);
}

void dnMirrorList::GetRowTexts(modFeature* record, int row, int mode) {
    if (!record || !dnfrsWorkingPartDoc())
        return;
    const dnResLoader scope;
    CStringArray texts;
    texts.Add(record->GetName());
    texts.Add(PatternSeedKindText(MirrorKindOf(record)));
    texts.Add(mode == kRowReplaced ? CString() : PatternStateText(record, mode));
    InsertResultItem(texts, row, mode);
}

void dnMirrorSolidList::GetColumnTitles() {
    const dnResLoader scope;
    for (UINT id : {2711u, 2712u})
        (void)dnfrsText(id);
}

void dnMirrorSolidList::GetRowTexts(modFeature* record, int row, int mode) {
    if (!record || !dnfrsWorkingPartDoc())
        return;
    const dnResLoader scope;
    CStringArray texts;
    texts.Add(record->GetName());
    texts.Add(mode == kRowReplaced ? CString() : PatternStateText(record, mode));
    InsertResultItem(texts, row, mode);
}

int dnMirrorList::Search(bool patterns, bool solids, bool includeSuppressed, bool includeUnsuppressed,
                         bool filtered, int filterOn, double percent, double reference) {
    ReportSearchProgress(0, -1);
    if (CheckUserStop())
        return 1;
    dnfrsPartDoc* doc = CurrentDoc();
    if (!doc)
        return 0;
    int listed = 0;
    // Every mirror the filters let through; a stop ends both passes.
    const auto pass = [&](auto* kind, const wchar_t* typeName) {
        using Record = std::remove_pointer_t<decltype(kind)>;
        doc->MoveCursorToFirst();
        for (std::unique_ptr<Record> record = doc->GetFirstFeature<Record>(typeName); record;
             record = doc->GetNextFeature<Record>(typeName)) {
            const bool suppressed = IsRecordSuppressed(record.get());
            const bool passes = suppressed ? includeSuppressed : includeUnsuppressed;
            const bool kept =
                passes &&
                (!filtered || filterOn == 0 ||
                 (filterOn == 1 && IsValueWithinTolerance(record->GetName(), percent, reference) == 1));
            if (kept) {
                Record* found = record.release();
                m_found.Add(found);
                ReportSearchProgress(6);
                GetRowTexts(found, listed++, kRowFound);
            } else {
                record.reset();
            }
            if (CheckUserStop())
                return false;
        }
        return true;
    };
    if (patterns && !pass(static_cast<modMirrorPattern*>(nullptr), L"MirrorPattern"))
        return 1;
    if (solids && !pass(static_cast<modMirrorSolid*>(nullptr), L"MirrorSolid"))
        return 1;
    return ReportSearchProgress(7, listed);
}

int dnMirrorList::Find(bool includeSuppressed, bool includeUnsuppressed) {
    return Search(true, true, includeSuppressed, includeUnsuppressed, false, 0, 0, 0);
}

int dnMirrorList::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn, const CString&,
                               double tolerancePercent, double reference) {
    return Search(true, true, includeSuppressed, includeUnsuppressed, true, filterOn, tolerancePercent,
                  reference);
}

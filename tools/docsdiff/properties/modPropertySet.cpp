#include "tools/docsdiff/properties/modPropertySet.h"

void modPropertySetDiff::Clear() {
    for (int i = 0; i < m_groups.GetSize(); ++i)
        delete *m_groups.ElementAt(i);
    m_groups.RemoveAll();
}

void modPropertySet::DeleteGroups() {
    for (int i = 0; i < m_groups.GetSize(); ++i)
        delete *m_groups.ElementAt(i);
    m_groups.RemoveAll();
}

void modPropertySet::BuildGroups() {
    for (int i = 0; i < m_groups.GetSize(); ++i)
        GetGroup(i)->Build();
}

void modPropertySet::ReadValues() {
    for (int i = 0; i < m_groups.GetSize(); ++i)
        GetGroup(i)->ReadValues();
}

modProperty* modPropertySet::FindGroup(int captionId) const {
    for (int i = 0; i < m_groups.GetSize(); ++i)
        if (GetGroup(i)->GetCaptionId() == captionId)
            return GetGroup(i);
    return nullptr;
}

double modPropertySet::Compare(const modPropertySet* other, modPropertySetDiff* record) const {
    if (!other || other->m_captionId != m_captionId || !AppliesTo() || !other->AppliesTo())
        return 0.0;
    if (other->GetGroupCount() != GetGroupCount())
        return 0.0;
    if (GetGroupCount() == 0)
        return 1.0;
    double sum = 0.0;
    for (int i = 0; i < GetGroupCount(); ++i) {
        const modProperty* mine = GetGroup(i);
        const modProperty* theirs = other->GetGroup(i);
        if (!mine || !theirs)
            continue;
        const double ratio = mine->Compare(theirs, nullptr);
        sum += ratio;
        // Only groups that differ are compared again, so captions and texts are built for
        // differences alone.
        if (ratio >= 0.0 && ratio < 1.0 && record) {
            auto* groupRecord = new modPropertyDiff(mine, theirs);
            mine->Compare(theirs, groupRecord);
            record->m_groups.Add(groupRecord);
        }
    }
    return sum / GetGroupCount();
}

void ClearPropertySetDiffs(dnPropertySetDiffList& list) {
    for (int i = 0; i < list.GetSize(); ++i)
        delete *list.ElementAt(i);
    list.RemoveAll();
}

dnPropertyComparison ComparePropertySets(const dnPropertySetList& first, const dnPropertySetList& second,
                                         dnPropertySetDiffList& result) {
    dnPropertyComparison outcome;
    if (first.GetSize() != second.GetSize()) {
        outcome.ratio = 0.0;
        return outcome;
    }
    double sum = 0.0;
    int applying = 0;
    for (int i = 0; i < first.GetSize(); ++i) {
        const modPropertySet* mine = *first.ElementAt(i);
        const modPropertySet* theirs = *second.ElementAt(i);
        if (!mine || !theirs)
            continue;
        auto* record = new modPropertySetDiff(mine, theirs);
        const double ratio = mine->Compare(theirs, record);
        result.Add(record);
        outcome.different = outcome.different || record->m_groups.GetSize() > 0;
        // A set that does not apply to either document says nothing about the documents.
        if (mine->AppliesTo() && theirs->AppliesTo()) {
            sum += ratio;
            ++applying;
        }
    }
    outcome.ratio = applying > 0 ? sum / applying : 1.0;
    return outcome;
}

/*
 * Passes building, reading and comparing from a set down to its groups, and from a pair of
 * documents down to their sets. Groups and sets are paired by index, so both sides must have been
 * built in the same order. A comparison yields a ratio and, where groups differ, records that keep
 * unowned pointers to both sides; the sets must outlive them.
 */
#include "tools/docsdiff/properties/modPropertySet.h"

void modPropertySet::BuildGroups() {
    for (const auto& group : m_groups)
        group->Build();
}

void modPropertySet::ReadValues() {
    for (const auto& group : m_groups)
        group->ReadValues();
}

modProperty* modPropertySet::FindGroup(int captionId) const {
    for (const auto& group : m_groups)
        if (group->GetCaptionId() == captionId)
            return group.get();
    return nullptr;
}

double modPropertySet::Compare(const modPropertySet* other, modPropertySetDiff* record) const {
    if (!other || other->m_captionId != m_captionId || !AppliesTo() || !other->AppliesTo())
        return 0.0;
    if (other->GetGroupCount() != GetGroupCount())
        return 0.0;
    if (GetGroupCount() == 0)
        return 1.0;
    // Three groups with ratios 1.0, 1.0 and 0.4 give a mean of 0.8 and one group record.
    double sum = 0.0;
    for (int i = 0; i < GetGroupCount(); ++i) {
        const modProperty* mine = GetGroup(i);
        const modProperty* theirs = other->GetGroup(i);
        if (!mine || !theirs)
            continue;
        // The first pass passes no record and only yields the ratio.
        const double ratio = mine->Compare(theirs, nullptr);
        sum += ratio;
        // Only groups that differ are compared again, so captions and texts are built for
        // differences alone.
        if (ratio >= 0.0 && ratio < 1.0 && record) {
            auto groupRecord = std::make_unique<modPropertyDiff>(mine, theirs);
            mine->Compare(theirs, groupRecord.get());
            record->m_groups.push_back(std::move(groupRecord));
        }
    }
    return sum / GetGroupCount();
}

dnPropertyComparison ComparePropertySets(const dnPropertySetList& first, const dnPropertySetList& second,
                                         dnPropertySetDiffList& result) {
    dnPropertyComparison outcome;
    // Returns before anything is appended to the result.
    if (first.size() != second.size()) {
        outcome.ratio = 0.0;
        return outcome;
    }
    double sum = 0.0;
    int applying = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        const modPropertySet* mine = first[i].get();
        const modPropertySet* theirs = second[i].get();
        if (!mine || !theirs)
            continue;
        auto record = std::make_unique<modPropertySetDiff>(mine, theirs);
        const double ratio = mine->Compare(theirs, record.get());
        // Judged by the records, not by the ratio, since a set that does not apply yields 0.0
        // without recording a group.
        outcome.different = outcome.different || !record->m_groups.empty();
        result.push_back(std::move(record));
        // A set that does not apply to either document says nothing about the documents.
        if (mine->AppliesTo() && theirs->AppliesTo()) {
            sum += ratio;
            ++applying;
        }
    }
    outcome.ratio = applying > 0 ? sum / applying : 1.0;
    return outcome;
}

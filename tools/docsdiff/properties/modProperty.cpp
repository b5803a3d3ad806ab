/*
 * Reads a group's items and scores them by position against the same group of another document;
 * the items add to two running totals, whose quotient is the ratio.
 */
#include "tools/docsdiff/properties/modProperty.h"

void modProperty::ReadValues() {
    if (!AppliesTo())
        return;
    for (const auto& item : m_items)
        item->ReadValue();
}

double modProperty::Compare(const modProperty* other, modPropertyDiff* record) const {
    if (!IsSameGroup(other))
        return -1.0;
    // Checked before any item is compared, so unequal counts leave the record without rows.
    if (other->GetItemCount() != GetItemCount())
        return 0.0;
    double compared = 0.0, equal = 0.0;
    CompareItems(*other, &compared, &equal, record ? &record->m_rows : nullptr);
    // Totals of 4 compared and 3 equal give 0.75.
    return compared > 0.0 ? equal / compared : 1.0;
}

void modProperty::CompareItems(const modProperty& other, double* compared, double* equal,
                               dnCompareList* rows) const {
    for (int i = 0; i < GetItemCount() && i < other.GetItemCount(); ++i)
        GetItem(i)->Compare(other.GetItem(i), compared, equal, rows);
}

PropItem* modProperty::FindItem(int captionId) const {
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->GetCaptionId() == captionId)
            return GetItem(i);
    return nullptr;
}

/*
 * Compares one property of a document with the same property of another, adding to two counters
 * and, when a list is given, pushing rows for differences. Each Compare here first asks
 * IsComparableWith and returns true with the counters untouched if the pair does not qualify;
 * otherwise it casts the twin to its own type and gives Count the verdict and a lambda that builds
 * the row. Named lists are first paired by MatchPairsByName. Dependencies between items decide
 * through IsActive whether an item takes part, and one installed function can loosen the
 * comparison of doubles.
 */
#include "tools/docsdiff/properties/PropItem.h"

#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvModelDoc.h"
#include "tools/docsdiff/dncodMessageIds.h"

namespace {

// Called only from lambdas handed to Count, so a row is allocated just when there is a difference
// and a list to take the pointer.
template <typename T>
dnCompareInfo* MakeRow(const CString& name, const T& first, const T& second, int kind = 0) {
    auto* row = new dnTplCompareInfo<T>(modParam<T>(first), modParam<T>(second));
    row->name = name;
    row->kind = kind;
    return row;
}

dnCompareInfo* MakeTextsRow(const CString& name, const CString& first, const CString& second) {
    auto* row = new dnTplCompareStringInfo(first, second);
    row->name = name;
    return row;
}

// Byte 0 comes first and byte 3 is left out: 0x000080FF gives (255,128,0) after a leading blank.
CString ColourText(int colour) {
    CString text;
    text.Format(L" (%d,%d,%d)", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

// Gives -1 both without a picture set and for a value the set lacks, so two different values can
// show the same -1 in a row.
int PictureOf(const dnParamLabelMap* pictures, int value) {
    int id = -1;
    if (!pictures || !pictures->Lookup(value, id))
        return -1;
    return id;
}

template <typename T> bool SameElementValue(const T& a, const T& b) {
    return a == b;
}
// Element values are compared with regard to case although names are paired without it: Ref = abc
// and REF = ABC form a pair and then count as a difference.
template <> bool SameElementValue<CString>(const CString& a, const CString& b) {
    return a.Compare(b.GetString()) == 0;
}

// Read at each comparison that asks for it, so a newly installed function takes effect from the
// next one.
dnShownValuesEqual g_shownValuesEqual = nullptr;

} // namespace

void SetShownValuesEqual(dnShownValuesEqual equal) {
    g_shownValuesEqual = equal;
}

dnShownValuesEqual GetShownValuesEqual() {
    return g_shownValuesEqual;
}

bool MaskHoldsDocument(int mask, const CKvModelDoc* doc) {
    if (!doc)
        return false;
    // Kinds 0, 1 and 2 map to bits 1, 2 and 4: mask 3 accepts kind 1 (3 & 2) and rejects kind 2 (3
    // & 4 is 0). The range test stands before the shift because a negative shift count is
    // undefined.
    const int kind = doc->GetDocKind();
    return kind >= 0 && kind <= 2 && (mask & (1 << kind)) != 0;
}

bool PropItem::ParentEnables(const PropItem* parent, const std::vector<int>& values) {
    // Asking the parent's own IsActive makes the check climb the whole chain: a disabled
    // grandparent disables this item even while the parent holds an enabling value. The parent's
    // mask plays no part, and a cycle of dependencies would recurse without end.
    if (!parent || !parent->IsActive())
        return false;
    const int value = parent->GetIntValue();
    for (int enabling : values)
        if (enabling == value)
            return true;
    return false;
}

bool PropItem::IsActive() const {
    return m_dependencyMode == 0 || ParentEnables(m_parent, m_enablingValues);
}

// Replaces an earlier dependency. A null parent leaves the item inactive, and the parent is held
// by plain pointer, so it must outlive any question about this item's activity.
void PropItem::SetDependency(PropItem* parent, std::vector<int> values) {
    m_dependencyMode = 1;
    m_parent = parent;
    m_enablingValues = std::move(values);
}

// The static_cast in each Compare rests on the caption test, so items that may meet as twins must
// have the same type whenever they share a caption id.
bool PropItem::IsComparableWith(const PropItem* twin) const {
    return twin && twin->m_captionId == m_captionId && IsActive() && twin->IsActive() && AppliesTo() &&
           twin->AppliesTo();
}

CString PropItem::CaptionText() const {
    return GetMessageText(m_captionId);
}

bool BoolPropItem::Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const {
    if (!IsComparableWith(twin))
        return true;
    const auto* other = static_cast<const BoolPropItem*>(twin);
    return Count(m_value == other->m_value, compared, equal, list,
                 [&] { return MakeRow<bool>(CaptionText(), m_value, other->m_value); });
}

bool LongPropItem::Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const {
    if (!IsComparableWith(twin))
        return true;
    const auto* other = static_cast<const LongPropItem*>(twin);
    return Count(m_value == other->m_value, compared, equal, list,
                 [&] { return MakeRow<int>(CaptionText(), m_value, other->m_value); });
}

bool DoublePropItem::Compare(const PropItem* twin, double* compared, double* equal,
                             dnCompareList* list) const {
    if (!IsComparableWith(twin))
        return true;
    const auto* other = static_cast<const DoublePropItem*>(twin);
    // Only the reference item's flag is consulted, and so are its unit kind and, in other item
    // types, its case setting and value map.
    const dnShownValuesEqual shown = m_comparedAsShown ? GetShownValuesEqual() : nullptr;
    // The shown values can only turn a strict difference into equality; a strict match never
    // reaches the installed function.
    const bool same =
        ParamValuesMatch(m_value, other->m_value) || (shown && shown(m_unitKind, m_value, other->m_value));
    return Count(same, compared, equal, list,
                 [&] { return MakeRow<double>(CaptionText(), m_value, other->m_value, m_unitKind); });
}

bool StringPropItem::Compare(const PropItem* twin, double* compared, double* equal,
                             dnCompareList* list) const {
    if (!IsComparableWith(twin))
        return true;
    const auto* other = static_cast<const StringPropItem*>(twin);
    const bool same = m_caseSensitive ? m_value.Compare(other->m_value.GetString()) == 0
                                      : m_value.CompareNoCase(other->m_value.GetString()) == 0;
    return Count(same, compared, equal, list,
                 [&] { return MakeRow<CString>(CaptionText(), m_value, other->m_value); });
}

bool EnumPropItem::Compare(const PropItem* twin, double* compared, double* equal, dnCompareList* list) const {
    if (!IsComparableWith(twin))
        return true;
    const auto* other = static_cast<const EnumPropItem*>(twin);
    return Count(m_value == other->m_value, compared, equal, list, [&] {
        return MakeTextsRow(CaptionText(), GetEnumText(m_value, m_map), GetEnumText(other->m_value, m_map));
    });
}

bool ColorPropItem::Compare(const PropItem* twin, double* compared, double* equal,
                            dnCompareList* list) const {
    if (!IsComparableWith(twin))
        return true;
    const auto* other = static_cast<const ColorPropItem*>(twin);
    // Both results are stored before they are combined, so the second Count runs even after a
    // packed difference and a colour adds two to the compared counter. For 0x01000005 against
    // 0x00000005 only the packed numbers differ, so the equal counter grows by one and the result
    // is false.
    const bool packed = Count(m_value == other->m_value, compared, equal, list, [&] {
        return MakeRow<int>(CaptionText(), m_value, other->m_value, kUnitColour);
    });
    const CString mine = ColourText(m_value), theirs = ColourText(other->m_value);
    const bool components = Count(mine.Compare(theirs.GetString()) == 0, compared, equal, list, [&] {
        return MakeRow<CString>(CaptionText() + L" " + GetMessageText(kMsgColourComponents), mine, theirs);
    });
    return packed && components;
}

bool BitMapPropItem::Compare(const PropItem* twin, double* compared, double* equal,
                             dnCompareList* list) const {
    if (!IsComparableWith(twin))
        return true;
    const auto* other = static_cast<const BitMapPropItem*>(twin);
    return Count(m_value == other->m_value, compared, equal, list, [&] {
        return MakeRow<int>(CaptionText(), PictureOf(m_pictures, m_value),
                            PictureOf(m_pictures, other->m_value), kUnitPicture);
    });
}

template <typename T>
bool ArrayPropItem<T>::Compare(const PropItem* twin, double* compared, double* equal,
                               dnCompareList* list) const {
    if (!IsComparableWith(twin))
        return true;
    const auto* other = static_cast<const ArrayPropItem<T>*>(twin);
    // The counters arrive with the totals of earlier items, so the result comes from their growth:
    // 3 more compared and 2 more equal gives false, while nothing compared gives true. They hold
    // whole numbers, which keeps the exact test on doubles valid.
    const double comparedBefore = *compared, equalBefore = *equal;
    if (m_options & kListCompareCount) {
        const int mine = int(m_elements.size()), theirs = int(other->m_elements.size());
        Count(mine == theirs, compared, equal, list,
              [&] { return MakeRow<int>(CaptionText() + L" " + GetMessageText(kMsgCount), mine, theirs); });
    }
    std::vector<CString> firstNames, secondNames;
    for (const Element& element : m_elements)
        firstNames.push_back(element.name);
    for (const Element& element : other->m_elements)
        secondNames.push_back(element.name);
    const dnNamePairing pairing = MatchPairsByName(firstNames, secondNames);
    for (const auto& [mine, theirs] : pairing.matched) {
        const Element& a = m_elements[mine];
        const Element& b = other->m_elements[theirs];
        Count(SameElementValue(a.value, b.value), compared, equal, list, [&] {
            CString name;
            name.Format(L" [ %s ]", a.name.GetString());
            return MakeRow<T>(CaptionText() + name, a.value, b.value);
        });
    }
    // When neither side has names left over, two empty texts still count as one equal comparison.
    if (m_options & kListCompareUnmatched) {
        std::vector<CString> mine, theirs;
        for (int index : pairing.unmatchedFirst)
            mine.push_back(firstNames[index]);
        for (int index : pairing.unmatchedSecond)
            theirs.push_back(secondNames[index]);
        const CString first = JoinUnmatchedNames(mine, L",   "), second = JoinUnmatchedNames(theirs, L",   ");
        Count(first.Compare(second.GetString()) == 0, compared, equal, list, [&] {
            return MakeRow<CString>(GetMessageText(kMsgUnmatchedNames) + L" " + CaptionText(), first, second);
        });
    }
    return *compared - comparedBefore == *equal - equalBefore;
}

// Compare is defined in this source file, so another element type needs its own line here to link.
template class ArrayPropItem<int>;
template class ArrayPropItem<CString>;

dnNamePairing MatchPairsByName(const std::vector<CString>& first, const std::vector<CString>& second) {
    dnNamePairing pairing;
    const bool firstDrives = first.size() < second.size();
    const std::vector<CString>& driving = firstDrives ? first : second;
    const std::vector<CString>& other = firstDrives ? second : first;
    std::vector<int>& drivingUnmatched = firstDrives ? pairing.unmatchedFirst : pairing.unmatchedSecond;
    std::vector<int>& otherUnmatched = firstDrives ? pairing.unmatchedSecond : pairing.unmatchedFirst;
    // Every position of the other list starts as unmatched and is struck out once paired. For
    // first {A} and second {B, a, A} the first list drives, A takes position 1, and positions 0
    // and 2 stay unmatched.
    for (int i = 0; i < int(other.size()); ++i)
        otherUnmatched.push_back(i);
    for (int d = 0; d < int(driving.size()); ++d) {
        int found = -1;
        for (int o = 0; o < int(other.size()) && found < 0; ++o)
            if (other[o].CompareNoCase(driving[d].GetString()) == 0)
                found = o;
        if (found < 0) {
            drivingUnmatched.push_back(d);
            continue;
        }
        // Pairs are stored as (reference, other) whichever list drives.
        pairing.matched.push_back(firstDrives ? std::make_pair(d, found) : std::make_pair(found, d));
        // A second driving entry with the same name finds its position already removed and erases
        // nothing. The loop must stop after erasing, since that invalidates the iterator.
        for (auto it = otherUnmatched.begin(); it != otherUnmatched.end(); ++it)
            if (*it == found) {
                otherUnmatched.erase(it);
                break;
            }
    }
    return pairing;
}

CString JoinUnmatchedNames(const std::vector<CString>& names, const wchar_t* separator) {
    CString text;
    for (const CString& name : names)
        text += name + separator;
    // TrimRight takes a set of characters, not a suffix, so the blanks and the comma after the
    // last name go together; a separator ending in another character would stay.
    text.TrimRight(L", ");
    return text;
}

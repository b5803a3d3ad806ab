/*
 * Reads document options from the host into comparable items, and compares the two kinds that need
 * their own comparison: unitless numbers and text formats. Each ReadValue asks the host only when
 * the item applies and is active; otherwise m_value stays as it was. Compare starts from what was
 * stored and reads no option itself, so both twins must be read first. The verdict goes to Count
 * with a lambda that builds the row.
 */
#include "tools/docsdiff/properties/KvDocPropItems.h"

#include "framework/docs/CKvModelDoc.h"
#include "host/api/ITextFormat.h"
#include "host/api/PreferenceIds.h"
#include "tools/docsdiff/dncodMessageIds.h"

namespace {

/// The hatch item reads the material's hatch pattern name and its "use the material's own"
/// toggle.
constexpr int kHatchPatternText = 13;

// Activity can hang on a parent item's value, as in KvDocTwoParentItem, so parents need their
// values before the items they enable are read.
bool Readable(const PropItem& item) {
    return item.AppliesTo() && item.IsActive();
}

/// One attribute read of both formats: equal only when both reads succeed and agree.
template <typename T, typename Same>
bool SameAttribute(ITextFormat* a, ITextFormat* b, HRESULT (ITextFormat::*read)(T*), Same same) {
    // The chain stops at the first failure: if a's read fails, b is not asked and the attribute
    // counts as different, even when b's read would fail too.
    T first{}, second{};
    return SUCCEEDED((a->*read)(&first)) && SUCCEEDED((b->*read)(&second)) && same(first, second);
}

/// The typeface names, ignoring case.
bool SameTypeFace(ITextFormat* a, ITextFormat* b) {
    _bstr_t first, second;
    const bool read = SUCCEEDED(a->get_TypeFaceName(first.GetAddress())) &&
                      SUCCEEDED(b->get_TypeFaceName(second.GetAddress()));
    // A null BSTR is COM's empty string, so it is compared as L""; "Arial" and "ARIAL" agree.
    return read && CString(!first ? L"" : static_cast<const wchar_t*>(first))
                           .CompareNoCase(!second ? L"" : static_cast<const wchar_t*>(second)) == 0;
}

bool Exactly(VARIANT_BOOL a, VARIANT_BOOL b) {
    return a == b;
}
bool Within(double a, double b) {
    return ParamValuesMatch(a, b);
}

} // namespace

void KvDocTogglePropItem::ReadValue() {
    if (Readable(*this))
        m_value = GetDocument()->GetUserToggle(m_preference);
}

void KvDocLongPropItem::ReadValue() {
    if (Readable(*this))
        m_value = GetDocument()->GetUserPreferenceInt(m_preference);
}

void KvDocColorPropItem::ReadValue() {
    if (Readable(*this))
        m_value = GetDocument()->GetUserPreferenceInt(m_preference);
}

void KvDocDoublePropItem::ReadValue() {
    if (Readable(*this))
        m_value = GetDocument()->GetUserPreferenceDouble(m_preference);
}

bool KvDocZeroDoublePropItem::Compare(const PropItem* twin, double* compared, double* equal,
                                      dnCompareList* list) const {
    if (m_unitKind != kUnitNone)
        return DoublePropItem::Compare(twin, compared, equal, list);
    if (!IsComparableWith(twin))
        return true;
    const auto* other = static_cast<const KvDocZeroDoublePropItem*>(twin);
    // ParamValuesMatch judges the numbers, not the texts shown; %lf writes six decimals, so 0.5
    // appears as "0.500000".
    return Count(ParamValuesMatch(m_value, other->m_value), compared, equal, list, [&] {
        CString first, second;
        first.Format(L"%lf", m_value);
        second.Format(L"%lf", other->m_value);
        auto* row = new dnTplCompareStringInfo(first, second);
        row->name = CaptionText();
        return row;
    });
}

void KvDocStringPropItem::ReadValue() {
    if (!Readable(*this))
        return;
    const CString text = GetDocument()->GetUserPreferenceString(m_preference, 0);
    if (!text.IsEmpty())
        m_value = text;
}

// Defined here because the header only forward-declares ITextFormat, and releasing the held
// reference needs the complete type.
KvDocTextFPropItem::~KvDocTextFPropItem() = default;

void KvDocTextFPropItem::ReadValue() {
    if (!Readable(*this))
        return;
    // Attach takes over the reference the call returns, so it is not released separately here; a
    // null result makes SameTextFormat report agreement.
    m_value.Attach(GetDocument()->GetUserPreferenceTextFormat(m_preference, 0));
}

bool KvDocTextFPropItem::Compare(const PropItem* twin, double* compared, double* equal,
                                 dnCompareList* list) const {
    if (!IsComparableWith(twin))
        return true;
    const auto* other = static_cast<const KvDocTextFPropItem*>(twin);
    return Count(SameTextFormat(m_value.Get(), other->m_value.Get()), compared, equal, list, [&] {
        auto* row = new dnTplCompareInfo<ITextFormat*>(modParam<ITextFormat*>(m_value.Get()),
                                                       modParam<ITextFormat*>(other->m_value.Get()));
        row->name = CaptionText();
        row->group = GetMessageText(kMsgTextFormatGroup);
        return row;
    });
}

bool SameTextFormat(ITextFormat* a, ITextFormat* b) {
    if (!a || !b)
        return true;
    // These attributes count in every size mode. The chain stops at the first one that differs or
    // cannot be read on either side, so a single failed getter makes the formats unequal.
    const bool same = SameAttribute(a, b, &ITextFormat::get_Italic, Exactly) &&
                      SameAttribute(a, b, &ITextFormat::get_Bold, Exactly) &&
                      SameAttribute(a, b, &ITextFormat::get_CharHeight, Within) &&
                      SameAttribute(a, b, &ITextFormat::get_Underline, Exactly) &&
                      SameAttribute(a, b, &ITextFormat::get_WidthFactor, Within) &&
                      SameAttribute(a, b, &ITextFormat::get_Spacing, Within) &&
                      SameAttribute(a, b, &ITextFormat::get_StrikeOut, Exactly) && SameTypeFace(a, b) &&
                      SameAttribute(a, b, &ITextFormat::get_Vertical, Exactly) &&
                      SameAttribute(a, b, &ITextFormat::get_CharHeightInPoints, Exactly) &&
                      SameAttribute(a, b, &ITextFormat::get_Backwards, Exactly) &&
                      SameAttribute(a, b, &ITextFormat::get_Slant, Within);
    if (!same)
        return false;
    // A mode that cannot be read counts as 0; so does each side's own failed read.
    VARIANT_BOOL modeA = 0, modeB = 0;
    a->get_SizeMode(&modeA);
    b->get_SizeMode(&modeB);
    // Modes 0 and 1 differ without any further read. With both at 0, point sizes of 10 and 12 are
    // not looked at; with both at 1, line spacing and line length are not.
    if (modeA != modeB)
        return false;
    if (modeA == 0)
        return SameAttribute(a, b, &ITextFormat::get_LineSpacing, Within) &&
               SameAttribute(a, b, &ITextFormat::get_LineLength, Within);
    if (modeA == 1)
        return SameAttribute(a, b, &ITextFormat::get_PointSize, [](LONG x, LONG y) { return x == y; });
    return true;
}

void KvDocEnumPropItem::ReadValue() {
    if (Readable(*this))
        m_value = GetDocument()->GetUserPreferenceInt(m_preference);
}

void KvDocBitMapPropItem::ReadValue() {
    if (Readable(*this))
        m_value = GetDocument()->GetUserPreferenceInt(m_preference);
}

// Derives the state from two fixed options instead of a preference number given to the item.
void KvDocHatchPatternPropItem::ReadValue() {
    if (!Readable(*this))
        return;
    CKvModelDoc* doc = GetDocument();
    // The name is tested first, ignoring case, so "none" gives 0 whatever the toggle says. With
    // another name, an empty one included, the toggle decides: on gives 1, off gives 2.
    if (doc->GetUserPreferenceString(kHatchPatternText, 0).CompareNoCase(L"None") == 0)
        m_value = 0;
    else
        m_value = doc->GetUserToggle(kv::host::doc_toggle::kHatchFromMaterial) ? 1 : 2;
}

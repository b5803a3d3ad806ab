/*
 * Reads file-level data into comparable items: summary texts, custom properties, external
 * references, and values that a reader function fetches from a part, assembly or drawing. Reading
 * comes first and needs an item that applies and is active; comparing uses what was stored. The
 * reference item fills a nested list item with the names, leaves the comparison to it, and then
 * sets the group of the rows that list added.
 */
#include "tools/docsdiff/properties/KvFilePropItems.h"

#include "featurewrappers/modParamLabelMaps.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvDrawingDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "tools/docsdiff/dncodMessageIds.h"

namespace {

/// The value set naming the host's custom-property types.
constexpr int kCustomTypeMap = 70;

} // namespace

void KvFileSummaryPropItem::ReadValue() {
    if (AppliesTo() && IsActive())
        m_value = GetDocument()->GetSummaryText(m_field);
}

void KvFileCustomPropItem::ReadValue() {
    if (!AppliesTo() || !IsActive())
        return;
    // Both calls get the same level argument and name, so value and type describe the same
    // property.
    const CString fileLevel;
    GetDocument()->GetCustomPropertyValue(m_value, fileLevel, m_name);
    m_type = GetDocument()->GetCustomPropertyType(fileLevel, m_name);
}

bool KvFileCustomPropItem::Compare(const PropItem* twin, double* compared, double* equal,
                                   dnCompareList* list) const {
    if (!IsComparableWith(twin))
        return true;
    const auto* other = static_cast<const KvFileCustomPropItem*>(twin);
    // Items for different properties are passed over uncounted. Names match ignoring case, while
    // the values below are compared case-sensitively: "Steel" and "steel" differ.
    if (m_name.CompareNoCase(other->m_name.GetString()) != 0)
        return true;
    if (m_type == other->m_type) {
        return Count(m_value.Compare(other->m_value.GetString()) == 0, compared, equal, list, [&] {
            auto* row =
                new dnTplCompareInfo<CString>(modParam<CString>(m_value), modParam<CString>(other->m_value));
            row->name = m_name;
            return row;
        });
    }
    // Differing types count as a difference even when the texts agree, such as "10" in both; the
    // row then shows the two type names instead of the values.
    return Count(false, compared, equal, list, [&] {
        const dnParamLabelMap* types = GetParamLabelMap(kCustomTypeMap);
        auto* row = new dnTplCompareStringInfo(GetEnumText(m_type, types), GetEnumText(other->m_type, types));
        row->name = m_name;
        row->group = GetMessageText(kMsgCustomTypeGroup);
        return row;
    });
}

KvExternalRefPropItem::KvExternalRefPropItem(int captionId, CKvModelDoc* doc, int mask, IModelDoc* hostDoc,
                                             bool labelled, const CString& label)
    : PropItem(captionId, doc, mask), m_hostDoc(hostDoc),
      m_names(kMsgReferenceNames, doc, kMaskPart | kMaskAssembly, kListCompareCount | kListCompareUnmatched),
      m_labelled(labelled), m_label(label) {}

KvExternalRefPropItem::~KvExternalRefPropItem() = default;

void KvExternalRefPropItem::ReadValue() {
    if (!AppliesTo() || !IsActive())
        return;
    m_referenceCount = CKvModelDoc::GetExternalReferenceCount(m_hostDoc);
    CStringArray names;
    std::vector<long> states;
    CKvModelDoc::GetExternalReferences(m_hostDoc, names, states);
    m_states.assign(states.begin(), states.end());
    // Clearing first lets a second read replace the names instead of appending to them.
    m_names.m_elements.clear();
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        m_names.m_elements.push_back({names.GetAt(i), names.GetAt(i)});
}

bool KvExternalRefPropItem::Compare(const PropItem* twin, double* compared, double* equal,
                                    dnCompareList* list) const {
    // A missing twin, or one with another caption, goes to the name list as null instead of ending
    // the comparison; the cast relies on this caption belonging to reference items alone.
    const bool twinIsReference = twin && twin->GetCaptionId() == GetCaptionId();
    const auto* other = twinIsReference ? static_cast<const KvExternalRefPropItem*>(twin) : nullptr;
    const int firstRow = list ? list->GetSize() : 0;
    m_names.Compare(other ? &other->m_names : nullptr, compared, equal, list);
    if (!list)
        return true;
    const CString label = m_labelled ? GetMessageText(GetCaptionId()) + L" " + m_label : CString();
    // Rows already in the list keep their group: with 5 rows before and 2 added, only indexes 5
    // and 6 are set. An unlabelled item sets an empty group.
    for (int i = firstRow; i < list->GetSize(); ++i)
        (*list->ElementAt(i))->group = label;
    return true;
}

int KvExternalRefPropItem::CountState(int state) const {
    int count = 0;
    for (int each : m_states)
        count += each == state ? 1 : 0;
    return count;
}

template <typename Base, typename Doc, typename Value> void KvReaderPropItem<Base, Doc, Value>::ReadValue() {
    if (!this->AppliesTo() || !this->IsActive() || !m_reader)
        return;
    // A document that is not a Doc fails the cast and leaves m_value unchanged.
    if (auto* doc = dynamic_cast<Doc*>(this->GetDocument()))
        this->m_value = m_reader(*doc);
}

// The template body is in this source file, so a new combination of base, document and value needs
// its own line here to link.
template class KvReaderPropItem<LongPropItem, CKvPartDoc, int>;
template class KvReaderPropItem<LongPropItem, CKvAssemblyDoc, int>;
template class KvReaderPropItem<LongPropItem, CKvDrawingDoc, int>;
template class KvReaderPropItem<DoublePropItem, CKvPartDoc, double>;
template class KvReaderPropItem<DoublePropItem, CKvAssemblyDoc, double>;
template class KvReaderPropItem<StringPropItem, CKvPartDoc, CString>;
template class KvReaderPropItem<StringPropItem, CKvAssemblyDoc, CString>;

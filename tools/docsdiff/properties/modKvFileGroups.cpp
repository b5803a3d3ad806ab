#include "tools/docsdiff/properties/modKvFileGroups.h"

#include <algorithm>
#include <array>

#include "framework/docs/CKvAssemblyDoc.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IComponent.h"
#include "tools/docsdiff/dncodMessageIds.h"
#include "tools/docsdiff/properties/KvFilePropItems.h"

namespace {

// Item captions of the file groups.
constexpr int kItemFileSize = 2260;
constexpr int kItemCreated = 2241;
constexpr int kItemSaved = 2242;
constexpr int kItemSavedBy = 2243;
constexpr int kItemFolder = 2244;
constexpr int kItemReferenceCount = 2245;
constexpr int kItemCustomCount = 2246;
constexpr int kItemCustomProperty = 2247;
constexpr int kItemPartReferences = 2309;
constexpr int kItemComponentReferences = 2310;

/// Summary fields of the host: 0 title, 1 subject, 2 author, 3 keywords, 4 comment, 5 saved by,
/// 6 created, 7 saved.
struct SummaryItem {
    int caption;
    int field;
};
constexpr SummaryItem kSummaryItems[] = {{2236, 2}, {2237, 3}, {2238, 4}, {2239, 0}, {2240, 1}};

/// The reference states counted side by side, with the names of their rows.
struct StateRow {
    int state;
    int rowName;
};
constexpr StateRow kStateRows[] = {{0, kMsgReferenceState0},
                                   {1, kMsgReferenceState1},
                                   {3, kMsgReferenceState3},
                                   {4, kMsgReferenceState4},
                                   {5, kMsgReferenceState5}};

/// The reference counts per state of kStateRows, then their total.
using StateCounts = std::array<int, 6>;

void AddStateCounts(const KvExternalRefPropItem* item, StateCounts& counts) {
    if (!item)
        return;
    for (std::size_t i = 0; i < std::size(kStateRows); ++i) {
        const int count = item->CountState(kStateRows[i].state);
        counts[i] += count;
        counts[5] += count;
    }
}

/// One comparison of two numbers or texts (texts case-sensitively) with a row named `name` on a
/// difference.
template <typename T>
void CompareValues(const CString& name, const T& first, const T& second, double* compared, double* equal,
                   dnCompareList* rows) {
    *compared += 1;
    if (first == second) {
        *equal += 1;
        return;
    }
    if (!rows)
        return;
    auto* row = new dnTplCompareInfo<T>(modParam<T>(first), modParam<T>(second));
    row->name = name;
    rows->Add(row);
}

void CompareStateCounts(const StateCounts& first, const StateCounts& second, double* compared, double* equal,
                        dnCompareList* rows) {
    for (std::size_t i = 0; i < first.size(); ++i) {
        const int rowName = i < std::size(kStateRows) ? kStateRows[i].rowName : kMsgReferenceTotal;
        CompareValues(rows ? GetMessageText(rowName) : CString(), first[i], second[i], compared, equal, rows);
    }
}

double Ratio(double compared, double equal) {
    return compared > 0.0 ? equal / compared : 1.0;
}

int ReferenceCountOf(const modProperty& group) {
    return group.GetDocument() ? group.GetDocument()->GetToggleHalf(0, 0) : 0;
}

} // namespace

void modKvFileGeneral::Build() {
    Clear();
    CKvModelDoc* doc = GetDocument();
    Add(std::make_unique<LongPropItem>(kItemFileSize, doc, kMaskAll));
    Add(std::make_unique<KvFileSummaryPropItem>(kItemCreated, doc, kMaskAll, 6));
    Add(std::make_unique<KvFileSummaryPropItem>(kItemSaved, doc, kMaskAll, 7));
    Add(std::make_unique<KvFileSummaryPropItem>(kItemSavedBy, doc, kMaskAll, 5));
    Add(std::make_unique<StringPropItem>(kItemFolder, doc, kMaskAll, true));
    Add(std::make_unique<LongPropItem>(kItemReferenceCount, doc, kMaskAll));
}

void modKvFileGeneral::ReadValues() {
    if (!AppliesTo())
        return;
    CKvModelDoc* doc = GetDocument();
    if (auto* size = static_cast<LongPropItem*>(FindItem(kItemFileSize)))
        size->m_value = static_cast<int>(doc->GetFileSize() / 1024);
    for (int caption : {kItemCreated, kItemSaved, kItemSavedBy})
        if (PropItem* item = FindItem(caption))
            item->ReadValue();
    if (auto* folder = static_cast<StringPropItem*>(FindItem(kItemFolder))) {
        const CString path = doc->HasPathName() ? doc->GetPathText() : doc->GetPathName();
        folder->m_value = path.IsEmpty() ? CString() : dnSplitPath(path).GetFolder();
    }
    if (auto* references = static_cast<LongPropItem*>(FindItem(kItemReferenceCount)))
        references->m_value = ReferenceCountOf(*this);
}

void modKvFileSummary::Build() {
    Clear();
    for (const SummaryItem& item : kSummaryItems)
        Add(std::make_unique<KvFileSummaryPropItem>(item.caption, GetDocument(), kMaskAll, item.field));
}

void modKvFileCustom::Build() {
    Clear();
    CKvModelDoc* doc = GetDocument();
    const CString fileLevel;
    Add(std::make_unique<LongPropItem>(kItemCustomCount, doc, kMaskAll,
                                       doc ? doc->GetCustomPropertyCount(fileLevel) : -1));
    if (!doc)
        return;
    int index = 0;
    for (const CString& name : doc->GetCustomPropertyNames(fileLevel))
        Add(std::make_unique<KvFileCustomPropItem>(kItemCustomProperty, doc, kMaskAll, ++index, name));
}

void modKvFileCustom::ReadValues() {
    if (!AppliesTo())
        return;
    for (int i = 0; i < GetItemCount(); ++i) {
        PropItem* item = GetItem(i);
        if (item->GetCaptionId() == kItemCustomCount)
            static_cast<LongPropItem*>(item)->m_value = GetDocument()->GetCustomPropertyCount(CString());
        else
            item->ReadValue();
    }
}

int modKvFileCustom::GetCount() const {
    int properties = 0;
    for (int i = 0; i < GetItemCount(); ++i)
        properties += GetItem(i)->GetCaptionId() != kItemCustomCount ? 1 : 0;
    return properties;
}

namespace {

/// A property present in one document only, as its row lists it: the name and its value.
CString OneSidedEntry(const PropItem* item) {
    const auto* property = static_cast<const KvFileCustomPropItem*>(item);
    return property->m_value.IsEmpty() ? property->m_name : property->m_name + L": " + property->m_value;
}

} // namespace

double modKvFileCustom::Compare(const modProperty* other, modPropertyDiff* record) const {
    if (!IsSameGroup(other))
        return -1.0;
    std::vector<const PropItem*> mine, theirs;
    std::vector<CString> myNames, theirNames;
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->GetCaptionId() != kItemCustomCount) {
            mine.push_back(GetItem(i));
            myNames.push_back(static_cast<const KvFileCustomPropItem*>(GetItem(i))->m_name);
        }
    for (int i = 0; i < other->GetItemCount(); ++i)
        if (other->GetItem(i)->GetCaptionId() != kItemCustomCount) {
            theirs.push_back(other->GetItem(i));
            theirNames.push_back(static_cast<const KvFileCustomPropItem*>(other->GetItem(i))->m_name);
        }
    const dnNamePairing pairing = MatchPairsByName(myNames, theirNames);
    double compared = 0.0, equal = 0.0;
    dnCompareList* rows = record ? &record->m_rows : nullptr;
    CompareValues(rows ? GetMessageText(kItemCustomCount) : CString(), int(mine.size()), int(theirs.size()),
                  &compared, &equal, rows);
    for (const auto& [first, second] : pairing.matched)
        mine[first]->Compare(theirs[second], &compared, &equal, rows);
    std::vector<CString> myUnmatched, theirUnmatched;
    for (int index : pairing.unmatchedFirst)
        myUnmatched.push_back(OneSidedEntry(mine[index]));
    for (int index : pairing.unmatchedSecond)
        theirUnmatched.push_back(OneSidedEntry(theirs[index]));
    CompareValues(rows ? GetMessageText(kMsgCustomUnmatched) : CString(),
                  JoinUnmatchedNames(myUnmatched, L", "), JoinUnmatchedNames(theirUnmatched, L", "),
                  &compared, &equal, rows);
    return equal / compared;
}

void modKvFilePartExternalRef::Build() {
    Clear();
    CKvModelDoc* doc = GetDocument();
    Add(std::make_unique<LongPropItem>(kItemReferenceCount, doc, kMaskPart));
    Add(std::make_unique<KvExternalRefPropItem>(kItemPartReferences, doc, kMaskPart,
                                                doc ? doc->GetModelDoc() : nullptr, false, CString()));
}

void modKvFilePartExternalRef::ReadValues() {
    if (!AppliesTo())
        return;
    if (auto* count = static_cast<LongPropItem*>(FindItem(kItemReferenceCount)))
        count->m_value = ReferenceCountOf(*this);
    if (PropItem* references = FindItem(kItemPartReferences))
        references->ReadValue();
}

double modKvFilePartExternalRef::Compare(const modProperty* other, modPropertyDiff* record) const {
    if (!IsSameGroup(other))
        return -1.0;
    if (other->GetItemCount() != GetItemCount())
        return 0.0;
    double compared = 0.0, equal = 0.0;
    dnCompareList* rows = record ? &record->m_rows : nullptr;
    CompareItems(*other, &compared, &equal, rows);
    StateCounts mine{}, theirs{};
    AddStateCounts(static_cast<const KvExternalRefPropItem*>(FindItem(kItemPartReferences)), mine);
    AddStateCounts(static_cast<const KvExternalRefPropItem*>(other->FindItem(kItemPartReferences)), theirs);
    CompareStateCounts(mine, theirs, &compared, &equal, rows);
    return Ratio(compared, equal);
}

void modKvFileAssmExternalRef::Build() {
    Clear();
    auto* assembly = dynamic_cast<CKvAssemblyDoc*>(GetDocument());
    if (!assembly || assembly->GetDocKind() != 1)
        return;
    Add(std::make_unique<LongPropItem>(kItemReferenceCount, assembly, kMaskAssembly));
    for (IComponent2* listed : assembly->GetTopLevelComponents()) {
        kv::ComPtr<IComponent2> component;
        component.Attach(listed);
        kv::ComPtr<IModelDoc2> model;
        if (SUCCEEDED(component->GetModelDoc(model.GetAddressOf())) && model) {
            _bstr_t name;
            component->get_Name(name.GetAddress());
            Add(std::make_unique<KvExternalRefPropItem>(
                kItemComponentReferences, assembly, kMaskAssembly, model.Get(), true,
                CString(!name ? L"" : static_cast<const wchar_t*>(name))));
        }
    }
}

void modKvFileAssmExternalRef::ReadValues() {
    if (!AppliesTo())
        return;
    for (int i = 0; i < GetItemCount(); ++i) {
        PropItem* item = GetItem(i);
        if (item->GetCaptionId() == kItemReferenceCount)
            static_cast<LongPropItem*>(item)->m_value = ReferenceCountOf(*this);
        else
            item->ReadValue();
    }
}

namespace {

/// One side of the assembly comparison: its reference count, the names its components refer to
/// (each once, in walk order) and the state counts over all components.
struct AssemblySide {
    int referenceCount = 0;
    std::vector<CString> names;
    StateCounts states{};
};

AssemblySide CollectSide(const modProperty& group) {
    AssemblySide side;
    for (int i = 0; i < group.GetItemCount(); ++i) {
        const PropItem* item = group.GetItem(i);
        if (item->GetCaptionId() == kItemReferenceCount) {
            side.referenceCount = static_cast<const LongPropItem*>(item)->m_value;
            continue;
        }
        if (item->GetCaptionId() != kItemComponentReferences)
            continue;
        const auto* references = static_cast<const KvExternalRefPropItem*>(item);
        for (const auto& element : references->m_names.m_elements)
            if (std::find_if(side.names.begin(), side.names.end(), [&](const CString& name) {
                    return name.Compare(element.name.GetString()) == 0;
                }) == side.names.end())
                side.names.push_back(element.name);
        AddStateCounts(references, side.states);
    }
    return side;
}

} // namespace

double modKvFileAssmExternalRef::Compare(const modProperty* other, modPropertyDiff* record) const {
    if (!IsSameGroup(other))
        return -1.0;
    const AssemblySide mine = CollectSide(*this), theirs = CollectSide(*other);
    const dnNamePairing pairing = MatchPairsByName(mine.names, theirs.names);
    std::vector<CString> myUnmatched, theirUnmatched;
    for (int index : pairing.unmatchedFirst)
        myUnmatched.push_back(mine.names[index]);
    for (int index : pairing.unmatchedSecond)
        theirUnmatched.push_back(theirs.names[index]);
    double compared = 0.0, equal = 0.0;
    dnCompareList* rows = record ? &record->m_rows : nullptr;
    const CString names = rows ? GetMessageText(kMsgReferenceNames) : CString();
    CompareValues(rows ? GetMessageText(kMsgReferenceCount) : CString(), mine.referenceCount,
                  theirs.referenceCount, &compared, &equal, rows);
    CompareValues(rows ? names + L" " + GetMessageText(kMsgCount) : CString(), int(mine.names.size()),
                  int(theirs.names.size()), &compared, &equal, rows);
    CompareValues(rows ? GetMessageText(kMsgUnmatchedNames) + L" " + names : CString(),
                  JoinUnmatchedNames(myUnmatched, L",   "), JoinUnmatchedNames(theirUnmatched, L",   "),
                  &compared, &equal, rows);
    CompareStateCounts(mine.states, theirs.states, &compared, &equal, rows);
    return Ratio(compared, equal);
}

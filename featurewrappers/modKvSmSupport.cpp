// The sheet-metal helpers (sub-feature names, edge lists), the custom bend allowance and the
// records of the sheet-metal and body features.
#include "featurewrappers/dnModelServices.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvSmShared.h"
#include "host/api/IEdge.h"
#include "host/api/IFeature.h"
#include "platform/com/ComError.h"

#include <vector>

namespace {

// Text numbers for the captions of the rows made in these helpers and in the allowance comparison.
enum : int {
    kMsgEdge = 199,
    kMsgSmReferenceGroup = 39,
    kMsgAllowanceType = 743,
    kMsgBendTable = 744,
    kMsgKFactor = 609,
    kMsgAllowanceValue = 610,
    kMsgDeduction = 745,
};

} // namespace

namespace sm {

// Applies a written definition and reports whether the feature rebuilt without an error. The
// record and its host feature are used directly after ApplyDefinition, so its success has to mean
// that both exist.
bool ApplyAndCheck(modKvFeature* wrapper, IFeatureData* data, bool accepted) {
    if (!wrapper->ApplyDefinition(data, accepted))
        return false;
    // The state starts at a value other than 0, so it can pass only if the host really reported 0.
    LONG state = -1;
    IFeature* feature = wrapper->GetRecord()->hostFeature;
    return SUCCEEDED(feature->GetErrorCode(&state)) && state == 0;
}

// Comparisons may run without a list just to get a score; the text is then not looked up.
CString Caption(int id, dnCompareList* list) {
    return list ? GetMessageText(id) : CString();
}

CString NumberedCaption(int id, int number, bool angleBrackets, dnCompareList* list) {
    CString text;
    // The cast hands Format a plain character pointer, as a variable argument list needs. With
    // number 3 the result is the text followed by "<3>" or " [3]".
    if (list)
        text.Format(angleBrackets ? L"%s<%d>" : L"%s [%d]", static_cast<const wchar_t*>(GetMessageText(id)),
                    number);
    return text;
}

void AddDashRow(dnCompareList* list, const CString& name, const CString& group) {
    // Does nothing without a list, so callers need not test for one. The difference itself is
    // counted by the caller.
    if (!list)
        return;
    auto* row = new dnTplCompareStringInfo(L"-", L"-");
    row->name = name;
    row->group = group;
    list->Add(row);
}

} // namespace sm

// ---- helpers ----

int modKvFeature::CollectSubFeatureNames(dnTextArray& names, const wchar_t* typeName) {
    // Walks the feature's direct sub-features and adds the names of those with exactly the given
    // type. Names already in the list stay, so a caller that wants a fresh list empties it first,
    // as ReadBendNames does. The result is the number added, 0 without a feature or type.
    IFeature* feature = featureRecord ? featureRecord->hostFeature : nullptr;
    if (!feature || !typeName)
        return 0;
    int appended = 0;
    kv::ComPtr<IFeature> sub;
    feature->GetFirstSubFeature(sub.GetAddressOf());
    while (sub) {
        _bstr_t name;
        _bstr_t type;
        sub->get_Name(name.GetAddress());
        sub->GetTypeName(type.GetAddress());
        // Both strings are tested first, because wcscmp must not be given a null pointer.
        if (!!name && !!type && wcscmp(type, typeName) == 0) {
            // The list owns its BSTRs: FreeNameList frees them.
            names.Add(name.Detach());
            ++appended;
        }
        // A new empty pointer on each turn receives the next sub-feature. If the host returns none
        // it stays null and the loop ends.
        kv::ComPtr<IFeature> next;
        sub->GetNextSubFeature(next.GetAddressOf());
        sub = next;
    }
    return appended;
}

// Frees the strings and then empties the list, so a second call finds nothing to free. Both the
// repeated reads and the wrapper destructors depend on this.
void FreeNameList(dnTextArray& names) {
    for (int i = 0; i < names.GetSize(); ++i)
        SysFreeString(*names.ElementAt(i));
    names.RemoveAll();
}

// Compares edges position by position up to the shorter count and adds a row for each pair that
// differs. With nothing to pair the result is true; a caller that wants an empty list to fail must
// test that itself, as CompareEdgeArrays does.
bool CompareEdgePairs(IEdge* const* first, IEdge* const* second, int firstCount, int secondCount,
                      dnCompareList* list) {
    const int pairs = std::min(firstCount, secondCount);
    if (pairs <= 0 || !first || !second)
        return true;
    int visited = 0;
    int equal = 0;
    for (int i = 0; i < pairs; ++i) {
        ++visited;
        // A null edge on either side makes the pair different, even when both are null.
        if (first[i] && second[i] && AreEntityParamsEqual(first[i], second[i])) {
            ++equal;
            continue;
        }
        sm::AddDashRow(list, sm::NumberedCaption(kMsgEdge, i + 1, true, list),
                       sm::Caption(kMsgSmReferenceGroup, list));
    }
    return visited == equal;
}

// Turns the entities into edges and leaves the comparison to CompareEdgePairs. Unlike that
// function, it returns false when either list is empty.
bool CompareEdgeArrays(IDispatch* const* first, IDispatch* const* second, int firstCount, int secondCount,
                       dnCompareList* list) {
    if (firstCount < 1 || secondCount < 1 || !first || !second)
        return false;
    // The result keeps one slot for each entity. Something that is not an edge leaves a null in
    // its place, so later pairs stay aligned and that pair is reported as different.
    auto edgesOf = [](IDispatch* const* entities, int count) {
        std::vector<kv::ComPtr<IEdge>> edges(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            if (entities[i])
                entities[i]->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edges[i].GetAddressOf()));
        return edges;
    };
    // These vectors own the references; the raw arrays below only borrow them for the call.
    const auto a = edgesOf(first, firstCount);
    const auto b = edgesOf(second, secondCount);
    std::vector<IEdge*> rawA, rawB;
    for (const auto& edge : a)
        rawA.push_back(edge.Get());
    for (const auto& edge : b)
        rawB.push_back(edge.Get());
    return CompareEdgePairs(rawA.data(), rawB.data(), firstCount, secondCount, list);
}

// ---- bend allowance ----

modKvBendAllowance::modKvBendAllowance(IBendAllowance* hostAllowance) {
    // Takes over the caller's reference without adding one. ReadBendAllowance passes the pointer
    // it got from the definition and does not release it itself.
    host.Attach(hostAllowance);
}

modKvBendAllowance::~modKvBendAllowance() = default;

// Reads the type first and then only the value that belongs to it. The other values keep what they
// held. An unknown type reads no value but still returns true.
bool modKvBendAllowance::ReadParams() {
    if (!host)
        return false;
    // Starting from the held type means that a failed call leaves it unchanged.
    LONG type = allowanceType.value;
    host->get_Type(&type);
    allowanceType.value = type;
    switch (type) {
    case 1: {
        BSTR text = nullptr;
        host->get_TableName(&text);
        // A missing table name is held as "-".
        bendTable.value = text ? TakeBstr(text) : CString(L"-");
        break;
    }
    case 2:
        kFactor.value = sm::GetDouble<IBendAllowance>(host, &IBendAllowance::get_KFactor, 0.0);
        break;
    case 3:
        bendAllowance.value = sm::GetDouble<IBendAllowance>(host, &IBendAllowance::get_Allowance, 0.0);
        break;
    case 4:
        bendDeduction.value = sm::GetDouble<IBendAllowance>(host, &IBendAllowance::get_Deduction, 0.0);
        break;
    default:
        break;
    }
    return true;
}

// Sends the type and the one value that goes with it: for type 2, say, only the type and the
// K-factor. The result is false if either was refused, and WriteBendAllowance then does not hand
// the allowance to the definition.
bool modKvBendAllowance::WriteParams() {
    if (!host)
        return false;
    sm::Writer put;
    put(host->put_Type(allowanceType.value));
    switch (allowanceType.value) {
    case 1: {
        put(host->put_TableName(_bstr_t(bendTable.value.GetString())));
        break;
    }
    case 2:
        put(host->put_KFactor(kFactor.value));
        break;
    case 3:
        put(host->put_Allowance(bendAllowance.value));
        break;
    case 4:
        put(host->put_Deduction(bendDeduction.value));
        break;
    default:
        break;
    }
    // The definition's setter keeps a reference of its own when it needs one.
    return put.accepted;
}

double modKvBendAllowance::CompareParams(modKvBendAllowance* other, dnCompareList* list) {
    if (!other)
        return 0.0;
    double compared = 0;
    double equal = 0;
    CompareEnumParam(kMsgAllowanceType, allowanceType, other->allowanceType, list, &compared, &equal,
                     sm::Map(sm::kMapAllowanceType), -1);
    // Values are comparable only within one type. Type 2 against type 3 gives just the type row,
    // with no attempt to set a factor against a length.
    if (allowanceType.value == other->allowanceType.value) {
        switch (allowanceType.value) {
        case 1:
            CompareParam(kMsgBendTable, bendTable, other->bendTable, list, &compared, &equal, 0);
            break;
        case 2:
            // The K-factor is a plain ratio, so no row kind is passed, whereas the allowance and
            // the deduction are shown as lengths.
            CompareParam(kMsgKFactor, kFactor, other->kFactor, list, &compared, &equal, 0, nullptr);
            break;
        case 3:
            CompareParam(kMsgAllowanceValue, bendAllowance, other->bendAllowance, list, &compared, &equal, 0,
                         &sm::kLength);
            break;
        case 4:
            CompareParam(kMsgDeduction, bendDeduction, other->bendDeduction, list, &compared, &equal, 0,
                         &sm::kLength);
            break;
        default:
            break;
        }
    }
    return ScoreOf(compared, equal);
}

// The whole allowance weighs as one parameter in the owner's score, however many values it has,
// and only a perfect match earns it. A null `theirs` scores 0 in CompareParams and so counts as
// different.
void CompareBendAllowances(modKvBendAllowance* mine, modKvBendAllowance* theirs, dnCompareList* list,
                           double* compared, double* equal) {
    *compared += 1;
    // Without an allowance of its own to compare from, the pair cannot be shown equal.
    if (mine && IsPerfectScore(mine->CompareParams(theirs, list)))
        *equal += 1;
}

// ---- records ----

namespace {

template <class Record, class Wrapper>
modFeature* MakeRecord(IFeature* feature, modFeature* parent, IModelDoc* document) {
    modFeature* record = parent ? static_cast<modFeature*>(new Record(feature, parent, document))
                                : new Record(feature, document);
    // The record must be complete before its wrapper is made, because wrapper constructors such as
    // the hem's query the definition through it and read the parameters at once.
    record->SetParams(new Wrapper(record));
    return record;
}

// Ties a host type name to the function that builds the matching record and wrapper.
struct RecordKind {
    const wchar_t* typeName;
    modFeature* (*make)(IFeature*, modFeature*, IModelDoc*);
};

// A new feature type needs a line here to get a record. Two names may share classes: OneBend and
// SketchBend use the same record and wrapper, while Fold and UnFold have separate records but one
// wrapper.
const RecordKind kRecordKinds[] = {
    {L"BaseBody", &MakeRecord<modBaseBody, modKvBaseBody>},
    {L"Imported", &MakeRecord<modImported, modKvImported>},
    {L"Stock", &MakeRecord<modStock, modKvStock>},
    {L"MirrorStock", &MakeRecord<modMirrorStock, modKvMirrorStock>},
    {L"SMBaseFlange", &MakeRecord<modBaseFlange, modKvBaseFlange>},
    {L"SMMiteredFlange", &MakeRecord<modMiterFlange, modKvMiterFlange>},
    {L"EdgeFlange", &MakeRecord<modEdgeFlange, modKvEdgeFlange>},
    {L"Hem", &MakeRecord<modHem, modKvHem>},
    {L"Jog", &MakeRecord<modJog, modKvJog>},
    {L"Rip", &MakeRecord<modRip, modKvRip>},
    {L"OneBend", &MakeRecord<modOneBend, modKvOneBend>},
    {L"SketchBend", &MakeRecord<modOneBend, modKvOneBend>},
    {L"ProcessBends", &MakeRecord<modProcessBend, modKvProcessBend>},
    {L"FlattenBends", &MakeRecord<modFlattenBend, modKvFlattenBend>},
    {L"SheetMetal", &MakeRecord<modSheetMetal, modKvSheetMetal>},
    {L"CornerFeat", &MakeRecord<modClosedCorner, modKvClosedCorner>},
    {L"Fold", &MakeRecord<modFold, modKvFold>},
    {L"UnFold", &MakeRecord<modUnFold, modKvFold>},
    {L"SM3dBend", &MakeRecord<modSketchedBend, modKvSketchedBend>},
    {L"FlatPattern", &MakeRecord<modFlatPattern, modKvFlatPattern>},
    {L"UiBend", &MakeRecord<modUiBend, modKvUiBend>},
    {L"LoftedBend", &MakeRecord<modLoftedBend, modKvLoftedBend>},
};

} // namespace

// Returns null for a type name that is not in the table, so the caller must be ready for no
// record.
modFeature* CreateSheetMetalRecord(IFeature* feature, const CString& typeName, modFeature* parent,
                                   IModelDoc* document) {
    for (const RecordKind& kind : kRecordKinds)
        if (typeName == kind.typeName)
            return kind.make(feature, parent, document);
    return nullptr;
}

// Tells whether features of this type can have bends below them. The Hem and Jog entries match
// their wrappers, which collect sub-features of type OneBend.
bool HasBendSubRecords(const CString& parentTypeName) {
    for (const wchar_t* type : {L"ProcessBends", L"FlattenBends", L"SMBaseFlange", L"SM3dBend", L"Jog",
                                L"Hem", L"SMMiteredFlange", L"FlatPattern"})
        if (parentTypeName == type)
            return true;
    return false;
}

modKvBodyFeature::modKvBodyFeature(modFeature* record, int referenceRule)
    : modKvFeature(record), rule(referenceRule) {}

// The rule given at construction picks the comparison: by faces, by the base class, or none. Any
// other rule value counts as equal and adds no rows.
double modKvBodyFeature::CompareReferences(modFeature* other, dnCompareList* list) {
    switch (rule) {
    case kByFaces:
        return CompareFaces(other, list);
    case kByBase:
        return modKvFeature::CompareReferences(other, list);
    default:
        return 1.0;
    }
}

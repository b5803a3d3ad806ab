/*
 * Turns pairs of parameter values into two running counts and, on request, rows that describe the
 * differences. The CompareParam overloads end in CountMatch, which asks MatchParam for a verdict
 * under the first value's mode; the CompareEnumParam overloads end in CompareEnumCore, which tests
 * equality itself. Message-id overloads resolve their captions and then forward to the same cores.
 * The counts are added to and not reset here, so a caller starts them at zero, passes them through
 * a series of comparisons and hands them to ScoreOf last.
 */
#include "featurewrappers/modParamCompare.h"

namespace {

/// Counts one `MatchParam` result and appends a row for a difference.
template <typename T>
void CountMatch(const CString& name, const modParam<T>& first, const modParam<T>& second, dnCompareList* list,
                double* compared, double* equal, const CString& group, int kind) {
    // A row means that the requested relation failed, not that the values differ: with kModeLess,
    // 4 against 4 gives 0 and a row, while 3 against 5 gives 1 and no row.
    CountParamMatch(name, first, second, MatchParam(first, second), list, compared, equal, group, kind);
}

// Group id 0 means no group here, whereas EnumGroupIf below looks 0 up as a message, so the two
// helpers are not interchangeable.
CString GroupIf(const dnCompareList* list, int groupId) {
    return list && groupId > 0 ? GetMessageText(groupId) : CString();
}

CString MappedText(const dnParamLabelMap* map, int value) {
    int id = -1;
    // A missing map, an unmapped value and a negative id all give an empty text, so a row can
    // still be built for a value without a caption.
    if (!map || !map->Lookup(value, id) || id < 0)
        return CString();
    return GetMessageText(id);
}

// Shared core of the enum overloads. The result tells the caller whether the pair was equal,
// different or skipped, so it can decide on further comparisons without reading the counts.
template <typename T>
int CompareEnumCore(const CString& name, const modParam<T>& first, const modParam<T>& second,
                    dnCompareList* list, double* compared, double* equal, const dnParamLabelMap* map,
                    const CString& group) {
    // Any other mode leaves before the counts are touched, so a skipped pair neither raises nor
    // lowers the score.
    if (first.mode != kModeEqual)
        return -1;
    const int result = first.value == second.value ? 1 : 0;
    *compared += 1;
    *equal += result;
    // The counts are already updated at this point; without a list a difference still lowers the
    // score and just produces no row.
    if (result == 0 && list) {
        // The maps are keyed by int, so a bool looks up key 0 or 1 and a short is widened.
        auto* row = new dnTplCompareStringInfo(MappedText(map, static_cast<int>(first.value)),
                                               MappedText(map, static_cast<int>(second.value)));
        row->name = name;
        // Without a group text the row keeps the group it was constructed with.
        if (!group.IsEmpty())
            row->group = group;
        list->Add(row);
    }
    return result;
}

// Only -1 stands for no group in the enum forms.
CString EnumGroupIf(const dnCompareList* list, int groupId) {
    return list && groupId != -1 ? GetMessageText(groupId) : CString();
}

} // namespace

// Three equal out of four compared gives 0.75. The test also keeps a zero count from being used as
// divisor.
double ScoreOf(double compared, double equal) {
    return compared > 0 ? equal / compared : 1.0;
}

// Scores are quotients of doubles, so they are tested against a narrow band instead of with ==.
// Nine equal out of ten gives 0.9 and fails.
bool IsPerfectScore(double score) {
    return score > 1.0 - kParamTolerance && score < 1.0 + kParamTolerance;
}

void CompareParam(const CString& name, modParam<int> first, modParam<int> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group, const int* kind) {
    CountMatch(name, first, second, list, compared, equal, group, kind ? *kind : 0);
}

void CompareParam(const CString& name, modParam<double> first, modParam<double> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group, const int* kind) {
    CountMatch(name, first, second, list, compared, equal, group, kind ? *kind : 0);
}

// This form has no kind argument, so its rows carry kind 0, as do those of the short and text
// forms.
void CompareParam(const CString& name, modParam<bool> first, modParam<bool> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group) {
    CountMatch(name, first, second, list, compared, equal, group, 0);
}

void CompareParam(const CString& name, modParam<short> first, modParam<short> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group) {
    CountMatch(name, first, second, list, compared, equal, group, 0);
}

void CompareParam(const CString& name, modParam<CString> first, modParam<CString> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group) {
    CountMatch(name, first, second, list, compared, equal, group, 0);
}

// The CString caption selects the text overload, so the call forwards instead of recursing. With a
// null list both texts are empty, but the values are counted just the same.
void CompareParam(int nameId, modParam<int> first, modParam<int> second, dnCompareList* list,
                  double* compared, double* equal, int groupId, const int* kind) {
    CompareParam(TextIf(list, nameId), first, second, list, compared, equal, GroupIf(list, groupId), kind);
}

void CompareParam(int nameId, modParam<double> first, modParam<double> second, dnCompareList* list,
                  double* compared, double* equal, int groupId, const int* kind) {
    CompareParam(TextIf(list, nameId), first, second, list, compared, equal, GroupIf(list, groupId), kind);
}

void CompareParam(int nameId, modParam<bool> first, modParam<bool> second, dnCompareList* list,
                  double* compared, double* equal, int groupId) {
    CompareParam(TextIf(list, nameId), first, second, list, compared, equal, GroupIf(list, groupId));
}

void CompareParam(int nameId, modParam<CString> first, modParam<CString> second, dnCompareList* list,
                  double* compared, double* equal, int groupId) {
    CompareParam(TextIf(list, nameId), first, second, list, compared, equal, GroupIf(list, groupId));
}

// The null kind pointer becomes row kind 0 in the text form.
void CompareParam(int nameId, modParam<int> first, modParam<int> second, dnCompareList* list,
                  double* compared, double* equal) {
    CompareParam(TextIf(list, nameId), first, second, list, compared, equal, CString(), nullptr);
}

void CompareParam(int nameId, modParam<short> first, modParam<short> second, dnCompareList* list,
                  double* compared, double* equal) {
    CompareParam(TextIf(list, nameId), first, second, list, compared, equal, CString());
}

int CompareEnumParam(const CString& name, modParam<int> first, modParam<int> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map, const CString& group) {
    return CompareEnumCore(name, first, second, list, compared, equal, map, group);
}

int CompareEnumParam(const CString& name, modParam<bool> first, modParam<bool> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map, const CString& group) {
    return CompareEnumCore(name, first, second, list, compared, equal, map, group);
}

int CompareEnumParam(const CString& name, modParam<short> first, modParam<short> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map, const CString& group) {
    return CompareEnumCore(name, first, second, list, compared, equal, map, group);
}

// Group id 0 is looked up here, unlike in the CompareParam id forms, because EnumGroupIf excludes
// just -1.
int CompareEnumParam(int nameId, modParam<int> first, modParam<int> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map, int groupId) {
    return CompareEnumCore(TextIf(list, nameId), first, second, list, compared, equal, map,
                           EnumGroupIf(list, groupId));
}

int CompareEnumParam(int nameId, modParam<bool> first, modParam<bool> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map, int groupId) {
    return CompareEnumCore(TextIf(list, nameId), first, second, list, compared, equal, map,
                           EnumGroupIf(list, groupId));
}

int CompareEnumParam(int nameId, modParam<int> first, modParam<int> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map) {
    return CompareEnumCore(TextIf(list, nameId), first, second, list, compared, equal, map, CString());
}

int CompareEnumParam(int nameId, modParam<short> first, modParam<short> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map) {
    return CompareEnumCore(TextIf(list, nameId), first, second, list, compared, equal, map, CString());
}

// The id is not range-checked, unlike a group id in GroupIf; it goes to GetMessageText as given.
CString TextIf(const dnCompareList* list, int id) {
    return list ? GetMessageText(id) : CString();
}

// Adds the row without comparing the texts or touching any counts, so a caller that wants the
// difference scored must count it separately.
void AddTextRow(dnCompareList* list, const CString& name, const CString& first, const CString& second,
                int groupId) {
    if (!list)
        return;
    auto* row = new dnTplCompareStringInfo(first, second);
    row->name = name;
    // The default of -1, and 0 as well, leave the row's group unset.
    if (groupId > 0)
        row->group = GetMessageText(groupId);
    list->Add(row);
}

void AddDashRow(dnCompareList* list, const CString& name, int groupId) {
    AddTextRow(list, name, L"-", L"-", groupId);
}

void AddDashRow(dnCompareList* list, int nameId, int groupId) {
    // The list is tested before the caption is looked up, which saves the lookup when no rows are
    // wanted.
    if (list)
        AddDashRow(list, GetMessageText(nameId), groupId);
}

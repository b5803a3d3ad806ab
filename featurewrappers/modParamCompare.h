// Parameter comparison helpers: each compares one pair of values, adds to the caller's compared
// and equal counts and, when a difference list is given, appends a row for a difference.
// Captions are looked up only when a list is given. Score = equal / compared (1.0 for nothing
// compared); a score is perfect strictly within 1e-9 of 1.
#pragma once

#include "featurewrappers/dnCompareInfo.h"

/// Value-to-message-id map of an enumerated parameter.
using dnParamLabelMap = CMap<int, int, int, int>;

/// Counts one match result (negative: not compared) and appends a row for a difference.
template <typename T>
void CountParamMatch(const CString& name, const modParam<T>& first, const modParam<T>& second, int result,
                     dnCompareList* list, double* compared, double* equal, const CString& group, int kind) {
    if (result < 0)
        return;
    *compared += 1;
    *equal += result;
    if (result != 0 || !list)
        return;
    auto* row = new dnTplCompareInfo<T>(first, second);
    row->name = name;
    row->group = group;
    row->kind = kind;
    list->Add(row);
}

/// The score of two counts: equal / compared, 1.0 when nothing was compared.
double ScoreOf(double compared, double equal);
/// True when a score lies strictly within 1e-9 of 1.
bool IsPerfectScore(double score);

// Text forms. The int instance is also the long one (one 32-bit type here); it takes its row
// kind from `kind` (0 when null).
void CompareParam(const CString& name, modParam<int> first, modParam<int> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group, const int* kind);
void CompareParam(const CString& name, modParam<double> first, modParam<double> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group, const int* kind);
void CompareParam(const CString& name, modParam<bool> first, modParam<bool> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group);
void CompareParam(const CString& name, modParam<short> first, modParam<short> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group);
void CompareParam(const CString& name, modParam<CString> first, modParam<CString> second, dnCompareList* list,
                  double* compared, double* equal, const CString& group);

// Message-id forms: the group text is taken when the group id is above 0.
void CompareParam(int nameId, modParam<int> first, modParam<int> second, dnCompareList* list,
                  double* compared, double* equal, int groupId, const int* kind);
void CompareParam(int nameId, modParam<double> first, modParam<double> second, dnCompareList* list,
                  double* compared, double* equal, int groupId, const int* kind);
void CompareParam(int nameId, modParam<bool> first, modParam<bool> second, dnCompareList* list,
                  double* compared, double* equal, int groupId);
void CompareParam(int nameId, modParam<CString> first, modParam<CString> second, dnCompareList* list,
                  double* compared, double* equal, int groupId);
/// The int form without group or kind.
void CompareParam(int nameId, modParam<int> first, modParam<int> second, dnCompareList* list,
                  double* compared, double* equal);
void CompareParam(int nameId, modParam<short> first, modParam<short> second, dnCompareList* list,
                  double* compared, double* equal);

/// Compares two enumerated values for equality (mode 3 of the first value required): 1 equal,
/// 0 different, -1 not compared. A row shows the mapped texts of the two values.
int CompareEnumParam(const CString& name, modParam<int> first, modParam<int> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map, const CString& group);
int CompareEnumParam(const CString& name, modParam<bool> first, modParam<bool> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map, const CString& group);
int CompareEnumParam(const CString& name, modParam<short> first, modParam<short> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map, const CString& group);
/// Long and bool entry forms: the group text of `groupId` when it is not -1.
int CompareEnumParam(int nameId, modParam<int> first, modParam<int> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map, int groupId);
int CompareEnumParam(int nameId, modParam<bool> first, modParam<bool> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map, int groupId);
/// Int and short entry forms: no group.
int CompareEnumParam(int nameId, modParam<int> first, modParam<int> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map);
int CompareEnumParam(int nameId, modParam<short> first, modParam<short> second, dnCompareList* list,
                     double* compared, double* equal, const dnParamLabelMap* map);

/// The message text `id` when rows are wanted (a list is given), else an empty text.
CString TextIf(const dnCompareList* list, int id);
/// Appends a text row with two value texts (group text `groupId` when positive).
void AddTextRow(dnCompareList* list, const CString& name, const CString& first, const CString& second,
                int groupId = -1);
/// Appends a text row with "-" on both sides.
void AddDashRow(dnCompareList* list, int nameId, int groupId);
void AddDashRow(dnCompareList* list, const CString& name, int groupId);

// Feature parameter values: a value with the mode code that says whether it is set, how it is
// compared with another feature's value and whether it is copied; the match and display rules.
#pragma once

#include "framework/controls/modParam.h"
#include "frameworkbase/DNFpArray.h"
#include "platform/mfc/Afx.h"

/// Mode codes of a parameter value: its state and its comparison operator at once.
enum modParamMode : int {
    kModeUnset = 0,
    kModeLess = 1,
    kModeGreater = 2,
    kModeEqual = 3,
    kModeNotEqual = 4,
    kModeLessEqual = 5,
    kModeGreaterEqual = 6,
    kModeSkip = 7,
};

/// Results of MatchParam.
enum : int {
    kMatchYes = 1,
    kMatchNo = 0,
    kMatchUnset = -1,
    kMatchNotComparable = -2,
};

/// The absolute tolerance of every feature-parameter comparison (strict bounds).
inline constexpr double kParamTolerance = 1e-9;

/// Copies `source` (value and mode) into `target` unless the source's mode is 7 (skip).
template <typename T> void CopyUnlessSkipped(modParam<T>& target, const modParam<T>& source) {
    if (source.mode != kModeSkip)
        target = source;
}

/// A position in model space (metres).
struct dnposition {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

/// A variable number of double parameters. The list does not own them: its filler deletes each
/// (ClearDoubleParamList) before it empties or destroys the list.
using dnDoubleParamList = DNFpArray<modParam<double>*>;
/// Deletes every parameter of `list` and empties it.
void ClearDoubleParamList(dnDoubleParamList& list);

/// Text arrays hold owned wide texts whose lifetime belongs to whoever built the array.
using dnTextArray = DNFpArray<wchar_t*>;

int MatchParam(modParam<int> first, modParam<int> second);
int MatchParam(modParam<short> first, modParam<short> second);
int MatchParam(modParam<double> first, modParam<double> second);
int MatchParam(modParam<bool> first, modParam<bool> second);
int MatchParam(modParam<CString> first, modParam<CString> second);

/// True when a and b match within kParamTolerance (b - tol < a < b + tol).
bool ParamValuesMatch(double a, double b);

/// The text of message `id` in the running tool's message map; empty when no map is installed.
CString GetMessageText(int id);

CString ParamValueText(const modParam<int>& value);
CString ParamValueText(const modParam<short>& value);
/// "-" near zero (within the tolerance), else six decimals without a unit.
CString ParamValueText(const modParam<double>& value);
/// Message 1 for true, message 2 otherwise.
CString ParamValueText(const modParam<bool>& value);
CString ParamValueText(const modParam<CString>& value);
/// Host entities and positions show as "-".
template <typename T> CString ParamValueText(const modParam<T*>&) {
    return CString(L"-");
}
CString ParamValueText(const modParam<dnposition>& value);

/// Sorts the texts in ascending case-insensitive order.
void SortNoCase(dnTextArray& texts);
/// Ascending three-way comparison of two 32-bit integer items (-1, 0, 1).
int CompareIntItems(const int* a, const int* b);

/// Formats a resource text that must carry exactly one integer conversion with `value`; a text
/// of any other shape is not used as a format and the number shows on its own.
CString FormatWithOneInt(const CString& format, int value);

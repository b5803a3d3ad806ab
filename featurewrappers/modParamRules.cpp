/*
 * Decides whether two parameter values satisfy the relation named by the first value's mode, and
 * supplies the value texts, sorting and list helpers used around such comparisons. A verdict is 1
 * or 0, or a separate code when the mode is unset or does not suit the type. Integers compare
 * exactly, doubles within kParamTolerance, and bools and texts for equality or inequality alone.
 * The second value's mode is not consulted, so swapping the arguments can change the verdict.
 */
#include "featurewrappers/modParamRules.h"

#include <algorithm>
#include <cwchar>

#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/dnMessageMap.h"

namespace {

/// The relation of `code` between two exactly comparable values.
template <typename T> int MatchExact(const T& a, const T& b, int code) {
    switch (code) {
    case kModeUnset:
        return kMatchUnset;
    case kModeLess:
        return a < b ? 1 : 0;
    case kModeGreater:
        return a > b ? 1 : 0;
    case kModeEqual:
        return a == b ? 1 : 0;
    case kModeNotEqual:
        return a != b ? 1 : 0;
    case kModeLessEqual:
        return a <= b ? 1 : 0;
    case kModeGreaterEqual:
        return a >= b ? 1 : 0;
    default:
        return kMatchNotComparable;
    }
}

/// Equality and inequality only, for values without an order.
template <typename T> int MatchEquality(const T& a, const T& b, int code) {
    // An ordering mode such as kModeLess lands in the default branch, so it reports "not
    // comparable" instead of a failed match.
    switch (code) {
    case kModeUnset:
        return kMatchUnset;
    case kModeEqual:
        return a == b ? 1 : 0;
    case kModeNotEqual:
        return a != b ? 1 : 0;
    default:
        return kMatchNotComparable;
    }
}

} // namespace

int MatchParam(modParam<int> first, modParam<int> second) {
    return MatchExact(first.value, second.value, first.mode);
}

int MatchParam(modParam<short> first, modParam<short> second) {
    return MatchExact(first.value, second.value, first.mode);
}

int MatchParam(modParam<double> first, modParam<double> second) {
    const double a = first.value;
    const double b = second.value;
    const double tol = kParamTolerance;
    // The tolerance widens equality and narrows the strict orderings. For a = 10 and b = 10 +
    // 5e-10, kModeEqual and kModeLessEqual give 1 while kModeLess gives 0.
    switch (first.mode) {
    case kModeUnset:
        return kMatchUnset;
    case kModeLess:
        return a < b - tol ? 1 : 0;
    case kModeGreater:
        return a > b + tol ? 1 : 0;
    case kModeEqual:
        return (b - tol < a && a < b + tol) ? 1 : 0;
    case kModeNotEqual:
        return (a > b + tol || a < b - tol) ? 1 : 0;
    case kModeLessEqual:
        return a < b + tol ? 1 : 0;
    case kModeGreaterEqual:
        return a > b - tol ? 1 : 0;
    default:
        return kMatchNotComparable;
    }
}

int MatchParam(modParam<bool> first, modParam<bool> second) {
    return MatchEquality(first.value, second.value, first.mode);
}

// CString equality is case-sensitive, so "Steel" and "steel" differ here although SortNoCase
// treats them as equal.
int MatchParam(modParam<CString> first, modParam<CString> second) {
    return MatchEquality(first.value, second.value, first.mode);
}

// The same absolute band as kModeEqual above, for plain doubles without a mode.
bool ParamValuesMatch(double a, double b) {
    return b - kParamTolerance < a && a < b + kParamTolerance;
}

// Gives an empty text while no message map is set, which also affects the bool texts below.
CString GetMessageText(int id) {
    return dnfrskvMsgMap ? dnfrskvMsgMap->GetText(id) : CString();
}

CString ParamValueText(const modParam<int>& value) {
    CString text;
    text.Format(L"%d", value.value);
    return text;
}

CString ParamValueText(const modParam<short>& value) {
    CString text;
    text.Format(L"%d", static_cast<int>(value.value));
    return text;
}

CString ParamValueText(const modParam<double>& value) {
    // Values within the tolerance of zero show as a dash; others get six decimals, so 2.5 reads
    // "2.500000".
    if (-kParamTolerance < value.value && value.value < kParamTolerance)
        return CString(L"-");
    CString text;
    text.Format(L"%lf", value.value);
    return text;
}

CString ParamValueText(const modParam<bool>& value) {
    return GetMessageText(value.value ? 1 : 2);
}

CString ParamValueText(const modParam<CString>& value) {
    return value.value;
}

CString ParamValueText(const modParam<dnposition>&) {
    return CString(L"-");
}

// Reorders the stored pointers in place without copying the texts. Null entries sort as empty
// texts, and the stable sort keeps entries that differ only in case in their existing order.
void SortNoCase(dnTextArray& texts) {
    wchar_t** begin = texts.ElementAt(0);
    std::stable_sort(begin, begin + texts.GetSize(), [](const wchar_t* a, const wchar_t* b) {
        return CString(a ? a : L"").CompareNoCase(b ? b : L"") < 0;
    });
}

// Compares instead of subtracting, since a difference of two ints can overflow.
int CompareIntItems(const int* a, const int* b) {
    return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

namespace {

/// Counts the conversions of a printf format; true when there is exactly one and it takes an
/// int (d or i, with flags, width and an optional 'l').
bool HasOneIntConversion(const CString& format) {
    const wchar_t* text = format;
    int conversions = 0;
    for (const wchar_t* p = text; *p; ++p) {
        if (*p != L'%')
            continue;
        ++p;
        // "%%" prints a literal percent sign and consumes no argument, so it is not counted.
        if (*p == L'%')
            continue;
        // The *p test must come first: wcschr also finds the terminating null, and the loop would
        // run past the end of the text.
        while (*p && std::wcschr(L"-+ #0", *p))
            ++p;
        while (*p >= L'0' && *p <= L'9')
            ++p;
        if (*p == L'l')
            ++p;
        // Rejects "%s", "%.3d" and "%lld", and also a lone "%" at the end, where *p is the
        // terminator.
        if (*p != L'd' && *p != L'i')
            return false;
        ++conversions;
        if (!*p)
            break;
    }
    return conversions == 1;
}

} // namespace

// The format is checked because a conversion that does not match the single int argument would be
// undefined behaviour. With 7, "Hole %03d" gives "Hole 007", while "Hole" or "%d of %d" falls back
// to "7".
CString FormatWithOneInt(const CString& format, int value) {
    CString text;
    if (HasOneIntConversion(format))
        text.Format(static_cast<const wchar_t*>(format), value);
    else
        text.Format(L"%d", value);
    return text;
}

// The list owns its elements: they are deleted while their pointers are still in it, and pointers
// to them held elsewhere are invalid afterwards. Null entries are harmless to delete.
void ClearDoubleParamList(dnDoubleParamList& list) {
    for (int i = 0; i < list.GetSize(); ++i)
        delete *list.ElementAt(i);
    list.RemoveAll();
}

// Difference rows: one compared parameter with its two values, which the comparison tools list
// side by side.
#pragma once

#include "featurewrappers/modParamRules.h"

/// Base of every difference row.
class dnCompareInfo {
public:
    dnCompareInfo() = default;
    dnCompareInfo(const dnCompareInfo&) = delete;
    dnCompareInfo& operator=(const dnCompareInfo&) = delete;
    virtual ~dnCompareInfo() = default;

    /// The display text of value side 0 (first document) or 1 (second); empty for other sides.
    virtual CString GetValueText(int side) const = 0;
    void SetKind(int code) { kind = code; }

    CString name;
    CString group;
    int kind = 0;
};

/// The caller-owned list of difference rows; its owner deletes the rows.
using dnCompareList = DNFpArray<dnCompareInfo*>;

/// Deletes every row of `list` and empties it.
void ClearCompareList(dnCompareList& list);

/// A row holding copies of the two compared values.
template <typename T> class dnTplCompareInfo : public dnCompareInfo {
public:
    dnTplCompareInfo(const modParam<T>& firstValue, const modParam<T>& secondValue)
        : first(firstValue), second(secondValue) {}

    CString GetValueText(int side) const override {
        if (side == 0)
            return ParamValueText(first);
        if (side == 1)
            return ParamValueText(second);
        return CString();
    }

    modParam<T> first;
    modParam<T> second;
};

/// A row whose two value texts were rendered by its creator.
class dnTplCompareStringInfo : public dnCompareInfo {
public:
    dnTplCompareStringInfo(const CString& firstText, const CString& secondText)
        : first(firstText), second(secondText) {}

    CString GetValueText(int side) const override {
        if (side == 0)
            return first;
        if (side == 1)
            return second;
        return CString();
    }

    CString first;
    CString second;
};

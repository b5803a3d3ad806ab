/*
 * Holds the parameter names of hole types 0 to 55 as comma-separated text and answers lookups and
 * comparisons on them. GetWzdHoleParamNames finds a type's row, SplitList cuts it into tokens, and
 * the index and common-name functions walk these with SameOrEquivalent, so the different names of
 * the main diameter or depth count as one. Token 0 of a row is the type number, which the loops
 * and counts skip or subtract. Names are matched exactly, including case, so a name must be
 * spelled alike in every table and in the callers.
 */
#include "featurewrappers/modWzdHoleTables.h"

#include <cwchar>
#include <vector>

// Each row starts with its type as two digits, followed by the names in the order that
// GetWzdHoleParamIndex reports. Digits must not appear elsewhere in a row, because the lookup
// searches the whole text for the type number. Adjacent literals are joined by the language, so a
// line break inside a row adds no separator.
const wchar_t* const HoleTypeParamLists[56] = {
    L"00,Diameter,Depth,",
    L"01,Minor Diameter,Depth,Major Diameter,",
    L"02,Diameter,Depth,C-Bore Diameter,C-Bore Depth,",
    L"03,Diameter,Depth,C-Sink Angle,C-Sink Diameter,",
    L"04,Diameter,Depth,C-Drill Diameter,C-Drill Depth,C-Drill Angle,",
    L"05,Diameter,Depth,Drill Angle,",
    L"06,Minor Diameter,Depth,Major Diameter,Drill Angle,",
    L"07,Diameter,Depth,C-Bore Diameter,C-Bore Depth,Drill Angle,",
    L"08,Diameter,Depth,C-Sink Diameter,C-Sink Angle,Drill Angle,",
    L"09,Diameter,Depth,C-Drill Diameter,C-Drill Depth,Drill Angle,C-Drill Angle,",
    L"10,Hole Dia.,Hole Depth,C'Bore Dia.,C'Bore Depth,Drill Angle,Head Clearance,",
    L"11,Hole Dia.,Hole Depth,C'Bore Dia.,C'Bore Depth,Mid C'Sink Dia.,Mid C'Sink Angle,Drill Angle,Head "
    L"Clearance,",
    L"12,Hole Dia.,Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Drill Angle,Head "
    L"Clearance,",
    L"13,Hole Dia.,Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Mid C'Sink "
    L"Dia.,Mid C'Sink "
    L"Angle,Drill Angle,Head Clearance,",
    L"14,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Head Clearance,",
    L"15,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Far C'Sink Dia.,Far C'Sink Angle,Head "
    L"Clearance,",
    L"16,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Mid C'Sink Dia.,Mid C'Sink Angle,Head "
    L"Clearance,",
    L"17,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Mid C'Sink Dia.,Mid C'Sink Angle,Far C'Sink "
    L"Dia.,Far C'Sink Angle,Head Clearance,",
    L"18,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Head "
    L"Clearance,",
    L"19,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Far "
    L"C'Sink "
    L"Dia.,Far C'Sink Angle,Head Clearance,",
    L"20,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Mid "
    L"C'Sink "
    L"Dia.,Mid C'Sink Angle,Head Clearance,",
    L"21,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Mid "
    L"C'Sink "
    L"Dia.,Mid C'Sink Angle,Far C'Sink Dia.,Far C'Sink Angle,Head Clearance,",
    L"22,Hole Dia.,Hole Depth,Drill Angle,",
    L"23,Hole Dia.,Hole Depth,Near C'Sink Dia.,Near C'Sink Angle,Drill Angle,",
    L"24,Hole Dia.,Hole Depth,C'Sink Dia.,C'Sink Angle,Drill Angle,Head Clearance,",
    L"25,Thru Hole Dia.,Thru Hole Depth,",
    L"26,Thru Hole Dia.,Thru Hole Depth,Far C'Sink Dia.,Far C'Sink Angle,",
    L"27,Thru Hole Dia.,Thru Hole Depth,Near C'Sink Dia.,Near C'Sink Angle,",
    L"28,Thru Hole Dia.,Thru Hole Depth,Near C'Sink Dia.,Near C'Sink Angle,Far C'Sink Dia.,Far C'Sink Angle,",
    L"29,Thru Hole Dia.,Thru Hole Depth,C'Sink Dia.,C'Sink Angle,Head Clearance,",
    L"30,Thru Hole Dia.,Thru Hole Depth,C'Sink Dia.,C'Sink Angle,Far C'Sink Dia.,Far C'Sink Angle,Head "
    L"Clearance,",
    L"31,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Depth,Drill Angle,",
    L"32,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink Angle,Drill "
    L"Angle,",
    L"33,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,",
    L"34,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Far C'Sink Dia.,Far C'Sink Angle,",
    L"35,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,",
    L"36,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,Far "
    L"C'Sink Dia.,Far C'Sink Angle,",
    L"37,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,Drill Angle,",
    L"38,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,C'Sink Dia.,C'Sink Angle,Drill "
    L"Angle,",
    L"39,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,",
    L"40,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,Far C'Sink Dia.,Far "
    L"C'Sink "
    L"Angle,",
    L"41,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,Near C'Sink "
    L"Dia.,Near "
    L"C'Sink Angle,",
    L"42,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,Near C'Sink "
    L"Dia.,Near "
    L"C'Sink Angle,Far C'Sink Dia.,Far C'Sink Angle,",
    L"43,Hole Dia.,Hole Depth,C'Sink Dia.,C'Sink Angle,Drill Angle,Head Clearance,",
    L"44,Thru Hole Dia.,Thru Hole Depth,C'Sink Dia.,C'Sink Angle,Head Clearance,",
    L"45,Thru Hole Dia.,Thru Hole Depth,C'Sink Dia.,C'Sink Angle,Far C'Sink Dia.,Far C'Sink Angle,Head "
    L"Clearance,",
    L"46,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Depth,Drill Angle,",
    L"47,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink Angle,Drill "
    L"Angle,",
    L"48,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth",
    L"49,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,",
    L"50,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Far C'Sink Dia.,Far C'Sink Angle,",
    L"51,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,Far "
    L"C'Sink Dia.,Far C'Sink Angle,",
    L"52,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth",
    L"53,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,",
    L"54,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Far C'Sink Dia.,Far C'Sink Angle,",
    L"55,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,Far "
    L"C'Sink Dia.,Far C'Sink Angle,",
};

// Each string is one group of interchangeable names. Unlike the rows above, a group has no leading
// number, so all its tokens are names. "Minor Diameter" is in neither group and matches only
// itself.
const wchar_t* const HoleParamEquivalents[2] = {
    L"Diameter,Hole Dia.,Thru Hole Dia.,Tap Drill Dia.,Thru Tap Drill Dia.",
    L"Depth,Hole Depth,Thru Hole Depth,Tap Drill Depth,Thru Tap Drill Depth",
};

namespace {

// Links a parameter name to its text id and to the name under which its property is kept.
struct ParamLabel {
    const wchar_t* name;
    int textId;
    // Null when the name is its own property name. Sharing a property does not make two names
    // equivalent in comparisons; only HoleParamEquivalents does that.
    const wchar_t* sharesPropertyOf;
};

// Should cover each name used in HoleTypeParamLists: a name without an entry gets -1 as its text
// id and an empty property name.
constexpr ParamLabel kParamLabels[] = {
    {L"Diameter", 153, nullptr},
    {L"Depth", 154, nullptr},
    {L"Minor Diameter", 155, nullptr},
    {L"Major Diameter", 156, nullptr},
    {L"C-Bore Diameter", 157, nullptr},
    {L"C-Bore Depth", 158, nullptr},
    {L"C-Sink Angle", 159, nullptr},
    {L"C-Sink Diameter", 160, nullptr},
    {L"C-Drill Diameter", 161, nullptr},
    {L"C-Drill Depth", 162, nullptr},
    {L"C-Drill Angle", 163, nullptr},
    {L"Drill Angle", 164, nullptr},
    {L"Hole Dia.", 165, nullptr},
    {L"Hole Depth", 166, nullptr},
    {L"C'Bore Dia.", 167, L"C-Bore Diameter"},
    {L"C'Bore Depth", 168, L"C-Bore Depth"},
    {L"Mid C'Sink Dia.", 169, nullptr},
    {L"Mid C'Sink Angle", 170, nullptr},
    {L"Near C'Sink Dia.", 171, nullptr},
    {L"Near C'Sink Angle", 172, nullptr},
    {L"Thru Hole Dia.", 173, nullptr},
    {L"Thru Hole Depth", 174, nullptr},
    {L"Far C'Sink Dia.", 175, nullptr},
    {L"Far C'Sink Angle", 176, nullptr},
    {L"C'Sink Dia.", 177, L"C-Sink Diameter"},
    {L"C'Sink Angle", 178, L"C-Sink Angle"},
    {L"Head Clearance", 179, nullptr},
    {L"Tap Drill Dia.", 180, nullptr},
    {L"Tap Drill Depth", 181, nullptr},
    {L"Thread Dia.", 182, nullptr},
    {L"Thread Depth", 183, nullptr},
    {L"Thru Tap Drill Dia.", 184, nullptr},
    {L"Thru Tap Drill Depth", 185, nullptr},
    {L"Thread Angle", 186, nullptr},
};

/// Splits `text` on ",", dropping empty tokens.
std::vector<CString> SplitList(const CString& text) {
    std::vector<CString> tokens;
    CString token;
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t ch = text[i];
        if (ch != L',') {
            token += ch;
            continue;
        }
        // Two adjacent commas leave the token empty here, and it is skipped instead of shifting
        // later positions.
        if (!token.IsEmpty())
            tokens.push_back(token);
        token.Empty();
    }
    // Keeps the last name of a text without a closing comma, such as the rows of types 48 and 52
    // and both equivalence groups. After a closing comma the token is empty and nothing is added.
    if (!token.IsEmpty())
        tokens.push_back(token);
    return tokens;
}

// Equality is tested separately because AreWzdHoleParamsEquivalent answers false for a name
// outside both groups, even against itself: "Drill Angle" matches "Drill Angle" only through the
// first test.
bool SameOrEquivalent(const CString& a, const CString& b) {
    return a == b || AreWzdHoleParamsEquivalent(a, b);
}

/// True when some name of `names` after the leading type matches `name`.
bool AnyMatches(const std::vector<CString>& names, const CString& name) {
    // Starting at 1 also makes an empty list, as from an unknown type, answer false without
    // touching an element.
    for (size_t i = 1; i < names.size(); ++i)
        if (SameOrEquivalent(name, names[i]))
            return true;
    return false;
}

} // namespace

CString GetWzdHoleParamNames(int holeType) {
    CString key;
    // Padding to two digits matches the way rows begin, so type 5 searches for "05". A bare "5"
    // would also be found in "15".
    key.Format(L"%02d", holeType);
    // Rows are found by their number and not by their position. A type outside 0 to 55 finds none
    // and gives an empty text.
    for (const wchar_t* list : HoleTypeParamLists)
        if (std::wcsstr(list, key))
            return CString(list);
    return CString();
}

int GetWzdHoleParamIndex(int holeType, const CString& name) {
    const std::vector<CString> tokens = SplitList(GetWzdHoleParamNames(holeType));
    // Token 0 is the type, so the position is reduced by one. For type 2, "C-Bore Depth" is token
    // 4 and gives 3, while "Hole Dia." gives 0 because it is equivalent to "Diameter".
    for (size_t i = 0; i < tokens.size(); ++i)
        if (SameOrEquivalent(name, tokens[i]))
            return static_cast<int>(i) - 1;
    return -1;
}

bool AreWzdHoleParamsEquivalent(const CString& nameA, const CString& nameB) {
    // Both names must occur in the same group. "Hole Dia." and "Depth" are each found, but in
    // different groups, so they are not equivalent.
    for (const wchar_t* group : HoleParamEquivalents) {
        const std::vector<CString> names = SplitList(CString(group));
        // Reset for each group, so that hits from two different groups are not combined.
        bool hasA = false;
        bool hasB = false;
        for (const CString& name : names) {
            hasA = hasA || name == nameA;
            hasB = hasB || name == nameB;
        }
        if (hasA && hasB)
            return true;
    }
    return false;
}

// Takes lists in the row format, with the type in front, and counts the names of the first that
// have a match in the second.
int CountCommonWzdHoleParams(const CString& listA, const CString& listB) {
    const std::vector<CString> a = SplitList(listA);
    const std::vector<CString> b = SplitList(listB);
    int common = 0;
    for (size_t i = 1; i < a.size(); ++i)
        if (AnyMatches(b, a[i]))
            ++common;
    return common;
}

int CountUnsharedWzdHoleParams(int holeTypeA, int holeTypeB) {
    const CString listA = GetWzdHoleParamNames(holeTypeA);
    const CString listB = GetWzdHoleParamNames(holeTypeB);
    const int countA = static_cast<int>(SplitList(listA).size());
    const int countB = static_cast<int>(SplitList(listB).size());
    // Both token counts include a type number, hence the final 2, and a common name is in both
    // lists, hence the doubling. Types 0 and 22 give 3 + 4 - 2 * 2 - 2 = 1, which is "Drill
    // Angle".
    return countA + countB - 2 * CountCommonWzdHoleParams(listA, listB) - 2;
}

// Appends to `names` without clearing it. The names keep the spelling and order of the first type:
// types 0 and 22 give "Diameter" and "Depth", while the reverse gives "Hole Dia." and "Hole
// Depth".
void GetCommonWzdHoleParams(int holeTypeA, int holeTypeB, dnTextArray& names) {
    const std::vector<CString> a = SplitList(GetWzdHoleParamNames(holeTypeA));
    const std::vector<CString> b = SplitList(GetWzdHoleParamNames(holeTypeB));
    for (size_t i = 1; i < a.size(); ++i) {
        if (!AnyMatches(b, a[i]))
            continue;
        const int length = a[i].GetLength();
        // Each name gets its own new[] buffer with room for the terminator, which the copy of
        // length + 1 characters includes. The buffer is not deleted here after it is added.
        auto* copy = new wchar_t[length + 1];
        std::wmemcpy(copy, a[i].GetString(), length + 1);
        names.Add(copy);
    }
}

// Looks for the exact name only. Equivalent names have ids of their own: "Diameter" gives 153 and
// "Hole Dia." gives 165.
int GetWzdHoleParamTextId(const CString& name) {
    for (const ParamLabel& label : kParamLabels)
        if (name == label.name)
            return label.textId;
    return -1;
}

// For types 0 to 55 the answer is the first name in that type's row of HoleTypeParamLists. It is
// written out here separately, so a change to a row's first name must be made in both places.
CString GetWzdHoleDiameterName(int holeType) {
    switch (holeType) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
        return CString(L"Diameter");
    case 1:
    case 6:
        return CString(L"Minor Diameter");
    case 10:
    case 11:
    case 12:
    case 13:
    case 22:
    case 23:
    case 24:
    case 43:
        return CString(L"Hole Dia.");
    case 31:
    case 32:
    case 37:
    case 38:
    case 46:
    case 47:
        return CString(L"Tap Drill Dia.");
    default:
        break;
    }
    // The ranges leave out 37, 38, 43, 46 and 47, which the switch has already answered. Type 40
    // gives "Thru Tap Drill Dia.".
    if ((holeType >= 33 && holeType <= 36) || (holeType >= 39 && holeType <= 42) ||
        (holeType >= 48 && holeType <= 55))
        return CString(L"Thru Tap Drill Dia.");
    if ((holeType >= 14 && holeType <= 21) || (holeType >= 25 && holeType <= 30) || holeType == 44 ||
        holeType == 45)
        return CString(L"Thru Hole Dia.");
    // Reached only for a type outside 0 to 55.
    return CString();
}

// Maps a name to the one its property is kept under: "C'Bore Dia." gives "C-Bore Diameter", while
// "Hole Dia." gives itself. An unlisted name gives an empty text.
CString GetWzdHolePropertyName(const CString& name) {
    for (const ParamLabel& label : kParamLabels)
        if (name == label.name)
            return CString(label.sharesPropertyOf ? label.sharesPropertyOf : label.name);
    return CString();
}

/*
 * Fills property groups with their document options from constant tables. Each Build hands its
 * group and one table to BuildOptions, which empties the group, lets MakeItem turn every row into
 * an item of the class its kind calls for, and links the item to its parents by caption within the
 * same group. Row order is therefore part of the data: a parent must stand above the rows that
 * depend on it. The items get the group's document, a mask and, for some kinds, a starting value;
 * ReadValue is not called here.
 */
#include "tools/docsdiff/properties/modKvDocGroups.h"

#include "featurewrappers/modParamLabelMaps.h"
#include "tools/docsdiff/properties/KvDocPropItems.h"

namespace {

// The kind settles three things at once: the item class MakeItem creates, how the row's data
// number is read, and whether a second dependency is applied. A new kind needs a case in MakeItem,
// and one with two dependencies also needs a branch in BuildOptions.
enum class OptionKind {
    Toggle,
    Toggle2,
    Integer,
    Colour,
    Double,
    PlainDouble,
    Enum,
    Enum2,
    Picture,
    Text,
    TextFormat,
    Hatch,
};

/// One dependency: the parent's caption and the parent values that enable the item.
struct Dependency {
    // Zero means no dependency, so a caption of 0 could not serve as a parent.
    int parent = 0;
    // Compared with the parent's GetIntValue, so a toggle parent is matched by 1 for on and 0 for
    // off.
    std::vector<int> values;
};

/// One document option: caption, kind, preference number, document-kind mask, the kind's data
/// (value set of a choice, unit kind of a number, starting text of a text, starting value of a
/// toggle) and up to two dependencies (the second only for the two-dependency kinds).
struct OptionRow {
    int caption;
    OptionKind kind;
    // Meaningful only together with the kind: 13 appears on the Enum row 2188 and on the Double
    // row 2197, which are different options.
    int preference;
    // Bits of dnDocKindMask: 1 part, 2 assembly, 4 drawing. Thus 3 covers parts and assemblies and
    // 7 covers all three.
    int mask;
    // The same number reads differently by kind: 1 makes a Toggle start on, picks value set 1 for
    // an Enum and means kUnitLength for a Double. Integer, Colour and TextFormat rows do not use
    // it and carry 0.
    int data;
    Dependency first;
    Dependency second;
};

/// The value sets of the options (1 to 37) among the value-text maps of the parameters.
constexpr int kValueSetMaps[] = {0,  56, 60, 57, 58, 59, 46, 78, 55, 62, 63, 64, 65, 66, 67, 68, 69, 82, 49,
                                 95, 47, 48, 77, 50, 90, 54, 41, 38, 40, 39, 43, 44, 42, 52, 53, 84, 36, 37};

// Turns a set number from a row into a label map: set 1 gives map 56 and set 37 gives map 37.
// Entry 0 only fills the slot so that sets can count from 1; 0 or a number past the end gives null
// instead of reading outside the array. Sets are addressed by position, so a new one belongs at
// the end, or the numbers in the rows would shift.
const dnParamLabelMap* ValueSet(int set) {
    return set > 0 && set < int(std::size(kValueSetMaps)) ? GetParamLabelMap(kValueSetMaps[set]) : nullptr;
}

// The class chosen here must agree with the casts in BuildOptions, which trust the row's kind. The
// document's kind is not checked against the mask: a row gets its item in any document, and the
// mask takes effect later through AppliesTo.
std::unique_ptr<PropItem> MakeItem(const OptionRow& row, CKvModelDoc* doc) {
    switch (row.kind) {
    case OptionKind::Toggle:
        // For toggles any data other than 0 means a starting value of on; among the tables only
        // row 2056 uses it.
        return std::make_unique<KvDocTogglePropItem>(row.caption, doc, row.mask, row.preference,
                                                     row.data != 0);
    case OptionKind::Toggle2:
        return std::make_unique<KvDocTogglePropItem2>(row.caption, doc, row.mask, row.preference,
                                                      row.data != 0);
    case OptionKind::Integer:
        return std::make_unique<KvDocLongPropItem>(row.caption, doc, row.mask, row.preference);
    case OptionKind::Colour:
        return std::make_unique<KvDocColorPropItem>(row.caption, doc, row.mask, row.preference);
    case OptionKind::Double:
        // Here data is a dnUnitKind, which ends up on the difference row and decides how the
        // report formats the two numbers.
        return std::make_unique<KvDocDoublePropItem>(row.caption, doc, row.mask, row.preference, row.data);
    case OptionKind::PlainDouble:
        return std::make_unique<KvDocZeroDoublePropItem>(row.caption, doc, row.mask, row.preference,
                                                         row.data);
    case OptionKind::Enum:
        return std::make_unique<KvDocEnumPropItem>(row.caption, doc, row.mask, row.preference,
                                                   ValueSet(row.data));
    case OptionKind::Enum2:
        return std::make_unique<KvDocEnumPropItem2>(row.caption, doc, row.mask, row.preference,
                                                    ValueSet(row.data));
    case OptionKind::Picture:
        return std::make_unique<KvDocBitMapPropItem>(row.caption, doc, row.mask, row.preference,
                                                     ValueSet(row.data));
    case OptionKind::Text:
        // Here data is a message id whose text becomes the starting value, as 1661 does for row
        // 2199; 0, as on row 2062, starts with an empty text.
        return std::make_unique<KvDocStringPropItem>(row.caption, doc, row.mask, row.preference,
                                                     row.data ? GetMessageText(row.data) : CString());
    case OptionKind::TextFormat:
        return std::make_unique<KvDocTextFPropItem>(row.caption, doc, row.mask, row.preference);
    case OptionKind::Hatch:
        // The hatch item is made from caption, mask and value set, without a preference number.
        return std::make_unique<KvDocHatchPatternPropItem>(row.caption, doc, row.mask, ValueSet(row.data));
    }
    return nullptr;
}

/// Creates the rows' items in order; a parent is the item created earlier with its caption.
template <std::size_t N> void BuildOptions(modProperty& group, const OptionRow (&rows)[N]) {
    // Emptying the group first lets Build run again without doubling the items; pointers to the
    // group's earlier items must not be kept across it.
    group.Clear();
    for (const OptionRow& row : rows) {
        // The group takes over the item, and the returned pointer is used only to attach
        // dependencies. The item is given the document the group has at this moment, so that must
        // be set before Build.
        PropItem* item = group.Add(MakeItem(row, group.GetDocument()));
        // FindItem can only see items added so far, including this one, so a parent placed further
        // down would not be found. An item given a null parent counts as inactive and would drop
        // out of every comparison. The enabling values are copied, which leaves the constant table
        // intact for the next Build.
        if (row.first.parent != 0)
            item->SetDependency(group.FindItem(row.first.parent), row.first.values);
        // Leaving early here is the normal case; just rows 2296 and 2281 name a second parent.
        if (row.second.parent == 0)
            continue;
        // The casts are unchecked and hold because MakeItem creates exactly these classes for the
        // two kinds. On a row of another kind a second dependency would be passed over without
        // notice.
        if (row.kind == OptionKind::Toggle2)
            static_cast<KvDocTogglePropItem2*>(item)->SetSecondDependency(group.FindItem(row.second.parent),
                                                                          row.second.values);
        else if (row.kind == OptionKind::Enum2)
            static_cast<KvDocEnumPropItem2*>(item)->SetSecondDependency(group.FindItem(row.second.parent),
                                                                        row.second.values);
    }
}

// Rows with mask 4 count for drawings only. The one dependency is 2280, which is active while 2188
// has the value 1.
const OptionRow kDetailingRows[] = {
    {2188, OptionKind::Enum, 13, 7, 1, {}, {}},
    {2189, OptionKind::Toggle, 43, 7, 0, {}, {}},
    {2190, OptionKind::Enum, 14, 7, 2, {}, {}},
    {2191, OptionKind::Toggle, 47, 7, 0, {}, {}},
    {2280, OptionKind::Toggle, 44, 7, 0, {2188, {1}}, {}},
    {2332, OptionKind::Enum, 265, 7, 3, {}, {}},
    {2192, OptionKind::Enum, 15, 7, 4, {}, {}},
    {2193, OptionKind::Toggle, 45, 7, 0, {}, {}},
    {2194, OptionKind::Double, 10, 7, 1, {}, {}},
    {2195, OptionKind::Double, 12, 4, 1, {}, {}},
    {2196, OptionKind::Toggle, 46, 4, 0, {}, {}},
    {2197, OptionKind::Double, 13, 7, 1, {}, {}},
    {2198, OptionKind::Double, 14, 7, 1, {}, {}},
    {2199, OptionKind::Text, 15, 7, 1661, {}, {}},
    {2200, OptionKind::Enum, 149, 7, 5, {}, {}},
    {2201, OptionKind::Double, 11, 4, 1, {}, {}},
    {2202, OptionKind::Double, 70, 7, 1, {}, {}},
    {2340, OptionKind::Toggle, 222, 7, 0, {}, {}},
    {2305, OptionKind::Toggle, 308, 4, 0, {}, {}},
    {2333, OptionKind::Toggle, 309, 4, 0, {}, {}},
    {2306, OptionKind::Toggle, 190, 4, 0, {}, {}},
    {2334, OptionKind::Toggle, 247, 4, 0, {}, {}},
    {2335, OptionKind::Toggle, 248, 4, 0, {}, {}},
    {2336, OptionKind::Toggle, 209, 4, 0, {}, {}},
    {2337, OptionKind::Toggle, 257, 4, 0, {}, {}},
};
// Holds the longest chains of parents. Row 2233 needs 2311 at 1, and 2311 in turn needs 2232 off;
// with 2232 on, 2233 is inactive whatever 2311 holds. Rows 2229 and 2275 share value set 16 and
// enable their numbers alike: value 4 enables just the first number (2230 or 2276), 0 just the
// second (2231 or 2277), and 2, 3, 8 and 9 enable both. The numbers under 2229 are lengths, those
// under 2275 angles.
const OptionRow kDimensionRows[] = {
    {2203, OptionKind::Toggle, 48, 7, 0, {}, {}},
    {2204, OptionKind::Toggle, 49, 7, 0, {}, {}},
    {2205, OptionKind::Toggle, 50, 7, 0, {}, {}},
    {2339, OptionKind::Toggle, 258, 7, 0, {}, {}},
    {2338, OptionKind::Toggle, 259, 7, 0, {}, {}},
    {2206, OptionKind::Double, 16, 7, 1, {}, {}},
    {2207, OptionKind::Double, 15, 7, 1, {}, {}},
    {2294, OptionKind::Enum, 203, 7, 6, {}, {}},
    {2295, OptionKind::Enum, 202, 7, 7, {}, {}},
    {2208, OptionKind::Picture, 16, 7, 8, {}, {}},
    {2209, OptionKind::Enum, 17, 7, 9, {}, {}},
    {2211, OptionKind::Toggle, 51, 7, 0, {}, {}},
    {2212, OptionKind::Toggle, 52, 7, 0, {2209, {2}}, {}},
    {2213, OptionKind::Double, 64, 7, 1, {}, {}},
    {2214, OptionKind::Toggle, 155, 7, 0, {}, {}},
    {2215, OptionKind::Double, 39, 7, 1, {}, {}},
    {2216, OptionKind::Toggle, 53, 7, 0, {}, {}},
    {2217, OptionKind::Picture, 18, 7, 10, {2216, {1}}, {}},
    {2218, OptionKind::Picture, 19, 7, 11, {2216, {1}}, {}},
    {2219, OptionKind::Picture, 20, 7, 12, {2216, {1}}, {}},
    {2220, OptionKind::Picture, 154, 7, 13, {2216, {1}}, {}},
    {2221, OptionKind::Enum, 155, 7, 14, {2216, {1}}, {}},
    {2222, OptionKind::Enum, 156, 7, 15, {2216, {1}}, {}},
    {2223, OptionKind::Integer, 24, 7, 0, {}, {}},
    {2224, OptionKind::Integer, 25, 7, 0, {}, {}},
    {2225, OptionKind::Integer, 26, 7, 0, {}, {}},
    {2226, OptionKind::Integer, 27, 7, 0, {}, {}},
    {2227, OptionKind::Integer, 28, 7, 0, {}, {}},
    {2228, OptionKind::Integer, 29, 7, 0, {}, {}},
    {2229, OptionKind::Enum, 21, 7, 16, {}, {}},
    {2230, OptionKind::Double, 17, 7, 1, {2229, {2, 3, 4, 8, 9}}, {}},
    {2231, OptionKind::Double, 18, 7, 1, {2229, {0, 2, 3, 8, 9}}, {}},
    {2275, OptionKind::Enum, 22, 7, 16, {}, {}},
    {2276, OptionKind::Double, 19, 7, 3, {2275, {2, 3, 4, 8, 9}}, {}},
    {2277, OptionKind::Double, 20, 7, 3, {2275, {0, 2, 3, 8, 9}}, {}},
    {2232, OptionKind::Toggle, 157, 7, 0, {}, {}},
    {2311, OptionKind::Enum, 23, 7, 17, {2232, {0}}, {}},
    {2233, OptionKind::Double, 21, 7, 0, {2311, {1}}, {}},
    {2234, OptionKind::Double, 22, 7, 1, {2311, {2}}, {}},
    {2296, OptionKind::Toggle2, 188, 7, 0, {2229, {7, 8, 9}}, {2275, {7, 8, 9}}},
    {2312, OptionKind::Enum, 204, 7, 17, {2296, {0}}, {}},
    {2297, OptionKind::Double, 71, 7, 0, {2312, {1}}, {}},
    {2298, OptionKind::Double, 72, 7, 1, {2312, {2}}, {}},
    {2235, OptionKind::Toggle, 156, 7, 0, {2229, {2, 4, 8, 9}}, {}},
    {2293, OptionKind::Toggle, 187, 7, 0, {2275, {2, 4, 8, 9}}, {}},
};
// Row 2123 is active for the values 1 to 10 of 2122, so 0 switches it off.
const OptionRow kNotesRows[] = {
    {2118, OptionKind::Enum, 30, 7, 6, {}, {}},
    {2119, OptionKind::Enum, 31, 7, 18, {}, {}},
    {2341, OptionKind::Enum, 220, 7, 19, {}, {}},
    {2121, OptionKind::Double, 23, 7, 1, {}, {}},
    {2122, OptionKind::Enum, 32, 7, 20, {}, {}},
    {2123, OptionKind::Enum, 33, 7, 21, {2122, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {}},
    {2330, OptionKind::Toggle, 256, 7, 0, {}, {}},
    {2331, OptionKind::Enum, 264, 7, 22, {}, {}},
};
// Caption 2121 also stands in the notes table, there with preference 23 and here with 60. A
// caption therefore identifies an option only within its group, and lookups must not cross groups.
// Row 2281 has two parents, each with the enabling value 7.
const OptionRow kBalloonsRows[] = {
    {2124, OptionKind::Enum, 34, 7, 20, {}, {}},
    {2125, OptionKind::Enum, 35, 7, 21, {2124, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {}},
    {2126, OptionKind::Enum, 97, 7, 20, {}, {}},
    {2127, OptionKind::Enum, 98, 7, 21, {2124, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {}},
    {2128, OptionKind::Enum, 36, 7, 23, {}, {}},
    {2281, OptionKind::Enum2, 37, 7, 23, {2124, {7}}, {2126, {7}}},
    {2120, OptionKind::Toggle, 143, 7, 0, {}, {}},
    {2121, OptionKind::Double, 60, 7, 1, {}, {}},
    {2317, OptionKind::Enum, 228, 7, 24, {}, {}},
};
// The three pictures use value set 8, as does row 2208 of the dimension table, so a change to that
// label map shows in both groups.
const OptionRow kArrowsRows[] = {
    {2179, OptionKind::Double, 24, 7, 1, {}, {}},  {2180, OptionKind::Double, 25, 7, 1, {}, {}},
    {2181, OptionKind::Double, 26, 7, 1, {}, {}},  {2342, OptionKind::Toggle, 310, 7, 0, {}, {}},
    {2182, OptionKind::Double, 27, 4, 1, {}, {}},  {2183, OptionKind::Double, 28, 4, 1, {}, {}},
    {2184, OptionKind::Double, 29, 4, 1, {}, {}},  {2185, OptionKind::Picture, 38, 7, 8, {}, {}},
    {2186, OptionKind::Picture, 39, 7, 8, {}, {}}, {2187, OptionKind::Picture, 40, 7, 8, {}, {}},
};
// Set 25 leads through kValueSetMaps to label map 54.
const OptionRow kVirtualSharpsRows[] = {
    {2134, OptionKind::Picture, 41, 7, 25, {}, {}},
};
// Rows 2145 and 2146 work the other way round from most toggle children: they are active while
// 2144 is off. All three have mask 3, so the parent applies wherever its children do.
const OptionRow kAnnotDisplayRows[] = {
    {2135, OptionKind::Toggle, 41, 7, 0, {}, {}},
    {2136, OptionKind::Toggle, 39, 7, 0, {}, {}},
    {2137, OptionKind::Toggle, 40, 7, 0, {}, {}},
    {2138, OptionKind::Toggle, 32, 7, 0, {}, {}},
    {2139, OptionKind::Toggle, 33, 7, 0, {}, {}},
    {2140, OptionKind::Toggle, 36, 7, 0, {}, {}},
    {2141, OptionKind::Toggle, 35, 7, 0, {}, {}},
    {2142, OptionKind::Toggle, 37, 7, 0, {}, {}},
    {2143, OptionKind::Toggle, 38, 7, 0, {}, {}},
    {2144, OptionKind::Toggle, 55, 3, 0, {}, {}},
    {2145, OptionKind::Double, 62, 3, 0, {2144, {0}}, {}},
    {2146, OptionKind::Double, 63, 3, 0, {2144, {0}}, {}},
    {2147, OptionKind::Toggle, 56, 7, 0, {}, {}},
    {2148, OptionKind::Toggle, 31, 7, 0, {}, {}},
    {2149, OptionKind::Toggle, 34, 2, 0, {}, {}},
    {2150, OptionKind::Toggle, 154, 7, 0, {}, {}},
};
// The preference number picks the text format and does not follow the caption order: 2131 uses 3
// and 2132 uses 2.
const OptionRow kAnnotationsFontRows[] = {
    {2343, OptionKind::TextFormat, 0, 7, 0, {}, {}}, {2130, OptionKind::TextFormat, 1, 7, 0, {}, {}},
    {2131, OptionKind::TextFormat, 3, 7, 0, {}, {}}, {2132, OptionKind::TextFormat, 2, 7, 0, {}, {}},
    {2133, OptionKind::TextFormat, 4, 7, 0, {}, {}}, {2291, OptionKind::TextFormat, 5, 7, 0, {}, {}},
    {2292, OptionKind::TextFormat, 6, 7, 0, {}, {}}, {2344, OptionKind::TextFormat, 8, 7, 0, {}, {}},
};
// No row depends on another here, so the order of this table affects only the order of the items.
const OptionRow kGridSnapRows[] = {
    {2108, OptionKind::Toggle, 57, 7, 0, {}, {}},  {2109, OptionKind::Toggle, 58, 7, 0, {}, {}},
    {2110, OptionKind::Toggle, 59, 7, 0, {}, {}},  {2111, OptionKind::Double, 30, 7, 1, {}, {}},
    {2112, OptionKind::Integer, 42, 7, 0, {}, {}}, {2113, OptionKind::Toggle, 142, 7, 0, {}, {}},
    {2114, OptionKind::Toggle, 60, 7, 0, {}, {}},  {2115, OptionKind::Integer, 43, 7, 0, {}, {}},
    {2116, OptionKind::Toggle, 61, 7, 0, {}, {}},  {2117, OptionKind::Double, 31, 7, 3, {}, {}},
};
// Two parallel blocks, from 2101 and from 2325, share value sets 27 and 28 and the same rules.
// With 2101 at 3 and 2102 at 2, rows 2104 and 2105 are active; with 2101 at 0, row 2102 is
// inactive and takes both down with it, even if it still holds 2. Adding a value to set 27 means
// checking the lists {3, 5, 9, 10} in both blocks.
const OptionRow kUnitsRows[] = {
    {2319, OptionKind::Enum, 263, 7, 26, {}, {}},
    {2101, OptionKind::Enum, 47, 7, 27, {}, {}},
    {2102, OptionKind::Enum, 48, 7, 28, {2101, {3, 5, 9, 10}}, {}},
    {2103, OptionKind::Integer, 49, 7, 0, {}, {}},
    {2104, OptionKind::Integer, 50, 7, 0, {2102, {2}}, {}},
    {2105, OptionKind::Toggle, 62, 7, 0, {2102, {2}}, {}},
    {2325, OptionKind::Enum, 254, 7, 27, {}, {}},
    {2326, OptionKind::Enum, 255, 7, 28, {2325, {3, 5, 9, 10}}, {}},
    {2327, OptionKind::Integer, 256, 7, 0, {}, {}},
    {2328, OptionKind::Integer, 257, 7, 0, {2326, {2}}, {}},
    {2329, OptionKind::Toggle, 252, 7, 0, {2326, {2}}, {}},
    {2106, OptionKind::Enum, 51, 7, 29, {}, {}},
    {2107, OptionKind::Integer, 52, 7, 0, {2106, {0, 3}}, {}},
    {2323, OptionKind::Enum, 258, 7, 27, {}, {}},
    {2324, OptionKind::Integer, 261, 7, 0, {}, {}},
    {2321, OptionKind::Enum, 259, 7, 30, {}, {}},
    {2322, OptionKind::Enum, 260, 7, 31, {}, {}},
    {2320, OptionKind::Enum, 262, 7, 32, {}, {}},
};
// Toggle 2065 governs the run from 2069 to 2095: those colours take part only while it is off. For
// a compared colour two comparisons are counted, so this table can weigh heavily in the totals.
// The PlainDouble rows carry unit kind 0, the Double rows at the end kUnitPlain.
const OptionRow kColorsRows[] = {
    {2065, OptionKind::Toggle, 3, 1, 0, {}, {}},
    {2066, OptionKind::Colour, 184, 1, 0, {}, {}},
    {2067, OptionKind::Colour, 185, 3, 0, {}, {}},
    {2068, OptionKind::Colour, 186, 3, 0, {}, {}},
    {2299, OptionKind::PlainDouble, 73, 3, 0, {}, {}},
    {2300, OptionKind::PlainDouble, 74, 3, 0, {}, {}},
    {2301, OptionKind::PlainDouble, 75, 3, 0, {}, {}},
    {2302, OptionKind::PlainDouble, 76, 3, 0, {}, {}},
    {2303, OptionKind::PlainDouble, 77, 3, 0, {}, {}},
    {2304, OptionKind::PlainDouble, 78, 3, 0, {}, {}},
    {2069, OptionKind::Colour, 157, 1, 0, {2065, {0}}, {}},
    {2070, OptionKind::Colour, 158, 1, 0, {2065, {0}}, {}},
    {2071, OptionKind::Colour, 159, 1, 0, {2065, {0}}, {}},
    {2072, OptionKind::Colour, 160, 1, 0, {2065, {0}}, {}},
    {2073, OptionKind::Colour, 161, 1, 0, {2065, {0}}, {}},
    {2074, OptionKind::Colour, 162, 1, 0, {2065, {0}}, {}},
    {2075, OptionKind::Colour, 163, 1, 0, {2065, {0}}, {}},
    {2076, OptionKind::Colour, 164, 1, 0, {2065, {0}}, {}},
    {2077, OptionKind::Colour, 165, 1, 0, {2065, {0}}, {}},
    {2078, OptionKind::Colour, 166, 1, 0, {2065, {0}}, {}},
    {2079, OptionKind::Colour, 167, 1, 0, {2065, {0}}, {}},
    {2080, OptionKind::Colour, 168, 1, 0, {2065, {0}}, {}},
    {2081, OptionKind::Colour, 169, 1, 0, {2065, {0}}, {}},
    {2082, OptionKind::Colour, 170, 1, 0, {2065, {0}}, {}},
    {2083, OptionKind::Colour, 171, 1, 0, {2065, {0}}, {}},
    {2084, OptionKind::Colour, 172, 1, 0, {2065, {0}}, {}},
    {2085, OptionKind::Colour, 173, 1, 0, {2065, {0}}, {}},
    {2086, OptionKind::Colour, 174, 1, 0, {2065, {0}}, {}},
    {2087, OptionKind::Colour, 175, 1, 0, {2065, {0}}, {}},
    {2088, OptionKind::Colour, 176, 1, 0, {2065, {0}}, {}},
    {2089, OptionKind::Colour, 177, 1, 0, {2065, {0}}, {}},
    {2090, OptionKind::Colour, 178, 1, 0, {2065, {0}}, {}},
    {2091, OptionKind::Colour, 179, 1, 0, {2065, {0}}, {}},
    {2092, OptionKind::Colour, 180, 1, 0, {2065, {0}}, {}},
    {2093, OptionKind::Colour, 181, 1, 0, {2065, {0}}, {}},
    {2094, OptionKind::Colour, 182, 1, 0, {2065, {0}}, {}},
    {2095, OptionKind::Colour, 183, 1, 0, {2065, {0}}, {}},
    {2096, OptionKind::Double, 65, 3, 2, {}, {}},
    {2097, OptionKind::Double, 66, 3, 2, {}, {}},
    {2098, OptionKind::Double, 67, 3, 2, {}, {}},
    {2099, OptionKind::Double, 68, 3, 2, {}, {}},
    {2100, OptionKind::Double, 69, 3, 2, {}, {}},
};
// Rows come in pairs, the first with value set 33 and the second with set 34, and the second's
// preference number is one lower than the first's: 54 and 53, 91 and 90, 200 and 199. A new pair
// should be checked against that order, since swapped numbers would be named through the wrong
// label map.
const OptionRow kLineFontRows[] = {
    {2151, OptionKind::Enum, 54, 4, 33, {}, {}},  {2152, OptionKind::Enum, 53, 4, 34, {}, {}},
    {2153, OptionKind::Enum, 56, 4, 33, {}, {}},  {2154, OptionKind::Enum, 55, 4, 34, {}, {}},
    {2155, OptionKind::Enum, 58, 4, 33, {}, {}},  {2156, OptionKind::Enum, 57, 4, 34, {}, {}},
    {2157, OptionKind::Enum, 60, 4, 33, {}, {}},  {2158, OptionKind::Enum, 59, 4, 34, {}, {}},
    {2159, OptionKind::Enum, 62, 4, 33, {}, {}},  {2160, OptionKind::Enum, 61, 4, 34, {}, {}},
    {2161, OptionKind::Enum, 64, 4, 33, {}, {}},  {2162, OptionKind::Enum, 63, 4, 34, {}, {}},
    {2163, OptionKind::Enum, 66, 4, 33, {}, {}},  {2164, OptionKind::Enum, 65, 4, 34, {}, {}},
    {2165, OptionKind::Enum, 68, 4, 33, {}, {}},  {2166, OptionKind::Enum, 67, 4, 34, {}, {}},
    {2167, OptionKind::Enum, 70, 4, 33, {}, {}},  {2168, OptionKind::Enum, 69, 4, 34, {}, {}},
    {2169, OptionKind::Enum, 72, 4, 33, {}, {}},  {2170, OptionKind::Enum, 71, 4, 34, {}, {}},
    {2171, OptionKind::Enum, 74, 4, 33, {}, {}},  {2172, OptionKind::Enum, 73, 4, 34, {}, {}},
    {2173, OptionKind::Enum, 91, 4, 33, {}, {}},  {2174, OptionKind::Enum, 90, 4, 34, {}, {}},
    {2175, OptionKind::Enum, 93, 4, 33, {}, {}},  {2176, OptionKind::Enum, 92, 4, 34, {}, {}},
    {2177, OptionKind::Enum, 188, 4, 33, {}, {}}, {2178, OptionKind::Enum, 187, 4, 34, {}, {}},
    {2278, OptionKind::Enum, 200, 4, 33, {}, {}}, {2279, OptionKind::Enum, 199, 4, 34, {}, {}},
};
// Rows 2062 to 2064 count only while the hatch item 2315 has the value 2, so 2315 has to stay
// above them. Their units differ: 2061 is a density, 2063 carries no unit and 2064 is an angle.
const OptionRow kMaterialPropsRows[] = {
    {2061, OptionKind::Double, 7, 1, 6, {}, {}},
    {2315, OptionKind::Hatch, 13, 1, 35, {}, {}},
    {2062, OptionKind::Text, 13, 1, 0, {2315, {2}}, {}},
    {2063, OptionKind::Double, 40, 1, 0, {2315, {2}}, {}},
    {2064, OptionKind::Double, 41, 1, 3, {2315, {2}}, {}},
};
// Row 2056 applies to assemblies only, yet 2057 depends on it for every document kind. Starting it
// on matters for that reason: activity looks at the parent's value and not at its mask, so in a
// part or drawing the starting 1 keeps 2057 active. Row 2058 then needs 2057 at 3 and, through it,
// 2056 on.
const OptionRow kImageQualityRows[] = {
    {2056, OptionKind::Toggle, 158, 2, 1, {}, {}},
    {2057, OptionKind::Enum, 44, 7, 36, {2056, {1}}, {}},
    {2058, OptionKind::Double, 32, 7, 1, {2057, {3}}, {}},
    {2059, OptionKind::Enum, 45, 7, 37, {}, {}},
    {2060, OptionKind::Integer, 46, 7, 0, {2059, {2}}, {}},
    {2316, OptionKind::Toggle, 210, 7, 0, {}, {}},
};
// The captions are out of sequence because 2051 must be created before 2053, which is active only
// while 2051 is on.
const OptionRow kPlaneDisplayRows[] = {
    {2054, OptionKind::Colour, 145, 3, 0, {}, {}},          {2055, OptionKind::Colour, 146, 3, 0, {}, {}},
    {2052, OptionKind::Integer, 147, 3, 0, {}, {}},         {2051, OptionKind::Toggle, 138, 3, 0, {}, {}},
    {2053, OptionKind::Colour, 148, 3, 0, {2051, {1}}, {}},
};

} // namespace

// Discards whatever the group held; values read into earlier items are lost and have to be read
// again.
void modKvDocDetailing::Build() {
    BuildOptions(*this, kDetailingRows);
}

void modKvDocDimension::Build() {
    BuildOptions(*this, kDimensionRows);
}

void modKvDocNotes::Build() {
    BuildOptions(*this, kNotesRows);
}

void modKvDocBalloons::Build() {
    BuildOptions(*this, kBalloonsRows);
}

void modKvDocArrows::Build() {
    BuildOptions(*this, kArrowsRows);
}

void modKvDocVirtualSharps::Build() {
    BuildOptions(*this, kVirtualSharpsRows);
}

void modKvDocAnnotDisplay::Build() {
    BuildOptions(*this, kAnnotDisplayRows);
}

void modKvDocAnnotationsFont::Build() {
    BuildOptions(*this, kAnnotationsFontRows);
}

void modKvDocGridSnap::Build() {
    BuildOptions(*this, kGridSnapRows);
}

// Afterwards the dependent rows are judged by their parents' starting values until real ones are
// read, so parents need reading before their children.
void modKvDocUnits::Build() {
    BuildOptions(*this, kUnitsRows);
}

void modKvDocColors::Build() {
    BuildOptions(*this, kColorsRows);
}

// In a part or assembly the items are still created, but mask 4 makes AppliesTo false and Compare
// leaves the counters alone.
void modKvDocLineFont::Build() {
    BuildOptions(*this, kLineFontRows);
}

void modKvDocMaterialProps::Build() {
    BuildOptions(*this, kMaterialPropsRows);
}

void modKvDocImageQuality::Build() {
    BuildOptions(*this, kImageQualityRows);
}

// With mask 3 throughout, the group adds nothing to the counters when either document is a
// drawing.
void modKvDocPlaneDisplay::Build() {
    BuildOptions(*this, kPlaneDisplayRows);
}

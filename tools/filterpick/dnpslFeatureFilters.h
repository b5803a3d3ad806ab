// The three feature filters of Power Select: feature type (with its type table), feature colour
// and feature name (with its recent names).
#pragma once

#include "tools/filterpick/dnpslFilter.h"

#include <vector>

/// One row of the feature type table: a tree item of the type panel.
struct dnpslFeatureTypeRow {
    int id;             ///< item id; 1002 to 1009 are groups
    UINT textId;        ///< resource text of the tree item
    int parentId;       ///< group or parent item id; 0 at the top level
    const wchar_t* key; ///< key in the selection text; empty for groups
};

/// The type table in tree order.
const std::vector<dnpslFeatureTypeRow>& dnpslFeatureTypeTable();
/// The key of an item id, the concatenated keys of a group id (1001 all types), else empty.
CString FeatureTypeKey(int id);
/// The reportable item ids (fixed order, 82 at most) whose key occurs in the selection text.
std::vector<int> SelectedFeatureTypeIds(const CString& selection);

/// Keeps the features whose host type is among the ticked types of m_selectedTypes.
class dnpslFeatureTypeFilter : public dnpslFeatureFilter {
public:
    dnpslFeatureTypeFilter(int enabled, const CString& displayName, const CString& selectedTypes);

    int Test(dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
             dnpslEdgeList& edges) override;
    int SaveParameters() override;

    /// The type table's rule for a feature of that host type name.
    static bool MatchesSelection(const CString& typeName, IFeature* feature, const CString& selection);
    /// The rule for bends ("OneBend", "SketchBend", "RuledBend", "UiBend") by their parents.
    static bool BendMatchesSelection(IFeature* feature, const CString& selection);
    /// True when one of the feature's parents has exactly that type name.
    static bool HasParentOfType(IFeature* feature, const wchar_t* typeName);

    CString m_selectedTypes;
};

/// Keeps the features whose own colour equals m_color exactly.
class dnpslFeatureColorFilter : public dnpslFeatureFilter {
public:
    dnpslFeatureColorFilter(int enabled, const CString& displayName, int color);

    int Test(dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
             dnpslEdgeList& edges) override;
    int SaveParameters() override;

    int m_color; ///< Windows RGB value
};

/// Keeps the features whose name or description (as shown) contains m_name, ignoring case.
class dnpslFeatureNameFilter : public dnpslFeatureFilter {
public:
    static constexpr int kRecentCount = 5;

    dnpslFeatureNameFilter(int enabled, const CString& displayName, const CString* recentNames);

    int Test(dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
             dnpslEdgeList& edges) override;
    int SaveParameters() override;
    /// The automation's update: m_name = text; an equal entry changes places with the first,
    /// else the list moves down one and the text comes first.
    void AddRecentName(const CString& text);
    /// The match rule with the document's display options (names shown, descriptions shown).
    static bool NameMatches(const CString& upperPattern, const CString& name, const CString& description,
                            int showNames, int showDescriptions);

    CString m_name;
    CString m_recentNames[kRecentCount];
};

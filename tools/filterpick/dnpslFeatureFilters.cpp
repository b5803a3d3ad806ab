/*
 * Narrows a list of model features by host type, by colour or by name. A Test gathers in m_passing
 * the features of the active document that meet its rule, then cuts the caller's list down to
 * them; Apply in the base class goes on from m_passing to the faces, loops and edges. The type
 * filter works on one text made of joined keys: the tables here translate between item ids and
 * keys, and the type rules search that text for them. SaveParameters writes a filter's values to
 * the settings key, which may be absent.
 */
#include "tools/filterpick/dnpslFeatureFilters.h"

#include "framework/settings/CSettingsKey.h"
#include "host/api/IFeature.h"
#include "host/api/IFeatureData.h"
#include "host/api/features/ISheetMetalFeatureData.h"
#include "host/api/iids.h"
#include "host/api/iids_features.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslHost.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslProgress.h"

namespace {

// Case-sensitive substring test. An empty `part` would be found in any text, so
// SelectedFeatureTypeIds and the name filter's Test rule that out before they get here.
bool Contains(const CString& text, const wchar_t* part) {
    return text.Find(part) >= 0;
}

/// A host type name rule: the feature passes when its type is one of `types` and the selection
/// holds one of `texts`.
struct TypeRule {
    // Host type names, compared whole: the rule for "Cut" does not take a "SweepCut" feature.
    std::vector<const wchar_t*> types;
    // Keys searched for inside the selection text; one hit is enough. They can differ from the
    // type names: type "Fillet" needs "SimpleFillet", and type "Punch" needs "Indent".
    std::vector<const wchar_t*> texts;
};

// A text in a rule has to occur in a key of dnpslFeatureTypeTable, else selecting that item never
// reaches the rule. Trailing underscores keep a short key from being found in a longer one: a
// selection that holds only "SweepCut" does not contain "Sweep_", and "HemBends" does not contain
// "Hem_".
const std::vector<TypeRule>& TypeRules() {
    static const std::vector<TypeRule> rules = {
        {{L"Extrusion", L"ExtruThin"}, {L"Extrusion", L"ExtruThin"}},
        {{L"Boss", L"BossThin"}, {L"Boss", L"BossThin"}},
        {{L"Revolution", L"RevolutionThin"}, {L"Revolution", L"RevolutionThin"}},
        {{L"Sweep"}, {L"Sweep_"}},
        {{L"Blend"}, {L"Blend_"}},
        {{L"NetBlend"}, {L"NetBlend_"}},
        {{L"Thicken"}, {L"Thicken__"}},
        {{L"Cut", L"CutThin"}, {L"Cut_", L"CutThin_"}},
        {{L"RevCut", L"RevCutThin"}, {L"RevCut", L"RevCutThin"}},
        {{L"SweepCut"}, {L"SweepCut"}},
        {{L"BlendCut"}, {L"BlendCut"}},
        {{L"NetBlendCut"}, {L"NetBlendCut"}},
        {{L"ThickenCut"}, {L"ThickenCut"}},
        {{L"SurfCut"}, {L"SurfCutSC"}},
        {{L"Fillet"}, {L"SimpleFillet"}},
        {{L"VarFillet"}, {L"VarFillet"}},
        {{L"Chamfer"}, {L"Chamfer"}},
        {{L"SketchHole"}, {L"SketchHole"}},
        {{L"HoleWzd"}, {L"HoleWzd"}},
        {{L"Draft"}, {L"Draft"}},
        {{L"Shell"}, {L"Shell"}},
        {{L"Rib"}, {L"Rib"}},
        {{L"Scale"}, {L"Scale"}},
        {{L"Dome"}, {L"Dome"}},
        {{L"Shape"}, {L"Shape"}},
        {{L"Deform"}, {L"Deform"}},
        {{L"Punch"}, {L"Indent"}},
        {{L"Bending"}, {L"Flex"}},
        {{L"CombineBodies"}, {L"CombineBodies"}},
        {{L"Emboss"}, {L"Emboss"}},
        {{L"Cavity"}, {L"Cavity"}},
        {{L"Join"}, {L"Join"}},
        {{L"Split"}, {L"Split_"}},
        {{L"SplitBody"}, {L"SplitBody"}},
        {{L"MoveCopyBody"}, {L"MoveCopyBody"}},
        {{L"DeleteBody"}, {L"DeleteBody"}},
        {{L"LibraryFeature"}, {L"LibraryFeature"}},
        {{L"Imported", L"BaseBody"}, {L"Imported", L"BaseBody"}},
        {{L"LPattern"}, {L"LPattern"}},
        {{L"CirPattern"}, {L"CirPattern"}},
        {{L"MirrorPattern"}, {L"MirrorPattern"}},
        {{L"MirrorSolid"}, {L"MirrorSolid"}},
        {{L"TablePattern"}, {L"TablePattern"}},
        {{L"SketchPattern"}, {L"SketchPattern"}},
        {{L"CurvePattern"}, {L"CurvePattern"}},
        {{L"APattern"}, {L"APattern"}},
        {{L"ExtruRefSurface"}, {L"ExtruRefSurface"}},
        {{L"RevolvRefSurf"}, {L"RevolvRefSurf"}},
        {{L"SweepRefSurface"}, {L"SweepRefSurface"}},
        {{L"BlendRefSurface"}, {L"BlendRefSurface"}},
        {{L"PlanarSurface"}, {L"PlanarSurface"}},
        {{L"OffsetRefSurface"}, {L"OffsetRefSurface"}},
        {{L"RadiateRefSurface"}, {L"RadiateRefSurface"}},
        {{L"RuledSrfFromEdge"}, {L"RuledSrfFromEdge"}},
        {{L"FillRefSurface"}, {L"FillRefSurface"}},
        {{L"MidRefSurface"}, {L"MidRefSurface"}},
        {{L"MoldPartingGeom"}, {L"MoldPartingGeom"}},
        {{L"ExtendRefSurface"}, {L"ExtendRefSurface"}},
        {{L"TrimRefSurface"}, {L"TrimRefSurface"}},
        {{L"UnTrimRefSurf"}, {L"UnTrimRefSurf"}},
        {{L"SewRefSurface"}, {L"SewRefSurface"}},
        {{L"RefPlane"}, {L"RefPlane"}},
        {{L"RefAxis"}, {L"RefAxis"}},
        {{L"CoordSys"}, {L"CoordSys"}},
        {{L"RefPoint"}, {L"RefPoint"}},
        {{L"PosGroupFolder"}, {L"PosGroupFolder"}},
        {{L"SMBaseFlange"}, {L"SMBaseFlange"}},
        {{L"EdgeFlange"}, {L"EdgeFlange"}},
        {{L"SMMiteredFlange"}, {L"SMMiteredFlange"}},
        {{L"Hem"}, {L"Hem_"}},
        {{L"Jog"}, {L"Jog_"}},
        {{L"SM3dBend"}, {L"SM3dBend"}},
        {{L"CornerFeat"}, {L"CornerFeat_"}},
        {{L"BreakCornerFeat"}, {L"BreakCornerFeat"}},
        {{L"UnFold"}, {L"UnFold"}},
        {{L"Fold"}, {L"Fold_"}},
        {{L"LoftedBend"}, {L"LoftedBend"}},
        {{L"FlattenBends"}, {L"FlattenBends"}},
        {{L"ProcessBends"}, {L"ProcessBends"}},
        {{L"Rip"}, {L"Rip"}},
        {{L"FlatPattern"}, {L"FlatPattern"}},
        {{L"CornerTrim"}, {L"CornerTrim"}},
        {{L"WeldmentFeature"}, {L"WeldmentFeature"}},
        {{L"WeldMemberFeat"}, {L"WeldMemberFeat"}},
        {{L"WeldCornerFeat"}, {L"WeldCornerFeat"}},
        {{L"Gusset"}, {L"Gusset"}},
        {{L"EndCap"}, {L"EndCap"}},
        {{L"WeldBeadFeat"}, {L"WeldBeadFeat"}},
        {{L"Stock"}, {L"Stock_"}},
        {{L"MirrorStock"}, {L"MirrorStock"}},
    };
    return rules;
}

// These four types have no entry in TypeRules. Their parent features decide which key applies, see
// BendMatchesSelection.
bool IsBendType(const CString& type) {
    return type == L"OneBend" || type == L"SketchBend" || type == L"RuledBend" || type == L"UiBend";
}

/// The bend kind of a bend's definition: 0 sharp, 1 round, 3 when it cannot be read.
LONG BendKind(IFeature* feature) {
    kv::ComPtr<IFeatureData> definition;
    kv::ComPtr<IBendData> bend;
    // BendMatchesSelection tests for 0 and 1 only, so a bend left at 3 passes neither as sharp nor
    // as round.
    LONG kind = 3;
    // The first failing step ends the chain. Returning the literal 3 also discards anything that a
    // failed get_BendKind may have written to `kind`.
    if (FAILED(feature->GetDefinition(definition.GetAddressOf())) || !definition ||
        FAILED(definition->QueryInterface(IID_IBendData, reinterpret_cast<void**>(bend.GetAddressOf()))) ||
        !bend || FAILED(bend->get_BendKind(&kind)))
        return 3;
    return kind;
}

// The group of all types. Its members are the other groups plus the items 701 and 702, so its key
// is resolved through two levels.
constexpr int kGroupAll = 1001;

/// The members of each group, in key order.
const std::vector<std::pair<int, std::vector<int>>>& GroupMembers() {
    // The order of the members matters, because FeatureTypeKey joins their keys in this order with
    // nothing in between.
    static const std::vector<std::pair<int, std::vector<int>>> groups = [] {
        std::vector<int> sheetMetal;
        // The range is flat and includes child items such as 502, whose parent in the type table
        // is 501 and not 1006. The key of the group therefore covers the bends as well.
        for (int id = 501; id <= 527; ++id)
            sheetMetal.push_back(id);
        return std::vector<std::pair<int, std::vector<int>>>{
            {1002, {1, 2, 3, 4, 5, 6}},
            {1003, {101, 102, 103, 104, 105, 106, 107}},
            {1004, {201, 220, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211,
                    212, 213, 214, 215, 221, 216, 217, 218, 219, 223, 222, 224}},
            {1005, {301, 302, 303, 304, 305, 306, 307}},
            {1006, sheetMetal},
            {1007, {401, 402, 403, 404, 405}},
            {1008, {606, 605, 601, 602, 603, 604}},
            {1009,
             {801, 802, 803, 804, 819, 805, 806, 807, 808, 809, 810, 811, 812, 813, 814, 815, 816, 817, 818}},
            {kGroupAll, {1002, 1003, 1004, 1005, 1006, 1007, 1009, 1008, 701, 702}},
        };
    }();
    return groups;
}

} // namespace

// A parent row stands above its children, for example 501 before 502, so a tree can be filled in
// one pass; keep that when adding rows. Keys are not unique: 5 and 819 share "NetBlend_", 201 and
// 806 "SimpleFillet", 220 and 807 "VarFillet", 216 and 818 "MoveCopyBody". The selection text
// alone cannot tell the two ids of such a pair apart.
const std::vector<dnpslFeatureTypeRow>& dnpslFeatureTypeTable() {
    static const std::vector<dnpslFeatureTypeRow> table = {
        {1002, 32782, 0, L""},
        {1, 2700, 1002, L"ExtrusionExtruThinBossBossThin"},
        {2, 2709, 1002, L"RevolutionRevolutionThin"},
        {3, 2715, 1002, L"Sweep_"},
        {4, 2795, 1002, L"Blend_"},
        {5, 32855, 1002, L"NetBlend_"},
        {6, 2720, 1002, L"Thicken__"},
        {1003, 32783, 0, L""},
        {101, 2704, 1003, L"Cut_CutThin_"},
        {102, 2710, 1003, L"RevCutRevCutThin"},
        {103, 2716, 1003, L"SweepCut"},
        {104, 2796, 1003, L"BlendCut"},
        {105, 32856, 1003, L"NetBlendCut"},
        {106, 2722, 1003, L"ThickenCut"},
        {107, 2735, 1003, L"SurfCutSC"},
        {1004, 32784, 0, L""},
        {201, 2724, 1004, L"SimpleFillet"},
        {220, 2811, 1004, L"VarFillet"},
        {202, 2743, 1004, L"Chamfer"},
        {203, 2706, 1004, L"SketchHole"},
        {204, 2707, 1004, L"HoleWzd"},
        {205, 2723, 1004, L"Draft"},
        {206, 2726, 1004, L"Shell"},
        {207, 2734, 1004, L"Rib"},
        {208, 2797, 1004, L"Scale"},
        {209, 2725, 1004, L"Dome"},
        {210, 2798, 1004, L"Shape"},
        {211, 32787, 1004, L"Deform"},
        {222, 32851, 1004, L"Indent"},
        {223, 32850, 1004, L"Flex"},
        {212, 32788, 1004, L"CombineBodies"},
        {213, 32789, 1004, L"Emboss"},
        {224, 2799, 1004, L"Cavity"},
        {214, 2800, 1004, L"Join"},
        {215, 32792, 1004, L"Split_"},
        {221, 32799, 1004, L"SplitBody"},
        {216, 32791, 1004, L"MoveCopyBody"},
        {217, 32790, 1004, L"DeleteBody"},
        {218, 2729, 1004, L"LibraryFeature"},
        {219, 2779, 1004, L"ImportedBaseBody"},
        {1005, 32785, 0, L""},
        {301, 2718, 1005, L"LPattern"},
        {302, 2719, 1005, L"CirPattern"},
        {303, 2804, 1005, L"MirrorPatternMirrorSolid"},
        {304, 2801, 1005, L"TablePattern"},
        {305, 2805, 1005, L"SketchPattern"},
        {306, 32793, 1005, L"CurvePattern"},
        {307, 32852, 1005, L"APattern"},
        {1009, 32831, 0, L""},
        {801, 32832, 1009, L"ExtruRefSurface"},
        {802, 32833, 1009, L"RevolvRefSurf"},
        {803, 32834, 1009, L"SweepRefSurface"},
        {804, 32835, 1009, L"BlendRefSurface"},
        {819, 32857, 1009, L"NetBlend_"},
        {805, 32836, 1009, L"PlanarSurface"},
        {806, 32837, 1009, L"SimpleFillet"},
        {807, 32838, 1009, L"VarFillet"},
        {808, 32839, 1009, L"OffsetRefSurface"},
        {809, 32840, 1009, L"RadiateRefSurface"},
        {810, 32841, 1009, L"RuledSrfFromEdge"},
        {811, 32842, 1009, L"FillRefSurface"},
        {812, 32843, 1009, L"MidRefSurface"},
        {813, 32844, 1009, L"MoldPartingGeom"},
        {814, 32845, 1009, L"ExtendRefSurface"},
        {815, 32846, 1009, L"TrimRefSurface"},
        {816, 32847, 1009, L"UnTrimRefSurf"},
        {817, 32848, 1009, L"SewRefSurface"},
        {818, 32849, 1009, L"MoveCopyBody"},
        {1007, 32786, 0, L""},
        {401, 32828, 1007, L"RefPlane"},
        {402, 32829, 1007, L"RefAxis"},
        {403, 32830, 1007, L"CoordSys"},
        {404, 32853, 1007, L"RefPoint"},
        {405, 32854, 1007, L"PosGroupFolder"},
        {1006, 32794, 0, L""},
        {501, 32800, 1006, L"SMBaseFlange"},
        {502, 32801, 501, L"BaseBends"},
        {503, 32802, 1006, L"EdgeFlange"},
        {504, 32803, 503, L"EdgeBends"},
        {505, 32804, 1006, L"SMMiteredFlange"},
        {506, 32805, 505, L"MiterBends"},
        {507, 32797, 1006, L"Hem_"},
        {508, 32798, 507, L"HemBends"},
        {509, 32795, 1006, L"Jog_"},
        {510, 32796, 509, L"JogBends"},
        {511, 32806, 1006, L"SM3dBend"},
        {512, 32807, 511, L"SketchBends"},
        {513, 32808, 1006, L"CornerFeat_"},
        {514, 32809, 1006, L"BreakCornerFeat"},
        {515, 32810, 1006, L"UnFold"},
        {516, 32811, 1006, L"Fold_"},
        {517, 32812, 1006, L"LoftedBend"},
        {518, 32813, 517, L"FreeformBends"},
        {520, 32815, 1006, L"FlattenBends"},
        {521, 32816, 520, L"SharpBends"},
        {522, 32817, 520, L"RoundBends"},
        {523, 32818, 1006, L"ProcessBends"},
        {524, 32819, 523, L"FlatBends"},
        {519, 32814, 1006, L"Rip"},
        {525, 113, 1006, L"FlatPattern"},
        {526, 115, 525, L"UiBend"},
        {527, 118, 1006, L"CornerTrim"},
        {1008, 32820, 0, L""},
        {606, 32826, 1008, L"WeldmentFeature"},
        {605, 32825, 1008, L"WeldMemberFeat"},
        {601, 32821, 1008, L"WeldCornerFeat"},
        {602, 32822, 1008, L"Gusset"},
        {603, 32823, 1008, L"EndCap"},
        {604, 32824, 1008, L"WeldBeadFeat"},
        {701, 2802, 0, L"Stock_"},
        {702, 2803, 0, L"MirrorStock"},
    };
    return table;
}

// Looks among the groups first and calls itself for each member, so 1001 expands to its groups and
// these to their items. Id 1003 gives "Cut_CutThin_", "RevCutRevCutThin", "SweepCut" and so on as
// one unbroken text. The recursion ends because no group contains itself, directly or through
// another; a new group must keep to that.
CString FeatureTypeKey(int id) {
    for (const auto& [group, members] : GroupMembers()) {
        if (group != id)
            continue;
        CString key;
        for (int member : members)
            key += FeatureTypeKey(member);
        return key;
    }
    // Only single items get this far, since the group ids 1001 to 1009 are all answered above.
    for (const dnpslFeatureTypeRow& row : dnpslFeatureTypeTable())
        if (row.id == id)
            return CString(row.key);
    // An unknown id adds nothing to the key of a group and is skipped by SelectedFeatureTypeIds.
    return CString();
}

// Turns the selection text back into ids. The whole key must occur: id 1 needs
// "ExtrusionExtruThinBossBossThin" in one piece, while MatchesSelection is content with one of the
// names in it. The order of the keys in the text has no influence, and a key that occurs twice is
// still reported once.
std::vector<int> SelectedFeatureTypeIds(const CString& selection) {
    std::vector<int> order;
    auto range = [&order](int first, int last) {
        for (int id = first; id <= last; ++id)
            order.push_back(id);
    };
    // The order of these calls is the order of the result, with 224 between 213 and 214. The ids
    // of group 1009 are not listed, so a key such as "VarFillet" is reported as 220 and not as
    // 807.
    range(1, 6);
    range(101, 107);
    range(201, 213);
    order.push_back(224);
    range(214, 221);
    range(301, 307);
    range(401, 405);
    range(501, 527);
    range(601, 606);
    order.push_back(701);
    order.push_back(702);
    std::vector<int> found;
    for (int id : order) {
        const CString key = FeatureTypeKey(id);
        // An empty key would be found in any selection, so an id without a table row has to be
        // skipped here rather than reported.
        if (!key.IsEmpty() && Contains(selection, key.GetString()))
            found.push_back(id);
    }
    return found;
}

// ---- feature type ----

dnpslFeatureTypeFilter::dnpslFeatureTypeFilter(int enabled, const CString& displayName,
                                               const CString& selectedTypes)
    : dnpslFeatureFilter(enabled, displayName, PSL_KIND_FEATURE_TYPE, 25, L"FeatureTypeFilter"),
      m_selectedTypes(selectedTypes) {}

// For type "CutThin" and a selection holding "Cut_CutThin_", the rule with "Cut" and "CutThin"
// applies, its text "Cut_" is found and the feature passes. The type name is passed in by the
// caller, while the bend rule reads it again from the feature.
bool dnpslFeatureTypeFilter::MatchesSelection(const CString& typeName, IFeature* feature,
                                              const CString& selection) {
    for (const TypeRule& rule : TypeRules()) {
        bool typeMatches = false;
        for (const wchar_t* type : rule.types)
            typeMatches = typeMatches || typeName == type;
        if (!typeMatches)
            continue;
        for (const wchar_t* text : rule.texts)
            if (Contains(selection, text))
                return true;
    }
    // Reached when no rule has passed. For a type other than the four bend types the answer is
    // false, so an ordinary feature whose key is not selected cannot slip in here.
    return BendMatchesSelection(feature, selection);
}

bool dnpslFeatureTypeFilter::HasParentOfType(IFeature* feature, const wchar_t* typeName) {
    LONG count = 0;
    // A null feature, a failed count and a count of zero all mean that there is no such parent.
    if (!feature || FAILED(feature->GetParentCount(&count)) || count < 1)
        return false;
    VARIANT array;
    VariantInit(&array);
    std::vector<kv::ComPtr<IFeature>> parents;
    // The VARIANT is cleared whether or not the call succeeded. The parents stay usable after
    // that, because the vector holds counted pointers of its own.
    if (SUCCEEDED(feature->GetParents(&array)))
        parents = kv::com::ObjectsOf<IFeature>(array);
    VariantClear(&array);
    bool found = false;
    // Once `found` is true, the `||` skips the remaining type name calls to the host.
    for (const kv::ComPtr<IFeature>& parent : parents)
        found = found || dnpslTypeNameOf(parent.Get()) == typeName;
    return found;
}

// The key of a bend follows from the feature it hangs on: with an "EdgeFlange" parent it passes
// when the selection holds "EdgeBends". A bend with several parents may pass by any of them.
// HasParentOfType asks the host for the parents anew at each call, so a bend that matches none of
// the parent types costs ten such queries.
bool dnpslFeatureTypeFilter::BendMatchesSelection(IFeature* feature, const CString& selection) {
    if (!feature || !IsBendType(dnpslTypeNameOf(feature)))
        return false;
    // Parent type and the key of its bends. The keys have to be spelled as in the type table,
    // where 502 has "BaseBends".
    static const std::pair<const wchar_t*, const wchar_t*> kParents[] = {{L"SMBaseFlange", L"BaseBends"},
                                                                         {L"EdgeFlange", L"EdgeBends"},
                                                                         {L"SMMiteredFlange", L"MiterBends"},
                                                                         {L"Jog", L"JogBends"},
                                                                         {L"Hem", L"HemBends"},
                                                                         {L"SM3dBend", L"SketchBends"},
                                                                         {L"LoftedBend", L"FreeformBends"}};
    for (const auto& [parent, key] : kParents)
        if (HasParentOfType(feature, parent) && Contains(selection, key))
            return true;
    // Bends under "FlattenBends" are split by kind. A kind without a selected key is not rejected
    // here; the two tests below still get their turn.
    if (HasParentOfType(feature, L"FlattenBends")) {
        const LONG kind = BendKind(feature);
        if ((kind == 0 && Contains(selection, L"SharpBends")) ||
            (kind == 1 && Contains(selection, L"RoundBends")))
            return true;
    }
    if (HasParentOfType(feature, L"ProcessBends") && Contains(selection, L"FlatBends"))
        return true;
    return HasParentOfType(feature, L"RuledBend") && Contains(selection, L"UiBend");
}

// Judges a fresh collection of the document, not the incoming list, so m_passing ends up with
// every passing feature, whatever earlier filters removed from `features`. Apply does not read the
// returned 0.
int dnpslFeatureTypeFilter::Test(dnpslFeatureList& features, dnpslFaceList&, dnpslLoopList&, dnpslEdgeList&) {
    // Filtering cannot make an empty list grow, so the walk over the document is saved. m_passing
    // stays empty, and Apply then finds no faces, loops or edges to keep.
    if (features.GetSize() == 0)
        return 0;
    dnpslFeatureList scratch;
    CollectFeatures(*this, scratch);
    dnpslReportProgress(PSL_PROGRESS_FEATURE_TYPE, scratch.GetSize());
    for (int i = 0; i < scratch.GetSize(); ++i) {
        IFeature* feature = *scratch.ElementAt(i);
        bool ok = false;
        // A type name that cannot be read leaves `ok` false, and the feature fails without a look
        // at the rules.
        const CString type = dnpslTypeNameOf(feature, &ok);
        // The temporary pointer takes a reference and Detach hands it to m_passing, so the feature
        // outlives the release of `scratch` below.
        if (ok && MatchesSelection(type, feature, m_selectedTypes))
            m_passing.Add(kv::ComPtr<IFeature>(feature).Detach());
        // Reported for passing and failing features alike, so the steps add up to the size
        // announced before the loop.
        dnpslReportProgress(PSL_PROGRESS_ITEM_DONE, 1);
    }
    dnReleaseReferences(scratch);
    dnpslKeepOnly(features, m_passing);
    return 0;
}

// Returns 1 once the text has been handed to the settings and 0 when there is no settings key.
int dnpslFeatureTypeFilter::SaveParameters() {
    CSettingsKey* settings = dnpslSettingsKey();
    if (!settings)
        return 0;
    settings->SetStringValue(L"SelectedFeatureTypes", m_selectedTypes);
    return 1;
}

// ---- feature colour ----

dnpslFeatureColorFilter::dnpslFeatureColorFilter(int enabled, const CString& displayName, int color)
    : dnpslFeatureFilter(enabled, displayName, PSL_KIND_FEATURE_COLOR, 30, L"FeatureColorFilter"),
      m_color(color) {}

int dnpslFeatureColorFilter::Test(dnpslFeatureList& features, dnpslFaceList&, dnpslLoopList&,
                                  dnpslEdgeList&) {
    if (features.GetSize() == 0)
        return 0;
    // Collects straight into m_passing and narrows it in place, so no scratch list has to be
    // released.
    CollectFeatures(*this, m_passing);
    dnpslReportProgress(PSL_PROGRESS_FEATURE_COLOR, m_passing.GetSize());
    dnpslNarrowPassing(m_passing, [this](IFeature* feature) {
        double values[9];
        VARIANT configuration, answer;
        // `configuration` is initialised but never filled, so the host receives an empty VARIANT.
        VariantInit(&configuration);
        VariantInit(&answer);
        const HRESULT result = feature->GetMaterialPropertyValues(configuration, &answer);
        // dnpslTakeMaterial has to come first, as it fills `values` and clears `answer`. A feature
        // whose values cannot be read fails; no other colour is tried for it. The RGB numbers must
        // be equal, so a difference of 1 in one component excludes the feature.
        return dnpslTakeMaterial(result, answer, values) && ColorFromMaterialValues(values) == m_color;
    });
    dnpslKeepOnly(features, m_passing);
    return 0;
}

int dnpslFeatureColorFilter::SaveParameters() {
    CSettingsKey* settings = dnpslSettingsKey();
    if (!settings)
        return 0;
    settings->SetIntValue(L"FeatureColor", m_color);
    return 1;
}

// ---- feature name ----

dnpslFeatureNameFilter::dnpslFeatureNameFilter(int enabled, const CString& displayName,
                                               const CString* recentNames)
    : dnpslFeatureFilter(enabled, displayName, PSL_KIND_FEATURE_NAME, 35, L"FeatureNameFilter") {
    // A null `recentNames` leaves all entries empty; otherwise it must point to at least
    // kRecentCount strings.
    for (int i = 0; i < kRecentCount && recentNames; ++i)
        m_recentNames[i] = recentNames[i];
}

// Only the name and the description are raised to upper case here. The caller must do the same to
// the pattern: "rib" would not be found in "RIB1".
bool dnpslFeatureNameFilter::NameMatches(const CString& upperPattern, const CString& name,
                                         const CString& description, int showNames, int showDescriptions) {
    CString a = name;
    a.MakeUpper();
    CString b = description;
    b.MakeUpper();
    // A missing description is replaced by the name. With only descriptions shown, pattern "RIB",
    // name "Rib1" and an empty description, b becomes "RIB1" and the feature passes.
    if (showDescriptions && b.IsEmpty())
        b = a;
    if (showNames && showDescriptions)
        return Contains(a, upperPattern.GetString()) || Contains(b, upperPattern.GetString());
    if (showNames)
        return Contains(a, upperPattern.GetString());
    if (showDescriptions)
        return Contains(b, upperPattern.GetString());
    // With both options off there is no text to compare, and the feature passes whatever the
    // pattern.
    return true;
}

int dnpslFeatureNameFilter::Test(dnpslFeatureList& features, dnpslFaceList&, dnpslLoopList&, dnpslEdgeList&) {
    if (features.GetSize() == 0)
        return 0;
    CString pattern = m_name;
    pattern.MakeUpper();
    // An empty pattern lets nothing pass: the caller's list is emptied and m_passing stays empty.
    // Without this exit the pattern would be found in every name.
    if (pattern.IsEmpty()) {
        dnReleaseReferences(features);
        return 0;
    }
    CollectFeatures(*this, m_passing);
    dnpslReportProgress(PSL_PROGRESS_FEATURE_NAME, m_passing.GetSize());
    // Without an application or a document both options are 0, and NameMatches then accepts each
    // feature whose texts can be read.
    dnpslKvDoc* doc = g_pPSLApp ? g_pPSLApp->GetActivePslDoc() : nullptr;
    const int showNames = doc ? doc->m_showFeatureNames : 0;
    const int showDescriptions = doc ? doc->m_showFeatureDescriptions : 0;
    dnpslNarrowPassing(m_passing, [&](IFeature* feature) {
        _bstr_t nameText, descriptionText;
        bool nameOk = false, descriptionOk = false;
        const HRESULT nameResult = feature->get_Name(nameText.GetAddress());
        const CString name = dnpslTextOf(nameResult, nameText, &nameOk);
        const HRESULT descriptionResult = feature->GetDescription(descriptionText.GetAddress());
        const CString description = dnpslTextOf(descriptionResult, descriptionText, &descriptionOk);
        // Both texts must have been answered, even when the options show only one of them.
        return nameOk && descriptionOk &&
               NameMatches(pattern, name, description, showNames, showDescriptions);
    });
    dnpslKeepOnly(features, m_passing);
    return 0;
}

int dnpslFeatureNameFilter::SaveParameters() {
    CSettingsKey* settings = dnpslSettingsKey();
    if (!settings)
        return 0;
    // The value number is the index plus one, so m_recentNames[0] goes to "MRUFeatureName1". An
    // empty entry is skipped, which leaves a value stored earlier under its number as it was.
    // m_name itself is not stored.
    for (int i = 0; i < kRecentCount; ++i) {
        if (m_recentNames[i].IsEmpty())
            continue;
        CString name;
        name.Format(L"MRUFeatureName%d", i + 1);
        settings->SetStringValue(name.GetString(), m_recentNames[i]);
    }
    return 0;
}

// With the entries A B C D E, adding C gives C B A D E, and adding F gives F A B C D, which drops
// E. The comparison is case-sensitive, so "Rib" and "rib" take two entries.
void dnpslFeatureNameFilter::AddRecentName(const CString& text) {
    m_name = text;
    for (int k = 0; k < kRecentCount; ++k) {
        if (m_recentNames[k] == text) {
            m_recentNames[k] = m_recentNames[0];
            m_recentNames[0] = text;
            return;
        }
    }
    // Runs from the end down so that each entry is copied before it is overwritten; the other
    // direction would spread the first entry over the whole list.
    for (int k = kRecentCount - 1; k > 0; --k)
        m_recentNames[k] = m_recentNames[k - 1];
    m_recentNames[0] = text;
}

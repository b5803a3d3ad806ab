/*
 * Reads features, faces, loops and edges from the active document and keeps the four lists in step
 * while filters narrow them. Building runs downwards, from features to their faces, then to loops
 * and edges. After a Test the result is carried upwards, where an element normally stays only if
 * all its parts stayed, and downwards, where it stays only if it belongs to something that passed.
 * Apply with `first` set fills the lists, and without it only shrinks them. The lists hold raw
 * pointers that own one reference per entry, so temporary lists have to be released or handed on.
 */
#include "tools/filterpick/dnpslFilter.h"

#include "framework/settings/CSettingsKey.h"
#include "host/api/IBody.h"
#include "host/api/ICoEdge.h"
#include "host/api/IEdge.h"
#include "host/api/IEnumCoEdges.h"
#include "host/api/IEnumEdges.h"
#include "host/api/IEnumLoops.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/ILoop.h"
#include "host/api/IModelDoc.h"
#include "host/api/iids.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslHost.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslProgress.h"

#include <cstdio>
#include <cstdlib>

// A null string counts as no answer even when the call succeeded, while an allocated empty string
// counts as one. Both return empty text, so only `ok` tells them apart.
CString dnpslTextOf(HRESULT result, const _bstr_t& text, bool* ok) {
    const bool answered = SUCCEEDED(result) && !!text;
    CString out = answered ? CString(text.GetBSTR()) : CString();
    if (ok)
        *ok = answered;
    return out;
}

// A null feature is treated like a failed call: the text is empty and `ok`, if given, becomes
// false.
CString dnpslTypeNameOf(IFeature* feature, bool* ok) {
    _bstr_t name;
    const HRESULT result = feature ? feature->GetTypeName(name.GetAddress()) : E_POINTER;
    return dnpslTextOf(result, name, ok);
}

// Clears the caller's VARIANT whatever the result, so `values` must not be read after this call.
// `out` is fully set in each case.
bool dnpslTakeMaterial(HRESULT result, VARIANT& values, double out[9]) {
    for (int i = 0; i < 9; ++i)
        out[i] = 0.0;
    std::vector<double> answer;
    // Only S_OK counts; another success code such as S_FALSE gives false, and the array is not
    // read.
    const bool read = result == S_OK && kv::com::ReadArray(values, &answer);
    // A shorter answer leaves the remaining values at 0.0, and a longer one is cut at nine.
    for (std::size_t i = 0; i < answer.size() && i < 9; ++i)
        out[i] = answer[i];
    VariantClear(&values);
    return read;
}

// ---- dnpslFilter ----

dnpslFilter::dnpslFilter(int enabled, const CString& displayName, int kindBit, int priority,
                         const wchar_t* enabledValueName)
    : m_enabled(enabled), m_displayName(displayName), m_kindBit(kindBit), m_priority(priority),
      m_enabledValueName(enabledValueName) {}

dnpslFilter::~dnpslFilter() = default;

// Stores the on/off state under the value name given to the constructor; 0 means that nothing was
// written.
int dnpslFilter::SaveState() {
    if (!g_pPSLApp || !g_pPSLApp->GetSettings() || !m_enabledValueName)
        return 0;
    g_pPSLApp->GetSettings()->SetIntValue(m_enabledValueName, m_enabled);
    return 1;
}

int dnpslFilter::SaveParameters() {
    return 0;
}

int dnpslEdgeFilter::Apply(int first, dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
                           dnpslEdgeList& edges) {
    // Each list is built from the one before it, so these four calls cannot change places.
    if (first) {
        CollectFeatures(*this, features);
        FacesOfFeatures(faces, features);
        LoopsOfFaces(loops, faces);
        EdgesOfLoops(edges, loops);
    }
    Test(features, faces, loops, edges);
    // Goes upwards, and each step reads the list that the step before has just narrowed. If one of
    // the four edges of a loop was dropped, the loop goes, then its face, then the feature that
    // owns the face.
    KeepLoopsWithinEdges(loops, edges);
    KeepFacesWithinLoops(faces, loops);
    KeepFeaturesWithinFaces(features, faces);
    // The step above keeps a feature whose faces cannot be determined. This one removes it after
    // all when the host reports a face count of zero.
    DropFeaturesWithoutFaces(features);
    return 1;
}

dnpslFaceFilter::~dnpslFaceFilter() {
    dnReleaseReferences(m_passing);
}

int dnpslFaceFilter::Apply(int first, dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
                           dnpslEdgeList& edges) {
    if (first) {
        CollectFeatures(*this, features);
        FacesOfFeatures(faces, features);
    }
    Test(features, faces, loops, edges);
    KeepFeaturesWithinFaces(features, faces);
    DropFeaturesWithoutFaces(features);
    // On the first run loops and edges are built from the faces that are left. Later they already
    // carry the results of other filters and may only shrink, so they are cut to what belongs to
    // m_passing.
    if (first) {
        LoopsOfFaces(loops, faces);
        EdgesOfLoops(edges, loops);
    } else {
        KeepLoopsOfFaces(loops, m_passing);
        KeepEdgesOfFaces(edges, m_passing);
    }
    // Collecting appends to m_passing, so the next Apply has to find it empty.
    dnReleaseReferences(m_passing);
    return 1;
}

// `passes` is a plain function pointer and cannot capture anything, so the filter reaches it as
// `self`.
void dnpslFaceFilter::TestAllFaces(dnpslFaceList& faces, int event,
                                   bool (*passes)(const dnpslFaceFilter& self, IFace2* face)) {
    dnpslFeatureList scratch;
    CollectFeatures(*this, scratch);
    FacesOfFeatures(m_passing, scratch);
    // The faces in m_passing have references of their own, so the features are no longer needed
    // for the test.
    dnReleaseReferences(scratch);
    dnpslReportProgress(event, m_passing.GetSize());
    dnpslNarrowPassing(m_passing, [&](IFace2* face) { return passes(*this, face); });
    dnpslKeepOnly(faces, m_passing);
}

dnpslFeatureFilter::~dnpslFeatureFilter() {
    dnReleaseReferences(m_passing);
}

int dnpslFeatureFilter::Apply(int first, dnpslFeatureList& features, dnpslFaceList& faces,
                              dnpslLoopList& loops, dnpslEdgeList& edges) {
    if (first)
        CollectFeatures(*this, features);
    // Test has to fill m_passing as well as narrow `features`, since the later narrowing of faces,
    // loops and edges works from m_passing alone.
    Test(features, faces, loops, edges);
    if (first) {
        FacesOfFeatures(faces, features);
        LoopsOfFaces(loops, faces);
        EdgesOfLoops(edges, loops);
    } else {
        KeepFacesOfFeatures(faces, m_passing);
        KeepLoopsOfFeatures(loops, m_passing);
        KeepEdgesOfFeatures(edges, m_passing);
    }
    dnReleaseReferences(m_passing);
    return 0;
}

// ---- feature collection ----

const wchar_t* dnpslCollectableTypeText() {
    // Solid and sheet-metal names (tabs and a space after some commas, as the list was laid out),
    // then the surface names; only substring tests read it.
    return L"kvTnExtrusion,\t\tExtruThin,\tkvTnBoss,\tBossThin,\tkvTnCut,\tCutThin,\tkvTnRevolution,\t"
           L"RevolutionThin, kvTnRevCut,\tRevCutThin,\tkvTnSweep,\tkvTnSweepCut,\tkvTnBlend,\tkvTnBlendCut,\t"
           L"kvTnSurfCut,\tNetBlend,\tNetBlendCut,\tkvTnThicken,\tkvTnThickenCut,\tkvTnHoleWzd,\t"
           L"kvTnSketchHole,\tkvTnChamfer,\tkvTnFillet,\tkvTnVarFillet,\tPunch,\tBending,\tkvTnDraft,\t"
           L"kvTnCavity,\tkvTnMirrorSolid,\tkvTnCirPattern,\tkvTnLPattern,\tkvTnMirrorPattern,\t"
           L"kvTnDerivedLPattern,\tTablePattern,\tSketchPattern,\tCurvePattern,\tAPattern,\tRefPlane,\t"
           L"RefAxis,\tCoordSys,\tRefPoint,\tPosGroupFolder,\tLibraryFeature,\tMirrorStock,\tkvTnShell,\t"
           L"kvTnStock,\tkvTnImported,\tkvTnBaseBody,\tRib,\tScale,\tDome,\tShape,\tkvTnCavity,\tJoin,\t"
           L"PLine,\tSMBaseFlange,\tkvTnEdgeFlange,\tRip,\tkvTnSM3dBend,\tSMMiteredFlange,\t"
           L"kvTnFlattenBends,\tkvTnProcessBends,\tSplit,\tMoveCopyBody,\tDeleteBody,\tSplitBody,\t"
           L"ReplaceFace,\tDelFace,\tCornerFeat,\tBreakCornerFeat,\tHem,\tJog,\tFold,\tUnFold,\tLoftedBend,\t"
           L"Deform,\tEmboss,\tCombineBodies,\tGusset,\tWeldBeadFeat,\tWeldmentFeature,\tWeldMemberFeat,\t"
           L"EndCap,\tWeldCornerFeat,\tkvTnFlatPattern,\tkvTnCornerTrim"
           L"ExtruRefSurface,BlendRefSurface,OffsetRefSurface,RadiateRefSurface,RuledSrfFromEdge,"
           L"ExtendRefSurface,SewRefSurface,PlanarSurface,TrimRefSurface,UnTrimRefSurf,RevolvRefSurf,"
           L"SweepRefSurface,FillRefSurface,MoldPartingGeom,MidRefSurface";
}

// A property call that fails does not exclude the feature, but a type name that cannot be read
// does.
bool dnpslIsSelectableFeature(IFeature* feature) {
    if (!feature)
        return false;
    VARIANT_BOOL excluded = 0;
    if (SUCCEEDED(feature->get_ExcludedA(&excluded)) && excluded == 1)
        return false;
    excluded = 0;
    if (SUCCEEDED(feature->get_ExcludedB(&excluded)) && excluded == 1)
        return false;
    bool ok = false;
    const CString name = dnpslTypeNameOf(feature, &ok);
    // A substring search, so "Extrusion" is found in "kvTnExtrusion". `ok` is tested first because
    // a failed read gives an empty name, which would be found as well.
    return ok && CString(dnpslCollectableTypeText()).Find(name.GetString()) >= 0;
}

/// The faces a feature reports (not only those it owns).
static std::vector<kv::ComPtr<IFace2>> ReportedFaces(IFeature* feature, bool* ok = nullptr) {
    LONG count = 0;
    if (ok)
        *ok = false;
    if (!feature || FAILED(feature->GetFaceCount(&count)))
        return {};
    // From here an empty result with `ok` true means a feature without faces; `ok` turns false
    // again only if the faces cannot be fetched.
    if (ok)
        *ok = true;
    if (count < 1)
        return {};
    VARIANT array;
    VariantInit(&array);
    std::vector<kv::ComPtr<IFace2>> faces;
    if (SUCCEEDED(feature->GetFaces(&array)))
        faces = kv::com::ObjectsOf<IFace2>(array);
    else if (ok)
        *ok = false;
    VariantClear(&array);
    return faces;
}

// One face on a visible body is enough to make the feature count as shown. A body that cannot be
// read counts as not visible. A feature that reports no faces, or whose faces cannot be read, is
// not hidden.
int FeatureIsHidden(IFeature* feature) {
    const std::vector<kv::ComPtr<IFace2>> faces = ReportedFaces(feature);
    int hidden = faces.empty() ? 0 : 1;
    for (const kv::ComPtr<IFace2>& face : faces) {
        kv::ComPtr<IBody2> body;
        VARIANT_BOOL visible = 0;
        if (SUCCEEDED(face->IGetBody(body.GetAddressOf())) && body &&
            SUCCEEDED(body->get_Visible(&visible)) && visible) {
            hidden = 0;
            break;
        }
    }
    return hidden;
}

// The walk over the faces is saved when the filter accepts hidden features anyway.
static bool PassesHiddenRule(const dnpslFilter& filter, IFeature* feature) {
    return filter.GetShowHidden() != 0 || FeatureIsHidden(feature) == 0;
}

// Appends the bends directly below a sheet metal feature. The collectable type text holds none of
// the four bend names, so they are recognised by the list here and have to pass only the hidden
// rule.
void CollectBendSubFeatures(const dnpslFilter& filter, IFeature* feature, dnpslFeatureList& features) {
    static const wchar_t* const kSheetMetal[] = {
        L"SMBaseFlange", L"EdgeFlange", L"SMMiteredFlange", L"SM3dBend",     L"Jog",
        L"Hem",          L"LoftedBend", L"ProcessBends",    L"FlattenBends", L"FlatPattern"};
    static const wchar_t* const kBends[] = {L"OneBend", L"SketchBend", L"RuledBend", L"UiBend"};
    const CString type = dnpslTypeNameOf(feature);
    bool sheetMetal = false;
    for (const wchar_t* name : kSheetMetal)
        sheetMetal = sheetMetal || type == name;
    if (!sheetMetal)
        return;
    kv::ComPtr<IFeature> sub;
    if (FAILED(feature->GetFirstSubFeature(&sub)))
        return;
    while (sub) {
        const CString subType = dnpslTypeNameOf(sub);
        bool bend = false;
        for (const wchar_t* name : kBends)
            bend = bend || subType == name;
        if (bend && PassesHiddenRule(filter, sub))
            features.Add(kv::ComPtr<IFeature>(sub).Detach());
        // The successor is fetched while `sub` is still held. A failed call ends the walk instead
        // of visiting the same feature again.
        kv::ComPtr<IFeature> next;
        if (FAILED(sub->GetNextSubFeature(&next)))
            next = nullptr;
        sub = std::move(next);
    }
}

// Appends without looking for duplicates, so a list that already holds features would get them
// twice. The result is 0 without an application, a document or features, and 1 once the walk was
// attempted, even if nothing was added.
int CollectFeatures(const dnpslFilter& filter, dnpslFeatureList& features) {
    if (!g_pPSLApp)
        return 0;
    dnpslKvDoc* doc = g_pPSLApp->GetActivePslDoc();
    IModelDoc2* host = doc ? doc->GetModelDoc2() : nullptr;
    if (!host)
        return 0;
    LONG count = 0;
    // Stops only on a count that was read and is not positive; when the count itself fails, the
    // walk is still tried.
    if (SUCCEEDED(host->GetFeatureCount(&count)) && count <= 0)
        return 0;
    kv::ComPtr<IFeature> feature;
    if (FAILED(host->FirstFeature(&feature)))
        feature = nullptr;
    while (feature) {
        if (g_pPSLApp->IsSelectableFeature(feature) && PassesHiddenRule(filter, feature))
            features.Add(kv::ComPtr<IFeature>(feature).Detach());
        // Stands outside the condition above, so the bends of a feature that is itself left out
        // are still collected if they pass.
        CollectBendSubFeatures(filter, feature, features);
        kv::ComPtr<IFeature> next;
        if (FAILED(feature->GetNextFeature(&next)))
            next = nullptr;
        feature = std::move(next);
    }
    return 1;
}

// ---- relations ----

void FacesOfFeature(IFeature* feature, dnpslFaceList& out, int& count) {
    // -1 means that the faces cannot be determined, and nothing has been added to `out` in that
    // case. An ordinary feature whose face calls fail ends with 0, as if it had no faces.
    count = -1;
    if (!feature)
        return;
    // A library feature gets its faces from its members, by recursion, so nested library features
    // work too. Members that answer -1 are left out of the sum: 4, -1 and 2 give 6.
    if (dnpslTypeNameOf(feature).CompareNoCase(L"LibraryFeature") == 0) {
        LONG members = 0;
        VARIANT array;
        VariantInit(&array);
        if (FAILED(feature->GetLibraryMemberCount(&members)) || FAILED(feature->GetLibraryMembers(&array))) {
            VariantClear(&array);
            return;
        }
        const std::vector<kv::ComPtr<IFeature>> list = kv::com::ObjectsOf<IFeature>(array);
        VariantClear(&array);
        int total = 0;
        for (const kv::ComPtr<IFeature>& member : list) {
            int memberCount = 0;
            FacesOfFeature(member, out, memberCount);
            if (memberCount > 0)
                total += memberCount;
        }
        count = total;
        return;
    }
    std::vector<kv::ComPtr<IFace2>> faces = ReportedFaces(feature);
    count = 0;
    for (kv::ComPtr<IFace2>& face : faces) {
        kv::ComPtr<IFeature> owner;
        // A feature can report faces that belong to another one. The owner test assigns a face to
        // its owner alone, and Detach passes the reference on to `out`.
        if (SUCCEEDED(face->GetFeature(&owner)) && owner.Get() == feature) {
            out.Add(face.Detach());
            ++count;
        }
    }
}

/// Appends each element of `items` not yet in `list`, whose references `listed` holds; releases
/// the others and empties `items`.
template <typename T>
static void AddUnique(DNFpArray<T*>& list, std::unordered_set<const T*>& listed, DNFpArray<T*>& items) {
    // insert answers true only at the first sighting. A duplicate stays in its counted pointer and
    // is released with it.
    for (kv::ComPtr<T>& item : dnTakeReferences(items))
        if (listed.insert(item.Get()).second)
            list.Add(item.Detach());
}

void FacesOfFeatures(dnpslFaceList& faces, const dnpslFeatureList& features) {
    // Starts from the entries already present, so faces can be appended to a filled list without
    // repeating one.
    std::unordered_set<const IFace2*> listed = dnpslMembersOf(faces);
    for (int i = 0; i < features.GetSize(); ++i) {
        dnpslFaceList own;
        int count = 0;
        FacesOfFeature(*features.ElementAt(i), own, count);
        AddUnique(faces, listed, own);
    }
}

void LoopsOfFace(IFace2* face, dnpslLoopList& out) {
    LONG count = 0;
    if (!face || FAILED(face->GetLoopCount(&count)) || count <= 0)
        return;
    kv::ComPtr<IEnumLoops> loops;
    if (FAILED(face->EnumLoops(loops.GetAddressOf())) || !loops)
        return;
    loops->Reset();
    ILoop2* loop = nullptr;
    ULONG fetched = 0;
    // Next hands over a reference with each loop, and `out` takes it as it is, without a further
    // AddRef.
    while (loops->Next(1, &loop, &fetched) == S_OK && fetched == 1 && loop)
        out.Add(loop);
}

// A null loop, a failed call and a loop without edges all leave `out` unchanged, so the caller
// cannot tell them apart.
void EdgesOfLoop(ILoop2* loop, dnpslEdgeList& out) {
    LONG count = 0;
    if (!loop || FAILED(loop->GetEdgeCount(&count)) || count <= 0)
        return;
    kv::ComPtr<IEnumEdges> edges;
    if (FAILED(loop->EnumEdges(edges.GetAddressOf())) || !edges)
        return;
    edges->Reset();
    IEdge* edge = nullptr;
    ULONG fetched = 0;
    while (edges->Next(1, &edge, &fetched) == S_OK && fetched == 1 && edge)
        out.Add(edge);
}

void LoopsOfFaces(dnpslLoopList& loops, const dnpslFaceList& faces) {
    std::unordered_set<const ILoop2*> listed = dnpslMembersOf(loops);
    for (int i = 0; i < faces.GetSize(); ++i) {
        dnpslLoopList own;
        LoopsOfFace(*faces.ElementAt(i), own);
        AddUnique(loops, listed, own);
    }
}

// Neighbouring faces share edges, so duplicates are normal here: the six loops of a cube yield 24
// entries but 12 listed edges, provided that the host returns the same pointer for the same edge.
void EdgesOfLoops(dnpslEdgeList& edges, const dnpslLoopList& loops) {
    std::unordered_set<const IEdge*> listed = dnpslMembersOf(edges);
    for (int i = 0; i < loops.GetSize(); ++i) {
        dnpslEdgeList own;
        EdgesOfLoop(*loops.ElementAt(i), own);
        AddUnique(edges, listed, own);
    }
}

void KeepLoopsWithinEdges(dnpslLoopList& loops, const dnpslEdgeList& edges) {
    const std::unordered_set<const IEdge*> listed = dnpslMembersOf(edges);
    dnpslKeepWhere(loops, [&](ILoop2* loop) {
        dnpslEdgeList own;
        EdgesOfLoop(loop, own);
        // A loop whose edges cannot be read is dropped too, because the test needs at least one
        // edge to confirm it.
        bool keep = own.GetSize() > 0;
        for (int i = 0; i < own.GetSize() && keep; ++i)
            keep = listed.count(*own.ElementAt(i)) > 0;
        dnReleaseReferences(own);
        return keep;
    });
}

void KeepFacesWithinLoops(dnpslFaceList& faces, const dnpslLoopList& loops) {
    const std::unordered_set<ILoop2*> listed(loops.ElementAt(0), loops.ElementAt(0) + loops.GetSize());
    dnpslKeepWhere(faces, [&](IFace2* face) {
        dnpslLoopList own;
        LoopsOfFace(face, own);
        // All loops of the face count: a face with a hole goes when only its outer loop is left.
        bool keep = own.GetSize() > 0;
        for (int i = 0; i < own.GetSize() && keep; ++i)
            keep = listed.count(*own.ElementAt(i)) > 0;
        dnReleaseReferences(own);
        return keep;
    });
}

void KeepFeaturesWithinFaces(dnpslFeatureList& features, const dnpslFaceList& faces) {
    const std::unordered_set<IFace2*> listed(faces.ElementAt(0), faces.ElementAt(0) + faces.GetSize());
    dnpslKeepWhere(features, [&](IFeature* feature) {
        dnpslFaceList own;
        int count = 0;
        FacesOfFeature(feature, own, count);
        // Faces that cannot be determined do not count against the feature. `own` is still empty
        // in this case, so there is nothing to release.
        if (count == -1)
            return true;
        bool keep = own.GetSize() > 0;
        // The first face that is not listed decides: a feature with six faces, five of them
        // listed, is dropped.
        for (int i = 0; i < own.GetSize() && keep; ++i)
            keep = listed.count(*own.ElementAt(i)) > 0;
        dnReleaseReferences(own);
        return keep;
    });
}

// Asks for the feature's own face count and not for FacesOfFeature, so a library feature is judged
// without its members. A failed count keeps the feature.
void DropFeaturesWithoutFaces(dnpslFeatureList& features) {
    dnpslKeepWhere(features, [](IFeature* feature) {
        LONG count = 0;
        return FAILED(feature->GetFaceCount(&count)) || count > 0;
    });
}

/// The loops of the faces and, when asked, the edges of those loops (one reference each).
static void LoopsAndEdgesOf(const dnpslFaceList& faces, dnpslLoopList& loops, dnpslEdgeList* edges) {
    // The edges are read from the whole `loops` list, so it has to be empty at the start if only
    // the edges of these faces are wanted.
    LoopsOfFaces(loops, faces);
    if (edges)
        EdgesOfLoops(*edges, loops);
}

// The pointer is looked up first, then the edges are compared, so a loop that the host returned
// under another pointer is still recognised. The second test calls the host for each entry of the
// set, which makes loops that are not found the slowest.
static void KeepLoopsIn(dnpslLoopList& loops, const dnpslLoopList& set) {
    const std::unordered_set<const ILoop2*> listed = dnpslMembersOf(set);
    dnpslKeepWhere(loops, [&](ILoop2* loop) {
        if (listed.count(loop) > 0)
            return true;
        for (int i = 0; i < set.GetSize(); ++i)
            if (SameLoopByEdges(loop, *set.ElementAt(i)))
                return true;
        return false;
    });
}

void KeepLoopsOfFaces(dnpslLoopList& loops, const dnpslFaceList& passing) {
    dnpslLoopList set;
    LoopsAndEdgesOf(passing, set, nullptr);
    KeepLoopsIn(loops, set);
    dnReleaseReferences(set);
}

// `loops` is only the way to the edges, but its entries own references and have to be released
// like those of `set`.
void KeepEdgesOfFaces(dnpslEdgeList& edges, const dnpslFaceList& passing) {
    dnpslLoopList loops;
    dnpslEdgeList set;
    LoopsAndEdgesOf(passing, loops, &set);
    dnpslKeepOnly(edges, set);
    dnReleaseReferences(set);
    dnReleaseReferences(loops);
}

void KeepFacesOfFeatures(dnpslFaceList& faces, const dnpslFeatureList& passing) {
    dnpslFaceList set;
    FacesOfFeatures(set, passing);
    dnpslKeepOnly(faces, set);
    dnReleaseReferences(set);
}

void KeepLoopsOfFeatures(dnpslLoopList& loops, const dnpslFeatureList& passing) {
    dnpslFaceList faces;
    dnpslLoopList set;
    FacesOfFeatures(faces, passing);
    LoopsAndEdgesOf(faces, set, nullptr);
    KeepLoopsIn(loops, set);
    dnReleaseReferences(set);
    dnReleaseReferences(faces);
}

// The way leads through faces and loops, so three temporary lists have to be released, and only
// after `edges` has been narrowed against the set.
void KeepEdgesOfFeatures(dnpslEdgeList& edges, const dnpslFeatureList& passing) {
    dnpslFaceList faces;
    dnpslLoopList loops;
    dnpslEdgeList set;
    FacesOfFeatures(faces, passing);
    LoopsAndEdgesOf(faces, loops, &set);
    dnpslKeepOnly(edges, set);
    dnReleaseReferences(set);
    dnReleaseReferences(loops);
    dnReleaseReferences(faces);
}

// Equal counts make a one-way test enough: if both loops have four different edges and each edge
// of a is in b, none is left over in b. With three shared edges out of four the answer is 0.
int SameLoopByEdges(ILoop2* a, ILoop2* b) {
    if (!a || !b)
        return 0;
    LONG countA = -1, countB = -1;
    if (FAILED(a->GetEdgeCount(&countA)) || FAILED(b->GetEdgeCount(&countB)))
        return 0;
    // Loops without edges are never the same, not even when both have none.
    if (countA == -1 || countB == -1 || countA != countB || countA < 1)
        return 0;
    dnpslEdgeList edgesA, edgesB;
    EdgesOfLoop(a, edgesA);
    EdgesOfLoop(b, edgesB);
    // The enumeration can fail although the count was read; an empty edgesA must not pass as a
    // match.
    bool all = edgesA.GetSize() > 0;
    for (int i = 0; i < edgesA.GetSize() && all; ++i)
        all = dnpslContains(edgesB, *edgesA.ElementAt(i));
    dnReleaseReferences(edgesA);
    dnReleaseReferences(edgesB);
    return all ? 1 : 0;
}

// Packs the first three values, given as shares of 1, with red in the lowest byte: 1.0, 128/255
// and 0 give 255 + 128 * 256 = 33023. Further values are not read.
int ColorFromMaterialValues(const double* values) {
    int components[3] = {};
    for (int i = 0; i < 3; ++i) {
        char text[64];
        // Printing two decimals removes tiny floating-point errors before the fraction is cut off:
        // 127.9999 becomes "128.00" and gives 128, not 127. It does not round to the nearest
        // number, as 127.5 still gives 127.
        std::snprintf(text, sizeof text, "%.2f", values[i] * 255.0);
        // The mask keeps one byte, so a component cannot spill into the next one; 256 would become
        // 0.
        components[i] = static_cast<int>(std::atof(text)) & 0xFF;
    }
    return components[0] + components[1] * 256 + components[2] * 65536;
}

// The result 0 stands both for an edge without coedges and for one that is null or cannot be
// enumerated.
int CountCoEdges(IEdge* edge) {
    kv::ComPtr<IEnumCoEdges> coedges;
    if (!edge || FAILED(edge->EnumCoEdges(coedges.GetAddressOf())) || !coedges)
        return 0;
    coedges->Reset();
    int count = 0;
    kv::ComPtr<ICoEdge> coedge;
    ULONG fetched = 0;
    while (coedges->Next(1, &coedge, &fetched) == S_OK && fetched == 1 && coedge)
        ++count;
    return count;
}

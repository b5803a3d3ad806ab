/*
 * Collects the features of one part into records, then indexes, paints, restores and selects them
 * in the host. CollectFeatures makes a pass over the top-level features for each row of kRows, one
 * for the bends below certain parents, and one for known types that no row covers. The order
 * matters: the bend pass looks up its parents in m_all, and the last pass leaves out the types the
 * rows have noted in m_collectedTypes. Painting works on the same records and takes the
 * appearances to restore from m_saved. The view class at the end passes view changes on to the
 * current comparison.
 */
#include "tools/featurecompare/dnfdfKvDoc.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

#include "comparebase/dnHostText.h"
#include "comparebase/dnfdfDefs.h"
#include "featurewrappers/modFeatureRecords.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modKvUnsupported.h"
#include "framework/app/dnResLoader.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IModelView.h"
#include "host/api/ISelectionManager.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"

// Attach moves the made array into the returned holder, which frees it; a plain assignment would
// copy the array and leave the first one to be freed by hand.
_variant_t HeldDoubleArray(const double* values, int count) {
    VARIANT made = MakeDoubleArray(values, count);
    _variant_t held;
    held.Attach(made);
    return held;
}

namespace {

constexpr dnfdfCollectRow kRows[] = {
    {L"SketchHole", dnfdfHole, 355},
    {L"Fillet", dnfdfFillet, 356},
    {L"HoleWzd", dnfdfWzdHole, 358},
    {L"VarFillet", dnfdfVariableFillet, 357},
    {L"Chamfer", dnfdfChamfer, 359},
    {L"Extrusion", dnfdfExtrude, 361},
    {L"ExtruThin", dnfdfExtrudeThin, 508},
    {L"Boss", dnfdfBossExtrude, 362},
    {L"Cut", dnfdfCutExtrude, 364},
    {L"BossThin", dnfdfBossThin, 363},
    {L"CutThin", dnfdfCutThin, 385},
    {L"Revolution", dnfdfBossRevolve, 368},
    {L"RevolutionThin", dnfdfBossRevolveThin, 369},
    {L"RevCut", dnfdfCutRevolve, 366},
    {L"RevCutThin", dnfdfCutRevolveThin, 367},
    {L"Draft", dnfdfDraft, 360},
    {L"Dome", dnfdfDome, 371},
    {L"Rib", dnfdfRib, 370},
    {L"MirrorPattern", dnfdfMirrorPattern, 406},
    {L"CirPattern", dnfdfCircularPattern, 407},
    {L"LPattern", dnfdfLinearPattern, 423},
    {L"CurvePattern", dnfdfCurveDrivenPattern, 750},
    {L"MirrorSolid", dnfdfMirrorSolid, 424},
    {L"SketchPattern", dnfdfSketchPattern, 426},
    {L"TablePattern", dnfdfTablePattern, 425},
    {L"BaseBody", dnfdfBaseBody, 439},
    {L"Imported", dnfdfImported, 439},
    {L"Stock", dnfdfStock, 440},
    {L"MirrorStock", dnfdfMirrorStock, 441},
    {L"Scale", dnfdfScale, 519},
    {L"Shell", dnfdfShell, 372},
    {L"Sweep", dnfdfSweep, 374},
    {L"SweepCut", dnfdfCutSweep, 374},
    {L"Blend", dnfdfLoft, 375},
    {L"BlendCut", dnfdfCutLoft, 375},
    {L"SM3dBend", dnfdfSketchedBend, 1045},
    {L"CornerFeat", dnfdfClosedCorner, 1042},
    {L"BreakCornerFeat", dnfdfBreakCorner, 1041},
    {L"Fold", dnfdfFold, 1043},
    {L"UnFold", dnfdfUnFold, 1044},
    {L"SheetMetal", dnfdfSheetMetal, 1040},
    {L"FlatPattern", dnfdfFlatPattern, 1046},
    {L"SMBaseFlange", dnfdfBaseFlange, 762},
    {L"SMMiteredFlange", dnfdfMiterFlange, 768},
    {L"EdgeFlange", dnfdfEdgeFlange, 798},
    {L"Hem", dnfdfHem, 806},
    {L"Rip", dnfdfRip, 809},
    {L"Jog", dnfdfJog, 819},
    {L"ProcessBends", dnfdfProcessBend, 939},
    {L"FlattenBends", dnfdfFlattenBend, 940},
    {L"LoftedBend", dnfdfLoftedBend, 1078},
};

/// Compare-relevant host types; searched only as a whole for a type name as a substring.
constexpr const wchar_t* kKnownTypes =
    L"kvTnChamfer,kvTnFillet,kvTnCavity,kvTnDraft,kvTnMirrorSolid,kvTnCirPattern,kvTnLPattern,"
    L"kvTnMirrorPattern,kvTnShell,kvTnBlend,kvTnBlendCut,kvTnExtrusion,kvTnBoss,kvTnCut,kvTnRefCurve,"
    L"kvTnRevolution,kvTnRevCut,kvTnSweep,kvTnSweepCut,kvTnStock,kvTnSurfCut,kvTnThicken,kvTnThickenCut,"
    L"kvTnVarFillet,kvTnSketchHole,kvTnHoleWzd,kvTnImported,kvTnBaseBody,kvTnDerivedLPattern,"
    L"kvTnCosmeticThread,Scale,PLine,Join, MoveCopyBody, DeleteBody, Emboss, CombineBodies, Split, Deform, "
    L"Shape, Bending";

/// Parents whose sub-features may be bends.
constexpr const wchar_t* kBendParents[] = {L"ProcessBends",    L"FlattenBends", L"SMBaseFlange",
                                           L"SM3dBend",        L"Jog",          L"Hem",
                                           L"SMMiteredFlange", L"FlatPattern"};

CString TypeNameOf(IFeature* feature) {
    BSTR type = nullptr;
    feature->GetTypeName(&type);
    return TakeBstr(type);
}

CString NameOf(IFeature* feature) {
    BSTR name = nullptr;
    feature->get_Name(&name);
    return TakeBstr(name);
}

/// Calls `visit` with each top-level feature of `doc` in tree order.
template <typename Visit> void VisitTopFeatures(const CKvPartDoc& doc, Visit visit) {
    // Attach takes over the reference GetFirstFeature returns, without adding one.
    kv::ComPtr<IFeature> feature;
    feature.Attach(doc.GetFirstFeature());
    while (feature) {
        visit(feature.Get());
        // A fresh pointer each round keeps the current feature held until its successor has been
        // fetched. `visit` gets a borrowed pointer and must take its own reference to keep the
        // feature longer.
        kv::ComPtr<IFeature> next;
        feature->GetNextFeature(next.GetAddressOf());
        feature = next;
    }
}

/// Calls `visit` with each sub-feature of `feature`.
template <typename Visit> void WalkSubFeatures(IFeature* feature, Visit visit) {
    kv::ComPtr<IFeature> sub;
    feature->GetFirstSubFeature(sub.GetAddressOf());
    while (sub) {
        visit(sub.Get());
        kv::ComPtr<IFeature> next;
        sub->GetNextSubFeature(next.GetAddressOf());
        sub = next;
    }
}

CString LoadText(unsigned id) {
    dnResLoader resources;
    CString text;
    text.LoadString(id);
    // A text of 600 characters comes back as its first 511; one of 511 or fewer is unchanged.
    if (text.GetLength() > 511)
        text = text.Left(511);
    return text;
}

// `values` is written only when the host returns an array of exactly the expected size. Otherwise
// it keeps what the caller put there, which PaintFeature uses as its fallback.
bool ReadAppearance(IFeature* feature, dnAppearance& values) {
    const _variant_t configuration;
    _variant_t array;
    bool read = false;
    if (SUCCEEDED(feature->GetMaterialPropertyValues(configuration, array.GetAddress()))) {
        const std::vector<double> got = TakeDoubleArray(array, values.size());
        if (got.size() == values.size()) {
            std::copy(got.begin(), got.end(), values.begin());
            read = true;
        }
    }
    return read;
}

void ApplyToFace(IFace2* face, const dnAppearance& values) {
    VARIANT_BOOL done = 0;
    face->RemoveMaterialProperty(&done);
    const _variant_t array = HeldDoubleArray(values.data(), int(values.size()));
    face->SetMaterialPropertyValues(array, &done);
}

// With null `values` the feature's own appearance is only removed; this is how a feature that had
// none saved is restored.
void ApplyToFeature(IFeature* feature, const dnAppearance* values) {
    const _variant_t configuration;
    VARIANT_BOOL done = 0;
    feature->RemoveMaterialProperty(configuration, &done);
    if (!values)
        return;
    const _variant_t array = HeldDoubleArray(values->data(), int(values->size()));
    feature->SetMaterialPropertyValues(array, configuration, &done);
}

} // namespace

// `count` may be null. The table is static, so the pointer stays valid and must not be freed.
const dnfdfCollectRow* GetCollectRows(int* count) {
    if (count)
        *count = static_cast<int>(std::size(kRows));
    return kRows;
}

dnfdfKvDoc::dnfdfKvDoc(IModelDoc* doc) : dnfdfDoc(doc) {
    IModelDoc2* host = GetModelDoc2();
    // Without a host model m_knownTypes is not filled either, so FindUnsupportedFeatures has no
    // types to look for.
    if (!host)
        return;
    kv::ComPtr<IModelView> view;
    // When a view already exists, the reference stays with `view`, which releases it at the end of
    // the constructor.
    if (SUCCEEDED(host->GetActiveView(view.GetAddressOf())) && view && GetViewCount() == 0)
        AddView(view.Detach()); // takes over the reference either way
    kv::ComPtr<ISelectionManager> selection;
    if (SUCCEEDED(host->GetSelectionManager(selection.GetAddressOf())) && selection &&
        SUCCEEDED(selection->CreateSelectData(m_selectData.GetAddressOf())) && m_selectData) {
        m_selectData->put_Text(dnHostText(L"Entity"));
        m_selectData->SetOption(10, 2);
        m_selectData->SetOption(12, 1);
    }
    m_knownTypes = kKnownTypes;
}

dnfdfKvDoc::~dnfdfKvDoc() = default;

// Supplies this file's view class, whose OnViewEvent7 carries view changes to the comparison.
CKvGraphicsView* dnfdfKvDoc::CreateView() {
    return new dnfdfKvGraphicsView();
}

bool dnfdfKvDoc::CollectFeatures() {
    for (int row = 0; row < int(std::size(kRows)); ++row) {
        dnFeatureList list;
        iCollectType(row, list);
    }
    CollectBendFeatures();
    CollectUnsupportedFeatures();
    return true;
}

// Returns 1 when the progress report asks to stop, before anything of the row is read, and 0
// otherwise.
int dnfdfKvDoc::iCollectType(int row, dnFeatureList& list) {
    if (!dnfdfDiffSet::ReportProgress(2, LoadText(kRows[row].progressText)))
        return 1;
    if (iReadFeaturesOfType(row, list) == 0)
        m_all.AddAll(list);
    return 0;
}

// A feature is taken only when its host type name equals the row's and the record made from it
// reports the row's type as well. Any other record is freed on the spot by its unique_ptr.
int dnfdfKvDoc::iReadFeaturesOfType(int row, dnFeatureList& list) {
    const dnfdfCollectRow& kind = kRows[row];
    VisitTopFeatures(*this, [&](IFeature* feature) {
        if (TypeNameOf(feature) != kind.hostType)
            return;
        std::unique_ptr<modFeature> record(CreateFeatureRecord(feature, GetModelDoc()));
        if (!record || record->GetFeatType() != kind.type)
            return;
        list.Add(record.release());
    });
    // Noted even when the part has no such feature: it marks the type as handled by a row, not as
    // found.
    AddCollectedType(kind.hostType);
    return 0;
}

bool dnfdfKvDoc::CollectBendFeatures() {
    if (!dnfdfDiffSet::ReportProgress(2, LoadText(kFdfIdsBends)))
        return false;
    VisitTopFeatures(*this, [&](IFeature* feature) {
        const CString type = TypeNameOf(feature);
        if (std::none_of(std::begin(kBendParents), std::end(kBendParents),
                         [&type](const wchar_t* parent) { return type == parent; }))
            return;
        const CString parentName = NameOf(feature);
        // Bends are sub-features, which the walk over top-level features never reaches, hence this
        // second walk below each parent.
        WalkSubFeatures(feature, [&](IFeature* sub) {
            const CString subType = TypeNameOf(sub);
            if (subType != L"OneBend" && subType != L"SketchBend" && subType != L"UiBend")
                return;
            // The parent record is the first in m_all with the same name, ignoring case. It stays
            // null when no row collected the parent, and the bend's record is then made without
            // one.
            modFeature* parent = nullptr;
            for (int i = 0; i < m_all.GetSize() && !parent; ++i)
                if (dnAt(m_all, i)->GetName().CompareNoCase(parentName) == 0)
                    parent = dnAt(m_all, i);
            if (modFeature* record = CreateFeatureRecord(sub, GetModelDoc(), parent))
                m_all.Add(record);
        });
    });
    return true;
}

bool dnfdfKvDoc::CollectUnsupportedFeatures() {
    dnFeatureList list;
    FindUnsupportedFeatures(list);
    // Both lists point to the same records, so each record must be freed through one of them only.
    m_notCompared.AddAll(list);
    m_all.AddAll(list);
    return true;
}

int dnfdfKvDoc::FindUnsupportedFeatures(dnFeatureList& list) {
    VisitTopFeatures(*this, [&](IFeature* feature) {
        const CString type = TypeNameOf(feature);
        // The known types are searched for a substring, so the host's "Thicken" is found inside
        // "kvTnThicken", and as no row covers it, it is listed. "Cut" is found too, but its row
        // has collected it. An empty name is dropped first because a search for it would succeed
        // in any text.
        if (type.IsEmpty() || m_knownTypes.Find(type) < 0 || IsCollectedType(type))
            return;
        auto record = std::make_unique<modUnsupportedFeat>(feature, GetModelDoc());
        record->featureName = NameOf(feature);
        list.Add(record.release());
    });
    return 0;
}

// Compares whole names between commas, unlike the substring search in the known types, so a
// collected "CutThin" does not make "Cut" count as collected. With ",SketchHole,Fillet" the first
// comma is at 0 and gives an empty piece, which is skipped; the next pieces are 1 to 10,
// "SketchHole", and 12 to 17, "Fillet". The start then becomes 19, past the length of 18, and the
// loop ends.
bool dnfdfKvDoc::IsCollectedType(const CString& typeName) const {
    int start = 0;
    while (start <= m_collectedTypes.GetLength()) {
        int comma = m_collectedTypes.Find(L',', start);
        if (comma < 0)
            comma = m_collectedTypes.GetLength();
        if (comma > start && m_collectedTypes.Mid(start, comma - start) == typeName)
            return true;
        start = comma + 1;
    }
    return false;
}

void dnfdfKvDoc::AddCollectedType(const CString& typeName) {
    m_collectedTypes += L",";
    m_collectedTypes += typeName;
}

// Gives each record the positions of its own faces in the part's body face list. Faces found at 4
// and 7 and a third that is not in the list give the indexes 4, 7, -1 and a count of 3.
void dnfdfKvDoc::IndexFeatureFaces() {
    DNFpArray<IFace2*> bodyFaces;
    GetBodyFaceList(bodyFaces);
    for (int i = 0; i < m_all.GetSize(); ++i) {
        modKvFeature* wrapper = dnAt(m_all, i)->GetParams();
        if (!wrapper)
            continue;
        // Frees the result of an earlier run, so the method can be repeated; entityIndexes must
        // therefore be null or come from new[].
        delete[] wrapper->entityIndexes;
        wrapper->entityIndexes = nullptr;
        wrapper->entityCount = -1;
        const std::vector<kv::ComPtr<IFace2>> faces = dnOwnFaces(wrapper);
        const int count = int(faces.size());
        wrapper->entityCount = count;
        // A null first face counts as having no faces: the count becomes 0 and no index array is
        // made.
        if (count > 0 && !faces[0])
            wrapper->entityCount = 0;
        else if (count > 0) {
            wrapper->entityIndexes = new int[count];
            for (int f = 0; f < count; ++f) {
                wrapper->entityIndexes[f] = -1;
                for (int k = 0; k < bodyFaces.GetSize(); ++k)
                    if (dnAt(bodyFaces, k) == faces[f]) {
                        wrapper->entityIndexes[f] = k;
                        break;
                    }
            }
        }
    }
}

int dnfdfKvDoc::ColourFeatures(COLORREF colour, const dnFeatureList& records, bool set) {
    // One redraw for the lot: each costs the whole part, and a list holds a good part of its
    // features.
    bool painted = false;
    // PaintFeature stands left of the `||` on purpose: the other way round, painting would stop
    // after the first record that succeeded.
    for (int i = 0; i < records.GetSize(); ++i)
        painted = PaintFeature(colour, dnAt(records, i), set) || painted;
    if (IModelDoc2* host = GetModelDoc2(); painted && host)
        host->RefreshGraphics();
    return 0;
}

int dnfdfKvDoc::ColourFeature(COLORREF colour, modFeature* record, bool set) {
    // Painting comes first in the condition, so it happens with or without a host model; only the
    // refresh depends on both.
    if (IModelDoc2* host = GetModelDoc2(); PaintFeature(colour, record, set) && host)
        host->RefreshGraphics();
    return 0;
}

// With `set` it gives the feature `colour`, without it the saved appearance comes back. The result
// is false when the record has nothing to paint, which lets the callers skip the refresh.
bool dnfdfKvDoc::PaintFeature(COLORREF colour, modFeature* record, bool set) {
    if (!record || !record->hostFeature || !record->GetParams())
        return false;
    const std::vector<kv::ComPtr<IFace2>> faces = dnOwnFaces(record->GetParams());
    // The part's appearance is the starting point, and the feature's own replaces it when it can
    // be read.
    dnAppearance values = m_saved.part;
    ReadAppearance(record->hostFeature, values);
    if (set) {
        // Only the first three values change, scaled from 0-255 to 0-1, and the rest of the
        // appearance is kept. RGB(255, 128, 0) becomes 1.0, about 0.502 and 0.0.
        values[0] = GetRValue(colour) / 255.0;
        values[1] = GetGValue(colour) / 255.0;
        values[2] = GetBValue(colour) / 255.0;
    }
    for (const kv::ComPtr<IFace2>& face : faces) {
        auto saved = m_saved.faces.find(face);
        // Only faces with a saved appearance are touched, so each face painted here has one to go
        // back to.
        if (face && saved != m_saved.faces.end())
            ApplyToFace(face, set ? values : saved->second);
    }
    if (set) {
        ApplyToFeature(record->hostFeature, &values);
    } else {
        auto saved = m_saved.features.find(record->hostFeature);
        // A feature without a saved entry gets null, which removes the colour painted on it.
        ApplyToFeature(record->hostFeature, saved != m_saved.features.end() ? &saved->second : nullptr);
    }

    const int type = record->GetFeatType();
    if (type >= 46 && type <= 62) {
        // The bends are gathered before any is painted, so painting does not change features in
        // the middle of the walk. The ComPtr holds each one after the walk has let go of it.
        std::vector<kv::ComPtr<IFeature>> bends;
        for (const wchar_t* kind : {L"OneBend", L"SketchBend"})
            WalkSubFeatures(record->hostFeature, [&](IFeature* sub) {
                if (TypeNameOf(sub) == kind)
                    bends.emplace_back(sub);
            });
        for (const kv::ComPtr<IFeature>& bend : bends)
            for (int i = 0; i < m_all.GetSize(); ++i)
                if (dnAt(m_all, i)->hostFeature == bend.Get()) {
                    PaintFeature(colour, dnAt(m_all, i), set);
                    break;
                }
    }
    return true;
}

int dnfdfKvDoc::SelectFeatures(const dnFeatureList& records, int flag) {
    for (int i = 0; i < records.GetSize(); ++i)
        SelectFeature(dnAt(records, i), flag);
    return 0;
}

int dnfdfKvDoc::SelectFeature(modFeature* record, int flag) {
    IModelDoc2* host = GetModelDoc2();
    if (!host || !record)
        return 0;
    // The host looks the feature up by name and kind, not by the record's pointer. The strings are
    // held in locals so that they outlive the call.
    const _bstr_t name = dnHostText(record->GetName());
    const _bstr_t type = dnHostText(L"BODYFEATURE");
    VARIANT_BOOL selected = 0;
    // A `flag` of 1 is passed on as 1 and any other value as 0.
    host->SelectByID(name, type, 0.0, 0.0, 0.0, flag == 1 ? 1 : 0, 0, nullptr, 0, &selected);
    host->RedrawDocument();
    return 0;
}

void dnfdfKvGraphicsView::OnViewEvent7(const double transform[13]) {
    // The base class handles the event first, so the views are synchronised only after it has
    // processed the new transform.
    CKvGraphicsView::OnViewEvent7(transform);
    dnfdfDiffSet* set = g_pFDFApp ? g_pFDFApp->GetCurrentDiffSet() : nullptr;
    if (!set)
        return;
    CKvModelDoc* owner = GetDocument();
    // Views of documents outside the current comparison move on their own. The null test keeps a
    // view without a document from matching a comparison side that is null.
    if (owner && (owner == set->GetDocument1() || owner == set->GetDocument2()))
        set->SyncroniseViews(this);
}

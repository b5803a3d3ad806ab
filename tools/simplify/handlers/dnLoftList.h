// The handlers of lofts (host types "Blend", "BlendThin", "BlendCut", "BlendCutThin") and sweeps
// ("Sweep", "SweepThin", "SweepCut", "SweepCutThin"): criteria on the tangencies, orientation,
// options and the wall, new values with the wall recomputed for each feature so that its sides
// stay consistent.
#pragma once

#include "featurewrappers/modKvLoft.h"
#include "featurewrappers/modKvSweep.h"
#include "tools/simplify/criteria/kvUIFindProfiles.h"
#include "tools/simplify/criteria/kvUIModifyProfiles.h"
#include "tools/simplify/handlers/dnFeatureList.h"

#include <memory>

/// What the loft and the sweep handlers share: one find and one replace record of the handler's
/// kind, the two dialogs, the search of the solid or the thin host type, and the replace that
/// fits the new wall to each feature.
template <class Traits> class dnProfileFeatureList : public dnFeatureList {
public:
    using Params = typename Traits::Params;
    using FindDialogType = typename Traits::FindDialog;
    using ModifyDialogType = typename Traits::ModifyDialog;

    ~dnProfileFeatureList() override;

    int EditFindCriteria() override;
    void ResetCriteria() override;
    void ReplaceSelected() override { ReplaceFeatures(false); }
    void ReplaceAll() override { ReplaceFeatures(true); }
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override;
    int Find(bool includeSuppressed, bool includeUnsuppressed) override;

    FindDialogType& FindDialog() { return *m_findDialog; }
    ModifyDialogType& ReplaceDialog() { return *m_replaceDialog; }
    modFeature* FindRecord() const { return m_findRecord.get(); }
    modFeature* ReplaceRecord() const { return m_replaceRecord.get(); }
    /// Criteria that find every feature of the handler's kind that is not thin.
    virtual void ClearCriteria(modFeature* record) const = 0;
    /// The find record from the find dialog (what its OK does).
    virtual void FindRecordFromDialog() = 0;
    /// The wall a feature gets from the new values: a new total shared in the feature's own
    /// proportion, a new wall type from the feature's own total.
    static void AdjustThinReplaceValues(modFeature* values, modFeature* feature);

protected:
    /// `kind` 1 boss, 2 cut.
    explicit dnProfileFeatureList(int kind);
    std::unique_ptr<modFeature> NewRecord() const;
    const wchar_t* TypeName(bool thin) const { return Traits::kTypeNames[m_kind == 1 ? 0 : 1][thin ? 1 : 0]; }
    void ReplaceFeatures(bool all);

    int m_kind;
    std::unique_ptr<modFeature> m_findRecord;
    std::unique_ptr<modFeature> m_replaceRecord;
    std::unique_ptr<FindDialogType> m_findDialog;
    std::unique_ptr<ModifyDialogType> m_replaceDialog;
};

struct dnLoftTraits {
    using Params = modKvLoft;
    using Boss = modLoft;
    using Cut = modCutLoft;
    using FindDialog = kvUIFindLoft;
    using ModifyDialog = kvUIModifyLoft;
    static constexpr const wchar_t* kTypeNames[2][2] = {{L"Blend", L"BlendThin"},
                                                        {L"BlendCut", L"BlendCutThin"}};
};

struct dnSweepTraits {
    using Params = modKvSweep;
    using Boss = modSweep;
    using Cut = modCutSweep;
    using FindDialog = kvUIFindSweep;
    using ModifyDialog = kvUIModifySweep;
    static constexpr const wchar_t* kTypeNames[2][2] = {{L"Sweep", L"SweepThin"},
                                                        {L"SweepCut", L"SweepCutThin"}};
};

extern template class dnProfileFeatureList<dnLoftTraits>;
extern template class dnProfileFeatureList<dnSweepTraits>;

class dnLoftList : public dnProfileFeatureList<dnLoftTraits> {
public:
    int EditReplaceValues() override;
    int CriteriaFromSelection(IFeature* feature) override;
    void GetColumnTitles() override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnLoftList"); }

    void ClearCriteria(modFeature* record) const override;
    void FindRecordFromDialog() override;
    /// The replace record from the modify dialog (what its OK does).
    void ReplaceRecordFromDialog();

protected:
    explicit dnLoftList(int kind) : dnProfileFeatureList(kind) {
        ClearCriteria(m_findRecord.get());
        ClearCriteria(m_replaceRecord.get());
    }
};

class dnBossLoftList : public dnLoftList {
public:
    dnBossLoftList() : dnLoftList(1) {}
    CString GetClassNameText() const override { return CString(L"dnBossLoftList"); }
};

class dnCutLoftList : public dnLoftList {
public:
    dnCutLoftList() : dnLoftList(2) {}
    CString GetClassNameText() const override { return CString(L"dnCutLoftList"); }
};

/// The loft parameter object of a record (null for another kind).
modKvLoft* LoftParams(modFeature* record);

class dnSweepList : public dnProfileFeatureList<dnSweepTraits> {
public:
    int EditReplaceValues() override;
    int CriteriaFromSelection(IFeature* feature) override;
    void GetColumnTitles() override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnSweepList"); }

    void ClearCriteria(modFeature* record) const override;
    void FindRecordFromDialog() override;
    /// The replace record from the modify dialog (what its OK does).
    void ReplaceRecordFromDialog();

protected:
    explicit dnSweepList(int kind) : dnProfileFeatureList(kind) {
        ClearCriteria(m_findRecord.get());
        ClearCriteria(m_replaceRecord.get());
    }
};

class dnBossSweepList : public dnSweepList {
public:
    dnBossSweepList() : dnSweepList(1) {}
    CString GetClassNameText() const override { return CString(L"dnBossSweepList"); }
};

class dnCutSweepList : public dnSweepList {
public:
    dnCutSweepList() : dnSweepList(2) {}
    CString GetClassNameText() const override { return CString(L"dnCutSweepList"); }
};

/// The sweep parameter object of a record (null for another kind).
modKvSweep* SweepParams(modFeature* record);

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

class dnLoftList : public dnFeatureList {
public:
    ~dnLoftList() override;

    int EditReplaceValues() override;
    int EditFindCriteria() override;
    int CriteriaFromSelection(IFeature* feature) override;
    void ResetCriteria() override;
    void ReplaceSelected() override { ReplaceFeatures(false); }
    void ReplaceAll() override { ReplaceFeatures(true); }
    void GetColumnTitles() override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override;
    int Find(bool includeSuppressed, bool includeUnsuppressed) override;
    CString GetClassNameText() const override { return CString(L"dnLoftList"); }

    kvUIFindLoft& FindDialog() { return *m_findDialog; }
    kvUIModifyLoft& ReplaceDialog() { return *m_replaceDialog; }
    modFeature* FindRecord() const { return m_findRecord; }
    modFeature* ReplaceRecord() const { return m_replaceRecord; }
    /// Criteria that find every loft of the handler's kind that is not thin.
    void ClearLoftCriteria(modFeature* record) const;
    /// The find record from the find dialog (what its OK does).
    void FindRecordFromDialog();
    /// The replace record from the modify dialog (what its OK does).
    void ReplaceRecordFromDialog();
    /// The wall one loft gets from the new values: a new total shared in the loft's own
    /// proportion, a new wall type from the loft's own total.
    static void AdjustThinReplaceValues(modFeature* values, modFeature* loft);

protected:
    /// `kind` 1 boss, 2 cut.
    explicit dnLoftList(int kind);

private:
    modFeature* NewRecord() const;
    const wchar_t* TypeName(bool thin) const;
    void ReplaceFeatures(bool all);

    int m_kind;
    modFeature* m_findRecord;
    modFeature* m_replaceRecord;
    kvUIFindLoft* m_findDialog;
    kvUIModifyLoft* m_replaceDialog;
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

class dnSweepList : public dnFeatureList {
public:
    ~dnSweepList() override;

    int EditReplaceValues() override;
    int EditFindCriteria() override;
    int CriteriaFromSelection(IFeature* feature) override;
    void ResetCriteria() override;
    void ReplaceSelected() override { ReplaceFeatures(false); }
    void ReplaceAll() override { ReplaceFeatures(true); }
    void GetColumnTitles() override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override;
    int Find(bool includeSuppressed, bool includeUnsuppressed) override;
    CString GetClassNameText() const override { return CString(L"dnSweepList"); }

    kvUIFindSweep& FindDialog() { return *m_findDialog; }
    kvUIModifySweep& ReplaceDialog() { return *m_replaceDialog; }
    modFeature* FindRecord() const { return m_findRecord; }
    /// Criteria that find every sweep of the handler's kind that is not thin.
    void ClearSweepCriteria(modFeature* record) const;
    void FindRecordFromDialog();
    void ReplaceRecordFromDialog();
    /// As for lofts, on a sweep's wall.
    static void AdjustThinReplaceValues(modFeature* values, modFeature* sweep);

protected:
    /// `kind` 1 boss, 2 cut.
    explicit dnSweepList(int kind);

private:
    modFeature* NewRecord() const;
    const wchar_t* TypeName(bool thin) const;
    void ReplaceFeatures(bool all);

    int m_kind;
    modFeature* m_findRecord;
    modFeature* m_replaceRecord;
    kvUIFindSweep* m_findDialog;
    kvUIModifySweep* m_replaceDialog;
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

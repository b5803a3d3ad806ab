// The handlers of revolved bosses (host types "Revolution", "RevolutionThin") and revolved cuts
// ("RevCut", "RevCutThin"): criteria on the type, the angle (either direction of a two-way
// revolve) and the wall thickness, new angles and thicknesses for the directions that met them.
#pragma once

#include "featurewrappers/modKvRevolve.h"
#include "tools/simplify/criteria/kvUIRevolveRib.h"
#include "tools/simplify/handlers/dnFeatureList.h"

#include <memory>

class dnRevolveList : public dnFeatureList {
public:
    ~dnRevolveList() override;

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
    CString GetClassNameText() const override { return CString(L"dnRevolveList"); }

    kvUIRevolve& FindDialog() { return *m_findDialog; }
    kvUIRevolve& ReplaceDialog() { return *m_replaceDialog; }
    /// The find or replace record of the solid (thin false) or thin kind.
    modFeature* FindRecord(bool thin) const { return (thin ? m_thinFind : m_solidFind).get(); }
    modFeature* ReplaceRecord(bool thin) const { return (thin ? m_thinReplace : m_solidReplace).get(); }
    /// The find record from the find dialog (what its OK does).
    void FindRecordFromDialog();
    /// The modify dialog from the selected revolves.
    void PrefillReplaceDialog();
    /// The replace record from the modify dialog (what its OK does).
    void ReplaceRecordFromDialog();
    /// The values one revolve gets: the new angle and thickness on each direction whose angle met
    /// the criterion. A wall on both sides takes the new total in its own proportion.
    std::unique_ptr<modFeature> ValuesFor(modFeature* record) const;

protected:
    /// `kind` 1 boss, 2 cut.
    explicit dnRevolveList(int kind);

private:
    std::unique_ptr<modFeature> NewRecord(bool thin) const;
    const wchar_t* TypeName(bool thin) const;
    void Reset(modFeature* record) const;
    template <class T>
    int Walk(bool filtered, bool includeSuppressed, bool includeUnsuppressed, int filterOn,
             const CString& source, double percent, double reference);
    void ReplaceFeatures(bool all);

    int m_kind;
    std::unique_ptr<modFeature> m_solidFind;
    std::unique_ptr<modFeature> m_solidReplace;
    std::unique_ptr<modFeature> m_thinFind;
    std::unique_ptr<modFeature> m_thinReplace;
    std::unique_ptr<kvUIRevolve> m_findDialog;
    std::unique_ptr<kvUIRevolve> m_replaceDialog;
};

class dnBossRevolveList : public dnRevolveList {
public:
    dnBossRevolveList() : dnRevolveList(1) {}
    CString GetClassNameText() const override { return CString(L"dnBossRevolveList"); }
};

class dnCutRevolveList : public dnRevolveList {
public:
    dnCutRevolveList() : dnRevolveList(2) {}
    CString GetClassNameText() const override { return CString(L"dnCutRevolveList"); }
};

/// The revolve parameter object of a record (null for another kind).
modKvRevolve* RevolveParams(modFeature* record);

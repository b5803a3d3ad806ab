// The handlers of boss and cut extrusions (host types "Boss", "BossThin", "Cut", "CutThin"):
// their criteria and new values, the find walk over the thin or the solid kind, the replace
// loop and the ten row texts.
#pragma once

#include "featurewrappers/modKvExtrude.h"
#include "tools/simplify/criteria/kvUIExtrude.h"
#include "tools/simplify/handlers/dnFeatureList.h"

#include <memory>

class dnExtrudeList : public dnFeatureList {
public:
    ~dnExtrudeList() override;

    int EditReplaceValues() override;
    int EditFindCriteria() override;
    int CriteriaFromSelection(IFeature* feature) override;
    void ResetCriteria() override;
    void ReplaceSelected() override { ReplaceFound(false); }
    void ReplaceAll() override { ReplaceFound(true); }
    void GetColumnTitles() override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override;
    int Find(bool includeSuppressed, bool includeUnsuppressed) override;
    CString GetClassNameText() const override { return CString(L"dnExtrudeList"); }

    /// The chosen find template from the find dialog's values (OK of the find dialog).
    void FindTemplateFromDialog();
    /// The modify dialog from the selected extrusions (depth state, first one's values).
    void PrefillReplaceDialog();
    /// The chosen replace template from the modify dialog's values (OK of the modify dialog).
    void ReplaceTemplateFromDialog();
    void ReplaceFound(bool all);

    /// 1 boss, 2 cut.
    int Kind() const { return m_kind; }
    kvUIExtrude& FindDialog() { return *m_findDialog; }
    kvUIExtrude& ModifyDialog() { return *m_modifyDialog; }
    /// The find or replace template of the solid (thin false) or thin kind.
    modFeature* FindRecord(bool thin) const { return (thin ? m_thinFind : m_solidFind).get(); }
    modFeature* ReplaceRecord(bool thin) const { return (thin ? m_thinReplace : m_solidReplace).get(); }

    /// Sets a find template to match every extrusion whose lengths and angles are not negative.
    static void ClearExtrudeCriteria(modFeature* record);

protected:
    /// `kind` 1 boss, 2 cut.
    explicit dnExtrudeList(int kind);

private:
    std::unique_ptr<modFeature> NewRecord(bool thin) const;
    const wchar_t* TypeName(bool thin) const;
    template <class T>
    int Walk(bool thin, bool includeSuppressed, bool includeUnsuppressed, bool filtered, int filterOn,
             const CString& source, double percent, double reference);

    int m_kind;
    std::unique_ptr<modFeature> m_solidFind;
    std::unique_ptr<modFeature> m_solidReplace;
    std::unique_ptr<modFeature> m_thinFind;
    std::unique_ptr<modFeature> m_thinReplace;
    std::unique_ptr<kvUIExtrude> m_findDialog;
    std::unique_ptr<kvUIExtrude> m_modifyDialog;
};

class dnBossExtrudeList : public dnExtrudeList {
public:
    dnBossExtrudeList() : dnExtrudeList(1) {}
    CString GetClassNameText() const override { return CString(L"dnBossExtrudeList"); }
};

class dnCutExtrudeList : public dnExtrudeList {
public:
    dnCutExtrudeList() : dnExtrudeList(2) {}
    CString GetClassNameText() const override { return CString(L"dnCutExtrudeList"); }
};

/// The extrusion parameter object of a record (null for another kind).
modKvExtrude* ExtrudeParams(modFeature* record);

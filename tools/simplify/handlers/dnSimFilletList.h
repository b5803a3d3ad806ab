// The handler of constant-radius fillets (host type "Fillet").
#pragma once

#include "featurewrappers/modKvFillet.h"
#include "tools/simplify/criteria/kvUIFillets.h"
#include "tools/simplify/handlers/dnCriteriaHandler.h"

class dnSimFilletList : public dnCriteriaHandler<modFillet, kvUISimpleFillet> {
public:
    dnSimFilletList();

    int EditReplaceValues() override;
    int EditFindCriteria() override;
    int CriteriaFromSelection(IFeature* feature) override;
    void ResetCriteria() override;
    void ReplaceSelected() override { ReplaceFeatures(0); }
    void ReplaceAll() override { ReplaceFeatures(1); }
    void GetColumnTitles() override {}
    void GetRowTexts(modFeature* record, int row, int mode) override;
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override;
    int Find(bool includeSuppressed, bool includeUnsuppressed) override;
    CString GetClassNameText() const override { return CString(L"dnSimFilletList"); }

    /// The find template from the find dialog's values (what OK of the find dialog does).
    void FindTemplateFromDialog();
    /// The replace dialog's values from the first selected fillet (several: a blank radius).
    void PrefillReplaceDialog();
    /// The replace template from the replace dialog's values (what OK of the replace dialog does).
    void ReplaceTemplateFromDialog();
    /// Mode 0 the selected fillets, 1 all found ones.
    void ReplaceFeatures(int mode);

private:
    static void Reset(modFillet& record);
};

/// The fillet parameter object of a record (null for another kind).
modKvFillet* FilletParams(modFeature* record);

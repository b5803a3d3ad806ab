// The handler of chamfers (host type "Chamfer"): found by kind, distances, angle and options, and
// changed kind by kind.
#pragma once

#include "featurewrappers/modKvChamfer.h"
#include "tools/simplify/criteria/kvUIChamfer.h"
#include "tools/simplify/handlers/dnCriteriaHandler.h"

class dnChamferList : public dnCriteriaHandler<modChamfer, kvUIChamfer> {
public:
    dnChamferList();

    int EditReplaceValues() override;
    int EditFindCriteria() override;
    int CriteriaFromSelection(IFeature* feature) override;
    void ResetCriteria() override;
    void ReplaceSelected() override { ReplaceFeatures(0); }
    void ReplaceAll() override { ReplaceFeatures(1); }
    void GetColumnTitles() override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override;
    int Find(bool includeSuppressed, bool includeUnsuppressed) override;
    CString GetClassNameText() const override { return CString(L"dnChamferList"); }

    void FindTemplateFromDialog();
    /// The modify dialog from the first selected chamfer (several: blank values).
    void PrefillReplaceDialog();
    void ReplaceTemplateFromDialog();
    /// Mode 0 the selected chamfers, 1 all found ones.
    void ReplaceFeatures(int mode);

private:
    static void Clear(modChamfer& record);
};

/// The chamfer parameter object of a record (null for another kind).
modKvChamfer* ChamferParams(modFeature* record);
/// Fills the modify dialog from a chamfer record: kind, values of its kind and the three choices.
void LoadChamferDialog(kvUIChamfer& dialog, modFeature* chamfer, bool severalSelected);

// The handler of chamfers (host type "Chamfer"): found by kind, distances, angle and options, and
// changed kind by kind.
#pragma once

#include "featurewrappers/modKvChamfer.h"
#include "tools/simplify/criteria/kvUIChamfer.h"
#include "tools/simplify/handlers/dnCriteriaHandler.h"

class dnChamferList : public dnAppliedList<modChamfer, kvUIChamfer, kvUIChamfer> {
public:
    dnChamferList();

    int CriteriaFromSelection(IFeature* feature) override;
    void GetColumnTitles() override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    CString GetClassNameText() const override { return CString(L"dnChamferList"); }

    void FindTemplateFromDialog() override;
    /// The modify dialog from the first selected chamfer (several: blank values).
    void PrefillReplaceDialog() override;
    void ReplaceTemplateFromDialog() override;
    /// Mode 0 the selected chamfers, 1 all found ones.
    void ReplaceFeatures(int mode) override;

protected:
    const wchar_t* TypeName() const override { return L"Chamfer"; }
    void Reset(modChamfer& record) override;
};

/// The chamfer parameter object of a record (null for another kind).
modKvChamfer* ChamferParams(modFeature* record);
/// Fills the modify dialog from a chamfer record: kind, values of its kind and the three choices.
void LoadChamferDialog(kvUIChamfer& dialog, modFeature* chamfer, bool severalSelected);

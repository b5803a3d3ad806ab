// The handler of simple holes (host type "SketchHole").
#pragma once

#include "featurewrappers/modKvHole.h"
#include "tools/simplify/criteria/kvUISimpleHole.h"
#include "tools/simplify/handlers/dnCriteriaHandler.h"

class dnHoleList : public dnCriteriaHandler<modHole, kvUISimpleHole> {
public:
    dnHoleList();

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
    CString GetClassNameText() const override { return CString(L"dnHoleList"); }

    void FindTemplateFromDialog();
    /// The replace dialog from the selected holes (blind summary, first hole's values).
    void PrefillReplaceDialog();
    void ReplaceTemplateFromDialog();
    void ReplaceFeatures(int mode);

private:
    static void Reset(modHole& record);
};

/// Fills the simple-hole dialog from a hole record before a replace: the blind summary (0 none,
/// 1 all, 2 some of the selected holes are blind) and whether several holes are selected.
void UpdateSimpleHoleDialog(kvUISimpleHole& dialog, modFeature* hole, int blindSummary, bool severalSelected);
/// The simple-hole parameter object of a record (null for another kind).
modKvHole* HoleParams(modFeature* record);
/// A length in the working document's user units; empty without a unit.
CString dnfrsLengthText(double metres);
/// An angle in the working document's user units.
CString dnfrsAngleText(double radians);

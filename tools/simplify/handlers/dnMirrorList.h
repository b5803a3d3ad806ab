// The handlers of mirror features: mirror patterns (host type "MirrorPattern") and mirrored bodies
// ("MirrorSolid"). They list every mirror that passes the filters, with its kind; they have no
// criteria and change nothing.
#pragma once

#include "tools/simplify/handlers/dnFeatureList.h"

class dnMirrorList : public dnFeatureList {
public:
    int EditReplaceValues() override { return 0; }
    int EditFindCriteria() override { return 0; }
    int CriteriaFromSelection(IFeature*) override { return 0; }
    void ResetCriteria() override {}
    void ReplaceSelected() override {}
    void ReplaceAll() override {}
    void GetColumnTitles() override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override;
    int Find(bool includeSuppressed, bool includeUnsuppressed) override;
    CString GetClassNameText() const override { return CString(L"dnMirrorList"); }

protected:
    /// The passes over mirror patterns and mirrored bodies that `patterns` and `solids` ask for.
    int Search(bool patterns, bool solids, bool includeSuppressed, bool includeUnsuppressed, bool filtered,
               int filterOn, double percent, double reference);
};

/// Mirror patterns alone.
class dnMirrorPatternList : public dnMirrorList {
public:
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn, const CString&,
                     double tolerancePercent, double reference) override {
        return Search(true, false, includeSuppressed, includeUnsuppressed, true, filterOn, tolerancePercent,
                      reference);
    }
    int Find(bool includeSuppressed, bool includeUnsuppressed) override {
        return Search(true, false, includeSuppressed, includeUnsuppressed, false, 0, 0, 0);
    }
    CString GetClassNameText() const override { return CString(L"dnMirrorPatternList"); }
};

/// Mirrored bodies alone; its rows have no kind column.
class dnMirrorSolidList : public dnMirrorList {
public:
    void GetColumnTitles() override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn, const CString&,
                     double tolerancePercent, double reference) override {
        return Search(false, true, includeSuppressed, includeUnsuppressed, true, filterOn, tolerancePercent,
                      reference);
    }
    int Find(bool includeSuppressed, bool includeUnsuppressed) override {
        return Search(false, true, includeSuppressed, includeUnsuppressed, false, 0, 0, 0);
    }
    CString GetClassNameText() const override { return CString(L"dnMirrorSolidList"); }
};

/// The mirror kind of a found mirror: the pattern's own (0 to 2), 3 for a mirrored body.
int MirrorKindOf(modFeature* record);

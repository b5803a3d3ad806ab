// The handler of hole-wizard holes (host type "HoleWzd"): one criteria template per page of its
// sheet, the page's family of hole types, and replacement values from the page of the last find.
#pragma once

#include "featurewrappers/modKvWzdHole.h"
#include "tools/simplify/criteria/dnHoleWzdSheets.h"
#include "tools/simplify/handlers/dnFeatureList.h"

#include <memory>

class dnHoleWzdList : public dnFeatureList {
public:
    dnHoleWzdList();
    ~dnHoleWzdList() override;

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
    CString GetClassNameText() const override;

    dnHoleWzdSheets& FindSheets() { return *m_find; }
    dnHoleWzdSheets& ReplaceSheets() { return *m_replace; }
    modWzdHole& Template(int page) { return *m_templates[page]; }
    modWzdHole* CurrentTemplate() const { return m_current; }

    /// Reads the find sheet's page `page` into its template, which becomes the current one.
    void ReadFindPage(int page);
    /// Fills the replace sheet's page of the last find from the selected holes; answers the page.
    int PrepareReplacePage();
    /// The result-row texts of `record` on page `page`.
    static void BuildWzdHoleRowTexts(modFeature* record, int mode, int page, CStringArray& texts);
    /// True when a find on `page` keeps holes of `holeType`.
    static bool InFindFamily(int page, int holeType);
    /// The page a hole of `holeType` taken from the model goes to.
    static int PageOfSelection(int holeType);

protected:
    bool KeepFound(modFeature* record) override;

private:
    void BuildFindSide();
    void FreeFindSide();
    void InitAllTypesTemplate(modWzdHole& hole);
    void ReadGridCriteria(int page, modWzdHole& hole);
    void ReadLegacyCriteria(modWzdHole& hole);
    void ReadAllTypesCriteria(modWzdHole& hole);
    void FillGridFromHole(int page, modFeature* hole);
    void FillLegacyFromHole(modFeature* hole);
    void ApplyGridReplaceValues(int page, modWzdHole& copy);
    void ApplyLegacyReplaceValues(modWzdHole& copy);
    void ApplyAllTypesReplaceValues(modWzdHole& copy);
    void ReplaceFeatures(bool all);

    std::unique_ptr<modWzdHole> m_templates[7];
    modWzdHole* m_current = nullptr;
    std::unique_ptr<dnHoleWzdSheets> m_find;
    std::unique_ptr<dnHoleWzdSheets> m_replace;
};

/// The hole-wizard parameter object of a record (null for another kind).
modKvWzdHole* WzdHoleParams(modFeature* record);

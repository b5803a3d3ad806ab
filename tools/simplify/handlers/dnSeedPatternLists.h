// The handlers of sketch-driven (host type "SketchPattern") and table-driven ("TablePattern")
// patterns: criteria on the seeds, the instance count and the option; they change nothing.
#pragma once

#include "featurewrappers/modKvSketchPattern.h"
#include "featurewrappers/modKvTablePattern.h"
#include "tools/simplify/criteria/kvUIFindSeedPatterns.h"
#include "tools/simplify/handlers/dnFeatureList.h"

#include <memory>

/// What the two handlers share; `Traits` names the record, its parameters, the dialog, the host
/// type and what differs.
template <class Traits> class dnSeedPatternList : public dnFeatureList {
public:
    using Record = typename Traits::Record;
    using Params = typename Traits::Params;
    using Dialog = typename Traits::Dialog;

    dnSeedPatternList();
    ~dnSeedPatternList() override;

    /// There are no new values for these patterns.
    int EditReplaceValues() override { return 0; }
    int EditFindCriteria() override;
    int CriteriaFromSelection(IFeature* feature) override;
    void ResetCriteria() override;
    void ReplaceSelected() override {}
    void ReplaceAll() override {}
    void GetColumnTitles() override;
    void GetRowTexts(modFeature* record, int row, int mode) override;
    int FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                     const CString& valueSource, double tolerancePercent, double reference) override;
    int Find(bool includeSuppressed, bool includeUnsuppressed) override;
    CString GetClassNameText() const override { return CString(Traits::kClassName); }

    Dialog& FindDialog() { return *m_findDialog; }
    Record& FindRecord() { return *m_findRecord; }
    /// The find record from the dialog as it stands (what its OK does).
    void FindRecordFromDialog();

private:
    void Reset();

    std::unique_ptr<Record> m_findRecord;
    std::unique_ptr<Dialog> m_findDialog;
};

struct dnSketchPatternTraits {
    using Record = modSketchPattern;
    using Params = modKvSketchPattern;
    using Dialog = CKvUiFindSketchPattern;
    static constexpr const wchar_t* kTypeName = L"SketchPattern";
    static constexpr const wchar_t* kClassName = L"dnSketchPatternList";
    static constexpr UINT kInstanceTitle = 2877;
};

struct dnTablePatternTraits {
    using Record = modTablePattern;
    using Params = modKvTablePattern;
    using Dialog = CKvUiFindTablePattern;
    static constexpr const wchar_t* kTypeName = L"TablePattern";
    static constexpr const wchar_t* kClassName = L"dnTablePatternList";
    static constexpr UINT kInstanceTitle = 2875;
};

extern template class dnSeedPatternList<dnSketchPatternTraits>;
extern template class dnSeedPatternList<dnTablePatternTraits>;

class dnSketchPatternList : public dnSeedPatternList<dnSketchPatternTraits> {};
class dnTablePatternList : public dnSeedPatternList<dnTablePatternTraits> {};

/*
 * Searches for and edits boss and cut revolves, solid or thin-walled, with one handler whose kind
 * picks boss (1) or cut (any other value). Criteria come from the dialog or a picked revolve and
 * land in a find record; a search then walks the record class and host type name that fit the kind
 * and the thin flag. Replacement builds a fresh value record per feature from three sources: the
 * feature's own parameters, the find criteria and the replace record. The find dialog's thin flag
 * is shared state: it selects the template, steers the search and is copied to the replace dialog
 * when that is prefilled.
 */
#include "tools/simplify/handlers/dnRevolveList.h"

#include "featurewrappers/modProfileShared.h"
#include "framework/app/dnResLoader.h"
#include "host/api/features/ICoreFeatureData.h"
#include "tools/simplify/handlers/dnHoleList.h"
#include "tools/simplify/handlers/dnPatternLists.h"

namespace {

// The revolve type whose row shows both angles.
constexpr int kTwoWayRevolve = 2;

/// A revolve's wall as shown: both sides added for a wall on both sides.
double WallTotal(const modKvRevolve* p) {
    // The second side counts only for a two-sided wall: 0.002 and 0.003 give 0.005, while any
    // other thin type gives 0.002 whatever the second value holds.
    return p->thinValueFirst.value + (p->thinType.value == kThinTwoSides ? p->thinValueSecond.value : 0.0);
}

} // namespace

// Null for a null record and for parameters of another kind, so callers handed a record from
// outside test the result before using it.
modKvRevolve* RevolveParams(modFeature* record) {
    return record ? dynamic_cast<modKvRevolve*>(record->parameters) : nullptr;
}

dnRevolveList::dnRevolveList(int kind)
    : m_kind(kind), m_solidFind(NewRecord(false)), m_solidReplace(NewRecord(false)),
      m_thinFind(NewRecord(true)), m_thinReplace(NewRecord(true)),
      m_findDialog(std::make_unique<kvUIRevolve>()), m_replaceDialog(std::make_unique<kvUIRevolve>()) {
    // The mode and kind must be set on the dialogs here, since both are created without them.
    m_replaceDialog->mode = kModifyMode;
    m_findDialog->featureKind = m_replaceDialog->featureKind = kind;
    Reset(m_solidFind.get());
    Reset(m_thinFind.get());
    m_findTemplate = FindRecord(m_findDialog->thinFeature != 0);
    m_replaceTemplate = ReplaceRecord(m_replaceDialog->thinFeature != 0);
}

dnRevolveList::~dnRevolveList() {
    // The templates only borrow records that this class's own members hold, so they are cleared
    // before those members are destroyed.
    m_findTemplate = m_replaceTemplate = nullptr;
}

// Creates an empty record, tied to no feature, of the class for this kind and wall. The cast on
// one arm gives both arms of the conditional a common type; two pointers to different record
// classes have none.
std::unique_ptr<modFeature> dnRevolveList::NewRecord(bool thin) const {
    if (m_kind == 1)
        return thin ? std::unique_ptr<modFeature>(std::make_unique<modBossRevolveThin>(nullptr, nullptr))
                    : std::make_unique<modBossRevolve>(nullptr, nullptr);
    return thin ? std::unique_ptr<modFeature>(std::make_unique<modCutRevolveThin>(nullptr, nullptr))
                : std::make_unique<modCutRevolve>(nullptr, nullptr);
}

// Host type name for the same kind and thin choice as NewRecord; the two must stay in step, or a
// search would pair a name with the wrong record class.
const wchar_t* dnRevolveList::TypeName(bool thin) const {
    if (m_kind == 1)
        return thin ? L"RevolutionThin" : L"Revolution";
    return thin ? L"RevCutThin" : L"RevCut";
}

// Expects a record made by NewRecord, because the parameters are used without a null test.
void dnRevolveList::Reset(modFeature* record) const {
    modKvRevolve* p = RevolveParams(record);
    p->revolveType = modParam<int>(0, kModeUnset);
    for (modParam<double>* value : {&p->angleFirst, &p->angleSecond, &p->thinValueFirst, &p->thinValueSecond})
        *value = modParam<double>(0.0, kModeLessEqual);
    // The host type already tells bosses from cuts; the merge flag is no boss flag.
    for (modParam<bool>* flag : {&p->flag71, &p->thin, &p->directionFlag, &p->flag857, &p->featureFlag})
        *flag = modParam<bool>(false, kModeUnset);
}

// Selects the solid or thin find record first and then fills it, so the criteria in the other
// record stay as they were.
void dnRevolveList::FindRecordFromDialog() {
    const kvUIRevolve& d = *m_findDialog;
    const bool thin = d.thinFeature == 1;
    m_findTemplate = FindRecord(thin);
    modKvRevolve* p = RevolveParams(m_findTemplate);
    p->thin = modParam<bool>(thin, kModeEqual);
    // The list position is one above the revolve type: position 0 gives -1 and leaves the type
    // uncompared, position 3 gives type 2 as an equal criterion.
    const int type = d.revolveTypeIndex - 1;
    p->revolveType = modParam<int>(type, type >= 0 ? kModeEqual : kModeUnset);
    // One dialog angle serves both directions; ValuesFor later tests each direction against its
    // own copy.
    p->angleFirst = p->angleSecond = modParam<double>(d.angle, ComparisonMode(d.cmpAngle));
    p->thinValueFirst = p->thinValueSecond =
        modParam<double>(d.thickness, thin ? ComparisonMode(d.cmpThickness) : kModeUnset);
    p->directionFlag = modParam<bool>(false, kModeUnset);
    p->thinType = modParam<int>(0, kModeUnset);
}

int dnRevolveList::EditFindCriteria() {
    const dnResLoader scope;
    if (m_findDialog->DoModal() != IDOK)
        return 0;
    FindRecordFromDialog();
    return 1;
}

int dnRevolveList::CriteriaFromSelection(IFeature* feature) {
    const dnResLoader scope;
    // Serves only as a type test: a feature that offers no revolve definition leaves the dialog
    // and criteria untouched.
    if (!PatternDefinition<IRevolveData>(feature))
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    modRevolve picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const modKvRevolve* f = RevolveParams(&picked);
    kvUIRevolve& d = *m_findDialog;
    const int type = f->revolveType.value;
    // Types 0 to 2 map to positions 1 to 3; any other type falls back to position 0, which
    // compares no type.
    d.revolveTypeIndex = type >= 0 && type <= 2 ? type + 1 : 0;
    d.angle = f->angleFirst.value;
    d.cmpAngle = 3;
    d.thinFeature = f->thin.value ? 1 : 0;
    // Only a thin pick sets the thickness comparison. A solid pick keeps the old one, which
    // FindRecordFromDialog then disregards because it leaves thickness uncompared.
    if (f->thin.value)
        d.cmpThickness = 3;
    d.thickness = f->thin.value ? WallTotal(f) : f->thinValueFirst.value;
    FindRecordFromDialog();
    return 1;
}

void dnRevolveList::ResetCriteria() {
    Reset(m_solidFind.get());
    Reset(m_thinFind.get());
    // A new dialog object brings back its default entries but not the kind, which has to be set
    // again.
    m_findDialog = std::make_unique<kvUIRevolve>();
    m_findDialog->featureKind = m_kind;
}

void dnRevolveList::PrefillReplaceDialog() {
    kvUIRevolve& d = *m_replaceDialog;
    // Replacement follows the wall choice of the search, and this is carried over even when
    // nothing is selected.
    d.thinFeature = m_findDialog->thinFeature;
    const int n = m_selected.GetSize();
    const modKvRevolve* f = n > 0 ? RevolveParams(*m_selected.ElementAt(0)) : nullptr;
    if (!f)
        return;
    // With several features selected the values shown come from the first one alone, so the dialog
    // is told to blank them.
    d.blankValues = n > 1;
    d.angle = f->angleFirst.value;
    d.thickness = d.thinFeature == 1 ? WallTotal(f) : 0.001;
}

void dnRevolveList::ReplaceRecordFromDialog() {
    const kvUIRevolve& d = *m_replaceDialog;
    m_replaceTemplate = ReplaceRecord(d.thinFeature == 1);
    modKvRevolve* r = RevolveParams(m_replaceTemplate);
    // A value the user did not give is marked as skipped, which keeps it from being written; zero
    // would not do as a marker.
    r->angleFirst = r->angleSecond = modParam<double>(d.angle, d.angleGiven ? kModeEqual : kModeSkip);
    r->thinValueFirst = r->thinValueSecond =
        modParam<double>(d.thickness, d.thicknessGiven ? kModeEqual : kModeSkip);
}

int dnRevolveList::EditReplaceValues() {
    PrefillReplaceDialog();
    const dnResLoader scope;
    if (m_replaceDialog->DoModal() != IDOK)
        return 0;
    ReplaceRecordFromDialog();
    return 1;
}

// Builds what is to be written to one feature: a copy of its parameters with the matching
// directions overwritten. Returns null when any of the three parameter sets is absent. The caller
// owns the result.
std::unique_ptr<modFeature> dnRevolveList::ValuesFor(modFeature* record) const {
    const bool thin = m_replaceDialog->thinFeature == 1;
    const modKvRevolve* f = RevolveParams(record);
    const modKvRevolve* criteria = RevolveParams(FindRecord(thin));
    const modKvRevolve* r = RevolveParams(ReplaceRecord(thin));
    if (!f || !criteria || !r)
        return nullptr;
    // The feature's own wall decides the record class here, not the dialog's flag, so that the
    // copy fits.
    std::unique_ptr<modFeature> values = NewRecord(f->thin.value);
    values->CopyParams(record);
    modKvRevolve* w = RevolveParams(values.get());
    // A direction whose angle met the criterion takes the new angle and its side's thickness.
    const bool first = MatchParam(criteria->angleFirst, f->angleFirst) != 0;
    const bool second = MatchParam(criteria->angleSecond, f->angleSecond) != 0;
    if (first) {
        w->angleFirst = r->angleFirst;
        w->thinValueFirst = r->thinValueFirst;
    }
    if (second) {
        w->angleSecond = r->angleSecond;
        w->thinValueSecond = r->thinValueSecond;
    }
    // The new value of a wall on both sides is the total the rows show: each side keeps its share.
    if (f->thin.value && f->thinType.value == kThinTwoSides && (first || second) &&
        r->thinValueFirst.mode != kModeSkip) {
        const double total = f->thinValueFirst.value + f->thinValueSecond.value;
        // Walls of 0.002 and 0.003 give a share of 0.4, so a new total of 0.010 becomes 0.004 and
        // 0.006. A total of zero is split in halves, which avoids dividing by zero. Both sides are
        // rewritten even if just one direction matched.
        const double share = total > 0.0 ? f->thinValueFirst.value / total : 0.5;
        w->thinValueFirst = modParam<double>(r->thinValueFirst.value * share, kModeEqual);
        w->thinValueSecond = modParam<double>(r->thinValueFirst.value * (1.0 - share), kModeEqual);
    }
    return values;
}

// Runs the pass for the record class that fits the kind and wall; ValuesFor supplies the values
// and release hands their ownership over.
void dnRevolveList::ReplaceFeatures(bool all) {
    // The pass deletes the values it is given.
    const auto values = [this](modFeature* record, bool*) { return ValuesFor(record).release(); };
    const bool thin = m_replaceDialog->thinFeature == 1;
    if (m_kind == 1) {
        if (thin)
            ReplacePass<modBossRevolveThin>(all, values);
        else
            ReplacePass<modBossRevolve>(all, values);
    } else if (thin) {
        ReplacePass<modCutRevolveThin>(all, values);
    } else {
        ReplacePass<modCutRevolve>(all, values);
    }
}

void dnRevolveList::GetColumnTitles() {
    const dnResLoader scope;
    for (UINT id : {2711u, 2716u, 2718u, 2732u, 2723u, 2712u})
        (void)dnfrsText(id);
}

void dnRevolveList::GetRowTexts(modFeature* record, int row, int mode) {
    const modKvRevolve* p = RevolveParams(record);
    if (!p || !dnfrsWorkingPartDoc())
        return;
    const dnResLoader scope;
    static const UINT kTypeTexts[] = {2764, 2765, 2766};
    const int type = p->revolveType.value;
    CStringArray texts;
    texts.Add(record->GetName());
    // A type outside 0 to 2 gets an empty cell, which keeps the later texts in their columns.
    texts.Add(type >= 0 && type <= 2 ? dnfrsText(kTypeTexts[type]) : CString());
    const CString first = dnfrsAngleText(p->angleFirst.value);
    // A two-way revolve shows both angles in one cell, joined by a slash; other types show the
    // first alone.
    texts.Add(type == kTwoWayRevolve ? first + L"/" + dnfrsAngleText(p->angleSecond.value) : first);
    texts.Add(dnfrsText(p->thin.value ? 2753 : 2754));
    texts.Add(p->thin.value ? dnfrsLengthText(WallTotal(p)) : dnfrsText(2740));
    texts.Add(PatternStateText(record, mode));
    InsertResultItem(texts, row, mode);
}

template <class T>
int dnRevolveList::Walk(bool filtered, bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                        const CString& source, double percent, double reference) {
    // The template is chosen again before each pass, since the thin flag may have changed since
    // the criteria were stored. T must be the class for that same flag, as the callers ensure.
    m_findTemplate = FindRecord(m_findDialog->thinFeature == 1);
    return FindPass<T>(includeSuppressed, includeUnsuppressed, TypeName(m_findDialog->thinFeature == 1),
                       filtered, filterOn, source, percent, reference);
}

int dnRevolveList::Find(bool includeSuppressed, bool includeUnsuppressed) {
    const bool thin = m_findDialog->thinFeature == 1;
    if (m_kind == 1)
        return thin ? Walk<modBossRevolveThin>(false, includeSuppressed, includeUnsuppressed, 0, CString(), 0,
                                               0)
                    : Walk<modBossRevolve>(false, includeSuppressed, includeUnsuppressed, 0, CString(), 0, 0);
    return thin ? Walk<modCutRevolveThin>(false, includeSuppressed, includeUnsuppressed, 0, CString(), 0, 0)
                : Walk<modCutRevolve>(false, includeSuppressed, includeUnsuppressed, 0, CString(), 0, 0);
}

int dnRevolveList::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                                const CString& valueSource, double tolerancePercent, double reference) {
    // The reference feature decides whether thin revolves are searched.
    dnfrsPartDoc* doc = CurrentDoc();
    kv::ComPtr<IFeature> picked;
    // Attach takes over the reference FindByName returns without adding another, so the pointer
    // releases it once.
    if (doc)
        picked.Attach(doc->FindByName(valueSource));
    kv::ComPtr<IRevolveData> data = PatternDefinition<IRevolveData>(picked.Get());
    // A name that finds no feature, or one that is not a revolve, ends here without a search.
    if (!data) {
        ReportSearchProgress(0, -1);
        return ReportSearchProgress(7, 0);
    }
    VARIANT_BOOL thin = 0;
    data->get_IsThin(&thin);
    // Must precede Walk, which reads this flag for the template and type name while the class is
    // chosen from the local value.
    m_findDialog->thinFeature = thin ? 1 : 0;
    if (m_kind == 1)
        return thin ? Walk<modBossRevolveThin>(true, includeSuppressed, includeUnsuppressed, filterOn,
                                               valueSource, tolerancePercent, reference)
                    : Walk<modBossRevolve>(true, includeSuppressed, includeUnsuppressed, filterOn,
                                           valueSource, tolerancePercent, reference);
    return thin ? Walk<modCutRevolveThin>(true, includeSuppressed, includeUnsuppressed, filterOn, valueSource,
                                          tolerancePercent, reference)
                : Walk<modCutRevolve>(true, includeSuppressed, includeUnsuppressed, filterOn, valueSource,
                                      tolerancePercent, reference);
}

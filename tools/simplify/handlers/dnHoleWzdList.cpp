/*
 * Searches, lists and changes hole wizard holes over seven pages: five grid pages for hole
 * families, a legacy page and an all-types page. Each page has a template hole, which ReadFindPage
 * fills from the find sheets; CriteriaFromSelection first fills the sheets from a picked hole. The
 * active page of the find sheets steers the rest: KeepFound filters by it and ReplaceFeatures
 * picks its apply method by it, so PrepareReplacePage sets it before a replace. Values are reached
 * by parameter name, and those names differ between blind and through holes.
 */
#include "tools/simplify/handlers/dnHoleWzdList.h"

#include "featurewrappers/modWzdHoleTables.h"
#include "host/api/features/ICoreFeatureData.h"
#include "platform/com/ComError.h"
#include "tools/simplify/criteria/CPageAllWzd.h"
#include "tools/simplify/handlers/dnCriteriaHandler.h"
#include "tools/simplify/handlers/dnHoleList.h"

#include <algorithm>
#include <vector>

namespace {

constexpr const wchar_t* kWzdHoleType = L"HoleWzd";

/// The criteria templates' hole types of the grid pages: blind and through.
constexpr int kBlindTypes[5] = {13, 24, 23, 32, 38};
// Both arrays are indexed by grid page: index 1, for example, gives type 24 for blind and 30 for
// through. The types are stored with kModeUnset, so they do not restrict the search to that one
// type; InFindFamily does the sorting by family.
constexpr int kThroughTypes[5] = {21, 30, 28, 36, 42};

// Takes end condition codes, not sheet items, which are one higher.
bool IsThroughCode(int code) {
    return code == 1 || code == 2;
}

// Covers the drilled depths, which are read and written for blind holes only. C'Bore Depth and
// Thread Depth are not among them, so they are handled whatever the end condition.
bool IsDepthName(const CString& name) {
    return name == L"Hole Depth" || name == L"Thru Hole Depth" || name == L"Tap Drill Depth" ||
           name == L"Thru Tap Drill Depth";
}

/// The parameter names of a hole type, in list order.
std::vector<CString> NamesOf(int holeType) {
    std::vector<CString> names;
    const CString list = GetWzdHoleParamNames(holeType);
    // Reading starts at the first comma, so the text before it is not taken as a name:
    // "x,Dia,Depth" gives Dia and Depth. A list without a comma gives no names, and empty entries
    // are dropped.
    int start = list.Find(L',');
    while (start >= 0) {
        const int next = list.Find(L',', start + 1);
        const CString name = next < 0 ? list.Mid(start + 1) : list.Mid(start + 1, next - start - 1);
        if (!name.IsEmpty())
            names.push_back(name);
        start = next;
    }
    return names;
}

/// A dimension as the host definition answers for it: status 0 with the value, 1 (value 0) when
/// the hole type has no such dimension or there is no definition.
struct HostDimension {
    double value = 0.0;
    LONG status = 1;
};

HostDimension ReadDimension(IWizardHoleData* definition, const wchar_t* name) {
    HostDimension dimension;
    if (!definition)
        return dimension;
    double value = 0.0;
    LONG status = 1;
    // The call and the status it hands back must both report success. Otherwise the defaults go
    // back, value 0 with status 1, and whatever the call wrote is discarded.
    if (SUCCEEDED(definition->GetDimension(_bstr_t(name), &value, &status)) && status == 0) {
        dimension.value = value;
        dimension.status = 0;
    }
    return dimension;
}

/// Gives a hole type every parameter value 0 with mode 0.
void ClearValues(modKvWzdHole* p) {
    // Templates are reused from one reading to the next. Without this, a value or mode of earlier
    // criteria would stay in a parameter that the new reading does not set. ElementAt gives the
    // address of a slot that itself holds a pointer, hence the two dereferences.
    for (int i = 0; i < p->holeValues.GetSize(); ++i)
        **p->holeValues.ElementAt(i) = modParam<double>(0.0, kModeUnset);
}

/// The family text of a hole type for an all-types row.
UINT FamilyText(int t) {
    // The ranges are the same as in InFindFamily and have to change with them. Types outside them
    // all, such as 0 to 9, get 2762.
    if (t >= 10 && t <= 21)
        return 2758;
    if (t == 24 || t == 29 || t == 30 || (t >= 43 && t <= 45))
        return 2759;
    if (t == 22 || t == 23 || (t >= 25 && t <= 28))
        return 2760;
    if ((t >= 31 && t <= 36) || (t >= 46 && t <= 55))
        return 2761;
    if (t >= 37 && t <= 42)
        return 2763;
    return 2762;
}

/// The value of `name` in a hole as text (an angle when the name says so); empty without it.
CString ValueText(const modKvWzdHole* p, const CString& name) {
    const modParam<double>* value = p->ValueOf(name);
    if (!value)
        return CString();
    // The name alone decides the unit: "C'Sink Angle" is formatted as an angle, "C'Sink Dia." as a
    // length. A new angle parameter must therefore have "Angle" in its name.
    return name.Find(L"Angle") >= 0 ? dnfrsAngleText(value->value) : dnfrsLengthText(value->value);
}

} // namespace

modKvWzdHole* WzdHoleParams(modFeature* record) {
    return record ? dynamic_cast<modKvWzdHole*>(record->parameters) : nullptr;
}

// Because the grid templates leave the hole type unset, this test is what keeps, say, type 32 out
// of a counterbore search. The legacy and all-types pages accept every type here; the legacy
// template compares the type itself.
bool dnHoleWzdList::InFindFamily(int page, int t) {
    switch (page) {
    case kWzdCounterBorePage:
        return t >= 10 && t <= 21;
    case kWzdCounterSinkPage:
        return t == 24 || t == 29 || t == 30 || (t >= 43 && t <= 45);
    case kWzdHolePage:
        return t == 22 || t == 23 || (t >= 25 && t <= 28);
    case kWzdTapPage:
        return (t >= 31 && t <= 36) || (t >= 46 && t <= 55);
    case kWzdPipeTapPage:
        return t >= 37 && t <= 42;
    default:
        return true;
    }
}

// Types 46 to 55 have no branch here, nor has a negative type, so they reach the all-types page.
int dnHoleWzdList::PageOfSelection(int t) {
    if (t >= 0 && t <= 9)
        return kWzdLegacyPage;
    if (t >= 10 && t <= 21)
        return kWzdCounterBorePage;
    if (t == 23 || t == 24 || (t >= 26 && t <= 30) || (t >= 43 && t <= 45))
        return kWzdCounterSinkPage;
    if (t == 22 || t == 25)
        return kWzdHolePage;
    if (t >= 31 && t <= 36)
        return kWzdTapPage;
    if (t >= 37 && t <= 42)
        return kWzdPipeTapPage;
    return kWzdAllTypesPage;
}

dnHoleWzdList::dnHoleWzdList() {
    BuildFindSide();
    // The replace sheets are made once and outlive ResetCriteria, which renews only the find side.
    m_replace = std::make_unique<dnHoleWzdSheets>(kModifyMode);
    m_replaceTemplate = nullptr;
}

dnHoleWzdList::~dnHoleWzdList() {
    FreeFindSide();
    m_replace.reset();
}

void dnHoleWzdList::BuildFindSide() {
    for (std::unique_ptr<modWzdHole>& hole : m_templates)
        hole = std::make_unique<modWzdHole>(nullptr, nullptr);
    // All-types is the starting page, so its template gets starting values at once. The others are
    // filled when ReadFindPage reads their page.
    m_current = m_templates[kWzdAllTypesPage].get();
    InitAllTypesTemplate(*m_current);
    m_find = std::make_unique<dnHoleWzdSheets>(kFindMode);
    m_findTemplate = m_current;
}

void dnHoleWzdList::FreeFindSide() {
    m_find.reset();
    for (std::unique_ptr<modWzdHole>& hole : m_templates)
        hole.reset();
    // Both are raw pointers into m_templates and would dangle after the loop above. BuildFindSide
    // sets them again.
    m_current = nullptr;
    m_findTemplate = nullptr;
}

void dnHoleWzdList::InitAllTypesTemplate(modWzdHole& hole) {
    modKvWzdHole* p = WzdHoleParams(&hole);
    // Type 23 and end condition -1 are stored with kModeUnset, so neither limits the search.
    p->holeType = modParam<int>(23, kModeUnset);
    p->endCondition = modParam<int>(-1, kModeUnset);
    ClearValues(p);
    // Type 23's hole diameter and depth: at least 0.
    for (const wchar_t* name : {L"Diameter", L"Depth"})
        if (modParam<double>* value = p->ValueOf(name))
            *value = modParam<double>(0.0, kModeLessEqual);
}

void dnHoleWzdList::ReadGridCriteria(int page, modWzdHole& hole) {
    modKvWzdHole* p = WzdHoleParams(&hole);
    // Item 0 is no end condition; its code is -1, which counts as not through. Item 2 gives code
    // 1, so the type comes from kThroughTypes, for example 21 at index 0.
    const int item = m_find->EndConditionItem(page);
    const int code = item - 1;
    p->endCondition = item > 0 ? modParam<int>(code, kModeEqual) : modParam<int>(-1, kModeUnset);
    const bool through = IsThroughCode(code);
    p->holeType = modParam<int>(through ? kThroughTypes[page] : kBlindTypes[page], kModeUnset);
    ClearValues(p);
    // The renaming has to come before Cells, because the cell names are looked up in a template
    // that is now of the matching blind or through type. A name the template does not know is
    // passed over.
    m_find->RenameForThrough(page, through);
    for (const dnWzdCell& cell : m_find->Cells(page)) {
        // Button 0 means that the cell is not compared.
        int mode = cell.button > 0 ? ComparisonMode(cell.button) : kModeUnset;
        // Without an end condition the drill angle is not searched.
        if (cell.name == L"Drill Angle" && item == 0)
            mode = kModeUnset;
        if (modParam<double>* value = p->ValueOf(cell.name))
            *value = modParam<double>(cell.value, mode);
    }
}

void dnHoleWzdList::ReadLegacyCriteria(modWzdHole& hole) {
    modKvWzdHole* p = WzdHoleParams(&hole);
    const dnWzdLegacyValues legacy = m_find->Legacy();
    p->endCondition =
        legacy.endIndex > 0 ? modParam<int>(legacy.endIndex - 1, kModeEqual) : modParam<int>(-1, kModeUnset);
    const int type = LegacyHoleType(legacy.typeIndex);
    // Unlike the other pages, this one searches for one exact type, hence kModeEqual.
    p->holeType = modParam<int>(type, kModeEqual);
    ClearValues(p);
    const std::vector<CString> names = NamesOf(type);
    // The bound of 6 keeps the index inside the legacy values and buttons; further names of the
    // type are not searched.
    for (std::size_t i = 0; i < names.size() && i < 6; ++i)
        if (modParam<double>* value = p->ValueOf(names[i]))
            *value = modParam<double>(legacy.values[i], ComparisonMode(legacy.buttons[i]));
}

void dnHoleWzdList::ReadAllTypesCriteria(modWzdHole& hole) {
    modKvWzdHole* p = WzdHoleParams(&hole);
    const CPageAllWzd& page = m_find->AllTypes();
    const int choice = page.endConditionIndex;
    p->endCondition = choice > 0 ? modParam<int>(choice - 1, kModeEqual) : modParam<int>(-1, kModeUnset);
    // Choice 2 is code 1. Type 28 then goes with the through names below, and type 23 with the
    // blind ones.
    const bool through = choice == 2;
    p->holeType = modParam<int>(through ? 28 : 23, kModeUnset);
    ClearValues(p);
    if (modParam<double>* value = p->ValueOf(through ? L"Thru Hole Dia." : L"Hole Dia."))
        *value = modParam<double>(page.diameter, ComparisonMode(page.cmpDiameter));
    if (modParam<double>* value = p->ValueOf(through ? L"Thru Hole Depth" : L"Hole Depth"))
        *value = modParam<double>(page.depth, ComparisonMode(page.cmpDepth));
}

void dnHoleWzdList::ReadFindPage(int page) {
    if (page < 0 || page > kWzdAllTypesPage)
        return;
    // The page number is the index of its template, hence the range test above. Both pointers move
    // to that template before it is filled, so they always refer to the page read last.
    m_current = m_templates[page].get();
    m_findTemplate = m_current;
    if (page < kWzdLegacyPage)
        ReadGridCriteria(page, *m_current);
    else if (page == kWzdLegacyPage)
        ReadLegacyCriteria(*m_current);
    else
        ReadAllTypesCriteria(*m_current);
}

int dnHoleWzdList::EditFindCriteria() {
    // When Run reports false, the templates keep the criteria of the last reading.
    if (!m_find->Run())
        return 0;
    ReadFindPage(m_find->ActivePage());
    return 1;
}

void dnHoleWzdList::FillGridFromHole(int page, modFeature* hole) {
    const modKvWzdHole* p = WzdHoleParams(hole);
    const int t = p->holeType.value;
    const int code = p->endCondition.value;
    // Codes 0 to 5 select items 1 to 6, and any other code selects item 0. The cells then take
    // their blind names before they are matched with the hole's parameters.
    m_find->SelectEndCondition(page, code >= 0 && code <= 5 ? code + 1 : 0);
    m_find->RenameForThrough(page, false);
    // Drilled types have a drill angle of their own.
    const std::vector<CString> names = NamesOf(t);
    const bool drilled = std::find(names.begin(), names.end(), CString(L"Drill Angle")) != names.end();
    // Types 23 and 26 to 28 are plain holes with a countersink at an end, sent here from a
    // selection: the page's countersink cells stay open (0, any value above) rather than asking
    // for the size of a countersink the page's own types do not have.
    const bool plainHoleSink = page == kWzdCounterSinkPage && (t == 23 || (t >= 26 && t <= 28));
    for (const dnWzdCell& cell : m_find->Cells(page)) {
        if (cell.name == L"Drill Angle") {
            const modParam<double>* value = p->ValueOf(cell.name);
            // Button 3 compares for equality and 2 asks for a value above. A type without a drill
            // angle therefore gets 0 with button 2, which leaves the cell open.
            m_find->SetCell(page, cell.name, value ? value->value : 0.0, kModeEqual, drilled ? 3 : 2);
            continue;
        }
        if (plainHoleSink && cell.name.Find(L"C'Sink") >= 0) {
            m_find->SetCell(page, cell.name, 0.0, kModeEqual, 2);
            continue;
        }
        // For a hole that is not blind, the depth cell is left as it is.
        if (IsDepthName(cell.name) && code != 0)
            continue;
        // The countersink row names its values after the near countersink.
        const modParam<double>* value = p->ValueOf(cell.name);
        // "Near C'Sink Dia." becomes "C'Sink Dia." once its first five characters are cut off.
        if (!value && cell.name.Find(L"Near ") == 0)
            value = p->ValueOf(cell.name.Mid(5));
        if (value)
            m_find->SetCell(page, cell.name, value->value, kModeEqual, 3);
    }
    // The special types have to come after the loop, because they overwrite cells that it has set.
    // The definition is borrowed from the hole and may be null, which ReadDimension answers with
    // value 0 and status 1.
    IWizardHoleData* definition = p->definition;
    if (page == kWzdCounterBorePage && t == 11) {
        // This type keeps its counterbore depth under the counterdrill's name. A host that has
        // no such value leaves the hole's own counterbore depth: a criterion of 0 would not
        // even find the hole it was taken from.
        const HostDimension depth = ReadDimension(definition, L"C-Drill Depth");
        if (depth.status == 0)
            m_find->SetCell(page, L"C'Bore Depth", depth.value, kModeEqual, 3);
    } else if (page == kWzdCounterSinkPage && t >= 43 && t <= 45) {
        // These types are blind or through by what the host answers: the through name is read
        // when the blind one is not there; the countersink cells compare for equality only when
        // a diameter (for the angle: a depth) came back.
        HostDimension diameter = ReadDimension(definition, L"Hole Dia.");
        const bool blindDiameter = diameter.status == 0;
        // If the host refuses "Hole Dia." but answers 0.01 for "Thru Hole Dia.", the diameter ends
        // as 0.01 with status 0, and the near countersink diameter below is compared for equality.
        // If it refuses both, the status stays 1 and that cell gets button 2.
        if (!blindDiameter)
            diameter = ReadDimension(definition, L"Thru Hole Dia.");
        HostDimension depth = ReadDimension(definition, L"Hole Depth");
        const bool blindDepth = depth.status == 0;
        if (!blindDepth)
            depth = ReadDimension(definition, L"Thru Hole Depth");
        m_find->SetCell(page, L"Hole Dia.", diameter.value, kModeEqual, 3);
        if (code == 0)
            m_find->SetCell(page, L"Hole Depth", depth.value, kModeEqual, 3);
        m_find->SetCell(page, L"Near C'Sink Dia.", ReadDimension(definition, L"C'Sink Dia.").value,
                        kModeEqual, diameter.status == 0 ? 3 : 2);
        m_find->SetCell(page, L"Near C'Sink Angle", ReadDimension(definition, L"C'Sink Angle").value,
                        kModeEqual, depth.status == 0 ? 3 : 2);
        // A drill angle the hole has is compared for equality, as for type 24 with the same
        // list: "above the hole's own angle" would not find the hole the criteria came from.
        const HostDimension drillAngle = ReadDimension(definition, L"Drill Angle");
        m_find->SetCell(page, L"Drill Angle", drillAngle.value, kModeEqual, drillAngle.status == 0 ? 3 : 2);
    }
}

void dnHoleWzdList::FillLegacyFromHole(modFeature* hole) {
    const modKvWzdHole* p = WzdHoleParams(hole);
    // Starts from what the sheet holds now, so a type that the legacy list does not know changes
    // the end condition and leaves the rest.
    dnWzdLegacyValues legacy = m_find->Legacy();
    const int code = p->endCondition.value;
    legacy.endIndex = code >= 0 && code <= 5 ? code + 1 : 0;
    const int index = LegacyTypeIndex(p->holeType.value);
    if (index >= 0) {
        legacy.typeIndex = index;
        const std::vector<CString> names = NamesOf(p->holeType.value);
        for (std::size_t i = 0; i < names.size() && i < 6; ++i) {
            const modParam<double>* value = p->ValueOf(names[i]);
            legacy.values[i] = value ? value->value : 0.0;
            legacy.buttons[i] = 3;
        }
    }
    // The flags are those that PrepareReplacePage passes as several and someBlind: here a single
    // hole with its depth open.
    m_find->SetLegacy(legacy, false, true);
}

int dnHoleWzdList::CriteriaFromSelection(IFeature* feature) {
    if (!DefinitionOffers<IWizardHoleData>(feature))
        return 0;
    dnfrsPartDoc* doc = CurrentDoc();
    modWzdHole picked(feature, doc ? doc->GetModelDoc() : nullptr);
    const int page = PageOfSelection(WzdHoleParams(&picked)->holeType.value);
    // The page is made active first, since KeepFound later tests the found types against the
    // active page. A hole that lands on the all-types page fills no cells; that page is read with
    // the entries it already has.
    m_find->SetActivePage(page);
    if (page < kWzdLegacyPage)
        FillGridFromHole(page, &picked);
    else if (page == kWzdLegacyPage)
        FillLegacyFromHole(&picked);
    ReadFindPage(page);
    return 1;
}

void dnHoleWzdList::ResetCriteria() {
    FreeFindSide();
    BuildFindSide();
}

bool dnHoleWzdList::KeepFound(modFeature* record) {
    const modKvWzdHole* p = WzdHoleParams(record);
    return p && InFindFamily(m_find->ActivePage(), p->holeType.value);
}

int dnHoleWzdList::Find(bool includeSuppressed, bool includeUnsuppressed) {
    // The page of this find is remembered for later: PrepareReplacePage falls back on it for a
    // mixed selection, and GetRowTexts uses it for rows that are not in found mode.
    m_find->SetSavedPage(m_find->ActivePage());
    return FindPass<modWzdHole>(includeSuppressed, includeUnsuppressed, kWzdHoleType, false, 0, CString(), 0,
                                0);
}

int dnHoleWzdList::FindFiltered(bool includeSuppressed, bool includeUnsuppressed, int filterOn,
                                const CString& valueSource, double tolerancePercent, double reference) {
    // A filtered find remembers the all-types page, whatever page is active, so a mixed selection
    // made from it is changed there.
    m_find->SetSavedPage(kWzdAllTypesPage);
    return FindPass<modWzdHole>(includeSuppressed, includeUnsuppressed, kWzdHoleType, true, filterOn,
                                valueSource, tolerancePercent, reference);
}

int dnHoleWzdList::PrepareReplacePage() {
    const int n = m_selected.GetSize();
    int blind = 0, through = 0;
    for (int i = 0; i < n; ++i) {
        const modKvWzdHole* p = WzdHoleParams(*m_selected.ElementAt(i));
        // An unreadable record gets -1 and counts as neither blind nor through, so it makes
        // someNotThrough true.
        const int code = p ? p->endCondition.value : -1;
        blind += code == 0 ? 1 : 0;
        through += IsThroughCode(code) ? 1 : 0;
    }
    const bool several = n > 1, someBlind = blind > 0, someNotThrough = through < n;
    // Holes of one page's types are changed on that page; a mix on the page of the last find.
    int page = m_find->SavedPage();
    int common = -1;
    for (int i = 0; i < n; ++i) {
        const modKvWzdHole* p = WzdHoleParams(*m_selected.ElementAt(i));
        const int own = p ? PageOfSelection(p->holeType.value) : -1;
        // -2 marks a mix. It equals no page, so once set it sticks: pages 0, 0, 1, 0 give 0, 0,
        // -2, -2. Like the -1 of an unreadable record it is negative, and the saved page then
        // stays in use.
        common = i == 0 || own == common ? own : -2;
    }
    if (common >= 0)
        page = common;
    // The active page is set on the find sheets, because ReplaceFeatures reads it there to choose
    // how the values are applied. It is done before the early returns so that it holds for them
    // too.
    m_find->SetActivePage(page);
    if (n < 1)
        return page;
    modFeature* first = *m_selected.ElementAt(0);
    const modKvWzdHole* f = WzdHoleParams(first);
    if (!f)
        return page;
    if (page < kWzdLegacyPage) {
        m_replace->SetReplaceFlags(page, several, someBlind, someNotThrough);
        m_replace->RenameForThrough(page, IsThroughCode(f->endCondition.value));
        for (const dnWzdCell& cell : m_replace->Cells(page)) {
            const modParam<double>* value = f->ValueOf(cell.name);
            // The state later becomes the mode with which ApplyGridReplaceValues writes the cell.
            // The drill angle is skipped when all selected holes are through. With several holes
            // every cell starts as skipped, so the first hole's values are not carried to the
            // others just by being shown.
            int state = value ? value->mode : kModeEqual;
            if (cell.name == L"Drill Angle" && !someNotThrough)
                state = kModeSkip;
            if (several)
                state = kModeSkip;
            m_replace->SetCell(page, cell.name, value ? value->value : 0.0, state, 0);
        }
    } else if (page == kWzdLegacyPage) {
        dnWzdLegacyValues legacy = m_replace->Legacy();
        const int own = LegacyTypeIndex(f->holeType.value);
        // A type outside the legacy list takes the type chosen on the find sheet, so that the page
        // still has one to show.
        legacy.typeIndex = own >= 0 ? own : m_find->Legacy().typeIndex;
        const std::vector<CString> names = NamesOf(f->holeType.value);
        for (std::size_t i = 0; i < names.size() && i < 6; ++i) {
            const modParam<double>* value = f->ValueOf(names[i]);
            legacy.values[i] = value ? value->value : 0.0;
        }
        m_replace->SetLegacy(legacy, several, someBlind);
    } else {
        CPageAllWzd& all = m_replace->AllTypes();
        all.blankValues = several;
        all.depthEditable = someBlind;
        // The first two values of the hole's list serve as diameter and depth, by position and not
        // by name. A list too short for either gives 0.
        all.diameter = f->holeValues.GetSize() > 0 ? (*f->holeValues.ElementAt(0))->value : 0.0;
        all.depth = f->holeValues.GetSize() > 1 ? (*f->holeValues.ElementAt(1))->value : 0.0;
    }
    return page;
}

int dnHoleWzdList::EditReplaceValues() {
    return m_replace->RunPage(PrepareReplacePage());
}

void dnHoleWzdList::ApplyGridReplaceValues(int page, modWzdHole& copy) {
    modKvWzdHole* p = WzdHoleParams(&copy);
    const int code = p->endCondition.value;
    // Done again for each hole, since one pass may mix blind and through holes and the cells must
    // carry the names of the hole at hand.
    m_replace->RenameForThrough(page, IsThroughCode(code));
    for (const dnWzdCell& cell : m_replace->Cells(page)) {
        // A depth goes only into a blind hole.
        if (IsDepthName(cell.name) && code != 0)
            continue;
        if (modParam<double>* value = p->ValueOf(cell.name))
            *value = modParam<double>(cell.value, cell.state);
    }
}

void dnHoleWzdList::ApplyLegacyReplaceValues(modWzdHole& copy) {
    modKvWzdHole* p = WzdHoleParams(&copy);
    const dnWzdLegacyValues legacy = m_replace->Legacy();
    // The names come from the type chosen on the replace sheet, not from the copy. Those that the
    // copy does not have are passed over.
    const std::vector<CString> names = NamesOf(LegacyHoleType(legacy.typeIndex));
    for (std::size_t i = 0; i < names.size() && i < 6; ++i) {
        // Legacy types name their depth plain "Depth", which IsDepthName does not cover, so the
        // rule for blind holes is repeated here.
        if (names[i] == L"Depth" && p->endCondition.value != 0)
            continue;
        if (modParam<double>* value = p->ValueOf(names[i]))
            *value = modParam<double>(legacy.values[i], legacy.given[i] ? kModeEqual : kModeSkip);
    }
}

void dnHoleWzdList::ApplyAllTypesReplaceValues(modWzdHole& copy) {
    modKvWzdHole* p = WzdHoleParams(&copy);
    const CPageAllWzd& page = m_replace->AllTypes();
    const int diameterState = page.diameterGiven ? kModeEqual : kModeSkip;
    const int depthState = page.depthGiven ? kModeEqual : kModeSkip;
    const int code = p->endCondition.value;
    if (code == 1) {
        if (modParam<double>* value = p->ValueOf(L"Thru Hole Dia."))
            *value = modParam<double>(page.diameter, diameterState);
    } else {
        if (modParam<double>* value = p->ValueOf(L"Hole Dia."))
            *value = modParam<double>(page.diameter, diameterState);
        if (code == 0)
            if (modParam<double>* value = p->ValueOf(L"Hole Depth"))
                *value = modParam<double>(page.depth, depthState);
    }
    const int t = p->holeType.value;
    if (t == 1 || t == 6) {
        // These types have two diameters, and the find criterion picks the one to change. With an
        // equality criterion of 0.008, a major diameter of 0.010 and a minor one of 0.008, only
        // the minor takes the new value. If both match, both change.
        const CPageAllWzd& criteria = m_find->AllTypes();
        const modParam<double> criterion(criteria.diameter, ComparisonMode(criteria.cmpDiameter));
        for (const wchar_t* name : {L"Major Diameter", L"Minor Diameter"})
            if (modParam<double>* value = p->ValueOf(name))
                if (MatchParam(criterion, *value) == kMatchYes)
                    *value = modParam<double>(page.diameter, diameterState);
    }
}

void dnHoleWzdList::ReplaceFeatures(bool all) {
    // Read once, so the whole pass uses the same page, the one PrepareReplacePage chose.
    const int page = m_find->ActivePage();
    ReplacePass<modWzdHole>(all, [&](modFeature* record, bool*) -> modFeature* {
        auto copy = std::make_unique<modWzdHole>(nullptr, nullptr);
        // The copy starts with the hole's own parameters. The apply methods need them to read its
        // end condition and type, and parameters they do not reach keep their values.
        copy->CopyParams(record);
        if (page >= 0 && page < kWzdLegacyPage)
            ApplyGridReplaceValues(page, *copy);
        else if (page == kWzdLegacyPage)
            ApplyLegacyReplaceValues(*copy);
        else
            ApplyAllTypesReplaceValues(*copy);
        return copy.release(); // the pass deletes it
    });
}

CString dnHoleWzdList::GetClassNameText() const {
    // The find sheets are null after FreeFindSide, and the name can still be asked for then.
    const int page = m_find ? m_find->ActivePage() : kWzdAllTypesPage;
    return CString(page == kWzdCounterBorePage || page == kWzdCounterSinkPage ? L"dnHoleWzdListCBCS"
                                                                              : L"dnHoleWzdList");
}

void dnHoleWzdList::GetColumnTitles() {
    static const std::vector<UINT> kTitles[4] = {{2711, 2716, 2725, 2724, 2720, 2727, 2728, 2712},
                                                 {2711, 2716, 2725, 2724, 2720, 2729, 2730, 2712},
                                                 {2711, 2716, 2725, 2724, 2720, 2712},
                                                 {2711, 2716, 2725, 2724, 2720, 2731, 2712}};
    const int page = m_find->ActivePage();
    // The two tap pages share set 3, and the hole, legacy and all-types pages share set 2. Each
    // set needs as many ids as BuildWzdHoleRowTexts adds texts for its pages: 8, 8, 6 and 7.
    const int set = page <= 1 ? page : page == 3 || page == 4 ? 3 : 2;
    for (UINT id : kTitles[set])
        (void)dnfrsText(id);
}

void dnHoleWzdList::BuildWzdHoleRowTexts(modFeature* record, int mode, int page, CStringArray& texts) {
    const modKvWzdHole* p = WzdHoleParams(record);
    if (!p)
        return;
    const int t = p->holeType.value;
    const int code = p->endCondition.value;
    static const UINT kPageTexts[] = {2758, 2759, 2760, 2761, 2763, 2762};
    texts.Add(record->GetName());
    // Pages 0 to 5 give all their rows one text. On a higher page the rows can be of mixed
    // families, so the text follows the hole's type.
    texts.Add(dnfrsText(page >= 0 && page < 6 ? kPageTexts[page] : FamilyText(t)));
    texts.Add(code >= 0 && code <= 6 ? dnfrsText(2743 + UINT(code)) : CString());
    const bool tap = page == kWzdTapPage || page == kWzdPipeTapPage;
    const bool thru = code == 1;
    // Four names exist for the same column. They depend on whether the page is a tap page and
    // whether the hole's code is 1, and a wrong one would leave the cell empty.
    const CString diameter =
        tap ? (thru ? L"Thru Tap Drill Dia." : L"Tap Drill Dia.") : (thru ? L"Thru Hole Dia." : L"Hole Dia.");
    const CString depth = tap ? (thru ? L"Thru Tap Drill Depth" : L"Tap Drill Depth")
                              : (thru ? L"Thru Hole Depth" : L"Hole Depth");
    // Types 1 and 6 show both of their diameters in one cell, joined by a slash, so the number of
    // columns stays the same.
    if (page >= kWzdLegacyPage && (t == 1 || t == 6))
        texts.Add(ValueText(p, L"Major Diameter") + L"/" + ValueText(p, L"Minor Diameter"));
    else
        texts.Add(ValueText(p, diameter));
    // ValueText gives an empty text for a name the hole does not have. The text is added all the
    // same, which keeps the later columns in place.
    texts.Add(ValueText(p, depth));
    switch (page) {
    case kWzdCounterBorePage:
        texts.Add(ValueText(p, L"C'Bore Dia."));
        texts.Add(ValueText(p, L"C'Bore Depth"));
        break;
    case kWzdCounterSinkPage:
        texts.Add(ValueText(p, L"C'Sink Dia."));
        texts.Add(ValueText(p, L"C'Sink Angle"));
        break;
    case kWzdTapPage:
    case kWzdPipeTapPage:
        texts.Add(ValueText(p, L"Thread Depth"));
        break;
    default:
        break;
    }
    texts.Add(dnfrsRowStateText(record, mode));
}

void dnHoleWzdList::GetRowTexts(modFeature* record, int row, int mode) {
    // Found rows follow the active page. Other rows use the page remembered by the last find,
    // because PrepareReplacePage may have moved the active one since.
    const int page = mode == kRowFound ? m_find->ActivePage() : m_find->SavedPage();
    CStringArray texts;
    BuildWzdHoleRowTexts(record, mode, page, texts);
    // No texts means that the record is not a wizard hole, and then no row is inserted.
    if (texts.GetSize() > 0)
        InsertResultItem(texts, row, mode);
}

/*
 * Builds and runs the hole-wizard criteria sheet for one mode, where 2 is replace and any other
 * value counts as find. The table kWzdPages is turned into one CPageInfo per grid page; the sheet
 * gets raw pointers to these row sets and to the two extra pages, all owned by Impl. Callers fill
 * in cells, choices and flags, run the sheet, and then read the results back from the same
 * objects. Grid cells are found by name, so the names in the table are keys shared with the
 * callers.
 */
#include "tools/simplify/criteria/dnHoleWzdSheets.h"

#include "framework/app/dnResLoader.h"
#include "tools/simplify/criteria/CPageAllWzd.h"
#include "tools/simplify/criteria/CPageInfo.h"
#include "tools/simplify/criteria/CPageLegacy.h"
#include "tools/simplify/criteria/kvUIHoleWzdSheet.h"

#include <memory>
#include <numbers>

namespace {

// BuildRows stores this as the combo cell's name and EndCell searches for it, so both have to use
// the same constant.
constexpr wchar_t kEndConditionCell[] = L"EndCondition";
// Upper limit of the angle cells, which hold radians.
constexpr double kHalfTurn = std::numbers::pi;

/// A grid cell of the row tables: a label (text id), the end condition, a value by name (an
/// angle when marked), or nothing.
struct CellLayout {
    enum Kind { kLabel, kEnd, kLength, kAngle, kNone } kind;
    UINT text = 0;
    const wchar_t* name = nullptr;
};

constexpr CellLayout Label(UINT text) {
    return {CellLayout::kLabel, text, nullptr};
}
constexpr CellLayout End() {
    return {CellLayout::kEnd, 0, nullptr};
}
constexpr CellLayout Length(const wchar_t* name) {
    return {CellLayout::kLength, 0, name};
}
constexpr CellLayout Angle(const wchar_t* name) {
    return {CellLayout::kAngle, 0, name};
}
constexpr CellLayout None() {
    return {CellLayout::kNone, 0, nullptr};
}

struct PageLayout {
    UINT title;
    int picture;
    // Number of entries of `rows` in use. A three-row page leaves the fourth row zero-initialized,
    // which would read as a label with text id 0, so loops must stop at this count.
    int rowCount;
    CellLayout rows[4][3];
};

// Indexed by page number, so the order must match NewRowSet and the page constants 0 to 4. The
// picture ids do not follow that order: page 3 has 359 and page 4 has 358. A value name occurs
// once per page at most, which lets SetCell address a cell by name alone.
const PageLayout kWzdPages[5] = {
    {2758,
     355,
     4,
     {{Label(2811), End(), Length(L"Hole Depth")},
      {Label(2814), Length(L"Hole Dia."), None()},
      {Label(2815), Angle(L"Drill Angle"), None()},
      {Label(2816), Length(L"C'Bore Dia."), Length(L"C'Bore Depth")}}},
    {2759,
     356,
     4,
     {{Label(2811), End(), Length(L"Hole Depth")},
      {Label(2814), Length(L"Hole Dia."), None()},
      {Label(2815), Angle(L"Drill Angle"), None()},
      {Label(2817), Length(L"Near C'Sink Dia."), Angle(L"Near C'Sink Angle")}}},
    {2760,
     357,
     3,
     {{Label(2818), End(), Length(L"Hole Depth")},
      {Label(2814), Length(L"Hole Dia."), None()},
      {Label(2815), Angle(L"Drill Angle"), None()}}},
    {2761,
     359,
     3,
     {{Label(2819), End(), Length(L"Tap Drill Depth")},
      {Label(2820), Length(L"Tap Drill Dia."), Angle(L"Drill Angle")},
      {Label(2731), None(), Length(L"Thread Depth")}}},
    {2763,
     358,
     3,
     {{Label(2819), End(), Length(L"Tap Drill Depth")},
      {Label(2820), Length(L"Tap Drill Dia."), Angle(L"Drill Angle")},
      {Label(2731), Length(L"Thread Depth"), None()}}},
};

// Picks the concrete row set class for a page; the default branch serves page 4. The object comes
// back without rows, which BuildRows then adds.
std::unique_ptr<CPageInfo> NewRowSet(int page) {
    switch (page) {
    case 0:
        return std::make_unique<CPageInfoCounterBore>();
    case 1:
        return std::make_unique<CPageInfoCounterSink>();
    case 2:
        return std::make_unique<CPageInfoHole>();
    case 3:
        return std::make_unique<CPageInfoTap>();
    default:
        return std::make_unique<CPageInfoPTap>();
    }
}

/// The row set of grid page `page` in `mode`, every value 0 with state 3 and a comparison button.
std::unique_ptr<CPageInfo> BuildRows(int page, int mode) {
    const dnResLoader scope;
    const PageLayout& layout = kWzdPages[page];
    const bool find = mode != 2;
    std::unique_ptr<CPageInfo> info = NewRowSet(page);
    info->m_rowCount = layout.rowCount;
    info->m_rows = new CRowInfo*[layout.rowCount];
    for (int row = 0; row < layout.rowCount; ++row) {
        auto* cells = new CRowInfo;
        cells->m_count = 3;
        // Three columns are fixed here, in CellLayout rows and in the loops of ForEachValueCell
        // and EndCell; a change to one needs all of them.
        cells->m_cells = new CCellInfo*[3];
        for (int column = 0; column < 3; ++column) {
            const CellLayout& c = layout.rows[row][column];
            CCellInfo* cell = nullptr;
            if (c.kind == CellLayout::kEnd) {
                auto* items = new CStringList;
                // Item 0 is the entry that names no end condition, with its own text per mode. The
                // six ids 2743 to 2748 follow as items 1 to 6, which gives the count of 7 passed
                // to InitChoice. Item 3, for example, is text 2745 and stands for code 2.
                items->AddTail(LoadResString(find ? 2812 : 2813));
                for (UINT id = 2743; id <= 2748; ++id)
                    items->AddTail(LoadResString(id));
                auto* choice = new CComboCell;
                choice->InitChoice(7, items, row, column, -1, 0, 0);
                choice->m_name = kEndConditionCell;
                choice->m_editable = find ? 1 : 0;
                cell = choice;
            } else if (c.kind == CellLayout::kLength || c.kind == CellLayout::kAngle) {
                const bool angle = c.kind == CellLayout::kAngle;
                // Find accepts 0 as a lower limit, while replace needs a positive value: about one
                // degree for an angle and 1e-6 for a length.
                double lower = find ? 0.0 : angle ? 0.01745329 : 1e-6;
                // The drill angle of the plain hole page is the exception in replace mode and may
                // go down to 1e-6.
                if (!find && page == 2 && angle)
                    lower = 1e-6;
                auto* value = new CEditDoubleCell;
                // A replace has nothing to compare: buttons in find mode only.
                value->InitNumber(row, column, 1, angle ? kHalfTurn : 1000.0, lower, modParam<double>(0.0, 3),
                                  find ? 1 : 0);
                value->m_name = c.name;
                cell = value;
            } else {
                auto* label = new CStaticCell;
                label->InitText(row, column, -1,
                                c.kind == CellLayout::kLabel ? LoadResString(c.text) : CString());
                cell = label;
            }
            cells->m_cells[column] = cell;
        }
        info->m_rows[row] = cells;
    }
    info->title = LoadResString(layout.title);
    info->pictureBitmapId = layout.picture;
    info->imageBitmapId = 352;
    info->mode = mode;
    // Starting values with everything editable and no blanks; SetReplaceFlags overwrites these
    // three flags.
    info->depthEditable = true;
    info->drillAngleEditable = true;
    info->blankValues = false;
    return info;
}

/// Calls `f` on every named value cell of `info`, row by row.
template <class F> void ForEachValueCell(CPageInfo* info, F f) {
    for (int row = 0; info && row < info->m_rowCount; ++row)
        for (int column = 0; column < 3; ++column) {
            // The cast yields null for labels, the end-condition combo and empty slots, so `f`
            // sees number cells only. A null `info` ends the loop at once, which makes an invalid
            // page a walk over nothing.
            auto* cell = dynamic_cast<CEditDoubleCell*>(info->Cell(row, column));
            if (cell && !cell->m_name.IsEmpty())
                f(*cell);
        }
}

// Finds the end-condition combo by name instead of by position. Returns null for a null `info` or
// a row set without such a cell, and callers test for that.
CComboCell* EndCell(CPageInfo* info) {
    for (int row = 0; info && row < info->m_rowCount; ++row)
        for (int column = 0; column < 3; ++column) {
            CCellInfo* cell = info->Cell(row, column);
            if (cell && cell->m_name == kEndConditionCell)
                return dynamic_cast<CComboCell*>(cell);
        }
    return nullptr;
}

/// A grid value's number and state, whichever names the value type gives its members.
template <class P> double NumberOf(const P& p) {
    // The test depends on the template parameter, so the branch that does not fit the type is
    // discarded. In an ordinary function both branches would have to compile.
    if constexpr (requires { p.value; })
        return p.value;
    else
        return p.m_value;
}
template <class P> int StateOf(const P& p) {
    if constexpr (requires { p.mode; })
        return p.mode;
    else
        return p.m_mode;
}

/// Legacy choice index to hole type.
constexpr int kLegacyTypes[10] = {7, 9, 2, 4, 3, 8, 0, 5, 1, 6};

} // namespace

// An index outside 0 to 9, such as -1 for no selection, gives -1 instead of reading past the
// table.
int LegacyHoleType(int index) {
    return index >= 0 && index < 10 ? kLegacyTypes[index] : -1;
}

// Inverse of LegacyHoleType. The table holds each type from 0 to 9 once, so the first match is the
// only one: type 7 gives index 0, type 0 gives index 6, and type 10 gives -1.
int LegacyTypeIndex(int holeType) {
    for (int i = 0; i < 10; ++i)
        if (kLegacyTypes[i] == holeType)
            return i;
    return -1;
}

// The sheet points into `infos`, `legacy` and `allTypes`, so it is declared last and is destroyed
// before them. Moving it up would break that order.
struct dnHoleWzdSheets::Impl {
    int mode;
    std::unique_ptr<CPageInfo> infos[5];
    CPageLegacy legacy;
    CPageAllWzd allTypes;
    std::unique_ptr<kvUIHoleWzdSheet> sheet;

    CPageInfo* Info(int page) const { return page >= 0 && page < 5 ? infos[page].get() : nullptr; }
    // Maps a page constant to its page object. The grid pages belong to the sheet, so `sheet` must
    // already exist; other numbers give null.
    CPropertyPage* Page(int page) {
        if (page == kWzdLegacyPage)
            return &legacy;
        if (page == kWzdAllTypesPage)
            return &allTypes;
        return page >= 0 && page < 5 ? sheet->pages[page] : nullptr;
    }
};

dnHoleWzdSheets::dnHoleWzdSheets(int mode) : m(std::make_unique<Impl>()) {
    m->mode = mode;
    // Non-owning copies for the sheet's constructor; ownership stays with `infos`.
    CPageInfo* raw[5] = {};
    for (int page = 0; page < 5; ++page) {
        m->infos[page] = BuildRows(page, mode);
        raw[page] = m->infos[page].get();
    }
    m->legacy.mode = mode;
    m->allTypes.mode = mode;
    const dnResLoader scope;
    // The string from GetString lives in a temporary that ends with this statement, so the pointer
    // is valid only while the constructor runs.
    m->sheet = std::make_unique<kvUIHoleWzdSheet>(LoadResString(mode == 2 ? 2796 : 2795).GetString(), nullptr,
                                                  raw, mode);
    // The order of these two calls matches kWzdLegacyPage (5) and kWzdAllTypesPage (6).
    m->sheet->AddPage(&m->legacy);
    m->sheet->AddPage(&m->allTypes);
}

dnHoleWzdSheets::~dnHoleWzdSheets() {
    // The sheet goes first, while the row sets and pages it points to still exist.
    m->sheet.reset();
}

int dnHoleWzdSheets::Run() {
    const dnResLoader scope;
    return m->sheet->DoModal() == IDOK ? 1 : 0;
}

int dnHoleWzdSheets::RunPage(int page) {
    CPropertyPage* shown = m->Page(page);
    if (!shown)
        return 0;
    // Removing index 0 moves the remaining pages down, so the loop empties the sheet. The pages
    // are not put back: a later Run on this object shows only the page added below.
    while (m->sheet->GetPageCount() > 0)
        m->sheet->RemovePage(0);
    m->sheet->AddPage(shown);
    // This is the position within the one-page sheet, not the page constant, so ActivePage no
    // longer identifies the page by its kWzd number.
    m->sheet->activePage = 0;
    const dnResLoader scope;
    return m->sheet->DoModal() == IDOK ? 1 : 0;
}

int dnHoleWzdSheets::ActivePage() const {
    return m->sheet->activePage;
}
void dnHoleWzdSheets::SetActivePage(int page) {
    m->sheet->activePage = page;
}
int dnHoleWzdSheets::SavedPage() const {
    return m->sheet->savedPage;
}
void dnHoleWzdSheets::SetSavedPage(int page) {
    m->sheet->savedPage = page;
}

int dnHoleWzdSheets::EndConditionItem(int page) const {
    const CComboCell* cell = EndCell(m->Info(page));
    return cell ? cell->m_selected : -1;
}

void dnHoleWzdSheets::SelectEndCondition(int page, int item) {
    if (CComboCell* cell = EndCell(m->Info(page)))
        cell->m_selected = item;
}

void dnHoleWzdSheets::RenameForThrough(int page, bool through) {
    // The first column holds the plain names, the second the through names. Matching either one
    // makes repeated calls harmless and lets the change be undone. After a rename, SetCell finds
    // the cell only under its new name: "Hole Dia." becomes "Thru Hole Dia.".
    static const wchar_t* const kPairs[][2] = {{L"Hole Dia.", L"Thru Hole Dia."},
                                               {L"Hole Depth", L"Thru Hole Depth"},
                                               {L"Tap Drill Dia.", L"Thru Tap Drill Dia."},
                                               {L"Tap Drill Depth", L"Thru Tap Drill Depth"}};
    ForEachValueCell(m->Info(page), [&](CEditDoubleCell& cell) {
        for (const auto& pair : kPairs)
            if (cell.m_name == pair[0] || cell.m_name == pair[1])
                cell.m_name = pair[through ? 1 : 0];
    });
}

std::vector<dnWzdCell> dnHoleWzdSheets::Cells(int page) const {
    std::vector<dnWzdCell> cells;
    ForEachValueCell(m->Info(page), [&](CEditDoubleCell& cell) {
        cells.push_back({cell.m_name, NumberOf(cell.m_value), StateOf(cell.m_value),
                         cell.m_button ? cell.m_button->m_state : 0});
    });
    return cells;
}

bool dnHoleWzdSheets::SetCell(int page, const CString& name, double value, int state, int button) {
    bool found = false;
    ForEachValueCell(m->Info(page), [&](CEditDoubleCell& cell) {
        // The walk cannot be stopped from inside the callback, so `found` makes it skip everything
        // after the first match.
        if (found || cell.m_name != name)
            return;
        found = true;
        cell.m_value = modParam<double>(value, state);
        // A cell without a button ignores the argument, and the call still returns true.
        if (button > 0 && cell.m_button)
            cell.m_button->m_state = button;
    });
    return found;
}

// Sets the flags of one grid page only, and a page outside 0 to 4 is ignored. The legacy page gets
// its flags through SetLegacy.
void dnHoleWzdSheets::SetReplaceFlags(int page, bool several, bool someBlind, bool someNotThrough) {
    if (CPageInfo* info = m->Info(page)) {
        info->blankValues = several;
        info->depthEditable = someBlind;
        info->drillAngleEditable = someNotThrough;
    }
}

dnWzdLegacyValues dnHoleWzdSheets::Legacy() const {
    dnWzdLegacyValues v;
    v.typeIndex = m->legacy.holeTypeIndex;
    v.endIndex = m->legacy.endConditionIndex;
    for (int i = 0; i < 6; ++i) {
        v.values[i] = m->legacy.values[i];
        v.given[i] = m->legacy.valueGiven[i];
        v.buttons[i] = m->legacy.valueList.m_buttons[i].m_state;
    }
    return v;
}

// `typeIndex` is the choice index, not the hole type; LegacyTypeIndex converts one to the other.
// Values, given flags and button states share the row index 0 to 5, as in Legacy.
void dnHoleWzdSheets::SetLegacy(const dnWzdLegacyValues& v, bool several, bool someBlind) {
    m->legacy.holeTypeIndex = v.typeIndex;
    m->legacy.endConditionIndex = v.endIndex;
    m->legacy.blankValues = several;
    m->legacy.depthEditable = someBlind;
    for (int i = 0; i < 6; ++i) {
        m->legacy.values[i] = v.values[i];
        m->legacy.valueGiven[i] = v.given[i];
        m->legacy.valueList.m_buttons[i].m_state = v.buttons[i];
    }
}

CPageAllWzd& dnHoleWzdSheets::AllTypes() {
    return m->allTypes;
}

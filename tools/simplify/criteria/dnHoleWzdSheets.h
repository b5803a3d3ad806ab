// The hole-wizard criteria of one mode as the handler sees them: the five grid row sets, the
// legacy and the all-types page and the sheet over them, reached through named values only. The
// grids keep their own value type; this header keeps it out of the handler's feature records.
#pragma once

#include "platform/mfc/Afx.h"

#include <memory>
#include <vector>

class CPageAllWzd;

/// One named value cell of a grid: its value, its state (3 apply, 7 keep) and its comparison
/// button (1, 2 or 3; 0 for a cell without one).
struct dnWzdCell {
    CString name;
    double value = 0.0;
    int state = 3;
    int button = 2;
};

/// The legacy page's choices and its six rows.
struct dnWzdLegacyValues {
    int typeIndex = 0;
    int endIndex = 0;
    double values[6] = {};
    bool given[6] = {true, true, true, true, true, true};
    int buttons[6] = {2, 2, 2, 2, 2, 2};
};

/// Page indexes of the sheet.
enum : int {
    kWzdCounterBorePage = 0,
    kWzdCounterSinkPage = 1,
    kWzdHolePage = 2,
    kWzdTapPage = 3,
    kWzdPipeTapPage = 4,
    kWzdLegacyPage = 5,
    kWzdAllTypesPage = 6,
};

class dnHoleWzdSheets {
public:
    /// Builds the five row sets of `mode` (1 find, 2 replace), the legacy and all-types pages and
    /// the sheet titled 2795 (find) or 2796 (replace).
    explicit dnHoleWzdSheets(int mode);
    ~dnHoleWzdSheets();
    dnHoleWzdSheets(const dnHoleWzdSheets&) = delete;
    dnHoleWzdSheets& operator=(const dnHoleWzdSheets&) = delete;

    /// Shows the sheet with every page; 1 on OK (the active page is then the confirmed one).
    int Run();
    /// Shows the sheet with page `page` alone; 1 on OK.
    int RunPage(int page);
    /// The page shown at start, and after OK the confirmed one.
    int ActivePage() const;
    void SetActivePage(int page);
    /// The page of the last find pass.
    int SavedPage() const;
    void SetSavedPage(int page);

    // ---- the grid pages 0 to 4 ----
    /// The end-condition cell's item (0 none, i the code i - 1); -1 without the cell.
    int EndConditionItem(int page) const;
    void SelectEndCondition(int page, int item);
    /// Names the diameter and depth cells for a through hole ("Thru ...") or not.
    void RenameForThrough(int page, bool through);
    /// The value cells, row by row and column by column.
    std::vector<dnWzdCell> Cells(int page) const;
    /// Sets the value cell `name`; a button of 0 leaves the button as it is. False without it.
    bool SetCell(int page, const CString& name, double value, int state, int button);
    /// The replace flags: several features, some blind, some not through.
    void SetReplaceFlags(int page, bool several, bool someBlind, bool someNotThrough);

    // ---- the legacy and all-types pages ----
    dnWzdLegacyValues Legacy() const;
    void SetLegacy(const dnWzdLegacyValues& values, bool several, bool someBlind);
    CPageAllWzd& AllTypes();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

/// The hole type the legacy page's type choice names; -1 for none.
int LegacyHoleType(int index);
/// The legacy type choice that names `holeType`; -1 for a type that is not legacy.
int LegacyTypeIndex(int holeType);

/*
 * Owns the grid's rows, looks cells up by position and decides which hole cells can be edited.
 * UpdateCellStates reaches the cells through Cell and handles a null result for each.
 */
#include "tools/simplify/criteria/CPageInfo.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "tools/simplify/criteria/dnCriteriaDialog.h"

CPageInfo::CPageInfo() : imageList(std::make_unique<CImageList>()) {}

CPageInfo::~CPageInfo() {
    for (int i = 0; m_rows && i < m_rowCount; ++i)
        delete m_rows[i];
    // The array goes last, because the loop above still reads the row pointers from it.
    delete[] m_rows;
}

CCellInfo* CPageInfo::Cell(int row, int column) const {
    // A missing grid, row or cell and an index out of range all give null, so callers test the
    // result instead of the bounds.
    if (!m_rows || row < 0 || row >= m_rowCount || !m_rows[row])
        return nullptr;
    const CRowInfo* cells = m_rows[row];
    return column >= 0 && column < cells->m_count && cells->m_cells ? cells->m_cells[column] : nullptr;
}

void CPageInfo::UpdateCellStates() {
    using namespace dnHoleWzdStrings;
    // Point x is the column, y the row.
    const CPoint drill = DrillAngleCell();
    CCellInfo* depth = Cell(0, 2);
    CCellInfo* drillAngle = Cell(drill.y, drill.x);
    if (mode != kFindMode) {
        if (depth)
            depth->m_editable = depthEditable;
        if (drillAngle)
            drillAngle->m_editable = drillAngleEditable;
        return;
    }
    // In find mode the end condition's text decides: with the kBlind text both cells are editable,
    // with kThroughAll neither is.
    CCellInfo* endCondition = Cell(0, 1);
    const CString text = endCondition ? endCondition->GetText() : CString();
    const dnResLoader scope;
    if (depth)
        depth->m_editable =
            text == LoadResString(kBlind) || text == LoadResString(dnCriteriaStrings::kUnchanged);
    if (drillAngle)
        drillAngle->m_editable = !(text == LoadResString(kThroughAll) ||
                                   text == LoadResString(kThroughNext) || text == LoadResString(kAnyEnd));
}

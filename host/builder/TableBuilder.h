// Tables and bills of materials for tests and examples: header and data rows written in reading
// order, laid out as the document keeps them (header at the top or the bottom, a title row
// beyond it, merged areas, pieces of a split table).
#pragma once

#include "host/model/DocumentData.h"

#include <string>
#include <vector>

namespace kv::host::builder {

class TableBuilder {
public:
    /// A general table named `name`: header at the top, no title row, no columns yet.
    explicit TableBuilder(std::wstring name);

    /// The header texts, one per column, and their column types (missing ones are 0).
    TableBuilder& Columns(std::vector<std::wstring> titles, std::vector<LONG> types = {});
    /// The next data row, counted from the header outward; short rows are filled with "".
    TableBuilder& Row(std::vector<std::wstring> cells);
    /// The header at the bottom: the data rows stack upward from it.
    TableBuilder& HeaderAtBottom();
    /// A title row at the outer edge (above a top header, below a bottom one), one area merged
    /// across every column.
    TableBuilder& Title(std::wstring text);
    /// Merges the area from (row, column) to (lastRow, lastColumn), in the laid-out table's rows
    /// (see `DataRow` and `HeaderRow`); the origin keeps its text, the other cells are emptied.
    TableBuilder& Merge(LONG row, LONG column, LONG lastRow, LONG lastColumn);
    /// A bill of materials (table type 2) shown by the "BomFeat" feature named `feature`.
    TableBuilder& Bom(std::wstring feature);
    /// A drawing's table: on `sheet`, its top-left corner at (x, y) sheet metres.
    TableBuilder& OnSheet(std::wstring sheet, double x, double y);

    /// The laid-out row of data row `index` (0 the first after the header).
    LONG DataRow(LONG index) const;
    LONG HeaderRow() const;
    /// The table as the document keeps it.
    TableData Table() const;
    /// The table split into pieces of `dataRows[i]` data rows each and a last piece with the rows
    /// left (none when no row is left), every piece with its own header and the title row on the
    /// first only. Merged areas
    /// other than the title are not carried over. The pieces are named after the table, the later
    /// ones with " (2)", " (3)", ….
    std::vector<TableData> Split(const std::vector<LONG>& dataRows) const;

private:
    TableData Layout(const std::vector<std::vector<std::wstring>>& rows, bool title) const;

    TableData table_;
    std::vector<std::wstring> titles_;
    std::vector<std::vector<std::wstring>> rows_;
    std::wstring title_;
    bool hasTitle_ = false;
    std::vector<TableMergeData> merged_;
};

/// Adds the "BomFeat" feature `feature` (under the document's "TableFolder" feature "Tables",
/// made when missing) and the tables that show it, marked as its bill of materials. False when
/// the document already has a feature of that name.
bool AddBom(DocumentData& document, const std::wstring& feature, std::vector<TableData> tables);

} // namespace kv::host::builder

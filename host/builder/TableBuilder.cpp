/*
 * Collects titles, data rows, a title text and merge areas through chained calls, then turns them
 * into TableData on request. The builder holds rows in reading order, and Layout puts them in
 * stored order for both Table and Split, which leave the builder unchanged and can be called
 * repeatedly. Columns has to come before Row, because a row is cut or padded to the number of
 * titles known at that moment. AddBom works on finished tables and ties them to a feature in the
 * document.
 */
#include "host/builder/TableBuilder.h"

#include "host/api/ITableAnnotation.h"

#include <algorithm>
#include <functional>

namespace kv::host::builder {

TableBuilder::TableBuilder(std::wstring name) {
    table_.name = std::move(name);
    table_.headerPosition = header_position::kTop;
}

TableBuilder& TableBuilder::Columns(std::vector<std::wstring> titles, std::vector<LONG> types) {
    titles_ = std::move(titles);
    // Resizing works both ways: three titles with one type get two general types appended, while
    // types beyond the last title are dropped.
    types.resize(titles_.size(), column_type::kGeneral);
    table_.columnTypes = std::move(types);
    return *this;
}

TableBuilder& TableBuilder::Row(std::vector<std::wstring> cells) {
    cells.resize(titles_.size());
    rows_.push_back(std::move(cells));
    return *this;
}

TableBuilder& TableBuilder::HeaderAtBottom() {
    table_.headerPosition = header_position::kBottom;
    return *this;
}

TableBuilder& TableBuilder::Title(std::wstring text) {
    title_ = std::move(text);
    hasTitle_ = true;
    return *this;
}

TableBuilder& TableBuilder::Merge(LONG row, LONG column, LONG lastRow, LONG lastColumn) {
    // The indices are kept as given and not shifted later, so they must fit the final layout,
    // counting the title row and a bottom header.
    merged_.push_back({row, column, lastRow, lastColumn});
    return *this;
}

TableBuilder& TableBuilder::Bom(std::wstring feature) {
    table_.tableType = table_type::kBillOfMaterials;
    table_.bomFeature = std::move(feature);
    return *this;
}

TableBuilder& TableBuilder::OnSheet(std::wstring sheet, double x, double y) {
    table_.sheet = std::move(sheet);
    table_.position = {x, y};
    return *this;
}

// Computed from what has been added so far. With a bottom header each further Row moves the
// result, and Title moves it with a top header, so ask once the table is complete.
LONG TableBuilder::HeaderRow() const {
    const LONG rows = LONG(rows_.size()) + 1 + (hasTitle_ ? 1 : 0);
    if (table_.headerPosition == header_position::kBottom)
        return hasTitle_ ? rows - 2 : rows - 1;
    return hasTitle_ ? 1 : 0;
}

// With three data rows, a title and a bottom header there are 5 rows: the title is row 4, the
// header row 3, data row 0 is row 2 and data row 2 is row 0. With a top header the same data rows
// are 2 to 4. The index is not checked against the number of rows.
LONG TableBuilder::DataRow(LONG index) const {
    return table_.headerPosition == header_position::kBottom ? HeaderRow() - 1 - index
                                                             : HeaderRow() + 1 + index;
}

// Takes the rows and the title flag as arguments so that Split can lay out a slice of the rows,
// with the title on one piece only.
TableData TableBuilder::Layout(const std::vector<std::vector<std::wstring>>& rows, bool title) const {
    TableData table = table_;
    table.titleRowVisible = title;
    const std::size_t columns = titles_.size();
    // Reading order is from the title through the header outward; a bottom header turns it over.
    std::vector<std::vector<std::wstring>> laid;
    if (title)
        laid.push_back(std::vector<std::wstring>(columns));
    if (title && columns > 0)
        laid.back()[0] = title_;
    laid.push_back(titles_);
    laid.insert(laid.end(), rows.begin(), rows.end());
    // Only the order of the rows turns over; the cells within a row keep their columns.
    if (table.headerPosition == header_position::kBottom)
        std::reverse(laid.begin(), laid.end());
    table.cells = std::move(laid);
    table.merged.clear();
    // A single column needs no merge. After the reversal the title is the last row, hence the size
    // of the finished cells.
    if (title && columns > 1) {
        const LONG row = table.headerPosition == header_position::kBottom ? LONG(table.cells.size()) - 1 : 0;
        table.merged.push_back({row, 0, row, LONG(columns) - 1});
    }
    return table;
}

TableData TableBuilder::Table() const {
    TableData table = Layout(rows_, hasTitle_);
    for (const TableMergeData& area : merged_) {
        table.merged.push_back(area);
        // The loops stop at the table's edge, so an area may reach past it, though the recorded
        // area keeps its full extent. Its first row and column must not be negative.
        for (LONG r = area.row; r <= area.lastRow && r < LONG(table.cells.size()); ++r)
            for (LONG c = area.column; c <= area.lastColumn && c < LONG(table.cells[std::size_t(r)].size());
                 ++c)
                if (r != area.row || c != area.column)
                    table.cells[std::size_t(r)][std::size_t(c)].clear();
    }
    return table;
}

// Five rows split by {2, 2} give pieces of 2, 2 and 1; split by {2, 3} they give just two. The
// loop runs once more than there are counts, and that extra turn takes whatever is left.
std::vector<TableData> TableBuilder::Split(const std::vector<LONG>& dataRows) const {
    std::vector<TableData> pieces;
    std::size_t next = 0;
    for (std::size_t i = 0; i <= dataRows.size(); ++i) {
        const std::size_t left = rows_.size() - next;
        // A count above the rows left is clipped to them, and a negative one counts as 0, which
        // yields a piece without data rows.
        const std::size_t take =
            i == dataRows.size() ? left : std::min(std::size_t(std::max<LONG>(dataRows[i], 0)), left);
        // The test on i keeps one piece when no counts are given, even for a table without data
        // rows.
        if (i == dataRows.size() && take == 0 && i > 0)
            break;
        std::vector<std::vector<std::wstring>> rows(rows_.begin() + std::ptrdiff_t(next),
                                                    rows_.begin() + std::ptrdiff_t(next + take));
        next += take;
        TableData piece = Layout(rows, hasTitle_ && i == 0);
        piece.splitPiece = LONG(i) + 1;
        if (i > 0)
            piece.name += L" (" + std::to_wstring(i + 1) + L")";
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

// An empty name is refused as well, and a refusal leaves the document untouched. The type and
// feature name are set on each table here, so the tables need not have gone through Bom.
bool AddBom(DocumentData& document, const std::wstring& feature, std::vector<TableData> tables) {
    // A std::function, because the lambda calls itself to search the children at every depth.
    std::function<bool(const std::vector<FeatureData>&)> taken = [&](const std::vector<FeatureData>& list) {
        return std::any_of(list.begin(), list.end(), [&](const FeatureData& one) {
            return one.name == feature || taken(one.children);
        });
    };
    if (feature.empty() || taken(document.features))
        return false;
    auto folder = std::find_if(document.features.begin(), document.features.end(),
                               [](const FeatureData& one) { return one.typeName == L"TableFolder"; });
    if (folder == document.features.end()) {
        FeatureData made;
        made.typeName = L"TableFolder";
        made.name = L"Tables";
        document.features.push_back(std::move(made));
        // The push_back may have moved the features, so the iterator is taken afresh.
        folder = document.features.end() - 1;
    }
    FeatureData bom;
    bom.typeName = L"BomFeat";
    bom.name = feature;
    folder->children.push_back(std::move(bom));
    for (TableData& table : tables) {
        table.tableType = table_type::kBillOfMaterials;
        table.bomFeature = feature;
        document.tables.push_back(std::move(table));
    }
    return true;
}

} // namespace kv::host::builder

// The BOM table comparison of the selection dialog: columns by header text, rows by key column,
// cells of the rows that share a criteria-column text.
#include "tools/bomdiff/CSelectionsDlg.h"

#include "framework/app/dnResLoader.h"
#include "host/api/ITableAnnotation.h"
#include "platform/com/ArrayVariant.h"
#include "platform/mfc/window/CComboBox.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"

namespace {

CString Text(const _bstr_t& text) {
    return CString(text.GetBSTR() ? text.GetBSTR() : L"");
}

// Works on its own copy, so the caller's string keeps its spaces.
CString Trimmed(CString text) {
    text.Trim();
    return text;
}

// Reads the cell at exactly this position, without going to a merged origin as GetCellText does.
// The result of the call is not checked: a text left null comes back from Text as an empty string.
CString PlainCell(ITableAnnotation* table, int row, int column) {
    _bstr_t text;
    table->get_Text(row, column, text.GetAddress());
    return Text(text);
}

CString ColumnTitle(ITableAnnotation* table, int column) {
    _bstr_t title;
    table->GetColumnTitle(column, title.GetAddress());
    return Text(title);
}

/// Row, column and title-row geometry of one table.
struct TableShape {
    LONG rows = 0, columns = 0, header = 0, titleRow = -1;
    bool bottom = false;

    explicit TableShape(ITableAnnotation* table) {
        LONG position = 0;
        VARIANT_BOOL title = 0;
        table->get_TitleRowVisible(&title);
        table->GetHeaderPosition(&position);
        table->get_ColumnCount(&columns);
        table->get_RowCount(&rows);
        // A header at the bottom turns the table upside down. With 10 rows and a visible title,
        // the title is row 9, the header row 8 and the data rows run from 7 down to 0. With the
        // header on top they are 0, 1 and 2 to 9.
        bottom = position == 2;
        if (bottom) {
            header = title ? rows - 2 : rows - 1;
            titleRow = title ? rows - 1 : -1;
        } else {
            header = title ? 1 : 0;
            titleRow = title ? 0 : -1;
        }
    }
    /// The data rows from the header outward.
    std::vector<LONG> DataRows() const {
        std::vector<LONG> result;
        if (bottom)
            for (LONG row = header - 1; row >= 0; --row)
                result.push_back(row);
        else
            for (LONG row = header + 1; row < rows; ++row)
                result.push_back(row);
        return result;
    }
};

/// The trimmed texts of the key column (the first of type 201) on every data row; none without.
CStringArray* KeyTexts(ITableAnnotation* table, const TableShape& shape, CStringArray& keys) {
    for (LONG column = 0; column < shape.columns; ++column) {
        LONG type = 0;
        table->GetColumnType(column, &type);
        if (type != dnbom::kKeyColumnType)
            continue;
        // Blank key cells are added too, so an empty text takes part in the comparison like any
        // other key.
        for (LONG row : shape.DataRows())
            keys.Add(Trimmed(PlainCell(table, row, column)));
        break;
    }
    return &keys;
}

/// Appends every text of `from` that `in` lacks (exact comparison) to `out`, once per occurrence.
void AddMissing(const CStringArray& from, const CStringArray& in, CStringArray& out) {
    // With {A, B, B} in `from` and {A} in `in`, B is added twice. The reverse does not count
    // copies: one B in `in` covers every B in `from`.
    for (int i = 0; i < from.GetSize(); ++i) {
        bool found = false;
        for (int j = 0; j < in.GetSize() && !found; ++j)
            found = from[i] == in[j];
        if (!found)
            out.Add(from[i]);
    }
}

/// The last column whose title equals `criteria` without case; -1 when none.
int CriteriaColumn(ITableAnnotation* table, const TableShape& shape, const CString& criteria) {
    int found = -1;
    // The loop does not stop at a match, which is why a repeated title gives its last column.
    for (LONG column = 0; column < shape.columns; ++column)
        if (ColumnTitle(table, column).CompareNoCase(criteria) == 0)
            found = column;
    return found;
}

using RowRecord = std::vector<CString>;

/// One record per row but the title row, from the header outward: the criteria cell first, then
/// every column whose title is not the criteria text, each read at its merged-cell origin.
std::vector<RowRecord> RowRecords(ITableAnnotation* table, const TableShape& shape, int criteriaColumn,
                                  const CString& criteria) {
    // Titles are read once per column here rather than again for every row. Every column titled
    // like the criteria is left out, not just `criteriaColumn`. When no title matches and the
    // caller fell back to column 0, that column counts as ordinary and its text stands in the
    // record twice, at index 0 and index 1.
    std::vector<bool> ordinary;
    for (LONG column = 0; column < shape.columns; ++column)
        ordinary.push_back(ColumnTitle(table, column).CompareNoCase(criteria) != 0);
    // The header row goes in first, so record 0 holds the header texts and the data starts at
    // record 1. The comparison relies on this and on both kinds of record having the same column
    // order.
    std::vector<LONG> rows{shape.header};
    for (LONG row : shape.DataRows())
        rows.push_back(row);
    std::vector<RowRecord> records;
    for (LONG row : rows) {
        RowRecord record;
        _bstr_t text;
        // GetAddress frees the text held before, so one `text` can serve all the cells of a row.
        CSelectionsDlg::GetCellText(table, row, criteriaColumn, text.GetAddress());
        record.push_back(Text(text));
        for (LONG column = 0; column < shape.columns; ++column) {
            if (!ordinary[size_t(column)])
                continue;
            CSelectionsDlg::GetCellText(table, row, column, text.GetAddress());
            record.push_back(Text(text));
        }
        records.push_back(std::move(record));
    }
    return records;
}

// True for empty text and for text made only of white space; the argument itself is left
// untrimmed.
bool Blank(const CString& text) {
    CString left = text;
    left.TrimLeft();
    return left.IsEmpty();
}

/// The first table of a BOM, or null.
kv::ComPtr<ITableAnnotation> FirstTable(IBomFeature* bom) {
    LONG count = 0;
    if (!bom || FAILED(bom->GetTableAnnotationCount(&count)) || count < 1)
        return nullptr;
    _variant_t tables;
    kv::ComPtr<ITableAnnotation> first;
    if (SUCCEEDED(bom->GetTableAnnotations(tables.GetAddress()))) {
        const std::vector<kv::ComPtr<IDispatch>> elements =
            kv::com::ArrayElements<kv::ComPtr<IDispatch>>(tables);
        // QueryInterface hands over a reference that `first` then owns. If the element does not
        // support the interface, `first` stays null, and callers treat that like a BOM without a
        // table.
        if (!elements.empty() && elements.front())
            elements.front()->QueryInterface(IID_ITableAnnotation,
                                             reinterpret_cast<void**>(first.ReleaseAndGetAddressOf()));
    }
    return first;
}

} // namespace

// Every cell of a merged area yields the text of its origin. If a criteria cell spans rows 3 and
// 4, both rows get the same criteria text and both can be paired with rows of the other table.
// When the origin query fails, the cell is read in place; with a null table or `text` nothing is
// written.
void CSelectionsDlg::GetCellText(ITableAnnotation* table, int row, int column, BSTR* text) {
    if (!table || !text)
        return;
    LONG originRow = row, originColumn = column;
    VARIANT_BOOL merged = 0;
    if (SUCCEEDED(table->GetMergedOrigin(row, column, &originRow, &originColumn, &merged)) && merged)
        table->get_Text(originRow, originColumn, text);
    else
        table->get_Text(row, column, text);
}

// The answer is 0 whether or not a comparison took place. The findings are in the member lists
// that CompareBOMTableAnnotations appends to.
int CSelectionsDlg::CompareBOMFeatures(kv::ComPtr<IBomFeature> reference, kv::ComPtr<IBomFeature> compared,
                                       CString criteria) {
    kv::ComPtr<ITableAnnotation> first = FirstTable(reference);
    kv::ComPtr<ITableAnnotation> second = first ? FirstTable(compared) : nullptr;
    if (first && second)
        CompareBOMTableAnnotations(first, second, criteria);
    return 0;
}

int CSelectionsDlg::CompareBOMTableAnnotations(kv::ComPtr<ITableAnnotation> a, kv::ComPtr<ITableAnnotation> b,
                                               CString criteria) {
    if (!a || !b)
        return 0;
    // Each table has its own shape, so one with its header on top can be compared with one that
    // has it at the bottom.
    const TableShape shapeA(a), shapeB(b);
    CStringArray headersA, headersB;
    for (LONG column = 0; column < shapeA.columns; ++column)
        headersA.Add(Trimmed(PlainCell(a, shapeA.header, column)));
    for (LONG column = 0; column < shapeB.columns; ++column)
        headersB.Add(Trimmed(PlainCell(b, shapeB.header, column)));
    // "Missing" means present in `a` but not in `b`, "extra" the reverse. The match is on trimmed
    // header cells and respects case: "Qty" against "QTY" gives one missing and one extra column.
    // Nothing here empties the lists first, so a second call adds to the earlier findings.
    AddMissing(headersA, headersB, m_MissingColumns);
    AddMissing(headersB, headersA, m_ExtraColumns);

    CStringArray keysA, keysB;
    KeyTexts(a, shapeA, keysA);
    KeyTexts(b, shapeB, keysB);
    AddMissing(keysA, keysB, m_MissingRows);
    AddMissing(keysB, keysA, m_ExtraRows);

    // Without a criteria text only columns and key rows are compared, and m_FailedRows is left as
    // it was.
    if (criteria.IsEmpty())
        return 0;
    int columnA = CriteriaColumn(a, shapeA, criteria);
    if (columnA < 0)
        columnA = 0;
    // `b` falls back to the column position used in `a`, not to column 0.
    int columnB = CriteriaColumn(b, shapeB, criteria);
    if (columnB < 0)
        columnB = columnA;
    const std::vector<RowRecord> recordsA = RowRecords(a, shapeA, columnA, criteria);
    const std::vector<RowRecord> recordsB = RowRecords(b, shapeB, columnB, criteria);
    // Record 0 is always the header, so a size of 1 means there are no data rows to pair.
    if (recordsA.size() <= 1 || recordsB.size() <= 1)
        return 0;

    // Criteria texts that match in more than one row pair, once each.
    std::vector<CString> ambiguous;
    for (size_t i = 1; i < recordsA.size(); ++i) {
        if (Blank(recordsA[i][0]))
            continue;
        for (size_t j = 1; j < recordsB.size(); ++j)
            if (recordsA[i][0] == recordsB[j][0])
                ambiguous.push_back(recordsA[i][0]);
    }
    // The list has one entry per matching row pair, so a repeated entry marks an ambiguous text.
    // With rows X, Y, X in `a` and X, Y in `b` it is {X, Y, X}. The first X has a later twin and
    // is kept, Y has none and is dropped, the last X has an earlier one and is dropped, which
    // leaves {X}.
    std::vector<CString> reduced;
    for (size_t i = 0; i < ambiguous.size(); ++i) {
        bool earlier = false, later = false;
        for (size_t j = 0; j < ambiguous.size(); ++j) {
            if (j == i || ambiguous[j] != ambiguous[i])
                continue;
            (j < i ? earlier : later) = true;
        }
        if (later && !earlier)
            reduced.push_back(ambiguous[i]);
    }
    bool compareAmbiguous = false;
    // One question covers all ambiguous texts. Unless the answer is Yes, their rows are skipped
    // below, while rows with a unique match are still compared.
    if (!reduced.empty()) {
        dnResLoader resources;
        CString question;
        question.Format(ResIDtoStr(dnbom::kIdsAmbiguousKeys).GetString(), long(reduced.size()));
        CWnd* owner = AfxGetMainWnd();
        compareAmbiguous =
            MessageBoxW(owner ? owner->GetSafeHwnd() : nullptr, question.GetString(),
                        ResIDtoStr(dnbom::kIdsRoot).GetString(), MB_YESNO | MB_ICONQUESTION) == IDYES;
    }

    const RowRecord& headerA = recordsA[0];
    const RowRecord& headerB = recordsB[0];
    for (size_t i = 1; i < recordsA.size(); ++i) {
        const RowRecord& rowA = recordsA[i];
        if (Blank(rowA[0]))
            continue;
        const bool isAmbiguous = std::find(reduced.begin(), reduced.end(), rowA[0]) != reduced.end();
        for (size_t j = 1; j < recordsB.size(); ++j) {
            const RowRecord& rowB = recordsB[j];
            // After a Yes every pair of an ambiguous text is compared: two rows in `a` and three
            // in `b` make six pairs.
            if (rowA[0] != rowB[0] || (isAmbiguous && !compareAmbiguous))
                continue;
            // Index 0 is the criteria cell, already known to be equal. Columns are paired by
            // header text, so their order may differ between the tables. For key X with "Qty" 2 in
            // `a` and 3 in `b`, the entry is {X, Qty, 2, 3}. Cells and headers are compared
            // untrimmed and with case.
            for (size_t ci = 1; ci < rowA.size() && ci < headerA.size(); ++ci)
                for (size_t cj = 1; cj < rowB.size() && cj < headerB.size(); ++cj)
                    if (headerA[ci] == headerB[cj] && rowA[ci] != rowB[cj])
                        m_FailedRows.push_back({rowA[0], headerA[ci], rowA[ci], rowB[cj]});
        }
    }
    return 0;
}

// Offers the column titles both tables share, without regard to case and in the spelling of
// `reference`. A null argument leaves the combo untouched, whereas a BOM without a table leaves it
// empty and disabled.
void CSelectionsDlg::FillComboCriteriaForFailedRows(IBomFeature* reference, IBomFeature* compared,
                                                    CComboBox* combo) {
    if (!reference || !compared || !combo)
        return;
    kv::ComPtr<ITableAnnotation> a = FirstTable(reference);
    kv::ComPtr<ITableAnnotation> b = FirstTable(compared);
    // Deleting from the end keeps the remaining indexes valid.
    for (int i = combo->GetCount() - 1; i >= 0; --i)
        combo->DeleteString(UINT(i));
    if (a && b) {
        LONG columnsA = 0, columnsB = 0;
        a->get_ColumnCount(&columnsA);
        b->get_ColumnCount(&columnsB);
        for (LONG i = 0; i < columnsA; ++i) {
            const CString title = ColumnTitle(a, i);
            // There is one entry per matching pair, so a title that `b` holds twice is added
            // twice.
            for (LONG j = 0; j < columnsB; ++j)
                if (title.CompareNoCase(ColumnTitle(b, j)) == 0)
                    combo->AddString(title);
        }
    }
    combo->EnableWindow(combo->GetCount() > 0);
    if (combo->GetCount() > 0)
        combo->SetCurSel(0);
}

// Tables placed in a document and the bills of materials behind them. A table's kind object
// (`ITableAnnotation`, or `IBomTableAnnotation` for a bill of materials) is reached from its
// generic annotation through `IAnnotation::GetSpecificAnnotation`; a bill of materials is also a
// "BomFeat" feature under the document's "TableFolder" feature, whose `GetSpecificFeature`
// answers its `IBomFeature`.
//
// Rows and columns are counted from 0 as the table shows them, title row and header row
// included. A cell inside a merged area answers the text of the area's origin (top-left) cell.
#pragma once

#include "host/api/iids.h"
#include "host/api/iids_annotations.h"
#include "platform/com/Variant.h"

struct IAnnotation;
struct IBomFeature;
struct IFeature;

/// Table types (`GetTableType`).
namespace kv::host::table_type {
inline constexpr LONG kGeneral = 0;
inline constexpr LONG kBillOfMaterials = 2;
} // namespace kv::host::table_type

/// Column types (`GetColumnType`): the item number column of a bill of materials is its key.
namespace kv::host::column_type {
inline constexpr LONG kGeneral = 0;
inline constexpr LONG kItemNumber = 201;
} // namespace kv::host::column_type

/// Header positions (`GetHeaderPosition`): with the header at the bottom the data rows lie
/// above it, the first one just above the header.
namespace kv::host::header_position {
inline constexpr LONG kTop = 1;
inline constexpr LONG kBottom = 2;
} // namespace kv::host::header_position

struct ITableAnnotation : IDispatch {
    using ChainBase = IDispatch;

    virtual HRESULT get_RowCount(LONG* count) = 0;
    virtual HRESULT get_ColumnCount(LONG* count) = 0;
    /// 1 top, 2 bottom.
    virtual HRESULT GetHeaderPosition(LONG* position) = 0;
    /// 1 when the table shows a title row at its outer edge (row 0 with the header at the top,
    /// the last row with the header at the bottom).
    virtual HRESULT get_TitleRowVisible(VARIANT_BOOL* visible) = 0;
    /// 201 for the item number column; E_INVALIDARG for a column outside the table.
    virtual HRESULT GetColumnType(LONG column, LONG* type) = 0;
    /// The column's header text; E_INVALIDARG for a column outside the table.
    virtual HRESULT GetColumnTitle(LONG column, BSTR* title) = 0;
    /// The cell's text (the origin's inside a merged area); E_INVALIDARG outside the table.
    virtual HRESULT get_Text(LONG row, LONG column, BSTR* text) = 0;
    /// Writes the cell (the origin inside a merged area); E_INVALIDARG outside the table.
    virtual HRESULT put_Text(LONG row, LONG column, BSTR text) = 0;
    /// The origin of the merged area holding the cell and 1, or the cell itself and 0 when it
    /// is not merged; E_INVALIDARG outside the table (outs untouched).
    virtual HRESULT GetMergedOrigin(LONG row, LONG column, LONG* originRow, LONG* originColumn,
                                    VARIANT_BOOL* merged) = 0;
    /// 2 for a bill of materials, 0 for a general table.
    virtual HRESULT GetTableType(LONG* type) = 0;
    /// How the table is split: the piece's number (1 for the first piece and for a whole
    /// table), the number of pieces, the piece's first data row among the whole table's data
    /// rows (0-based) and its number of data rows, and 1 when the table is split.
    virtual HRESULT GetSplitInfo(LONG* piece, LONG* pieces, LONG* firstDataRow, LONG* dataRows,
                                 VARIANT_BOOL* split) = 0;
    /// 0 for a cell that holds no text of its own (inside a merged area but not its origin),
    /// 1 otherwise; E_INVALIDARG outside the table.
    virtual HRESULT GetCellCheck(LONG row, LONG column, LONG* check) = 0;
    /// The table's generic annotation.
    virtual HRESULT GetAnnotation(IAnnotation** annotation) = 0;
};

KV_DECLARE_INTERFACE_ID(ITableAnnotation, IID_ITableAnnotation);

/// A range of table cells, given to `IAnnotation::Select` of a table as its selection data
/// (`IDocExtension::GetCellSelection`).
struct ICellSelection : IDispatch {
    using ChainBase = IDispatch;
    /// First and last row, first and last column, inclusive; E_INVALIDARG when reversed or negative.
    virtual HRESULT SelectRange(LONG firstRow, LONG lastRow, LONG firstColumn, LONG lastColumn) = 0;
    virtual HRESULT GetRange(LONG* firstRow, LONG* lastRow, LONG* firstColumn, LONG* lastColumn) = 0;
};

KV_DECLARE_INTERFACE_ID(ICellSelection, IID_ICellSelection);

/// A table that shows a bill of materials (table type 2); other tables do not answer it.
struct IBomTableAnnotation : ITableAnnotation {
    using ChainBase = ITableAnnotation;

    virtual HRESULT GetBomFeature(IBomFeature** feature) = 0;
};

KV_DECLARE_INTERFACE_ID(IBomTableAnnotation, IID_IBomTableAnnotation);

/// A bill of materials: the object behind a "BomFeat" feature.
struct IBomFeature : IDispatch {
    using ChainBase = IDispatch;

    /// The tables that show it: one, or one per piece of a split table.
    virtual HRESULT GetTableAnnotationCount(LONG* count) = 0;
    /// Those tables in order, first piece first (VT_ARRAY | VT_DISPATCH of ITableAnnotation,
    /// VT_EMPTY when none).
    virtual HRESULT GetTableAnnotations(VARIANT* tables) = 0;
    /// The "BomFeat" feature (its name is the bill's name and select-by-id name, type
    /// "BOMFEATURE").
    virtual HRESULT GetFeature(IFeature** feature) = 0;
};

KV_DECLARE_INTERFACE_ID(IBomFeature, IID_IBomFeature);

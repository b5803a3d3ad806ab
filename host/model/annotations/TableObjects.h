// A document's tables: each one a generic annotation (`IAnnotation`, type 14) with its kind
// object (`ITableAnnotation`, `IBomTableAnnotation` for a bill of materials), and the bills of
// materials (`IBomFeature`) behind the "BomFeat" features. Non-template: the document object owns
// one TableModel and forwards to it.
#pragma once

#include "host/api/IAnnotation.h"
#include "host/api/ITableAnnotation.h"
#include "host/model/DocumentData.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <map>
#include <string>
#include <vector>

namespace kv::host {

class Document;
class Feature;
class TableModel;
class TableObject;

/// The selection type a table answers when it is selected (no caller reads a number for it).
inline constexpr LONG kTableSelectionType = 98;

/// A table's generic annotation.
class TableAnnotation final : public HostObject<IAnnotation> {
public:
    TableAnnotation(TableModel* model, TableObject* table);
    void Detach();

    HRESULT get_Name(BSTR* name) override;
    HRESULT GetType(LONG* type) override;
    HRESULT GetSpecificAnnotation(IDispatch** specific) override;
    HRESULT get_Visible(LONG* visible) override;
    HRESULT Select(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) override;
    HRESULT GetOwnerType(LONG* ownerType) override;
    HRESULT GetOwner(IDispatch** owner) override;
    HRESULT GetNext(IAnnotation** next) override;
    HRESULT GetNextInDocument(IAnnotation** next) override;

private:
    ~TableAnnotation() override = default;

    TableModel* model_;
    TableObject* table_; ///< not counted: the model keeps both
};

/// A table's kind object; only a bill of materials answers IBomTableAnnotation.
class TableObject final : public HostObject<IBomTableAnnotation> {
public:
    TableObject(TableModel* model, TableData data);

    const TableData& Data() const { return data_; }
    TableData& MutableData() { return data_; }
    TableAnnotation* Annotation() const { return annotation_.Get(); }
    bool IsBom() const { return data_.tableType == table_type::kBillOfMaterials; }
    void Detach();

    HRESULT QueryInterface(REFIID iid, void** object) override;

    HRESULT get_RowCount(LONG* count) override;
    HRESULT get_ColumnCount(LONG* count) override;
    HRESULT GetHeaderPosition(LONG* position) override;
    HRESULT get_TitleRowVisible(VARIANT_BOOL* visible) override;
    HRESULT GetColumnType(LONG column, LONG* type) override;
    HRESULT GetColumnTitle(LONG column, BSTR* title) override;
    HRESULT get_Text(LONG row, LONG column, BSTR* text) override;
    HRESULT put_Text(LONG row, LONG column, BSTR text) override;
    HRESULT GetMergedOrigin(LONG row, LONG column, LONG* originRow, LONG* originColumn,
                            VARIANT_BOOL* merged) override;
    HRESULT GetTableType(LONG* type) override;
    HRESULT GetSplitInfo(LONG* piece, LONG* pieces, LONG* firstDataRow, LONG* dataRows,
                         VARIANT_BOOL* split) override;
    HRESULT GetCellCheck(LONG row, LONG column, LONG* check) override;
    HRESULT GetAnnotation(IAnnotation** annotation) override;
    HRESULT GetBomFeature(IBomFeature** feature) override;

private:
    ~TableObject() override = default;
    LONG Rows() const { return LONG(data_.cells.size()); }
    LONG Columns() const { return LONG(data_.columnTypes.size()); }
    bool Inside(LONG row, LONG column) const;
    /// The origin of the merged area holding the cell, or the cell itself.
    std::pair<LONG, LONG> Origin(LONG row, LONG column, bool* merged) const;

    TableModel* model_;
    TableData data_;
    kv::ComPtr<TableAnnotation> annotation_;
};

/// A range of cells a table is selected with (selection data of IAnnotation::Select).
class CellSelection final : public HostObject<ICellSelection> {
public:
    CellSelection() : HostObject("cell selection") {}
    HRESULT SelectRange(LONG firstRow, LONG lastRow, LONG firstColumn, LONG lastColumn) override;
    HRESULT GetRange(LONG* firstRow, LONG* lastRow, LONG* firstColumn, LONG* lastColumn) override;

private:
    ~CellSelection() override = default;
    LONG range_[4] = {-1, -1, -1, -1};
};

/// The bill of materials behind one "BomFeat" feature, found by its feature's name.
class BomFeatureObject final : public HostObject<IBomFeature> {
public:
    BomFeatureObject(TableModel* model, std::wstring feature);
    const std::wstring& FeatureName() const { return feature_; }
    void Rename(std::wstring feature) { feature_ = std::move(feature); }
    void Detach() { model_ = nullptr; }

    HRESULT GetTableAnnotationCount(LONG* count) override;
    HRESULT GetTableAnnotations(VARIANT* tables) override;
    HRESULT GetFeature(IFeature** feature) override;

private:
    ~BomFeatureObject() override = default;

    TableModel* model_;
    std::wstring feature_;
};

class TableModel {
public:
    TableModel(Document* document, std::vector<TableData> tables);
    ~TableModel();
    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

    std::vector<TableData> Data() const;
    Document* Owner() const { return document_; }
    void Detach();
    void Modified();

    /// The tables in document order.
    std::vector<TableObject*> Tables() const;
    /// A drawing sheet's tables in order.
    std::vector<TableObject*> OnSheet(const std::wstring& sheet) const;
    /// The tables showing the bill of materials of the named feature, first piece first.
    std::vector<TableObject*> OfBom(const std::wstring& feature) const;
    /// The table after `table` with the same owner (the same sheet; in parts and assemblies, the
    /// document), or after it in the document; null after the last.
    TableObject* NextWithOwner(const TableObject* table) const;
    TableObject* NextInDocument(const TableObject* table) const;

    /// The bill of materials behind a "BomFeat" feature (null for another kind), one object per
    /// feature.
    BomFeatureObject* BomOf(const Feature* feature);
    /// A feature or sheet was renamed: the tables and bills naming it follow.
    void FeatureRenamed(const std::wstring& from, const std::wstring& to);
    void SheetRenamed(const std::wstring& from, const std::wstring& to);

private:
    Document* document_;
    std::vector<kv::ComPtr<TableObject>> tables_;
    std::map<std::wstring, kv::ComPtr<BomFeatureObject>> boms_;
};

} // namespace kv::host

#include "host/model/annotations/TableObjects.h"

#include "host/api/ISheet.h"
#include "host/model/Document.h"
#include "host/model/Feature.h"
#include "host/model/VariantArrays.h"
#include "host/model/drawing/DrawingObjects.h"

#include <algorithm>

namespace kv::host {

namespace {

constexpr LONG kTableAnnotationType = 14;
/// Owner kinds of `IAnnotation::GetOwnerType`.
constexpr LONG kOwnerSheet = 1;
constexpr LONG kOwnerDocument = 2;

} // namespace

// ---- TableAnnotation ----

TableAnnotation::TableAnnotation(TableModel* model, TableObject* table)
    : HostObject("table annotation"), model_(model), table_(table) {}

void TableAnnotation::Detach() {
    model_ = nullptr;
    table_ = nullptr;
}

HRESULT TableAnnotation::get_Name(BSTR* name) {
    if (!name)
        return E_POINTER;
    if (!model_)
        return Log("get_Name", E_FAIL);
    return Log("get_Name", TextOut(table_->Data().name, name));
}

HRESULT TableAnnotation::GetType(LONG* type) {
    if (!type)
        return E_POINTER;
    if (!model_)
        return Log("GetType", E_FAIL);
    *type = kTableAnnotationType;
    return Log("GetType", S_OK);
}

HRESULT TableAnnotation::GetSpecificAnnotation(IDispatch** specific) {
    if (!specific)
        return E_POINTER;
    if (!model_)
        return Log("GetSpecificAnnotation", E_FAIL);
    return Log("GetSpecificAnnotation", HandOut(static_cast<IDispatch*>(table_), specific));
}

HRESULT TableAnnotation::get_Visible(LONG* visible) {
    if (!visible)
        return E_POINTER;
    if (!model_)
        return Log("get_Visible", E_FAIL);
    *visible = 1;
    return Log("get_Visible", S_OK);
}

HRESULT TableAnnotation::Select(VARIANT_BOOL append, IDispatch* data, VARIANT_BOOL* selected) {
    if (!selected)
        return E_POINTER;
    if (!model_ || !model_->Owner())
        return Log("Select", E_FAIL, LONG(append));
    *selected =
        model_->Owner()->SelectObject(static_cast<IAnnotation*>(this), kTableSelectionType, append != 0, 0)
            ? 1
            : 0;
    // Selected with a cell range: the range is what the call log shows.
    LONG range[4] = {-1, -1, -1, -1};
    kv::ComPtr<ICellSelection> cells;
    if (data &&
        data->QueryInterface(IID_ICellSelection, reinterpret_cast<void**>(cells.GetAddressOf())) == S_OK)
        cells->GetRange(&range[0], &range[1], &range[2], &range[3]);
    return Log("Select", S_OK, LONG(append), range[0], range[1], range[2], range[3]);
}

HRESULT CellSelection::SelectRange(LONG firstRow, LONG lastRow, LONG firstColumn, LONG lastColumn) {
    if (firstRow < 0 || firstColumn < 0 || lastRow < firstRow || lastColumn < firstColumn)
        return Log("SelectRange", E_INVALIDARG, firstRow, lastRow, firstColumn, lastColumn);
    range_[0] = firstRow;
    range_[1] = lastRow;
    range_[2] = firstColumn;
    range_[3] = lastColumn;
    return Log("SelectRange", S_OK, firstRow, lastRow, firstColumn, lastColumn);
}

HRESULT CellSelection::GetRange(LONG* firstRow, LONG* lastRow, LONG* firstColumn, LONG* lastColumn) {
    if (!firstRow || !lastRow || !firstColumn || !lastColumn)
        return E_POINTER;
    *firstRow = range_[0];
    *lastRow = range_[1];
    *firstColumn = range_[2];
    *lastColumn = range_[3];
    return S_OK;
}

HRESULT TableAnnotation::GetOwnerType(LONG* ownerType) {
    if (!ownerType)
        return E_POINTER;
    if (!model_)
        return Log("GetOwnerType", E_FAIL);
    *ownerType = table_->Data().sheet.empty() ? kOwnerDocument : kOwnerSheet;
    return Log("GetOwnerType", S_OK);
}

HRESULT TableAnnotation::GetOwner(IDispatch** owner) {
    if (!owner)
        return E_POINTER;
    if (!model_ || !model_->Owner())
        return Log("GetOwner", E_FAIL);
    Document* document = model_->Owner();
    const std::wstring& sheet = table_->Data().sheet;
    if (sheet.empty())
        return Log("GetOwner", HandOut(static_cast<IDispatch*>(document->Interface()), owner));
    return Log("GetOwner", HandOut(document->SheetObject(sheet), owner));
}

HRESULT TableAnnotation::GetNext(IAnnotation** next) {
    if (!next)
        return E_POINTER;
    if (!model_)
        return Log("GetNext", E_FAIL);
    TableObject* after = model_->NextWithOwner(table_);
    if (!after)
        return Log("GetNext", S_FALSE);
    return Log("GetNext", HandOut(static_cast<IAnnotation*>(after->Annotation()), next));
}

HRESULT TableAnnotation::GetNextInDocument(IAnnotation** next) {
    if (!next)
        return E_POINTER;
    if (!model_)
        return Log("GetNextInDocument", E_FAIL);
    IAnnotation* following = nullptr;
    const std::wstring& sheetName = table_->Data().sheet;
    if (sheetName.empty() || !model_->Owner()) {
        TableObject* after = model_->NextInDocument(table_);
        following = after ? after->Annotation() : nullptr;
    } else if (TableObject* after = model_->NextWithOwner(table_)) {
        following = after->Annotation();
    } else if (auto* sheet =
                   static_cast<Sheet*>(static_cast<ISheet*>(model_->Owner()->SheetObject(sheetName)))) {
        // A drawing's walk goes on with the views after the sheet's own view, sheet by sheet.
        std::vector<View*> chain = sheet->Chain();
        if (!chain.empty() && sheet->Model())
            following = sheet->Model()->FirstAnnotationAfter(chain.front());
    }
    if (!following)
        return Log("GetNextInDocument", S_FALSE);
    return Log("GetNextInDocument", HandOut(following, next));
}

// ---- TableObject ----

TableObject::TableObject(TableModel* model, TableData data)
    : HostObject("table"), model_(model), data_(std::move(data)) {
    annotation_.Attach(new TableAnnotation(model, this));
}

void TableObject::Detach() {
    model_ = nullptr;
    annotation_->Detach();
}

HRESULT TableObject::QueryInterface(REFIID iid, void** object) {
    if (object && iid == IID_IBomTableAnnotation && !IsBom()) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return HostObject::QueryInterface(iid, object);
}

bool TableObject::Inside(LONG row, LONG column) const {
    return row >= 0 && column >= 0 && row < Rows() && column < Columns();
}

std::pair<LONG, LONG> TableObject::Origin(LONG row, LONG column, bool* merged) const {
    for (const TableMergeData& area : data_.merged)
        if (row >= area.row && row <= area.lastRow && column >= area.column && column <= area.lastColumn) {
            *merged = true;
            return {area.row, area.column};
        }
    *merged = false;
    return {row, column};
}

HRESULT TableObject::get_RowCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!model_)
        return Log("get_RowCount", E_FAIL);
    *count = Rows();
    return Log("get_RowCount", S_OK);
}

HRESULT TableObject::get_ColumnCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!model_)
        return Log("get_ColumnCount", E_FAIL);
    *count = Columns();
    return Log("get_ColumnCount", S_OK);
}

HRESULT TableObject::GetHeaderPosition(LONG* position) {
    if (!position)
        return E_POINTER;
    if (!model_)
        return Log("GetHeaderPosition", E_FAIL);
    *position = data_.headerPosition;
    return Log("GetHeaderPosition", S_OK);
}

HRESULT TableObject::get_TitleRowVisible(VARIANT_BOOL* visible) {
    if (!visible)
        return E_POINTER;
    if (!model_)
        return Log("get_TitleRowVisible", E_FAIL);
    *visible = data_.titleRowVisible ? 1 : 0;
    return Log("get_TitleRowVisible", S_OK);
}

HRESULT TableObject::GetColumnType(LONG column, LONG* type) {
    if (!type)
        return E_POINTER;
    if (!model_)
        return Log("GetColumnType", E_FAIL, column);
    if (column < 0 || column >= Columns())
        return Log("GetColumnType", E_INVALIDARG, column);
    *type = data_.columnTypes[std::size_t(column)];
    return Log("GetColumnType", S_OK, column);
}

HRESULT TableObject::GetColumnTitle(LONG column, BSTR* title) {
    if (!title)
        return E_POINTER;
    if (!model_)
        return Log("GetColumnTitle", E_FAIL, column);
    if (column < 0 || column >= Columns())
        return Log("GetColumnTitle", E_INVALIDARG, column);
    // The header row lies next to the title row, on the side the header is shown.
    const LONG titleRows = data_.titleRowVisible ? 1 : 0;
    const LONG header = data_.headerPosition == header_position::kBottom ? Rows() - 1 - titleRows : titleRows;
    if (header < 0 || header >= Rows())
        return Log("GetColumnTitle", TextOut(L"", title), column);
    return Log("GetColumnTitle", TextOut(data_.cells[std::size_t(header)][std::size_t(column)], title),
               column);
}

HRESULT TableObject::get_Text(LONG row, LONG column, BSTR* text) {
    if (!text)
        return E_POINTER;
    if (!model_)
        return Log("get_Text", E_FAIL, row, column);
    if (!Inside(row, column))
        return Log("get_Text", E_INVALIDARG, row, column);
    bool merged = false;
    auto [r, c] = Origin(row, column, &merged);
    return Log("get_Text", TextOut(data_.cells[std::size_t(r)][std::size_t(c)], text), row, column);
}

HRESULT TableObject::put_Text(LONG row, LONG column, BSTR text) {
    if (!model_)
        return Log("put_Text", E_FAIL, row, column, text);
    if (!Inside(row, column))
        return Log("put_Text", E_INVALIDARG, row, column, text);
    bool merged = false;
    auto [r, c] = Origin(row, column, &merged);
    data_.cells[std::size_t(r)][std::size_t(c)] = InText(text);
    model_->Modified();
    return Log("put_Text", S_OK, row, column, text);
}

HRESULT TableObject::GetMergedOrigin(LONG row, LONG column, LONG* originRow, LONG* originColumn,
                                     VARIANT_BOOL* merged) {
    if (!originRow || !originColumn || !merged)
        return E_POINTER;
    if (!model_)
        return Log("GetMergedOrigin", E_FAIL, row, column);
    if (!Inside(row, column))
        return Log("GetMergedOrigin", E_INVALIDARG, row, column);
    bool inArea = false;
    auto [r, c] = Origin(row, column, &inArea);
    *originRow = r;
    *originColumn = c;
    *merged = inArea ? 1 : 0;
    return Log("GetMergedOrigin", S_OK, row, column);
}

HRESULT TableObject::GetTableType(LONG* type) {
    if (!type)
        return E_POINTER;
    if (!model_)
        return Log("GetTableType", E_FAIL);
    *type = data_.tableType;
    return Log("GetTableType", S_OK);
}

HRESULT TableObject::GetSplitInfo(LONG* piece, LONG* pieces, LONG* firstDataRow, LONG* dataRows,
                                  VARIANT_BOOL* split) {
    if (!piece || !pieces || !firstDataRow || !dataRows || !split)
        return E_POINTER;
    if (!model_)
        return Log("GetSplitInfo", E_FAIL);
    auto rowsOf = [](const TableData& table) {
        return LONG(table.cells.size()) - 1 - (table.titleRowVisible ? 1 : 0);
    };
    if (data_.splitPiece <= 0 || data_.bomFeature.empty()) {
        *piece = 1;
        *pieces = 1;
        *firstDataRow = 0;
        *dataRows = rowsOf(data_);
        *split = 0;
        return Log("GetSplitInfo", S_OK);
    }
    LONG first = 0, count = 0;
    for (TableObject* other : model_->OfBom(data_.bomFeature)) {
        if (other->data_.splitPiece <= 0)
            continue;
        ++count;
        if (other->data_.splitPiece < data_.splitPiece)
            first += rowsOf(other->data_);
    }
    *piece = data_.splitPiece;
    *pieces = count;
    *firstDataRow = first;
    *dataRows = rowsOf(data_);
    *split = count > 1 ? 1 : 0;
    return Log("GetSplitInfo", S_OK);
}

HRESULT TableObject::GetCellCheck(LONG row, LONG column, LONG* check) {
    if (!check)
        return E_POINTER;
    if (!model_)
        return Log("GetCellCheck", E_FAIL, row, column);
    if (!Inside(row, column))
        return Log("GetCellCheck", E_INVALIDARG, row, column);
    bool merged = false;
    auto origin = Origin(row, column, &merged);
    *check = origin == std::make_pair(row, column) ? 1 : 0;
    return Log("GetCellCheck", S_OK, row, column);
}

HRESULT TableObject::GetAnnotation(IAnnotation** annotation) {
    if (!annotation)
        return E_POINTER;
    if (!model_)
        return Log("GetAnnotation", E_FAIL);
    return Log("GetAnnotation", HandOut(static_cast<IAnnotation*>(annotation_.Get()), annotation));
}

HRESULT TableObject::GetBomFeature(IBomFeature** feature) {
    if (!feature)
        return E_POINTER;
    if (!model_ || !model_->Owner())
        return Log("GetBomFeature", E_FAIL);
    Feature* owner = model_->Owner()->FeatureNamed(data_.bomFeature);
    BomFeatureObject* bom = owner ? model_->BomOf(owner) : nullptr;
    if (!bom)
        return Log("GetBomFeature", E_FAIL);
    return Log("GetBomFeature", HandOut(static_cast<IBomFeature*>(bom), feature));
}

// ---- BomFeatureObject ----

BomFeatureObject::BomFeatureObject(TableModel* model, std::wstring feature)
    : HostObject("bom feature"), model_(model), feature_(std::move(feature)) {}

HRESULT BomFeatureObject::GetTableAnnotationCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!model_)
        return Log("GetTableAnnotationCount", E_FAIL);
    *count = LONG(model_->OfBom(feature_).size());
    return Log("GetTableAnnotationCount", S_OK);
}

HRESULT BomFeatureObject::GetTableAnnotations(VARIANT* tables) {
    if (!tables)
        return E_POINTER;
    return Guarded([&] {
        if (!model_)
            return Log("GetTableAnnotations", E_FAIL);
        std::vector<IDispatch*> objects;
        for (TableObject* table : model_->OfBom(feature_))
            objects.push_back(static_cast<IDispatch*>(table));
        VariantInit(tables);
        ObjectsToVariant(objects, tables);
        return Log("GetTableAnnotations", S_OK);
    });
}

HRESULT BomFeatureObject::GetFeature(IFeature** feature) {
    if (!feature)
        return E_POINTER;
    if (!model_ || !model_->Owner())
        return Log("GetFeature", E_FAIL);
    Feature* found = model_->Owner()->FeatureNamed(feature_);
    if (!found)
        return Log("GetFeature", E_FAIL);
    return Log("GetFeature", HandOut(static_cast<IFeature*>(found), feature));
}

// ---- TableModel ----

TableModel::TableModel(Document* document, std::vector<TableData> tables) : document_(document) {
    for (TableData& data : tables) {
        kv::ComPtr<TableObject> table;
        table.Attach(new TableObject(this, std::move(data)));
        tables_.push_back(table);
    }
}

TableModel::~TableModel() {
    Detach();
}

std::vector<TableData> TableModel::Data() const {
    std::vector<TableData> data;
    for (const kv::ComPtr<TableObject>& table : tables_)
        data.push_back(table->Data());
    return data;
}

void TableModel::Detach() {
    for (const kv::ComPtr<TableObject>& table : tables_)
        table->Detach();
    for (auto& [name, bom] : boms_)
        bom->Detach();
    document_ = nullptr;
}

void TableModel::Modified() {
    if (document_)
        document_->MarkModified();
}

std::vector<TableObject*> TableModel::Tables() const {
    std::vector<TableObject*> all;
    for (const kv::ComPtr<TableObject>& table : tables_)
        all.push_back(table.Get());
    return all;
}

std::vector<TableObject*> TableModel::OnSheet(const std::wstring& sheet) const {
    std::vector<TableObject*> found;
    for (const kv::ComPtr<TableObject>& table : tables_)
        if (!sheet.empty() && table->Data().sheet == sheet)
            found.push_back(table.Get());
    return found;
}

std::vector<TableObject*> TableModel::OfBom(const std::wstring& feature) const {
    std::vector<TableObject*> found;
    for (const kv::ComPtr<TableObject>& table : tables_)
        if (!feature.empty() && table->IsBom() && table->Data().bomFeature == feature)
            found.push_back(table.Get());
    // The pieces of a split table in their order; a whole table stays where it is.
    std::stable_sort(found.begin(), found.end(), [](const TableObject* a, const TableObject* b) {
        return a->Data().splitPiece < b->Data().splitPiece;
    });
    return found;
}

TableObject* TableModel::NextWithOwner(const TableObject* table) const {
    auto at = std::find_if(tables_.begin(), tables_.end(),
                           [table](const kv::ComPtr<TableObject>& one) { return one.Get() == table; });
    if (at == tables_.end())
        return nullptr;
    for (auto it = at + 1; it != tables_.end(); ++it)
        if ((*it)->Data().sheet == table->Data().sheet)
            return it->Get();
    return nullptr;
}

TableObject* TableModel::NextInDocument(const TableObject* table) const {
    auto at = std::find_if(tables_.begin(), tables_.end(),
                           [table](const kv::ComPtr<TableObject>& one) { return one.Get() == table; });
    return at == tables_.end() || at + 1 == tables_.end() ? nullptr : (at + 1)->Get();
}

BomFeatureObject* TableModel::BomOf(const Feature* feature) {
    if (!document_ || !feature || feature->TypeName() != L"BomFeat")
        return nullptr;
    kv::ComPtr<BomFeatureObject>& bom = boms_[feature->Name()];
    if (!bom)
        bom.Attach(new BomFeatureObject(this, feature->Name()));
    return bom.Get();
}

void TableModel::FeatureRenamed(const std::wstring& from, const std::wstring& to) {
    for (const kv::ComPtr<TableObject>& table : tables_)
        if (table->Data().bomFeature == from)
            table->MutableData().bomFeature = to;
    auto found = boms_.find(from);
    if (found == boms_.end())
        return;
    kv::ComPtr<BomFeatureObject> bom = found->second;
    boms_.erase(found);
    bom->Rename(to);
    boms_[to] = bom;
}

void TableModel::SheetRenamed(const std::wstring& from, const std::wstring& to) {
    for (const kv::ComPtr<TableObject>& table : tables_)
        if (table->Data().sheet == from)
            table->MutableData().sheet = to;
}

} // namespace kv::host

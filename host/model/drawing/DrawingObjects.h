// A drawing's sheets and views: the sheet and view objects and the model that keeps them.
// Non-template: the document object forwards its IDrawingDoc calls to DrawingModel.
#pragma once

#include "host/api/ISheet.h"
#include "host/api/IView.h"
#include "host/geometry/GeometryShape.h"
#include "host/model/DocumentData.h"
#include "host/model/HostObject.h"
#include "host/model/Notes.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <string>
#include <vector>

struct IModelDoc2;

namespace kv::host {

class Application;
class Document;
class DrawingModel;
class Sheet;

class View final : public HostObject<IView> {
public:
    /// A model view, or the sheet's own view when `sheetView`.
    View(Sheet* sheet, DrawingViewData data, bool sheetView);

    /// The view as a file keeps it, its annotations included.
    DrawingViewData Data() const;
    bool IsSheetView() const { return sheetView_; }
    void Detach();
    /// The view's own annotations (notes and symbols; a sheet's tables are not among them).
    NoteCabinet& OwnAnnotations() { return *annotations_; }

    HRESULT GetNextView(IView** next) override;
    HRESULT GetName(BSTR* name) override;
    HRESULT GetOutline(VARIANT* outline) override;
    HRESULT get_Scale(double* scale) override;
    HRESULT put_Scale(double scale) override;
    HRESULT GetReferencedConfiguration(BSTR* configuration) override;
    HRESULT put_ShowFlat(VARIANT_BOOL flat) override;
    HRESULT GetFirstAnnotation(IAnnotation** annotation) override;
    HRESULT GetAnnotations(VARIANT* annotations) override;
    /// The view's annotations in order, borrowed.
    std::vector<IAnnotation*> Annotations() const;

private:
    ~View() override;
    /// The first annotation after the view's own: the sheet's first table (sheet view), or with
    /// `wholeDocument` the first of a later view.
    IAnnotation* Following(bool wholeDocument) const;

    Sheet* sheet_;
    DrawingViewData data_; ///< without its annotations: they live in the cabinet
    bool sheetView_;
    std::unique_ptr<NoteCabinet> annotations_;
};

class Sheet final : public HostObject<ISheet> {
public:
    Sheet(DrawingModel* model, SheetData data);

    /// The sheet as a file keeps it (views included).
    SheetData Data() const;
    const std::wstring& Name() const { return data_.name; }
    /// The sheet's own view (null when it has none), then its model views.
    std::vector<View*> Chain() const;
    /// The view after `view` on this sheet (null after the last).
    View* After(const View* view) const;
    /// Takes the format values of `data` (name and views stay; the title block only with
    /// `withTitleBlock`, when a sheet-format file gave one).
    void Setup(const SheetData& data, bool withTitleBlock = false);
    void AddView(kv::ComPtr<View> view) { views_.push_back(std::move(view)); }
    /// Null once the drawing closed.
    DrawingModel* Model() const { return model_; }
    void Detach();

    HRESULT GetName(BSTR* name) override;
    HRESULT SetName(BSTR name) override;
    HRESULT GetProperties(VARIANT* properties) override;
    HRESULT GetSize(double* width, double* height, LONG* unused) override;
    HRESULT GetTitleBlock(VARIANT* rectangle) override;
    HRESULT SetScale(double numerator, double denominator, VARIANT_BOOL firstAngle,
                     VARIANT_BOOL unused) override;

private:
    ~Sheet() override;

    DrawingModel* model_;
    SheetData data_; ///< without its views: they live in the objects below
    kv::ComPtr<View> sheetView_;
    std::vector<kv::ComPtr<View>> views_;
};

class DrawingModel {
public:
    DrawingModel(Document* document, Application* application, std::vector<SheetData> sheets,
                 const std::wstring& currentSheet);
    ~DrawingModel();
    DrawingModel(const DrawingModel&) = delete;
    DrawingModel& operator=(const DrawingModel&) = delete;

    std::vector<SheetData> Data() const;
    std::wstring CurrentSheetName() const;
    /// True when no sheet but `except` is named `name`.
    bool IsSheetNameFree(const std::wstring& name, const Sheet* except) const;
    void Modified();
    void Detach();
    /// The drawing's document (null once it closed).
    Document* Owner() const { return document_; }
    /// The sheet of that name, borrowed (null when none).
    ISheet* SheetNamed(const std::wstring& name) const;

    HRESULT GetCurrentSheet(ISheet** sheet);
    HRESULT GetSheetCount(LONG* count);
    HRESULT GetSheetNames(LONG* count, VARIANT* names);
    HRESULT ActivateSheet(BSTR name, VARIANT_BOOL* done);
    HRESULT GetFirstView(IView** view);
    HRESULT GetViews(VARIANT* views);
    HRESULT GetViewCount(LONG* count);
    HRESULT ActivateView(BSTR name, VARIANT_BOOL* done);
    HRESULT NewSheet(BSTR name, LONG paperSize, LONG templateCode, double scaleNumerator,
                     double scaleDenominator, VARIANT_BOOL firstAngle, BSTR formatPath, double width,
                     double height, BSTR propertyView, VARIANT_BOOL* done);
    HRESULT SetupSheet(BSTR name, LONG paperSize, LONG templateCode, double scaleNumerator,
                       double scaleDenominator, VARIANT_BOOL firstAngle, BSTR formatPath, double width,
                       double height, BSTR propertyView, VARIANT_BOOL option, VARIANT_BOOL* done);
    HRESULT CreateNamedView(BSTR modelPath, BSTR orientation, double x, double y, double z, IView** view);
    /// The first annotation of the drawing (sheets in order, each sheet's views in order), or of a
    /// view after `view`; borrowed, null when none.
    IAnnotation* FirstAnnotationAfter(const View* view) const;
    HRESULT CreateFlatPatternView(BSTR modelPath, BSTR configuration, double x, double y, double z,
                                  VARIANT_BOOL hideBendLines, VARIANT_BOOL flipped, IView** view);
    HRESULT CreateProjectedView(double x, double y, double z, VARIANT_BOOL notAligned, IView** view);
    /// The model view of that name on any sheet, borrowed (null when none).
    View* ViewNamed(const std::wstring& name) const;
    /// What a view's picture shows: the bodies of its part (laid flat for a flat-pattern view);
    /// none when the model does not open or is no part.
    std::vector<GeometryShapePtr> ShapesShown(const DrawingViewData& view);

private:
    Sheet* FindSheet(const std::wstring& name) const;
    /// Makes `sheet` current; drawing event 24 when that changed.
    void MakeCurrent(Sheet* sheet);
    /// A view name no view of the drawing has yet: "Drawing View1", "Drawing View2", …
    std::wstring NextViewName() const;
    /// Adds a model view to the current sheet, centred at (x, y) with the extent `width` ×
    /// `height` at the sheet scale.
    HRESULT PlaceView(DrawingViewData data, double x, double y, double width, double height, IView** view);

    Document* document_;
    Application* application_;
    std::vector<kv::ComPtr<Sheet>> sheets_;
    Sheet* current_ = nullptr;
};

} // namespace kv::host

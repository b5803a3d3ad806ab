/*
 * Keeps a drawing as a tree: a DrawingModel owns sheets, a Sheet owns its views, and a View owns
 * its notes through a NoteCabinet. Saved data flows down through the constructors and is put back
 * together by the Data methods, while raw back pointers lead up to the sheet, the model and the
 * document. Detach runs down the same tree and clears those pointers, after which the interface
 * methods answer E_FAIL, so objects still held elsewhere don't reach a closed document. New views
 * are made in one way: open the model hidden, measure its box, choose the two axes shown, then let
 * PlaceView scale and name the view and add it to the current sheet.
 */
#include "host/model/drawing/DrawingObjects.h"

#include "host/api/HostEvents.h"
#include "host/api/IAssemblyDoc.h"
#include "host/api/IConfiguration.h"
#include "host/api/IPartDoc.h"
#include "host/builder/Builder.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/EntitySelection.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"
#include "host/model/Document.h"
#include "host/model/VariantArrays.h"
#include "host/model/annotations/TableObjects.h"
#include "platform/com/SafeArray.h"

#include <algorithm>
#include <cmath>

namespace kv::host {

namespace {

/// A scale whose parts and ratio are finite and positive: the ratio scales every view, and a
/// number that is not finite cannot be saved.
bool ValidScale(double numerator, double denominator) {
    // The quotient is tested apart from its parts, because two finite numbers can still give an
    // unusable ratio: 1e300 / 1e-300 overflows to infinity and 1e-300 / 1e300 underflows to 0.
    return std::isfinite(numerator) && std::isfinite(denominator) && numerator > 0 && denominator > 0 &&
           std::isfinite(numerator / denominator) && numerator / denominator > 0;
}

// One infinite or NaN coordinate is enough to refuse an outline; put_Scale and PlaceView ask this
// before they store anything.
bool AllFinite(const std::array<double, 4>& values) {
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

// Zero is allowed because ApplyFormatFile reads 0 by 0 as a request to take the size from the
// format file. Negative, infinite and NaN sizes are refused.
bool ValidSize(double width, double height) {
    return std::isfinite(width) && std::isfinite(height) && width >= 0 && height >= 0;
}

/// The box (x1, y1, z1, x2, y2, z2) of a part's bodies or an assembly's components; false when
/// the model has no geometry.
bool ModelBox(IModelDoc2* model, std::array<double, 6>* box) {
    // The interface the model answers decides how it is measured: a part by joining the boxes of
    // its bodies, anything else only if it is an assembly.
    kv::ComPtr<IPartDoc> part;
    if (SUCCEEDED(model->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf())))) {
        VARIANT list;
        VariantInit(&list);
        part->GetBodies(kBodyAnyType, 0, &list);
        std::vector<IUnknown*> bodies;
        VariantToObjects(list, &bodies);
        bool empty = true;
        for (IUnknown* object : bodies) {
            double one[6];
            // The casts are unchecked, so they rely on the list holding bodies only. A body that
            // cannot give its box is passed over and doesn't fail the whole measurement.
            if (FAILED(static_cast<IBody2*>(static_cast<IDispatch*>(object))->IGetBodyBox(one)))
                continue;
            // The first measured body seeds the box, so whatever the caller's array held before
            // plays no part. Later bodies widen it: x ranges 0 to 2 and 1 to 5 join to 0 to 5.
            for (int i = 0; i < 3; ++i) {
                (*box)[i] = empty ? one[i] : std::min((*box)[i], one[i]);
                (*box)[i + 3] = empty ? one[i + 3] : std::max((*box)[i + 3], one[i + 3]);
            }
            empty = false;
        }
        // The loop uses raw pointers that it never releases, so the list that holds the references
        // is cleared only after the last use.
        VariantClear(&list);
        return !empty;
    }
    kv::ComPtr<IAssemblyDoc> assembly;
    if (FAILED(model->QueryInterface(IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf()))))
        return false;
    VARIANT values;
    VariantInit(&values);
    std::vector<double> numbers;
    bool ok =
        SUCCEEDED(assembly->GetBox(0, &values)) && VariantToDoubles(values, &numbers) && numbers.size() == 6;
    // The result is kept in `ok` first so that the variant is cleared on the failing path as well.
    VariantClear(&values);
    if (!ok)
        return false;
    std::copy(numbers.begin(), numbers.end(), box->begin());
    // Six zeros count as an assembly without geometry. The caller's box has been overwritten by
    // then, so only the return value tells whether it can be used.
    return std::any_of(numbers.begin(), numbers.end(), [](double v) { return v != 0; });
}

/// The width and height of `box` seen in a standard orientation; false for a name the drawing
/// does not know. Front looks along -Z with X to the right and Y up.
bool ProjectedExtent(const std::wstring& orientation, const std::array<double, 6>& box, double* width,
                     double* height) {
    // A box of 3 by 2 by 1 gives 3 by 2 from the front, 1 by 2 from the side, 3 by 1 from the top
    // and about 2.83 by 3.27 in the isometric view. Names must match exactly, the star included.
    const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
    if (orientation == L"*Front" || orientation == L"*Back") {
        *width = dx;
        *height = dy;
    } else if (orientation == L"*Left" || orientation == L"*Right") {
        *width = dz;
        *height = dy;
    } else if (orientation == L"*Top" || orientation == L"*Bottom") {
        *width = dx;
        *height = dz;
    } else if (orientation == L"*Isometric") {
        // The box's corners seen along (1, 1, 1): screen axes (1, 0, -1)/√2 and (-1, 2, -1)/√6.
        *width = (dx + dz) / std::sqrt(2.0);
        *height = (dx + 2 * dy + dz) / std::sqrt(6.0);
    } else {
        // Width and height stay unwritten here, and CreateNamedView then makes no view.
        return false;
    }
    return true;
}

std::wstring ActiveConfigurationOf(IModelDoc2* model) {
    kv::ComPtr<IConfiguration> active;
    BSTR name = nullptr;
    std::wstring text;
    // If any step fails the text stays empty, which callers get as the configuration name. The
    // name is freed outside the condition because SysFreeString accepts null.
    if (SUCCEEDED(model->GetActiveConfiguration(active.GetAddressOf())) && active &&
        SUCCEEDED(active->get_Name(&name)) && name)
        text = name;
    SysFreeString(name);
    return text;
}

/// The box axes (0 x, 1 y, 2 z) a view shows across and up: the standard orientations, and
/// for any other name the front.
std::pair<int, int> ViewAxes(const std::wstring& orientation) {
    // The numbers index the box array, so the extent along axis i is box[i + 3] - box[i]. The
    // sides show z across and y up.
    if (orientation == L"*Left" || orientation == L"*Right")
        return {2, 1};
    if (orientation == L"*Top" || orientation == L"*Bottom")
        return {0, 2};
    // "*Isometric" ends here too, so a projection from an isometric parent is worked out as if
    // from the front.
    return {0, 1};
}

/// The axes a flat sheet shows face-on: all but the box's thinnest extent, its thickness.
std::pair<int, int> FaceOnAxes(const std::array<double, 6>& box) {
    const double extents[3] = {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
    // Extents of 100, 2 and 50 make axis 1 the thin one and give the pair {0, 2}. On a tie
    // min_element takes the first axis, so a cube counts as thin along x and gives {1, 2}.
    const int thin = static_cast<int>(std::min_element(extents, extents + 3) - extents);
    return {thin == 0 ? 1 : 0, thin == 2 ? 1 : 2};
}

/// The standard orientation that looks along the axis a view does not show.
std::wstring OrientationOf(int across, int up) {
    // The axis numbers 0, 1 and 2 add up to 3, so subtracting the two shown leaves the hidden one:
    // {0, 2} leaves 1, which is the top view. The order of the pair makes no difference.
    switch (3 - across - up) {
    case 0:
        return L"*Right";
    case 1:
        return L"*Top";
    default:
        return L"*Front";
    }
}

/// The box of the bodies of `shapes` (all, or only the one named `body` when it is among them).
bool ShapesBox(const std::vector<builder::BuiltBody>& bodies, const std::wstring& body,
               std::array<double, 6>* box) {
    // Settled before the loop, so an empty or unknown name measures all the bodies and doesn't
    // leave the box empty. If several bodies share the name, their boxes are joined.
    const bool named =
        std::any_of(bodies.begin(), bodies.end(), [&](const auto& b) { return b.name == body; });
    bool empty = true;
    for (const builder::BuiltBody& built : bodies) {
        if (named && built.name != body)
            continue;
        // The body exists only to be asked for its box, and this loop owns it. Any new way out of
        // the loop body after this point must release it first.
        IBody2* temporary = CreateTemporaryBody(built.shape, nullptr, L"");
        if (!temporary)
            continue;
        double one[6];
        if (SUCCEEDED(temporary->IGetBodyBox(one))) {
            for (int i = 0; i < 3; ++i) {
                (*box)[i] = empty ? one[i] : std::min((*box)[i], one[i]);
                (*box)[i + 3] = empty ? one[i + 3] : std::max((*box)[i + 3], one[i + 3]);
            }
            empty = false;
        }
        temporary->Release();
    }
    return !empty;
}

// Takes the configuration out of the list however often it occurs; other configurations in which
// the feature is suppressed stay as they are.
void Unsuppress(FeatureData& feature, const std::wstring& configuration, bool withChildren) {
    auto& in = feature.suppressedIn;
    in.erase(std::remove(in.begin(), in.end(), configuration), in.end());
    if (withChildren)
        for (FeatureData& child : feature.children)
            Unsuppress(child, configuration, true);
}

/// The bodies of a sheet-metal part laid flat in `configuration`: its flat pattern and every bend
/// in it unsuppressed (or its bends flattened and not processed again).
std::vector<builder::BuiltBody> FlatBodies(const Document& document, const std::wstring& configuration) {
    // The changes are made on a copy, so the document's own features keep their suppression. Only
    // top-level features are matched by type; their children are reached through Unsuppress.
    std::vector<FeatureData> features = document.Data().features;
    for (FeatureData& feature : features) {
        if (feature.typeName == L"FlatPattern" || feature.typeName == L"FlattenBends")
            Unsuppress(feature, configuration, true);
        else if (feature.typeName == L"ProcessBends")
            feature.suppressedIn.push_back(configuration);
    }
    // The part is rebuilt from the changed copy on each call and the result isn't kept, so callers
    // pay for a full regeneration every time.
    return builder::Regenerate(features, configuration, L"").bodies;
}

/// The box of a sheet-metal part laid flat in `configuration` (FlatBodies); `body` names the body
/// to show ("" for all).
bool FlatBox(IModelDoc2* model, const std::wstring& configuration, const std::wstring& body,
             std::array<double, 6>* box) {
    Document* document = dynamic_cast<Document*>(model);
    // The test comes first so that a model which is not a Document gives false without any
    // regeneration.
    return document && ShapesBox(FlatBodies(*document, configuration), body, box);
}

/// The name of the body selected in `model` ("" when none is).
std::wstring SelectedBodyName(IModelDoc2* model) {
    Document* document = dynamic_cast<Document*>(model);
    if (!document)
        return std::wstring();
    // Items that are not solid bodies are passed over, and the first one that is ends the search.
    // If its name cannot be read the result is "", which FlatBox takes as all bodies.
    for (const SelectionItem& item : document->Selection()) {
        kv::ComPtr<IBody2> body;
        if (item.type != selection_type::kSolidBodyType || !item.object ||
            FAILED(item.object->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf()))))
            continue;
        BSTR name = nullptr;
        std::wstring text;
        if (SUCCEEDED(body->get_Name(&name)) && name)
            text = name;
        SysFreeString(name);
        return text;
    }
    return std::wstring();
}

} // namespace

namespace {

/// The paper size (when `width` and `height` are both 0) and the title block of the sheet-format
/// file `data.formatPath`; false when there is no readable file (the size then stays `fallback`'s).
bool ApplyFormatFile(SheetData& data, const SheetData& fallback) {
    SheetData format;
    const bool read = !data.formatPath.empty() && ReadSheetFormatFile(data.formatPath, &format, nullptr);
    // The size is replaced only when both values are 0: a width of 0 with a height of 0.2 is kept
    // as given.
    if (data.width == 0 && data.height == 0) {
        data.width = read ? format.width : fallback.width;
        data.height = read ? format.height : fallback.height;
    }
    // The title block comes from the file even when the caller gave an explicit size. The returned
    // flag lets SetupSheet keep the old title block when nothing was read.
    if (read)
        data.titleBlock = format.titleBlock;
    return read;
}

} // namespace

// ---- View ----

View::View(Sheet* sheet, DrawingViewData data, bool sheetView)
    : HostObject("drawing view"), sheet_(sheet), data_(std::move(data)), sheetView_(sheetView) {
    // The sheet may still be under construction here. Its model pointer is already set by its
    // initialiser list, but its own data may not be, so only the model is asked for.
    DrawingModel* model = sheet_ ? sheet_->Model() : nullptr;
    annotations_ = std::make_unique<NoteCabinet>(model ? model->Owner() : nullptr);
    annotations_->Load(data_.annotations);
    // From here the cabinet holds the only copy of the notes. Data() fills this list again from
    // the cabinet, so edits made there reach the saved data.
    data_.annotations.clear();
    // Notes of a sheet's own view are placed on the sheet, those of a drawing view on the view.
    // Casting through ISheet or IView picks the IDispatch base that belongs to that interface.
    if (sheetView_)
        annotations_->Place(static_cast<IDispatch*>(static_cast<ISheet*>(sheet_)), 1, false);
    else
        annotations_->Place(static_cast<IDispatch*>(static_cast<IView*>(this)), 0, false);
    // The callback captures the raw `this`, so it must not run once the view is gone.
    annotations_->SetContinuation([this](bool wholeDocument) { return Following(wholeDocument); });
}

View::~View() {
    annotations_->Detach();
}

DrawingViewData View::Data() const {
    // The stored data has an empty note list since the constructor, so the current notes must be
    // added for the copy to be complete.
    DrawingViewData data = data_;
    data.annotations = annotations_->Data();
    return data;
}

void View::Detach() {
    // A caller's reference can keep the view alive longer than its sheet, so the raw pointer is
    // cleared and the methods below test it before each use.
    sheet_ = nullptr;
    annotations_->Detach();
}

IAnnotation* View::Following(bool wholeDocument) const {
    DrawingModel* model = sheet_ ? sheet_->Model() : nullptr;
    if (!model || !model->Owner())
        return nullptr;
    // Gives what comes after the last note. On a sheet's own view that is the sheet's first table,
    // which matches the order Annotations() builds.
    if (sheetView_) {
        std::vector<TableObject*> tables = model->Owner()->Tables().OnSheet(sheet_->Name());
        if (!tables.empty())
            return tables.front()->Annotation();
    }
    // Without `wholeDocument` the walk ends with this view; with it the walk goes on to the next
    // view that has an annotation, on this sheet or a later one.
    return wholeDocument ? model->FirstAnnotationAfter(this) : nullptr;
}

HRESULT View::GetNextView(IView** next) {
    if (!next)
        return E_POINTER;
    if (!sheet_)
        return Log("GetNextView", E_FAIL);
    // After gives null for the last view of the sheet, so this walk stays on one sheet and doesn't
    // go on to the next.
    return Log("GetNextView", HandOut(sheet_->After(this), next));
}

HRESULT View::GetName(BSTR* name) {
    if (!name)
        return E_POINTER;
    if (!sheet_)
        return Log("GetName", E_FAIL);
    // A sheet's own view has no name in its data, so it reports the sheet's current name and
    // follows a rename.
    return Log("GetName", TextOut(sheetView_ ? sheet_->Name() : data_.name, name));
}

HRESULT View::GetOutline(VARIANT* outline) {
    if (!outline)
        return E_POINTER;
    if (!sheet_)
        return Log("GetOutline", E_FAIL);
    // The four values are x1, y1, x2, y2 in sheet coordinates, two opposite corners in the order
    // PlaceView writes them.
    DoublesToVariant(std::vector<double>(data_.outline.begin(), data_.outline.end()), outline);
    return Log("GetOutline", S_OK);
}

// A sheet's own view answers -1, which cannot be mistaken for a real scale because put_Scale and
// PlaceView accept only positive ones.
HRESULT View::get_Scale(double* scale) {
    if (!scale)
        return E_POINTER;
    if (!sheet_)
        return Log("get_Scale", E_FAIL);
    *scale = sheetView_ ? -1.0 : data_.scale;
    return Log("get_Scale", S_OK);
}

HRESULT View::put_Scale(double scale) {
    if (!sheet_ || sheetView_)
        return Log("put_Scale", E_FAIL, scale);
    if (!std::isfinite(scale) || scale <= 0)
        return Log("put_Scale", E_INVALIDARG, scale);
    // The outline keeps its centre and grows with the scale.
    const double factor = scale / data_.scale;
    // Going from scale 0.5 to 1 gives a factor of 2: the outline 0.1, 0.1, 0.3, 0.2 has its centre
    // at 0.2, 0.15 and becomes 0, 0.05, 0.4, 0.25.
    const double cx = (data_.outline[0] + data_.outline[2]) / 2,
                 cy = (data_.outline[1] + data_.outline[3]) / 2;
    const double hw = (data_.outline[2] - data_.outline[0]) / 2 * factor;
    const double hh = (data_.outline[3] - data_.outline[1]) / 2 * factor;
    const std::array<double, 4> outline = {cx - hw, cy - hh, cx + hw, cy + hh};
    // The new outline is checked before anything is stored, so a refused scale leaves both the old
    // outline and the old scale. A stored scale of 0 is refused here too, because the factor is
    // then not finite.
    if (!AllFinite(outline))
        return Log("put_Scale", E_INVALIDARG, scale);
    data_.outline = outline;
    data_.scale = scale;
    return Log("put_Scale", S_OK, scale);
}

HRESULT View::GetReferencedConfiguration(BSTR* configuration) {
    if (!configuration)
        return E_POINTER;
    if (!sheet_)
        return Log("GetReferencedConfiguration", E_FAIL);
    return Log("GetReferencedConfiguration", TextOut(data_.configuration, configuration));
}

HRESULT View::put_ShowFlat(VARIANT_BOOL flat) {
    if (!sheet_)
        return Log("put_ShowFlat", E_FAIL, LONG(flat));
    // VARIANT_TRUE is -1, so the test is for non-zero and not for 1.
    data_.showFlat = flat != 0;
    return Log("put_ShowFlat", S_OK, LONG(flat));
}

std::vector<IAnnotation*> View::Annotations() const {
    std::vector<IAnnotation*> annotations;
    DrawingModel* model = sheet_ ? sheet_->Model() : nullptr;
    // A detached view gives an empty list, since its tables can only be reached through the
    // model's document.
    if (!model || !model->Owner())
        return annotations;
    for (Note* note : annotations_->All())
        annotations.push_back(note->Annotation());
    // A sheet's tables belong to its own view, after its notes and symbols.
    if (!sheetView_)
        return annotations;
    for (TableObject* table : model->Owner()->Tables().OnSheet(sheet_->Name()))
        annotations.push_back(table->Annotation());
    return annotations;
}

HRESULT View::GetFirstAnnotation(IAnnotation** annotation) {
    if (!annotation)
        return E_POINTER;
    if (!sheet_)
        return Log("GetFirstAnnotation", E_FAIL);
    std::vector<IAnnotation*> annotations = Annotations();
    return Log("GetFirstAnnotation",
               HandOut(annotations.empty() ? nullptr : annotations.front(), annotation));
}

HRESULT View::GetAnnotations(VARIANT* annotations) {
    if (!annotations)
        return E_POINTER;
    return Guarded([&] {
        if (!sheet_)
            return Log("GetAnnotations", E_FAIL);
        std::vector<IDispatch*> objects;
        for (IAnnotation* annotation : Annotations())
            objects.push_back(annotation);
        // VariantInit doesn't free what the variant held before, so a caller that reuses one must
        // clear it first.
        VariantInit(annotations);
        ObjectsToVariant(objects, annotations);
        return Log("GetAnnotations", S_OK);
    });
}

// ---- Sheet ----

Sheet::Sheet(DrawingModel* model, SheetData data) : HostObject("sheet"), model_(model) {
    // The views receive `this` before data_ is filled; only model_ is set at this point, so a View
    // constructor must not ask for the sheet's name or other data.
    for (DrawingViewData& view : data.views) {
        kv::ComPtr<View> object;
        object.Attach(new View(this, std::move(view), false));
        views_.push_back(object);
    }
    // After this data_ keeps just the sheet's own fields: the drawing views live in views_ and the
    // sheet's annotations in its own view. Data() joins the three again.
    data.views.clear();
    DrawingViewData own;
    own.annotations = std::move(data.annotations);
    data.annotations.clear();
    data_ = std::move(data);
    if (data_.hasSheetView)
        sheetView_.Attach(new View(this, std::move(own), true));
}

Sheet::~Sheet() {
    // Views hold a raw pointer back to this sheet and may outlive it, so they are told to drop it
    // here.
    Detach();
}

SheetData Sheet::Data() const {
    SheetData data = data_;
    if (sheetView_)
        data.annotations = sheetView_->Data().annotations;
    // data_.views was emptied by the constructor, so adding the live views produces no duplicates.
    for (const kv::ComPtr<View>& view : views_)
        data.views.push_back(view->Data());
    return data;
}

std::vector<View*> Sheet::Chain() const {
    // The sheet's own view, when there is one, comes first. GetFirstView and ActivateView rely on
    // this and look only at the front of the chain.
    std::vector<View*> chain;
    if (sheetView_)
        chain.push_back(sheetView_.Get());
    for (const kv::ComPtr<View>& view : views_)
        chain.push_back(view.Get());
    return chain;
}

View* Sheet::After(const View* view) const {
    std::vector<View*> chain = Chain();
    // In a chain of own view, A and B, the view after the own view is A and after B comes null. A
    // view that isn't on this sheet gives null as well.
    auto found = std::find(chain.begin(), chain.end(), view);
    return found == chain.end() || found + 1 == chain.end() ? nullptr : *(found + 1);
}

void Sheet::Setup(const SheetData& data, bool withTitleBlock) {
    // Replaces the page settings only; the name, the views and the notes stay. The title block is
    // kept unless a format file was read, so an unreadable file doesn't wipe it.
    if (withTitleBlock)
        data_.titleBlock = data.titleBlock;
    data_.paperSize = data.paperSize;
    data_.templateCode = data.templateCode;
    data_.scaleNumerator = data.scaleNumerator;
    data_.scaleDenominator = data.scaleDenominator;
    data_.firstAngle = data.firstAngle;
    data_.formatPath = data.formatPath;
    data_.width = data.width;
    data_.height = data.height;
}

void Sheet::Detach() {
    // Can run twice, from DrawingModel::Detach and again from the destructor. A null model_ is
    // what makes the sheet's interface methods answer E_FAIL.
    model_ = nullptr;
    if (sheetView_)
        sheetView_->Detach();
    for (const kv::ComPtr<View>& view : views_)
        view->Detach();
}

HRESULT Sheet::GetName(BSTR* name) {
    if (!name)
        return E_POINTER;
    if (!model_)
        return Log("GetName", E_FAIL);
    return Log("GetName", TextOut(data_.name, name));
}

HRESULT Sheet::SetName(BSTR name) {
    if (!model_)
        return Log("SetName", E_FAIL, name);
    std::wstring text = InText(name);
    // Passing `this` lets a sheet be given the name it already has; a name held by another sheet
    // is refused.
    if (text.empty() || !model_->IsSheetNameFree(text, this))
        return Log("SetName", E_INVALIDARG, name);
    // Tables are looked up by sheet name, so they must learn of the change while the old name is
    // still in data_. Without this call OnSheet would no longer be asked for the name they carry.
    if (model_->Owner())
        model_->Owner()->Tables().SheetRenamed(data_.name, text);
    data_.name = text;
    model_->Modified();
    return Log("SetName", S_OK, name);
}

HRESULT Sheet::GetProperties(VARIANT* properties) {
    if (!properties)
        return E_POINTER;
    if (!model_)
        return Log("GetProperties", E_FAIL);
    // Seven numbers that the caller tells apart by position alone, so the order must not change;
    // first angle is given as 1 or 0.
    DoublesToVariant({double(data_.paperSize), double(data_.templateCode), data_.scaleNumerator,
                      data_.scaleDenominator, data_.firstAngle ? 1.0 : 0.0, data_.width, data_.height},
                     properties);
    return Log("GetProperties", S_OK);
}

HRESULT Sheet::GetSize(double* width, double* height, LONG*) {
    if (!width || !height)
        return E_POINTER;
    if (!model_)
        return Log("GetSize", E_FAIL);
    *width = data_.width;
    *height = data_.height;
    return Log("GetSize", S_OK);
}

HRESULT Sheet::GetTitleBlock(VARIANT* rectangle) {
    if (!rectangle)
        return E_POINTER;
    if (!model_)
        return Log("GetTitleBlock", E_FAIL);
    DoublesToVariant(std::vector<double>(data_.titleBlock.begin(), data_.titleBlock.end()), rectangle);
    return Log("GetTitleBlock", S_OK);
}

HRESULT Sheet::SetScale(double numerator, double denominator, VARIANT_BOOL firstAngle, VARIANT_BOOL) {
    if (!model_)
        return Log("SetScale", E_FAIL, numerator, denominator);
    if (!ValidScale(numerator, denominator))
        return Log("SetScale", E_INVALIDARG, numerator, denominator);
    // Only views placed later use the new ratio; those already on the sheet keep their scale and
    // outline.
    data_.scaleNumerator = numerator;
    data_.scaleDenominator = denominator;
    data_.firstAngle = firstAngle != 0;
    model_->Modified();
    return Log("SetScale", S_OK, numerator, denominator);
}

// ---- DrawingModel ----

DrawingModel::DrawingModel(Document* document, Application* application, std::vector<SheetData> sheets,
                           const std::wstring& currentSheet)
    : document_(document), application_(application) {
    for (SheetData& data : sheets) {
        kv::ComPtr<Sheet> sheet;
        sheet.Attach(new Sheet(this, std::move(data)));
        sheets_.push_back(sheet);
    }
    // A saved name that matches no sheet falls back to the first one, so current_ is null only
    // when there are no sheets. It is set directly and not through MakeCurrent, so loading fires
    // no activation event.
    current_ = FindSheet(currentSheet);
    if (!current_ && !sheets_.empty())
        current_ = sheets_.front().Get();
}

DrawingModel::~DrawingModel() {
    Detach();
}

IAnnotation* DrawingModel::FirstAnnotationAfter(const View* view) const {
    // A null view counts as already passed, so the search then starts at the first sheet.
    // Otherwise views are skipped up to and including the given one, and a view found on no sheet
    // gives null.
    bool passed = view == nullptr;
    for (const kv::ComPtr<Sheet>& sheet : sheets_)
        for (View* candidate : sheet->Chain()) {
            if (!passed) {
                passed = candidate == view;
                continue;
            }
            // Views without annotations are passed over: with A last on one sheet and an empty own
            // view on the next, the search goes on to the view after that.
            std::vector<IAnnotation*> annotations = candidate->Annotations();
            if (!annotations.empty())
                return annotations.front();
        }
    return nullptr;
}

std::vector<SheetData> DrawingModel::Data() const {
    std::vector<SheetData> data;
    for (const kv::ComPtr<Sheet>& sheet : sheets_)
        data.push_back(sheet->Data());
    return data;
}

std::wstring DrawingModel::CurrentSheetName() const {
    return current_ ? current_->Name() : std::wstring();
}

bool DrawingModel::IsSheetNameFree(const std::wstring& name, const Sheet* except) const {
    // The sheet given as `except` doesn't count as holding the name, which is how SetName leaves a
    // sheet its own.
    Sheet* found = FindSheet(name);
    return !found || found == except;
}

void DrawingModel::Modified() {
    if (document_)
        document_->MarkModified();
}

void DrawingModel::Detach() {
    // The sheets stay in the list but lose their way back here. current_ is a plain pointer into
    // that list and owns nothing, so it is simply cleared.
    for (const kv::ComPtr<Sheet>& sheet : sheets_)
        sheet->Detach();
    document_ = nullptr;
    application_ = nullptr;
    current_ = nullptr;
}

ISheet* DrawingModel::SheetNamed(const std::wstring& name) const {
    return FindSheet(name);
}

Sheet* DrawingModel::FindSheet(const std::wstring& name) const {
    // Names are compared exactly, case included, and the first match wins. NewSheet and SetName
    // keep them unique; sheets passed to the constructor aren't checked.
    for (const kv::ComPtr<Sheet>& sheet : sheets_)
        if (sheet->Name() == name)
            return sheet.Get();
    return nullptr;
}

void DrawingModel::MakeCurrent(Sheet* sheet) {
    // Activating the current sheet again fires no event.
    if (sheet == current_)
        return;
    // Set before the event is fired, so a handler that asks for the current sheet gets the new
    // one.
    current_ = sheet;
    if (document_)
        document_->FireDocumentEvent(event::kSheetActivated);
}

std::wstring DrawingModel::NextViewName() const {
    // Takes the lowest number free on all sheets together: with 1 and 3 in use the answer is 2, so
    // the name of a removed view can come back. One numbering for the whole drawing lets
    // ActivateView and ViewNamed search by name alone.
    for (int number = 1;; ++number) {
        std::wstring name = L"Drawing View" + std::to_wstring(number);
        bool taken = std::any_of(sheets_.begin(), sheets_.end(), [&](const kv::ComPtr<Sheet>& sheet) {
            std::vector<View*> chain = sheet->Chain();
            return std::any_of(chain.begin(), chain.end(),
                               [&](View* view) { return !view->IsSheetView() && view->Data().name == name; });
        });
        if (!taken)
            return name;
    }
}

HRESULT DrawingModel::GetCurrentSheet(ISheet** sheet) {
    if (!sheet)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    return HandOut(current_, sheet);
}

HRESULT DrawingModel::GetSheetCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    *count = LONG(sheets_.size());
    return S_OK;
}

HRESULT DrawingModel::GetSheetNames(LONG* count, VARIANT* names) {
    if (!count || !names)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return E_FAIL;
        // On entry *count is the room the caller has, on return the number of names given: with 3
        // sheets and a count of 2 the first two come back. The sign is tested before the cast
        // because a negative count would turn into a huge unsigned one.
        std::size_t room = *count > 0 ? std::size_t(*count) : 0;
        std::vector<std::wstring> texts;
        for (std::size_t i = 0; i < sheets_.size() && i < room; ++i)
            texts.push_back(sheets_[i]->Name());
        TextsToVariant(texts, names);
        *count = LONG(texts.size());
        return S_OK;
    });
}

HRESULT DrawingModel::ActivateSheet(BSTR name, VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    // An unknown name is not an error: the call succeeds with *done at 0 and the current sheet
    // stays.
    Sheet* sheet = FindSheet(InText(name));
    *done = sheet ? 1 : 0;
    if (sheet)
        MakeCurrent(sheet);
    return S_OK;
}

HRESULT DrawingModel::GetFirstView(IView** view) {
    if (!view)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    std::vector<View*> chain = current_ ? current_->Chain() : std::vector<View*>();
    // Only a sheet's own view qualifies as the first view. A current sheet without one gives null
    // even when it has drawing views.
    View* first = chain.empty() || !chain.front()->IsSheetView() ? nullptr : chain.front();
    return HandOut(first, view);
}

HRESULT DrawingModel::GetViews(VARIANT* views) {
    if (!views)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return E_FAIL;
        // The outer array has one entry per sheet in sheet order, and each entry is an array of
        // that sheet's views, its own view first.
        SAFEARRAY* outer = SafeArrayCreateVector(VT_VARIANT, 0, ULONG(sheets_.size()));
        if (!outer)
            return E_OUTOFMEMORY;
        for (LONG i = 0; i < LONG(sheets_.size()); ++i) {
            std::vector<IDispatch*> objects;
            for (View* view : sheets_[i]->Chain())
                objects.push_back(view);
            VARIANT inner;
            VariantInit(&inner);
            ObjectsToVariant(objects, &inner);
            // SafeArrayPutElement stores a copy of the variant, so the local one must still be
            // cleared or its array would leak.
            SafeArrayPutElement(outer, &i, &inner);
            VariantClear(&inner);
        }
        // The caller's variant is written only once the outer array is complete, and the caller
        // then owns that array.
        VariantInit(views);
        views->vt = VT_ARRAY | VT_VARIANT;
        views->parray = outer;
        return S_OK;
    });
}

HRESULT DrawingModel::GetViewCount(LONG* count) {
    if (!count)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    LONG total = 0;
    // Own views are counted too: two sheets that each have one, with three drawing views between
    // them, give 5.
    for (const kv::ComPtr<Sheet>& sheet : sheets_)
        total += LONG(sheet->Chain().size());
    *count = total;
    return S_OK;
}

HRESULT DrawingModel::ActivateView(BSTR name, VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    if (!document_)
        return E_FAIL;
    std::wstring wanted = InText(name);
    // Drawing views are tried before sheet names, so a view wins when both share a name.
    // Activating one only makes its sheet current; the view itself isn't remembered.
    for (const kv::ComPtr<Sheet>& sheet : sheets_)
        for (View* view : sheet->Chain())
            if (!view->IsSheetView() && view->Data().name == wanted) {
                MakeCurrent(sheet.Get());
                *done = 1;
                return S_OK;
            }
    // A sheet's own view answers the sheet's name: the view holding the sheet's tables.
    if (Sheet* sheet = FindSheet(wanted);
        sheet && sheet->Chain().size() && sheet->Chain().front()->IsSheetView()) {
        MakeCurrent(sheet);
        *done = 1;
        return S_OK;
    }
    *done = 0;
    return S_OK;
}

HRESULT DrawingModel::NewSheet(BSTR name, LONG paperSize, LONG templateCode, double scaleNumerator,
                               double scaleDenominator, VARIANT_BOOL firstAngle, BSTR formatPath,
                               double width, double height, BSTR, VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return E_FAIL;
        *done = 0;
        SheetData data;
        data.name = InText(name);
        // Bad input is reported through *done at 0 with S_OK, before any sheet is made.
        if (data.name.empty() || FindSheet(data.name) || !ValidScale(scaleNumerator, scaleDenominator) ||
            !ValidSize(width, height))
            return S_OK;
        data.paperSize = paperSize;
        data.templateCode = templateCode;
        data.scaleNumerator = scaleNumerator;
        data.scaleDenominator = scaleDenominator;
        data.firstAngle = firstAngle != 0;
        data.formatPath = InText(formatPath);
        data.width = width;
        data.height = height;
        // With a size of 0 by 0 and no readable format file, the new sheet takes the current
        // sheet's size, or the defaults of SheetData when there is no current sheet.
        ApplyFormatFile(data, current_ ? current_->Data() : SheetData());
        kv::ComPtr<Sheet> sheet;
        sheet.Attach(new Sheet(this, std::move(data)));
        sheets_.push_back(sheet);
        Modified();
        *done = 1;
        // Comes last because it fires the activation event: by then the sheet is in the list, so a
        // handler can find it by name.
        MakeCurrent(sheet.Get());
        return S_OK;
    });
}

HRESULT DrawingModel::SetupSheet(BSTR name, LONG paperSize, LONG templateCode, double scaleNumerator,
                                 double scaleDenominator, VARIANT_BOOL firstAngle, BSTR formatPath,
                                 double width, double height, BSTR propertyView, VARIANT_BOOL,
                                 VARIANT_BOOL* done) {
    if (!done)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return E_FAIL;
        std::wstring wanted = InText(name);
        Sheet* sheet = FindSheet(wanted);
        // With neither a match nor a current sheet to rename there is nothing to set up, so the
        // call becomes a NewSheet, which then checks the input and writes *done itself.
        if (!sheet && !current_)
            return NewSheet(name, paperSize, templateCode, scaleNumerator, scaleDenominator, firstAngle,
                            formatPath, width, height, propertyView, done);
        *done = 0;
        // Checked before the rename below, so a bad scale or size doesn't leave the sheet with a
        // new name and old settings.
        if (wanted.empty() || !ValidScale(scaleNumerator, scaleDenominator) || !ValidSize(width, height))
            return S_OK;
        // An unknown name sets up the current sheet under that name.
        if (!sheet) {
            sheet = current_;
            BSTR renamed = SysAllocString(wanted.c_str());
            // The result can be ignored: the name is known to be non-empty and unused, the two
            // things SetName would refuse. Going through SetName also moves the sheet's tables to
            // the new name.
            sheet->SetName(renamed);
            SysFreeString(renamed);
        }
        SheetData data;
        data.paperSize = paperSize;
        data.templateCode = templateCode;
        data.scaleNumerator = scaleNumerator;
        data.scaleDenominator = scaleDenominator;
        data.firstAngle = firstAngle != 0;
        data.formatPath = InText(formatPath);
        data.width = width;
        data.height = height;
        // The sheet's own data is the fallback, so a size of 0 by 0 without a readable file keeps
        // the present size.
        const bool formatRead = ApplyFormatFile(data, sheet->Data());
        sheet->Setup(data, formatRead);
        Modified();
        *done = 1;
        MakeCurrent(sheet);
        return S_OK;
    });
}

HRESULT DrawingModel::CreateNamedView(BSTR modelPath, BSTR orientation, double x, double y, double,
                                      IView** view) {
    if (!view)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return E_FAIL;
        *view = nullptr;
        if (!current_ || !application_)
            return S_OK;
        std::wstring modelFile;
        IModelDoc2* model = InPath(modelPath, &modelFile) ? application_->OpenHidden(modelFile) : nullptr;
        std::array<double, 6> box{};
        double width = 0, height = 0;
        // The tests run in order and stop at the first failure, so a missing model is never
        // measured. Each failure ends as S_OK with a null view.
        if (!model || !ModelBox(model, &box) || !ProjectedExtent(InText(orientation), box, &width, &height))
            return S_OK;
        DrawingViewData data;
        BSTR path = nullptr;
        // The path stored is the one the model reports, not the caller's text; ShapesShown and
        // CreateProjectedView open the model again from it.
        model->GetPathName(&path);
        data.modelPath = InText(path);
        SysFreeString(path);
        data.configuration = ActiveConfigurationOf(model);
        data.orientation = InText(orientation);
        return PlaceView(std::move(data), x, y, width, height, view);
    });
}

HRESULT DrawingModel::PlaceView(DrawingViewData data, double x, double y, double width, double height,
                                IView** view) {
    // Needs a current sheet, which the callers check first. Width and height arrive in model size
    // and are scaled here: 0.4 by 0.2 at (0.3, 0.2) on a 1:2 sheet gives the outline 0.2, 0.15,
    // 0.4, 0.25.
    const SheetData format = current_->Data();
    data.name = NextViewName();
    data.scale = format.scaleNumerator / format.scaleDenominator;
    data.outline = {x - width * data.scale / 2, y - height * data.scale / 2, x + width * data.scale / 2,
                    y + height * data.scale / 2};
    // The ratio is tested again because sheets passed to the constructor aren't checked. The
    // negated form also catches NaN, and nothing has been added to the sheet yet when it refuses.
    if (!(std::isfinite(data.scale) && data.scale > 0) || !AllFinite(data.outline))
        return E_INVALIDARG;
    kv::ComPtr<View> made;
    made.Attach(new View(current_, std::move(data), false));
    current_->AddView(made);
    Modified();
    return HandOut(made.Get(), view);
}

View* DrawingModel::ViewNamed(const std::wstring& name) const {
    // The pointer returned is owned by its sheet. Own views are left out, as they go by the
    // sheet's name.
    for (const kv::ComPtr<Sheet>& sheet : sheets_)
        for (View* view : sheet->Chain())
            if (!view->IsSheetView() && view->Data().name == name)
                return view;
    return nullptr;
}

std::vector<GeometryShapePtr> DrawingModel::ShapesShown(const DrawingViewData& view) {
    std::vector<GeometryShapePtr> shapes;
    IModelDoc2* model =
        application_ && !view.modelPath.empty() ? application_->OpenHidden(view.modelPath) : nullptr;
    Document* document = dynamic_cast<Document*>(model);
    // Only parts yield shapes; an assembly, or a model that cannot be opened, gives an empty list.
    if (!document || document->Kind() != DocumentKind::Part)
        return shapes;
    if (view.flatPattern) {
        for (builder::BuiltBody& body : FlatBodies(*document, view.configuration))
            if (body.shape)
                shapes.push_back(body.shape);
        return shapes;
    }
    for (IBody2* body : document->Bodies()) {
        VARIANT_BOOL visible = 1;
        // A body is left out only when the query succeeds and says it is hidden. If the query
        // fails, the body is shown.
        if (body && body->get_Visible(&visible) == S_OK && !visible)
            continue;
        if (GeometryShapePtr shape = body ? ShapeOfBody(body) : nullptr)
            shapes.push_back(shape);
    }
    return shapes;
}

HRESULT DrawingModel::CreateFlatPatternView(BSTR modelPath, BSTR configuration, double x, double y, double,
                                            VARIANT_BOOL, VARIANT_BOOL, IView** view) {
    if (!view)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return E_FAIL;
        *view = nullptr;
        if (!current_ || !application_)
            return S_OK;
        std::wstring modelFile;
        IModelDoc2* model = InPath(modelPath, &modelFile) ? application_->OpenHidden(modelFile) : nullptr;
        if (!model)
            return S_OK;
        DrawingViewData data;
        // An empty configuration name means the one active in the model.
        data.configuration =
            InText(configuration).empty() ? ActiveConfigurationOf(model) : InText(configuration);
        std::array<double, 6> box{};
        // The selection looked at is the one in the model, not in the drawing. A solid body
        // selected there limits the box, and so the view's size, to that body.
        if (!FlatBox(model, data.configuration, SelectedBodyName(model), &box))
            return S_OK;
        // A sheet laid out 0.3 by 0.2 by 0.001 is thinnest along z, so it shows x across and y up,
        // gets "*Front" and measures 0.3 by 0.2 before scaling.
        const auto [across, up] = FaceOnAxes(box);
        BSTR path = nullptr;
        model->GetPathName(&path);
        data.modelPath = InText(path);
        SysFreeString(path);
        data.orientation = OrientationOf(across, up);
        data.flatPattern = true;
        return PlaceView(std::move(data), x, y, box[across + 3] - box[across], box[up + 3] - box[up], view);
    });
}

HRESULT DrawingModel::CreateProjectedView(double x, double y, double, VARIANT_BOOL, IView** view) {
    if (!view)
        return E_POINTER;
    return Guarded([&]() -> HRESULT {
        if (!document_)
            return E_FAIL;
        *view = nullptr;
        View* parent = nullptr;
        // The first selected item that leads to a drawing view becomes the parent. It is looked up
        // again by name, so the parent is a view that one of this drawing's sheets holds.
        for (const SelectionItem& item : document_->Selection()) {
            kv::ComPtr<IView> selected;
            if (item.object && SUCCEEDED(item.object->QueryInterface(
                                   IID_IView, reinterpret_cast<void**>(selected.GetAddressOf()))))
                parent = ViewNamed(static_cast<View*>(selected.Get())->Data().name);
            if (parent)
                break;
        }
        if (!current_ || !application_ || !parent)
            return S_OK;
        // Data() returns a copy, and binding it to this reference keeps that copy alive to the end
        // of the lambda.
        const DrawingViewData& from = parent->Data();
        IModelDoc2* model = application_->OpenHidden(from.modelPath);
        std::array<double, 6> box{};
        if (!model || !(from.flatPattern ? FlatBox(model, from.configuration, SelectedBodyName(model), &box)
                                         : ModelBox(model, &box)))
            return S_OK;
        // Below or above the parent it keeps the parent's width; beside it, its height.
        auto [across, up] = from.flatPattern ? FaceOnAxes(box) : ViewAxes(from.orientation);
        const double px = (from.outline[0] + from.outline[2]) / 2,
                     py = (from.outline[1] + from.outline[3]) / 2;
        // Swaps one shown axis for the hidden one. A front parent shows {0, 1}: placed below or
        // above, up becomes 2 and the view is "*Top"; placed beside, across becomes 2 and it is
        // "*Right". Equal distances count as below or above.
        if (std::fabs(y - py) >= std::fabs(x - px))
            up = 3 - across - up;
        else
            across = 3 - across - up;
        DrawingViewData data;
        data.modelPath = from.modelPath;
        data.configuration = from.configuration;
        data.orientation = OrientationOf(across, up);
        data.flatPattern = from.flatPattern;
        return PlaceView(std::move(data), x, y, box[across + 3] - box[across], box[up + 3] - box[up], view);
    });
}

} // namespace kv::host

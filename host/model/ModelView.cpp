/*
 * Keeps a view's pose, window and event source, and draws the document's bodies or current sheet
 * into a picture. Setting the pose fires a change event but draws nothing; Redraw, Invalidate and
 * SavePicture go through Repaint, which lets sinks take over, calls RenderScene, then lets sinks
 * draw on top. While no sink is connected, Repaint merely sets repaintDue_, and Picture or
 * SavePicture does the drawing when the result is needed. Destroy clears live_ and the document
 * pointer, so code that runs event handlers must test live_ again afterwards.
 */
#include "host/model/ModelView.h"

#include "host/api/HostEvents.h"
#include "host/api/IKelvane.h"
#include "host/geometry/EntitySelection.h"
#include "host/model/Document.h"
#include "host/model/Feature.h"
#include "host/model/VariantArrays.h"
#include "host/model/drawing/DrawingObjects.h"
#include "host/ui/view/JpegWriter.h"
#include "host/ui/view/SceneRenderer.h"
#include "host/ui/view/SheetDrawing.h"
#include "host/ui/view/TableDrawing.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/gl/Context.h"
#include "platform/mfc/window/CWnd.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <numbers>
#include <vector>

namespace kv::host {

namespace {

/// The largest picture side: a window sized beyond it is drawn at this size.
constexpr int kMaxPictureSide = 8192;

/// Parts and assemblies show bodies a tool hands them; drawings do not.
const bool kBodyDisplayHooked =
    (SetBodyDisplayHook([](IDispatch* owner, IBody2* body, COLORREF colour, bool show) {
         // The cast gives null when the owner is not one of this host's documents, and the hook
         // then answers false, as it does for a missing body or a drawing.
         Document* document = dynamic_cast<Document*>(owner);
         if (!document || !body || document->Kind() == DocumentKind::Drawing)
             return false;
         auto& shown = document->ShownBodies();
         auto found = std::find_if(shown.begin(), shown.end(), [body](const Document::ShownBody& item) {
             return item.body.Get() == body;
         });
         // Hiding a body that is not in the list still counts as handled, so repeating the request
         // is harmless.
         if (!show) {
             if (found != shown.end())
                 shown.erase(found);
             return true;
         }
         // A body is listed once at most: showing it again changes its colour and adds no second
         // entry.
         if (found != shown.end())
             found->colour = colour;
         else
             shown.push_back({kv::ComPtr<IBody2>(body), colour});
         return true;
     }),
     true);

} // namespace

// "Static" is a window class the system registers itself, so none has to be registered here.
// Creation can fail and leave a null handle, which is why later uses test the window first.
ModelView::ModelView(Document* document)
    : HostObject("model view"), events_(static_cast<IModelView*>(this), DIID_DModelViewEvents),
      document_(document), meshes_(std::make_unique<SceneMeshes>()) {
    // A plain headless window: its handle identifies the view to callers that map views by window,
    // and, shown, it takes the mouse input the UI driver delivers over the view.
    window_ = CreateWindowExW(0, L"Static", L"Kelvane view", WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                              nullptr, nullptr);
}

ModelView::~ModelView() {
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
}

void ModelView::Destroy() {
    // A second call returns here, so the closing event is not fired again for a view already
    // closed.
    if (!live_)
        return;
    // Fired while live_ and document_ are still set, so a handler can still query the view. The
    // sinks are disconnected further down, after they have heard of the closing.
    events_.Point().Fire(event::kViewDestroy);
    live_ = false;
    repaintDue_ = false;
    document_ = nullptr;
    // The meshes hold the closed document's shapes.
    meshes_.reset();
    events_.Point().UnadviseAll();
    // The handle may already be dead if the window was destroyed from elsewhere, hence the
    // IsWindow test.
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
}

void ModelView::FireChanged() {
    std::vector<double> values(rotation_.begin(), rotation_.end());
    values.insert(values.end(), translation_.begin(), translation_.end());
    values.push_back(scale_);
    VARIANT argument;
    DoublesToVariant(values, &argument);
    // The array in the argument still belongs to this method after the event, so it is cleared
    // here.
    events_.Point().Fire(event::kViewChanged, argument);
    VariantClear(&argument);
}

void ModelView::SetRotation(const std::array<double, 9>& rotation) {
    // The comparison is exact. It also stops a handler that writes the same rotation back from
    // setting off another event.
    if (rotation == rotation_)
        return;
    // Stored before the event, so a handler that reads the view back gets the new rotation.
    rotation_ = rotation;
    FireChanged();
}

HRESULT ModelView::GetWindowHandle(HWND* window) {
    if (!window)
        return E_POINTER;
    if (!live_)
        return E_FAIL;
    *window = window_;
    return S_OK;
}

HRESULT ModelView::get_Orientation(VARIANT* orientation) {
    if (!orientation)
        return E_POINTER;
    if (!live_)
        return E_FAIL;
    std::vector<double> values(rotation_.begin(), rotation_.end());
    values.insert(values.end(), translation_.begin(), translation_.end());
    values.push_back(scale_);
    // The 13 values are padded with zeros to 16: rotation at 0 to 8, translation at 9 to 11, scale
    // at 12, zeros at 13 to 15.
    values.resize(16, 0.0);
    VariantClear(orientation);
    DoublesToVariant(values, orientation);
    return S_OK;
}

HRESULT ModelView::put_Orientation(VARIANT orientation) {
    if (!live_)
        return Log("put_Orientation", E_FAIL);
    std::vector<double> values;
    // Nine values are the minimum and further ones are ignored, so an array from get_Orientation
    // can be passed back; its translation and scale are not applied.
    if (!VariantToDoubles(orientation, &values) || values.size() < 9)
        return Log("put_Orientation", E_INVALIDARG);
    std::array<double, 9> rotation;
    for (std::size_t i = 0; i < 9; ++i) {
        if (!std::isfinite(values[i]))
            return Log("put_Orientation", E_INVALIDARG);
        rotation[i] = values[i];
    }
    // Logged before the change, so this entry precedes those of calls that handlers make in
    // response.
    Log("put_Orientation", S_OK);
    SetRotation(rotation);
    return S_OK;
}

HRESULT ModelView::get_Scale(double* scale) {
    if (!scale)
        return E_POINTER;
    if (!live_)
        return E_FAIL;
    *scale = scale_;
    return S_OK;
}

HRESULT ModelView::put_Scale(double scale) {
    if (!live_)
        return Log("put_Scale", E_FAIL, scale);
    // The negated comparison refuses NaN as well as zero and negative values; infinity needs the
    // second test.
    if (!(scale > 0) || !std::isfinite(scale))
        return Log("put_Scale", E_INVALIDARG, scale);
    Log("put_Scale", S_OK, scale);
    if (scale != scale_) {
        scale_ = scale;
        FireChanged();
    }
    return S_OK;
}

HRESULT ModelView::get_Translation(VARIANT* translation) {
    if (!translation)
        return E_POINTER;
    if (!live_)
        return E_FAIL;
    VariantClear(translation);
    DoublesToVariant({translation_.begin(), translation_.end()}, translation);
    return S_OK;
}

HRESULT ModelView::put_Translation(VARIANT translation) {
    if (!live_)
        return Log("put_Translation", E_FAIL);
    std::vector<double> values;
    // The size test comes before the element reads and guards them. Values after the third are
    // ignored.
    if (!VariantToDoubles(translation, &values) || values.size() < 3 || !std::isfinite(values[0]) ||
        !std::isfinite(values[1]) || !std::isfinite(values[2]))
        return Log("put_Translation", E_INVALIDARG);
    Log("put_Translation", S_OK, values[0], values[1], values[2]);
    std::array<double, 3> moved{values[0], values[1], values[2]};
    if (moved != translation_) {
        translation_ = moved;
        FireChanged();
    }
    return S_OK;
}

HRESULT ModelView::get_FrameState(LONG* state) {
    if (!state)
        return E_POINTER;
    if (!live_)
        return E_FAIL;
    *state = frameState_;
    return S_OK;
}

HRESULT ModelView::put_FrameState(LONG state) {
    if (!live_)
        return Log("put_FrameState", E_FAIL, state);
    // States 0 to 3 are accepted and kept for get_FrameState; the window itself is not touched
    // here.
    if (state < 0 || state > 3)
        return Log("put_FrameState", E_INVALIDARG, state);
    frameState_ = state;
    return Log("put_FrameState", S_OK, state);
}

HRESULT ModelView::GetViewState(LONG* state) {
    if (!state)
        return E_POINTER;
    if (!live_)
        return E_FAIL;
    *state = 1;
    return S_OK;
}

HRESULT ModelView::GetIntegerMode(LONG* mode) {
    if (!mode)
        return E_POINTER;
    if (!live_)
        return E_FAIL;
    *mode = 2;
    return S_OK;
}

HRESULT ModelView::Redraw(LONG flag) {
    if (!live_)
        return Log("Redraw", E_FAIL, flag);
    Log("Redraw", S_OK, flag);
    return Guarded([&] {
        // The flag travels on as the argument of the pre-paint event.
        Repaint(flag);
        return S_OK;
    });
}

HRESULT ModelView::Invalidate(VARIANT_BOOL erase) {
    if (!live_)
        return Log("Invalidate", E_FAIL, LONG(erase));
    Log("Invalidate", S_OK, LONG(erase));
    return Guarded([&] {
        // The erase argument is just logged; sinks get the fixed type 1.
        Repaint(1);
        return S_OK;
    });
}

HRESULT ModelView::GetViewObject(IDispatch** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!live_)
        return Log("GetViewObject", E_FAIL);
    *object = static_cast<IDispatch*>(this);
    // The view hands out itself, so the caller receives a counted reference and must release it.
    AddRef();
    return Log("GetViewObject", S_OK);
}

HRESULT ModelView::ZeroCall(LONG value) {
    return Log("ZeroCall", live_ ? S_OK : E_FAIL, value);
}

HRESULT ModelView::get_DisplayMode(LONG mode, VARIANT_BOOL* on) {
    if (!on)
        return E_POINTER;
    *on = 0;
    // The edge overlay is a switch of its own beside the exclusive modes: with it on in a shaded
    // view, both shaded and overlay answer 1.
    if (mode < display_mode::kWireframe || mode > display_mode::kEdgesOverlay)
        return E_INVALIDARG;
    *on = (mode == display_mode::kEdgesOverlay ? edgesOver_ : displayMode_ == mode) ? 1 : 0;
    return S_OK;
}

bool ModelView::SetDisplayMode(LONG mode, bool on) {
    if (mode < display_mode::kWireframe || mode > display_mode::kEdgesOverlay)
        return false;
    // The overlay leaves the base mode alone, while choosing a base mode replaces the previous
    // one. Neither path repaints.
    if (mode == display_mode::kEdgesOverlay)
        edgesOver_ = on;
    else
        displayMode_ = mode;
    return true;
}

namespace {

/// A drawing's picture: its current sheet with each view showing its model in the view's
/// orientation (the front for a name that is no standard view).
void RenderSheetOf(Document& document, kv::gl::Context& picture) {
    auto* sheet =
        static_cast<Sheet*>(static_cast<ISheet*>(document.SheetObject(document.CurrentSheetName())));
    if (!sheet) {
        RenderSheet(0, 0, {}, {}, picture);
        return;
    }
    const SheetData data = sheet->Data();
    std::vector<SheetViewPicture> views;
    for (const DrawingViewData& view : data.views) {
        SheetViewPicture shown;
        shown.outline = view.outline;
        // Without a model the view still contributes its outline, with no shapes in it.
        if (sheet->Model())
            shown.shapes = sheet->Model()->ShapesShown(view);
        // Starts at 1 because id 0, "*Normal To", has no fixed rotation. "*Top" matches id 5 and
        // gets that rotation; an unmatched name keeps the default one.
        for (LONG id = 1; id < LONG(std::size(kStandardViews)); ++id)
            if (view.orientation == kStandardViews[id])
                StandardRotation(id, &shown.rotation);
        views.push_back(std::move(shown));
    }
    RenderSheet(data.width, data.height, data.titleBlock, views, picture);
}

/// The document's own appearance values, the last level of the cascade; the default when it
/// answers none.
std::array<double, 9> PartAppearanceOf(Document* document) {
    std::array<double, 9> values = kPartAppearance;
    IModelDoc2* model = document ? document->Interface() : nullptr;
    VARIANT read;
    VariantInit(&read);
    std::vector<double> given;
    // The defaults are replaced as a whole or not at all: an answer with any other number of
    // values is ignored.
    if (model && model->GetMaterialPropertyValues(&read) == S_OK && VariantToDoubles(read, &given) &&
        given.size() == values.size())
        std::copy(given.begin(), given.end(), values.begin());
    // Also reached when the call failed, which is valid because the VARIANT was initialised above.
    VariantClear(&read);
    return values;
}

/// Whether a feature of `document` keeps an appearance of its own.
bool AnyFeatureAppearance(Document* document) {
    if (!document)
        return false;
    const std::vector<Feature*> features = document->Features(false);
    return std::any_of(features.begin(), features.end(),
                       [](const Feature* feature) { return feature && feature->Appearance().has_value(); });
}

} // namespace

// Callers check live_ first, as Destroy releases the meshes used here.
void ModelView::RenderScene() {
    RECT client{0, 0, 0, 0};
    if (window_ && IsWindow(window_))
        GetClientRect(window_, &client);
    // A missing or empty window gives a zero rectangle and thus a 1 by 1 picture; a client width
    // of 10000 is cut to 8192.
    int width = std::clamp(int(client.right - client.left), 1, kMaxPictureSide);
    int height = std::clamp(int(client.bottom - client.top), 1, kMaxPictureSide);
    picture_ = std::make_unique<kv::gl::Context>(width, height);
    kv::gl::CurrentScope current(*picture_);
    // A drawing shows its sheet and tables, and the body rendering below is skipped.
    if (document_ && document_->Kind() == DocumentKind::Drawing) {
        RenderSheetOf(*document_, *picture_);
        DrawDocumentTables(document_, width, height);
        return;
    }
    ViewPose pose{rotation_, translation_, scale_};
    std::vector<ColouredBody> shown;
    if (document_)
        for (const Document::ShownBody& item : document_->ShownBodies())
            shown.emplace_back(item.body.Get(), item.colour);
    // The qualified name selects the free function; unqualified, it would find this member. A view
    // without a document renders no bodies under the default lights.
    kv::host::RenderScene(document_ ? document_->Bodies() : std::vector<IBody2*>{}, pose,
                          document_ ? document_->ViewLights() : DefaultViewLights(), *picture_, shown,
                          PartAppearanceOf(document_), AnyFeatureAppearance(document_), meshes_.get());
    if (document_) {
        // These calls are given no picture, so they depend on the context made current above and
        // must stay within that scope, after the scene.
        DrawEntityDisplay(static_cast<IDispatch*>(document_->Interface()));
        DrawDocumentTables(document_, width, height);
    }
}

void ModelView::Repaint(LONG type) {
    // Stops recursion when a handler of the events below asks for another redraw.
    if (painting_)
        return;
    // Handlers may release the last outside reference or close the document.
    kv::ComPtr<IModelView> keep(this);
    painting_ = true;
    // Resets the flag on every way out, exceptions included. It is declared after `keep` and so
    // destroyed before it: the flag is written while the view surely still exists.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{painting_};
    // Nobody hears of a repaint without sinks: a run of redraws (one per edit of a long tool run,
    // each drawing the whole part) costs the one drawing of whoever looks at the picture next.
    if (events_.Point().ConnectionCount() == 0) {
        // A closed view owes no picture, so nothing is marked as due for it.
        repaintDue_ = live_;
        return;
    }
    repaintDue_ = false;
    // A sink answering true to the pre-paint event takes the repaint over.
    if (events_.Point().FireForAnswer(event::kViewRepaintPre, LONG(type)) || !live_)
        return;
    RenderScene();
    // The picture stays alive while handlers draw, even if one repaints or closes the view.
    std::unique_ptr<kv::gl::Context> drawing = std::move(picture_);
    {
        kv::gl::CurrentScope current(*drawing);
        events_.Point().Fire(event::kViewRepaintPost);
    }
    // The picture the sinks drew on wins over one rendered meanwhile, as when a handler calls
    // SavePicture, finds picture_ empty and renders its own.
    picture_ = std::move(drawing);
}

const kv::gl::Context* ModelView::Picture() {
    // The view owns the returned picture, and the next rendering replaces it, so callers should
    // not hold the pointer across a repaint.
    if (repaintDue_ && live_) {
        repaintDue_ = false;
        RenderScene();
    }
    return picture_.get();
}

bool ModelView::SavePicture(const std::wstring& path, std::string* error) {
    // Handlers run by the repaint may release the last outside reference, and members are still
    // read afterwards.
    kv::ComPtr<IModelView> keep(this);
    if (!live_) {
        if (error)
            *error = "the view is closed";
        return false;
    }
    Repaint(1);
    // A sink that took the repaint over leaves the last picture; without one, the scene alone.
    if ((!picture_ || repaintDue_) && live_) {
        repaintDue_ = false;
        RenderScene();
    }
    // Reached when a handler closed the view before any picture existed. If an earlier picture
    // remains, that one is written even though the view has closed.
    if (!picture_) {
        if (error)
            *error = "the view is closed";
        return false;
    }
    return WriteJpeg(kv::ToUtf8(path), picture_->Width(), picture_->Height(), picture_->Pixels(),
                     kPictureQuality, error);
}

bool StandardRotation(LONG id, std::array<double, 9>* rotation) {
    // The nine values are filled row by row. For the back view, yaw π and pitch 0 give (-1,0,0),
    // (0,1,0), (0,0,-1), up to rounding.
    auto turn = [](double yaw, double pitch) {
        // Rotation about Y by yaw, then about X by pitch (radians).
        double cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
        return std::array<double, 9>{cy, 0, -sy, sy * sp, cp, cy * sp, sy * cp, -sp, cy * cp};
    };
    const double quarter = std::numbers::pi / 2;
    switch (id) {
    case 1:
        *rotation = turn(0, 0);
        return true;
    case 2:
        *rotation = turn(2 * quarter, 0);
        return true;
    case 3:
        *rotation = turn(quarter, 0);
        return true;
    case 4:
        *rotation = turn(-quarter, 0);
        return true;
    case 5:
        *rotation = turn(0, quarter);
        return true;
    case 6:
        *rotation = turn(0, -quarter);
        return true;
    case 7:
        *rotation = turn(-std::numbers::pi / 4, std::asin(1 / std::sqrt(3.0)));
        return true;
    // The angles are radians: about -25 and 20 degrees here, -21 and 15.5 for the next view.
    case 8:
        *rotation = turn(-0.4363, 0.3491);
        return true;
    case 9:
        *rotation = turn(-0.3665, 0.2705);
        return true;
    // The output is left untouched for id 0 and unknown ids, so a caller's initial rotation
    // survives.
    default:
        return false;
    }
}

bool IsPicturePath(const std::wstring& path) {
    // Searching for the slash too keeps a dot in a folder name from counting: "pics.v2/view" stops
    // at the slash and is refused. With a backslash, "a.jpg\view" leaves ".jpg\view", which
    // matches neither extension.
    std::size_t dot = path.find_last_of(L"./");
    if (dot == std::wstring::npos || path[dot] != L'.')
        return false;
    std::wstring extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](wchar_t c) { return wchar_t(std::towlower(c)); });
    return extension == L".jpg" || extension == L".jpeg";
}

HRESULT SaveViewPicture(ModelView* view, const std::wstring& path, LONG* errors, LONG* warnings,
                        VARIANT_BOOL* saved) {
    std::string error;
    // A null view short-circuits to failure. The message text goes no further than this function;
    // callers get the generic error bit.
    bool done = view && view->SavePicture(path, &error);
    if (errors)
        *errors = done ? 0 : open_error::kGeneric;
    if (warnings)
        *warnings = 0;
    if (saved)
        *saved = done ? 1 : 0;
    return done ? S_OK : E_FAIL;
}

} // namespace kv::host

// A model view: one window on a document, with its orientation, translation and scale, its own
// event source, and the picture it renders of the document's bodies.
#pragma once

#include "host/api/IModelView.h"
#include "host/model/EventSource.h"
#include "host/model/HostObject.h"

#include <array>
#include <memory>
#include <string>

namespace kv::gl {
class Context;
}

namespace kv::host {

class Document;
class SceneMeshes;

class ModelView final : public HostObject<IModelView> {
public:
    /// A view on `document` (not counted: the document owns its views), which may be null.
    explicit ModelView(Document* document = nullptr);

    /// The view closes: view event 3, then its window goes and its calls answer E_FAIL.
    void Destroy();
    EventSource& Events() { return events_; }
    /// Sets the rotation (9 values, rows) and fires view event 2 when it changed.
    void SetRotation(const std::array<double, 9>& rotation);
    /// Renders the view now and writes its picture to `path` as JPEG, at the view window's size.
    /// False with a message in `error` when the view is closed or the file cannot be written.
    bool SavePicture(const std::wstring& path, std::string* error);
    /// The picture of the last repaint (null before the first); one put off because nobody
    /// listens to the view is drawn now.
    const kv::gl::Context* Picture();

    HRESULT GetWindowHandle(HWND* window) override;
    HRESULT get_Orientation(VARIANT* orientation) override;
    HRESULT put_Orientation(VARIANT orientation) override;
    HRESULT get_Scale(double* scale) override;
    HRESULT put_Scale(double scale) override;
    HRESULT get_Translation(VARIANT* translation) override;
    HRESULT put_Translation(VARIANT translation) override;
    HRESULT get_FrameState(LONG* state) override;
    HRESULT put_FrameState(LONG state) override;
    HRESULT GetViewState(LONG* state) override;
    HRESULT GetIntegerMode(LONG* mode) override;
    HRESULT Redraw(LONG flag) override;
    HRESULT Invalidate(VARIANT_BOOL erase) override;
    HRESULT ZeroCall(LONG value) override;
    HRESULT get_DisplayMode(LONG mode, VARIANT_BOOL* on) override;
    HRESULT GetViewObject(IDispatch** object) override;
    /// The document's SetDisplayMode for this view; false for a mode outside 1–6.
    bool SetDisplayMode(LONG mode, bool on);

private:
    ~ModelView() override;
    HRESULT QueryOther(REFIID iid, void** object) override { return events_.Query(iid, object); }
    /// Orientation 9, translation 3, scale 1: the argument of view event 2.
    void FireChanged();
    /// View event 1, then, unless a sink takes the repaint over, the scene drawn into a fresh
    /// picture and view event 5 with that picture's context current. A repaint asked for from
    /// inside a repaint's handlers does nothing. With no sink to tell, the drawing is put off
    /// until the picture is looked at.
    void Repaint(LONG type);
    /// Draws the document's bodies into a picture of the window's size; no events.
    void RenderScene();

    EventSource events_;
    Document* document_;
    HWND window_ = nullptr;
    bool live_ = true;
    bool painting_ = false;
    std::array<double, 9> rotation_{1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::array<double, 3> translation_{};
    double scale_ = 1.0;
    LONG frameState_ = 0;
    LONG displayMode_ = display_mode::kShaded;
    bool edgesOver_ = false;
    std::unique_ptr<kv::gl::Context> picture_;
    /// A repaint no sink heard of is still to be drawn.
    bool repaintDue_ = false;
    /// The meshes of the bodies the last picture showed, for the next one.
    std::unique_ptr<SceneMeshes> meshes_;
};

/// The standard views by id (0 "*Normal To", 1 "*Front" … 9 "*Dimetric").
inline constexpr const wchar_t* kStandardViews[] = {L"*Normal To", L"*Front",   L"*Back",   L"*Left",
                                                    L"*Right",     L"*Top",     L"*Bottom", L"*Isometric",
                                                    L"*Trimetric", L"*Dimetric"};

/// Rows of the rotation that shows standard view `id` (1 front … 9 dimetric); false for another id.
bool StandardRotation(LONG id, std::array<double, 9>* rotation);

/// A path SaveAs writes as a picture of the active view: ".jpg" or ".jpeg", in any case.
bool IsPicturePath(const std::wstring& path);

/// SaveAs of a picture path: the active view's picture as JPEG. Without a view, or when the file
/// cannot be written, E_FAIL with the generic error bit in `errors`. Outs may be null.
HRESULT SaveViewPicture(ModelView* view, const std::wstring& path, LONG* errors, LONG* warnings,
                        VARIANT_BOOL* saved);

} // namespace kv::host

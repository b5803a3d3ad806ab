// A PropertyManager page: its controls, its handler, and the user's actions the UI driver plays
// on it. The page watches its document's selection for its selection boxes while it is open.
#pragma once

#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/api/IPropertyManagerPage.h"
#include "host/model/HostObject.h"
#include "host/ui/pages/PageControls.h"
#include "platform/com/ComPtr.h"
#include "platform/ui/UiDriver.h"

#include <string>
#include <vector>

struct IBody2;

namespace kv::host {

/// Keys a page session understands besides Enter (OK) and Escape (cancel).
namespace page_key {
inline constexpr int kHelp = 0x70;     ///< F1: the help topic (handler's OnHelp)
inline constexpr int kHelpFile = 0x2F; ///< the Help key: the help file (OnDocumentRequest)
} // namespace page_key

class PropertyManagerPage final : public HostObject<IPropertyManagerPage> {
public:
    /// `handler` answers IPropertyManagerPage2Handler3; `application` (not counted) gives the
    /// active document and the exit event when the page is shown.
    PropertyManagerPage(IKelvane* application, std::wstring title, IPropertyManagerPage2Handler3* handler);

    /// Shown and not closed: the user can act on it.
    bool IsOpen() const { return state_ == State::Shown; }
    bool IsClosed() const { return state_ == State::Closed; }

    // ---- the user's actions (the UI driver and tests) ----
    /// Plays the UI driver's answer for this page: a script entry of kind dialog whose caption
    /// matches the title, or the default (Enter, then Escape). S_OK when played, E_FAIL when
    /// the page is not open.
    HRESULT PlaySession();
    /// Plays the session of every open page that has not played one yet, in the order they were
    /// shown, then those the sessions opened: the user's turn once a command, or a macro
    /// statement, has opened its pages. True when any page played.
    static bool PlayOpenPages();
    /// Plays one action: Check on a check box or checkable group, Click on a button, bitmap
    /// button, option or check box, SetText on a text box, combo box (its edit field) or
    /// number box, Select on a list, combo box, slider or selection box (the item with index
    /// `value`, or with text `text` when `value` is -1; a selection box picks the entity `text`
    /// names: "Face<n>@<body>", a body's name or a feature's name, or by index one of its
    /// candidates), Key Enter, Escape, F1 and Help, End, Read and Expect on any control that
    /// shows (what it shows: its caption, then its rows). The control is the first with the id
    /// that takes the action. E_INVALIDARG when none does, E_ACCESSDENIED when that control (or a
    /// group holding it) is disabled, as the user cannot reach it, S_FALSE for an expect that
    /// does not hold, E_FAIL when the page is not open.
    HRESULT Act(const kv::ui::Action& action);
    /// A selection box's candidates: the bodies a tool shows over the document's model for the
    /// user to pick (Display), in the order shown, that the box's filters accept.
    std::vector<kv::ComPtr<IBody2>> Candidates(LONG boxId) const;
    /// Picks `entity` into the first selection box with `boxId` as the user would: the box takes
    /// the focus and the entity is selected with the box's mark. E_INVALIDARG for a missing box
    /// or an entity the box's filters refuse, E_ACCESSDENIED for a disabled box.
    HRESULT Pick(LONG boxId, IDispatch* entity);
    /// Closes the page for the host's own reason (page_close 4 or 5): the handler cannot refuse.
    void CloseFor(LONG reason);

    // ---- for the controls ----
    /// Adds a control to the page, or to `group` when given.
    HRESULT AddControlTo(GroupBox* group, LONG id, SHORT kind, BSTR caption, LONG options, BSTR tip,
                         IPropertyManagerPageControl** control);
    /// Clears every other option of `option`'s run.
    void ClearOtherOptions(const OptionControl* option);
    void SetFocusBox(SelectionboxControl* box) { focusBox_ = box; }
    SelectionboxControl* FocusBox() const { return focusBox_; }
    /// The document's selection entries that carry `mark`, in selection order.
    std::vector<IDispatch*> Entries(LONG mark) const;

    // IPropertyManagerPage
    HRESULT Show(LONG* answer) override;
    HRESULT Close(VARIANT_BOOL okay) override;
    HRESULT AddControl(LONG id, SHORT kind, BSTR caption, SHORT alignment, LONG options, BSTR tip,
                       IPropertyManagerPageControl** control) override;
    HRESULT AddGroupBox(LONG id, BSTR caption, LONG options, IPropertyManagerPageGroup** group) override;
    HRESULT SetPicture(HINSTANCE resources, LONG bitmapId, VARIANT_BOOL* done) override;
    HRESULT get_Title(BSTR* title) override;

private:
    enum class State { Created, Shown, Closing, Closed };

    /// Hears the document's and the application's events for the page; holds no reference
    /// to it.
    class EventSink;
    struct Connection {
        kv::ComPtr<IConnectionPoint> point;
        kv::ComPtr<EventSink> sink;
        DWORD cookie = 0;
    };
    struct Entry {
        kv::ComPtr<IPropertyManagerPageControl> object;
        PageControlCore* core;
    };

    ~PropertyManagerPage() override;
    /// The first control with `id` that is a T.
    template <class T> T* Find(LONG id) const;
    /// What the first control with `id` shows a user: its kind (with a check box's state), its
    /// caption and its rows (a list's items, a text box's text, a selection box's candidates).
    /// False, with an error line, when there is none or the user cannot see it.
    bool Shows(LONG id, std::wstring& kind, std::wstring& caption, std::vector<std::wstring>& rows) const;
    HRESULT ActOnRead(LONG id);
    HRESULT ActOnExpect(LONG id, const std::wstring& glob);
    /// Sends close(reason) and, unless `refusable` and the handler refuses, closes the page and
    /// sends after-close.
    HRESULT Finish(LONG reason, bool refusable);
    /// Advises a sink on `source`'s default event interface; nothing when it has none.
    void Connect(IUnknown* source, bool fromDocument, Connection& connection);
    void Disconnect();
    /// The document's selection changed: a pick the focused box accepts takes its mark, and every
    /// box whose entries changed tells the handler.
    void SelectionChanged();
    void OnEvent(bool fromDocument, DISPID id);
    HRESULT ActOnClick(LONG id);
    HRESULT ActOnCheck(LONG id, bool checked);
    HRESULT ActOnText(LONG id, const std::wstring& text);
    HRESULT ActOnSelect(LONG id, int index, const std::wstring& text);
    HRESULT ActOnKey(int key);
    /// The entity a script names for a pick in the part: "Face<n>@<body>" (the n-th face from
    /// 1), a body's name, or a feature's name. Null when there is none.
    kv::ComPtr<IDispatch> PickTarget(const std::wstring& text) const;

    IKelvane* application_;
    std::wstring title_;
    kv::ComPtr<IPropertyManagerPage2Handler3> handler_;
    State state_ = State::Created;
    bool played_ = false;
    std::vector<Entry> controls_;
    SelectionboxControl* focusBox_ = nullptr;
    kv::ComPtr<IModelDoc2> document_;
    Connection documentEvents_;
    Connection applicationEvents_;
    /// The selection as the page last saw it, to tell new picks from old ones.
    std::vector<kv::ComPtr<IDispatch>> seen_;
};

} // namespace kv::host

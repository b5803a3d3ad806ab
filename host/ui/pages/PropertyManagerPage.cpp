#include "host/ui/pages/PropertyManagerPage.h"

#include "host/api/HostEvents.h"
#include "host/api/IBody.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "platform/com/Bstr.h"
#include "platform/com/SafeArray.h"

#include "host/model/Document.h"
#include "platform/ui/UiText.h"

#include <algorithm>
#include <cwchar>

namespace kv::host {

namespace {

/// A BSTR argument that frees itself.
class Text {
public:
    explicit Text(const std::wstring& text) : value_(SysAllocStringLen(text.data(), UINT(text.size()))) {}
    ~Text() { SysFreeString(value_); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    BSTR Get() const { return value_; }

private:
    BSTR value_;
};

/// The open pages in the order they were shown; a page leaves the list when it closes or goes.
std::vector<PropertyManagerPage*>& OpenPages() {
    static std::vector<PropertyManagerPage*> pages;
    return pages;
}

void Forget(PropertyManagerPage* page) {
    auto& pages = OpenPages();
    pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
}

/// The part's body called `name`; null when there is none.
kv::ComPtr<IBody2> FindBody(IPartDoc* part, const std::wstring& name) {
    VARIANT bodies;
    VariantInit(&bodies);
    kv::ComPtr<IBody2> found;
    if (SUCCEEDED(part->GetBodies(kv::host::kBodyAnyType, 0, &bodies)) &&
        V_VT(&bodies) == (VT_ARRAY | VT_DISPATCH)) {
        LONG low = 0, high = -1;
        SafeArrayGetLBound(V_ARRAY(&bodies), 1, &low);
        SafeArrayGetUBound(V_ARRAY(&bodies), 1, &high);
        for (LONG i = low; i <= high && !found; ++i) {
            kv::ComPtr<IDispatch> element;
            kv::ComPtr<IBody2> body;
            BSTR text = nullptr;
            if (SUCCEEDED(SafeArrayGetElement(V_ARRAY(&bodies), &i, element.GetAddressOf())) && element &&
                SUCCEEDED(
                    element->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf()))) &&
                SUCCEEDED(body->get_Name(&text)) && InText(text) == name)
                found = body;
            SysFreeString(text);
        }
    }
    VariantClear(&bodies);
    return found;
}

bool IsIn(const std::vector<kv::ComPtr<IDispatch>>& list, IDispatch* object) {
    return std::any_of(list.begin(), list.end(), [object](const auto& item) { return item.Get() == object; });
}

} // namespace

/// One event source's sink: it forwards the ids to the page until the page lets it go.
class PropertyManagerPage::EventSink final : public IDispatch {
public:
    EventSink(PropertyManagerPage* page, bool fromDocument, REFIID events)
        : page_(page), fromDocument_(fromDocument), events_(events) {}
    void Detach() { page_ = nullptr; }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != events_)
            return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references_; }
    ULONG Release() override {
        ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT* count) override {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        if (page_)
            page_->OnEvent(fromDocument_, id);
        return S_OK;
    }

private:
    ~EventSink() = default;
    PropertyManagerPage* page_;
    bool fromDocument_;
    IID events_;
    ULONG references_ = 1;
};

PropertyManagerPage::PropertyManagerPage(IKelvane* application, std::wstring title,
                                         IPropertyManagerPage2Handler3* handler)
    : HostObject("page"), application_(application), title_(std::move(title)), handler_(handler) {}

PropertyManagerPage::~PropertyManagerPage() {
    Forget(this);
    Disconnect();
    for (Entry& entry : controls_)
        entry.core->DetachPage();
}

template <class T> T* PropertyManagerPage::Find(LONG id) const {
    for (const Entry& entry : controls_)
        if (entry.core->Id() == id)
            if (auto* found = dynamic_cast<T*>(entry.core))
                return found;
    return nullptr;
}

// ---- showing and closing ----

HRESULT PropertyManagerPage::Show(LONG* answer) {
    if (!answer)
        return E_POINTER;
    if (state_ == State::Closing || state_ == State::Closed)
        return Log("Show", E_FAIL);
    if (state_ == State::Created) {
        state_ = State::Shown;
        OpenPages().push_back(this);
        kv::ComPtr<IModelDoc2> document;
        if (application_ && SUCCEEDED(application_->GetActiveDocument(document.GetAddressOf())))
            document_ = document;
        if (document_)
            Connect(document_.Get(), true, documentEvents_);
        if (application_)
            Connect(application_, false, applicationEvents_);
        for (Entry& entry : controls_)
            if (auto* box = dynamic_cast<SelectionboxControl*>(entry.core))
                box->Shown() = Entries(box->Mark());
        seen_.clear();
        for (IDispatch* item : Entries(-1))
            seen_.emplace_back(item);
    }
    *answer = 0;
    return Log("Show", S_OK);
}

HRESULT PropertyManagerPage::Close(VARIANT_BOOL okay) {
    if (state_ == State::Closing || state_ == State::Closed)
        return Log("Close", E_FAIL, SHORT(okay));
    Log("Close", S_OK, SHORT(okay));
    return Finish(okay ? page_close::kOkay : page_close::kCancel, okay != 0);
}

void PropertyManagerPage::CloseFor(LONG reason) {
    if (state_ == State::Closing || state_ == State::Closed)
        return;
    Finish(reason, false);
}

HRESULT PropertyManagerPage::Finish(LONG reason, bool refusable) {
    // The handler may drop the tool's last reference to this page while it runs.
    kv::ComPtr<IPropertyManagerPage> keep(this);
    State before = state_;
    state_ = State::Closing;
    HRESULT answer = handler_ ? handler_->OnClose(reason) : S_OK;
    if (refusable && answer == S_FALSE) {
        state_ = before;
        return S_OK;
    }
    state_ = State::Closed;
    Forget(this);
    focusBox_ = nullptr;
    Disconnect();
    document_ = nullptr;
    // After-close is the handler's last call, and the tool may destroy the handler inside it:
    // the page lets go of the handler first and never touches it once the call returns. A
    // handler kept alive by this page alone is gone with that reference and hears nothing.
    IPropertyManagerPage2Handler3* handler = handler_.Detach();
    if (handler && handler->Release() > 0)
        handler->AfterClose();
    return S_OK;
}

void PropertyManagerPage::Connect(IUnknown* source, bool fromDocument, Connection& connection) {
    kv::ComPtr<IProvideClassInfo2> info;
    kv::ComPtr<IConnectionPointContainer> container;
    IID events = IID_NULL;
    if (FAILED(
            source->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(info.GetAddressOf()))) ||
        FAILED(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events)) ||
        FAILED(source->QueryInterface(IID_IConnectionPointContainer,
                                      reinterpret_cast<void**>(container.GetAddressOf()))) ||
        FAILED(container->FindConnectionPoint(events, connection.point.GetAddressOf())))
        return;
    connection.sink.Attach(new EventSink(this, fromDocument, events));
    if (FAILED(connection.point->Advise(connection.sink.Get(), &connection.cookie))) {
        connection.sink->Detach();
        connection = Connection{};
    }
}

void PropertyManagerPage::Disconnect() {
    for (Connection* connection : {&documentEvents_, &applicationEvents_}) {
        if (!connection->sink)
            continue;
        connection->sink->Detach();
        connection->point->Unadvise(connection->cookie);
        *connection = Connection{};
    }
}

void PropertyManagerPage::OnEvent(bool fromDocument, DISPID id) {
    if (state_ != State::Shown)
        return;
    if (fromDocument && id == event::kSelectionChange)
        SelectionChanged();
    else if (fromDocument && id == event::kDocumentDestroy)
        CloseFor(page_close::kDocumentChange);
    else if (!fromDocument && id == event::kApplicationDestroy)
        CloseFor(page_close::kApplicationExit);
}

// ---- selection boxes ----

std::vector<IDispatch*> PropertyManagerPage::Entries(LONG mark) const {
    std::vector<IDispatch*> entries;
    kv::ComPtr<ISelectionManager> manager;
    LONG count = 0;
    if (!document_ || FAILED(document_->GetSelectionManager(manager.GetAddressOf())) || !manager ||
        FAILED(manager->GetSelectedObjectCount(-1, &count)))
        return entries;
    for (LONG index = 1; index <= count; ++index) {
        LONG itemMark = -1;
        kv::ComPtr<IDispatch> object;
        if (FAILED(manager->GetSelectedObjectMark(index, &itemMark)) || (mark != -1 && itemMark != mark) ||
            FAILED(manager->GetSelectedObject(index, -1, object.GetAddressOf())) || !object)
            continue;
        // The selection keeps its objects alive; the list only names them.
        entries.push_back(object.Get());
    }
    return entries;
}

void PropertyManagerPage::SelectionChanged() {
    kv::ComPtr<IPropertyManagerPage> keep(this);
    kv::ComPtr<ISelectionManager> manager;
    LONG count = 0;
    if (!document_ || FAILED(document_->GetSelectionManager(manager.GetAddressOf())) || !manager ||
        FAILED(manager->GetSelectedObjectCount(-1, &count)))
        return;
    // New unmarked items go to the box that has the focus when it accepts their type.
    std::vector<kv::ComPtr<IDispatch>> now;
    for (LONG index = 1; index <= count; ++index) {
        kv::ComPtr<IDispatch> object;
        LONG mark = -1;
        LONG type = 0;
        if (FAILED(manager->GetSelectedObject(index, -1, object.GetAddressOf())) || !object)
            continue;
        now.push_back(object);
        if (!focusBox_ || IsIn(seen_, object.Get()) || FAILED(manager->GetSelectedObjectMark(index, &mark)) ||
            mark != 0 || FAILED(manager->GetSelectedObjectType(index, -1, &type)) ||
            !focusBox_->Accepts(type))
            continue;
        VARIANT_BOOL done = 0;
        manager->SetSelectedObjectMark(index, focusBox_->Mark(), &done);
    }
    seen_ = std::move(now);

    std::vector<Entry> controls = controls_;
    for (Entry& entry : controls) {
        auto* box = dynamic_cast<SelectionboxControl*>(entry.core);
        if (!box || state_ != State::Shown)
            continue;
        std::vector<IDispatch*> entries = Entries(box->Mark());
        if (entries == box->Shown())
            continue;
        box->Shown() = entries;
        if (handler_)
            handler_->OnSelectionListChanged(box->Id(), LONG(entries.size()));
    }
}

HRESULT PropertyManagerPage::Pick(LONG boxId, IDispatch* entity) {
    if (state_ != State::Shown)
        return E_FAIL;
    auto* box = Find<SelectionboxControl>(boxId);
    kv::ComPtr<IEntity> asEntity;
    LONG type = 0;
    if (!box || !entity ||
        FAILED(entity->QueryInterface(IID_IEntity, reinterpret_cast<void**>(asEntity.GetAddressOf()))) ||
        FAILED(asEntity->GetSelectionType(&type)) || !box->Accepts(type))
        return E_INVALIDARG;
    if (!box->Reachable())
        return E_ACCESSDENIED;
    focusBox_ = box;
    VARIANT_BOOL selected = 0;
    HRESULT hr = asEntity->Select(1, box->Mark(), &selected);
    if (FAILED(hr))
        return hr;
    return selected ? S_OK : S_FALSE;
}

void PropertyManagerPage::ClearOtherOptions(const OptionControl* option) {
    // A run of options starts at an option of style 1 (or the first of its container) and ends
    // before the next one that starts a run.
    std::vector<OptionControl*> run;
    bool inRun = false;
    for (Entry& entry : controls_) {
        auto* other = dynamic_cast<OptionControl*>(entry.core);
        if (!other || other->Group() != option->Group())
            continue;
        if (other->Style() == 1) {
            if (inRun)
                break;
            run.clear();
        }
        run.push_back(other);
        if (other == option)
            inRun = true;
    }
    for (OptionControl* other : run)
        if (other != option)
            other->Clear();
}

// ---- controls ----

HRESULT PropertyManagerPage::AddControlTo(GroupBox* group, LONG id, SHORT kind, BSTR caption, LONG options,
                                          BSTR tip, IPropertyManagerPageControl** control) {
    if (!control)
        return E_POINTER;
    if (state_ == State::Closed)
        return Log("AddControl", E_FAIL, id, kind);
    return Guarded([&]() -> HRESULT {
        std::wstring text = InText(caption);
        std::wstring tipText = InText(tip);
        IPropertyManagerPageControl* object = nullptr;
        PageControlCore* core = nullptr;
        auto make = [&](auto* created) {
            object = created;
            core = created;
        };
        switch (kind) {
        case page_control::kLabel:
            make(new LabelControl(this, group, id, text, tipText));
            break;
        case page_control::kCheckbox:
            make(new CheckboxControl(this, group, id, text, tipText));
            break;
        case page_control::kButton:
            make(new ButtonControl(this, group, id, text, tipText));
            break;
        case page_control::kOption:
            make(new OptionControl(this, group, id, text, tipText));
            break;
        case page_control::kTextbox:
            make(new TextboxControl(this, group, id, text, tipText));
            break;
        case page_control::kListbox:
            make(new ListboxControl(this, group, id, text, tipText));
            break;
        case page_control::kCombobox:
            make(new ComboboxControl(this, group, id, text, tipText));
            break;
        case page_control::kNumberbox:
            make(new NumberboxControl(this, group, id, text, tipText));
            break;
        case page_control::kSelectionbox:
            make(new SelectionboxControl(this, group, id, text, tipText));
            break;
        case page_control::kActiveX:
            make(new ActiveXHolder(this, group, id, text, tipText));
            break;
        case page_control::kBitmapButton:
            make(new BitmapButtonControl(this, group, id, text, tipText));
            break;
        case page_control::kSlider:
            make(new SliderControl(this, group, id, text, tipText));
            break;
        default:
            return Log("AddControl", E_INVALIDARG, id, kind);
        }
        Entry entry;
        entry.object.Attach(object);
        entry.core = core;
        controls_.push_back(entry);
        Log("AddControl", S_OK, id, kind, caption, options, tip);
        return HandOut(object, control);
    });
}

HRESULT PropertyManagerPage::AddControl(LONG id, SHORT kind, BSTR caption, SHORT, LONG options, BSTR tip,
                                        IPropertyManagerPageControl** control) {
    return AddControlTo(nullptr, id, kind, caption, options, tip, control);
}

HRESULT PropertyManagerPage::AddGroupBox(LONG id, BSTR caption, LONG options,
                                         IPropertyManagerPageGroup** group) {
    if (!group)
        return E_POINTER;
    if (state_ == State::Closed)
        return Log("AddGroupBox", E_FAIL, id);
    return Guarded([&] {
        auto* created = new GroupBox(this, id, InText(caption), options);
        Entry entry;
        entry.object.Attach(static_cast<IPropertyManagerPageControl*>(created));
        entry.core = created;
        controls_.push_back(entry);
        Log("AddGroupBox", S_OK, id, caption, options);
        return HandOut(static_cast<IPropertyManagerPageGroup*>(created), group);
    });
}

HRESULT PropertyManagerPage::SetPicture(HINSTANCE, LONG bitmapId, VARIANT_BOOL* done) {
    if (done)
        *done = 1;
    return Log("SetPicture", S_OK, bitmapId);
}

HRESULT PropertyManagerPage::get_Title(BSTR* title) {
    return TextOut(title_, title);
}

// ---- the user's actions ----

HRESULT PropertyManagerPage::PlaySession() {
    if (state_ != State::Shown)
        return E_FAIL;
    played_ = true;
    kv::ComPtr<IPropertyManagerPage> keep(this);
    kv::ui::Request request;
    request.kind = kv::ui::Kind::Dialog;
    request.module = L"kelvane";
    request.caption = title_;
    request.text = L"PropertyManager page";
    kv::ui::Answer answer = kv::ui::Ask(request);
    for (const kv::ui::Action& action : answer.actions) {
        if (state_ != State::Shown)
            break;
        if (action.type == kv::ui::Action::Type::End) {
            kv::ui::ReportError(L"UI error: page \"" + title_ +
                                L"\" still open at the end of its session: closed");
            Finish(action.value == IDOK ? page_close::kOkay : page_close::kCancel, false);
            break;
        }
        const HRESULT acted = Act(action);
        if (acted == E_ACCESSDENIED)
            kv::ui::ReportError(L"UI error: page \"" + title_ + L"\": control " +
                                std::to_wstring(action.control) + L" is disabled");
        else if (FAILED(acted))
            kv::ui::ReportError(L"UI error: page \"" + title_ + L"\": no control " +
                                std::to_wstring(action.control) + L" takes the scripted action");
    }
    return S_OK;
}

bool PropertyManagerPage::PlayOpenPages() {
    // A session may open or close pages: each page is looked up again before it plays, and the
    // pages a session opened get their turn in a further round. Every page plays once; the
    // rounds end when no session opened another page.
    bool any = false;
    for (bool played = true; played;) {
        played = false;
        std::vector<kv::ComPtr<IPropertyManagerPage>> pages;
        for (PropertyManagerPage* page : OpenPages())
            pages.emplace_back(page);
        for (auto& page : pages) {
            auto* open = static_cast<PropertyManagerPage*>(page.Get());
            const auto& now = OpenPages();
            if (!open->played_ && std::find(now.begin(), now.end(), open) != now.end()) {
                open->PlaySession();
                played = any = true;
            }
        }
    }
    return any;
}

HRESULT PropertyManagerPage::Act(const kv::ui::Action& action) {
    if (state_ != State::Shown)
        return E_FAIL;
    kv::ComPtr<IPropertyManagerPage> keep(this);
    switch (action.type) {
    case kv::ui::Action::Type::Check:
        return ActOnCheck(action.control, action.value != 0);
    case kv::ui::Action::Type::Click:
        return ActOnClick(action.control);
    case kv::ui::Action::Type::SetText:
        return ActOnText(action.control, action.text);
    case kv::ui::Action::Type::Select:
        return ActOnSelect(action.control, action.value, action.text);
    case kv::ui::Action::Type::Key:
        return ActOnKey(action.value);
    case kv::ui::Action::Type::End:
        Finish(action.value == IDOK ? page_close::kOkay : page_close::kCancel, false);
        return S_OK;
    case kv::ui::Action::Type::Read:
        return ActOnRead(action.control);
    case kv::ui::Action::Type::Expect:
        return ActOnExpect(action.control, action.text);
    case kv::ui::Action::Type::Page:
    case kv::ui::Action::Type::MouseMove:
    case kv::ui::Action::Type::MouseClick:
    case kv::ui::Action::Type::Close:
        break;
    }
    return E_INVALIDARG;
}

HRESULT PropertyManagerPage::ActOnCheck(LONG id, bool checked) {
    if (auto* box = Find<CheckboxControl>(id)) {
        if (!box->Reachable())
            return E_ACCESSDENIED;
        if (box->Checked() != checked) {
            box->SetChecked(checked);
            if (handler_)
                handler_->OnCheckboxCheck(id, checked ? 1 : 0);
        }
        return S_OK;
    }
    for (Entry& entry : controls_) {
        auto* group = dynamic_cast<GroupBox*>(entry.core);
        if (!group || group->Id() != id || !group->Checkable())
            continue;
        if (!group->Reachable())
            return E_ACCESSDENIED;
        if (group->Checked() != checked) {
            group->SetChecked(checked);
            if (handler_)
                handler_->OnGroupCheck(id, checked ? 1 : 0);
        }
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT PropertyManagerPage::ActOnClick(LONG id) {
    for (Entry& entry : controls_) {
        if (entry.core->Id() != id)
            continue;
        PageControlCore* core = entry.core;
        const bool clickable = dynamic_cast<ButtonControl*>(core) ||
                               dynamic_cast<BitmapButtonControl*>(core) ||
                               dynamic_cast<OptionControl*>(core) || dynamic_cast<CheckboxControl*>(core);
        if (clickable && !core->Reachable())
            return E_ACCESSDENIED;
        if (dynamic_cast<ButtonControl*>(core) || dynamic_cast<BitmapButtonControl*>(core)) {
            if (handler_)
                handler_->OnButtonPress(id);
            return S_OK;
        }
        if (auto* option = dynamic_cast<OptionControl*>(core)) {
            if (!option->Checked()) {
                option->Choose();
                if (handler_)
                    handler_->OnOptionCheck(id);
            }
            return S_OK;
        }
        if (auto* box = dynamic_cast<CheckboxControl*>(core))
            return ActOnCheck(id, !box->Checked());
    }
    return E_INVALIDARG;
}

HRESULT PropertyManagerPage::ActOnText(LONG id, const std::wstring& text) {
    for (Entry& entry : controls_) {
        if (entry.core->Id() != id)
            continue;
        const bool typable = dynamic_cast<TextboxControl*>(entry.core) ||
                             dynamic_cast<ComboboxControl*>(entry.core) ||
                             dynamic_cast<NumberboxControl*>(entry.core);
        if (typable && !entry.core->Reachable())
            return E_ACCESSDENIED;
        Text value(text);
        if (auto* box = dynamic_cast<TextboxControl*>(entry.core)) {
            box->SetText(text);
            if (handler_)
                handler_->OnTextboxChanged(id, value.Get());
            return S_OK;
        }
        if (auto* combo = dynamic_cast<ComboboxControl*>(entry.core)) {
            combo->Type(text);
            if (handler_)
                handler_->OnComboboxEditChanged(id, value.Get());
            return S_OK;
        }
        if (auto* number = dynamic_cast<NumberboxControl*>(entry.core)) {
            wchar_t* end = nullptr;
            double entered = std::wcstod(text.c_str(), &end);
            if (text.empty() || *end != L'\0')
                return E_INVALIDARG;
            double taken = number->Enter(entered);
            if (handler_)
                handler_->OnNumberboxChanged(id, taken);
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

HRESULT PropertyManagerPage::ActOnSelect(LONG id, int index, const std::wstring& text) {
    for (Entry& entry : controls_) {
        if (entry.core->Id() != id)
            continue;
        const bool choosable =
            dynamic_cast<ListboxControl*>(entry.core) || dynamic_cast<ComboboxControl*>(entry.core) ||
            dynamic_cast<SliderControl*>(entry.core) || dynamic_cast<SelectionboxControl*>(entry.core);
        if (choosable && !entry.core->Reachable())
            return E_ACCESSDENIED;
        if (auto* list = dynamic_cast<ListboxControl*>(entry.core)) {
            SHORT chosen = index == -1 ? list->Find(text) : SHORT(index);
            if (chosen < 0 || !list->Choose(chosen))
                return E_INVALIDARG;
            if (handler_)
                handler_->OnListboxSelectionChanged(id, chosen);
            return S_OK;
        }
        if (auto* combo = dynamic_cast<ComboboxControl*>(entry.core)) {
            SHORT chosen = index == -1 ? combo->Find(text) : SHORT(index);
            if (chosen < 0 || !combo->Choose(chosen))
                return E_INVALIDARG;
            if (handler_)
                handler_->OnComboboxSelectionChanged(id, chosen);
            return S_OK;
        }
        if (auto* slider = dynamic_cast<SliderControl*>(entry.core)) {
            slider->SetPosition(index);
            if (handler_)
                handler_->OnValueChanged(id, double(index));
            return S_OK;
        }
        if (dynamic_cast<SelectionboxControl*>(entry.core)) {
            kv::ComPtr<IDispatch> target;
            if (index >= 0) {
                const std::vector<kv::ComPtr<IBody2>> candidates = Candidates(id);
                if (std::size_t(index) < candidates.size())
                    target = static_cast<IDispatch*>(candidates[std::size_t(index)].Get());
            } else {
                target = PickTarget(text);
            }
            return target && Pick(id, target.Get()) == S_OK ? S_OK : E_INVALIDARG;
        }
    }
    return E_INVALIDARG;
}

std::vector<kv::ComPtr<IBody2>> PropertyManagerPage::Candidates(LONG boxId) const {
    std::vector<kv::ComPtr<IBody2>> candidates;
    const auto* box = Find<SelectionboxControl>(boxId);
    auto* document = dynamic_cast<Document*>(document_.Get());
    if (!box || !document)
        return candidates;
    for (const Document::ShownBody& shown : document->ShownBodies()) {
        kv::ComPtr<IEntity> entity;
        LONG type = 0;
        if (shown.body &&
            SUCCEEDED(
                shown.body->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()))) &&
            SUCCEEDED(entity->GetSelectionType(&type)) && box->Accepts(type))
            candidates.push_back(shown.body);
    }
    return candidates;
}

namespace {

/// A candidate body as the user tells it apart in the view: its name and where its centre of
/// mass lies, in millimetres to the hundredth.
std::wstring DescribeCandidate(IBody2* body) {
    BSTR name = nullptr;
    body->get_Name(&name);
    std::wstring text = InText(name);
    SysFreeString(name);
    double mass[12] = {};
    if (SUCCEEDED(body->IGetMassProperties(1.0, mass))) {
        constexpr double kMillimetresPerMetre = 1000.0;
        wchar_t centre[96];
        std::swprintf(centre, std::size(centre), L"centre %.2f, %.2f, %.2f mm",
                      mass[0] * kMillimetresPerMetre, mass[1] * kMillimetresPerMetre,
                      mass[2] * kMillimetresPerMetre);
        text += (text.empty() ? L"" : L" ") + std::wstring(centre);
    }
    return text;
}

} // namespace

bool PropertyManagerPage::Shows(LONG id, std::wstring& head, std::wstring& caption,
                                std::vector<std::wstring>& rows) const {
    const Entry* found = nullptr;
    for (const Entry& entry : controls_)
        if (entry.core->Id() == id) {
            found = &entry;
            break;
        }
    if (!found) {
        kv::ui::ReportError(L"page \"" + title_ + L"\" has no control " + std::to_wstring(id));
        return false;
    }
    PageControlCore* core = found->core;
    if (!core->Displayed()) {
        kv::ui::ReportError(L"page \"" + title_ + L"\": control " + std::to_wstring(id) + L" is hidden");
        return false;
    }
    const wchar_t* kind = L"control";
    if (dynamic_cast<LabelControl*>(core))
        kind = L"label";
    else if (dynamic_cast<GroupBox*>(core))
        kind = L"group";
    else if (dynamic_cast<ButtonControl*>(core) || dynamic_cast<BitmapButtonControl*>(core))
        kind = L"button";
    else if (auto* box = dynamic_cast<CheckboxControl*>(core))
        kind = box->Checked() ? L"checkbox check=1" : L"checkbox check=0";
    else if (auto* option = dynamic_cast<OptionControl*>(core))
        kind = option->Checked() ? L"option check=1" : L"option check=0";
    else if (auto* text = dynamic_cast<TextboxControl*>(core)) {
        kind = L"textbox";
        rows.push_back(text->GetText());
    } else if (auto* list = dynamic_cast<ListboxControl*>(core)) {
        kind = L"listbox";
        rows = list->Items();
    } else if (auto* combo = dynamic_cast<ComboboxControl*>(core)) {
        kind = L"combobox";
        rows = combo->Items();
    } else if (dynamic_cast<SelectionboxControl*>(core)) {
        kind = L"selectionbox";
        for (const kv::ComPtr<IBody2>& body : Candidates(id))
            rows.push_back(DescribeCandidate(body.Get()));
    }
    head = kind;
    caption = core->Caption();
    return true;
}

HRESULT PropertyManagerPage::ActOnRead(LONG id) {
    std::wstring head, caption;
    std::vector<std::wstring> rows;
    if (!Shows(id, head, caption, rows))
        return S_FALSE;
    const std::wstring prefix = L"UI read " + std::to_wstring(id) + L" ";
    kv::ui::Note(prefix + head + L" " + kv::ui::Quote(caption) + L" rows=" + std::to_wstring(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row)
        kv::ui::Note(prefix + L"row " + std::to_wstring(row) + L" " + kv::ui::Quote(rows[row]));
    return S_OK;
}

HRESULT PropertyManagerPage::ActOnExpect(LONG id, const std::wstring& glob) {
    std::wstring head, caption;
    std::vector<std::wstring> rows;
    if (!Shows(id, head, caption, rows))
        return S_FALSE;
    std::vector<std::wstring> shown{caption};
    shown.insert(shown.end(), rows.begin(), rows.end());
    return kv::ui::Expect(int(id), shown, glob) ? S_OK : S_FALSE;
}

kv::ComPtr<IDispatch> PropertyManagerPage::PickTarget(const std::wstring& text) const {
    kv::ComPtr<IPartDoc> part;
    if (!document_ || text.empty() ||
        FAILED(document_->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))))
        return {};
    std::wstring bodyName = text;
    long faceNumber = 0;
    if (std::size_t at = text.find(L'@'); text.rfind(L"Face", 0) == 0 && at != std::wstring::npos) {
        std::wstring digits = text.substr(4, at - 4);
        if (digits.empty() || digits.size() > 6 ||
            digits.find_first_not_of(L"0123456789") != std::wstring::npos)
            return {};
        faceNumber = std::stol(digits);
        bodyName = text.substr(at + 1);
    }
    kv::ComPtr<IBody2> body = FindBody(part.Get(), bodyName);
    if (body && faceNumber == 0)
        return kv::ComPtr<IDispatch>(static_cast<IDispatch*>(body.Get()));
    if (body) {
        kv::ComPtr<IFace2> face;
        body->IGetFirstFace(face.GetAddressOf());
        for (long n = 1; face && n < faceNumber; ++n) {
            kv::ComPtr<IFace2> next;
            face->IGetNextFace(next.GetAddressOf());
            face = next;
        }
        return face ? kv::ComPtr<IDispatch>(static_cast<IDispatch*>(face.Get())) : kv::ComPtr<IDispatch>();
    }
    if (faceNumber != 0)
        return {};
    Text name(text);
    kv::ComPtr<IFeature> feature;
    if (FAILED(part->FeatureByName(name.Get(), feature.GetAddressOf())) || !feature)
        return {};
    return kv::ComPtr<IDispatch>(static_cast<IDispatch*>(feature.Get()));
}

HRESULT PropertyManagerPage::ActOnKey(int key) {
    switch (key) {
    case kv::ui::kKeyReturn:
        return Finish(page_close::kOkay, true);
    case kv::ui::kKeyEscape:
        return Finish(page_close::kCancel, false);
    case page_key::kHelp: {
        VARIANT_BOOL handled = 0;
        if (handler_)
            handler_->OnHelp(&handled);
        return S_OK;
    }
    case page_key::kHelpFile:
        if (handler_)
            handler_->OnDocumentRequest();
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

} // namespace kv::host

// PropertyManager pages: the user's actions reach the handler once each, after the control's
// state changed; the tool's own writes send nothing; closing follows the handler's answer and
// survives a handler that destroys its page; selection boxes follow the document's selection.
#include "host/api/HostEvents.h"
#include "host/api/IFace.h"
#include "host/api/IPropertyManagerPage.h"
#include "host/api/ISelectionManager.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"
#include "host/model/Document.h"
#include "host/model/tests/TestEventSink.h"
#include "host/ui/pages/PageControls.h"
#include "host/ui/pages/PropertyManagerPage.h"
#include "host/ui/tests/TestIds.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ControlSite.h"
#include "platform/com/DispArgs.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kv::host {
namespace {

namespace fs = std::filesystem;
namespace kind = page_control;

/// A BSTR argument that frees itself.
using kv::testing::Text;

// A null BSTR gives an empty string. The text is only read here, so a caller that got the BSTR
// from a getter still has to free it with SysFreeString.
std::string Narrow(BSTR text) {
    return text ? kv::ToUtf8(text) : std::string();
}

/// A page handler as the system's: the host receives its IDispatch and finds the handler
/// interface on it. It records each call as "name(args)", followed by " = state" when the test
/// gave a state reader, so that a test sees what the handler could read at that moment.
class RecordingHandler final : public IDispatch, public IPropertyManagerPage2Handler3 {
public:
    // The constructor raises this count and the destructor lowers it. Tests compare it with a
    // value read at their own start, because the fixture's handler is alive as well and the count
    // does not begin at zero.
    static int& Live() {
        static int live = 0;
        return live;
    }
    RecordingHandler() { ++Live(); }

    // IUnknown is answered through the IDispatch base, so each query for it gives the same
    // pointer, as COM identity demands. An unknown interface leaves the out pointer null and takes
    // no reference.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IPropertyManagerPage2Handler3)
            *object = static_cast<IPropertyManagerPage2Handler3*>(this);
        else if (iid == IID_IUnknown || iid == IID_IDispatch)
            *object = static_cast<IDispatch*>(this);
        else
            return *object = nullptr, E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    // The new count is copied to a local because `delete this` ends the life of the member;
    // reading `references` after that would touch freed memory.
    ULONG Release() override {
        ULONG left = --references;
        if (left == 0)
            delete this;
        return left;
    }
    // The automation half is empty. A page that called its handler by name would get E_NOTIMPL and
    // leave no record, so the recorded calls are proof of calls made on the handler interface
    // itself.
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // `okayAnswer` is returned for reason 1 alone; other reasons get S_OK whatever the test has
    // set. The reason is also passed as the id for the state reader, so a reader that knows no
    // control 1 must answer "" to keep the line a plain "close(1)".
    HRESULT OnClose(LONG reason) override {
        Record("close(" + std::to_string(reason) + ")", reason);
        return reason == 1 ? okayAnswer : S_OK;
    }
    // The record is written before the callback runs, since the callback may delete the objects
    // around the handler, and no member is read after it. The E_FAIL lets the tests show that
    // closing still succeeds when after-close reports a failure.
    HRESULT AfterClose() override {
        Record("afterclose", 0);
        if (onAfterClose)
            onAfterClose();
        return E_FAIL;
    }
    // The incoming flag is recorded before it is overwritten: "help(0)" in a test means that the
    // page passed 0 in, not what the handler answered.
    HRESULT OnHelp(VARIANT_BOOL* handled) override {
        Record("help(" + std::to_string(*handled) + ")", 0);
        *handled = 1;
        return S_OK;
    }
    // Callbacks that no user action in these tests should cause go to Unexpected. They still
    // return S_OK, and the extra line they leave breaks the exact comparison of the call list.
    HRESULT OnControlFlag(LONG id, VARIANT_BOOL flag) override { return Unexpected("flag"); }
    HRESULT OnGroupCheck(LONG id, VARIANT_BOOL checked) override {
        return Record("group(" + Args(id, checked) + ")", id);
    }
    HRESULT OnCheckboxCheck(LONG id, VARIANT_BOOL checked) override {
        return Record("check(" + Args(id, checked) + ")", id);
    }
    HRESULT OnOptionCheck(LONG id) override { return Record("option(" + std::to_string(id) + ")", id); }
    HRESULT OnButtonPress(LONG id) override { return Record("button(" + std::to_string(id) + ")", id); }
    HRESULT OnTextboxChanged(LONG id, BSTR text) override {
        return Record("text(" + std::to_string(id) + "," + Narrow(text) + ")", id);
    }
    HRESULT OnNumberboxChanged(LONG id, double value) override {
        return Record("number(" + std::to_string(id) + "," + Number(value) + ")", id);
    }
    HRESULT OnComboboxSelectionChanged(LONG id, LONG index) override {
        return Record("combo(" + Args(id, index) + ")", id);
    }
    HRESULT OnListboxSelectionChanged(LONG id, LONG index) override {
        return Record("list(" + Args(id, index) + ")", id);
    }
    HRESULT OnControlNotification(LONG) override { return Unexpected("control"); }
    HRESULT OnSelectionListChanged(LONG id, LONG count) override {
        return Record("selection(" + Args(id, count) + ")", id);
    }
    HRESULT Unused15() override { return Unexpected("15"); }
    HRESULT Unused16() override { return Unexpected("16"); }
    HRESULT OnComboboxEditChanged(LONG id, BSTR text) override {
        return Record("comboedit(" + std::to_string(id) + "," + Narrow(text) + ")", id);
    }
    HRESULT OnControlData(LONG, VARIANT_BOOL, IUnknown*) override { return Unexpected("data"); }
    HRESULT OnPageNotification(IUnknown*) override { return Unexpected("page"); }
    HRESULT Unused20() override { return Unexpected("20"); }
    HRESULT Unused21() override { return Unexpected("21"); }
    HRESULT Unused22() override { return Unexpected("22"); }
    HRESULT Unused23() override { return Unexpected("23"); }
    HRESULT OnValueChanged(LONG id, double value) override {
        return Record("value(" + std::to_string(id) + "," + Number(value) + ")", id);
    }
    HRESULT OnDocumentRequest() override { return Record("document", 0); }
    HRESULT Unused26() override { return Unexpected("26"); }
    HRESULT Unused27() override { return Unexpected("27"); }

    // The count starts at 1 for whoever wrote `new`. That reference must be given back with one
    // Release, beside the ones the page takes and drops by itself.
    ULONG references = 1;
    std::vector<std::string> calls;
    HRESULT okayAnswer = S_OK;
    /// Reads the state of control `id` when the handler hears about it ("" for nothing).
    std::function<std::string(LONG id)> state;
    // Runs inside AfterClose, after the call was recorded. It may release the page and the
    // handler's other references.
    std::function<void()> onAfterClose;

private:
    // Private, so that Release is the one way to destroy a handler and a handler on the stack does
    // not compile.
    ~RecordingHandler() { --Live(); }
    static std::string Args(LONG a, LONG b) { return std::to_string(a) + "," + std::to_string(b); }
    // The %g format drops trailing zeros, whereas the state reader of the scripted test uses
    // std::to_string. One value can therefore appear in two forms on one line: "number(8,0.02) =
    // 0.020000".
    static std::string Number(double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    }
    // Id 0 marks a call that concerns no control, and the state reader is then skipped. Otherwise
    // the state is read during the callback, before the line is stored: for id 2 with a reader
    // answering "1" the line becomes "check(2,1) = 1". An empty answer leaves the bare call.
    HRESULT Record(std::string call, LONG id) {
        std::string now = state && id ? state(id) : std::string();
        calls.push_back(now.empty() ? call : call + " = " + now);
        return S_OK;
    }
    HRESULT Unexpected(const char* name) {
        calls.push_back(std::string("unexpected ") + name);
        return S_OK;
    }
};

// Uses TMPDIR when it is set, else /tmp. An existing folder is no error for create_directories, so
// each test may call this again.
fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "pages";
    fs::create_directories(folder);
    return folder;
}

/// A part file holding one block body "Block" made by the feature "Block1".
std::wstring WritePart() {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<IBody2> body;
    const double block[] = {0, 0, 0.03, 0, 0, 1, 0.01, 0.02, 0.03};
    modeler->CreateBlockBody(block, body.GetAddressOf());
    DocumentData data;
    data.kind = DocumentKind::Part;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    data.bodies = {{L"Block", ShapeOfBody(body.Get())}};
    FeatureData feature;
    feature.typeName = L"BaseBody";
    feature.name = L"Block1";
    data.features.push_back(feature);
    fs::path path = Folder() / "block.kvlprt";
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function has to return a path. If the write fails, the failure is noted here and the caller
    // goes on with the path.
    EXPECT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
    return path.wstring();
}

/// An application with the block part open and active, and a page on it.
class PageTest : public ::testing::Test {
protected:
    // The UI driver's state is shared by the whole process, so it is reset before anything else;
    // errors or log lines of an earlier test would otherwise show up in this one. The part is
    // opened before the page is made, so that a document is active when a test shows the page.
    void SetUp() override {
        kv::ui::ResetForTests();
        application_.Attach(new Application);
        LONG errors = -1, warnings = -1;
        ASSERT_EQ(S_OK, application_->OpenDocument(Text(WritePart()), doc_type::kPart, 0, Text(L""), &errors,
                                                   &warnings, part_.GetAddressOf()));
        ASSERT_TRUE(part_);
        // The fixture keeps the handler's first reference as a plain pointer. Tests can thus read
        // `calls` after the page has closed and let its own reference go.
        handler_ = new RecordingHandler;
        LONG error = -1;
        ASSERT_EQ(S_OK, application_->CreatePropertyManagerPage(Text(L"Test Page"), 4110,
                                                                static_cast<IDispatch*>(handler_), &error,
                                                                page_.GetAddressOf()));
        EXPECT_EQ(0, error);
    }
    // The order matters: the page holds the application as an uncounted pointer, so the page goes
    // first and the application last. The handler's reference is given back in between, when the
    // page no longer needs it.
    void TearDown() override {
        page_ = nullptr;
        handler_->Release();
        application_ = nullptr;
    }

    // The cast relies on the application creating its pages as this class. The reference is good
    // while `page_` holds the page, so it must not be used once TearDown has begun.
    PropertyManagerPage& Page() { return *static_cast<PropertyManagerPage*>(page_.Get()); }

    /// Adds a control of `kindCode` to `group` and answers it as interface I.
    template <class I>
    kv::ComPtr<I> Add(IPropertyManagerPageGroup* group, LONG id, SHORT kindCode,
                      const std::wstring& caption = L"") {
        kv::ComPtr<IPropertyManagerPageControl> control;
        EXPECT_EQ(S_OK,
                  group->AddControl(id, kindCode, Text(caption), 1, 7, Text(L""), control.GetAddressOf()));
        kv::ComPtr<I> typed;
        if (control)
            control->QueryInterface(kv::com::IidOf<I>(), reinterpret_cast<void**>(typed.GetAddressOf()));
        EXPECT_TRUE(typed);
        return typed;
    }
    // The tests that check a group pass 5 as `options`. In the duplicate id test a check on id 1
    // passes over the group made with 12 and lands on the one made with 5.
    kv::ComPtr<IPropertyManagerPageGroup> Group(LONG id, LONG options) {
        kv::ComPtr<IPropertyManagerPageGroup> group;
        EXPECT_EQ(S_OK, page_->AddGroupBox(id, Text(L"Group"), options, group.GetAddressOf()));
        return group;
    }
    // The ASSERT leaves this helper alone, not the test that called it. After a failed Show the
    // test body runs on, and its later checks fail too.
    void Show() {
        LONG answer = -1;
        ASSERT_EQ(S_OK, page_->Show(&answer));
        EXPECT_EQ(0, answer);
    }
    // The part holds exactly one body, which makes front() valid. Callers must not release the
    // pointer and must not use it after the document has closed.
    IBody2* Body() { return dynamic_cast<Document*>(part_.Get())->Bodies().front(); }

    kv::ComPtr<Application> application_;
    kv::ComPtr<IModelDoc2> part_;
    kv::ComPtr<IPropertyManagerPage> page_;
    RecordingHandler* handler_ = nullptr;
};

using Calls = std::vector<std::string>;

TEST_F(PageTest, ScriptedSessionSendsEachNotificationOnceAfterTheStateChanged) {
    // Two options, 4 and 14, sit next to each other with nothing between them, so that they form
    // one run in which a click on one clears the other.
    auto group = Group(100, 5);
    auto check = Add<IPropertyManagerPageCheckbox>(group.Get(), 2, kind::kCheckbox);
    Add<IPropertyManagerPageButton>(group.Get(), 3, kind::kButton);
    auto first = Add<IPropertyManagerPageOption>(group.Get(), 4, kind::kOption);
    auto second = Add<IPropertyManagerPageOption>(group.Get(), 14, kind::kOption);
    auto text = Add<IPropertyManagerPageTextbox>(group.Get(), 5, kind::kTextbox);
    auto list = Add<IPropertyManagerPageListbox>(group.Get(), 6, kind::kListbox);
    auto combo = Add<IPropertyManagerPageCombobox>(group.Get(), 7, kind::kCombobox);
    auto number = Add<IPropertyManagerPageNumberbox>(group.Get(), 8, kind::kNumberbox);
    auto box = Add<IPropertyManagerPageSelectionbox>(group.Get(), 9, kind::kSelectionbox);
    auto slider = Add<IPropertyManagerPageSlider>(group.Get(), 13, kind::kSlider);
    first->put_Style(1);
    // Option 4 starts checked, so the click on 14 has something to clear. The reader for 14 looks
    // at option 4 for that reason, and "option(14) = first 0" shows that it was cleared before the
    // handler was told.
    first->put_Checked(1);
    for (const wchar_t* item : {L"one", L"two", L"three"}) {
        list->AddItem(Text(item));
        combo->AddItem(Text(item));
    }
    // The script types 0.5, which lies beyond the 0.02 set here. The handler hears 0.02 and the
    // getter returns the same, so the value is limited before the notification goes out.
    ASSERT_EQ(S_OK, number->SetRange(3, 0.02, 0.001, 0.001, 1));
    const LONG features[] = {22};
    box->SetSelectionFilters(1, features);
    box->put_Mark(4);
    // What the handler can read when it hears of each control.
    handler_->state = [&](LONG id) -> std::string {
        // The start values are ones no getter should return. A getter that leaves its argument
        // alone shows up as -5 or -1 in the call list and is not mistaken for a real 0 or 1.
        VARIANT_BOOL flag = -5;
        SHORT index = -5;
        double value = -1;
        LONG count = -1;
        BSTR read = nullptr;
        switch (id) {
        case 100:
            group->get_Checked(&flag);
            return std::to_string(flag);
        case 2:
            check->get_Checked(&flag);
            return std::to_string(flag);
        case 14:
            first->get_Checked(&flag);
            return "first " + std::to_string(flag);
        case 5:
            text->get_Text(&read);
            break;
        case 6:
            list->get_CurrentSelection(&index);
            return std::to_string(index);
        case 7:
            // Index -1 reads the edit field instead of an item. One reader thus serves both combo
            // calls: after the pick of item 1 the field holds "two", after the typing it holds
            // "typed".
            combo->GetItemText(-1, &read);
            break;
        case 8:
            number->get_Value(&value);
            return std::to_string(value);
        case 9:
            box->get_ItemCount(&count);
            return std::to_string(count);
        case 13:
            slider->get_Position(&count);
            return std::to_string(count);
        default:
            return "";
        }
        // The cases that read a BSTR break out of the switch to reach this common end, where the
        // text is copied first and freed afterwards. Both steps accept a null string.
        std::string result = Narrow(read);
        SysFreeString(read);
        return result;
    };
    // The reader set above borrows the test's local controls by reference, so callbacks must end
    // before the test body does. The Enter at the end of the script closes the page in time.
    Show();

    kv::ui::ScopedScript script;
    script.dialog()
        .caption(L"Test Page")
        .check(100, 1)
        .check(2, 1)
        .check(2, 1) // already checked: nothing changes, nothing is sent
        .click(14)
        .click(3)
        .set(5, L"hello")
        .set(8, L"0.5")
        .select(7, 1)
        .set(7, L"typed")
        .select(6, L"three")
        .select(13, 30)
        .select(9, L"Block1")
        .key(page_key::kHelp)
        .key(page_key::kHelpFile)
        .key(kv::ui::kKeyReturn);
    ASSERT_EQ(S_OK, Page().PlaySession());

    // The script has fifteen steps. The repeated check of box 2 sends nothing and Enter sends two
    // calls, close and after-close, which again makes fifteen lines. Rows count from 0, so
    // selecting "three" in the list is reported as index 2.
    EXPECT_EQ((Calls{"group(100,1) = 1", "check(2,1) = 1", "option(14) = first 0", "button(3)",
                     "text(5,hello) = hello", "number(8,0.02) = 0.020000", "combo(7,1) = two",
                     "comboedit(7,typed) = typed", "list(6,2) = 2", "value(13,30) = 30", "selection(9,1) = 1",
                     "help(0)", "document", "close(1)", "afterclose"}),
              handler_->calls);
    EXPECT_TRUE(Page().IsClosed());
    EXPECT_TRUE(kv::ui::Errors().empty());
}

TEST_F(PageTest, ToolWritesSendNothing) {
    auto group = Group(1, 5);
    auto check = Add<IPropertyManagerPageCheckbox>(group.Get(), 2, kind::kCheckbox);
    auto text = Add<IPropertyManagerPageTextbox>(group.Get(), 5, kind::kTextbox);
    auto combo = Add<IPropertyManagerPageCombobox>(group.Get(), 7, kind::kCombobox);
    auto number = Add<IPropertyManagerPageNumberbox>(group.Get(), 8, kind::kNumberbox);
    auto box = Add<IPropertyManagerPageSelectionbox>(group.Get(), 9, kind::kSelectionbox);
    // The page is shown before the writes, so the silence that follows cannot come from the page
    // being closed.
    Show();
    // Writes from inside a handler, as tools reset their page.
    check->put_Checked(1);
    text->put_Text(Text(L"x"));
    combo->AddItem(Text(L"a"));
    combo->put_CurrentSelection(0);
    combo->put_EditText(Text(L"b"));
    number->put_Value(2.5);
    group->put_Expanded(0);
    group->put_Checked(1);
    box->put_Mark(64);
    VARIANT_BOOL focus = 0;
    box->SetSelectionFocus(&focus);
    EXPECT_EQ(1, focus);
    // The list also collects calls the handler did not expect, so an empty list rules out every
    // callback, not just those that belong to the controls written here.
    EXPECT_TRUE(handler_->calls.empty());
}

// A nonzero `okay` closes with reason 1 and zero with reason 2. For reason 1, S_FALSE is the
// answer that keeps the page open; a failure such as E_FAIL does not hold it. The last row closes
// with reason 2, for which the handler answers S_OK and not its `okayAnswer`.
TEST_F(PageTest, CloseFollowsTheHandlersAnswer) {
    struct Case {
        HRESULT okayAnswer;
        VARIANT_BOOL okay;
        bool staysOpen;
        Calls calls;
    } cases[] = {
        {S_FALSE, -1, true, {"close(1)"}},
        {S_OK, -1, false, {"close(1)", "afterclose"}},
        {E_FAIL, -1, false, {"close(1)", "afterclose"}},
        {S_FALSE, 0, false, {"close(2)", "afterclose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.front() + (c.staysOpen ? " refused" : ""));
        RecordingHandler* handler = new RecordingHandler;
        handler->okayAnswer = c.okayAnswer;
        kv::ComPtr<IPropertyManagerPage> page;
        LONG error = -1;
        ASSERT_EQ(S_OK, application_->CreatePropertyManagerPage(
                            Text(L"P"), 12, static_cast<IDispatch*>(handler), &error, page.GetAddressOf()));
        LONG answer = -1;
        page->Show(&answer);
        // Close returns S_OK for a refused close as well. A caller that needs to know whether the
        // page went away has to ask IsOpen, as the check below does.
        ASSERT_EQ(S_OK, page->Close(c.okay));
        EXPECT_EQ(c.calls, handler->calls);
        EXPECT_EQ(c.staysOpen, static_cast<PropertyManagerPage*>(page.Get())->IsOpen());
        // A refusal must leave the page usable: a second close with reason 2 goes through and adds
        // its two calls to the first one. After-close is sent once, for the close that succeeded.
        if (c.staysOpen) {
            ASSERT_EQ(S_OK, page->Close(0));
            EXPECT_EQ((Calls{"close(1)", "close(2)", "afterclose"}), handler->calls);
        }
        // Closed is a final state. The page can be neither closed a second time nor shown again.
        EXPECT_EQ(E_FAIL, page->Close(-1));
        EXPECT_EQ(E_FAIL, page->Show(&answer));
        // Gives back the reference from `new`. The page variable lives on to the end of the loop
        // body, so the handler's calls must be read before this line.
        handler->Release();
    }
}

/// A tool's page as the system builds it: it owns its handler and the host page, and ends its
/// run in after-close by deleting itself, which releases the host page and destroys the handler.
struct ToolPage {
    RecordingHandler* handler = new RecordingHandler;
    kv::ComPtr<IPropertyManagerPage> page;
    // In the test below this runs from within AfterClose, so the page's close call is still on the
    // stack when these references are dropped.
    ~ToolPage() {
        page = nullptr;
        handler->Release();
    }
};

TEST_F(PageTest, HandlerThatDeletesItsPageInAfterCloseLeavesNothingBehind) {
    // The fixture's handler is already counted here, so the test looks for a return to this number
    // and not to zero.
    int liveBefore = RecordingHandler::Live();
    auto* tool = new ToolPage;
    LONG error = -1;
    ASSERT_EQ(S_OK, application_->CreatePropertyManagerPage(Text(L"Tool"), 4101,
                                                            static_cast<IDispatch*>(tool->handler), &error,
                                                            tool->page.GetAddressOf()));
    // Held outside ToolPage, so this reference outlasts the deletion of the tool and keeps the
    // control alive for the last checks.
    kv::ComPtr<IPropertyManagerPageControl> button;
    ASSERT_EQ(S_OK,
              tool->page->AddControl(3, kind::kButton, Text(L"Go"), 2, 7, Text(L""), button.GetAddressOf()));
    LONG answer = -1;
    tool->page->Show(&answer);
    bool ended = false;
    // `ended` is set before the deletion, and nothing is done after it. From then on `tool` points
    // to freed memory, and the test does not use it again.
    tool->handler->onAfterClose = [&] {
        ended = true;
        delete tool;
    };
    // The tool closes its own page from a button handler, as a tool's "run" button does.
    kv::ui::Action click;
    click.type = kv::ui::Action::Type::Click;
    click.control = 3;
    kv::ui::Action enter;
    enter.type = kv::ui::Action::Type::Key;
    enter.value = kv::ui::kKeyReturn;
    // A plain pointer on purpose: a counted one would keep the page alive, and the tool's release
    // inside after-close would no longer be the one that gives up the page. After the Enter has
    // been played the pointer must not be used.
    PropertyManagerPage* page = static_cast<PropertyManagerPage*>(tool->page.Get());
    // The click leaves the page open. Enter then sends close(1), gets S_OK and sends after-close,
    // which deletes the tool. Act still has to return S_OK to its caller after the tool is gone.
    ASSERT_EQ(S_OK, page->Act(click));
    ASSERT_EQ(S_OK, page->Act(enter));
    EXPECT_TRUE(ended);
    EXPECT_EQ(liveBefore, RecordingHandler::Live());
    // The control outlives its page and still answers.
    VARIANT_BOOL visible = -5;
    EXPECT_EQ(S_OK, button->get_Visible(&visible));
    EXPECT_EQ(1, visible);
}

TEST_F(PageTest, HandlerHeldOnlyByThePageIsLetGoWithoutAfterClose) {
    int liveBefore = RecordingHandler::Live();
    auto* handler = new RecordingHandler;
    kv::ComPtr<IPropertyManagerPage> page;
    LONG error = -1;
    ASSERT_EQ(S_OK, application_->CreatePropertyManagerPage(
                        Text(L"Lone"), 12, static_cast<IDispatch*>(handler), &error, page.GetAddressOf()));
    handler->Release(); // the page holds the only reference now
    LONG answer = -1;
    page->Show(&answer);
    // The count is compared while `page` still holds the closed page. The handler must therefore
    // be let go by the close itself and not by the page's destructor. `handler` may be dangling
    // from here on and is not read.
    EXPECT_EQ(S_OK, page->Close(0));
    EXPECT_EQ(liveBefore, RecordingHandler::Live());
}

TEST_F(PageTest, DuplicateIdsKeepTheirOwnControls) {
    auto firstGroup = Group(1, 12);
    auto secondGroup = Group(1, 5);
    auto label = Add<IPropertyManagerPageLabel>(firstGroup.Get(), 19, kind::kLabel, L"first");
    auto again = Add<IPropertyManagerPageLabel>(secondGroup.Get(), 19, kind::kLabel, L"second");
    auto check = Add<IPropertyManagerPageCheckbox>(firstGroup.Get(), 5, kind::kCheckbox);
    Add<IPropertyManagerPageButton>(secondGroup.Get(), 5, kind::kButton);
    // Both labels have id 19. Adding the second must create a new object and not hand back the
    // first, and the caption read below proves that each keeps its own text.
    ASSERT_NE(label.Get(), again.Get());
    BSTR caption = nullptr;
    again->get_Caption(&caption);
    EXPECT_EQ("second", Narrow(caption));
    SysFreeString(caption);
    Show();

    kv::ui::ScopedScript script;
    // Check reaches the check box 5 and the checkable group 1 (the second group of that id);
    // the click goes to the first control 5 that takes a click: the check box.
    script.dialog().caption(L"Test Page").check(5, 1).check(1, 1).click(5).key(kv::ui::kKeyEscape);
    ASSERT_EQ(S_OK, Page().PlaySession());
    // The click on 5 toggles the check box that the first step had checked, hence "check(5,0)".
    // Button 5 also takes clicks but was added later, so no "button(5)" appears.
    EXPECT_EQ((Calls{"check(5,1)", "group(1,1)", "check(5,0)", "close(2)", "afterclose"}), handler_->calls);
    VARIANT_BOOL checked = -5;
    // Group 1 made first does not take the check and stays at 0, although its id matches. The
    // check moves on to the second group and leaves it at 1.
    firstGroup->get_Checked(&checked);
    EXPECT_EQ(0, checked);
    secondGroup->get_Checked(&checked);
    EXPECT_EQ(1, checked);
    check->get_Checked(&checked);
    EXPECT_EQ(0, checked);
}

TEST_F(PageTest, DisabledControlsTakeNoUserAction) {
    auto group = Group(100, 5);
    auto check = Add<IPropertyManagerPageCheckbox>(group.Get(), 2, kind::kCheckbox);
    auto button = Add<IPropertyManagerPageButton>(group.Get(), 3, kind::kButton);
    auto combo = Add<IPropertyManagerPageCombobox>(group.Get(), 7, kind::kCombobox);
    auto box = Add<IPropertyManagerPageSelectionbox>(group.Get(), 9, kind::kSelectionbox);
    auto other = Group(200, 12);
    // This button stays enabled itself; just its group is disabled below. A denied click on 4
    // therefore comes from the group's state.
    auto later = Add<IPropertyManagerPageButton>(other.Get(), 4, kind::kButton);
    for (const wchar_t* item : {L"one", L"two"})
        combo->AddItem(Text(item));
    const LONG bodies[] = {76};
    box->SetSelectionFilters(1, bodies);
    box->put_Mark(8);
    // The combo box's starting index is remembered and not assumed, so the last check holds for
    // whatever value an untouched box reports.
    SHORT unchosen = -5;
    combo->get_CurrentSelection(&unchosen);
    Show();
    // As on the real page: a disabled control, or one in a disabled group, is out of the user's
    // reach and its handler hears nothing; enabled again, it works.
    button->put_Enabled(0);
    check->put_Enabled(0);
    combo->put_Enabled(0);
    box->put_Enabled(0);
    other->put_Enabled(0);
    auto act = [&](kv::ui::Action::Type type, LONG id, int value = 0, const std::wstring& text = L"") {
        kv::ui::Action action;
        action.type = type;
        action.control = id;
        action.value = value;
        action.text = text;
        return Page().Act(action);
    };
    using Type = kv::ui::Action::Type;
    EXPECT_EQ(E_ACCESSDENIED, act(Type::Click, 3));
    EXPECT_EQ(E_ACCESSDENIED, act(Type::Check, 2, 1));
    EXPECT_EQ(E_ACCESSDENIED, act(Type::Select, 7, 1));
    EXPECT_EQ(E_ACCESSDENIED, act(Type::SetText, 7, 0, L"typed"));
    // The body is called "Block" and the box's filter accepts bodies, so nothing but the disabled
    // state can turn this pick down. Pick, called directly on the next line, has to obey the same
    // rule.
    EXPECT_EQ(E_ACCESSDENIED, act(Type::Select, 9, -1, L"Block"));
    EXPECT_EQ(E_ACCESSDENIED, Page().Pick(9, Body()));
    EXPECT_EQ(E_ACCESSDENIED, act(Type::Click, 4));
    EXPECT_TRUE(handler_->calls.empty()) << ::testing::PrintToString(handler_->calls);
    LONG count = -1;
    box->get_ItemCount(&count);
    EXPECT_EQ(0, count);
    // A disabled group holds back the controls in it, whatever their own state.
    button->put_Enabled(1);
    group->put_Enabled(0);
    EXPECT_EQ(E_ACCESSDENIED, act(Type::Click, 3));
    group->put_Enabled(1);
    other->put_Enabled(1);

    // A scripted session is told which action found its control out of reach.
    kv::ui::ScopedScript script;
    // The combo box was not enabled again, so the middle step fails. The session reports it, goes
    // on with button 4 and Escape, and still returns S_OK: a step that fails does not end the
    // session.
    script.dialog().caption(L"Test Page").click(3).select(7, 1).click(4).key(kv::ui::kKeyEscape);
    ASSERT_EQ(S_OK, Page().PlaySession());
    EXPECT_EQ((Calls{"button(3)", "button(4)", "close(2)", "afterclose"}), handler_->calls);
    // ASSERT, because the next line indexes the list and would read past its end if there were no
    // error.
    ASSERT_EQ(kv::ui::Errors().size(), 1u);
    EXPECT_EQ(kv::ui::Errors()[0], L"UI error: page \"Test Page\": control 7 is disabled");
    SHORT chosen = -5;
    combo->get_CurrentSelection(&chosen);
    EXPECT_EQ(unchosen, chosen);
}

TEST_F(PageTest, ControlsAnswerTheirFixedValues) {
    auto group = Group(1, 12);
    auto combo = Add<IPropertyManagerPageCombobox>(group.Get(), 7, kind::kCombobox);
    auto bitmap = Add<IPropertyManagerPageBitmapButton>(group.Get(), 11, kind::kBitmapButton);
    auto option = Add<IPropertyManagerPageOption>(group.Get(), 4, kind::kOption);
    combo->AddItem(Text(L"a"));
    combo->AddItem(Text(L"b"));
    combo->put_EditText(Text(L"edit"));

    SHORT answer = 5;
    // The HRESULT is S_OK both times and the outcome is in `answer`: 0 when the item was there, -1
    // for index 4, which is beyond the two items.
    EXPECT_EQ(S_OK, combo->DeleteItem(0, &answer));
    EXPECT_EQ(0, answer);
    EXPECT_EQ(S_OK, combo->DeleteItem(4, &answer));
    EXPECT_EQ(-1, answer);
    BSTR text = nullptr;
    // After item 0 is gone the rest move up, so "b" is now at 0 and index 1 gives an empty text.
    // The edit field, read with -1, is separate from the items and keeps "edit".
    combo->GetItemText(0, &text);
    EXPECT_EQ("b", Narrow(text));
    SysFreeString(text);
    combo->GetItemText(1, &text);
    EXPECT_EQ("", Narrow(text));
    SysFreeString(text);
    combo->GetItemText(-1, &text);
    EXPECT_EQ("edit", Narrow(text));
    SysFreeString(text);

    // Here too the call itself succeeds either way. A nonzero first argument gives -1 in `answer`,
    // zero gives 0.
    EXPECT_EQ(S_OK, bitmap->SetBitmaps(0x1234, 1, 2, 3, &answer));
    EXPECT_EQ(-1, answer);
    EXPECT_EQ(S_OK, bitmap->SetBitmaps(0, 1, 2, 3, &answer));
    EXPECT_EQ(0, answer);

    VARIANT_BOOL flag = -5;
    // Written as -1 and read back as 1: the control keeps a yes or no, not the value it was given.
    // Code that reads these flags should test for nonzero and not compare with VARIANT_TRUE.
    option->put_Checked(-1);
    option->get_Checked(&flag);
    EXPECT_EQ(1, flag);
    group->get_Expanded(&flag);
    EXPECT_EQ(1, flag);
    VARIANT_BOOL done = -5;
    EXPECT_EQ(S_OK, page_->SetPicture(nullptr, 106, &done));
    EXPECT_EQ(1, done);

    kv::ComPtr<IPropertyManagerPageControl> none;
    // A kind code the page cannot create is refused, and the out pointer stays null.
    EXPECT_EQ(E_INVALIDARG, page_->AddControl(1, 12, Text(L""), 1, 7, Text(L""), none.GetAddressOf()));
    EXPECT_FALSE(none);
    kv::ComPtr<IPropertyManagerPage> refused;
    LONG error = -1;
    // The application is a valid IDispatch but no page handler, so it stands for a wrong object
    // passed in. The failure shows three ways: the HRESULT, 1 in `error`, and no page.
    EXPECT_EQ(E_INVALIDARG, application_->CreatePropertyManagerPage(
                                Text(L"x"), 0, static_cast<IDispatch*>(application_.Get()), &error,
                                refused.GetAddressOf()));
    EXPECT_EQ(1, error);
    EXPECT_FALSE(refused);
}

/// Counts the document's selection events into the handler's call list, so that the order
/// of the event and the page's notification shows.
class SelectionEvents final : public kv::host::testing::TestEventSink {
public:
    // Writes to the handler's own list by reference, so that both sources share one sequence. The
    // handler has to outlive the connection, which is why the test unadvises the sink at its end.
    explicit SelectionEvents(Calls& calls) : TestEventSink(DIID_DPartDocEvents), calls_(calls) {}
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        if (id == event::kSelectionChange)
            calls_.push_back("event");
        return S_OK;
    }

private:
    Calls& calls_;
};

TEST_F(PageTest, SelectionBoxesHoldTheDocumentSelectionWithTheirMark) {
    auto group = Group(1, 12);
    auto faces = Add<IPropertyManagerPageSelectionbox>(group.Get(), 20, kind::kSelectionbox);
    auto bodies = Add<IPropertyManagerPageSelectionbox>(group.Get(), 18, kind::kSelectionbox);
    const LONG face[] = {2}, body[] = {76};
    faces->SetSelectionFilters(1, face);
    faces->put_Mark(64);
    bodies->SetSelectionFilters(1, body);
    bodies->put_Mark(32);
    VARIANT_BOOL done = 0;
    // The focus is given before the page is shown and must still hold afterwards, because the
    // unmarked select below depends on it.
    faces->SetSelectionFocus(&done);

    kv::ComPtr<IConnectionPointContainer> container;
    part_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.GetAddressOf()));
    kv::ComPtr<IConnectionPoint> point;
    container->FindConnectionPoint(DIID_DPartDocEvents, point.GetAddressOf());
    auto* events = new SelectionEvents(handler_->calls);
    DWORD cookie = 0;
    // Advised before Show, so this sink is in place before the page is open. The expected list has
    // "event" ahead of each notification it causes.
    point->Advise(events, &cookie);
    // The connection point took its own reference in Advise. Dropping the test's leaves the sink
    // to be destroyed when it is unadvised.
    events->Release();
    Show();

    kv::ComPtr<IFace2> first, second;
    // Faces are walked in the body's own order. That makes `second` the face a script calls
    // "Face2@Block", since script names count from 1.
    ASSERT_EQ(S_OK, Body()->IGetFirstFace(first.GetAddressOf()));
    ASSERT_EQ(S_OK, first->IGetNextFace(second.GetAddressOf()));
    // A tool's unmarked select while the face box has the focus lands in that box.
    ASSERT_EQ(S_OK, first->Select(1, 0, &done));
    // A select with the body box's mark.
    ASSERT_EQ(S_OK, Body()->Select(1, 32, &done));
    // The user's pick: refused by the face box's filter, taken with its mark otherwise.
    EXPECT_EQ(E_INVALIDARG, Page().Pick(20, Body()));
    auto pick = [&](const std::wstring& name) {
        kv::ui::Action action;
        action.type = kv::ui::Action::Type::Select;
        action.control = 20;
        action.value = -1;
        action.text = name;
        return Page().Act(action);
    };
    EXPECT_EQ(S_OK, pick(L"Face2@Block"));
    // Each name fails for its own reason: a number beyond the block's faces, no number, an unknown
    // body, a real body that the face filter refuses, and a name that matches nothing.
    for (const wchar_t* missing : {L"Face99@Block", L"Face@Block", L"Face2@Other", L"Block", L"Nothing"})
        EXPECT_EQ(E_INVALIDARG, pick(missing)) << kv::ToUtf8(missing);
    EXPECT_EQ((std::vector<IDispatch*>{first.Get(), second.Get()}), Page().Entries(64));
    LONG count = -1;
    faces->get_ItemCount(&count);
    EXPECT_EQ(2, count);
    ASSERT_EQ(S_OK, part_->ClearSelection());
    // Four selection changes, four events. The unmarked face gives box 20 one entry, the body with
    // mark 32 goes to box 18 although 20 has the focus, and the pick makes two in 20. Clearing is
    // a single event, yet both boxes report 0. The refused picks leave no line at all.
    EXPECT_EQ((Calls{"event", "selection(20,1)", "event", "selection(18,1)", "event", "selection(20,2)",
                     "event", "selection(20,0)", "selection(18,0)"}),
              handler_->calls);
    // The focus stays on the face box through the marked select, the picks and the clearing. A
    // change in the selection does not move it.
    faces->get_HasFocus(&done);
    EXPECT_EQ(1, done);
    bodies->get_HasFocus(&done);
    EXPECT_EQ(0, done);
    point->Unadvise(cookie);
}

TEST_F(PageTest, TheHostClosesThePageWithItsDocumentAndAtExit) {
    handler_->okayAnswer = S_FALSE; // the host's own reasons cannot be refused
    Show();
    // Closing the document under an open page ends the page with reason 4, followed by
    // after-close. The test does not call Close on the page.
    ASSERT_EQ(S_OK, application_->CloseDocument(Text(L"block")));
    EXPECT_EQ((Calls{"close(4)", "afterclose"}), handler_->calls);
    EXPECT_TRUE(Page().IsClosed());

    RecordingHandler* handler = new RecordingHandler;
    kv::ComPtr<IPropertyManagerPage> page;
    LONG error = -1;
    ASSERT_EQ(S_OK, application_->CreatePropertyManagerPage(Text(L"No document"), 12,
                                                            static_cast<IDispatch*>(handler), &error,
                                                            page.GetAddressOf()));
    LONG answer = -1;
    // No document is open by now, and the page can be shown all the same. It still hears of the
    // exit, which closes it with reason 5.
    ASSERT_EQ(S_OK, page->Show(&answer));
    ASSERT_EQ(S_OK, application_->ExitApp());
    EXPECT_EQ((Calls{"close(5)", "afterclose"}), handler->calls);
    handler->Release();
}

TEST_F(PageTest, OpenPagesPlayOnceAndUnscriptedOnesTakeTheDefaultAnswer) {
    handler_->okayAnswer = S_FALSE;
    RecordingHandler* other = new RecordingHandler;
    kv::ComPtr<IPropertyManagerPage> hidden;
    LONG error = -1;
    ASSERT_EQ(S_OK, application_->CreatePropertyManagerPage(
                        Text(L"Hidden"), 12, static_cast<IDispatch*>(other), &error, hidden.GetAddressOf()));
    Show();
    kv::ui::ScopedScript script;
    // The session for this page holds nothing but F1, so the page is still open when its script
    // runs out. That sets up the second call, which has an open page in front of it and must skip
    // it as already played.
    script.dialog().caption(L"Test Page").key(page_key::kHelp);
    PropertyManagerPage::PlayOpenPages();
    PropertyManagerPage::PlayOpenPages();
    EXPECT_EQ((Calls{"help(0)"}), handler_->calls);
    EXPECT_TRUE(other->calls.empty()); // never shown

    RecordingHandler* second = new RecordingHandler;
    second->okayAnswer = S_FALSE;
    kv::ComPtr<IPropertyManagerPage> page;
    // The script's caption does not match "Second", so this page falls back to the default session
    // although a script is active.
    ASSERT_EQ(S_OK, application_->CreatePropertyManagerPage(
                        Text(L"Second"), 12, static_cast<IDispatch*>(second), &error, page.GetAddressOf()));
    LONG answer = -1;
    page->Show(&answer);
    PropertyManagerPage::PlayOpenPages();
    // Without a script: Enter is refused, Escape closes.
    EXPECT_EQ((Calls{"close(1)", "close(2)", "afterclose"}), second->calls);
    // The first page was open during the third call too. Its list is unchanged, so each page plays
    // once, however often the driver comes round.
    EXPECT_EQ((Calls{"help(0)"}), handler_->calls);
    second->Release();
    other->Release();
}

TEST_F(PageTest, ActiveXHolderCreatesItsControlByProgId) {
    HMODULE module = LoadLibraryW(kv::FromUtf8(KV_TEST_MODULE_DIR "/KvTestPaneControl.so").c_str());
    ASSERT_NE(nullptr, module);
    auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module, "DllRegisterServer"));
    ASSERT_EQ(S_OK, registerServer());
    // The test lets go of its own handle after registering. Creating the control later has to go
    // from the ProgID to the module through the registration.
    FreeLibrary(module);

    auto group = Group(1, 12);
    auto holder = Add<IPropertyManagerPageActiveX>(group.Get(), 30, kind::kActiveX);
    // Set before the control exists; the window checked at the end must have picked up this
    // height.
    holder->put_Height(120);
    kv::ComPtr<IUnknown> control;
    // An empty holder is no error: the call succeeds and gives a null pointer, so callers have to
    // check the pointer as well as the HRESULT.
    ASSERT_EQ(S_OK, holder->GetControl(control.GetAddressOf()));
    EXPECT_FALSE(control);
    VARIANT_BOOL done = -5;
    // A failed creation leaves `done` untouched and the holder empty, so a later SetClass may
    // still succeed. Once a control is in place, a further SetClass is refused with E_UNEXPECTED,
    // even for the same class.
    EXPECT_EQ(E_FAIL, holder->SetClass(Text(L"No.Such.Control"), Text(L""), &done));
    EXPECT_EQ(-5, done);
    ASSERT_EQ(S_OK, holder->SetClass(Text(kTestControlProgId), Text(L""), &done));
    EXPECT_EQ(1, done);
    EXPECT_EQ(E_UNEXPECTED, holder->SetClass(Text(kTestControlProgId), Text(L""), &done));
    ASSERT_EQ(S_OK, holder->GetControl(control.GetAddressOf()));
    kv::ComPtr<IDispatch> automation;
    EXPECT_EQ(S_OK,
              control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(automation.GetAddressOf())));
    // The control's window is as wide as the page and as high as its holder.
    HWND window = kv::com::ControlWindow(control.Get());
    ASSERT_NE(nullptr, window);
    RECT area{};
    GetClientRect(window, &area);
    EXPECT_EQ(ActiveXHolder::kPageWidth, area.right - area.left);
    EXPECT_EQ(120, area.bottom - area.top);
}

TEST_F(PageTest, PageAndControlsAnswerByName) {
    // Looks the name up and invokes the id it gets, the way a late-bound caller does. `args` is
    // taken by reference because a property put has to mark its value argument before the call.
    auto call = [](IDispatch* object, const wchar_t* name, WORD flags, kv::com::DispArgs& args,
                   VARIANT* result) {
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(S_OK, object->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
        if (flags & DISPATCH_PROPERTYPUT)
            args.MarkPropertyPut();
        return object->Invoke(id, IID_NULL, 0, flags, args.Params(), result, nullptr, nullptr);
    };
    VARIANT result;
    VariantInit(&result);
    LONG error = -1;
    // The call passes every argument except the page itself, which comes back as the result
    // variant. `error` is given by address and filled in by the call.
    kv::com::DispArgs create(L"By name", LONG(12), static_cast<IDispatch*>(handler_), &error);
    ASSERT_EQ(S_OK, call(application_.Get(), L"CreatePropertyManagerPage", DISPATCH_METHOD, create, &result));
    ASSERT_EQ(VT_DISPATCH, result.vt);
    EXPECT_EQ(0, error);
    kv::ComPtr<IPropertyManagerPage> byName;
    EXPECT_EQ(S_OK, result.pdispVal->QueryInterface(IID_IPropertyManagerPage,
                                                    reinterpret_cast<void**>(byName.GetAddressOf())));
    // Clearing releases the variant's reference; `byName` has its own from QueryInterface, so the
    // page stays alive.
    VariantClear(&result);
    kv::com::DispArgs add(LONG(2), SHORT(kind::kCheckbox), L"Check", SHORT(2), LONG(7), L"tip");
    // The name is written in lower case on purpose: lookup by name ignores case.
    ASSERT_EQ(S_OK, call(byName.Get(), L"addcontrol", DISPATCH_METHOD, add, &result));
    ASSERT_EQ(VT_DISPATCH, result.vt);
    kv::ComPtr<IDispatch> check;
    check.Attach(result.pdispVal);
    // Attach took over the variant's reference, so the variant is set to empty and not cleared.
    // VariantClear would release the control a second time.
    VariantInit(&result);
    kv::com::DispArgs on(true);
    ASSERT_EQ(S_OK, call(check.Get(), L"Checked", DISPATCH_PROPERTYPUT, on, nullptr));
    kv::com::DispArgs none;
    ASSERT_EQ(S_OK, call(check.Get(), L"Checked", DISPATCH_PROPERTYGET, none, &result));
    EXPECT_EQ(VT_BOOL, result.vt);
    EXPECT_NE(0, result.boolVal);
    // `result` can be reused without clearing since a VT_BOOL owns nothing. The string read here
    // does, and is freed by the VariantClear below.
    ASSERT_EQ(S_OK, call(check.Get(), L"Tip", DISPATCH_PROPERTYGET, none, &result));
    EXPECT_EQ("tip", Narrow(result.bstrVal));
    VariantClear(&result);
    EXPECT_TRUE(handler_->calls.empty());
}

TEST_F(PageTest, AScriptReadsAndExpectsWhatControlsShowAndPicksACandidateByIndex) {
    auto group = Group(1, 12);
    Add<IPropertyManagerPageLabel>(group.Get(), 30, kind::kLabel, L"Pick one of the halves shown.");
    auto candidates = Add<IPropertyManagerPageSelectionbox>(group.Get(), 27, kind::kSelectionbox);
    const LONG body[] = {76};
    candidates->SetSelectionFilters(1, body);
    candidates->put_Mark(128);
    auto hidden = Add<IPropertyManagerPageLabel>(group.Get(), 31, kind::kLabel, L"secret");
    // Hidden but present, so the script's read of 31 has to fail because the user cannot see the
    // label and not because the id is unknown.
    hidden->put_Visible(0);
    Show();
    // The tool shows a copy of the block over the model for the user to pick; the part's own
    // body is no candidate.
    kv::ComPtr<IBody2> shown;
    // The copy is a body of its own, outside the part's list. Display puts it over the model, and
    // that is what makes it a candidate.
    ASSERT_EQ(S_OK, Body()->ICopy(shown.GetAddressOf()));
    VARIANT_BOOL done = 0;
    ASSERT_EQ(S_OK, shown->Display(part_.Get(), 100, 1, &done));
    ASSERT_EQ(Page().Candidates(27).size(), 1u);

    kv::ui::ScopedScript script;
    // The script ends without a key, so the page stays open and its entries can be checked
    // afterwards. Two of its steps fail: the label still shows its first text when "No plane*" is
    // expected, and control 31 is hidden.
    script.dialog()
        .caption(L"Test Page")
        .read(30)
        .expect(30, L"Pick one*")
        .expect(27, L"*centre*")
        .read(27)
        .select(27, 0)
        .expect(30, L"No plane*")
        .read(31);
    ASSERT_EQ(S_OK, Page().PlaySession());
    // All steps were used up, so neither the failed expectation nor the hidden control stopped the
    // session.
    EXPECT_TRUE(script.AllUsed());
    std::vector<std::wstring> read;
    for (const std::wstring& line : kv::ui::Log())
        if (line.rfind(L"UI read", 0) == 0)
            read.push_back(line);
    // Reading the label logs one line, as it has no rows. The selection box logs two, one for
    // itself and one for its single candidate. The hidden label logs none, which makes three.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0], L"UI read 30 label \"Pick one of the halves shown.\" rows=0");
    EXPECT_EQ(read[1], L"UI read 27 selectionbox \"\" rows=1");
    // The row's text describes the body with measured values, so just its start and the unit at
    // its end are checked, not the numbers.
    EXPECT_EQ(read[2].rfind(L"UI read 27 row 0 \"", 0), 0u) << kv::ToUtf8(read[2]);
    EXPECT_NE(read[2].find(L" mm\""), std::wstring::npos) << kv::ToUtf8(read[2]);
    // The pick by index took the shown copy into the box; the expectation that failed and the
    // hidden control are errors, each once.
    EXPECT_EQ(Page().Entries(128), (std::vector<IDispatch*>{static_cast<IDispatch*>(shown.Get())}));
    const std::vector<std::wstring> errors = kv::ui::Errors();
    // Errors are listed in the order of the script's steps, so the failed expectation comes before
    // the hidden control. The size is asserted first because both entries are indexed below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(
        errors[0].find(L"expect: control 30 shows \"Pick one of the halves shown.\", not \"No plane*\""),
        std::wstring::npos)
        << kv::ToUtf8(errors[0]);
    EXPECT_NE(errors[1].find(L"control 31 is hidden"), std::wstring::npos) << kv::ToUtf8(errors[1]);
}

} // namespace
} // namespace kv::host

// A tool page on the host's PropertyManager page: the user's actions from UI-driver scripts, what
// the controls pass to the host and when, the selection box's marks, and the real tree and
// legend controls in their holders with the tree's click listener.
#include "frameworkbase/dnTakeReferences.h"
#include "pageframework/page/dnPMControlWrappers.h"
#include "pageframework/page/dnPMPageCtrl.h"
#include "pageframework/page/dnPMPropPage.h"

#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "host/ui/pages/PropertyManagerPage.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ControlSite.h"
#include "platform/com/Guid.h"
#include "platform/com/RefCounted.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using kv::host::CallLog;

constexpr wchar_t kTree[] = L"TREEPANELCTL.TreePanelCtlCtrl.34";
constexpr wchar_t kLegend[] = L"LEGENDBARCTL1.LegendBarCtl1Ctrl.34";

/// A page as a tool builds it: one checkable group box holding its controls.
class ToolPage : public dnPMPropPage {
public:
    // The base constructor asks for the host page first, so m_pPage is already settled when the
    // body runs. The ids 10 to 14 given here are the ones the scripts and the expected logs use.
    ToolPage(IKelvane* application, const CString& title)
        : dnPMPropPage(application, title, 4110), group(10, L"Options", 1), check(11, L"Check", L"tip"),
          length(12, L"Length", 20000.0, 1e-08, 0.001, 1), tree(13, L"Tree"), legend(14, L"Legend") {
        // The group goes in before its controls because they are added to its host interface.
        // Without a host page, or when the group is refused, the four controls stay unadded.
        if (m_pPage && group.AddToPage(m_pPage)) {
            auto* host = static_cast<IPropertyManagerPageGroup*>(group.GetTypedInterface());
            check.AddToGroup(host);
            length.AddToGroup(host);
            tree.AddToGroup(host);
            legend.AddToGroup(host);
        }
    }
    int OnCloseAccept() override {
        calls.push_back("accept");
        return refuse;
    }
    void OnCloseCancel() override { calls.push_back("cancel"); }
    void OnPageClosed() override { calls.push_back("closed"); }
    void OnGroupCheckChanged(int id, VARIANT_BOOL checked) override {
        calls.push_back("group " + std::to_string(id) + " " + std::to_string(checked));
    }
    void OnCheckChanged(int id, VARIANT_BOOL checked) override {
        calls.push_back("check " + std::to_string(id) + " " + std::to_string(checked));
    }
    void OnNumberChanged(int id, double value) override {
        calls.push_back("number " + std::to_string(id) + " " + std::to_string(value));
    }
    void OnValueEvent(int, double) override {}

    dnPMPageGroupCtrl group;
    dnPMPageCheckCtrl check;
    dnPMPageLinNumCtrl length;
    dnPMPageActiveXCtrl tree;
    dnPMPageActiveXCtrl legend;
    std::vector<std::string> calls;
    // Non-zero makes OnCloseAccept refuse, which keeps the host page open; cancelling does not
    // look at it.
    int refuse = 0;
};

// Gives each test a fresh host application with an empty call log. Pages are locals of the test
// bodies, so they are gone before TearDown drops the application.
class PageOnHost : public ::testing::Test {
protected:
    // Runs once for the suite: each control module is loaded, registers its server and is freed
    // again, so that the tests can create the tree and the legend by their class names.
    static void SetUpTestSuite() {
        for (const wchar_t* module : {L"LegendBarCtl.so", L"TreePanelCtl.so"}) {
            HMODULE library = LoadLibraryW((kv::FromUtf8(KV_CONTROLS_DIR) + L"/" + module).c_str());
            ASSERT_NE(nullptr, library);
            // GetProcAddress gives null when the module lacks the entry point; the next line turns
            // that into E_FAIL instead of calling through null.
            auto registerServer =
                reinterpret_cast<HRESULT (*)()>(GetProcAddress(library, "DllRegisterServer"));
            ASSERT_EQ(S_OK, registerServer ? registerServer() : E_FAIL);
            FreeLibrary(library);
        }
    }
    void SetUp() override {
        kv::ui::ResetForTests();
        // Attach takes over the reference that new starts with, so assigning null in TearDown
        // gives it back.
        application_.Attach(new kv::host::Application);
        // Emptied before it is switched on, so a test finds only records of its own calls.
        CallLog::Instance().Clear();
        CallLog::Instance().SetEnabled(true);
    }
    void TearDown() override {
        // Logging stops first, so nothing the application does while being released is recorded.
        CallLog::Instance().SetEnabled(false);
        application_ = nullptr;
    }
    // The argument text of each logged SetRange call, oldest first; an empty result means the host
    // was never given a range.
    std::vector<std::string> RangeCalls() const {
        std::vector<std::string> calls;
        for (const auto& record : CallLog::Instance().Find("SetRange"))
            calls.push_back(record.args);
        return calls;
    }

    kv::ComPtr<kv::host::Application> application_;
};

TEST_F(PageOnHost, AnEmptyTitleIsAskedForAsGivenAndKeptAsTheDefault) {
    ToolPage page(application_.Get(), CString(L""));
    ASSERT_NE(nullptr, page.GetHostPage());
    BSTR title = nullptr;
    // The string belongs to the caller, hence the SysFreeString below. A null BSTR counts as an
    // empty string, so both forms pass the comparison.
    ASSERT_EQ(S_OK, page.GetHostPage()->get_Title(&title));
    EXPECT_STREQ(L"", title ? title : L"");
    SysFreeString(title);
    // The host was given the empty title, while the page's own copy fell back to the default.
    EXPECT_STREQ(L"Property Page", page.GetTitle().GetString());
}

TEST_F(PageOnHost, TheUsersActionsReachThePageAndARefusedCloseKeepsItOpen) {
    ToolPage page(application_.Get(), CString(L"Tool Page"));
    // Set before the script plays, so Return leads to "accept" without a close, and only Escape
    // ends the session.
    page.refuse = 1;
    page.length.ApplyRange();
    page.ShowPage();
    kv::ui::ScopedScript script;
    // The steps are queued here and played by PlaySession. They address controls by id: 10 is the
    // group's check box, 11 the check box and 12 the number box.
    script.dialog()
        .caption(L"Tool Page")
        .check(10, 1)
        .check(11, 1)
        .set(12, L"0.5")
        .key(kv::ui::kKeyReturn) // refused: the page stays open
        .key(kv::ui::kKeyEscape);
    // PlaySession belongs to the host model's own page class and not to the interface, so the
    // pointer is cast down to it.
    ASSERT_EQ(S_OK, static_cast<kv::host::PropertyManagerPage*>(page.GetHostPage())->PlaySession());
    // The order matters: "closed" follows "cancel" because the page hears of the end only after
    // the close was decided. The number reads 0.500000 because std::to_string writes six decimals.
    EXPECT_EQ((std::vector<std::string>{"group 10 1", "check 11 1", "number 12 0.500000", "accept", "cancel",
                                        "closed"}),
              page.calls);
    EXPECT_TRUE(kv::ui::Errors().empty());
    // The wrappers still answer after the session has ended, with the states the script left
    // behind.
    EXPECT_TRUE(page.group.IsChecked());
    EXPECT_TRUE(page.check.GetChecked());
    EXPECT_DOUBLE_EQ(0.5, page.length.GetValue());
    // Asking a closed host page to close again changes nothing for the tool.
    page.CloseAccept();
    // The six entries are those compared above; a second "accept" or "closed" would make it more.
    EXPECT_EQ(6u, page.calls.size());
}

TEST_F(PageOnHost, ARangeReachesTheHostOnlyWhenApplied) {
    // Never added to a page, so it has no host control: reading gives -1.0, while setting still
    // reports success.
    dnPMPageLinNumCtrl unadded(1, L"tip", 20000.0, 1e-08, 0.001, 1);
    EXPECT_DOUBLE_EQ(-1.0, unadded.GetValue());
    EXPECT_TRUE(unadded.SetValue(3.0));
    ToolPage page(application_.Get(), CString(L"Tool Page"));
    // Building the page adds the number box but sends no range; the constructor's limits wait in
    // the wrapper until ApplyRange.
    EXPECT_TRUE(RangeCalls().empty());
    EXPECT_TRUE(page.length.ApplyRange());
    // Zero and negative increments are refused before anything changes: the stored 0.001 stays,
    // and neither attempt shows up among the range calls below.
    EXPECT_FALSE(page.length.SetIncrement(0.0));
    EXPECT_FALSE(page.length.SetIncrement(-1.0));
    EXPECT_DOUBLE_EQ(0.001, page.length.GetIncrement());
    // A valid increment sends the whole range again at once. The two records therefore differ only
    // in their fifth value, 0.001 and then 0.5.
    EXPECT_TRUE(page.length.SetIncrement(0.5));
    EXPECT_EQ((std::vector<std::string>{"12, 3, 20000, 1e-08, 0.001, 1", "12, 3, 20000, 1e-08, 0.5, 1"}),
              RangeCalls());
    // The number box's tool tip is the text; its caption stays empty.
    BSTR tip = nullptr;
    page.length.GetHostControl()->get_Tip(&tip);
    EXPECT_STREQ(L"Length", tip);
    SysFreeString(tip);
}

/// One tree node: counts its activations; its entities are none.
class CountingNode : public dnPMTreeNode {
public:
    // Only the count is kept, so the test can tell a click that activated the node from one that
    // was ignored.
    void Activate() override { ++activations; }
    void GetEntities(DNFpArray<IUnknown*>&) const override {}
    int activations = 0;
};

TEST_F(PageOnHost, TreeAndLegendLiveInTheirHoldersAndClicksActivateNodes) {
    ToolPage page(application_.Get(), CString(L"Tool Page"));
    // The height is accepted and reads back before the holder has any control class.
    EXPECT_TRUE(page.tree.SetHeight(150));
    EXPECT_EQ(150, page.tree.GetHeight());
    ASSERT_TRUE(page.tree.SetControlClass(kTree, L""));
    ASSERT_TRUE(page.legend.SetHeight(14));
    ASSERT_TRUE(page.legend.SetControlClass(kLegend, L""));

    kv::ComPtr<IUnknown> legendControl;
    // GetControl hands over a reference, so Attach takes it without adding another; the tree below
    // is handled the same way.
    legendControl.Attach(page.legend.GetControl());
    ASSERT_TRUE(legendControl);
    IDispatch* legendDispatch = nullptr;
    ASSERT_EQ(S_OK, legendControl->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&legendDispatch)));
    CColorBarDispatch legend(legendDispatch);
    legend.SetColor(255.0, 0.0, 0.0f);
    // Windows colour values keep red in the lowest byte, so full red with no green or blue is
    // 0x0000FF.
    EXPECT_EQ(0x0000FF, legend.GetMyColor());

    kv::ComPtr<IUnknown> treeControl;
    treeControl.Attach(page.tree.GetControl());
    ASSERT_TRUE(treeControl);
    IDispatch* treeDispatch = nullptr;
    ASSERT_EQ(S_OK, treeControl->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&treeDispatch)));
    CTreePanelCtlDispatch tree(treeDispatch);

    // The sink is built with the parsed interface id, so the text form has to be converted before
    // the sink is created.
    ASSERT_EQ(S_OK, CLSIDFromString(g_treePanelEventIid, &g_treePanelEventsIid));
    IUnknown* source = nullptr;
    ASSERT_EQ(S_OK, tree.m_pControlDispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&source)));
    auto* sink = new CTreePanelCtlEventSink(&tree, source, g_treePanelEventsIid);
    // treeControl still holds the control, so this extra reference can go once the sink has been
    // built.
    source->Release();
    // Clicks reach the nodes only through this connection, so it has to stand before the first
    // ClickAt; zero would mean it failed.
    ASSERT_NE(0, sink->Advise());

    CountingNode leaf, inner, child;
    // A parent of 0 makes a top-level row; passing innerItem below is what turns "inner" into a
    // node with children.
    const LONGLONG leafItem = tree.Add(L"leaf", 0, 0, 0);
    const LONGLONG innerItem = tree.Add(L"inner", 0, 0, 0);
    const LONGLONG childItem = tree.Add(L"child", innerItem, 0, 0);
    // Numbers are given out in the order nodes are first asked for: leaf gets 1, inner 2 and child
    // 3. The checks on 2 and 4 below rely on this order.
    tree.SetTag(leafItem, tree.TagOfNode(&leaf));
    tree.SetTag(innerItem, tree.TagOfNode(&inner));
    tree.SetTag(childItem, tree.TagOfNode(&child));
    // Tags are numbers into the tree's own node table, read back checked; no address travels.
    {
        VARIANT tag = tree.GetTag(innerItem);
        EXPECT_EQ(VT_I4, V_VT(&tag));
        EXPECT_EQ(&inner, tree.NodeOfTag(tag));
        VariantClear(&tag);
        VARIANT again = tree.TagOfNode(&inner);
        EXPECT_EQ(2, again.lVal) << "a node keeps its number";
        VARIANT forged;
        VariantInit(&forged);
        // A real node's address in a 64-bit tag is still turned down: NodeOfTag looks for a table
        // number and does not treat the value as a pointer.
        forged.vt = VT_I8;
        forged.llVal = reinterpret_cast<LONGLONG>(&leaf);
        EXPECT_EQ(nullptr, tree.NodeOfTag(forged));
        // Three nodes are numbered at this point, so 0 and -1 lie below the table, 4 is the first
        // number past it and 1000 is far outside.
        for (LONG number : {0, -1, 4, 1000}) {
            forged.vt = VT_I4;
            forged.lVal = number;
            EXPECT_EQ(nullptr, tree.NodeOfTag(forged)) << number;
        }
        CountingNode gone;
        // Added after the other rows so that leaf and inner keep the positions the clicks below
        // aim at.
        const LONGLONG goneItem = tree.Add(L"gone", 0, 0, 0); // the last row
        tree.SetTag(goneItem, tree.TagOfNode(&gone));
        // Needed before the node leaves this block: its row and tag stay in the tree, and the
        // lookup must not lead to a destroyed object.
        tree.ForgetNode(&gone);
        VARIANT stale = tree.GetTag(goneItem);
        EXPECT_EQ(nullptr, tree.NodeOfTag(stale)) << "a forgotten node's tag names nothing";
        VariantClear(&stale);
    }
    EXPECT_STREQ(L"inner", tree.GetItemText(innerItem).GetString());
    EXPECT_NE(0, tree.GetChildren(innerItem));

    // The control's own window only wraps the tree; the window that takes the clicks is its child
    // with id 1.
    const HWND treeWindow = GetDlgItem(kv::com::ControlWindow(treeControl.Get()), 1);
    ASSERT_NE(nullptr, treeWindow);
    // Points inside the first and second rows, leaf and inner; both depend on the order in which
    // the rows were added.
    const POINT leafRow{30, 3}, innerRow{30, 18};
    // Row by row: a new node activates; the same leaf again activates again; the same inner
    // node with the host selection unchanged (no document: no difference) does not.
    const std::pair<POINT, std::vector<int>> clicks[] = {
        {leafRow, {1, 0}}, {leafRow, {2, 0}}, {innerRow, {2, 1}}, {innerRow, {2, 1}}, {leafRow, {3, 1}}};
    // The expected pairs are running totals of leaf and inner, not counts per click: the third
    // click raises only inner, to 1, and the fifth only leaf, to 3.
    for (const auto& [row, expected] : clicks) {
        kv::wnd::ClickAt(treeWindow, row);
        EXPECT_EQ(expected, (std::vector<int>{leaf.activations, inner.activations}));
    }
    EXPECT_EQ(&leaf, tree.m_pLastNode);

    // After Clear a new node at the same address as the last one is new again.
    tree.Clear();
    EXPECT_EQ(nullptr, tree.m_pLastNode);
    const LONGLONG again = tree.Add(L"again", 0, 0, 0);
    // The child makes "again" an inner node, so a repeated click with the same selection is
    // ignored, unlike the repeated clicks on the childless leaf row earlier.
    tree.Add(L"below", again, 0, 0);
    tree.SetTag(again, tree.TagOfNode(&leaf));
    kv::wnd::ClickAt(treeWindow, leafRow);
    // Three activations came before Clear and this click adds the fourth, although the row carries
    // the same node object as the last one clicked.
    EXPECT_EQ(4, leaf.activations);
    kv::wnd::ClickAt(treeWindow, leafRow); // an inner node now, selection unchanged
    EXPECT_EQ(4, leaf.activations);
    delete sink; // disconnects
    kv::wnd::ClickAt(treeWindow, leafRow);
    EXPECT_EQ(4, leaf.activations);
}

// ---- what the controls pass, seen by small stand-ins of the host's objects ----

#define KV_NOT_USED                                                                                          \
    override {                                                                                               \
        return E_NOTIMPL;                                                                                    \
    }

/// A selection of (mark, object) entries.
class FakeSelection final : public kv::com::RefCounted<ISelectionManager> {
public:
    // The pointers are borrowed: the list takes no references, so the test keeps the objects alive
    // while the selection is in use.
    std::vector<std::pair<LONG, IDispatch*>> entries;
    HRESULT GetTypeInfoCount(UINT*) KV_NOT_USED;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) KV_NOT_USED;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) KV_NOT_USED;
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) KV_NOT_USED;
    // Counts all entries whatever mark is asked for, so picking out the matching ones is left to
    // the selection box under test.
    HRESULT GetSelectedObjectCount(LONG, LONG* count) override {
        *count = LONG(entries.size());
        return S_OK;
    }
    // Positions count from 1, so index 1 reads entries[0], and the index must not exceed the
    // count. The caller receives a reference of its own and has to release it.
    HRESULT GetSelectedObject(LONG index, LONG, IDispatch** object) override {
        *object = entries[index - 1].second;
        (*object)->AddRef();
        return S_OK;
    }
    HRESULT GetSelectedObjectType(LONG, LONG, LONG*) KV_NOT_USED;
    HRESULT GetSelectedObjectMark(LONG index, LONG* mark) override {
        *mark = entries[index - 1].first;
        return S_OK;
    }
    HRESULT SetSelectedObjectMark(LONG, LONG, VARIANT_BOOL*) KV_NOT_USED;
    HRESULT DeSelect(VARIANT, LONG*) KV_NOT_USED;
    HRESULT CreateSelectData(ISelectData**) KV_NOT_USED;
    HRESULT ClearHighlight(LONG, double, double, VARIANT_BOOL, VARIANT_BOOL) KV_NOT_USED;
};

/// A check box whose state is whatever the test puts in.
class FakeCheckbox final : public kv::com::RefCounted<IPropertyManagerPageCheckbox> {
public:
    VARIANT_BOOL state = 0;
    HRESULT GetTypeInfoCount(UINT*) KV_NOT_USED;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) KV_NOT_USED;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) KV_NOT_USED;
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) KV_NOT_USED;
    HRESULT get_Id(LONG*) KV_NOT_USED;
    HRESULT get_Visible(VARIANT_BOOL*) KV_NOT_USED;
    HRESULT put_Visible(VARIANT_BOOL) KV_NOT_USED;
    HRESULT get_Enabled(VARIANT_BOOL*) KV_NOT_USED;
    HRESULT put_Enabled(VARIANT_BOOL) KV_NOT_USED;
    HRESULT put_Left(SHORT) KV_NOT_USED;
    HRESULT put_Top(SHORT) KV_NOT_USED;
    HRESULT put_Width(SHORT) KV_NOT_USED;
    HRESULT get_Height(SHORT*) KV_NOT_USED;
    HRESULT put_Height(SHORT) KV_NOT_USED;
    HRESULT get_Tip(BSTR*) KV_NOT_USED;
    HRESULT put_Tip(BSTR) KV_NOT_USED;
    HRESULT put_BackgroundColor(LONG) KV_NOT_USED;
    HRESULT put_Indent(LONG) KV_NOT_USED;
    HRESULT SetPictureLabelByName(BSTR, BSTR, VARIANT_BOOL*) KV_NOT_USED;
    HRESULT SetStandardPictureLabel(LONG, VARIANT_BOOL*) KV_NOT_USED;
    HRESULT get_Checked(VARIANT_BOOL* checked) override {
        *checked = state;
        return S_OK;
    }
    // Kept exactly as passed, without reducing it to true or false, so a test can see how the
    // wrapper reads odd values such as 2.
    HRESULT put_Checked(VARIANT_BOOL checked) override {
        state = checked;
        return S_OK;
    }
    HRESULT get_Caption(BSTR*) KV_NOT_USED;
    HRESULT put_Caption(BSTR) KV_NOT_USED;
};

/// A page that hands out the fake check box and records the group boxes' options.
class FakePage final : public kv::com::RefCounted<IPropertyManagerPage> {
public:
    // Owned by the page through the reference new starts with, which the destructor gives back.
    FakeCheckbox* checkbox = new FakeCheckbox;
    std::vector<LONG> groupOptions;
    ~FakePage() override { checkbox->Release(); }
    HRESULT GetTypeInfoCount(UINT*) KV_NOT_USED;
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) KV_NOT_USED;
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) KV_NOT_USED;
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) KV_NOT_USED;
    HRESULT Show(LONG*) KV_NOT_USED;
    HRESULT Close(VARIANT_BOOL) KV_NOT_USED;
    HRESULT AddControl(LONG, SHORT, BSTR, SHORT, LONG, BSTR, IPropertyManagerPageControl** control) override {
        // Every AddControl returns this same check box, each time with a reference for the caller.
        checkbox->AddRef();
        *control = checkbox;
        return S_OK;
    }
    HRESULT AddGroupBox(LONG, BSTR, LONG options, IPropertyManagerPageGroup** group) override {
        // The options are noted before the call fails on purpose: the tests need the value that
        // was passed, not a working group box.
        groupOptions.push_back(options);
        *group = nullptr;
        return E_FAIL;
    }
    HRESULT SetPicture(HINSTANCE, LONG, VARIANT_BOOL*) KV_NOT_USED;
    HRESULT get_Title(BSTR*) KV_NOT_USED;
};

#undef KV_NOT_USED

TEST(PageControls, GroupOptionsCheckStatesAndMarksAsTheHostSeesThem) {
    auto* page = new FakePage;
    // The options arrive with 4 added to what the constructor got: 8 becomes 12 and 1 becomes 5.
    dnPMPageGroupCtrl plain(1, L"Plain", 8), checkable(2, L"Checkable", 1);
    EXPECT_EQ(0, plain.AddToPage(page));
    EXPECT_EQ(0, checkable.AddToPage(page));
    // A null group is answered with 0 and never reaches the page, so the list still has two
    // entries.
    EXPECT_EQ(0, plain.AddToGroup(nullptr));
    EXPECT_EQ((std::vector<LONG>{12, 5}), page->groupOptions);

    dnPMPageCheckCtrl check(3, L"Check", L"");
    // Without a host check box to ask, the state reads as unchecked.
    EXPECT_FALSE(check.GetChecked());
    ASSERT_EQ(1, check.AddToPage(page));
    // Of the four states tried only 1 reads as checked; 2 and even -1, the usual VARIANT_TRUE,
    // read as unchecked.
    for (const auto& [state, reads] :
         {std::pair<short, bool>{1, true}, {2, false}, {-1, false}, {0, false}}) {
        check.SetChecked(state);
        EXPECT_EQ(reads, check.GetChecked()) << state;
    }

    page->Release();
}

TEST_F(PageOnHost, ASelectionBoxCollectsTheEntriesWithItsOwnMark) {
    ToolPage page(application_.Get(), CString(L"Tool Page"));
    auto* host = static_cast<IPropertyManagerPageGroup*>(page.group.GetTypedInterface());
    ASSERT_NE(nullptr, host);
    auto* selection = new FakeSelection;
    auto* first = new FakeSelection;
    auto* second = new FakeSelection;
    auto* third = new FakeSelection;
    selection->entries = {{128, first}, {256, second}, {128, third}};
    dnPMPageSelectionBoxCtrl unadded(4, L"Faces", selection, 128);
    DNFpArray<IDispatch*> objects;
    EXPECT_FALSE(unadded.GetSelectedObjects(objects)); // not added: nothing is read
    // The pointer stays valid for the two boxes built next, because unadded holds a reference
    // until the test ends.
    selection->Release();                              // the boxes keep their own reference
    dnPMPageSelectionBoxCtrl faces(5, L"Faces", selection, 128), edges(6, L"Edges", selection, 16);
    ASSERT_EQ(1, faces.AddToGroup(host));
    ASSERT_EQ(1, edges.AddToGroup(host));
    // The change is answered with 0, and the box goes on collecting by 128, as the next call
    // shows.
    EXPECT_EQ(0, faces.SetMark(32));
    EXPECT_TRUE(faces.GetSelectedObjects(objects));
    // Marks 128, 256 and 128 against the box's 128 leave the first and third objects, in selection
    // order.
    ASSERT_EQ(2, objects.GetSize());
    EXPECT_EQ(first, *objects.ElementAt(0));
    EXPECT_EQ(third, *objects.ElementAt(1));
    DNFpArray<IDispatch*> none;
    // No entry carries mark 16, so nothing is added and the empty array gives false.
    EXPECT_FALSE(edges.GetSelectedObjects(none));
    EXPECT_TRUE(edges.GetSelectedObjects(objects)); // the caller's elements count
    // Each collected element came with a reference, released here; the three Release calls after
    // it give up the test's own.
    dnReleaseReferences(objects);
    first->Release();
    second->Release();
    third->Release();
}

} // namespace

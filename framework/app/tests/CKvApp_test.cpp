// A tool application inside the host: open documents wrapped, host events followed, wrappers
// deleted from inside their own events, and everything let go at the end.
#include "framework/app/CKvApp.h"
#include "framework/app/kvxEvents.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvDrawingDoc.h"
#include "framework/docs/CKvGraphicsView.h"
#include "framework/docs/CKvPartDoc.h"
#include "host/api/HostEvents.h"
#include "host/api/IFrameElement.h"
#include "host/api/IModelView.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/ModelView.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kv::host::DocumentKind;

/// An owned BSTR for arguments.
using kv::testing::Text;

std::wstring WriteDocument(const std::string& name, DocumentKind kind) {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "tool-app";
    fs::create_directories(folder);
    kv::host::DocumentData data;
    data.kind = kind;
    if (kind != DocumentKind::Drawing) {
        data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
        data.activeConfiguration = L"Default";
    }
    fs::path path = folder / (name + kv::ToUtf8(kv::host::KindExtension(kind)));
    EXPECT_TRUE(kv::host::WriteDocumentFile(path.wstring(), data, nullptr));
    return path.wstring();
}

kv::ComPtr<IModelDoc2> Open(IKelvane* host, const std::wstring& path) {
    LONG errors = -1, warnings = -1;
    kv::ComPtr<IModelDoc2> doc;
    EXPECT_EQ(
        host->OpenDocument(Text(path), 0, 1, Text(L""), &errors, &warnings, doc.ReleaseAndGetAddressOf()),
        S_OK);
    EXPECT_TRUE(doc) << kv::ToUtf8(static_cast<kv::host::Application*>(host)->LastOpenError());
    return doc;
}

/// Lets the process's admin object go, so that each test starts with a fresh one.
void DropAdmin() {
    while (dnkvAdminInterface::IsValid())
        GetAdmin()->ExternalRelease();
}

std::vector<std::wstring> g_destroyed;
bool g_appDeleted = false;

/// A part wrapper that reports its own deletion by title.
class ToolPart : public CKvPartDoc {
public:
    using CKvPartDoc::CKvPartDoc;
    ~ToolPart() override { g_destroyed.push_back(GetTitle().GetString()); }
};

/// A tool application with the three factories.
class ToolApp : public CKvApp {
public:
    ~ToolApp() override { g_appDeleted = true; }
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override { return new ToolPart(doc); }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const override { return NewAssemblyDoc(doc); }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc* doc) const override { return NewDrawingDoc(doc); }
    CString GetModuleBaseName() const override { return CString(L"VoziRod"); }
    int OnDocDestroyNotify(CKvModelDoc* doc) override {
        ++destroyNotifications;
        return CKvApp::OnDocDestroyNotify(doc);
    }
    int destroyNotifications = 0;
};

class ToolAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_destroyed.clear();
        g_appDeleted = false;
        DropAdmin();
        admin = GetAdmin();
        // The test's own reference keeps the object readable after the application's release.
        admin->ExternalAddRef();
        admin->SetToolRunning(0);
        admin->SetToolRunning(3);
        host.Attach(new kv::host::Application);
    }
    void TearDown() override { DropAdmin(); }

    /// A started tool application; the host reference it gets is its own.
    ToolApp* Start() {
        auto* app = new ToolApp;
        host->AddRef();
        EXPECT_TRUE(app->Init(host.Get()));
        return app;
    }

    dnkvAdminInterface* admin = nullptr;
    kv::ComPtr<kv::host::Application> host;
};

TEST_F(ToolAppTest, AttachesAdmittedDocumentsAndFollowsOpenActivateAndDestroy) {
    kv::ComPtr<IModelDoc2> part = Open(host.Get(), WriteDocument("attach-part", DocumentKind::Part));
    kv::ComPtr<IModelDoc2> assembly = Open(host.Get(), WriteDocument("attach-asm", DocumentKind::Assembly));
    ASSERT_EQ(host->SetNewDocumentVisibility(0, 3), S_OK);
    kv::ComPtr<IModelDoc2> drawing = Open(host.Get(), WriteDocument("attach-drw", DocumentKind::Drawing));
    ASSERT_EQ(host->SetNewDocumentVisibility(1, 3), S_OK);
    ASSERT_TRUE(part && assembly && drawing);

    ToolApp* app = Start();
    EXPECT_EQ(app->GetAdminInterface(), admin);
    app->AttachOpenDocs();
    ASSERT_EQ(app->GetDocCount(), 2);
    EXPECT_NE(dynamic_cast<ToolPart*>(app->FindDoc(part.Get())), nullptr);
    EXPECT_NE(dynamic_cast<CKvAssemblyDoc*>(app->FindDoc(assembly.Get())), nullptr);
    EXPECT_EQ(app->FindDoc(drawing.Get()), nullptr);
    EXPECT_EQ(app->GetCurrentDoc(), nullptr) << "the last enumerated document was not admitted";
    // Asking again for a wrapped document gives the same wrapper.
    part->AddRef();
    EXPECT_EQ(app->FindOrCreateDoc(part.Get()), app->FindDoc(part.Get()));
    EXPECT_EQ(app->GetDocCount(), 2);

    // Opening a document: the open events make its wrapper current.
    kv::ComPtr<IModelDoc2> second = Open(host.Get(), WriteDocument("attach-second", DocumentKind::Part));
    ASSERT_EQ(app->GetDocCount(), 3);
    EXPECT_EQ(app->GetCurrentDoc(), app->FindDoc(second.Get()));
    EXPECT_EQ(app->GetActiveDoc(), app->GetCurrentDoc());
    EXPECT_TRUE(app->GetCurrentDoc()->IsActiveDoc());
    EXPECT_FALSE(app->FindDoc(assembly.Get())->IsActiveDoc());
    EXPECT_EQ(app->GetActiveDocType(), 1);
    EXPECT_EQ(app->GetActiveDocName(false), CString(L"attach-second.kvlprt"));

    // Activating the first part follows the host.
    LONG errors = -1;
    ASSERT_EQ(host->ActivateDocument(Text(L"attach-part"), 0, &errors, nullptr), S_OK);
    EXPECT_EQ(app->GetCurrentDoc(), app->FindDoc(part.Get()));

    // Closing the current part: its own sink's event deletes its wrapper.
    ASSERT_EQ(host->CloseDocument(Text(L"attach-part.kvlprt")), S_OK);
    EXPECT_EQ(g_destroyed, std::vector<std::wstring>{L"attach-part.kvlprt"});
    EXPECT_EQ(app->GetDocCount(), 2);
    EXPECT_EQ(app->FindDoc(part.Get()), nullptr);
    EXPECT_NE(app->GetCurrentDoc(), nullptr) << "the host activated the next document";

    // The assembly's own listener lets its wrapper go too.
    ASSERT_EQ(host->CloseDocument(Text(L"attach-asm.kvlasm")), S_OK);
    EXPECT_EQ(app->FindDoc(assembly.Get()), nullptr);
    EXPECT_EQ(app->GetDocCount(), 1);

    // Exit: the application terminates itself from inside its destroy event.
    ASSERT_EQ(host->ExitApp(), S_OK);
    EXPECT_TRUE(g_appDeleted);
    EXPECT_EQ(g_destroyed, (std::vector<std::wstring>{L"attach-part.kvlprt", L"attach-second.kvlprt"}));
    EXPECT_FALSE(admin->GetToolRunning(0));
    EXPECT_TRUE(admin->GetToolRunning(3)) << "only the application's own tool id is cleared";
    EXPECT_EQ(dnkvAdminInterface::HasAutomationObjects(), 0) << "the application gave a reference back";
}

TEST_F(ToolAppTest, TerminateLetsEveryWrapperGoHeadFirst) {
    Open(host.Get(), WriteDocument("end-a", DocumentKind::Part));
    Open(host.Get(), WriteDocument("end-b", DocumentKind::Part));
    Open(host.Get(), WriteDocument("end-c", DocumentKind::Part));
    ToolApp* app = Start();
    app->AttachOpenDocs();
    ASSERT_EQ(app->GetDocCount(), 3);
    app->Terminate();
    EXPECT_TRUE(g_appDeleted);
    EXPECT_EQ(g_destroyed, (std::vector<std::wstring>{L"end-a.kvlprt", L"end-b.kvlprt", L"end-c.kvlprt"}));
    EXPECT_FALSE(admin->GetToolRunning(0));
    EXPECT_EQ(dnkvAdminInterface::HasAutomationObjects(), 0);
}

TEST_F(ToolAppTest, WithoutAnActiveDocumentTheQueriesAnswerTheirDefaults) {
    ToolApp* app = Start();
    EXPECT_EQ(app->GetActiveDoc(), nullptr);
    EXPECT_EQ(app->HasActiveDoc(), 0);
    EXPECT_EQ(app->GetActiveDocType(), -1);
    EXPECT_EQ(app->GetActiveDocName(true), CString());
    EXPECT_EQ(app->ActiveDocHasObject(), 0);
    EXPECT_EQ(app->IsActiveDocUnavailable(), 1);
    EXPECT_EQ(app->IsActiveDocFlagged(), 1);
    int unlisted = app->OnDocDestroyNotify(nullptr);
    EXPECT_EQ(unlisted, 1);
    app->Terminate();
}

TEST_F(ToolAppTest, ToolCommandsAreRefusedWithoutADocumentOrWhileAToolRuns) {
    ToolApp* app = Start();
    EXPECT_TRUE(app->RefusesToolCommand()) << "no active document";
    kv::ComPtr<IModelDoc2> part = Open(host.Get(), WriteDocument("refuse-part", DocumentKind::Part));
    ASSERT_TRUE(part);
    EXPECT_TRUE(app->AnyToolRunning());
    EXPECT_TRUE(app->RefusesToolCommand()) << "tools 0 and 3 run";
    admin->ReSetToolRunning(0);
    admin->ReSetToolRunning(3);
    EXPECT_FALSE(app->AnyToolRunning());
    EXPECT_FALSE(app->RefusesToolCommand());
    app->Terminate();
}

TEST_F(ToolAppTest, FrameStatusTextReachesTheHostAndTheElementIsHandedOut) {
    ToolApp* app = Start();
    IFrameElement* element = nullptr;
    EXPECT_EQ(app->SetFrameElementText(&element, CString(L"Ready to compare")), 1);
    ASSERT_NE(element, nullptr);
    BSTR text = nullptr;
    ASSERT_EQ(element->get_Text(&text), S_OK);
    EXPECT_EQ(std::wstring(text), L"Ready to compare");
    SysFreeString(text);
    element->Release();
    app->Terminate();
}

TEST_F(ToolAppTest, UsageRecordIsTaggedWithNothingBetween) {
    ToolApp* app = Start();
    app->SendUsageRecord(CString(L"CMD:FindFeat"));
    host->SetUsageSinkAvailable(false);
    app->SendUsageRecord(CString(L"CMD:Lost"));
    EXPECT_EQ(host->UsageRecords(), std::vector<std::wstring>{L"<ZEDUDAVARAD>CMD:FindFeat</ZEDUDAVARAD>"});
    app->Terminate();
}

/// Counts the view-change hook and the views that go.
class CountingView : public CKvGraphicsView {
public:
    void OnViewEvent7(const double transform[13]) override {
        if (transform)
            ++changes;
    }
    int changes = 0;
};

class ViewPart : public CKvPartDoc {
public:
    using CKvPartDoc::CKvPartDoc;
    CKvGraphicsView* CreateView() override { return new CountingView; }
};

class ViewApp : public ToolApp {
public:
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override { return new ViewPart(doc); }
};

TEST_F(ToolAppTest, ViewsAreWrappedOnceTransformsRoundTripAndDestroyedViewsGo) {
    kv::ComPtr<IModelDoc2> part = Open(host.Get(), WriteDocument("views", DocumentKind::Part));
    auto* app = new ViewApp;
    host->AddRef();
    app->Init(host.Get());
    app->AttachOpenDocs();
    CKvModelDoc* wrapper = app->FindDoc(part.Get());
    ASSERT_NE(wrapper, nullptr);

    kv::ComPtr<IModelView> view;
    ASSERT_EQ(part->CreateNewWindow(view.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(wrapper->GetViewCount(), 1) << "the creation and activation events give one wrapper";
    CKvGraphicsView* wrapped = wrapper->FindChild(view.Get());
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(CKvGraphicsView::FromWindowHandle(wrapped->GetWindowHandle()), wrapped);

    const double orientation[16] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const double translation[3] = {0.01, -0.02, 0.5};
    ASSERT_TRUE(wrapped->SetViewTransform(orientation, 2.5, translation));
    EXPECT_GT(static_cast<CountingView*>(wrapped)->changes, 0);
    double readOrientation[16] = {}, readTranslation[3] = {}, scale = 0;
    ASSERT_TRUE(wrapped->GetViewTransform(readOrientation, scale, readTranslation));
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(readOrientation[i], orientation[i], 1e-9) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(readTranslation[i], translation[i], 1e-9) << i;
    EXPECT_NEAR(scale, 2.5, 1e-9);
    EXPECT_EQ(kvxViewEvents::LastTransform()[12], 2.5);

    // The host closes the view: its event removes and deletes the wrapper from inside.
    const HWND window = wrapped->GetWindowHandle();
    static_cast<kv::host::ModelView*>(view.Get())->Destroy();
    EXPECT_EQ(wrapper->FindChild(view.Get()), nullptr);
    EXPECT_EQ(wrapper->GetViewCount(), 0);
    EXPECT_EQ(CKvGraphicsView::FromWindowHandle(window), nullptr);
    app->Terminate();
}

/// A sink whose owner it never reaches: only its dispatch part is exercised.
TEST(ControlItem, UnmappedEventsAnswerFalseAndMissingResultsStayUntouched) {
    auto* sink = new kvxViewEvents(nullptr);
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(kv::com::Invoke(sink->GetEventDispatch(), 77, DISPATCH_METHOD, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_FALSE);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    result.vt = VT_NULL;
    EXPECT_EQ(
        sink->GetEventDispatch()->Invoke(77, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr),
        S_OK);
    EXPECT_EQ(result.vt, VT_NULL);
    EXPECT_EQ(
        sink->GetEventDispatch()->Invoke(77, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
        S_OK);
    // A change event whose array is short or not of numbers is dropped without reaching the owner.
    SAFEARRAY* shortArray = SafeArrayCreateVector(VT_R8, 0, 12);
    VARIANT numbers;
    numbers.vt = VT_ARRAY | VT_R8;
    numbers.parray = shortArray;
    DISPPARAMS params{&numbers, nullptr, 1, 0};
    VARIANT answer;
    VariantInit(&answer);
    EXPECT_EQ(sink->GetEventDispatch()->Invoke(kv::host::event::kViewChanged, IID_NULL, 0, DISPATCH_METHOD,
                                               &params, &answer, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(answer.boolVal, VARIANT_FALSE);
    SafeArrayDestroy(shortArray);
    delete sink;
}

TEST(ControlItem, ConnectLearnsTheEventInterfaceAndAnswersItsQuery) {
    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    auto* sink = new kvxAppEvents(nullptr);
    EXPECT_EQ(sink->Connect(host.Get()), 1);
    EXPECT_EQ(sink->GetEventIid(), DIID_DKelvaneEvents);
    EXPECT_NE(sink->GetCookie(), 0u);
    IUnknown* part = nullptr;
    ASSERT_EQ(sink->GetEventDispatch()->QueryInterface(DIID_DKelvaneEvents, reinterpret_cast<void**>(&part)),
              S_OK);
    EXPECT_EQ(part, sink->GetEventDispatch());
    part->Release();
    EXPECT_EQ(sink->GetEventDispatch()->QueryInterface(DIID_DPartDocEvents, reinterpret_cast<void**>(&part)),
              E_NOINTERFACE);
    // An object that is no event source leaves the sink unconnected.
    auto* other = new kvxAppEvents(nullptr);
    EXPECT_EQ(other->Connect(sink->GetEventDispatch()), 0);
    delete other;
    delete sink;
}

} // namespace

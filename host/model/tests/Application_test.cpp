// The application and its documents as a tool application sees them: open documents, events in
// order and under re-entry, one pointer per entity, preferences, selection and user units.
#include "host/api/HostEvents.h"
#include "host/api/IConfigurationManager.h"
#include "host/api/IDocExtension.h"
#include "host/api/IEnumDocuments.h"
#include "host/api/IFeature.h"
#include "host/api/IFrame.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelView.h"
#include "host/api/INote.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/api/IUsageSink.h"
#include "host/api/IUserUnit.h"
#include "host/app/Examples.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/ModelView.h"
#include "host/model/tests/TestEventSink.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;

/// An owned BSTR for arguments.
using kv::testing::Text;

// Takes over the BSTR: the text is copied and then freed, so the caller must not touch `text`
// afterwards. Null gives an empty string, and SysFreeString accepts null. The copy goes through a
// plain wide pointer, so it ends at the first NUL; Owned below keeps embedded NULs and leaves the
// freeing to the caller.
std::wstring Take(BSTR text) {
    std::wstring copy = text ? text : L"";
    SysFreeString(text);
    return copy;
}

// The folder is shared by the tests and is not emptied between them, so a new test needs file
// names that no other test writes. Creating a folder that already exists does nothing.
fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "application";
    fs::create_directories(folder);
    return folder;
}

/// Writes a small document of `kind` named `name` and answers its path.
FeatureData Feature(const wchar_t* typeName, const wchar_t* name) {
    FeatureData feature;
    feature.typeName = typeName;
    feature.name = name;
    return feature;
}

// Many expectations rest on this content: three top-level features, two configurations with
// "Default" active, "Boss-Extrude1" suppressed in "Short", a Cost of 12 in "Default" and a
// Material on the document itself. Changing it changes feature counts, selection results and
// reload checks further down. A drawing gets the same features and properties but no
// configurations.
std::wstring WriteDocument(const std::string& name, DocumentKind kind) {
    DocumentData data;
    data.kind = kind;
    if (kind != DocumentKind::Drawing) {
        data.configurations = {
            {L"Default", L"", L"", L"", L"", {{L"Cost", property_type::kNumber, L"12"}}, ""},
            {L"Short", L"", L"", L"", L"Default", {}, ""}};
        data.activeConfiguration = L"Default";
    }
    data.features = {Feature(L"RefPlane", L"Front Plane"), Feature(L"Boss", L"Boss-Extrude1"),
                     Feature(L"Fillet", L"Fillet1")};
    // Index 1 is the boss and index 2 the fillet in the list just assigned, so reordering that
    // list would move the suppression, the child sketch and the unknown data to other features.
    data.features[1].suppressedIn = {L"Short"};
    data.features[1].children = {Feature(L"ProfileFeature", L"Sketch1")};
    data.properties = {{L"Material", property_type::kText, L"Steel"}};
    // Data in a shape the host does not interpret. SavedDocumentReopensUnchanged reads this text
    // and the fillet's back after a save and compares them character by character.
    data.unknown = R"({"writtenBy":"a newer host"})";
    data.features[2].unknown = R"({"radius":0.002})";
    fs::path path = Folder() / (name + kv::ToUtf8(KindExtension(kind)));
    // EXPECT rather than ASSERT, because ASSERT expands to a plain return and cannot be used in a
    // function that returns a value. A failed write is reported here and the path is still handed
    // back.
    EXPECT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
    return path.wstring();
}

/// An event sink recording "<source>:<id>" and running an optional action inside the call.
class Sink final : public kv::host::testing::TestEventSink {
public:
    // `seen` is kept by reference, so the vector must outlive every call the sink can still
    // receive. Several sinks may share one vector, which is how the tests check the order of
    // events across application, document and view. `events` goes to the base and is also kept for
    // Connect to find the matching connection point.
    Sink(std::vector<std::string>& seen, std::string source, REFIID events)
        : TestEventSink(events), seen_(seen), source_(std::move(source)), events_(events) {}
    // The event is recorded before the action runs. Events fired by calls made inside the action
    // therefore land after this one in `seen`, which gives the nested sequences the tests compare.
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        seen_.push_back(source_ + ":" + std::to_string(id));
        lastArguments = params ? params->cArgs : 0;
        // The action is copied to a local before it is called. A handler may drop the last
        // reference to this sink, which destroys the `action` member; the copy keeps the running
        // function alive. For the same reason no member is touched after the call.
        if (std::function<void(Sink*, DISPID, DISPPARAMS*)> run = action)
            run(this, id, params);
        return S_OK;
    }

    // The argument count of the latest event, overwritten by the next one, so a test has to read
    // it directly after the call it is interested in.
    UINT lastArguments = 0;
    // Cookie and connection point together are what Unadvise needs to end the connection, so
    // Connect leaves both here for the test or for a handler.
    DWORD cookie = 0;
    kv::ComPtr<IConnectionPoint> point;
    std::function<void(Sink*, DISPID, DISPPARAMS*)> action;

    /// Advises on `source` (the connection keeps its own reference).
    void Connect(IUnknown* source) {
        // Standard COM connection: ask the source for its container, find the point for the sink's
        // event interface, then advise. A failing ASSERT leaves Connect alone, not the calling
        // test, so the test carries on with a failure recorded and no connection made.
        kv::ComPtr<IConnectionPointContainer> container;
        ASSERT_EQ(source->QueryInterface(IID_IConnectionPointContainer,
                                         reinterpret_cast<void**>(container.ReleaseAndGetAddressOf())),
                  S_OK);
        ASSERT_EQ(container->FindConnectionPoint(events_, point.ReleaseAndGetAddressOf()), S_OK);
        ASSERT_EQ(point->Advise(this, &cookie), S_OK);
    }

private:
    std::vector<std::string>& seen_;
    std::string source_;
    IID events_;
};

// Attach adopts the reference the new object starts with instead of adding another, so the
// application goes away when the last ComPtr to it does.
kv::ComPtr<Application> NewApplication() {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    return application;
}

// Opens without asking for a particular kind. The call is expected to answer S_OK even when no
// document comes of it, so callers check the returned pointer, which is null on refusal or when a
// handler closed the document during the open. The codes start at -1 to make an untouched output
// distinguishable from 0.
kv::ComPtr<IModelDoc2> Open(IKelvane* application, const std::wstring& path, LONG* errors = nullptr) {
    LONG errorBits = -1, warnings = -1;
    kv::ComPtr<IModelDoc2> document;
    EXPECT_EQ(application->OpenDocument(Text(path), doc_type::kNone, open_option::kSilent, Text(L""),
                                        &errorBits, &warnings, document.ReleaseAndGetAddressOf()),
              S_OK);
    if (errors)
        *errors = errorBits;
    return document;
}

// Checks that visibility is decided per document kind at opening: kind 3, the drawing, is switched
// off before the drawing is opened, and the part and assembly already open are not affected.
TEST(Application, OpensThreeDocumentsOneWithItsAdmissionFlagOff) {
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IModelDoc2> part = Open(application.Get(), WriteDocument("three-part", DocumentKind::Part));
    kv::ComPtr<IModelDoc2> assembly =
        Open(application.Get(), WriteDocument("three-asm", DocumentKind::Assembly));
    // Has to come before the drawing is opened, since it concerns documents opened later. The 0 is
    // the visibility and the 3 is the document type that GetType answers for a drawing.
    ASSERT_EQ(application->SetNewDocumentVisibility(0, 3), S_OK);
    kv::ComPtr<IModelDoc2> drawing =
        Open(application.Get(), WriteDocument("three-drw", DocumentKind::Drawing));
    ASSERT_TRUE(part && assembly && drawing);

    kv::ComPtr<IEnumDocuments> documents;
    ASSERT_EQ(application->EnumDocuments(documents.ReleaseAndGetAddressOf()), S_OK);
    std::vector<std::pair<LONG, VARIANT_BOOL>> seen;
    IModelDoc2* next = nullptr;
    ULONG fetched = 0;
    // Next hands out a reference with each document, hence the raw pointer and the Release in the
    // body. The call that ends the loop delivers nothing and sets `fetched` to 0, which is checked
    // below.
    while (documents->Next(1, &next, &fetched) == S_OK) {
        LONG type = -1;
        // Starts at -1, the usual COM value for true, while this host answers 1 for true. An
        // output that was not written would therefore show up as a mismatch. The same starting
        // value is used for most flags in these tests.
        VARIANT_BOOL visible = -1;
        next->GetType(&type);
        next->get_Visible(&visible);
        seen.emplace_back(type, visible);
        next->Release();
    }
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(seen, (std::vector<std::pair<LONG, VARIANT_BOOL>>{{1, 1}, {2, 1}, {3, 0}}));
    // The invisible drawing never became active.
    kv::ComPtr<IModelDoc2> active;
    ASSERT_EQ(application->GetActiveDocument(active.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(active.Get(), assembly.Get());
    kv::ComPtr<IModelDoc2> afterAssembly;
    // The walk by GetNext follows the order of opening and includes the invisible drawing,
    // although that document did not become active.
    assembly->GetNext(afterAssembly.ReleaseAndGetAddressOf());
    EXPECT_EQ(afterAssembly.Get(), drawing.Get());
}

// A refused file is not a failed call: OpenDocument answers S_OK, a null document and an error
// code, and the application keeps a readable reason in LastOpenError.
TEST(Application, BadFilesGiveTheOpenErrorAndAReason) {
    kv::ComPtr<Application> application = NewApplication();
    struct Case {
        std::wstring path;
        // The expected error code, with 0 used as a marker for the drawing. That file is readable
        // in itself, so the loop asks for a part and expects kTypeMismatch; the other cases ask
        // for no kind and expect the code given here.
        LONG errors;
    } cases[] = {
        {(Folder() / "absent.kvlprt").wstring(), open_error::kFileNotFound},
        {(Folder() / "notes.txt").wstring(), open_error::kTypeMismatch},
        {WriteDocument("a-drawing", DocumentKind::Drawing), 0},
        // The file system would stop at the NUL and open the part before it.
        {WriteDocument("cut-short", DocumentKind::Part) + std::wstring(L"\0zz", 3),
         open_error::kFileNotFound},
    };
    // One application serves all the cases, so a refused open must not stop the next one from
    // giving its own answer.
    for (const Case& c : cases) {
        LONG errors = -1;
        // Asking for a part gets the drawing refused.
        LONG type = c.errors == 0 ? doc_type::kPart : doc_type::kNone;
        kv::ComPtr<IModelDoc2> document;
        LONG warnings = -1;
        ASSERT_EQ(application->OpenDocument(Text(c.path), type, open_option::kSilent, Text(L""), &errors,
                                            &warnings, document.ReleaseAndGetAddressOf()),
                  S_OK);
        EXPECT_EQ(document.Get(), nullptr);
        EXPECT_EQ(errors, c.errors == 0 ? open_error::kTypeMismatch : c.errors);
        EXPECT_FALSE(application->LastOpenError().empty());
    }
}

// Opening a document gives 16, 2, 4 and 1 on the application's sink. Event 2 is the new-document
// event, and 4 comes when the active document changes, as the later part of the test shows by
// activating and closing.
TEST(Application, EventsFollowOpenActivateAndCloseInOrder) {
    kv::ComPtr<Application> application = NewApplication();
    std::wstring first = WriteDocument("events-a", DocumentKind::Part);
    std::wstring second = WriteDocument("events-b", DocumentKind::Part);
    std::vector<std::string> seen;
    Sink* appSink = new Sink(seen, "app", DIID_DKelvaneEvents);
    appSink->Connect(application.Get());
    std::vector<Sink*> documentSinks;
    // The tool attaches to each new document from inside the new-document event, re-entering the host.
    appSink->action = [&](Sink*, DISPID id, DISPPARAMS* params) {
        if (id != event::kDocumentNewNotify)
            return;
        ASSERT_EQ(params->cArgs, 2u);
        // DISPPARAMS holds arguments in reverse order, so with two arguments the first declared
        // one, the document, is at index 1.
        IDispatch* document = params->rgvarg[1].pdispVal;
        kv::ComPtr<IModelDoc2> active;
        application->GetActiveDocument(active.ReleaseAndGetAddressOf());
        // The new document is already the active one while its new-document event runs, so a
        // handler may use either pointer.
        EXPECT_EQ(static_cast<IDispatch*>(active.Get()), document);
        Sink* documentSink = new Sink(seen, "doc", DIID_DPartDocEvents);
        documentSink->Connect(document);
        // The connection holds its own reference from Advise, so the creation reference can go at
        // once. The sink then lives until the document drops its connections, and the pointer
        // stored below does not keep it alive.
        documentSink->Release();
        documentSinks.push_back(documentSink);
    };

    Open(application.Get(), first);
    Open(application.Get(), second);
    EXPECT_EQ(seen, (std::vector<std::string>{"app:16", "app:2", "app:4", "app:1", "app:16", "app:2", "app:4",
                                              "app:1"}));
    seen.clear();
    LONG errors = -1;
    // The title is accepted here without its extension and in CloseDocument below with it.
    ASSERT_EQ(application->ActivateDocument(Text(L"events-a"), 0, &errors, nullptr), S_OK);
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(application->CloseDocument(Text(L"events-a.kvlprt")), S_OK);
    // Activating events-a gives the first 4. Closing it gives 2 on its own sink, then another 4
    // because events-b becomes active. The sink on events-b stays silent although it writes to the
    // same list under the same name.
    EXPECT_EQ(seen, (std::vector<std::string>{"app:4", "doc:2", "app:4"}));
    kv::ComPtr<IModelDoc2> active;
    application->GetActiveDocument(active.ReleaseAndGetAddressOf());
    BSTR title = nullptr;
    ASSERT_TRUE(active);
    active->GetTitle(&title);
    EXPECT_EQ(Take(title), L"events-b.kvlprt");
    // Exit: the application's event first, then each open document's destroy event.
    seen.clear();
    ASSERT_EQ(application->ExitApp(), S_OK);
    EXPECT_EQ(seen, (std::vector<std::string>{"app:3", "doc:2"}));
    // Locals are destroyed in reverse order, so `seen` and the lambda's captures go before the
    // application does. Ending the connection first means no late event can reach them; the
    // Release then drops the creation reference.
    appSink->point->Unadvise(appSink->cookie);
    appSink->Release();
}

// Covers two ways a handler can vanish during its own call: an application sink leaving on its
// first event, and a document sink leaving on the destroy event. The host has to go on notifying
// the remaining sinks.
TEST(Application, HandlersThatUnadviseOrDeleteThemselvesDoNotCrashTheHost) {
    kv::ComPtr<Application> application = NewApplication();
    std::wstring path = WriteDocument("unadvise", DocumentKind::Part);
    std::vector<std::string> seen;
    Sink* leaving = new Sink(seen, "leaving", DIID_DKelvaneEvents);
    leaving->Connect(application.Get());
    leaving->action = [](Sink* self, DISPID, DISPPARAMS*) {
        // The connection point is held in a local because the member is cleared and the sink
        // itself is gone by the end. The sink has two references at this moment, one from creation
        // and one from Advise: Unadvise drops one and Release the other, so `self` must not be
        // used after that.
        kv::ComPtr<IConnectionPoint> point = self->point;
        self->point.Release();
        point->Unadvise(self->cookie); // the connection's reference goes
        self->Release();               // and the sink deletes itself
    };
    Sink* staying = new Sink(seen, "staying", DIID_DKelvaneEvents);
    // Connected second, and the expected list shows it called after the leaving sink for event 16,
    // so sinks are notified in the order they connected.
    staying->Connect(application.Get());
    kv::ComPtr<IModelDoc2> document = Open(application.Get(), path);
    ASSERT_TRUE(document);
    // The leaving sink saw only the first event; the other saw all four.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"leaving:16", "staying:16", "staying:2", "staying:4", "staying:1"}));

    // A document sink deleting itself on the destroy event, as wrappers do, inside CloseDocument.
    Sink* wrapper = new Sink(seen, "wrapper", DIID_DPartDocEvents);
    wrapper->Connect(document.Get());
    wrapper->action = [](Sink* self, DISPID id, DISPPARAMS*) {
        if (id != event::kDocumentDestroy)
            return;
        // The creation reference keeps the sink alive through Unadvise, so the members can still
        // be read and cleared. The final Release must stay last.
        self->point->Unadvise(self->cookie);
        self->point.Release();
        self->Release();
    };
    seen.clear();
    EXPECT_EQ(application->CloseDocument(Text(path)), S_OK);
    // The destroy event reaches the document's sink before the application reports the change of
    // the active document, here to none, since this was the single open document.
    EXPECT_EQ(seen, (std::vector<std::string>{"wrapper:2", "staying:4"}));
    // The closed document answers, but only with failures.
    LONG type = -1;
    // The ComPtr keeps the object itself alive after the close, so the call is valid. It fails
    // with E_FAIL and leaves its output untouched, which the -1 shows.
    EXPECT_EQ(document->GetType(&type), E_FAIL);
    EXPECT_EQ(type, -1);
    staying->point->Unadvise(staying->cookie);
    staying->Release();
}

// The hardest re-entry: a document is closed from inside its own new-document event while
// OpenDocument is still running, and the destroy handler asks for the close again.
TEST(Application, HandlersMayCloseDocumentsFromInsideTheirEvents) {
    kv::ComPtr<Application> application = NewApplication();
    std::wstring path = WriteDocument("reentry", DocumentKind::Part);
    std::vector<std::string> seen;
    Sink* sink = new Sink(seen, "app", DIID_DKelvaneEvents);
    sink->Connect(application.Get());
    // The tool closes each document as soon as it hears of it; the close inside the close is ignored.
    sink->action = [&](Sink*, DISPID id, DISPPARAMS* params) {
        if (id != event::kDocumentNewNotify)
            return;
        IDispatch* document = params->rgvarg[1].pdispVal;
        Sink* destroy = new Sink(seen, "doc", DIID_DPartDocEvents);
        destroy->Connect(document);
        // Runs while CloseDocument is already at work on this document. The second request must
        // neither recurse nor fire another destroy event, so 2 appears once on the document's
        // sink.
        destroy->action = [&](Sink*, DISPID inner, DISPPARAMS*) {
            if (inner == event::kDocumentDestroy)
                application->CloseDocument(Text(path));
        };
        // From here the document's connection is the sole owner of the sink, which is enough to
        // carry it through the close on the next line.
        destroy->Release();
        application->CloseDocument(Text(path));
    };
    LONG errors = -1;
    kv::ComPtr<IModelDoc2> document = Open(application.Get(), path, &errors);
    // The document was closed before OpenDocument returned, so the open answers S_OK with no
    // document instead of one that is already dead.
    EXPECT_EQ(document.Get(), nullptr);
    kv::ComPtr<IModelDoc2> active;
    application->GetActiveDocument(active.ReleaseAndGetAddressOf());
    EXPECT_EQ(active.Get(), nullptr);
    // Compared with the undisturbed 16, 2, 4, 1, the destroy event comes directly after the
    // new-document event, 4 still follows, and the closing 1 is missing because nothing was left
    // open.
    EXPECT_EQ(seen, (std::vector<std::string>{"app:16", "app:2", "doc:2", "app:4"}));
    sink->point->Unadvise(sink->cookie);
    sink->Release();
}

template <class I> IUnknown* As(IUnknown* object) {
    void* answer = nullptr;
    EXPECT_EQ(object->QueryInterface(kv::com::IidOf<I>(), &answer), S_OK);
    auto* unknown = static_cast<IUnknown*>(static_cast<I*>(answer));
    unknown->Release();
    return unknown;
}

// COM itself promises one stable pointer for IUnknown alone. This host is held to more: a document
// or feature has the same address through each interface asked for here, so tools may compare
// whichever pointer they have.
TEST(Application, OneEntityAskedThroughDifferentInterfacesIsOnePointer) {
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IModelDoc2> document = Open(application.Get(), WriteDocument("identity", DocumentKind::Part));
    ASSERT_TRUE(document);
    IUnknown* self = document.Get();
    EXPECT_EQ(As<IModelDoc>(self), self);
    EXPECT_EQ(As<IModelDoc2>(self), self);
    EXPECT_EQ(As<IPartDoc>(self), self);
    EXPECT_EQ(As<IDispatch>(self), self);
    EXPECT_EQ(As<IUnknown>(self), self);
    void* none = nullptr;
    EXPECT_EQ(document->QueryInterface(IID_IAssemblyDoc, &none), E_NOINTERFACE);

    kv::ComPtr<IFeature> first, byName, again;
    document->FirstFeature(first.ReleaseAndGetAddressOf());
    // The feature after the first is the boss, so the walk and the lookup by name must arrive at
    // the same object instead of two wrappers around one entity.
    first->GetNextFeature(byName.ReleaseAndGetAddressOf());
    kv::ComPtr<IPartDoc> part;
    document.As(&part);
    part->FeatureByName(Text(L"Boss-Extrude1"), again.ReleaseAndGetAddressOf());
    EXPECT_EQ(byName.Get(), again.Get());
    EXPECT_EQ(As<IEntity>(again.Get()), static_cast<IUnknown*>(again.Get()));
    kv::ComPtr<IDispatch> owner;
    again->GetOwner(owner.ReleaseAndGetAddressOf());
    EXPECT_EQ(static_cast<IUnknown*>(owner.Get()), self);

    kv::ComPtr<IDocExtension> extension1, extension2;
    document->GetExtension(extension1.ReleaseAndGetAddressOf());
    document->GetExtension(extension2.ReleaseAndGetAddressOf());
    EXPECT_EQ(extension1.Get(), extension2.Get());
    kv::ComPtr<IUserUnit> unit1, unit2, appUnit1, appUnit2;
    document->GetUserUnit(0, unit1.ReleaseAndGetAddressOf());
    document->GetUserUnit(0, unit2.ReleaseAndGetAddressOf());
    EXPECT_EQ(unit1.Get(), unit2.Get());
    application->GetUserUnit(0, appUnit1.ReleaseAndGetAddressOf());
    application->GetUserUnit(0, appUnit2.ReleaseAndGetAddressOf());
    // A document keeps one unit object per unit kind, while the application makes a new one for
    // each call. Both pointers are still held here, so the difference cannot come from a freed
    // address being used again.
    EXPECT_NE(appUnit1.Get(), appUnit2.Get());

    kv::ComPtr<IUsageSink> usage;
    ASSERT_EQ(
        application->QueryInterface(IID_IUsageSink, reinterpret_cast<void**>(usage.ReleaseAndGetAddressOf())),
        S_OK);
    usage->RecordUsage(Text(L"Tool started"));
    EXPECT_EQ(application->UsageRecords(), std::vector<std::wstring>{L"Tool started"});
    // Turning the sink off makes later queries fail with E_NOINTERFACE. The pointer in `usage` was
    // obtained before and shows that the service was there until then.
    application->SetUsageSinkAvailable(false);
    EXPECT_EQ(application->QueryInterface(IID_IUsageSink, &none), E_NOINTERFACE);
}

// Calls that have little visible effect still have to succeed, fill their outputs and leave one
// log entry each.
TEST(Application, TextsAndReportCallsOfToolsAreRecorded) {
    CallLog& log = CallLog::Instance();
    // The log is one instance shared by the whole process, so entries of earlier tests would spoil
    // the counts below. It is cleared and enabled before the application exists and disabled at
    // the end.
    log.Clear();
    log.SetEnabled(true);
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IModelDoc2> document = Open(application.Get(), WriteDocument("recorded", DocumentKind::Part));
    LONG first = -1, second = -1;
    EXPECT_EQ(application->PassText(Text(L"hello"), 0, &first, &second), S_OK);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(document->PrepareReport(), S_OK);
    EXPECT_EQ(document->ModuleCall120(), S_OK);
    LONG answer = -1;
    EXPECT_EQ(application->ModuleCall(0, 0.0035, &answer), S_OK);
    EXPECT_EQ(answer, 0);
    answer = -1;
    EXPECT_EQ(application->HandDocumentPath(Text(L"/parts/a.kvlprt"), -1, &answer), S_OK);
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(application->GetNotificationCall(), S_OK);
    kv::ComPtr<IFrame> frame;
    ASSERT_EQ(application->GetFrame(frame.GetAddressOf()), S_OK);
    EXPECT_EQ(frame->RedrawAll(), S_OK);
    kv::ComPtr<IDocExtension> extension;
    document->GetExtension(extension.GetAddressOf());
    kv::ComPtr<IDispatch> snapshot;
    EXPECT_EQ(extension->GetSelectionSnapshot(snapshot.GetAddressOf()), S_OK);
    EXPECT_TRUE(snapshot);
    // Exactly one entry per method: a missing entry means the call was not recorded, and two would
    // mean that one host method reached another recorded one on its way.
    for (const char* method : {"PassText", "PrepareReport", "ModuleCall120", "ModuleCall", "HandDocumentPath",
                               "GetNotificationCall", "RedrawAll", "GetSelectionSnapshot"})
        EXPECT_EQ(log.Find(method).size(), 1u) << method;
    log.SetEnabled(false);
}

// Preferences are addressed by number and exist separately on the application and on the document.
// The reads before any write pin the defaults: toggle 77 on, double 7 at 1000, integer 49 at 2.
TEST(Application, PreferencesAndTogglesWrittenAreLoggedAndReadable) {
    CallLog& log = CallLog::Instance();
    log.Clear();
    log.SetEnabled(true);
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IModelDoc2> document = Open(application.Get(), WriteDocument("prefs", DocumentKind::Part));
    VARIANT_BOOL on = -1;
    application->GetUserPreferenceToggle(77, &on);
    EXPECT_EQ(on, 1); // default
    application->SetUserPreferenceToggle(77, 0);
    application->GetUserPreferenceToggle(77, &on);
    EXPECT_EQ(on, 0);
    double density = 0;
    application->GetUserPreferenceDoubleValue(7, &density);
    EXPECT_DOUBLE_EQ(density, 1000.0);
    LONG decimals = -1;
    document->GetUserPreferenceIntegerValue(49, &decimals);
    EXPECT_EQ(decimals, 2);
    VARIANT_BOOL done = -1;
    document->SetUserPreferenceToggle(197, 1, &done);
    document->SetUserPreferenceIntegerValue(47, 3, &done);
    document->GetUserPreferenceToggle(197, &on);
    EXPECT_EQ(on, 1);
    log.SetEnabled(false);
    // Find matches by method name alone, so the application's and the document's toggles come back
    // together in call order and `kind` tells them apart. The arguments list the inputs and leave
    // out the document call's result pointer.
    auto toggles = log.Find("SetUserPreferenceToggle");
    ASSERT_EQ(toggles.size(), 2u);
    EXPECT_EQ(toggles[0].kind, "application");
    EXPECT_EQ(toggles[0].args, "77, 0");
    EXPECT_EQ(toggles[1].kind, "document");
    EXPECT_EQ(toggles[1].args, "197, 1");
    // The document's length unit follows integer preference 47 (3: inches).
    kv::ComPtr<IUserUnit> unit;
    document->GetUserUnit(0, unit.ReleaseAndGetAddressOf());
    LONG code = -1;
    unit->get_UnitType(&code);
    EXPECT_EQ(code, 3);
    log.Clear();
}

// Values pass through the unit objects in metres and radians, whatever the display unit. 0.0125 m
// is 12.5 mm and is printed with two decimals as 12.50mm; a sixth of pi is printed as 30.00deg.
TEST(Application, UserUnitsFormatAndRefuse) {
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IUserUnit> length, angle;
    application->GetUserUnit(0, length.ReleaseAndGetAddressOf());
    application->GetUserUnit(1, angle.ReleaseAndGetAddressOf());
    BSTR text = nullptr;
    length->ConvertToUserText(0.0125, 1, 0, &text);
    EXPECT_EQ(Take(text), L"12.50mm");
    angle->ConvertToUserText(M_PI / 6, 1, 0, &text);
    EXPECT_EQ(Take(text), L"30.00deg");
    // Refused settings leave the unit as it was, which the read of the decimal places confirms
    // with 2.
    EXPECT_EQ(length->put_UnitType(11), E_INVALIDARG);
    EXPECT_EQ(length->put_DecimalPlaces(-1), E_INVALIDARG);
    LONG places = -1;
    length->get_DecimalPlaces(&places);
    EXPECT_EQ(places, 2);
    double value = -1;
    VARIANT_BOOL ok = -1;
    // Text that is not a plain number with an optional unit is refused through `ok`, not through
    // the HRESULT. Expressions are not evaluated, and `value` keeps its -1.
    EXPECT_EQ(length->ConvertToValue(Text(L"1+2"), &value, &ok), S_OK);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(value, -1);
    // A unit written in the text wins over the unit's own millimetres: 2 in is 2 × 0.0254 = 0.0508
    // m.
    EXPECT_EQ(length->ConvertToValue(Text(L"2 in"), &value, &ok), S_OK);
    EXPECT_EQ(ok, 1);
    EXPECT_NEAR(value, 0.0508, 1e-12);
}

// Event 5 is counted here: it must come once for a call that changes the selection and not at all
// for one that leaves it as it was.
TEST(Application, SelectionFiresOneEventPerChangingCall) {
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IModelDoc2> document = Open(application.Get(), WriteDocument("selection", DocumentKind::Part));
    std::vector<std::string> seen;
    Sink* sink = new Sink(seen, "doc", DIID_DPartDocEvents);
    sink->Connect(document.Get());
    VARIANT_BOOL selected = -1;
    document->SelectByID(Text(L"Fillet1"), Text(L"BODYFEATURE"), 0, 0, 0, 0, 0, nullptr, 0, &selected);
    EXPECT_EQ(selected, 1);
    // The 1 asks to add to the selection instead of replacing it. Fillet1 is already selected, so
    // nothing changes; the next call finds no such feature and answers 0. Neither fires, and the
    // list keeps its single entry.
    document->SelectByID(Text(L"Fillet1"), Text(L"BODYFEATURE"), 0, 0, 0, 1, 0, nullptr, 0, &selected);
    document->SelectByID(Text(L"Nothing"), Text(L"BODYFEATURE"), 0, 0, 0, 1, 0, nullptr, 0, &selected);
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(seen, std::vector<std::string>{"doc:5"});

    kv::ComPtr<ISelectionManager> manager;
    document->GetSelectionManager(manager.ReleaseAndGetAddressOf());
    LONG count = -1, type = -1;
    manager->GetSelectedObjectCount(-1, &count);
    // Positions in the selection count from 1. The fillet reports type 22, and the plane added
    // later stands at position 2 with type 4.
    manager->GetSelectedObjectType(1, -1, &type);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(type, 22);
    // A plane selected by name is a plane in the selection too.
    document->SelectByName(Text(L"Front Plane"), Text(L"PLANE"), 0, 0, 0, 1, &selected);
    manager->GetSelectedObjectType(2, -1, &type);
    EXPECT_EQ(type, 4);
    LONG removed = -1;
    VARIANT second;
    VariantInit(&second);
    second.vt = VT_I4;
    second.lVal = 2;
    // The VARIANT holds a number, so it is taken as a position: 2 is the plane. The fillet stays
    // at position 1, where the next lines fetch it and compare it with the feature found by name.
    manager->DeSelect(second, &removed);
    EXPECT_EQ(removed, 1);
    kv::ComPtr<IDispatch> object;
    manager->GetSelectedObject(1, -1, object.ReleaseAndGetAddressOf());
    kv::ComPtr<IPartDoc> part;
    document.As(&part);
    kv::ComPtr<IFeature> fillet;
    part->FeatureByName(Text(L"Fillet1"), fillet.ReleaseAndGetAddressOf());
    EXPECT_EQ(static_cast<IUnknown*>(object.Get()), static_cast<IUnknown*>(fillet.Get()));
    document->ClearSelection();
    document->ClearSelection();
    // The four entries are the fillet, the plane, the DeSelect and the first ClearSelection. The
    // second clear meets an empty selection and stays silent.
    EXPECT_EQ(seen, (std::vector<std::string>{"doc:5", "doc:5", "doc:5", "doc:5"}));
    sink->point->Unadvise(sink->cookie);
    sink->Release();
}

// Suppression is looked up in the configuration that is active at the time of the call, so the one
// IFeature pointer held here changes its answer when the configuration changes.
TEST(Application, ConfigurationsCarrySuppressionAndProperties) {
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IModelDoc2> document =
        Open(application.Get(), WriteDocument("configurations", DocumentKind::Part));
    kv::ComPtr<IPartDoc> part;
    document.As(&part);
    kv::ComPtr<IFeature> boss;
    part->FeatureByName(Text(L"Boss-Extrude1"), boss.ReleaseAndGetAddressOf());
    VARIANT_BOOL suppressed = -1, shown = -1;
    boss->IsSuppressed(&suppressed);
    EXPECT_EQ(suppressed, 0);
    document->ShowConfiguration(Text(L"Short"), &shown);
    EXPECT_EQ(shown, 1);
    boss->IsSuppressed(&suppressed);
    EXPECT_EQ(suppressed, 1);

    kv::ComPtr<IConfigurationManager> manager;
    document->GetConfigurationManager(manager.ReleaseAndGetAddressOf());
    kv::ComPtr<IConfiguration> derived;
    // The new configuration is made while "Short" is active, takes over its suppressed features
    // and becomes the active one itself, as the checks below show.
    ASSERT_EQ(manager->AddConfiguration(Text(L"Shorter"), Text(L""), Text(L""), 64, Text(L""), Text(L""),
                                        derived.ReleaseAndGetAddressOf()),
              S_OK);
    kv::ComPtr<IConfiguration> active;
    document->GetActiveConfiguration(active.ReleaseAndGetAddressOf());
    EXPECT_EQ(active.Get(), derived.Get());
    boss->IsSuppressed(&suppressed);
    EXPECT_EQ(suppressed, 1); // derived from "Short"
    // A name may not contain "@" and may not repeat an existing one. Both refusals leave the
    // configuration in place, and the rename to "Stub" then succeeds, which gives the count of
    // three: Default, Short and Stub.
    EXPECT_EQ(derived->put_Name(Text(L"a@b")), E_INVALIDARG);
    EXPECT_EQ(derived->put_Name(Text(L"Default")), E_INVALIDARG);
    EXPECT_EQ(derived->put_Name(Text(L"Stub")), S_OK);
    LONG count = -1;
    document->GetConfigurationCount(&count);
    EXPECT_EQ(count, 3);

    BSTR value = nullptr;
    ASSERT_EQ(document->GetCustomPropertyValue(Text(L"Default"), Text(L"Cost"), &value), S_OK);
    EXPECT_EQ(Take(value), L"12");
    ASSERT_EQ(document->GetCustomPropertyValue(Text(L""), Text(L"Material"), &value), S_OK);
    EXPECT_EQ(Take(value), L"Steel");
    value = nullptr;
    // An unknown configuration is an error, and the output stays null, so there is nothing to
    // free.
    EXPECT_EQ(document->GetCustomPropertyValue(Text(L"Nope"), Text(L"Cost"), &value), E_INVALIDARG);
    EXPECT_EQ(value, nullptr);
}

// The first application lives in its own block and is gone before the copy is opened, so
// everything checked afterwards has to come from the file and not from a document still in memory.
TEST(Application, SavedDocumentReopensUnchanged) {
    std::wstring path = WriteDocument("save-source", DocumentKind::Part);
    std::wstring copy = (Folder() / "save-copy.kvlprt").wstring();
    {
        kv::ComPtr<Application> application = NewApplication();
        kv::ComPtr<IModelDoc2> document = Open(application.Get(), path);
        VARIANT_BOOL done = -1;
        document->AddCustomProperty(Text(L"Short"), Text(L"Finish"), 30, Text(L"Painted"), &done);
        document->SetUserPreferenceIntegerValue(49, 4, &done);
        LONG errors = -1, warnings = -1;
        ASSERT_EQ(document->SaveAs(Text(copy), 0, 1, &errors, &warnings, &done), S_OK);
        EXPECT_EQ(errors, 0);
        BSTR title = nullptr;
        document->GetTitle(&title);
        // SaveAs moves the document to the new file: its title is now that of the copy.
        EXPECT_EQ(Take(title), L"save-copy.kvlprt");
    }
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IModelDoc2> reopened = Open(application.Get(), copy);
    ASSERT_TRUE(reopened);
    BSTR value = nullptr;
    ASSERT_EQ(reopened->GetCustomPropertyValue(Text(L"Short"), Text(L"Finish"), &value), S_OK);
    EXPECT_EQ(Take(value), L"Painted");
    LONG decimals = -1, count = -1;
    reopened->GetUserPreferenceIntegerValue(49, &decimals);
    EXPECT_EQ(decimals, 4);
    reopened->GetFeatureCount(&count);
    // The count covers top-level features. The sketch below the boss is not in it and is reached
    // through GetFirstSubFeature instead.
    EXPECT_EQ(count, 3);
    kv::ComPtr<IFeature> boss, sketch;
    kv::ComPtr<IPartDoc> part;
    reopened.As(&part);
    part->FeatureByName(Text(L"Boss-Extrude1"), boss.ReleaseAndGetAddressOf());
    boss->GetFirstSubFeature(sketch.ReleaseAndGetAddressOf());
    BSTR type = nullptr;
    sketch->GetTypeName(&type);
    EXPECT_EQ(Take(type), L"ProfileFeature");
    LONG errors = -1, warnings = -1;
    VARIANT_BOOL saved = -1;
    // The extension has to fit the document's kind, so a part is refused under a drawing's
    // extension.
    EXPECT_EQ(reopened->SaveAs(Text((Folder() / "wrong.kvldrw").wstring()), 0, 1, &errors, &warnings, &saved),
              E_INVALIDARG);
    // A name holding a NUL names no file: nothing is saved under the part before it.
    const std::wstring cut = (Folder() / "cut.kvlprt").wstring();
    // The length is given because the literal starts with a NUL: 5 covers the NUL and ".txt".
    // Without it the string would be empty and the name would be a valid one.
    EXPECT_EQ(reopened->SaveAs(Text(cut + std::wstring(L"\0.txt", 5)), 0, 1, &errors, &warnings, &saved),
              E_INVALIDARG);
    EXPECT_EQ(errors, open_error::kGeneric);
    EXPECT_FALSE(std::filesystem::exists(cut));
    // What this host does not know went through the document untouched.
    DocumentData written;
    // Reads the file directly, past the document object, because unknown data is not visible
    // through the document's interfaces used here.
    ASSERT_TRUE(ReadDocumentFile(copy, DocumentKind::Part, &written, nullptr));
    EXPECT_EQ(written.unknown, R"({"writtenBy":"a newer host"})");
    EXPECT_EQ(written.features[2].unknown, R"({"radius":0.002})");
}

// Reloading must replace the content and keep the object: the tool's document pointer, its
// interface pointers and its event connection stay valid, while features handed out before are cut
// off.
TEST(Application, ReloadFromFileTakesTheFileBackIntoTheSameDocument) {
    kv::ComPtr<Application> application = NewApplication();
    std::wstring path = WriteDocument("reload", DocumentKind::Part);
    kv::ComPtr<IModelDoc2> document = Open(application.Get(), path);
    ASSERT_TRUE(document);
    std::vector<std::string> seen;
    Sink* sink = new Sink(seen, "doc", DIID_DPartDocEvents);
    sink->Connect(document.Get());
    kv::ComPtr<IPartDoc> part;
    document.As(&part);
    kv::ComPtr<IFeature> oldFillet;
    part->FeatureByName(Text(L"Fillet1"), oldFillet.ReleaseAndGetAddressOf());
    ASSERT_TRUE(oldFillet);
    // The file's own value is read first, so that the edit can differ from it whatever it is and
    // the check after the reload has something to compare with.
    LONG fileDecimals = -1;
    document->GetUserPreferenceIntegerValue(49, &fileDecimals);
    VARIANT_BOOL opened = -1;
    document->GetSaveFlag(&opened);
    EXPECT_EQ(opened, 0) << "a document just read from its file holds no unsaved change";

    VARIANT_BOOL done = -1, shown = -1, modified = -1;
    // Edits one thing of each sort a reload has to undo: a property, a preference, the active
    // configuration and a feature's name. The second use comes after a reload has detached
    // `oldFillet`, so nothing later relies on the rename there.
    auto change = [&] {
        document->AddCustomProperty(Text(L""), Text(L"Finish"), property_type::kText, Text(L"Painted"),
                                    &done);
        document->SetUserPreferenceIntegerValue(49, fileDecimals + 3, &done);
        document->ShowConfiguration(Text(L"Short"), &shown);
        oldFillet->put_Name(Text(L"Rounded"));
    };
    // Reads the property back as a probe. When it does not exist the BSTR holds no text and Take
    // gives an empty string, which is how the test recognises that the edit is gone.
    auto finish = [&] {
        BSTR value = nullptr;
        document->GetCustomPropertyValue(Text(L""), Text(L"Finish"), &value);
        return Take(value);
    };
    auto activeName = [&] {
        kv::ComPtr<IConfiguration> active;
        document->GetActiveConfiguration(active.ReleaseAndGetAddressOf());
        BSTR name = nullptr;
        if (active)
            active->get_Name(&name);
        return Take(name);
    };
    change();
    ASSERT_EQ(finish(), L"Painted");
    ASSERT_EQ(activeName(), L"Short");

    // A file that does not read answers its open error and leaves the document as it is.
    LONG result = -1;
    seen.clear();
    // As with opening, the failure is in `result` and the call itself answers S_OK. The file has
    // to be read before anything is dropped: no event fires, and the edits and the modified flag
    // survive.
    ASSERT_EQ(document->ReloadFromFile(0, Text((Folder() / "no-such.kvlprt").wstring()), 1, &result), S_OK);
    EXPECT_EQ(result, open_error::kFileNotFound);
    ASSERT_EQ(document->ReloadFromFile(0, Text(path + std::wstring(L"\0zz", 3)), 1, &result), S_OK);
    EXPECT_EQ(result, open_error::kFileNotFound);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(finish(), L"Painted");
    EXPECT_EQ(activeName(), L"Short");
    document->GetSaveFlag(&modified);
    EXPECT_EQ(modified, 1);
    BSTR name = nullptr;
    ASSERT_EQ(oldFillet->get_Name(&name), S_OK);
    EXPECT_EQ(Take(name), L"Rounded");
    // The result pointer is required; without it the call is refused even though the path is good.
    EXPECT_EQ(document->ReloadFromFile(0, Text(path), 1, nullptr), E_POINTER);

    // Reloaded: the file's content comes back into the same object, regenerated, without a
    // destroy event; what was handed out for the old content is detached.
    ASSERT_EQ(document->ReloadFromFile(1, Text(path), 1, &result), S_OK);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"doc:1", "doc:3"}));
    EXPECT_EQ(finish(), L"");
    EXPECT_EQ(activeName(), L"Default");
    LONG decimals = -1, count = -1;
    document->GetUserPreferenceIntegerValue(49, &decimals);
    EXPECT_EQ(decimals, fileDecimals);
    document->GetFeatureCount(&count);
    EXPECT_EQ(count, 3);
    document->GetSaveFlag(&modified);
    EXPECT_EQ(modified, 0);
    VARIANT_BOOL readOnly = -1;
    document->IsOpenedReadOnly(&readOnly);
    EXPECT_EQ(readOnly, 1);
    // The ComPtr still keeps the old feature object alive, but it answers E_FAIL. The lookup
    // through `part` works because the document behind it is the same one, and it yields a new
    // object.
    EXPECT_EQ(oldFillet->get_Name(&name), E_FAIL);
    kv::ComPtr<IFeature> fillet;
    part->FeatureByName(Text(L"Fillet1"), fillet.ReleaseAndGetAddressOf());
    ASSERT_TRUE(fillet);
    EXPECT_NE(fillet.Get(), oldFillet.Get());
    kv::ComPtr<IModelDoc2> active;
    application->GetActiveDocument(active.ReleaseAndGetAddressOf());
    EXPECT_EQ(active.Get(), document.Get());

    // By name, with the document's own path when none is given.
    change();
    VARIANT answer;
    VariantInit(&answer);
    // The arguments are given in declared order, and the method's result, an output pointer in the
    // direct call, comes back in the VARIANT.
    ASSERT_EQ(kv::com::InvokeByName(document.Get(), L"ReloadFromFile", DISPATCH_METHOD, &answer, false, L"",
                                    LONG(1)),
              S_OK);
    EXPECT_EQ(answer.lVal, 0);
    EXPECT_EQ(finish(), L"");
    document->IsOpenedReadOnly(&readOnly);
    EXPECT_EQ(readOnly, 0);
    sink->point->Unadvise(sink->cookie);
    sink->Release();
}

// Follows the path of a late-bound caller, where names are resolved through IDispatch at run time
// and results arrive in a VARIANT.
TEST(Application, CallsByNameReachTheDocument) {
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IModelDoc2> document =
        Open(application.Get(), WriteDocument("late-bound", DocumentKind::Part));
    VARIANT result;
    VariantInit(&result);
    // The name is written in lower case on purpose: names are matched without regard to case.
    ASSERT_EQ(kv::com::InvokeByName(document.Get(), L"gettitle", DISPATCH_METHOD, &result), S_OK);
    EXPECT_EQ(std::wstring(result.bstrVal), L"late-bound.kvlprt");
    // The VARIANT owns what it received, a string here and an interface reference further down,
    // and VariantClear gives it up before the variable is used for the next call.
    VariantClear(&result);
    ASSERT_EQ(kv::com::InvokeByName(document.Get(), L"GetConfigurationCount", DISPATCH_METHOD, &result),
              S_OK);
    EXPECT_EQ(result.lVal, 2);
    VariantClear(&result);
    ASSERT_EQ(kv::com::InvokeByName(application.Get(), L"GetActiveDocument", DISPATCH_METHOD, &result), S_OK);
    EXPECT_EQ(static_cast<IUnknown*>(result.pdispVal), static_cast<IUnknown*>(document.Get()));
    VariantClear(&result);
    ASSERT_EQ(kv::com::InvokeByName(document.Get(), L"FeatureByName", DISPATCH_METHOD, &result, L"Fillet1"),
              S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    VARIANT name;
    VariantInit(&name);
    ASSERT_EQ(kv::com::InvokeByName(result.pdispVal, L"Name", DISPATCH_PROPERTYGET, &name), S_OK);
    EXPECT_EQ(std::wstring(name.bstrVal), L"Fillet1");
    // `result` still holds the feature that answered the name, so it is cleared last.
    VariantClear(&name);
    VariantClear(&result);
}

// Follows a view from its first events to its end: closing the document fires the view's own
// event, destroys its window and leaves the view object answering with failures.
TEST(Application, ViewsFireTheirEventsAndCloseWithTheDocument) {
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IModelDoc2> document = Open(application.Get(), WriteDocument("views", DocumentKind::Part));
    kv::ComPtr<IModelView> view;
    document->GetActiveView(view.ReleaseAndGetAddressOf());
    ASSERT_TRUE(view);
    HWND window = nullptr;
    ASSERT_EQ(view->GetWindowHandle(&window), S_OK);
    EXPECT_TRUE(IsWindow(window));
    std::vector<std::string> seen;
    Sink* sink = new Sink(seen, "view", DIID_DModelViewEvents);
    sink->Connect(view.Get());
    document->ShowNamedView(Text(L"*Top"), -1);
    // Read directly after ShowNamedView, because the next event overwrites the count.
    EXPECT_EQ(sink->lastArguments, 1u);
    view->put_Scale(2.0);
    // Sets the scale it already has and adds no event. The list therefore holds two entries of
    // event 2 for three calls, followed by 1 and 5 from the redraw.
    view->put_Scale(2.0);
    document->RedrawDocument();
    EXPECT_EQ(seen, (std::vector<std::string>{"view:2", "view:2", "view:1", "view:5"}));
    // A second window: the document says so with the new view, then that a view became active.
    Sink* documentSink = new Sink(seen, "doc", DIID_DPartDocEvents);
    documentSink->Connect(document.Get());
    // A plain pointer without a reference, taken out of the event. It is compared while `second`
    // holds the view and not used after that.
    IDispatch* announced = nullptr;
    documentSink->action = [&](Sink*, DISPID id, DISPPARAMS* params) {
        if (id == event::kViewCreated)
            announced = params->rgvarg[0].pdispVal;
    };
    seen.clear();
    kv::ComPtr<IModelView> second;
    document->CreateNewWindow(second.ReleaseAndGetAddressOf());
    EXPECT_EQ(seen, (std::vector<std::string>{"doc:14", "doc:4"}));
    EXPECT_EQ(static_cast<IUnknown*>(announced), static_cast<IUnknown*>(second.Get()));
    documentSink->Release();
    seen.clear();
    application->CloseDocument(Text(L"views"));
    // The document announces its end first, then the view. The second window's view has no sink,
    // so a single 3 appears.
    EXPECT_EQ(seen, (std::vector<std::string>{"doc:2", "view:3"}));
    double scale = -1;
    EXPECT_EQ(view->get_Scale(&scale), E_FAIL);
    EXPECT_FALSE(IsWindow(window));
    sink->Release();
}

} // namespace

// Copies by the BSTR's stored length, so embedded NULs survive, and does not free the text: the
// caller still has to call SysFreeString.
std::wstring Owned(BSTR text) {
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

// Cancelling is an ordinary outcome: the call answers S_OK with nothing in the path or
// configuration. Without a script no one answers the dialog, which counts as a cancel.
TEST(Application, FileOpenDialogAnswersThePickedPathAndConfigurationAndCancelsByDefault) {
    kv::ComPtr<Application> application = NewApplication();
    const std::wstring file = WriteDocument("picked-part", DocumentKind::Part);
    LONG options = 1;
    BSTR path = nullptr;
    BSTR configuration = nullptr;
    ASSERT_EQ(application->GetOpenFileName(Text(L"Parts (*.kvlprt)|*.kvlprt|"), Text(L""), &options,
                                           &configuration, &path),
              S_OK);
    EXPECT_EQ(Owned(path), L""); // nobody answered: cancelled
    EXPECT_EQ(Owned(configuration), L"");
    // The next call writes new strings into the same two variables, so the old ones have to be
    // freed first.
    SysFreeString(path);
    SysFreeString(configuration);

    // The answers are used up in the order written, one per dialog: the first call gets the path
    // and "Light", the second the path alone. "Light" is not a configuration of the file, so the
    // host passes on what the dialog reports without checking it.
    kv::ui::ScopedScript script;
    script.file().path(file).select(0, L"Light");
    script.file().path(file);
    ASSERT_EQ(application->GetOpenFileName(Text(L"*.kvlprt"), Text(L""), &options, &configuration, &path),
              S_OK);
    EXPECT_EQ(Owned(path), file);
    EXPECT_EQ(Owned(configuration), L"Light");
    EXPECT_EQ(options, 1);
    SysFreeString(path);
    SysFreeString(configuration);
    ASSERT_EQ(application->GetOpenFileName(Text(L"*.kvlprt"), Text(L""), &options, &configuration, &path),
              S_OK);
    EXPECT_EQ(Owned(configuration), L""); // the file's own active configuration
    SysFreeString(path);
    SysFreeString(configuration);
}

TEST(Application, MessagesToTheUserGoThroughTheMessageBoxAndBalloonsAreRecorded) {
    CallLog& log = CallLog::Instance();
    log.Clear();
    log.SetEnabled(true);
    kv::ComPtr<Application> application = NewApplication();
    LONG answer = -1;
    // Nobody answers: the first button.
    ASSERT_EQ(application->SendMessageToUser(Text(L"Nothing to paint."), 2, 2, &answer), S_OK);
    EXPECT_EQ(answer, IDOK);
    {
        kv::ui::ScopedScript script;
        // The pattern matches the beginning of the message, so the rest of the text may change
        // without breaking the script.
        script.msgbox().text(L"Overwrite*").answer(IDNO);
        ASSERT_EQ(application->SendMessageToUser(Text(L"Overwrite the drawing?"), 3, 4, &answer), S_OK);
        EXPECT_EQ(answer, IDNO);
        // The requests are kept in order of appearance, so the last one is the message just
        // answered and shows the flags that reached the message box.
        const std::vector<kv::ui::Request> asked = kv::ui::Requests();
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().type, UINT(MB_ICONQUESTION | MB_YESNO));
    }
    HWND main = nullptr;
    ASSERT_EQ(application->GetMainWindowHandle(&main), S_OK);
    EXPECT_TRUE(IsWindow(main));
    ASSERT_EQ(application->ShowBubbleTooltip(20, 300, 6, Text(L"Volume"), Text(L"No difference"), 2,
                                             Text(L""), Text(L""), 0, 0, Text(L""), Text(L"")),
              S_OK);
    ASSERT_EQ(application->HideBubbleTooltip(), S_OK);
    for (const char* method : {"SendMessageToUser", "ShowBubbleTooltip", "HideBubbleTooltip"})
        EXPECT_FALSE(log.Find(method).empty()) << method;
    log.SetEnabled(false);
}

namespace {

/// The texts of the notes in the document's note walk, through the first owner of kind 6.
std::vector<std::wstring> NoteTexts(IModelDoc2* document) {
    // Gives an empty list when the document has no annotation owner, which is the normal state
    // before the first note is inserted.
    std::vector<std::wstring> texts;
    kv::ComPtr<IDispatch> object;
    if (document->GetFirstAnnotationOwner(object.GetAddressOf()) != S_OK || !object)
        return texts;
    kv::ComPtr<IAnnotationOwner> owner;
    object.As(&owner);
    LONG kind = 0;
    owner->GetKind(&kind);
    EXPECT_EQ(kind, 6);
    kv::ComPtr<INote> note;
    owner->GetFirstNote(note.GetAddressOf());
    while (note) {
        BSTR text = nullptr;
        note->GetText(&text);
        texts.push_back(Take(text));
        // The next note is fetched into its own pointer before `note` is replaced, because the
        // step forward is asked of the current note. The walk ends when GetNext leaves it null.
        kv::ComPtr<INote> next;
        note->GetNext(next.GetAddressOf());
        note = next;
    }
    return texts;
}

} // namespace

// The notes sit in a cabinet that appears with the first note; before that the owner query answers
// S_FALSE and null, not an error.
TEST(Application, NotesAreWalkedSelectedByNameDeletedAndSavedInTheCabinet) {
    std::wstring copy = (Folder() / "notes-copy.kvlprt").wstring();
    {
        kv::ComPtr<Application> application = NewApplication();
        kv::ComPtr<IModelDoc2> document = Open(application.Get(), WriteDocument("notes", DocumentKind::Part));
        kv::ComPtr<IDispatch> none;
        EXPECT_EQ(document->GetFirstAnnotationOwner(none.GetAddressOf()), S_FALSE);
        EXPECT_FALSE(none);
        kv::ComPtr<INote> first, second, third;
        ASSERT_EQ(document->InsertNote(Text(L"Face <1>"), 0, 0, 0, 0, 0, 0, 0, 1, first.GetAddressOf()),
                  S_OK);
        ASSERT_EQ(document->InsertNote(Text(L"Edge <2>"), 0, 0, 0, 0, 0, 0, 0, 1, second.GetAddressOf()),
                  S_OK);
        ASSERT_EQ(document->InsertNote(Text(L"Loop <3>"), 0, 0, 0, 0, 0, 0, 0, 1, third.GetAddressOf()),
                  S_OK);
        kv::ComPtr<INote> empty;
        // A note without text is refused and leaves no trace: the walk below still shows three
        // notes, and the numbering does not skip.
        EXPECT_EQ(document->InsertNote(Text(L""), 0, 0, 0, 0, 0, 0, 0, 1, empty.GetAddressOf()), E_FAIL);
        EXPECT_EQ(NoteTexts(document.Get()),
                  (std::vector<std::wstring>{L"Face <1>", L"Edge <2>", L"Loop <3>"}));
        BSTR name = nullptr;
        second->get_Name(&name);
        EXPECT_EQ(Take(name), L"Note2");
        kv::ComPtr<IAnnotation> annotation;
        second->GetAnnotation(annotation.GetAddressOf());
        LONG type = 0;
        annotation->GetType(&type);
        EXPECT_EQ(type, 6);
        kv::ComPtr<IDispatch> specific;
        annotation->GetSpecificAnnotation(specific.GetAddressOf());
        // From the note to its annotation and back must lead to the same object, as with the
        // identity rules for features.
        EXPECT_EQ(specific.Get(), static_cast<IDispatch*>(second.Get()));

        // Notes are selected as "NoteN@<cabinet>" and deleted with the selection.
        VARIANT_BOOL selected = 0;
        document->SelectByName(Text(L"Note2@Annotations"), Text(L"NOTE"), 0, 0, 0, 0, &selected);
        EXPECT_EQ(selected, 1);
        // Wrong number here, wrong cabinet in the next call: both are refused. They ask to add to
        // the selection, so Note2 stays selected and is the one DeleteSelection removes.
        document->SelectByName(Text(L"Note9@Annotations"), Text(L"NOTE"), 0, 0, 0, 1, &selected);
        EXPECT_EQ(selected, 0);
        document->SelectByName(Text(L"Note2@Elsewhere"), Text(L"NOTE"), 0, 0, 0, 1, &selected);
        EXPECT_EQ(selected, 0);
        VARIANT_BOOL done = 0;
        ASSERT_EQ(document->DeleteSelection(0, &done), S_OK);
        EXPECT_EQ(done, 1);
        // `second` still holds the deleted note, which now answers E_FAIL.
        EXPECT_EQ(second->GetText(&name), E_FAIL);
        EXPECT_EQ(NoteTexts(document.Get()), (std::vector<std::wstring>{L"Face <1>", L"Loop <3>"}));
        kv::ComPtr<INote> fourth;
        document->InsertNote(Text(L"Feature"), 0, 0, 0, 0, 0, 0, 0, 1, fourth.GetAddressOf());
        fourth->get_Name(&name);
        // Numbers are not given out again: with Note2 deleted two notes remain, yet the new one
        // becomes Note4.
        EXPECT_EQ(Take(name), L"Note4");

        LONG errors = -1, warnings = -1;
        ASSERT_EQ(document->SaveAs(Text(copy), 0, 1, &errors, &warnings, &done), S_OK);
    }
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IModelDoc2> reopened = Open(application.Get(), copy);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(NoteTexts(reopened.Get()), (std::vector<std::wstring>{L"Face <1>", L"Loop <3>", L"Feature"}));
    DocumentData written;
    ASSERT_TRUE(ReadDocumentFile(copy, DocumentKind::Part, &written, nullptr));
    // In the file the cabinet is an ordinary feature, appended after the three the document
    // started with, and it carries the notes itself.
    ASSERT_EQ(written.features.back().typeName, L"DetailCabinet");
    EXPECT_EQ(written.features.back().notes.size(), 3u);
}

namespace {

// Holds the outputs of GetLightProperties, so that a test can read a light in one call and look at
// the values it cares about.
struct LightValues {
    double ambient = 0, diffuse = 0, specular = 0;
    LONG colour = 0;
    SHORT enabled = 0, fixed = 0;
    double x = 0, y = 0, z = 0;
};

// Passes on the call's own verdict: 0 for an unknown name, and also for the ambient light, which
// is read through GetAmbientLight instead.
VARIANT_BOOL ReadLight(IModelDoc2* document, const wchar_t* name, LightValues& v) {
    VARIANT_BOOL ok = 0;
    document->GetLightProperties(Text(name), &v.ambient, &v.diffuse, &v.specular, &v.colour, &v.enabled,
                                 &v.fixed, &v.x, &v.y, &v.z, &ok);
    return ok;
}

/// The brightest red, green or blue of the active view's picture after a redraw.
int BrightestChannel(IModelDoc2* document) {
    // The redraw comes first so that the picture shows the lights as they are now and not as they
    // were at the last paint.
    document->RedrawDocument();
    kv::ComPtr<IModelView> view;
    document->GetFirstModelView(view.GetAddressOf());
    // The picture is not part of the interface, so the view is cast to the host's own class. If
    // there is no view or no picture the answer is 0.
    auto* model = dynamic_cast<ModelView*>(view.Get());
    const kv::gl::Context* picture = model ? model->Picture() : nullptr;
    int brightest = 0;
    if (picture)
        for (int y = 0; y < picture->Height(); y += 3)
            for (int x = 0; x < picture->Width(); x += 3) {
                // Every third pixel in both directions is enough for a maximum. The corner pixel
                // serves as the background colour, so the model must not reach that corner. The
                // top byte is masked out of the comparison.
                const std::uint32_t pixel = picture->Pixel(x, y);
                // The background is not lit.
                if ((pixel & 0xFFFFFF) == (picture->Pixel(0, 0) & 0xFFFFFF))
                    continue;
                // Takes the three low bytes one at a time. For 0x204080 they are 128, 64 and 32,
                // so this pixel raises the maximum to at least 128.
                for (int shift : {0, 8, 16})
                    brightest = std::max(brightest, int((pixel >> shift) & 0xFF));
            }
    return brightest;
}

} // namespace

TEST(Application, DocumentsKeepTheirLightsInTheEnvironmentFolder) {
    const std::wstring path = (Folder() / "lights.kvlprt").wstring();
    ASSERT_TRUE(WriteDocumentFile(path, HousingExample(), nullptr));
    const std::wstring copy = (Folder() / "lights-copy.kvlprt").wstring();
    {
        kv::ComPtr<Application> application = NewApplication();
        kv::ComPtr<IModelDoc2> document = Open(application.Get(), path);
        // A file written without lights gets the default folder with the first light call:
        // ambient, then two directional lights.
        LONG count = 0;
        document->GetLightCount(&count);
        ASSERT_EQ(count, 3);
        std::vector<std::wstring> names;
        for (LONG i = 0; i < count; ++i) {
            BSTR name = nullptr;
            document->GetLightName(i, &name);
            names.push_back(Take(name));
        }
        EXPECT_EQ(names, (std::vector<std::wstring>{L"Ambient", L"Directional1", L"Directional2"}));
        BSTR none = nullptr;
        // Light indexes run from 0 to count - 1, so 3 is the first one out of range.
        EXPECT_EQ(document->GetLightName(3, &none), E_INVALIDARG);

        LightValues v;
        ASSERT_EQ(ReadLight(document.Get(), L"Directional1", v), 1);
        EXPECT_DOUBLE_EQ(v.diffuse, 0.8);
        EXPECT_EQ(ReadLight(document.Get(), L"Ambient", v), 0);
        EXPECT_EQ(ReadLight(document.Get(), L"Nowhere", v), 0);
        // The brightness under the default lights, taken before any change, is the yardstick for
        // the dimmed picture below.
        const int lit = BrightestChannel(document.Get());

        // Dimmed lights darken the picture; the values are written back as given.
        VARIANT_BOOL ok = 0;
        document->SetLightProperties(Text(L"Directional1"), 0, 0.002, 0.3, 0x00FF00, 1, 0, 0.28799, -0.71807,
                                     -0.298223, &ok);
        EXPECT_EQ(ok, 1);
        double intensity = 0, second = 0, third = 0;
        LONG colour = 0;
        SHORT first = 0, last = 0;
        // All six values are read first and handed back with a new intensity, so that the call
        // below changes that one alone.
        ASSERT_EQ(document->GetAmbientLight(&intensity, &second, &third, &colour, &first, &last), S_OK);
        EXPECT_DOUBLE_EQ(intensity, 0.45);
        document->SetAmbientLight(0.003, second, third, colour, first, last, &ok);
        EXPECT_EQ(ok, 1);
        // The division is in whole numbers: with `lit` at 200, for example, the dimmed picture
        // must stay below 20.
        EXPECT_LT(BrightestChannel(document.Get()), lit / 10);

        // Lights are switched off and on through the selection.
        VARIANT_BOOL selected = 0, done = 0, hidden = 0;
        document->SelectByID(Text(L"Directional2"), Text(L"LIGHTS"), 0, 0, 0, 0, 0, nullptr, 0, &selected);
        EXPECT_EQ(selected, 1);
        document->HideSelectedLight(&done);
        EXPECT_EQ(done, 1);
        document->IsLightHidden(Text(L"Directional2"), &hidden);
        EXPECT_EQ(hidden, 1);
        // With the type LIGHTS a name is looked up among the lights, and this one is not there.
        document->SelectByID(Text(L"Fillet1"), Text(L"LIGHTS"), 0, 0, 0, 0, 0, nullptr, 0, &selected);
        EXPECT_EQ(selected, 0);
        document->ClearSelection();
        // With nothing selected there is nothing to switch on and the call answers 0. Directional2
        // stays hidden, and that state goes into the file saved next.
        document->ShowSelectedLight(&done);
        EXPECT_EQ(done, 0);

        LONG errors = 0, warnings = 0;
        VARIANT_BOOL saved = 0;
        ASSERT_EQ(document->SaveAs(Text(copy), 0, 1, &errors, &warnings, &saved), S_OK);
    }
    // The file keeps them.
    kv::ComPtr<Application> application = NewApplication();
    // A new application reads the copy, so the dimmed values and the hidden light have to come
    // from the file.
    kv::ComPtr<IModelDoc2> document = Open(application.Get(), copy);
    LightValues v;
    ASSERT_EQ(ReadLight(document.Get(), L"Directional1", v), 1);
    EXPECT_DOUBLE_EQ(v.diffuse, 0.002);
    EXPECT_EQ(v.colour, 0x00FF00);
    EXPECT_DOUBLE_EQ(v.y, -0.71807);
    VARIANT_BOOL hidden = 0;
    document->IsLightHidden(Text(L"Directional2"), &hidden);
    EXPECT_EQ(hidden, 1);
    // Drawings keep no lights.
    kv::ComPtr<IModelDoc2> drawing =
        Open(application.Get(), WriteDocument("lights-drawing", DocumentKind::Drawing));
    LONG count = -1;
    drawing->GetLightCount(&count);
    EXPECT_EQ(count, 0);
}

// The placement is changed and then restored, so the window ends in the state in which it was
// found.
TEST(Application, TheMainWindowPlacementIsReadAndSetBack) {
    kv::ComPtr<Application> application = NewApplication();
    kv::ComPtr<IFrame> frame;
    ASSERT_EQ(application->GetFrame(frame.GetAddressOf()), S_OK);
    LONG state = -1, left = 0, top = 0, right = 0, bottom = 0;
    ASSERT_EQ(frame->GetPlacement(&state, &left, &top, &right, &bottom), S_OK);
    // An empty rectangle means that there is no window to place, and the test is skipped instead
    // of failing.
    if (right <= left)
        GTEST_SKIP() << "no main window in this host";
    EXPECT_EQ(frame->SetPlacement(3, left, top, right, bottom), S_OK);
    LONG now = 0;
    // Reads the rectangle again as well as the state, so the restoring call passes the values
    // reported while state 3 was in force.
    frame->GetPlacement(&now, &left, &top, &right, &bottom);
    EXPECT_EQ(now, 3);
    EXPECT_EQ(frame->SetPlacement(state, left, top, right, bottom), S_OK);
    frame->GetPlacement(&now, &left, &top, &right, &bottom);
    EXPECT_EQ(now, state);
    // A state outside the known ones is refused with E_INVALIDARG.
    EXPECT_EQ(frame->SetPlacement(7, left, top, right, bottom), E_INVALIDARG);
}

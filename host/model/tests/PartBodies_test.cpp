// A part's bodies: saved and reopened with the part, listed by kind, selected through their
// entities into the document's selection; STEP files open as parts, bad ones change nothing.
#include "host/api/HostEvents.h"
#include "host/api/IDocExtension.h"
#include "host/api/IDocOptions.h"
#include "host/api/IEdge.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IMassProperty.h"
#include "host/api/IMathUtility.h"
#include "host/api/IMeasure.h"
#include "host/api/IModeler.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/api/ISketch.h"
#include "host/api/ISurface.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"
#include "host/model/DocumentObject.h"
#include "host/model/VariantArrays.h"
#include "host/model/tests/TestEventSink.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispArgs.h"
#include "platform/com/SafeArray.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;

// The tests share this folder, so each uses file names of its own. Creating a folder that exists
// already is no error, which lets any test come first.
fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "part-bodies";
    fs::create_directories(folder);
    return folder;
}

/// An owned BSTR for arguments.
using kv::testing::Text;

/// Counts the document events it receives, by dispatch id.
class EventCounter final : public kv::host::testing::TestEventSink {
public:
    EventCounter() : TestEventSink(DIID_DPartDocEvents) {}
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        // Keeps the ids in order of arrival, whatever the event; Count picks out one of them
        // afterwards.
        ids.push_back(id);
        return S_OK;
    }
    /// Advises on `source`; the connection keeps its own reference.
    void Connect(IUnknown* source) {
        // The ASSERT macros return from this function only, so a failed connection is recorded
        // while the test itself carries on. The creator still owes its own Release at the end.
        kv::ComPtr<IConnectionPointContainer> container;
        ASSERT_EQ(source->QueryInterface(IID_IConnectionPointContainer,
                                         reinterpret_cast<void**>(container.ReleaseAndGetAddressOf())),
                  S_OK);
        kv::ComPtr<IConnectionPoint> point;
        ASSERT_EQ(container->FindConnectionPoint(DIID_DPartDocEvents, point.ReleaseAndGetAddressOf()), S_OK);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(this, &cookie), S_OK);
    }
    long Count(DISPID id) const { return std::count(ids.begin(), ids.end(), id); }

    std::vector<DISPID> ids;

private:
};

GeometryShapePtr ModelerShape(bool sheet) {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<IBody2> body;
    if (sheet) {
        // A rectangle of 50 × 40 mm in the plane z = 0. The block below has its base at z = 0.03,
        // so in a part that holds both they do not touch.
        const double centre[] = {0, 0, 0}, normal[] = {0, 0, 1};
        modeler->CreatePlanarSheet(centre, normal, 0.05, 0.04, kPlanarSheetRectangle,
                                   body.ReleaseAndGetAddressOf());
    } else {
        const double block[] = {0, 0, 0.03, 0, 0, 1, 0.01, 0.02, 0.03};
        modeler->CreateBlockBody(block, body.ReleaseAndGetAddressOf());
    }
    return body ? ShapeOfBody(body.Get()) : nullptr;
}

/// A part file holding a block "Block" and a planar sheet "Sheet".
std::wstring WritePart(const std::string& name) {
    DocumentData data;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    // The order counts: the tests take the block as the first body and the sheet as the last, and
    // compare the lists of names in this order.
    data.bodies = {{L"Block", ModelerShape(false)}, {L"Sheet", ModelerShape(true)}};
    fs::path path = Folder() / (name + ".kvlprt");
    EXPECT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
    return path.wstring();
}

kv::ComPtr<IModelDoc2> Open(Application* application, const std::wstring& path, LONG* errors) {
    LONG warnings = -1;
    kv::ComPtr<IModelDoc2> document;
    // S_OK is expected even when nothing opens. A failure shows as a null document and in
    // `errors`, so callers check the pointer before they use it. kNone leaves the document type to
    // the file.
    EXPECT_EQ(application->OpenDocument(Text(path), doc_type::kNone, open_option::kSilent, Text(L""), errors,
                                        &warnings, document.ReleaseAndGetAddressOf()),
              S_OK);
    return document;
}

/// The names of the bodies GetBodies answers for `kind`.
std::vector<std::wstring> BodyNames(IModelDoc2* document, LONG kind) {
    // The cast serves as the check that the document is a part; for anything else the list is
    // empty.
    auto* part = dynamic_cast<DocumentObject<IPartDoc>*>(document);
    std::vector<std::wstring> names;
    if (!part)
        return names;
    VARIANT bodies;
    VariantInit(&bodies);
    EXPECT_EQ(part->GetBodies(kind, 0, &bodies), S_OK);
    // A part without bodies of the kind leaves a variant that is no array, and the answer is then
    // an empty list.
    if (V_VT(&bodies) == (VT_ARRAY | VT_DISPATCH)) {
        LONG low = 0, high = -1;
        SafeArrayGetLBound(V_ARRAY(&bodies), 1, &low);
        SafeArrayGetUBound(V_ARRAY(&bodies), 1, &high);
        for (LONG i = low; i <= high; ++i) {
            IDispatch* element = nullptr;
            // SafeArrayGetElement adds a reference for the caller, which is dropped as soon as the
            // body interface has been fetched. The bounds are inclusive, hence the loop up to and
            // including `high`.
            SafeArrayGetElement(V_ARRAY(&bodies), &i, &element);
            kv::ComPtr<IBody2> body;
            element->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.ReleaseAndGetAddressOf()));
            element->Release();
            BSTR name = nullptr;
            body->get_Name(&name);
            names.push_back(name ? name : L"");
            SysFreeString(name);
        }
    }
    VariantClear(&bodies);
    return names;
}

using Names = std::vector<std::wstring>;

TEST(PartBodies, ListedByKindAndKeptThroughSaveAndReopen) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG errors = -1;
    kv::ComPtr<IModelDoc2> part = Open(application.Get(), WritePart("two-bodies"), &errors);
    ASSERT_TRUE(part) << kv::ToUtf8(application->LastOpenError());
    EXPECT_EQ(BodyNames(part.Get(), kBodyAnyType), (Names{L"Block", L"Sheet"}));
    EXPECT_EQ(BodyNames(part.Get(), kBodySolid), Names{L"Block"});
    EXPECT_EQ(BodyNames(part.Get(), kBodySheet), Names{L"Sheet"});
    VARIANT untouched;
    VariantInit(&untouched);
    // A kind GetBodies does not accept is an error, and the out variant must then be left as it
    // was.
    EXPECT_EQ(dynamic_cast<DocumentObject<IPartDoc>*>(part.Get())->GetBodies(kBodyWire, 0, &untouched),
              E_INVALIDARG);
    EXPECT_EQ(V_VT(&untouched), VT_EMPTY);
    VARIANT byName;
    VariantInit(&byName);
    ASSERT_EQ(kv::com::InvokeByName(part.Get(), L"getbodies", DISPATCH_METHOD, &byName, LONG(0), false),
              S_OK);
    ASSERT_EQ(V_VT(&byName), VT_ARRAY | VT_DISPATCH);
    LONG upper = -1;
    SafeArrayGetUBound(V_ARRAY(&byName), 1, &upper);
    // An upper bound of 0 in a zero-based array is one element: kind 0 answers the block without
    // the sheet, through a name written in lower case.
    EXPECT_EQ(upper, 0);
    VariantClear(&byName);

    fs::path copy = Folder() / "copy.kvlprt";
    LONG warnings = -1;
    VARIANT_BOOL saved = 0;
    ASSERT_EQ(part->SaveAs(Text(copy.wstring()), 0, 0, &errors, &warnings, &saved), S_OK);
    ASSERT_TRUE(saved);
    // After SaveAs the document goes by its new path, so that is the one to close. The test's own
    // pointer is dropped as well before the file is opened again.
    ASSERT_EQ(application->CloseDocument(Text(copy.wstring())), S_OK);
    part = nullptr;
    kv::ComPtr<IModelDoc2> reopened = Open(application.Get(), copy.wstring(), &errors);
    ASSERT_TRUE(reopened) << kv::ToUtf8(application->LastOpenError());
    EXPECT_EQ(BodyNames(reopened.Get(), kBodyAnyType), (Names{L"Block", L"Sheet"}));
    IBody2* block = dynamic_cast<Document*>(reopened.Get())->Bodies().front();
    double mass[12] = {};
    LONG faces = 0;
    block->IGetMassProperties(1.0, mass);
    block->GetFaceCount(&faces);
    EXPECT_EQ(faces, 6);
    // Entry 3 is the volume: 0.01 × 0.02 × 0.03 = 6e-6 cubic metres. Together with the six faces
    // it shows that the shape itself came through the file, and not just the name.
    EXPECT_NEAR(mass[3], 0.01 * 0.02 * 0.03, 1e-12);
}

/// The text of attribute `id` on `entity`; "<none>" when it has none.
std::wstring AttributeText(IEntity* entity, LONG id) {
    BSTR text = nullptr;
    if (entity->GetAttributeText(id, &text) != S_OK)
        return L"<none>";
    std::wstring value = text ? text : L"";
    SysFreeString(text);
    return value;
}

// Reaches the attribute calls from a body as well as from a face. The pointer is null when the
// object has no entity interface.
kv::ComPtr<IEntity> EntityOf(IUnknown* object) {
    kv::ComPtr<IEntity> entity;
    object->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.ReleaseAndGetAddressOf()));
    return entity;
}

TEST(PartBodies, EntityAttributesTravelWithCopiesAndThroughSaveAndReopen) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG errors = -1, warnings = -1;
    kv::ComPtr<IModelDoc2> part = Open(application.Get(), WritePart("attributes"), &errors);
    ASSERT_TRUE(part) << kv::ToUtf8(application->LastOpenError());
    IBody2* block = dynamic_cast<Document*>(part.Get())->Bodies().front();
    kv::ComPtr<IFace2> face;
    block->IGetFirstFace(face.ReleaseAndGetAddressOf());
    kv::ComPtr<IFace2> second;
    // The second face is used so that its stored index is 1; with the first, an index lost on the
    // way would read as 0 and go unnoticed.
    face->IGetNextFace(second.ReleaseAndGetAddressOf());
    kv::ComPtr<IEntity> entity = EntityOf(second.Get());
    // Attribute names are defined once a process: each run of the test takes names of its own.
    static int run = 0;
    const std::wstring suffix = std::to_wstring(++run);
    const std::wstring kept = L"PartBodies_Kept" + suffix;
    const std::wstring newOnOpen = L"PartBodies_NewOnOpen" + suffix;
    LONG id = 0;
    ASSERT_EQ(entity->DefineAttribute(Text(kept), &id), S_OK);
    ASSERT_NE(id, 0);
    // The text contains comment marks and the word attributes, so it has to be stored and read as
    // plain text to come back whole.
    ASSERT_EQ(entity->SetAttributeText(id, Text(L"second face/*attributes*/")), S_OK);
    // One attribute id serves faces and bodies alike; each entity holds its own text for it.
    ASSERT_EQ(EntityOf(block)->SetAttributeText(id, Text(L"the block")), S_OK);

    kv::ComPtr<IBody2> copy;
    ASSERT_EQ(block->ICopy(copy.ReleaseAndGetAddressOf()), S_OK);
    kv::ComPtr<IFace2> copyFace, copySecond;
    copy->IGetFirstFace(copyFace.ReleaseAndGetAddressOf());
    copyFace->IGetNextFace(copySecond.ReleaseAndGetAddressOf());
    EXPECT_EQ(AttributeText(EntityOf(copySecond.Get()).Get(), id), L"second face/*attributes*/");
    // The copy must put the text on the matching face and not spread it to the others.
    EXPECT_EQ(AttributeText(EntityOf(copyFace.Get()).Get(), id), L"<none>");

    fs::path saved = Folder() / "attributes-saved.kvlprt";
    VARIANT_BOOL done = 0;
    ASSERT_EQ(part->SaveAs(Text(saved.wstring()), 0, 0, &errors, &warnings, &done), S_OK);
    ASSERT_TRUE(done);
    DocumentData data;
    ASSERT_TRUE(ReadDocumentFile(saved.wstring(), DocumentKind::Part, &data, nullptr));
    ASSERT_EQ(data.bodies.size(), 2u);
    // The file stores the attribute's name and not its id, which is given out anew in each
    // process. Kind 76 with index 0 is the body itself, kind 2 with index 1 its second face.
    EXPECT_EQ(data.bodies[0].attributes,
              (std::vector<EntityAttributeText>{{76, 0, kept, L"the block"},
                                                {2, 1, kept, L"second face/*attributes*/"}}));
    EXPECT_TRUE(data.bodies[1].attributes.empty());
    ASSERT_EQ(application->CloseDocument(Text(saved.wstring())), S_OK);
    part = nullptr;

    // Opening defines the stored names again: a name no one defined in this process gets an id.
    data.bodies[0].attributes.push_back({2, 0, newOnOpen, L"first face"});
    // The block has six faces, so index 99 fits none. The part must open regardless, with this one
    // text left out.
    data.bodies[0].attributes.push_back({2, 99, newOnOpen, L"no such face"});
    fs::path edited = Folder() / "attributes-edited.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(edited.wstring(), data, nullptr));
    kv::ComPtr<IModelDoc2> reopened = Open(application.Get(), edited.wstring(), &errors);
    ASSERT_TRUE(reopened) << kv::ToUtf8(application->LastOpenError());
    block = dynamic_cast<Document*>(reopened.Get())->Bodies().front();
    kv::ComPtr<IFace2> first;
    block->IGetFirstFace(first.ReleaseAndGetAddressOf());
    first->IGetNextFace(second.ReleaseAndGetAddressOf());
    EXPECT_EQ(AttributeText(EntityOf(second.Get()).Get(), id), L"second face/*attributes*/");
    EXPECT_EQ(AttributeText(EntityOf(block).Get(), id), L"the block");
    // The test never defined this name itself; the id comes from opening the file.
    LONG added = AttributeIdOfName(newOnOpen);
    EXPECT_EQ(AttributeText(EntityOf(first.Get()).Get(), added), L"first face");
    LONG again = -1;
    // Defining a name that is already taken answers id 0, which confirms that the opening had
    // defined it.
    EntityOf(first.Get())->DefineAttribute(Text(newOnOpen), &again);
    EXPECT_EQ(again, 0);
}

/// A "BaseBody" feature of the part made from a 10 mm block centred at x (null when none is made).
kv::ComPtr<IFeature> BlockFeature(IPartDoc* part, double x) {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    // A cube of 10 mm standing on z = 0.01, with x moving it sideways. The body is temporary and
    // belongs to no part until a feature is made from it.
    const double block[] = {x, 0, 0.01, 0, 0, 1, 0.01, 0.01, 0.01};
    kv::ComPtr<IBody2> temporary;
    modeler->CreateBlockBody(block, temporary.ReleaseAndGetAddressOf());
    kv::ComPtr<IFeature> feature;
    if (part->CreateFeatureFromBody(temporary.Get(), -1, 2, feature.ReleaseAndGetAddressOf()) != S_OK)
        return {};
    return feature;
}

TEST(PartBodies, ABodyBecomesAFeatureThatBuildsAndKeepsTheOtherBodies) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG errors = -1;
    kv::ComPtr<IModelDoc2> part = Open(application.Get(), WritePart("feature-from-body"), &errors);
    ASSERT_TRUE(part) << kv::ToUtf8(application->LastOpenError());
    kv::ComPtr<IPartDoc> partDoc;
    part->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.ReleaseAndGetAddressOf()));
    // At x = 0.1 the cube spans 95 to 105 mm, clear of the block and the sheet, so the part ends
    // up with three bodies.
    kv::ComPtr<IFeature> feature = BlockFeature(partDoc.Get(), 0.1);
    ASSERT_TRUE(feature);
    LONG state = -1;
    feature->GetCreateState(&state);
    EXPECT_EQ(state, 1);
    BSTR type = nullptr;
    feature->GetTypeName(&type);
    EXPECT_STREQ(type, L"BaseBody");
    SysFreeString(type);
    EXPECT_EQ(BodyNames(part.Get(), kBodyAnyType).size(), 3u);
    EXPECT_EQ(BodyNames(part.Get(), kBodySheet).size(), 1u);
    // The follow-up call changes nothing.
    EXPECT_EQ(partDoc->FinishFeatureFromBody(), S_OK);
    EXPECT_EQ(BodyNames(part.Get(), kBodyAnyType).size(), 3u);
    kv::ComPtr<IFeature> none;
    // A null body is refused before anything is built, and the out pointer comes back null.
    EXPECT_EQ(partDoc->CreateFeatureFromBody(nullptr, -1, 2, none.ReleaseAndGetAddressOf()), E_INVALIDARG);
    EXPECT_FALSE(none);
}

TEST(PartBodies, EachBodyFeatureStoresItsOwnBodyAndTheBodiesAddUp) {
    const int added = 6;
    // A new part, and a file whose two bodies no feature builds: the first feature then keeps
    // them, every later one stores only its own body.
    const struct {
        bool fromFile;
        size_t bodiesBefore, stored;
    } cases[] = {{false, 0, added}, {true, 2, added + 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromFile);
        kv::ComPtr<Application> application;
        application.Attach(new Application);
        LONG errors = -1;
        kv::ComPtr<IModelDoc2> part;
        if (c.fromFile)
            part = Open(application.Get(), WritePart("features-from-bodies"), &errors);
        else
            application->NewPart(part.ReleaseAndGetAddressOf());
        ASSERT_TRUE(part);
        kv::ComPtr<IPartDoc> partDoc;
        part->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.ReleaseAndGetAddressOf()));
        // The cubes are centred 100 mm apart and are 10 mm wide, so none touches another and each
        // adds exactly one body.
        for (int i = 0; i < added; ++i)
            ASSERT_TRUE(BlockFeature(partDoc.Get(), 0.1 * (i + 1)));
        const std::vector<std::wstring> names = BodyNames(part.Get(), kBodyAnyType);
        EXPECT_EQ(names.size(), c.bodiesBefore + added);
        const fs::path saved = Folder() / "features-from-bodies-saved.kvlprt";
        LONG warnings = -1;
        VARIANT_BOOL done = 0;
        ASSERT_EQ(part->SaveAs(Text(saved.wstring()), 0, 0, &errors, &warnings, &done), S_OK);
        ASSERT_EQ(done, 1);
        // Saving is linear in the features: each stores its own body, not the bodies so far.
        DocumentData read;
        FileError error;
        ASSERT_TRUE(ReadDocumentFile(saved.wstring(), DocumentKind::Part, &read, &error));
        // From the file, the first feature stores the two old bodies and its own, the other five
        // one each: 3 + 5 = 8. For the new part the sum is 6; had each feature stored all the
        // bodies so far, it would be 1 + 2 + ... + 6 = 21.
        size_t stored = 0;
        for (const FeatureData& feature : read.features)
            stored += feature.storedBodies.size();
        EXPECT_EQ(stored, c.stored);
        // Reopened, the part has the same bodies.
        kv::ComPtr<Application> second;
        // The saved part is still open in the first application, so a fresh one makes sure that
        // the file is read.
        second.Attach(new Application);
        kv::ComPtr<IModelDoc2> reopened = Open(second.Get(), saved.wstring(), &errors);
        ASSERT_TRUE(reopened);
        // Compares the names and their order, and not just how many there are.
        EXPECT_EQ(BodyNames(reopened.Get(), kBodyAnyType), names);
    }
}

TEST(PartBodies, DeletingTheOnlyBodyFeatureLeavesNoBody) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    kv::ComPtr<IModelDoc2> part;
    ASSERT_EQ(application->NewPart(part.ReleaseAndGetAddressOf()), S_OK);
    kv::ComPtr<IPartDoc> partDoc;
    part->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.ReleaseAndGetAddressOf()));
    kv::ComPtr<IFeature> feature = BlockFeature(partDoc.Get(), 0);
    ASSERT_TRUE(feature);
    EXPECT_EQ(BodyNames(part.Get(), kBodyAnyType).size(), 1u);
    VARIANT_BOOL done = 0;
    // DeleteSelection works on the document's selection, so the feature has to be selected first;
    // the 0 replaces whatever was selected before.
    feature->Select(0, 0, &done);
    part->DeleteSelection(0, &done);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(BodyNames(part.Get(), kBodyAnyType).empty());
}

TEST(PartBodies, AnAttributeOfNoEntityIndexDoesNotOpen) {
    DocumentData data;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    // Writing accepts the index -1; it is reading that refuses it. An index that is merely too
    // large, like the 99 in the attribute test, reads well and is passed over when the part opens.
    data.bodies = {{L"Block", ModelerShape(false), {{2, -1, L"PartBodies_Bad", L"x"}}}};
    fs::path path = Folder() / "bad-attribute.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
    DocumentData read;
    FileError error;
    EXPECT_FALSE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &read, &error));
    // The message gives the place inside the document, counted from 0, so the faulty entry can be
    // found.
    EXPECT_NE(kv::ToUtf8(error.message).find("bodies[0].attributes[0] names no entity"), std::string::npos)
        << kv::ToUtf8(error.message);
}

TEST(PartBodies, EntitySelectionGoesToTheDocumentAndFiresItsEvent) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG errors = -1;
    std::wstring path = WritePart("selected");
    kv::ComPtr<IModelDoc2> part = Open(application.Get(), path, &errors);
    ASSERT_TRUE(part);
    // The counter starts with the creator's reference and gets a second from the connection; the
    // Release at the end of the test drops the first.
    EventCounter* events = new EventCounter;
    events->Connect(part.Get());
    IBody2* body = dynamic_cast<Document*>(part.Get())->Bodies().front();
    kv::ComPtr<IFace2> face;
    ASSERT_EQ(body->IGetFirstFace(face.ReleaseAndGetAddressOf()), S_OK);
    kv::ComPtr<ISelectionManager> selection;
    part->GetSelectionManager(selection.ReleaseAndGetAddressOf());

    VARIANT_BOOL done = 0;
    // The 0 starts a new selection and the 4 is the mark stored with the entry. The body is then
    // added with 1 and mark 0, which gives two entries and two events.
    ASSERT_EQ(face->Select(0, 4, &done), S_OK);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(body->Select(1, 0, &done), S_OK);
    LONG count = -1, type = -1, mark = -1;
    selection->GetSelectedObjectCount(-1, &count);
    EXPECT_EQ(count, 2);
    kv::ComPtr<IDispatch> first;
    // Entries count from 1. The -1 stands for no choice of mark: counted that way, the entries
    // marked 4 and 0 make 2.
    selection->GetSelectedObject(1, -1, first.ReleaseAndGetAddressOf());
    EXPECT_EQ(first.Get(), static_cast<IDispatch*>(face.Get()));
    selection->GetSelectedObjectType(1, -1, &type);
    selection->GetSelectedObjectMark(1, &mark);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(mark, 4);
    selection->GetSelectedObjectType(2, -1, &type);
    EXPECT_EQ(type, 76);
    EXPECT_EQ(events->Count(event::kSelectionChange), 2);

    ASSERT_EQ(face->DeSelect(&done), S_OK);
    EXPECT_EQ(done, 1);
    // Taking away what is no longer selected succeeds with `done` 0 and fires nothing, so the
    // event count stops at 3: two selections and one removal.
    ASSERT_EQ(face->DeSelect(&done), S_OK);
    EXPECT_EQ(done, 0);
    selection->GetSelectedObjectCount(-1, &count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(events->Count(event::kSelectionChange), 3);

    // A closed document's entities select nothing; the hook does not reach the gone document.
    kv::ComPtr<IBody2> keptBody(body);
    ASSERT_EQ(application->CloseDocument(Text(path)), S_OK);
    // Drops the test's last pointers to the document and its selection while the face is still
    // held, which is the state the next calls are about.
    part = nullptr;
    selection = nullptr;
    // An odd start value shows that the failing Select leaves the flag as it was.
    done = 7;
    EXPECT_EQ(face->Select(0, 0, &done), E_FAIL);
    EXPECT_EQ(done, 7);
    // A non-null start value shows that GetOwner writes null for a face whose document is gone,
    // and does so with S_OK.
    IDispatch* owner = reinterpret_cast<IDispatch*>(1);
    EXPECT_EQ(face->GetOwner(&owner), S_OK);
    EXPECT_EQ(owner, nullptr);
    events->Release();
}

std::string Bytes(const fs::path& path) {
    // Binary mode keeps line ends as they are, so two reads can be compared byte for byte. A file
    // that cannot be opened gives an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(PartBodies, StepPartSavesOnlyAsADocumentFileAndKeepsItsBody) {
    fs::path shipped = fs::path(KV_STEP_TESTDATA) / "face_recognition_sample_part.stp";
    if (!fs::exists(shipped))
        GTEST_SKIP() << "the shipped STEP examples are not at " << shipped.parent_path();
    // A copy, so that a faulty save could never touch the shipped file.
    fs::path step = Folder() / "imported.stp";
    fs::copy_file(shipped, step, fs::copy_options::overwrite_existing);
    // Taken before the part is opened, so that the later comparison covers the opening as well as
    // the refused save.
    const std::string before = Bytes(step);
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG errors = -1, warnings = -1;
    kv::ComPtr<IModelDoc2> part = Open(application.Get(), step.wstring(), &errors);
    ASSERT_TRUE(part) << kv::ToUtf8(application->LastOpenError());
    LONG type = 0;
    part->GetType(&type);
    EXPECT_EQ(type, doc_type::kPart);
    EXPECT_EQ(BodyNames(part.Get(), kBodySolid), Names{L"Imported1"});

    VARIANT_BOOL saved = 7;
    // A part opened from a STEP file cannot be saved back in place: the call fails, and the bytes
    // on disk must be the ones read before. SaveAs to a document file is the way to keep it.
    EXPECT_EQ(part->Save(0, &errors, &warnings, &saved), E_FAIL);
    EXPECT_EQ(errors, open_error::kGeneric);
    EXPECT_EQ(Bytes(step), before);

    fs::path document = Folder() / "imported.kvlprt";
    ASSERT_EQ(part->SaveAs(Text(document.wstring()), 0, 0, &errors, &warnings, &saved), S_OK);
    ASSERT_TRUE(saved);
    ASSERT_EQ(application->CloseDocument(Text(document.wstring())), S_OK);
    part = nullptr;
    kv::ComPtr<IModelDoc2> reopened = Open(application.Get(), document.wstring(), &errors);
    ASSERT_TRUE(reopened) << kv::ToUtf8(application->LastOpenError());
    std::vector<IBody2*> bodies = dynamic_cast<Document*>(reopened.Get())->Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    LONG faces = 0, edges = 0;
    bodies[0]->GetFaceCount(&faces);
    bodies[0]->GetEdgeCount(&edges);
    // The import test finds the same 23 faces and 56 edges in this model straight after opening,
    // so the round trip through the document file has lost none.
    EXPECT_EQ(faces, 23);
    EXPECT_EQ(edges, 56);
}

TEST(PartBodies, MalformedStepFileOpensNothingAndSaysWhy) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    fs::path step = Folder() / "garbled.stp";
    // Begins like a STEP file but has no data section. The stream is a temporary, closed at the
    // end of the statement, so the text is on disk before the file is opened.
    std::ofstream(step) << "ISO-10303-21;\nHEADER;\nno exchange structure here\nENDSEC;\n";
    // Each case asks for `type` and expects both an error code and a piece of the message. The
    // third uses the garbled file again but asks for an assembly: the answer is the wrong type and
    // not the unreadable content.
    struct Case {
        fs::path path;
        LONG type;
        LONG errors;
        const char* says;
    } cases[] = {
        {step, doc_type::kNone, open_error::kGeneric, "not a readable STEP file"},
        {Folder() / "absent.step", doc_type::kNone, open_error::kFileNotFound, "file not found"},
        {step, doc_type::kAssembly, open_error::kTypeMismatch, "does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        LONG errors = -1, warnings = -1;
        kv::ComPtr<IModelDoc2> document;
        EXPECT_EQ(application->OpenDocument(Text(c.path.wstring()), c.type, open_option::kSilent, Text(L""),
                                            &errors, &warnings, document.ReleaseAndGetAddressOf()),
                  S_OK);
        EXPECT_FALSE(document);
        EXPECT_EQ(errors, c.errors);
        EXPECT_NE(kv::ToUtf8(application->LastOpenError()).find(c.says), std::string::npos)
            << kv::ToUtf8(application->LastOpenError());
        // Nothing half-opened may stay behind in the application's list of documents.
        kv::ComPtr<IModelDoc2> any;
        application->GetFirstDocument(any.ReleaseAndGetAddressOf());
        EXPECT_FALSE(any);
    }
}

TEST(PartBodies, ApplicationHandsOutAMathUtilityAndAModeler) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    kv::ComPtr<IMathUtility> utility;
    kv::ComPtr<IModeler> modeler;
    EXPECT_EQ(application->GetMathUtility(utility.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(application->GetModeler(modeler.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_TRUE(utility);
    ASSERT_TRUE(modeler);
    const double block[] = {0, 0, 1, 0, 0, 1, 1, 1, 1};
    kv::ComPtr<IBody2> body;
    EXPECT_EQ(modeler->CreateBlockBody(block, body.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_TRUE(body);
    // Without a place for the answer the call is refused, not ignored.
    EXPECT_EQ(application->GetModeler(nullptr), E_POINTER);
    VARIANT byName;
    VariantInit(&byName);
    ASSERT_EQ(kv::com::InvokeByName(application.Get(), L"GetMathUtility", DISPATCH_METHOD, &byName), S_OK);
    EXPECT_EQ(V_VT(&byName), VT_DISPATCH);
    EXPECT_NE(V_DISPATCH(&byName), nullptr);
    // The variant owns a reference to the utility, which clearing it gives back.
    VariantClear(&byName);
}

TEST(PartBodies, LoadFileImportsEverySolidAsABodyAndMakesThePartActive) {
    fs::path step = fs::path(KV_STEP_TESTDATA) / "as1_pe_203.stp";
    if (!fs::exists(step))
        GTEST_SKIP() << "the shipped STEP examples are not at " << step.parent_path();
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    VARIANT_BOOL done = VARIANT_FALSE;
    ASSERT_EQ(application->LoadFile(Text(step.wstring()), Text(L""), &done), S_OK);
    ASSERT_TRUE(done) << kv::ToUtf8(application->LastOpenError());
    kv::ComPtr<IModelDoc2> active;
    // LoadFile returns no document, so the part is reached as the active one.
    ASSERT_EQ(application->GetActiveDocument(active.GetAddressOf()), S_OK);
    ASSERT_TRUE(active);
    LONG type = 0;
    active->GetType(&type);
    EXPECT_EQ(type, doc_type::kPart);
    std::vector<IBody2*> bodies = dynamic_cast<Document*>(active.Get())->Bodies();
    // The file holds an assembly, yet it opens as one part, with each of the 18 solids as a body
    // of its own.
    EXPECT_EQ(bodies.size(), 18u);
    LONG faces = 0;
    for (IBody2* body : bodies) {
        LONG count = 0;
        body->GetFaceCount(&count);
        faces += count;
    }
    EXPECT_EQ(faces, 160);

    // Late-bound, as a macro calls it; files of other kinds are refused.
    VARIANT result;
    VariantInit(&result);
    // The casts turn the text objects into plain BSTR arguments for the call by name. The strings
    // belong to temporaries that last until the whole expression is done.
    ASSERT_EQ(kv::com::InvokeByName(application.Get(), L"loadfile", DISPATCH_METHOD, &result,
                                    static_cast<BSTR>(Text(step.wstring())), static_cast<BSTR>(Text(L""))),
              S_OK);
    EXPECT_EQ(V_VT(&result), VT_BOOL);
    EXPECT_EQ(V_BOOL(&result), VARIANT_TRUE);
    fs::path other = Folder() / "not-step.txt";
    std::ofstream(other) << "text";
    // Set to true beforehand, so the flag must be written to pass: the text file is refused with
    // S_OK and false.
    done = VARIANT_TRUE;
    EXPECT_EQ(application->LoadFile(Text(other.wstring()), Text(L""), &done), S_OK);
    EXPECT_FALSE(done);
}

} // namespace

TEST(PartBodies, TheDocumentTransformIsTheIdentity) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG errors = -1;
    kv::ComPtr<IModelDoc2> part = Open(application.Get(), WritePart("transform"), &errors);
    ASSERT_TRUE(part);
    kv::ComPtr<IMathTransform> transform;
    ASSERT_EQ(part->GetTransform(transform.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(transform);
    VARIANT data;
    VariantInit(&data);
    ASSERT_EQ(transform->get_ArrayData(&data), S_OK);
    double* values = nullptr;
    // Access locks the array, and a locked array cannot be destroyed, so the matching unaccess has
    // to come before VariantClear. The checks in between use EXPECT, which does not return early
    // and skip it.
    ASSERT_EQ(SafeArrayAccessData(data.parray, reinterpret_cast<void**>(&values)), S_OK);
    // The first nine numbers are the rows of a unit 3 × 3 matrix; of the other seven only the one
    // at index 12 is 1.
    const double identity[16] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(values[i], identity[i]) << i;
    SafeArrayUnaccessData(data.parray);
    VariantClear(&data);
    EXPECT_EQ(part->GetTransform(nullptr), E_POINTER);
}

namespace {

TEST(PartBodies, FeatureSelectionCallsEachFireTheSelectionEvent) {
    builder::PartBuilder built;
    built.Extrude(L"Block", builder::Sketch(builder::SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.06), 0.02);
    kv::ComPtr<IModelDoc2> part;
    // The document is made without an application, so the events counted below come from the
    // document on its own.
    part.Attach(CreateDocument(nullptr, built.Document(), L"", L"Part1", false, true)->Interface());
    const std::wstring featureName = L"Block";
    kv::ComPtr<IFeature> feature;
    dynamic_cast<IPartDoc*>(part.Get())->FeatureByName(Text(featureName), feature.ReleaseAndGetAddressOf());
    ASSERT_TRUE(feature);
    EventCounter* events = new EventCounter;
    events->Connect(part.Get());
    kv::ComPtr<ISelectionManager> selection;
    part->GetSelectionManager(selection.ReleaseAndGetAddressOf());

    VARIANT_BOOL done = 0;
    ASSERT_EQ(feature->Select(0, 0, &done), S_OK);
    // The expected counts are running totals: each of the four calls must add exactly one event,
    // so one that stays silent or fires twice is caught at its own line.
    EXPECT_EQ(events->Count(event::kSelectionChange), 1) << "IFeature::Select";
    ASSERT_EQ(part->ClearSelection(), S_OK);
    EXPECT_EQ(events->Count(event::kSelectionChange), 2) << "ClearSelection";
    ASSERT_EQ(part->SelectByName(Text(featureName), Text(L"BODYFEATURE"), 0, 0, 0, 0, &done), S_OK);
    EXPECT_NE(done, 0);
    EXPECT_EQ(events->Count(event::kSelectionChange), 3) << "SelectByName";
    VARIANT indices;
    VariantInit(&indices);
    // Positions in the selection count from 1, so this names the entry SelectByName has just made.
    const std::vector<LONG> first = {1};
    LongsToVariant(first, &indices);
    LONG removed = 0;
    ASSERT_EQ(selection->DeSelect(indices, &removed), S_OK);
    VariantClear(&indices);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(events->Count(event::kSelectionChange), 4) << "the selection manager's DeSelect";
    events->Release();
}

} // namespace

namespace {

/// The face ids of a body in face order.
std::vector<LONG> FaceIds(IBody2* body) {
    std::vector<LONG> ids;
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(face.ReleaseAndGetAddressOf());
    while (face) {
        // Starts at -1 because 0 is a real answer, given by a face that was never assigned an id.
        LONG id = -1;
        face->GetFaceId(&id);
        ids.push_back(id);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        face = next;
    }
    return ids;
}

TEST(PartBodies, ASheetSplitsABodyIntoPiecesThatKeepTheFaceIds) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG errors = -1;
    kv::ComPtr<IModelDoc2> part = Open(application.Get(), WritePart("split-by-sheet"), &errors);
    ASSERT_TRUE(part) << kv::ToUtf8(application->LastOpenError());
    kv::ComPtr<IPartDoc> partDoc;
    part->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.ReleaseAndGetAddressOf()));
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    // A 20 mm block cut at x = 0 by a sheet in the YZ plane, and at x = 0.05 by one that misses it.
    const double block[] = {0, 0, 0.01, 0, 0, 1, 0.02, 0.02, 0.02};
    kv::ComPtr<IBody2> body;
    modeler->CreateBlockBody(block, body.ReleaseAndGetAddressOf());
    ASSERT_TRUE(body);
    LONG id = 0;
    for (LONG faceId : FaceIds(body.Get()))
        EXPECT_EQ(faceId, 0);
    kv::ComPtr<IFace2> face;
    body->IGetFirstFace(face.ReleaseAndGetAddressOf());
    while (face) {
        // Numbers the faces 1 to 6 in face order; the pieces are recognised by these ids after the
        // cut.
        face->SetFaceId(++id);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        face = next;
    }
    const double normal[] = {1, 0, 0};
    // The block reaches from -10 to 10 mm in x. The sheet at x = 0 cuts it in two, while the one
    // at 50 mm passes beside it and leaves a single piece.
    const struct {
        double x;
        LONG pieces;
    } cases[] = {{0, 2}, {0.05, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const double centre[] = {c.x, 0, 0};
        kv::ComPtr<IBody2> sheet;
        modeler->CreatePlanarSheet(centre, normal, 0.1, 0.1, kPlanarSheetRectangle,
                                   sheet.ReleaseAndGetAddressOf());
        ASSERT_TRUE(sheet);
        // No room first: only the count, as a caller asks before sizing its array.
        LONG count = -1;
        ASSERT_EQ(partDoc->SplitBodyWithSheet(body.Get(), sheet.Get(), 0, &count, nullptr), S_OK);
        EXPECT_EQ(count, c.pieces);
        // Room for four, more than either case needs. Each returned piece carries a reference that
        // the loop has to release.
        IBody2* pieces[4] = {};
        ASSERT_EQ(partDoc->SplitBodyWithSheet(body.Get(), sheet.Get(), 4, &count, pieces), S_OK);
        ASSERT_EQ(count, c.pieces);
        std::vector<LONG> seen;
        for (LONG i = 0; i < count; ++i) {
            ASSERT_TRUE(pieces[i]);
            const std::vector<LONG> ids = FaceIds(pieces[i]);
            // A box cut straight across gives two boxes, so each piece has six faces, as the uncut
            // body does.
            EXPECT_EQ(ids.size(), 6u);
            seen.insert(seen.end(), ids.begin(), ids.end());
            pieces[i]->Release();
        }
        // Cut in two: the four faces across the cut lie on both pieces, the two cut faces answer 0.
        for (LONG faceId = 1; faceId <= 6; ++faceId)
            EXPECT_GE(std::count(seen.begin(), seen.end(), faceId), 1);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), c.pieces == 2 ? 2 : 0);
        // The four long faces count twice, the two ends once, and the two new cut faces answer 0:
        // 8 + 2 + 2 = 12. Uncut, the six original faces are all there is.
        EXPECT_EQ(seen.size(), c.pieces == 2 ? 12u : 6u);
    }
    // The body is unchanged, and the body itself or a body of no kind is no sheet.
    EXPECT_EQ(FaceIds(body.Get()), (std::vector<LONG>{1, 2, 3, 4, 5, 6}));
    LONG count = -1;
    // A solid cannot serve as the cutting sheet. The count is set to 0 on refusal, so a caller
    // that reads it finds no pieces.
    EXPECT_EQ(partDoc->SplitBodyWithSheet(body.Get(), body.Get(), 0, &count, nullptr), E_INVALIDARG);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(partDoc->SplitBodyWithSheet(nullptr, body.Get(), 0, &count, nullptr), E_INVALIDARG);
}

/// The three values of a VT_R8 array answer.
std::vector<double> Triple(const VARIANT& value) {
    std::vector<double> values;
    EXPECT_TRUE(VariantToDoubles(value, &values));
    return values;
}

TEST(PartBodies, MassPropertiesGiveThePrincipalAxesOfASolidAndAMeasureTellsParallelPlanes) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG errors = -1;
    kv::ComPtr<IModelDoc2> part = Open(application.Get(), WritePart("measures"), &errors);
    ASSERT_TRUE(part) << kv::ToUtf8(application->LastOpenError());
    kv::ComPtr<IDocExtension> extension;
    ASSERT_EQ(part->GetExtension(extension.GetAddressOf()), S_OK);
    IBody2* block = dynamic_cast<Document*>(part.Get())->Bodies().front();
    IBody2* sheet = dynamic_cast<Document*>(part.Get())->Bodies().back();

    kv::ComPtr<IMassProperty> mass;
    ASSERT_EQ(extension->CreateMassProperty(mass.GetAddressOf()), S_OK);
    VARIANT value;
    VariantInit(&value);
    // No bodies have been set on it yet, so there is no centre to give.
    EXPECT_EQ(mass->GetCenterOfMass(&value), E_FAIL);
    VARIANT_BOOL done = -1;
    VARIANT bodies;
    VariantInit(&bodies);
    ObjectsToVariant({sheet}, &bodies);
    ASSERT_EQ(mass->SetBodies(bodies, &done), S_OK);
    // A planar sheet has no volume: the call itself succeeds, and `done` tells that nothing usable
    // was set.
    EXPECT_EQ(done, 0);
    VariantClear(&bodies);
    ObjectsToVariant({block}, &bodies);
    ASSERT_EQ(mass->SetBodies(bodies, &done), S_OK);
    EXPECT_EQ(done, 1);
    VariantClear(&bodies);
    // The 10 × 20 × 30 mm block turns most easily about its longest side.
    const std::vector<std::vector<double>> axes = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    // For a box the moment about an axis grows with the squares of the other two sides: 10² + 20²
    // = 500 about z, 10² + 30² = 1000 about y, 20² + 30² = 1300 about x. The axes come in rising
    // order, z, y, x, each pointing the positive way.
    for (LONG i = 0; i < 3; ++i) {
        ASSERT_EQ(mass->GetPrincipalAxes(i, &value), S_OK);
        const std::vector<double> axis = Triple(value);
        VariantClear(&value);
        ASSERT_EQ(axis.size(), 3u);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(axis[k], axes[i][k], 1e-9) << i;
    }
    EXPECT_EQ(mass->GetPrincipalAxes(3, &value), E_INVALIDARG);
    ASSERT_EQ(mass->GetCenterOfMass(&value), S_OK);
    double props[12] = {};
    // The first three entries are the centre of mass, which gives a second source to check the
    // mass property's answer against.
    block->IGetMassProperties(1.0, props);
    const std::vector<double> centre = Triple(value);
    VariantClear(&value);
    ASSERT_EQ(centre.size(), 3u);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(centre[k], props[k], 1e-12);

    // Each face of the block is parallel to the one opposite only; the measurement takes the
    // entities given or the document's selection.
    std::vector<kv::ComPtr<IFace2>> faces;
    kv::ComPtr<IFace2> face;
    block->IGetFirstFace(face.GetAddressOf());
    while (face) {
        faces.push_back(face);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        face = next;
    }
    ASSERT_EQ(faces.size(), 6u);
    kv::ComPtr<IMeasure> measure;
    ASSERT_EQ(part->CreateMeasure(measure.GetAddressOf()), S_OK);
    // Adds up the answers from pairing the first face with each of the other five. One face lies
    // opposite and answers 1, the four neighbours answer 0, so the sum must be 1.
    int parallel = 0;
    for (size_t i = 1; i < faces.size(); ++i) {
        ObjectsToVariant({faces[0].Get(), faces[i].Get()}, &bodies);
        ASSERT_EQ(measure->Calculate(bodies, &done), S_OK);
        VariantClear(&bodies);
        EXPECT_EQ(done, 1);
        VARIANT_BOOL answer = -1;
        measure->get_IsParallel(&answer);
        parallel += answer;
    }
    EXPECT_EQ(parallel, 1);
    VARIANT_BOOL selected = 0;
    VARIANT none;
    // An empty variant in place of a list makes Calculate take its entities from the document's
    // selection.
    VariantInit(&none);
    faces[0]->Select(0, 0, &selected);
    ASSERT_EQ(measure->Calculate(none, &done), S_OK);
    EXPECT_EQ(done, 0); // one entity only
    kv::ComPtr<IFace2> sheetFace;
    sheet->IGetFirstFace(sheetFace.GetAddressOf());
    // The 1 adds the sheet's face to the block's face already selected, which gives the
    // measurement its two entities.
    sheetFace->Select(1, 0, &selected);
    ASSERT_EQ(measure->Calculate(none, &done), S_OK);
    EXPECT_EQ(done, 1);
}

/// The bodies at `indices` of the part's solid bodies, as the body state hands them on.
void ListBodies(IBodyState* state, const std::vector<LONG>& indices, VARIANT* out) {
    VARIANT all;
    VariantInit(&all);
    ASSERT_EQ(state->GetBodies(&all), S_OK);
    // A length of 0 is allowed and makes an empty array, which the test of an empty list needs.
    SAFEARRAY* chosen = SafeArrayCreateVector(VT_DISPATCH, 0, ULONG(indices.size()));
    for (LONG at = 0; at < LONG(indices.size()); ++at) {
        LONG from = indices[std::size_t(at)];
        IDispatch* body = nullptr;
        ASSERT_EQ(SafeArrayGetElement(V_ARRAY(&all), &from, &body), S_OK);
        // The array takes a reference of its own, so the one from SafeArrayGetElement is released
        // right after.
        SafeArrayPutElement(chosen, &at, body);
        body->Release();
    }
    VariantClear(&all);
    // Initialises without freeing, so a variant used before must be cleared by the caller first.
    // The new array then belongs to the caller.
    VariantInit(out);
    V_VT(out) = VT_ARRAY | VT_DISPATCH;
    V_ARRAY(out) = chosen;
}

TEST(PartBodies, RemovedBodiesGoThroughAFeatureThatSavesAndBringsThemBackWhenSuppressedOrDeleted) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    builder::PartBuilder three;
    // Squares of 10 mm at x = 0, 50 and 100 mm leave gaps of 40 mm, so the three extrusions stay
    // separate bodies in the order they were made.
    for (const auto& [name, x] : {std::pair{L"Left", 0.0}, {L"Middle", 0.05}, {L"Far", 0.1}})
        three.Extrude(name, builder::Sketch(builder::SketchPlane::Front()).Rectangle(x, 0, x + 0.01, 0.01),
                      0.01);
    const fs::path path = Folder() / "three-bodies.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), three.Document(), nullptr));
    LONG errors = -1;
    kv::ComPtr<IModelDoc2> part = Open(application.Get(), path.wstring(), &errors);
    ASSERT_TRUE(part) << kv::ToUtf8(application->LastOpenError());
    ASSERT_EQ(BodyNames(part.Get(), kBodySolid), (Names{L"Left", L"Middle", L"Far"}));
    kv::ComPtr<IBodyState> state;
    ASSERT_EQ(part->GetStateObject(state.GetAddressOf()), S_OK);

    // What removes nothing: another code, an empty list, an object that is no body of the part.
    kv::ComPtr<IPartDoc> partDoc;
    part->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.GetAddressOf()));
    kv::ComPtr<IFeature> first;
    ASSERT_EQ(partDoc->FeatureByName(Text(L"Left"), first.GetAddressOf()), S_OK);
    VARIANT list, none;
    VariantInit(&none);
    ListBodies(state.Get(), {0}, &list);
    kv::ComPtr<IDispatch> result;
    // Code -1 removes bodies further down; with 3 the call succeeds, gives no feature and leaves
    // the bodies alone.
    EXPECT_EQ(state->ApplyBodyOperation(list, 3, none, none, result.GetAddressOf()), S_OK);
    EXPECT_FALSE(result);
    VariantClear(&list);
    ListBodies(state.Get(), {}, &list);
    EXPECT_EQ(state->ApplyBodyOperation(list, -1, none, none, result.GetAddressOf()), S_OK);
    EXPECT_FALSE(result);
    VariantClear(&list);
    {
        SAFEARRAY* foreign = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
        LONG at = 0;
        // A feature is an IDispatch too, so it fits into the array; the call must find out for
        // itself that it is no body, and answers with an error where the two cases above gave
        // S_OK.
        SafeArrayPutElement(foreign, &at, static_cast<IDispatch*>(first.Get()));
        V_VT(&list) = VT_ARRAY | VT_DISPATCH;
        V_ARRAY(&list) = foreign;
        EXPECT_EQ(state->ApplyBodyOperation(list, -1, none, none, result.GetAddressOf()), E_INVALIDARG);
        VariantClear(&list);
    }
    // One check for all three attempts: had any of them removed a body, a name would be missing
    // here.
    EXPECT_EQ(BodyNames(part.Get(), kBodySolid), (Names{L"Left", L"Middle", L"Far"}));

    // Positions 0 and 2 are Left and Far, so Middle must be the one that stays.
    ListBodies(state.Get(), {0, 2}, &list);
    ASSERT_EQ(state->ApplyBodyOperation(list, -1, none, none, result.GetAddressOf()), S_OK);
    VariantClear(&list);
    kv::ComPtr<IFeature> removal;
    ASSERT_TRUE(result);
    result->QueryInterface(IID_IFeature, reinterpret_cast<void**>(removal.GetAddressOf()));
    ASSERT_TRUE(removal);
    BSTR type = nullptr, name = nullptr;
    removal->GetTypeName(&type);
    removal->get_Name(&name);
    EXPECT_STREQ(type, L"DeleteBody");
    EXPECT_STREQ(name, L"Body-Delete1");
    SysFreeString(type);
    SysFreeString(name);
    EXPECT_EQ(BodyNames(part.Get(), kBodySolid), (Names{L"Middle"}));

    // The removal is saved with the part.
    const fs::path saved = Folder() / "one-body-left.kvlprt";
    LONG warnings = -1;
    VARIANT_BOOL done = 0;
    ASSERT_EQ(part->SaveAs(Text(saved.wstring()), 0, 0, &errors, &warnings, &done), S_OK);
    ASSERT_TRUE(done);
    ASSERT_EQ(application->CloseDocument(Text(saved.wstring())), S_OK);
    part = nullptr;
    state = nullptr;
    // Emptied so that the same pointer can take the feature of the reopened part.
    removal = nullptr;
    part = Open(application.Get(), saved.wstring(), &errors);
    ASSERT_TRUE(part) << kv::ToUtf8(application->LastOpenError());
    EXPECT_EQ(BodyNames(part.Get(), kBodySolid), (Names{L"Middle"}));

    // Suppressed, the bodies come back; unsuppressed, they go again; deleted, they are back.
    partDoc = nullptr;
    part->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.GetAddressOf()));
    ASSERT_EQ(partDoc->FeatureByName(Text(L"Body-Delete1"), removal.GetAddressOf()), S_OK);
    ASSERT_TRUE(removal);
    // 0 suppresses and 1 brings the feature back. With the removal out of play the three bodies
    // return in their first order, Left, Middle, Far.
    removal->SetSuppression(0, 1, none, &done);
    EXPECT_EQ(BodyNames(part.Get(), kBodySolid), (Names{L"Left", L"Middle", L"Far"}));
    removal->SetSuppression(1, 1, none, &done);
    EXPECT_EQ(BodyNames(part.Get(), kBodySolid), (Names{L"Middle"}));
    removal->Select(0, 0, &done);
    // Deleting the removal gives the same result as suppressing it, because the features that
    // build Left and Far were never taken out of the tree.
    part->DeleteSelection(0, &done);
    EXPECT_EQ(BodyNames(part.Get(), kBodySolid), (Names{L"Left", L"Middle", L"Far"}));

    // A part whose tree builds nothing has no history to add the removal to.
    kv::ComPtr<IModelDoc2> plain = Open(application.Get(), WritePart("no-history"), &errors);
    ASSERT_TRUE(plain);
    kv::ComPtr<IBodyState> plainState;
    ASSERT_EQ(plain->GetStateObject(plainState.GetAddressOf()), S_OK);
    ListBodies(plainState.Get(), {0}, &list);
    // The bodies of this file come from no feature, so a removal has nothing to build upon; the
    // call fails and Block stays.
    EXPECT_EQ(plainState->ApplyBodyOperation(list, -1, none, none, result.GetAddressOf()), E_FAIL);
    VariantClear(&list);
    EXPECT_EQ(BodyNames(plain.Get(), kBodySolid), (Names{L"Block"}));
}

/// The objects of an array of IDispatch, as `T` (one reference each).
template <class T> std::vector<kv::ComPtr<T>> ObjectsIn(VARIANT& array, REFIID iid) {
    std::vector<kv::ComPtr<T>> objects;
    if (V_VT(&array) == (VT_ARRAY | VT_DISPATCH)) {
        LONG low = 0, high = -1;
        SafeArrayGetLBound(V_ARRAY(&array), 1, &low);
        SafeArrayGetUBound(V_ARRAY(&array), 1, &high);
        for (LONG i = low; i <= high; ++i) {
            IDispatch* element = nullptr;
            SafeArrayGetElement(V_ARRAY(&array), &i, &element);
            kv::ComPtr<T> object;
            if (element)
                element->QueryInterface(iid, reinterpret_cast<void**>(object.GetAddressOf()));
            if (element)
                element->Release();
            // A null element is kept as a null pointer, so positions match the array. Callers
            // check for it where they walk the faces.
            objects.push_back(object);
        }
    }
    // Leaves the variant empty, so callers reuse one variant for answer after answer. The returned
    // pointers hold references of their own and are not affected.
    VariantClear(&array);
    return objects;
}

// One object may hand out different pointers for different interfaces; COM promises equality for
// IUnknown alone, so both sides are asked for it. Null matches nothing, not even another null.
bool SameObject(IUnknown* a, IUnknown* b) {
    kv::ComPtr<IUnknown> first, second;
    if (!a || !b)
        return false;
    a->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(first.GetAddressOf()));
    b->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(second.GetAddressOf()));
    return first.Get() == second.Get();
}

/// What the import feature of `document` answers, checked against its bodies: every face of every
/// body answers the feature, and the feature answers exactly those faces (and through them, every
/// edge of the bodies).
struct ImportFeatureCounts {
    // The body counts come from walking the part's bodies, the feature counts from asking the
    // import feature. A sound import has the two sets equal.
    LONG bodies = 0, featureBodies = 0, bodyFaces = 0, featureFaces = 0, bodyEdges = 0, featureEdges = 0;
    int facesAnsweringIt = 0;
};

ImportFeatureCounts CountImportFeature(IModelDoc2* document) {
    // All counts start at 0 and are returned that way when there is no part or no import feature;
    // the caller's check of the number of bodies then fails.
    ImportFeatureCounts counts;
    kv::ComPtr<IPartDoc> part;
    document->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()));
    kv::ComPtr<IFeature> feature;
    if (!part || part->FeatureByName(Text(L"Imported1"), feature.GetAddressOf()) != S_OK || !feature)
        return counts;
    VARIANT array;
    VariantInit(&array);
    part->GetBodies(kBodyAnyType, 0, &array);
    for (const kv::ComPtr<IBody2>& body : ObjectsIn<IBody2>(array, IID_IBody2)) {
        ++counts.bodies;
        LONG faces = 0, edges = 0;
        body->GetFaceCount(&faces);
        body->GetEdgeCount(&edges);
        counts.bodyFaces += faces;
        counts.bodyEdges += edges;
        kv::ComPtr<IFace2> face;
        // Has no step of its own: the body of the loop moves on to the next face, and the null
        // after the last one ends it.
        for (body->IGetFirstFace(face.GetAddressOf()); face;) {
            kv::ComPtr<IFeature> owner;
            face->GetFeature(owner.GetAddressOf());
            counts.facesAnsweringIt += SameObject(owner.Get(), feature.Get()) ? 1 : 0;
            kv::ComPtr<IFace2> next;
            face->IGetNextFace(next.GetAddressOf());
            face = next;
        }
    }
    feature->GetBodyCount(&counts.featureBodies);
    feature->GetFaceCount(&counts.featureFaces);
    feature->GetFaces(&array);
    std::vector<kv::ComPtr<IUnknown>> edges;
    for (const kv::ComPtr<IFace2>& face : ObjectsIn<IFace2>(array, IID_IFace2)) {
        if (!face)
            continue;
        // The variant can be used again here because ObjectsIn has already cleared it, and the
        // outer loop runs over its own list of faces.
        face->GetEdges(&array);
        for (const kv::ComPtr<IEdge>& edge : ObjectsIn<IEdge>(array, IID_IEdge)) {
            kv::ComPtr<IUnknown> identity;
            edge->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf()));
            // Two faces that meet both report the edge between them, so each edge is added once,
            // by identity. A box would otherwise count 6 × 4 = 24 edges in place of 12.
            if (std::none_of(edges.begin(), edges.end(),
                             [&](const kv::ComPtr<IUnknown>& seen) { return seen.Get() == identity.Get(); }))
                edges.push_back(identity);
        }
    }
    counts.featureEdges = LONG(edges.size());
    return counts;
}

TEST(PartBodies, ImportedBodiesBelongToTheImportFeatureThroughRebuildAndSave) {
    const fs::path shared = fs::path(KV_STEP_TESTDATA);
    if (!fs::exists(shared / "as1_pe_203.stp"))
        GTEST_SKIP() << "the shared STEP models are not at " << shared;
    // The same model is opened both ways, since both must give it the import feature. A zero under
    // `faces` means that no fixed numbers are checked, just the agreement between bodies and
    // feature.
    struct Case {
        const char* file;
        bool loadFile; ///< opened with LoadFile rather than OpenDocument
        LONG bodies;
        LONG faces; ///< 0: as the bodies count them
        LONG edges;
    } cases[] = {
        {"face_recognition_sample_part.stp", false, 1, 23, 56},
        {"face_recognition_sample_part.stp", true, 1, 23, 56},
        {"as1_pe_203.stp", true, 18, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.loadFile ? " by LoadFile" : " by OpenDocument"));
        kv::ComPtr<Application> application;
        application.Attach(new Application);
        kv::ComPtr<IModelDoc2> part;
        LONG errors = -1;
        if (c.loadFile) {
            VARIANT_BOOL done = 0;
            ASSERT_EQ(application->LoadFile(Text((shared / c.file).wstring()), Text(L""), &done), S_OK);
            ASSERT_TRUE(done) << kv::ToUtf8(application->LastOpenError());
            application->GetActiveDocument(part.GetAddressOf());
        } else {
            part = Open(application.Get(), (shared / c.file).wstring(), &errors);
        }
        ASSERT_TRUE(part);
        // Run three times on the same expectations: after opening, after a rebuild and after
        // saving. `when` names the stage in a failure message.
        auto check = [&](IModelDoc2* document, const char* when) {
            SCOPED_TRACE(when);
            ImportFeatureCounts counts = CountImportFeature(document);
            EXPECT_EQ(counts.bodies, c.bodies);
            EXPECT_EQ(counts.featureBodies, c.bodies);
            if (c.faces) {
                EXPECT_EQ(counts.bodyFaces, c.faces);
                EXPECT_EQ(counts.bodyEdges, c.edges);
            }
            // The comparisons below would also hold with 0 on both sides; this rules that out,
            // above all for the case without fixed numbers.
            EXPECT_GT(counts.bodyFaces, 0);
            EXPECT_EQ(counts.featureFaces, counts.bodyFaces);
            EXPECT_EQ(counts.facesAnsweringIt, counts.bodyFaces);
            EXPECT_EQ(counts.featureEdges, counts.bodyEdges);
        };
        check(part.Get(), "opened");
        const std::vector<std::wstring> names = BodyNames(part.Get(), kBodySolid);
        ASSERT_EQ(LONG(names.size()), c.bodies);
        EXPECT_EQ(names.front(), L"Imported1");
        if (c.bodies > 1) {
            // The first body has the plain name and the later ones a number in brackets, so the
            // last of 18 is Imported1[18].
            EXPECT_EQ(names.back(), L"Imported1[" + std::to_wstring(c.bodies) + L"]");
        }

        // A rebuild makes the bodies again from the feature: the same bodies, still its own.
        VARIANT_BOOL done = 0;
        part->ForceRebuild(0, &done);
        EXPECT_EQ(BodyNames(part.Get(), kBodySolid), names);
        check(part.Get(), "rebuilt");

        // The prefix keeps the two runs on the same STEP file from writing to one document file.
        const fs::path saved =
            Folder() / (std::string(c.loadFile ? "loaded-" : "opened-") + c.file + ".kvlprt");
        LONG warnings = -1;
        ASSERT_EQ(part->SaveAs(Text(saved.wstring()), 0, 0, &errors, &warnings, &done), S_OK);
        ASSERT_TRUE(done);
        part = nullptr;
        ASSERT_EQ(application->CloseDocument(Text(saved.wstring())), S_OK);
        kv::ComPtr<IModelDoc2> reopened = Open(application.Get(), saved.wstring(), &errors);
        ASSERT_TRUE(reopened) << kv::ToUtf8(application->LastOpenError());
        EXPECT_EQ(BodyNames(reopened.Get(), kBodySolid), names);
        check(reopened.Get(), "saved and reopened");
    }
}

// A feature added after the import (a planar surface, as a check's construction makes) rebuilds
// the part: the imported body is made again from its feature and stays, the surface beside it.
TEST(PartBodies, AFeatureAddedToAnImportedPartKeepsTheImportedBody) {
    const fs::path step = fs::path(KV_STEP_TESTDATA) / "face_recognition_sample_part.stp";
    if (!fs::exists(step))
        GTEST_SKIP() << "the shared STEP models are not at " << step.parent_path();
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    LONG errors = -1;
    kv::ComPtr<IModelDoc2> part = Open(application.Get(), step.wstring(), &errors);
    ASSERT_TRUE(part);
    std::vector<IBody2*> bodies = dynamic_cast<Document*>(part.Get())->Bodies();
    ASSERT_EQ(bodies.size(), 1u);
    kv::ComPtr<IFace2> face;
    // Stops at the first flat face, still held in `face`. If there were none the walk would end
    // with null, which the assertion after the loop catches.
    for (bodies[0]->IGetFirstFace(face.GetAddressOf()); face;) {
        kv::ComPtr<ISurface> surface;
        VARIANT_BOOL plane = 0;
        face->IGetSurface(surface.GetAddressOf());
        // The flag is read only once the call has succeeded, and a face that gives no surface is
        // passed over.
        if (surface && SUCCEEDED(surface->IsPlane(&plane)) && plane)
            break;
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        face = next;
    }
    ASSERT_TRUE(face);
    VARIANT_BOOL done = 0;
    // The selected face has to be in place before InsertSketch, which opens the sketch on it.
    ASSERT_EQ(face->Select(0, 0, &done), S_OK);
    part->InsertSketch(0);
    kv::ComPtr<IDispatch> active;
    part->GetActiveSketch(0, active.GetAddressOf());
    kv::ComPtr<ISketch> sketch;
    ASSERT_TRUE(active);
    active->QueryInterface(IID_ISketch, reinterpret_cast<void**>(sketch.GetAddressOf()));
    ASSERT_TRUE(sketch);
    // Corners at -0.5 and 0.5 m make a square one metre wide, in the sketch's own coordinates.
    ASSERT_EQ(sketch->CreateCornerRectangle(-0.5, -0.5, 0, 0.5, 0.5, 0, 0, &done), S_OK);
    ASSERT_EQ(part->InsertPlanarSurfaceFromSketch(&done), S_OK);
    ASSERT_TRUE(done);
    part->InsertSketch(0);
    EXPECT_EQ(BodyNames(part.Get(), kBodySolid), Names{L"Imported1"});
    EXPECT_EQ(BodyNames(part.Get(), kBodySheet).size(), 1u);
    // Asked for again, because the added surface has rebuilt the part and the pointers from before
    // must not be used any more.
    bodies = dynamic_cast<Document*>(part.Get())->Bodies();
    ASSERT_EQ(bodies.size(), 2u);
    LONG faces = 0;
    // The imported body is still the first, and its 23 faces show that it was made again complete.
    bodies[0]->GetFaceCount(&faces);
    EXPECT_EQ(faces, 23);
}

} // namespace

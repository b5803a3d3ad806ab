// Annotations of every kind: where they lie and the order of the two next calls, the kind
// objects' texts, a write that marks the document modified and survives the file, and the checks
// on reading annotation records.
#include "host/api/IAnnotation.h"
#include "host/api/IAnnotationKinds.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/IEntity.h"
#include "host/api/IFeature.h"
#include "host/api/INote.h"
#include "host/api/ISelectionManager.h"
#include "host/api/IView.h"
#include "host/app/Examples.h"
#include "host/builder/AnnotationBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace annotations_test {
namespace {

namespace fs = std::filesystem;
using namespace kv::host;
using kv::testing::Text;

// Uses TMPDIR when it is set and /tmp otherwise. create_directories accepts a folder that already
// exists, so each test can call this freely. Nothing here deletes the files, and a later run
// writes over those of an earlier one.
fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "annotations";
    fs::create_directories(folder);
    return folder;
}

// Copies the string and frees it, so the caller's BSTR is dangling afterwards and may only be used
// again as an out parameter. A null BSTR gives an empty string, and SysFreeString does nothing on
// null.
std::wstring Take(BSTR text) {
    std::wstring value = text ? text : L"";
    SysFreeString(text);
    return value;
}

/// The objects of a VT_ARRAY | VT_DISPATCH (borrowed: valid while the array lives).
std::vector<IDispatch*> Objects(const VARIANT& array) {
    std::vector<IDispatch*> objects;
    // A call with nothing to list leaves the variant VT_EMPTY. That ends here as an empty vector,
    // before V_ARRAY is used as an array.
    if (V_VT(&array) != (VT_ARRAY | VT_DISPATCH) || !V_ARRAY(&array))
        return objects;
    // The starting values 0 and -1 describe an empty range, so the loop runs zero times if the
    // bound calls leave them untouched.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(V_ARRAY(&array), 1, &low);
    SafeArrayGetUBound(V_ARRAY(&array), 1, &high);
    for (LONG i = low; i <= high; ++i) {
        IDispatch* element = nullptr;
        // SafeArrayGetElement adds a reference to an interface element it copies out. The Release
        // below gives it back, so the returned pointers are usable only until the caller clears
        // the variant.
        SafeArrayGetElement(V_ARRAY(&array), &i, &element);
        if (element) {
            objects.push_back(element);
            element->Release(); // the array keeps its own reference
        }
    }
    return objects;
}

class AnnotationsTest : public ::testing::Test {
protected:
    // Attach takes over the reference the new object starts with; a plain assignment would add a
    // second one and the application would never be freed.
    void SetUp() override { host_.Attach(new Application); }
    // The application is told to exit while the pointer still holds it, and only then is the
    // reference dropped.
    void TearDown() override {
        host_->ExitApp();
        host_ = nullptr;
    }
    // Sends the data through the file writer and the application's own open call, so the tests
    // work on a document that has been written and read once. The write is checked with EXPECT,
    // which does not stop the test, so callers must assert the returned pointer before using it.
    kv::ComPtr<IModelDoc2> Open(const DocumentData& data, const std::string& name) {
        const fs::path path = Folder() / name;
        FileError error;
        EXPECT_TRUE(WriteDocumentFile(path.wstring(), data, &error)) << kv::ToUtf8(error.message);
        kv::ComPtr<IModelDoc2> doc;
        LONG errors = 0, warnings = 0;
        host_->OpenDocument(Text(path.wstring()), LONG(data.kind), 1, Text(L""), &errors, &warnings,
                            doc.GetAddressOf());
        return doc;
    }
    kv::ComPtr<Application> host_;
};

/// Names along `next` from `annotation` (at most 30).
std::vector<std::wstring> Chain(kv::ComPtr<IAnnotation> annotation,
                                HRESULT (IAnnotation::*next)(IAnnotation**)) {
    std::vector<std::wstring> names;
    // The limit of 30 makes a chain that loops back on itself fail the comparison instead of
    // hanging the test.
    while (annotation && names.size() < 30) {
        BSTR name = nullptr;
        annotation->get_Name(&name);
        names.push_back(Take(name));
        // A fresh pointer in each round is null until the call fills it, so a call that finds no
        // successor ends the loop.
        kv::ComPtr<IAnnotation> following;
        (annotation.Get()->*next)(following.GetAddressOf());
        annotation = following;
    }
    return names;
}

// Follows one drawing by owner and by document to show where each walk stops. The owner walk
// starts at the document's first annotation, the document walk at the first annotation of the
// second view.
TEST_F(AnnotationsTest, ADrawingsAnnotationsFollowTheirOwnersAndTheDocumentOrder) {
    kv::ComPtr<IModelDoc2> drawing = Open(BracketDrawingExample(Folder().wstring()), "bracket.kvldrw");
    ASSERT_TRUE(drawing);
    kv::ComPtr<IAnnotation> first;
    drawing->GetFirstAnnotation(first.GetAddressOf());
    // Call A stays with the sheet's own view: its notes, then the sheet's tables.
    EXPECT_EQ(Chain(first, &IAnnotation::GetNext),
              (std::vector<std::wstring>{L"Note1", L"Note2", L"Note3", L"Balloon1", L"Bill of Materials1"}));
    // Call B goes on through the later views, across sheets.
    kv::ComPtr<IDrawingDoc> sheets;
    ASSERT_TRUE(SUCCEEDED(drawing.As(sheets)));
    kv::ComPtr<IView> view;
    sheets->GetFirstView(view.GetAddressOf());
    // The same pointer is refilled, so from here on view is the second view, the one whose
    // annotations begin with RD1.
    view->GetNextView(view.ReleaseAndGetAddressOf());
    kv::ComPtr<IAnnotation> dimension;
    view->GetFirstAnnotation(dimension.GetAddressOf());
    // The walk starts in the second view and only goes forward, so the sheet's own notes and its
    // bill of materials do not appear in the list.
    EXPECT_EQ(Chain(dimension, &IAnnotation::GetNextInDocument),
              (std::vector<std::wstring>{L"RD1", L"RD2", L"Gtol1", L"Datum1", L"DatumTarget1",
                                         L"SurfaceFinish1", L"Weld1", L"General Table1"}));
    // Both start at -1, a value no check below expects, so a call that writes nothing cannot pass
    // as an answer of 0 or 1.
    LONG ownerType = -1, visible = -1;
    first->GetOwnerType(&ownerType);
    EXPECT_EQ(ownerType, 1);
    dimension->GetOwnerType(&ownerType);
    EXPECT_EQ(ownerType, 0);
    kv::ComPtr<IDispatch> owner;
    dimension->GetOwner(owner.GetAddressOf());
    // Both sides are compared as IDispatch pointers, since different interface pointers to one
    // object need not be equal. Equality shows that the owner is the view object itself and not a
    // second wrapper.
    EXPECT_EQ(owner.Get(), static_cast<IDispatch*>(view.Get()));
    kv::ComPtr<IAnnotation> hidden;
    // Two steps from Note1 lead over Note2 to Note3, the note expected to be invisible. The owner
    // walk therefore passes through hidden annotations and does not skip them.
    first->GetNext(hidden.GetAddressOf());
    hidden->GetNext(hidden.ReleaseAndGetAddressOf());
    hidden->get_Visible(&visible);
    EXPECT_EQ(visible, 0);
}

// Changes a dimension text and a note through their kind objects, then saves a copy and reads its
// records directly. The reopened data, not the live objects, proves that both writes were stored.
TEST_F(AnnotationsTest, KindObjectsWriteTheirTextsWhichMarkTheDocumentAndSurviveTheFile) {
    DocumentData part = SpacerExample();
    FeatureData sizes;
    sizes.typeName = L"FtrFolder";
    sizes.name = L"Sizes";
    // Four texts are given and only the last is filled, so the write to place 4 below has a known
    // old value to replace.
    sizes.dimensions = {builder::MakeDimension(L"RD1", L"D1@Sketch1", {L"", L"", L"", L"OLD"})};
    part.features.push_back(sizes);
    builder::AddAnnotations(part,
                            {builder::MakeFormattedNote(L"Note1", L"<FONT size=5>OLD <FONT style=B>steel"),
                             builder::MakeSurfaceFinish(L"Finish1", {L"Ra"})});
    kv::ComPtr<IModelDoc2> doc = Open(part, "kinds.kvlprt");
    ASSERT_TRUE(doc);
    kv::ComPtr<IFeature> feature;
    // The folder added above has to be the document's first feature, so the example part must
    // bring none in front of it. The check on the front feature of the copy rests on the same
    // order.
    doc->FirstFeature(feature.GetAddressOf());
    kv::ComPtr<IDispatch> dimension;
    ASSERT_EQ(feature->GetFirstDisplayDimension(dimension.GetAddressOf()), S_OK);
    kv::ComPtr<IDisplayDimension> display;
    ASSERT_TRUE(SUCCEEDED(dimension.As(display)));
    // Starts as 1 so that the expected 0 has to come from the call: a document just opened counts
    // as unmodified.
    VARIANT_BOOL modified = 1;
    doc->GetSaveFlag(&modified);
    EXPECT_EQ(modified, 0);
    // Places are counted from 1 and there are four texts, so 5 is the first one refused. The write
    // to 4 that follows is the last valid place.
    EXPECT_EQ(display->SetText(5, Text(L"x")), E_INVALIDARG);
    ASSERT_EQ(display->SetText(4, Text(L"NEW")), S_OK);
    doc->GetSaveFlag(&modified);
    EXPECT_NE(modified, 0);

    kv::ComPtr<IAnnotation> annotation;
    doc->GetFirstAnnotation(annotation.GetAddressOf());
    kv::ComPtr<IDispatch> specific;
    // The generic annotation hands out its kind object as IDispatch, and the query for INote then
    // confirms that the kind is a note.
    annotation->GetSpecificAnnotation(specific.GetAddressOf());
    kv::ComPtr<INote> note;
    ASSERT_TRUE(SUCCEEDED(specific.As(note)));
    VARIANT_BOOL done = 0;
    // The formatted text keeps its FONT marks, while GetText answers without them: the string
    // written here reads back as "NEW steel".
    note->SetFormattedText(Text(L"<FONT size=5>NEW <FONT style=B>steel"), &done);
    BSTR plain = nullptr;
    note->GetText(&plain);
    EXPECT_EQ(Take(plain), L"NEW steel");

    // Saving under a second name leaves the file the document was opened from out of the check, so
    // what is read below can only come from SaveAs.
    const fs::path copy = Folder() / "kinds-copy.kvlprt";
    LONG errors = 0, warnings = 0;
    VARIANT_BOOL saved = 0;
    ASSERT_EQ(doc->SaveAs(Text(copy.wstring()), 0, 0, &errors, &warnings, &saved), S_OK);
    DocumentData read;
    FileError error;
    ASSERT_TRUE(ReadDocumentFile(copy.wstring(), DocumentKind::Part, &read, &error))
        << kv::ToUtf8(error.message);
    // SetText counts from 1 and the stored vector from 0, so the text written to place 4 is found
    // at index 3.
    EXPECT_EQ(read.features.front().dimensions.at(0).texts.at(3), L"NEW");
    // The notes are stored in the feature of type DetailCabinet, which is searched for by type and
    // not by position. Should several match, the last one is taken.
    const FeatureData* cabinet = nullptr;
    for (const FeatureData& f : read.features)
        if (f.typeName == L"DetailCabinet")
            cabinet = &f;
    ASSERT_TRUE(cabinet);
    ASSERT_EQ(cabinet->notes.size(), 2u);
    EXPECT_EQ(cabinet->notes[0].formatted, L"<FONT size=5>NEW <FONT style=B>steel");
    // The surface finish was made from the single text "Ra" but reads back with ten, so a reader
    // may index any of the ten places whatever the builder was given.
    EXPECT_EQ(cabinet->notes[1].texts.size(), 10u);
}

// Takes two groups from open document to selection and back to file, one listing features and one
// listing nothing, so that each step is seen with and without a list.
TEST_F(AnnotationsTest, ANoteGroupListsItsObjectsAndIsSelectedAsAnEntity) {
    DocumentData data = BracketExample();
    // The next line indexes the first two features, so a smaller example has to stop the test
    // here.
    ASSERT_GE(data.features.size(), 2u);
    const std::wstring first = data.features[0].name, second = data.features[1].name;
    // The list names the features in reverse with an unknown name between them. The answer must
    // therefore follow the list and not the feature order. Both groups hold a Note1, so a note
    // name may repeat across groups.
    data.noteGroups = {{L"Listing", {{builder::MakeNote(L"Note1", L"A")}}, {second, L"Gone", first}},
                       {L"Plain", {{builder::MakeNote(L"Note1", L"B")}}, {}}};
    kv::ComPtr<IModelDoc2> doc = Open(data, "groups.kvlprt");
    ASSERT_TRUE(doc);
    VARIANT list;
    VariantInit(&list);
    ASSERT_EQ(doc->GetNoteGroups(&list), S_OK);
    std::vector<kv::ComPtr<INoteGroup>> groups;
    for (IDispatch* object : Objects(list)) {
        kv::ComPtr<INoteGroup> group;
        // The query adds a reference of its own, which is why the groups stay usable after the
        // variant is cleared below.
        ASSERT_EQ(object->QueryInterface(IID_INoteGroup, reinterpret_cast<void**>(group.GetAddressOf())),
                  S_OK);
        groups.push_back(group);
    }
    VariantClear(&list);
    ASSERT_EQ(groups.size(), 2u);

    // The listed features in order; a name no feature has lists nothing.
    std::vector<std::wstring> names;
    VARIANT listed;
    VariantInit(&listed);
    ASSERT_EQ(groups[0]->GetListedObjects(&listed), S_OK);
    for (IDispatch* object : Objects(listed)) {
        kv::ComPtr<IFeature> feature;
        ASSERT_EQ(object->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf())),
                  S_OK);
        BSTR name = nullptr;
        feature->get_Name(&name);
        names.push_back(Take(name));
    }
    VariantClear(&listed);
    EXPECT_EQ(names, (std::vector<std::wstring>{second, first}));
    // VariantClear has set the variant back to VT_EMPTY. A group that lists nothing succeeds and
    // leaves it so, instead of handing out an array of length zero.
    ASSERT_EQ(groups[1]->GetListedObjects(&listed), S_OK);
    EXPECT_EQ(V_VT(&listed), VT_EMPTY);

    // The group as an entity: selecting it puts the group itself in the selection, alone.
    kv::ComPtr<IEntity> entity;
    ASSERT_EQ(groups[1]->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf())), S_OK);
    kv::ComPtr<INoteGroup> back;
    // Going to IEntity and back must give the pointer it started from, so both interfaces belong
    // to one object.
    ASSERT_EQ(entity->QueryInterface(IID_INoteGroup, reinterpret_cast<void**>(back.GetAddressOf())), S_OK);
    EXPECT_EQ(back.Get(), groups[1].Get());
    VARIANT_BOOL selected = 0;
    // VARIANT_FALSE asks for a selection that replaces the current one, which is why exactly one
    // object is counted below.
    ASSERT_EQ(entity->Select(VARIANT_FALSE, 0, &selected), S_OK);
    EXPECT_TRUE(selected);
    kv::ComPtr<ISelectionManager> selection;
    ASSERT_EQ(doc->GetSelectionManager(selection.GetAddressOf()), S_OK);
    LONG count = 0;
    selection->GetSelectedObjectCount(-1, &count);
    EXPECT_EQ(count, 1);
    kv::ComPtr<IDispatch> picked;
    // Selected objects are numbered from 1, so with a count of one this is the only item.
    selection->GetSelectedObject(1, -1, picked.GetAddressOf());
    kv::ComPtr<INoteGroup> pickedGroup;
    ASSERT_TRUE(picked);
    picked->QueryInterface(IID_INoteGroup, reinterpret_cast<void**>(pickedGroup.GetAddressOf()));
    EXPECT_EQ(pickedGroup.Get(), groups[1].Get());

    // The list is kept by the file; a group written without one reads with none.
    const fs::path copy = Folder() / "groups-copy.kvlprt";
    LONG errors = 0, warnings = 0;
    VARIANT_BOOL saved = 0;
    ASSERT_EQ(doc->SaveAs(Text(copy.wstring()), 0, 0, &errors, &warnings, &saved), S_OK);
    DocumentData read;
    FileError error;
    ASSERT_TRUE(ReadDocumentFile(copy.wstring(), DocumentKind::Part, &read, &error))
        << kv::ToUtf8(error.message);
    ASSERT_EQ(read.noteGroups.size(), 2u);
    // The unknown name "Gone" is still stored. It is left out when the list is turned into
    // features but never removed from the data, so saving does not lose it.
    EXPECT_EQ(read.noteGroups[0].listed, (std::vector<std::wstring>{second, L"Gone", first}));
    EXPECT_TRUE(read.noteGroups[1].listed.empty());
}

// Each case starts from a valid note and spoils one thing, so a refusal can be traced to it. The
// writer accepts all of these records; the check is made on reading.
TEST_F(AnnotationsTest, FilesWithBrokenAnnotationRecordsDoNotOpen) {
    struct Case {
        const char* what;
        std::function<void(NoteData&)> spoil;
    };
    const Case cases[] = {
        {"a weld symbol with eight texts",
         [](NoteData& n) {
             // The builder fills the full set of nine texts, so removing the last leaves the eight
             // the case is about.
             n = builder::MakeWeldSymbol(L"W", {});
             n.texts.pop_back();
         }},
        {"a tolerance frame with a partial frame",
         [](NoteData& n) {
             // The frame is complete as built, and one more text leaves a remainder that does not
             // make up a whole frame.
             n = builder::MakeToleranceFrame(L"T", {}, {L"", L""});
             n.texts.push_back(L"x");
         }},
        {"a formatted text on a dimension",
         [](NoteData& n) {
             n = builder::MakeDimension(L"D", L"D1", {});
             n.formatted = L"<FONT a>x";
         }},
        {"a balloon flag on a datum",
         [](NoteData& n) {
             n = builder::MakeDatumFeature(L"A", L"A");
             n.balloon = true;
         }},
        {"an unknown kind", [](NoteData& n) { n.type = 9; }},
        {"no name", [](NoteData& n) { n.name.clear(); }},
        {"a hole callout flag on a note", [](NoteData& n) { n.holeCallout = true; }},
    };
    for (const Case& c : cases) {
        NoteData note = builder::MakeNote(L"Note1", L"x");
        // The note has to be spoiled before it is put into the braces below, because the list
        // takes a copy.
        c.spoil(note);
        DocumentData data = SpacerExample();
        builder::AddAnnotations(data, {note});
        const fs::path path = Folder() / "broken.kvlprt";
        ASSERT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr)) << c.what;
        DocumentData read;
        FileError error;
        EXPECT_FALSE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &read, &error)) << c.what;
    }
    // Each note is valid alone; only their common name makes the reader refuse the document. This
    // differs from the groups above, where separate groups may each hold a Note1.
    DocumentData twice = SpacerExample();
    builder::AddAnnotations(twice, {builder::MakeNote(L"Note1", L"a"), builder::MakeNote(L"Note1", L"b")});
    const fs::path path = Folder() / "twice.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), twice, nullptr));
    DocumentData read;
    EXPECT_FALSE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &read, nullptr));
}

} // namespace
} // namespace annotations_test

// The selection engine: filter order, the tidying passes between the kinds, the counts and the
// selection of the results in the host.
#include "tools/filterpick/tests/FilterPickFixture.h"

#include "host/api/IBody.h"
#include "host/api/IModelDoc.h"
#include "host/api/INote.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/SafeArray.h"
#include "tools/filterpick/dnKvAnnotMgr.h"
#include "tools/filterpick/dnpslEdgeFilters.h"
#include "tools/filterpick/dnpslFaceFilters.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslSettings.h"

#include <functional>

namespace filterpick_test {
namespace {

// The helpers are public because the lambdas of the tidying cases call them through an EngineRuns
// reference from inside a derived test class, where protected members would be out of reach.
class EngineRuns : public FilterPickTest {
public:
    // Filter returns null without an open document and the cast is unchecked, so StartOn must have
    // succeeded first. Just these two settings change; the filter's others keep their values.
    void SetConvexity(int convex, int concave) {
        auto* filter = static_cast<dnpslEdgeConvexityFilter*>(Filter(PSL_ROW_EDGE_CONVEXITY));
        filter->m_convexEdges = convex;
        filter->m_concaveEdges = concave;
    }
    // The codes stand one after another without a separator: "40014002" selects 4001 and 4002.
    void SetSurfaces(const wchar_t* text) {
        static_cast<dnpslSurfaceTypeFilter*>(Filter(PSL_ROW_SURFACE_TYPE))->m_selectedTypes = text;
    }
    // The count stays -1 when no selection manager is available, which keeps that failure apart
    // from an empty selection.
    LONG SelectedCount() {
        kv::ComPtr<ISelectionManager> selection;
        LONG count = -1;
        if (SUCCEEDED(Doc()->GetModelDoc2()->GetSelectionManager(selection.GetAddressOf())) && selection)
            selection->GetSelectedObjectCount(-1, &count);
        return count;
    }
};

/// The texts of the document's notes in order.
std::vector<std::wstring> NoteTexts(IModelDoc2* doc) {
    std::vector<std::wstring> texts;
    kv::ComPtr<IDispatch> first;
    kv::ComPtr<IAnnotationOwner> owner;
    if (doc->GetFirstAnnotationOwner(first.GetAddressOf()) != S_OK || !first || FAILED(first.As(owner)))
        return texts;
    kv::ComPtr<INote> note;
    owner->GetFirstNote(note.GetAddressOf());
    // The limit of 50 ends the walk even if the chain of notes never does.
    while (note && texts.size() < 50) {
        // The text belongs to the caller and is freed after the copy; a null text is recorded as
        // an empty string.
        BSTR text = nullptr;
        note->GetText(&text);
        texts.push_back(text ? text : L"");
        SysFreeString(text);
        // The successor goes into a pointer of its own, because the current note must stay alive
        // until the call on it has returned.
        kv::ComPtr<INote> next;
        note->GetNext(next.GetAddressOf());
        note = next;
    }
    return texts;
}

TEST_F(EngineRuns, TheNoteManagerAddsFindsAndDeletesOnlyItsOwnNotesThroughTheHost) {
    ASSERT_TRUE(StartOn(Box(), "notes.kvlprt"));
    IModelDoc2* doc = Doc()->GetModelDoc2();
    dnKvAnnotMgr* notes = Doc()->GetNotes();
    ASSERT_NE(notes, nullptr);
    // The user's own note, which the manager never touches.
    kv::ComPtr<INote> user;
    // This note goes in through the document and not through the manager, so the manager has no
    // record of it and its deletions must pass it by.
    BSTR text = SysAllocString(L"Edge 1");
    ASSERT_EQ(doc->InsertNote(text, 0, 0, 0, 0, 0, 0, 0, 1, user.GetAddressOf()), S_OK);
    SysFreeString(text);
    EXPECT_EQ(notes->DeleteNote(L"never added"), 0);
    EXPECT_EQ(notes->DeleteAllNotes(), 0) << "nothing recorded, nothing deleted";
    EXPECT_EQ(NoteTexts(doc), std::vector<std::wstring>{L"Edge 1"});

    EXPECT_TRUE(notes->AddNote(L"Face 2"));
    EXPECT_TRUE(notes->AddNote(L"Loop 3"));
    EXPECT_EQ(NoteTexts(doc), (std::vector<std::wstring>{L"Edge 1", L"Face 2", L"Loop 3"}));
    kv::ComPtr<INote> found;
    // FindNoteByText hands over a reference, which Attach takes without adding another.
    found.Attach(notes->FindNoteByText(L"Loop 3"));
    ASSERT_TRUE(found);
    EXPECT_EQ(notes->FindNoteByText(L"Loop"), nullptr) << "the whole text only";

    EXPECT_EQ(notes->DeleteNote(L"Face 2"), 1);
    EXPECT_EQ(NoteTexts(doc), (std::vector<std::wstring>{L"Edge 1", L"Loop 3"}));
    // Two notes were added and "Face 2" is already gone, so one recorded note is left to delete.
    EXPECT_EQ(notes->DeleteAllNotes(), 1);
    EXPECT_EQ(NoteTexts(doc), std::vector<std::wstring>{L"Edge 1"});
    EXPECT_EQ(notes->DeleteNote(L"Loop 3"), 0) << "the list was emptied";
    // An empty text makes no note: nothing is recorded.
    EXPECT_FALSE(notes->AddNote(L""));
    EXPECT_EQ(NoteTexts(doc), std::vector<std::wstring>{L"Edge 1"});
}

// One run with its expected counts. Both kinds and counts go edges, loops, faces, features; an
// expected 0 means the kind was selected but ended up empty, and -1 that it was not selected. A
// null prepare leaves the filter settings as they are.
struct TidyCase {
    const char* what;
    std::function<void(EngineRuns&)> prepare;
    std::initializer_list<int> rows;
    Kinds kinds;
    dnpslRunCounts expected;
};

TEST_F(EngineRuns, TidyingKeepsEachEntityOnceInItsLargestSelectedKind) {
    // On the example part: 10 faces (8 planar, 2 cylinders), 16 edges (2 concave circles at the
    // bosses' feet), features Base, Boss and Mirror Boss.
    auto concave = [](EngineRuns& e) { e.SetConvexity(0, 1); };
    auto cylinders = [](EngineRuns& e) { e.SetSurfaces(L"4002"); };
    auto allSurfaces = [](EngineRuns& e) { e.SetSurfaces(L"40014002"); };
    // The two cylinders have two circles each, hence 4 edges when edges are selected alone and 0
    // when the faces are kept as well. The two concave circles each lie in two loops, which makes
    // 4 loops and 2 after duplicates go; those loops then also take both edges. With all surfaces
    // selected the 10 faces belong to the 3 features, so features swallow faces and loops alike.
    const TidyCase cases[] = {
        {"no filter: selected kinds 0, the others -1", nullptr, {}, {1, 0, 1, 0}, {0, -1, 0, -1}},
        {"edges with faces: edges on a kept face go",
         cylinders,
         {PSL_ROW_SURFACE_TYPE},
         {1, 0, 1, 0},
         {0, -1, 2, -1}},
        {"edges alone keep the cylinders' edges",
         cylinders,
         {PSL_ROW_SURFACE_TYPE},
         {1, 0, 0, 0},
         {4, -1, -1, -1}},
        // Each foot circle bounds a cylinder loop and an inner loop of the base: one stays.
        {"duplicate loops: the earlier stays",
         concave,
         {PSL_ROW_EDGE_CONVEXITY},
         {0, 1, 0, 0},
         {-1, 2, -1, -1}},
        {"edges are compared with loops", concave, {PSL_ROW_EDGE_CONVEXITY}, {1, 1, 0, 0}, {0, 2, -1, -1}},
        {"loops are compared with faces, the faces all stay",
         cylinders,
         {PSL_ROW_SURFACE_TYPE},
         {1, 1, 1, 0},
         {0, 0, 2, -1}},
        {"faces of kept features go", allSurfaces, {PSL_ROW_SURFACE_TYPE}, {0, 0, 1, 1}, {-1, -1, 0, 3}},
        {"loops of kept features go, matched by their edges",
         allSurfaces,
         {PSL_ROW_SURFACE_TYPE},
         {0, 1, 0, 1},
         {-1, 0, -1, 3}},
    };
    ASSERT_TRUE(StartOn(Symmetric(), "symmetric.kvlprt"));
    for (const TidyCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.prepare)
            c.prepare(*this);
        // All cases share one document, and settings from earlier cases remain. That does no harm,
        // since Run puts in only the listed filters and each case prepares the ones it lists.
        const dnpslRunCounts counts = Run(c.rows, c.kinds);
        EXPECT_EQ(counts.edges, c.expected.edges);
        EXPECT_EQ(counts.loops, c.expected.loops);
        EXPECT_EQ(counts.faces, c.expected.faces);
        EXPECT_EQ(counts.features, c.expected.features);
    }
}

TEST_F(EngineRuns, FiltersRunByPriorityALaterOneWinningATie) {
    ASSERT_TRUE(StartOn(Box(), "box.kvlprt"));
    dnpslEngine& engine = Engine();
    // The filters go in by row number, so the expected sequence can come only from their
    // priorities.
    for (int row = 0; row < PSL_FILTER_COUNT; ++row)
        engine.m_filters.Add(Filter(row));
    const DNFpArray<dnpslFilter*> order = engine.RunOrder();
    const int expected[] = {PSL_ROW_FEATURE_NAME, PSL_ROW_FEATURE_COLOR, PSL_ROW_FEATURE_TYPE,
                            PSL_ROW_FACE_COLOR,   PSL_ROW_SURFACE_TYPE,  PSL_ROW_EDGE_CONVEXITY,
                            PSL_ROW_EDGE_ANGLE};
    ASSERT_EQ(order.GetSize(), PSL_FILTER_COUNT);
    for (int i = 0; i < PSL_FILTER_COUNT; ++i)
        EXPECT_EQ(*order.ElementAt(i), Filter(expected[i])) << i;

    // With different priorities convexity ran at index 5 and angle at 6. Once they are equal,
    // angle, which was added later, moves up to index 5.
    Filter(PSL_ROW_EDGE_ANGLE)->m_priority = Filter(PSL_ROW_EDGE_CONVEXITY)->m_priority;
    const DNFpArray<dnpslFilter*> tie = engine.RunOrder();
    EXPECT_EQ(*tie.ElementAt(5), Filter(PSL_ROW_EDGE_ANGLE));
    engine.m_filters.RemoveAll();
}

TEST_F(EngineRuns, FiltersCombineAsAnIntersection) {
    ASSERT_TRUE(StartOn(Symmetric(), "symmetric.kvlprt"));
    // Of the 16 edges 14 are convex, and the cylinders have 4 edges, of which the 2 at the feet
    // are concave. Both conditions hold for the remaining 2.
    SetConvexity(1, 0);
    SetSurfaces(L"4002");
    // Convex edges of the cylinder faces: the two top circles.
    EXPECT_EQ(Run({PSL_ROW_EDGE_CONVEXITY, PSL_ROW_SURFACE_TYPE}, Kinds{1, 0, 0, 0}).edges, 2);
}

TEST_F(EngineRuns, HiddenBodiesAreLeftOutUnlessAsked) {
    ASSERT_TRUE(StartOn(Symmetric(), "symmetric.kvlprt"));
    SetConvexity(1, 0);
    VARIANT bodies;
    VariantInit(&bodies);
    kv::ComPtr<IPartDoc> part;
    ASSERT_TRUE(SUCCEEDED(
        Doc()->GetModelDoc()->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))));
    ASSERT_TRUE(SUCCEEDED(part->GetBodies(0, 0, &bodies)));
    // The vector holds references of its own, so the bodies outlive the clearing of the variant.
    const std::vector<kv::ComPtr<IBody2>> all = kv::com::ObjectsOf<IBody2>(bodies);
    VariantClear(&bodies);
    ASSERT_FALSE(all.empty());
    const kv::ComPtr<IBody2> body = all.front();
    VARIANT_BOOL done = 0;
    ASSERT_TRUE(body && SUCCEEDED(body->HideBody(1, &done)));

    EXPECT_EQ(Run({PSL_ROW_EDGE_CONVEXITY}, Kinds{1, 0, 0, 0}).edges, 0);
    // The fixture's Run sets m_showHidden back to 0, so the second run drives the engine directly.
    // It relies on Reset dropping the results while the filter list and the selected kinds from
    // the first run stay in place.
    Engine().m_showHidden = 1;
    dnpslRunCounts counts;
    Engine().Reset();
    Engine().Run(&counts);
    EXPECT_EQ(counts.edges, 14) << "show hidden collects the features on the hidden body";
}

TEST_F(EngineRuns, AFreshRegistryGivesEveryFilterItsDefault) {
    // SetUp has deleted the stored settings, so the values seen here are the defaults and not
    // leftovers of another test.
    ASSERT_TRUE(StartOn(Box(), "box.kvlprt"));
    auto* convexity = static_cast<dnpslEdgeConvexityFilter*>(Filter(PSL_ROW_EDGE_CONVEXITY));
    auto* angle = static_cast<dnpslEdgeAngleFilter*>(Filter(PSL_ROW_EDGE_ANGLE));
    EXPECT_EQ(convexity->m_enabled, 1);
    EXPECT_EQ(convexity->m_convexEdges, 1);
    EXPECT_EQ(convexity->m_concaveEdges, 0);
    EXPECT_EQ(angle->m_comparator, ANGLE_LESS);
    EXPECT_DOUBLE_EQ(angle->m_angle, 1.5707963267948966);
    // Convexity is the one filter enabled at first; the rows from the angle on start disabled.
    for (int row = PSL_ROW_EDGE_ANGLE; row < PSL_FILTER_COUNT; ++row)
        EXPECT_EQ(Filter(row)->m_enabled, 0) << row;
    // Each row has one bit, 1 shifted left by the row number: row 3 has 8. The bits can therefore
    // be combined into a mask.
    const int bits[] = {1, 2, 4, 8, 16, 32, 64};
    for (int row = 0; row < PSL_FILTER_COUNT; ++row)
        EXPECT_EQ(Filter(row)->m_kindBit, bits[row]) << row;
}

TEST_F(EngineRuns, AStoredComparatorOutOfRangeLoadsAsLessThan) {
    {
        // The values are saved before StartOn, because the filters take them over when the tool
        // and its document start. The inner block ends the settings object before that.
        dnpslSettings stored;
        stored.SetIntValue(L"AngleComparator", 4);
        stored.SetDoubleValue(L"EdgeAngle", 0.5);
        stored.SaveValues();
    }
    ASSERT_TRUE(StartOn(Box(), "box.kvlprt"));
    auto* angle = static_cast<dnpslEdgeAngleFilter*>(Filter(PSL_ROW_EDGE_ANGLE));
    EXPECT_EQ(angle->m_comparator, ANGLE_LESS);
    EXPECT_DOUBLE_EQ(angle->m_angle, 0.5) << "the other stored values are taken";
}

TEST_F(EngineRuns, SelectResultsSelectsEachResultOnce) {
    // The 14 convex edges are selected in the host by the first call. The second call must leave
    // the count at 14 and still answer 1.
    ASSERT_TRUE(StartOn(Symmetric(), "symmetric.kvlprt"));
    SetConvexity(1, 0);
    EXPECT_EQ(Run({PSL_ROW_EDGE_CONVEXITY}, Kinds{1, 0, 0, 0}).edges, 14);
    EXPECT_EQ(Engine().SelectResults(), 1);
    EXPECT_EQ(SelectedCount(), 14);
    EXPECT_EQ(Engine().SelectResults(), 1);
    EXPECT_EQ(SelectedCount(), 14) << "a second call selects nothing twice";

    // Reset drops the results, and selecting from an empty set still counts as success.
    Engine().Reset();
    EXPECT_EQ(Engine().SelectResults(), 1) << "nothing to select";
}

} // namespace
} // namespace filterpick_test

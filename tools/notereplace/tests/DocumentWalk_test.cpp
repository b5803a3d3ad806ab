// The document side of a search: the walks of parts, drawings and assemblies one annotation at a
// time (each at most once per pass), the cells of a table, and the stack of visited annotations.
#include "host/api/ITableAnnotation.h"
#include "host/api/IView.h"
#include "host/builder/AnnotationBuilder.h"
#include "host/builder/TableBuilder.h"
#include "tools/notereplace/dnfraKvDoc.h"
#include "tools/notereplace/dnfraWalkers.h"
#include "tools/notereplace/tests/NoteReplaceFixture.h"

#include <memory>

namespace {

using namespace notereplace_test;
using kv::host::DocumentData;
namespace builder = kv::host::builder;

/// A tool document made without the application, which would own its typed wrapper otherwise;
/// the wrapper goes first and lets go of the tool document.
struct ToolDocument {
    // Members are built in declaration order and destroyed in reverse, so doc must stay declared
    // before wrapper: the wrapper is asked from a finished doc and is destroyed while that doc
    // still exists.
    explicit ToolDocument(IModelDoc* document) : doc(document), wrapper(doc.GetTypedWrapper()) {}
    dnfraKvDoc doc;
    std::unique_ptr<CKvModelDoc> wrapper;
};

/// The names the walk of kind `kind` hands out until its first null; "<null>" marks that null.
std::vector<std::wstring> WalkNames(dnfraKvDoc& doc, int kind, int calls) {
    // Makes exactly `calls` requests and goes on after a null, so the result has one entry per
    // request and also shows what the walk does beyond its end.
    std::vector<std::wstring> names;
    for (int i = 0; i < calls; ++i) {
        kv::ComPtr<IAnnotation> annotation;
        // The end of a walk is a true answer with a null annotation; a false answer means the walk
        // itself was refused.
        EXPECT_TRUE(doc.NextAnnotation(kind, annotation.GetAddressOf()));
        names.push_back(annotation ? NameOf(annotation.Get()) : L"<null>");
    }
    return names;
}

using Names = std::vector<std::wstring>;

class DocumentWalkTest : public HostDocumentTest {};

// Kind 0 is the walk of a part. Once at its end it stays there until ResetWalk, unlike the drawing
// walk below, which starts over.
TEST_F(DocumentWalkTest, APartGivesItsOwnAnnotationsThenItsFeatureDimensionsOncePerPass) {
    kv::ComPtr<IModelDoc2> part =
        Open(PartWith({builder::MakeNote(L"Note1", L"one"), builder::MakeNote(L"Note2", L"two")},
                      {builder::MakeDimension(L"RD1", L"D1@Sketch1", {L"", L"", L"", L"x"})}),
             "part.kvlprt");
    ASSERT_TRUE(part);
    ToolDocument tool(part.Get());
    dnfraKvDoc& doc = tool.doc;
    // Five requests for three annotations: the two nulls at the end show that a further request
    // does not wrap round to Note1.
    EXPECT_EQ(WalkNames(doc, 0, 5), (Names{L"Note1", L"Note2", L"RD1", L"<null>", L"<null>"}));
    // Another kind's walk is refused rather than taken for this one.
    IAnnotation* annotation = nullptr;
    // Kind 2 is the drawing walk, so a part answers false and leaves the pointer null.
    EXPECT_FALSE(doc.NextAnnotation(2, &annotation));
    EXPECT_EQ(annotation, nullptr);
    doc.ResetWalk();
    EXPECT_EQ(WalkNames(doc, 0, 1), (Names{L"Note1"}));
}

TEST_F(DocumentWalkTest, ADrawingGivesItsViewsAnnotationsInViewOrderAndStartsAgainAfterTheEnd) {
    kv::ComPtr<IModelDoc2> drawing = Open(DrawingWith({{builder::MakeNote(L"A", L"a")},
                                                       {builder::MakeDatumFeature(L"B", L"b")},
                                                       {builder::MakeBalloon(L"C", L"c")}},
                                                      folder_),
                                          "views.kvldrw");
    ASSERT_TRUE(drawing);
    ToolDocument tool(drawing.Get());
    dnfraKvDoc& doc = tool.doc;
    // The fourth request meets the end and the fifth is back at A without a reset, so a caller
    // must stop at the first null or it would go round the views for good.
    EXPECT_EQ(WalkNames(doc, 2, 5), (Names{L"A", L"B", L"C", L"<null>", L"A"}));
}

TEST_F(DocumentWalkTest, AnAssemblyWalksEachComponentModelOnceAndLeavesOutModelsGoneFromDisk) {
    const fs::path leaf = Write(PartWith({builder::MakeNote(L"Leaf", L"leaf")}), "leaf.kvlprt");
    const fs::path gone = Write(PartWith({builder::MakeNote(L"Gone", L"gone")}), "gone.kvlprt");
    DocumentData assembly;
    assembly.kind = kv::host::DocumentKind::Assembly;
    assembly.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    assembly.activeConfiguration = L"Default";
    // Builds a component that refers to its model by file path, which is why the parts are written
    // to disk before the assembly is made.
    auto instance = [](const wchar_t* name, const fs::path& path) {
        kv::host::ComponentData component;
        component.name = name;
        component.modelPath = path.wstring();
        component.configuration = L"Default";
        return component;
    };
    // Two instances share the leaf's path. The walk goes by model and not by instance, so the note
    // Leaf is expected once.
    assembly.components = {instance(L"leaf-1", leaf), instance(L"leaf-2", leaf), instance(L"gone-1", gone)};
    builder::AddAnnotations(assembly, {builder::MakeNote(L"Top", L"top")});
    kv::ComPtr<IModelDoc2> opened = Open(assembly, "top.kvlasm");
    ASSERT_TRUE(opened);
    // The file is removed only after the assembly has been opened, so the component gone-1 is
    // still listed when the walk finds its model missing and passes it over.
    fs::remove(gone);
    ToolDocument tool(opened.Get());
    dnfraKvDoc& doc = tool.doc;
    EXPECT_EQ(WalkNames(doc, 1, 4), (Names{L"Top", L"Leaf", L"<null>", L"<null>"}));
    doc.ResetWalk();
    // The record of visited models lasts for one pass: after the reset the leaf model is walked
    // again.
    EXPECT_EQ(WalkNames(doc, 1, 3), (Names{L"Top", L"Leaf", L"<null>"}));
}

TEST_F(DocumentWalkTest, ATableIsWalkedRowByRowForwardAndBackward) {
    DocumentData data = DrawingWith({}, folder_);
    kv::host::builder::TableBuilder table(L"General Table1");
    // The column titles count as row 0, so three columns and one added row make two rows of three,
    // six cells in all.
    table.Columns({L"A", L"B", L"C"}).Row({L"1", L"2", L"3"}).OnSheet(L"Sheet1", 0.1, 0.1);
    data.tables.push_back(table.Table());
    kv::ComPtr<IModelDoc2> drawing = Open(data, "table.kvldrw");
    ASSERT_TRUE(drawing);
    kv::ComPtr<IAnnotation> annotation = FindAnnotation(drawing.Get(), L"General Table1");
    ASSERT_TRUE(annotation);
    kv::ComPtr<IDispatch> specific;
    annotation->GetSpecificAnnotation(specific.GetAddressOf());
    kv::ComPtr<ITableAnnotation> cells;
    ASSERT_TRUE(SUCCEEDED(specific.As(cells)));

    using Cell = std::pair<int, int>;
    dnfraTableCellWalker walker(cells.Get());
    std::vector<Cell> forward;
    while (walker.NextCell()) {
        forward.emplace_back(walker.GetRow(), walker.GetColumn());
        if (forward.size() == 6) {
            EXPECT_TRUE(walker.IsAtLastCell());
        }
        // Ends the test if the walker hands out a seventh cell, as the loop would otherwise never
        // finish with a walker that fails to stop.
        ASSERT_LE(forward.size(), 6u);
    }
    EXPECT_EQ(forward, (std::vector<Cell>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
    // The failed NextCell that ended the loop has put the walker back on the first cell.
    EXPECT_EQ(Cell(walker.GetRow(), walker.GetColumn()), Cell(0, 0));

    ASSERT_TRUE(walker.MoveToLastCell());
    // MoveToLastCell already stands on a cell, here (1, 2), so that one is noted before
    // PreviousCell moves away from it.
    std::vector<Cell> backward{{walker.GetRow(), walker.GetColumn()}};
    while (walker.PreviousCell())
        backward.emplace_back(walker.GetRow(), walker.GetColumn());
    EXPECT_EQ(backward, (std::vector<Cell>{{1, 2}, {1, 1}, {1, 0}, {0, 2}, {0, 1}, {0, 0}}));
}

TEST_F(DocumentWalkTest, TheVisitedStackGivesBackTheNewestAnnotationFirst) {
    kv::ComPtr<IModelDoc2> drawing =
        Open(DrawingWith({{builder::MakeNote(L"A", L"a"), builder::MakeNote(L"B", L"b"),
                           builder::MakeNote(L"C", L"c")}},
                         folder_),
             "stack.kvldrw");
    ASSERT_TRUE(drawing);
    ToolDocument tool(drawing.Get());
    dnfraKvDoc& doc = tool.doc;
    for (const wchar_t* name : {L"A", L"B", L"C"})
        doc.PushAnnotation(FindAnnotation(drawing.Get(), name).Get());
    const kv::ComPtr<IAnnotation> top = doc.PopAnnotation();
    EXPECT_EQ(NameOf(top.Get()), L"C");
    // One of the three pushed annotations has been popped, so two are left to clear; a pop from
    // the empty stack then gives null.
    doc.ClearAnnotationStack();
    EXPECT_EQ(doc.IsAnnotationStackEmpty(), 1);
    EXPECT_EQ(doc.PopAnnotation(), nullptr);
}

} // namespace

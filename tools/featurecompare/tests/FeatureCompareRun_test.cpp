// The collection, the comparison run and the exported interface on the shipped example parts and
// on parts built in code.
#include "tools/featurecompare/tests/FeatureCompareFixture.h"

#include "MIL/KV/MDL/MilAttributes.h"
#include "comparebase/dnfdfDefs.h"
#include "comparebase/dnfdfValueText.h"
#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvFeature.h"
#include "host/api/IFeature.h"
#include "host/api/IModelView.h"
#include "host/model/CallLog.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/base/Utf.h"
#include "platform/testing/TestText.h"
#include "tools/featurecompare/CFDFOpenPartFilesDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"
#include "tools/featurecompare/dnfdfKvAPI.h"
#include "tools/featurecompare/dnfdfKvDoc.h"

#include <algorithm>
#include <set>

namespace featurecompare_test {
namespace {

using namespace kv::host;
using namespace kv::host::builder;

// Gathers the names into a multiset, so a test compares them without regard to list order while a
// name listed twice still counts twice.
std::multiset<std::wstring> Names(const dnFeatureList& list) {
    std::multiset<std::wstring> names;
    for (int i = 0; i < list.GetSize(); ++i)
        names.insert(dnAt(list, i)->GetName().GetString());
    return names;
}

/// The value texts "part 1 / part 2" of every difference row kept for `feature`'s pairs.
std::set<std::wstring> RowTexts(const dnfdfDiffSet& set) {
    // Equal texts from several rows merge into one entry, so a lookup in the result answers 0 or 1
    // and cannot tell how many rows carried that text.
    std::set<std::wstring> texts;
    for (const std::unique_ptr<dnDiffCollector>& collector : set.GetCollectors()) {
        for (int r = 0; r < collector->GetRows()->GetSize(); ++r) {
            dnCompareInfo* row = dnAt(*collector->GetRows(), r);
            CString first, second;
            fdf::RecordValueTexts(row, false, first, second);
            // The separator is part of the stored text, so an expected row must be written the
            // same way, for example 2 and 3 as "2 / 3".
            texts.insert(std::wstring(first.GetString()) + L" / " + second.GetString());
        }
    }
    return texts;
}

// Keeps both documents as members because the comparison is made inside a helper, while the tests
// go on using the documents after it returns.
class FeatureCompareRun : public FeatureCompareTest {
protected:
    /// The comparison of the two example files in their "Default" configurations.
    dnfdfDiffSet* CompareExamples(const char* first, const char* second) {
        // A missing example is reported before the tool starts, so the failure names the file
        // instead of showing up later as a document that did not open.
        if (!fs::exists(ExamplesFolder() / first)) {
            ADD_FAILURE() << "the build writes the examples: " << ExamplesFolder() / first;
            return nullptr;
        }
        // Each early return gives null, which callers must check before they use the comparison.
        if (!Start())
            return nullptr;
        doc1_ = OpenFile(ExamplesFolder() / first, L"Default");
        doc2_ = OpenFile(ExamplesFolder() / second, L"Default");
        if (!doc1_ || !doc2_)
            return nullptr;
        // PerformDiff hands the comparison back through this reference. It starts as null, so a
        // run that keeps no comparison is seen as null by the caller. The error value is not
        // looked at here.
        dnfdfDiffSet* set = nullptr;
        dnError_e error = dnErrNone;
        dnfdfKvAPI::PerformDiff(doc1_.Get(), doc2_.Get(), set, false, false, error);
        return set;
    }

    // Null until a test or CompareExamples opens the files. Part 1 is the first argument of
    // PerformDiff and part 2 the second.
    kv::ComPtr<IModelDoc2> doc1_;
    kv::ComPtr<IModelDoc2> doc2_;
};

// Checks that the compared features fall into the unique, modified and same lists: part 1 has five
// modified and one same, and part 2 has these six and the chamfer as unique.
TEST_F(FeatureCompareRun, TheBracketAgainstItsSecondVersionFindsTheChamferAndFiveModifiedFeatures) {
    dnfdfDiffSet* set = CompareExamples("bracket.kvlprt", "bracket-v2.kvlprt");
    ASSERT_NE(set, nullptr);
    dnfdfDoc* part1 = set->GetDocument1();
    dnfdfDoc* part2 = set->GetDocument2();
    EXPECT_EQ(Names(part1->UniqueFeatures()), std::multiset<std::wstring>{});
    EXPECT_EQ(Names(part2->UniqueFeatures()), std::multiset<std::wstring>{L"Edge Chamfer"});
    // One list serves both parts, because a modified feature stands in the modified list of each
    // part, here under the same name.
    const std::multiset<std::wstring> modified = {L"Base-Extrude", L"Flange-Extrude", L"Hole Pattern",
                                                  L"Lightening Cut", L"Edge Fillet"};
    EXPECT_EQ(Names(part1->ModifiedFeatures()), modified);
    EXPECT_EQ(Names(part2->ModifiedFeatures()), modified);
    // The mounting hole keeps its size and place, and the reference rule finds the faces it cut
    // equal on the two bodies (the longer base of the second bracket does not touch them): so it
    // pairs with its twin as the same.
    EXPECT_EQ(Names(part1->SameFeatures()), std::multiset<std::wstring>{L"Mounting Hole"});
    EXPECT_EQ(Names(part2->SameFeatures()), std::multiset<std::wstring>{L"Mounting Hole"});
    // Entry k of one modified list pairs with entry k of the other.
    for (int i = 0; i < part1->ModifiedFeatures().GetSize(); ++i)
        EXPECT_EQ(dnAt(part1->ModifiedFeatures(), i)->GetName(),
                  dnAt(part2->ModifiedFeatures(), i)->GetName());
    // The reference axis is not a compared kind: it makes no record at all.
    EXPECT_EQ(Names(part2->AllFeatures()).count(L"Length Axis"), 0u);
    // Looks for three differing values among all rows. Other rows may exist, so the test asks for
    // these texts and does not compare the whole set.
    const std::set<std::wstring> rows = RowTexts(*set);
    for (const wchar_t* row : {L"44.00mm / 48.00mm", L"4.00mm / 5.00mm", L"2 / 3"})
        EXPECT_EQ(rows.count(row), 1u) << "the difference row " << kv::ToUtf8(row) << " among " << [&] {
            // GoogleTest evaluates streamed text only when the expectation fails, so this listing
            // of all rows costs nothing in a passing run.
            std::string all;
            for (const std::wstring& text : rows)
                all += kv::ToUtf8(text) + "; ";
            return all;
        }();
    // The exported counters must agree with the lists checked above: one unique feature in part 2
    // and five modified ones in part 1.
    EXPECT_EQ(dnfdfKvAPI::GetDoc2NumUniqueFeats(), 1);
    EXPECT_EQ(dnfdfKvAPI::GetDoc1NumModifiedFeats(), 5);
}

TEST_F(FeatureCompareRun, TheBracketAgainstItselfIsIdenticalAndShowsNoPane) {
    ASSERT_TRUE(fs::exists(ExamplesFolder() / "bracket.kvlprt"));
    // The same content under a second path gives two files to open that differ in nothing but
    // their name.
    const fs::path copy = folder_ / "bracket-copy.kvlprt";
    fs::copy_file(ExamplesFolder() / "bracket.kvlprt", copy);
    // Set before the start on purpose: the check below then proves that Start replaces a prefix
    // already in place, not just that it fills an empty one.
    mil_set_attribute_prefix("another tool's");
    ASSERT_TRUE(Start());
    // The tool's start names the attributes it defines on the host after itself.
    ASSERT_NE(mil_get_attribute_prefix(), nullptr);
    EXPECT_STREQ(mil_get_attribute_prefix(), "TKZ_VoziRado");
    const CString first = (ExamplesFolder() / "bracket.kvlprt").wstring().c_str();
    // The dialog takes the two titles, the two full paths and the two configuration names, in each
    // case part 1 before part 2.
    CFDFOpenPartFilesDlg dialog(nullptr, L"bracket.kvlprt", L"bracket-copy.kvlprt", first,
                                CString(copy.wstring().c_str()), L"Default", L"Default");
    int status = 0;
    // Identical parts are not an error: the call returns dnErrNone, and the finding comes back
    // through status.
    EXPECT_EQ(dialog.RunSilent(status), dnErrNone);
    EXPECT_EQ(status, dnfdfStatusIdentical);
    EXPECT_EQ(g_pFDFApp->GetDiffSetCount(), 0) << "an identical pair keeps no comparison and no pane";
}

// ---- the collection -------------------------------------------------------------------------

TEST_F(FeatureCompareRun, TheCollectionSortsHostTypesIntoTheirGroups) {
    // The three rectangles lie apart from each other: the second begins at 0.02 in its second
    // coordinate, above the first, which ends at 0.01, and the third begins at 0.03 in its first
    // coordinate, beyond both.
    PartBuilder part;
    Sketch base(SketchPlane::Front());
    base.Rectangle(0, 0, 0.02, 0.01);
    part.Extrude(L"Boss1", base, 0.005);
    Sketch other(SketchPlane::Front());
    other.Rectangle(0, 0.02, 0.01, 0.03);
    // Stores a feature under a given host type name. The table below expects "Extrusion" in a
    // group other than that of the part's Extrude call.
    part.SketchFeature(L"Extrusion", L"Extrusion1", other);
    Sketch profile(SketchPlane::Front());
    profile.Rectangle(0.03, 0, 0.04, 0.01);
    part.SketchFeature(L"Revolution", L"Revolve1", profile);
    // These three have only a type name and a feature name. Split and Deform are kinds the tool
    // records as unsupported, while Gizmo is one it makes no record for.
    part.StoredFeature(L"Split", L"Split1");
    part.StoredFeature(L"Deform", L"Deform1");
    part.StoredFeature(L"Gizmo", L"Gizmo1");
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc = Open(part.Document(), "kinds.kvlprt");
    ASSERT_TRUE(doc);
    // Wrapper returns the general document type, and the collection is called on the derived one.
    // The cast gives null if the host document got another kind of wrapper, which the next check
    // catches.
    auto* wrapper = dynamic_cast<dnfdfKvDoc*>(Wrapper(doc.Get()));
    ASSERT_NE(wrapper, nullptr);
    ASSERT_TRUE(wrapper->CollectFeatures());

    struct Expected {
        const wchar_t* name;
        int group; ///< 0: no record
        // True when the feature must also stand in the not compared list. Split1 has a record and
        // is in that list, whereas Gizmo1 has no record and so is in neither.
        bool notCompared;
    };
    const Expected table[] = {
        {L"Boss1", dnfdfBossExtrude, false},      {L"Extrusion1", dnfdfExtrude, false},
        {L"Revolve1", dnfdfBossRevolve, false},   {L"Split1", dnfdfUnsupportedFeat, true},
        {L"Deform1", dnfdfUnsupportedFeat, true}, {L"Gizmo1", 0, false},
    };
    for (const Expected& row : table) {
        SCOPED_TRACE(kv::ToUtf8(row.name));
        // The list holds pointers to records of the wrapper, so it must not be used after ClearAll
        // below.
        const dnFeatureList all = wrapper->GetAllFeatures();
        modFeature* record = nullptr;
        for (int i = 0; i < all.GetSize(); ++i)
            if (dnAt(all, i)->GetName() == row.name)
                record = dnAt(all, i);
        // A row without a group ends here, because the checks that follow read through the record
        // pointer.
        if (row.group == 0) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetFeatType(), row.group);
        EXPECT_EQ(Names(wrapper->GetNotComparedFeatures()).count(row.name), row.notCompared ? 1u : 0u);
    }
    // Every handled type is noted, found or not; the unsupported kinds are not.
    EXPECT_TRUE(wrapper->IsCollectedType(L"Boss"));
    // The part has no lofted bend, which shows that a type is noted because the collection handled
    // it and not because a feature was found.
    EXPECT_TRUE(wrapper->IsCollectedType(L"LoftedBend"));
    EXPECT_FALSE(wrapper->IsCollectedType(L"Split"));
    // "Bos" is the beginning of the noted type "Boss", so this fails if the lookup accepts part of
    // a name.
    EXPECT_FALSE(wrapper->IsCollectedType(L"Bos"));
    // Clearing must drop the notes about collected types together with the records, or a later
    // question about a type would be answered from a collection that is gone.
    wrapper->ClearAll();
    EXPECT_EQ(wrapper->GetAllFeatures().GetSize(), 0);
    EXPECT_TRUE(wrapper->GetCollectedTypes().IsEmpty());
}

// ---- a stop -----------------------------------------------------------------------------------

int g_stopAtType = 0;
// The progress hook gets no pointer to the test, so the two exchange the type to stop at and the
// count through these variables. The test sets both before its run.
int g_typesSeen = 0;

// Cancels the run from within its own progress report, as a user would through the window. Only
// reports of step 5 matter here, since their text is compared with a feature type name.
void StopAtType(int step, long, const CString& text) {
    if (step != 5)
        return;
    // Counted before the name is compared, so the count shows that types were reported even if the
    // wanted one never comes.
    ++g_typesSeen;
    if (text == dnfdfDiffSet::GetFeatTypeName(g_stopAtType))
        if (dnMultiProgressDlg* window = dnMultiProgressIndicator::Current())
            window->OnCancel();
}

TEST_F(FeatureCompareRun, AStopDuringOneTypeEndsTheRunAndRestoresTheHost) {
    ASSERT_TRUE(fs::exists(ExamplesFolder() / "bracket.kvlprt"));
    ASSERT_TRUE(Start());
    doc1_ = OpenFile(ExamplesFolder() / "bracket.kvlprt", L"Default");
    doc2_ = OpenFile(ExamplesFolder() / "bracket-v2.kvlprt", L"Default");
    // Both documents must be open before the hook is set and the log cleared, so that neither sees
    // anything of the opening.
    ASSERT_TRUE(doc1_ && doc2_);
    // The linear patterns come after the extrusions and the hole in the comparison order.
    g_stopAtType = dnfdfLinearPattern;
    g_typesSeen = 0;
    SetProgressHook(StopAtType);
    // Clearing and enabling the log just before the run limits the search at the end to calls made
    // from here on.
    CallLog::Instance().Clear();
    CallLog::Instance().SetEnabled(true);
    dnfdfDiffSet* set = nullptr;
    dnError_e error = dnErrNone;
    dnfdfKvAPI::PerformDiff(doc1_.Get(), doc2_.Get(), set, false, false, error);
    // Removed before the first check that can leave the test early, so the hook never stays active
    // for the tests that follow.
    SetProgressHook(nullptr);
    EXPECT_EQ(set, nullptr) << "a stopped run leaves no comparison";
    // Without this check, a run that failed before it reached any type would also give a null
    // comparison and look like a stop.
    EXPECT_GT(g_typesSeen, 0);
    EXPECT_FALSE(dnfdfKvAPI::IsVoziRadoRunning());
    for (IModelDoc2* doc : {doc1_.Get(), doc2_.Get()}) {
        // Starts at a value that would fail the check, so a call that writes nothing is not
        // mistaken for a lifted block.
        LONG state = -1;
        doc->GetBlockingState(&state);
        EXPECT_EQ(state, 0) << "the block of the run is lifted";
        dnfdfDoc* wrapper = Wrapper(doc);
        // The wrappers outlive the stopped run. Only their collected features are gone.
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->GetAllFeatures().GetSize(), 0) << "the documents are emptied";
    }
    // Nothing was painted, and no feature keeps a colour of the run.
    EXPECT_EQ(CallLog::Instance().Find("SetMaterialPropertyValues").size(), 0u);
    CallLog::Instance().SetEnabled(false);
}

bool g_windowSeen = false;

// Once a window was seen the flag stays true, so a later report made without a window cannot undo
// it.
void NoteWindow(int, long, const CString&) {
    g_windowSeen = g_windowSeen || dnMultiProgressIndicator::Current() != nullptr;
}

TEST_F(FeatureCompareRun, WithoutProgressDisplayARunOpensNoWindow) {
    ASSERT_TRUE(Start());
    doc1_ = OpenFile(ExamplesFolder() / "bracket.kvlprt", L"Default");
    doc2_ = OpenFile(ExamplesFolder() / "bracket-v2.kvlprt", L"Default");
    ASSERT_TRUE(doc1_ && doc2_);
    struct Case {
        bool visible;
        bool window;
    };
    // The visible case is the counterpart that makes the hidden one meaningful: it proves that the
    // hook notices a window when there is one. It also runs last, which leaves the display
    // switched on.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.visible);
        // Reset for each case because NoteWindow never sets the flag back to false.
        g_windowSeen = false;
        SetProgressHook(NoteWindow);
        dnfdfKvAPI::SetPrgBarVisibility(c.visible);
        dnfdfDiffSet* set = nullptr;
        dnError_e error = dnErrNone;
        dnfdfKvAPI::PerformDiff(doc1_.Get(), doc2_.Get(), set, false, false, error);
        SetProgressHook(nullptr);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(g_windowSeen, c.window);
        // Ends the comparison before the next case, which compares the same two documents again.
        dnfdfKvAPI::Clean(set, error);
    }
}

// ---- the exported interface ---------------------------------------------------------------------

TEST_F(FeatureCompareRun, TwoExportedRunsKeepTwoComparisonsAndCleanEndsTheGivenOne) {
    dnfdfDiffSet* first = CompareExamples("bracket.kvlprt", "bracket-v2.kvlprt");
    ASSERT_NE(first, nullptr);
    // A comparison's documents belong to it: the second run compares two other parts.
    kv::ComPtr<IModelDoc2> sheet1 = OpenFile(ExamplesFolder() / "sheetmetal.kvlprt");
    kv::ComPtr<IModelDoc2> sheet2 = OpenFile(ExamplesFolder() / "sheetmetal-v2.kvlprt");
    dnfdfDiffSet* second = nullptr;
    // Preset to an error value, so the check after the run can tell that a successful run leaves
    // the variable untouched.
    dnError_e error = dnErrNoWrapper;
    dnfdfKvAPI::PerformDiff(sheet1.Get(), sheet2.Get(), second, false, false, error);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(error, dnErrNoWrapper) << "success shows in the comparison only";
    EXPECT_EQ(g_pFDFApp->GetDiffSetCount(), 2);
    // The exported counters take no comparison as argument. With two alive they answer for the one
    // made last.
    EXPECT_EQ(dnfdfKvAPI::GetDoc2NumUniqueFeats(), second->GetDocument2()->GetNumUniqueFeats())
        << "the counts are the current (second) run's";
    EXPECT_EQ(first->GetDocument2()->GetNumUniqueFeats(), 1) << "the first comparison keeps its results";
    // Clean sets the pointer it is given to null, which the check below reads. A copy is passed so
    // that this shows on its own variable.
    dnfdfDiffSet* given = first;
    dnfdfKvAPI::Clean(given, error);
    EXPECT_EQ(given, nullptr);
    EXPECT_EQ(g_pFDFApp->GetDiffSetCount(), 1);
    EXPECT_EQ(g_pFDFApp->GetCurrentDiffSet(), second) << "the other caller's comparison stays";
    // This was the last comparison. From here the counters answer 0, and the view setting reads
    // false and refuses to be switched on.
    dnfdfKvAPI::Clean(second, error);
    EXPECT_FALSE(dnfdfKvAPI::IsVoziRadoRunning());
    EXPECT_EQ(dnfdfKvAPI::GetDoc1NumUniqueFeats(), 0);
    EXPECT_FALSE(dnfdfKvAPI::GetDiffSetDoViewSynch());
    EXPECT_FALSE(dnfdfKvAPI::SetDiffSetDoViewSynch(true));
}

TEST_F(FeatureCompareRun, EndingARunReloadsEachPartFromItsFileUnlessItHadUnsavedChanges) {
    ASSERT_TRUE(fs::exists(ExamplesFolder() / "bracket.kvlprt"));
    ASSERT_TRUE(Start());
    doc1_ = OpenFile(ExamplesFolder() / "bracket.kvlprt", L"Default");
    doc2_ = OpenFile(ExamplesFolder() / "bracket-v2.kvlprt", L"Default");
    ASSERT_TRUE(doc1_ && doc2_);
    // A VARIANT_BOOL of -1 is neither of the values this test expects from the save flag, 0 for
    // unchanged and 1 for changed, so an unwritten result is noticed.
    VARIANT_BOOL opened = -1;
    doc1_->GetSaveFlag(&opened);
    ASSERT_EQ(opened, 0);
    // Part 2 holds a change its file does not have when the run begins.
    const kv::testing::Text empty(L""), name(L"Finish"), value(L"Painted");
    VARIANT_BOOL done = 0;
    // Adding the property marks part 2 as changed, while part 1 stays as loaded. This is the only
    // difference between the two parts that decides on the reload.
    doc2_->AddCustomProperty(empty, name, property_type::kText, value, &done);
    // Started by the user, as the tool's control does: the parts' states are read as the run begins.
    ASSERT_NE(g_pFDFApp->GetAdminInterface(), nullptr);
    g_pFDFApp->GetAdminInterface()->SetToolRunning(kFdfToolId);
    // The first top-level feature of each part, taken before the run: a reload detaches it.
    kv::ComPtr<IFeature> first[2];
    IModelDoc2* docs[2] = {doc1_.Get(), doc2_.Get()};
    // The kept pointers act as probes: after the run, a feature that still answers belongs to a
    // part that was not reloaded.
    for (int k = 0; k < 2; ++k)
        ASSERT_EQ(docs[k]->FirstFeature(first[k].ReleaseAndGetAddressOf()), S_OK);
    dnfdfDiffSet* set = nullptr;
    dnError_e error = dnErrNone;
    dnfdfKvAPI::PerformDiff(doc1_.Get(), doc2_.Get(), set, false, false, error);
    ASSERT_NE(set, nullptr);
    dnfdfDiffSet* given = set;
    dnfdfKvAPI::Clean(given, error);
    // Only the second call is expected to return a string, so freeing it once is enough.
    BSTR featureName = nullptr;
    EXPECT_EQ(first[0]->get_Name(&featureName), E_FAIL) << "part 1 was read back from its file";
    EXPECT_EQ(first[1]->get_Name(&featureName), S_OK) << "part 2 was not: it had an unsaved change";
    SysFreeString(featureName);
    VARIANT_BOOL modified = -1;
    doc2_->GetSaveFlag(&modified);
    EXPECT_EQ(modified, 1);
    // The flag alone could survive a reload, so the property value itself is read back as well.
    BSTR kept = nullptr;
    doc2_->GetCustomPropertyValue(empty, name, &kept);
    // The guard is needed because building a wstring from a null pointer is undefined.
    EXPECT_EQ(std::wstring(kept ? kept : L""), L"Painted");
    SysFreeString(kept);
    EXPECT_NE(Wrapper(doc1_.Get()), nullptr) << "the reloaded part keeps its wrapper";
}

TEST_F(FeatureCompareRun, AThirdPartIsUnusedAndClosingAComparedPartEndsItsComparison) {
    dnfdfDiffSet* set = CompareExamples("bracket.kvlprt", "bracket-v2.kvlprt");
    ASSERT_NE(set, nullptr);
    // Opened after the comparison was made, so the tool wraps this part but no comparison uses it.
    kv::ComPtr<IModelDoc2> third = OpenFile(ExamplesFolder() / "plate.kvlprt");
    ASSERT_TRUE(third);
    CObList unused;
    EXPECT_EQ(g_pFDFApp->GetUnUsedPartDocs(unused), 1);
    // The list stores CObject pointers, so the wrapper is converted to that type before the two
    // addresses are compared.
    EXPECT_EQ(static_cast<CObject*>(Wrapper(third.Get())), unused.GetHead());

    // Closing part 2 in the host ends the comparison (restoring part 1) before its wrapper goes.
    BSTR title = nullptr;
    // The host closes a document by its title. The test's own pointer to part 2 stays in place and
    // does not prevent the closing.
    doc2_->GetTitle(&title);
    ASSERT_EQ(host_->CloseDocument(title), S_OK);
    SysFreeString(title);
    EXPECT_EQ(g_pFDFApp->GetDiffSetCount(), 0);
    EXPECT_EQ(g_pFDFApp->GetCurrentDiffSet(), nullptr);
    // Part 1 is still open, so its block must be gone although it was the other part that closed.
    LONG state = -1;
    doc1_->GetBlockingState(&state);
    EXPECT_EQ(state, 0);
}

TEST_F(FeatureCompareRun, ArrangingTheWindowsKeepsTheComparedPartsAndMinimisesEveryOtherShownDocument) {
    dnfdfDiffSet* set = CompareExamples("bracket.kvlprt", "bracket-v2.kvlprt");
    ASSERT_NE(set, nullptr);
    kv::ComPtr<IModelDoc2> plate = OpenFile(ExamplesFolder() / "plate.kvlprt");
    kv::ComPtr<IModelDoc2> drawing = OpenFile(ExamplesFolder() / "bracket.kvldrw");
    kv::ComPtr<IModelDoc2> hidden(
        host_->OpenHidden((ExamplesFolder() / "bracket-assembly.kvlasm").wstring()));
    ASSERT_TRUE(plate && drawing && hidden);
    // Expected window states: 2 for a window the call minimises and 0 for one it leaves as it is.
    const struct {
        IModelDoc2* doc;
        LONG state;
        const char* why;
    } cases[] = {
        {doc1_.Get(), 0, "part 1 is shown"},
        {doc2_.Get(), 0, "part 2 is shown"},
        {plate.Get(), 2, "another part the tool wraps"},
        {drawing.Get(), 2, "a drawing the tool does not wrap"},
        {hidden.Get(), 0, "a hidden document is left alone"},
    };
    g_pFDFApp->MinOtherThanDiffWindows();
    for (const auto& c : cases) {
        kv::ComPtr<IModelView> view;
        // A document without a view counts as state 0. A row that expects 2 therefore fails here
        // instead of being skipped unnoticed.
        if (FAILED(c.doc->GetActiveView(view.GetAddressOf())) || !view) {
            EXPECT_EQ(c.state, 0) << c.why << ": has no view to minimise";
            continue;
        }
        LONG state = -1;
        view->get_FrameState(&state);
        EXPECT_EQ(state, c.state) << c.why;
    }
    kv::ComPtr<IModelDoc2> active;
    ASSERT_EQ(host_->GetActiveDocument(active.GetAddressOf()), S_OK);
    EXPECT_EQ(active.Get(), doc1_.Get()) << "part 1 ends active";
}

TEST_F(FeatureCompareRun, TurningPartTwosViewTurnsPartOnesWithoutLoopingBack) {
    dnfdfDiffSet* set = CompareExamples("bracket.kvlprt", "bracket-v2.kvlprt");
    ASSERT_NE(set, nullptr);
    // The test switches the link between the views on itself, before any view is turned.
    set->SetDoViewSynch(true);
    kv::ComPtr<IModelView> view1, view2;
    ASSERT_EQ(doc1_->GetActiveView(view1.GetAddressOf()), S_OK);
    ASSERT_EQ(doc2_->GetActiveView(view2.GetAddressOf()), S_OK);
    // The first nine numbers are the rows of a quarter turn about the Y axis. The check below
    // compares these nine and leaves the other seven alone.
    const double turned[16] = {0, 0, 1, 0, 1, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    VARIANT value = MakeDoubleArray(turned, 16);
    // The log must start empty here, because the check at the end counts every orientation call
    // found in it.
    CallLog::Instance().Clear();
    CallLog::Instance().SetEnabled(true);
    ASSERT_EQ(view2->put_Orientation(value), S_OK);
    VariantClear(&value);
    VARIANT read;
    VariantInit(&read);
    // Read directly after part 2's view was set, so part 1's view has to follow within that call
    // and not at some later time.
    ASSERT_EQ(view1->get_Orientation(&read), S_OK);
    const std::vector<double> got = TakeDoubleArray(read, 16);
    ASSERT_EQ(got.size(), 16u);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(got[i], turned[i], 1e-9) << i;
    // The first call is the test's own on part 2's view and the second is the tool's on part 1's.
    // A third would mean that part 1's turn was sent back to part 2.
    EXPECT_EQ(CallLog::Instance().Find("put_Orientation").size(), 2u)
        << "part 2's turn and part 1's, nothing back";
    CallLog::Instance().SetEnabled(false);
}

} // namespace
} // namespace featurecompare_test

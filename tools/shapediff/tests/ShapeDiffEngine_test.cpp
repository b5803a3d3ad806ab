// The comparison record on the shipped brackets: faces and volumes by configuration, the part
// against the bracket assembly, and the volume results saved into A twice and read back.
#include "tools/shapediff/tests/ShapeDiffFixture.h"

#include "framework/app/dnResLoader.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IAttribute.h"
#include "host/api/IBody.h"
#include "host/api/IFeature.h"
#include "host/api/IFrame.h"
#include "host/api/IPartDoc.h"
#include "host/geometry/GeometryFactory.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/base/Utf.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/testing/TestText.h"
#include "platform/ui/Activity.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/GdfVolumeEngine.h"
#include "tools/shapediff/dngdfProgress.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>

namespace shapediff_test {
namespace {

// Drives the diff engine end to end against a running host: a test opens a pair of parts, lets a
// CDiffSet compare them, and checks counts, volumes and saved results against known numbers.
// Results are split between objects: the face lists and the B-minus-A bodies are read from the
// document wrappers, while the A-minus-B and common bodies sit in the set. The progress window,
// the Boolean extent limit and the result hook are changed through free functions and outlive a
// set, so the tests put them back. Tests that loop over cases call TearDown and SetUp themselves
// to start each round with a fresh fixture.
class ShapeDiffEngine : public ShapeDiffTest {
protected:
    void SetUp() override {
        ShapeDiffTest::SetUp();
        // Progress windows stay off by default; the tests that look at one switch it on
        // themselves.
        dngdfSetProgressVisible(false);
    }
    void TearDown() override {
        // Undone here as well as in the tests, because a failed ASSERT or a skip leaves a test
        // body early and the limit would still refuse Booleans in the next test.
        kv::host::SetBooleanExtentLimit(0);
        dngdfSetProgressVisible(true);
        ShapeDiffTest::TearDown();
    }

    /// The wrappers of two example files opened in `configuration`.
    bool OpenPair(const char* first, const char* second, const std::wstring& configuration) {
        // Only the first file is looked for, so a missing second file does not lead to a skip
        // here. False makes most callers skip; a failed start or a missing wrapper has by then
        // also been recorded as a failure, so it cannot pass as a plain skip.
        if (!fs::exists(ExamplesFolder() / first))
            return false;
        if (!Start()) {
            ADD_FAILURE() << "the application did not start";
            return false;
        }
        docA_ = OpenFile(ExamplesFolder() / first, configuration);
        docB_ = OpenFile(ExamplesFolder() / second, configuration);
        a_ = Wrapper(docA_.Get());
        b_ = Wrapper(docB_.Get());
        EXPECT_TRUE(a_ && b_) << "the application wraps both documents";
        return a_ && b_;
    }

    // Total volume of a body list; an empty list gives 0. BodyVolume answers in cubic metres, so
    // 29.294e-6 becomes 29.294. The list entries are cast straight down to IBody2 without
    // QueryInterface, so only lists that store IBody2 pointers may be passed.
    static double Volume(mil_list& bodies) {
        double sum = 0;
        for (int i = 0; i < bodies.GetCount(); ++i)
            sum += BodyVolume(static_cast<IBody2*>(static_cast<IUnknown*>(bodies.GetAt(i))));
        return sum * 1e6; // cm³
    }

    kv::ComPtr<IModelDoc2> docA_, docB_;
    // Plain pointers that the fixture never deletes; each OpenPair overwrites them together with
    // the documents above.
    CAddInDoc* a_ = nullptr;
    CAddInDoc* b_ = nullptr;
};

// Checks how many faces land in each list, that face ids are distinct, and that a part compared
// with itself ends up identical rather than merely compared.
TEST_F(ShapeDiffEngine, BracketFacesAreSameModifiedOrUniqueAndAPartAgainstItselfIsIdentical) {
    if (!OpenPair("bracket.kvlprt", "bracket-v2.kvlprt", L"Default"))
        GTEST_SKIP() << "the built examples are missing";
    auto set = std::make_unique<CDiffSet>(true, nullptr);
    ASSERT_EQ(set->CompareFaces(a_, b_), kDiffCompared);
    // CompareFaces only returns its status here, so the test stores it before ClassifyFaceResult,
    // which works on the stored value: it stays kDiffCompared when faces differ and becomes
    // kDiffIdentical when none do, as the second half shows.
    set->m_FaceStatus = kDiffCompared;
    set->ClassifyFaceResult();
    EXPECT_EQ(set->m_FaceStatus, kDiffCompared);
    // Bottom, top, front, back, flange back and flange inner face are modified pairs.
    EXPECT_EQ(a_->GetModifiedFaces().GetSize(), 6);
    EXPECT_EQ(b_->GetModifiedFaces().GetSize(), 6);
    // A: the end face, the flange top, the 4 mm fillet; B: its end face, flange top, 5 mm fillet,
    // third hole wall and chamfer.
    EXPECT_EQ(a_->GetUniqueFaces().GetSize(), 3);
    EXPECT_EQ(b_->GetUniqueFaces().GetSize(), 5);
    // Matched faces come in equal numbers on both sides, so only a lower bound is needed for A.
    EXPECT_EQ(a_->GetSameFaces().GetSize(), b_->GetSameFaces().GetSize());
    EXPECT_GE(a_->GetSameFaces().GetSize(), 2) << "the two hole walls";
    // Ids are unique in the process; a face in several pairs keeps one id.
    std::set<int> ids;
    // Remembers faces already seen. A face that is in two modified pairs has two records with one
    // id; only its first record may add to the id set, otherwise the second would be reported as a
    // duplicate.
    std::set<IFace2*> faces;
    for (CAddInDoc* doc : {a_, b_})
        for (DNFpArray<dngdfKvFace*>* list : {&doc->GetUniqueFaces(), &doc->GetModifiedFaces()})
            for (int i = 0; i < list->GetSize(); ++i) {
                const dngdfKvFace* record = *list->ElementAt(i);
                EXPECT_GE(record->m_nID, 21);
                // Each record points back to the wrapper whose list it is in, not to the opposite
                // document.
                EXPECT_EQ(record->m_pDoc, doc);
                if (faces.insert(record->m_pFace).second) {
                    EXPECT_TRUE(ids.insert(record->m_nID).second);
                }
            }
    // The face lists are reached through the wrappers, and a_ is compared again below, so the
    // first set is gone before the second one starts.
    set.reset();

    auto same = std::make_unique<CDiffSet>(true, nullptr);
    // The same wrapper stands on both sides, so every face has an exact partner.
    ASSERT_EQ(same->CompareFaces(a_, a_), kDiffCompared);
    same->m_FaceStatus = kDiffCompared;
    same->ClassifyFaceResult();
    EXPECT_EQ(same->m_FaceStatus, kDiffIdentical);
    same.reset();
}

// Compares the brackets in two configurations, once more with the host refusing long bodies, and
// then checks the two ways in which equal parts are recognised.
TEST_F(ShapeDiffEngine, BracketVolumesByConfigurationAndEqualParts) {
    struct Case {
        const wchar_t* configuration;
        double extentLimit; // above 0: the host refuses bodies longer than this, forcing the retry
        int aMinusBCode;
        double aMinusB, bMinusA, common;
    };
    // In "Default" the common 29.294 is all of A, so A minus B is empty, and B is 29.294 + 5.456 =
    // 34.750 cm³. In "Light" A is 25.838 + 1.056 = 26.894 and B is 25.838 + 5.456 = 31.294. The
    // third row repeats the second under a limit of 0.06: the retry has to arrive at the same
    // volumes.
    const Case cases[] = {
        {L"Default", 0, kGdfOperationEmpty, 0, 5.456, 29.294},
        {L"Light", 0, kGdfOperationDone, 1.056, 5.456, 25.838},
        {L"Light", 0.06, kGdfOperationDone, 1.056, 5.456, 25.838},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.configuration));
        if (!OpenPair("bracket.kvlprt", "bracket-v2.kvlprt", c.configuration))
            GTEST_SKIP() << "the built examples are missing";
        kv::host::SetBooleanExtentLimit(c.extentLimit);
        auto set = std::make_unique<CDiffSet>(true, nullptr);
        set->m_nVolumeMode = 1;
        EXPECT_EQ(set->CompareVolumes(a_, b_, nullptr), kDiffCompared);
        EXPECT_EQ(set->m_nAMinusBError, c.aMinusBCode);
        EXPECT_NEAR(Volume(set->m_AMinusBBodies), c.aMinusB, 1e-3);
        // B minus A is read from B's wrapper, unlike the other two results, which the set holds.
        EXPECT_NEAR(Volume(b_->GetBMinusABodies()), c.bMinusA, 1e-3);
        EXPECT_NEAR(Volume(set->m_IntersectBodies), c.common, 1e-3);
        // The copies run parallel to the A-minus-B bodies, one for each.
        EXPECT_EQ(set->m_AMinusBCopies.GetCount(), set->m_AMinusBBodies.GetCount());
        EXPECT_GE(set->m_dVolumeSeconds, 0.0);
        // The set goes first, while the documents and wrappers it was built from still exist; only
        // then is the fixture taken down.
        set.reset();
        kv::host::SetBooleanExtentLimit(0);
        TearDown();
        // Also runs after the last round, which leaves a fresh fixture for the code below the loop
        // and for the TearDown that the test framework calls at the end.
        SetUp();
    }

    // A missing file would already have ended the test in the loop, so failing to open here is a
    // real failure and not a reason to skip.
    ASSERT_TRUE(OpenPair("bracket.kvlprt", "bracket.kvlprt", L"Default"));
    auto equal = std::make_unique<CDiffSet>(true, nullptr);
    equal->m_VolumeStatus = equal->CompareVolumes(a_, b_, nullptr);
    EXPECT_EQ(equal->m_VolumeStatus, kDiffIdentical);
    // Equal parts are reported by status alone; no intersection bodies are kept, although the
    // common volume would be the whole part.
    EXPECT_EQ(equal->m_IntersectBodies.GetCount(), 0);
    {
        // A resource loader is alive around the text lookups in these tests, and its scope ends as
        // soon as they are done.
        dnResLoader resources;
        EXPECT_EQ(equal->GetVolumeStatusText(), CAddInApp::LoadResourceText(2824));
        // Two empty strings would also compare equal, so the text must be shown to exist.
        EXPECT_FALSE(equal->GetVolumeStatusText().IsEmpty());
    }
    equal.reset();

    // Parts whose faces all matched need no Boolean: they are equal even where the kernel's
    // Booleans would fail on them.
    kv::host::SetBooleanExtentLimit(1e-6);
    auto matched = std::make_unique<CDiffSet>(true, nullptr);
    // Set by hand in place of a face comparison. With the limit at 1e-6 a Boolean on these parts
    // is refused, so getting kDiffIdentical shows that the face status alone decided the result.
    matched->m_FaceStatus = kDiffIdentical;
    EXPECT_EQ(matched->CompareVolumes(a_, b_, nullptr), kDiffIdentical);
    EXPECT_EQ(matched->m_nAMinusBError, kGdfOperationEmpty);
    EXPECT_EQ(matched->m_nBMinusAError, kGdfOperationEmpty);
    EXPECT_FALSE(IsOperationError(matched->m_nIntersectError));
    matched.reset();
    // The counterpart: same documents and same limit, but no face status set. It has to fail,
    // which proves that the limit was in force for the check above.
    auto unmatched = std::make_unique<CDiffSet>(true, nullptr);
    EXPECT_EQ(unmatched->CompareVolumes(a_, b_, nullptr), kDiffFailed) << "the Booleans were refused";
    unmatched.reset();
    kv::host::SetBooleanExtentLimit(0);
}

// Pure arithmetic on CheckVolumeSums, so it needs neither the fixture nor a host. The rule is that
// A minus B plus the common volume gives A, and B minus A plus the common volume gives B.
TEST(ShapeDiffVolumeCheck, ResultsMustAddUpToEachPart) {
    struct Case {
        const char* name;
        double a, b, aMinusB, bMinusA, common;
        bool aMinusBBad, bMinusABad, commonBad;
        // When false, B's sum is not held against B at all. Rows that leave it out get true.
        bool checkB = true;
    };
    // "consistent": 285 + 30650 = 30935 and 287 + 30650 = 30937. The tolerance row is off by 20 on
    // each side and still passes. "material lost" gives 20935 for A, 10000 short. In "A side only"
    // 50 + 90 = 140 against 100 is bad while 10 + 90 fits B. The common volume enters both sums,
    // so it is marked bad as soon as either checked side is. A NaN compares false with everything,
    // so its row makes sure that it counts as bad.
    const Case cases[] = {
        {"consistent", 30935, 30937, 285, 287, 30650, false, false, false},
        {"within the tolerance", 30935, 30937, 285 + 20, 287 - 20, 30650, false, false, false},
        {"equal parts", 100, 100, 0, 0, 100, false, false, false},
        // A kernel that failed and answered success with each part's material as its difference
        // still adds up: only the host's body check of the results catches that one.
        {"failed Booleans that add up", 30935, 30937, 30938.26, 30939.97, 0, false, false, false},
        {"material lost", 30935, 30937, 285, 287, 20650, true, true, true},
        {"A side only", 100, 100, 50, 10, 90, true, false, true},
        {"B side only", 100, 100, 10, 50, 90, false, true, true},
        {"B side of overlapping bodies", 100, 100, 10, 50, 90, false, false, false, false},
        {"not a number", 100, 100, std::nan(""), 10, 90, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GdfVolumeCheck check = CheckVolumeSums(c.a, c.b, c.aMinusB, c.bMinusA, c.common, c.checkB);
        EXPECT_EQ(check.aMinusB, c.aMinusBBad);
        EXPECT_EQ(check.bMinusA, c.bMinusABad);
        EXPECT_EQ(check.common, c.commonBad);
        // Failed() is true as soon as one of the three flags is.
        EXPECT_EQ(check.Failed(), c.aMinusBBad || c.bMinusABad || c.commonBad);
    }
}

// Falsifies the Boolean results through a hook and checks that the comparison notices, reports a
// message and keeps no bodies.
TEST_F(ShapeDiffEngine, VolumesThatDoNotAddUpFailTheVolumeComparison) {
    struct Case {
        const char* name;
        // Called with the operation code and its result list, which it may change before the sums
        // are checked.
        std::function<void(long, GdfBodyList*)> hook;
        int aMinusB, bMinusA, common;
    };
    // What a kernel that went wrong answers as success: a result that lost its bodies, or one
    // that holds a body twice.
    const Case cases[] = {
        {"the common volume lost",
         [](long code, GdfBodyList* out) {
             // Without the common bodies A's sum is 1.056 instead of 26.894 and B's is 5.456
             // instead of 31.294. Both sides are off, so all three results are marked
             // inconsistent.
             if (code == kGdfIntersect)
                 out->clear();
         },
         kGdfInconsistentResult, kGdfInconsistentResult, kGdfInconsistentResult},
        {"a body of B minus A twice",
         [call = 0](long code, GdfBodyList* out) mutable {
             // The counter lives in the lambda and picks the second subtraction, which is B minus
             // A; the first one is left alone. With the body doubled, B's sum is 2 * 5.456 +
             // 25.838 = 36.750 against 31.294, while A still adds up, so A minus B keeps
             // kGdfOperationDone. The empty check protects front().
             if (code == kGdfSubtract && ++call == 2 && !out->empty())
                 out->push_back(CopyBody(out->front().Get()));
         },
         kGdfOperationDone, kGdfInconsistentResult, kGdfInconsistentResult},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!OpenPair("bracket.kvlprt", "bracket-v2.kvlprt", L"Light"))
            GTEST_SKIP() << "the built examples are missing";
        SetGdfResultHook(c.hook);
        auto set = std::make_unique<CDiffSet>(true, nullptr);
        set->m_nVolumeMode = 1;
        set->m_VolumeStatus = set->CompareVolumes(a_, b_, nullptr);
        // Removed straight after the comparison, so that no later one gets falsified results.
        SetGdfResultHook({});
        EXPECT_EQ(set->m_VolumeStatus, kDiffFailed);
        EXPECT_EQ(set->m_nAMinusBError, c.aMinusB);
        EXPECT_EQ(set->m_nBMinusAError, c.bMinusA);
        EXPECT_EQ(set->m_nIntersectError, c.common);
        // Nothing of a failed run is kept as a result.
        EXPECT_EQ(set->m_AMinusBBodies.GetCount(), 0);
        EXPECT_EQ(set->m_IntersectBodies.GetCount(), 0);
        dnResLoader resources;
        const CString text = set->GetVolumeStatusText();
        const CString failure = CAddInApp::LoadResourceText(2845);
        // If this text were empty, the search below would only look for the prefix and could
        // succeed without any failure message.
        EXPECT_FALSE(failure.IsEmpty());
        // The status text has to contain the label of the failed part, a colon and the reason;
        // Find gives -1 when it does not.
        EXPECT_NE(text.Find(CAddInApp::LoadResourceText(112) + L": " + failure), -1)
            << kv::ToUtf8(LPCWSTR(text));
        // Every host code the volume comparison reports has its message.
        for (int code : {1, 2, 3, 4, 5, 7, 96, 543, 545, 547, 972, 1040, 1058, 1067, -1})
            EXPECT_FALSE(CDiffSet::GetOperationErrorText(code).IsEmpty()) << code;
        set.reset();
        TearDown();
        SetUp();
    }
}

// Calls the progress report of the retry directly, without running a Boolean, and stops it once by
// the window's button and once by a stop request.
TEST_F(ShapeDiffEngine, TheRetryOfAVolumeOperationShowsItsPiecesAndStopsAtStopOrCtrlC) {
    ASSERT_TRUE(Start());
    // SetUp turned the windows off; without this there would be no window to inspect.
    dngdfSetProgressVisible(true);
    for (const bool button : {true, false}) {
        SCOPED_TRACE(button ? "Stop" : "Ctrl-C");
        // Needed only while the indicator builds its window. It is an optional so that it can be
        // released right afterwards, while the indicator lives on to the end of the round.
        std::optional<dnResLoader> resources(std::in_place); // the window's template
        dnMultiProgressIndicator outer(7);
        resources.reset();
        dnMultiProgressDlg* window = dnMultiProgressIndicator::Current();
        ASSERT_NE(window, nullptr);
        // True means carry on. The first argument selects the operation shown, here B minus A, and
        // the other two become "2 of 4".
        EXPECT_TRUE(ReportRetryProgress(1, 2, 4));
        CString operation, count;
        window->GetDlgItem(dnMultiProgressDlg::kIdInnerFirst)->GetWindowText(operation);
        window->GetDlgItem(dnMultiProgressDlg::kIdInnerSecond)->GetWindowText(count);
        {
            dnResLoader loader;
            EXPECT_EQ(operation, CAddInApp::LoadResourceText(197)) << "B minus A";
        }
        EXPECT_EQ(count, CString(L"2 of 4"));
        if (button)
            ASSERT_TRUE(kv::wnd::Click(window->GetDlgItem(IDCANCEL)->GetSafeHwnd()));
        else
            kv::ui::RequestStop();
        // The same call with the next piece now answers false, whichever way the stop was asked
        // for.
        EXPECT_FALSE(ReportRetryProgress(1, 3, 4));
        // A stop request stays set until it is cleared; left behind, it would stop the following
        // round or test at its first report.
        kv::ui::ClearStopRequest();
    }
    dngdfSetProgressVisible(false);
}

// Runs the whole comparison through RunGeometryComparison instead of calling the steps singly. All
// of the part is found in the assembly: A minus B is empty and the common volume is 29.294 cm³,
// the full volume of the part in "Default".
TEST_F(ShapeDiffEngine, APartAgainstTheBracketAssemblyHasNothingOfItsOwn) {
    if (!OpenPair("bracket.kvlprt", "bracket-assembly.kvlasm", L""))
        GTEST_SKIP() << "the built examples are missing";
    m_pTheApp->GetAppSettings()->SetIntValue(L"DoVedovaziZuro", 0);
    MakePartFromAssembly(b_); // as the run dialog does before a comparison
    CDiffSet* set = CDiffSet::RunGeometryComparison(a_, b_, nullptr, true);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->m_nVolumeMode, 1);
    EXPECT_EQ(set->m_VolumeStatus, kDiffCompared);
    EXPECT_EQ(set->m_nAMinusBError, kGdfOperationEmpty);
    EXPECT_NEAR(Volume(set->m_AMinusBBodies), 0.0, 1e-3);
    EXPECT_NEAR(Volume(set->m_IntersectBodies), 29.294, 1e-3);
    // This set came as a plain pointer from RunGeometryComparison and is given back through the
    // application, not held in a unique_ptr like the sets the other tests create.
    m_pTheApp->DeleteDiffSet(set);
}

// Saves the three results into A twice and into B once, then reopens A's file to see that the
// bodies were really written.
TEST_F(ShapeDiffEngine, SavingTwiceIntoANumbersTheFoldersAndTheFileKeepsTheBodies) {
    if (!OpenPair("bracket.kvlprt", "bracket-v2.kvlprt", L"Light"))
        GTEST_SKIP() << "the built examples are missing";
    // Work on a copy of A: the saved file is read back.
    const fs::path copy = folder_ / "bracket-saved.kvlprt";
    LONG errors = 0, warnings = 0;
    VARIANT_BOOL saved = 0;
    // From here on docA_ stands for the copy in the test folder, so the saves below do not alter
    // the shipped example.
    ASSERT_EQ(docA_->SaveAs(kv::testing::Text(copy.wstring()), 0, 0, &errors, &warnings, &saved), S_OK);
    auto set = std::make_unique<CDiffSet>(true, nullptr);
    set->m_nVolumeMode = 1;
    ASSERT_EQ(set->CompareVolumes(a_, b_, nullptr), kDiffCompared);
    // 0 means success. Each successful save raises m_nSaveCount, which matches the number at the
    // end of the folder name.
    EXPECT_EQ(set->SaveToDocumentA(true, true, true, false), 0);
    EXPECT_EQ(set->m_nSaveCount, 1);
    {
        // A save shown in a progress window (here the caller's, which the save shares) centres
        // it on the host's main window.
        dngdfSetProgressVisible(true);
        std::optional<dnResLoader> resources(std::in_place); // the window's template
        dnMultiProgressIndicator outer(1);
        resources.reset();
        dnMultiProgressDlg* window = dnMultiProgressIndicator::Current();
        ASSERT_NE(window, nullptr);
        // Moved to the corner first, so that the position found after the save can only come from
        // the centring; the last check of this block relies on it.
        window->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        EXPECT_EQ(set->SaveToDocumentA(true, true, true, false), 0);
        dngdfSetProgressVisible(false);
        kv::ComPtr<IFrame> frame;
        // Attach takes over the reference that GetFramePtr returns, without adding another.
        frame.Attach(m_pTheApp->GetFramePtr());
        ASSERT_TRUE(frame);
        LONG left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_EQ(frame->GetMainWindowRect(&left, &top, &right, &bottom), S_OK);
        CRect placed;
        window->GetWindowRect(&placed);
        // Half the width is taken as a double and the cast drops the fraction. For a main window
        // from 0 to 1600 and a dialog 401 wide this is 800 - 200.5 = 599.5, so 599; integer halves
        // would give 600.
        EXPECT_EQ(placed.left, static_cast<int>((left + right) / 2 - placed.Width() / 2.0));
        EXPECT_EQ(placed.top, static_cast<int>((top + bottom) / 2 - placed.Height() / 2.0));
        EXPECT_NE(placed.TopLeft(), CPoint(0, 0));
    }
    EXPECT_EQ(set->m_nSaveCount, 2);
    CString parent;
    {
        dnResLoader resources;
        parent = CAddInApp::LoadResourceText(87);
    }
    EXPECT_FALSE(parent.IsEmpty());
    for (const wchar_t* number : {L"1", L"2"}) {
        kv::ComPtr<IFeature> folder;
        kv::ComPtr<IPartDoc> part;
        ASSERT_EQ(docA_->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf())), S_OK);
        // The folders are named by the resource text followed directly by 1 or 2. A name that is
        // not found leaves the pointer null, which is what the check looks at.
        part->FeatureByName(kv::testing::Text(std::wstring((parent + number).GetString())), &folder);
        EXPECT_TRUE(folder) << kv::ToUtf8((parent + number).GetString());
    }
    // Must come after both saves into A and before the document is closed, as the read-back below
    // depends on the file.
    ASSERT_EQ(docA_->Save(0, &errors, &warnings, &saved), S_OK);

    // Into B as well: B's part gains the three results as bodies.
    const auto solidVolume = [](IModelDoc2* doc) {
        kv::ComPtr<IPartDoc> part;
        doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()));
        _variant_t bodies;
        part->GetBodies(kv::host::kBodySolid, 0, bodies.GetAddress());
        double sum = 0;
        for (const kv::ComPtr<IBody2>& body : kv::com::ObjectsOf<IBody2>(bodies))
            sum += BodyVolume(body.Get()) * 1e6; // cm³
        return sum;
    };
    // B is measured before and after, so the check covers only what the save added: 5.456 + 1.056
    // + 25.838 = 32.350 cm³. The tolerance is 1e-3 for each of the three bodies.
    const double beforeB = solidVolume(docB_.Get());
    EXPECT_EQ(set->SaveToDocumentB(true, true, true), 0);
    EXPECT_NEAR(solidVolume(docB_.Get()) - beforeB, 5.456 + 1.056 + 25.838, 3e-3);
    set.reset();
    // Closed so that opening the copy again reads the file and not the document still in memory.
    host_->CloseDocument(kv::testing::Text(L"bracket-saved.kvlprt"));

    // Read back: each save left the B-minus-A body (5.456 cm³), the A-minus-B body (1.056 cm³)
    // and the intersection (25.838 cm³) as body features.
    kv::ComPtr<IModelDoc2> reopened = OpenFile(copy, L"Light");
    ASSERT_TRUE(reopened);
    kv::ComPtr<IPartDoc> part;
    ASSERT_EQ(reopened->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf())), S_OK);
    _variant_t bodies;
    part->GetBodies(kv::host::kBodySolid, 0, bodies.GetAddress());
    std::vector<double> volumes;
    for (const kv::ComPtr<IBody2>& body : kv::com::ObjectsOf<IBody2>(bodies))
        volumes.push_back(BodyVolume(body.Get()) * 1e6); // cm³
    // The part itself (A in "Light": 25.838 + 1.056 cm³) and twice the three results.
    double total = 0;
    for (double volume : volumes)
        total += volume;
    // 26.894 + 2 * 32.350 = 91.594 cm³.
    EXPECT_NEAR(total, 26.894 + 2 * (5.456 + 1.056 + 25.838), 3e-3);
    // The total alone would also fit merged bodies. Finding 25.838 exactly twice shows that each
    // save kept its intersection as a body of its own; the part itself, at 26.894, does not match.
    EXPECT_EQ(
        std::count_if(volumes.begin(), volumes.end(), [](double v) { return std::fabs(v - 25.838) < 1e-3; }),
        2);
}

// Saves a selection of the results into B and checks both the new bodies and where the set and the
// wrapper record the new features.
TEST_F(ShapeDiffEngine, SavingIntoBKeepsTheChosenSetsAsBodyFeaturesOfB) {
    if (!OpenPair("bracket.kvlprt", "bracket-v2.kvlprt", L"Light"))
        GTEST_SKIP() << "the built examples are missing";
    const auto solids = [this] {
        kv::ComPtr<IPartDoc> part;
        docB_->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()));
        std::vector<double> volumes; // cm³
        _variant_t bodies;
        if (part)
            part->GetBodies(kv::host::kBodySolid, 0, bodies.GetAddress());
        for (const kv::ComPtr<IBody2>& body : kv::com::ObjectsOf<IBody2>(bodies))
            volumes.push_back(BodyVolume(body.Get()) * 1e6);
        return volumes;
    };
    const std::vector<double> before = solids();
    auto set = std::make_unique<CDiffSet>(true, nullptr);
    set->m_nVolumeMode = 1;
    ASSERT_EQ(set->CompareVolumes(a_, b_, nullptr), kDiffCompared);
    // The bodies only A has (1.056 cm³) and the intersection (25.838 cm³); not B's own (5.456 cm³).
    EXPECT_EQ(set->SaveToDocumentB(true, false, true), 0);
    EXPECT_TRUE(set->m_bResultsSaved);
    EXPECT_EQ(set->m_IntersectFeatures.size(), 1u);
    // After a save into B the feature of the A-minus-B body is listed by B's wrapper, and the
    // set's own m_AMinusBFeatures stays empty.
    EXPECT_EQ(b_->GetResultFeatures().size(), 1u);
    EXPECT_TRUE(set->m_AMinusBFeatures.empty());
    std::vector<double> added = solids();
    // Has to be an ASSERT: the two elements are read by index below.
    ASSERT_EQ(added.size(), before.size() + 2);
    // Drops the bodies B had before. This relies on the host listing new bodies after the existing
    // ones.
    added.erase(added.begin(), added.begin() + long(before.size()));
    // Sorted so that the checks do not depend on the order in which the two results were saved.
    std::sort(added.begin(), added.end());
    EXPECT_NEAR(added[0], 1.056, 1e-3);
    EXPECT_NEAR(added[1], 25.838, 1e-3);
    set.reset();
}

// Writes the three regression files after a face comparison without a volume run and compares
// their text, including the entry for a face that has no id.
TEST_F(ShapeDiffEngine, RegressionFilesNameFacesByTheirFaceIdAndFlagFacesWithout) {
    if (!OpenPair("bracket.kvlprt", "bracket-v2.kvlprt", L"Default"))
        GTEST_SKIP() << "the built examples are missing";
    auto set = std::make_unique<CDiffSet>(true, nullptr);
    ASSERT_EQ(set->CompareFaces(a_, b_), kDiffCompared);
    // Every modified face of A but the first carries a "FaceID" instance.
    IAttributeDef* definition = GetFaceIdAttributeDef();
    ASSERT_NE(definition, nullptr);
    DNFpArray<dngdfKvFace*>& modified = a_->GetModifiedFaces();
    // Starts at 1 on purpose: face 0 stays without an id and must give the error entry in the
    // report. The others get 100 + i, so the entries after it begin with 101 and 102.
    for (int i = 1; i < modified.GetSize(); ++i) {
        kv::ComPtr<IAttribute> instance;
        ASSERT_EQ(
            definition->CreateInstance(docA_.Get(), (*modified.ElementAt(i))->m_pFace, nullptr, 0, &instance),
            S_OK);
        kv::ComPtr<IParameter> id;
        instance->GetParameter(kv::testing::Text(L"ID"), &id);
        VARIANT_BOOL done = 0;
        ASSERT_TRUE(id);
        id->put_DoubleValue(100 + i, &done);
        EXPECT_TRUE(done);
    }
    const fs::path xml = folder_ / "bracket.xml", gdf = folder_ / "bracket.gdf",
                   vdf = folder_ / "bracket.vdf";
    WriteRegressionReport(set.get(), CString(xml.c_str()));
    WriteFaceCounts(set.get(), CString(gdf.c_str()));
    WriteVolumeResults(set.get(), CString(vdf.c_str()));
    // Binary mode keeps the \r\n pairs as written, since the expected texts contain them.
    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string report = read(xml);
    // rfind with position 0 can only match at the very start, so this tests how the report begins.
    EXPECT_EQ(report.rfind("<GDIFFREGREPORT>\r\n<REFDOC>\r\n<NAME> bracket.kvlprt </NAME>\r\n", 0), 0u)
        << report;
    EXPECT_NE(report.find("<MODIFIEDFACE>\r\n<COUNT> 6 </COUNT>\r\n"
                          "<FACEID> Error:Attribute to this face not attached </FACEID>\r\n"
                          "<FACEID> 101 </FACEID>\r\n<FACEID> 102 </FACEID>\r\n"),
              std::string::npos)
        << report;
    EXPECT_NE(
        report.find("<POSTOL> 1.000e-04 </POSTOL>\r\n<ANGTOL> 1.000e-09 </ANGTOL>\r\n</GDIFFREGREPORT>\r\n"),
        std::string::npos);
    const std::string counts = read(gdf);
    EXPECT_EQ(counts.rfind("GeomDiff\r\n", 0), 0u);
    // The 6 modified faces are followed by 3, the number of faces unique to A.
    EXPECT_NE(counts.find("\r\n6\r\n3\r\n"), std::string::npos) << counts;
    // No volume run: three empty results and a zero duration.
    EXPECT_EQ(read(vdf),
              "VolDiff\r\n0\r\n0.00000000e+00\r\n0\r\n0.00000000e+00\r\n0\r\n0.00000000e+00\r\n0.00000000");
    set.reset();
}

} // namespace
} // namespace shapediff_test

// The handler base without a feature type of its own: rows, progress texts, warnings and the
// value filter.
#include "host/api/IDocExtension.h"
#include "host/api/IDocOption.h"
#include "host/api/IPartDoc.h"
#include "platform/ui/Activity.h"
#include "tools/simplify/handlers/dnSimFilletList.h"
#include "tools/simplify/handlers/tests/HandlerFixture.h"

namespace {

using kv::test::HandlerTest;

// The plate is opened before each test body; a skip raised in SetUp also keeps that body from
// running, so the tests can take an open part for granted.
class BaseTest : public HandlerTest {
protected:
    void SetUp() override {
        HandlerTest::SetUp();
        if (!OpenExample(L"plate.kvlprt"))
            GTEST_SKIP() << "plate.kvlprt was not built";
    }
};

// Find appends to the found list without clearing it, so two searches leave two records, while the
// tree shows one row per name.
TEST_F(BaseTest, RowsOfTheSameNameAppearOnceAndRowsPastTheEndHaveNoData) {
    dnSimFilletList fillets;
    fillets.Find(true, true);
    fillets.Find(true, true); // a second record of the same feature
    EXPECT_EQ(fillets.Found().GetSize(), 2);
    EXPECT_EQ(RowTexts(), std::vector<std::wstring>{L"Corner Fillets"});
    EXPECT_EQ(GetNthRootItemData(0), 0);
    EXPECT_EQ(GetNthRootItemData(1), -1);
    EXPECT_EQ(IsNthRootItemMarked(0), 0);
    SetNthRowSuppressed(0, 1);
    EXPECT_EQ(IsNthRootItemMarked(0), 1);
    // The mark is a state and not a count: set twice, it is gone after a single clear.
    SetNthRowSuppressed(0, 1);
    EXPECT_EQ(IsNthRootItemMarked(0), 1);
    SetNthRowSuppressed(0, 0);
    EXPECT_EQ(IsNthRootItemMarked(0), 0);
    // The same record twice in the list is deleted once.
    fillets.Found().Add(*fillets.Found().ElementAt(0));
    // At this point the list holds three pointers to two records. Deleting per entry instead of
    // per distinct pointer would free the first record twice.
    fillets.ClearFound();
    EXPECT_EQ(fillets.Found().GetSize(), 0);
    EXPECT_EQ(fillets.Found().GetCapacity(), 10);
}

TEST_F(BaseTest, ProgressAndStop) {
    ReportSearchProgress(0);
    EXPECT_EQ(dnfrsRun().status, String(2835));
    // Code 3 brings the total and code 5 steps to the next feature; the status "1 of 4" needs
    // both, in this order.
    ReportSearchProgress(3, 4);
    ReportSearchProgress(5);
    EXPECT_EQ(dnfrsRun().status, CString(L"Searching feature 1 of 4"));
    ReportSearchProgress(6);
    ReportSearchProgress(7, 1);
    EXPECT_EQ(dnfrsRun().status, CString(L"1 features found."));
    EXPECT_EQ(dnfrsRun().kind, kRunIdle);

    dnfrsRun().stopRequested = true;
    dnSimFilletList fillets;
    fillets.Find(true, true);
    EXPECT_EQ(fillets.Found().GetSize(), 0);
    // A search takes the request over: it clears stopRequested and leaves runStopped as the
    // lasting sign that the result is incomplete.
    EXPECT_TRUE(dnfrsRun().runStopped);
    EXPECT_FALSE(dnfrsRun().stopRequested);
    EXPECT_EQ(dnfrsRun().status, String(3046));

    // Ctrl-C stops it as the Stop button does.
    dnfrsRun().runStopped = false;
    // This request is held outside dnfrsRun(), so the test withdraws it itself after the search.
    kv::ui::RequestStop();
    fillets.Find(true, true);
    kv::ui::ClearStopRequest();
    EXPECT_EQ(fillets.Found().GetSize(), 0);
    EXPECT_TRUE(dnfrsRun().runStopped);
    EXPECT_EQ(dnfrsRun().status, String(3046));
}

TEST_F(BaseTest, SkipWarningsByCount) {
    struct Case {
        int suppressed, flagged;
        const wchar_t* glob;
    } cases[] = {{2, 0, L"2 suppressed features*"},
                 {0, 3, L"3 locked features*"},
                 {2, 3, L"2 suppressed and 3 locked*"},
                 {0, 0, nullptr}};
    dnSimFilletList fillets;
    for (const Case& c : cases) {
        kv::ui::ScopedScript script;
        script.strict();
        // With both counts 0 no box is scripted, so the strict script has no answer ready for one.
        if (c.glob)
            script.msgbox().text(c.glob).answer(IDOK);
        fillets.WarnSkippedFeatures(c.suppressed, c.flagged);
        EXPECT_TRUE(script.AllUsed());
        ExpectNoErrors();
    }
}

TEST_F(BaseTest, TheValueFilterMeasuresTheFeaturesOwnVolumeChange) {
    double value = 0;
    ASSERT_EQ(dnFeatureList::MeasureFeatureValue(L"Corner Fillets", &value), 1);
    // The sign is that of the change the feature makes: rounding four 8 mm corners of a 10 mm
    // plate removes 4 × 0.008² × (1 − π/4) × 0.01 = 5.4938e-7 m³.
    EXPECT_NEAR(value, -5.4938070e-7, 1e-13);
    EXPECT_EQ(dnFeatureList::MeasureFeatureValue(L"No such feature", &value), 0);
    // By size, either sign; 0 % means within 1e-9.
    EXPECT_EQ(dnFeatureList::IsValueWithinTolerance(L"Corner Fillets", 0, 5.4938070e-7), 1);
    // The difference is 6.2e-10, inside the fixed 1e-9 that applies at 0 %.
    EXPECT_EQ(dnFeatureList::IsValueWithinTolerance(L"Corner Fillets", 0, 5.5e-7), 1); // within 1e-9 m3
    // The fillet is 5.06e-8 away from 6e-7, about 8.4 % of it, so 1 % rejects it and 10 % on the
    // next line accepts it.
    EXPECT_EQ(dnFeatureList::IsValueWithinTolerance(L"Corner Fillets", 1, 6e-7), 0);
    EXPECT_EQ(dnFeatureList::IsValueWithinTolerance(L"Corner Fillets", 10, 6e-7), 1);
    LONG rolledBack = -1;
    kv::ComPtr<IPartDoc> asPart;
    doc.As(asPart);
    asPart->GetRollbackState(&rolledBack);
    // Measuring has to leave the part rolled forward; the start value of -1 shows that the 0 came
    // from the call.
    EXPECT_EQ(rolledBack, 0);

    dnSimFilletList fillets;
    fillets.FindFiltered(true, true, 1, L"", 10, 6e-7);
    EXPECT_EQ(fillets.Found().GetSize(), 1);
    fillets.ClearFound();
    // Rows are not records: the tree is emptied on its own before the second search.
    tree.DeleteAllItems();
    fillets.FindFiltered(true, true, 1, L"", 1, 6e-7);
    EXPECT_EQ(fillets.Found().GetSize(), 0);
}

} // namespace

namespace {

TEST_F(HandlerTest, AComponentPathOfOneLevelNamesTheInstanceInTheTopAssembly) {
    const std::filesystem::path path = std::filesystem::path(KV_EXAMPLES_DIR) / "bracket-assembly.kvlasm";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "bracket-assembly.kvlasm was not built";
    LONG errors = 0, warnings = 0;
    host->OpenDocument(kv::testing::Text(path.wstring()), 2, 1, kv::testing::Text(L""), &errors, &warnings,
                       doc.GetAddressOf());
    ASSERT_TRUE(doc);
    app->AttachOpenDocs();
    kv::ComPtr<IDocExtension> extension;
    doc->GetExtension(extension.GetAddressOf());
    // The name is the instance, an @ and the assembly's title without its extension.
    EXPECT_EQ(BuildComponentSelectionName(extension.Get(), L"bracket-1"),
              CString(L"bracket-1@bracket-assembly"));
    EXPECT_EQ(BuildComponentSelectionName(nullptr, L"bracket-1"), CString());
}

} // namespace

namespace {

TEST_F(BaseTest, AnOptionObjectChangesItsDocumentSettingOnlyWhenCommitted) {
    kv::ComPtr<IDocExtension> extension;
    doc->GetExtension(extension.GetAddressOf());
    kv::ComPtr<IDocOption> option;
    ASSERT_EQ(extension->GetUserOption(77, option.GetAddressOf()), S_OK);
    VARIANT_BOOL stored = -1, on = 0;
    doc->GetUserPreferenceToggle(77, &stored);
    EXPECT_EQ(option->Prepare(), S_OK);
    EXPECT_EQ(option->put_On(stored ? VARIANT_FALSE : VARIANT_TRUE), S_OK);
    option->get_On(&on);
    // VARIANT_TRUE is -1, so both sides are reduced to zero or nonzero before they are compared.
    EXPECT_NE(on != 0, stored != 0);
    VARIANT_BOOL now = stored;
    doc->GetUserPreferenceToggle(77, &now);
    EXPECT_EQ(now, stored);
    EXPECT_EQ(option->Commit(), S_OK);
    doc->GetUserPreferenceToggle(77, &now);
    EXPECT_NE(now != 0, stored != 0);

    VARIANT_BOOL enabled = 0;
    extension->put_EnableGraphicsUpdate(VARIANT_FALSE);
    // The flag is one state seen through two interfaces: written on the extension and read on the
    // document, then the other way round, which also switches it back on.
    doc->get_EnableGraphicsUpdate(&enabled);
    EXPECT_EQ(enabled, VARIANT_FALSE);
    doc->put_EnableGraphicsUpdate(VARIANT_TRUE);
    extension->get_EnableGraphicsUpdate(&enabled);
    EXPECT_EQ(enabled, VARIANT_TRUE);
}

} // namespace

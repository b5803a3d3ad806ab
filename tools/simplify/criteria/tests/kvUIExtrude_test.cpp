// The extrusion dialog driven as a user would: its rules, its layout, its limits in the
// document's units, the modify mode's blanks and value-given flags, and its help.
#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "host/api/features/ICoreFeatureData.h"
#include "tools/simplify/criteria/kvUIExtrude.h"
#include "tools/simplify/criteria/tests/CriteriaFixture.h"

#include <cmath>

namespace {

using kv::test::CriteriaTest;

/// The dialog shown modelessly, so that a test can look at it between user steps.
class OpenExtrude : public kvUIExtrude {
public:
    // Members a test sets before this call decide what the controls show at start. A false return
    // means that no window exists, so tests assert on it before they use m_hWnd.
    bool Open() {
        if (!Create(kTemplateId))
            return false;
        ShowWindow(SW_SHOW);
        return true;
    }
};

class ExtrudeTest : public CriteriaTest {
protected:
    void SetUp() override {
        CriteriaTest::SetUp();
        OpenPart();
    }
    // The rectangle is in screen coordinates. To compare positions between two dialogs, a caller
    // must subtract the top of the dialog it belongs to.
    CRect ItemRect(HWND dialog, int id) {
        CRect rect;
        ::GetWindowRect(::GetDlgItem(dialog, id), &rect);
        return rect;
    }
};

TEST_F(ExtrudeTest, FindEndConditionAnyDisablesDepthAndMidPlaneTurnsDirectionTwoOff) {
    kv::ui::ScopedScript script;
    script.strict();
    OpenExtrude dialog;
    // The second direction has to be on from the start, otherwise the check below that the second
    // depth edit is visible would have nothing to show.
    dialog.direction2Index = 1;
    ASSERT_TRUE(dialog.Open());
    const HWND hwnd = dialog.m_hWnd;
    EXPECT_FALSE(Enabled(hwnd, kvUIExtrude::kIdDepth1Edit));
    EXPECT_FALSE(Enabled(hwnd, kvUIExtrude::kIdDepth1Compare));
    EXPECT_TRUE(Visible(hwnd, kvUIExtrude::kIdDepth2Edit));
    EXPECT_EQ(Entry(hwnd, kvUIExtrude::kIdDirection2Combo, 0), String(2918));
    EXPECT_EQ(Count(hwnd, kvUIExtrude::kIdDirection2Combo), 3);

    // End condition code 6.
    ASSERT_TRUE(kv::wnd::Select(::GetDlgItem(hwnd, kvUIExtrude::kIdEndCondition1Combo), 7));
    // Entry 0 of the find combo is the "any" choice, so a code sits one entry further down: code 6
    // is entry 7, code 5 is entry 6.
    EXPECT_TRUE(Enabled(hwnd, kvUIExtrude::kIdDepth1Edit));
    EXPECT_FALSE(Visible(hwnd, kvUIExtrude::kIdDirection2Combo));
    // The combo is hidden and also moved to the last of its three entries, so the hidden control
    // does not go on holding the second direction that was chosen at the start.
    EXPECT_EQ(Selected(hwnd, kvUIExtrude::kIdDirection2Combo), 2);
    EXPECT_FALSE(Visible(hwnd, kvUIExtrude::kIdDepth2Edit));
    EXPECT_FALSE(Visible(hwnd, kvUIExtrude::kIdEndCondition2Combo));

    // Code 5: its two options show.
    ASSERT_TRUE(kv::wnd::Select(::GetDlgItem(hwnd, kvUIExtrude::kIdEndCondition1Combo), 6));
    EXPECT_FALSE(Enabled(hwnd, kvUIExtrude::kIdDepth1Edit));
    EXPECT_TRUE(Visible(hwnd, kvUIExtrude::kIdEndOption1ACombo));
    // Leaving code 6 brings the combo back. Its visibility is checked here, not which entry it
    // then has.
    EXPECT_TRUE(Visible(hwnd, kvUIExtrude::kIdDirection2Combo));
    ExpectNoErrors();
}

TEST_F(ExtrudeTest, TheThinBlockMovesUpOnceWhileDirectionTwoIsOff) {
    kv::ui::ScopedScript script;
    script.strict();
    // This first dialog has both the thin block and the second direction on, so nothing is folded
    // away. Its height and the position of its thin check box are the reference for the second
    // dialog.
    OpenExtrude full;
    full.thinFeature = 1;
    full.direction2Index = 1;
    ASSERT_TRUE(full.Open());
    const int h = full.initialRect.Height();
    const int thinTop = ItemRect(full.m_hWnd, kvUIExtrude::kIdThinFeatureCheck).top - full.initialRect.top;
    CRect now;
    full.GetWindowRect(&now);
    // With everything shown the window still has the height in initialRect, which makes that
    // rectangle a valid base for the fractions used below.
    EXPECT_EQ(now.Height(), h);
    full.DestroyWindow();

    OpenExtrude dialog;
    ASSERT_TRUE(dialog.Open());
    const HWND hwnd = dialog.m_hWnd;
    // The offsets measured in the first dialog mean something here only if both dialogs start from
    // the same full height.
    ASSERT_EQ(dialog.initialRect.Height(), h);
    // Shifts are fractions of the full height, rounded up. For h = 455, 0.27 * 455 = 122.85, so
    // the block moves up 123 pixels.
    const int up = static_cast<int>(std::ceil(0.27 * h));
    // The size is read from the live window at each call, because every step below may resize it
    // while initialRect keeps the full size.
    auto height = [&] {
        CRect rect;
        ::GetWindowRect(hwnd, &rect);
        return rect.Height();
    };
    auto blockTop = [&] {
        return ItemRect(hwnd, kvUIExtrude::kIdThinFeatureCheck).top - dialog.initialRect.top;
    };
    // Both parts are folded at the start. For h = 455, 0.44 * 455 = 200.2 rounds up to 201, which
    // leaves 254 pixels.
    EXPECT_EQ(height(), h - static_cast<int>(std::ceil(0.44 * h)));
    EXPECT_EQ(blockTop(), thinTop - up);
    EXPECT_TRUE(dialog.compactLayout);

    ASSERT_TRUE(kv::wnd::Click(::GetDlgItem(hwnd, kvUIExtrude::kIdThinFeatureCheck)));
    // Opening the thin block gives height back but leaves the block where it is. For h = 455 the
    // window loses ceil(81.9) = 82 pixels while the block stays 123 pixels up, so the two amounts
    // are independent.
    EXPECT_EQ(height(), h - static_cast<int>(std::ceil(0.18 * h)));
    EXPECT_EQ(blockTop(), thinTop - up);
    // Unchecking and checking again runs the layout twice more. A layout that subtracted the shift
    // on every pass would leave the block higher than one shift.
    ASSERT_TRUE(kv::wnd::Click(::GetDlgItem(hwnd, kvUIExtrude::kIdThinFeatureCheck)));
    ASSERT_TRUE(kv::wnd::Click(::GetDlgItem(hwnd, kvUIExtrude::kIdThinFeatureCheck)));
    EXPECT_EQ(blockTop(), thinTop - up);

    // Entry 1 turns the second direction on. The check box has been clicked on, off and on by now,
    // so both parts are open and the full height must return exactly, without rounding left over.
    ASSERT_TRUE(kv::wnd::Select(::GetDlgItem(hwnd, kvUIExtrude::kIdDirection2Combo), 1));
    EXPECT_EQ(height(), h);
    EXPECT_EQ(blockTop(), thinTop);
    ASSERT_TRUE(kv::wnd::Click(::GetDlgItem(hwnd, kvUIExtrude::kIdThinFeatureCheck)));
    // Here the thin block alone is folded: for h = 455, ceil(77.35) = 78 pixels go. The block
    // itself stays at its full-layout place, since the second direction above it is open.
    EXPECT_EQ(height(), h - static_cast<int>(std::ceil(0.17 * h)));
    EXPECT_EQ(blockTop(), thinTop);
    ExpectNoErrors();
}

TEST_F(ExtrudeTest, ModifyWithBlankValuesStartsSixEditsEmptyAndOkClearsTheirFlags) {
    kvUIExtrude dialog;
    dialog.mode = kModifyMode;
    dialog.blankValues = true;
    // A stored depth is given although its edit will start empty, so that the checks after OK can
    // tell "left blank" from "set to zero".
    dialog.depth1 = 0.02;
    dialog.startConditionIndex = 1;
    dialog.startOffset = 0.005;
    dialog.thinFeature = 1;
    dialog.direction2Index = 1;
    kv::ui::ScopedScript script;
    script.strict();
    // The step must be queued before DoModal, which does not return until the dialog is closed.
    script.dialog(kvUIExtrude::kTemplateId).click(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    ExpectNoErrors();
    EXPECT_FALSE(dialog.thickness1Given);
    EXPECT_FALSE(dialog.draftAngle1Given);
    EXPECT_FALSE(dialog.depth1Given);
    EXPECT_FALSE(dialog.thickness2Given);
    EXPECT_FALSE(dialog.draftAngle2Given);
    EXPECT_FALSE(dialog.depth2Given);
    // The start offset is not among the six blank edits, so it comes back with the value it went
    // in with.
    EXPECT_EQ(dialog.startOffset, 0.005);
    // An edit left empty clears its flag but leaves the number alone. A caller must therefore look
    // at depth1Given before using depth1.
    EXPECT_EQ(dialog.depth1, 0.02);

    // Typing a value gives it. The handler fills the fields again before each showing: OK stored
    // the unchanged entry's index.
    EXPECT_EQ(dialog.endCondition1Index, 7);
    dialog.endCondition1Index = 0;
    dialog.blankValues = false;
    kv::ui::ScopedScript typed;
    typed.strict();
    // Typed text is in the document's unit and the member is in metres: 30 mm becomes 0.03.
    typed.dialog(kvUIExtrude::kTemplateId).set(kvUIExtrude::kIdDepth1Edit, L"30").click(IDOK);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ExpectNoErrors();
    EXPECT_TRUE(dialog.depth1Given);
    EXPECT_NEAR(dialog.depth1, 0.03, 1e-12);
}

TEST_F(ExtrudeTest, ModifyLocksTheCombosAndDepthPresenceDecidesTheDepthRows) {
    // Presence 0 hides the depth row, 1 shows it with its value, and 2 shows it with an empty
    // edit.
    struct Case {
        int presence;
        bool shown;
        const wchar_t* text;
    } cases[] = {{0, false, L"20.00mm"}, {1, true, L"20.00mm"}, {2, true, L""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presence);
        kv::ui::ScopedScript script;
        script.strict();
        OpenExtrude dialog;
        dialog.mode = kModifyMode;
        dialog.depthPresence = c.presence;
        dialog.depth1 = 0.02;
        dialog.endCondition1Index = 0;
        ASSERT_TRUE(dialog.Open());
        const HWND hwnd = dialog.m_hWnd;
        EXPECT_EQ(Visible(hwnd, kvUIExtrude::kIdDepth1Edit), c.shown);
        EXPECT_EQ(Visible(hwnd, kvUIExtrude::kIdDepth1Label), c.shown);
        // The edit is filled even when it is hidden: presence 0 still expects 20.00mm, and
        // presence 2 alone leaves it empty.
        EXPECT_EQ(Text(hwnd, kvUIExtrude::kIdDepth1Edit), CString(c.text));
        EXPECT_EQ(Count(hwnd, kvUIExtrude::kIdEndCondition1Combo), 8);
        // Index 0 was passed in, yet entry 7 is selected: modify mode ends this combo with the
        // unchanged entry and selects it whatever the stored index says.
        EXPECT_EQ(Selected(hwnd, kvUIExtrude::kIdEndCondition1Combo), 7);
        EXPECT_EQ(Entry(hwnd, kvUIExtrude::kIdEndCondition1Combo, 7), String(2813));
        EXPECT_FALSE(Enabled(hwnd, kvUIExtrude::kIdEndCondition1Combo));
        EXPECT_EQ(Selected(hwnd, kvUIExtrude::kIdStartConditionCombo), 2);
        EXPECT_FALSE(Enabled(hwnd, kvUIExtrude::kIdDirection2Combo));
        EXPECT_FALSE(Visible(hwnd, kvUIExtrude::kIdDepth1Compare));
        EXPECT_EQ(Text(hwnd, kvUIExtrude::kIdDraft1Check), String(2860));
        EXPECT_TRUE(Visible(hwnd, kvUIExtrude::kIdChangeDraft1Check));
        EXPECT_FALSE(Enabled(hwnd, kvUIExtrude::kIdDraft1Check));
        // The draft box is locked until its change box is ticked, which separates "leave the draft
        // as it is" from "set the draft on or off".
        ASSERT_TRUE(kv::wnd::Click(::GetDlgItem(hwnd, kvUIExtrude::kIdChangeDraft1Check)));
        EXPECT_TRUE(Enabled(hwnd, kvUIExtrude::kIdDraft1Check));
        ASSERT_TRUE(kv::wnd::Click(::GetDlgItem(hwnd, IDOK)));
        // The comparison is exact on purpose. OK without typing must leave the stored depth
        // untouched, also when its row is hidden or its edit is empty.
        EXPECT_EQ(dialog.depth1, 0.02);
        ExpectNoErrors();
    }
}

TEST_F(ExtrudeTest, DepthLimitsDependOnTheMode) {
    struct Case {
        int mode;
        const wchar_t* text;
        bool accepted;
    } cases[] = {
        {kFindMode, L"0", true},         {kFindMode, L"1000000", true}, {kFindMode, L"1000000.1", false},
        {kModifyMode, L"0", false},      {kModifyMode, L"0.001", true}, {kModifyMode, L"0.0009", false},
        {kModifyMode, L"1000000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.text) + " mode " + std::to_string(c.mode));
        OpenExtrude dialog;
        dialog.mode = c.mode;
        // In find mode entry 0 is "any", which keeps the depth edit disabled, so the first real
        // end condition is index 1 there and index 0 in modify mode.
        dialog.endCondition1Index = c.mode == kFindMode ? 1 : 0;
        dialog.depth1 = 0.02;
        ASSERT_TRUE(dialog.Open());
        kv::ui::ScopedScript script;
        script.strict();
        // A message box is expected for refused text alone. The limits in its text are written
        // with eight decimals and the document's unit.
        if (!c.accepted)
            script.msgbox()
                .text(std::wstring(L"Enter a value between ") +
                      (c.mode == kFindMode ? L"0.00000000mm" : L"0.00100000mm") + L" and 1000000.00000000mm.")
                .answer(IDOK);
        Enter(dialog.m_hWnd, kvUIExtrude::kIdDepth1Edit, c.text);
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        ExpectNoErrors();
        double value = 0;
        const bool parsed = swscanf(c.text, L"%lf", &value) == 1;
        ASSERT_TRUE(parsed);
        ASSERT_TRUE(kv::wnd::Click(::GetDlgItem(dialog.m_hWnd, IDOK)));
        // Accepted text is divided by 1000 to get metres, so 0.001 becomes 0.000001 and the
        // tolerance must be far finer than that. Refused text leaves the old 0.02 in place through
        // OK.
        EXPECT_NEAR(dialog.depth1, c.accepted ? value / 1000 : 0.02, 1e-12);
    }
}

TEST_F(ExtrudeTest, AComparisonButtonCyclesThroughItsThreeCaptions) {
    kv::ui::ScopedScript script;
    script.strict();
    OpenExtrude dialog;
    // An end condition other than "any" is needed, because "any" disables the depth comparison
    // button.
    dialog.endCondition1Index = 1;
    ASSERT_TRUE(dialog.Open());
    const HWND hwnd = dialog.m_hWnd;
    EXPECT_EQ(Text(hwnd, kvUIExtrude::kIdDepth1Compare), String(2857));
    // The first caption is already showing, so the list starts with the second one and ends with
    // the first to prove the wrap-around.
    for (UINT caption : {2858u, 2859u, 2857u}) {
        ASSERT_TRUE(kv::wnd::Click(::GetDlgItem(hwnd, kvUIExtrude::kIdDepth1Compare)));
        EXPECT_EQ(Text(hwnd, kvUIExtrude::kIdDepth1Compare), String(caption));
    }
    // After three clicks the first caption is back and the member is 2. The stored code is thus
    // neither a click count nor the caption's position in the cycle.
    EXPECT_EQ(dialog.cmpDepth1, 2);
    ExpectNoErrors();
}

TEST_F(ExtrudeTest, CutTitlesAndTheCutOption) {
    for (int mode : {kFindMode, kModifyMode}) {
        kv::ui::ScopedScript script;
        script.strict();
        OpenExtrude dialog;
        dialog.mode = mode;
        dialog.featureKind = 2;
        ASSERT_TRUE(dialog.Open());
        EXPECT_EQ(Title(dialog.m_hWnd), String(mode == kFindMode ? 2781 : 2782));
        EXPECT_TRUE(Visible(dialog.m_hWnd, kvUIExtrude::kIdCutOptionCombo));
        EXPECT_FALSE(Visible(dialog.m_hWnd, kvUIExtrude::kIdBossOptionCombo));
        // In modify mode the unchanged text is entry 0 of this combo, whereas the end condition
        // combo has it last, so the index of "unchanged" cannot be shared between combos.
        EXPECT_EQ(Entry(dialog.m_hWnd, kvUIExtrude::kIdCutOptionCombo, 0),
                  String(mode == kFindMode ? 2918 : 2813));
        ExpectNoErrors();
    }
}

TEST_F(ExtrudeTest, HelpButtonAndF1AskTheHostForTheTopicOfTheMode) {
    for (int mode : {kFindMode, kModifyMode}) {
        kv::ui::ScopedScript script;
        script.strict();
        OpenExtrude dialog;
        dialog.mode = mode;
        ASSERT_TRUE(dialog.Open());
        // Clearing the list keeps earlier requests out of the exact comparison below.
        help->topics.clear();
        ASSERT_TRUE(kv::wnd::Click(::GetDlgItem(dialog.m_hWnd, IDHELP)));
        HELPINFO info{};
        info.cbSize = sizeof(info);
        ::SendMessageW(dialog.m_hWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        const LONG topic = mode == kFindMode ? 1023 : 1036;
        // The button and WM_HELP, the message Windows sends for F1, must lead to the same topic,
        // one request each.
        EXPECT_EQ(help->topics, (std::vector<LONG>{topic, topic}));
        ExpectNoErrors();
    }
}

TEST_F(ExtrudeTest, ARealDocumentsUnitsAreShownAndRead) {
    const std::filesystem::path symmetric = std::filesystem::path(KV_EXAMPLES_DIR) / "symmetric.kvlprt";
    ASSERT_TRUE(std::filesystem::exists(symmetric));
    OpenPart(symmetric);
    kv::ComPtr<IPartDoc> part;
    ASSERT_EQ(doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf())), S_OK);
    kv::ComPtr<IFeature> boss;
    ASSERT_EQ(part->FeatureByName(kv::testing::Text(L"Boss"), boss.GetAddressOf()), S_OK);
    kv::ComPtr<IFeatureData> definition;
    ASSERT_EQ(boss->GetDefinition(definition.GetAddressOf()), S_OK);
    kv::ComPtr<IExtrudeData> extrude;
    ASSERT_EQ(definition->QueryInterface(IID_IExtrudeData, reinterpret_cast<void**>(extrude.GetAddressOf())),
              S_OK);
    // Starting at 0 makes a failed read visible: the check that follows would not find 0.02.
    double depth = 0;
    extrude->get_Depth(VARIANT_TRUE, &depth);
    EXPECT_NEAR(depth, 0.02, 1e-12);

    struct Case {
        LONG unit;
        const wchar_t* shown;
        const wchar_t* typed;
        double metres;
        // Expected texts follow from 25.4 mm to the inch: 0.02 m is 0.787in, shown as 0.79in;
        // 1.5in is 0.0381 m; the limit of 1000 m is 39370.07874016in.
        const wchar_t* findLimits;
    } cases[] = {
        {0, L"20.00mm", L"30", 0.03, L"Enter a value between 0.00000000mm and 1000000.00000000mm."},
        {3, L"0.79in", L"1.5", 0.0381, L"Enter a value between 0.00000000in and 39370.07874016in."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // The unit has to be set before a dialog is created, because the fields are filled with
        // formatted text at that point.
        SetLengthUnit(c.unit);
        {
            OpenExtrude shown;
            shown.mode = kModifyMode;
            shown.depth1 = depth;
            ASSERT_TRUE(shown.Open());
            EXPECT_EQ(Text(shown.m_hWnd, kvUIExtrude::kIdDepth1Edit), CString(c.shown));
        }
        kvUIExtrude dialog;
        dialog.mode = kModifyMode;
        dialog.depth1 = depth;
        kv::ui::ScopedScript script;
        script.strict();
        script.dialog(kvUIExtrude::kTemplateId).set(kvUIExtrude::kIdDepth1Edit, c.typed).click(IDOK);
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ExpectNoErrors();
        EXPECT_NEAR(dialog.depth1, c.metres, 1e-12);

        OpenExtrude find;
        find.endCondition1Index = 1;
        ASSERT_TRUE(find.Open());
        kv::ui::ScopedScript refused;
        refused.strict();
        refused.msgbox().text(c.findLimits).answer(IDOK);
        // A negative depth lies below find mode's limit of 0, so the refusal quotes both limits in
        // the current unit.
        Enter(find.m_hWnd, kvUIExtrude::kIdDepth1Edit, L"-1");
        EXPECT_TRUE(refused.AllUsed()) << kv::ToUtf8(refused.UnusedReport());
        ExpectNoErrors();
    }
}

} // namespace

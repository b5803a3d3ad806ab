// The main dialog driven as a user would: kinds and filter rows ticked, the run button, the result
// list with its colours in the view, and the end with Done or Cancel.
#include "tools/filterpick/tests/FilterPickFixture.h"

#include "framework/app/dnResLoader.h"
#include "host/api/IFace.h"
#include "host/api/IFrame.h"
#include "host/api/ISelectionManager.h"
#include "host/app/KelvaneCommand.h"
#include "host/geometry/EntitySelection.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "tools/filterpick/CFilterPickCtlCtrl.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslEngine.h"
#include "tools/filterpick/dnpslFaceColorStore.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslMainDlg.h"
#include "tools/filterpick/dnpslResultNode.h"

#include <fstream>
#include <sstream>

namespace filterpick_test {
namespace {

class MainDialog : public FilterPickTest {
protected:
    /// Opens the dialog on the example part with only `kind` (a check box id) chosen and only
    /// `row` ticked.
    dnpslMainDlg* OpenDialog(UINT kind, int row) {
        if (!StartOn(Symmetric(), "symmetric.kvlprt"))
            return nullptr;
        EXPECT_TRUE(
            parent_.CreateEx(0, nullptr, L"Power Select", WS_POPUP, CRect(0, 0, 400, 700), nullptr, 0));
        dialog_ = new dnpslMainDlg(Doc(), &parent_);
        g_pPSLMainDialog = dialog_;
        dialog_->m_onEnd = [this] { ++ended_; };
        {
            dnResLoader scope;
            if (!dialog_->Create(dnpslMainDlg::IDD, &parent_)) {
                ADD_FAILURE() << "dialog 321 was not created";
                return nullptr;
            }
        }
        for (UINT id : {183u, 436u, 182u, 181u})
            dialog_->CheckDlgButton(id, id == kind ? BST_CHECKED : BST_UNCHECKED);
        for (int i = 0; i < dialog_->FilterList().GetCount(); ++i)
            dialog_->FilterList().SetCheck(i, i == row ? 1 : 0);
        // The user picks the row, which shows its panel.
        dialog_->FilterList().SetCurSel(row);
        dialog_->OnFilterSelChange();
        return dialog_;
    }
    void Press(UINT id) { dialog_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    void TearDown() override {
        if (dialog_) {
            g_pPSLMainDialog = nullptr;
            if (dialog_->m_hWnd)
                dialog_->DestroyWindow();
            delete dialog_;
        }
        if (parent_.m_hWnd)
            parent_.DestroyWindow();
        FilterPickTest::TearDown();
    }
    /// The display override of an entity of the active part, or mode 0.
    kv::host::DisplayOverride OverrideOf(IDispatch* entity) {
        for (const auto& [object, colour] : kv::host::DisplayOverridesOf(Doc()->GetModelDoc2()))
            if (object == entity)
                return colour;
        return {};
    }

    CWnd parent_;
    dnpslMainDlg* dialog_ = nullptr;
    int ended_ = 0;
};

TEST_F(MainDialog, ConvexEdgesAreListedInTheResultColourAndDoneSelectsThemAndEnds) {
    ASSERT_NE(OpenDialog(183, 0), nullptr);
    Press(IDOK);
    CListBox& results = dialog_->ResultList();
    ASSERT_EQ(results.GetCount(), 14);
    CString first;
    results.GetText(0, first);
    EXPECT_EQ(first, CString(L"Edge <1>"));
    double resultColour[3];
    dnpslColourFractions(g_pslColours.colourB, resultColour);
    for (int row = 0; row < results.GetCount(); ++row) {
        auto* node = static_cast<dnpslResultNode*>(results.GetItemDataPtr(row));
        ASSERT_EQ(node->HighlightEdges().size(), 1u);
        const kv::host::DisplayOverride colour =
            OverrideOf(reinterpret_cast<IDispatch*>(node->HighlightEdges()[0]));
        EXPECT_EQ(colour.mode, 2) << row;
        EXPECT_DOUBLE_EQ(colour.red, resultColour[0]) << row;
        EXPECT_DOUBLE_EQ(colour.blue, resultColour[2]) << row;
    }
    Doc()->GetModelDoc2()->ClearSelection();
    const size_t before = host_->MacroJournal().Lines().size();
    Press(428);
    EXPECT_EQ(ended_, 1) << "EndPSSession";
    kv::ComPtr<ISelectionManager> selection;
    Doc()->GetModelDoc2()->GetSelectionManager(selection.GetAddressOf());
    LONG selected = 0;
    selection->GetSelectedObjectCount(-1, &selected);
    EXPECT_EQ(selected, 14);
    EXPECT_TRUE(kv::host::DisplayOverridesOf(Doc()->GetModelDoc2()).empty()) << "the edges' colours went";
    const std::vector<std::wstring>& lines = host_->MacroJournal().Lines();
    ASSERT_GE(lines.size(), before + 10);
    const std::vector<std::wstring> tail(lines.end() - 8, lines.end());
    EXPECT_EQ(tail, (std::vector<std::wstring>{
                        L"longstatus = kvUtilPsl.Init()", L"longstatus = kvUtilPsl.SetSelectEntitiesTypes(1)",
                        L"longstatus = kvUtilPsl.SetShowHiddenEntities(false)",
                        L"longstatus = kvUtilPsl.SetEdgeConvexityFilter(True, False, False)",
                        L"varEntCount = kvUtilPsl.RunVovozAvevuv(0, longstatus)",
                        L"longstatus = kvUtilPsl.SelectResults()", L"longstatus = kvUtilPsl.Close()",
                        L"'--------------------Power Select--------------------"}));
    EXPECT_EQ(g_pPSLApp->m_active, 0);

    // The pane goes with its control, and with it the dialog that held the tool.
    g_pPSLMainDialog = nullptr;
    dialog_->DestroyWindow();
    delete dialog_;
    dialog_ = nullptr;

    // The journal plays back in kelvane, with the suite installed, to the same selection.
    std::ostringstream out, error;
    ASSERT_EQ(kv::host::RunKelvane({"register", std::string(KV_BIN_DIR) + "/AddinHub.so"}, out, error),
              kv::host::exit_code::kOk)
        << error.str();
    const fs::path macro = folder_ / "replay.kvb";
    ASSERT_TRUE(host_->MacroJournal().Save(macro.wstring()));
    std::stringstream text;
    text << std::ifstream(macro, std::ios::binary).rdbuf();
    std::string replay = text.str();
    const size_t end = replay.rfind("End Sub");
    ASSERT_NE(end, std::string::npos);
    replay.insert(end, "Set selection = Part.GetSelectionManager()\n"
                       "edges = selection.GetSelectedObjectCount(-1)\n"
                       "Debug.Print edges, longstatus\n");
    std::ofstream(macro, std::ios::binary | std::ios::trunc) << replay;
    std::ostringstream runOut, runError;
    EXPECT_EQ(kv::host::RunKelvane({"run", macro.string()}, runOut, runError), kv::host::exit_code::kOk)
        << runError.str() << replay;
    EXPECT_EQ(runOut.str(), "14 0\n") << replay;
}

TEST_F(MainDialog, CancelGivesEveryColouredFaceItsOwnAppearanceBack) {
    ASSERT_NE(OpenDialog(182, 6), nullptr);                   // faces, surface type
    dialog_->PanelOfRow(6)->CheckDlgButton(181, BST_CHECKED); // the cylinder box
    Press(IDOK);
    dnpslEngine* engine = Doc()->GetEngine();
    ASSERT_EQ(engine->m_faces.GetSize(), 2);
    IFace2* own = *engine->m_faces.ElementAt(0);
    IFace2* plain = *engine->m_faces.ElementAt(1);
    own->AddRef();
    plain->AddRef();
    Press(IDOK); // clears the listed results (the question's first answer)
    ASSERT_EQ(dialog_->ResultList().GetCount(), 0);
    VARIANT red;
    const double values[9] = {1, 0, 0, 0.5, 0.5, 0.5, 0.1, 0, 0};
    dnpslMaterialVariant(values, &red);
    VARIANT_BOOL done = 0;
    own->SetMaterialPropertyValues(red, &done);
    VariantClear(&red);

    Press(IDOK);
    ASSERT_EQ(dialog_->ResultList().GetCount(), 2);
    VARIANT shown;
    VariantInit(&shown);
    EXPECT_EQ(plain->GetMaterialPropertyValues(&shown), S_OK) << "listed faces wear the result colour";
    VariantClear(&shown);
    dialog_->OnCancel();
    EXPECT_EQ(ended_, 1);
    double back[9] = {};
    VARIANT kept;
    VariantInit(&kept);
    ASSERT_EQ(own->GetMaterialPropertyValues(&kept), S_OK);
    for (LONG i = 0; i < 9; ++i)
        SafeArrayGetElement(V_ARRAY(&kept), &i, &back[i]);
    VariantClear(&kept);
    EXPECT_DOUBLE_EQ(back[0], 1.0);
    EXPECT_DOUBLE_EQ(back[1], 0.0);
    VariantInit(&kept);
    EXPECT_EQ(plain->GetMaterialPropertyValues(&kept), S_FALSE) << "a face without its own ends without one";
    own->Release();
    plain->Release();
}

} // namespace
} // namespace filterpick_test

namespace filterpick_test {
namespace {

TEST_F(FilterPickTest, TheControlRefusesAnObjectThatIsNoHostAndEndsAStartWithoutAPart) {
    auto* control = new CFilterPickCtlCtrl;
    kv::ComPtr<IFrame> frame;
    ASSERT_EQ(host_->GetFrame(frame.GetAddressOf()), S_OK);
    EXPECT_EQ(control->ConnectToUtils(frame.Get()), VARIANT_FALSE);
    EXPECT_EQ(g_pPSLApp, nullptr) << "no application without the host";
    EXPECT_EQ(control->ConnectToUtils(host_.Get()), VARIANT_TRUE);
    ASSERT_NE(g_pPSLApp, nullptr);
    const size_t before = host_->MacroJournal().Lines().size();
    // No part is open: nothing starts, playback is left alone and the loader closes the pane.
    EXPECT_EQ(control->StartVovozAvevuv(), VARIANT_FALSE);
    EXPECT_EQ(g_pPSLApp->m_active, 0);
    EXPECT_EQ(g_pPSLMainDialog, nullptr);
    EXPECT_EQ(host_->MacroJournal().Lines().size(), before);
    control->ExternalRelease();
    EXPECT_EQ(g_pPSLApp, nullptr) << "the control's end ends the application";
}

} // namespace
} // namespace filterpick_test

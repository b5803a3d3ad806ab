// The filter panels with a stand-in for the main dialog: the colour pick from the model's
// selection, the convexity boxes' rule, the comparator rows, the panel colours and the progress
// a run reports.
#include "tools/filterpick/tests/FilterPickFixture.h"

#include "framework/app/dnResLoader.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/window/CDC.h"
#include "platform/mfc/window/WindowDriver.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslEdgeFilters.h"
#include "tools/filterpick/dnpslFaceFilters.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslPanels.h"
#include "tools/filterpick/dnpslProgress.h"
#include "tools/filterpick/dnpslResourceIds.h"

#include <map>

namespace filterpick_test {
namespace {

/// Answers for the main dialog: which row is current and ticked, its panel, and the events told.
class FakeMainDlg : public dnpslMainDlgLink {
public:
    void ReportProgress(int event, int count) override { events.emplace_back(event, count); }
    bool KindsAllowMixedLoops() override { return mixedLoopsAllowed; }
    bool ResultsListed() const override { return resultsListed; }
    int CurrentFilterRow() const override { return row; }
    bool IsFilterRowTicked(int) const override { return ticked; }
    CMyDialog* PanelOfRow(int asked) const override { return asked == row ? panel : nullptr; }
    dnpslKvDoc* GetDocument() const override { return document; }

    std::vector<std::pair<int, int>> events;
    bool mixedLoopsAllowed = true;
    bool resultsListed = false;
    int row = -1;
    bool ticked = true;
    CMyDialog* panel = nullptr;
    dnpslKvDoc* document = nullptr;
};

class Panels : public FilterPickTest {
protected:
    void SetUp() override {
        FilterPickTest::SetUp();
        ASSERT_TRUE(parent_.CreateEx(0, nullptr, L"Power Select", WS_POPUP | WS_VISIBLE,
                                     CRect(0, 0, 400, 600), nullptr, 0));
    }
    void TearDown() override {
        g_pPSLMainDlg = nullptr;
        parent_.DestroyWindow();
        FilterPickTest::TearDown();
    }
    /// Makes the stand-in dialog the module's main dialog on the active document.
    void Link() {
        dialog_.document = Doc();
        g_pPSLMainDlg = &dialog_;
    }
    template <class Panel> Panel* Make(int row, UINT templateId) {
        auto* panel = new Panel(Filter(row));
        dnResLoader scope;
        EXPECT_TRUE(panel->Create(templateId, &parent_));
        panel->ShowWindow(SW_SHOW);
        return panel;
    }
    kv::ComPtr<IFeature> Feature(const wchar_t* name) {
        kv::ComPtr<IPartDoc> part;
        kv::ComPtr<IFeature> feature;
        Doc()->GetModelDoc()->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()));
        part->FeatureByName(kv::testing::Text(name), feature.GetAddressOf());
        return feature;
    }
    kv::ComPtr<IFace2> FirstFace(IFeature* feature) {
        VARIANT faces;
        VariantInit(&faces);
        feature->GetFaces(&faces);
        const std::vector<kv::ComPtr<IFace2>> all = kv::com::ObjectsOf<IFace2>(faces);
        VariantClear(&faces);
        return all.empty() ? nullptr : all.front();
    }

    CWnd parent_;
    FakeMainDlg dialog_;
};

TEST_F(Panels, TheColourPickTakesTheSelectedFacesOwnColourThenItsFeatures) {
    ASSERT_TRUE(StartOn(Box(), "box.kvlprt"));
    Link();
    g_pPSLApp->m_active = 1;
    kv::ComPtr<IFeature> box = Feature(L"Box");
    kv::ComPtr<IFace2> face = FirstFace(box.Get());
    ASSERT_TRUE(face);
    VARIANT dark = MaterialValues(0.5, 0, 0), green = MaterialValues(0, 1, 0), none;
    VariantInit(&none);
    VARIANT_BOOL done = 0;
    face->SetMaterialPropertyValues(dark, &done);
    box->SetMaterialPropertyValues(green, none, &done);

    auto* panel = Make<SubDlgFaceColor>(PSL_ROW_FACE_COLOR, IDD_PSL_FACE_COLOR);
    dialog_.row = PSL_ROW_FACE_COLOR;
    dialog_.panel = panel;
    EXPECT_EQ(panel->m_color, 255) << "the filter's colour from the settings";
    // Ticking the pick box takes the colour of what is already selected.
    kv::ComPtr<IEntity> entity;
    face->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()));
    entity->Select(0, 0, &done);
    kv::wnd::Click(panel->GetDlgItem(IDC_PSL_FACE_PICK)->m_hWnd);
    EXPECT_EQ(panel->m_pick, 1);
    EXPECT_EQ(panel->m_color, 127);
    EXPECT_FALSE(panel->GetDlgItem(IDC_PSL_BROWSE_COLOR)->IsWindowEnabled()) << "no browsing while picking";
    panel->EnableControls(1);
    EXPECT_FALSE(panel->GetDlgItem(IDC_PSL_BROWSE_COLOR)->IsWindowEnabled());

    // Every later selection change picks again: a feature gives its own colour.
    kv::ComPtr<IEntity> feature;
    box->QueryInterface(IID_IEntity, reinterpret_cast<void**>(feature.GetAddressOf()));
    feature->Select(0, 0, &done);
    EXPECT_EQ(panel->m_color, 0x00FF00);

    // Nothing changes while results are listed, nor outside a session.
    dialog_.resultsListed = true;
    entity->Select(0, 0, &done);
    EXPECT_EQ(panel->m_color, 0x00FF00);
    dialog_.resultsListed = false;
    g_pPSLApp->m_active = 0;
    feature->Select(0, 0, &done);
    entity->Select(0, 0, &done);
    EXPECT_EQ(panel->m_color, 0x00FF00);
    g_pPSLApp->m_active = 1;
    feature->Select(0, 0, &done);
    entity->Select(0, 0, &done);
    EXPECT_EQ(panel->m_color, 127);

    panel->StoreToFilter();
    EXPECT_EQ(static_cast<dnpslFaceColorFilter*>(Filter(PSL_ROW_FACE_COLOR))->m_color, 127);
    VariantClear(&dark);
    VariantClear(&green);
}

TEST_F(Panels, OneOfConvexAndConcaveStaysTicked) {
    ASSERT_TRUE(StartOn(Box(), "box.kvlprt"));
    Link();
    auto* panel = Make<SubDlgEdgeConvexity>(PSL_ROW_EDGE_CONVEXITY, IDD_PSL_EDGE_CONVEXITY);
    EXPECT_EQ(panel->IsDlgButtonChecked(IDC_PSL_CONVEX), 1u);
    EXPECT_EQ(panel->IsDlgButtonChecked(IDC_PSL_CONCAVE), 0u);
    EXPECT_FALSE(panel->GetDlgItem(IDC_PSL_MIXED_LOOPS)->IsWindowEnabled()) << "mixed loops need both kinds";

    kv::wnd::Click(panel->GetDlgItem(IDC_PSL_CONVEX)->m_hWnd);
    EXPECT_EQ(panel->IsDlgButtonChecked(IDC_PSL_CONVEX), 0u);
    EXPECT_EQ(panel->IsDlgButtonChecked(IDC_PSL_CONCAVE), 1u) << "clearing the only kind ticks the other";

    kv::wnd::Click(panel->GetDlgItem(IDC_PSL_CONVEX)->m_hWnd);
    EXPECT_TRUE(panel->GetDlgItem(IDC_PSL_MIXED_LOOPS)->IsWindowEnabled());
    dialog_.mixedLoopsAllowed = false;
    panel->EnableControls(1);
    EXPECT_FALSE(panel->GetDlgItem(IDC_PSL_MIXED_LOOPS)->IsWindowEnabled())
        << "the dialog's kinds allow no mixed loops";

    panel->StoreToFilter();
    auto* filter = static_cast<dnpslEdgeConvexityFilter*>(Filter(PSL_ROW_EDGE_CONVEXITY));
    EXPECT_EQ(filter->m_convexEdges, 1);
    EXPECT_EQ(filter->m_concaveEdges, 1);
}

TEST_F(Panels, ComparatorRowsMapToTheirValues) {
    ASSERT_TRUE(StartOn(Box(), "box.kvlprt"));
    Link();
    auto* filter = static_cast<dnpslEdgeAngleFilter*>(Filter(PSL_ROW_EDGE_ANGLE));
    filter->m_comparator = ANGLE_GREATER_EQUAL;
    auto* panel = Make<SubDlgEdgeAngle>(PSL_ROW_EDGE_ANGLE, IDD_PSL_EDGE_ANGLE);
    EXPECT_EQ(panel->m_comparatorRow, 3);
    const int values[] = {ANGLE_LESS, ANGLE_LESS_EQUAL, ANGLE_EQUAL, ANGLE_GREATER_EQUAL, ANGLE_GREATER};
    auto* combo = static_cast<CComboBox*>(panel->GetDlgItem(IDC_PSL_ANGLE_COMPARATOR));
    for (int row = 0; row < 5; ++row) {
        combo->SetCurSel(row);
        panel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PSL_ANGLE_COMPARATOR, CBN_SELCHANGE),
                           reinterpret_cast<LPARAM>(combo->m_hWnd));
        EXPECT_EQ(panel->m_comparator, values[row]) << row;
    }
    panel->StoreToFilter();
    EXPECT_EQ(filter->m_comparator, ANGLE_GREATER);
    EXPECT_NEAR(filter->m_angle, 1.5707963267948966, 1e-12);
}

TEST_F(Panels, StaticTextsDrawOnThePanelColour) {
    ASSERT_TRUE(StartOn(Box(), "box.kvlprt"));
    auto* panel = Make<SubDlgFeatureName>(PSL_ROW_FEATURE_NAME, IDD_PSL_FEATURE_NAME);
    CClientDC dc(panel);
    HBRUSH label = panel->OnCtlColor(&dc, panel->GetDlgItem(IDC_PSL_NAME_LABEL), CTLCOLOR_STATIC);
    ASSERT_TRUE(label);
    EXPECT_EQ(::GetBkMode(dc.GetSafeHdc()), TRANSPARENT);
    EXPECT_EQ(panel->OnCtlColor(&dc, panel, CTLCOLOR_DLG), label) << "one brush per panel";
    EXPECT_EQ(panel->OnCtlColor(&dc, panel->GetDlgItem(IDC_PSL_NAME_COMBO), CTLCOLOR_EDIT), nullptr)
        << "edits keep theirs";
}

TEST_F(Panels, ARunReportsItsStepsAndItemsToTheDialog) {
    ASSERT_TRUE(StartOn(Symmetric(), "symmetric.kvlprt"));
    Link();
    const dnpslRunCounts found = Run({PSL_ROW_EDGE_CONVEXITY}, Kinds{1, 0, 1, 0});
    std::map<int, int> counts, totals;
    for (const auto& [event, count] : dialog_.events) {
        ++counts[event];
        totals[event] += count;
    }
    EXPECT_EQ(totals[PSL_PROGRESS_STEPS], 2) << "one filter and the tidying";
    EXPECT_EQ(totals[PSL_PROGRESS_CONVEXITY], 16);
    EXPECT_EQ(counts[PSL_PROGRESS_FIRST_FILTER], 1);
    EXPECT_EQ(totals[PSL_PROGRESS_FOUND], found.edges + found.faces);
    EXPECT_EQ(found.faces, 7) << "the faces whose edges are all convex";
    ASSERT_FALSE(dialog_.events.empty());
    EXPECT_EQ(dialog_.events.back().first, PSL_PROGRESS_FOUND);
}

} // namespace
} // namespace filterpick_test

// The Thickness Analysis page as a user plays it on the housing: the run, the legend, the limit
// rule, the preselection, the command's refusals and the host put back when the page closes.
#include "host/api/IBody.h"
#include "host/api/IEdge.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IModelView.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/app/Examples.h"
#include "host/ui/pages/PropertyManagerPage.h"
#include "host/ui/view/tests/JpegPicture.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "tools/wallgauge/dnPMPropPageThicknessChecker.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckEntry.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckKvgrView.h"
#include "tools/wallgauge/dntckPageHolder.h"
#include "tools/wallgauge/dntckRenderer.h"
#include "tools/wallgauge/tests/WallGaugeFixture.h"

namespace wallgauge_test {
namespace {

using kv::host::PropertyManagerPage;
using kv::ui::Action;
using namespace dntck_page;

/// The first body of the part (one reference).
kv::ComPtr<IBody2> FirstBody(IModelDoc2* doc) {
    kv::ComPtr<IPartDoc> part;
    doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()));
    kv::ComPtr<IBody2> body;
    VARIANT list;
    VariantInit(&list);
    if (part && SUCCEEDED(part->GetBodies(0, 1, &list)) && V_ARRAY(&list) &&
        V_ARRAY(&list)->rgsabound[0].cElements)
        static_cast<IDispatch**>(V_ARRAY(&list)->pvData)[0]->QueryInterface(
            IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf()));
    VariantClear(&list);
    return body;
}

/// The body's first face (one reference), or null.
kv::ComPtr<IFace2> FirstFace(IBody2* body) {
    kv::ComPtr<IFace2> face;
    if (body)
        body->IGetFirstFace(face.GetAddressOf());
    return face;
}

/// Selects the entity as the user's click does; S_OK when it was.
HRESULT Select(IUnknown* entity) {
    kv::ComPtr<IEntity> selectable;
    entity->QueryInterface(IID_IEntity, reinterpret_cast<void**>(selectable.GetAddressOf()));
    VARIANT_BOOL selected = 0;
    return selectable ? selectable->Select(1, 0, &selected) : E_NOINTERFACE;
}

bool Enabled(dnPMPropPageThicknessChecker* page, unsigned id) {
    dnPMPageCtrl* control = page->Control(id);
    VARIANT_BOOL enabled = 0;
    if (control && control->GetHostControl())
        control->GetHostControl()->get_Enabled(&enabled);
    return enabled != 0;
}

class WallGaugePageTest : public WallGaugeTest {
protected:
    VARIANT_BOOL AppToggle(LONG id) {
        VARIANT_BOOL on = 0;
        host_->GetUserPreferenceToggle(id, &on);
        return on;
    }
    VARIANT_BOOL DocToggle(IModelDoc2* doc, LONG id) {
        VARIANT_BOOL on = 0;
        doc->GetUserPreferenceToggle(id, &on);
        return on;
    }
    VARIANT_BOOL DisplayMode(IModelDoc2* doc, LONG mode) {
        kv::ComPtr<IModelView> view;
        VARIANT_BOOL on = 0;
        if (SUCCEEDED(doc->GetActiveView(view.GetAddressOf())) && view)
            view->get_DisplayMode(mode, &on);
        return on;
    }
};

TEST_F(WallGaugePageTest, ARunOnTheHousingFillsTheLegendAndClosingPutsTheHostBack) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc = Open(kv::host::HousingExample(), "housing.kvlprt");
    ASSERT_TRUE(doc);
    kv::ComPtr<IBody2> body = FirstBody(doc.Get());
    ASSERT_TRUE(body);

    // The user had an edge and a face selected: the face stays for the face box, the edge goes.
    kv::ComPtr<IFace2> face = FirstFace(body.Get());
    ASSERT_TRUE(face);
    kv::ComPtr<IEdge> edge;
    {
        VARIANT edges;
        VariantInit(&edges);
        ASSERT_EQ(face->GetEdges(&edges), S_OK);
        static_cast<IDispatch**>(V_ARRAY(&edges)->pvData)[0]->QueryInterface(
            IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()));
        VariantClear(&edges);
    }
    ASSERT_TRUE(edge);
    for (IUnknown* entity : {static_cast<IUnknown*>(edge.Get()), static_cast<IUnknown*>(face.Get())})
        ASSERT_EQ(Select(entity), S_OK);
    const VARIANT_BOOL toggle136 = AppToggle(136);
    const VARIANT_BOOL toggles[] = {DocToggle(doc.Get(), 197), DocToggle(doc.Get(), 32),
                                    DocToggle(doc.Get(), 33)};
    ASSERT_EQ(doc->SetDisplayMode(5, 1), S_OK);

    kv::ui::ScopedScript script;
    script.msgbox().answer(IDOK).repeat().optional();
    dntckOnThickCheck();
    dntckKvDoc* session = ActiveSession();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(session->GetPageHolder(), nullptr);
    dnPMPropPageThicknessChecker* page = session->GetPageHolder()->GetPage();
    ASSERT_NE(page, nullptr);
    auto* host = static_cast<PropertyManagerPage*>(page->GetHostPage());
    ASSERT_NE(host, nullptr);

    kv::ComPtr<ISelectionManager> selection;
    ASSERT_EQ(doc->GetSelectionManager(selection.GetAddressOf()), S_OK);
    LONG count = 0, type = 0, mark = 0;
    selection->GetSelectedObjectCount(-1, &count);
    ASSERT_EQ(count, 1);
    selection->GetSelectedObjectType(1, -1, &type);
    selection->GetSelectedObjectMark(1, &mark);
    EXPECT_EQ(type, kFaceType);
    EXPECT_EQ(mark, kFaceMark);

    // A second press of the command on the same part does nothing.
    dntckOnThickCheck();
    EXPECT_EQ(ActiveSession(), session);

    // One body: no body box, and Run is available at once; Report only after a result.
    EXPECT_EQ(page->HasSeveralBodies(), false);
    EXPECT_TRUE(Enabled(page, kRun));
    EXPECT_FALSE(Enabled(page, kReport));
    ASSERT_EQ(host->Act({Action::Type::Click, int(kRun), 0, L""}), S_OK);
    ASSERT_NE(session->GetRunController(), nullptr);
    const std::vector<CString>& labels = session->GetLegendLabels();
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[0].Left(1), CString(L">"));
    EXPECT_TRUE(Enabled(page, kReport));
    EXPECT_FALSE(Enabled(page, kRun));

    // Thick-wall analysis with a limit below the target: the limit becomes twice the target.
    ASSERT_EQ(host->Act({Action::Type::SetText, int(kTarget), 0, L"0.005"}), S_OK);
    ASSERT_EQ(host->Act({Action::Type::SetText, int(kLimit), 0, L"0.003"}), S_OK);
    ASSERT_EQ(host->Act({Action::Type::Click, int(kThick), 0, L""}), S_OK);
    auto* limit = static_cast<dnPMPageNumCtrl*>(page->Control(kLimit));
    EXPECT_NEAR(limit->GetValue(), 0.010, 1e-12);

    // Closing the page puts the toggles, the display mode and the body's visibility back.
    ASSERT_EQ(host->Close(-1), S_OK);
    EXPECT_EQ(ActiveSession(), nullptr);
    EXPECT_EQ(AppToggle(136), toggle136);
    EXPECT_EQ(DocToggle(doc.Get(), 197), toggles[0]);
    EXPECT_EQ(DocToggle(doc.Get(), 32), toggles[1]);
    EXPECT_EQ(DocToggle(doc.Get(), 33), toggles[2]);
    EXPECT_EQ(DisplayMode(doc.Get(), 5), 1);
    VARIANT_BOOL visible = 0;
    body->get_Visible(&visible);
    EXPECT_EQ(visible, 1);
}

TEST_F(WallGaugePageTest, TheViewAfterARunShowsTheCriticalColourUnderDimmedLights) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc = Open(kv::host::HousingExample(), "housing.kvlprt");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->ShowNamedView(kv::testing::Text(L"*Isometric"), 7), S_OK);
    double intensity = 0, second = 0, third = 0;
    LONG colour = 0;
    SHORT first = 0, last = 0;
    ASSERT_EQ(doc->GetAmbientLight(&intensity, &second, &third, &colour, &first, &last), S_OK);

    kv::ui::ScopedScript script;
    script.msgbox().answer(IDOK).repeat().optional();
    dntckOnThickCheck();
    dntckKvDoc* session = ActiveSession();
    ASSERT_NE(session, nullptr);
    dnPMPropPageThicknessChecker* page = session->GetPageHolder()->GetPage();
    auto* host = static_cast<PropertyManagerPage*>(page->GetHostPage());
    // Walls of 2 mm against the default target of 3 mm: every wall is critical, and the full
    // colour range shows the thinnest in red.
    ASSERT_EQ(host->Act({Action::Type::Click, int(kRun), 0, L""}), S_OK);
    ASSERT_NE(session->GetRunController(), nullptr);
    double dimmed = 0;
    doc->GetAmbientLight(&dimmed, &second, &third, &colour, &first, &last);
    EXPECT_NEAR(dimmed, 0.003, 1e-12);

    const fs::path picture = folder_ / "after-run.jpg";
    LONG errors = -1, warnings = -1;
    VARIANT_BOOL saved = 0;
    ASSERT_EQ(doc->SaveAs(kv::testing::Text(picture.wstring()), 0, 1, &errors, &warnings, &saved), S_OK);
    kv::test::Decoded image;
    ASSERT_TRUE(kv::test::Decode(picture, &image));
    int red = 0, grey = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto [r, g, b] = image.At(x, y);
            if (r > 150 && g < 90 && b < 90)
                ++red;
            else if (std::abs(r - g) < 12 && std::abs(g - b) < 12 && r < 235 && r > 60)
                ++grey;
        }
    EXPECT_GT(red, 2000) << "the walls show the critical colour";
    EXPECT_GT(red, 4 * grey) << "not the part's grey";

    // Closing the page gives the document its lights back.
    ASSERT_EQ(host->Close(-1), S_OK);
    double restored = 0;
    doc->GetAmbientLight(&restored, &second, &third, &colour, &first, &last);
    EXPECT_DOUBLE_EQ(restored, intensity);
}

TEST_F(WallGaugePageTest, TheMouseOverTheViewPicksAFacetOnlyOnceAResultIsShown) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc = Open(kv::host::HousingExample(), "housing.kvlprt");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->ShowNamedView(kv::testing::Text(L"*Front"), 1), S_OK);
    kv::ui::ScopedScript script;
    script.msgbox().answer(IDOK).repeat().optional();
    dntckOnThickCheck();
    dntckKvDoc* session = ActiveSession();
    ASSERT_NE(session, nullptr);
    dntckKvgrView* hook = session->GetFirstViewHook();
    ASSERT_NE(hook, nullptr);
    HWND window = hook->GetWindowHandle();
    ASSERT_NE(window, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    const POINT middle{(client.right - client.left) / 2, (client.bottom - client.top) / 2};

    // Before the first run the mouse neither picks nor redraws.
    kv::ComPtr<IModelView> view;
    doc->GetActiveView(view.GetAddressOf());
    ASSERT_TRUE(kv::wnd::MoveMouse(window, middle));
    EXPECT_EQ(hook->GetRenderer()->GetPickedName(), -1);

    // After a run a press picks the facet under the cursor on the next drawing, and the value
    // follows the mouse.
    auto* host = static_cast<PropertyManagerPage*>(session->GetPageHolder()->GetPage()->GetHostPage());
    ASSERT_EQ(host->Act({Action::Type::Click, int(kRun), 0, L""}), S_OK);
    ASSERT_NE(session->GetRunController(), nullptr);
    ASSERT_TRUE(kv::wnd::ClickAt(window, middle));
    ASSERT_TRUE(hook->GetRenderer()->IsPickPending());
    ASSERT_EQ(view->Redraw(1), S_OK);
    EXPECT_GE(hook->GetRenderer()->GetPickedName(), 0);
    ASSERT_NE(hook->GetRenderer()->GetPickedFacet(), nullptr);
    EXPECT_NEAR(hook->GetRenderer()->GetPickedFacet()->GetValue(), 2.0, 0.01) << "a 2 mm wall";
    // A move picks, redraws and forgets the pick again.
    ASSERT_TRUE(kv::wnd::MoveMouse(window, middle));
    EXPECT_FALSE(hook->GetRenderer()->IsPickPending());
    EXPECT_EQ(hook->GetRenderer()->GetPickedName(), -1);
    ASSERT_EQ(host->Close(-1), S_OK);
}

TEST_F(WallGaugePageTest, TheChordDeviationStaysWithinWhatTheBodyAllows) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc = Open(kv::host::HousingExample(), "housing.kvlprt");
    ASSERT_TRUE(doc);
    // An inch document steps the chord deviation in inch fractions.
    VARIANT_BOOL done = 0;
    ASSERT_EQ(doc->SetUserPreferenceIntegerValue(47, 3, &done), S_OK);
    kv::ui::ScopedScript script;
    script.msgbox().text(L"*chord deviation*").answer(IDOK);
    dntckOnThickCheck();
    dntckKvDoc* session = ActiveSession();
    ASSERT_NE(session, nullptr);
    dnPMPropPageThicknessChecker* page = session->GetPageHolder()->GetPage();
    auto* deviation = static_cast<dnPMPageNumCtrl*>(page->Control(kDeviation));
    EXPECT_DOUBLE_EQ(deviation->GetIncrement(), 0.0000254);
    // The housing's largest side is 0.1 m: level 40 allows 6 mm at most.
    EXPECT_NEAR(page->GetMaxUserDeviation(), 0.006, 1e-12);

    // Level 60: the tessellation tolerance and the smallest thickness it resolves.
    auto* host = static_cast<PropertyManagerPage*>(page->GetHostPage());
    ASSERT_EQ(host->Act({Action::Type::Click, int(kLevel60), 0, L""}), S_OK);
    page->ControlsToParameters();
    EXPECT_NEAR(page->GetRecord().TessellationTolerance, 0.000015, 1e-15);
    EXPECT_NEAR(page->GetRecord().DetectableThickness, 0.00003, 1e-15);
    EXPECT_DOUBLE_EQ(page->GetRecord().Resolution, 60);

    // A deviation the body allows is taken; a larger one is refused and the last one stays.
    page->OnNumberChanged(kDeviation, 0.004);
    EXPECT_EQ(page->GetRecord().UserTessFlag, 1);
    EXPECT_DOUBLE_EQ(page->GetRecord().UserTessValue, 0.004);
    page->OnNumberChanged(kDeviation, 0.01);
    EXPECT_TRUE(script.AllUsed()) << "message 622";
    EXPECT_DOUBLE_EQ(deviation->GetValue(), 0.004);
    EXPECT_DOUBLE_EQ(page->GetRecord().UserTessValue, 0.004);

    // A stored deviation that cannot be right falls back to level 40.
    dntckParameters stored = page->GetRecord();
    stored.UserTessFlag = 1;
    stored.UserTessValue = -0.001;
    session->GetPageHolder()->CopyParametersIn(&stored);
    EXPECT_EQ(page->GetResolutionChoice(), 1);
    EXPECT_DOUBLE_EQ(page->GetRecord().Resolution, 40);
    EXPECT_EQ(page->GetRecord().UserTessFlag, 0);
    ASSERT_EQ(host->Close(-1), S_OK);
}

// The page's own guards while it puts the selection back (here after the run dims the lights)
// leave a hold taken before them, as the session's while it hides bodies, in place.
TEST_F(WallGaugePageTest, TheSelectionPutBackDuringARunKeepsAnEarlierHold) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc = Open(kv::host::HousingExample(), "housing.kvlprt");
    ASSERT_TRUE(doc);
    kv::ComPtr<IFace2> face = FirstFace(FirstBody(doc.Get()).Get());
    ASSERT_TRUE(face);
    ASSERT_EQ(Select(face.Get()), S_OK);

    kv::ui::ScopedScript script;
    script.msgbox().answer(IDOK).repeat().optional();
    dntckOnThickCheck();
    dntckKvDoc* session = ActiveSession();
    ASSERT_NE(session, nullptr);
    dnPMPropPageThicknessChecker* page = session->GetPageHolder()->GetPage();
    auto* host = static_cast<PropertyManagerPage*>(page->GetHostPage());
    EXPECT_FALSE(page->IsSelectionGuarded());
    session->GetPageHolder()->SetIgnoreSelection(true);
    ASSERT_EQ(host->Act({Action::Type::Click, int(kRun), 0, L""}), S_OK);
    ASSERT_NE(session->GetRunController(), nullptr);
    EXPECT_TRUE(page->IsSelectionGuarded());
    session->GetPageHolder()->SetIgnoreSelection(false);
    EXPECT_FALSE(page->IsSelectionGuarded());
    ASSERT_EQ(host->Close(-1), S_OK);
}

TEST_F(WallGaugePageTest, APartWithoutSolidBodyGetsMessage480AndNoSession) {
    ASSERT_TRUE(Start());
    kv::host::DocumentData empty = kv::host::HousingExample();
    empty.bodies.clear();
    empty.features.clear();
    kv::ComPtr<IModelDoc2> doc = Open(empty, "empty.kvlprt");
    ASSERT_TRUE(doc);
    kv::ui::ScopedScript script;
    script.msgbox().text(L"*no solid body*").answer(IDOK);
    dntckOnThickCheck();
    EXPECT_EQ(ActiveSession(), nullptr);
    EXPECT_TRUE(script.AllUsed());
}

} // namespace
} // namespace wallgauge_test

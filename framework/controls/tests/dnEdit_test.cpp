// Unit-aware edits and criterion rows on a dialog of the tool's resource library, driven as a user
// would: what reaches the host, what is refused and how, limits and their modes, the warning,
// optional fields, spin and slider, and the comparison rows.
#include "framework/app/CKvApp.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/controls/dnEdit.h"
#include "framework/controls/dnKvFRSEditGroup.h"
#include "framework/controls/tests/TestPart.h"
#include "framework/docs/CKvModelDoc.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/CDialog.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using kv::host::CallLog;

constexpr double kTwoPi = 6.283185307179586;

const char* kEditToolResources = R"({
  "strings": {"2810": "Enter a value between %s and %s.", "2857": "Less", "2858": "Equal", "2859": "Greater"},
  "dialogs": {
    "500": {"caption": "Criteria", "size": [240, 160], "style": ["DS_MODALFRAME", "WS_POPUP", "WS_VISIBLE"],
            "controls": [{"id": 1001, "kind": "edit", "rect": [5, 5, 60, 12]},
                         {"id": 1002, "kind": "spin", "rect": [66, 5, 10, 12]},
                         {"id": 1003, "kind": "slider", "rect": [80, 5, 100, 12]},
                         {"id": 1004, "kind": "edit", "rect": [5, 20, 60, 12]},
                         {"id": 1006, "kind": "edit", "rect": [5, 35, 60, 12]},
                         {"id": 1007, "kind": "spin", "rect": [66, 35, 10, 12]},
                         {"id": 1013, "kind": "static", "text": "Depth", "rect": [5, 50, 40, 12]},
                         {"id": 1012, "kind": "button", "text": "", "rect": [46, 50, 20, 12]},
                         {"id": 1010, "kind": "edit", "rect": [70, 50, 60, 12]},
                         {"id": 1011, "kind": "spin", "rect": [131, 50, 10, 12]},
                         {"id": 1022, "kind": "static", "text": "Count", "rect": [5, 65, 40, 12]},
                         {"id": 1020, "kind": "edit", "rect": [70, 65, 60, 12]},
                         {"id": 1021, "kind": "spin", "rect": [131, 65, 10, 12]},
                         {"id": 1, "kind": "defbutton", "text": "OK", "rect": [130, 140, 50, 14]},
                         {"id": 2, "kind": "button", "text": "Cancel", "rect": [185, 140, 50, 14]}]}}
})";

class ToolApp : public CKvApp {
public:
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override { return NewPartDoc(doc); }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"EditTool"); }
};

/// Every kind of field the dialogs use: a length with spin and slider, an angle, an optional
/// length with spin, a comparison row of lengths and an optional row of lengths.
class CriteriaDialog : public CDialog {
public:
    explicit CriteriaDialog(IModelDoc* doc) : CDialog(500), doc_(doc) {
        row.Init(this, 0, 0, 1, 1, 1, 2810, 1010, 1011, 1012, 1013);
        optionalRow.Init(this, 1, 0, 1, 1, 1, 2810, 1020, 1021, 0, 1022);
    }
    BOOL OnInitDialog() override {
        length.SetupWithSpin(doc_, lengthValue, 0, 1, 1, 1, 2810, &lengthSpin);
        angle.Setup(doc_, angleValue, 0, 1, kTwoPi, 1, 2810);
        optional.Setup(doc_, optionalValue, 0, 1, 1, 1, 2810, &optionalSpin, false);
        row.SetupControls();
        optionalRow.SetupControls();
        const BOOL focus = CDialog::OnInitDialog();
        row.ShowComparison();
        return focus;
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 1001, length);
        DDX_Control(dx, 1002, lengthSpin);
        DDX_Control(dx, 1003, slider);
        DDX_Control(dx, 1004, angle);
        DDX_Control(dx, 1006, optional);
        DDX_Control(dx, 1007, optionalSpin);
        const bool save = dx->m_bSaveAndValidate != FALSE;
        length.SetValue(save, lengthValue);
        angle.SetValue(save, angleValue);
        optional.SetValue(save, optionalValue);
        row.ExchangeData(dx);
        optionalRow.ExchangeData(dx);
    }
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
    CString Shown(int id) const {
        CString text;
        GetDlgItemText(id, text);
        return text;
    }

    dnKvLengthEdit length;
    dnSpinCtrl lengthSpin;
    dnSliderCtrl slider;
    dnKvAngleEdit angle;
    dnKvFRSLenEdit optional;
    dnSpinCtrl optionalSpin;
    dnKvFRSLenGroup row;
    dnKvFRSLenGroup optionalRow;
    double lengthValue = 0.01;
    double angleValue = 1.0;
    double optionalValue = 0.02;

protected:
    void OnCompare() { row.NextComparison(); }
    DECLARE_MESSAGE_MAP()

private:
    IModelDoc* doc_;
};

BEGIN_MESSAGE_MAP(CriteriaDialog, CDialog)
ON_BN_CLICKED(1012, OnCompare)
END_MESSAGE_MAP()

/// A tool application with its resource library over an open part, and the dialog made on it.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::wnd::ResetForTests();
        kv::ui::ResetForTests();
        const char* tmp = std::getenv("TMPDIR");
        const fs::path root = fs::path(tmp ? tmp : "/tmp") / "edit-install";
        const fs::path library = root / "lang" / "english" / "EditToolKvResu";
        fs::create_directories(library);
        std::ofstream(library / "resources.json") << kEditToolResources;
        loader = kv::RegisterModuleRecord(L"AddinHub.dll", (root / "AddinHub.dll").wstring());

        host.Attach(new kv::host::Application);
        doc = OpenTestPart(host.Get(), root / "edit-part.kvlprt");
        ASSERT_TRUE(doc);
        app = new ToolApp;
        host->AddRef();
        app->Init(host.Get());
        ASSERT_TRUE(app->LoadResourceLibrary());
        dnResLoader::SetApplication(app);
        app->AttachOpenDocs();
        ASSERT_NE(app->GetActiveDoc(), nullptr);
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(app->GetResourceLibrary()));
        dialog = std::make_unique<CriteriaDialog>(app->GetActiveDoc()->GetModelDoc());
        CallLog::Instance().Clear();
        CallLog::Instance().SetEnabled(true);
    }
    void TearDown() override {
        CallLog::Instance().SetEnabled(false);
        if (dialog && dialog->GetSafeHwnd())
            dialog->DestroyWindow();
        dialog.reset();
        AfxSetResourceHandle(nullptr);
        if (app)
            app->Terminate();
        kv::wnd::ResetForTests();
        FreeLibrary(loader);
    }

    void Open() { ASSERT_TRUE(dialog->Create(500)); }
    /// Types into a field and leaves it for the OK button.
    void Enter(int id, const wchar_t* text) {
        ASSERT_TRUE(kv::wnd::Type(dialog->Item(id), text));
        kv::wnd::Focus(dialog->Item(1));
    }
    LONG Preference(LONG id) {
        LONG value = -1;
        doc->GetUserPreferenceIntegerValue(id, &value);
        return value;
    }

    kv::ComPtr<kv::host::Application> host;
    kv::ComPtr<IModelDoc2> doc;
    HMODULE loader = nullptr;
    ToolApp* app = nullptr;
    std::unique_ptr<CriteriaDialog> dialog;
};

TEST_F(EditTest, OnlyTextsTheUnitReadsReachTheHostAndRefusedOnesShowTheLastValue) {
    Open();
    struct Case {
        const wchar_t* text;
        bool accepted;
        double metres;
    } cases[] = {
        {L"12.5", true, 0.0125}, {L"12.5mm", true, 0.0125}, {L"", false, 0},   {L"-3", false, 0},
        {L".5", false, 0},       {L"abc", false, 0},        {L" 7", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.text));
        dialog->length.SetValue(false, dialog->lengthValue = 0.01);
        CallLog::Instance().Clear();
        kv::ui::ScopedScript script;
        if (!c.accepted)
            script.msgbox().text(L"Enter a value between *").answer(IDOK);
        Enter(1001, c.text);
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        EXPECT_EQ(CallLog::Instance().Find("ConvertToValue").size(), c.accepted ? 1u : 0u);
        EXPECT_NEAR(dialog->length.GetValue(), c.accepted ? c.metres : 0.01, 1e-12);
        EXPECT_EQ(dialog->Shown(1001), c.accepted ? CString(L"12.50mm") : CString(L"10.00mm"));
        EXPECT_FALSE(dialog->length.GetModify());
    }

    // A field left without a change is not checked, whatever it shows.
    kv::ui::ScopedScript quiet;
    quiet.strict();
    dialog->length.SetUnitAndRange(&dialog->length.GetUnit(), 5.0, 0, 1, 1, 1, 2810);
    ::SetWindowTextW(dialog->Item(1001), L"abc");
    kv::wnd::Focus(dialog->Item(1001));
    kv::wnd::Focus(dialog->Item(1));
    EXPECT_EQ(dialog->Shown(1001), CString(L"abc"));
    EXPECT_EQ(dialog->length.GetValue(), 5.0);
    EXPECT_TRUE(kv::ui::Errors().empty());
}

TEST_F(EditTest, LimitModesAllowOrRefuseTheLimitsThemselves) {
    Open();
    struct Case {
        int mode;
        const wchar_t* text;
        bool accepted;
        double radians;
    } cases[] = {
        {1, L"0", true, 0},    {1, L"360", true, kTwoPi}, {0, L"0", false, 0},
        {0, L"360", false, 0}, {2, L"90", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.text) + " mode " + std::to_string(c.mode));
        dialog->angle.SetLimitModes(c.mode, c.mode, 2810);
        dialog->angle.SetValue(false, dialog->angleValue = 1.0);
        kv::ui::ScopedScript script;
        if (!c.accepted)
            script.msgbox().answer(IDOK);
        Enter(1004, c.text);
        EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
        EXPECT_NEAR(dialog->angle.GetValue(), c.accepted ? c.radians : 1.0, 1e-12);
    }
}

TEST_F(EditTest, TheWarningNamesBothLimitsWithEightDecimalsAndThePlacesComeBack) {
    Open();
    const LONG places = Preference(49);
    dialog->length.SetUnitAndRange(&dialog->length.GetUnit(), 0.01, 0.001, 1, 0.5, 1, 2810);
    kv::ui::ScopedScript script;
    script.msgbox().text(L"Enter a value between 1.00000000mm and 500.00000000mm.").answer(IDOK);
    Enter(1001, L"600");
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    EXPECT_EQ(Preference(49), places);
    EXPECT_EQ(dialog->Shown(1001), CString(L"10.00mm"));
    const std::vector<kv::ui::Request> asked = kv::ui::Requests();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));

    // A refused step warns the same way; a step out of range is ignored without a word.
    kv::ui::ScopedScript steps;
    steps.msgbox().answer(IDOK);
    ::SetWindowTextW(dialog->Item(1001), L"x");
    dialog->length.Step(true);
    EXPECT_EQ(dialog->Shown(1001), CString(L"10.00mm"));
    EXPECT_TRUE(steps.AllUsed());
    ::SetWindowTextW(dialog->Item(1001), L"499.99");
    dialog->length.Step(true);
    EXPECT_NEAR(dialog->length.GetValue(), 0.01, 1e-12);
}

TEST_F(EditTest, AnEmptyOptionalFieldKeepsItsValueAndASpinBringsItBack) {
    Open();
    kv::ui::ScopedScript quiet;
    quiet.strict();
    Enter(1006, L"");
    EXPECT_TRUE(dialog->optional.m_empty);
    EXPECT_EQ(dialog->optional.GetValue(), 0.02);
    EXPECT_EQ(dialog->Shown(1006), CString(L""));
    ASSERT_TRUE(kv::wnd::StepSpin(dialog->Item(1007), 1));
    EXPECT_FALSE(dialog->optional.m_empty);
    EXPECT_EQ(dialog->Shown(1006), CString(L"20.00mm"));
    EXPECT_TRUE(kv::ui::Errors().empty());

    // A required field refuses the empty text.
    dialog->optional.m_required = true;
    kv::ui::ScopedScript warned;
    warned.msgbox().answer(IDOK);
    Enter(1006, L"");
    EXPECT_TRUE(warned.AllUsed());
    EXPECT_EQ(dialog->Shown(1006), CString(L"20.00mm"));
}

TEST_F(EditTest, TheSliderRunsFromTheLowerToTheUpperLimitOnALogarithmicScale) {
    Open();
    dialog->length.SetUnitAndSlider(&dialog->length.GetUnit(), 1e-4, 1e-5, 1e-3, &dialog->slider);
    dialog->slider.m_partner = &dialog->length;
    double value = 1e-4;
    dialog->length.SetValue(false, value);
    EXPECT_EQ(dialog->slider.GetPos(), 50);
    ASSERT_TRUE(kv::wnd::MoveSlider(dialog->Item(1003), 0));
    EXPECT_NEAR(dialog->length.GetValue(), 1e-5, 1e-15);
    ASSERT_TRUE(kv::wnd::MoveSlider(dialog->Item(1003), 100));
    EXPECT_NEAR(dialog->length.GetValue(), 1e-3, 1e-15);

    // The upper limit excluded: the far end changes nothing.
    dialog->length.SetLimitModes(1, 0, 2810);
    dialog->length.SetValue(false, value);
    ASSERT_TRUE(kv::wnd::MoveSlider(dialog->Item(1003), 100));
    EXPECT_EQ(dialog->length.GetValue(), 1e-4);

    // A slider is not paired with limits at or below zero.
    dialog->length.SetUnitAndSlider(&dialog->length.GetUnit(), 0.5, 0, 1, &dialog->slider);
    EXPECT_EQ(dialog->length.GetSlider(), nullptr);
    ASSERT_TRUE(kv::wnd::MoveSlider(dialog->Item(1003), 30));
    EXPECT_EQ(dialog->length.GetValue(), 0.5);
}

TEST_F(EditTest, EnterPassesAGoodTextOnAndKeepsTheDialogOpenForABadOne) {
    kv::ui::ScopedScript script;
    script.dialog(500).set(1001, L"abc").key(VK_RETURN).set(1001, L"25").key(VK_RETURN);
    script.msgbox().answer(IDOK);
    ASSERT_EQ(dialog->DoModal(), IDOK);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    EXPECT_TRUE(kv::ui::Errors().empty());
    EXPECT_NEAR(dialog->lengthValue, 0.025, 1e-12);
}

TEST_F(EditTest, ACriterionRowCyclesItsComparisonAndAnOptionalRowSkipsWhenEmpty) {
    Open();
    EXPECT_EQ(dialog->Shown(1012), CString(L"Less"));
    EXPECT_EQ(dialog->row.GetDoubleParam().mode, 1);
    const struct {
        const wchar_t* caption;
        int mode;
    } clicks[] = {{L"Equal", 2}, {L"Greater", 3}, {L"Less", 1}};
    for (const auto& click : clicks) {
        ASSERT_TRUE(kv::wnd::Click(dialog->Item(1012)));
        EXPECT_EQ(dialog->Shown(1012), CString(click.caption));
        EXPECT_EQ(dialog->row.GetDoubleParam().mode, click.mode);
    }

    Enter(1020, L"");
    EXPECT_TRUE(dialog->optionalRow.IsEmpty());
    EXPECT_EQ(dialog->optionalRow.GetDoubleParam().mode, 7);
    EXPECT_EQ(dialog->optionalRow.GetUnsetParam().mode, 7);
    EXPECT_EQ(dialog->row.GetUnsetParam().mode, 0);
    Enter(1020, L"3");
    EXPECT_EQ(dialog->optionalRow.GetDoubleParam().mode, 3);
    dialog->optionalRow.SetEmpty(true);
    EXPECT_EQ(dialog->Shown(1020), CString(L""));
    EXPECT_EQ(dialog->optionalRow.GetDoubleParam().mode, 7);

    // The row's value comes back through the data exchange; hiding an optional row leaves the
    // comparison button alone.
    Enter(1010, L"2.9");
    dialog->UpdateData(TRUE);
    EXPECT_NEAR(dialog->row.GetDoubleParam().value, 0.0029, 1e-12);
    EXPECT_EQ(dialog->row.GetLongParam().value, 0);
    dialog->optionalRow.Show(SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(dialog->Item(1020)));
    EXPECT_FALSE(::IsWindowVisible(dialog->Item(1022)));
    EXPECT_TRUE(::IsWindowVisible(dialog->Item(1012)));
    dialog->row.Enable(false);
    EXPECT_FALSE(::IsWindowEnabled(dialog->Item(1012)));
    EXPECT_FALSE(::IsWindowEnabled(dialog->Item(1013)));
}

TEST(RangeMessage, OnlyTwoTextPlaceholdersAreFilled) {
    EXPECT_EQ(FormatRangeMessage(L"From %s to %s (100%%)", L"1", L"2"), CString(L"From 1 to 2 (100%)"));
    EXPECT_EQ(FormatRangeMessage(L"%ls-%ls-%s", L"1", L"2"), CString(L"1-2-%s"));
    EXPECT_EQ(FormatRangeMessage(L"%d %n %s", L"1", L"2"), CString(L"%d %n 1"));
    EXPECT_EQ(FormatRangeMessage(L"end %", L"1", L"2"), CString(L"end %"));
}

} // namespace

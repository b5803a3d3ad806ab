// IBendSequenceDrawing as scripts call it: the result codes of Init and of the body members, the
// bend list in and out, and GenerateDrawing closing the run whatever it answers.
#include "host/api/IBody.h"
#include "host/api/IConfiguration.h"
#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "host/app/Examples.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "tools/bendorder/dnBendSeqKvDoc.h"
#include "tools/bendorder/dnbsdKvInterface.h"
#include "tools/bendorder/tests/BendOrderFixture.h"

#include <fstream>
#include <memory>

namespace {

using kv::testing::Text;

/// One dispatch call by id; the member's long result (or -99 when the call failed).
LONG Call(IDispatch* object, DISPID id, std::vector<VARIANT> args) {
    // Arguments go in reverse order.
    std::reverse(args.begin(), args.end());
    DISPPARAMS params = {args.data(), nullptr, static_cast<UINT>(args.size()), 0};
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = object->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    // The texts are the call's own; the objects and the referenced variants are only lent to it.
    for (VARIANT& arg : args)
        if (V_VT(&arg) == VT_BSTR)
            VariantClear(&arg);
    return SUCCEEDED(hr) ? result.lVal : -99;
}

VARIANT Dispatch(IDispatch* object) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_DISPATCH;
    V_DISPATCH(&v) = object;
    return v;
}

VARIANT ByRef(VARIANT* target) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BYREF | VT_VARIANT;
    v.pvarVal = target;
    return v;
}

VARIANT Bstr(const wchar_t* text) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(text);
    return v;
}

VARIANT Bool(bool on) {
    VARIANT v;
    VariantInit(&v);
    V_VT(&v) = VT_BOOL;
    V_BOOL(&v) = on ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

class BendOrderAutomationTest : public BendOrderHostTest {
protected:
    void SetUp() override {
        BendOrderHostTest::SetUp();
        IDispatch* object = nullptr;
        ASSERT_EQ(dnBendSeqGetToolObject(host_.Get(), &object), S_OK);
        tool_.Attach(object);
        ASSERT_EQ(
            tool_->QueryInterface(IID_IBendSequenceDrawing, reinterpret_cast<void**>(dual_.GetAddressOf())),
            S_OK);
    }
    void TearDown() override {
        dual_ = nullptr;
        tool_ = nullptr;
        BendOrderHostTest::TearDown();
    }

    kv::ComPtr<IDispatch> tool_;
    kv::ComPtr<IBendSequenceDrawing> dual_;
};

TEST_F(BendOrderAutomationTest, InitRefusesWhileAToolRunsOnAnAssemblyAndOnAPartNeverSaved) {
    EXPECT_EQ(Call(tool_, 1, {}), dnbs_code::kNoActivePart) << "nothing active";
    // Another tool of the suite runs: 24, whatever the document.
    kv::ComPtr<IModelDoc2> part;
    host_->NewPart(part.GetAddressOf());
    ASSERT_TRUE(part);
    GetAdmin()->SetToolRunning(dnSymmetryCheck);
    EXPECT_EQ(Call(tool_, 1, {}), dnbs_code::kToolRunning);
    GetAdmin()->ReSetToolRunning(dnSymmetryCheck);
    // A part never saved: a silent run refuses at once.
    EXPECT_EQ(Call(tool_, 1, {}), dnbs_code::kNotSavedOrNoSheetMetal);
    EXPECT_TRUE(kv::ui::Requests().empty()) << "a silent run asks nothing";
    EXPECT_EQ(g_pBendSeqApp->GetDocCount(), 0) << "the refused run is closed";

    kv::ComPtr<IModelDoc2> assembly =
        Open(kv::host::BracketAssemblyExample(folder_.wstring()), "bracket-assembly.kvlasm");
    ASSERT_TRUE(assembly);
    EXPECT_EQ(Call(tool_, 1, {}), dnbs_code::kNoActivePart);
    LONG result = 0;
    EXPECT_EQ(dual_->Init(&result), S_FALSE);
    EXPECT_EQ(result, dnbs_code::kNoActivePart);
}

TEST_F(BendOrderAutomationTest, BodyMembersCheckTheirArgumentsAndAFailedGenerationStillClosesTheRun) {
    kv::ComPtr<IModelDoc2> part = Open(kv::host::BracketExample(), "bracket.kvlprt");
    ASSERT_TRUE(part);
    kv::ComPtr<IBody2> body = FirstBody(part);
    ASSERT_TRUE(body);
    VARIANT bends;
    VariantInit(&bends);
    // Something that is no body: 13005 before anything else.
    EXPECT_EQ(Call(tool_, 2, {Dispatch(part.Get()), ByRef(&bends)}), dnbs_code::kBadArgument);
    LONG result = 0;
    EXPECT_EQ(dual_->GetBendListForBody(nullptr, &bends, &result), S_FALSE);
    EXPECT_EQ(result, dnbs_code::kBadArgument);
    EXPECT_EQ(dual_->SetDrawingFileNameForBody(body.Get(), Text(L"steps"), nullptr), S_FALSE)
        << "a missing result pointer does nothing";
    // A body the run did not collect has no bends; the caller's variant stays as it was.
    EXPECT_EQ(Call(tool_, 2, {Dispatch(body), ByRef(&bends)}), dnbs_code::kDone);
    EXPECT_EQ(V_VT(&bends), VT_EMPTY);
    // A scalar where the bends belong: -1 late bound, 13005 early bound.
    VARIANT scalar;
    VariantInit(&scalar);
    V_VT(&scalar) = VT_I4;
    EXPECT_EQ(Call(tool_, 3, {Dispatch(body), ByRef(&scalar)}), dnbs_code::kNothing);
    EXPECT_EQ(dual_->SetResequencedBendListForBody(body.Get(), &scalar, &result), S_FALSE);
    EXPECT_EQ(result, dnbs_code::kBadArgument);

    // A missing sheet-format file: 13006, and the run is over.
    VARIANT drawings;
    VariantInit(&drawings);
    EXPECT_EQ(Call(tool_, 5,
                   {Bstr(L"/none.kvldrt"), Bstr(L"/tmp"), Bool(false), Bstr(L"steps"), Bool(true),
                    ByRef(&drawings)}),
              dnbs_code::kNoSheetFormat);
    EXPECT_EQ(V_VT(&drawings), VT_EMPTY);
    EXPECT_EQ(Call(tool_, 2, {Dispatch(body), ByRef(&bends)}), dnbs_code::kNoRun);
    EXPECT_EQ(Call(tool_, 4, {Dispatch(body), Bstr(L"steps")}), dnbs_code::kNoRun);
}

TEST_F(BendOrderAutomationTest, TheObjectLivesWhileAScriptHoldsItAndAReleaseWithoutInitKeepsTheApplication) {
    IDispatch* object = nullptr;
    ASSERT_EQ(dnBendSeqGetToolObject(host_.Get(), &object), S_OK);
    kv::ComPtr<IDispatch> second;
    second.Attach(object);
    EXPECT_EQ(second.Get(), tool_.Get()) << "one object for every request";
    dual_ = nullptr;
    tool_ = nullptr;
    EXPECT_EQ(dnBendSeqHasAutomationObject(), 1) << "a script still holds it";
    second = nullptr;
    EXPECT_EQ(dnBendSeqHasAutomationObject(), 0);
    EXPECT_EQ(dnbsdGetInterface(), nullptr) << "the last release frees it";
    EXPECT_NE(g_pBendSeqApp, nullptr);
}

TEST_F(BendOrderAutomationTest, TheCommandMakesTheApplicationAgainAfterAScriptEndedIt) {
    g_pBendSeqApp->OnAppDestroyNotify();
    ASSERT_EQ(g_pBendSeqApp, nullptr);
    kv::ComPtr<IModelDoc2> part = Open(kv::host::BracketExample(), "bracket.kvlprt");
    ASSERT_TRUE(part);
    // The bracket is a part: the command is offered again, on a new application.
    EXPECT_EQ(dnBendSeqOnUpdateBendSequence(), 1);
    ASSERT_NE(g_pBendSeqApp, nullptr);
    EXPECT_TRUE(g_pBendSeqApp->IsInitialised());
}

TEST_F(BendOrderAutomationTest, AnAssemblyRunCollectsNothingAndSaysSo) {
    kv::ComPtr<IModelDoc2> assembly =
        Open(kv::host::BracketAssemblyExample(folder_.wstring()), "bracket-assembly.kvlasm");
    ASSERT_TRUE(assembly);
    // The tool never wraps an assembly itself; a run document made on one refuses after collecting.
    kv::ui::ScopedScript script;
    script.msgbox().text(L"The part has no visible sheet-metal body.").answer(IDOK);
    const auto run = std::make_unique<dnBendSeqKvDoc>(assembly.Get());
    run->AttachToApp(g_pBendSeqApp);
    EXPECT_EQ(run->Start(0), dnbs_code::kNotSavedOrNoSheetMetal);
    EXPECT_TRUE(script.AllUsed());
}

using BendOrderDriverTest = BendOrderHostTest;

TEST_F(BendOrderDriverTest, TheCounterMovesPastStepNamesThePartHasInAnyLetterCase) {
    kv::ComPtr<IModelDoc2> part = Open(kv::host::BracketExample(), "bracket.kvlprt");
    ASSERT_TRUE(part);
    part->AddRef();
    auto* run = dynamic_cast<dnBendSeqKvDoc*>(g_pBendSeqApp->SetCurrentDoc(part.Get()));
    ASSERT_NE(run, nullptr);
    dnBendSeqBodyInfo body;
    body.bodyName = L"Body1";
    for (const wchar_t* name : {L"Bend1", L"Bend3"}) {
        CDNBendFeature bend;
        bend.name = name;
        body.bends.push_back(bend);
    }
    dnBendSeqPartInfo record;
    record.bodies = {body};
    run->WorkingParts() = {record};
    EXPECT_EQ(run->BuildStepNames(), std::vector<CString>({CString(), L"1_Step_Bend1_0", L"2_Step_Bend3_0"}));

    // A configuration carries the second step's name of counter 1 in other letters.
    kv::ComPtr<IConfiguration> taken;
    part->AddConfiguration(Text(L"2_STEP_bend3_1"), Text(L""), Text(L""), 0, taken.GetAddressOf());
    ASSERT_TRUE(taken);
    run->ChooseUniqueCounter();
    EXPECT_EQ(run->GetCounter(), 2u);
    EXPECT_EQ(run->BuildStepNames()[2], CString(L"2_Step_Bend3_2"));
}

} // namespace

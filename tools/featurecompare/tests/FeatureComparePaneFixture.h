// A comparison of the two shipped brackets made silently, as Compare Documents makes it, with its
// hidden result pane under a window of the test's own; and a walk over a part's host features.
#pragma once

#include "tools/featurecompare/tests/FeatureCompareFixture.h"

#include "comparebase/dnfdfSettings.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IFeature.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/window/CWnd.h"
#include "tools/featurecompare/CFDFOpenPartFilesDlg.h"
#include "tools/featurecompare/dnVoziRadoResultDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"

namespace featurecompare_test {

/// Calls `visit(feature, name)` for every host feature of `doc`, in the feature tree's order.
template <typename Visit> void ForEachFeature(IModelDoc2* doc, Visit visit) {
    kv::ComPtr<IFeature> feature;
    doc->FirstFeature(feature.GetAddressOf());
    while (feature) {
        BSTR name = nullptr;
        feature->get_Name(&name);
        visit(feature.Get(), std::wstring(name ? name : L""));
        SysFreeString(name);
        kv::ComPtr<IFeature> next;
        feature->GetNextFeature(next.GetAddressOf());
        feature = std::move(next);
    }
}

class FeatureCompareWithPane : public FeatureCompareTest {
protected:
    void SetUp() override {
        FeatureCompareTest::SetUp();
        parent_.CreateEx(0, nullptr, L"Compare Documents", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 600, 800,
                         nullptr, nullptr);
        repository_ = folder_ / "reports";
        fs::create_directories(repository_);
    }
    void TearDown() override {
        FeatureCompareTest::TearDown();
        if (parent_.GetSafeHwnd())
            parent_.DestroyWindow();
    }

    /// The brackets compared silently (reports go below `repository_`), part 2's Edge Fillet
    /// first renamed to `renamedFillet` unless it is empty; the hidden pane, or null.
    dnVoziRadoResultDlg* CompareBrackets(const std::wstring& renamedFillet = std::wstring()) {
        if (!fs::exists(ExamplesFolder() / "bracket-v2.kvlprt")) {
            ADD_FAILURE() << "the build writes the examples: " << ExamplesFolder();
            return nullptr;
        }
        if (!Start())
            return nullptr;
        g_pFDFApp->SetParentWnd(&parent_);
        dnfdfKvCommonSettings* common = g_pFDFApp->GetCommonSettingsKey();
        common->SetStringValue(L"ReportRepositoryPath", CString((repository_.wstring() + L"/").c_str()));
        common->SaveValues();
        doc1_ = OpenFile(ExamplesFolder() / "bracket.kvlprt", L"Default");
        doc2_ = OpenFile(ExamplesFolder() / "bracket-v2.kvlprt", L"Default");
        if (!doc1_ || !doc2_)
            return nullptr;
        if (!renamedFillet.empty())
            ForEachFeature(doc2_.Get(), [&](IFeature* feature, const std::wstring& name) {
                if (name != L"Edge Fillet")
                    return;
                BSTR text = SysAllocString(renamedFillet.c_str());
                feature->put_Name(text);
                SysFreeString(text);
            });
        CFDFOpenPartFilesDlg dialog(nullptr, L"bracket.kvlprt", L"bracket-v2.kvlprt", L"", L"", L"Default",
                                    L"Default");
        int status = 0;
        EXPECT_EQ(dialog.RunSilent(status), dnErrNone);
        EXPECT_EQ(status, dnfdfStatusDifferent);
        dnfdfDiffSet* set = g_pFDFApp->GetCurrentDiffSet();
        return set ? set->GetResultDlg() : nullptr;
    }

    CWnd parent_;
    fs::path repository_;
    kv::ComPtr<IModelDoc2> doc1_;
    kv::ComPtr<IModelDoc2> doc2_;
};

} // namespace featurecompare_test

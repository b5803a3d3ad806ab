// Compare Features as Compare Documents drives it (comparebase/dnCompareFeaturesTool.h),
// registered when the module that carries it is loaded.
#include "comparebase/dnCompareFeaturesTool.h"
#include "frameworkbase/dnSplitPath.h"
#include "tools/featurecompare/CFDFOpenPartFilesDlg.h"
#include "tools/featurecompare/dnTreeNode.h"
#include "tools/featurecompare/dnVoziRadoResultDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"
#include "tools/featurecompare/dnfdfDoc.h"
#include "tools/featurecompare/dnfdfKvAPI.h"

namespace {

// Ties a dnfdfResultColours to the lifetime of the look that ShowResultColours hands out, so the
// caller must hold the look for as long as the colours object is needed.
class ResultColoursLook final : public dnCompareLook {
public:
    explicit ResultColoursLook(const dnfdfDiffSet& set) : m_colours(set) {}

private:
    dnfdfResultColours m_colours;
};

// A document without a path falls back on its title; both go through the same split.
CString FileTitle(dnfdfDoc* doc) {
    return dnSplitPath(doc->GetPathName().IsEmpty() ? doc->GetTitle() : doc->GetPathName()).GetFileTitle();
}

class FeatureCompareDocsTool final : public dnCompareFeaturesTool {
public:
    CKvApp* App() const override { return g_pFDFApp; }
    // Sets the global before Init runs, so code reached from Init can already find the application
    // through g_pFDFApp. Expects that no application exists yet, since the pointer is overwritten
    // untested.
    bool MakeApp(IKelvane* host) override {
        g_pFDFApp = new dnfdfApp();
        host->AddRef();
        return g_pFDFApp->Init(host);
    }
    void SetParentWnd(CWnd* parent) override {
        if (g_pFDFApp)
            g_pFDFApp->SetParentWnd(parent);
    }
    dnkvAdminInterface* Admin() const override {
        return g_pFDFApp ? g_pFDFApp->GetAdminInterface() : nullptr;
    }
    long ToolId() const override { return kFdfToolId; }
    // The global is cleared after OnAppDestroyNotify, not before, because a comparison destroyed
    // during shutdown still reaches the host and the admin interface through it. A second call
    // finds null and returns.
    void EndApp() override {
        if (!g_pFDFApp)
            return;
        g_pFDFApp->OnAppDestroyNotify();
        g_pFDFApp = nullptr;
    }

    CPropertySheet* OptionsSheet(CWnd* parent) override {
        return CFDFOpenPartFilesDlg::GetOptionsSheet(parent);
    }

    int RunSilent(const CString& name1, const CString& name2, const CString& path1, const CString& path2,
                  const CString& config1, const CString& config2, int& status) override {
        // The dialog object serves here as a runner without a parent window. Two results come
        // back: the return value and status, which is passed by reference.
        CFDFOpenPartFilesDlg runner(nullptr, name1, name2, path1, path2, config1, config2);
        return runner.RunSilent(status);
    }
    CDialog* ResultPane() const override {
        dnfdfDiffSet* set = g_pFDFApp ? g_pFDFApp->GetCurrentDiffSet() : nullptr;
        return set ? set->GetResultDlg() : nullptr;
    }
    // False means that the pane is null or not a dnVoziRadoResultDlg. True says that OutputReport
    // was called and tells nothing of how the report turned out.
    bool WritePaneReport(CDialog* pane, const CString& name, const CString& path, int attach,
                         int open) override {
        auto* results = dynamic_cast<dnVoziRadoResultDlg*>(pane);
        if (!results)
            return false;
        results->OutputReport(true, name, path, attach, open);
        return true;
    }

    void PerformDiff(IModelDoc* first, IModelDoc* second, dnfdfDiffSet*& set, bool viewSync,
                     bool minimiseOthers, dnError_e& error) override {
        dnfdfKvAPI::PerformDiff(first, second, set, viewSync, minimiseOthers, error);
    }
    void Clean(dnfdfDiffSet*& set, dnError_e& error) override { dnfdfKvAPI::Clean(set, error); }
    bool SetDoViewSynch(bool synch) override { return dnfdfKvAPI::SetDiffSetDoViewSynch(synch); }
    void SetProgressVisible(bool visible) override { dnfdfKvAPI::SetPrgBarVisibility(visible); }
    CSettingsKey* CommonSettingsKey() override { return dnfdfKvAPI::GetfdfCommonSettingsKey(); }
    int UniqueCount() const override {
        return dnfdfKvAPI::GetDoc1NumUniqueFeats() + dnfdfKvAPI::GetDoc2NumUniqueFeats();
    }
    // Adds records, not pairs: 3 modified features in part 1 and 3 in part 2 give 6.
    int ModifiedCount() const override {
        return dnfdfKvAPI::GetDoc1NumModifiedFeats() + dnfdfKvAPI::GetDoc2NumModifiedFeats();
    }

    CString UniqueHtml(dnfdfDiffSet& set) override { return set.OutputHTMLUniqueDiffResults(); }
    CString ModifiedHtml(dnfdfDiffSet& set) override { return set.OutputHTMLModifiedDiffResults(); }
    std::unique_ptr<dnCompareLook> ShowResultColours(const dnfdfDiffSet& set) override {
        return std::make_unique<ResultColoursLook>(set);
    }

    // Element 0 is filled from part 1 and element 1 from part 2. Both documents must exist: on
    // false, which a null set also gives, neither element has been touched.
    bool FeatureSides(const dnfdfDiffSet* set, dnFeatureSide (&sides)[2]) override {
        dnfdfDoc* docs[2] = {set ? set->GetDocument1() : nullptr, set ? set->GetDocument2() : nullptr};
        if (!docs[0] || !docs[1])
            return false;
        for (int side = 0; side < 2; ++side) {
            sides[side].fileTitle = FileTitle(docs[side]);
            sides[side].unique = docs[side]->GetUniqueFeatures();
            sides[side].modified = docs[side]->GetModifiedFeatures();
            sides[side].notCompared = docs[side]->GetNotComparedFeatures();
        }
        return true;
    }
    std::unique_ptr<dnBaseNode> MakeFeatureNode(dnFeatureNodeKind kind, modFeature* feature) override {
        switch (kind) {
        case dnFeatureNodeKind::Modified:
            return std::make_unique<dnModifiedFeatNode>(feature, nullptr);
        case dnFeatureNodeKind::NotCompared:
            return std::make_unique<dnUnCmpFeatNode>(feature, nullptr);
        // Leaves the switch for the plain node below, which also serves a kind value outside the
        // listed ones.
        case dnFeatureNodeKind::Feature:
            break;
        }
        return std::make_unique<dnTreeNode>(feature, nullptr);
    }
    modFeature* NodeFeature(const dnBaseNode* node) const override {
        const auto* feature = dynamic_cast<const dnTreeNode*>(node);
        return feature ? feature->m_pFeature : nullptr;
    }
};

// Must stay above the registration object: objects of one source file are constructed in the order
// of their definitions, and the registry keeps a plain pointer to this one.
FeatureCompareDocsTool g_compareDocsTool;

struct CompareDocsToolRegistration {
    CompareDocsToolRegistration() { dnRegisteredCompareTool<dnCompareFeaturesTool>() = &g_compareDocsTool; }
} g_compareDocsToolRegistration;

} // namespace

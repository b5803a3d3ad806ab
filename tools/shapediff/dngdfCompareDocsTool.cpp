// Compare Geometry as Compare Documents drives it (comparebase/dnCompareGeometryTool.h),
// registered when the module that carries it is loaded.
#include "comparebase/dnCompareGeometryTool.h"
#include "host/api/IModelDoc.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CGDFDialogOpenPartFiles.h"
#include "tools/shapediff/CResultDlg.h"
#include "tools/shapediff/dngdfKvAPI.h"
#include "tools/shapediff/dngdfUnitText.h"
#include "tools/shapediff/gdfFaceColor.h"
#include "tools/shapediff/gdfTolerancePage.h"

namespace {

// Ties the legend's face colours to one object's lifetime: the member is built from the set here
// and destroyed with the look, so whoever holds the pointer from ShowFaceColours decides how long
// it exists.
class FaceColoursLook final : public dnCompareLook {
public:
    explicit FaceColoursLook(CDiffSet* set) : m_colours(set) {}

private:
    LegendFaceColours m_colours;
};

// Adapter without data members of its own. What lasts between calls sits in m_pTheApp and in the
// comparison that dngdfKvAPI finds through it, so the order of calls matters: MakeApp first, then
// CreateDiffSet, the comparisons and the queries, and EndApp last.
class GeometryCompareDocsTool final : public dnCompareGeometryTool {
public:
    CKvApp* App() const override { return m_pTheApp; }
    // Make is handed a counted reference, as in dngdfGetToolObject2, where QueryInterface supplies
    // it; the AddRef leaves the caller's own reference with the caller. The host must not be null,
    // since it is used here before Make sees it.
    bool MakeApp(IKelvane* host) override {
        host->AddRef();
        return CAddInApp::Make(host);
    }
    void SetParentWnd(CWnd* parent) override {
        if (m_pTheApp)
            m_pTheApp->SetParentWnd(parent);
    }
    dnkvAdminInterface* Admin() const override { return m_pTheApp ? m_pTheApp->GetDNAdmin() : nullptr; }
    long ToolId() const override { return kGdfToolId; }
    // Once the pointer is cleared, a second call does nothing and the null checks in the other
    // methods answer as if the tool had not been started.
    void EndApp() override {
        if (!m_pTheApp)
            return;
        m_pTheApp->OnAppExitNotify();
        m_pTheApp = nullptr;
    }

    CPropertySheet* OptionsSheet(CWnd* parent) override {
        return CGDFDialogOpenPartFiles::GetOptionsSheet(parent);
    }
    std::unique_ptr<CPropertyPage> MakeTolerancePage() override {
        return std::make_unique<gdfTolerancePage>();
    }

    int RunSilent(const dnGeometryRunChoice& choice) override {
        CGDFDialogOpenPartFiles runner(nullptr, choice.first, choice.second, choice.title1, choice.title2,
                                       choice.path1, choice.path2, choice.config1, choice.config2,
                                       choice.useCoordSys, choice.coordSys1, choice.coordSys2,
                                       choice.openOptions1, choice.openOptions2, choice.sameFile);
        return runner.RunSilent();
    }
    CWnd* ResultPane() const override { return m_pTheApp ? m_pTheApp->GetResultDialog() : nullptr; }
    // The pane arrives as a plain CDialog and the cast decides. False means it was null or another
    // kind of dialog and nothing was written; true says that WriteReport was called, not how it
    // ended.
    bool WritePaneReport(CDialog* pane, const CString& name, const CString& path, int attach,
                         int open) override {
        auto* results = dynamic_cast<CResultDlg*>(pane);
        if (!results)
            return false;
        results->WriteReport(true, name, path, attach, open);
        return true;
    }

    void CreateDiffSet(CDiffSet*& set, IModelDoc* first, IModelDoc* second) override {
        dngdfKvAPI::CreateDiffSet(set, first, second);
    }
    void CompareFaces(IModelDoc* first, IModelDoc* second, CDiffSet*& set, DiffStatus& status,
                      dnError_e& error) override {
        dngdfKvAPI::PerformFaceDiff(first, second, set, status, error);
    }
    void CompareVolumes(IModelDoc* first, IModelDoc* second, CDiffSet*& set, DiffStatus& status,
                        dnError_e& error) override {
        dngdfKvAPI::PerformVolDiff(first, second, set, status, error);
    }
    void Clean(dnError_e& error) override { dngdfKvAPI::Clean(error); }
    bool SetDoViewSynch(bool synch) override { return dngdfKvAPI::SetDiffSetDoViewSynch(synch); }
    bool IsRunning() const override { return dngdfKvAPI::IsGeomDiffRunning(); }
    DiffStatus FaceStatus() const override { return dngdfKvAPI::GetFaceDiffStatus(); }
    DiffStatus VolumeStatus() const override { return dngdfKvAPI::GetVolumeDiffStatus(); }
    // Counts the bodies in which the two models differ and leaves the common ones out: 2 bodies
    // found only in A, 1 only in B and 5 common give 3.
    int ResultBodyCount() const override {
        return dngdfKvAPI::GetNumAmBBodies() + dngdfKvAPI::GetNumBmABodies();
    }
    void HighlightVolumeBodies(bool show) override { dngdfKvAPI::HighlightVolumeDiffBodies(show); }
    dnError_e SaveVolumes(bool save, const CString& path) override {
        return dngdfKvAPI::SilentSaveVolDiff(save, path);
    }
    dnError_e CorrectVolumeFileName(CString& path) override {
        return dngdfKvAPI::CorrectVolDiffFileName(path);
    }
    void SetProgressVisible(bool visible) override { dngdfKvAPI::SetPrgBarVisibility(visible); }

    CString ModelCheckHtml(const CString& title1, const CString& title2) override {
        return dngdfKvAPI::ModelCheckHTMLReport(title1, title2, true);
    }
    CString FaceSummaryHtml() override { return dngdfKvAPI::FaceDiffSummaryHTMLReport(true); }
    // Fills the results in a fixed order: A minus B, B minus A, intersection. On false they are
    // left untouched. PerformVolDiff can turn kDiffCompared into identical or disjoint, and both
    // of those give false here too.
    bool VolumeResults(CDiffSet& set, dnGeometryVolumeResult (&results)[3]) override {
        if (set.m_VolumeStatus != kDiffCompared || !set.m_pDocB)
            return false;
        // The B-minus-A bodies hang on document B's wrapper while the other two lists belong to
        // the set, which is why m_pDocB is checked first.
        mil_list* bodies[] = {&set.m_AMinusBBodies, &set.m_pDocB->GetBMinusABodies(), &set.m_IntersectBodies};
        dngdfUnitText units;
        for (int i = 0; i < 3; ++i) {
            results[i].bodies = bodies[i]->GetCount();
            // The set still shows, saves and releases its bodies: the sum takes a counted copy.
            mil_com_list taken;
            taken.AddAll(*bodies[i]);
            // A volume is a length cubed, hence the exponent 3.
            results[i].volume = units.Power(GetBodiesVolume(taken), 3);
        }
        return true;
    }
    std::unique_ptr<dnCompareLook> ShowFaceColours(CDiffSet* set) override {
        return std::make_unique<FaceColoursLook>(set);
    }
};

// Must stay defined ahead of the registration object: objects at namespace scope in one file are
// constructed in order of definition, so the published pointer refers to a tool that already
// exists.
GeometryCompareDocsTool g_compareDocsTool;

struct CompareDocsToolRegistration {
    // Runs while the module's static objects are set up. The slot receives the address of a static
    // object, so its users must not delete it.
    CompareDocsToolRegistration() { dnRegisteredCompareTool<dnCompareGeometryTool>() = &g_compareDocsTool; }
} g_compareDocsToolRegistration;

} // namespace

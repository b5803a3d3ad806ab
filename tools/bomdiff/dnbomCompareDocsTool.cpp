// Compare BOMs as Compare Documents drives it (comparebase/dnCompareBomsTool.h), registered when
// the module that carries it is loaded.
#include "comparebase/dnCompareBomsTool.h"
#include "framework/docs/CKvModelDoc.h"
#include "platform/mfc/window/CComboBox.h"
#include "tools/bomdiff/CBOMResultDlg.h"
#include "tools/bomdiff/CSelectionsDlg.h"
#include "tools/bomdiff/CdnCompBOMsApp.h"
#include "tools/bomdiff/dnbomReport.h"

namespace {

// The refusal the methods below return is the code the base class promises its callers; the build
// stops here if the two values ever part.
static_assert(dnCompareBomsTool::kNotStarted == dnErrNotInitialised);

class BomCompareDocsTool final : public dnCompareBomsTool {
public:
    CKvApp* App() const override { return g_pBOMApp; }
    bool MakeApp(IKelvane* host) override {
        // The global is set before Init and stays set when Init answers false, so after a failed
        // start App still answers the object until EndApp runs. Its old value is overwritten
        // unread: end one application before making the next.
        g_pBOMApp = new CdnCompBOMsApp(nullptr);
        host->AddRef();
        return g_pBOMApp->Init(host);
    }
    void SetParentWnd(CWnd* parent) override {
        if (g_pBOMApp)
            g_pBOMApp->SetParentWnd(parent);
    }
    dnkvAdminInterface* Admin() const override {
        return g_pBOMApp ? g_pBOMApp->GetAdminInterface() : nullptr;
    }
    long ToolId() const override { return dnbom::kToolId; }
    void EndApp() override {
        if (!g_pBOMApp)
            return;
        g_pBOMApp->OnAppDestroyNotify();
        g_pBOMApp = nullptr;
    }

    // The dialog is owned here and the application gets a plain pointer to it. A second call while
    // one is held changes nothing.
    void AttachSelections() override {
        if (!g_pBOMApp || m_selections)
            return;
        m_selections = std::make_unique<CSelectionsDlg>(nullptr);
        g_pBOMApp->SetSelectionsDlg(m_selections.get());
    }
    void DetachSelections() override {
        // Another dialog may be registered by now, so only this tool's own is taken out. The
        // pointer is cleared before the reset below, or the application would keep the address of
        // a destroyed dialog.
        if (g_pBOMApp && g_pBOMApp->GetSelectionsDlg() == m_selections.get())
            g_pBOMApp->SetSelectionsDlg(nullptr);
        m_selections.reset();
    }
    int ChooseDocument(bool reference, CKvModelDoc* doc, CComboBox* boms, CComboBox* criteria,
                       bool chosen) override {
        CSelectionsDlg* selections = Selections();
        if (!selections)
            return dnErrNotInitialised;
        // The combo's text is read after SelChangeDoc has had the combo, so ChooseBom gets the
        // name as it then stands. The answer is the status of the document step; that of ChooseBom
        // is dropped.
        const int status = selections->SelChangeDoc(boms, reference, chosen, Wrapper(doc));
        CString name;
        if (boms)
            boms->GetWindowText(name);
        ChooseBom(reference, doc, name, criteria, chosen);
        return status;
    }
    int ChooseBom(bool reference, CKvModelDoc* doc, const CString& name, CComboBox* criteria,
                  bool chosen) override {
        CSelectionsDlg* selections = Selections();
        return selections ? selections->SelChangeBOM(name, reference, criteria, chosen, Wrapper(doc))
                          : dnErrNotInitialised;
    }
    bool Run(const CString& criterion) override {
        CSelectionsDlg* selections = Selections();
        return selections && selections->RunSilent(criterion) == dnErrNone;
    }
    CDialog* ResultPane() const override { return g_pBOMApp ? g_pBOMApp->GetResultDlg() : nullptr; }
    void WriteReport(const CString& name, const CString& path, int attach, int open) override {
        dnbomWriteReport(name, path, attach, open);
    }

private:
    /// The selection dialog Compare Documents gave the application for its runs.
    std::unique_ptr<CSelectionsDlg> m_selections;

    static CSelectionsDlg* Selections() { return g_pBOMApp ? g_pBOMApp->GetSelectionsDlg() : nullptr; }
    /// The tool's own wrapper of the host document `doc` wraps.
    static CKvModelDoc* Wrapper(CKvModelDoc* doc) {
        return doc && g_pBOMApp ? g_pBOMApp->FindDoc(doc->GetModelDoc()) : nullptr;
    }
};

BomCompareDocsTool g_compareDocsTool;

// The constructor fills the registry slot while the module is loading. g_compareDocsTool is
// defined above it and so is constructed first.
struct CompareDocsToolRegistration {
    CompareDocsToolRegistration() { dnRegisteredCompareTool<dnCompareBomsTool>() = &g_compareDocsTool; }
} g_compareDocsToolRegistration;

} // namespace

/*
 * Links a comparison to its result dialog: the dialog is built over the set, and the set's
 * m_pResultWnd leads back to it. RunComparison comes first and its set goes to ShowResultDialog. A
 * run with a part selection gets the page template on the control window and is placed and shown
 * here; one without gets the window template on the parent window and is left as
 * CreateResultWindow made it.
 */
#include "tools/shapediff/dngdfResultWindow.h"

#include <memory>

#include "framework/app/dnResLoader.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CGDFDialogOpenPartFiles.h"
#include "tools/shapediff/CResultDlg.h"
#include "tools/shapediff/CShapeDiffCtlCtrl.h"

namespace {

/// A new result dialog of `set` on `parent`, its window made; null when it cannot be made.
CResultDlg* MakeResultDialog(CDiffSet* set, CWnd* parent, UINT templateId) {
    auto owned = std::make_unique<CResultDlg>(set, parent, templateId);
    CResultDlg* dialog = owned.get();
    // Linked before the window is made, so code running during creation can already reach the
    // dialog through the set; on failure the link is cleared before the unique_ptr deletes the
    // dialog.
    set->m_pResultWnd = dialog;
    if (!dialog->CreateResultWindow()) {
        set->m_pResultWnd = nullptr;
        return nullptr;
    }
    owned.release(); // its window deletes it when it closes
    return dialog;
}

} // namespace

void dngdfShowVolumeStatusTooltip(CDiffSet* set) {
    // The cast also turns a window of another class into no action.
    if (auto* dialog = set ? dynamic_cast<CResultDlg*>(set->m_pResultWnd) : nullptr)
        dialog->ShowStatusTooltip();
}

namespace gdf {

CDiffSet* RunComparison(CAddInDoc* reference, CAddInDoc* modified, const mil_transform* alignment,
                        bool silent) {
    return CDiffSet::RunGeometryComparison(reference, modified, alignment, silent);
}

void ShowResultDialog(CDiffSet* set, CGDFDialogOpenPartFiles* selection) {
    if (!set || !m_pTheApp)
        return;
    CWnd* parent = selection ? m_pTheApp->GetCtrlWnd() : m_pTheApp->GetParentWnd();
    CResultDlg* dialog =
        MakeResultDialog(set, parent, selection ? CResultDlg::kPageTemplate : CResultDlg::kWindowTemplate);
    if (!dialog || !selection)
        return;
    dialog->m_pPartSelection = selection;
    if (auto* control = dynamic_cast<CShapeDiffCtlCtrl*>(m_pTheApp->GetCtrlWnd()))
        control->ShowResults();
    dialog->Place();
    dialog->Invalidate();
    dialog->ShowWindow(SW_SHOW);
    if (CWnd* owner = dialog->GetParent())
        owner->Invalidate();
}

} // namespace gdf

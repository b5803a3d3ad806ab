/*
 * Runs the tool's menu commands on the application's current diff set and computes the enable
 * state of the menu entries. Commands and update functions keep no state of their own: they fetch
 * the current set anew on each call and treat a null application or set as nothing to do or as
 * disabled. Entries that depend on the active document compare its wrapper with the set's two
 * compared documents and its result document. Opening files requires that no diff set exists yet,
 * so a running comparison has to be closed first.
 */
#include "tools/shapediff/dngdfMenuHandlers.h"

#include <memory>

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvGraphicsView.h"
#include "host/api/IModelDoc.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CGDFDialogOpenPartFiles.h"
#include "tools/shapediff/CPropertySheetOptions.h"
#include "tools/shapediff/CResultDlg.h"
#include "tools/shapediff/dngdfResultWindow.h"

namespace {

constexpr UINT kComparisonOpenText = 241;

CDiffSet* MenuDiffSet() {
    return m_pTheApp ? m_pTheApp->GetCurrentDiffSet() : nullptr;
}

// Compares pointers only and never dereferences `set`. Without an application the loop does not
// start and the answer is false.
bool IsListed(CDiffSet* set) {
    for (int i = 0; m_pTheApp && i < m_pTheApp->GetDiffSetCount(); ++i)
        if (m_pTheApp->GetDiffSet(i) == set)
            return true;
    return false;
}

/// The wrapper of the host's active document, or null when it has none.
CAddInDoc* ActiveWrapper() {
    if (!m_pTheApp || !m_pTheApp->GetKVptr())
        return nullptr;
    kv::ComPtr<IModelDoc2> active;
    m_pTheApp->GetKVptr()->GetActiveDocument(active.GetAddressOf());
    if (!active)
        return nullptr;
    return m_pTheApp->FindDoc(active.Get());
}

} // namespace

// Does nothing when the set already has a window or any result dialog is open, so one more is
// never added to an existing one.
void dngdfShowResultWindow(CDiffSet* set) {
    if (!m_pTheApp || !set || set->m_pResultWnd || m_pTheApp->ResultDialogCount() > 0)
        return;
    CWnd* parent = m_pTheApp->GetCtrlWnd();
    if (!parent)
        return;
    const dnResLoader resources;
    auto dialog = std::make_unique<CResultDlg>(set, parent);
    // Set before Open so that code running while the window opens already finds it in the set. A
    // failed Open must clear it again, because the unique_ptr deletes the dialog on return and the
    // set would keep a dangling pointer.
    set->m_pResultWnd = dialog.get();
    if (!dialog->Open(parent)) {
        set->m_pResultWnd = nullptr;
        return;
    }
    dialog.release(); // its window deletes it when it closes
}

void OnOpenFiles() {
    if (!m_pTheApp)
        return;
    dnkvAdminInterface* admin = m_pTheApp->GetDNAdmin();
    if (admin)
        admin->SkipPlayBack(kGdfToolId, m_pTheApp->GetKVptr());
    const dnResLoader resources;
    if (m_pTheApp->GetDiffSetCount() > 0) {
        AfxMessageBox(LoadResString(kComparisonOpenText).GetString(), MB_OK, 0);
        return;
    }
    m_pTheApp->DeleteAllDiffSets();
    if (admin)
        admin->SetToolRunning(kGdfToolId);
    CGDFDialogOpenPartFiles dialog(m_pTheApp->GetCtrlWnd());
    m_pTheApp->GetUnUsedPartDocs(dialog.m_availableDocs);
    // Cancelling takes back the playback skip and the running mark set above, then removes the
    // temporary copies.
    if (dialog.DoModal() == IDCANCEL) {
        if (admin) {
            admin->UnSkipPlayBack(kGdfToolId, m_pTheApp->GetKVptr());
            admin->ReSetToolRunning(kGdfToolId);
        }
        m_pTheApp->DeleteTempCopiedFiles();
        return;
    }
    if (MenuDiffSet()) {
        // The dialog's diagnostic step applies the switch files of the loader's folder.
        dialog.OnButtonAction(1);
        // The current set is fetched again, since the action just run may have changed it.
        if (CDiffSet* set = MenuDiffSet(); set && set->m_pDocA && set->m_pDocA->GetModelDoc2())
            set->m_pDocA->GetModelDoc2()->ModuleCall120();
    }
}

void OnShowResults() {
    dngdfShowResultWindow(MenuDiffSet());
}

void OnAutoSync() {
    CDiffSet* set = MenuDiffSet();
    if (!set)
        return;
    set->m_bAutoSync = set->m_bAutoSync ? 0 : 1;
    // Views are aligned at once only when the switch goes on, and only if the active document
    // belongs to this comparison; its view is the one passed on.
    if (!set->m_bAutoSync)
        return;
    CAddInDoc* doc = ActiveWrapper();
    if (!doc || (doc != set->m_pDocA && doc != set->m_pDocB && doc != set->m_pResultDoc))
        return;
    if (CKvGraphicsView* view = doc->FindChildByHostObject())
        set->SyncViews(view->GetModelView());
}

void OnOptions() {
    if (!m_pTheApp)
        return;
    const dnResLoader resources;
    CPropertySheetOptions sheet(m_pTheApp->GetCtrlWnd(), false);
    sheet.DoModal();
}

void OnCloseFiles() {
    CDiffSet* set = MenuDiffSet();
    if (!set || !IsListed(set))
        return;
    m_pTheApp->DeleteDiffSet(set);
}

void OnHtmlReport() {}

void OnLaunchTest() {}

int OnShowFacesUpdate() {
    CDiffSet* set = MenuDiffSet();
    CAddInDoc* doc = set ? ActiveWrapper() : nullptr;
    // A null set leaves `doc` null, so the first test also guards the uses of `set`.
    if (!doc || (doc != set->m_pDocA && doc != set->m_pDocB))
        return kMenuDisabled;
    return doc->ShowFacesFlag() ? kMenuChecked : kMenuEnabled;
}

int OnShowSubtractUpdate() {
    CDiffSet* set = MenuDiffSet();
    CAddInDoc* doc = set ? ActiveWrapper() : nullptr;
    if (!doc)
        return kMenuDisabled;
    // Compared documents carry their own volume flag, while the result document's state is kept in
    // the set.
    if (doc == set->m_pDocA || doc == set->m_pDocB)
        return doc->ShowVolumesFlag() ? kMenuChecked : kMenuEnabled;
    if (doc == set->m_pResultDoc)
        return set->m_bShowSubtract ? kMenuChecked : kMenuEnabled;
    return kMenuDisabled;
}

int OnShowIntersectUpdate() {
    CDiffSet* set = MenuDiffSet();
    CAddInDoc* doc = set ? ActiveWrapper() : nullptr;
    if (!doc || doc != set->m_pResultDoc)
        return kMenuDisabled;
    return set->m_bShowIntersect ? kMenuChecked : kMenuEnabled;
}

int OnShowResultsUpdate() {
    if (!MenuDiffSet())
        return kMenuDisabled;
    // Checked reflects any open result dialog, not specifically one of the current set. A non-null
    // set implies the application exists.
    return m_pTheApp->ResultDialogCount() > 0 ? kMenuChecked : kMenuEnabled;
}

int OnAutoSyncUpdate() {
    CDiffSet* set = MenuDiffSet();
    if (!set)
        return kMenuDisabled;
    return set->m_bAutoSync ? kMenuChecked : kMenuEnabled;
}

int OnCloseFilesUpdate() {
    return MenuDiffSet() ? kMenuEnabled : kMenuDisabled;
}

int OnHtmlReportUpdate() {
    return OnCloseFilesUpdate();
}

// The running comparison's result dialog: made in the control window, fed with the property
// differences, shown and asked before its results are discarded.
#include "tools/docsdiff/dncodComparison.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "tools/docsdiff/CDialogOpenPartFiles.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodMessageIds.h"
#include "tools/docsdiff/dncodResultDlg.h"
#include "tools/docsdiff/dncodResultDlgPage.h"

// The conversion to CWnd needs the full dncodResultDlg type, which the header only
// forward-declares.
CWnd* dncodComparison::GetResultWindow() const {
    return m_pResultDlg.get();
}

void dncodComparison::CreateResultDialog() {
    // This guard tests the object and not its window, so the methods that use the window check
    // GetSafeHwnd themselves.
    if (m_pResultDlg || !g_pCODApp)
        return;
    CWnd* parent = g_pCODApp->GetCtrlWnd();
    // Declared ahead of the dialog so that the tool's resource library is current when template
    // 130 is loaded.
    dnResLoader resources;
    m_pResultDlg = std::make_unique<dncodResultDlg>(parent);
    m_pResultDlg->Create(dncod::kIddResult, parent);
}

// True means that there were records, even when no page could take them. Records are sorted by
// caption text, not id: with distinct texts, 2003 (file) goes to AddPropertySet, 2001 (general) to
// AddFirstChangedGroup and 2002 (document) to AddGroupedPropertySet.
bool dncodComparison::ShowPropertyResults() {
    if (m_PropSetDiffs.empty())
        return false;
    CreateResultDialog();
    dncodResultDlgPage* page = m_pResultDlg ? m_pResultDlg->GetPropertiesPage() : nullptr;
    if (!page)
        return true;
    const CString general = dnfrskvMsgMap ? dnfrskvMsgMap->GetText(kCaptionGeneralSet) : CString();
    const CString document = dnfrskvMsgMap ? dnfrskvMsgMap->GetText(kCaptionDocumentSet) : CString();
    for (const auto& owned : m_PropSetDiffs) {
        const modPropertySetDiff* record = owned.get();
        if (!record || !record->m_first)
            continue;
        const CString name =
            dnfrskvMsgMap ? dnfrskvMsgMap->GetText(record->m_first->GetCaptionId()) : CString();
        if (name.CompareNoCase(general) == 0)
            page->AddFirstChangedGroup(record);
        else if (name != document)
            page->AddPropertySet(record);
        else
            page->AddGroupedPropertySet(0, {2025, 2017, 2018, 2023, 2020, 2021, 2019}, record);
    }
    return true;
}

void dncodComparison::ShowResultDialog(bool show) {
    if (!m_pResultDlg || !m_pResultDlg->GetSafeHwnd())
        return;
    m_pResultDlg->ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_pResultDlg->RedrawWindow();
    m_pResultDlg->UpdateWindow();
    // The owner is shown for both values of show, so hiding the dialog leaves the window behind it
    // visible and repainted.
    CWnd* owner = m_pResultDlg->GetOwner() ? m_pResultDlg->GetOwner() : m_pResultDlg->GetParent();
    if (owner) {
        owner->ShowWindow(SW_SHOW);
        owner->RedrawWindow();
        owner->UpdateWindow();
    }
}

bool dncodComparison::ConfirmDiscardResults() {
    if (!m_pResultDlg || !m_pResultDlg->GetSafeHwnd())
        return true;
    // The question is sent synchronously, because the answer decides the return value. Zero keeps
    // the results and leaves the results button as it is.
    if (m_pResultDlg->SendMessage(WM_COMMAND, dncod::kCmdMayDiscard, 0) == 0)
        return false;
    if (g_pCODApp && g_pCODApp->GetOpenDlg())
        g_pCODApp->GetOpenDlg()->EnableResultsButton(false);
    return true;
}

void dncodComparison::DestroyResultDialog() {
    // The dialog is out of reach before its window goes: what its closing calls finds no dialog.
    std::unique_ptr<dncodResultDlg> dialog = std::move(m_pResultDlg);
    // The window is destroyed while the dialog object is still whole; the object itself is deleted
    // when the local pointer goes out of scope.
    if (dialog && dialog->GetSafeHwnd())
        dialog->DestroyWindow();
}

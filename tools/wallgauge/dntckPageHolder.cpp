/*
 * Builds the page for one session, and a triangle details dialog when the debug interface is
 * wanted, then passes calls between them. Calls meant for the page or the dialog do nothing when
 * it is absent. Runs go the other way: ValidateAndRun checks the bodies for a lock before the
 * session may analyse them, and PageClosed hands the closing to the session.
 */
#include "tools/wallgauge/dntckPageHolder.h"

#include "framework/app/dnResLoader.h"
#include "host/api/IBody.h"
#include "platform/mfc/AfxMessageBox.h"
#include "tools/wallgauge/dnPMPropPageThicknessChecker.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckDebug.h"
#include "tools/wallgauge/dntckDebugToolDlg.h"
#include "tools/wallgauge/dntckKvDoc.h"

namespace {

/// A chosen body the host will not have analysed.
constexpr UINT kMsgBodyRefused = 620;

} // namespace

dntckPageHolder::dntckPageHolder(dntckKvDoc* session) : m_session(session) {
    dnResLoader scope;
    IKelvane* host = g_pTCKApp ? g_pTCKApp->GetHostApp() : nullptr;
    m_page = std::make_unique<dnPMPropPageThicknessChecker>(
        this, host, dnLoadToolText(dnPMPropPageThicknessChecker::kTitleText),
        dnPMPropPageThicknessChecker::kPageOptions, 1);
    if (dntckIsDebugUiWanted()) {
        m_debugDialog = std::make_unique<dntckDebugToolDlg>(session);
        if (m_debugDialog->Create(dntckDebugToolDlg::IDD))
            m_debugDialog->ShowWindow(SW_MINIMIZE);
    }
}

dntckPageHolder::~dntckPageHolder() {
    // The explicit resets keep the order fixed, dialog before page, even if the members are
    // rearranged.
    m_debugDialog.reset();
    m_page.reset();
}

void dntckPageHolder::CopyParametersIn(const dntckParameters* params) {
    if (m_page && params)
        m_page->CopyParametersIn(*params);
}

void dntckPageHolder::RestoreSelection() {
    if (m_page)
        m_page->RestoreSelection();
}

void dntckPageHolder::SetIgnoreSelection(bool ignore) {
    if (m_page)
        m_page->SetSelectionGuard(ignore);
}

void dntckPageHolder::DrawTriangleDetails(dntklLibFacet* facet, dntklLibBody* body) {
    if (m_debugDialog)
        m_debugDialog->Draw(facet, body);
}

bool dntckPageHolder::ValidateAndRun(const std::vector<IBody2*>& bodies, const std::vector<IFace2*>& faces) {
    // One locked body refuses the whole run. A null entry or a failed query does not count as
    // locked.
    for (IBody2* body : bodies) {
        VARIANT_BOOL locked = 0;
        if (body && SUCCEEDED(body->IsLocked(&locked)) && locked) {
            dnResLoader scope;
            // A silent session gets no message box, only the false result.
            if (!m_session || !m_session->IsSilent())
                AfxMessageBox(dnLoadToolText(kMsgBodyRefused).GetString(), MB_OK, 0);
            return false;
        }
    }
    if (!m_session)
        return false;
    m_session->RunAnalysis(bodies, faces);
    // True means that RunAnalysis was called; its outcome is not looked at here.
    return true;
}

void dntckPageHolder::PageClosed() {
    if (m_session)
        m_session->Close(false);
}

int dntckPageHolder::SaveLegendBitmap(const CString& path) {
    return m_page ? m_page->SaveLegendBitmap(path) : 0;
}

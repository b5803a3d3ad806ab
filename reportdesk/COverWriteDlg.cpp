/*
 * Turns each answer to the overwrite question into a stored choice and closes the dialog. The four
 * buttons go through Answer and end with OK, while cancelling stores Stop and ends with Cancel, so
 * m_nChoice carries the answer in both cases.
 */
#include "reportdesk/COverWriteDlg.h"

#include "reportdesk/ReportDeskIds.h"

using namespace reportdesk;

COverWriteDlg::COverWriteDlg(CWnd* parent) : CDialog(IDD_OVERWRITE, parent) {}

void COverWriteDlg::Answer(OverwriteChoice choice) {
    m_nChoice = choice;
    CDialog::OnOK();
}

void COverWriteDlg::OnOverwrite() {
    Answer(Overwrite);
}

void COverWriteDlg::OnOverwriteAll() {
    Answer(OverwriteAll);
}

void COverWriteDlg::OnSkip() {
    Answer(Skip);
}

void COverWriteDlg::OnStopCopy() {
    Answer(Stop);
}

void COverWriteDlg::OnCancel() {
    m_nChoice = Stop;
    CDialog::OnCancel();
}

BEGIN_MESSAGE_MAP(COverWriteDlg, CDialog)
ON_COMMAND(IDC_OVERWRITE, OnOverwrite)
ON_COMMAND(IDC_OVERWRITE_ALL, OnOverwriteAll)
ON_COMMAND(IDC_SKIP, OnSkip)
ON_COMMAND(IDC_STOP_COPY, OnStopCopy)
END_MESSAGE_MAP()

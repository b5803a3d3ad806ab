// The question asked when a copied report's folder already exists at the destination.
#pragma once

#include "platform/mfc/Afx.h"
#include "platform/mfc/window/CDialog.h"

/// The answers, kept from one question to the next within one copy command.
enum OverwriteChoice {
    Overwrite = 0,
    OverwriteAll = 1,
    Skip = 2,
    Stop = 3,
    NoQuestion = 4,
};

class COverWriteDlg : public CDialog {
public:
    explicit COverWriteDlg(CWnd* parent = nullptr);

    OverwriteChoice m_nChoice = NoQuestion;

protected:
    void OnOverwrite();
    void OnOverwriteAll();
    void OnSkip();
    void OnStopCopy();
    /// Escape and the close box stop the copy.
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()

private:
    void Answer(OverwriteChoice choice);
};

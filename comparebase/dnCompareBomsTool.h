// Compare BOMs as Compare Documents drives it: a selection dialog without a window, given to the
// tool's application, chooses a BOM of each document and runs the comparison; the tool's result
// pane and report show what it found.
#pragma once

#include "comparebase/dnCompareSubTool.h"
#include "platform/mfc/Afx.h"

class CComboBox;
class CDialog;
class CKvModelDoc;

class dnCompareBomsTool : public dnCompareSubTool {
public:
    /// What the choices answer while the tool has no application or no selection dialog.
    static constexpr int kNotStarted = 12004;

    /// Gives the application a selection dialog without a window for Compare Documents' runs,
    /// once.
    virtual void AttachSelections() = 0;
    /// Takes the selection dialog back from the application and deletes it.
    virtual void DetachSelections() = 0;
    /// Takes the tool's wrapper of the host document `doc` wraps as the reference or compared
    /// document, lists its BOMs in `boms` and chooses the one shown there (ChooseBom): 0 when the
    /// document can take part, else the tool's code.
    virtual int ChooseDocument(bool reference, CKvModelDoc* doc, CComboBox* boms, CComboBox* criteria,
                               bool chosen) = 0;
    /// Chooses the BOM named `name` for the side, filling `criteria` once both sides have one;
    /// `chosen` is passed on as the selection dialog takes it.
    virtual int ChooseBom(bool reference, CKvModelDoc* doc, const CString& name, CComboBox* criteria,
                          bool chosen) = 0;
    /// Compares the chosen BOMs with the failed-rows `criterion`: true when it ran without error.
    virtual bool Run(const CString& criterion) = 0;
    /// The result pane of the last run; null without one.
    virtual CDialog* ResultPane() const = 0;
    /// Writes the tool's report under `name` beside the run's report.
    virtual void WriteReport(const CString& name, const CString& path, int attach, int open) = 0;

protected:
    ~dnCompareBomsTool() = default;
};

/// The module's registered Compare BOMs; null in a module that does not carry it.
inline dnCompareBomsTool* dnGetCompareBomsTool() {
    return dnRegisteredCompareTool<dnCompareBomsTool>();
}

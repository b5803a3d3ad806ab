// Compare Features as Compare Documents drives it: its options sheet, the run of its dialog
// without a window and the result pane it leaves, the comparison of the automation object with
// its counts, the report's feature tables and colours, and the features of the result tree.
#pragma once

#include "comparebase/dnBaseNode.h"
#include "comparebase/dnCompareSubTool.h"
#include "comparebase/dnfdfDefs.h"
#include "frameworkbase/DNFpArray.h"
#include "platform/mfc/Afx.h"

#include <memory>

class CDialog;
class CPropertySheet;
class CSettingsKey;
class dnfdfDiffSet;
class modFeature;
struct IModelDoc;

/// One compared document of a feature comparison: its file title and its features by result.
struct dnFeatureSide {
    CString fileTitle;
    DNFpArray<modFeature*> unique;
    DNFpArray<modFeature*> modified;
    DNFpArray<modFeature*> notCompared;
};

/// The feature nodes of a result tree: plain, of a modified pair, of a feature not compared.
enum class dnFeatureNodeKind { Feature, Modified, NotCompared };

class dnCompareFeaturesTool : public dnCompareSubTool {
public:
    // ---- options ----
    /// The options sheet embedded as a child window of `parent`; null when it cannot be made. The
    /// caller owns it.
    virtual CPropertySheet* OptionsSheet(CWnd* parent) = 0;

    // ---- the run of the dialog ----
    /// Runs the part selection dialog without a window on the two documents: the code of a
    /// refused choice, else 0; `status` gets a dnfdfDiffStatus.
    virtual int RunSilent(const CString& name1, const CString& name2, const CString& path1,
                          const CString& path2, const CString& config1, const CString& config2,
                          int& status) = 0;
    /// The result pane of the current comparison; null when none.
    virtual CDialog* ResultPane() const = 0;
    /// The tool's result pane `pane` writes its section of the report; false when `pane` is not
    /// one.
    virtual bool WritePaneReport(CDialog* pane, const CString& name, const CString& path, int attach,
                                 int open) = 0;

    // ---- the automation object's comparison ----
    /// Compares two open part documents; on success `set` is the new current comparison, else
    /// null.
    virtual void PerformDiff(IModelDoc* first, IModelDoc* second, dnfdfDiffSet*& set, bool viewSync,
                             bool minimiseOthers, dnError_e& error) = 0;
    /// Deletes the comparison and nulls the caller's pointer.
    virtual void Clean(dnfdfDiffSet*& set, dnError_e& error) = 0;
    virtual bool SetDoViewSynch(bool synch) = 0;
    virtual void SetProgressVisible(bool visible) = 0;
    /// The settings key the comparison tools share; null without the application.
    virtual CSettingsKey* CommonSettingsKey() = 0;
    /// The features of the current comparison found in one document only, and modified, over
    /// both documents.
    virtual int UniqueCount() const = 0;
    virtual int ModifiedCount() const = 0;

    // ---- the combined report ----
    virtual CString UniqueHtml(dnfdfDiffSet& set) = 0;
    virtual CString ModifiedHtml(dnfdfDiffSet& set) = 0;
    /// Colours the new and changed features of `set` until the answer goes.
    virtual std::unique_ptr<dnCompareLook> ShowResultColours(const dnfdfDiffSet& set) = 0;

    // ---- the result tree ----
    /// The two compared documents of `set`; false without both.
    virtual bool FeatureSides(const dnfdfDiffSet* set, dnFeatureSide (&sides)[2]) = 0;
    /// A new node of `kind` for `feature` (null for a node of a group).
    virtual std::unique_ptr<dnBaseNode> MakeFeatureNode(dnFeatureNodeKind kind, modFeature* feature) = 0;
    /// The feature of a feature node; null for another node.
    virtual modFeature* NodeFeature(const dnBaseNode* node) const = 0;

protected:
    ~dnCompareFeaturesTool() = default;
};

/// The module's registered Compare Features; null in a module that does not carry it.
inline dnCompareFeaturesTool* dnGetCompareFeaturesTool() {
    return dnRegisteredCompareTool<dnCompareFeaturesTool>();
}

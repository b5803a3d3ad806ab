// The process-wide admin object: which tools run, which tool holds the host documents' block,
// and which tool has suspended macro playback. AdminLink exports it whole; every tool module
// links it at load time, so the one instance is shared by all of them.
#pragma once

#include "platform/base/Export.h"
#include "platform/mfc/CCmdTarget.h"

struct IKelvane;
struct IModelDoc2;
template <typename T> class DNFpArray;

/// The tools as the admin object knows them (-1 asks about any tool).
enum dnToolId_e {
    dnAnyTool = -1,
    dnCompareDocuments = 0,
    dnCompareFeatures = 1,
    dnCompareGeometry = 2,
    dnGeometryAnalysis = 3,
    dnPowerSelect = 4,
    dnSimplify = 5,
    dnFeaturePaint = 6,
    dnThicknessAnalysis = 7,
    dnCompareBOMs = 8,
    dnSymmetryCheck = 9,
    dnFindReplaceAnnotations = 10,
};

/// The one admin object of the process; only Create makes it, the last external release ends it.
class KV_EXPORT_CLASS dnkvAdminInterface : public CCmdTarget {
public:
    /// Number of tool ids that carry a running flag (0 to 9).
    static constexpr int kRunningFlags = 10;
    /// Host blocking states: the active document alone, every open document.
    static constexpr long kActiveDocumentBlock = 2;
    static constexpr long kAllDocumentsBlock = 3;

    /// The instance, made with every field at its start value when there is none; no reference.
    static dnkvAdminInterface* Create();
    /// 1 while the instance exists.
    static int IsValid();
    /// 1 while the instance exists and someone besides its creation holds a reference.
    static int HasAutomationObjects();

    /// Running flag of tool `id`; -1 asks whether any tool runs; other ids are never running.
    bool GetToolRunning(long id);
    void SetToolRunning(long id);
    void ReSetToolRunning(long id);
    /// Whether any tool runs.
    bool GetBlockStatus();

    /// Takes the block for one tool on the active document (Power Select may take it over).
    void ModifyBlock(long id, IKelvane* app);
    /// Gives back a block taken with ModifyBlock, putting a taken-over holder back.
    void ModifyUnBlock(long id, IKelvane* app);
    /// Takes the block for one tool on every open document.
    void PartialModifyBlock(long id, IKelvane* app);
    /// Gives back a block taken with PartialModifyBlock.
    void PartialModifyUnBlock(long id, IKelvane* app);

    /// Starts enclosing what the host records in a block that playback skips.
    void SkipPlayBack(long id, IKelvane* app);
    /// Ends the skipped block started by the same id.
    void UnSkipPlayBack(long id, IKelvane* app);

    /// Clears the instance pointer before the object goes.
    void OnFinalRelease() override;
    ~dnkvAdminInterface() override;
    void AssertValid() const override;
    void Dump(void* dumpContext) const override;

protected:
    dnkvAdminInterface();

private:
    /// The one instance, null until Create. Exported with the class, but reached only through
    /// Create and IsValid: a program's direct read would see its own relocated copy, not the
    /// library's.
    static dnkvAdminInterface* m_pSelf;

    /// Collects the open documents whose admission flag answers 1, each with its reference.
    void GetAllOpenDocs(IKelvane* app, DNFpArray<IModelDoc2*>& docs);
    /// Hands one line to the host's macro journal.
    static void RecordLine(IKelvane* app, const char* line);

    unsigned char m_bPlayBackSkipped = 0;
    long m_nSkipToolId = -1;
    unsigned char m_bBlocked = 0;
    long m_nBlockToolId = -1;
    long m_nPrevBlockToolId = -1;
    unsigned char m_bToolRunning[kRunningFlags] = {};
};

/// The instance (made on first use, no reference added); ordinal 3 of AdminLink.
KV_EXPORT dnkvAdminInterface* GetAdmin();

// The Bend Sequence application: the library's one object, holding the settings key and their
// working copy, telling whether the current run is driven by the automation interface, and
// wrapping only parts, in the tool's run document.
#pragma once

#include "framework/app/CKvApp.h"
#include "journal/JournalManager.h"
#include "tools/bendorder/dnBendSeqSettings.h"

#include <memory>

class dnBendSeqKvDoc;
class dnBendSeqKvPartDoc;

class dnBendSeqApp : public CKvApp {
public:
    dnBendSeqApp();
    /// Clears the module-wide pointer.
    ~dnBendSeqApp() override;

    /// Attaches to the host and loads the resource library and then the settings; false (and
    /// no settings key) when the library is missing.
    bool Init(IKelvane* host) override;
    /// A run document for a part.
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"BendSequence"); }
    CString GetResourceLibraryFileName() const override;
    CString GetMissingResourceFormat() const override;
    /// Frees the resource library, writes the settings and ends the application.
    int OnAppDestroyNotify() override;
    /// The current document does not follow the host's active document.
    int OnActiveDocChangeNotify() override { return 1; }
    /// Closes a run: the part wrapper goes, then the document wrapper.
    int OnDocDestroyNotify(CKvModelDoc* doc) override;

    /// False when Init failed: no command, page or automation call works then.
    bool IsInitialised() const { return m_initialised; }
    bool IsAutomationRun() const { return m_automationRun != 0; }
    void SetAutomationRun(bool on) { m_automationRun = on ? 1 : 0; }
    bool IsAutomationRunOpen() const { return m_automationRunOpen != 0; }
    void SetAutomationRunOpen(bool on) { m_automationRunOpen = on ? 1 : 0; }
    dnBendSeqSettingsRecord* GetSettingsRecord() const { return m_record.get(); }
    dnBendSeqSettings* GetSettingsKey() const { return m_settings.get(); }
    dnBendSeqKvPartDoc* GetPartWrapper() const { return m_partWrapper.get(); }
    /// The journal manager of interactive runs; null while the application is not initialised.
    JournalManager* GetJournalManager() const { return m_journal.get(); }

    /// The run document of the host's active document; null when none is wrapped.
    dnBendSeqKvDoc* GetActiveRunDoc();
    /// Starts an interactive run on the host's active document (the command).
    void StartCommand();
    /// 1 when the command is available.
    int IsCommandAvailable();

private:
    std::unique_ptr<dnBendSeqSettings> m_settings;
    unsigned char m_automationRunOpen = 0;
    unsigned char m_automationRun = 1;
    std::unique_ptr<dnBendSeqSettingsRecord> m_record;
    std::unique_ptr<dnBendSeqKvPartDoc> m_partWrapper;
    std::unique_ptr<JournalManager> m_journal;
    bool m_initialised = false;
};

/// The library's application; null before InitUserDLL3 (or GetToolObject) and after it ends.
extern dnBendSeqApp* g_pBendSeqApp;

/// The automation-run-open flag of the module's application; 0 without one.
int dnBendSeqGetAutomationRunOpen();
void dnBendSeqSetAutomationRunOpen(int open);

/// The export bodies.
int dnBendSeqInitUserDLL3(IDispatch* host);
void dnBendSeqOnBendSequence();
int dnBendSeqOnUpdateBendSequence();
HRESULT dnBendSeqGetToolObject(IDispatch* host, IDispatch** object);
int dnBendSeqHasAutomationObject();
/// The library is going: the application ends as the host's destroy notification ends it.
void dnBendSeqDetach();

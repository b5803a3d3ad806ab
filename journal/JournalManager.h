// The journal manager of a tool module: the macro file of the current run, the variables and
// the statement every tool's journal begins with, and the line writer into the host's journal.
#pragma once

#include <memory>

#include "frameworkbase/DNFpArray.h"
#include "journal/dnMacrokvObject.h"

class CKvApp;
class JournalManager;

/// The ordered statements of one run; it refers to them and never deletes them.
class dnMacrokvFile {
public:
    explicit dnMacrokvFile(JournalManager* manager);
    /// Appends `statement`; null is ignored.
    void AddObject(dnMacrokvObject* statement);
    /// Empties the list; the statements are not deleted.
    void RemoveAll();
    /// Records every statement's line in order; false without a journal manager.
    bool Write();
    int GetCount() const { return m_statements.GetSize(); }

private:
    DNFpArray<dnMacrokvObject*> m_statements;
    JournalManager* m_manager;
};

/// One per tool module is expected: it fills the module-wide store below while it lives. Each
/// manager owns its own file and shared statements, and the store always shows those of the
/// newest manager still alive, so a second manager never deletes what the first one still uses.
class JournalManager {
public:
    /// Makes the macro file and the shared variables and statement for `app` (not owned).
    explicit JournalManager(CKvApp* app);
    virtual ~JournalManager();
    JournalManager(const JournalManager&) = delete;
    JournalManager& operator=(const JournalManager&) = delete;

    /// Hands `line` to the host's macro journal; the host's answer, 0 without a host.
    short RecordLine(CString line);

private:
    /// Points the module-wide store at this manager's statements.
    void Publish();

    CKvApp* m_pApp;
    std::unique_ptr<dnMacrokvFile> m_file;
    std::unique_ptr<dnMacrokvDimObject> m_appVar;
    std::unique_ptr<dnMacrokvDimObject> m_statusVar;
    std::unique_ptr<dnMacrokvDimObject> m_utilVar;
    std::unique_ptr<dnMacrokvCmdGetAddinObject> m_getAddInCmd;
};

/// The module-wide statement store: set by the journal manager, null without one.
extern dnMacrokvFile* g_pMacroFile;
extern dnMacrokvDimObject* g_pAppVar;              ///< "kvApp", the host application
extern dnMacrokvDimObject* g_pStatusVar;           ///< "longstatus", every tool call's result
extern dnMacrokvDimObject* g_pUtilVar;             ///< "kvUtil", the suite's automation object
extern dnMacrokvCmdGetAddinObject* g_pGetAddInCmd; ///< Set kvUtil = kvApp.GetAddInObject(…)

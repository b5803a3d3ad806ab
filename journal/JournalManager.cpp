/*
 * Collects the statements of a journal run and passes their text to the host application. A
 * dnMacrokvFile holds the statements in order, and its Write sends each one's text through
 * JournalManager::RecordLine, which hands it to the host as a BSTR. The global pointers own
 * nothing: the constructor and destructor redirect them as managers come and go.
 */
#include "journal/JournalManager.h"

#include "framework/app/CKvApp.h"
#include "platform/com/Bstr.h"

#include <algorithm>
#include <vector>

dnMacrokvFile* g_pMacroFile = nullptr;
dnMacrokvDimObject* g_pAppVar = nullptr;
dnMacrokvDimObject* g_pStatusVar = nullptr;
dnMacrokvDimObject* g_pUtilVar = nullptr;
dnMacrokvCmdGetAddinObject* g_pGetAddInCmd = nullptr;

dnMacrokvFile::dnMacrokvFile(JournalManager* manager) : m_manager(manager) {}

void dnMacrokvFile::AddObject(dnMacrokvObject* statement) {
    if (statement)
        m_statements.Add(statement);
}

void dnMacrokvFile::RemoveAll() {
    m_statements.RemoveAll();
}

bool dnMacrokvFile::Write() {
    if (!m_manager)
        return false;
    // The result of each RecordLine is ignored, so true means the lines were offered, not that the
    // host accepted them.
    for (int i = 0; i < m_statements.GetSize(); ++i)
        m_manager->RecordLine((*m_statements.ElementAt(i))->GetText());
    return true;
}

namespace {

/// The managers alive in this module, oldest first.
std::vector<JournalManager*>& LiveManagers() {
    static std::vector<JournalManager*> managers;
    return managers;
}

void ClearStore() {
    g_pMacroFile = nullptr;
    g_pAppVar = nullptr;
    g_pStatusVar = nullptr;
    g_pUtilVar = nullptr;
    g_pGetAddInCmd = nullptr;
}

} // namespace

JournalManager::JournalManager(CKvApp* app)
    : m_pApp(app), m_file(std::make_unique<dnMacrokvFile>(this)),
      m_appVar(std::make_unique<dnMacrokvDimObject>(dnkvMacroObject, L"kvApp")),
      m_statusVar(std::make_unique<dnMacrokvDimObject>(dnkvMacroLong, L"longstatus")),
      m_utilVar(std::make_unique<dnMacrokvDimObject>(dnkvMacroObject, L"kvUtil")),
      m_getAddInCmd(std::make_unique<dnMacrokvCmdGetAddinObject>(m_utilVar.get(), m_appVar.get())) {
    LiveManagers().push_back(this);
    Publish();
}

JournalManager::~JournalManager() {
    std::vector<JournalManager*>& live = LiveManagers();
    // The manager must leave the list before the store is redirected, or back() could return the
    // one being destroyed.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (live.empty())
        ClearStore();
    else
        live.back()->Publish();
}

void JournalManager::Publish() {
    g_pMacroFile = m_file.get();
    g_pAppVar = m_appVar.get();
    g_pStatusVar = m_statusVar.get();
    g_pUtilVar = m_utilVar.get();
    g_pGetAddInCmd = m_getAddInCmd.get();
}

short JournalManager::RecordLine(CString line) {
    IKelvane* host = m_pApp ? m_pApp->GetHostApp() : nullptr;
    if (!host)
        return 0;
    // The length is passed explicitly, so the text is not cut at an embedded zero. This function
    // owns the BSTR and frees it after the call.
    BSTR text = SysAllocStringLen(line.GetString(), UINT(line.GetLength()));
    VARIANT_BOOL done = 0;
    host->RecordLine(text, &done);
    SysFreeString(text);
    return done;
}

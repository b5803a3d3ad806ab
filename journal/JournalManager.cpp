#include "journal/JournalManager.h"

#include "framework/app/CKvApp.h"
#include "platform/com/Bstr.h"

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
    for (int i = 0; i < m_statements.GetSize(); ++i)
        m_manager->RecordLine((*m_statements.ElementAt(i))->GetText());
    return true;
}

JournalManager::JournalManager(CKvApp* app) : m_pApp(app) {
    g_pMacroFile = new dnMacrokvFile(this);
    g_pMacroFile->RemoveAll();
    g_pAppVar = new dnMacrokvDimObject(dnkvMacroObject, L"kvApp");
    g_pStatusVar = new dnMacrokvDimObject(dnkvMacroLong, L"longstatus");
    g_pUtilVar = new dnMacrokvDimObject(dnkvMacroObject, L"kvUtil");
    g_pGetAddInCmd = new dnMacrokvCmdGetAddinObject(g_pUtilVar, g_pAppVar);
}

JournalManager::~JournalManager() {
    delete g_pMacroFile;
    g_pMacroFile = nullptr;
    delete g_pAppVar;
    g_pAppVar = nullptr;
    delete g_pUtilVar;
    g_pUtilVar = nullptr;
    delete g_pGetAddInCmd;
    g_pGetAddInCmd = nullptr;
    delete g_pStatusVar;
    g_pStatusVar = nullptr;
}

short JournalManager::RecordLine(CString line) {
    IKelvane* host = m_pApp ? m_pApp->GetHostApp() : nullptr;
    if (!host)
        return 0;
    BSTR text = SysAllocStringLen(line.GetString(), UINT(line.GetLength()));
    VARIANT_BOOL done = 0;
    host->RecordLine(text, &done);
    SysFreeString(text);
    return done;
}

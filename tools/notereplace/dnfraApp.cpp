#include "tools/notereplace/dnfraApp.h"

#include "framework/app/dnResLoader.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "tools/notereplace/dnFrakvInterface.h"
#include "tools/notereplace/dnPMPropPageFindRplAnnot.h"
#include "tools/notereplace/dnfraDefs.h"
#include "tools/notereplace/dnfraKvDoc.h"
#include "tools/notereplace/dnfraKvJournalManager.h"
#include "tools/notereplace/dnfraKvSettings.h"

dnfraKvApp* g_pFraApp = nullptr;

namespace {

/// The typed wrapper a new tool document made for `doc`. The tool document is linked to the
/// wrapper and deleted when the application lets go of the wrapper (OnDocDestroyNotify).
CKvModelDoc* NewToolDocument(IModelDoc* doc) {
    auto tool = std::make_unique<dnfraKvDoc>(doc);
    CKvModelDoc* wrapper = tool->GetTypedWrapper();
    if (wrapper)
        tool.release();
    return wrapper;
}

dnfraKvDoc* ToolDocOf(CKvModelDoc* wrapper) {
    auto* walk = dynamic_cast<dnfraTypedWalk*>(wrapper);
    return walk ? walk->GetToolDoc() : nullptr;
}

} // namespace

CKvModelDoc* dnfraApp::CreateNewDoc(IModelDoc* doc) const {
    return NewToolDocument(doc);
}
CKvModelDoc* dnfraApp::CreateNewAssemblyDoc(IModelDoc* doc) const {
    return NewToolDocument(doc);
}
CKvModelDoc* dnfraApp::CreateNewDrawingDoc(IModelDoc* doc) const {
    return NewToolDocument(doc);
}

CString dnfraApp::GetLanguageFilePath(UINT id) const {
    dnResLoader scope;
    if (dnLoadText(id).IsEmpty())
        return dnLoadText(dnfra::kIdsNoLanguageFile);
    return ResourceFilePath(id);
}

dnfraKvApp::dnfraKvApp() = default;

dnfraKvApp::~dnfraKvApp() {
    if (g_pFraApp == this)
        g_pFraApp = nullptr;
    if (dnResLoader::GetApplication() == this)
        dnResLoader::SetApplication(nullptr);
}

bool dnfraKvApp::Init(IKelvane* host) {
    if (!CKvApp::Init(host))
        return false;
    dnResLoader::SetApplication(this);
    if (!LoadResourceLibrary())
        return false;
    m_settings = std::make_unique<dnfraKvSettings>();
    m_settings->LoadValues();
    ReadSettings();
    m_journal = std::make_unique<dnfraKvJournalManager>(this);
    AttachOpenDocs();
    m_initialised = true;
    return true;
}

void dnfraKvApp::ReadSettings() {
    if (!m_settings)
        return;
    m_settings->GetIntValue(L"Filter", m_filter);
    m_settings->GetIntValue(L"Search Options", m_options);
}

void dnfraKvApp::WriteSettings() {
    if (!m_settings)
        return;
    m_settings->SetIntValue(L"Filter", m_filter);
    m_settings->SetIntValue(L"Search Options", m_options);
}

void dnfraKvApp::Terminate() {
    // A start without its resources made no settings: nothing is read, nothing written.
    if (m_settings) {
        WriteSettings();
        m_settings->SaveValues();
    }
    DeleteJournalManager();
    CKvApp::Terminate();
}

int dnfraKvApp::OnAppDestroyNotify() {
    FreeResourceLibrary();
    Terminate();
    return 1;
}

int dnfraKvApp::OnDocDestroyNotify(CKvModelDoc* doc) {
    if (!doc)
        return 0;
    dnfraKvDoc* tool = ToolDocOf(doc);
    if (!tool)
        return 0;
    const int result = CKvApp::OnDocDestroyNotify(doc);
    // The scripts' search must not walk on in a document that is gone.
    if (g_pFraEngine)
        g_pFraEngine->ForgetDocument(tool);
    tool->ForgetTypedWrapper();
    delete tool;
    return result;
}

void dnfraKvApp::StorePageState(const CString& findText, int options, int filter,
                                const dnfraHistory& findList, const dnfraHistory& replaceList) {
    m_findText = findText;
    m_options = options;
    m_filter = filter;
    m_findList = findList;
    m_replaceList = replaceList;
}

bool dnfraKvApp::IsSamePageState(const CString& findText, int options, int filter) const {
    return findText == m_findText && options == m_options && filter == m_filter;
}

void dnfraKvApp::ApplyPageState(dnPMPropPageFindRplAnnot* page) const {
    if (page)
        page->LoadState(m_findText, m_options, m_filter, m_findList, m_replaceList);
}

void dnfraKvApp::ResetAllDocuments() {
    for (int i = 0; i < GetDocCount(); ++i) {
        dnfraKvDoc* tool = ToolDocOf(GetDoc(i));
        if (!tool)
            return;
        tool->ResetWalk();
    }
}

bool dnfraKvApp::DeleteJournalManager() {
    m_journal.reset();
    return true;
}

dnfraKvDoc* dnfraKvApp::GetActiveToolDoc() {
    return ToolDocOf(GetActiveDoc());
}

void dnfraRecordJournal(dnfraJournalCommand command, const CString& text, int value, bool plain) {
    dnfraKvApp* app = g_pFraApp;
    dnfraKvJournalManager* journal = app ? app->GetJournalManager() : nullptr;
    if (!journal)
        return;
    dnkvAdminInterface* admin = plain ? nullptr : app->GetAdminInterface();
    if (admin)
        admin->UnSkipPlayBack(dnfra::kToolId, app->GetHostApp());
    switch (command) {
    case dnfraJournalCommand::ToolStart:
        journal->RecordToolStart();
        break;
    case dnfraJournalCommand::InitPMPage:
        journal->RecordInitPMPage();
        break;
    case dnfraJournalCommand::Close:
        journal->RecordClose();
        break;
    case dnfraJournalCommand::FindNext:
        journal->RecordFindNext();
        break;
    case dnfraJournalCommand::FindPrevious:
        journal->RecordFindPrevious();
        break;
    case dnfraJournalCommand::Replace:
        journal->RecordReplace();
        break;
    case dnfraJournalCommand::ReplaceAll:
        journal->RecordReplaceAll();
        break;
    case dnfraJournalCommand::FindText:
        journal->RecordFindText(text);
        break;
    case dnfraJournalCommand::ReplaceText:
        journal->RecordReplaceText(text);
        break;
    case dnfraJournalCommand::AnnotationFilter:
        journal->RecordAnnotationFilter(value);
        break;
    case dnfraJournalCommand::Options:
        journal->RecordOptions(value);
        break;
    }
    if (admin)
        admin->SkipPlayBack(dnfra::kToolId, app->GetHostApp());
}

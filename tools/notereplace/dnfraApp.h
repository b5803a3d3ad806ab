// The Find/Replace Annotations application: the one object of the library, with the settings,
// the journal manager, the page state kept between openings and the answer kept for the
// protected-column question.
#pragma once

#include "framework/app/CKvApp.h"

#include <array>
#include <memory>

class dnfraKvSettings;
class dnfraKvJournalManager;
class dnfraKvDoc;
class dnPMPropPageFindRplAnnot;

/// Five recent entries of a page combo box.
using dnfraHistory = std::array<CString, 5>;

/// The framework application with the tool's document kinds; the host-facing parts are
/// dnfraKvApp's.
class dnfraApp : public CKvApp {
public:
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc* doc) const override;
    CString GetModuleBaseName() const override { return CString(L"FindReplaceAnnotation"); }
    /// The text of string `id` in the tool's language folder, or string 1103 alone when the
    /// library has no text for `id`.
    virtual CString GetLanguageFilePath(UINT id) const;
};

class dnfraKvApp : public dnfraApp {
public:
    dnfraKvApp();
    ~dnfraKvApp() override;

    bool Init(IKelvane* host) override;
    void Terminate() override;
    int OnAppDestroyNotify() override;
    int OnDocDestroyNotify(CKvModelDoc* doc) override;

    /// True once Init has loaded the resources and made the settings and journal manager; a
    /// start that failed leaves every command, page and automation entry refusing.
    bool IsInitialised() const { return m_initialised; }

    void ReadSettings();
    void WriteSettings();
    void StorePageState(const CString& findText, int options, int filter, const dnfraHistory& findList,
                        const dnfraHistory& replaceList);
    bool IsSamePageState(const CString& findText, int options, int filter) const;
    void ApplyPageState(dnPMPropPageFindRplAnnot* page) const;
    /// Resets the annotation walk of every wrapped document's tool document.
    void ResetAllDocuments();
    dnfraKvJournalManager* GetJournalManager() const { return m_journal.get(); }
    bool DeleteJournalManager();

    /// The tool document of the host's active document, or null.
    dnfraKvDoc* GetActiveToolDoc();

    int GetFilter() const { return m_filter; }
    int GetOptions() const { return m_options; }
    bool IsUsageSent() const { return m_usageSent != 0; }
    void SetUsageSent() { m_usageSent = 1; }
    long long GetTableAnswer() const { return m_tableAnswer; }
    void SetTableAnswer(long long answer) { m_tableAnswer = answer; }

private:
    CString m_findText;
    int m_options = 0;
    int m_filter = 0;
    dnfraHistory m_findList;
    dnfraHistory m_replaceList;
    std::unique_ptr<dnfraKvSettings> m_settings;
    std::unique_ptr<dnfraKvJournalManager> m_journal;
    unsigned char m_usageSent = 0;
    long long m_tableAnswer = 6;
    bool m_initialised = false;
};

/// The library's one application object; null before InitUserDLL3 or GetToolObject.
extern dnfraKvApp* g_pFraApp;

/// The journal operations `dnfraRecordJournal` runs.
enum class dnfraJournalCommand {
    ToolStart,
    InitPMPage,
    Close,
    FindNext,
    FindPrevious,
    Replace,
    ReplaceAll,
    FindText,
    ReplaceText,
    AnnotationFilter,
    Options,
};

/// Records `command` (with its text or number) on the application's journal manager; unless
/// `plain`, macro playback is resumed for the tool around the line and suspended again.
void dnfraRecordJournal(dnfraJournalCommand command, const CString& text, int value, bool plain);

// Power Select's journal: the manager of the dialog's recording, the session of statements of one
// run, the setter statements of each filter kind, and the array declarations and plain lines that
// only Power Select writes.
#pragma once

#include "frameworkbase/DNFpArray.h"
#include "journal/JournalManager.h"

#include <memory>
#include <vector>

class CKvApp;
class dnpslFilter;

/// An array variable of Longs: "Dim <base><serial> (<low> To <high>) As Long". The serial comes
/// from one counter of the module, shared by every array, that starts at 1 and never resets.
class dnMacrokvDimArrayObject : public dnMacrokvDimObject {
public:
    explicit dnMacrokvDimArrayObject(const CString& baseName);
    CString GetText() override;
    void SetBounds(int low, int high) {
        m_low = low;
        m_high = high;
    }
    /// One "<name>(<i>) = <value>" line per value, made for the caller to own.
    std::vector<std::unique_ptr<dnMacrokvObject>> AddElementLines(const std::vector<int>& values);

private:
    int m_low = 0;
    int m_high = 0;
};

/// A statement whose text is fixed when it is made.
class dnMacrokvTextObject : public dnMacrokvObject {
public:
    explicit dnMacrokvTextObject(const CString& text) : m_text(text) {}
    CString GetText() override { return m_text; }

private:
    CString m_text;
};

/// A Power Select call with a fixed method name and an argument text made when it is recorded:
/// "longstatus = kvUtilPsl.<Method>(<arguments>)".
class dnPslkvCmd : public dnMacrokvCmdObject {
public:
    dnPslkvCmd(dnMacrokvDimObject* result, dnMacrokvDimObject* object, const CString& method,
               const CString& arguments)
        : dnMacrokvCmdObject(result, object), m_method(method), m_arguments(arguments) {}
    CString GetArguments() override { return m_arguments; }
    CString GetMethodName() override { return m_method; }
    void SetArguments(const CString& arguments) { m_arguments = arguments; }

private:
    CString m_method;
    CString m_arguments;
};

class dnPslKvJournalManager;

/// The statements of one run started from the dialog, in the order they go to the macro file.
class dnpslSession {
public:
    explicit dnpslSession(dnPslKvJournalManager* manager);
    ~dnpslSession();
    dnpslSession(const dnpslSession&) = delete;
    dnpslSession& operator=(const dnpslSession&) = delete;

    /// Appends the Init line, the kinds line (bits: edges 1, loops 2, faces 4, features 8) and the
    /// show-hidden line ("true"/"false").
    void AddStartCommands(int kinds, bool showHidden);
    /// One setter per filter of the engine's chain, in chain order (a filter applied twice is
    /// written twice).
    void AddFilterCommands(const DNFpArray<dnpslFilter*>& filters);
    /// Appends the run line, the SelectResults line when `withResults`, the Close line, then hands
    /// every statement of the session to the macro file.
    void Finish(bool withResults);

    /// The statements in order (for the tests of the recorded text).
    const std::vector<dnMacrokvObject*>& Statements() const { return m_order; }

private:
    /// Takes `statement` into the session and appends it to the statement list.
    dnMacrokvObject* Add(std::unique_ptr<dnMacrokvObject> statement);
    dnPslkvCmd* Call(const CString& method, const CString& arguments);
    void AddCodeArray(const wchar_t* baseName, const wchar_t* method, const std::vector<int>& codes);

    dnPslKvJournalManager* m_manager;
    dnMacrokvDimObject m_countVar{dnkvMacroVariant, CString(L"varEntCount")};
    std::vector<std::unique_ptr<dnMacrokvObject>> m_owned;
    std::vector<dnMacrokvObject*> m_order;
};

/// Power Select's journal manager: the banners, the "kvUtilPsl" variable, the line that fetches
/// the tool's interface, and the sessions of the open dialog.
class dnPslKvJournalManager : public JournalManager {
public:
    explicit dnPslKvJournalManager(CKvApp* app);
    ~dnPslKvJournalManager() override;

    /// The dialog opens: the banners, the variable and the tool-interface line are made anew, the
    /// macro file is emptied and receives the opening banner, the add-in line and the
    /// tool-interface line.
    void BeginDialog();
    /// The dialog is torn down: every statement and session goes and the macro file is emptied.
    void Reset();
    /// Makes a session and keeps it in the session list.
    dnpslSession* NewSession();
    /// Appends the closing banner and writes the macro file to the host's journal.
    void WriteJournal();

    dnMacrokvDimObject* GetToolVar() const { return m_toolVar.get(); }
    int GetSessionCount() const { return static_cast<int>(m_sessions.size()); }

private:
    std::unique_ptr<dnMacrokvDimObject> m_toolVar;
    std::unique_ptr<dnMacrokvObject> m_toolInterface;
    std::unique_ptr<dnMacrokvCommentObject> m_openingBanner;
    std::unique_ptr<dnMacrokvCommentObject> m_closingBanner;
    std::vector<std::unique_ptr<dnpslSession>> m_sessions;
};

/// True when `name` can go into a macro line: no control character (a line break would end the
/// statement on replay).
bool dnpslJournalTextIsSafe(const CString& name);

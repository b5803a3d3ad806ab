// The macro lines of a Geometry Analysis run: the count and save-report statements, and the
// journal manager that holds the statements of the current session.
#pragma once

#include "journal/JournalManager.h"
#include "tools/shapeaudit/checklib/dngckCheckOptions.h"

#include <memory>
#include <vector>

/// "count = tool.Method(value,longstatus)": one of the five checks with a threshold.
class dngckkvCmdGetValueCount : public dnMacrokvCmdObject {
public:
    dngckkvCmdGetValueCount(dnMacrokvDimObject* result, dnMacrokvDimObject* object,
                            dnMacrokvDimObject* status, const CString& method);
    CString GetArguments() override;
    CString GetMethodName() override { return m_method; }
    void SetValue(double value) { m_value = value; }

private:
    double m_value = 0;
    dnMacrokvDimObject* m_status;
    CString m_method;
};

/// "count = tool.Method(longstatus)": one of the two discontinuity checks.
class dngckkvCmdGetStatusCount : public dnMacrokvCmdObject {
public:
    dngckkvCmdGetStatusCount(dnMacrokvDimObject* result, dnMacrokvDimObject* object,
                             dnMacrokvDimObject* status, const CString& method);
    CString GetArguments() override;
    CString GetMethodName() override { return m_method; }

private:
    dnMacrokvDimObject* m_status;
    CString m_method;
};

/// longstatus = tool.SaveReport2("path", package, overwrite).
class dngckkvCmdSaveReport : public dnMacrokvCmdObject {
public:
    dngckkvCmdSaveReport(dnMacrokvDimObject* result, dnMacrokvDimObject* object);
    CString GetArguments() override;
    CString GetMethodName() override { return CString(L"SaveReport2"); }
    void SetReportPath(const CString& path) { m_path = path; }
    void SetPackageFlag(bool package) { m_package = package; }
    const CString& GetReportPath() const { return m_path; }

private:
    CString m_path;
    bool m_overwrite = true;
    bool m_package = false;
};

/// The checks in their recording order (the order of the check options).
enum dngckJournalCheck {
    dngckJournalShortEdges,
    dngckJournalSmallFaces,
    dngckJournalSliverFaces,
    dngckJournalKnifeEdges,
    dngckJournalKnifeVertices,
    dngckJournalDiscontEdges,
    dngckJournalDiscontFaces,
    dngckJournalCheckCount
};

class dngckKvJournalManager : public JournalManager {
public:
    explicit dngckKvJournalManager(CKvApp* app);
    ~dngckKvJournalManager() override;

    /// Drops an earlier session unwritten, makes the session's statements and appends the
    /// title comment, the add-in statement, the tool-interface statement and the opening call.
    void StartJournalSession();
    /// Drops the session's statements unwritten and empties the macro file.
    void Reset();
    /// Appends, for each check the options enable, its comment and count statement, the count
    /// statements of the five thresholds carrying the option values.
    void RecordChecks(const dngckCheckOptions& options);
    /// The session's save-report command: the only one's path replaced, else a new one appended.
    void RecordReportPath(const CString& path);
    /// After an interactive report save: the path and package flag of the one command.
    void UpdateSavedReport(const CString& folder, bool package);
    /// Appends the closing call and the title comment.
    void AppendClosingLines();
    /// Hands every collected line, in order, to the host's journal, then resets.
    void WriteSession();

    dnMacrokvDimObject* GetToolVariable() const { return m_toolVar.get(); }
    const std::vector<dngckkvCmdSaveReport*>& GetSaveReportCommands() const { return m_saveReports; }
    bool HasSession() const { return m_toolVar != nullptr; }

private:
    std::unique_ptr<dnMacrokvDimObject> m_toolVar;
    std::unique_ptr<dnMacrokvCmdGetToolInterface> m_getTool;
    std::unique_ptr<dnMacrokvCmdVoid> m_init;
    std::unique_ptr<dnMacrokvCommentObject> m_title;
    std::unique_ptr<dnMacrokvCmdVoid> m_close;
    std::unique_ptr<dnMacrokvCommentObject> m_checkComments[dngckJournalCheckCount];
    std::unique_ptr<dnMacrokvDimObject> m_countVars[dngckJournalCheckCount];
    std::unique_ptr<dnMacrokvCmdObject> m_countCmds[dngckJournalCheckCount];
    std::vector<std::unique_ptr<dngckkvCmdSaveReport>> m_ownedSaveReports;
    std::vector<dngckkvCmdSaveReport*> m_saveReports;
};

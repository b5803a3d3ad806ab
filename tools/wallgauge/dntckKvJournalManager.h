// The tool's journal manager: the macro lines of a session's runs, body choice and close.
#pragma once

#include "journal/JournalManager.h"

#include <memory>
#include <vector>

class CKvApp;

/// longstatus = kvUtilThicknessAnalysis.RunThickAnalysis2(target,limit,corners, level, 2, "path", …).
class dntckkvCmd_RunThickAnalysis : public dnMacrokvCmdObject {
public:
    dntckkvCmd_RunThickAnalysis(dnMacrokvDimObject* result, dnMacrokvDimObject* object);
    CString GetArguments() override;
    CString GetMethodName() override { return CString(L"RunThickAnalysis2"); }

    double m_target = 0;
    double m_limit = 0;
    bool m_cornersZero = false;
    int m_level = 1;
    int m_reportOption = 2;
    CString m_reportPath;
    bool m_overwrite = true;
    bool m_package = false;
    bool m_viewer = false;
};

/// longstatus = kvUtilThicknessAnalysis.RunThinAnalysis2(target,level, 2, "path", …).
class dntckkvCmd_RunThinAnalysis : public dnMacrokvCmdObject {
public:
    dntckkvCmd_RunThinAnalysis(dnMacrokvDimObject* result, dnMacrokvDimObject* object);
    CString GetArguments() override;
    CString GetMethodName() override { return CString(L"RunThinAnalysis2"); }

    double m_target = 0;
    int m_level = 1;
    int m_reportOption = 2;
    CString m_reportPath;
    bool m_overwrite = true;
    bool m_package = false;
    bool m_viewer = false;
};

/// The analysis body of a multi-body part. The call takes a body object, so a name alone would
/// not replay: the body is selected by its name in the active document and taken from the
/// selection first (`BodyLines`), then handed to the call.
///   boolstatus = kvApp.GetActiveDocument().SelectByID("name", "SOLIDBODY", 0, 0, 0, False, 0, Nothing, 0)
///   Set kvThicknessBody = kvApp.GetActiveDocument().GetSelectionManager().GetSelectedObject(1, -1)
///   longstatus = kvUtilThicknessAnalysis.SetThicknessAnalysisBody(kvThicknessBody)
class dntckkvCmd_SetAnalysisBody : public dnMacrokvCmdObject {
public:
    dntckkvCmd_SetAnalysisBody(dnMacrokvDimObject* result, dnMacrokvDimObject* object);
    CString GetArguments() override;
    CString GetMethodName() override { return CString(L"SetThicknessAnalysisBody"); }
    /// The two lines before the call that bind its body variable.
    std::vector<CString> BodyLines() const;

    CString m_bodyName;
};

class dntckKvJournalManager : public JournalManager {
public:
    explicit dntckKvJournalManager(CKvApp* app);
    ~dntckKvJournalManager() override;

    /// The statements that obtain the interface, before a session's first run.
    void RecordStart();
    void RecordThinRun(double target, int level, const CString& reportPath);
    void RecordThickRun(double target, double limit, bool cornersZero, int level, const CString& reportPath);
    void RecordBody(const CString& bodyName);
    void RecordClose();
    void SetPackageFlag(bool on) { m_package = on; }
    void SetViewerFlag(bool on) { m_viewer = on; }
    bool GetPackageFlag() const { return m_package; }
    bool GetViewerFlag() const { return m_viewer; }

    /// The resolution level a run line carries: 2 at exactly 60, 3 at exactly 80, else 1.
    static int ResolutionLevel(int resolution);

private:
    /// Clears the shared macro file, hands it `statement` alone and records it.
    void RecordOne(dnMacrokvObject* statement);
    /// The start statements are made anew for each session; the variable must outlive them.
    void ResetStart();

    bool m_package = false;
    bool m_viewer = false;
    std::unique_ptr<dnMacrokvDimObject> m_toolVar;
    std::unique_ptr<dnMacrokvCommentObject> m_banner;
    std::unique_ptr<dnMacrokvCmdGetToolInterface> m_getTool;
    std::unique_ptr<dnMacrokvCmdVoid> m_init;
};

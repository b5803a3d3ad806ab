/*
 * Builds the macro statements of a thickness session and writes them through the shared
 * g_pMacroFile. RecordStart makes the tool variable and writes the statements that obtain the tool
 * and initialise it; the run, body and close methods write nothing until it has been called. Those
 * methods build their command on the stack and pass it to RecordOne, which writes it alone. The
 * macro file is handed raw pointers, so it is emptied before the objects behind them go.
 */
#include "tools/wallgauge/dntckKvJournalManager.h"

#include "platform/base/Format.h"

namespace {

constexpr int kThicknessToolIndex = 7;
/// The macro variable that holds the analysis body a replay hands the tool.
const wchar_t* const kBodyVariable = L"kvThicknessBody";

const wchar_t* Word(bool value) {
    return value ? L"True" : L"False";
}

CString Text(const std::wstring& text) {
    return CString(text.c_str());
}

} // namespace

dntckkvCmd_RunThickAnalysis::dntckkvCmd_RunThickAnalysis(dnMacrokvDimObject* result,
                                                         dnMacrokvDimObject* object)
    : dnMacrokvCmdObject(result, object) {}

// The path goes through the shared quoting so no name can end the statement on replay.
CString dntckkvCmd_RunThickAnalysis::GetArguments() {
    // The arguments are positional. With target 0.003, limit 0.006, corners off, level 1 and
    // option 2 this part reads "(0.00300000000000,0.00600000000000,False, 1, 2, "; the quoted path
    // and three flags follow.
    return Text(kv::Format(L"(%2.14f,%2.14f,%s, %d, %d, ", m_target, m_limit, Word(m_cornersZero), m_level,
                           m_reportOption)) +
           dnMacrokvQuoteString(m_reportPath) +
           Text(kv::Format(L", %s, %s, %s)", Word(m_package), Word(m_viewer), Word(m_overwrite)));
}

dntckkvCmd_RunThinAnalysis::dntckkvCmd_RunThinAnalysis(dnMacrokvDimObject* result, dnMacrokvDimObject* object)
    : dnMacrokvCmdObject(result, object) {}

CString dntckkvCmd_RunThinAnalysis::GetArguments() {
    // There is no limit and no corner flag here, so the level follows the target directly.
    return Text(kv::Format(L"(%2.14f,%d, %d, ", m_target, m_level, m_reportOption)) +
           dnMacrokvQuoteString(m_reportPath) +
           Text(kv::Format(L", %s , %s, %s)", Word(m_package), Word(m_viewer), Word(m_overwrite)));
}

dntckkvCmd_SetAnalysisBody::dntckkvCmd_SetAnalysisBody(dnMacrokvDimObject* result, dnMacrokvDimObject* object)
    : dnMacrokvCmdObject(result, object) {}

CString dntckkvCmd_SetAnalysisBody::GetArguments() {
    return CString(L"(") + kBodyVariable + L")";
}

std::vector<CString> dntckkvCmd_SetAnalysisBody::BodyLines() const {
    return dnMacrokvSelectBodyLines(m_bodyName, kBodyVariable);
}

dntckKvJournalManager::dntckKvJournalManager(CKvApp* app) : JournalManager(app) {}

dntckKvJournalManager::~dntckKvJournalManager() {
    if (g_pMacroFile)
        g_pMacroFile->RemoveAll();
    ResetStart();
}

int dntckKvJournalManager::ResolutionLevel(int resolution) {
    return resolution == 60 ? 2 : resolution == 80 ? 3 : 1;
}

// m_getTool and m_init were built with the raw pointer of m_toolVar, so the variable goes last.
// While it is null, the run, body and close methods return early.
void dntckKvJournalManager::ResetStart() {
    m_init.reset();
    m_getTool.reset();
    m_banner.reset();
    m_toolVar.reset();
}

void dntckKvJournalManager::RecordStart() {
    if (g_pMacroFile)
        g_pMacroFile->RemoveAll();
    ResetStart();
    m_toolVar = std::make_unique<dnMacrokvDimObject>(dnkvMacroObject, L"kvUtilThicknessAnalysis");
    m_banner = std::make_unique<dnMacrokvCommentObject>(L"Thickness Analysis", 0);
    m_getTool =
        std::make_unique<dnMacrokvCmdGetToolInterface>(m_toolVar.get(), g_pUtilVar, kThicknessToolIndex);
    m_init = std::make_unique<dnMacrokvCmdVoid>(g_pStatusVar, m_toolVar.get(), L"Init");
    // Without a macro file the objects still exist, so later calls pass their m_toolVar test and
    // stop in RecordOne instead.
    if (!g_pMacroFile)
        return;
    // The tool statement comes before Init because Init is called on the variable it fills.
    g_pMacroFile->AddObject(m_banner.get());
    g_pMacroFile->AddObject(g_pGetAddInCmd);
    g_pMacroFile->AddObject(m_getTool.get());
    g_pMacroFile->AddObject(m_init.get());
    g_pMacroFile->Write();
    g_pMacroFile->RemoveAll();
}

// `statement` may live on the caller's stack, so the list is emptied again before returning and
// keeps no pointer to it. The first clearing drops anything left from earlier recording.
void dntckKvJournalManager::RecordOne(dnMacrokvObject* statement) {
    if (!g_pMacroFile)
        return;
    g_pMacroFile->RemoveAll();
    g_pMacroFile->AddObject(statement);
    g_pMacroFile->Write();
    g_pMacroFile->RemoveAll();
}

void dntckKvJournalManager::RecordThinRun(double target, int level, const CString& reportPath) {
    if (!m_toolVar)
        return;
    dntckkvCmd_RunThinAnalysis command(g_pStatusVar, m_toolVar.get());
    // m_reportOption and m_overwrite are not set here, so the line carries their defaults, 2 and
    // True.
    command.m_target = target;
    command.m_level = level;
    command.m_reportPath = reportPath;
    command.m_package = m_package;
    command.m_viewer = m_viewer;
    RecordOne(&command);
}

void dntckKvJournalManager::RecordThickRun(double target, double limit, bool cornersZero, int level,
                                           const CString& reportPath) {
    if (!m_toolVar)
        return;
    dntckkvCmd_RunThickAnalysis command(g_pStatusVar, m_toolVar.get());
    command.m_target = target;
    command.m_limit = limit;
    command.m_cornersZero = cornersZero;
    // The level is written as given; ResolutionLevel is not applied here.
    command.m_level = level;
    command.m_reportPath = reportPath;
    command.m_package = m_package;
    command.m_viewer = m_viewer;
    RecordOne(&command);
}

void dntckKvJournalManager::RecordBody(const CString& bodyName) {
    if (!m_toolVar)
        return;
    dntckkvCmd_SetAnalysisBody command(g_pStatusVar, m_toolVar.get());
    command.m_bodyName = bodyName;
    // These lines bind the variable that the call names as its argument, so they are recorded
    // before it.
    for (const CString& line : command.BodyLines())
        RecordLine(line);
    RecordOne(&command);
}

void dntckKvJournalManager::RecordClose() {
    if (!m_toolVar)
        return;
    // m_toolVar outlives this call; only the next RecordStart or the destructor resets it.
    dnMacrokvCmdVoid command(g_pStatusVar, m_toolVar.get(), L"Close");
    RecordOne(&command);
}

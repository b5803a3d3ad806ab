/*
 * Builds the macro statements that replay a Geometry Analysis run and passes them to the shared
 * macro file. StartJournalSession makes all statements up front and appends the opening lines;
 * RecordChecks, RecordReportPath and AppendClosingLines then add theirs in the order they are
 * called. WriteSession writes the file and resets. The macro file receives plain pointers while
 * this manager owns the objects, so the two have to be emptied together, which is what Reset does.
 * The tool variable doubles as the mark of an open session.
 */
#include "tools/shapeaudit/dngckKvJournalManager.h"

#include "platform/base/Format.h"

#include <charconv>
#include <cwchar>

namespace {

/// The value as "%f" writes it when that text reads back as the same value; otherwise (1e-8
/// becomes "0.000000", which a replay would refuse) the shortest text that does.
CString MacroNumber(double value) {
    // 0.001 becomes "0.001000", which reads back equal and is kept. 0.12345678 becomes "0.123457",
    // which does not, so the shortest exact form "0.12345678" is used.
    const std::wstring fixed = kv::Format(L"%f", value);
    if (std::wcstod(fixed.c_str(), nullptr) == value)
        return CString(fixed.c_str());
    // The shortest form of a double needs at most 24 characters, so the buffer cannot run out and
    // the error code is not looked at.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return CString(std::wstring(buffer, result.ptr).c_str());
}

// The fixed parts of one check's macro lines. `withValue` decides which command class is made for
// it, and RecordChecks relies on the same flag for its cast.
struct CheckLine {
    const wchar_t* comment;
    const wchar_t* variable;
    const wchar_t* method;
    bool withValue;
};

// The rows follow dngckJournalCheck, and the local table in RecordChecks follows the same order.
// All three are joined by index alone, so a check added or moved in one has to be changed in the
// others.
constexpr CheckLine kChecks[dngckJournalCheckCount] = {
    {L"ShortEdges", L"lShortEdgeCount", L"GetShortEdgesCount", true},
    {L"SmallFaces", L"lSmallFaceCount", L"GetSmallFacesCount", true},
    {L"SliverFaces", L"lSliverFaceCount", L"GetSliverFacesCount", true},
    {L"KnifeEdges", L"lKnifeEdgeCount", L"GetKnifeEdgesCount", true},
    {L"KnifeVertexs", L"lKnifeVertexCount", L"GetKnifeVerticesCount", true},
    {L"DiscontinuousEdges", L"lDiscontinuousEdgeCount", L"GetDiscontinuousEdgesCount", false},
    {L"DiscontinuousFaces", L"lDiscontinuousFaceCount", L"GetDiscontinuousFacesCount", false},
};

} // namespace

dngckkvCmdGetValueCount::dngckkvCmdGetValueCount(dnMacrokvDimObject* result, dnMacrokvDimObject* object,
                                                 dnMacrokvDimObject* status, const CString& method)
    : dnMacrokvCmdObject(result, object), m_status(status), m_method(method) {}

// The text is made from the value held at the time of the call, so SetValue has to come first. A
// threshold of 0.001 gives "(0.001000," followed by the status variable's name and ")".
CString dngckkvCmdGetValueCount::GetArguments() {
    return L"(" + MacroNumber(m_value) + L"," + (m_status ? m_status->GetName() : CString()) + L")";
}

dngckkvCmdGetStatusCount::dngckkvCmdGetStatusCount(dnMacrokvDimObject* result, dnMacrokvDimObject* object,
                                                   dnMacrokvDimObject* status, const CString& method)
    : dnMacrokvCmdObject(result, object), m_status(status), m_method(method) {}

CString dngckkvCmdGetStatusCount::GetArguments() {
    return L"(" + (m_status ? m_status->GetName() : CString()) + L")";
}

dngckkvCmdSaveReport::dngckkvCmdSaveReport(dnMacrokvDimObject* result, dnMacrokvDimObject* object)
    : dnMacrokvCmdObject(result, object) {}

// With the default flags the path is followed by False for the package and True for overwriting.
// The overwrite flag has no setter, so it stays True.
CString dngckkvCmdSaveReport::GetArguments() {
    return L"(" + dnMacrokvQuoteString(m_path) + L", " + (m_package ? L"True" : L"False") + L", " +
           (m_overwrite ? L"True" : L"False") + L")";
}

dngckKvJournalManager::dngckKvJournalManager(CKvApp* app) : JournalManager(app) {}

dngckKvJournalManager::~dngckKvJournalManager() {
    Reset();
}

void dngckKvJournalManager::Reset() {
    // The macro file is emptied first because it was given raw pointers to the statements
    // destroyed below.
    if (g_pMacroFile)
        g_pMacroFile->RemoveAll();
    m_saveReports.clear();
    m_ownedSaveReports.clear();
    // Commands go before the variables they were built with, and the tool variable goes last
    // because the other commands were given its pointer.
    for (int i = 0; i < dngckJournalCheckCount; ++i) {
        m_countCmds[i].reset();
        m_countVars[i].reset();
        m_checkComments[i].reset();
    }
    m_close.reset();
    m_title.reset();
    m_init.reset();
    m_getTool.reset();
    m_toolVar.reset();
}

// All seven count statements are prepared here, whichever checks are enabled later; RecordChecks
// picks from them.
void dngckKvJournalManager::StartJournalSession() {
    Reset();
    m_toolVar = std::make_unique<dnMacrokvDimObject>(dnkvMacroObject, L"kvUtilGeometryAnalysis");
    m_getTool = std::make_unique<dnMacrokvCmdGetToolInterface>(m_toolVar.get(), g_pUtilVar, 3);
    m_init = std::make_unique<dnMacrokvCmdVoid>(g_pStatusVar, m_toolVar.get(), L"Init");
    m_title = std::make_unique<dnMacrokvCommentObject>(L"Geometry Analysis", 0);
    m_close = std::make_unique<dnMacrokvCmdVoid>(g_pStatusVar, m_toolVar.get(), L"Close");
    for (int i = 0; i < dngckJournalCheckCount; ++i) {
        const CheckLine& check = kChecks[i];
        m_checkComments[i] = std::make_unique<dnMacrokvCommentObject>(check.comment, 1);
        m_countVars[i] = std::make_unique<dnMacrokvDimObject>(dnkvMacroLong, check.variable);
        if (check.withValue)
            m_countCmds[i] = std::make_unique<dngckkvCmdGetValueCount>(m_countVars[i].get(), m_toolVar.get(),
                                                                       g_pStatusVar, check.method);
        else
            m_countCmds[i] = std::make_unique<dngckkvCmdGetStatusCount>(m_countVars[i].get(), m_toolVar.get(),
                                                                        g_pStatusVar, check.method);
    }
    // This test comes after the statements are made, so a session exists even without a macro file
    // and RecordReportPath can still keep its command.
    if (!g_pMacroFile)
        return;
    g_pMacroFile->AddObject(m_title.get());
    g_pMacroFile->AddObject(g_pGetAddInCmd);
    g_pMacroFile->AddObject(m_getTool.get());
    g_pMacroFile->AddObject(m_init.get());
}

void dngckKvJournalManager::RecordChecks(const dngckCheckOptions& options) {
    if (!HasSession() || !g_pMacroFile)
        return;
    // One row per check, in the order of kChecks. The two discontinuity checks have no threshold,
    // and their 0.0 is never read.
    const struct {
        int on;
        double value;
    } checks[dngckJournalCheckCount] = {
        {options.CheckSmallEdge, options.ParamSmallEdge},
        {options.CheckSmallFace, options.ParamSmallFace},
        {options.CheckSliverFace, options.ParamSliverFace},
        {options.CheckKnifeEdge, options.ParamKnifeEdge},
        {options.CheckKnifeVertex, options.ParamKnifeVertex},
        {options.CheckDiscontEdge, 0.0},
        {options.CheckDiscontFace, 0.0},
    };
    for (int i = 0; i < dngckJournalCheckCount; ++i) {
        // Just the value 1 counts as enabled; any other number skips the check.
        if (checks[i].on != 1)
            continue;
        // The cast holds because StartJournalSession makes a value command exactly for the rows
        // with this flag.
        if (kChecks[i].withValue)
            static_cast<dngckkvCmdGetValueCount*>(m_countCmds[i].get())->SetValue(checks[i].value);
        g_pMacroFile->AddObject(m_checkComments[i].get());
        g_pMacroFile->AddObject(m_countCmds[i].get());
    }
}

// The first call in a session creates the command and later calls change its path, so a session
// has at most one save statement. It keeps its place among the lines however often the path
// changes.
void dngckKvJournalManager::RecordReportPath(const CString& path) {
    if (!HasSession())
        return;
    if (m_saveReports.size() == 1 && m_saveReports.front()) {
        m_saveReports.front()->SetReportPath(path);
        return;
    }
    auto command = std::make_unique<dngckkvCmdSaveReport>(g_pStatusVar, m_toolVar.get());
    command->SetReportPath(path);
    if (g_pMacroFile)
        g_pMacroFile->AddObject(command.get());
    // The raw pointer is stored before ownership moves into the second list. Moving a unique_ptr
    // does not move the object, so both lists refer to the same command.
    m_saveReports.push_back(command.get());
    m_ownedSaveReports.push_back(std::move(command));
}

// Changes a command that RecordReportPath has already made. Without one nothing happens, and no
// save line is added.
void dngckKvJournalManager::UpdateSavedReport(const CString& folder, bool package) {
    if (m_saveReports.size() == 1 && m_saveReports.front())
        m_saveReports.front()->SetReportPath(folder);
    if (!m_saveReports.empty() && m_saveReports.front())
        m_saveReports.front()->SetPackageFlag(package);
}

// Needs an open session, as both pointers are null before StartJournalSession and after Reset. The
// title comment is the object that also opened the session, so it frames the recorded lines.
void dngckKvJournalManager::AppendClosingLines() {
    if (!g_pMacroFile)
        return;
    g_pMacroFile->AddObject(m_close.get());
    g_pMacroFile->AddObject(m_title.get());
}

void dngckKvJournalManager::WriteSession() {
    // Writing has to come before Reset, which empties the macro file.
    if (g_pMacroFile)
        g_pMacroFile->Write();
    Reset();
}

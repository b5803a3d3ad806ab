#include "tools/filterpick/dnPslKvJournalManager.h"

#include "tools/filterpick/dnpslEdgeFilters.h"
#include "tools/filterpick/dnpslFaceFilters.h"
#include "tools/filterpick/dnpslFeatureFilters.h"

namespace {

/// The module's array serial: shared by every array of every dialog for the life of the module.
int g_arraySerial = 0;

constexpr int kPowerSelectToolIndex = 4;
const wchar_t* const kBannerText = L"Power Select";

CString TrueFalse(int flag) {
    return flag ? CString(L"True") : CString(L"False");
}

/// A COLORREF as three fractions "%2.14f, %2.14f, %2.14f" (red the low byte).
CString ColorArguments(int color) {
    CString text;
    text.Format(L"(%2.14f, %2.14f, %2.14f)", (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                ((color >> 16) & 0xFF) / 255.0);
    return text;
}

} // namespace

bool dnpslJournalTextIsSafe(const CString& name) {
    for (int i = 0; i < name.GetLength(); ++i)
        if (name[i] < 0x20 || name[i] == 0x7F)
            return false;
    return true;
}

// ---- statements ----

dnMacrokvDimArrayObject::dnMacrokvDimArrayObject(const CString& baseName)
    : dnMacrokvDimObject(dnkvMacroLong, [&] {
          CString name;
          name.Format(L"%s%d", static_cast<const wchar_t*>(baseName), ++g_arraySerial);
          return name;
      }()) {}

CString dnMacrokvDimArrayObject::GetText() {
    CString text;
    text.Format(L"Dim %s (%d To %d) As %s", static_cast<const wchar_t*>(GetName()), m_low, m_high,
                static_cast<const wchar_t*>(TypeName(GetVarType())));
    return text;
}

std::vector<std::unique_ptr<dnMacrokvObject>>
dnMacrokvDimArrayObject::AddElementLines(const std::vector<int>& values) {
    std::vector<std::unique_ptr<dnMacrokvObject>> lines;
    for (std::size_t i = 0; i < values.size(); ++i) {
        CString line;
        line.Format(L"%s(%d) = %d", static_cast<const wchar_t*>(GetName()), int(i), values[i]);
        lines.push_back(std::make_unique<dnMacrokvTextObject>(line));
    }
    return lines;
}

// ---- the session ----

dnpslSession::dnpslSession(dnPslKvJournalManager* manager) : m_manager(manager) {}

dnpslSession::~dnpslSession() = default;

dnMacrokvObject* dnpslSession::Add(std::unique_ptr<dnMacrokvObject> statement) {
    m_order.push_back(statement.get());
    m_owned.push_back(std::move(statement));
    return m_order.back();
}

dnPslkvCmd* dnpslSession::Call(const CString& method, const CString& arguments) {
    return static_cast<dnPslkvCmd*>(
        Add(std::make_unique<dnPslkvCmd>(g_pStatusVar, m_manager->GetToolVar(), method, arguments)));
}

void dnpslSession::AddStartCommands(int kinds, bool showHidden) {
    Add(std::make_unique<dnMacrokvCmdVoid>(g_pStatusVar, m_manager->GetToolVar(), CString(L"Init")));
    CString bits;
    bits.Format(L"(%ld)", long(kinds));
    Call(L"SetSelectEntitiesTypes", bits);
    Call(L"SetShowHiddenEntities", showHidden ? CString(L"(true)") : CString(L"(false)"));
}

void dnpslSession::AddCodeArray(const wchar_t* baseName, const wchar_t* method,
                                const std::vector<int>& codes) {
    auto array = std::make_unique<dnMacrokvDimArrayObject>(CString(baseName));
    array->SetBounds(0, int(codes.size()) - 1);
    dnMacrokvDimArrayObject* declared = array.get();
    Add(std::move(array));
    for (std::unique_ptr<dnMacrokvObject>& line : declared->AddElementLines(codes))
        Add(std::move(line));
    CString arguments;
    arguments.Format(L"((%s))", static_cast<const wchar_t*>(declared->GetName()));
    Call(method, arguments);
}

void dnpslSession::AddFilterCommands(const DNFpArray<dnpslFilter*>& filters) {
    for (int i = 0; i < filters.GetSize(); ++i) {
        dnpslFilter* filter = *filters.ElementAt(i);
        if (!filter)
            continue;
        CString arguments;
        switch (filter->m_kindBit) {
        case PSL_KIND_EDGE_CONVEXITY: {
            auto* convexity = static_cast<dnpslEdgeConvexityFilter*>(filter);
            arguments.Format(L"(%s, %s, %s)",
                             static_cast<const wchar_t*>(TrueFalse(convexity->m_convexEdges)),
                             static_cast<const wchar_t*>(TrueFalse(convexity->m_concaveEdges)),
                             static_cast<const wchar_t*>(TrueFalse(convexity->m_mixedLoops)));
            Call(L"SetEdgeConvexityFilter", arguments);
            break;
        }
        case PSL_KIND_EDGE_ANGLE: {
            auto* angle = static_cast<dnpslEdgeAngleFilter*>(filter);
            arguments.Format(L"(%d, %2.14f)", angle->m_comparator, angle->m_angle);
            Call(L"SetEdgeAngleFilter", arguments);
            break;
        }
        case PSL_KIND_FACE_COLOR:
            Call(L"SetFaceColorFilter", ColorArguments(static_cast<dnpslFaceColorFilter*>(filter)->m_color));
            break;
        case PSL_KIND_FEATURE_COLOR:
            Call(L"SetFeatureColorFilter",
                 ColorArguments(static_cast<dnpslFeatureColorFilter*>(filter)->m_color));
            break;
        case PSL_KIND_FEATURE_TYPE:
            AddCodeArray(
                L"featTypeArr", L"SetFeatureTypeFilter",
                SelectedFeatureTypeIds(static_cast<dnpslFeatureTypeFilter*>(filter)->m_selectedTypes));
            break;
        case PSL_KIND_FEATURE_NAME: {
            // A name with a line break would end the statement on replay: it is not recorded.
            const CString& name = static_cast<dnpslFeatureNameFilter*>(filter)->m_name;
            if (!dnpslJournalTextIsSafe(name))
                break;
            Call(L"SetFeatureNameFilter", L"(" + dnMacrokvQuoteString(name) + L")");
            break;
        }
        case PSL_KIND_SURFACE_TYPE:
            AddCodeArray(L"surfTypeArr", L"SetSurfaceTypeFilter",
                         ParseSurfaceTypes(static_cast<dnpslSurfaceTypeFilter*>(filter)->m_selectedTypes));
            break;
        default:
            break;
        }
    }
}

void dnpslSession::Finish(bool withResults) {
    CString run;
    run.Format(L"(%d, %s)", 0,
               static_cast<const wchar_t*>(g_pStatusVar ? g_pStatusVar->GetName() : CString()));
    Add(std::make_unique<dnPslkvCmd>(&m_countVar, m_manager->GetToolVar(), CString(L"RunVovozAvevuv"), run));
    if (withResults)
        Add(std::make_unique<dnMacrokvCmdVoid>(g_pStatusVar, m_manager->GetToolVar(),
                                               CString(L"SelectResults")));
    Add(std::make_unique<dnMacrokvCmdVoid>(g_pStatusVar, m_manager->GetToolVar(), CString(L"Close")));
    if (g_pMacroFile)
        for (dnMacrokvObject* statement : m_order)
            g_pMacroFile->AddObject(statement);
}

// ---- the manager ----

dnPslKvJournalManager::dnPslKvJournalManager(CKvApp* app) : JournalManager(app) {}

dnPslKvJournalManager::~dnPslKvJournalManager() {
    Reset();
}

void dnPslKvJournalManager::BeginDialog() {
    Reset();
    m_openingBanner = std::make_unique<dnMacrokvCommentObject>(CString(kBannerText), 0);
    m_closingBanner = std::make_unique<dnMacrokvCommentObject>(CString(kBannerText), 0);
    m_toolVar = std::make_unique<dnMacrokvDimObject>(dnkvMacroObject, CString(L"kvUtilPsl"));
    m_toolInterface =
        std::make_unique<dnMacrokvCmdGetToolInterface>(m_toolVar.get(), g_pUtilVar, kPowerSelectToolIndex);
    if (!g_pMacroFile)
        return;
    g_pMacroFile->RemoveAll();
    g_pMacroFile->AddObject(m_openingBanner.get());
    g_pMacroFile->AddObject(g_pGetAddInCmd);
    g_pMacroFile->AddObject(m_toolInterface.get());
}

void dnPslKvJournalManager::Reset() {
    if (g_pMacroFile)
        g_pMacroFile->RemoveAll();
    m_sessions.clear();
    m_toolInterface.reset();
    m_toolVar.reset();
    m_openingBanner.reset();
    m_closingBanner.reset();
}

dnpslSession* dnPslKvJournalManager::NewSession() {
    m_sessions.push_back(std::make_unique<dnpslSession>(this));
    return m_sessions.back().get();
}

void dnPslKvJournalManager::WriteJournal() {
    if (!g_pMacroFile)
        return;
    if (m_closingBanner)
        g_pMacroFile->AddObject(m_closingBanner.get());
    g_pMacroFile->Write();
}

/*
 * Turns a run of the tool into macro lines and writes them through the shared g_pMacroFile.
 * RecordToolStart has to come first: it fills the name maps that turn filter and option bits into
 * symbolic names, and it creates the tool variable that the method and property lines refer to.
 * Until then those lines are dropped. Each write empties the macro file, adds its statements,
 * writes and empties it again, so the file holds no pointer to a statement between calls. Without
 * a macro file nothing is written.
 */
#include "tools/notereplace/dnfraKvJournalManager.h"

#include "platform/base/Format.h"
#include "tools/notereplace/dnfraDefs.h"

#include <map>

namespace {

/// The suite's tool index of Find/Replace Annotations in the tool-interface statement.
constexpr int kToolIndex = 10;

std::map<int, CString> g_filterNames;
std::map<int, CString> g_optionNames;

/// The filter bits in the order their names are recorded.
constexpr int kFilterOrder[] = {dnFraSFSymbol,   dnFraHoleCallOut,        dnFraGtol,
                                dnFraWeldSymbol, dnFraDatumTarget,        dnFraBalloon,
                                dnFraNote,       dnFraDatumFeatureSymbol, dnFraDimension};
constexpr int kOptionOrder[] = {dnFraMatchCase, dnFraWholeWord, dnFraIncludeHiddenAnnotation};

void Join(CString& text, const CString& name) {
    // The separator goes in only when a name is already there, so one name stays bare and two read
    // "A Or B".
    if (!text.IsEmpty())
        text += L" Or ";
    text += name;
}

} // namespace

void dnfraInitEnumNameMaps() {
    // Assigning whole maps makes a repeated tool start harmless: the old entries are replaced, not
    // added to.
    g_filterNames = {{dnFraNote, L"dnFraNote"},
                     {dnFraGtol, L"dnFraGtol"},
                     {dnFraBalloon, L"dnFraBalloon"},
                     {dnFraSFSymbol, L"dnFraSFSymbol"},
                     {dnFraWeldSymbol, L"dnFraWeldSymbol"},
                     {dnFraDatumFeatureSymbol, L"dnFraDatumFeatureSymbol"},
                     {dnFraDatumTarget, L"dnFraDatumTarget"},
                     {dnFraDimension, L"dnFraDimension"},
                     {dnFraAllTypes, L"dnFraAllTypes"},
                     {dnFraHoleCallOut, L"dnFraHoleCallOut"}};
    g_optionNames = {{dnFraIncludeHiddenAnnotation, L"dnFraIncludeHiddenAnnotation"},
                     {dnFraMatchCase, L"dnFraMatchCase"},
                     {dnFraWholeWord, L"dnFraWholeWord"}};
}

CString dnfraFilterNames(int filter) {
    // The all-types bit wins over whatever else is set. Before the maps are filled no bit has a
    // name, so the other bits come out as one number and the all-types bit alone gives an empty
    // text.
    if (filter & dnFraAllTypes) {
        auto found = g_filterNames.find(dnFraAllTypes);
        if (found != g_filterNames.end())
            return found->second;
    }
    CString text;
    int named = 0;
    // The order comes from kFilterOrder, not from the bit values: dnFraNote with dnFraGtol gives
    // "dnFraGtol Or dnFraNote".
    for (int bit : kFilterOrder) {
        auto found = g_filterNames.find(bit);
        if (!(filter & bit) || found == g_filterNames.end())
            continue;
        Join(text, found->second);
        // Only bits whose name was really written are marked, so the remainder below holds exactly
        // those still to be recorded.
        named |= bit;
    }
    // Tables have no name: without the number a replay would search without them.
    if (const int rest = filter & ~named & ~dnFraAllTypes; rest != 0)
        Join(text, CString(kv::Format(L"%d", rest).c_str()));
    return text;
}

CString dnfraOptionNames(int options) {
    CString text;
    // Unlike the filter, an option bit without a name is left out and not added as a number.
    for (int bit : kOptionOrder) {
        auto found = g_optionNames.find(bit);
        if ((options & bit) && found != g_optionNames.end())
            Join(text, found->second);
    }
    return text;
}

dnMacrokvPropertyObject::dnMacrokvPropertyObject(dnMacrokvDimObject* object, dnkvMacroVarType_e kind,
                                                 const CString& property, const CString& value)
    : m_object(object), m_kind(kind), m_property(property), m_value(value) {}

CString dnMacrokvPropertyObject::GetText() {
    if (!m_object)
        return CString();
    // Only the string kind is quoted. A long value may be an expression such as "dnFraMatchCase Or
    // dnFraWholeWord", which in quotes would be a text and not a number.
    const CString value = m_kind == dnkvMacroString ? dnMacrokvQuoteString(m_value) : m_value;
    return m_object->GetName() + L"." + m_property + L"=" + value;
}

dnfraKvJournalManager::dnfraKvJournalManager(CKvApp* app) : JournalManager(app) {}

dnfraKvJournalManager::~dnfraKvJournalManager() {
    // This runs before the members are destroyed, so the macro file lets go of the statements
    // while they still exist.
    if (g_pMacroFile)
        g_pMacroFile->RemoveAll();
}

void dnfraKvJournalManager::WriteOne(dnMacrokvObject* statement) {
    if (!g_pMacroFile)
        return;
    // Emptying first keeps earlier statements out of this write. Emptying afterwards matters
    // because callers pass a local object that is gone once they return.
    g_pMacroFile->RemoveAll();
    g_pMacroFile->AddObject(statement);
    g_pMacroFile->Write();
    g_pMacroFile->RemoveAll();
}

void dnfraKvJournalManager::RecordToolStart() {
    dnfraInitEnumNameMaps();
    // The variables are made even without a macro file, and m_getTool keeps working on the two raw
    // pointers, so they live as long as this manager.
    m_utilVar = std::make_unique<dnMacrokvDimObject>(dnkvMacroObject, L"kvUtil");
    m_toolVar = std::make_unique<dnMacrokvDimObject>(dnkvMacroObject, L"kvUtilFindReplaceAnnotations");
    m_getTool = std::make_unique<dnMacrokvCmdGetToolInterface>(m_toolVar.get(), m_utilVar.get(), kToolIndex);
    m_banner = std::make_unique<dnMacrokvCommentObject>(L"Find and Replace Annotations", 0);
    if (!g_pMacroFile)
        return;
    g_pMacroFile->RemoveAll();
    g_pMacroFile->AddObject(m_banner.get());
    g_pMacroFile->AddObject(g_pGetAddInCmd);
    g_pMacroFile->AddObject(m_getTool.get());
    g_pMacroFile->Write();
    g_pMacroFile->RemoveAll();
}

void dnfraKvJournalManager::RecordMethodCall(const CString& method) {
    // Lines of a run whose start was never recorded would name no variable.
    if (!m_toolVar)
        return;
    dnMacrokvCmdVoid statement(g_pStatusVar, m_toolVar.get(), method);
    WriteOne(&statement);
}

void dnfraKvJournalManager::RecordProperty(dnkvMacroVarType_e kind, const CString& property,
                                           const CString& value) {
    // An empty value gives no line, which covers an empty find text as well as a filter or options
    // of 0.
    if (value.IsEmpty() || !m_toolVar)
        return;
    dnMacrokvPropertyObject statement(m_toolVar.get(), kind, property, value);
    WriteOne(&statement);
}

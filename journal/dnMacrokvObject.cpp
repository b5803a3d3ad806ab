/*
 * Writes recorded macro statements as single lines of text, built afresh on each GetText call from
 * the members and variables as they stand then. Call statements share one GetText, which asks the
 * derived class for the method name and argument text and looks at the result variable's type to
 * choose the Set form. Statements hold plain pointers to their variables, so a variable must
 * outlive the statements that use it. String arguments go through dnMacrokvQuoteString, while
 * variable and method names are written unchanged.
 */
#include "journal/dnMacrokvObject.h"

#include "platform/base/Format.h"
#include "platform/base/MacroLiteral.h"

#include <cmath>

namespace {

constexpr const wchar_t* kBannerRule = L"--------------------";
constexpr const wchar_t* kSuiteProgId = L"Utilities.UtilitiesApp";

bool IsControl(wchar_t c) {
    return c < 0x20 || c == 0x7f;
}

} // namespace

CString dnMacrokvQuoteString(const CString& text) {
    return CString(kv::MacroStringLiteral(text.GetString()).c_str());
}

// The order matters: the second line reads item 1 of the selection that the first line makes.
// `bodyName` is quoted, but `variable` goes in as it stands, so it must already be a valid
// variable name.
std::vector<CString> dnMacrokvSelectBodyLines(const CString& bodyName, const CString& variable) {
    return {L"boolstatus = kvApp.GetActiveDocument().SelectByID(" + dnMacrokvQuoteString(bodyName) +
                L", \"SOLIDBODY\", 0, 0, 0, False, 0, Nothing, 0)",
            L"Set " + variable +
                L" = kvApp.GetActiveDocument().GetSelectionManager().GetSelectedObject(1, -1)"};
}

dnMacrokvObject::dnMacrokvObject() {
    m_typeNames[dnkvMacroLong] = L"Long";
    m_typeNames[dnkvMacroDouble] = L"Double";
    m_typeNames[dnkvMacroString] = L"String";
    m_typeNames[dnkvMacroObject] = L"Object";
    m_typeNames[dnkvMacroVariant] = L"VARIANT";
}

dnMacrokvObject::~dnMacrokvObject() = default;

CString dnMacrokvObject::TypeName(dnkvMacroVarType_e type) const {
    // A lookup with find leaves the map unchanged, so an unlisted type such as 7 yields an empty
    // name and the declaration ends after "As ".
    auto found = m_typeNames.find(type);
    return found == m_typeNames.end() ? CString() : found->second;
}

dnMacrokvDimObject::dnMacrokvDimObject(dnkvMacroVarType_e type, const CString& name)
    : m_type(type), m_name(name) {}

CString dnMacrokvDimObject::GetText() {
    return CString(L"Dim ") + m_name + L" As " + TypeName(m_type);
}

dnMacrokvCommentObject::dnMacrokvCommentObject(const CString& text, int kind) : m_text(text), m_kind(kind) {}

CString dnMacrokvCommentObject::GetText() {
    // A line break would end the comment and let the rest play as a statement.
    CString text = m_text;
    // Each control character is replaced one for one, so the length stays fixed during the loop
    // and "two\r\nlines" becomes "two  lines" with two spaces.
    for (int i = 0; i < text.GetLength(); ++i)
        if (IsControl(text[i]))
            text.SetAt(i, L' ');
    if (m_kind == 0)
        return CString(L"'") + kBannerRule + text + kBannerRule;
    if (m_kind == 1)
        return CString(L"'") + text;
    return CString();
}

dnMacrokvAssignCmdObject<double>::dnMacrokvAssignCmdObject(dnMacrokvDimObject* target, double value)
    : m_value(value), m_target(target) {}

CString dnMacrokvAssignCmdObject<double>::GetText() {
    if (!m_target)
        return CString();
    CString value;
    switch (m_target->GetVarType()) {
    case dnkvMacroDouble:
    case dnkvMacroVariant:
        value = kv::Format(L"%f", m_value).c_str();
        break;
    case dnkvMacroLong:
        // std::round sends halves away from zero, so 2.5 is written as 3, where %.0f alone would
        // normally give 2. NaN and infinity have no digits to write and become 0.
        value = std::isfinite(m_value) ? kv::Format(L"%.0f", std::round(m_value)).c_str() : L"0";
        break;
    case dnkvMacroString:
        value = dnMacrokvQuoteString(kv::Format(L"%f", m_value).c_str());
        break;
    case dnkvMacroObject:
        break;
    }
    return m_target->GetName() + L" = " + value;
}

dnMacrokvCmdObject::dnMacrokvCmdObject(dnMacrokvDimObject* result, dnMacrokvDimObject* object)
    : m_result(result), m_object(object) {}

CString dnMacrokvCmdObject::GetText() {
    CString prefix;
    if (m_result && m_object) {
        // In Basic an object reference is assigned with Set, while a plain value such as a Long
        // status must go without it.
        if (m_result->GetVarType() == dnkvMacroObject)
            prefix = L"Set ";
        prefix += m_result->GetName() + L" = " + m_object->GetName();
    }
    return prefix + L"." + GetMethodName() + GetArguments();
}

dnMacrokvCmdGetToolInterface::dnMacrokvCmdGetToolInterface(dnMacrokvDimObject* result,
                                                           dnMacrokvDimObject* object, int toolIndex)
    : dnMacrokvCmdObject(result, object), m_toolIndex(toolIndex) {}

CString dnMacrokvCmdGetToolInterface::GetArguments() {
    // The tool is read as a property, so the line ends with its name and has no parentheses.
    return CString();
}

CString dnMacrokvCmdGetToolInterface::GetMethodName() {
    // The indexes have gaps: 5, 8 and 9 reach the default like any unknown number, and the call
    // line then ends at the dot.
    switch (m_toolIndex) {
    case 0:
        return L"CompareDocument";
    case 1:
        return L"CompareFeature";
    case 2:
        return L"CompareGeometry";
    case 3:
        return L"GeometryAnalysis";
    case 4:
        return L"VovozAvevuv";
    case 6:
        return L"FeaturePaint";
    case 7:
        return L"ThicknessAnalysis";
    case 10:
        return L"FindReplaceAnnotations";
    default:
        return CString();
    }
}

dnMacrokvCmdVoid::dnMacrokvCmdVoid(dnMacrokvDimObject* result, dnMacrokvDimObject* object,
                                   const CString& method)
    : dnMacrokvCmdObject(result, object), m_method(method) {}

CString dnMacrokvCmdVoid::GetArguments() {
    return L"()";
}

CString dnMacrokvCmdVoid::GetMethodName() {
    return m_method;
}

dnMacrokvCmdGetAddinObject::dnMacrokvCmdGetAddinObject(dnMacrokvDimObject* result, dnMacrokvDimObject* object)
    : dnMacrokvCmdObject(result, object) {}

CString dnMacrokvCmdGetAddinObject::GetArguments() {
    return CString(L"(") + dnMacrokvQuoteString(kSuiteProgId) + L")";
}

CString dnMacrokvCmdGetAddinObject::GetMethodName() {
    return L"GetAddInObject";
}

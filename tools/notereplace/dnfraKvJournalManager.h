// The macro lines of a Find/Replace Annotations run: the start lines that fetch the tool's
// automation object, one line per page action and one per changed page value.
#pragma once

#include "journal/JournalManager.h"

#include <memory>

/// "object.Property=value": a string value quoted, a number as written.
class dnMacrokvPropertyObject : public dnMacrokvObject {
public:
    dnMacrokvPropertyObject(dnMacrokvDimObject* object, dnkvMacroVarType_e kind, const CString& property,
                            const CString& value);
    CString GetText() override;

private:
    dnMacrokvDimObject* m_object;
    dnkvMacroVarType_e m_kind;
    CString m_property;
    CString m_value;
};

/// Fills the filter and option name maps (they are empty before the first tool start).
void dnfraInitEnumNameMaps();
/// "dnFraAllTypes" when bit 256 is set; otherwise the named bits joined with " Or " in the
/// recording order, then the bits without a name as one number, so a replay gets them back.
CString dnfraFilterNames(int filter);
/// The named option bits joined with " Or "; empty for 0.
CString dnfraOptionNames(int options);

class dnfraKvJournalManager : public JournalManager {
public:
    explicit dnfraKvJournalManager(CKvApp* app);
    ~dnfraKvJournalManager() override;

    /// The banner, the add-in object line and the tool-interface line.
    void RecordToolStart();
    void RecordInitPMPage() { RecordMethodCall(L"InitPMPage"); }
    void RecordClose() { RecordMethodCall(L"Close"); }
    void RecordFindNext() { RecordMethodCall(L"FindNext"); }
    void RecordFindPrevious() { RecordMethodCall(L"FindPrevious"); }
    void RecordReplace() { RecordMethodCall(L"Replace"); }
    void RecordReplaceAll() { RecordMethodCall(L"ReplaceAll"); }
    void RecordFindText(const CString& text) { RecordProperty(dnkvMacroString, L"FindText", text); }
    void RecordReplaceText(const CString& text) { RecordProperty(dnkvMacroString, L"ReplaceText", text); }
    void RecordAnnotationFilter(int filter) {
        RecordProperty(dnkvMacroLong, L"AnnotationFilter", dnfraFilterNames(filter));
    }
    void RecordOptions(int options) { RecordProperty(dnkvMacroLong, L"options", dnfraOptionNames(options)); }

private:
    /// "longstatus = kvUtilFindReplaceAnnotations.Method()".
    void RecordMethodCall(const CString& method);
    /// One property line; nothing for an empty value text.
    void RecordProperty(dnkvMacroVarType_e kind, const CString& property, const CString& value);
    /// Writes `statement` alone as the macro file's content.
    void WriteOne(dnMacrokvObject* statement);

    std::unique_ptr<dnMacrokvDimObject> m_utilVar;
    std::unique_ptr<dnMacrokvDimObject> m_toolVar;
    std::unique_ptr<dnMacrokvCmdGetToolInterface> m_getTool;
    std::unique_ptr<dnMacrokvCommentObject> m_banner;
};

#include "tools/featurebrush/dnfptkvCmdFeaturePaint.h"

#include "journal/JournalManager.h"

dnfptkvCmdFeaturePaint::dnfptkvCmdFeaturePaint(dnMacrokvDimObject* objectVariable)
    : dnMacrokvCmdObject(g_pStatusVar, objectVariable) {}

CString dnfptkvCmdFeaturePaint::GetMethodName() {
    return L"FeaturePaint2";
}

CString dnfptkvCmdFeaturePaint::GetArguments() {
    // The journal's quoting keeps a feature name or path from ending the statement.
    CString arguments;
    arguments.Format(L"(%s, %s, %s )", dnMacrokvQuoteString(source).GetString(),
                     dnMacrokvQuoteString(target).GetString(), paintAppearance ? L"True" : L"False");
    return arguments;
}

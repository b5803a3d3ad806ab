/*
 * Turns the current comparison into the argument list of a recorded macro call. The constructor
 * copies paths and configurations once, so later changes to the documents do not reach them;
 * GetArguments formats whatever the public members hold when it is called.
 */
#include "tools/docsdiff/dncodkvCmdCompareDocument.h"

#include "comparebase/dnCompareFeaturesTool.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnSplitPath.h"
#include "journal/JournalManager.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDoc.h"

dncodkvCmdCompareDocument::dncodkvCmdCompareDocument(dnMacrokvDimObject* objectVariable)
    : dnMacrokvCmdObject(g_pStatusVar, objectVariable) {
    const dncodComparison* comparison = g_pCODApp ? g_pCODApp->GetComparison() : nullptr;
    if (!comparison)
        return;
    // Without a document or its wrapper both texts stay empty.
    auto fill = [](const dncodDoc* doc, CString& path, CString& configuration) {
        const CKvModelDoc* wrapper = doc ? doc->GetModelDoc() : nullptr;
        if (!wrapper)
            return;
        path = wrapper->GetRecordedPath();
        configuration = wrapper->GetActiveConfigurationName();
    };
    fill(comparison->GetDoc1(), m_strPath1, m_strConfig1);
    fill(comparison->GetDoc2(), m_strPath2, m_strConfig2);
    const dnSplitPath split(m_strPath1);
    // A path without a folder places the report in the configured repository: "Gear.abc" gives the
    // repository path followed directly by "Gear". With a folder, the report path is the
    // document's own path minus its extension.
    if (split.GetFolder().IsEmpty()) {
        CString repository;
        dnCompareFeaturesTool* features = dnGetCompareFeaturesTool();
        if (CSettingsKey* common = features ? features->CommonSettingsKey() : nullptr)
            common->GetStringValue(L"ReportRepositoryPath", repository);
        m_strReportPath = repository + split.GetFileTitle();
    } else {
        m_strReportPath = split.GetPathWithoutExtension();
    }
}

CString dncodkvCmdCompareDocument::GetArguments() {
    // Every text goes through the journal's quoting, so no name or path can end the statement.
    CString arguments;
    // The order has to match CompareDocument2's parameters. The quoted temporaries live until the
    // statement ends, so the pointers stay valid for Format.
    arguments.Format(L"(%s, %s,%s, %s, %d, %d, %s,%s,%s)", dnMacrokvQuoteString(m_strPath1).GetString(),
                     dnMacrokvQuoteString(m_strConfig1).GetString(),
                     dnMacrokvQuoteString(m_strPath2).GetString(),
                     dnMacrokvQuoteString(m_strConfig2).GetString(), m_nArg5, m_nArg6,
                     dnMacrokvQuoteString(m_strReportPath).GetString(), m_bArg8 ? L"True" : L"False",
                     m_bArg9 ? L"True" : L"False");
    return arguments;
}

#include "tools/docsdiff/dncodReport.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvModelDoc.h"
#include "framework/docs/dnMessageMap.h"
#include "framework/settings/CSettingsKey.h"
#include "pageframework/report/dnRepWriter.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDoc.h"
#include "tools/docsdiff/ui/dncodOptionsDlg.h"
#include "tools/docsdiff/ui/dncodResultNodes.h"
#include "tools/docsdiff/ui/dncodUiIds.h"
#include "tools/featurecompare/dnfdfDefs.h"

namespace {

CString KeyPath() {
    return CString(kSettingsBasePath) + L"\\" + kFdfCommonSettingsName;
}

CString DocumentName(dncodDoc* doc) {
    CKvModelDoc* wrapper = doc ? doc->GetModelDoc() : nullptr;
    if (!wrapper)
        return CString();
    const CString path = wrapper->GetPathName();
    return path.IsEmpty() ? wrapper->GetTitle() : path;
}

/// Cells are separated by "|": a value holding one keeps its place in its own cell.
CString Cell(CString text) {
    text.Replace(L"|", L"/");
    return text.IsEmpty() ? CString(L"-") : text;
}

void WritePropertyTables(dncodComparison* run) {
    const dncodUnitContext context = dncodCurrentUnitContext();
    const CString document1 = DocumentName(run->GetDoc1());
    const CString document2 = DocumentName(run->GetDoc2());
    RepSelectSection(REPORT_SECTION_RESULTS, dnLoadToolText(kDncodToolNameText));
    const dnPropertySetDiffList& records = run->GetPropertySetDiffs();
    for (int i = 0; i < records.GetSize(); ++i) {
        const modPropertySetDiff* record = *records.ElementAt(i);
        if (!record || !record->m_first || record->m_groups.GetSize() == 0)
            continue;
        RepAddSection(3, dnfrskvMsgMap ? dnfrskvMsgMap->GetText(record->m_first->GetCaptionId()) : CString(),
                      true);
        RepAddTableRow(Cell(dnLoadToolText(kDncodItemColumnText)) + L"|" + Cell(document1) + L"|" +
                       Cell(document2));
        for (int g = 0; g < record->m_groups.GetSize(); ++g) {
            const modPropertyDiff* group = *record->m_groups.ElementAt(g);
            for (int r = 0; group && r < group->m_rows.GetSize(); ++r) {
                const dnCompareInfo* row = *group->m_rows.ElementAt(r);
                if (!row)
                    continue;
                CString text1, text2;
                dncodValueTexts(row, context, text1, text2);
                RepAddTableDataRow(Cell(row->name) + L"|" + Cell(text1) + L"|" + Cell(text2));
            }
        }
        RepEndTable();
    }
}

} // namespace

bool CreateCompareReport(dncodComparison* run, bool noPropertyPage, dncodReportResult& result) {
    if (!run)
        return false;
    const dnResLoader scope;
    RepBegin(KeyPath(), dnLoadToolText(kDncodToolNameText));
    dncodReportNameDlg dialog(KeyPath(), 1);
    CString refused;
    for (;;) {
        // The same refused name given twice ends the loop as a cancel would.
        if (dialog.DoModal() != IDOK || (!refused.IsEmpty() && dialog.GetReportName() == refused)) {
            RepEnd();
            return false;
        }
        result.name = dialog.GetReportName();
        if (IsValidReportName(result.name)) {
            // An existing report of that name is written over, as the sub-tools' reports are.
            RepIsReportNameFree(KeyPath(), result.name);
            if (RepCreateReportFolders(CString(L"%s")))
                break;
        }
        refused = result.name;
    }
    result.option1 = dialog.GetCheck405();
    result.option2 = dialog.GetCheck404();
    run->m_nReportOption = result.option1;
    result.path = RepGetReportFolder();
    if (!noPropertyPage) {
        WritePropertyTables(run);
        RepWriteReport(REPORT_OPTIONS_LAST);
    }
    if (result.option2 == 1)
        RepOpenReport();
    return true;
}

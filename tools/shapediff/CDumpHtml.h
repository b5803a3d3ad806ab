// The report of one geometry comparison: title block, results (face and volume comparison, mass
// properties, documents and their body check, modified face pairs), pictures and options,
// written through the module's report writer, optionally packed into both documents.
#pragma once

#include "platform/mfc/Afx.h"

class CDiffSet;

class CDumpHtml {
public:
    /// `diffSet` is not owned: the caller keeps it alive while the writer works.
    explicit CDumpHtml(CDiffSet* diffSet) : m_pDiffSet(diffSet) {}
    virtual ~CDumpHtml() { m_pDiffSet = nullptr; }
    CDumpHtml(const CDumpHtml&) = delete;
    CDumpHtml& operator=(const CDumpHtml&) = delete;

    /// Writes the report: silently under `name` + " - " + the tool name, or under the name the
    /// report name dialog asks for. True when the report and its packages were written (the
    /// caller then ends the writer); false after a refusal or failure (the writer is ended).
    bool CreateReport(bool silent, CString name, CString packageBase, int package, int openReport);
    /// The name is acceptable, the user agreed to replace what exists, and the folders exist.
    bool CheckReportName(int package, const CString& name);

    void WriteTitle(const CString& reportName);
    void WriteResults();
    void WritePictures();
    void WriteOptions();
    void WriteColourLegend();
    /// The labels of the picture rows: the current view, then the standard views asked for;
    /// emptied when any label is empty.
    void GetViewNames(CStringArray& names);

private:
    void WriteFaceResults();
    void WriteVolumeResults();
    void WriteMassProperties();
    void WriteDocuments();
    void WriteFacePairs();

    CDiffSet* m_pDiffSet = nullptr;
    bool m_package = false;
};

// The HTML report of a Geometry Analysis run: title block, the count of each check, the current
// view's picture and the options in force; written interactively or for a script.
#pragma once

#include "platform/mfc/Afx.h"

class dngckKvDoc;
struct dngckCheckOptions;

class dngckReportGenerator {
public:
    explicit dngckReportGenerator(dngckKvDoc* document);
    virtual ~dngckReportGenerator();

    /// The report button's flow: name dialog, questions, writing, package and opening.
    void SaveReportInteractive();
    /// Readies the writer for a script: options from the check options record. Answers 1.
    int PrepareAutomationReport();
    /// Writes the four sections and the files; the writer and its location must be set up.
    /// True when every page was written.
    bool WriteReport(const CString& name);
    /// Packs the folder `folderPath` as "<name>.ruz" in the private temp folder, hands it to the
    /// document in place of one of that name, and deletes the temporary file. 1 when attached.
    int AttachPackage(const CString& folderPath);

    bool PrepareReport();
    void CollectOptions();
    void CollectOptionsFromRecord(const dngckCheckOptions& options);
    void LoadReportViews();
    bool ConfirmReportTarget(bool package, const CString& name);
    void WriteResultsSection();
    void WriteImageSection(const CString& name);
    void WriteOptionsSection();

    /// The state and parameter texts, in the order sliver, short edge, small face, knife vertex,
    /// knife edge, discontinuous edge, discontinuous face (states) and sliver, small face, knife
    /// vertex, knife edge, short edge (parameters).
    const CString& State(int index) const { return m_states[index]; }
    const CString& Parameter(int index) const { return m_params[index]; }

private:
    void Collect(const dngckCheckOptions& options, bool fromRecord);

    dngckKvDoc* m_document;
    /// Prepared for a script, which shows no results tree: the picture shows the findings itself.
    bool m_forScript = false;
    CString m_states[7];
    CString m_params[5];
};

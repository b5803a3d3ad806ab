// The three tools Compare Documents runs in-process (Compare Features, Compare Geometry, Compare
// BOMs): made with the open-documents dialog, run without their dialogs, ended with it. Each call
// enters the tool's own context.
#pragma once

#include "platform/mfc/Afx.h"

class CComboBox;
class CKvApp;
class CKvModelDoc;
class CWnd;
class dnCompareSubTool;
struct dncodToolContext;

namespace dncod {

/// Makes (or rebinds to `control`) the three tools' applications.
void StartSubTools(CWnd* control);
void EndSubTools();
/// The tool application `app` holds the shared admin object from its start and gives a reference
/// back when it ends: it gets one, so that its end leaves the object to the others.
void HoldAdmin(CKvApp* app);
/// Makes the tool's application (or rebinds it to `control`) in Compare Documents' context and
/// remembers the context the tool's start leaves in `context`.
void StartSubTool(dnCompareSubTool& tool, CWnd* control, dncodToolContext& context);
/// The feature and geometry tools' share of StartSubTools and EndSubTools.
void StartFeatureAndGeometryTools(CWnd* control);
void EndFeatureAndGeometryTools();

/// The two documents of a run and the choices the sub-tools take.
struct SubToolRun {
    CKvModelDoc* first = nullptr;
    CKvModelDoc* second = nullptr;
    CString config1, config2;
    int useCoordSys = 0;
    CString coordSys1, coordSys2;
    long openOptions1 = 0, openOptions2 = 0;
    bool sameFile = false;
};

/// Compare Features: true when it ran without error and found differences; `identical` tells
/// that it found the documents identical.
bool RunFeatures(const SubToolRun& run, bool& identical);
/// Compare Geometry: true when it ran without error.
bool RunGeometry(const SubToolRun& run);
/// Compare BOMs takes `doc` as the reference (side 0) or compared document, lists its BOMs in
/// `boms` and chooses the one shown there, filling `criteria` once both sides have one. 0 when the
/// document can take part, else Compare BOMs' code (6 a part, 17 no BOM).
int ChooseBomDocument(int side, CKvModelDoc* doc, CComboBox* boms, CComboBox* criteria, bool chosen);
/// Chooses the BOM named `name` for the side, filling `criteria` once both sides have one.
int ChooseBom(int side, CKvModelDoc* doc, const CString& name, CComboBox* criteria, bool chosen);
/// Compare BOMs with the failed-rows `criterion`: true when it ran without error; false also
/// without the tool.
bool RunBoms(const CString& criterion);

} // namespace dncod

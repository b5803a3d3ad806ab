// The three tools Compare Documents runs in-process (Compare Features, Compare Geometry, Compare
// BOMs): made with the open-documents dialog, run without their dialogs, ended with it. Each call
// enters the tool's own context.
#pragma once

#include "platform/mfc/Afx.h"

class CKvApp;
class CKvModelDoc;
class CWnd;

namespace dncod {

/// Makes (or rebinds to `control`) the three tools' applications.
void StartSubTools(CWnd* control);
void EndSubTools();
/// The tool application `app` holds the shared admin object from its start and gives a reference
/// back when it ends: it gets one, so that its end leaves the object to the others.
void HoldAdmin(CKvApp* app);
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
/// Compare BOMs with the failed-rows `criterion`: true when it ran without error; false also
/// without the tool.
bool RunBoms(const CString& criterion);

} // namespace dncod

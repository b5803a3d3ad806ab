#include "tools/wallgauge/dntckKvDoc.h"

#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckKvgrView.h"
#include "tools/wallgauge/dntckPageHolder.h"
#include "tools/wallgauge/dntckRunController.h"
#include "tools/wallgauge/dntckSceneLights.h"
#include "tools/wallgauge/dntckViewerBinding.h"

dntckDoc::dntckDoc(IModelDoc* doc) : CKvPartDoc(doc) {}

dntckDoc::~dntckDoc() = default;

dntckKvDoc::dntckKvDoc(IModelDoc* doc) : dntckDoc(doc) {}

dntckKvDoc::~dntckKvDoc() = default;

void dntckKvDoc::AttachToApp(CKvApp* app) {
    CKvPartDoc::AttachToApp(app);
}

CKvGraphicsView* dntckKvDoc::CreateView() {
    return new dntckKvgrView(this);
}

int dntckKvDoc::Start() {
    return 0;
}

bool dntckKvDoc::Close(bool) {
    return false;
}

bool dntckKvDoc::CheckPart() {
    return false;
}

bool dntckKvDoc::RunAnalysis(const std::vector<IBody2*>&, const std::vector<IFace2*>&) {
    return true;
}

bool dntckKvDoc::ReleaseResults() {
    return true;
}

void dntckKvDoc::RecordJournal(const CString&) {}

CString dntckKvDoc::FormatLength(double) const {
    return CString();
}

double dntckKvDoc::GetBandCentre(double, double, double) const {
    return -1;
}

double dntckKvDoc::GetDefaultDeviation(IBody2*, double) {
    return 0;
}

bool dntckKvDoc::RefreshColours() {
    return true;
}

int dntckKvDoc::HideOtherBodies(IBody2*) {
    return 1;
}

void dntckKvDoc::SetBodiesVisible(const std::vector<IBody2*>&, bool) {}

void dntckKvDoc::SetSelectedBody(IBody2*) {}

int dntckKvDoc::GetCriticalFeatureCount() const {
    return 0;
}

void dntckKvDoc::GetCriticalFeatureNames(std::vector<CString>&) const {}

void dntckKvDoc::FillResultsSummary(dntckRunStatistics&) const {}

dntckKvgrView* dntckKvDoc::GetFirstViewHook() const {
    return nullptr;
}

dntckApp* dntckKvDoc::GetTool() const {
    return dynamic_cast<dntckApp*>(GetApp());
}

dntckParameters* dntckKvDoc::GetParameters() const {
    dntckApp* app = GetTool();
    return app ? app->GetParameters() : nullptr;
}

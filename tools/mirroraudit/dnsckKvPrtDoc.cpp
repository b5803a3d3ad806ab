#include "tools/mirroraudit/dnsckKvPrtDoc.h"

dnsckKvPrtDoc::dnsckKvPrtDoc(IModelDoc* doc) : CKvPartDoc(doc) {}

dnsckKvPrtDoc::~dnsckKvPrtDoc() = default;

bool dnsckKvPrtDoc::RunCheck() {
    return false;
}

int dnsckKvPrtDoc::CollectBodies() {
    return 0;
}

int dnsckKvPrtDoc::GetCheckItems(DNFpArray<IBody2*>&) {
    return 0;
}

bool dnsckKvPrtDoc::BuildPlaneSurface() {
    return false;
}

void dnsckKvPrtDoc::BuildPlaneTransform() {}

void dnsckKvPrtDoc::StartCheck() {
    dnsckDoc::StartCheck();
}

int dnsckKvPrtDoc::OnPartEvent15() {
    return 1;
}

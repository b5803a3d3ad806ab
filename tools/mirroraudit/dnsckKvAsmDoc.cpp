#include "tools/mirroraudit/dnsckKvAsmDoc.h"

dnsckKvAsmDoc::dnsckKvAsmDoc(IModelDoc* doc) : CKvAssemblyDoc(doc, false) {}

dnsckKvAsmDoc::~dnsckKvAsmDoc() = default;

bool dnsckKvAsmDoc::RunCheck() {
    return false;
}

int dnsckKvAsmDoc::CollectBodies() {
    return 0;
}

int dnsckKvAsmDoc::GetCheckItems(DNFpArray<IBody2*>&) {
    return 0;
}

bool dnsckKvAsmDoc::BuildPlaneSurface() {
    return false;
}

void dnsckKvAsmDoc::BuildPlaneTransform() {}

const double dnsckKvAsmDoc::kNeutralLook[9] = {202.0 / 255.0, 209.0 / 255.0, 238.0 / 255.0, 1.0, 1.0,
                                               0.8,           0.3125,        0.0,           0.0};

void dnsckKvAsmDoc::StartCheck() {
    dnsckDoc::StartCheck();
}

void dnsckKvAsmDoc::ResetCheck() {
    dnsckDoc::ResetCheck();
}

void dnsckKvAsmDoc::RemovePlaneSurface() {
    dnsckDoc::RemovePlaneSurface();
}

void dnsckKvAsmDoc::ReleaseSheet() {}

#include "tools/mirroraudit/dnsckKvAsmDoc.h"

dnsckKvAsmDoc::dnsckKvAsmDoc(IModelDoc* doc) : CKvAssemblyDoc(doc, false) {}

dnsckKvAsmDoc::~dnsckKvAsmDoc() = default;

bool dnsckKvAsmDoc::RunCheck() {
    return false;
}

int dnsckKvAsmDoc::CollectBodies() {
    return 0;
}

int dnsckKvAsmDoc::GetCheckItems(std::vector<IUnknown*>&) {
    return 0;
}

bool dnsckKvAsmDoc::BuildPlaneSurface() {
    return false;
}

void dnsckKvAsmDoc::BuildPlaneTransform() {}

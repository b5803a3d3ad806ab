// The Symmetry Check document of an assembly.
#pragma once

#include "framework/docs/CKvAssemblyDoc.h"
#include "tools/mirroraudit/dnsckDoc.h"

class dnsckKvAsmDoc : public CKvAssemblyDoc, public dnsckDoc {
public:
    explicit dnsckKvAsmDoc(IModelDoc* doc);
    ~dnsckKvAsmDoc() override;

    bool RunCheck() override;
    int CollectBodies() override;
    int GetCheckItems(std::vector<IUnknown*>& items) override;
    bool BuildPlaneSurface() override;
    void BuildPlaneTransform() override;
};

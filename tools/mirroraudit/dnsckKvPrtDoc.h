// The Symmetry Check document of a part.
#pragma once

#include "framework/docs/CKvPartDoc.h"
#include "tools/mirroraudit/dnsckDoc.h"

class dnsckKvPrtDoc : public CKvPartDoc, public dnsckDoc {
public:
    explicit dnsckKvPrtDoc(IModelDoc* doc);
    ~dnsckKvPrtDoc() override;

    bool RunCheck() override;
    int CollectBodies() override;
    int GetCheckItems(std::vector<IUnknown*>& items) override;
    bool BuildPlaneSurface() override;
    void BuildPlaneTransform() override;
};

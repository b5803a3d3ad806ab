// The painter of a hole-wizard hole: the rows of its hole type's dimension list, its texts and
// options. A painted hole takes the source hole's whole definition through the host.
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

class modKvfptWzdHole : public modKvfptAdapter {
public:
    modKvfptWzdHole(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    bool PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitLeadingParam(modfptParam* param) override;
    void GetEnumText(CString& text, int value) override;
    /// Colour and light, then the host carries the source hole's definition over to this hole;
    /// true only when the host built it.
    bool CommitDefinition() override;

    /// On a target copy: the source's host feature when it is a hole-wizard hole (not owned).
    IFeature* sourceHole = nullptr;
};

/// Parameter id of a hole dimension name: 210 plus its position in the table of dimension names;
/// -1 for a name outside it.
int WzdHoleDimensionParamId(const CString& name);

// The painters of sweeps and lofts, with and without thin walls: no setting passes between a boss
// and a cut, condition values above 1 stay with the target, a sweep option that needs guide curves
// reaches only targets that have them, and a tangent value only a target with the same condition.
#pragma once

#include "tools/featurebrush/painters/fptAdapterSupport.h"

struct fptSweepIds;
struct fptLoftIds;

class modKvfptSweep : public modKvfptAdapter {
public:
    modKvfptSweep(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    bool PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitCustomParam(modfptParam* param) override;
    /// Boss and cut sweeps keep their settings apart; the appearance still passes.
    bool PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitLeadingParam(modfptParam* param) override;
    void GetEnumText(CString& text, int value) override;

protected:
    modKvfptSweep(IFeature* hostFeature, IModelDoc* document, const fptSweepIds& ids);

private:
    const fptSweepIds& ids;
};

/// The sweep's rows under ids of their own, then the thin-wall rows.
class modKvfptThinSweep : public modKvfptSweep {
public:
    modKvfptThinSweep(IFeature* hostFeature, IModelDoc* document);
};

class modKvfptLoft : public modKvfptAdapter {
public:
    modKvfptLoft(IFeature* hostFeature, IModelDoc* document);

    void BuildParams() override;
    void LoadValues() override;
    void StoreFeatureValues() override;
    bool PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitCustomParam(modfptParam* param) override;
    /// Boss and cut lofts keep their settings apart; the appearance still passes.
    bool PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy) override;
    bool InitLeadingParam(modfptParam* param) override;
    void GetEnumText(CString& text, int value) override;

protected:
    modKvfptLoft(IFeature* hostFeature, IModelDoc* document, const fptLoftIds& ids);

private:
    const fptLoftIds& ids;
};

/// The loft's rows under ids of their own, then the thin-wall rows.
class modKvfptThinLoft : public modKvfptLoft {
public:
    modKvfptThinLoft(IFeature* hostFeature, IModelDoc* document);
};

/// Whether the sweep or loft definition of `hostFeature` says thin: 1 thin, 0 not, -1 when the
/// definition or its interface cannot be had.
int fptSweepIsThin(IFeature* hostFeature);
int fptLoftIsThin(IFeature* hostFeature);

// The suite's automation objects: IUtilities, the add-in's callback object that the host calls
// by name for every command and enable state and that scripts reach through GetAddInObject, and
// IUtilOptions, the comparison tolerances.
#pragma once

#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"

/// IUtilities {9D378D83-DBAE-4AB1-B199-7A2C8AB70152}.
extern const IID IID_IUtilities;
/// IUtilOptions {8C4B70F8-2FF6-485C-A875-29016E3A77C2}.
extern const IID IID_IUtilOptions;

/// Status codes of the automation objects.
namespace dnUtilStatus {
inline constexpr LONG kOk = 0;
inline constexpr LONG kUnavailable = -1;
inline constexpr LONG kNoToolObject = 21;
inline constexpr LONG kOutOfRange = 22;
} // namespace dnUtilStatus

class dnkvInterface : public CCmdTarget {
public:
    /// The one object of the process, created on first use (its first reference is the caller's).
    static dnkvInterface* Instance(bool* created = nullptr);
    /// The object when it exists, else null.
    static dnkvInterface* Existing();

    LPDISPATCH GetToolInterface(LONG toolId, LONG* status);
    LPDISPATCH GetOptions(LONG* status);
    LPDISPATCH GetCompareDocument();
    LPDISPATCH GetCompareFeature();
    LPDISPATCH GetCompareGeometry();
    LPDISPATCH GetGeometryAnalysis();
    LPDISPATCH GetThicknessAnalysis();
    LPDISPATCH GetFindReplaceAnnotations();
    LPDISPATCH GetBendSequenceDrawing();
    LPDISPATCH GetVovozAvevuv();
    LPDISPATCH GetFeaturePaint();
    LPDISPATCH GetOptionsProperty();
    LPDISPATCH GetAutoPartSimplification();

    void OnCompareDocuments();
    LONG OnUpdateCompareDocuments();
    void OnCompareFeatures();
    LONG OnUpdateCompareFeatures();
    void OnCompareGeometry();
    LONG OnUpdateCompareGeometry();
    void OnGeometryAnalysis();
    LONG OnUpdateGeometryAnalysis();
    void OnThicknessAnalysis();
    LONG OnUpdateThicknessAnalysis();
    void OnFindFeatures();
    LONG OnUpdateFindFeatures();
    void OnReplaceFeatures();
    LONG OnUpdateReplaceFeatures();
    void OnSuppressFeatures();
    LONG OnUpdateSuppressFeatures();
    void OnSimplify();
    LONG OnUpdateSimplify();
    void OnPowSelect();
    LONG OnUpdateVovozAvevuv();
    void OnFeaturePaint();
    LONG OnUpdateFeaturePaint();
    void OnReportMgr();
    void OnFindReplaceAnnotation();
    LONG OnUpdateFindReplaceAnnotation();
    void OnMirrorAudit();
    LONG OnUpdateMirrorAudit();
    void OnCompareBOMs();
    LONG OnUpdateCompareBOMs();
    void OnBendSequence();
    LONG OnUpdateBendSequence();
    BOOL appCallbackFunction(LONG code, LONG value, LPDISPATCH object);
    void HelpErrCallback(LONG first, LPCWSTR file, LONG topic, LPCWSTR last);

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()

protected:
    dnkvInterface();
    ~dnkvInterface() override;
    void OnFinalRelease() override;
};

class dnkvOptionInterface : public CCmdTarget {
public:
    static dnkvOptionInterface* Instance(bool* created = nullptr);
    static dnkvOptionInterface* Existing();

    double GetPositionTolerance(LONG* status);
    LONG SetPositionTolerance(double value);
    double GetAngularTolerance(LONG* status);
    LONG SetAngularTolerance(double value);

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()

protected:
    dnkvOptionInterface();
    ~dnkvOptionInterface() override;
    void OnFinalRelease() override;
};

/// Writes the IDispatch of the IUtilities object (created on first call, no reference added).
KV_EXPORT int GetAddInObject(IDispatch** object);

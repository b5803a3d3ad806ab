// IVovozAvevuv: the automation object through which scripts and recorded macros drive Power
// Select without its dialog, and the module-wide session state it shares with the control.
#pragma once

#include "framework/app/dnToolAutomation.h"
#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"

#include <vector>

class dnpslKvDoc;

/// IVovozAvevuv {AFF3544C-D9F6-11D6-88D9-00B0D036E137}.
extern const IID IID_IVovozAvevuv;

/// The result codes every member returns or writes.
namespace dnpsl {
inline constexpr LONG kOk = 0;
inline constexpr LONG kFailed = -1;
inline constexpr LONG kNoObjects = 19;
inline constexpr LONG kBadKinds = 22;
inline constexpr LONG kNoKind = 10001;
inline constexpr LONG kNoFilter = 10002;
inline constexpr LONG kNotApplied = 10003;
inline constexpr LONG kNoConvexity = 10004;
inline constexpr LONG kBadComparator = 10005;
inline constexpr LONG kBadAngle = 10006;
inline constexpr LONG kBadFraction = 10007;
inline constexpr LONG kBadFeatureTypes = 10008;
inline constexpr LONG kBadName = 10009;
inline constexpr LONG kBadMask = 10010;
inline constexpr LONG kFeatureTypeNotApplied = 10011;
inline constexpr LONG kDialogOpen = 10012;
inline constexpr LONG kNoResults = 10013;
inline constexpr LONG kRunning = 10014;
inline constexpr LONG kNoSession = 10015;
inline constexpr LONG kNoDocument = 10016;
inline constexpr LONG kSelectFailed = 10017;
inline constexpr LONG kNoArray = 10018;
inline constexpr LONG kBadOption = 10019;
} // namespace dnpsl

/// The members in the early-bound slot order; each member's status is its last early-bound
/// out-argument. The ...List slots are early-bound only: they take and fill plain arrays of codes.
#define DNPSL_AUTOMATION(X)                                                                                  \
    X(OwnMethod, Init, 1, VT_I4, VTS_NONE, (LONG*))                                                          \
    X(Method, SetSelectEntitiesTypes, 2, VT_I4, VTS_I4, (LONG, LONG*))                                       \
    X(Method, SetEdgeConvexityFilter, 3, VT_I4, VTS_BOOL VTS_BOOL VTS_BOOL,                                  \
      (VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL, LONG*))                                                     \
    X(Method, SetEdgeAngleFilter, 4, VT_I4, VTS_I4 VTS_R8, (LONG, double, LONG*))                            \
    X(Method, SetFaceColorFilter, 5, VT_I4, VTS_R8 VTS_R8 VTS_R8, (double, double, double, LONG*))           \
    X(Method, SetFeatureColorFilter, 6, VT_I4, VTS_R8 VTS_R8 VTS_R8, (double, double, double, LONG*))        \
    X(Method, SetFeatureTypeFilter, 7, VT_I4, VTS_VARIANT, (VARIANT, LONG*))                                 \
    X(OwnSlot, SetFeatureTypeFilterList, (LONG, const LONG*, LONG*))                                         \
    X(Method, SetFeatureNameFilter, 8, VT_I4, VTS_BSTR, (BSTR, LONG*))                                       \
    X(Method, RunVovozAvevuv, 9, VT_VARIANT, VTS_I4 VTS_PI4, (LONG, LONG*, VARIANT*))                        \
    X(OwnSlot, RunVovozAvevuvList, (LONG, LONG*, LONG*))                                                     \
    X(Method, SelectResults, 10, VT_I4, VTS_NONE, (LONG*))                                                   \
    X(Method, GetAppliedFiltersCount, 11, VT_I4, VTS_PI4, (LONG*, LONG*))                                    \
    X(Method, GetAppliedFilters, 12, VT_VARIANT, VTS_PI4, (LONG*, VARIANT*))                                 \
    X(OwnSlot, GetAppliedFiltersList, (LONG*, LONG*))                                                        \
    X(Method, GetFeatureTypeFilterCount, 14, VT_I4, VTS_PI4, (LONG*, LONG*))                                 \
    X(Method, GetFeatureTypeFilter, 15, VT_VARIANT, VTS_PI4, (LONG*, VARIANT*))                              \
    X(OwnSlot, GetFeatureTypeFilterList, (LONG*, LONG*))                                                     \
    X(Method, GetSelectEntitiesTypes, 16, VT_I4, VTS_PI4, (LONG*, LONG*))                                    \
    X(Method, GetEdgeConvexityFilter, 17, VT_I4, VTS_PBOOL VTS_PBOOL VTS_PBOOL,                              \
      (VARIANT_BOOL*, VARIANT_BOOL*, VARIANT_BOOL*, LONG*))                                                  \
    X(Method, GetEdgeAngleFilter, 18, VT_I4, VTS_PI4 VTS_PR8, (LONG*, double*, LONG*))                       \
    X(Method, GetFaceColorFilter, 19, VT_I4, VTS_PR8 VTS_PR8 VTS_PR8, (double*, double*, double*, LONG*))    \
    X(Method, GetFeatureColorFilter, 20, VT_I4, VTS_PR8 VTS_PR8 VTS_PR8, (double*, double*, double*, LONG*)) \
    X(Method, GetFeatureNameFilter, 21, VT_BSTR, VTS_PI4, (LONG*, BSTR*))                                    \
    X(Method, RemoveFilters, 13, VT_I4, VTS_I4, (LONG, LONG*))                                               \
    X(Method, SetSurfaceTypeFilter, 23, VT_I4, VTS_VARIANT, (VARIANT, LONG*))                                \
    X(OwnSlot, SetSurfaceTypeFilterList, (LONG, const LONG*, LONG*))                                         \
    X(Method, GetSurfaceTypeCount, 25, VT_I4, VTS_PI4, (LONG*, LONG*))                                       \
    X(Method, GetSurfaceTypeFilter, 24, VT_VARIANT, VTS_PI4, (LONG*, VARIANT*))                              \
    X(OwnSlot, GetSurfaceTypeFilterList, (LONG*, LONG*))                                                     \
    X(Method, SetShowHiddenEntities, 26, VT_I4, VTS_BOOL, (VARIANT_BOOL, LONG*))                             \
    X(Method, GetShowHiddenEntities, 27, VT_BOOL, VTS_PI4, (LONG*, VARIANT_BOOL*))                           \
    X(Method, Close, 22, VT_I4, VTS_NONE, (LONG*))

struct IVovozAvevuv : IDispatch {
    DN_AUTOMATION_INTERFACE(DNPSL_AUTOMATION)
};

/// The automation object (one per module, made by GetToolObject and kept until its final release).
class dnpslkvInterface : public dnToolAutomation<dnpslkvInterface> {
    DECLARE_DYNCREATE(dnpslkvInterface)

public:
    dnpslkvInterface();
    /// The last client went: an open session closes.
    void OnLastClientGone() override;

    LONG Init();
    LONG SetSelectEntitiesTypes(LONG kinds);
    LONG SetEdgeConvexityFilter(BOOL convex, BOOL concave, BOOL mixed);
    LONG SetEdgeAngleFilter(LONG comparator, double angle);
    LONG SetFaceColorFilter(double red, double green, double blue);
    LONG SetFeatureColorFilter(double red, double green, double blue);
    LONG SetFeatureTypeFilter(const VARIANT& codes);
    LONG SetFeatureNameFilter(LPCTSTR name);
    VARIANT RunVovozAvevuv(LONG option, LONG* status);
    LONG SelectResults();
    LONG GetAppliedFiltersCount(LONG* status);
    VARIANT GetAppliedFilters(LONG* status);
    LONG RemoveFilters(LONG mask);
    LONG GetFeatureTypeFilterCount(LONG* status);
    VARIANT GetFeatureTypeFilter(LONG* status);
    LONG GetSelectEntitiesTypes(LONG* status);
    /// VARIANT_BOOL outs (-1 true): a by-reference Boolean of a script is 16 bits wide.
    LONG GetEdgeConvexityFilter(VARIANT_BOOL* convex, VARIANT_BOOL* concave, VARIANT_BOOL* mixed);
    LONG GetEdgeAngleFilter(LONG* comparator, double* angle);
    LONG GetFaceColorFilter(double* red, double* green, double* blue);
    LONG GetFeatureColorFilter(double* red, double* green, double* blue);
    BSTR GetFeatureNameFilter(LONG* status);
    LONG Close();
    LONG SetSurfaceTypeFilter(const VARIANT& codes);
    VARIANT GetSurfaceTypeFilter(LONG* status);
    LONG GetSurfaceTypeCount(LONG* status);
    LONG SetShowHiddenEntities(BOOL show);
    BOOL GetShowHiddenEntities(LONG* status);

    // The checks and effects shared by the late- and early-bound forms.
    LONG ApplyFeatureTypes(const std::vector<int>& codes);
    LONG ApplySurfaceTypes(const std::vector<int>& codes);
    /// The run with option 0 or 1; `counts` gets the four counts (edges, loops, faces, features).
    LONG Run(LONG option, LONG counts[4]);
    std::vector<int> FeatureTypeCodes(LONG* status);
    std::vector<int> SurfaceTypeCodes(LONG* status);
    std::vector<int> AppliedKinds(LONG* status);
    using CodesFn = std::vector<int> (dnpslkvInterface::*)(LONG* status);
    /// The number of codes `codes` reads (-1 unless its status is 0), after the session check.
    LONG CodeCount(CodesFn codes, LONG* status);
    /// The codes as a VT_ARRAY of VT_I4 (empty unless there are some and the status is 0).
    VARIANT CodeArray(CodesFn codes, LONG* status);
    /// The colour setters: kind 4 or 8; `missingFilter` is the answer without such a filter.
    LONG ApplyColour(int kind, double red, double green, double blue, LONG missingFilter);
    LONG ReadColour(int kind, double* red, double* green, double* blue);

    BEGIN_INTERFACE_PART(Vovoz, IVovozAvevuv)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    DN_AUTOMATION_OVERRIDES(DNPSL_AUTOMATION)
    END_INTERFACE_PART(Vovoz)

    DECLARE_DISPATCH_MAP()
    DECLARE_INTERFACE_MAP()
};

/// The module's automation object; null before the first GetToolObject.
extern dnpslkvInterface* g_pPSLInterface;
/// An automation session is open (a successful Init, until Close).
extern bool g_bPSLSessionOpen;
/// A run has produced results that SelectResults may select.
extern bool g_bPSLResults;
/// The document the open automation session works on; null without one.
extern dnpslKvDoc* g_pPSLSessionDoc;

/// Ends the automation session whatever became of its document: the tool is no longer active
/// and gives back its block and its running mark, so that the suite is free again.
void dnpslEndScriptSession();

/// The export GetToolObject: makes and initialises the application when needed and answers the
/// automation object's dispatch interface with one reference.
HRESULT dnpslGetToolObject(IDispatch* application, IDispatch** object);
/// The export HasAutomationObject: 1 while a client holds the object (it exists only then).
int dnpslHasAutomationObject();

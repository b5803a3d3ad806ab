// The late-bound member tables of the definition interfaces, generated from the kind lists:
// properties by name (per-direction ones take the direction flag, indexed ones the index), entity
// getters with the kind code as their result.
#include "host/model/HostObject.h"
#include "host/model/features/FeatureKinds.h"

#include <vector>

namespace kv::host {

namespace {

using kv::com::DispatchEntry;
using kv::com::DispatchTable;

/// An indexed property: its index parameter comes before the value.
DispatchEntry WithIndex(DispatchEntry entry, VARTYPE index) {
    entry.params = {index};
    return entry;
}

} // namespace

#define KV_FD_VT_Bool VT_BOOL
#define KV_FD_VT_Short VT_I2
#define KV_FD_VT_Int VT_I4
#define KV_FD_VT_Long VT_I4
#define KV_FD_VT_Double VT_R8
#define KV_FD_VT_Text VT_BSTR

#define KV_FD_PUT_r(Name) nullptr
#define KV_FD_PUT_rw(Name) &Self::put_##Name

#define KV_FD_ENTRY_V(Name, Type, Access, Default, Range)                                                    \
    ComProperty<Self, &Self::get_##Name, KV_FD_PUT_##Access(Name), KV_FD_VT_##Type>(L## #Name),
#define KV_FD_ENTRY_D(Name, Type, Access, Default, Range)                                                    \
    WithIndex(ComProperty<Self, &Self::get_##Name, KV_FD_PUT_##Access(Name), KV_FD_VT_##Type>(L## #Name),    \
              VT_BOOL),
#define KV_FD_ENTRY_I(Name, Type, Access, Default, Range, First, Count)                                      \
    WithIndex(ComProperty<Self, &Self::get_##Name, KV_FD_PUT_##Access(Name), KV_FD_VT_##Type>(L## #Name),    \
              VT_I4),
#define KV_FD_ENTRY_E(Name)                                                                                  \
    ComMethod<Self, &Self::Get##Name, VT_I4>(L"Get" #Name, VTS_PDISPATCH),                                   \
        ComMethod<Self, &Self::Set##Name>(L"Set" #Name, VTS_DISPATCH),
#define KV_FD_ENTRY_ED(Name)                                                                                 \
    ComMethod<Self, &Self::Get##Name, VT_I4>(L"Get" #Name, VTS_BOOL VTS_PDISPATCH),                          \
        ComMethod<Self, &Self::Set##Name>(L"Set" #Name, VTS_BOOL VTS_DISPATCH),
#define KV_FD_ENTRY_L(Name, CountName)                                                                       \
    ComMethod<Self, &Self::Get##CountName, VT_I4>(L"Get" #CountName),                                        \
        ComMethod<Self, &Self::Get##Name, VT_VARIANT>(L"Get" #Name),                                         \
        ComMethod<Self, &Self::Set##Name>(L"Set" #Name, VTS_VARIANT),

/// The table of one interface: the members of LIST, then the hand-written ones given after it.
#define KV_FD_TABLE(Interface, LIST, ...)                                                                    \
    template <> const DispatchTable& MethodTable<Interface>() {                                              \
        using Self = Interface;                                                                              \
        static const DispatchTable table(                                                                    \
            BaseMethodTable<Interface>(),                                                                    \
            std::vector<DispatchEntry>{LIST(KV_FD_ENTRY_V, KV_FD_ENTRY_D, KV_FD_ENTRY_I, KV_FD_ENTRY_E,      \
                                            KV_FD_ENTRY_ED, KV_FD_ENTRY_L) __VA_ARGS__});                    \
        return table;                                                                                        \
    }

template <> const DispatchTable& MethodTable<IFeatureData>() {
    using Self = IFeatureData;
    static const DispatchTable table(
        BaseMethodTable<IFeatureData>(),
        {ComMethod<Self, &Self::AccessSelections, VT_BOOL>(L"AccessSelections", VTS_DISPATCH VTS_DISPATCH),
         ComMethod<Self, &Self::ReleaseSelectionAccess>(L"ReleaseSelectionAccess")});
    return table;
}

#define KV_FD_BEND_ALLOWANCE_ENTRIES                                                                         \
    ComProperty<Self, &Self::get_CustomBendAllowance, &Self::put_CustomBendAllowance, VT_DISPATCH>(          \
        L"CustomBendAllowance"),
#define KV_FD_SKIPPED_ENTRIES                                                                                \
    ComMethod<Self, &Self::GetSkippedInstances, VT_I4>(L"GetSkippedInstances", VTS_PVARIANT),                \
        ComMethod<Self, &Self::SetSkippedInstances>(L"SetSkippedInstances", VTS_VARIANT),

KV_FD_TABLE(IBendAllowance, KV_BEND_ALLOWANCE_DATA)
KV_FD_TABLE(IExtrudeData, KV_EXTRUDE_DATA,
            ComMethod<Self, &Self::GetReferencePair, VT_I4>(L"GetReferencePair",
                                                            VTS_PDISPATCH VTS_PI4 VTS_PDISPATCH VTS_PI4))
KV_FD_TABLE(IRevolveData, KV_REVOLVE_DATA)
KV_FD_TABLE(ILoftData, KV_LOFT_DATA, ComMethod<Self, &Self::GetGuideTypes, VT_VARIANT>(L"GetGuideTypes"))
KV_FD_TABLE(ISweepData, KV_SWEEP_DATA, ComMethod<Self, &Self::GetGuideTypes, VT_VARIANT>(L"GetGuideTypes"))
KV_FD_TABLE(IRibData, KV_RIB_DATA)
KV_FD_TABLE(IRibData2, KV_RIB_DATA2)
KV_FD_TABLE(ISimpleHoleData, KV_SIMPLE_HOLE_DATA)
KV_FD_TABLE(ISimpleHoleData2, KV_SIMPLE_HOLE_DATA2)
KV_FD_TABLE(IWizardHoleData, KV_WIZARD_HOLE_DATA,
            ComMethod<Self, &Self::GetDimension, VT_I4>(L"GetDimension", VTS_BSTR VTS_PR8),
            ComMethod<Self, &Self::SetDimension>(L"SetDimension", VTS_BSTR VTS_R8))
KV_FD_TABLE(IWizardHoleData2, KV_WIZARD_HOLE_DATA2)
KV_FD_TABLE(IBreakCornerData, KV_BREAK_CORNER_DATA)
KV_FD_TABLE(IChamferData, KV_CHAMFER_DATA, ComMethod<Self, &Self::GetRefCount, VT_I4>(L"GetRefCount", VTS_I4),
            ComMethod<Self, &Self::GetRefs, VT_VARIANT>(L"GetRefs", VTS_I4),
            ComMethod<Self, &Self::GetRefSide, VT_BOOL>(L"GetRefSide", VTS_I4 VTS_I4))
KV_FD_TABLE(IChamferData2, KV_CHAMFER_DATA2)
KV_FD_TABLE(IDomeData, KV_DOME_DATA)
KV_FD_TABLE(IDomeData2, KV_DOME_DATA2)
KV_FD_TABLE(IDraftData, KV_DRAFT_DATA)
KV_FD_TABLE(IScaleData, KV_SCALE_DATA,
            ComMethod<Self, &Self::GetFactors, VT_BOOL>(L"GetFactors", VTS_PR8 VTS_PR8 VTS_PR8),
            ComMethod<Self, &Self::SetFactors>(L"SetFactors", VTS_R8 VTS_R8 VTS_R8 VTS_BOOL))
KV_FD_TABLE(IShellData, KV_SHELL_DATA,
            ComMethod<Self, &Self::GetFaceFilter, VT_DISPATCH>(L"GetFaceFilter", VTS_DISPATCH))
KV_FD_TABLE(IFilletData, KV_FILLET_DATA,
            ComMethod<Self, &Self::GetItem, VT_I4>(L"GetItem", VTS_I4 VTS_PDISPATCH))
KV_FD_TABLE(IFilletData2, KV_FILLET_DATA2)
KV_FD_TABLE(IVariableFilletData, KV_VARIABLE_FILLET_DATA,
            ComMethod<Self, &Self::GetEdge, VT_DISPATCH>(L"GetEdge", VTS_I4),
            ComProperty<Self, &Self::get_RadiusAtVertex, &Self::put_RadiusAtVertex, VT_R8>(L"RadiusAtVertex"),
            ComMethod<Self, &Self::GetPoint, VT_DISPATCH>(L"GetPoint", VTS_I4 VTS_PR8 VTS_PR8))
KV_FD_TABLE(ICircularPatternData, KV_CIRCULAR_PATTERN_DATA, KV_FD_SKIPPED_ENTRIES)
KV_FD_TABLE(ILinearPatternData, KV_LINEAR_PATTERN_DATA, KV_FD_SKIPPED_ENTRIES)
KV_FD_TABLE(ICurvePatternData, KV_CURVE_PATTERN_DATA, KV_FD_SKIPPED_ENTRIES)
KV_FD_TABLE(IMirrorPatternData, KV_MIRROR_PATTERN_DATA)
KV_FD_TABLE(IMirrorSolidData, KV_MIRROR_SOLID_DATA)
KV_FD_TABLE(ISketchPatternData, KV_SKETCH_PATTERN_DATA,
            ComMethod<Self, &Self::GetReferencePoint, VT_R8>(L"GetReferencePoint", VTS_PR8 VTS_PR8),
            ComMethod<Self, &Self::SetReferencePoint>(L"SetReferencePoint", VTS_R8 VTS_R8 VTS_R8))
KV_FD_TABLE(ITablePatternData, KV_TABLE_PATTERN_DATA,
            ComMethod<Self, &Self::GetCoordinates, VT_VARIANT>(L"GetCoordinates", VTS_PI4),
            ComMethod<Self, &Self::SetCoordinates>(L"SetCoordinates", VTS_VARIANT),
            ComMethod<Self, &Self::GetBasePoint, VT_R8>(L"GetBasePoint", VTS_PR8 VTS_PR8),
            ComMethod<Self, &Self::SetBasePoint>(L"SetBasePoint", VTS_R8 VTS_R8 VTS_R8))
KV_FD_TABLE(ISheetMetalData, KV_SHEET_METAL_DATA, KV_FD_BEND_ALLOWANCE_ENTRIES)
KV_FD_TABLE(IBaseFlangeData, KV_BASE_FLANGE_DATA)
KV_FD_TABLE(IMiterFlangeData, KV_MITER_FLANGE_DATA, KV_FD_BEND_ALLOWANCE_ENTRIES)
KV_FD_TABLE(IEdgeFlangeData, KV_EDGE_FLANGE_DATA,
            KV_FD_BEND_ALLOWANCE_ENTRIES ComMethod<Self, &Self::GetSecondReferenceKind, VT_I4>(
                L"GetSecondReferenceKind"))
KV_FD_TABLE(IHemData, KV_HEM_DATA, KV_FD_BEND_ALLOWANCE_ENTRIES)
KV_FD_TABLE(IJogData, KV_JOG_DATA,
            KV_FD_BEND_ALLOWANCE_ENTRIES ComMethod<Self, &Self::GetSidePoint, VT_R8>(L"GetSidePoint",
                                                                                     VTS_PR8 VTS_PR8))
KV_FD_TABLE(IRipData, KV_RIP_DATA)
KV_FD_TABLE(IBendsData, KV_BENDS_DATA, KV_FD_BEND_ALLOWANCE_ENTRIES)
KV_FD_TABLE(IBendData, KV_BEND_DATA)
KV_FD_TABLE(IOneBendData, KV_ONE_BEND_DATA, KV_FD_BEND_ALLOWANCE_ENTRIES)
KV_FD_TABLE(IClosedCornerData, KV_CLOSED_CORNER_DATA)
KV_FD_TABLE(IFoldData, KV_FOLD_DATA)
KV_FD_TABLE(ISketchedBendData, KV_SKETCHED_BEND_DATA,
            KV_FD_BEND_ALLOWANCE_ENTRIES ComMethod<Self, &Self::GetFixedPoint, VT_R8>(L"GetFixedPoint",
                                                                                      VTS_PR8 VTS_PR8))
KV_FD_TABLE(IFlatPatternData, KV_FLAT_PATTERN_DATA,
            ComMethod<Self, &Self::GetCornerRelief, VT_BOOL>(L"GetCornerRelief", VTS_PBOOL),
            ComMethod<Self, &Self::GetCornerTreatment, VT_BOOL>(L"GetCornerTreatment", VTS_PBOOL))
KV_FD_TABLE(ILoftedBendData, KV_LOFTED_BEND_DATA)

} // namespace kv::host

// The list of definition kinds: for each, its most derived interface, the interface it extends
// (IFeatureData for a single one), its value lists and the feature type names it answers for.
// Every table of the host's definitions (schema, objects, late-bound names) expands this list.
#pragma once

#include "host/api/features/IAppliedFeatureData.h"
#include "host/api/features/ICoreFeatureData.h"
#include "host/api/features/IPatternFeatureData.h"
#include "host/api/features/ISheetMetalFeatureData.h"

/// A list that adds nothing (the second list of a kind with one interface).
#define KV_FD_NO_DATA(V, D, I, E, ED, L)

/// K(Interface, BaseInterface, BaseList, OwnList, (type names…)): BaseList holds the values of the
/// interface the kind extends (KV_FD_NO_DATA when that is IFeatureData).
#define KV_FEATURE_KINDS(K)                                                                                  \
    K(IExtrudeData, IFeatureData, KV_FD_NO_DATA, KV_EXTRUDE_DATA,                                            \
      (L"Boss", L"BossThin", L"Cut", L"CutThin", L"Extrusion", L"ExtruThin"))                                \
    K(IRevolveData, IFeatureData, KV_FD_NO_DATA, KV_REVOLVE_DATA,                                            \
      (L"Revolution", L"RevolutionThin", L"RevCut", L"RevCutThin"))                                          \
    K(ILoftData, IFeatureData, KV_FD_NO_DATA, KV_LOFT_DATA,                                                  \
      (L"Blend", L"BlendThin", L"BlendCut", L"BlendCutThin"))                                                \
    K(ISweepData, IFeatureData, KV_FD_NO_DATA, KV_SWEEP_DATA,                                                \
      (L"Sweep", L"SweepThin", L"SweepCut", L"SweepCutThin"))                                                \
    K(IRibData2, IRibData, KV_RIB_DATA, KV_RIB_DATA2, (L"Rib"))                                              \
    K(ISimpleHoleData2, ISimpleHoleData, KV_SIMPLE_HOLE_DATA, KV_SIMPLE_HOLE_DATA2, (L"SketchHole"))         \
    K(IWizardHoleData2, IWizardHoleData, KV_WIZARD_HOLE_DATA, KV_WIZARD_HOLE_DATA2, (L"HoleWzd"))            \
    K(IBreakCornerData, IFeatureData, KV_FD_NO_DATA, KV_BREAK_CORNER_DATA, (L"BreakCornerFeat"))             \
    K(IChamferData2, IChamferData, KV_CHAMFER_DATA, KV_CHAMFER_DATA2, (L"Chamfer"))                          \
    K(IDomeData2, IDomeData, KV_DOME_DATA, KV_DOME_DATA2, (L"Dome"))                                         \
    K(IDraftData, IFeatureData, KV_FD_NO_DATA, KV_DRAFT_DATA, (L"Draft"))                                    \
    K(IScaleData, IFeatureData, KV_FD_NO_DATA, KV_SCALE_DATA, (L"Scale"))                                    \
    K(IShellData, IFeatureData, KV_FD_NO_DATA, KV_SHELL_DATA, (L"Shell"))                                    \
    K(IFilletData2, IFilletData, KV_FILLET_DATA, KV_FILLET_DATA2, (L"Fillet"))                               \
    K(IVariableFilletData, IFeatureData, KV_FD_NO_DATA, KV_VARIABLE_FILLET_DATA, (L"VarFillet"))             \
    K(ICircularPatternData, IFeatureData, KV_FD_NO_DATA, KV_CIRCULAR_PATTERN_DATA, (L"CirPattern"))          \
    K(ILinearPatternData, IFeatureData, KV_FD_NO_DATA, KV_LINEAR_PATTERN_DATA,                               \
      (L"LPattern", L"DerivedLPattern"))                                                                     \
    K(ICurvePatternData, IFeatureData, KV_FD_NO_DATA, KV_CURVE_PATTERN_DATA, (L"CurvePattern"))              \
    K(IMirrorPatternData, IFeatureData, KV_FD_NO_DATA, KV_MIRROR_PATTERN_DATA, (L"MirrorPattern"))           \
    K(IMirrorSolidData, IFeatureData, KV_FD_NO_DATA, KV_MIRROR_SOLID_DATA, (L"MirrorSolid"))                 \
    K(ISketchPatternData, IFeatureData, KV_FD_NO_DATA, KV_SKETCH_PATTERN_DATA, (L"SketchPattern"))           \
    K(ITablePatternData, IFeatureData, KV_FD_NO_DATA, KV_TABLE_PATTERN_DATA, (L"TablePattern"))              \
    K(ISheetMetalData, IFeatureData, KV_FD_NO_DATA, KV_SHEET_METAL_DATA, (L"SheetMetal"))                    \
    K(IBaseFlangeData, IFeatureData, KV_FD_NO_DATA, KV_BASE_FLANGE_DATA, (L"SMBaseFlange"))                  \
    K(IMiterFlangeData, IFeatureData, KV_FD_NO_DATA, KV_MITER_FLANGE_DATA, (L"SMMiteredFlange"))             \
    K(IEdgeFlangeData, IFeatureData, KV_FD_NO_DATA, KV_EDGE_FLANGE_DATA, (L"EdgeFlange"))                    \
    K(IHemData, IFeatureData, KV_FD_NO_DATA, KV_HEM_DATA, (L"Hem"))                                          \
    K(IJogData, IFeatureData, KV_FD_NO_DATA, KV_JOG_DATA, (L"Jog"))                                          \
    K(IRipData, IFeatureData, KV_FD_NO_DATA, KV_RIP_DATA, (L"Rip"))                                          \
    K(IBendsData, IFeatureData, KV_FD_NO_DATA, KV_BENDS_DATA, (L"ProcessBends", L"FlattenBends"))            \
    K(IOneBendData, IBendData, KV_BEND_DATA, KV_ONE_BEND_DATA,                                               \
      (L"OneBend", L"SketchBend", L"UiBend", L"RuledBend", L"UiFreeformBend"))                               \
    K(IClosedCornerData, IFeatureData, KV_FD_NO_DATA, KV_CLOSED_CORNER_DATA, (L"CornerFeat"))                \
    K(IFoldData, IFeatureData, KV_FD_NO_DATA, KV_FOLD_DATA, (L"Fold", L"UnFold"))                            \
    K(ISketchedBendData, IFeatureData, KV_FD_NO_DATA, KV_SKETCHED_BEND_DATA, (L"SM3dBend"))                  \
    K(IFlatPatternData, IFeatureData, KV_FD_NO_DATA, KV_FLAT_PATTERN_DATA, (L"FlatPattern"))                 \
    K(ILoftedBendData, IFeatureData, KV_FD_NO_DATA, KV_LOFTED_BEND_DATA, (L"LoftedBend"))

// Removes the parentheses around a kind's type names. The names travel as one parenthesised macro
// argument, because bare commas would split them into several arguments of K. Writing
// KV_FD_UNPAREN directly before that argument turns its parentheses into a macro call, so
// (L"Fold", L"UnFold") becomes L"Fold", L"UnFold", ready for a braced list. The variadic parameter
// takes one name as well as many. An expansion that put the argument into a braced list without
// this step would get a comma expression, which yields just its last name: L"UnFold" in this
// example.
#define KV_FD_UNPAREN(...) __VA_ARGS__

/*
 * Builds the tool's feature handlers and holds the fixed tables that go with them. The row number
 * ties them together: CreatePartHandler turns a row into a handler, kHandlerDisplayNames holds the
 * display string of the same row, and GetFeatureListByName walks strings and handlers side by
 * side. The assembly set is a selection of part rows, so both documents go through one switch. No
 * state is kept here; the factories make new handlers that the caller owns.
 */
#include "tools/simplify/handlers/dnFeatureRegistry.h"

#include "tools/simplify/handlers/dnAppliedLists.h"
#include "tools/simplify/handlers/dnChamferList.h"
#include "tools/simplify/handlers/dnCurvePatternList.h"
#include "tools/simplify/handlers/dnExtrudeList.h"
#include "tools/simplify/handlers/dnHoleList.h"
#include "tools/simplify/handlers/dnHoleWzdList.h"
#include "tools/simplify/handlers/dnLoftList.h"
#include "tools/simplify/handlers/dnMirrorList.h"
#include "tools/simplify/handlers/dnPatternLists.h"
#include "tools/simplify/handlers/dnRevolveList.h"
#include "tools/simplify/handlers/dnSeedPatternLists.h"
#include "tools/simplify/handlers/dnSimFilletList.h"
#include "tools/simplify/handlers/dnfrsRunState.h"

// Indexed by the rows of CreatePartHandler: the entry at 11, 2921, names the handler made by case
// 11. The ids have gaps and cannot be computed from the row, so adding or moving a row means
// changing this table, the switch and kPartHandlerCount together.
const UINT kHandlerDisplayNames[kPartHandlerCount] = {2797, 2798, 2799, 2800, 2801, 2802, 2803, 2804,
                                                      2805, 2806, 2807, 2921, 2922, 2923, 2924, 2808,
                                                      2900, 2903, 2885, 2884, 2974, 2870, 2873, 2879};

// The size 42 is repeated in the extern declaration, and the two must agree. With fewer names the
// compiler would fill the tail with null pointers without complaint, so removing a name means
// lowering both sizes.
const wchar_t* const kSuppressionCountTypes[42] = {
    L"Chamfer",         L"Fillet",       L"Cavity",        L"Draft",      L"MirrorSolid",
    L"CirPattern",      L"LPattern",     L"MirrorPattern", L"Shell",      L"Blend",
    L"BlendCut",        L"Extrusion",    L"Boss",          L"Cut",        L"BossThin",
    L"CutThin",         L"RefCurve",     L"Revolution",    L"RevCut",     L"RevolutionThin",
    L"RevCutThin",      L"Dome",         L"Rib",           L"Sweep",      L"SweepCut",
    L"Stock",           L"SurfCut",      L"Thicken",       L"ThickenCut", L"VarFillet",
    L"SketchHole",      L"HoleWzd",      L"Imported",      L"BaseBody",   L"DerivedLPattern",
    L"CosmeticThread",  L"TablePattern", L"SketchPattern", L"Scale",      L"PLine",
    L"BreakCornerFeat", L"CurvePattern"};

std::unique_ptr<dnFeatureList> CreatePartHandler(int row) {
    switch (row) {
    case 0:
        return std::make_unique<dnHoleList>();
    case 1:
        return std::make_unique<dnHoleWzdList>();
    case 2:
        return std::make_unique<dnSimFilletList>();
    case 3:
        return std::make_unique<dnVarFilletList>();
    case 4:
        return std::make_unique<dnChamferList>();
    case 5:
        return std::make_unique<dnDraftList>();
    case 6:
        return std::make_unique<dnRibList>();
    case 7:
        return std::make_unique<dnBossExtrudeList>();
    case 8:
        return std::make_unique<dnCutExtrudeList>();
    case 9:
        return std::make_unique<dnBossRevolveList>();
    case 10:
        return std::make_unique<dnCutRevolveList>();
    case 11:
        return std::make_unique<dnBossSweepList>();
    case 12:
        return std::make_unique<dnCutSweepList>();
    case 13:
        return std::make_unique<dnBossLoftList>();
    case 14:
        return std::make_unique<dnCutLoftList>();
    case 15:
        return std::make_unique<dnDomeList>();
    case 16:
        return std::make_unique<dnShellList>();
    case 17:
        return std::make_unique<dnScaleList>();
    case 18:
        return std::make_unique<dnLinearPatternList>();
    case 19:
        return std::make_unique<dnCircularPatternList>();
    case 20:
        return std::make_unique<dnCurveDrivenPatternList>();
    case 21:
        return std::make_unique<dnMirrorList>();
    case 22:
        return std::make_unique<dnTablePatternList>();
    case 23:
        return std::make_unique<dnSketchPatternList>();
    default:
        return nullptr;
    }
}

std::unique_ptr<dnFeatureList> CreateAssemblyHandler(int index) {
    // Hole, hole wizard, fillet, variable fillet, chamfer, boss extrusion, cut extrusion: the
    // part rows 0-4, 7 and 8.
    static const int kRows[kAssemblyHandlerCount] = {0, 1, 2, 3, 4, 7, 8};
    // Index 5, for example, reads row 7 and yields a dnBossExtrudeList. The range test comes
    // before the lookup, so kRows is not read outside its bounds.
    return index >= 0 && index < kAssemblyHandlerCount ? CreatePartHandler(kRows[index]) : nullptr;
}

std::array<std::unique_ptr<dnFeatureList>, kPartHandlerCount> CreatePartHandlers() {
    std::array<std::unique_ptr<dnFeatureList>, kPartHandlerCount> handlers;
    for (int row = 0; row < kPartHandlerCount; ++row)
        handlers[std::size_t(row)] = CreatePartHandler(row);
    return handlers;
}

std::array<std::unique_ptr<dnFeatureList>, kAssemblyHandlerCount> CreateAssemblyHandlers() {
    std::array<std::unique_ptr<dnFeatureList>, kAssemblyHandlerCount> handlers;
    for (int i = 0; i < kAssemblyHandlerCount; ++i)
        handlers[std::size_t(i)] = CreateAssemblyHandler(i);
    return handlers;
}

// `handlers` must point to kPartHandlerCount entries in row order, as CreatePartHandlers lays them
// out; the shorter assembly array does not fit. The pointer handed out is borrowed from that array
// and lives no longer than the handler in it.
void GetFeatureListByName(const CString& displayName, dnFeatureList* const* handlers,
                          dnFeatureList** current) {
    if (!handlers || !current)
        return;
    // If two rows had the same text, the lower row would win.
    for (int i = 0; i < kPartHandlerCount; ++i)
        if (dnfrsText(kHandlerDisplayNames[i]) == displayName) {
            *current = handlers[i];
            return;
        }
}

// Several codes can share an image: 13, 16 and 17 give 16, while 14 and 15 give 18. The entries
// are grouped by image and their codes are not in ascending order, so the search has to be linear.
// A code absent from the table, such as 0 or 21, ends at -1, which is not an image index.
int FeatureImageIndex(int typeCode) {
    static const struct {
        int code;
        int image;
    } kImages[] = {{1, 2},   {2, 4},   {3, 4},   {4, 6},   {5, 8},   {6, 10},  {7, 12},  {8, 12},  {9, 12},
                   {10, 12}, {11, 14}, {12, 14}, {13, 16}, {16, 16}, {17, 16}, {14, 18}, {15, 18}, {18, 20},
                   {19, 22}, {20, 24}, {22, 26}, {23, 28}, {25, 30}, {26, 32}, {27, 34}, {28, 36}, {29, 36},
                   {34, 38}, {37, 38}, {43, 38}, {35, 40}, {36, 42}, {38, 44}, {39, 46}, {41, 48}, {44, 50},
                   {45, 52}, {46, 54}, {53, 54}, {47, 56}, {48, 58}, {49, 60}, {50, 62}, {51, 64}, {52, 66},
                   {54, 66}, {63, 66}, {64, 66}, {55, 68}, {56, 70}, {62, 70}, {57, 72}, {58, 74}, {59, 76},
                   {60, 78}, {61, 80}, {65, 82}};
    for (const auto& entry : kImages)
        if (entry.code == typeCode)
            return entry.image;
    return -1;
}

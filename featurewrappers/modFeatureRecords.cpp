#include "featurewrappers/modFeatureRecords.h"

#include <cwchar>

#include "featurewrappers/modHostArrays.h"
#include "featurewrappers/modKvBreakCorner.h"
#include "featurewrappers/modKvChamfer.h"
#include "featurewrappers/modKvCirPattern.h"
#include "featurewrappers/modKvCurvePattern.h"
#include "featurewrappers/modKvDome.h"
#include "featurewrappers/modKvDraft.h"
#include "featurewrappers/modKvExtrude.h"
#include "featurewrappers/modKvFillet.h"
#include "featurewrappers/modKvHole.h"
#include "featurewrappers/modKvLinPattern.h"
#include "featurewrappers/modKvLoft.h"
#include "featurewrappers/modKvMirrorPattern.h"
#include "featurewrappers/modKvMirrorSolid.h"
#include "featurewrappers/modKvRevolve.h"
#include "featurewrappers/modKvRib.h"
#include "featurewrappers/modKvScale.h"
#include "featurewrappers/modKvShell.h"
#include "featurewrappers/modKvSketchPattern.h"
#include "featurewrappers/modKvSmWrappers.h"
#include "featurewrappers/modKvSweep.h"
#include "featurewrappers/modKvTablePattern.h"
#include "featurewrappers/modKvVarFillet.h"
#include "featurewrappers/modKvWzdHole.h"
#include "host/api/IFeature.h"

namespace {

template <class Record> modFeature* Make(IFeature* feature, IModelDoc* document) {
    return new Record(feature, document);
}

/// Host type names (matched exactly, as the host writes them) and their record classes.
struct RecordKind {
    const wchar_t* typeName;
    modFeature* (*make)(IFeature*, IModelDoc*);
};

constexpr RecordKind kRecordKinds[] = {
    {L"SketchHole", Make<modHole>},
    {L"Fillet", Make<modFillet>},
    {L"VarFillet", Make<modVariableFillet>},
    {L"HoleWzd", Make<modWzdHole>},
    {L"Chamfer", Make<modChamfer>},
    {L"Draft", Make<modDraft>},
    {L"Extrusion", Make<modExtrude>},
    {L"ExtruThin", Make<modExtrudeThin>},
    {L"Boss", Make<modBossExtrude>},
    {L"BossThin", Make<modBossThin>},
    {L"Cut", Make<modCutExtrude>},
    {L"CutThin", Make<modCutThin>},
    {L"Revolution", Make<modBossRevolve>},
    {L"RevolutionThin", Make<modBossRevolveThin>},
    {L"RevCut", Make<modCutRevolve>},
    {L"RevCutThin", Make<modCutRevolveThin>},
    {L"Rib", Make<modRib>},
    {L"Dome", Make<modDome>},
    {L"Shell", Make<modShell>},
    {L"Sweep", Make<modSweep>},
    {L"SweepThin", Make<modSweep>},
    {L"SweepCut", Make<modCutSweep>},
    {L"SweepCutThin", Make<modCutSweep>},
    {L"Blend", Make<modLoft>},
    {L"BlendThin", Make<modLoft>},
    {L"BlendCut", Make<modCutLoft>},
    {L"BlendCutThin", Make<modCutLoft>},
    {L"MirrorPattern", Make<modMirrorPattern>},
    {L"CirPattern", Make<modCircularPattern>},
    {L"LPattern", Make<modLinearPattern>},
    {L"MirrorSolid", Make<modMirrorSolid>},
    {L"SketchPattern", Make<modSketchPattern>},
    {L"TablePattern", Make<modTablePattern>},
    {L"Scale", Make<modScale>},
    {L"CurvePattern", Make<modCurveDrivenPattern>},
    {L"BreakCornerFeat", Make<modBreakCorner>},
};

} // namespace

modFeature* CreateFeatureRecord(IFeature* feature, IModelDoc* document, modFeature* parent) {
    if (!feature)
        return nullptr;
    BSTR type = nullptr;
    feature->GetTypeName(&type);
    const CString typeName = TakeBstr(type);
    for (const RecordKind& kind : kRecordKinds)
        if (typeName == kind.typeName)
            return kind.make(feature, document);
    return CreateSheetMetalRecord(feature, typeName, parent, document);
}

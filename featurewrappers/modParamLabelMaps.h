// Value-text maps of enumerated parameters: process-wide maps from a parameter value to the
// message id of its text, filled once by InitParamLabelMaps and only read afterwards.
#pragma once

#include "featurewrappers/modParamCompare.h"

/// Numbers of the maps the feature wrappers read (1 to 96 exist).
enum dnParamLabelMapId : int {
    kMapScaleType = 1,
    kMapPatternDirection = 2,
    kMapLoftTangency = 3,
    kMapEndDirection = 4,
    kMapSweepTwist = 5,
    kMapFilletType = 6,
    kMapFilletOverflow = 7,
    kMapVariableFilletProfile = 8,
    kMapChamferType = 9,
    kMapRevolveType = 10,
    kMapDraftType = 11,
    kMapDraftPropagation = 12,
    kMapWzdHoleType = 13,
    kMapBinaryOption = 18,
    kMapEndReference = 31,
    kMapReferenceKind = 51,
    kMapPatternSeedType = 61,
    kMapOwnAppearance = 75,
    kMapChamferSide = 81,
    kMapMultiBody = 83,
    kMapWzdHoleEndA = 85,
    kMapWzdHoleEndB = 86,
    kMapExtrudeFromType = 92,
};

inline constexpr int kParamLabelMapCount = 96;

/// Fills every map with its entries; running it again leaves the same content.
void InitParamLabelMaps();
/// Map `number` (1 to 96); null for any other number.
const dnParamLabelMap* GetParamLabelMap(int number);

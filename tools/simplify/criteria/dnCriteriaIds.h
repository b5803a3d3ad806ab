// Control ids of the criteria dialogs' templates in the tool's resource library. Each template
// numbers its own controls, so the names live in one namespace per dialog.
#pragma once

/// The dome dialog (kvUIDome, template 332).
namespace kvUIDomeIds {
enum Control : int {
    kIdDistanceEdit = 452,
    kIdDistanceSpin = 446,
    kIdDistanceCompare = 447,
};
} // namespace kvUIDomeIds

/// The draft dialog (kvUIDraft, template 327).
namespace kvUIDraftIds {
enum Control : int {
    kIdDraftTypeCombo = 442,
    kIdDraftAngleEdit = 160,
    kIdDraftAngleSpin = 392,
    kIdDraftAngleCompare = 393,
};
} // namespace kvUIDraftIds

/// The chamfer dialog (kvUIChamfer, template 323).
namespace kvUIChamferIds {
enum Control : int {
    kIdChamferTypeCombo = 420,
    kIdDistance1Edit = 159,
    kIdDistance1Spin = 421,
    kIdDistance1Label = 424,
    kIdDistance1Compare = 423,
    kIdDistance2Edit = 162,
    kIdDistance2Spin = 427,
    kIdDistance2Label = 428,
    kIdDistance2Compare = 429,
    kIdDistance3Edit = 161,
    kIdDistance3Spin = 422,
    kIdDistance3Label = 425,
    kIdDistance3Compare = 426,
    kIdAngleEdit = 160,
    kIdAngleSpin = 392,
    kIdAngleLabel = 395,
    kIdAngleCompare = 391,
    kIdEqualOptionCombo = 695,
    kIdEqualOptionLabel = 706,
    kIdSecondOptionCombo = 688,
    kIdSecondOptionLabel = 699,
    kIdThirdOptionCombo = 687,
    kIdThirdOptionLabel = 698,
};
} // namespace kvUIChamferIds

/// The extrusion dialog (kvUIExtrude, template 325).
namespace kvUIExtrudeIds {
enum Control : int {
    kIdStartConditionCombo = 672,
    kIdStartOffsetLabel = 673,
    kIdStartOffsetEdit = 675,
    kIdStartOffsetSpin = 676,
    kIdStartOffsetCompare = 674,
    kIdEndCondition1Combo = 385,
    kIdDepth1Label = 394,
    kIdDepth1Edit = 159,
    kIdDepth1Spin = 387,
    kIdDepth1Compare = 390,
    kIdDraft1Check = 181,
    kIdChangeDraft1Check = 182,
    kIdDraftAngle1Label = 395,
    kIdDraftAngle1Edit = 430,
    kIdDraftAngle1Spin = 392,
    kIdDraftAngle1Compare = 393,
    kIdDraft1OptionCheck = 180,
    kIdEndOption1ALabel = 703,
    kIdEndOption1ACombo = 693,
    kIdEndOption1BLabel = 704,
    kIdEndOption1BCombo = 694,
    kIdDirection2Combo = 717,
    kIdDirection2Label1 = 680,
    kIdDirection2Label2 = 681,
    kIdDirection2Label3 = 682,
    kIdEndCondition2Combo = 386,
    kIdDepth2Label = 396,
    kIdDepth2Edit = 160,
    kIdDepth2Spin = 388,
    kIdDepth2Compare = 397,
    kIdDraft2Check = 184,
    kIdChangeDraft2Check = 183,
    kIdDraftAngle2Label = 398,
    kIdDraftAngle2Edit = 431,
    kIdDraftAngle2Spin = 399,
    kIdDraftAngle2Compare = 400,
    kIdDraft2OptionCheck = 185,
    kIdEndOption2ALabel = 708,
    kIdEndOption2ACombo = 711,
    kIdEndOption2BLabel = 709,
    kIdEndOption2BCombo = 712,
    kIdBossOptionLabel = 713,
    kIdBossOptionCombo = 714,
    kIdCutOptionLabel = 715,
    kIdCutOptionCombo = 716,
    kIdThinFeatureCheck = 478,
    kIdThinFrame = 549,
    kIdThinTypeLabel = 666,
    kIdThinTypeCombo = 667,
    kIdThickness1Label = 450,
    kIdThickness1Edit = 448,
    kIdThickness1Spin = 449,
    kIdThickness1Compare = 391,
    kIdThickness2Label = 668,
    kIdThickness2Edit = 670,
    kIdThickness2Spin = 519,
    kIdThickness2Compare = 669,
};
} // namespace kvUIExtrudeIds
/// The simple hole dialog (kvUISimpleHole, template 319).
namespace kvUISimpleHoleIds {
enum Control : int {
    kIdEndConditionCombo = 385,
    kIdDepthLabel = 394,
    kIdDepthEdit = 159,
    kIdDepthSpin = 387,
    kIdDepthCompare = 390,
    kIdDiameterEdit = 388,
    kIdDiameterSpin = 389,
    kIdDiameterCompare = 391,
    kIdApplyDraftCheck = 181,
    kIdDraftCheck = 180,
    kIdDraftAngleLabel = 395,
    kIdDraftAngleEdit = 160,
    kIdDraftAngleSpin = 392,
    kIdDraftAngleCompare = 393,
    kIdDraftFlagRadio1 = 396,
    kIdDraftFlagRadio2 = 397,
    kIdDraftFlagRadio3 = 398,
    kIdEndOption1Label = 703,
    kIdEndOption1Combo = 693,
    kIdEndOption2Label = 704,
    kIdEndOption2Combo = 694,
};
} // namespace kvUISimpleHoleIds

/// The scale dialog (CScaleDlg, template 362).
namespace CScaleDlgIds {
enum Control : int {
    kIdScaleTypeCombo = 502,
    kIdUniformCheck = 180,
    kIdUniformEdit = 499,
    kIdUniformSpin = 501,
    kIdUniformCompare = 1004,
    kIdNonUniformCheck = 181,
    kIdXLabel = 509,
    kIdXEdit = 498,
    kIdXSpin = 500,
    kIdXCompare = 1003,
    kIdYLabel = 510,
    kIdYEdit = 504,
    kIdYSpin = 508,
    kIdYCompare = 506,
    kIdZLabel = 511,
    kIdZEdit = 503,
    kIdZSpin = 507,
    kIdZCompare = 505,
};
} // namespace CScaleDlgIds

/// The revolve dialog (kvUIRevolve, template 329).
namespace kvUIRevolveIds {
enum Control : int {
    kIdRevolveTypeCombo = 442,
    kIdAngleEdit = 160,
    kIdAngleSpin = 392,
    kIdAngleCompare = 391,
    kIdThinFeatureCheck = 180,
    kIdThicknessLabel = 454,
    kIdThicknessEdit = 444,
    kIdThicknessSpin = 445,
    kIdThicknessCompare = 393,
};
} // namespace kvUIRevolveIds

/// The rib dialog (kvUIRib, template 331).
namespace kvUIRibIds {
enum Control : int {
    kIdThicknessEdit = 444,
    kIdThicknessSpin = 445,
    kIdThicknessCompare = 453,
    kIdDraftCheck = 181,
    kIdChangeDraftCheck = 476,
    kIdDraftAngleLabel = 395,
    kIdDraftAngleEdit = 430,
    kIdDraftAngleSpin = 392,
    kIdDraftAngleCompare = 393,
    kIdDraftOptionCheck = 180,
};
} // namespace kvUIRibIds

/// The shell dialog (kvuishell, template 363).
namespace kvuishellIds {
enum Control : int {
    kIdThicknessEdit = 159,
    kIdThicknessCompare = 513,
    kIdThicknessSpin = 514,
    kIdOutwardChoiceRadio = 515,
};
} // namespace kvuishellIds

/// The simple fillet dialog (kvUISimpleFillet, template 321).
namespace kvUISimpleFilletIds {
enum Control : int {
    kIdRadiusSpin = 388,
    kIdRadiusCompare = 399,
    kIdRadiusEdit = 401,
    kIdTypeStatic = 402,
    kIdOptionCombo = 403,
    kIdOptionStatic = 652,
    kIdTypeTree = 658,
    kIdCommonOptionCombo = 687,
    kIdKind0OptionACombo = 688,
    kIdKind0OptionBCombo = 689,
    kIdKind2OptionACombo = 690,
    kIdKind2OptionBCombo = 691,
    kIdRadiusStatic = 1134,
};
} // namespace kvUISimpleFilletIds

/// The variable fillet dialog (kvUIVariableFillet, template 322).
namespace kvUIVariableFilletIds {
enum Control : int {
    kIdMaxRadiusSpin = 389,
    kIdMaxRadiusCompare = 400,
    kIdMaxRadiusEdit = 402,
    kIdMinRadiusEdit = 413,
    kIdMinRadiusCompare = 414,
    kIdChoiceACombo = 418,
    kIdMinRadiusSpin = 419,
    kIdOptionCombo = 687,
    kIdChoiceBCombo = 692,
};
} // namespace kvUIVariableFilletIds

/// The find dialog of circular patterns (CFindCirPatternDlg, template 131).
namespace CFindCirPatternDlgIds {
enum Control : int {
    kIdInstanceCountCompare = 479,
    kIdAngleCompare = 480,
    kIdSeedCountCompare = 481,
    kIdSeedEdit = 483,
    kIdInstanceSpin = 484,
    kIdAngleSpin = 485,
    kIdSeedSpin = 486,
    kIdAngleEdit = 487,
    kIdInstanceEdit = 1001,
    kIdEqualSpacingCombo = 1010,
    kIdOptionCombo = 1011,
    kIdSeedKindCombo = 1012,
};
} // namespace CFindCirPatternDlgIds

/// The find dialog of linear patterns (CFindLinPatternDlg, template 354).
namespace CFindLinPatternDlgIds {
enum Control : int {
    kIdBothDirectionsCheck = 180,
    kIdCount2Edit = 491,
    kIdCount1Spin = 492,
    kIdCount2Spin = 493,
    kIdSpacing1Edit = 494,
    kIdSpacing2Edit = 495,
    kIdSpacing1Spin = 496,
    kIdSpacing2Spin = 497,
    kIdDirection2Static1 = 498,
    kIdDirection2Static2 = 499,
    kIdOptionCombo = 523,
    kIdSeedKindCombo = 524,
    kIdDir2OptionCombo = 644,
    kIdDirection2Static3 = 645,
    kIdCount1Compare = 1000,
    kIdCount1Edit = 1001,
    kIdSpacing1Compare = 1002,
    kIdSeedCountCompare = 1006,
    kIdSeedEdit = 1007,
    kIdSeedSpin = 1008,
    kIdCount2Compare = 1009,
    kIdSpacing2Compare = 1012,
};
} // namespace CFindLinPatternDlgIds

/// The modify dialog of circular patterns (CRepCirPatternDlg, template 129).
namespace CRepCirPatternDlgIds {
enum Control : int {
    kIdInstanceSpin = 488,
    kIdAngleEdit = 489,
    kIdAngleSpin = 490,
    kIdInstanceEdit = 1001,
    kIdEqualSpacingCheck = 1011,
    kIdOptionCheck = 1012,
};
} // namespace CRepCirPatternDlgIds

/// The modify dialog of linear patterns (CRepLinPatternDlg, template 135).
namespace CRepLinPatternDlgIds {
enum Control : int {
    kIdDirection2Static1 = 500,
    kIdDirection2Static2 = 501,
    kIdDir2OptionCombo = 639,
    kIdDirection2Static3 = 646,
    kIdOptionCombo = 647,
    kIdCount1Edit = 1001,
    kIdCount1Spin = 1003,
    kIdSpacing1Edit = 1004,
    kIdSpacing1Spin = 1005,
    kIdCount2Edit = 1010,
    kIdCount2Spin = 1011,
    kIdSpacing2Edit = 1013,
    kIdSpacing2Spin = 1014,
};
} // namespace CRepLinPatternDlgIds

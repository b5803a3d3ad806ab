// Control ids of the criteria dialogs' templates in the tool's resource library. Each template
// numbers its own controls, so the names live in one namespace per dialog; the dialog's class
// brings its own in (`using enum`), and code outside it says `kvUIDome::kIdDistanceEdit`.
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

/// The find dialog of lofts (kvUIFindLoft, template 375).
namespace kvUIFindLoftIds {
enum Control : int {
    kIdThinFeatureCheck = 560,
    kIdThinTypeLabel = 590,
    kIdThinTypeCombo = 591,
    kIdThinDirectionLabel = 550,
    kIdThinDirectionCombo = 572,
    kIdThicknessEdit = 594,
    kIdThicknessSpin = 593,
    kIdThicknessCompare = 595,
    kIdThicknessLabel = 592,
    kIdStartConditionCombo = 577,
    kIdStartValueEdit = 581,
    kIdStartValueSpin = 580,
    kIdStartValueCompare = 579,
    kIdStartValueLabel = 578,
    kIdEndConditionCombo = 582,
    kIdEndValueEdit = 585,
    kIdEndValueSpin = 586,
    kIdEndValueCompare = 584,
    kIdEndValueLabel = 583,
    kIdLoftOptionCombo = 639,
    kIdIsClosedCombo = 587,
    kIdBossOptionCombo = 589,
    kIdBossOptionLabel = 588,
};
} // namespace kvUIFindLoftIds

/// The find dialog of sweeps (kvUIFindSweep, template 371).
namespace kvUIFindSweepIds {
enum Control : int {
    kIdThinFeatureCheck = 180,
    kIdThicknessEdit = 159,
    kIdThicknessSpin = 519,
    kIdThicknessCompare = 540,
    kIdThicknessLabel = 539,
    kIdThinTypeLabel = 551,
    kIdThinTypeCombo = 544,
    kIdThinDirectionLabel = 550,
    kIdThinDirectionCombo = 547,
    kIdOrientationCombo = 535,
    kIdStartTangencyCombo = 542,
    kIdEndTangencyCombo = 543,
    kIdGuideCurveCombo = 538,
    kIdSweepOptionCombo = 541,
    kIdSecondOptionCombo = 546,
    kIdGuideOptionCombo = 536,
    kIdBossOptionCombo = 537,
    kIdBossOptionLabel = 552,
};
} // namespace kvUIFindSweepIds

/// The modify dialog of curve-driven patterns (kvUIModifyCurveDrivenPattern, template 379).
namespace kvUIModifyCurveDrivenPatternIds {
enum Control : int {
    kIdCount1Edit = 621,
    kIdCount1Spin = 622,
    kIdCount1Label = 623,
    kIdCount2Edit = 1002,
    kIdCount2Spin = 1005,
    kIdCount2Label = 624,
    kIdSpacing1Edit = 625,
    kIdSpacing1Spin = 626,
    kIdSpacing1Label = 627,
    kIdSpacing2Edit = 496,
    kIdSpacing2Spin = 628,
    kIdSpacing2Label = 629,
    kIdSpacing1ModeCombo = 526,
    kIdSpacing2ModeCombo = 527,
    kIdFirstModeCombo = 630,
    kIdSecondModeCombo = 525,
    kIdDir2ExtraOptionCombo = 634,
    kIdOptionACombo = 638,
    kIdDirection2Static1 = 633,
    kIdDirection2Static2 = 636,
};
} // namespace kvUIModifyCurveDrivenPatternIds

/// The modify dialog of lofts (kvUIModifyLoft, template 377).
namespace kvUIModifyLoftIds {
enum Control : int {
    kIdThinStatic1 = 548,
    kIdThinStatic2 = 549,
    kIdThinTypeCombo = 562,
    kIdThinDirectionLabel = 550,
    kIdThinDirectionCombo = 572,
    kIdThicknessEdit = 565,
    kIdThicknessSpin = 566,
    kIdThicknessLabel = 563,
    kIdStartConditionCombo = 573,
    kIdStartValueEdit = 161,
    kIdStartValueSpin = 521,
    kIdStartValueLabel = 575,
    kIdEndConditionCombo = 574,
    kIdEndValueEdit = 160,
    kIdEndValueSpin = 520,
    kIdEndValueLabel = 576,
    kIdLoftOptionCombo = 557,
    kIdIsClosedCombo = 554,
    kIdBossOptionCombo = 567,
    kIdBossOptionLabel = 555,
};
} // namespace kvUIModifyLoftIds

/// The modify dialog of sweeps (kvUIModifySweep, template 373).
namespace kvUIModifySweepIds {
enum Control : int {
    kIdThinStatic1 = 548,
    kIdThinStatic2 = 549,
    kIdThinTypeCombo = 544,
    kIdThinDirectionLabel = 550,
    kIdThinDirectionCombo = 547,
    kIdThicknessEdit = 159,
    kIdThicknessSpin = 519,
    kIdThicknessLabel = 539,
    kIdOrientationCombo = 535,
    kIdStartTangencyCombo = 542,
    kIdEndTangencyCombo = 543,
    kIdSweepOptionCombo = 541,
    kIdSecondOptionCombo = 546,
    kIdGuideOptionCombo = 536,
    kIdGuideOptionLabel = 641,
    kIdBossOptionCombo = 537,
    kIdBossOptionLabel = 552,
};
} // namespace kvUIModifySweepIds

/// The modify dialog of shells (kvuiModifyShellParam, template 364).
namespace kvuiModifyShellParamIds {
enum Control : int {
    kIdChangeOptionCheck = 182,
    kIdOptionRadio = 515,
    kIdOptionSecondRadio = 516,
    kIdTargetRadio = 2919,
    kIdThicknessEdit = 444,
    kIdThicknessSpin = 445,
};
} // namespace kvuiModifyShellParamIds

/// The find dialog of curve-driven patterns (kvUIFindCurveDrivenPattern, template 378).
namespace kvUIFindCurveDrivenPatternIds {
enum Control : int {
    kIdCount1Edit = 597,
    kIdCount1Spin = 598,
    kIdCount1Compare = 596,
    kIdCount1Label = 599,
    kIdCount2Edit = 601,
    kIdCount2Spin = 603,
    kIdCount2Compare = 602,
    kIdCount2Label = 600,
    kIdSpacing1Edit = 604,
    kIdSpacing1Spin = 499,
    kIdSpacing1Compare = 1004,
    kIdSpacing1Label = 605,
    kIdSpacing2Edit = 608,
    kIdSpacing2Spin = 607,
    kIdSpacing2Compare = 1003,
    kIdSpacing2Label = 606,
    kIdCount3Edit = 609,
    kIdCount3Spin = 611,
    kIdCount3Compare = 610,
    kIdCount3Label = 617,
    kIdSpacing1ModeCombo = 525,
    kIdSpacing2ModeCombo = 524,
    kIdFirstModeCombo = 526,
    kIdSecondModeCombo = 527,
    kIdSeedKindCombo = 529,
    kIdDir2ExtraOptionCombo = 612,
    kIdOptionACombo = 528,
    kIdDirection2Check = 613,
    kIdDirection2Static1 = 620,
    kIdDirection2Static2 = 615,
};
} // namespace kvUIFindCurveDrivenPatternIds

/// The find dialogs of sketch-driven and table-driven patterns (dnFindPatternCounts, templates 137 and
/// 136): the same controls but for the two choice combos.
namespace dnFindPatternCountsIds {
enum Control : int {
    kIdSketchChoiceACombo = 525,
    kIdSketchChoiceBCombo = 526,
    kIdTableChoiceACombo = 526,
    kIdTableChoiceBCombo = 642,
    kIdCount1Edit = 1013,
    kIdCount1Spin = 1014,
    kIdCount1Compare = 1012,
    kIdCount2Edit = 1007,
    kIdCount2Spin = 1008,
    kIdCount2Compare = 1006,
};
} // namespace dnFindPatternCountsIds

/// The all-types page of the hole-wizard sheet (CPageAllWzd, template 353).
namespace CPageAllWzdIds {
enum Control : int {
    kIdEndConditionCombo = 470,
    kIdDiameterEdit = 159,
    kIdDiameterSpin = 464,
    kIdDiameterCompare = 468,
    kIdDepthEdit = 466,
    kIdDepthSpin = 387,
    kIdDepthCompare = 469,
};
} // namespace CPageAllWzdIds

/// The page of legacy holes in the hole-wizard sheet (CPageLegacy, template 340).
namespace CPageLegacyIds {
enum Control : int {
    kIdHoleTypeCombo = 460,
    kIdEndConditionCombo = 461,
    kIdList = 462,
    kIdPicture = 463,
};
} // namespace CPageLegacyIds

/// A page of the hole-wizard sheet (kvUIHoleWzdPage, template 333): the grid takes the placeholder's place.
namespace kvUIHoleWzdPageIds {
enum Control : int {
    kIdPlaceholder = 1003,
    kIdPicture = 458,
};
} // namespace kvUIHoleWzdPageIds

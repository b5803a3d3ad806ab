// Control ids of the property sheet's two pages in the tool's resource library. Both pages share
// the run, stop, status and result controls, which the sheet binds on whichever page is shown.
#pragma once

/// The find page (CFindPage, template 156).
namespace CFindPageIds {
enum Control : int {
    kIdType = 1087,
    kIdCategory = 596,
    kIdCriteria = 1019,
    kIdModify = 733,
    kIdApplySelected = 1008,
    kIdApplyAll = 1020,
    kIdIncludeSuppressed = 180,
    kIdIncludeUnsuppressed = 181,
    kIdReference = 477,
    kIdExact = 743,
    kIdPercent = 744,
    kIdSpin = 519,
    kIdPercentEdit = 159,
    kIdRun = 734,
    kIdStop = 735,
    kIdResultTree = 729,
    kIdStatus = 730,
    kIdUnsuppressChildren = 182,
};
} // namespace CFindPageIds

/// The simplify page (CSimplifyPage, template 380).
namespace CSimplifyPageIds {
enum Control : int {
    kIdApply = 1030,
    kIdAllFound = 180,
    kIdKinds = 1087,
    kIdNewConfiguration = 182,
    kIdAssemblyOption = 658,
    kIdSizeOption = 684,
    kIdVolumeOption = 686,
    kIdConfigurationTree = 721,
    kIdConfigurationName = 159,
    kIdLabel = 719,
    kIdSimplifyRun = 734,
    kIdSimplifyStop = 735,
    kIdSimplifyResultTree = 729,
    kIdSimplifyStatus = 730,
    kIdProgress = 742,
    kIdSimplifyUnsuppressChildren = 183,
    kIdFactor = 654,
};
} // namespace CSimplifyPageIds

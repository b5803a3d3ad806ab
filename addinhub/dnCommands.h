// The loader's commands and enable states, its report-manager start and its help entries.
#pragma once

#include "platform/base/CString.h"

namespace dnldr {

/// The enable-state rules; 1 available, 0 greyed.
enum class EnableRule {
    Comparison,
    FindFeatures,
    Simplify,
    FeaturePaint,
    PowerSelect,
    GeometryAnalysis,
    ThicknessAnalysis,
    FindReplaceAnnotation,
    SymmetryCheck,
    BendSequence
};
int EnableState(EnableRule rule);

/// Opens the Compare Documents control for the comparison of `module` (6, 1, 0 or 10).
void OnCompDocs(int module);
/// Opens the Simplify control in start mode 0 find, 1 replace, 2 suppress, 3 simplify.
void OnSimplifyMode(int mode);
void OnFeaturePaint();
void OnPowerSelect();
/// The stand-alone comparison controls, driven through the Compare Documents wiring.
void OnFeatureCompare();
void OnGeometryCompare();
/// Loads the tool library of `module` as its command does and calls its command export.
void RunLibraryCommand(int module);

/// Starts ReportDesk with the host's language; true when it started.
bool StartReportManager();
/// Help file A (context help) and B (application help) for the host's language.
CString HelpFileContext();
CString HelpFileApplication();
/// Opens `topic` of help file A with HTML Help.
void ShowHelpTopic(unsigned topic);
/// Hands help file B and topic 1077 to the host.
void ShowApplicationHelp();
/// The contents topic of help file A through the framework's context help.
void ShowContentsHelp();
/// Shows the About box.
void ShowAbout();

} // namespace dnldr

// Ids of the application's and the documents' user preferences: toggles, integers, doubles and
// texts are separate number-keyed stores, so one id may mean different things in two of them.
#pragma once

#include "host/api/iids.h"

/// Application toggles (IKelvane::GetUserPreferenceToggle / SetUserPreferenceToggle).
namespace kv::host::app_toggle {
inline constexpr LONG kOpenShowsConfigurations = 25;
inline constexpr LONG kKeepTreeExpanded = 64;
inline constexpr LONG kRegenerateOnEditPrompt = 77;
inline constexpr LONG kPromptOnOpen = 97;
inline constexpr LONG kImportAsOneBody = 111;
inline constexpr LONG kFastGraphics = 136;
inline constexpr LONG kSketchInference = 249;
} // namespace kv::host::app_toggle

/// Application integers (IKelvane::GetUserPreferenceIntegerValue / SetUserPreferenceIntegerValue).
namespace kv::host::app_integer {
inline constexpr LONG kSavedState = 3;
inline constexpr LONG kSaveAssemblyAsPart = 201;
} // namespace kv::host::app_integer

/// Application doubles (IKelvane::GetUserPreferenceDoubleValue).
namespace kv::host::app_double {
inline constexpr LONG kMetricSpinIncrement = 4;
inline constexpr LONG kInchSpinIncrement = 5;
inline constexpr LONG kAngleSpinIncrement = 6;
inline constexpr LONG kDensity = 7;
} // namespace kv::host::app_double

/// Application texts (IKelvane::GetUserPreferenceStringValue).
namespace kv::host::app_text {
inline constexpr LONG kSheetFormatFolders = 7;
inline constexpr LONG kPartTemplate = 8;
inline constexpr LONG kDrawingTemplate = 10;
} // namespace kv::host::app_text

/// Document toggles (IModelDoc2::GetUserPreferenceToggle / SetUserPreferenceToggle).
namespace kv::host::doc_toggle {
inline constexpr LONG kHatchFromMaterial = 193;
} // namespace kv::host::doc_toggle

/// Document integers (IModelDoc2::GetUserPreferenceIntegerValue / SetUserPreferenceIntegerValue).
namespace kv::host::doc_integer {
inline constexpr LONG kLengthUnit = 47;
inline constexpr LONG kImageResolution = 48;
inline constexpr LONG kLengthDecimals = 49;
inline constexpr LONG kAngleDecimals = 52;
inline constexpr LONG kBackgroundColour = 173;
inline constexpr LONG kDefaultColour = 185;
} // namespace kv::host::doc_integer

/// Document doubles (IModelDoc2::GetUserPreferenceDoubleValue); 73 to 78 are the six light values.
namespace kv::host::doc_double {
inline constexpr LONG kDensity = 7;
inline constexpr LONG kFirstLight = 73;
} // namespace kv::host::doc_double

/// Document display and tree options the feature tree and the tools read, or switch off and put back while
/// they colour a model.
namespace kv::host::doc_toggle {
inline constexpr LONG kShowFeatureNames = 95;
inline constexpr LONG kShowFeatureDescriptions = 96;
/// Switched off while a symmetry check shows its colours (with kCheckColoursOffSecond).
inline constexpr LONG kCheckColoursOffFirst = 13;
inline constexpr LONG kCheckColoursOffSecond = 196;
/// Switched off while a symmetry run paints with its own highlight colour (doc_integer::kBackgroundColour).
inline constexpr LONG kRunHighlightOff = 137;
/// The document's BOMs shown in the BOM comparison's form.
inline constexpr LONG kBomView = 197;
} // namespace kv::host::doc_toggle

/// Application integers: the selection colours (0x00BBGGRR) the tools show their results in.
namespace kv::host::app_integer {
inline constexpr LONG kSelectedResultColour = 103;
inline constexpr LONG kResultColour = 104;
/// The colour (0x00BBGGRR) a geometry check highlights what it found in.
inline constexpr LONG kHighlightColour = 105;
} // namespace kv::host::app_integer

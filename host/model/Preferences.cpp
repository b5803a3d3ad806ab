/*
 * Answers preference reads from two layers: the values written to a store and, behind them, fixed
 * default tables chosen by the store's scope. Reads of the four plain types go through Lookup,
 * while text formats fall back to a default-built TextFormatData. Writes touch only the store's
 * own maps, so the default tables are shared by all stores and never change. Each type has its own
 * map, which means the same id can be in use as a toggle and as an integer without a clash.
 */
#include "host/model/Preferences.h"

#include <cmath>
#include <numbers>

namespace kv::host {

namespace {

// An entry of false reads the same as a missing id, because Toggle falls back to false; the
// entries of true are the ones that change an answer.
const std::map<LONG, bool> kApplicationToggles = {
    {app_toggle::kOpenShowsConfigurations, false}, {app_toggle::kKeepTreeExpanded, false},
    {app_toggle::kRegenerateOnEditPrompt, true},   {app_toggle::kPromptOnOpen, true},
    {app_toggle::kImportAsOneBody, false},         {app_toggle::kFastGraphics, true},
    {app_toggle::kSketchInference, true}};
const std::map<LONG, LONG> kApplicationIntegers = {{app_integer::kSavedState, 0},
                                                   {app_integer::kSaveAssemblyAsPart, 0},
                                                   {99, 75},
                                                   {app_integer::kSelectedResultColour, 0x0000FF00},
                                                   {app_integer::kResultColour, 0x00FF0000},
                                                   {app_integer::kHighlightColour, 0x000000FF}};
// The angle step is one degree in radians, about 0.01745; 0.00254 is a tenth of an inch in metres.
const std::map<LONG, double> kApplicationDoubles = {
    {app_double::kMetricSpinIncrement, 0.01},
    {app_double::kInchSpinIncrement, 0.00254},
    {app_double::kAngleSpinIncrement, std::numbers::pi / 180.0},
    {app_double::kDensity, 1000.0}};
// The paths are relative, so whoever opens them has to settle the base folder.
const std::map<LONG, std::wstring> kApplicationTexts = {{app_text::kSheetFormatFolders, L"templates"},
                                                        {kPrefPartTemplate, L"templates/Part.kvlprt"},
                                                        {kPrefAssemblyTemplate, L"templates/Assembly.kvlasm"},
                                                        {kPrefDrawingTemplate, L"templates/Drawing.kvldrw"}};

const std::map<LONG, bool> kDocumentToggles = {{doc_toggle::kShowFeatureNames, true},
                                               {doc_toggle::kShowFeatureDescriptions, false}};
const std::map<LONG, LONG> kDocumentIntegers = {{kPrefLengthUnit, 0},
                                                {kPrefLengthDecimals, 2},
                                                {kPrefAngleDecimals, 2},
                                                {doc_integer::kBackgroundColour, 0x00FFFFFF},
                                                {doc_integer::kDefaultColour, 0x00C0C0C0}};
// The six light values, from doc_double::kFirstLight on.
const std::map<LONG, double> kDocumentDoubles = {
    {doc_double::kDensity, 1000.0},     {doc_double::kFirstLight, 0.9},
    {doc_double::kFirstLight + 1, 0.6}, {doc_double::kFirstLight + 2, 0.5},
    {doc_double::kFirstLight + 3, 0.4}, {doc_double::kFirstLight + 4, 0.0},
    {doc_double::kFirstLight + 5, 0.0}};
// Empty, but Text still needs a table of this type to pass for the document scope. A document text
// never written therefore reads as an empty string.
const std::map<LONG, std::wstring> kDocumentTexts = {};

// A written value wins even when it is false, 0 or empty, since presence in the map counts and not
// the value.
template <class T>
T Lookup(const std::map<LONG, T>& set, const std::map<LONG, T>& defaults, LONG id, T none) {
    if (auto found = set.find(id); found != set.end())
        return found->second;
    if (auto found = defaults.find(id); found != defaults.end())
        return found->second;
    return none;
}

} // namespace

// Defaults are not copied in, so Toggles() and its siblings list only what was really written.
Preferences::Preferences(PreferenceScope scope) : scope_(scope) {}

bool Preferences::Toggle(LONG id) const {
    return Lookup(toggles_, scope_ == PreferenceScope::Application ? kApplicationToggles : kDocumentToggles,
                  id, false);
}

LONG Preferences::Integer(LONG id) const {
    // `none` must have exactly the value type of the maps or T cannot be deduced; hence LONG(0)
    // and not a plain 0.
    return Lookup(integers_,
                  scope_ == PreferenceScope::Application ? kApplicationIntegers : kDocumentIntegers, id,
                  LONG(0));
}

double Preferences::Double(LONG id) const {
    return Lookup(doubles_, scope_ == PreferenceScope::Application ? kApplicationDoubles : kDocumentDoubles,
                  id, 0.0);
}

std::wstring Preferences::Text(LONG id) const {
    return Lookup(texts_, scope_ == PreferenceScope::Application ? kApplicationTexts : kDocumentTexts, id,
                  std::wstring());
}

// Scope plays no part here: an id never set gives the initial values of TextFormatData, such as a
// height of 0.0035 and a point size of 10.
TextFormatData Preferences::TextFormat(LONG id) const {
    if (auto found = textFormats_.find(id); found != textFormats_.end())
        return found->second;
    return TextFormatData();
}

// Inserts or overwrites. Writing a value equal to the default still records it, and no setter
// removes an entry again.
void Preferences::SetToggle(LONG id, bool on) {
    toggles_[id] = on;
}
void Preferences::SetInteger(LONG id, LONG value) {
    integers_[id] = value;
}
void Preferences::SetDouble(LONG id, double value) {
    doubles_[id] = value;
}
void Preferences::SetText(LONG id, const std::wstring& value) {
    texts_[id] = value;
}
void Preferences::SetTextFormat(LONG id, const TextFormatData& value) {
    textFormats_[id] = value;
}

} // namespace kv::host

#include "host/model/Preferences.h"

#include <cmath>
#include <numbers>

namespace kv::host {

namespace {

const std::map<LONG, bool> kApplicationToggles = {{25, false},  {64, false}, {77, true}, {97, true},
                                                  {111, false}, {136, true}, {249, true}};
const std::map<LONG, LONG> kApplicationIntegers = {
    {3, 0}, {201, 0}, {99, 75}, {103, 0x0000FF00}, {104, 0x00FF0000}, {105, 0x000000FF}};
const std::map<LONG, double> kApplicationDoubles = {{4, 0.01}, {5, 0.00254}, {6, std::numbers::pi / 180.0}, {7, 1000.0}};
const std::map<LONG, std::wstring> kApplicationTexts = {{7, L"templates"},
                                                        {kPrefPartTemplate, L"templates/Part.kvlprt"},
                                                        {kPrefAssemblyTemplate, L"templates/Assembly.kvlasm"},
                                                        {kPrefDrawingTemplate, L"templates/Drawing.kvldrw"}};

// 95 and 96: the feature tree shows feature names (on) and feature descriptions (off).
const std::map<LONG, bool> kDocumentToggles = {{95, true}, {96, false}};
const std::map<LONG, LONG> kDocumentIntegers = {{kPrefLengthUnit, 0},
                                                {kPrefLengthDecimals, 2},
                                                {kPrefAngleDecimals, 2},
                                                {173, 0x00FFFFFF},
                                                {185, 0x00C0C0C0}};
const std::map<LONG, double> kDocumentDoubles = {{7, 1000.0}, {73, 0.9}, {74, 0.6}, {75, 0.5},
                                                 {76, 0.4},   {77, 0.0}, {78, 0.0}};
const std::map<LONG, std::wstring> kDocumentTexts = {};

template <class T>
T Lookup(const std::map<LONG, T>& set, const std::map<LONG, T>& defaults, LONG id, T none) {
    if (auto found = set.find(id); found != set.end())
        return found->second;
    if (auto found = defaults.find(id); found != defaults.end())
        return found->second;
    return none;
}

} // namespace

Preferences::Preferences(PreferenceScope scope) : scope_(scope) {}

bool Preferences::Toggle(LONG id) const {
    return Lookup(toggles_, scope_ == PreferenceScope::Application ? kApplicationToggles : kDocumentToggles,
                  id, false);
}

LONG Preferences::Integer(LONG id) const {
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

TextFormatData Preferences::TextFormat(LONG id) const {
    if (auto found = textFormats_.find(id); found != textFormats_.end())
        return found->second;
    return TextFormatData();
}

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

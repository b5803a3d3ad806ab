// Number-keyed preference stores (toggles, integers, doubles, texts) with the host's defaults.
// Every id is accepted; an id never written answers its default (0, 0.0 or "" when none).
#pragma once

#include "host/api/PreferenceIds.h"
#include "platform/base/WinTypes.h"

#include <map>
#include <string>

namespace kv::host {

/// One text-format setting (annotation font): what the document's text-format objects answer.
struct TextFormatData {
    double charHeight = 0.0035; ///< metres
    bool charHeightInPoints = false;
    double widthFactor = 1.0;
    double spacing = 1.0;
    double slant = 0.0; ///< radians
    bool italic = false;
    bool bold = false;
    bool underline = false;
    bool strikeOut = false;
    bool vertical = false;
    bool backwards = false;
    std::wstring typeFace = L"Century Gothic";
    LONG sizeMode = 0; ///< 0 by line spacing and length, 1 by point size
    double lineSpacing = 0.0;
    double lineLength = 0.0;
    LONG pointSize = 10;
};

/// Which defaults a store starts from.
enum class PreferenceScope { Application, Document };

/// The four stores of one scope; the objects that answer the preference calls log the writes.
class Preferences {
public:
    explicit Preferences(PreferenceScope scope);

    bool Toggle(LONG id) const;
    LONG Integer(LONG id) const;
    double Double(LONG id) const;
    std::wstring Text(LONG id) const;
    /// The text format `id`; the default format when none was set.
    TextFormatData TextFormat(LONG id) const;

    void SetToggle(LONG id, bool on);
    void SetInteger(LONG id, LONG value);
    void SetDouble(LONG id, double value);
    void SetText(LONG id, const std::wstring& value);
    void SetTextFormat(LONG id, const TextFormatData& value);

    /// The values written so far (what a document file keeps).
    const std::map<LONG, bool>& Toggles() const { return toggles_; }
    const std::map<LONG, LONG>& Integers() const { return integers_; }
    const std::map<LONG, double>& Doubles() const { return doubles_; }
    const std::map<LONG, std::wstring>& Texts() const { return texts_; }
    const std::map<LONG, TextFormatData>& TextFormats() const { return textFormats_; }

private:
    PreferenceScope scope_;
    std::map<LONG, bool> toggles_;
    std::map<LONG, LONG> integers_;
    std::map<LONG, double> doubles_;
    std::map<LONG, std::wstring> texts_;
    std::map<LONG, TextFormatData> textFormats_;
};

/// Application integer preference: an assembly saved as a part becomes one part.
inline constexpr LONG kPrefSaveAssemblyAsPart = app_integer::kSaveAssemblyAsPart;
/// Document integer preferences bound to the document's user units.
inline constexpr LONG kPrefLengthUnit = doc_integer::kLengthUnit;
inline constexpr LONG kPrefLengthDecimals = doc_integer::kLengthDecimals;
inline constexpr LONG kPrefAngleDecimals = doc_integer::kAngleDecimals;
/// Application text preferences: default part, assembly (ours) and drawing templates.
inline constexpr LONG kPrefPartTemplate = app_text::kPartTemplate;
inline constexpr LONG kPrefAssemblyTemplate = 9;
inline constexpr LONG kPrefDrawingTemplate = app_text::kDrawingTemplate;

} // namespace kv::host

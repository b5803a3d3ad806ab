// The content of a document as plain data: what a document file holds and what a document
// object is built from. Members a newer writer added and this one does not know are kept as JSON
// object text in `unknown`, so that they survive a load and save.
#pragma once

#include "host/geometry/GeometryShape.h"
#include "platform/base/WinTypes.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace kv::host {

/// The three document kinds, numbered as the host's document type codes.
enum class DocumentKind { Part = 1, Assembly = 2, Drawing = 3 };

/// Custom property types.
namespace property_type {
inline constexpr LONG kUnknown = 0;
inline constexpr LONG kNumber = 3;
inline constexpr LONG kYesNo = 11;
inline constexpr LONG kText = 30;
inline constexpr LONG kDate = 64;
} // namespace property_type

struct CustomProperty {
    std::wstring name;
    LONG type = property_type::kText;
    std::wstring value;
};

struct ConfigurationData {
    std::wstring name;
    std::wstring alternateName;
    std::wstring comment;
    std::wstring description;
    std::wstring parent; ///< the configuration it derives from ("" for a top-level one)
    std::vector<CustomProperty> properties;
    std::string unknown;
};

struct FeatureData {
    std::wstring typeName;
    std::wstring name;
    std::wstring description;
    std::vector<std::wstring> suppressedIn; ///< configurations where the feature is suppressed
    bool locked = false;
    bool frozen = false;
    std::vector<FeatureData> children;
    std::string unknown;
};

struct ExternalReference {
    std::wstring name;
    std::wstring modelPath;
    std::wstring componentName;
    std::wstring featureName;
    std::wstring dataText;
    LONG state = 0; ///< 0 ok, 1 broken, 3 out of context, 4 locked, 5 not found
    std::wstring configuration;
};

struct NamedView {
    std::wstring name;
    std::array<double, 16> orientation{};
};

struct StoredItem {
    std::wstring name; ///< a plain file name: the stored path
    std::string bytes;
};

/// A body of a part: its name and its shape.
struct BodyData {
    std::wstring name;
    GeometryShapePtr shape;
};

struct PreferenceData {
    std::map<LONG, bool> toggles;
    std::map<LONG, LONG> integers;
    std::map<LONG, double> doubles;
    std::map<LONG, std::wstring> texts;
};

struct DocumentData {
    DocumentKind kind = DocumentKind::Part;
    std::wstring activeConfiguration;
    std::vector<ConfigurationData> configurations;
    std::vector<CustomProperty> properties; ///< the file's own (configuration "")
    std::array<std::wstring, 8>
        summary; ///< title, subject, author, keywords, comment, saved by, created, saved
    std::vector<ExternalReference> references;
    std::vector<NamedView> namedViews;
    std::vector<StoredItem> items;
    PreferenceData preferences;
    std::vector<FeatureData> features;
    std::vector<BodyData> bodies; ///< in the part's body order
    std::string unknown;
};

/// "part", "assembly", "drawing".
const wchar_t* KindName(DocumentKind kind);
/// ".kvlprt", ".kvlasm", ".kvldrw".
const wchar_t* KindExtension(DocumentKind kind);
/// True when the file name's extension is ".step" or ".stp" (case ignored): a STEP file opens as
/// a part holding the imported body.
bool IsStepPath(const std::wstring& path);
/// The kind a file name's extension names (".prt"/".kvlprt", ".asm"/".kvlasm", ".drw"/".kvldrw",
/// case ignored); false when it names none.
bool KindFromPath(const std::wstring& path, DocumentKind* kind);

} // namespace kv::host

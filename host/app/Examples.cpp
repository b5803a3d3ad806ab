#include "host/app/Examples.h"

#include "host/files/DocumentFile.h"
#include "platform/base/Utf.h"

#include <filesystem>

namespace kv::host {

namespace {

FeatureData Node(const wchar_t* type, const wchar_t* name, std::vector<FeatureData> children = {},
                 std::vector<std::wstring> suppressedIn = {}) {
    FeatureData feature;
    feature.typeName = type;
    feature.name = name;
    feature.children = std::move(children);
    feature.suppressedIn = std::move(suppressedIn);
    return feature;
}

} // namespace

DocumentData BracketExample() {
    DocumentData data;
    data.kind = DocumentKind::Part;
    ConfigurationData standard;
    standard.name = L"Default";
    standard.description = L"Solid bracket";
    standard.properties = {{L"Mass", property_type::kNumber, L"0.42"}};
    ConfigurationData light;
    light.name = L"Light";
    light.description = L"Bracket with lightening cut";
    light.parent = L"Default";
    light.properties = {{L"Mass", property_type::kNumber, L"0.31"}};
    data.configurations = {standard, light};
    data.activeConfiguration = L"Default";
    data.properties = {{L"PartNo", property_type::kText, L"BR-100"},
                       {L"Description", property_type::kText, L"Mounting bracket"},
                       {L"Material", property_type::kText, L"AISI 1020"}};
    data.summary[0] = L"Bracket";
    data.summary[2] = L"Kelvane examples";
    data.features = {
        Node(L"RefPlane", L"Front Plane"),
        Node(L"RefPlane", L"Top Plane"),
        Node(L"RefPlane", L"Right Plane"),
        Node(L"OriginProfileFeature", L"Origin"),
        Node(L"Boss", L"Base-Extrude", {Node(L"ProfileFeature", L"Sketch1")}),
        Node(L"Boss", L"Flange-Extrude", {Node(L"ProfileFeature", L"Sketch2")}),
        Node(L"HoleWzd", L"Mounting Hole", {Node(L"ProfileFeature", L"Sketch3")}),
        Node(L"LPattern", L"Hole Pattern"),
        Node(L"Cut", L"Lightening Cut", {Node(L"ProfileFeature", L"Sketch4", {}, {L"Default"})},
             {L"Default"}),
        Node(L"Fillet", L"Edge Fillet"),
    };
    return data;
}

bool WriteExamples(const std::wstring& folder, std::wstring* message) {
    std::error_code error;
    std::filesystem::create_directories(kv::ToUtf8(folder), error);
    FileError failure;
    if (!WriteDocumentFile(folder + L"/bracket.kvlprt", BracketExample(), &failure)) {
        if (message)
            *message = failure.message;
        return false;
    }
    return true;
}

} // namespace kv::host

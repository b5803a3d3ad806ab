#include "host/app/Examples.h"

#include "host/api/IModeler.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"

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

/// The spacer, the bracket assembly and the bracket drawing (the bracket is written first).
bool WriteAssemblyExamples(const std::wstring& folder, std::wstring* message) {
    FileError failure;
    bool ok =
        WriteDocumentFile(folder + L"/spacer.kvlprt", SpacerExample(), &failure) &&
        WriteDocumentFile(folder + L"/bracket-assembly.kvlasm", BracketAssemblyExample(folder), &failure) &&
        WriteDocumentFile(folder + L"/bracket.kvldrw", BracketDrawingExample(folder), &failure);
    if (!ok && message)
        *message = failure.message;
    return ok;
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

DocumentData SpacerExample() {
    DocumentData data;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    data.properties = {{L"PartNo", property_type::kText, L"SP-20"}};
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<IBody2> block;
    const double record[] = {0, 0, 0.01, 0, 0, 1, 0.04, 0.02, 0.01};
    if (modeler)
        modeler->CreateBlockBody(record, block.GetAddressOf());
    if (block)
        data.bodies = {{L"Spacer", ShapeOfBody(block.Get())}};
    return data;
}

DocumentData BracketAssemblyExample(const std::wstring& folder) {
    DocumentData data;
    data.kind = DocumentKind::Assembly;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}, {L"Single", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    auto instance = [&](const wchar_t* name, const wchar_t* file, double x) {
        ComponentData component;
        component.name = name;
        component.modelPath = folder + L"/" + file;
        component.configuration = L"Default";
        component.transform[9] = x;
        return component;
    };
    data.components = {instance(L"bracket-1", L"bracket.kvlprt", 0),
                       instance(L"bracket-2", L"bracket.kvlprt", 0.15),
                       instance(L"spacer-1", L"spacer.kvlprt", 0.075)};
    data.components[1].states[L"Single"].suppression = component_state::kSuppressed;
    return data;
}

DocumentData BracketDrawingExample(const std::wstring& folder) {
    DocumentData data;
    data.kind = DocumentKind::Drawing;
    auto view = [&](const wchar_t* name, const wchar_t* orientation, double scale,
                    std::array<double, 4> outline) {
        DrawingViewData made;
        made.name = name;
        made.modelPath = folder + L"/bracket.kvlprt";
        made.configuration = L"Default";
        made.orientation = orientation;
        made.scale = scale;
        made.outline = outline;
        return made;
    };
    SheetData first;
    first.name = L"Sheet1";
    first.width = 0.297;
    first.height = 0.21;
    first.titleBlock = {0.187, 0.04, 0.287, 0.01};
    first.views = {view(L"Drawing View1", L"*Front", 1, {0.04, 0.1, 0.12, 0.16}),
                   view(L"Drawing View2", L"*Top", 1, {0.04, 0.03, 0.12, 0.08})};
    SheetData second = first;
    second.name = L"Sheet2";
    second.scaleDenominator = 2;
    second.views = {view(L"Drawing View3", L"*Isometric", 0.5, {0.1, 0.08, 0.16, 0.14})};
    data.sheets = {first, second};
    data.currentSheet = L"Sheet1";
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
    return WriteAssemblyExamples(folder, message);
}

} // namespace kv::host

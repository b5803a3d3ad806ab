/*
 * Builds the shipped example documents in memory and writes them to disk. Most parts are described
 * as a feature tree through PartBuilder, taken out with Document() and given their bodies by
 * regenerating that tree; the assembly and the drawing only store paths to part files.
 * WriteExamples therefore writes the parts first, then the STEP files, then the documents that
 * refer to parts. Writing stops at the first failure, whose text goes to `*message` unless that
 * pointer is null. WriteDrawingSupport stands apart and fills the installation folder.
 */
#include "host/app/Examples.h"

#include "host/api/IModeler.h"
#include "host/api/ITableAnnotation.h"
#include "host/builder/AnnotationBuilder.h"
#include "host/builder/Builder.h"
#include "host/builder/PartBuilder.h"
#include "host/builder/TableBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "host/geometry/StepExport.h"
#include "host/model/Materials.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"

#include <filesystem>

namespace kv::host {

namespace {

using builder::AxisRef;
using builder::EdgeAt;
using builder::FaceAt;
using builder::PartBuilder;
using builder::PlaneRef;
using builder::Sketch;
using builder::SketchPlane;

/// The bracket's sizes (metres): what its two versions change.
struct BracketSizes {
    // Both callers fill this struct by position, so two lengths swapped in a call or in this list
    // would still compile.
    double length;
    // Measured from the underside of the base: Bracket extrudes only the rest above it, 0.05 -
    // 0.006 = 0.044.
    double flangeHeight;
    double holeAt;
    LONG holes;
    double filletRadius;
    double window;
    bool chamfer;
};

/// The document with the bodies its tree builds in the active configuration, as a file keeps them.
DocumentData WithBodies(DocumentData data) {
    // The result depends on the active configuration, through what is suppressed in it, so the
    // configurations and the active name must be set before this function is called.
    const builder::BuildResult built =
        builder::Regenerate(data.features, data.activeConfiguration, data.rollbackBefore);
    // The built bodies replace those already in `data`, so a second call does not double them.
    data.bodies.clear();
    for (const builder::BuiltBody& body : built.bodies)
        data.bodies.push_back({body.name, body.shape});
    return data;
}

// Features are added in build order, and the later ones pick edges by a point on the geometry the
// earlier ones leave. Changing a size or the order can move an edge away from its point.
DocumentData Bracket(const BracketSizes& size) {
    constexpr double kWidth = 0.04, kBase = 0.006, kFlange = 0.006, kHole = 0.008, kPitch = 0.025;
    PartBuilder part;
    part.Extrude(L"Base-Extrude", Sketch(SketchPlane::Front()).Rectangle(0, 0, size.length, kWidth), kBase);
    part.Extrude(L"Flange-Extrude", Sketch(SketchPlane::Front(kBase)).Rectangle(0, 0, kFlange, kWidth),
                 size.flangeHeight - kBase);
    part.WizardHole(L"Mounting Hole", SketchPlane::Front(kBase), {{size.holeAt, kWidth / 2}}, 0,
                    {{L"Diameter", kHole}}, true);
    // With two holes the direction of the edge does not matter: 0.04 + 0.025 = 0.065 and 0.04 -
    // 0.025 = 0.015 both lie on the base. Three holes run backwards would reach 0.04 - 0.05 =
    // -0.01, off the part, so an axis along +x fixes the direction and gives 0.04, 0.065 and 0.09.
    if (size.holes > 2)
        part.RefAxis(L"Length Axis", {0, 0, 0}, {1, 0, 0});
    // The pattern runs along the base's front edge (or the axis along it): either way the holes
    // stay on the base.
    part.LinearPattern(L"Hole Pattern", {L"Mounting Hole"},
                       size.holes > 2 ? AxisRef(L"Length Axis") : EdgeAt(size.length / 2, 0, 0), size.holes,
                       kPitch);
    // A window through the flange, seen from the right plane (u runs down, v along y).
    const double low = 0.02, half = size.window / 2;
    // As u runs down, heights enter negated and the upper edge comes first. A window of 0.02 gives
    // u from -0.04 to -0.02, which is height 0.02 to 0.04 in a flange 0.05 high, and v from 0.01
    // to 0.03 in a width of 0.04. Starting at 0.02 keeps it above the base and the fillet.
    FeatureData& window = part.CutThroughAll(
        L"Lightening Cut", Sketch(SketchPlane::Right())
                               .Rectangle(-(low + size.window), kWidth / 2 - half, -low, kWidth / 2 + half));
    // Suppressed by configuration name, so the window is cut in "Light" only; the name has to
    // match the one given to `standard` below. The feature's first child is suppressed along with
    // it.
    window.suppressedIn = {L"Default"};
    window.children[0].suppressedIn = {L"Default"};
    // The point (0.006, 0.02, 0.006) is the middle of the inner corner edge, where the flange
    // meets the top of the base. A midpoint names one edge, whereas several meet at an end.
    part.Fillet(L"Edge Fillet", {EdgeAt(kFlange, kWidth / 2, kBase)}, size.filletRadius);
    if (size.chamfer)
        part.Chamfer(L"Edge Chamfer", {EdgeAt(size.length, kWidth / 2, kBase)}, 0.002);

    DocumentData data = part.Document();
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
    // The stored bodies are those of "Default", so the file holds the bracket without its window
    // although "Light" has one.
    data.activeConfiguration = L"Default";
    data.properties = {{L"PartNo", property_type::kText, L"BR-100"},
                       {L"Description", property_type::kText, L"Mounting bracket"}};
    SetPartMaterial(data, L"AISI 1020");
    data.summary[0] = L"Bracket";
    data.summary[2] = L"Kelvane examples";
    return WithBodies(data);
}

/// The spacer, the bracket assembly and the bracket drawing (the bracket is written first).
bool WriteAssemblyExamples(const std::wstring& folder, std::wstring* message) {
    // The && chain stops at the first file that fails, so `failure` describes that one. Files
    // written before it stay on disk.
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
    return Bracket({0.08, 0.05, 0.04, 2, 0.004, 0.02, false});
}

DocumentData BracketV2Example() {
    DocumentData data = Bracket({0.1, 0.054, 0.04, 3, 0.005, 0.024, true});
    // Relies on "PartNo" being the first property Bracket sets. Only texts change after the build,
    // so the bodies need no second one.
    data.properties[0].value = L"BR-100-B";
    data.summary[0] = L"Bracket, version B";
    return data;
}

DocumentData PlateExample() {
    constexpr double kLength = 0.12, kWidth = 0.08, kThickness = 0.01, kInset = 0.015, kRadius = 0.008;
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, kLength, kWidth), kThickness);
    std::vector<EntityRef> corners;
    // The four vertical edges are picked at half the thickness, z = 0.005. At z = 0 or 0.01 the
    // point would be a corner shared with the edges of a flat face.
    for (double x : {0.0, kLength})
        for (double y : {0.0, kWidth})
            corners.push_back(EdgeAt(x, y, kThickness / 2));
    part.Fillet(L"Corner Fillets", corners, kRadius);
    part.WizardHole(L"Corner Holes", SketchPlane::Front(kThickness),
                    {{kInset, kInset},
                     {kLength - kInset, kInset},
                     {kInset, kWidth - kInset},
                     {kLength - kInset, kWidth - kInset}},
                    0, {{L"Diameter", 0.01}}, true);
    DocumentData data = part.Document();
    data.summary[0] = L"Plate";
    data.summary[2] = L"Kelvane examples";
    return WithBodies(data);
}

DocumentData SymmetricExample() {
    PartBuilder part;
    part.Extrude(L"Base", Sketch(SketchPlane::Front()).Rectangle(-0.05, 0, 0.05, 0.04), 0.01);
    part.Extrude(L"Boss", Sketch(SketchPlane::Front(0.01)).Circle(0.03, 0.02, 0.008), 0.02);
    // The base spans x from -0.05 to 0.05, so the copy of the boss at x = 0.03 lands on it at x =
    // -0.03.
    part.Mirror(L"Mirror Boss", {L"Boss"}, PlaneRef(L"Right Plane"));
    DocumentData data = part.Document();
    data.summary[0] = L"Symmetric part";
    data.summary[2] = L"Kelvane examples";
    return WithBodies(data);
}

DocumentData HousingExample() {
    PartBuilder part;
    part.Extrude(L"Box", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.1, 0.06), 0.04);
    part.Shell(L"Shell", {FaceAt(0.05, 0.03, 0.04)}, 0.002);
    DocumentData data = part.Document();
    data.summary[0] = L"Housing";
    data.summary[2] = L"Kelvane examples";
    return WithBodies(data);
}

// The block is made directly by the modeler, without a feature tree, so there is nothing for
// WithBodies to regenerate. If the modeler or the block cannot be had, the document is returned
// without bodies.
DocumentData SpacerExample() {
    DocumentData data;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    data.properties = {{L"PartNo", property_type::kText, L"SP-20"}};
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<IBody2> block;
    // Three triples: a point, a direction along z, and the sizes 0.04, 0.02 and 0.01, that is 40 ×
    // 20 × 10 mm.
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
    // Element 9 of the transform is the shift along x in metres; the other elements keep their
    // defaults. The part file is only named here, not opened.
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
    // Index 1 is "bracket-2", so this depends on the order of the list above.
    data.components[1].states[L"Single"].suppression = component_state::kSuppressed;
    // The bill of materials of the single-bracket configuration.
    builder::TableBuilder bom(L"Bill of Materials1");
    bom.Columns({L"ITEM NO.", L"PART NUMBER", L"QTY.", L"MATERIAL"}, {column_type::kItemNumber})
        .Row({L"1", L"BR-100", L"1", L"AISI 1020"})
        .Row({L"2", L"SP-20", L"1", L"Nylon"})
        .Row({L"3", L"SC-M4", L"4", L"Steel"});
    builder::AddBom(data, L"Bill of Materials1", {bom.Table()});
    // The table's feature is found by type name, one level below the top of the tree. Both loops
    // go by reference so that the change lands in `data`; inside them `folder` is a feature and
    // hides the path parameter.
    for (FeatureData& folder : data.features)
        for (FeatureData& feature : folder.children)
            if (feature.typeName == L"BomFeat")
                feature.values[L"Configuration"] = std::wstring(L"Single");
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
    // In millimetres from the lower left corner, as left, top, right, bottom, while the sheet size
    // is in metres. The block is 100 mm wide and ends 10 mm before the right edge at 297.
    first.titleBlock = {187, 40, 287, 10};
    first.views = {view(L"Drawing View1", L"*Front", 1, {0.04, 0.1, 0.12, 0.16}),
                   view(L"Drawing View2", L"*Top", 1, {0.04, 0.03, 0.12, 0.08})};
    // Copied before `first` gets its annotations, so the second sheet takes over only the size and
    // title block, and its views are replaced below. Moving this line down would repeat the
    // annotations on both sheets.
    SheetData second = first;
    second.name = L"Sheet2";
    second.scaleDenominator = 2;
    second.views = {view(L"Drawing View3", L"*Isometric", 0.5, {0.1, 0.08, 0.16, 0.14})};
    // Annotations of every kind; the title texts name the part in notes, a dimension and a table.
    first.annotations = {builder::MakeNote(L"Note1", L"BRACKET REV A"),
                         builder::MakeFormattedNote(L"Note2", L"<FONT size=5>BRACKET <FONT style=B>steel"),
                         builder::Hidden(builder::MakeNote(L"Note3", L"BRACKET HIDDEN")),
                         builder::MakeBalloon(L"Balloon1", L"1")};
    first.views[0].annotations = {
        builder::MakeDimension(L"RD1", L"D1@Sketch1", {L"", L"", L"", L"BRACKET"}),
        builder::MakeDimension(L"RD2", L"D1@Hole1", {L"2X", L"THRU", L"", L""}, true),
        builder::MakeToleranceFrame(L"Gtol1", {{L"FLAT", L"0.05", L"", L"", L""}}, {L"", L""}),
        builder::MakeDatumFeature(L"Datum1", L"A"), builder::MakeDatumTarget(L"DatumTarget1", {L"A1", L"6"})};
    first.views[1].annotations = {
        builder::MakeSurfaceFinish(L"SurfaceFinish1", {L"", L"Ra 1.6", L"", L"GROUND"}),
        builder::MakeWeldSymbol(L"Weld1", {L"5", L"", L"FILLET", L"", L"3", L"", L"", L"", L"ALL AROUND"})};
    // The sheets are copied here, so later changes to `first` or `second` would not reach the
    // document.
    data.sheets = {first, second};
    data.currentSheet = L"Sheet1";
    data.noteGroups = {{L"Title Block",
                        {{builder::MakeNote(L"Note1", L"DRAWN BY"), builder::MakeNote(L"Note2", L"CHECKED")},
                         {builder::MakeNote(L"Note1", L"DRAWN BY"), builder::MakeNote(L"Note2", L"CHECKED")}},
                        {}}};
    // The rows are fixed texts, not counted from the assembly. They agree with its "Default"
    // configuration: two brackets and one spacer.
    builder::TableBuilder bom(L"Bill of Materials1");
    bom.Columns({L"ITEM NO.", L"PART NUMBER", L"DESCRIPTION", L"QTY."}, {column_type::kItemNumber})
        .Row({L"1", L"BR-100", L"Mounting bracket", L"2"})
        .Row({L"2", L"SP-20", L"Spacer", L"1"})
        .OnSheet(L"Sheet1", 0.16, 0.2);
    builder::AddBom(data, L"Bill of Materials1", {bom.Table()});
    builder::TableBuilder parts(L"General Table1");
    parts.Columns({L"NAME", L"PART NUMBER"}, {column_type::kGeneral, column_type::kItemNumber})
        .Row({L"Mount", L"BRACKET"})
        .OnSheet(L"Sheet2", 0.16, 0.2);
    data.tables.push_back(parts.Table());
    return data;
}

// Each call builds all the parts anew. The spacer, assembly and drawing are not listed;
// WriteAssemblyExamples writes them.
std::vector<Example> Examples() {
    return {{L"bracket.kvlprt", BracketExample()},
            {L"bracket-v2.kvlprt", BracketV2Example()},
            {L"plate.kvlprt", PlateExample()},
            {L"symmetric.kvlprt", SymmetricExample()},
            {L"housing.kvlprt", HousingExample()},
            {L"sheetmetal.kvlprt", SheetMetalExample()},
            {L"sheetmetal-v2.kvlprt", SheetMetalV2Example()},
            {L"channel.kvlprt", ChannelExample()}};
}

DocumentData ChannelExample() {
    builder::PartBuilder part;
    builder::SheetMetalBody channel;
    // An open profile: down one side, across, up the other side and back by 0.1 - 0.085 = 0.015
    // for the lip. Five points make four straight runs, and the three inner points become the
    // bends.
    channel.corners = {{0, 0.03}, {0, 0}, {0.1, 0}, {0.1, 0.03}, {0.085, 0.03}};
    channel.thickness = 0.002;
    channel.bendRadius = 0.002;
    channel.kFactor = 0.5;
    channel.depth = 0.04;
    part.SheetMetal(channel);
    DocumentData data = part.Document();
    data.bodies = part.Bodies();
    data.summary[0] = L"Sheet-metal channel";
    data.summary[2] = L"Kelvane examples";
    return data;
}

bool WriteDrawingSupport(const std::wstring& folder, std::wstring* message) {
    // With an error code the call does not throw. If a folder cannot be made, the file write below
    // fails and supplies the message.
    std::error_code error;
    std::filesystem::create_directories(kv::ToUtf8(folder + L"/templates"), error);
    std::filesystem::create_directories(kv::ToUtf8(folder + L"/sheetformats"), error);
    DocumentData drawing;
    drawing.kind = DocumentKind::Drawing;
    SheetData sheet;
    sheet.name = L"Sheet1";
    sheet.width = 0.42;
    sheet.height = 0.297;
    drawing.sheets = {sheet};
    FileError failure;
    bool ok = WriteDocumentFile(folder + L"/templates/Drawing.kvldrw", drawing, &failure);
    struct Format {
        const wchar_t* name;
        double width, height;
        std::array<double, 4> titleBlock; // left, top, right, bottom (mm)
    } formats[] = {{L"a3 - iso", 0.42, 0.297, {222.88, 65.46, 410.08, 10.21}},
                   {L"a4 - landscape", 0.297, 0.21, {104.8, 60.25, 287, 10}}};
    for (const Format& format : formats) {
        SheetData data;
        data.width = format.width;
        data.height = format.height;
        data.titleBlock = format.titleBlock;
        // Once `ok` is false no further file is attempted, so `failure` keeps the first error.
        ok =
            ok && WriteSheetFormatFile(folder + L"/sheetformats/" + format.name + L".kvldrt", data, &failure);
    }
    if (!ok && message)
        *message = failure.message;
    return ok;
}

bool WriteStepFile(const DocumentData& data, const std::wstring& path, std::wstring* message) {
    // Only the shapes go into the STEP file; body names, properties and configurations stay
    // behind.
    std::vector<GeometryShapePtr> shapes;
    for (const BodyData& body : data.bodies)
        shapes.push_back(body.shape);
    std::string error;
    if (ExportStep(shapes, kv::ToUtf8(path), &error))
        return true;
    if (message)
        *message = kv::FromUtf8(error);
    return false;
}

/// The parts a batch macro reads as STEP files from another system: the housing's thin walls and
/// the spacer's solid block.
bool WriteStepExamples(const std::wstring& folder, std::wstring* message) {
    const std::pair<const wchar_t*, DocumentData> parts[] = {{L"housing.stp", HousingExample()},
                                                             {L"spacer.stp", SpacerExample()}};
    for (const auto& [fileName, data] : parts)
        if (!WriteStepFile(data, folder + L"/" + fileName, message))
            return false;
    return true;
}

bool WriteExamples(const std::wstring& folder, std::wstring* message) {
    std::error_code error;
    std::filesystem::create_directories(kv::ToUtf8(folder), error);
    for (const Example& example : Examples()) {
        FileError failure;
        if (!WriteDocumentFile(folder + L"/" + example.fileName, example.data, &failure)) {
            if (message)
                *message = failure.message;
            return false;
        }
    }
    // The assembly and drawing come last because they name bracket.kvlprt, which the loop has
    // written by now. They are skipped if a STEP file fails.
    return WriteStepExamples(folder, message) && WriteAssemblyExamples(folder, message);
}

} // namespace kv::host

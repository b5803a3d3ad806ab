// Files for assembly and drawing tests, written into a folder: two block parts, a sub-assembly
// and an assembly using them, and a drawing of a part on two sheets.
#pragma once

#include "host/api/IModeler.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "platform/com/ComPtr.h"

#include <filesystem>
#include <string>

namespace kv::host::testing {

/// A block of `x` × `y` × `z` metres centred on the origin.
inline GeometryShapePtr BlockShape(double x, double y, double z) {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<IBody2> body;
    const double block[] = {0, 0, z / 2, 0, 0, 1, x, y, z};
    modeler->CreateBlockBody(block, body.GetAddressOf());
    return body ? ShapeOfBody(body.Get()) : nullptr;
}

inline DocumentData PartOf(const std::wstring& body, GeometryShapePtr shape) {
    DocumentData data;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    data.bodies = {{body, std::move(shape)}};
    return data;
}

inline ComponentData ComponentOf(const std::wstring& name, const std::filesystem::path& model, double dx) {
    ComponentData component;
    component.name = name;
    component.modelPath = model.wstring();
    component.configuration = L"Default";
    component.transform[9] = dx;
    return component;
}

/// The files of one assembly fixture and what they hold.
struct AssemblyFiles {
    std::filesystem::path block;    ///< block.kvlprt: one 0.01 × 0.02 × 0.03 block
    std::filesystem::path plate;    ///< plate.kvlprt: one 0.1 × 0.05 × 0.002 block
    std::filesystem::path sub;      ///< sub.kvlasm: "Plate-1", then "Block-1" moved 0.2 along x
    std::filesystem::path assembly; ///< top.kvlasm: "Block-1" at x 1, "Block-2" at x 2 (lightweight in
                                    ///< "Default", hidden), "Sub-1" at x 3 (suppressed in "Light")
};

/// Writes the assembly fixture into `folder`; false when a file did not write.
inline bool WriteAssemblyFiles(const std::filesystem::path& folder, AssemblyFiles* files) {
    std::filesystem::create_directories(folder);
    files->block = folder / "block.kvlprt";
    files->plate = folder / "plate.kvlprt";
    files->sub = folder / "sub.kvlasm";
    files->assembly = folder / "top.kvlasm";
    if (!WriteDocumentFile(files->block.wstring(), PartOf(L"Block", BlockShape(0.01, 0.02, 0.03)), nullptr) ||
        !WriteDocumentFile(files->plate.wstring(), PartOf(L"Plate", BlockShape(0.1, 0.05, 0.002)), nullptr))
        return false;
    DocumentData sub;
    sub.kind = DocumentKind::Assembly;
    sub.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    sub.activeConfiguration = L"Default";
    sub.components = {ComponentOf(L"Plate-1", files->plate, 0), ComponentOf(L"Block-1", files->block, 0.2)};
    if (!WriteDocumentFile(files->sub.wstring(), sub, nullptr))
        return false;
    DocumentData top;
    top.kind = DocumentKind::Assembly;
    top.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}, {L"Light", L"", L"", L"", L"", {}, ""}};
    top.activeConfiguration = L"Default";
    top.components = {ComponentOf(L"Block-1", files->block, 1), ComponentOf(L"Block-2", files->block, 2),
                      ComponentOf(L"Sub-1", files->sub, 3)};
    top.components[1].states[L"Default"].suppression = component_state::kLightweight;
    top.components[1].hidden = true;
    top.components[2].states[L"Light"].suppression = component_state::kSuppressed;
    return WriteDocumentFile(files->assembly.wstring(), top, nullptr);
}

/// A drawing of `part` with two sheets: "Sheet1" (A4 landscape, two views) and "Sheet2" (one
/// view), "Sheet1" current.
inline DocumentData DrawingOf(const std::filesystem::path& part) {
    DocumentData data;
    data.kind = DocumentKind::Drawing;
    SheetData first;
    first.name = L"Sheet1";
    first.width = 0.297;
    first.height = 0.21;
    first.titleBlock = {187, 50, 297, 0};
    for (const wchar_t* name : {L"Drawing View1", L"Drawing View2"}) {
        DrawingViewData view;
        view.name = name;
        view.modelPath = part.wstring();
        view.configuration = L"Default";
        view.orientation = L"*Front";
        view.outline = {0.05, 0.05, 0.1, 0.1};
        first.views.push_back(view);
    }
    SheetData second = first;
    second.name = L"Sheet2";
    second.views.resize(1);
    second.views[0].name = L"Drawing View3";
    data.sheets = {first, second};
    data.currentSheet = L"Sheet1";
    return data;
}

} // namespace kv::host::testing

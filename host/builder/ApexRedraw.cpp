/*
 * Copies a body with its conical faces rebuilt to leave out degenerate edges. The copy function
 * walks the faces, has the helper redraw each cone from its own wires, and collects the swaps in
 * one reshape, which is applied once at the end. Owner and title are read from the source body and
 * handed to the new one.
 */
#include "host/builder/ApexRedraw.h"

#include "host/geometry/GeometryFactory.h"
#include "host/geometry/GeometryShapeData.h"
#include "platform/com/ComPtr.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <memory>

namespace kv::host::builder {

namespace {

/// The face on the same surface with every wire drawn again without its degenerate edges.
TopoDS_Face WithoutDegenerateEdges(const TopoDS_Face& face) {
    BRep_Builder builder;
    TopoDS_Face redrawn = TopoDS::Face(face.EmptyCopied());
    for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
        TopoDS_Wire wire;
        builder.MakeWire(wire);
        // The remaining edges are added as they are, not copied, so neighbouring faces still share
        // them.
        for (TopoDS_Iterator edges(wires.Value()); edges.More(); edges.Next())
            if (!BRep_Tool::Degenerated(TopoDS::Edge(edges.Value())))
                builder.Add(wire, edges.Value());
        builder.Add(redrawn, wire.Oriented(wires.Value().Orientation()));
    }
    return redrawn;
}

} // namespace

IBody2* CreateCopyWithoutApexEdges(IBody2* body) {
    const GeometryShapePtr shape = ShapeOfBody(body);
    if (!shape)
        return nullptr;
    // Replacements are only recorded here until Apply, so the explorer keeps walking the unchanged
    // shape.
    BRepTools_ReShape reshape;
    for (TopExp_Explorer it(shape->Shape(), TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Face& face = TopoDS::Face(it.Current());
        if (BRepAdaptor_Surface(face).GetType() == GeomAbs_Cone)
            reshape.Replace(face, WithoutDegenerateEdges(face));
    }
    kv::ComPtr<IDispatch> owner;
    body->GetOwner(&owner);
    BSTR title = nullptr;
    body->GetOwnerText(&title);
    IBody2* copy = CreateTemporaryBody(std::make_shared<GeometryShape>(reshape.Apply(shape->Shape())),
                                       owner.Get(), title ? std::wstring(title) : std::wstring());
    // Freed only after its characters were copied into the wstring above; SysFreeString accepts
    // null.
    SysFreeString(title);
    return copy;
}

} // namespace kv::host::builder

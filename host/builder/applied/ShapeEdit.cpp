#include "host/builder/applied/ShapeEdit.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>

namespace kv::host::builder {

HistoryChain::HistoryChain(const TopoDS_Shape& input)
    : images_(std::make_shared<TopTools_DataMapOfShapeListOfShape>()) {
    for (const TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX}) {
        TopTools_IndexedMapOfShape parts;
        TopExp::MapShapes(input, kind, parts);
        for (int i = 1; i <= parts.Extent(); ++i) {
            TopTools_ListOfShape self;
            self.Append(parts(i));
            images_->Bind(parts(i), self);
        }
    }
}

ShapeEdit HistoryChain::Finish(const TopoDS_Shape& result) const {
    auto present = std::make_shared<TopTools_IndexedMapOfShape>();
    for (const TopAbs_ShapeEnum kind : {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX})
        TopExp::MapShapes(result, kind, *present);
    auto images = images_;
    return {result, [images, present](const TopoDS_Shape& old) {
                std::vector<TopoDS_Shape> found;
                const TopTools_ListOfShape* list = images->Seek(old);
                if (list == nullptr)
                    return found;
                for (const TopoDS_Shape& image : *list) {
                    if (present->Contains(image))
                        found.push_back(image);
                }
                return found;
            }};
}

bool IsSoundSolid(const TopoDS_Shape& shape) {
    // Volumes below a cubic micrometre (in metres) are no material.
    return !shape.IsNull() && BRepCheck_Analyzer(shape).IsValid() && VolumeOf(shape) > 1e-18;
}

double VolumeOf(const TopoDS_Shape& shape) {
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    return props.Mass();
}

} // namespace kv::host::builder

// Small part fixtures for the sketch tests: documents built straight from feature data.
#pragma once

#include "host/api/IPartDoc.h"
#include "host/api/ISketch.h"
#include "host/api/ISketchSegment.h"
#include "host/model/DocumentObject.h"
#include "host/model/sketch/SketchGeometry.h"
#include "platform/com/ComPtr.h"

#include <string>
#include <vector>

namespace kv::host::testing {

inline FeatureData Node(const std::wstring& type, const std::wstring& name) {
    FeatureData data;
    data.typeName = type;
    data.name = name;
    return data;
}

inline FeatureData Plane(const std::wstring& name, std::vector<double> record) {
    FeatureData data = Node(L"RefPlane", name);
    data.values[L"Record"] = std::move(record);
    return data;
}

inline SketchSegmentData Line(sketch::Point3 a, sketch::Point3 b, bool construction = false) {
    return {sketch::segment_kind::kLine, {a[0], a[1], a[2], b[0], b[1], b[2]}, L"", construction};
}

/// A part document built from `data` (the pointer holds its one reference).
inline kv::ComPtr<IModelDoc2> MakePart(DocumentData data) {
    kv::ComPtr<IModelDoc2> part;
    part.Attach(CreateDocument(nullptr, std::move(data), L"", L"Part1", false, true)->Interface());
    return part;
}

inline Document* Model(const kv::ComPtr<IModelDoc2>& part) {
    return dynamic_cast<Document*>(part.Get());
}

/// The feature named `name` (borrowed), found through the part's interface.
inline IFeature* FeatureNamed(const kv::ComPtr<IModelDoc2>& part, const std::wstring& name) {
    kv::ComPtr<IPartDoc> partDoc;
    part->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(partDoc.GetAddressOf()));
    BSTR text = SysAllocString(name.c_str());
    kv::ComPtr<IFeature> feature;
    partDoc->FeatureByName(text, feature.ReleaseAndGetAddressOf());
    SysFreeString(text);
    return feature.Get();
}

/// The object behind a feature (one reference).
template <class I> kv::ComPtr<I> Specific(IFeature* feature) {
    kv::ComPtr<IDispatch> object;
    kv::ComPtr<I> typed;
    if (feature && SUCCEEDED(feature->GetSpecificFeature(object.ReleaseAndGetAddressOf())) && object)
        object->QueryInterface(kv::com::IidOf<I>(), reinterpret_cast<void**>(typed.GetAddressOf()));
    return typed;
}

/// Every segment of a sketch, in order.
inline std::vector<kv::ComPtr<ISketchSegment>> Segments(ISketch* sketch) {
    std::vector<kv::ComPtr<ISketchSegment>> segments;
    kv::ComPtr<IEnumSketchSegments> items;
    if (FAILED(sketch->EnumSegments(items.ReleaseAndGetAddressOf())) || !items)
        return segments;
    kv::ComPtr<ISketchSegment> segment;
    while (items->Next(1, segment.ReleaseAndGetAddressOf(), nullptr) == S_OK)
        segments.push_back(segment);
    return segments;
}

inline LONG TopLevelCount(const kv::ComPtr<IModelDoc2>& part) {
    LONG count = -1;
    part->GetFeatureCount(&count);
    return count;
}

/// The doubles of a VARIANT array (cleared afterwards).
inline std::vector<double> Doubles(VARIANT& value) {
    std::vector<double> values;
    VariantToDoubles(value, &values);
    VariantClear(&value);
    return values;
}

} // namespace kv::host::testing

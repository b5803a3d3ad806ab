// The bend model of Bend Sequence: a part document, its sheet-metal bodies and each body's bends
// in bend order (the order in which the bends are folded, found by walking the flat sheet from
// its fixed face).
#pragma once

#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IFeature.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

#include <array>
#include <vector>

struct ICoEdge;
struct IEdge;

/// The bend feature types and the sheet-metal feature types, compared exactly.
inline constexpr const wchar_t* kBendTypeSketch = L"SketchBend";
inline constexpr const wchar_t* kBendTypeOne = L"OneBend";
inline constexpr const wchar_t* kBendTypeFreeform = L"UiFreeformBend";
inline constexpr const wchar_t* kBendTypeUi = L"UiBend";
inline constexpr const wchar_t* kSheetMetalType = L"SheetMetal";
inline constexpr const wchar_t* kFlatPatternType = L"FlatPattern";
inline constexpr const wchar_t* kFlattenBendsType = L"FlattenBends";
inline constexpr const wchar_t* kProcessBendsType = L"ProcessBends";

/// One bend, or one of the four sheet-metal features of a body: the feature with the name and
/// faces it had when the record was made.
class CDNBendFeature {
public:
    CDNBendFeature() = default;
    /// Keeps `feature` (may be null) and, when present, reads its name and faces.
    explicit CDNBendFeature(IFeature* feature);
    CDNBendFeature(const CDNBendFeature& other) = default;
    CDNBendFeature& operator=(const CDNBendFeature& other) = default;
    virtual ~CDNBendFeature();

    kv::ComPtr<IFeature> GetFeature() const { return feature; }
    CString GetName() const { return name; }
    /// Replaces the feature reference only (references renewed after a reopen keep the record).
    void SetFeature(IFeature* newFeature) { feature = newFeature; }
    /// Selects the feature in the host; nothing without a feature.
    void Select() const;

    /// The faces the feature made, in the host's order.
    std::vector<kv::ComPtr<IFace2>> faces;
    /// 1 once the bend walk gave the bend its place.
    long visited = 0;
    kv::ComPtr<IFeature> feature;
    CString name;

private:
    void CollectFaces();
};

/// One sheet-metal body: its bends in bend order and its sheet-metal features.
class dnBendSeqBodyInfo {
public:
    dnBendSeqBodyInfo() = default;
    /// Any argument may be null. `document` is the run's host document, which opens the selection
    /// access of the feature data read for the fixed face.
    dnBendSeqBodyInfo(IBody2* body, IFeature* flatPattern, IFeature* processBends, IFeature* sheetMetal,
                      IFeature* flattenBends, IModelDoc2* document = nullptr);
    dnBendSeqBodyInfo(const dnBendSeqBodyInfo& other) = default;
    dnBendSeqBodyInfo& operator=(const dnBendSeqBodyInfo& other) = default;
    ~dnBendSeqBodyInfo();

    /// Selects the body in the host; nothing without a body.
    void Select() const;

    /// Both normals present and parallel or antiparallel within 1e-10; a zero vector never is.
    static int AreParallel(const std::array<double, 3>& u, const std::array<double, 3>& v);

    kv::ComPtr<IBody2> body;
    std::vector<CDNBendFeature> bends;
    CDNBendFeature flatPattern;
    CDNBendFeature processBends;
    CDNBendFeature flattenBends;
    CDNBendFeature sheetMetal;
    CString bodyName;
    CString drawingPath;
    std::vector<CDNBendFeature> walkList;

private:
    void CollectBends();
    kv::ComPtr<IFace2> GetFixedFace() const;
    void WalkFromFace(IFace2* face);
    void GetTangentFaces(IFace2* face, std::vector<kv::ComPtr<IFace2>>& list) const;
    /// False when the coedge's curve, loop, face or surface is missing.
    bool GetNormalAtCoEdge(ICoEdge* coedge, std::array<double, 3>& normal) const;
    kv::ComPtr<IFace2> GetLargerAdjacentFace(IEdge* edge) const;

    kv::ComPtr<IModelDoc2> document_;
};

/// One part document and its sheet-metal bodies in the host's body order.
class dnBendSeqPartInfo {
public:
    dnBendSeqPartInfo() = default;
    /// Keeps `document` (may be null) and reads its title.
    explicit dnBendSeqPartInfo(IModelDoc2* document);
    dnBendSeqPartInfo(const dnBendSeqPartInfo& other) = default;
    dnBendSeqPartInfo& operator=(const dnBendSeqPartInfo& other) = default;
    ~dnBendSeqPartInfo();

    void ReadTitle();
    /// 1 when at least one sheet-metal body was added; `hiddenBody` becomes 1 when a body of the
    /// part is hidden (hidden bodies take no part in the run).
    int CollectSheetMetalBodies(int& hiddenBody);
    /// 1 when `body` has a "SheetMetal" feature; the outputs get the last feature of each type.
    int FindSheetMetalFeatures(IBody2* body, kv::ComPtr<IFeature>& flatPattern,
                               kv::ComPtr<IFeature>& processBends, kv::ComPtr<IFeature>& sheetMetal,
                               kv::ComPtr<IFeature>& flattenBends);
    /// A part item selects nothing.
    void Select() const {}

    CString title;
    std::vector<dnBendSeqBodyInfo> bodies;
    kv::ComPtr<IModelDoc2> document;
};

/*
 * Finds the visible sheet-metal bodies of a part and puts the bends of each into a working order.
 * CollectSheetMetalBodies looks up the sheet-metal features of a body and builds a
 * dnBendSeqBodyInfo from them, whose constructor gathers the bends at once. Each bend keeps its
 * own faces, and the order comes from a walk that starts at the fixed face, crosses tangent edges
 * and matches the faces it meets against those of the bends. The walk shares state through the
 * visited marks and walkList, so it is meant to run once per body. If it misses a bend, the order
 * in which the host listed the bends stays.
 */
#include "tools/bendorder/dnBendSeqFeatures.h"

#include "host/api/ICoEdge.h"
#include "host/api/IEdge.h"
#include "host/api/ILoop.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISurface.h"
#include "host/api/features/ISheetMetalFeatureData.h"
#include "platform/com/ComError.h"
#include "platform/com/SafeArray.h"

#include <cmath>

namespace {

// A null string becomes an empty one, so callers can compare and store the result without a check.
CString TextOf(const _bstr_t& text) {
    const wchar_t* value = static_cast<const wchar_t*>(text);
    return CString(value ? value : L"");
}

CString TypeNameOf(IFeature* feature) {
    _bstr_t type;
    if (feature)
        feature->GetTypeName(type.GetAddress());
    return TextOf(type);
}

bool IsBendType(const CString& type) {
    return type == kBendTypeSketch || type == kBendTypeOne || type == kBendTypeFreeform ||
           type == kBendTypeUi;
}

/// The objects of a VARIANT array answering `iid`, in array order (null for the others).
template <class T> std::vector<kv::ComPtr<T>> ObjectsOf(const VARIANT& value, REFIID iid) {
    std::vector<kv::ComPtr<T>> objects;
    if (!(V_VT(&value) & VT_ARRAY) || !value.parray)
        return objects;
    // With these start values the loop does not run if the bounds cannot be read.
    LONG lower = 0, upper = -1;
    SafeArrayGetLBound(value.parray, 1, &lower);
    SafeArrayGetUBound(value.parray, 1, &upper);
    for (LONG i = lower; i <= upper; ++i) {
        VARIANT element;
        VariantInit(&element);
        kv::ComPtr<T> object;
        // An element that is no object or lacks the interface still adds a null entry, so callers
        // must test each one.
        if (SUCCEEDED(kv::com::SafeArrayGetAs(value.parray, i, VT_DISPATCH, &element)) && element.pdispVal)
            element.pdispVal->QueryInterface(iid, reinterpret_cast<void**>(object.GetAddressOf()));
        // Drops the element's own reference; `object` holds a separate one from QueryInterface.
        VariantClear(&element);
        objects.push_back(object);
    }
    return objects;
}

/// The face of a coedge's loop (null when the host gives none).
kv::ComPtr<IFace2> FaceOfCoEdge(ICoEdge* coedge) {
    kv::ComPtr<ILoop> loop;
    kv::ComPtr<IFace2> face;
    if (coedge && SUCCEEDED(coedge->IGetLoop(loop.GetAddressOf())) && loop)
        loop->IGetFace(face.GetAddressOf());
    return face;
}

} // namespace

// ---- CDNBendFeature ----

CDNBendFeature::CDNBendFeature(IFeature* source) : feature(source) {
    // A body may lack some of its features, and a wrapper around null simply keeps an empty name
    // and no faces.
    if (!feature)
        return;
    _bstr_t text;
    feature->get_Name(text.GetAddress());
    name = TextOf(text);
    CollectFaces();
}

CDNBendFeature::~CDNBendFeature() = default;

void CDNBendFeature::Select() const {
    if (!feature)
        return;
    VARIANT_BOOL selected = 0;
    feature->Select(0, -1, &selected);
}

// Null entries are skipped and no more than the reported number of faces is kept. These faces are
// what the walk later compares against.
void CDNBendFeature::CollectFaces() {
    LONG count = 0;
    feature->GetFaceCount(&count);
    if (count <= 0)
        return;
    VARIANT list;
    VariantInit(&list);
    if (SUCCEEDED(feature->GetFaces(&list))) {
        for (auto& face : ObjectsOf<IFace2>(list, IID_IFace2)) {
            if (face && static_cast<LONG>(faces.size()) < count)
                faces.push_back(face);
        }
    }
    VariantClear(&list);
}

// ---- dnBendSeqBodyInfo ----

dnBendSeqBodyInfo::dnBendSeqBodyInfo(IBody2* source, IFeature* flatPatternFeature,
                                     IFeature* processBendsFeature, IFeature* sheetMetalFeature,
                                     IFeature* flattenBendsFeature, IModelDoc2* document)
    : body(source), flatPattern(flatPatternFeature), processBends(processBendsFeature),
      flattenBends(flattenBendsFeature), sheetMetal(sheetMetalFeature), document_(document) {
    if (body) {
        _bstr_t text;
        body->get_Name(text.GetAddress());
        bodyName = TextOf(text);
    }
    drawingPath.Empty();
    // Comes last because it reads the flat pattern, flatten-bends and sheet-metal features and
    // document_, which must all be set by then.
    CollectBends();
}

dnBendSeqBodyInfo::~dnBendSeqBodyInfo() {
    body = nullptr;
}

void dnBendSeqBodyInfo::Select() const {
    if (!body)
        return;
    VARIANT_BOOL selected = 0;
    body->Select(0, 0, &selected);
}

// Takes the bends from the sub-features of the flat pattern, or of the flatten-bends feature when
// there is no flat pattern, and then tries to order them by the walk.
void dnBendSeqBodyInfo::CollectBends() {
    const CDNBendFeature& source = flatPattern.feature ? flatPattern : flattenBends;
    if (!source.feature)
        return;
    kv::ComPtr<IFeature> sub;
    source.feature->GetFirstSubFeature(sub.GetAddressOf());
    while (sub) {
        if (IsBendType(TypeNameOf(sub))) {
            // Starts at -1 so that a failed call drops the bend. A bend without faces could never
            // be matched by the walk, and the size test below would then reject the walk's order.
            LONG count = -1;
            sub->GetFaceCount(&count);
            if (count > 0)
                bends.push_back(CDNBendFeature(sub));
        }
        // Fetched into a fresh pointer, so the loop ends when the host gives no further
        // sub-feature.
        kv::ComPtr<IFeature> next;
        sub->GetNextSubFeature(next.GetAddressOf());
        sub = next;
    }

    kv::ComPtr<IFace2> fixed = GetFixedFace();
    if (fixed)
        WalkFromFace(fixed);
    // The walk runs outward from the fixed face, and the reversed list puts the bends reached last
    // first. If the walk meets B2, B1, B3, bends becomes B3, B1, B2. If it met only two of the
    // three, the list stays as collected, so no bend is lost.
    if (!bends.empty() && walkList.size() == bends.size())
        bends.assign(walkList.rbegin(), walkList.rend());
}

// Reads the fixed entity from the flat pattern if there is one, otherwise from the sheet-metal
// feature. The entity can be a face or an edge; for an edge the larger of its two faces stands in.
// Null means there is no starting point and the bends stay unsorted.
kv::ComPtr<IFace2> dnBendSeqBodyInfo::GetFixedFace() const {
    kv::ComPtr<IDispatch> entity;
    LONG kind = 0;
    auto readFixed = [&](IFeature* feature, REFIID iid) {
        kv::ComPtr<IFeatureData> definition;
        if (FAILED(feature->GetDefinition(definition.GetAddressOf())) || !definition)
            return;
        kv::ComPtr<IFeatureData> data;
        if (FAILED(definition->QueryInterface(iid, reinterpret_cast<void**>(data.GetAddressOf()))) || !data)
            return;
        VARIANT_BOOL granted = 0;
        // The selections are opened before the fixed entity is read and released afterwards; keep
        // the two calls paired if a return is added between them.
        data->AccessSelections(document_.Get(), nullptr, &granted);
        // The casts hold because `data` was queried with the same interface id that is tested
        // here.
        if (IsEqualGUID(iid, IID_IFlatPatternData))
            static_cast<IFlatPatternData*>(data.Get())->GetFixedEntity(entity.GetAddressOf(), &kind);
        else
            static_cast<ISheetMetalData*>(data.Get())->GetFixedEntity(entity.GetAddressOf(), &kind);
        data->ReleaseSelectionAccess();
    };
    if (flatPattern.feature)
        readFixed(flatPattern.feature, IID_IFlatPatternData);
    else if (sheetMetal.feature)
        readFixed(sheetMetal.feature, IID_ISheetMetalData);
    if (!entity)
        return nullptr;
    kv::ComPtr<IFace2> face;
    if (SUCCEEDED(entity->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf()))) && face)
        return face;
    kv::ComPtr<IEdge> edge;
    if (SUCCEEDED(entity->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()))) && edge)
        return GetLargerAdjacentFace(edge);
    return nullptr;
}

// Walks depth first from `start` across its tangent neighbours. It goes deeper only after marking
// a bend that was not yet visited, so the number of bends limits the recursion even when faces
// lead back to each other.
void dnBendSeqBodyInfo::WalkFromFace(IFace2* start) {
    std::vector<kv::ComPtr<IFace2>> tangent;
    GetTangentFaces(start, tangent);
    for (const auto& t : tangent) {
        // Points into bends, which must not grow or shrink during the walk; found bends are copied
        // to walkList instead.
        CDNBendFeature* found = nullptr;
        for (CDNBendFeature& bend : bends) {
            if (bend.visited == 1)
                continue;
            for (const auto& face : bend.faces) {
                VARIANT_BOOL same = 0;
                if (SUCCEEDED(t->IsSame(face, &same)) && same) {
                    found = &bend;
                    break;
                }
            }
            if (found)
                break;
        }
        if (!found)
            continue;
        // Set before the copy is taken, so the copy in walkList carries the mark too.
        found->visited = 1;
        walkList.push_back(*found);

        std::vector<kv::ComPtr<IFace2>> neighbours;
        GetTangentFaces(t, neighbours);
        for (const auto& n : neighbours) {
            // Leaves out the way back to the face the walk came from.
            VARIANT_BOOL same = 0;
            if (SUCCEEDED(n->IsCoincident(start, &same)) && same)
                continue;
            // A neighbour with a single tangent entry is an end flange, joined only to the bend
            // just crossed, so nothing lies beyond it. One with a bend on either side has two
            // entries and is walked on from.
            std::vector<kv::ComPtr<IFace2>> further;
            GetTangentFaces(n, further);
            if (further.size() != 1)
                WalkFromFace(n);
        }
    }
}

// Goes round every loop of the face and appends the face across each edge where both surface
// normals are parallel at the edge's middle. The list is not cleared first, and a face that shares
// several such edges appears once for each.
void dnBendSeqBodyInfo::GetTangentFaces(IFace2* face, std::vector<kv::ComPtr<IFace2>>& list) const {
    if (!face)
        return;
    kv::ComPtr<ILoop2> first;
    face->IGetFirstLoop(first.GetAddressOf());
    kv::ComPtr<ILoop> loop(first.Get());
    while (loop) {
        kv::ComPtr<ICoEdge> start;
        loop->IGetFirstCoEdge(start.GetAddressOf());
        kv::ComPtr<ICoEdge> coedge = start;
        while (coedge) {
            kv::ComPtr<ICoEdge> partner;
            coedge->IGetPartner(partner.GetAddressOf());
            std::array<double, 3> here{}, there{};
            // An edge with no partner, or one where either normal cannot be read, is passed over
            // as not tangent.
            if (partner && GetNormalAtCoEdge(coedge, here) && GetNormalAtCoEdge(partner, there) &&
                AreParallel(here, there)) {
                if (kv::ComPtr<IFace2> other = FaceOfCoEdge(partner))
                    list.push_back(other);
            }
            kv::ComPtr<ICoEdge> next;
            coedge->IGetNext(next.GetAddressOf());
            // The coedges of a loop form a ring, so coming back to the first one ends the round.
            if (!next || next.Get() == start.Get())
                break;
            coedge = next;
        }
        kv::ComPtr<ILoop> nextLoop;
        loop->IGetNext(nextLoop.GetAddressOf());
        loop = nextLoop;
    }
}

// Evaluates the normal on the coedge's own face. A coedge and its partner lie on the same edge but
// belong to different faces, which is what makes comparing their normals meaningful.
bool dnBendSeqBodyInfo::GetNormalAtCoEdge(ICoEdge* coedge, std::array<double, 3>& normal) const {
    double params[10] = {};
    if (FAILED(coedge->IGetCurveParams(params)))
        return false;
    // The two ends of the parameter range may come in either order: 3 and 1 give low 1, high 3 and
    // middle 2.
    const double low = std::min(params[6], params[7]);
    const double high = std::max(params[6], params[7]);
    const double middle = (high - low) / 2 + low;
    double point[6] = {};
    if (FAILED(coedge->IEvaluate(middle, point)))
        return false;
    kv::ComPtr<IFace2> face = FaceOfCoEdge(coedge);
    kv::ComPtr<ISurface> surface;
    if (!face || FAILED(face->IGetSurface(surface.GetAddressOf())) || !surface)
        return false;
    double values[11] = {};
    if (FAILED(surface->IEvaluateAtPoint(point[0], point[1], point[2], values)))
        return false;
    normal = {values[0], values[1], values[2]};
    return true;
}

// Opposite directions count as parallel as well, since only the absolute cosine is compared with
// 1. The tolerance of 1e-10 allows an angle of about 1.4e-5 radians. A zero-length vector is
// parallel to nothing, which also avoids a division by zero.
int dnBendSeqBodyInfo::AreParallel(const std::array<double, 3>& u, const std::array<double, 3>& v) {
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (lu == 0 || lv == 0)
        return 0;
    const double dot = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (lu * lv);
    return std::fabs(std::fabs(dot) - 1) < 1e-10 ? 1 : 0;
}

kv::ComPtr<IFace2> dnBendSeqBodyInfo::GetLargerAdjacentFace(IEdge* edge) const {
    kv::ComPtr<IFace2> first, second;
    // Any result other than S_OK, even another success code, gives no face.
    if (edge->IGetTwoAdjacentFaces2(first.GetAddressOf(), second.GetAddressOf()) != S_OK)
        return nullptr;
    double a = 0, b = 0;
    if (first)
        first->GetArea(&a);
    if (second)
        second->GetArea(&b);
    // A missing face counts as area 0, so the one present wins; equal areas give the first.
    return a >= b ? first : second;
}

// ---- dnBendSeqPartInfo ----

dnBendSeqPartInfo::dnBendSeqPartInfo(IModelDoc2* source) : document(source) {
    if (document)
        ReadTitle();
}

dnBendSeqPartInfo::~dnBendSeqPartInfo() = default;

// Needs a document; the constructor calls it only when there is one.
void dnBendSeqPartInfo::ReadTitle() {
    _bstr_t text;
    document->GetTitle(text.GetAddress());
    title = TextOf(text);
}

// Gives 1 when at least one visible sheet-metal body was added. `hiddenBody` is only ever set to
// 1, so the caller must clear it beforehand. Bodies are appended, so a second call on the same
// object would list them twice.
int dnBendSeqPartInfo::CollectSheetMetalBodies(int& hiddenBody) {
    kv::ComPtr<IPartDoc> part;
    if (!document ||
        FAILED(document->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))) ||
        !part)
        return 0;
    VARIANT list;
    VariantInit(&list);
    if (FAILED(part->GetBodies(0, 0, &list)) || V_VT(&list) == VT_EMPTY || V_VT(&list) == VT_NULL) {
        VariantClear(&list);
        return 0;
    }
    int result = 0;
    for (const auto& body : ObjectsOf<IBody2>(list, IID_IBody2)) {
        if (!body)
            continue;
        // Starts as visible, so a body is left out only when the host says it is hidden.
        VARIANT_BOOL visible = 1;
        body->get_Visible(&visible);
        if (visible == 0) {
            hiddenBody = 1;
            continue;
        }
        // Declared anew for each body, because the search writes only the features it finds and
        // would otherwise leave those of the previous body in place.
        kv::ComPtr<IFeature> flat, process, sheet, flatten;
        if (FindSheetMetalFeatures(body, flat, process, sheet, flatten) == 1) {
            result = 1;
            bodies.push_back(dnBendSeqBodyInfo(body, flat, process, sheet, flatten, document));
        }
    }
    VariantClear(&list);
    return result;
}

// Only the sheet-metal feature decides the result; the other three are optional and stay untouched
// when absent. If a type occurs more than once, the last one in the host's list is kept.
int dnBendSeqPartInfo::FindSheetMetalFeatures(IBody2* body, kv::ComPtr<IFeature>& flatPattern,
                                              kv::ComPtr<IFeature>& processBends,
                                              kv::ComPtr<IFeature>& sheetMetal,
                                              kv::ComPtr<IFeature>& flattenBends) {
    LONG count = -1;
    if (!body || FAILED(body->GetFeatureCount(&count)) || count < 1)
        return 0;
    VARIANT list;
    VariantInit(&list);
    int found = 0;
    if (SUCCEEDED(body->GetFeatures(&list))) {
        for (const auto& feature : ObjectsOf<IFeature>(list, IID_IFeature)) {
            const CString type = TypeNameOf(feature);
            if (type == kSheetMetalType) {
                sheetMetal = feature;
                found = 1;
            } else if (type == kFlatPatternType) {
                flatPattern = feature;
            } else if (type == kFlattenBendsType) {
                flattenBends = feature;
            } else if (type == kProcessBendsType) {
                processBends = feature;
            }
        }
    }
    VariantClear(&list);
    return found;
}

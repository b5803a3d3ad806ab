/*
 * Compares geometry for sameness and converts points and vectors between sketch and model space.
 * Comparisons return 1 for the same and 0 for different or not known; those on faces and bodies
 * are reduced to face arrays and end in CompareBodySets, which runs the body diff. The sketch
 * functions build a transform from the sketch and apply it, or its inverse, through the math
 * utility. Interface pointers returned by the public functions carry a reference that the caller
 * must release.
 */
#include "featurewrappers/dnModelServices.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bodydiff/BdfFaceArrays.h"
#include "bodydiff/BdfInterface.h"
#include "host/api/IBody.h"
#include "host/api/IEnumFaces.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

namespace {

constexpr int kRecordSize = 12;

/// The high 32 bits of a double's stored pattern.
uint32_t HighWord(double value) {
    // Holds the sign, the exponent and the top 20 fraction bits: 1.0 gives 0x3FF00000. The copy by
    // memcpy reads the bits without breaking the aliasing rules.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint32_t>(bits >> 32);
}

/// The faces of every body.
std::vector<kv::ComPtr<IFace2>> FacesOf(int count, IUnknown** bodies) {
    std::vector<kv::ComPtr<IFace2>> faces;
    for (int i = 0; bodies && i < count; ++i) {
        kv::ComPtr<IBody> body;
        // A null entry, or one that is not an IBody, is skipped without an error and adds no
        // faces.
        if (!bodies[i] ||
            FAILED(bodies[i]->QueryInterface(IID_IBody, reinterpret_cast<void**>(body.GetAddressOf()))) ||
            !body)
            continue;
        LONG total = 0;
        kv::ComPtr<IEnumFaces> list;
        if (SUCCEEDED(body->GetFaceCount(&total)) && total > 0 &&
            SUCCEEDED(body->EnumFaces(list.GetAddressOf())) && list) {
            IFace2* face = nullptr;
            ULONG fetched = 0;
            // Next hands over one reference per face; Attach takes it without adding another, so
            // each face is released once, with the vector.
            while (list->Next(1, &face, &fetched) == S_OK && fetched == 1 && face)
                faces.emplace_back().Attach(face);
        }
    }
    return faces;
}

int CompareFaceLists(const std::vector<kv::ComPtr<IFace2>>& a, const std::vector<kv::ComPtr<IFace2>>& b) {
    if (a.size() != b.size())
        return 0;
    // These are borrowed pointers; the ComPtr vectors of the caller keep the faces alive during
    // the comparison.
    std::vector<IFace2*> facesA(a.begin(), a.end());
    std::vector<IFace2*> facesB(b.begin(), b.end());
    return CompareBodySets(static_cast<int>(facesA.size()), facesA.data(), static_cast<int>(facesB.size()),
                           facesB.data());
}

/// 0 for arrays of different counts, else `compare` of plain copies of their elements.
template <class T>
int CompareCopies(const DNFpArray<T>& a, const DNFpArray<T>& b, int (*compare)(int, T*, int, T*)) {
    if (a.GetSize() != b.GetSize())
        return 0;
    // The comparison functions take non-const arrays, so they get copies and the caller's lists
    // stay untouched.
    std::vector<T> left(a.ElementAt(0), a.ElementAt(0) + a.GetSize());
    std::vector<T> right(b.ElementAt(0), b.ElementAt(0) + b.GetSize());
    return compare(a.GetSize(), left.data(), b.GetSize(), right.data());
}

} // namespace

int CompareBodySets(int countA, IFace2** facesA, int countB, IFace2** facesB) {
    if (countA != countB)
        return 0;
    // With equal counts, a count of 0 or a null array gives 1 without a diff run.
    if (!facesA || !facesB || countA <= 0)
        return 1;
    // BdfBodySetDiff takes no options argument, so they are set right before each run.
    BdfSetOptions({.positionTolerance = 1e-6, .angleTolerance = 1e-9, .minOverlapRatio = -1.0});
    BdfFaceArrays out;
    // A run that fails says nothing about the geometry: the sets are not known to be the same.
    if (!BdfBodySetDiff(countA, facesA, countB, facesB, &out.identicalCount, &out.identicalA, &out.identicalB,
                        &out.modifiedCount, &out.modifiedA, &out.modifiedB, &out.onlyACount, &out.onlyA,
                        &out.onlyBCount, &out.onlyB))
        return 0;
    // A modified face still has a partner, so only faces found on one side alone count against a
    // match. Of three faces each, two identical and one modified give 1; two identical and one
    // left over on each side give 0.
    const bool nothingUnmatched = out.onlyACount == 0 && out.onlyBCount == 0;
    // For a single pair, one identical or modified match is enough, whatever the leftover counts
    // say.
    if (countA == 1)
        return out.identicalCount == 1 || out.modifiedCount == 1 || nothingUnmatched ? 1 : 0;
    return nothingUnmatched ? 1 : 0;
}

// The same comparison for callers that pass each array before its count.
int CompareBodySetsReordered(IFace2** facesA, int countA, IFace2** facesB, int countB) {
    return CompareBodySets(countA, facesA, countB, facesB);
}

int CompareBodies(IFace2* a, IFace2* b) {
    // The addresses of the two parameters serve as arrays of one element.
    return CompareBodySets(1, &a, 1, &b);
}

int CompareSingleEntities(IFace2* a, IFace2* b) {
    return CompareBodies(a, b);
}

int CompareBodyLists(const DNFpArray<IFace2*>& a, const DNFpArray<IFace2*>& b) {
    return CompareCopies(a, b, CompareBodySets);
}

int CompareBodyFaceSets(int countA, IUnknown** bodiesA, int countB, IUnknown** bodiesB) {
    // The number of bodies is not compared, only their faces taken together: two bodies of 6 faces
    // and one of 12 get past the count check. CompareBodyFaceSetsCounted also asks for equal body
    // counts. Both temporary face lists live until the call returns.
    return CompareFaceLists(FacesOf(countA, bodiesA), FacesOf(countB, bodiesB));
}

int CompareBodyArrays(const DNFpArray<IUnknown*>& a, const DNFpArray<IUnknown*>& b) {
    return CompareCopies(a, b, CompareBodyFaceSets);
}

int CompareBodyFaceSetsCounted(int countA, IUnknown** bodiesA, int countB, IUnknown** bodiesB) {
    return countA != countB ? 0 : CompareBodyFaceSets(countA, bodiesA, countB, bodiesB);
}

int CompareTwoBodies(IUnknown* a, IUnknown* b) {
    kv::ComPtr<IUnknown> held[2];
    IUnknown* given[2] = {a, b};
    // An object without IBody2 leaves its slot null, and FacesOf then finds no faces for it.
    // `held` releases the references on return.
    for (int i = 0; i < 2; ++i)
        if (given[i])
            given[i]->QueryInterface(IID_IBody2, reinterpret_cast<void**>(held[i].GetAddressOf()));
    IUnknown* bodies[2] = {held[0].Get(), held[1].Get()};
    return CompareBodyFaceSets(1, &bodies[0], 1, &bodies[1]);
}

int IsSamePoint(IVertex* a, IVertex* b) {
    if (!a || !b)
        return 0;
    double first[3] = {}, second[3] = {};
    if (FAILED(a->IGetPoint(first)) || FAILED(b->IGetPoint(second)))
        return 0;
    return dnAreSameDoubles(first, second, 3) ? 1 : 0;
}

int AreCurveRecordsEqual(const double* a, const double* b) {
    if (!a || !b)
        return 0;
    // Slots 8 and 10 are compared by the upper half of their bit pattern and not as numbers, so a
    // difference in the lower 32 bits is ignored. Both arrays need at least 11 elements.
    return dnAreSameDoubles(a, b, 8) && HighWord(a[8]) == HighWord(b[8]) && HighWord(a[10]) == HighWord(b[10])
               ? 1
               : 0;
}

int AreEntityParamsEqual(IEdge* a, IEdge* b) {
    if (!a || !b)
        return 0;
    double first[kRecordSize] = {}, second[kRecordSize] = {};
    // A record that cannot be read makes the edges count as different.
    if (FAILED(a->IGetCurveParams(first)) || FAILED(b->IGetCurveParams(second)))
        return 0;
    return AreCurveRecordsEqual(first, second);
}

namespace {

/// Values as the VARIANT the math utility takes (a SAFEARRAY of VT_R8).
VARIANT Doubles(const double* values, int count) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(count));
    // SafeArrayPutElement copies each value and does not change the source, which is why the
    // const_cast is harmless. The returned variant owns the array, and the caller frees it with
    // VariantClear.
    for (LONG i = 0; i < count; ++i)
        SafeArrayPutElement(array, &i, const_cast<double*>(&values[i]));
    VARIANT data;
    VariantInit(&data);
    V_VT(&data) = VT_ARRAY | VT_R8;
    V_ARRAY(&data) = array;
    return data;
}

} // namespace

// Looks through the direct sub-features in order and returns the first sketch found; it does not
// go down into their own sub-features.
ISketch* GetFeatureSketch(IFeature* feature) {
    if (!feature)
        return nullptr;
    kv::ComPtr<IFeature> sub;
    feature->GetFirstSubFeature(sub.GetAddressOf());
    while (sub) {
        _bstr_t type;
        sub->GetTypeName(type.GetAddress());
        // A missing type name becomes an empty string, since building a wstring from a null
        // pointer is undefined.
        const std::wstring name = !type ? L"" : type.GetBSTR();
        if (name == L"ProfileFeature" || name == L"3DProfileFeature") {
            kv::ComPtr<IDispatch> specific;
            ISketch* sketch = nullptr;
            if (SUCCEEDED(sub->GetSpecificFeature(specific.GetAddressOf())) && specific)
                specific->QueryInterface(IID_ISketch, reinterpret_cast<void**>(&sketch));
            if (sketch)
                return sketch;
        }
        // The next feature is fetched into its own pointer because `sub` is still needed for the
        // call; the move then releases the old one.
        kv::ComPtr<IFeature> next;
        sub->GetNextSubFeature(next.GetAddressOf());
        sub = std::move(next);
    }
    return nullptr;
}

IMathTransform* GetObjectTransform(ISketch* sketch, IMathUtility* utility, int inverse) {
    if (!sketch || !utility)
        return nullptr;
    double values[16] = {};
    sketch->GetModelToSketchTransform(values);
    VARIANT data = Doubles(values, 16);
    kv::ComPtr<IMathTransform> transform;
    utility->CreateTransform(data, transform.GetAddressOf());
    VariantClear(&data);
    // Only the value 1 asks for the inverse; any other value returns the model-to-sketch transform
    // itself.
    if (!transform || inverse != 1)
        return transform.Detach();
    // Stays null if the inversion fails; the forward transform is released in either case.
    IMathTransform* inverted = nullptr;
    transform->Inverse(&inverted);
    return inverted;
}

namespace {

/// `math` (a point or a vector) times the sketch's transform or its inverse.
IDispatch* TransformMath(ISketch* sketch, IDispatch* math, IMathUtility* utility, int inverse) {
    if (!sketch || !math || !utility)
        return nullptr;
    kv::ComPtr<IMathTransform> transform;
    // Attach takes over the reference that GetObjectTransform returns, so it is not counted twice.
    transform.Attach(GetObjectTransform(sketch, utility, inverse));
    if (!transform)
        return nullptr;
    IDispatch* result = nullptr;
    kv::ComPtr<IMathPoint> point;
    kv::ComPtr<IMathVector> vector;
    // The object is tried as a point first, then as a vector; anything else gives null. The two
    // need separate calls because each interface has its own MultiplyTransform and result type.
    if (SUCCEEDED(math->QueryInterface(IID_IMathPoint, reinterpret_cast<void**>(point.GetAddressOf()))) &&
        point) {
        IMathPoint* moved = nullptr;
        point->MultiplyTransform(transform.Get(), &moved);
        result = moved;
    } else if (SUCCEEDED(
                   math->QueryInterface(IID_IMathVector, reinterpret_cast<void**>(vector.GetAddressOf()))) &&
               vector) {
        IMathVector* moved = nullptr;
        vector->MultiplyTransform(transform.Get(), &moved);
        result = moved;
    }
    return result;
}

} // namespace

IDispatch* TransformByInverse(ISketch* sketch, IDispatch* math, IMathUtility* utility) {
    return TransformMath(sketch, math, utility, 1);
}

IDispatch* TransformByObject(ISketch* sketch, IDispatch* math, IMathUtility* utility) {
    return TransformMath(sketch, math, utility, 0);
}

// On any failure x, y and z keep their old values, so the caller should set them beforehand.
void GetSketchPointPosition(ISketchPoint* point, IMathUtility* utility, double& x, double& y, double& z) {
    if (!point || !utility)
        return;
    double local[3] = {};
    point->get_X(&local[0]);
    point->get_Y(&local[1]);
    point->get_Z(&local[2]);
    kv::ComPtr<ISketch> sketch;
    point->GetSketch(sketch.GetAddressOf());
    if (!sketch)
        return;
    VARIANT data = Doubles(local, 3);
    kv::ComPtr<IMathPoint> math;
    utility->CreatePoint(data, math.GetAddressOf());
    VariantClear(&data);
    // The point's coordinates are in sketch space and the sketch supplies the model-to-sketch
    // transform, so its inverse leads to model space.
    kv::ComPtr<IDispatch> moved;
    if (math)
        moved.Attach(TransformByInverse(sketch.Get(), math.Get(), utility));
    kv::ComPtr<IMathPoint> model;
    if (moved)
        moved->QueryInterface(IID_IMathPoint, reinterpret_cast<void**>(model.GetAddressOf()));
    VARIANT values;
    VariantInit(&values);
    // The type and the element count are checked before the array is read as three doubles.
    if (model && SUCCEEDED(model->get_ArrayData(&values)) && V_VT(&values) == (VT_ARRAY | VT_R8) &&
        kv::com::SafeArrayCount(V_ARRAY(&values)) >= 3) {
        double coordinates[3] = {};
        for (LONG i = 0; i < 3; ++i)
            SafeArrayGetElement(V_ARRAY(&values), &i, &coordinates[i]);
        x = coordinates[0];
        y = coordinates[1];
        z = coordinates[2];
    }
    VariantClear(&values);
}

IMathVector* MakeVectorBetween(const double* from, const double* to, IMathUtility* utility) {
    if (!from || !to || !utility)
        return nullptr;
    // Runs from `from` to `to`: (1, 2, 3) and (4, 6, 3) give (3, 4, 0). The length is kept, not
    // scaled to 1.
    const double difference[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    VARIANT data = Doubles(difference, 3);
    IMathVector* vector = nullptr;
    utility->CreateVector(data, &vector);
    VariantClear(&data);
    return vector;
}

void OrderPositionPair(dnPosition& a, dnPosition& b) {
    // Orders by `second`, then by `first` on a tie: (1, 3) and (9, 2) are swapped, and so are (5,
    // 2) and (1, 2). Equal pairs stay as they are.
    if (a.second > b.second || (a.second == b.second && a.first > b.first))
        std::swap(a, b);
}

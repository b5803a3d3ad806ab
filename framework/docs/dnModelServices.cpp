#include "framework/docs/dnModelServices.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "bodydiff/BdfInterface.h"
#include "host/api/IBody.h"
#include "host/api/IEnumFaces.h"

double dnCompareTolerance = 1e-9;

namespace {

constexpr int kRecordSize = 12;

/// The faces of a run's output arrays: one reference each, the arrays the caller's.
struct DiffOutputs {
    int identical = 0, modified = 0, onlyA = 0, onlyB = 0;
    IFace2 **identicalA = nullptr, **identicalB = nullptr, **modifiedA = nullptr, **modifiedB = nullptr;
    IFace2 **unmatchedA = nullptr, **unmatchedB = nullptr;
    ~DiffOutputs() {
        Free(identicalA, identical);
        Free(identicalB, identical);
        Free(modifiedA, modified);
        Free(modifiedB, modified);
        Free(unmatchedA, onlyA);
        Free(unmatchedB, onlyB);
    }
    static void Free(IFace2** faces, int count) {
        for (int i = 0; faces && i < count; ++i)
            if (faces[i])
                faces[i]->Release();
        delete[] faces;
    }
};

/// The high 32 bits of a double's stored pattern.
uint32_t HighWord(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint32_t>(bits >> 32);
}

/// The faces of every body, each with one reference.
std::vector<IFace2*> FacesOf(int count, IUnknown** bodies) {
    std::vector<IFace2*> faces;
    for (int i = 0; bodies && i < count; ++i) {
        IBody* body = nullptr;
        if (!bodies[i] || FAILED(bodies[i]->QueryInterface(IID_IBody, reinterpret_cast<void**>(&body))) ||
            !body)
            continue;
        LONG total = 0;
        IEnumFaces* list = nullptr;
        if (SUCCEEDED(body->GetFaceCount(&total)) && total > 0 && SUCCEEDED(body->EnumFaces(&list)) && list) {
            IFace2* face = nullptr;
            ULONG fetched = 0;
            while (list->Next(1, &face, &fetched) == S_OK && fetched == 1 && face)
                faces.push_back(face);
            list->Release();
        }
        body->Release();
    }
    return faces;
}

int CompareFaceLists(std::vector<IFace2*>& a, std::vector<IFace2*>& b) {
    const int result = a.size() != b.size() ? 0
                                            : CompareBodySets(static_cast<int>(a.size()), a.data(),
                                                              static_cast<int>(b.size()), b.data());
    for (auto* list : {&a, &b})
        for (IFace2* face : *list)
            face->Release();
    return result;
}

} // namespace

bool dnIsSameDouble(double a, double b) {
    return b - dnCompareTolerance < a && a < b + dnCompareTolerance;
}

bool dnAreSameDoubles(const double* a, const double* b, int count) {
    for (int i = 0; i < count; ++i)
        if (!dnIsSameDouble(a[i], b[i]))
            return false;
    return true;
}

int CompareBodySets(int countA, IFace2** facesA, int countB, IFace2** facesB) {
    if (countA != countB)
        return 0;
    if (!facesA || !facesB || countA <= 0)
        return 1;
    BdfSetOptions(1e-6, 1e-9, 1, 0, 0, 0, 0, -1.0);
    DiffOutputs out;
    // A run that fails says nothing about the geometry: the sets are not known to be the same.
    if (!BdfBodySetDiff(countA, facesA, countB, facesB, &out.identical, &out.identicalA, &out.identicalB,
                        &out.modified, &out.modifiedA, &out.modifiedB, &out.onlyA, &out.unmatchedA,
                        &out.onlyB, &out.unmatchedB))
        return 0;
    const bool nothingUnmatched = out.onlyA == 0 && out.onlyB == 0;
    if (countA == 1)
        return out.identical == 1 || out.modified == 1 || nothingUnmatched ? 1 : 0;
    return nothingUnmatched ? 1 : 0;
}

int CompareBodySetsReordered(IFace2** facesA, int countA, IFace2** facesB, int countB) {
    return CompareBodySets(countA, facesA, countB, facesB);
}

int CompareBodies(IFace2* a, IFace2* b) {
    return CompareBodySets(1, &a, 1, &b);
}

int CompareSingleEntities(IFace2* a, IFace2* b) {
    return CompareBodies(a, b);
}

int CompareBodyLists(const DNFpArray<IFace2*>& a, const DNFpArray<IFace2*>& b) {
    if (a.GetSize() != b.GetSize())
        return 0;
    std::vector<IFace2*> left(a.ElementAt(0), a.ElementAt(0) + a.GetSize());
    std::vector<IFace2*> right(b.ElementAt(0), b.ElementAt(0) + b.GetSize());
    return CompareBodySets(a.GetSize(), left.data(), b.GetSize(), right.data());
}

int CompareBodyFaceSets(int countA, IUnknown** bodiesA, int countB, IUnknown** bodiesB) {
    std::vector<IFace2*> a = FacesOf(countA, bodiesA);
    std::vector<IFace2*> b = FacesOf(countB, bodiesB);
    return CompareFaceLists(a, b);
}

int CompareBodyArrays(const DNFpArray<IUnknown*>& a, const DNFpArray<IUnknown*>& b) {
    if (a.GetSize() != b.GetSize())
        return 0;
    std::vector<IUnknown*> left(a.ElementAt(0), a.ElementAt(0) + a.GetSize());
    std::vector<IUnknown*> right(b.ElementAt(0), b.ElementAt(0) + b.GetSize());
    return CompareBodyFaceSets(a.GetSize(), left.data(), b.GetSize(), right.data());
}

int CompareBodyFaceSetsCounted(int countA, IUnknown** bodiesA, int countB, IUnknown** bodiesB) {
    return countA != countB ? 0 : CompareBodyFaceSets(countA, bodiesA, countB, bodiesB);
}

int CompareTwoBodies(IUnknown* a, IUnknown* b) {
    IUnknown* bodies[2] = {nullptr, nullptr};
    IUnknown* given[2] = {a, b};
    for (int i = 0; i < 2; ++i)
        if (given[i])
            given[i]->QueryInterface(IID_IBody2, reinterpret_cast<void**>(&bodies[i]));
    const int result = CompareBodyFaceSets(1, &bodies[0], 1, &bodies[1]);
    for (IUnknown* body : bodies)
        if (body)
            body->Release();
    return result;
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
    return dnAreSameDoubles(a, b, 8) && HighWord(a[8]) == HighWord(b[8]) && HighWord(a[10]) == HighWord(b[10])
               ? 1
               : 0;
}

int AreEntityParamsEqual(IEdge* a, IEdge* b) {
    if (!a || !b)
        return 0;
    double first[kRecordSize] = {}, second[kRecordSize] = {};
    if (FAILED(a->IGetCurveParams(first)) || FAILED(b->IGetCurveParams(second)))
        return 0;
    return AreCurveRecordsEqual(first, second);
}

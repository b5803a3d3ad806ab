// What the checks of the library share: the registered bodies, status helpers, the entry-point
// guard, list appends and the entity walks of the three analysis forms.
#pragma once

#include "tools/shapeaudit/checklib/DrtCheckLib.h"

#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/MilComList.h"

#include <exception>
#include <memory>
#include <vector>

namespace drt {

/// The bodies a check walks: the registered ones, at most as many as the registered count.
std::vector<MDLBody> RegisteredBodies();

inline void SetSuccess(DrtStatus* status) {
    *status = DrtStatus();
}
inline void SetError(DrtStatus* status, DrtError error) {
    *status = DrtStatus(DrtErrorCode(error), nullptr);
}
inline DrtStatus Success() {
    return DrtStatus();
}

/// Runs a check; anything thrown gives Drt_ERROR_exception (records already made stay).
template <class Check> void Guarded(DrtStatus* status, Check&& check) {
    DrtStatus local;
    try {
        check(&local);
    } catch (...) {
        local = DrtStatus(DrtErrorCode(Drt_ERROR_exception), nullptr);
    }
    if (status)
        *status = local;
}

/// Appends a new record at the tail unless the list's index holds it. Without a list the record
/// comes back to the caller, who hands it to the post-phase report and then frees it.
template <class List, class Record>
[[nodiscard]] std::unique_ptr<Record> AppendRecord(List* list, Record* record) {
    if (!list)
        return std::unique_ptr<Record>(record);
    if (!list->Find(record))
        list->Append(record);
    return nullptr;
}

/// Frees every record of a list and empties it.
template <class List> void DeleteRecords(DrtStatus* status, List* list) {
    if (list) {
        for (void* element : *list)
            delete static_cast<decltype(list->GetAt(0))>(element);
        while (list->GetCount() > 0)
            list->RemoveAt(list->GetCount() - 1);
    }
    if (status)
        SetSuccess(status);
}

/// The registered bodies' faces in the layer's order.
std::vector<MDLFace> RegisteredFaces();
/// The registered bodies' edges in the layer's order, each once per body.
std::vector<MDLEdge> RegisteredEdges();
/// The distinct edges of the listed faces (first occurrence order).
std::vector<MDLEdge> FaceListEdges(DrtFaceList& faces);
/// The faces of a list as holders.
std::vector<MDLFace> FaceListFaces(DrtFaceList& faces);

/// The tangent breaks of a B-spline's control polygon: counts into c0Knots the interior knots of
/// multiplicity exactly the degree and into breaks those where the polygon turns; true when it
/// turns at one at least.
bool CountPolygonBreaks(const std::vector<double>& knots, int order, const std::vector<mil_vector>& points,
                        int* c0Knots, int* breaks);

/// The edge's two adjacent faces as the host gives them (nulls where none).
void AdjacentFaces(const MDLEdge& edge, MDLFace* first, MDLFace* second);

} // namespace drt

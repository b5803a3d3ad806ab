/*
 * Runs a symmetry check on a body as a fixed sequence: prepare pieces, move them into the plane's
 * frame, sort them by side, mirror one side, compare the sides, move back, classify. The base
 * class owns the sequence, the face numbering and the classification, and the part engine supplies
 * the geometric steps. Face ids tie the stages together: the user's faces are numbered before the
 * body is copied, and the classification turns the ids read from compared faces back into the
 * user's faces. The destructor ends the numbering, so results have to be taken while the engine
 * lives.
 */
#include "tools/mirroraudit/dnsckMirrorAudit.h"

#include "bodydiff/BdfInterface.h"
#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IMathUtility.h"
#include "host/api/IPartDoc.h"
#include "pageframework/dialogs/dnMultiProgress.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "tools/mirroraudit/dnsckDoc.h"
#include "tools/mirroraudit/dnsckProgress.h"

#include <algorithm>

namespace {

/// Resource texts of the engine.
constexpr UINT kIdsPlaneDoesNotDivide = 380;
constexpr UINT kIdsClassifying = 402;
/// A piece whose extreme points stay this close to the plane lies in it and takes no side.
constexpr double kSideTolerance = 1e-4;

// Zero stands for a null face as well as a failed read. Numbering starts at 1, so zero never names
// a numbered face.
long FaceId(IFace2* face) {
    LONG id = 0;
    if (!face || FAILED(face->GetFaceId(&id)))
        return 0;
    return id;
}

/// Every face of `bodies`, body by body in face order.
std::vector<kv::ComPtr<IFace2>> FacesOf(const std::vector<IBody2*>& bodies) {
    // The counts only size the reservation. A body whose count fails adds nothing here, yet its
    // faces are still collected by the walk below.
    LONG total = 0;
    for (IBody2* body : bodies) {
        LONG count = 0;
        if (SUCCEEDED(body->GetFaceCount(&count)))
            total += count;
    }
    std::vector<kv::ComPtr<IFace2>> faces;
    faces.reserve(static_cast<size_t>(total));
    for (IBody2* body : bodies) {
        kv::ComPtr<IFace2> face;
        body->IGetFirstFace(&face);
        while (face) {
            // The successor is fetched while the current face is still held, because the move into
            // the list empties `face`.
            kv::ComPtr<IFace2> next;
            face->IGetNextFace(&next);
            faces.push_back(std::move(face));
            face = std::move(next);
        }
    }
    return faces;
}

/// Splits `body` by `sheet` into room for `room` pieces: the split's answer, `count` as the host
/// reports it and the filled room in `pieces`, each piece held.
bool SplitInto(IPartDoc* part, IBody2* body, IBody2* sheet, LONG room, LONG& count,
               std::vector<kv::ComPtr<IBody2>>& pieces) {
    std::vector<IBody2*> made(static_cast<size_t>(room), nullptr);
    const bool split = part->SplitBodyWithSheet(body, sheet, room, &count, made.data()) == S_OK;
    // Attach takes over the reference that came with each piece without counting it again. Slots
    // the split left unfilled stay null, and `count` can be larger than `room`.
    pieces.assign(made.size(), nullptr);
    for (size_t i = 0; i < made.size(); ++i)
        pieces[i].Attach(made[i]);
    return split;
}

} // namespace

// Numbering comes before copying so that the copy is made from faces that already carry their
// numbers. With a null body there is no copy, and the part engine's preparation then refuses to
// run.
dnsckMirrorAudit::dnsckMirrorAudit(IBody2* body, IFace2* planeFace, IMathTransform* planeTransform,
                                   dnsckDoc* document, IModelDoc2* model)
    : m_body(body), m_document(document), m_model(model), m_planeFace(planeFace),
      m_planeTransform(planeTransform) {
    if (m_body) {
        NumberFaces();
        m_body->ICopy(&m_bodyCopy);
    }
}

dnsckMirrorAudit::~dnsckMirrorAudit() {
    // The temporary bodies and the compared faces go before the user's faces get their ids back.
    m_pieces.clear();
    m_outputs.Clear();
    // The user's faces get their own ids back: the numbering served this check only.
    for (auto& [id, face] : m_faceMap) {
        auto own = m_userFaceIds.find(id);
        face->SetFaceId(own == m_userFaceIds.end() ? 0 : own->second);
    }
    m_faceMap.clear();
    m_bodyCopy = nullptr;
}

// Walks the faces once, saving each face's own id before overwriting it. The map holds a reference
// to each face, which keeps it reachable for the lookup and for the restoring at the end.
void dnsckMirrorAudit::NumberFaces() {
    kv::ComPtr<IFace2> face;
    m_body->IGetFirstFace(&face);
    for (long id = 1; face; ++id) {
        m_userFaceIds[id] = FaceId(face);
        face->SetFaceId(id);
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(&next);
        m_faceMap[id] = std::move(face);
        face = std::move(next);
    }
}

IFace2* dnsckMirrorAudit::FaceById(long id) {
    auto it = m_faceMap.find(id);
    if (it == m_faceMap.end())
        return nullptr;
    it->second->SetFaceId(id);
    return it->second;
}

// Leaves `values` untouched unless at least 16 numbers were read. The variant is cleared on
// success and on failure alike.
bool dnsckMirrorAudit::TransformValues(IMathTransform* transform, double* values) {
    if (!transform)
        return false;
    VARIANT data;
    VariantInit(&data);
    std::vector<double> read;
    const bool ok =
        transform->get_ArrayData(&data) == S_OK && kv::com::ReadArray(data, &read) && read.size() >= 16;
    if (ok)
        std::copy(read.begin(), read.begin() + 16, values);
    VariantClear(&data);
    return ok;
}

bool dnsckMirrorAudit::InversePlaneValues(double* values) const {
    kv::ComPtr<IMathTransform> inverse;
    return m_planeTransform && SUCCEEDED(m_planeTransform->Inverse(inverse.GetAddressOf())) &&
           TransformValues(inverse.Get(), values);
}

// A failing body does not stop the loop: the remaining bodies are still moved, and the result only
// tells whether all of them were.
bool dnsckMirrorAudit::ApplyTransform(const std::vector<IBody2*>& bodies, const double* values) {
    bool all = true;
    for (IBody2* body : bodies) {
        VARIANT_BOOL done = 0;
        if (!body || FAILED(body->ISetXform(values, &done)) || !done)
            all = false;
    }
    return all;
}

// Each step relies on the one before: sides can be told apart by the sign of z only in the plane's
// frame, and mirroring needs the sorted sides. A progress call that answers false ends the run
// with no results.
bool dnsckMirrorAudit::Run() {
    if (!PrepareBodies() || !ToPlaneFrame() || !SortBySide())
        return false;
    if (!dnsckShowProgress(3, 0, L"") || !dnsckShowProgress(3, 100, L""))
        return false;
    MirrorPositiveSide();
    CompareSides();
    FromPlaneFrame();
    if (m_document)
        m_document->RemovePlaneSurface();
    CString text;
    text.LoadString(kIdsClassifying);
    if (!dnsckShowProgress(4, 0, text.GetString()))
        return false;
    const bool classified = Classify();
    if (!dnsckShowProgress(4, 100, text.GetString()))
        return false;
    if (!classified && m_document) {
        m_document->ResetCheck();
        return false;
    }
    return true;
}

bool dnsckMirrorAudit::MirrorPositiveSide() {
    ApplyTransform(m_positive, kMirrorZ);
    return true;
}

// Sorts the comparison's outputs into the result arrays by id, where side A is the mirrored
// positive side and B the negative one. With only-A ids 3, 5 and only-B ids 5, 7, face 3 goes to
// uniqueA, 7 to uniqueB, and 5, unmatched on both sides, to unsymmetric.
bool dnsckMirrorAudit::Classify() {
    dnsckFaceResults results;
    auto append = [this](std::vector<FACENODE>& array, long id, int kind) {
        array.emplace_back();
        array.back().SetFace(FaceById(id));
        array.back().kind = kind;
    };
    std::vector<long> unmatchedA, unmatchedBoth;
    for (int i = 0; i < m_outputs.onlyACount; ++i)
        unmatchedA.push_back(FaceId(m_outputs.onlyA[i]));
    results.uniqueB.reserve(static_cast<size_t>(m_outputs.onlyBCount));
    for (int i = 0; i < m_outputs.onlyBCount; ++i) {
        const long id = FaceId(m_outputs.onlyB[i]);
        if (std::find(unmatchedA.begin(), unmatchedA.end(), id) != unmatchedA.end())
            unmatchedBoth.push_back(id); // both halves of that face are unmatched
        else
            append(results.uniqueB, id, dnsckUnique);
    }
    results.uniqueA.reserve(unmatchedA.size());
    for (long id : unmatchedA)
        if (std::find(unmatchedBoth.begin(), unmatchedBoth.end(), id) == unmatchedBoth.end())
            append(results.uniqueA, id, dnsckUnique);
    for (int i = 0; i < m_outputs.identicalCount; ++i) {
        const long a = FaceId(m_outputs.identicalA[i]), b = FaceId(m_outputs.identicalB[i]);
        if (!a || !b)
            continue;
        // Equal ids mean two pieces of one user face matched each other, so the face crosses the
        // plane and mirrors onto itself. Different ids are two separate faces that form a
        // symmetric pair.
        if (a == b) {
            append(results.selfSymmetric, a, dnsckSymmetric);
        } else {
            append(results.symmetricA, a, dnsckSymmetricPair);
            append(results.symmetricB, b, dnsckSymmetricPair);
        }
    }
    for (int i = 0; i < m_outputs.modifiedCount; ++i) {
        const long a = FaceId(m_outputs.modifiedA[i]), b = FaceId(m_outputs.modifiedB[i]);
        // Ids 4 and 9 make an unsymmetric pair. Ids 4 and 4, or 4 and 0, record face 4 alone, and
        // 0 and 0 record nothing.
        if (a != b && a && b) {
            append(results.unsymmetricA, a, dnsckUnsymmetricPair);
            append(results.unsymmetricB, b, dnsckUnsymmetricPair);
        } else if (const long id = a ? a : b) {
            append(results.unsymmetric, id, dnsckUnsymmetric);
        }
    }
    for (long id : unmatchedBoth)
        append(results.unsymmetric, id, dnsckUnsymmetric);
    m_results = std::move(results);
    return true;
}

bool dnsckMirrorAuditPrt::PrepareBodies() {
    if (!m_bodyCopy || !m_planeFace)
        return false;
    m_pieces.clear();
    kv::ComPtr<IBody2> sheet, sheetCopy;
    m_planeFace->ICreateSheetBody(sheet.GetAddressOf());
    // The first split gets a copy of the sheet, which keeps the original for a possible second
    // split.
    if (sheet)
        sheet->ICopy(sheetCopy.GetAddressOf());
    if (!sheetCopy)
        return false;
    kv::ComPtr<IPartDoc> part;
    if (!m_model ||
        FAILED(m_model->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()))))
        return false;
    LONG count = 0;
    bool split = SplitInto(part.Get(), m_bodyCopy, sheetCopy.Get(), kFirstPieceRoom, count, m_pieces);
    // With 14 pieces reported and room for 10, the pieces of the first attempt are dropped and the
    // split is repeated with room for 14. The number is kept in `room` because the second call
    // writes to `count` again.
    if (split && count > kFirstPieceRoom) {
        // The first room was too small: split a fresh copy again with the exact room.
        const LONG room = count;
        m_pieces.clear();
        m_bodyCopy = nullptr;
        m_body->ICopy(&m_bodyCopy);
        split = m_bodyCopy && SplitInto(part.Get(), m_bodyCopy, sheet.Get(), room, count, m_pieces);
    }
    // Cuts the list to the filled slots, for example 3 of 10, and empties it when the split
    // failed.
    m_pieces.resize(split ? static_cast<size_t>(std::min<LONG>(count, LONG(m_pieces.size()))) : 0);
    // A single piece means the plane does not cut the body, so there are no two sides to compare.
    if (split && m_pieces.size() == 1) {
        dnsckSendUserMessage(kIdsPlaneDoesNotDivide);
        split = false;
    }
    if (m_bodyCopy)
        m_bodyCopy->PreparePartCopy(part.Get());
    return split;
}

// Moves the pieces from model space into the frame where the symmetry plane is z = 0. Unlike the
// shared transform helper it stops at the first failure, since a piece left in model space would
// be sorted wrongly.
bool dnsckMirrorAuditPrt::ToPlaneFrame() {
    double values[16];
    if (!TransformValues(m_planeTransform, values) || m_pieces.empty())
        return false;
    for (const kv::ComPtr<IBody2>& piece : m_pieces) {
        VARIANT_BOOL done = 0;
        if (!piece || FAILED(piece->ISetXform(values, &done)) || !done)
            return false;
    }
    return true;
}

bool dnsckMirrorAuditPrt::SortBySide() {
    m_positive.clear();
    m_negative.clear();
    for (const kv::ComPtr<IBody2>& held : m_pieces) {
        IBody2* piece = held.Get();
        if (!piece)
            continue;
        double x = 0, y = 0, z = 0, spare = 0;
        // Asks for the farthest point along +z. A piece from z = 0 to 0.02 is positive; one from
        // -0.02 to 0 fails this test and is taken as negative by the next.
        if (SUCCEEDED(piece->GetExtremePoint(0, 0, 1, &x, &y, &z, &spare)) && z > kSideTolerance) {
            m_positive.push_back(piece);
            continue;
        }
        if (SUCCEEDED(piece->GetExtremePoint(0, 0, -1, &x, &y, &z, &spare)) && z < -kSideTolerance)
            m_negative.push_back(piece);
        // else the piece lies in the plane and takes no side
    }
    return true;
}

void dnsckSetBodyCompareOptions() {
    BdfSetOptions({.positionTolerance = 1e-4,
                   .angleTolerance = 1e-9,
                   .compareEdges = 1,
                   .tolerantCompare = 1,
                   .acceptRigidChanges = 1,
                   .minOverlapRatio = -1.0});
}

bool dnsckMirrorAuditPrt::CompareSides() {
    dnMultiProgressIndicator progress(6, dnsckProgressWeights);
    BdfSetProgressCallback([](int stage, int count) { return dnsckBodyDiffProgress(stage, count); });
    // These vectors hold the face references for the whole comparison, while the engine is given
    // only the plain pointers taken from them.
    const std::vector<kv::ComPtr<IFace2>> heldA = FacesOf(m_positive), heldB = FacesOf(m_negative);
    std::vector<IFace2*> facesA(heldA.begin(), heldA.end()), facesB(heldB.begin(), heldB.end());
    dnsckSetBodyCompareOptions();
    BdfFaceArrays& out = m_outputs;
    out.Clear();
    BdfBodySetDiff(static_cast<int>(facesA.size()), facesA.data(), static_cast<int>(facesB.size()),
                   facesB.data(), &out.identicalCount, &out.identicalA, &out.identicalB, &out.modifiedCount,
                   &out.modifiedA, &out.modifiedB, &out.onlyACount, &out.onlyA, &out.onlyBCount, &out.onlyB);
    // The callback is unset once the comparison ends, so later comparisons do not report to this
    // check's progress.
    BdfSetProgressCallback(nullptr);
    return true;
}

bool dnsckMirrorAuditPrt::FromPlaneFrame() {
    // Mirroring is its own inverse: z = -5 returns to 5. It has to be undone first, while the
    // pieces are still in the plane's frame, because the mirror matrix acts about that frame's XY
    // plane.
    MirrorPositiveSide();
    if (!m_planeTransform)
        return false;
    double values[16];
    if (!InversePlaneValues(values))
        return true; // nothing to move back with; the pieces are temporary
    ApplyTransform(m_positive, values);
    ApplyTransform(m_negative, values);
    return true;
}

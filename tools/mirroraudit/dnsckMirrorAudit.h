// The symmetry engines: a copy of the body is cut by the symmetry plane, the pieces on the
// positive side are mirrored onto the negative side, and the body difference engine compares
// the two sides face by face. Face ids written onto the user's faces lead every compared face
// back to the user's face.
#pragma once

#include "bodydiff/BdfFaceArrays.h"
#include "platform/com/ComPtr.h"
#include "tools/mirroraudit/dnsckResultNodes.h"

#include <memory>
#include <unordered_map>
#include <vector>

class dnsckDoc;
struct IBody2;
struct IFace2;
struct IMathTransform;
struct IModelDoc2;

/// The eight face result arrays of one part check, in the order the page takes them.
/// Sets the body comparison's options a symmetry check compares its halves and copies with.
void dnsckSetBodyCompareOptions();

struct dnsckFaceResults {
    std::vector<FACENODE> selfSymmetric, unsymmetric, symmetricA, symmetricB, unsymmetricA, unsymmetricB,
        uniqueA, uniqueB;
};

/// The component result records of one assembly check: the two sides of each symmetric pair
/// (same index, same count) and the components left without a mirror partner.
struct dnsckComponentResults {
    std::vector<std::unique_ptr<COMPONENTNODE>> pairsA, pairsB, unmatched;
};

class dnsckMirrorAudit {
public:
    /// `body`, `planeFace`, `planeTransform` and `model` stay the caller's; `document` (null
    /// allowed) is the check's document, reset when the classification fails.
    dnsckMirrorAudit(IBody2* body, IFace2* planeFace, IMathTransform* planeTransform, dnsckDoc* document,
                     IModelDoc2* model);
    virtual ~dnsckMirrorAudit();
    dnsckMirrorAudit(const dnsckMirrorAudit&) = delete;
    dnsckMirrorAudit& operator=(const dnsckMirrorAudit&) = delete;

    /// The whole check; false when a preparation step failed, the user cancelled, or the
    /// classification failed.
    bool Run();
    /// The user's face numbered `id`, not counted; null when unknown.
    IFace2* FaceById(long id);
    /// The results of the last classification.
    const dnsckFaceResults& Results() const { return m_results; }
    /// Hands the results over (the page keeps pointers into them).
    dnsckFaceResults TakeResults() { return std::move(m_results); }

    virtual bool Classify();
    virtual bool PrepareBodies() = 0;
    virtual bool ToPlaneFrame() = 0;
    virtual bool SortBySide() = 0;
    virtual bool MirrorPositiveSide();
    virtual bool CompareSides() = 0;
    virtual bool FromPlaneFrame() = 0;

protected:
    /// Mirrors about the plane frame's XY plane: rotation diag(1, 1, -1), no translation, scale 1.
    static constexpr double kMirrorZ[16] = {1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0, 1, 0, 0, 0};
    /// Gives the body's faces the ids 1, 2, 3, ... in face order, keeping their own ids to put
    /// back when the engine ends.
    void NumberFaces();
    static bool ApplyTransform(const std::vector<IBody2*>& bodies, const double* values);
    /// The 16 values of `transform`; false when it answers none.
    static bool TransformValues(IMathTransform* transform, double* values);
    /// The 16 values of the plane transform's inverse; false when there are none.
    bool InversePlaneValues(double* values) const;

    IBody2* m_body = nullptr;
    dnsckDoc* m_document = nullptr;
    IModelDoc2* m_model = nullptr;
    kv::ComPtr<IBody2> m_bodyCopy;
    IFace2* m_planeFace = nullptr;
    IMathTransform* m_planeTransform = nullptr;
    std::vector<kv::ComPtr<IBody2>> m_pieces;
    std::unordered_map<long, kv::ComPtr<IFace2>> m_faceMap;
    std::unordered_map<long, long> m_userFaceIds;
    /// The pieces of each side: references of m_pieces, not counted again.
    std::vector<IBody2*> m_negative, m_positive;
    /// The body difference's outputs, kept until the engine goes.
    BdfFaceArrays m_outputs;
    dnsckFaceResults m_results;
};

/// The part engine.
class dnsckMirrorAuditPrt : public dnsckMirrorAudit {
public:
    using dnsckMirrorAudit::dnsckMirrorAudit;

    bool PrepareBodies() override;
    bool ToPlaneFrame() override;
    bool SortBySide() override;
    bool CompareSides() override;
    bool FromPlaneFrame() override;

    /// Room first offered for the pieces of the split.
    static constexpr long kFirstPieceRoom = 10;
};

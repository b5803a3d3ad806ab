// One geometry comparison of two documents: the compared documents, the settings taken when it
// was made, the face and volume results, and the display state it imposes on the documents.
#pragma once

#include <vector>

#include "MIL/MilComList.h"
#include "MIL/MilTransform.h"
#include "framework/docs/DNFpArray.h"
#include "platform/base/Export.h"
#include "platform/mfc/Afx.h"

class CAddInDoc;
class CWnd;
struct IFeature;
struct IFace2;

/// Outcome of a face or volume comparison.
enum DiffStatus : int {
    kDiffCompared = 0,  ///< differences found (or volume results built)
    kDiffNotRun = 1,    ///< not run
    kDiffCancelled = 2, ///< stopped by the user
    kDiffFailed = 3,    ///< failed
    kDiffIdentical = 4, ///< identical faces or equal volumes
    kDiffDisjoint = 5,  ///< no face in common
    kDiffNoSolid = 6,   ///< a part has no solid body for the volume comparison
};

/// One compared face: its id (unique in the process), a counted reference to the host face and
/// the wrapper of the document that owns it.
struct dngdfKvFace {
    int m_nID = 0;
    IFace2* m_pFace = nullptr;
    CAddInDoc* m_pDoc = nullptr;
};

class KV_EXPORT_CLASS CDiffSet : public CObject {
public:
    /// `alignment` (may be null) places B relative to A.
    CDiffSet(bool silent, const mil_transform* alignment);
    ~CDiffSet() override;
    CDiffSet(const CDiffSet&) = delete;
    CDiffSet& operator=(const CDiffSet&) = delete;

    CAddInDoc* m_pDocA = nullptr;
    CAddInDoc* m_pDocB = nullptr;
    CAddInDoc* m_pResultDoc = nullptr;
    mil_com_list m_IntersectBodies;
    mil_com_list m_AMinusBBodies;
    mil_com_list m_AMinusBCopies;
    DNFpArray<IFeature*> m_IntersectFeatures;
    DNFpArray<IFeature*> m_AMinusBFeatures;
    BYTE m_bResultsSaved = 0;
    BYTE m_bShowIntersect = 1;
    BYTE m_bShowSubtract = 1;
    BYTE m_bAutoSync = 1;
    BYTE m_bInViewSync = 0;
    BYTE m_bSaveFaceColors = 0;
    BYTE m_bViewSync = 0;
    double m_dVolumeSeconds = 0.0;
    int m_nSaveCount = -1;
    int m_nVolumeMode = 0;
    double m_dPosTol = -1.0;
    double m_dAngTol = -1.0;
    BYTE m_bSilent = 0;
    mil_transform m_Alignment{};
    std::vector<double> m_PropsA;
    std::vector<double> m_PropsB;
    CWnd* m_pResultWnd = nullptr;
    int m_bDoVedovaziZuro = 1;
    int m_bDoVolumeDiff = 1;
    int m_nDetails = 0;
    CString m_strText;
    DiffStatus m_FaceStatus = kDiffNotRun;
    DiffStatus m_VolumeStatus = kDiffNotRun;
    int m_nAMinusBError = -1;
    int m_nBMinusAError = -1;
    int m_nIntersectError = -1;
    BYTE m_bCloseResultDoc = 0;
};

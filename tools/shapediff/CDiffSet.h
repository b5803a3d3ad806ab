// One geometry comparison of two documents: the compared documents, the settings taken when it
// was made, the face and volume results, and the display state it imposes on the documents.
#pragma once

#include <cstdio>
#include <vector>

#include "MIL/MilComList.h"
#include "MIL/MilTransform.h"
#include "comparebase/dngdfDiffStatus.h"
#include "frameworkbase/DNFpArray.h"
#include "platform/base/Export.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

class CAddInDoc;
class CFaceColorInfo;
class CWnd;
struct IFeature;
struct IFace2;
struct IModelView;

/// One compared face: its id (unique in the process), a counted reference to the host face and
/// the wrapper of the document that owns it.
struct dngdfKvFace {
    int m_nID = 0;
    kv::ComPtr<IFace2> m_pFace;
    CAddInDoc* m_pDoc = nullptr;
    /// The face's colour record while it is coloured (gdfFaceColor.h; owned by the part's list).
    CFaceColorInfo* m_pColour = nullptr;
};

/// Configuration mode, the run option of the part-selection dialog: results saved into A are
/// kept per configuration.
KV_EXPORT_CLASS void dngdfSetConfigurationMode(bool on);
KV_EXPORT_CLASS bool dngdfGetConfigurationMode();

// ---- regression files (written when the installation's switch files ask for them) ----
class CDiffSet;
struct IAttributeDef;
/// Face counts and tolerances (".gdf").
KV_EXPORT_CLASS void WriteFaceCounts(CDiffSet* set, const CString& path);
/// The three volume results and the run's duration (".vdf"); only when "DoVolumeDiff" is 1.
KV_EXPORT_CLASS void WriteVolumeResults(CDiffSet* set, const CString& path);
/// Both documents' modified and unique faces by their "FaceID" attribute (".xml").
KV_EXPORT_CLASS void WriteRegressionReport(CDiffSet* set, const CString& path);
/// One line per record: the face's "FaceID" text, or the error line when it has none.
KV_EXPORT_CLASS void WriteFaceIds(DNFpArray<dngdfKvFace*>& faces, FILE* file);
/// The application's "FaceID" definition (parameter "ID", a double), defined on first use.
KV_EXPORT_CLASS IAttributeDef* GetFaceIdAttributeDef();

class KV_EXPORT_CLASS CDiffSet : public CObject {
public:
    /// `alignment` (may be null) places B relative to A.
    CDiffSet(bool silent, const mil_transform* alignment);
    ~CDiffSet() override;
    CDiffSet(const CDiffSet&) = delete;
    CDiffSet& operator=(const CDiffSet&) = delete;

    // ---- face comparison ----
    /// The face run: fills both wrappers' face lists; 0, 2 (stopped) or 3 (failed).
    DiffStatus CompareFaces(CAddInDoc* a, CAddInDoc* b);
    /// Turns a successful face run into 0, 4 (identical) or 5 (nothing in common).
    void ClassifyFaceResult();
    /// The optional body check ("CheckBody"); false when the comparison must not go on.
    static bool CheckBodies(CAddInDoc* a, CAddInDoc* b);
    /// The face comparison of the exported interface; `error` 0 when the set was kept.
    static void RunFaceComparison(CAddInDoc* a, CAddInDoc* b, CDiffSet*& set, DiffStatus& status, int& error);
    /// The combined run of the part-selection dialog: the kept comparison, or null.
    static CDiffSet* RunGeometryComparison(CAddInDoc* a, CAddInDoc* b, const mil_transform* alignment,
                                           bool silent);

    // ---- volume comparison ----
    /// Builds A minus B, B minus A (into B's wrapper) and the intersection; the volume status.
    DiffStatus CompareVolumes(CAddInDoc* a, CAddInDoc* b, const mil_transform* alignment);
    /// The message of a host error code of an operation (empty for codes without one).
    static CString GetOperationErrorText(int hostCode);
    /// The operations' errors and the volume status, as the run reports them.
    CString GetVolumeStatusText() const;
    /// The title of the result document of display mode 2, unique among the open documents.
    CString MakeResultDocumentName() const;

    // ---- saving the volume results (result codes: 0 saved, 2 stopped, 3 failed, 7 saved already) ----
    int SaveToResultDocument();
    int SaveToDocumentA(bool otherOnly, bool ownOnly, bool intersection, bool secondConfiguration);
    int SaveToDocumentB(bool otherOnly, bool ownOnly, bool intersection);
    int CountResultBodies() const;

    // ---- result display ----
    void ShowIntersection(bool show);
    void ShowOwnSubtraction(bool show);
    void ShowOtherSubtraction(bool show);
    void ShowVolumeResults();
    bool AlignViews(const mil_transform& alignment);
    /// Brings the active views of the other compared documents to `source`.
    void SyncViews(IModelView* source);
    void RefreshDisplay();
    void ApplyColorChanges();
    void MakePartsTransparent();
    void SavePartProperties();
    void RestorePartProperties();

    CAddInDoc* m_pDocA = nullptr;
    CAddInDoc* m_pDocB = nullptr;
    CAddInDoc* m_pResultDoc = nullptr;
    mil_com_list m_IntersectBodies;
    mil_com_list m_AMinusBBodies;
    mil_com_list m_AMinusBCopies;
    /// The features made from the intersection and the A-minus-B bodies, one reference each.
    std::vector<kv::ComPtr<IFeature>> m_IntersectFeatures;
    std::vector<kv::ComPtr<IFeature>> m_AMinusBFeatures;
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

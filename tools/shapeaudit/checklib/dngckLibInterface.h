// The Geometry Analysis run controller: runs the enabled checks of the check library body by body
// with a progress window and a stop button, keeps the library's records and, per kind, a sorted
// list of them for the results page, tree, report and automation.
#pragma once

#include "frameworkbase/DNFpArray.h"
#include "tools/shapeaudit/checklib/DrtCheckLib.h"
#include "tools/shapeaudit/checklib/dngckCheckOptions.h"

#include "MIL/MilList.h"
#include "platform/mfc/Afx.h"

/// The kinds of results, in the order every run handles them.
enum dngckResultKind {
    dngckShortEdges = 0,
    dngckSmallFaces = 1,
    dngckSliverFaces = 2,
    dngckKnifeEdges = 3,
    dngckKnifeVertices = 4,
    dngckDiscontEdges = 5,
    dngckDiscontFaces = 6,
    dngckKindCount = 7,
};

/// Texts of the tool's resource library the controller shows.
enum dngckRunString : UINT {
    IDS_GCK_DIAG_MARKER = 421,  ///< marker file name below the installation folder
    IDS_GCK_DIAG_SUFFIX = 422,  ///< appended to the document's name for the result file
    IDS_GCK_DIAG_HEADER = 424,  ///< first line of the result file
    IDS_GCK_FOUND = 425,        ///< "%d found" style format of a stage
    IDS_GCK_PROCESSED = 426,    ///< "%1 of %2" style format of a stage
    IDS_GCK_SLIVER_STAGE = 427, ///< stage labels (427 to 435)
    IDS_GCK_PROCESSING = 428,   ///< second-level first line
    IDS_GCK_SMALL_FACE_STAGE = 429,
    IDS_GCK_SHORT_EDGE_STAGE = 430,
    IDS_GCK_KNIFE_EDGE_STAGE = 432,
    IDS_GCK_KNIFE_VERTEX_STAGE = 433,
    IDS_GCK_DISCONT_EDGE_STAGE = 434,
    IDS_GCK_DISCONT_FACE_STAGE = 435,
    IDS_GCK_PROGRESS_TITLE = 500, ///< first-level first line of the progress window
};

/// What the controller needs of the part document it runs for; the tool's document provides it.
class dngckRunDocument {
public:
    virtual ~dngckRunDocument() = default;
    /// The application's check options; null when there is no application.
    virtual const dngckCheckOptions* GetCheckOptions() = 0;
    /// Faces of the body; distinct edges over its faces; distinct end vertices of those edges.
    virtual int GetBodyFaceCount(IBody2* body) = 0;
    virtual int GetBodyEdgeCount(IBody2* body) = 0;
    virtual int GetBodyVertexCount(IBody2* body) = 0;
    /// The document's title (shown in the progress window's title).
    virtual CString GetTitle() = 0;
    /// The document's path (its file name names the diagnostic file); empty when never saved.
    virtual CString GetPathName() = 0;
    /// Records the start of a run with these options in the journal; nothing without a journal.
    virtual void RecordRunStart(const dngckCheckOptions& options) = 0;
    /// A text of the tool's resource library (empty when missing).
    virtual CString LoadString(UINT id) = 0;
    /// The installation folder, ending in a separator (where the diagnostic marker is looked for).
    virtual CString GetInstallFolder() = 0;
};

/// The run controller of one part document's run objects.
class dngckLibInterface {
public:
    /// The document is not owned and must outlive the controller.
    explicit dngckLibInterface(dngckRunDocument* document);
    /// Frees every record of the seven library lists, whatever ran.
    virtual ~dngckLibInterface();
    dngckLibInterface(const dngckLibInterface&) = delete;
    dngckLibInterface& operator=(const dngckLibInterface&) = delete;

    /// Runs the enabled checks over the bodies: 0 when the run finished, 2 when the user stopped it
    /// (the results found before the stop stay).
    int Run(const DNFpArray<IBody2*>& bodies);

    // One check over the body the caller registered (DrtStart before, DrtEnd after), without
    // progress window: appends the records to the kind's library list and, each once, to its
    // sorted list. The status is the library's.
    DrtStatus RunShortEdges(IBody2* body, DrtAnalysisParams params);
    DrtStatus RunSmallFaces(IBody2* body, DrtAnalysisParams params);
    DrtStatus RunSliverFaces(IBody2* body, DrtAnalysisParams params);
    DrtStatus RunKnifeEdges(IBody2* body, DrtAnalysisParams params);
    DrtStatus RunKnifeVertices(IBody2* body, DrtAnalysisParams params);
    /// Drt_ERROR_invalid_part, without analysis, for a body whose source list names a mesh or
    /// graphics source.
    DrtStatus RunDiscontinuousEdges(IBody2* body);
    DrtStatus RunDiscontinuousFaces(IBody2* body);

    /// Each frees that kind's records and empties its sorted list.
    void ClearShortEdges();
    void ClearSmallFaces();
    void ClearSliverFaces();
    void ClearKnifeEdges();
    void ClearKnifeVertices();
    void ClearDiscontinuousEdges();
    void ClearDiscontinuousFaces();
    void Clear(dngckResultKind kind);

    /// The sorted lists: short edges, small and sliver faces ascending by length or area, knife
    /// edges and vertices descending by angle, discontinuities in the order found.
    int GetCount(dngckResultKind kind) const;
    int GetShortEdgeCount() const { return GetCount(dngckShortEdges); }
    int GetSmallFaceCount() const { return GetCount(dngckSmallFaces); }
    int GetSliverFaceCount() const { return GetCount(dngckSliverFaces); }
    int GetKnifeEdgeCount() const { return GetCount(dngckKnifeEdges); }
    int GetKnifeVertexCount() const { return GetCount(dngckKnifeVertices); }
    int GetDiscontinuousEdgeCount() const { return GetCount(dngckDiscontEdges); }
    int GetDiscontinuousFaceCount() const { return GetCount(dngckDiscontFaces); }
    DrtShortEdge* GetShortEdge(int index) const;
    DrtSmallFace* GetSmallFace(int index) const;
    DrtSliverFace* GetSliverFace(int index) const;
    DrtSkewEdgeAngle* GetKnifeEdge(int index) const;
    DrtSkewVertexAngle* GetKnifeVertex(int index) const;
    DrtDiscontinuousEdge* GetDiscontinuousEdge(int index) const;
    DrtDiscontinuousFace* GetDiscontinuousFace(int index) const;

    /// The bodies of the last Run (plain copies, no references).
    const DNFpArray<IBody2*>& GetBodies() const { return m_bodies; }
    dngckRunDocument* GetDocument() const { return m_document; }

    /// The progress stage weights for these options (seven values adding up to 100, or all 0
    /// when no check is on).
    static void ComputeStageWeights(const dngckCheckOptions& options, int weights[dngckKindCount]);
    /// Sets the fields the check of this kind reads from the options into the block (the angle
    /// checks take 180 minus the user's angle; knife edges add 1e-11 and an upper bound of 181).
    static void SetCheckParams(dngckResultKind kind, const dngckCheckOptions& options,
                               DrtAnalysisParams* params);
    /// Exchange-sorts records of a kind: lengths and areas ascending, angles descending; records of
    /// equal value keep their order.
    static void SortRecords(dngckResultKind kind, mil_list* records);
    /// The library's progress callback while a run's progress window is up: 1 to go on, 0 to stop.
    static int OnCheckProgress(int phase, void* pointer);

private:
    void StartProgress(const dngckCheckOptions& options);
    void EndProgress();
    void RunCheck(dngckResultKind kind, IBody2* body, DrtAnalysisParams* params,
                  const dngckCheckOptions& options);
    void CollectSorted(dngckResultKind kind);
    void WriteDiagnosticFile(const dngckCheckOptions& options);

    DrtSliverFaceList m_sliverFaces;
    DrtSmallFaceList m_smallFaces;
    DrtShortEdgeList m_shortEdges;
    DrtSkewEdgeAngleList m_knifeEdges;
    DrtSkewVertexAngleList m_knifeVertices;
    DrtDiscontinuousEdgeList m_discontEdges;
    DrtDiscontinuousFaceList m_discontFaces;
    dngckRunDocument* m_document;
    DNFpArray<IBody2*> m_bodies;
    mutable mil_list m_sorted[dngckKindCount];
};

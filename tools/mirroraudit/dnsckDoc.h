// What the part and assembly documents of Symmetry Check share: the state of one check on one
// document, the start of a check, and the host display the check changes and puts back.
#pragma once

#include "frameworkbase/DNFpArray.h"
#include "frameworkbase/dnCmdTargetPtr.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"
#include "tools/mirroraudit/dnsckSelections.h"

#include <map>
#include <memory>
#include <vector>

class CKvModelDoc;
class dnCalloutHandler;
class dnMultiProgressIndicator;
class dnPMPageMirrorAudit;
struct IModelDoc2;
struct IBody2;
struct IFeature;
struct IMathUtility;
struct IMathTransform;
struct IModeler;
struct IEdge;
struct IVertex;

/// Shows text `id` of the tool's resource library through the host's user message.
void dnsckSendUserMessage(UINT id);
/// A VT_ARRAY | VT_R8 variant of the values; the caller clears it.
VARIANT dnsckDoublesToVariant(const double* values, int count);
/// The values of a VT_ARRAY | VT_R8 variant; false for another kind.
bool dnsckVariantToDoubles(const VARIANT& value, std::vector<double>& out);
/// The 16 values of the transform's array data; false when it has fewer.
bool dnsckTransformValues(IMathTransform* transform, double values[16]);

/// Cleared around each visibility change the tool makes, so the host events it causes are not
/// handed to the page.
extern int dnsckRebuildNotify;

class dnsckDoc {
public:
    dnsckDoc();
    /// Ends a running check: removes what it created, releases the held objects and the
    /// macro-recording block.
    virtual ~dnsckDoc();
    dnsckDoc(const dnsckDoc&) = delete;
    dnsckDoc& operator=(const dnsckDoc&) = delete;

    /// Starts a check on this document: blocks macro recording until the check ends, records
    /// the bodies and the display, and opens the page.
    virtual void StartCheck();
    /// Runs the engine on the current plane; true when the page should refresh its results.
    virtual bool RunCheck() = 0;
    /// Releases the held objects, clears the plane selection and the report view names.
    virtual void ResetCheck();
    /// Deletes the plane surface and the sketch the check created.
    virtual void RemovePlaneSurface();
    /// Refills the body states with the model's bodies and their visibility.
    virtual int CollectBodies() = 0;
    /// Appends the bodies to check to `items`, one reference each for the caller.
    virtual int GetCheckItems(DNFpArray<IBody2*>& items) = 0;
    /// Adds the sketch and planar surface standing for the symmetry plane.
    virtual bool BuildPlaneSurface() = 0;
    /// Builds the mirror transform of the plane surface into the held transform.
    virtual void BuildPlaneTransform() = 0;

    // ---- accessors of the page, the concrete documents and the report ----
    dnPMPageMirrorAudit* GetPMPage() const { return m_page.get(); }
    dnsckSelections* GetItemList() { return &m_selections; }
    void CopyViewIDList(CStringArray& names) const;
    void SetViewIDList(const CStringArray& names);
    void SetPlaneDefinition(int mode) { m_selections.SetMode(mode); }
    IBody2* GetBody() const { return m_body; }
    int GetItemCount() const { return m_itemCount; }
    int GetUniqueCount() const { return m_uniqueCount; }
    int GetSymmetricCount() const { return m_symmetricCount; }
    int GetUnsymmetricCount() const { return m_unsymmetricCount; }
    bool HasFinishedRun() const { return m_finished; }
    IFeature* GetPlaneEntity() const { return m_planeEntity; }
    IRefPlane* GetPlaneRef() const { return m_planeRef; }
    IModelDoc2* GetHostDoc() const { return m_hostDoc; }
    CKvModelDoc* GetOwningDoc() const { return m_owner; }
    bool HasSeveralBodies() const { return m_severalBodies != 0; }
    /// The label and the callout the result tree selects entities with; null when absent.
    IUnknown* GetEntityLabel() const { return m_label; }
    IUnknown* GetCallout() const { return m_callout; }
    /// Makes `body` (null allowed) the body to check, holding a reference to it.
    void SetBody(IBody2* body);
    void SetCounts(int unique, int symmetric, int unsymmetric) {
        m_uniqueCount = unique;
        m_symmetricCount = symmetric;
        m_unsymmetricCount = unsymmetric;
    }

    /// The largest absolute value of the three.
    static double LargestMagnitude(double a, double b, double c);

    // ---- host selection and rebuild events ----
    void OnSelectionChanged();
    int OnSelectionNotify();
    int ForwardRebuildNotify(long first, long second, IUnknown* third);

    /// Deletes the page and has the application close this document.
    void CloseCheck();
    /// Whether there is a shown body to check: the held one, else the part's only body to check;
    /// with several bodies to check and none picked, false.
    bool HasVisibleBody();
    bool IsViewFlagSet();
    void SaveViewMode();
    void RestoreViewMode();
    void SaveDisplayState();
    void RestoreDisplayState();
    /// Puts every body back to its visibility before the check; `checkValid` skips bodies the
    /// host no longer reports usable.
    int RestoreBodyStates(bool checkValid);
    void SetBodiesState(const std::vector<IBody2*>& bodies, bool visible);
    /// Hides every other body of the part.
    int IsolateBody(IBody2* body);
    void ReleaseBodies();
    /// The first item of `type` (case ignored) in the document that is not locked; null when
    /// none. Only for features the user made: the check's own are kept separately.
    kv::ComPtr<IFeature> FindFeatureByType(const CString& type);

    /// Records a feature the check added, so that exactly it is deleted when the check ends.
    void RememberCreatedFeature(IFeature* feature);
    /// Deletes the features the check added, newest first; the user's own stay.
    void DeleteCreatedFeatures();
    bool IsCheckRunning() const { return m_playbackBlocked; }
    /// Ends the check: deletes what it created and releases the macro-recording block.
    void EndCheck();

protected:
    /// Records `body` with its visibility (the caller's reference stays the caller's); a body
    /// the host reports unusable is hidden, a usable one counts as an item.
    void RecordBody(IBody2* body);
    /// The coordinate system the check builds on the selected corner (vertex mark 1, edges marks
    /// 2 and 4) becomes the held math utility and plane transform.
    void BuildTransformFromSelection();
    /// The corner of the held plane surface the plane's coordinate system stands on: edge 0, the
    /// first of edges 1 to 3 that shares edge 0's end vertex, and that vertex.
    bool FindSurfaceCorner(kv::ComPtr<IEdge>& first, kv::ComPtr<IEdge>& adjacent,
                           kv::ComPtr<IVertex>& shared);
    /// The plane surface and the plane transform, with their progress stages; false when either
    /// is missing or the user cancelled (a surface that was not made clears the finished run).
    bool PreparePlane(dnMultiProgressIndicator& progress);
    /// The entity label and the one-row callout the results tree selects entities with.
    void CreateCallout();
    /// The text telling that no plane is defined, by the plane definition setting.
    static UINT NoPlaneText();
    /// A square sheet of the modeler, `side` wide, centred at `centre` in the plane of `normal`
    /// (unit): held apart from the host document, its face becomes the plane surface.
    bool MakePlaneSheet(IModeler* modeler, const double centre[3], const double normal[3], double side);
    void ReleaseSheet();
    /// A new page of this kind of document (part or assembly page); null when none can be made.
    virtual std::unique_ptr<dnPMPageMirrorAudit> CreatePage(const CString& title);
    /// Deletes the page (the member is cleared first, so nothing reaches a page being deleted).
    void DestroyPage();
    void ResetState();

    CKvModelDoc* m_owner = nullptr;
    IModelDoc2* m_hostDoc = nullptr;
    dnsckSelections m_selections;
    dnCmdTargetPtr<dnCalloutHandler> m_calloutHandler;
    std::unique_ptr<dnPMPageMirrorAudit> m_page;
    kv::ComPtr<IUnknown> m_label;
    kv::ComPtr<IUnknown> m_callout;
    IRefPlane* m_planeRef = nullptr;
    IFeature* m_planeEntity = nullptr;
    kv::ComPtr<IBody2> m_body;
    kv::ComPtr<IUnknown> m_planeSurface;
    /// The modeler's sheet the plane surface is the face of; never part of the host document.
    kv::ComPtr<IBody2> m_sheet;
    kv::ComPtr<IMathUtility> m_mathUtility;
    kv::ComPtr<IMathTransform> m_planeTransform;
    /// Orders the remembered bodies by address, as the host hands them out.
    struct BodyOrder {
        bool operator()(const kv::ComPtr<IBody2>& a, const kv::ComPtr<IBody2>& b) const {
            return a.Get() < b.Get();
        }
    };
    /// Each body seen during a check (one reference each) and whether it was shown (-1) or
    /// hidden (0) before the check.
    std::map<kv::ComPtr<IBody2>, long, BodyOrder> m_bodyStates;
    unsigned char m_severalBodies = 0;
    CStringArray m_viewNames;
    unsigned char m_pageUpdate = 0;
    int m_itemCount = 0;
    struct SavedDisplay {
        long fastGraphics = 0;
        long checkColoursOffFirst = 0;
        long checkColoursOffSecond = 0;
        long displayMode = 2;
        long secondDisplayMode = 2;
        long viewFlag = 0;
        long extensionFlag = 0;
        double ninthValue = 0.0;
    } m_display;
    int m_uniqueCount = 0;
    int m_symmetricCount = 0;
    int m_unsymmetricCount = 0;
    unsigned char m_finished = 0;
    int m_savedViewMode = -1;
    std::vector<kv::ComPtr<IFeature>> m_createdFeatures;
    bool m_playbackBlocked = false;
};

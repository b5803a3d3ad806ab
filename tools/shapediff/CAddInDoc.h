// The Compare Geometry wrapper of one host part or assembly document: the faces a comparison
// classified and their colours, the temporary result bodies, the alignment, the document state a
// comparison changes and gives back, and the part made from an assembly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MIL/MilList.h"
#include "MIL/MilTransform.h"
#include "framework/docs/CKvPartDoc.h"
#include "frameworkbase/DNFpArray.h"
#include "platform/base/Export.h"
#include "platform/com/ComPtr.h"

struct dngdfKvFace;
struct IAssemblyDoc;
struct IBody2;
struct IComponent2;
struct IFace2;
struct IFeatureManager;
struct IPartDoc;
struct IFeature;

class KV_EXPORT_CLASS CAddInDoc : public CKvPartDoc {
public:
    /// Takes its own reference to `doc`; the given path starts as the document's path name.
    explicit CAddInDoc(IModelDoc* doc);
    ~CAddInDoc() override;
    /// A Compare Geometry view wrapper for this document.
    CKvGraphicsView* CreateView() override;

    // ---- host interfaces ----
    /// The part: the document's own, or for an assembly the part made from it (null before).
    IPartDoc* GetPartDoc() const { return m_part.Get(); }
    /// Replaces the part interface (own reference); an assembly's part made from it.
    void SetPartDoc(IPartDoc* part);
    /// The private folder the part made from this assembly was saved in; removed with that part
    /// (ClosePartFile) or, at the latest, with this wrapper.
    void SetPartFolder(const std::wstring& folder) { m_partFolder = folder; }
    /// Deletes the folder of SetPartFolder, if any, and forgets it.
    void DeletePartFolder();
    IAssemblyDoc* GetAssemblyDoc() const { return m_assembly.Get(); }
    bool IsAssembly() const { return m_assembly.Get() != nullptr; }
    IFeatureManager* GetFeatureManager() const { return m_featureManager.Get(); }

    // ---- faces and bodies ----
    /// Appends the part's bodies of `kind` (kv::host::kBodySolid or kBodySheet), one reference each.
    void GetBodies(int kind, mil_list& bodies) const;
    /// Appends every face of every body of `bodies` (a host array of bodies), one reference each.
    static void CollectFaces(DNFpArray<IFace2*>& faces, const VARIANT& bodies);
    /// The faces of the solid bodies, then of the sheet bodies; empty without a part.
    std::vector<kv::ComPtr<IFace2>> GetAllFaces() const;
    int GetFaceCount() const;
    bool HasNoBodies() const;
    /// Hands the transform record (rotation rows 9, translation 3, scale, 3 unused) to every solid
    /// body; the last body's answer (1 done, 0 refused), 0 without bodies.
    int ApplyToBodies(const double transform[16]);
    /// 1 when every solid and sheet body passes the host's check; computed once.
    bool CheckBodies();
    /// Whether CheckBodies ran, and its answer (1 passed).
    bool HasBodyCheckResult() const { return m_bodyCheckDone != 0; }
    int GetBodyCheckResult() const { return m_bodyCheck; }
    /// Centre of mass, volume and mass from the host (0 when it answers none); the area is the
    /// sum of the positive face areas of all bodies.
    void GetMassProperties(double centre[3], double& volume, double& area, double& mass) const;

    // ---- result lists (filled by the comparison) ----
    DNFpArray<dngdfKvFace*>& GetSameFaces() { return m_sameFaces; }
    DNFpArray<dngdfKvFace*>& GetUniqueFaces() { return m_uniqueFaces; }
    DNFpArray<dngdfKvFace*>& GetModifiedFaces() { return m_modifiedFaces; }
    /// Keeps `record` with the document and lists it in `list`, one of the three lists above.
    void AddFace(DNFpArray<dngdfKvFace*>& list, std::unique_ptr<dngdfKvFace> record);
    /// The B-minus-A result bodies and their display copies; the lists hold one reference per
    /// body, released by ClearResults.
    mil_list& GetBMinusABodies() { return m_bMinusABodies; }
    mil_list& GetBMinusACopies() { return m_bMinusACopies; }
    /// Features made from result bodies (one reference each).
    std::vector<kv::ComPtr<IFeature>>& GetResultFeatures() { return m_resultFeatures; }
    /// The placement of the document's bodies relative to the other document.
    mil_transform& GetAlignment() { return m_alignment; }

    /// Takes the comparison's colours off, empties the result lists and deletes the bodies.
    void ClearResults();

    // ---- colours (values of the tool's settings key) ----
    /// Colours the new, changed and same faces, or takes their colours off (nothing when no face
    /// shows one), then redraws the document.
    void ColorFaces(bool on);
    void RecolorFaces();
    void ColorSameFaces(bool on);
    void ColorNewFaces(bool on);
    void ColorChangedFaces(bool on);
    /// ColorNewFaces and ColorChangedFaces with one redraw for both.
    void ColorNewAndChangedFaces(bool on);
    /// Shows the B-minus-A bodies in "Part1SubtractColor", or hides them.
    void ColorSubtractBodies(bool on);
    /// Shows every body of `bodies` as a temporary body of the document's part in `colour`
    /// (0x00BBGGRR), or hides it, then redraws the document; nothing for an empty list.
    void DisplayBodies(mil_list& bodies, COLORREF colour, bool show);
    /// The kept appearance: the part's nine material values read at construction and the face
    /// records the result display keeps (owned by the display; cleared through ClearAppearance).
    const double* GetInitialMaterial() const { return m_initialMaterial; }
    CObList& GetAppearanceList() { return m_appearance; }
    /// Deletes every record of the kept-appearance list.
    void ClearAppearance();
    /// Makes the current appearance of every kept record the one to keep.
    void RestoreAppearance();

    // ---- document state ----
    void SetTitle(const CString& title);
    void SaveDisplayToggles();
    void RestoreDisplayToggles();
    /// Turns toggles 32, 33 and 31 off (after SaveDisplayToggles).
    void ClearDisplayToggles();
    /// Records the document state that is given back after a stand-alone run.
    void RecordBeforeRunState();
    short GetBeforeRunState() const { return m_beforeRun; }
    /// Asks the document for display mode 2 unless its active view shows it.
    void EnsureDisplayMode();
    /// Locks the document (mode 3) unless it is locked; 1 when it locked it.
    int Lock();
    bool IsLocked() const;
    /// Reads the document back from its file unless it was modified before the run, a file was
    /// attached to it, or the comparison left nothing in it to drop: the host holds it as saved
    /// and no change without a kept state was noted (NoteUnkeptChange).
    void ReloadFromFile();
    /// Notes that the comparison changed the document where it keeps nothing to give back (a
    /// body's own appearance), so that ReloadFromFile reads the file back.
    void NoteUnkeptChange() { m_unkeptChange = 1; }
    /// 1 for an assembly that edits another document in context.
    int IsEditingInContext() const;
    /// The names of the "CoordSys" features, each added at the head of `names`; answers 1.
    int GetCoordinateSystemNames(CStringList& names) const;
    BYTE& ShowFacesFlag() { return m_showFaces; }
    BYTE& ShowVolumesFlag() { return m_showVolumes; }
    BYTE& ControlFlag() { return m_controlFlag; }

    // ---- paths ----
    /// The text the document was wrapped by (a path, or a new document's title).
    const CString& GetGivenPath() const { return m_givenPath; }
    void SetGivenPath(const CString& path) { m_givenPath = path; }
    /// The file this document is a temporary copy of; empty for other documents.
    CString GetSourcePath() const { return GetPathText(); }
    void SetSourcePath(const CString& path) { SetPathText(path); }

    // ---- stored files ----
    bool HasAttachedFile(const CString& name) const;
    CString FindAttachedFile(const CString& name) const;
    bool AttachFile(const CString& path);
    /// Packs `path` into "<name>.ruz" and stores that in the document.
    bool AttachPackage(const CString& path);

private:
    kv::ComPtr<IPartDoc> m_part;
    kv::ComPtr<IAssemblyDoc> m_assembly;
    DNFpArray<dngdfKvFace*> m_sameFaces;
    DNFpArray<dngdfKvFace*> m_uniqueFaces;
    DNFpArray<dngdfKvFace*> m_modifiedFaces;
    /// The records the three face lists refer to; the lists own none of them.
    std::vector<std::unique_ptr<dngdfKvFace>> m_faceRecords;
    mil_list m_bMinusABodies;
    mil_list m_bMinusACopies;
    std::vector<kv::ComPtr<IFeature>> m_resultFeatures;
    mil_transform m_alignment{};
    double m_initialMaterial[9] = {};
    CObList m_appearance;
    kv::ComPtr<IFeatureManager> m_featureManager;
    short m_beforeRun = 0;
    BYTE m_showFaces = 1;
    BYTE m_showVolumes = 1;
    BYTE m_controlFlag = 0;
    BYTE m_bodyCheck = 0;
    BYTE m_bodyCheckDone = 0;
    BYTE m_attached = 0;
    BYTE m_unkeptChange = 0;
    std::wstring m_partFolder;
    short m_toggles[3] = {};
    CString m_givenPath;
};

/// The sum of the volumes (m³) of the bodies of `bodies`. The call takes the list over: it releases
/// the reference each element holds and empties the list (a caller that keeps its bodies hands it a
/// counted copy).
KV_EXPORT_CLASS double GetBodiesVolume(mil_list& bodies);
/// Saves the assembly of `assembly` as a temporary part and opens it as the part to compare.
KV_EXPORT_CLASS void MakePartFromAssembly(CAddInDoc* assembly);
/// Adds to `count` the part and assembly components below `component`, recursively.
KV_EXPORT_CLASS void CountPartAndAssemblyComponents(CAddInDoc* doc, int& count, IComponent2* component);

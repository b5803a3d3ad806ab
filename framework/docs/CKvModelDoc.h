// The wrapper of one open host document that every tool shares.
#pragma once

#include <memory>
#include <vector>

#include "host/api/IModelDoc.h"

struct IComponent2;
#include "platform/mfc/Afx.h"

class CKvApp;
class CKvGraphicsView;
struct IDocExtension;
struct IModelView;
struct IConfiguration;
struct IFeature;
struct ITextFormat;

/// One open host document as the tools see it; keeps the wrappers of its model views.
class CKvModelDoc : public CObject {
public:
    /// Takes its own reference to `doc` (may be null).
    explicit CKvModelDoc(IModelDoc* doc);
    ~CKvModelDoc() override;
    CKvModelDoc(const CKvModelDoc&) = delete;
    CKvModelDoc& operator=(const CKvModelDoc&) = delete;

    /// Stores the owning application; document kinds with events also start listening here.
    virtual void AttachToApp(CKvApp* app);
    /// The owning application (null before AttachToApp).
    CKvApp* GetApp() const { return m_app; }

    /// The held host document, without a new reference.
    IModelDoc* GetModelDoc() const { return m_doc; }
    /// The document's full interface, without a new reference; null when the host gives none.
    IModelDoc2* GetModelDoc2() const { return m_doc2; }
    /// The document's extension object, without a new reference.
    IDocExtension* GetExtension() const { return m_extension; }

    /// Makes the wrapper of a host view; tools return their own view classes.
    virtual CKvGraphicsView* CreateView();
    /// Refills the twelve-value property record; 1 when the host filled it, else 0 with zeros.
    virtual int RefreshPropertyRecord();
    /// False here; part and assembly wrappers tell whether they hold anything.
    virtual bool IsEmpty() const;
    /// 1 while the document has an object open for editing (a sketch, an in-context edit).
    virtual int HasActiveObject() const;
    /// Null here; the part wrapper looks the name up among its features.
    virtual IFeature* FindByName(CString name) const;
    /// The property record (twelve values), null before the first refresh.
    const double* GetPropertyRecord() const { return m_propertyRecord.get(); }
    /// Values of the property record: the centre of mass (metres), the volume and the mass; 0
    /// before the first refresh.
    double GetCentreOfMassX() const { return PropertyValue(0); }
    double GetCentreOfMassY() const { return PropertyValue(1); }
    double GetCentreOfMassZ() const { return PropertyValue(2); }
    double GetVolume() const { return PropertyValue(3); }
    double GetMass() const { return PropertyValue(5); }

    /// A new reference to the document's full interface, or null.
    IModelDoc2* QueryDocInterface() const;
    /// The wrapper of the document's active view, or null when it has none yet.
    CKvGraphicsView* FindChildByHostObject() const;
    /// The active view's wrapper asked for its display state: unless it shows state 2, the
    /// view's state query is made and answered; 0 without a wrapper or in state 2.
    int FindChildAndCheck() const;

    /// The document option that the Simplify actions need on.
    static constexpr long kConfirmedOption = 77;
    /// 1 when the document's option is on; otherwise the user is asked with `message` (Yes/No,
    /// "Warning") and Yes switches the option on (1), No leaves it off (0). 0 without a document
    /// or an option object.
    int ConfirmEnableOption(const CString& message);

    /// The number of external references of `doc`; -1 for a null document.
    static int GetExternalReferenceCount(IModelDoc* doc);
    /// The distinct (ignoring case) non-empty reference names of `doc` and the host's state of
    /// every reference; answers the number of names.
    static int GetExternalReferences(IModelDoc* doc, CStringArray& names, std::vector<long>& states);

    /// The full stored path of the last stored file named `fileName` (ignoring case); empty
    /// when none.
    CString FindStoredPath(const CString& fileName) const;
    /// 1 when a stored file is named `fileName` (ignoring case).
    int IsFileStored(const CString& fileName) const;
    /// Stores the package file at `packagePath` in the document in place of one of the same
    /// name; 1 when the host stored it.
    int AttachPackageFile(const CString& packagePath);
    /// Packs every file below `folderPath` as "<folder name>.ruz", built in a folder of this
    /// process's own so that no file beside the folder is touched, and stores it with
    /// AttachPackageFile; 1 when stored, 0 when the package could not be made or stored.
    int PackFolderAndAttach(const CString& folderPath);
    /// True when the last package hand-off succeeded.
    bool HasAttachedPackage() const { return m_packageAttached; }
    /// Wraps `view` unless it is already wrapped; takes over the caller's reference either way.
    void AddView(IModelView* view);
    /// Removes `view` from the view list and deletes it; an unlisted wrapper is left alone.
    void RemoveView(CKvGraphicsView* view);
    /// The wrapper of `view`, or null.
    CKvGraphicsView* FindChild(IModelView* view) const;
    /// Number of wrapped views.
    int GetViewCount() const { return static_cast<int>(m_views.size()); }
    /// View wrapper `index`, or null when out of range.
    CKvGraphicsView* GetView(int index) const;

    /// Host type code: 1 part, 2 assembly, 3 drawing; -1 without a document.
    long GetType() const;
    /// 0 part, 1 assembly, 2 drawing, 3 anything else.
    int GetDocKind() const;
    /// True when the owner's active document is this wrapper.
    bool IsActiveDoc() const;
    /// The size of the document's file in bytes; 0 when it has none or it cannot be read.
    long long GetFileSize() const;

    /// The number of configurations; -1 without a document.
    int GetConfigurationCount() const;
    /// The configuration names in the host's order.
    void GetConfigurationNames(CStringArray& names) const;
    /// True when a configuration has `name` (ignoring case); false for an empty name.
    bool NameExists(const CString& name) const;
    /// "<base>_<n>" with the first n from 1 that names no configuration.
    CString MakeUniqueName(const CString& base) const;
    /// The active configuration's name; empty when there is none.
    CString GetActiveConfigurationName() const;
    /// The active configuration's second text (its alternate name); empty when there is none.
    CString GetActiveConfigurationText() const;
    /// Adds a configuration below `parent` (or, with an empty parent, through the document);
    /// 1 when the host made one.
    int AddConfiguration(const CString& name, const CString& comment, const CString& alternateName,
                         int options, IConfiguration** configuration, const CString& parent,
                         const CString& description);
    /// Shows the named configuration; 1 when it is already active or the host shows it.
    int ShowConfiguration(const CString& name);

    /// Appends the names of every named view, standard ones included.
    void GetNameList(CStringArray& names) const;
    /// Appends the names of the saved views, leaving out the ten standard ones.
    void GetCustomViewNames(CStringArray& names) const;
    /// Lengthens `name` with a process-wide counter until it names no view.
    void MakeUniqueViewName(CString& name) const;

    /// 1 when a feature's type is one that makes or changes bodies.
    int HasBodyFeature() const;
    /// As HasBodyFeature, counting only features that are not suppressed.
    int HasUnsuppressedBodyFeature() const;
    /// The features a user made: the default planes, origin and folders are left out.
    int CountUserFeatures() const;
    /// The suppressed features outside the folders.
    int CountSuppressedFeatures() const;
    /// True when `type` occurs anywhere in the text of the body-building feature types.
    static bool IsBodyFeatureType(const CString& type);
    /// True when `type` occurs anywhere in the text of the folder types the counts pass over.
    static bool IsFolderType(const CString& type);
    /// The name of the first "DetailCabinet" feature; empty when none.
    CString GetDetailCabinetName() const;

    /// Document settings by id; -1 / -1.0 / empty / false without a document.
    int GetUserPreferenceInt(long id) const;
    double GetUserPreferenceDouble(long id) const;
    CString GetUserPreferenceString(long id, long selector) const;
    /// The text-format setting `id` as a new host reference the caller releases; null without a
    /// document.
    ITextFormat* GetUserPreferenceTextFormat(long id, long selector) const;
    /// Half the host's reference count for the two selectors (integer division); 0 without a
    /// document.
    int GetToggleHalf(short first, short second) const;
    /// True when the host reports 1 for toggle `id`.
    bool GetUserToggle(long id) const;
    /// Sets toggle `id` (1 on, anything else off); true when the host reports 1.
    bool SetUserToggle(long id, int value);
    /// Saves, clears and restores toggles 197, 32 and 33 around a tool's work.
    void SaveUserToggles();
    void ClearUserToggle197();
    bool ClearUserToggles();
    bool RestoreUserToggles();
    /// The same for toggle 3; restoring a saved 1 rebuilds the document.
    void SaveToggle3();
    void ClearToggle3();
    void RestoreToggle3();
    /// Reads the modified state into the modified flag.
    void ReadModifiedState();
    /// Reads the document back from its file, dropping what a tool changed in it, unless it was
    /// modified when its state was read or a package was handed to it; read-only when the file is
    /// (or when its attributes cannot be read).
    void ReloadFromFile();
    bool IsModifiedFlagSet() const { return m_modified == 1; }
    /// Rebuilds the document.
    void Rebuild();

    /// Custom properties of `configuration` ("" for the file's own).
    int GetCustomPropertyCount(const CString& configuration) const;
    /// The property names in the host's order, exactly as many as the count (empty texts where
    /// the host gives fewer); none when the count is not positive.
    std::vector<CString> GetCustomPropertyNames(const CString& configuration) const;
    int GetCustomPropertyType(const CString& configuration, const CString& name) const;
    void GetCustomPropertyValue(CString& value, const CString& configuration, const CString& name) const;
    /// The summary text of `field` (0 title … 7 saved); empty when absent.
    CString GetSummaryText(int field) const;
    /// The document's title; empty without a document.
    CString GetTitle() const;
    /// The document's path; empty without a document or for one never saved.
    CString GetPathName() const;
    /// The path text a derived wrapper may store (a temporary copy's original path, for one);
    /// empty unless stored. Document lookups prefer it to the host path when it is set.
    bool HasPathName() const { return !m_pathText.IsEmpty(); }
    CString GetPathText() const { return m_pathText; }
    /// The document as a recorded macro names it: the path it stands for, else its path, else its
    /// title.
    CString GetRecordedPath() const;
    void SetPathText(const CString& path) { m_pathText = path; }
    /// The tool's own record of this document (not owned); null unless the tool set one.
    void* GetToolData() const { return m_toolData; }
    void SetToolData(void* data) { m_toolData = data; }
    /// Makes `component` of this assembly ready to show `configuration`: the user is asked with
    /// `question` the first time only, and a yes holds for the components that follow; false when
    /// the user declines or the host refuses the change.
    bool PrepareComponentConfiguration(IComponent2* component, const CString& configuration,
                                       const CString& question);
    /// The next PrepareComponentConfiguration asks again.
    void ForgetComponentAnswer() { m_componentAnswerKept = false; }

private:
    CKvApp* m_app = nullptr;
    kv::ComPtr<IModelDoc> m_doc;
    kv::ComPtr<IModelDoc2> m_doc2;
    kv::ComPtr<IDocExtension> m_extension;
    std::vector<std::unique_ptr<CKvGraphicsView>> m_views;
    int m_savedToggles[3] = {};
    int m_savedToggle3 = 0;
    VARIANT_BOOL m_modified = 0;
    std::unique_ptr<double[]> m_propertyRecord;
    bool m_packageAttached = false;
    CString m_pathText;
    void* m_toolData = nullptr;
    bool m_componentAnswerKept = false;

    /// One text of the active configuration; empty when there is none.
    CString ActiveConfigurationText(HRESULT (IConfiguration::*read)(BSTR*)) const;
    double PropertyValue(int index) const { return m_propertyRecord ? m_propertyRecord[index] : 0.0; }
    /// The stored files' full paths, in the host's order.
    std::vector<CString> StoredPaths() const;

    /// Calls `visit` with each feature's type name in the host's order until it answers false.
    template <typename Visit> void WalkFeatures(Visit visit) const;
};

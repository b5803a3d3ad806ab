// The Feature Paint application: the host and its part documents, the settings, message map and
// journal, the re-entrancy flags and the one paint set; and the part document that turns the
// user's host selection into a source or targets.
#pragma once

#include "adminlink/dnkvAdminInterface.h"
#include "framework/app/CKvApp.h"
#include "framework/docs/CKvPartDoc.h"
#include "frameworkbase/DNFpArray.h"

#include <memory>

class CFeatureBrushCtlCtrl;
class JournalManager;
class dnfptKvSet;
class dnfptKvSettings;
class dnfptkvMsgMap;
class modFeature;
struct IFeature;

/// The tool id of Feature Paint in the admin object.
inline constexpr long kFptToolId = dnFeaturePaint;

/// String ids the application shows.
inline constexpr UINT kFptStrAlreadyOpen = 560;
inline constexpr UINT kFptStrSourceBlocked = 592;

class dnfptApp : public CKvApp {
public:
    dnfptApp();
    ~dnfptApp() override;

    /// Fills `features` with the features selected in the active part (counted references) and
    /// gives out its host document; null without an active part wrapper.
    virtual void GetSelectedFeatures(DNFpArray<IFeature*>& features, IModelDoc** document) = 0;

    BYTE paintSetOpen = 0;
    dnfptKvSet* paintSet = nullptr;
    std::unique_ptr<JournalManager> journal;
    std::unique_ptr<dnfptKvSettings> settings;
};

class dnfptKvApp : public dnfptApp {
public:
    dnfptKvApp();
    ~dnfptKvApp() override;

    /// False when the language resource library is missing; nothing else is created then and
    /// every entry of the tool refuses.
    bool Init(IKelvane* host) override;
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override;
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc*) const override { return nullptr; }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc*) const override { return nullptr; }
    CString GetModuleBaseName() const override { return CString(L"DadiVuvid"); }
    int OnAppDestroyNotify() override;
    int OnDocDestroyNotify(CKvModelDoc* doc) override;
    void GetSelectedFeatures(DNFpArray<IFeature*>& features, IModelDoc** document) override;

    /// True once Init finished with the resource library, settings, message map and journal.
    bool IsInitialised() const { return initialised; }
    /// Suspends playback for tool 6 and opens the one paint set; false (message 560) when open.
    bool OpenPaintSet(CFeatureBrushCtlCtrl* control);
    /// Deletes the paint set; tool 6 is no longer blocked or running.
    void ClosePaintSet();
    /// The full path of the language resource library.
    CString GetResourcePath() const;

    std::unique_ptr<dnfptkvMsgMap> messageMap;

protected:
    long GetToolId() const override { return kFptToolId; }

private:
    bool initialised = false;
};

/// The module's one application object; null while none exists.
extern dnfptKvApp* g_pFPTApp;

/// A part document of the tool: its selection event feeds the paint set.
class dnfptKvDoc : public CKvPartDoc {
public:
    explicit dnfptKvDoc(IModelDoc* doc);
    ~dnfptKvDoc() override;

    /// The host's selection-change event of the part.
    int OnPartEvent13() override;
    /// Empties `features`, then appends the selected features (counted references); a selected
    /// face brings its feature, which is selected in its place.
    virtual void CollectSelectedFeatures(DNFpArray<IFeature*>& features);
    /// Selects the record's feature by name (append 1: added to the selection); the host's answer.
    virtual int SelectFeatureByName(int append, modFeature* record);
    /// Clears the host selection when it holds something.
    virtual void ClearSelection();
    /// Deselects every selected object.
    virtual void DeselectAll();
};

// The document object of each kind: one class template over the kind's chain (IPartDoc,
// IAssemblyDoc, IDrawingDoc), instantiated once per kind in DocumentObject.cpp. Its members are
// defined by interface family: the object, its content and the host's Document calls in
// DocumentObject.cpp, the others in the DocumentObject_<family>.inl parts it includes.
#pragma once

#include "host/api/IAssemblyDoc.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/IPartDoc.h"
#include "host/builder/Builder.h"
#include "host/model/Configuration.h"
#include "host/model/DocExtension.h"
#include "host/model/DocOptions.h"
#include "host/model/Document.h"
#include "host/model/EventSource.h"
#include "host/model/Feature.h"
#include "host/model/FeatureManager.h"
#include "host/model/HostObject.h"
#include "host/model/Measures.h"
#include "host/model/ModelView.h"
#include "host/model/Notes.h"
#include "host/model/SelectionManager.h"
#include "host/model/UserUnit.h"
#include "host/model/annotations/NoteGroups.h"
#include "host/model/annotations/TableObjects.h"
#include "host/model/assembly/AssemblyModel.h"
#include "host/model/drawing/DrawingObjects.h"
#include "host/model/sketch/SketchEditor.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kv::host {

class Application;

/// Makes the document object of `data.kind` with one reference, owned by the caller.
Document* CreateDocument(Application* application, DocumentData data, std::wstring path, std::wstring title,
                         bool readOnly, bool visible);

template <class Chain> class DocumentObject final : public HostObject<Chain>, public Document {
public:
    DocumentObject(Application* application, DocumentData data, std::wstring path, std::wstring title,
                   bool readOnly, bool visible);

    // Document
    IModelDoc2* Interface() override { return this; }
    DocumentKind Kind() const override { return kind_; }
    std::wstring Title() const override { return title_; }
    Preferences& DocumentPreferences() override { return preferences_; }
    std::wstring ActiveConfigurationName() const override { return active_; }
    std::vector<std::wstring> ConfigurationNames() const override;
    bool RenameConfiguration(const std::wstring& from, const std::wstring& to) override;
    Configuration* FindConfiguration(const std::wstring& name) const override;
    std::vector<Configuration*> Configurations() const override;
    Configuration* AddConfiguration(ConfigurationData data) override;
    bool IsFeatureNameFree(const std::wstring& name, const Feature* except) const override;
    Feature* NextSibling(const Feature* feature) const override;
    bool SelectObject(IDispatch* object, LONG type, bool append, LONG mark) override;
    bool DeselectObject(IDispatch* object) override;
    std::vector<SelectionItem>& Selection() override { return selection_; }
    void SelectionChanged() override;
    std::vector<IBody2*> Bodies() const override;
    kv::ComPtr<IDispatch> ResolveReference(const EntityRef& reference) override;
    EntityRef ReferenceTo(IDispatch* object) override;
    bool ApplyFeatureData(Feature* feature, const FeatureData& data) override;
    bool Regenerate() override;
    Feature* AppendFeature(const FeatureData& data) override;
    bool RemoveFeature(Feature* feature) override;
    SketchEditor& Sketches() override { return *sketches_; }
    TableModel& Tables() override { return *tables_; }
    IDispatch* SheetObject(const std::wstring& name) const override { return drawing_->SheetNamed(name); }
    std::wstring CurrentSheetName() const override { return drawing_->CurrentSheetName(); }
    Feature* FeatureNamed(const std::wstring& name) const override { return FindFeature(name); }
    void FeatureRenamed(const std::wstring& from, const std::wstring& to) override;
    std::vector<Feature*> Features(bool topLevelOnly) const override;
    bool EditRollback(LONG code, const std::wstring& name) override;
    LONG RolledBackCount() const override;
    Feature* InsertFolderFromSelection() override;
    bool IsRolledBack(const Feature* feature) const override;
    LONG BuildError(const Feature* feature) const override;
    std::vector<kv::ComPtr<IFace2>> FeatureFaces(const Feature* feature, bool affected) override;
    Feature* FaceOwner(IDispatch* face) override;
    std::vector<IBody2*> FeatureBodies(const Feature* feature) const override;
    void FireDocumentEvent(DISPID id) override;
    bool SetEditTarget(const std::wstring& component) override;
    void MarkModified() override { modified_ = true; }
    void TreeEdited() override { ++treeEdits_; }
    std::wstring PathName() const override { return path_; }
    bool Visible() const override { return visible_; }
    void CreateView() override;
    void Close(bool notify) override;
    DocumentData Data() const override;
    /// What the part's regenerations keep (tests look at what the last one did).
    builder::RegenerationCache& Regeneration() {
        EnsureBuilt();
        return regeneration_;
    }

    // IModelDoc
    HRESULT GetType(LONG* type) override;
    HRESULT GetTitle(BSTR* title) override;
    HRESULT GetPathName(BSTR* path) override;
    HRESULT get_Visible(VARIANT_BOOL* visible) override;
    HRESULT put_Visible(VARIANT_BOOL visible) override;
    HRESULT IsOpenedReadOnly(VARIANT_BOOL* readOnly) override;
    HRESULT IsOpenedViewOnly(VARIANT_BOOL* viewOnly) override;
    HRESULT GetActiveEditObject(IDispatch** object) override;

    // IModelDoc2
    HRESULT GetKindCode(LONG* code) override;
    HRESULT SetTitle(BSTR title) override;
    HRESULT GetSaveFlag(VARIANT_BOOL* modified) override;
    HRESULT SetBlockingState(LONG state) override;
    HRESULT ResetBlockingState() override;
    HRESULT GetBlockingState(LONG* state) override;
    HRESULT GetNext(IModelDoc2** next) override;
    HRESULT GetExtension(IDocExtension** extension) override;
    HRESULT GetConfigurationManager(IConfigurationManager** manager) override;
    HRESULT GetActiveConfiguration(IConfiguration** configuration) override;
    HRESULT GetConfigurationCount(LONG* count) override;
    HRESULT GetConfigurationNames(VARIANT* names) override;
    HRESULT AddConfiguration(BSTR name, BSTR comment, BSTR alternateName, LONG options,
                             IConfiguration** configuration) override;
    HRESULT ShowConfiguration(BSTR name, VARIANT_BOOL* shown) override;
    HRESULT GetConfigurationByName(BSTR name, IConfiguration** configuration) override;
    HRESULT GetSummaryInfo(LONG field, BSTR* text) override;
    HRESULT SetSummaryInfo(LONG field, BSTR text) override;
    HRESULT GetCustomPropertyCount(BSTR configuration, LONG* count) override;
    HRESULT GetCustomPropertyNames(BSTR configuration, VARIANT* names) override;
    HRESULT GetCustomPropertyType(BSTR configuration, BSTR name, LONG* type) override;
    HRESULT GetCustomPropertyValue(BSTR configuration, BSTR name, BSTR* value) override;
    HRESULT AddCustomProperty(BSTR configuration, BSTR name, LONG type, BSTR value,
                              VARIANT_BOOL* added) override;
    HRESULT GetReferenceCount(VARIANT_BOOL first, VARIANT_BOOL second, LONG* count) override;
    HRESULT GetExternalReferences(BSTR documentPath, LONG* count, VARIANT* names, VARIANT* modelPaths,
                                  VARIANT* componentNames, VARIANT* featureNames, VARIANT* dataTexts,
                                  VARIANT* states, VARIANT* configurations) override;
    HRESULT GetUserPreferenceToggle(LONG id, VARIANT_BOOL* on) override;
    HRESULT SetUserPreferenceToggle(LONG id, VARIANT_BOOL on, VARIANT_BOOL* done) override;
    HRESULT GetUserPreferenceIntegerValue(LONG id, LONG* value) override;
    HRESULT SetUserPreferenceIntegerValue(LONG id, LONG value, VARIANT_BOOL* done) override;
    HRESULT GetUserPreferenceDoubleValue(LONG id, double* value) override;
    HRESULT SetUserPreferenceDoubleValue(LONG id, double value, VARIANT_BOOL* done) override;
    HRESULT GetUserPreferenceStringValue(LONG id, LONG selector, BSTR* value) override;
    HRESULT SetUserPreferenceStringValue(LONG id, LONG selector, BSTR value, VARIANT_BOOL* done) override;
    HRESULT GetUserPreferenceTextFormat(LONG id, LONG selector, ITextFormat** format) override;
    HRESULT GetUserUnit(LONG kind, IUserUnit** unit) override;
    HRESULT GetUserUnitDispatch(LONG kind, IDispatch** unit) override;
    HRESULT FirstFeature(IFeature** feature) override;
    HRESULT GetFeatureCount(LONG* count) override;
    HRESULT FeatureByPositionReverse(LONG position, IFeature** feature) override;
    HRESULT GetSelectionManager(ISelectionManager** manager) override;
    HRESULT ClearSelection() override;
    HRESULT SelectByName(BSTR name, BSTR typeText, double x, double y, double z, VARIANT_BOOL append,
                         VARIANT_BOOL* selected) override;
    HRESULT ZoomToSelection() override { return this->Log("ZoomToSelection", open_ ? S_OK : E_FAIL); }
    HRESULT GetFirstModelView(IModelView** view) override;
    HRESULT GetActiveView(IModelView** view) override;
    HRESULT CreateNewWindow(IModelView** view) override;
    HRESULT GetModelViewCount(LONG* count) override;
    HRESULT GetModelViewNames(VARIANT* names) override;
    HRESULT ShowNamedView(BSTR name, LONG viewId) override;
    HRESULT SaveNamedView(BSTR name) override;
    HRESULT DeleteNamedView(BSTR name) override;
    HRESULT RedrawDocument() override;
    HRESULT RefreshGraphics() override;
    HRESULT SetLightSource(BSTR name, LONG kind, double diffuse, LONG colour, double brightness,
                           double directionX, double directionY, double directionZ, double spot1,
                           double spot2, double spot3, double spot4, double attenuation1, double attenuation2,
                           double attenuation3, double specular, double ambient, double spare,
                           VARIANT_BOOL fixedToModel, VARIANT_BOOL* done) override;
    /// The values of light `name` as SetLightSource stored them (kind, diffuse, colour,
    /// brightness, direction, …); empty when there is no such light.
    std::vector<double> LightValues(const std::wstring& name) const;
    HRESULT Rebuild(VARIANT_BOOL topOnly, VARIANT_BOOL* done) override;
    /// Rebuild from the first feature: nothing kept is taken again.
    HRESULT ForceRebuild(VARIANT_BOOL topOnly, VARIANT_BOOL* done) override;
    HRESULT EditRebuild(VARIANT_BOOL* done) override;
    HRESULT GetFeatureManager(IFeatureManager** manager) override;
    HRESULT GetMaterialPropertyValues(VARIANT* values) override;
    HRESULT SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) override;
    HRESULT NotifyDocument() override;
    HRESULT SetSketchSettingA(LONG value, VARIANT_BOOL* done) override;
    HRESULT SetSketchSettingB(LONG value, VARIANT_BOOL* done) override;
    HRESULT FinishSketchCleanUp() override;
    HRESULT Resync() override;
    HRESULT PrepareReport() override;
    HRESULT ModuleCall120() override;
    HRESULT Save(LONG options, LONG* errors, LONG* warnings, VARIANT_BOOL* saved) override;
    HRESULT ReloadFromFile(VARIANT_BOOL readOnly, BSTR path, LONG option, LONG* result) override;
    HRESULT SaveAs(BSTR path, LONG version, LONG options, LONG* errors, LONG* warnings,
                   VARIANT_BOOL* saved) override;
    HRESULT GetItemCount(LONG* count) override;
    HRESULT GetItemPaths(VARIANT* paths) override;
    HRESULT AddItem(BSTR path, LONG option, VARIANT_BOOL* added) override;
    HRESULT RemoveItem(BSTR pathOrName, VARIANT_BOOL* removed) override;
    HRESULT GetLengthUnitCode(LONG* code) override;
    HRESULT GetPropertyRecord(LONG option, LONG* status, double* values) override;
    HRESULT SelectByID(BSTR name, BSTR typeText, double x, double y, double z, VARIANT_BOOL append, LONG mark,
                       IDispatch* callout, LONG option, VARIANT_BOOL* selected) override;
    HRESULT ClearAllHighlights(LONG option) override;
    HRESULT MultiSelect(LONG count, IDispatch** entities, VARIANT_BOOL append, IDispatch* data,
                        LONG* selected) override;
    HRESULT TransferHoleDefinition(IDispatch* source, IDispatch* target, LONG option, LONG* result) override;

    // Sketches and coordinate systems: the document's sketch editor answers.
    HRESULT InsertSketch(VARIANT_BOOL update) override { return sketches_->InsertSketch(update); }
    HRESULT GetActiveSketch(LONG option, IDispatch** sketch) override {
        return sketches_->GetActiveSketch(option, sketch);
    }
    HRESULT CreateLine(double x1, double y1, double z1, double x2, double y2, double z2,
                       ISketchSegment** segment) override {
        return sketches_->CreateLine(x1, y1, z1, x2, y2, z2, segment);
    }
    HRESULT CreateSpline(LONG count, const double* points, ISketchSegment** segment) override {
        return sketches_->CreateSpline(count, points, segment);
    }
    HRESULT CreateCircle(double xc, double yc, double zc, double xp, double yp, double zp,
                         ISketchSegment** segment) override {
        return sketches_->CreateCircle(xc, yc, zc, xp, yp, zp, segment);
    }
    HRESULT CreateArc(double xc, double yc, double zc, double x1, double y1, double z1, double x2, double y2,
                      double z2, SHORT direction, ISketchSegment** segment) override {
        return sketches_->CreateArc(xc, yc, zc, x1, y1, z1, x2, y2, z2, direction, segment);
    }
    HRESULT CreateEllipse(double xc, double yc, double zc, double xMajor, double yMajor, double zMajor,
                          double xMinor, double yMinor, double zMinor, ISketchSegment** segment) override {
        return sketches_->CreateEllipse(xc, yc, zc, xMajor, yMajor, zMajor, xMinor, yMinor, zMinor, segment);
    }
    HRESULT CleanUpSketch(LONG option, VARIANT_BOOL* done) override {
        return sketches_->CleanUpSketch(option, done);
    }
    HRESULT SetSketchNaming(BSTR name, LONG option1, LONG option2) override {
        return sketches_->SetSketchNaming(name, option1, option2);
    }
    HRESULT GetSketchManager(ISketchManager** manager) override {
        return sketches_->GetSketchManager(manager);
    }
    HRESULT GetCoordinateSystemTransformByName(BSTR name, VARIANT* transform) override {
        return sketches_->GetCoordinateSystemTransformByName(name, transform);
    }
    HRESULT IGetCoordinateSystemTransformByName(BSTR name, double* transform) override {
        return sketches_->IGetCoordinateSystemTransformByName(name, transform);
    }
    HRESULT IGetPlacementRecordByName(BSTR name, double* record) override {
        return sketches_->IGetPlacementRecordByName(name, record);
    }
    HRESULT InsertCoordinateSystem(VARIANT_BOOL flipX, VARIANT_BOOL flipY, VARIANT_BOOL flipZ,
                                   VARIANT_BOOL* done) override {
        return sketches_->InsertCoordinateSystem(flipX, flipY, flipZ, done);
    }
    HRESULT InsertAxisFromSelection(VARIANT_BOOL* done) override {
        return sketches_->InsertAxisFromSelection(done);
    }
    HRESULT DeleteSelection(LONG option, VARIANT_BOOL* done) override;
    HRESULT GetTransform(IMathTransform** transform) override;
    HRESULT GetMassProperties(LONG option, LONG* status, VARIANT* values) override;
    HRESULT CreateMeasure(IMeasure** measure) override {
        if (!measure)
            return E_POINTER;
        if (!open_)
            return this->Log("CreateMeasure", E_FAIL);
        *measure = new Measure(static_cast<IModelDoc2*>(this));
        return this->Log("CreateMeasure", S_OK);
    }
    HRESULT CreateMassProperty(IMassProperty** properties) override {
        if (!properties)
            return E_POINTER;
        if (!open_)
            return this->Log("CreateMassProperty", E_FAIL);
        *properties = new MassProperty;
        return this->Log("CreateMassProperty", S_OK);
    }
    HRESULT get_EnableGraphicsUpdate(VARIANT_BOOL* enabled) override;
    HRESULT put_EnableGraphicsUpdate(VARIANT_BOOL enabled) override;
    HRESULT GetUserOption(LONG id, IDocOption** option) override;
    HRESULT SuppressSelection(VARIANT_BOOL* done) override { return SuppressSelected(0, done); }
    HRESULT UnsuppressSelection(VARIANT_BOOL* done) override { return SuppressSelected(1, done); }
    HRESULT UnsuppressSelectionWithChildren(VARIANT_BOOL* done) override { return SuppressSelected(2, done); }
    HRESULT FinishConfigurationChange() override {
        return this->Log("FinishConfigurationChange", open_ ? S_OK : E_FAIL);
    }
    HRESULT InsertNote(BSTR text, LONG first, LONG second, LONG third, LONG fourth, LONG fifth, LONG sixth,
                       LONG seventh, LONG show, INote** note) override;
    HRESULT GetFirstAnnotationOwner(IDispatch** owner) override;
    HRESULT GetSelectionSnapshot(IDispatch** snapshot) override;
    HRESULT SetDisplayMode(LONG mode, VARIANT_BOOL on) override;
    HRESULT GetItemCountOfType(BSTR typeName, LONG* count) override;
    HRESULT GetItemAt(BSTR typeName, LONG index, IFeature** feature, BSTR* type, BSTR* name) override;
    HRESULT GetFeatureAt(LONG index, IFeature** feature) override;
    HRESULT InsertPlanarSurfaceFromSketch(VARIANT_BOOL* done) override {
        return sketches_->InsertPlanarSurfaceFromSketch(done);
    }
    HRESULT GetOptionsObject(IDocOptions** options) override {
        return open_ ? HandOut(static_cast<IDocOptions*>(options_.Get()), options) : E_FAIL;
    }
    HRESULT GetViewSettings(IViewSettings** settings) override {
        return open_ ? HandOut(static_cast<IViewSettings*>(viewSettings_.Get()), settings) : E_FAIL;
    }
    HRESULT GetDisplayOptions(IDocOptions** options) override { return GetOptionsObject(options); }
    HRESULT GetFinalizer(IDocFinalizer** finalizer) override {
        return open_ ? HandOut(static_cast<IDocFinalizer*>(finalizer_.Get()), finalizer) : E_FAIL;
    }
    HRESULT GetStateObject(IBodyState** state) override {
        return open_ ? HandOut(static_cast<IBodyState*>(bodyState_.Get()), state) : E_FAIL;
    }
    HRESULT GetEditLock(BSTR* holder, LONG* kind, VARIANT_BOOL* locked) override;
    HRESULT DisplayUpdate(LONG value) override {
        return this->Log("DisplayUpdate", open_ ? S_OK : E_FAIL, value);
    }
    HRESULT GetActiveEntryIndex(LONG* index) override;
    HRESULT SetActiveEntryIndex(LONG index) override;
    HRESULT GetEntryNames(VARIANT* names) override;
    HRESULT GetEntryState(LONG index, VARIANT_BOOL* on) override;
    HRESULT SetEntryState(LONG index, VARIANT_BOOL on) override;
    HRESULT InsertRefPlaneThroughPoints(const double* points, LONG option, IRefPlane** plane) override {
        return sketches_->InsertRefPlaneThroughPoints(points, option, plane);
    }
    HRESULT GetCalloutFactory(ICalloutFactory** factory) override;
    /// SelectByID without a callout.
    HRESULT SelectByName(BSTR name, BSTR typeText, VARIANT_BOOL append, LONG mark, VARIANT_BOOL* selected);
    HRESULT CreateEntityLabel(ISelectData** label) override;
    HRESULT GetFirstAnnotation(IAnnotation** annotation) override;
    HRESULT GetNoteGroupCount(LONG* count) override;
    HRESULT GetNoteGroups(VARIANT* groups) override;
    HRESULT GetLightCount(LONG* count) override;
    HRESULT GetLightName(LONG index, BSTR* name) override;
    HRESULT GetLightProperties(BSTR name, double* ambient, double* diffuse, double* specular, LONG* colour,
                               SHORT* enabled, SHORT* fixed, double* directionX, double* directionY,
                               double* directionZ, VARIANT_BOOL* ok) override;
    HRESULT SetLightProperties(BSTR name, double ambient, double diffuse, double specular, LONG colour,
                               SHORT enabled, SHORT fixed, double directionX, double directionY,
                               double directionZ, VARIANT_BOOL* ok) override;
    HRESULT GetAmbientLight(double* intensity, double* second, double* third, LONG* colour, SHORT* first,
                            SHORT* last) override;
    HRESULT SetAmbientLight(double intensity, double second, double third, LONG colour, SHORT first,
                            SHORT last, VARIANT_BOOL* ok) override;
    HRESULT IsLightHidden(BSTR name, VARIANT_BOOL* hidden) override;
    HRESULT HideSelectedLight(VARIANT_BOOL* done) override;
    HRESULT ShowSelectedLight(VARIANT_BOOL* done) override;
    std::vector<kv::gl::Light> ViewLights() const override;
    /// The named entries the entry calls read and change (fixtures set them).
    struct NamedEntry {
        std::wstring name;
        bool on = true;
    };
    std::vector<NamedEntry>& NamedEntries() { return entries_; }
    /// The state marks fixtures set: opened view-only (IsOpenedViewOnly), held for editing by
    /// `holder` (GetEditLock) and modified (GetSaveFlag).
    void SetStateMarks(bool viewOnly, const std::wstring& lockHolder, bool modified) {
        viewOnly_ = viewOnly;
        lockHolder_ = lockHolder;
        modified_ = modified;
    }
    std::vector<ShownBody>& ShownBodies() override { return shownBodies_; }

    /// IPartDoc's call: it overrides for the part's chain and is a plain member for the others.
    HRESULT FeatureByName(BSTR name, IFeature** feature);
    /// IPartDoc's call: the number of top-level features after the rollback bar.
    HRESULT GetRollbackState(LONG* count);
    /// The part's bodies of `kind` (0 solid, 1 sheet, -1 all) as an array of IBody2 in body order;
    /// VT_EMPTY when none. Every body of the stand-in is visible, so `visibleOnly` changes nothing.
    HRESULT GetBodies(LONG kind, VARIANT_BOOL visibleOnly, VARIANT* bodies);
    /// IPartDoc's call: a "BaseBody" feature holding a copy of the body.
    HRESULT CreateFeatureFromBody(IBody2* body, LONG first, LONG second, IFeature** feature);
    /// IPartDoc's call: recorded only.
    HRESULT FinishFeatureFromBody() { return this->Log("FinishFeatureFromBody", S_OK); }
    /// IPartDoc's call: pieces of a body cut by a sheet, as new temporary bodies.
    HRESULT SplitBodyWithSheet(IBody2* body, IBody2* sheet, LONG capacity, LONG* count, IBody2** pieces);

    // Assembly calls: the assembly model answers (plain members for the other kinds).
    HRESULT GetEditTarget(IModelDoc2** target) { return assembly_->GetEditTarget(target); }
    HRESULT GetComponentCount(VARIANT_BOOL topLevelOnly, LONG* count) {
        return this->Log("GetComponentCount", assembly_->GetComponentCount(topLevelOnly, count),
                         LONG(topLevelOnly));
    }
    HRESULT GetComponents(VARIANT_BOOL topLevelOnly, VARIANT* components) {
        return this->Log("GetComponents", assembly_->GetComponents(topLevelOnly, components),
                         LONG(topLevelOnly));
    }
    HRESULT SetComponentConfigProperties(LONG state, LONG solving, VARIANT_BOOL visible,
                                         VARIANT_BOOL withDetails, BSTR configuration,
                                         VARIANT_BOOL changeFlag, VARIANT_BOOL* done) {
        return this->Log("SetComponentConfigProperties",
                         assembly_->SetComponentConfigProperties(state, solving, visible, withDetails,
                                                                 configuration, changeFlag, done),
                         state, LONG(visible), configuration);
    }
    HRESULT GetBox(LONG option, VARIANT* box) { return assembly_->GetBox(option, box); }
    HRESULT GetStartCount(LONG* count) { return assembly_->GetStartCount(count); }
    HRESULT GetStartFlag(LONG option, VARIANT_BOOL* flag) { return assembly_->GetStartFlag(option, flag); }
    HRESULT PrepareSuppression() { return assembly_->PrepareSuppression(); }
    HRESULT GetFlag(VARIANT_BOOL* flag) { return assembly_->GetFlag(flag); }
    /// The assembly's component tree (empty for the other kinds).
    AssemblyModel& Assembly() { return *assembly_; }

    // Drawing calls: the drawing model answers (plain members for the other kinds).
    HRESULT GetCurrentSheet(ISheet** sheet) {
        return this->Log("GetCurrentSheet", drawing_->GetCurrentSheet(sheet));
    }
    HRESULT GetSheetCount(LONG* count) { return this->Log("GetSheetCount", drawing_->GetSheetCount(count)); }
    HRESULT GetSheetNames(LONG* count, VARIANT* names) {
        return this->Log("GetSheetNames", drawing_->GetSheetNames(count, names));
    }
    HRESULT ActivateSheet(BSTR name, VARIANT_BOOL* done) {
        return this->Log("ActivateSheet", drawing_->ActivateSheet(name, done), name);
    }
    HRESULT GetFirstView(IView** view) { return this->Log("GetFirstView", drawing_->GetFirstView(view)); }
    HRESULT GetViews(VARIANT* views) { return this->Log("GetViews", drawing_->GetViews(views)); }
    HRESULT GetViewCount(LONG* count) { return this->Log("GetViewCount", drawing_->GetViewCount(count)); }
    HRESULT ActivateView(BSTR name, VARIANT_BOOL* done) {
        return this->Log("ActivateView", drawing_->ActivateView(name, done), name);
    }
    HRESULT NewSheet(BSTR name, LONG paperSize, LONG templateCode, double scaleNumerator,
                     double scaleDenominator, VARIANT_BOOL firstAngle, BSTR formatPath, double width,
                     double height, BSTR propertyView, VARIANT_BOOL* done) {
        return this->Log("NewSheet",
                         drawing_->NewSheet(name, paperSize, templateCode, scaleNumerator, scaleDenominator,
                                            firstAngle, formatPath, width, height, propertyView, done),
                         name, paperSize, width, height);
    }
    HRESULT SetupSheet(BSTR name, LONG paperSize, LONG templateCode, double scaleNumerator,
                       double scaleDenominator, VARIANT_BOOL firstAngle, BSTR formatPath, double width,
                       double height, BSTR propertyView, VARIANT_BOOL option, VARIANT_BOOL* done) {
        return this->Log("SetupSheet",
                         drawing_->SetupSheet(name, paperSize, templateCode, scaleNumerator, scaleDenominator,
                                              firstAngle, formatPath, width, height, propertyView, option,
                                              done),
                         name, paperSize, width, height);
    }
    HRESULT CreateNamedView(BSTR modelPath, BSTR orientation, double x, double y, double z, IView** view) {
        return this->Log("CreateNamedView", drawing_->CreateNamedView(modelPath, orientation, x, y, z, view),
                         modelPath, orientation, x, y);
    }
    HRESULT CreateFlatPatternView(BSTR modelPath, BSTR configuration, double x, double y, double z,
                                  VARIANT_BOOL hideBendLines, VARIANT_BOOL flipped, IView** view) {
        return this->Log(
            "CreateFlatPatternView",
            drawing_->CreateFlatPatternView(modelPath, configuration, x, y, z, hideBendLines, flipped, view),
            modelPath, configuration, x, y);
    }
    HRESULT CreateProjectedView(double x, double y, double z, VARIANT_BOOL notAligned, IView** view) {
        return this->Log("CreateProjectedView", drawing_->CreateProjectedView(x, y, z, notAligned, view), x,
                         y);
    }

private:
    /// The solid bodies taken together at the document density (layout of IGetMassProperties:
    /// sums, the mass-weighted centre, inertia about it); false without a solid body.
    bool SolidMassRecord(double values[12]) const;
    ~DocumentObject() override;
    HRESULT QueryOther(REFIID iid, void** object) override { return events_.Query(iid, object); }

    /// Any feature of the tree with that name (null when none).
    Feature* FindFeature(const std::wstring& name) const;
    /// The first top-level "EnvFolder" feature, or null.
    Feature* LightFolder() const;
    /// That folder, added to the tree with the default lights when the document has
    /// none (parts and assemblies only); null for a drawing or a closed document.
    Feature* MakeLightFolder();
    /// Takes a folder MakeLightFolder made out of the tree again once its lights are the defaults
    /// once more: a tool that dims the lights for a while and puts them back leaves the tree and
    /// the file as they were.
    void DropDefaultLights();
    /// The light sub-feature `name` of that folder, or null.
    Feature* FindLight(const std::wstring& name);
    /// Switches the selected lights off or on; true when one was switched.
    bool SwitchSelectedLights(bool hidden);
    /// The selection's features changed by `action` (0 suppress, 1 unsuppress, 2 with children).
    HRESULT SuppressSelected(LONG action, VARIANT_BOOL* done);
    /// Rebuilds the bodies from the tree; the names of the features that failed to build.
    std::vector<std::wstring> Build();
    /// The features the builder sees in order: top-level ones, with folders opened (a folder's
    /// suppression passes to what it holds). Made once per edit of the tree.
    const std::vector<FeatureData>& BuildOrder() const;
    /// builder::HasGeometry of the build order, found once per edit of the tree.
    bool OrderHasGeometry() const;
    /// True when the bodies are what the last regeneration built and the tree, configuration and
    /// rollback bar are as it found them: building again would give the same bodies.
    bool AsLastBuilt() const;
    /// Notes that the bodies are those a regeneration just built.
    void TookBuild();
    /// The features of the build order, as objects.
    std::vector<Feature*> BuildEntries() const;
    /// The build-order entry that holds `feature` (a folder answers its first one); null for an
    /// empty folder.
    Feature* EntryOf(const Feature* feature) const;
    /// Regenerates from the tree into `result`, recording each feature's outcome; false when
    /// the tree builds nothing (the part keeps its bodies). Starts from what the last regeneration
    /// kept before the first feature that changed.
    bool Compute(builder::BuildResult* result);
    /// A preference read: the out checked, then `read()` while the document is open.
    template <class T, class Read> HRESULT ReadPreference(T* out, Read read) const {
        if (!out)
            return E_POINTER;
        if (!open_)
            return E_FAIL;
        *out = read();
        return S_OK;
    }
    /// A preference write, logged with `args`: `write()` while the document is open, which marks it
    /// modified and answers 1.
    template <class Write, class... A>
    HRESULT WritePreference(const char* method, Write write, VARIANT_BOOL* done, const A&... args) {
        if (!open_)
            return this->Log(method, E_FAIL, args...);
        write();
        modified_ = true;
        if (done)
            *done = 1;
        return this->Log(method, S_OK, args...);
    }
    /// Takes the part as it opens: a file that holds bodies opens with them and regenerates on
    /// first need (EnsureBuilt), or not until a change when it also holds what built them;
    /// otherwise it builds now. The file's bodies stay when the tree does not build.
    void Load();
    /// The regeneration an opened part put off, done now: what only a regeneration knows (face
    /// owners, outcomes, failed features, kept states) is asked for. A part whose file recorded
    /// what built its bodies answers from that record and builds nothing here (but EnsureBodies).
    void EnsureBuilt() const;
    /// The rollback put off on a part holding its file's recorded bodies, done now: the bodies are
    /// built where the bar stands when it has moved since the part opened. Whatever reads the
    /// bodies comes through here.
    void EnsureBodies() const;
    /// Takes the file's record of what built the stored bodies; false (nothing taken) when it does
    /// not match them body for body and face for face.
    bool TakeBuildRecord(const BuildRecordData& record);
    /// What built the bodies, for the file; none when the part's records do not describe them.
    std::optional<BuildRecordData> BuildRecord() const;
    /// Builds the tree as the file gave it; the file's bodies stay when it does not build.
    void BuildFromFile();
    /// True while the part holds its file's recorded bodies and its tree builds alike the one
    /// they were built from, in the same configuration (the rollback bar may have moved).
    bool TreeAsOpened() const;
    /// After `feature`'s definition was written back alike the tree that built alike the opened
    /// one: keeps that answer when the feature's own entry still builds alike its opened one.
    void KeepTreeAlike(const Feature* feature);
    /// TreeAsOpened with the bar where it stood: the bodies are what a regeneration would build.
    bool BodiesAsBuilt() const { return TreeAsOpened() && rollbackBefore_ == openedBar_; }
    /// Takes the file's content: configurations, properties, settings, features, bodies, notes,
    /// components, sheets and tables.
    void Populate(DocumentData data);
    /// Detaches every object made from the file's content, as a close does, and empties it.
    void DetachContent();
    /// The first top-level "DetailCabinet" feature, made on demand when `make` is set (parts and
    /// assemblies only); null when there is none.
    Feature* NoteCabinetFeature(bool make);
    /// Deletes the selected notes; true when one was deleted.
    bool DeleteSelectedNotes();
    /// Takes regenerated bodies: a body that persists keeps its object and entities.
    void TakeBodies(std::vector<builder::BuiltBody> built);
    /// The property list of a configuration ("" = the file's own); null for an unknown one.
    std::vector<CustomProperty>* PropertyList(const std::wstring& configuration);
    /// Writes the document's file at `path`; a failure sets `*errors` and describes itself as a
    /// failure of `member` (the thread's error object).
    HRESULT WriteTo(const std::wstring& path, LONG* errors, const wchar_t* member);
    /// Writes a part of one imported body per component body (SaveAs of an assembly to a part file).
    HRESULT SaveAssemblyAsPart(const std::wstring& target, LONG* errors, LONG* warnings, VARIANT_BOOL* saved);

    Application* application_;
    bool open_ = true;
    bool closing_ = false; ///< the destroy event is running: a second close does nothing
    DocumentKind kind_;
    std::wstring path_;
    std::wstring title_;
    bool readOnly_;
    bool visible_;
    LONG blocking_ = 0;
    bool modified_ = false;
    bool viewOnly_ = false;
    std::wstring lockHolder_; ///< "" when no other session holds the document
    std::vector<kv::ComPtr<Configuration>> configurations_;
    std::wstring active_;
    std::vector<CustomProperty> properties_;
    std::array<std::wstring, 8> summary_;
    std::vector<ExternalReference> references_;
    std::vector<NamedView> namedViews_;
    std::vector<StoredItem> items_;
    std::string unknown_;
    Preferences preferences_{PreferenceScope::Document};
    std::vector<kv::ComPtr<Feature>> features_;
    std::vector<kv::ComPtr<IBody2>> bodies_;
    /// Bodies the rollback bar took away: they come back as the same objects when the part rolls
    /// forward again (callers keep bodies over a definition's selection access).
    std::vector<kv::ComPtr<IBody2>> parked_;
    std::wstring rollbackBefore_;      ///< the first rolled-back top-level feature ("" = none)
    std::vector<std::wstring> failed_; ///< features that failed to build in the last regeneration
    /// The part holds the bodies its file stored (built in the configuration it opened in) and has
    /// not regenerated since it opened.
    bool buildPending_ = false;
    /// While the build is pending: the face owners and outcomes are the file's record of it.
    bool recorded_ = false;
    /// The file's record, from Populate until Load judges it.
    std::optional<BuildRecordData> fileRecord_;
    /// While the build is pending and recorded: the tree, rollback bar and configuration the
    /// file's bodies stand for. A regeneration of a tree that builds alike there has nothing to
    /// build; a rollback elsewhere builds when something first reads the bodies.
    std::optional<std::vector<FeatureData>> openedTree_;
    std::wstring openedBar_;
    std::wstring openedConfiguration_;
    /// Edits of the tree so far (features added, removed, moved, or changed by TreeEdited).
    std::uint64_t treeEdits_ = 0;
    /// Whether the tree built alike the opened one when the edits stood at `treeEdits`: a run of
    /// calls that edit nothing (or only write definitions back alike) compares the tree once.
    struct AlikeAnswer {
        std::uint64_t treeEdits;
        bool alike;
    };
    mutable std::optional<AlikeAnswer> treeAlike_;
    /// The build order as it stood when the edits were at `treeEdits`, and whether it makes
    /// geometry (found when first asked).
    struct OrderAnswer {
        std::uint64_t treeEdits;
        std::vector<FeatureData> order;
        std::optional<bool> geometry;
    };
    mutable std::optional<OrderAnswer> order_;
    /// What the bodies were last built from (see AsLastBuilt); none once anything else made them.
    struct BuiltFrom {
        std::uint64_t treeEdits;
        std::wstring configuration;
        std::wstring bar;
    };
    std::optional<BuiltFrom> builtFrom_;
    /// The stored bodies the put-off build replaced (see BuildFromFile).
    std::vector<kv::ComPtr<IBody2>> retired_;
    std::wstring previousRollback_; ///< where the rollback bar was before its last move
    /// What the last regeneration made of each feature; empty while the part keeps stored bodies.
    std::map<std::wstring, builder::FeatureOutcome> outcomes_;
    /// What regenerations keep for the next: a change rebuilds from the first changed feature on.
    builder::RegenerationCache regeneration_;
    std::map<std::wstring, std::vector<double>> lights_;
    /// Per body, per face: the feature that made it and those that made or changed it (null when
    /// none is known). Shared with the regeneration's kept states: a record is replaced, never
    /// changed in place.
    std::vector<std::vector<std::shared_ptr<const builder::FaceRecord>>> faceRecords_;
    kv::ComPtr<FeatureManager> featureManager_;
    static constexpr std::array<double, 9> kDefaultAppearance{0.792, 0.820, 0.933, 0.9, 0.6,
                                                              0.5,   0.4,   0.0,   0.0};
    std::array<double, 9> appearance_ = kDefaultAppearance;
    bool ownAppearance_ = false; ///< set by the user or the file, so the file keeps it
    std::vector<SelectionItem> selection_;
    /// The light folder MakeLightFolder made (the file had none), while it is in the tree.
    Feature* madeLights_ = nullptr;
    std::vector<kv::ComPtr<ModelView>> views_;
    std::vector<ShownBody> shownBodies_;
    LONG displayMode_ = display_mode::kShaded;
    bool edgesOver_ = false;
    ModelView* activeView_ = nullptr;
    bool graphicsUpdate_ = true; ///< recorded: the stand-in's views draw nothing on their own
    kv::ComPtr<DocExtension> extension_;
    kv::ComPtr<DocOptions> options_;
    kv::ComPtr<ViewSettings> viewSettings_;
    kv::ComPtr<DocFinalizer> finalizer_;
    kv::ComPtr<BodyState> bodyState_;
    std::vector<NamedEntry> entries_;
    LONG activeEntry_ = 0;
    kv::ComPtr<ConfigurationManager> configurationManager_;
    kv::ComPtr<SelectionManager> selectionManager_;
    std::array<kv::ComPtr<UserUnit>, 2> units_;
    EventSource events_;
    // Remade, with the rest of the file's content, by each reload: the old ones detach their objects.
    std::optional<SketchEditor> sketches_;
    std::optional<AssemblyModel> assembly_;
    std::optional<DrawingModel> drawing_;
    std::optional<TableModel> tables_;
    std::optional<NoteCabinet> notes_;
    std::optional<NoteGroupList> noteGroups_;
};

} // namespace kv::host

// A document of any kind: IModelDoc holds the first calls, IModelDoc2 the rest (one chain, one
// pointer: a caller holding either reaches the same object).
#pragma once

#include "host/api/DocumentCodes.h"
#include "host/api/iids.h"

struct ICalloutFactory;
struct IConfiguration;
struct IConfigurationManager;
struct IDocOption;
struct IDocOptions;
struct IDocExtension;
struct IDocFinalizer;
struct IBodyState;
struct IFeature;
struct IFeatureManager;
struct IMassProperty;
struct IMeasure;
struct IMathTransform;
struct IModelView;
struct IAnnotation;
struct INote;
struct IRefPlane;
struct ISketchManager;
struct ISketchPoint;
struct ISketchSegment;
struct ISelectData;
struct ISelectionManager;
struct ITextFormat;
struct IViewSettings;
struct IUserUnit;

struct IModelDoc : IDispatch {
    using ChainBase = IDispatch;
    /// 1 part, 2 assembly, 3 drawing.
    virtual HRESULT GetType(LONG* type) = 0;
    /// The file name with its extension for a saved document, "Part1" and the like for a new one.
    virtual HRESULT GetTitle(BSTR* title) = 0;
    /// "" when never saved.
    virtual HRESULT GetPathName(BSTR* path) = 0;
    /// The admission flag: 1 visible, 0 not.
    virtual HRESULT get_Visible(VARIANT_BOOL* visible) = 0;
    virtual HRESULT put_Visible(VARIANT_BOOL visible) = 0;
    virtual HRESULT IsOpenedReadOnly(VARIANT_BOOL* readOnly) = 0;
    virtual HRESULT IsOpenedViewOnly(VARIANT_BOOL* viewOnly) = 0;
    /// Non-null while a sketch or an in-context edit is open (null otherwise, S_OK).
    virtual HRESULT GetActiveEditObject(IDispatch** object) = 0;
};

struct IModelDoc2 : IModelDoc {
    using ChainBase = IModelDoc;

    // ---- identity and state ----
    /// A kv::host::kind_code: kPart, kAssembly or kDrawing.
    virtual HRESULT GetKindCode(LONG* code) = 0;
    /// Only on a document never saved (E_FAIL otherwise).
    virtual HRESULT SetTitle(BSTR title) = 0;
    /// 1 when modified since open or save.
    virtual HRESULT GetSaveFlag(VARIANT_BOOL* modified) = 0;
    /// 2 active document blocked, 3 all partially blocked; other values answer E_INVALIDARG.
    virtual HRESULT SetBlockingState(LONG state) = 0;
    virtual HRESULT ResetBlockingState() = 0;
    virtual HRESULT GetBlockingState(LONG* state) = 0;
    /// The next open document in opening order (null after the last).
    virtual HRESULT GetNext(IModelDoc2** next) = 0;
    virtual HRESULT GetExtension(IDocExtension** extension) = 0;

    // ---- configurations ----
    virtual HRESULT GetConfigurationManager(IConfigurationManager** manager) = 0;
    virtual HRESULT GetActiveConfiguration(IConfiguration** configuration) = 0;
    /// Creation order; drawings have none.
    virtual HRESULT GetConfigurationCount(LONG* count) = 0;
    virtual HRESULT GetConfigurationNames(VARIANT* names) = 0;
    /// Options 64: derived from the active one. The new configuration becomes active.
    virtual HRESULT AddConfiguration(BSTR name, BSTR comment, BSTR alternateName, LONG options,
                                     IConfiguration** configuration) = 0;
    /// Activates; regenerates (document events 1, 3); 1 when done.
    virtual HRESULT ShowConfiguration(BSTR name, VARIANT_BOOL* shown) = 0;
    /// Null (S_OK) for an unknown name.
    virtual HRESULT GetConfigurationByName(BSTR name, IConfiguration** configuration) = 0;

    // ---- properties and references ----
    /// Field 0 title, 1 subject, 2 author, 3 keywords, 4 comment, 5 saved by, 6 created, 7 saved.
    virtual HRESULT GetSummaryInfo(LONG field, BSTR* text) = 0;
    virtual HRESULT SetSummaryInfo(LONG field, BSTR text) = 0;
    /// Configuration "" = the file's own properties.
    virtual HRESULT GetCustomPropertyCount(BSTR configuration, LONG* count) = 0;
    virtual HRESULT GetCustomPropertyNames(BSTR configuration, VARIANT* names) = 0;
    /// 0 unknown, 3 number, 11 yes/no, 30 text, 64 date; E_INVALIDARG for an unknown name.
    virtual HRESULT GetCustomPropertyType(BSTR configuration, BSTR name, LONG* type) = 0;
    virtual HRESULT GetCustomPropertyValue(BSTR configuration, BSTR name, BSTR* value) = 0;
    /// Adds or replaces a property; 1 when stored.
    virtual HRESULT AddCustomProperty(BSTR configuration, BSTR name, LONG type, BSTR value,
                                      VARIANT_BOOL* added) = 0;
    /// 2 × the number of external references.
    virtual HRESULT GetReferenceCount(VARIANT_BOOL first, VARIANT_BOOL second, LONG* count) = 0;
    /// Parallel arrays, one element per reference; states 0 ok, 1 broken, 3 out of context,
    /// 4 locked, 5 not found.
    virtual HRESULT GetExternalReferences(BSTR documentPath, LONG* count, VARIANT* names, VARIANT* modelPaths,
                                          VARIANT* componentNames, VARIANT* featureNames, VARIANT* dataTexts,
                                          VARIANT* states, VARIANT* configurations) = 0;

    // ---- preferences (number-keyed, with defaults) ----
    virtual HRESULT GetUserPreferenceToggle(LONG id, VARIANT_BOOL* on) = 0;
    /// Answers 1 when stored.
    virtual HRESULT SetUserPreferenceToggle(LONG id, VARIANT_BOOL on, VARIANT_BOOL* done) = 0;
    virtual HRESULT GetUserPreferenceIntegerValue(LONG id, LONG* value) = 0;
    virtual HRESULT SetUserPreferenceIntegerValue(LONG id, LONG value, VARIANT_BOOL* done) = 0;
    virtual HRESULT GetUserPreferenceDoubleValue(LONG id, double* value) = 0;
    virtual HRESULT SetUserPreferenceDoubleValue(LONG id, double value, VARIANT_BOOL* done) = 0;
    virtual HRESULT GetUserPreferenceStringValue(LONG id, LONG selector, BSTR* value) = 0;
    virtual HRESULT SetUserPreferenceStringValue(LONG id, LONG selector, BSTR value, VARIANT_BOOL* done) = 0;
    /// The text-format setting `id` as a new object (a copy of the setting; one reference).
    virtual HRESULT GetUserPreferenceTextFormat(LONG id, LONG selector, ITextFormat** format) = 0;
    /// Kind 0 length, 1 angle: the same object per document and kind, bound to preferences
    /// 47, 49 (length) and 52 (angle decimals).
    virtual HRESULT GetUserUnit(LONG kind, IUserUnit** unit) = 0;
    virtual HRESULT GetUserUnitDispatch(LONG kind, IDispatch** unit) = 0;

    // ---- features ----
    virtual HRESULT FirstFeature(IFeature** feature) = 0;
    /// Top-level features.
    virtual HRESULT GetFeatureCount(LONG* count) = 0;
    /// Position 0 = the last top-level feature.
    virtual HRESULT FeatureByPositionReverse(LONG position, IFeature** feature) = 0;

    // ---- selection ----
    virtual HRESULT GetSelectionManager(ISelectionManager** manager) = 0;
    /// Fires document event 5 when the selection changed.
    virtual HRESULT ClearSelection() = 0;
    virtual HRESULT SelectByName(BSTR name, BSTR typeText, double x, double y, double z, VARIANT_BOOL append,
                                 VARIANT_BOOL* selected) = 0;
    /// Recorded: the views keep their framing (tables are drawn where they lie).
    virtual HRESULT ZoomToSelection() = 0;

    // ---- views ----
    virtual HRESULT GetFirstModelView(IModelView** view) = 0;
    virtual HRESULT GetActiveView(IModelView** view) = 0;
    /// Opens one more window on the document (document events 14 and 4).
    virtual HRESULT CreateNewWindow(IModelView** view) = 0;
    virtual HRESULT GetModelViewCount(LONG* count) = 0;
    /// The ten standard names first ("*Normal To", "*Front", …), then the saved ones.
    virtual HRESULT GetModelViewNames(VARIANT* names) = 0;
    /// By name, or by standard id 1–9 when the name is empty.
    virtual HRESULT ShowNamedView(BSTR name, LONG viewId) = 0;
    virtual HRESULT SaveNamedView(BSTR name) = 0;
    virtual HRESULT DeleteNamedView(BSTR name) = 0;
    /// Repaints every view (view events 1 then 5).
    virtual HRESULT RedrawDocument() = 0;
    virtual HRESULT RefreshGraphics() = 0;
    /// Creates or replaces the directional light `name`: its kind, diffuse share, colour
    /// (0x00BBGGRR), brightness, direction, seven spot and attenuation values, specular share,
    /// ambient share, a spare value and whether it is fixed to the model.
    virtual HRESULT SetLightSource(BSTR name, LONG kind, double diffuse, LONG colour, double brightness,
                                   double directionX, double directionY, double directionZ, double spot1,
                                   double spot2, double spot3, double spot4, double attenuation1,
                                   double attenuation2, double attenuation3, double specular, double ambient,
                                   double spare, VARIANT_BOOL fixedToModel, VARIANT_BOOL* done) = 0;

    // ---- regeneration, notification, files ----
    /// Document events 1 then 3; 1 when done.
    virtual HRESULT Rebuild(VARIANT_BOOL topOnly, VARIANT_BOOL* done) = 0;
    virtual HRESULT ForceRebuild(VARIANT_BOOL topOnly, VARIANT_BOOL* done) = 0;
    /// Regenerates the part as Rebuild does.
    virtual HRESULT EditRebuild(VARIANT_BOOL* done) = 0;
    /// The document's feature manager (the tree, the rollback bar, folders).
    virtual HRESULT GetFeatureManager(IFeatureManager** manager) = 0;
    /// The document's own nine appearance values (VT_ARRAY | VT_R8), the last level of the
    /// appearance cascade: it always answers (0.792, 0.820, 0.933, 0.9, 0.6, 0.5, 0.4, 0, 0 until
    /// set).
    virtual HRESULT GetMaterialPropertyValues(VARIANT* values) = 0;
    /// Nine values, each within 0–1; E_INVALIDARG otherwise.
    virtual HRESULT SetMaterialPropertyValues(VARIANT values, VARIANT_BOOL* done) = 0;
    /// Recorded only.
    virtual HRESULT NotifyDocument() = 0;
    virtual HRESULT Resync() = 0;
    /// Readies the document for a report of its model; recorded only.
    virtual HRESULT PrepareReport() = 0;
    /// A module's call on the document before its results are shown; recorded only.
    virtual HRESULT ModuleCall120() = 0;
    /// Writes the package to the document's path.
    virtual HRESULT Save(LONG options, LONG* errors, LONG* warnings, VARIANT_BOOL* saved) = 0;
    /// Writes the package under `path` (its extension must match the document's kind); the
    /// document takes the new path and title.
    virtual HRESULT SaveAs(BSTR path, LONG version, LONG options, LONG* errors, LONG* warnings,
                           VARIANT_BOOL* saved) = 0;
    /// Reads the document's file (`path`, or the document's own path when empty) back into this
    /// same document object: features, bodies, configurations, properties, settings, notes,
    /// components, sheets and tables as the file holds them, then regenerates (document events 1
    /// then 3, never the destroy event). The objects handed out for the old content detach, as on
    /// a close; the document's own pointer, its views and its managers stay valid. `readOnly`
    /// becomes the document's read-only state; `option` is recorded. `*result` is 0 when done,
    /// else the open error bit (file not found, other kind, damaged file), and the document is
    /// then unchanged.
    virtual HRESULT ReloadFromFile(VARIANT_BOOL readOnly, BSTR path, LONG option, LONG* result) = 0;

    // ---- the extension calls, answered here as well ----
    virtual HRESULT GetItemCount(LONG* count) = 0;
    virtual HRESULT GetItemPaths(VARIANT* paths) = 0;
    virtual HRESULT AddItem(BSTR path, LONG option, VARIANT_BOOL* added) = 0;
    virtual HRESULT RemoveItem(BSTR pathOrName, VARIANT_BOOL* removed) = 0;
    virtual HRESULT GetLengthUnitCode(LONG* code) = 0;
    /// The property record of the document's solid bodies at the document density (preference
    /// 7) into the caller's 12 values: centre of mass 3, volume, area, mass, then the moments
    /// Ixx, Iyy, Izz, Ixy, Iyz, Izx about the centre. `status` 0 when filled, 2 when the document
    /// has no solid body (values untouched); the caller presets it.
    virtual HRESULT GetPropertyRecord(LONG option, LONG* status, double* values) = 0;
    virtual HRESULT SelectByID(BSTR name, BSTR typeText, double x, double y, double z, VARIANT_BOOL append,
                               LONG mark, IDispatch* callout, LONG option, VARIANT_BOOL* selected) = 0;
    virtual HRESULT ClearAllHighlights(LONG option) = 0;
    /// Selects the `count` entities (their IDispatch pointers), appended to the selection or in
    /// place of it, with one selection event for the whole call; `data` (an ISelectData or null)
    /// is recorded. Answers how many are selected.
    virtual HRESULT MultiSelect(LONG count, IDispatch** entities, VARIANT_BOOL append, IDispatch* data,
                                LONG* selected) = 0;
    /// Carries the definition of hole-wizard hole `source` (a "HoleWzd" feature of any open
    /// document) over to `target`, a "HoleWzd" feature of this document: hole type, end condition,
    /// the texts, the options and the dimensions of the type; the target keeps its placement and is
    /// regenerated. `result` 1 when the target took it and rebuilt, 0 when refused or when it would
    /// not build (the target then stays as it was); `option` is recorded only.
    virtual HRESULT TransferHoleDefinition(IDispatch* source, IDispatch* target, LONG option,
                                           LONG* result) = 0;

    // ---- sketches and coordinate systems ----
    /// The sketch toggle: with no sketch open, opens a new one ("ProfileFeature") on the selected
    /// plane or planar face, else on "Front Plane"; with one open, closes it (a sketch closed
    /// without geometry is deleted with its feature).
    virtual HRESULT InsertSketch(VARIANT_BOOL updateEditRebuild) = 0;
    /// The open sketch, else the last sketch closed that still exists (an ISketch); null when
    /// there is neither.
    virtual HRESULT GetActiveSketch(LONG option, IDispatch** sketch) = 0;
    /// Drawing calls, model coordinates, into the open sketch (a new one is opened first when none
    /// is); E_INVALIDARG for geometry that makes no segment.
    virtual HRESULT CreateLine(double x1, double y1, double z1, double x2, double y2, double z2,
                               ISketchSegment** segment) = 0;
    /// Through `count` points, 3 values each.
    virtual HRESULT CreateSpline(LONG count, const double* points, ISketchSegment** segment) = 0;
    /// About the centre through the point, in the sketch plane.
    virtual HRESULT CreateCircle(double xc, double yc, double zc, double xp, double yp, double zp,
                                 ISketchSegment** segment) = 0;
    /// From start to end about the centre; direction +1 counter-clockwise about the sketch normal,
    /// -1 clockwise.
    virtual HRESULT CreateArc(double xc, double yc, double zc, double x1, double y1, double z1, double x2,
                              double y2, double z2, SHORT direction, ISketchSegment** segment) = 0;
    /// A full ellipse about the centre; the major and minor vectors run from the centre to the
    /// axis ends.
    virtual HRESULT CreateEllipse(double xc, double yc, double zc, double xMajor, double yMajor,
                                  double zMajor, double xMinor, double yMinor, double zMinor,
                                  ISketchSegment** segment) = 0;
    /// Closes the open sketch; one a drawing call opened is deleted with its geometry (curves taken
    /// from its segments stay valid). 1 when a sketch was open.
    virtual HRESULT CleanUpSketch(LONG option, VARIANT_BOOL* done) = 0;
    /// Renames the active sketch.
    virtual HRESULT SetSketchNaming(BSTR name, LONG option1, LONG option2) = 0;
    /// Recorded only, answering 1: the two document settings around sketch drawing (the first is
    /// set to 0 before a profile is drawn, both to 1 after edges are drawn).
    virtual HRESULT SetSketchSettingA(LONG value, VARIANT_BOOL* done) = 0;
    virtual HRESULT SetSketchSettingB(LONG value, VARIANT_BOOL* done) = 0;
    /// Recorded only: the follow-up call after CleanUpSketch.
    virtual HRESULT FinishSketchCleanUp() = 0;
    virtual HRESULT GetSketchManager(ISketchManager** manager) = 0;
    /// The 16 values of the named coordinate system ("CoordSys"); E_INVALIDARG for another name.
    virtual HRESULT GetCoordinateSystemTransformByName(BSTR name, VARIANT* transform) = 0;
    /// The same into a caller's array of 16 (untouched on failure).
    virtual HRESULT IGetCoordinateSystemTransformByName(BSTR name, double* transform) = 0;
    /// The placement record of the named sketch, reference point or coordinate system, in the
    /// layout of ISketch::GetPlacementRecord: origin 3, x axis 3, y axis 3, normal 3 and the kind
    /// (0 2D sketch, 1 3D sketch, 2 reference point on the model axes, 3 coordinate system), into a
    /// caller's array of 16 (13 written; untouched on failure). E_INVALIDARG for another name.
    virtual HRESULT IGetPlacementRecordByName(BSTR name, double* record) = 0;
    /// A coordinate system ("CoordSys") from the selection: its origin at the vertex or sketch
    /// point of mark 1, x along the edge or sketch line of mark 2, y along the one of mark 4 (made
    /// square to x), z = x × y; each flag reverses its axis (z taken after the other two). E_FAIL
    /// when the selection does not give such a frame.
    virtual HRESULT InsertCoordinateSystem(VARIANT_BOOL flipX, VARIANT_BOOL flipY, VARIANT_BOOL flipZ,
                                           VARIANT_BOOL* done) = 0;
    /// A reference axis ("RefAxis") along the first selected sketch line or straight edge; 0 (and
    /// no feature) when the selection holds none.
    virtual HRESULT InsertAxisFromSelection(VARIANT_BOOL* done) = 0;
    /// Deletes the selected features (a sketch with its segments) and regenerates; 1 when one was
    /// deleted.
    virtual HRESULT DeleteSelection(LONG option, VARIANT_BOOL* done) = 0;
    /// The transform from the document's own space to model space: the identity, as every
    /// document here is its own model space.
    virtual HRESULT GetTransform(IMathTransform** transform) = 0;

    // ---- mass, display, options and suppression of the selection ----
    /// As the extension's GetMassProperties, GraphicsUpdate and GetUserOption.
    virtual HRESULT GetMassProperties(LONG option, LONG* status, VARIANT* values) = 0;
    /// A new measurement object (IMeasure.h) and a new mass-property object (IMassProperty.h).
    virtual HRESULT CreateMeasure(IMeasure** measure) = 0;
    virtual HRESULT CreateMassProperty(IMassProperty** properties) = 0;
    virtual HRESULT get_EnableGraphicsUpdate(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT put_EnableGraphicsUpdate(VARIANT_BOOL enabled) = 0;
    virtual HRESULT GetUserOption(LONG id, IDocOption** option) = 0;
    /// Suppresses the selected features, each in the configuration its selection names (the
    /// active one of the feature's own document when none), then regenerates each changed
    /// document once; 1 when a feature changed.
    virtual HRESULT SuppressSelection(VARIANT_BOOL* done) = 0;
    /// Unsuppresses the selected features (their children stay as they are).
    virtual HRESULT UnsuppressSelection(VARIANT_BOOL* done) = 0;
    /// Unsuppresses the selected features and the features that depend on them.
    virtual HRESULT UnsuppressSelectionWithChildren(VARIANT_BOOL* done) = 0;
    /// The follow-up after configurations of a model changed; recorded only.
    virtual HRESULT FinishConfigurationChange() = 0;
    // ---- notes ----
    /// A new note with `text` in the part's or assembly's "DetailCabinet" feature ("Annotations",
    /// made with the first note). The seven placement values are recorded; the notes have no
    /// position here. E_FAIL for a drawing or an empty text.
    virtual HRESULT InsertNote(BSTR text, LONG first, LONG second, LONG third, LONG fourth, LONG fifth,
                               LONG sixth, LONG seventh, LONG show, INote** note) = 0;
    /// The first annotation owner (an IAnnotationOwner) of the document: the "DetailCabinet" of a
    /// part or assembly that has one; null (S_FALSE) otherwise.
    virtual HRESULT GetFirstAnnotationOwner(IDispatch** owner) = 0;
    /// The extension call of the same name, answered here as well.
    virtual HRESULT GetSelectionSnapshot(IDispatch** snapshot) = 0;
    /// Switches every view of the document to display `mode` 1–5 (`on` ignored), or turns mode 6
    /// (edges over the faces) on or off; IModelView::get_DisplayMode reads it back. Pictures stay
    /// shaded whatever the mode. Other modes: E_INVALIDARG, nothing changes.
    virtual HRESULT SetDisplayMode(LONG mode, VARIANT_BOOL on) = 0;

    // ---- the extension's tool-document calls, answered here as well ----
    /// The number of features of the tree (any depth) whose type name equals `typeName`, case
    /// ignored ("CoordSys", "ProfileFeature", "3DProfileFeature", "PLANARSURFACE", "RefPlane").
    virtual HRESULT GetItemCountOfType(BSTR typeName, LONG* count) = 0;
    /// Feature `index` of those, 0 the most recently created, with its type name and name; null
    /// (S_FALSE) past the end. Locked features are among them: callers ask IFeature::IsLocked.
    virtual HRESULT GetItemAt(BSTR typeName, LONG index, IFeature** feature, BSTR* type, BSTR* name) = 0;
    /// Feature `index` of the tree, every feature followed by its sub-features; null (S_FALSE)
    /// past the end.
    virtual HRESULT GetFeatureAt(LONG index, IFeature** feature) = 0;
    /// A planar surface ("PLANARSURFACE", one sheet body) from the closed profile of the active
    /// 2D sketch (the open one, else the last one closed); 0 and no feature without one.
    virtual HRESULT InsertPlanarSurfaceFromSketch(VARIANT_BOOL* done) = 0;
    /// The document's options object (appearance as a whole, selection, display-options flag).
    virtual HRESULT GetOptionsObject(IDocOptions** options) = 0;
    /// The document's view settings.
    virtual HRESULT GetViewSettings(IViewSettings** settings) = 0;
    /// The display options: the options object again.
    virtual HRESULT GetDisplayOptions(IDocOptions** options) = 0;
    /// The document's finalizer (its calls are recorded).
    virtual HRESULT GetFinalizer(IDocFinalizer** finalizer) = 0;
    /// The document's body and state object (IDocOptions.h).
    virtual HRESULT GetStateObject(IBodyState** state) = 0;
    virtual HRESULT GetEditLock(BSTR* holder, LONG* kind, VARIANT_BOOL* locked) = 0;
    // ---- display, named entries and reference planes of the tool documents ----
    /// A display operation (1 or -1 after changes, 8 after selecting a drawing dimension); recorded only.
    virtual HRESULT DisplayUpdate(LONG value) = 0;
    /// The document's named entries: the active index, the names (VT_EMPTY when the document has
    /// none), and each entry's on/off state by index (E_INVALIDARG out of range).
    virtual HRESULT GetActiveEntryIndex(LONG* index) = 0;
    virtual HRESULT SetActiveEntryIndex(LONG index) = 0;
    virtual HRESULT GetEntryNames(VARIANT* names) = 0;
    virtual HRESULT GetEntryState(LONG index, VARIANT_BOOL* on) = 0;
    virtual HRESULT SetEntryState(LONG index, VARIANT_BOOL on) = 0;
    /// A reference plane ("RefPlane") through three points (9 values); null when they lie on
    /// one line. `option` is recorded.
    virtual HRESULT InsertRefPlaneThroughPoints(const double* points, LONG option, IRefPlane** plane) = 0;

    // ---- callouts and labels ----
    /// The document's callout factory (ICallout.h).
    virtual HRESULT GetCalloutFactory(ICalloutFactory** factory) = 0;
    /// A new label: selection data whose text ("Entity" at first) the view shows at the entity it
    /// is selected with (IEntity::SelectWithData, SelectByID with it as the callout).
    virtual HRESULT CreateEntityLabel(ISelectData** label) = 0;

    // ---- annotations ----
    /// The document's first annotation: a part's or assembly's first in its "DetailCabinet" and
    /// then its tables (later ones through IAnnotation::GetNext), a drawing's first of its sheets'
    /// views in order;
    /// null (S_FALSE) when it has none.
    virtual HRESULT GetFirstAnnotation(IAnnotation** annotation) = 0;
    /// The document's note groups (VT_ARRAY | VT_DISPATCH of INoteGroup; VT_EMPTY when none).
    virtual HRESULT GetNoteGroupCount(LONG* count) = 0;
    virtual HRESULT GetNoteGroups(VARIANT* groups) = 0;
    // ---- lights: the sub-features of the document's "EnvFolder" feature; a part or assembly
    // without one gets the default folder (appended to its tree) with the first of these calls ----
    /// The number of lights (sub-features of the folder); 0 for a drawing.
    virtual HRESULT GetLightCount(LONG* count) = 0;
    /// The name of light `index` (from 0, in the folder's order); E_INVALIDARG out of range.
    virtual HRESULT GetLightName(LONG index, BSTR* name) = 0;
    /// A directional, spot or point light's ambient, diffuse and specular shares, colour
    /// (0x00BBGGRR), enabled and fixed-to-model flags and direction (towards the light, view
    /// coordinates); `ok` 1 when `name` is such a light, else 0 and nothing written.
    virtual HRESULT GetLightProperties(BSTR name, double* ambient, double* diffuse, double* specular,
                                       LONG* colour, SHORT* enabled, SHORT* fixed, double* directionX,
                                       double* directionY, double* directionZ, VARIANT_BOOL* ok) = 0;
    /// Writes the same values; the views redraw. `ok` 0 (nothing changed) for an unknown name.
    virtual HRESULT SetLightProperties(BSTR name, double ambient, double diffuse, double specular,
                                       LONG colour, SHORT enabled, SHORT fixed, double directionX,
                                       double directionY, double directionZ, VARIANT_BOOL* ok) = 0;
    /// The ambient light's intensity, a second value, an eight-byte value, colour and two flags;
    /// S_FALSE (nothing written) when the folder has no ambient light.
    virtual HRESULT GetAmbientLight(double* intensity, double* second, double* third, LONG* colour,
                                    SHORT* first, SHORT* last) = 0;
    virtual HRESULT SetAmbientLight(double intensity, double second, double third, LONG colour, SHORT first,
                                    SHORT last, VARIANT_BOOL* ok) = 0;
    /// 1 when the light `name` is switched off (0 for an unknown name).
    virtual HRESULT IsLightHidden(BSTR name, VARIANT_BOOL* hidden) = 0;
    /// Switch the lights selected with SelectByID(name, "LIGHTS", ...) off or on; `done` 1 when a
    /// selected light was switched, else 0.
    virtual HRESULT HideSelectedLight(VARIANT_BOOL* done) = 0;
    virtual HRESULT ShowSelectedLight(VARIANT_BOOL* done) = 0;
};

KV_DECLARE_INTERFACE_ID(IModelDoc, IID_IModelDoc);
KV_DECLARE_INTERFACE_ID(IModelDoc2, IID_IModelDoc2);

// The document extension: a thin view of its document answering the extension calls (the
// document's own interface answers them too).
#pragma once

#include "host/api/iids.h"

struct ISketchManager;
struct IFeatureManager;
struct IDocOption;
struct IMassProperty;
struct IMeasure;
struct IDocOptions;
struct IDocFinalizer;
struct IBodyState;
struct IFeature;
struct IViewSettings;
struct ICellSelection;

struct IDocExtension : IDispatch {
    using ChainBase = IDispatch;
    /// The number of files stored in the document's package.
    virtual HRESULT GetItemCount(LONG* count) = 0;
    /// Their stored paths (VT_ARRAY | VT_BSTR; VT_EMPTY when none).
    virtual HRESULT GetItemPaths(VARIANT* paths) = 0;
    /// Copies a file into the package, replacing a stored file of the same name (case ignored).
    virtual HRESULT AddItem(BSTR path, LONG option, VARIANT_BOOL* added) = 0;
    /// An empty text or an unknown name removes nothing and answers 0.
    virtual HRESULT RemoveItem(BSTR pathOrName, VARIANT_BOOL* removed) = 0;
    virtual HRESULT GetPathName(BSTR* path) = 0;
    /// The document's length unit code (document integer preference 47).
    virtual HRESULT GetLengthUnitCode(LONG* code) = 0;
    /// As the document's GetPropertyRecord: 12 values, status 0 filled or 2 no solid body.
    virtual HRESULT GetPropertyRecord(LONG option, LONG* status, double* values) = 0;
    /// Selects a named feature ("BODYFEATURE", …); 1 when found and selected.
    virtual HRESULT SelectByID(BSTR name, BSTR typeText, double x, double y, double z, VARIANT_BOOL append,
                               LONG mark, IDispatch* callout, LONG option, VARIANT_BOOL* selected) = 0;
    /// Removes display overrides.
    virtual HRESULT ClearAllHighlights(LONG option) = 0;
    /// As the document's MultiSelect.
    virtual HRESULT MultiSelect(LONG count, IDispatch** entities, VARIANT_BOOL append, IDispatch* data,
                                LONG* selected) = 0;
    /// The document's sketch-editing object.
    virtual HRESULT GetSketchManager(ISketchManager** manager) = 0;
    /// As the document's SaveAs; `exportData` (none in use) is not looked at.
    virtual HRESULT SaveAs(BSTR path, LONG version, LONG options, VARIANT exportData, LONG* errors,
                           LONG* warnings, VARIANT_BOOL* saved) = 0;
    /// The document's feature manager.
    virtual HRESULT GetFeatureManager(IFeatureManager** manager) = 0;
    /// The mass properties of the part's solid bodies together (option 0): status 0 and twelve
    /// values (VT_ARRAY | VT_R8) laid out as IBody2::IGetMassProperties, the volume at [3];
    /// status 2 and VT_EMPTY when the document has no solid body.
    virtual HRESULT GetMassProperties(LONG option, LONG* status, VARIANT* values) = 0;
    /// As the document's CreateMeasure and CreateMassProperty.
    virtual HRESULT CreateMeasure(IMeasure** measure) = 0;
    virtual HRESULT CreateMassProperty(IMassProperty** properties) = 0;
    /// Holds back (0) or resumes (non-zero) the redrawing of the document's views; recorded.
    virtual HRESULT get_EnableGraphicsUpdate(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT put_EnableGraphicsUpdate(VARIANT_BOOL enabled) = 0;
    /// The document setting `id` as an option object (a new one each call).
    virtual HRESULT GetUserOption(LONG id, IDocOption** option) = 0;
    /// Recorded; answers the document's selection manager, which reads the selection as it is.
    virtual HRESULT GetSelectionSnapshot(IDispatch** snapshot) = 0;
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
    /// A new cell-range object for selecting table cells (ITableAnnotation.h).
    virtual HRESULT GetCellSelection(ICellSelection** selection) = 0;
    /// Whether another session holds the document for editing: the holder's name, the kind of lock
    /// and 1 when locked; "", 0 and 0 unless a fixture locks the document.
    virtual HRESULT GetEditLock(BSTR* holder, LONG* kind, VARIANT_BOOL* locked) = 0;
};

KV_DECLARE_INTERFACE_ID(IDocExtension, IID_IDocExtension);

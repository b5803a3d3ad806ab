// The late-bound member tables of the host's interfaces: names resolve without case, in-parameters
// are listed, and the last out-parameter of a member becomes the dispatch result.
#include "host/api/IAssemblyDoc.h"
#include "host/api/ICallout.h"
#include "host/api/ICommandManager.h"
#include "host/api/IConfigurationManager.h"
#include "host/api/IDocExtension.h"
#include "host/api/IDocOption.h"
#include "host/api/IDocOptions.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/IEnumDocuments.h"
#include "host/api/IFeature.h"
#include "host/api/IFeatureData.h"
#include "host/api/IFeatureManager.h"
#include "host/api/IFrame.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelView.h"
#include "host/api/IPartDoc.h"
#include "host/api/IPropertyManagerPage.h"
#include "host/api/ISelectionManager.h"
#include "host/api/ITaskPaneView.h"
#include "host/api/ITextFormat.h"
#include "host/api/ITexture.h"
#include "host/api/IUsageSink.h"
#include "host/api/IUserUnit.h"
#include "host/model/Application.h"
#include "host/model/DocumentObject.h"
#include "host/model/HostObject.h"

namespace kv::host {

namespace {
using kv::com::DispatchTable;
} // namespace

// An explicit specialisation like this has to be declared before any code that uses MethodTable
// for the same interface, or the program is ill-formed. A new interface needs its own
// specialisation, with its rows written by hand.
template <> const DispatchTable& MethodTable<IEntity>() {
    // A row gives the C++ member, its result type and its in-parameters. Parameter types stand
    // side by side without commas and form one list. Select is declared as VT_BOOL with VTS_BOOL
    // VTS_I4: a late-bound caller passes two arguments and receives a boolean, which the C++
    // method writes through its last pointer. VT_EMPTY, as for SetAttributeText, means there is no
    // result. If a signature changes, its row has to change with it.
    static const DispatchTable table(BaseMethodTable<IEntity>(),
                                     {KV_METHOD(IEntity, GetType, VT_I4, VTS_NONE),
                                      KV_METHOD(IEntity, GetSelectionType, VT_I4, VTS_NONE),
                                      KV_METHOD(IEntity, Select, VT_BOOL, VTS_BOOL VTS_I4),
                                      KV_METHOD(IEntity, SelectWithData, VT_BOOL, VTS_BOOL VTS_DISPATCH),
                                      KV_METHOD(IEntity, DeSelect, VT_BOOL, VTS_NONE),
                                      KV_METHOD(IEntity, AttachTextItem, VT_I4, VTS_I4 VTS_I4 VTS_DISPATCH),
                                      KV_METHOD(IEntity, GetComponent, VT_DISPATCH, VTS_NONE),
                                      KV_METHOD(IEntity, GetFeature, VT_DISPATCH, VTS_NONE),
                                      KV_METHOD(IEntity, DefineAttribute, VT_I4, VTS_BSTR),
                                      KV_METHOD(IEntity, SetAttributeText, VT_EMPTY, VTS_I4 VTS_BSTR),
                                      KV_METHOD(IEntity, GetAttributeText, VT_BSTR, VTS_I4),
                                      KV_METHOD(IEntity, RemoveAttribute, VT_BOOL, VTS_I4),
                                      KV_METHOD(IEntity, GetOwner, VT_DISPATCH, VTS_NONE),
                                      KV_METHOD(IEntity, GetOwnerText, VT_BSTR, VTS_NONE)});
    // The table is built on the first call and shared by later ones, so callers get a reference
    // that stays valid until static objects are destroyed. The base table is fetched inside the
    // initialiser, which makes it ready first without relying on the initialisation order between
    // source files.
    return table;
}

// Stepping works in two ways here. GetNextFeature and GetNextSubFeature take no argument, so the
// position is the feature they are called on. GetNextDisplayDimension takes an object argument
// instead, and the caller has to pass one along at each step.
template <> const DispatchTable& MethodTable<IFeature>() {
    // Name can be read and assigned, while ExcludedA and ExcludedB can only be read. Lists such as
    // GetFaces or GetChildren come back as one VT_VARIANT that the caller unpacks, with the number
    // available from a separate count member. IsSuppressed answers a single boolean without
    // arguments, but IsSuppressedInConfigs needs two integers and a variant and answers a variant,
    // so the two are not interchangeable.
    static const DispatchTable table(
        BaseMethodTable<IFeature>(),
        {KV_PROPERTY(IFeature, Name, VT_BSTR),
         KV_METHOD(IFeature, GetTypeName, VT_BSTR, VTS_NONE),
         KV_METHOD(IFeature, GetDescription, VT_BSTR, VTS_NONE),
         KV_METHOD(IFeature, GetNextFeature, VT_DISPATCH, VTS_NONE),
         KV_METHOD(IFeature, GetFirstSubFeature, VT_DISPATCH, VTS_NONE),
         KV_METHOD(IFeature, GetNextSubFeature, VT_DISPATCH, VTS_NONE),
         KV_METHOD(IFeature, IsSuppressed, VT_BOOL, VTS_NONE),
         KV_METHOD(IFeature, IsSuppressedInConfigs, VT_VARIANT, VTS_I4 VTS_I4 VTS_VARIANT),
         KV_METHOD(IFeature, SetSuppression, VT_BOOL, VTS_I4 VTS_I4 VTS_VARIANT),
         KV_METHOD(IFeature, GetErrorCode, VT_I4, VTS_NONE),
         KV_METHOD(IFeature, GetCreateState, VT_I4, VTS_NONE),
         KV_METHOD(IFeature, GetEditState, VT_I4, VTS_NONE),
         KV_METHOD(IFeature, IsLocked, VT_BOOL, VTS_NONE),
         KV_METHOD(IFeature, IsFrozen, VT_BOOL, VTS_NONE),
         KV_METHOD(IFeature, IsDerived, VT_BOOL, VTS_NONE),
         KV_READONLY(IFeature, ExcludedA, VT_BOOL),
         KV_READONLY(IFeature, ExcludedB, VT_BOOL),
         KV_METHOD(IFeature, GetFeatureFlag, VT_BOOL, VTS_NONE),
         KV_METHOD(IFeature, IsRolledBack, VT_BOOL, VTS_NONE),
         KV_METHOD(IFeature, GetSpecificFeature, VT_DISPATCH, VTS_NONE),
         KV_METHOD(IFeature, GetState, VT_BOOL, VTS_I4),
         KV_METHOD(IFeature, GetDefinition, VT_DISPATCH, VTS_NONE),
         KV_METHOD(IFeature, ModifyDefinition, VT_BOOL, VTS_DISPATCH VTS_DISPATCH VTS_DISPATCH),
         KV_METHOD(IFeature, GetFaceCount, VT_I4, VTS_NONE),
         KV_METHOD(IFeature, GetFaces, VT_VARIANT, VTS_NONE),
         KV_METHOD(IFeature, GetAffectedFaceCount, VT_I4, VTS_NONE),
         KV_METHOD(IFeature, GetAffectedFaces, VT_VARIANT, VTS_NONE),
         KV_METHOD(IFeature, GetBodyCount, VT_I4, VTS_NONE),
         KV_METHOD(IFeature, GetBodies, VT_VARIANT, VTS_NONE),
         KV_METHOD(IFeature, GetChildCount, VT_I4, VTS_NONE),
         KV_METHOD(IFeature, GetChildren, VT_VARIANT, VTS_NONE),
         KV_METHOD(IFeature, GetParentCount, VT_I4, VTS_NONE),
         KV_METHOD(IFeature, GetParents, VT_VARIANT, VTS_NONE),
         KV_METHOD(IFeature, IsFlagged, VT_BOOL, VTS_NONE),
         KV_METHOD(IFeature, GetLibraryMemberCount, VT_I4, VTS_NONE),
         KV_METHOD(IFeature, GetLibraryMembers, VT_VARIANT, VTS_NONE),
         KV_METHOD(IFeature, GetMaterialPropertyValues, VT_VARIANT, VTS_VARIANT),
         KV_METHOD(IFeature, SetMaterialPropertyValues, VT_BOOL, VTS_VARIANT VTS_VARIANT),
         KV_METHOD(IFeature, RemoveMaterialProperty, VT_BOOL, VTS_VARIANT),
         KV_METHOD(IFeature, GetTexture, VT_DISPATCH, VTS_BSTR),
         KV_METHOD(IFeature, SetTexture, VT_BOOL, VTS_BSTR VTS_R8 VTS_R8 VTS_BOOL),
         KV_METHOD(IFeature, GetFirstDisplayDimension, VT_DISPATCH, VTS_NONE),
         KV_METHOD(IFeature, GetNextDisplayDimension, VT_DISPATCH, VTS_DISPATCH)});
    return table;
}

// Visible is the one member of this list that can be assigned. Title and path are offered for
// reading, and the SetTitle row stands in the IModelDoc2 table.
template <> const DispatchTable& MethodTable<IModelDoc>() {
    // The three rows IsOpenedReadOnly, IsOpenedViewOnly and Visible carry VT_BOOL, an automation
    // boolean whose true value is -1. Late-bound callers should test it for being non-zero and not
    // compare it with 1.
    static const DispatchTable table(
        BaseMethodTable<IModelDoc>(),
        {KV_METHOD(IModelDoc, GetType, VT_I4, VTS_NONE), KV_METHOD(IModelDoc, GetTitle, VT_BSTR, VTS_NONE),
         KV_METHOD(IModelDoc, GetPathName, VT_BSTR, VTS_NONE), KV_PROPERTY(IModelDoc, Visible, VT_BOOL),
         KV_METHOD(IModelDoc, IsOpenedReadOnly, VT_BOOL, VTS_NONE),
         KV_METHOD(IModelDoc, IsOpenedViewOnly, VT_BOOL, VTS_NONE),
         KV_METHOD(IModelDoc, GetActiveEditObject, VT_DISPATCH, VTS_NONE)});
    return table;
}

// Many of these rows appear again, with the same types, in the IDocExtension table. A change to a
// shared member such as SelectByID or GetMassProperties has to be made in both places, or the same
// call will behave differently depending on the object it is made on.
template <> const DispatchTable& MethodTable<IModelDoc2>() {
    using D = IModelDoc2;
    // Types with a P, such as VTS_PI4, are passed by reference and stay in the argument list. Save
    // returns its boolean as the result and fills two integers the caller supplies.
    // GetExternalReferences has no result at all: its answers can only come back through the
    // by-reference integer and the seven by-reference variants after the name. The drawing calls
    // take bare coordinates: six doubles for CreateLine and CreateCircle, nine for CreateEllipse,
    // and nine plus a 16-bit integer for CreateArc.
    static const DispatchTable table(
        BaseMethodTable<D>(),
        {KV_METHOD(D, GetKindCode, VT_I4, VTS_NONE),
         KV_METHOD(D, SetTitle, VT_EMPTY, VTS_BSTR),
         KV_METHOD(D, GetSaveFlag, VT_BOOL, VTS_NONE),
         KV_METHOD(D, SetBlockingState, VT_EMPTY, VTS_I4),
         KV_METHOD(D, ResetBlockingState, VT_EMPTY, VTS_NONE),
         KV_METHOD(D, GetBlockingState, VT_I4, VTS_NONE),
         KV_METHOD(D, GetNext, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetExtension, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetConfigurationManager, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetActiveConfiguration, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetConfigurationCount, VT_I4, VTS_NONE),
         KV_METHOD(D, GetConfigurationNames, VT_VARIANT, VTS_NONE),
         KV_METHOD(D, AddConfiguration, VT_DISPATCH, VTS_BSTR VTS_BSTR VTS_BSTR VTS_I4),
         KV_METHOD(D, ShowConfiguration, VT_BOOL, VTS_BSTR),
         KV_METHOD(D, GetConfigurationByName, VT_DISPATCH, VTS_BSTR),
         KV_METHOD(D, GetSummaryInfo, VT_BSTR, VTS_I4),
         KV_METHOD(D, SetSummaryInfo, VT_EMPTY, VTS_I4 VTS_BSTR),
         KV_METHOD(D, GetCustomPropertyCount, VT_I4, VTS_BSTR),
         KV_METHOD(D, GetCustomPropertyNames, VT_VARIANT, VTS_BSTR),
         KV_METHOD(D, GetCustomPropertyType, VT_I4, VTS_BSTR VTS_BSTR),
         KV_METHOD(D, GetCustomPropertyValue, VT_BSTR, VTS_BSTR VTS_BSTR),
         KV_METHOD(D, AddCustomProperty, VT_BOOL, VTS_BSTR VTS_BSTR VTS_I4 VTS_BSTR),
         KV_METHOD(D, GetReferenceCount, VT_I4, VTS_BOOL VTS_BOOL),
         KV_METHOD(D, GetExternalReferences, VT_EMPTY,
                   VTS_BSTR VTS_PI4 VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT VTS_PVARIANT
                       VTS_PVARIANT VTS_PVARIANT),
         KV_METHOD(D, GetUserPreferenceToggle, VT_BOOL, VTS_I4),
         KV_METHOD(D, SetUserPreferenceToggle, VT_BOOL, VTS_I4 VTS_BOOL),
         KV_METHOD(D, GetUserPreferenceIntegerValue, VT_I4, VTS_I4),
         KV_METHOD(D, SetUserPreferenceIntegerValue, VT_BOOL, VTS_I4 VTS_I4),
         KV_METHOD(D, GetUserPreferenceDoubleValue, VT_R8, VTS_I4),
         KV_METHOD(D, SetUserPreferenceDoubleValue, VT_BOOL, VTS_I4 VTS_R8),
         KV_METHOD(D, GetUserPreferenceStringValue, VT_BSTR, VTS_I4 VTS_I4),
         KV_METHOD(D, GetUserPreferenceTextFormat, VT_DISPATCH, VTS_I4 VTS_I4),
         KV_METHOD(D, SetUserPreferenceStringValue, VT_BOOL, VTS_I4 VTS_I4 VTS_BSTR),
         KV_METHOD(D, GetUserUnit, VT_DISPATCH, VTS_I4),
         KV_METHOD(D, GetUserUnitDispatch, VT_DISPATCH, VTS_I4),
         KV_METHOD(D, FirstFeature, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetFeatureCount, VT_I4, VTS_NONE),
         KV_METHOD(D, FeatureByPositionReverse, VT_DISPATCH, VTS_I4),
         KV_METHOD(D, GetSelectionManager, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, ClearSelection, VT_EMPTY, VTS_NONE),
         KV_METHOD(D, SelectByName, VT_BOOL, VTS_BSTR VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_BOOL),
         KV_METHOD(D, TransferHoleDefinition, VT_I4, VTS_DISPATCH VTS_DISPATCH VTS_I4),
         KV_METHOD(D, ZoomToSelection, VT_EMPTY, VTS_NONE),
         KV_METHOD(D, GetFirstModelView, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetActiveView, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, CreateNewWindow, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetModelViewCount, VT_I4, VTS_NONE),
         KV_METHOD(D, GetModelViewNames, VT_VARIANT, VTS_NONE),
         KV_METHOD(D, ShowNamedView, VT_EMPTY, VTS_BSTR VTS_I4),
         KV_METHOD(D, SaveNamedView, VT_EMPTY, VTS_BSTR),
         KV_METHOD(D, DeleteNamedView, VT_EMPTY, VTS_BSTR),
         KV_METHOD(D, RedrawDocument, VT_EMPTY, VTS_NONE),
         KV_METHOD(D, RefreshGraphics, VT_EMPTY, VTS_NONE),
         KV_METHOD(D, Rebuild, VT_BOOL, VTS_BOOL),
         KV_METHOD(D, ForceRebuild, VT_BOOL, VTS_BOOL),
         KV_METHOD(D, EditRebuild, VT_BOOL, VTS_NONE),
         KV_METHOD(D, GetFeatureManager, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetMaterialPropertyValues, VT_VARIANT, VTS_NONE),
         KV_METHOD(D, SetMaterialPropertyValues, VT_BOOL, VTS_VARIANT),
         KV_METHOD(D, NotifyDocument, VT_EMPTY, VTS_NONE),
         KV_METHOD(D, Resync, VT_EMPTY, VTS_NONE),
         KV_METHOD(D, Save, VT_BOOL, VTS_I4 VTS_PI4 VTS_PI4),
         KV_METHOD(D, SaveAs, VT_BOOL, VTS_BSTR VTS_I4 VTS_I4 VTS_PI4 VTS_PI4),
         KV_METHOD(D, ReloadFromFile, VT_I4, VTS_BOOL VTS_BSTR VTS_I4),
         KV_METHOD(D, GetItemCount, VT_I4, VTS_NONE),
         KV_METHOD(D, GetItemPaths, VT_VARIANT, VTS_NONE),
         KV_METHOD(D, AddItem, VT_BOOL, VTS_BSTR VTS_I4),
         KV_METHOD(D, RemoveItem, VT_BOOL, VTS_BSTR),
         KV_METHOD(D, GetLengthUnitCode, VT_I4, VTS_NONE),
         KV_METHOD(D, SelectByID, VT_BOOL,
                   VTS_BSTR VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_BOOL VTS_I4 VTS_DISPATCH VTS_I4),
         KV_METHOD(D, ClearAllHighlights, VT_EMPTY, VTS_I4),
         KV_METHOD(D, InsertSketch, VT_EMPTY, VTS_BOOL),
         KV_METHOD(D, GetActiveSketch, VT_DISPATCH, VTS_I4),
         KV_METHOD(D, CreateLine, VT_DISPATCH, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8),
         KV_METHOD(D, CreateCircle, VT_DISPATCH, VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8),
         KV_METHOD(D, CreateArc, VT_DISPATCH,
                   VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_I2),
         KV_METHOD(D, CreateEllipse, VT_DISPATCH,
                   VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8),
         KV_METHOD(D, CleanUpSketch, VT_BOOL, VTS_I4),
         KV_METHOD(D, SetSketchNaming, VT_EMPTY, VTS_BSTR VTS_I4 VTS_I4),
         KV_METHOD(D, GetSketchManager, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetCoordinateSystemTransformByName, VT_VARIANT, VTS_BSTR),
         KV_METHOD(D, InsertCoordinateSystem, VT_BOOL, VTS_BOOL VTS_BOOL VTS_BOOL),
         KV_METHOD(D, SetSketchSettingA, VT_BOOL, VTS_I4),
         KV_METHOD(D, SetSketchSettingB, VT_BOOL, VTS_I4),
         KV_METHOD(D, FinishSketchCleanUp, VT_EMPTY, VTS_NONE),
         KV_METHOD(D, GetMassProperties, VT_VARIANT, VTS_I4 VTS_PI4),
         KV_METHOD(D, CreateMeasure, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, CreateMassProperty, VT_DISPATCH, VTS_NONE),
         KV_PROPERTY(D, EnableGraphicsUpdate, VT_BOOL),
         KV_METHOD(D, GetUserOption, VT_DISPATCH, VTS_I4),
         KV_METHOD(D, SuppressSelection, VT_BOOL, VTS_NONE),
         KV_METHOD(D, UnsuppressSelection, VT_BOOL, VTS_NONE),
         KV_METHOD(D, UnsuppressSelectionWithChildren, VT_BOOL, VTS_NONE),
         KV_METHOD(D, FinishConfigurationChange, VT_EMPTY, VTS_NONE),
         KV_METHOD(D, InsertNote, VT_DISPATCH,
                   VTS_BSTR VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4 VTS_I4),
         KV_METHOD(D, GetFirstAnnotationOwner, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, DeleteSelection, VT_BOOL, VTS_I4),
         KV_METHOD(D, GetSelectionSnapshot, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, SetDisplayMode, VT_EMPTY, VTS_I4 VTS_BOOL),
         KV_METHOD(D, GetItemCountOfType, VT_I4, VTS_BSTR),
         KV_METHOD(D, GetFeatureAt, VT_DISPATCH, VTS_I4),
         KV_METHOD(D, InsertPlanarSurfaceFromSketch, VT_BOOL, VTS_NONE),
         KV_METHOD(D, GetOptionsObject, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetViewSettings, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetDisplayOptions, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetFinalizer, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, DisplayUpdate, VT_EMPTY, VTS_I4),
         KV_METHOD(D, GetActiveEntryIndex, VT_I4, VTS_NONE),
         KV_METHOD(D, SetActiveEntryIndex, VT_EMPTY, VTS_I4),
         KV_METHOD(D, GetEntryNames, VT_VARIANT, VTS_NONE),
         KV_METHOD(D, GetEntryState, VT_BOOL, VTS_I4),
         KV_METHOD(D, SetEntryState, VT_EMPTY, VTS_I4 VTS_BOOL),
         KV_METHOD(D, GetCalloutFactory, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, CreateEntityLabel, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetFirstAnnotation, VT_DISPATCH, VTS_NONE),
         KV_METHOD(D, GetNoteGroupCount, VT_I4, VTS_NONE),
         KV_METHOD(D, GetNoteGroups, VT_VARIANT, VTS_NONE),
         KV_METHOD(D, GetStateObject, VT_DISPATCH, VTS_NONE)});
    // Because names are matched without regard to case, a new row must differ from the existing
    // ones by more than capitals. In a list this long, look for the name first.
    return table;
}

// The four members return nothing, so a late-bound caller can set up and show a callout but reads
// nothing back through these rows.
template <> const DispatchTable& MethodTable<ICallout>() {
    using C = ICallout;
    // put_Label and put_Value are method rows, not properties, because they take an integer before
    // the text and a property row has room for just one value type. SetTargetPoint likewise takes
    // an integer first, then three doubles. Display expects a 16-bit integer where the other rows
    // use 32 bits.
    static const DispatchTable table(BaseMethodTable<C>(),
                                     {KV_METHOD(C, put_Label, VT_EMPTY, VTS_I4 VTS_BSTR),
                                      KV_METHOD(C, put_Value, VT_EMPTY, VTS_I4 VTS_BSTR),
                                      KV_METHOD(C, SetTargetPoint, VT_EMPTY, VTS_I4 VTS_R8 VTS_R8 VTS_R8),
                                      KV_METHOD(C, Display, VT_EMPTY, VTS_I2)});
    return table;
}

// Callouts are not created on the document itself: the document's GetCalloutFactory row hands out
// an object, and creation is a separate call on the factory interface.
template <> const DispatchTable& MethodTable<ICalloutFactory>() {
    using F = ICalloutFactory;
    // CreateCallout takes an integer and an object and answers an object. By the COM rules the
    // caller owns the reference it receives and has to release it.
    static const DispatchTable table(BaseMethodTable<F>(),
                                     {KV_METHOD(F, CreateCallout, VT_DISPATCH, VTS_I4 VTS_DISPATCH)});
    return table;
}

// Three interfaces here have a GetBodies member and their arguments differ: this one takes an
// integer and a boolean, while those of IFeature and IBodyState take nothing. In all three the
// answer is one variant.
template <> const DispatchTable& MethodTable<IPartDoc>() {
    // The GetBodies row is spelled out with ComMethod because its member pointer belongs to
    // DocumentObject<IPartDoc> and not to the interface. Calling through it needs an object of
    // that class, so a second class implementing IPartDoc could not be served by this row. The
    // name is a separate literal here, so renaming the C++ member does not rename what scripts
    // call.
    static const DispatchTable table(
        BaseMethodTable<IPartDoc>(),
        {KV_METHOD(IPartDoc, FeatureByName, VT_DISPATCH, VTS_BSTR),
         // Answered by the part document, the only implementation.
         ComMethod<IPartDoc, &DocumentObject<IPartDoc>::GetBodies, VT_VARIANT>(L"GetBodies", VTS_I4 VTS_BOOL),
         KV_METHOD(IPartDoc, GetRollbackState, VT_I4, VTS_NONE)});
    return table;
}

// Apart from GetPathName, SaveAs and GetCellSelection, the rows match rows of the IModelDoc2 table
// in name, result and arguments. Keep the two lists in step when one of the shared members
// changes.
template <> const DispatchTable& MethodTable<IDocExtension>() {
    using E = IDocExtension;
    // SaveAs is the trap among the shared names. Here it takes six arguments, with a variant
    // between the second integer and the two by-reference integers, whereas the IModelDoc2 row has
    // five and no variant. A script that moves from one object to the other has to add or drop
    // that fourth argument.
    static const DispatchTable table(
        BaseMethodTable<E>(),
        {KV_METHOD(E, GetItemCount, VT_I4, VTS_NONE),
         KV_METHOD(E, GetItemPaths, VT_VARIANT, VTS_NONE),
         KV_METHOD(E, AddItem, VT_BOOL, VTS_BSTR VTS_I4),
         KV_METHOD(E, RemoveItem, VT_BOOL, VTS_BSTR),
         KV_METHOD(E, GetPathName, VT_BSTR, VTS_NONE),
         KV_METHOD(E, GetLengthUnitCode, VT_I4, VTS_NONE),
         KV_METHOD(E, SelectByID, VT_BOOL,
                   VTS_BSTR VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_BOOL VTS_I4 VTS_DISPATCH VTS_I4),
         KV_METHOD(E, ClearAllHighlights, VT_EMPTY, VTS_I4),
         KV_METHOD(E, SaveAs, VT_BOOL, VTS_BSTR VTS_I4 VTS_I4 VTS_VARIANT VTS_PI4 VTS_PI4),
         KV_METHOD(E, GetFeatureManager, VT_DISPATCH, VTS_NONE),
         KV_METHOD(E, GetMassProperties, VT_VARIANT, VTS_I4 VTS_PI4),
         KV_METHOD(E, CreateMeasure, VT_DISPATCH, VTS_NONE),
         KV_METHOD(E, CreateMassProperty, VT_DISPATCH, VTS_NONE),
         KV_PROPERTY(E, EnableGraphicsUpdate, VT_BOOL),
         KV_METHOD(E, GetUserOption, VT_DISPATCH, VTS_I4),
         KV_METHOD(E, GetSelectionSnapshot, VT_DISPATCH, VTS_NONE),
         KV_METHOD(E, GetItemCountOfType, VT_I4, VTS_BSTR),
         KV_METHOD(E, GetFeatureAt, VT_DISPATCH, VTS_I4),
         KV_METHOD(E, InsertPlanarSurfaceFromSketch, VT_BOOL, VTS_NONE),
         KV_METHOD(E, GetOptionsObject, VT_DISPATCH, VTS_NONE),
         KV_METHOD(E, GetViewSettings, VT_DISPATCH, VTS_NONE),
         KV_METHOD(E, GetDisplayOptions, VT_DISPATCH, VTS_NONE),
         KV_METHOD(E, GetFinalizer, VT_DISPATCH, VTS_NONE),
         KV_METHOD(E, GetStateObject, VT_DISPATCH, VTS_NONE),
         KV_METHOD(E, GetCellSelection, VT_DISPATCH, VTS_NONE)});
    return table;
}

// IDocOptions and IDocOption are two separate interfaces with unrelated members, and the names
// differ by a single letter. Check which one is meant before adding a row.
template <> const DispatchTable& MethodTable<IDocOptions>() {
    using O = IDocOptions;
    // SelectByIDWithLabel has exactly the argument list of SelectByID: two texts, three doubles, a
    // boolean, an integer, an object and an integer. Flag is a plain integer property that can be
    // read and assigned, unlike the numbered flags of IViewSettings.
    static const DispatchTable table(
        BaseMethodTable<O>(),
        {KV_METHOD(O, GetAppearanceState, VT_BOOL, VTS_I4 VTS_I4 VTS_I4),
         KV_METHOD(O, SelectByIDWithLabel, VT_BOOL,
                   VTS_BSTR VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_BOOL VTS_I4 VTS_DISPATCH VTS_I4),
         KV_PROPERTY(O, Flag, VT_I4)});
    return table;
}

// The flags are reached by number, so they are a pair of methods and not a property. ViewMode
// needs no number and is an ordinary property that can be read and assigned.
template <> const DispatchTable& MethodTable<IViewSettings>() {
    using V = IViewSettings;
    // GetFlag takes the number and answers a boolean. SetFlag takes the number first and the new
    // value second, and returns nothing, so a caller who wants to know the outcome has to ask
    // GetFlag again.
    static const DispatchTable table(BaseMethodTable<V>(), {KV_METHOD(V, GetFlag, VT_BOOL, VTS_I4),
                                                            KV_METHOD(V, SetFlag, VT_EMPTY, VTS_I4 VTS_BOOL),
                                                            KV_PROPERTY(V, ViewMode, VT_I4)});
    return table;
}

// The name can be set but not read back through these rows, and neither member returns a value.
template <> const DispatchTable& MethodTable<IDocFinalizer>() {
    using F = IDocFinalizer;
    // With VT_EMPTY in both rows, the success or failure of the call itself is the one thing a
    // late-bound caller learns from Finish or SetName.
    static const DispatchTable table(BaseMethodTable<F>(), {KV_METHOD(F, Finish, VT_EMPTY, VTS_NONE),
                                                            KV_METHOD(F, SetName, VT_EMPTY, VTS_BSTR)});
    return table;
}

// CurrentStateName is read-only. Names are given with NameState, which takes an integer and a
// text, so assigning to the property is not possible.
template <> const DispatchTable& MethodTable<IBodyState>() {
    using B = IBodyState;
    // ApplyBodyOperation takes a variant, an integer and two more variants, and answers a single
    // object. GetBodies answers a variant instead, so the result of one cannot be handled like the
    // result of the other.
    static const DispatchTable table(
        BaseMethodTable<B>(),
        {KV_METHOD(B, GetBodies, VT_VARIANT, VTS_NONE),
         KV_METHOD(B, ApplyBodyOperation, VT_DISPATCH, VTS_VARIANT VTS_I4 VTS_VARIANT VTS_VARIANT),
         KV_METHOD(B, NameState, VT_EMPTY, VTS_I4 VTS_BSTR),
         KV_METHOD(B, RefreshStateNames, VT_EMPTY, VTS_NONE), KV_READONLY(B, CurrentStateName, VT_BSTR)});
    return table;
}

// The table lists the three members without tying them to an order. Whatever order Prepare, On and
// Commit need is up to the object and its caller, and is not enforced by late binding.
template <> const DispatchTable& MethodTable<IDocOption>() {
    using O = IDocOption;
    // On is a boolean property with both a getter and a setter. Prepare and Commit take no
    // arguments and return nothing.
    static const DispatchTable table(BaseMethodTable<O>(),
                                     {KV_METHOD(O, Prepare, VT_EMPTY, VTS_NONE), KV_PROPERTY(O, On, VT_BOOL),
                                      KV_METHOD(O, Commit, VT_EMPTY, VTS_NONE)});
    return table;
}

// A text format is a read-only view for late-bound callers: each row is a property without a
// setter. Changing a format needs another route, and assigning to one of these names cannot work.
template <> const DispatchTable& MethodTable<ITextFormat>() {
    using T = ITextFormat;
    // Go by the types and not by the names. CharHeightInPoints is a boolean, not a measure, and so
    // is SizeMode. The numbers are CharHeight, WidthFactor, Spacing, Slant, LineSpacing and
    // LineLength as doubles, and PointSize as a 32-bit integer, so a fractional point size cannot
    // be expressed there.
    static const DispatchTable table(
        BaseMethodTable<T>(),
        {KV_READONLY(T, CharHeight, VT_R8), KV_READONLY(T, CharHeightInPoints, VT_BOOL),
         KV_READONLY(T, WidthFactor, VT_R8), KV_READONLY(T, Spacing, VT_R8), KV_READONLY(T, Slant, VT_R8),
         KV_READONLY(T, Italic, VT_BOOL), KV_READONLY(T, Bold, VT_BOOL), KV_READONLY(T, Underline, VT_BOOL),
         KV_READONLY(T, StrikeOut, VT_BOOL), KV_READONLY(T, Vertical, VT_BOOL),
         KV_READONLY(T, Backwards, VT_BOOL), KV_READONLY(T, TypeFaceName, VT_BSTR),
         KV_READONLY(T, SizeMode, VT_BOOL), KV_READONLY(T, LineSpacing, VT_R8),
         KV_READONLY(T, LineLength, VT_R8), KV_READONLY(T, PointSize, VT_I4)});
    return table;
}

// The texture is described here but cannot be altered here. The row that assigns one is SetTexture
// in the IFeature table, which takes a text, two doubles and a boolean.
template <> const DispatchTable& MethodTable<ITexture>() {
    using T = ITexture;
    // GetSource is a method with a boolean result, while the four other rows are properties. Scale
    // and Angle are doubles, and Option is a boolean.
    static const DispatchTable table(
        BaseMethodTable<T>(),
        {KV_READONLY(T, Name, VT_BSTR), KV_METHOD(T, GetSource, VT_BOOL, VTS_NONE),
         KV_READONLY(T, Scale, VT_R8), KV_READONLY(T, Angle, VT_R8), KV_READONLY(T, Option, VT_BOOL)});
    return table;
}

// GetFeatureCount exists here and on IModelDoc2 with the same result type, but this one requires a
// boolean argument and the document's takes none. GetFeatures takes the same boolean, so pass the
// same value to both when the count has to fit the list.
template <> const DispatchTable& MethodTable<IFeatureManager>() {
    using M = IFeatureManager;
    // InsertRefPlane takes three pairs of an integer and a double, six arguments in alternating
    // order. Swapping the two halves of a pair may go unnoticed, because automation can convert
    // between the number types. EnableFeatureTreeUpdate is a property, so a caller can read the
    // old value first and put it back when done.
    static const DispatchTable table(
        BaseMethodTable<M>(),
        {KV_METHOD(M, GetFeatureCount, VT_I4, VTS_BOOL), KV_METHOD(M, GetFeatures, VT_VARIANT, VTS_BOOL),
         KV_METHOD(M, EditRollback, VT_BOOL, VTS_I4 VTS_BSTR),
         KV_PROPERTY(M, EnableFeatureTreeUpdate, VT_BOOL),
         KV_METHOD(M, InsertFolderFromSelection, VT_DISPATCH, VTS_I4),
         KV_METHOD(M, InsertRefPlane, VT_DISPATCH, VTS_I4 VTS_R8 VTS_I4 VTS_R8 VTS_I4 VTS_R8)});
    return table;
}

// Name is the only property that can be assigned. AlternateName, Comment and Description have no
// setter in this table.
template <> const DispatchTable& MethodTable<IConfiguration>() {
    using C = IConfiguration;
    // Configurations form a tree: GetParent answers one object, GetChildren a variant with however
    // many there are. GetComponentConfiguration takes a text and answers a text, so it yields a
    // name and not a configuration object.
    static const DispatchTable table(BaseMethodTable<C>(),
                                     {KV_PROPERTY(C, Name, VT_BSTR), KV_READONLY(C, AlternateName, VT_BSTR),
                                      KV_READONLY(C, Comment, VT_BSTR), KV_READONLY(C, Description, VT_BSTR),
                                      KV_METHOD(C, GetChildren, VT_VARIANT, VTS_NONE),
                                      KV_METHOD(C, GetParent, VT_DISPATCH, VTS_NONE),
                                      KV_METHOD(C, GetRootComponent, VT_DISPATCH, VTS_NONE),
                                      KV_METHOD(C, GetComponentConfiguration, VT_BSTR, VTS_BSTR)});
    return table;
}

// AddConfiguration takes six arguments here, two more texts than the four of the IModelDoc2 row.
// GetConfigurationByName is the same in both.
template <> const DispatchTable& MethodTable<IConfigurationManager>() {
    using M = IConfigurationManager;
    // ActiveConfiguration is written with ComProperty, which names the getter directly. The
    // nullptr takes the place of the setter, so the property can be read but not assigned. On
    // IModelDoc2 the similar member is a method, GetActiveConfiguration, and switching is done
    // there by name with ShowConfiguration.
    static const DispatchTable table(
        BaseMethodTable<M>(),
        {KV_METHOD(M, AddConfiguration, VT_DISPATCH, VTS_BSTR VTS_BSTR VTS_BSTR VTS_I4 VTS_BSTR VTS_BSTR),
         KV_METHOD(M, GetConfigurationByName, VT_DISPATCH, VTS_BSTR),
         ComProperty<M, &M::get_ActiveConfiguration, nullptr, VT_DISPATCH>(L"ActiveConfiguration")});
    return table;
}

// The argument counts are easy to mix up: GetSelectedObject and GetSelectedObjectType take two
// integers, GetSelectedObjectMark and GetSelectedObjectCount take one.
template <> const DispatchTable& MethodTable<ISelectionManager>() {
    using S = ISelectionManager;
    // DeSelect shares its name with a member of IEntity but not its shape. Here it takes a variant
    // and answers an integer, there it takes nothing and answers a boolean. SetSelectedObjectMark
    // reports through a boolean, so its result is worth checking.
    static const DispatchTable table(BaseMethodTable<S>(),
                                     {KV_METHOD(S, GetSelectedObjectCount, VT_I4, VTS_I4),
                                      KV_METHOD(S, GetSelectedObject, VT_DISPATCH, VTS_I4 VTS_I4),
                                      KV_METHOD(S, GetSelectedObjectType, VT_I4, VTS_I4 VTS_I4),
                                      KV_METHOD(S, GetSelectedObjectMark, VT_I4, VTS_I4),
                                      KV_METHOD(S, SetSelectedObjectMark, VT_BOOL, VTS_I4 VTS_I4),
                                      KV_METHOD(S, DeSelect, VT_I4, VTS_VARIANT),
                                      KV_METHOD(S, CreateSelectData, VT_DISPATCH, VTS_NONE)});
    return table;
}

// Text and Mark are single values and therefore properties. The options are numbered, which is why
// they are read and written through methods.
template <> const DispatchTable& MethodTable<ISelectData>() {
    using S = ISelectData;
    // SetOption takes two integers and returns nothing, GetOption takes one integer and answers an
    // integer. Both sides are whole numbers, so a yes-or-no option is passed as an integer and not
    // as VT_BOOL.
    static const DispatchTable table(BaseMethodTable<S>(),
                                     {KV_PROPERTY(S, Text, VT_BSTR), KV_PROPERTY(S, Mark, VT_I4),
                                      KV_METHOD(S, SetOption, VT_EMPTY, VTS_I4 VTS_I4),
                                      KV_METHOD(S, GetOption, VT_I4, VTS_I4)});
    return table;
}

// Scale can be assigned here, although the property of the same name on ITexture is read-only.
// Each interface has its own table, so equal names do not affect one another.
template <> const DispatchTable& MethodTable<IModelView>() {
    using V = IModelView;
    // Orientation and Translation are variants because they hold more than one number, so a caller
    // replaces the whole value and cannot assign a single component. Scale is a plain double and
    // FrameState an integer. GetViewObject is the row that answers an object, and Redraw,
    // Invalidate and ZeroCall return nothing.
    static const DispatchTable table(
        BaseMethodTable<V>(),
        {KV_PROPERTY(V, Orientation, VT_VARIANT), KV_PROPERTY(V, Scale, VT_R8),
         KV_PROPERTY(V, Translation, VT_VARIANT), KV_PROPERTY(V, FrameState, VT_I4),
         KV_METHOD(V, GetViewState, VT_I4, VTS_NONE), KV_METHOD(V, GetIntegerMode, VT_I4, VTS_NONE),
         KV_METHOD(V, Redraw, VT_EMPTY, VTS_I4), KV_METHOD(V, Invalidate, VT_EMPTY, VTS_BOOL),
         KV_METHOD(V, ZeroCall, VT_EMPTY, VTS_I4), KV_METHOD(V, GetViewObject, VT_DISPATCH, VTS_NONE)});
    return table;
}

// This is the smallest table of the set, with one text property that can be read and assigned.
template <> const DispatchTable& MethodTable<IFrameElement>() {
    // The inner braces are needed even for a single row, because the constructor takes the rows as
    // a list after the base table.
    static const DispatchTable table(BaseMethodTable<IFrameElement>(),
                                     {KV_PROPERTY(IFrameElement, Text, VT_BSTR)});
    return table;
}

// AddMenu takes a text and an integer here, whereas the IKelvane row has an extra integer in
// front. AddMenuItem has the same five arguments in both tables.
template <> const DispatchTable& MethodTable<IFrame>() {
    // GetStatusElement answers an object, so status text is not set on the frame directly. AddMenu
    // and AddMenuItem report by boolean, and RedrawAll returns nothing.
    static const DispatchTable table(
        BaseMethodTable<IFrame>(),
        {KV_METHOD(IFrame, GetStatusElement, VT_DISPATCH, VTS_NONE),
         KV_METHOD(IFrame, AddMenu, VT_BOOL, VTS_BSTR VTS_I4),
         KV_METHOD(IFrame, AddMenuItem, VT_BOOL, VTS_I4 VTS_BSTR VTS_BSTR VTS_I4 VTS_BSTR),
         KV_METHOD(IFrame, RedrawAll, VT_EMPTY, VTS_NONE)});
    return table;
}

// Usage is reported in one direction: a text goes in and no value comes back.
template <> const DispatchTable& MethodTable<IUsageSink>() {
    // With VT_EMPTY as the result type, a caller can tell just whether the call itself went
    // through.
    static const DispatchTable table(BaseMethodTable<IUsageSink>(),
                                     {KV_METHOD(IUsageSink, RecordUsage, VT_EMPTY, VTS_BSTR)});
    return table;
}

// These rows move, rewind or copy the position of an enumeration. None of them hands out a
// document, so fetching items is not something a late-bound caller does through them.
template <> const DispatchTable& MethodTable<IEnumDocuments>() {
    using N = IEnumDocuments;
    // Skip takes an unsigned count, VTS_UI4, so there is no stepping backwards: going back means
    // Reset followed by Skip. Clone answers a new object, which the caller has to release.
    static const DispatchTable table(BaseMethodTable<N>(), {KV_METHOD(N, Skip, VT_EMPTY, VTS_UI4),
                                                            KV_METHOD(N, Reset, VT_EMPTY, VTS_NONE),
                                                            KV_METHOD(N, Clone, VT_DISPATCH, VTS_NONE)});
    return table;
}

// ConversionFactor and IsMetric are read-only, while UnitType, DecimalPlaces and the fraction
// settings can be assigned.
template <> const DispatchTable& MethodTable<IUserUnit>() {
    using U = IUserUnit;
    // The two conversions are not mirror images. ConvertToUserText takes the number and two
    // booleans and answers the text. ConvertToValue answers a boolean, and the number comes back
    // through the by-reference double, VTS_PR8. A caller has to pass a variable there and look at
    // the boolean before using the number.
    static const DispatchTable table(
        BaseMethodTable<U>(),
        {KV_PROPERTY(U, UnitType, VT_I4), KV_PROPERTY(U, DecimalPlaces, VT_I4),
         KV_READONLY(U, ConversionFactor, VT_R8), KV_READONLY(U, IsMetric, VT_BOOL),
         KV_PROPERTY(U, FractionBase, VT_I4), KV_PROPERTY(U, FractionDenominator, VT_I4),
         KV_PROPERTY(U, RoundToFraction, VT_BOOL), KV_METHOD(U, GetUnitName, VT_BSTR, VTS_BOOL),
         KV_METHOD(U, ConvertToUserText, VT_BSTR, VTS_R8 VTS_BOOL VTS_BOOL),
         KV_METHOD(U, ConvertToValue, VT_BOOL, VTS_BSTR VTS_PR8)});
    return table;
}

// Several names are shared with IModelDoc2 but differ in shape. GetUserPreferenceStringValue takes
// one integer here and two there, and SetUserPreferenceToggle returns nothing here but a boolean
// there. Code written for a document cannot simply be pointed at the application.
template <> const DispatchTable& MethodTable<IKelvane>() {
    using A = IKelvane;
    // OpenDocument and OpenDocumentByPath begin with the same four arguments, but the first also
    // needs two by-reference integers. LoadAddIn and UnloadAddIn answer an integer, not a boolean.
    // GetNotificationCall returns nothing despite its name. ShowBubbleTooltip takes twelve
    // arguments in which runs of integers and texts alternate, so count them against this row
    // before changing a call. CommandInProgress is the only property.
    static const DispatchTable table(
        BaseMethodTable<A>(),
        {KV_METHOD(A, GetActiveDocument, VT_DISPATCH, VTS_NONE),
         KV_METHOD(A, GetActiveDocumentObject, VT_DISPATCH, VTS_NONE),
         KV_METHOD(A, EnumDocuments, VT_DISPATCH, VTS_NONE),
         KV_METHOD(A, GetFirstDocument, VT_DISPATCH, VTS_NONE),
         KV_METHOD(A, OpenDocument, VT_DISPATCH, VTS_BSTR VTS_I4 VTS_I4 VTS_BSTR VTS_PI4 VTS_PI4),
         KV_METHOD(A, ActivateDocument, VT_DISPATCH, VTS_BSTR VTS_I4 VTS_PI4),
         KV_METHOD(A, GetOpenDocumentByName, VT_DISPATCH, VTS_BSTR VTS_I4 VTS_PI4),
         KV_METHOD(A, CloseDocument, VT_EMPTY, VTS_BSTR),
         KV_METHOD(A, NewDocument, VT_DISPATCH, VTS_BSTR VTS_I4 VTS_R8 VTS_R8),
         KV_METHOD(A, NewPart, VT_DISPATCH, VTS_NONE),
         KV_METHOD(A, GetDocumentTemplate, VT_BSTR, VTS_I4 VTS_BSTR VTS_I4 VTS_R8 VTS_R8),
         KV_METHOD(A, SetCurrentWorkingDirectory, VT_BOOL, VTS_BSTR),
         KV_METHOD(A, HandDocumentPath, VT_I4, VTS_BSTR VTS_I4),
         KV_METHOD(A, GetNotificationCall, VT_EMPTY, VTS_NONE),
         KV_METHOD(A, SetNewDocumentVisibility, VT_EMPTY, VTS_BOOL VTS_I4),
         KV_METHOD(A, ExitApp, VT_EMPTY, VTS_NONE),
         KV_METHOD(A, RevisionNumber, VT_BSTR, VTS_NONE),
         KV_METHOD(A, GetCurrentLanguage, VT_BSTR, VTS_NONE),
         KV_METHOD(A, GetProductName, VT_BSTR, VTS_NONE),
         KV_METHOD(A, GetUserPreferenceToggle, VT_BOOL, VTS_I4),
         KV_METHOD(A, SetUserPreferenceToggle, VT_EMPTY, VTS_I4 VTS_BOOL),
         KV_METHOD(A, GetUserPreferenceIntegerValue, VT_I4, VTS_I4),
         KV_METHOD(A, SetUserPreferenceIntegerValue, VT_BOOL, VTS_I4 VTS_I4),
         KV_METHOD(A, GetUserPreferenceDoubleValue, VT_R8, VTS_I4),
         KV_METHOD(A, SetUserPreferenceDoubleValue, VT_BOOL, VTS_I4 VTS_R8),
         KV_METHOD(A, GetUserPreferenceStringValue, VT_BSTR, VTS_I4),
         KV_METHOD(A, SetUserPreferenceStringValue, VT_BOOL, VTS_I4 VTS_BSTR),
         KV_METHOD(A, GetUserUnit, VT_DISPATCH, VTS_I4),
         KV_METHOD(A, GetFrame, VT_DISPATCH, VTS_NONE),
         KV_METHOD(A, GetMathUtility, VT_DISPATCH, VTS_NONE),
         KV_METHOD(A, GetModeler, VT_DISPATCH, VTS_NONE),
         KV_METHOD(A, RecordLine, VT_BOOL, VTS_BSTR),
         KV_METHOD(A, GetAddInObject, VT_DISPATCH, VTS_BSTR),
         KV_METHOD(A, LoadAddIn, VT_I4, VTS_BSTR),
         KV_METHOD(A, UnloadAddIn, VT_I4, VTS_BSTR),
         KV_METHOD(A, GetCommandManager, VT_DISPATCH, VTS_I4),
         KV_METHOD(A, CreateTaskPaneView, VT_DISPATCH, VTS_BSTR VTS_BSTR),
         KV_METHOD(A, PrepareTaskPane, VT_I4, VTS_I4 VTS_I4),
         KV_PROPERTY(A, CommandInProgress, VT_BOOL),
         KV_METHOD(A, AddMenu, VT_BOOL, VTS_I4 VTS_BSTR VTS_I4),
         KV_METHOD(A, AddMenuItem, VT_BOOL, VTS_I4 VTS_BSTR VTS_BSTR VTS_I4 VTS_BSTR),
         KV_METHOD(A, CreatePropertyManagerPage, VT_DISPATCH, VTS_BSTR VTS_I4 VTS_DISPATCH VTS_PI4),
         KV_METHOD(A, OpenDocumentByPath, VT_DISPATCH, VTS_BSTR VTS_I4 VTS_I4 VTS_BSTR),
         KV_METHOD(A, LoadFile, VT_BOOL, VTS_BSTR VTS_BSTR),
         KV_METHOD(A, LoadTypeLibraries, VT_I4, VTS_I4 VTS_VARIANT),
         KV_METHOD(A, RunCommand, VT_VARIANT, VTS_I4 VTS_VARIANT),
         KV_METHOD(A, ShowHelp, VT_EMPTY, VTS_BSTR VTS_I4),
         KV_METHOD(A, ModuleCall, VT_I4, VTS_I4 VTS_R8),
         KV_METHOD(A, SendMessageToUser, VT_I4, VTS_BSTR VTS_I4 VTS_I4),
         KV_METHOD(
             A, ShowBubbleTooltip, VT_EMPTY,
             VTS_I4 VTS_I4 VTS_I4 VTS_BSTR VTS_BSTR VTS_I4 VTS_BSTR VTS_BSTR VTS_I4 VTS_I4 VTS_BSTR VTS_BSTR),
         KV_METHOD(A, HideBubbleTooltip, VT_EMPTY, VTS_NONE),
         KV_METHOD(A, GetCurrentMacroPathFolder, VT_BSTR, VTS_NONE),
         KV_METHOD(A, GetExecutablePath, VT_BSTR, VTS_NONE)});
    return table;
}

} // namespace kv::host

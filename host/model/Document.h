// What a document's children (features, configurations, views, the selection manager, user
// units) may ask of their document. Children keep a plain back-pointer; a closed document
// detaches them and their calls answer E_FAIL from then on.
#pragma once

#include "host/api/IBody.h"
#include "host/api/IFace.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/model/DocumentData.h"
#include "host/model/Preferences.h"
#include "platform/com/ComPtr.h"
#include "platform/gl/Context.h"

#include <functional>
#include <string>
#include <vector>

namespace kv::host {

class Configuration;
class Feature;
class SketchEditor;
class TableModel;

/// One entry of a document's selection.
struct SelectionItem {
    kv::ComPtr<IDispatch> object;
    LONG type = selection_type::kNone;
    LONG mark = 0;
    /// Where a selected feature is suppressed or unsuppressed: empty for the active configuration
    /// of the feature's own document (a component's feature names its referenced configuration).
    std::wstring configuration;
};

class Document {
public:
    /// The document's automation object (the one pointer of its chain).
    virtual IModelDoc2* Interface() = 0;
    virtual DocumentKind Kind() const = 0;
    virtual std::wstring Title() const = 0;
    virtual Preferences& DocumentPreferences() = 0;

    virtual std::wstring ActiveConfigurationName() const = 0;
    virtual std::vector<std::wstring> ConfigurationNames() const = 0;
    /// Renames a configuration everywhere it is named; false for a name that is empty, taken or
    /// holds "@" or "/".
    virtual bool RenameConfiguration(const std::wstring& from, const std::wstring& to) = 0;
    /// Null for an unknown name.
    virtual Configuration* FindConfiguration(const std::wstring& name) const = 0;
    virtual std::vector<Configuration*> Configurations() const = 0;
    /// Adds a configuration (derived from `data.parent`, which must exist when given) and makes
    /// it active; null for a name that is empty, taken or holds "@" or "/", or for a drawing.
    virtual Configuration* AddConfiguration(ConfigurationData data) = 0;

    /// True when no feature of the document but `except` has `name`.
    virtual bool IsFeatureNameFree(const std::wstring& name, const Feature* except) const = 0;
    /// The feature after `feature` among its siblings (null at the end).
    virtual Feature* NextSibling(const Feature* feature) const = 0;

    /// Adds `object` to the selection (or makes it the whole selection); fires one selection
    /// event when the selection changed. False when nothing was selected.
    virtual bool SelectObject(IDispatch* object, LONG type, bool append, LONG mark) = 0;
    /// Removes `object` from the selection; fires one selection event when it was there.
    virtual bool DeselectObject(IDispatch* object) = 0;
    /// The selection in order; a caller that changes it calls SelectionChanged once.
    virtual std::vector<SelectionItem>& Selection() = 0;
    /// Fires the selection event (one per host call that changed the selection).
    virtual void SelectionChanged() = 0;

    /// What the document's views are lit by (its "EnvFolder" lights; the default lighting for a
    /// document without them).
    virtual std::vector<kv::gl::Light> ViewLights() const = 0;

    /// The part's bodies in body order, borrowed (none for the other kinds).
    virtual std::vector<IBody2*> Bodies() const = 0;
    /// Bodies shown in the document's views that are no part of it (IBody2::Display), each in a
    /// colour (0x00BBGGRR), held while shown; the list empties when the document closes.
    struct ShownBody {
        kv::ComPtr<IBody2> body;
        COLORREF colour = 0;
    };
    virtual std::vector<ShownBody>& ShownBodies() = 0;

    /// The model entity a reference names in the current state: a feature by name (kinds 4, 5,
    /// 6, 9, 16, 22, 26), a body by index (76), the face, edge or vertex of the current bodies
    /// nearest to the point (2, 1, 3), sketch segments and points through the sketch resolver
    /// (10, 11). Null when nothing fits (a rolled-back or suppressed feature's faces are gone).
    virtual kv::ComPtr<IDispatch> ResolveReference(const EntityRef& reference) = 0;
    /// The reference naming `object` (a feature, body, face, edge or vertex of this document, or
    /// what the sketch resolver names); kind 0 for an object that is none of these.
    virtual EntityRef ReferenceTo(IDispatch* object) = 0;
    /// Gives `feature` the definition part of `data` (values, configuration values, references,
    /// sketch, stored bodies, appearance) and regenerates. When the feature then fails to build,
    /// its old definition comes back, the model regenerates as it was and the answer is false.
    /// Fires part events 1 and 3 around the regeneration and 27 after a change.
    virtual bool ApplyFeatureData(Feature* feature, const FeatureData& data) = 0;
    /// Regenerates the part from its tree (a part whose tree builds nothing keeps its bodies):
    /// part events 1 before, 3 after. False when a feature failed to build.
    virtual bool Regenerate() = 0;

    /// Appends a top-level feature made from `data` and answers it (borrowed); null for a drawing,
    /// an empty name or one already taken. Nothing regenerates: the callers add sketches and
    /// reference geometry, which change no body.
    virtual Feature* AppendFeature(const FeatureData& data) = 0;
    /// Takes a top-level feature out of the tree (it answers E_FAIL from then on); false when it
    /// is none.
    virtual bool RemoveFeature(Feature* feature) = 0;
    /// The document's sketch and reference-geometry calls.
    virtual SketchEditor& Sketches() = 0;
    /// The document's tables and bills of materials.
    virtual TableModel& Tables() = 0;
    /// A drawing's sheet object by name, borrowed (null when none or not a drawing).
    virtual IDispatch* SheetObject(const std::wstring& name) const = 0;
    /// A drawing's current sheet ("" when it has none or for the other kinds).
    virtual std::wstring CurrentSheetName() const = 0;
    /// A feature's name changed: references to it, the rollback bar and the last build's
    /// outcomes follow it.
    virtual void FeatureRenamed(const std::wstring& from, const std::wstring& to) = 0;
    /// Any feature of the tree named `name` (null when none).
    virtual Feature* FeatureNamed(const std::wstring& name) const = 0;
    /// The top-level features, or every feature followed by its sub-features, in tree order.
    virtual std::vector<Feature*> Features(bool topLevelOnly) const = 0;
    /// Moves the rollback bar (1 to the end, 2 back to before the last move, 3 before the named
    /// feature, 4 after it) and regenerates; false for a bad code or an unknown name.
    virtual bool EditRollback(LONG code, const std::wstring& name) = 0;
    /// The number of top-level features after the rollback bar.
    virtual LONG RolledBackCount() const = 0;
    /// Moves the selected top-level features into a new "FtrFolder" where the first of them was;
    /// null when the selection holds none.
    virtual Feature* InsertFolderFromSelection() = 0;
    /// The feature (or the top-level feature holding it) is after the rollback bar.
    virtual bool IsRolledBack(const Feature* feature) const = 0;
    /// Why the feature did not build in the last regeneration; 0 when it built or was not built.
    virtual LONG BuildError(const Feature* feature) const = 0;
    /// The faces the feature made in the current bodies or, with `affected`, made or changed;
    /// none when it is suppressed or rolled back.
    virtual std::vector<kv::ComPtr<IFace2>> FeatureFaces(const Feature* feature, bool affected) = 0;
    /// The feature that made `face` in the last build, or null.
    virtual Feature* FaceOwner(IDispatch* face) = 0;
    /// The bodies the feature acted on in the last regeneration, borrowed.
    virtual std::vector<IBody2*> FeatureBodies(const Feature* feature) const = 0;

    /// An in-context edit (fixtures): the assembly edits the model of the component `component`
    /// selects (AssemblyModel::FindComponent), which its edit target and edit object then answer;
    /// "" ends the edit. False for another kind or a name that selects no component.
    virtual bool SetEditTarget(const std::wstring& component) = 0;

    /// Fires a document event without arguments.
    virtual void FireDocumentEvent(DISPID id) = 0;
    virtual void MarkModified() = 0;
    /// A feature changed what the builder reads of it (definition, name, suppression, references,
    /// sub-features): answers kept about the tree are stale.
    virtual void TreeEdited() = 0;

    // ---- for the application ----
    virtual std::wstring PathName() const = 0;
    virtual bool Visible() const = 0;
    /// Opens a window on the document: document events 14 (the view) and 4.
    virtual void CreateView() = 0;
    /// Closes the document: with `notify`, destroy event 2 and each view's event 3 first; then
    /// every child detaches and every sink is let go.
    virtual void Close(bool notify) = 0;
    /// The document's content as a file keeps it.
    virtual DocumentData Data() const = 0;

protected:
    ~Document() = default;
};

/// How sketch entities (references of kinds 9, 10, 11) are found and named: the sketch objects
/// install these, so the document needs no knowledge of them. `resolve` gets the sketch feature
/// a reference names and answers the entity (null when none); `name` fills a reference for a
/// sketch object of `document` and answers false for anything else.
struct SketchReferenceHooks {
    std::function<kv::ComPtr<IDispatch>(Document* document, Feature* sketch, const EntityRef& reference)>
        resolve;
    std::function<bool(Document* document, IDispatch* object, EntityRef* reference)> name;
};
/// Installs the hooks (empty functions remove them).
void SetSketchReferenceHooks(SketchReferenceHooks hooks);
const SketchReferenceHooks& GetSketchReferenceHooks();

} // namespace kv::host

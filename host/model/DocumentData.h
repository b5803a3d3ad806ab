// The content of a document as plain data: what a document file holds and what a document
// object is built from. Members a newer writer added and this one does not know are kept as JSON
// object text in `unknown`, so that they survive a load and save.
#pragma once

#include "host/api/DocumentCodes.h"
#include "host/geometry/GeometryShape.h"
#include "host/model/EntityAttributes.h"
#include "host/model/Preferences.h"
#include "platform/base/WinTypes.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace kv::host {

/// The three document kinds, numbered as the host's document types (doc_type).
enum class DocumentKind : LONG {
    Part = doc_type::kPart,
    Assembly = doc_type::kAssembly,
    Drawing = doc_type::kDrawing,
};

/// Custom property types.
namespace property_type {
inline constexpr LONG kUnknown = 0;
inline constexpr LONG kNumber = 3;
inline constexpr LONG kYesNo = 11;
inline constexpr LONG kText = 30;
inline constexpr LONG kDate = 64;
} // namespace property_type

struct CustomProperty {
    std::wstring name;
    LONG type = property_type::kText;
    std::wstring value;
};

struct ConfigurationData {
    std::wstring name;
    std::wstring alternateName;
    std::wstring comment;
    std::wstring description;
    std::wstring parent; ///< the configuration it derives from ("" for a top-level one)
    std::vector<CustomProperty> properties;
    std::string unknown;
};

/// A body of a part: its name and its shape.
struct BodyData {
    std::wstring name;
    GeometryShapePtr shape;
    /// The text attributes of the body and its entities, by definition name.
    std::vector<EntityAttributeText> attributes{};
    /// The configurations (by name) in which the body is hidden.
    std::vector<std::wstring> hiddenIn{};
};

/// What a part's regeneration recorded of the bodies it made, saved beside them so that a part
/// read again answers which feature made which face, and how each feature built, without building.
struct BuildRecordData {
    struct Outcome {
        LONG errorCode = 0;
        /// The bodies (indices in the part's body order) the feature acted on.
        std::vector<std::size_t> bodies;
    };
    /// Per body in the part's body order, per face in the body's face order: the feature that made
    /// the face, and every feature that made or changed it.
    struct Faces {
        std::vector<std::wstring> owners;
        std::vector<std::vector<std::wstring>> makers;
    };
    std::vector<Faces> bodies;
    /// By feature name; the failed features are those with an error code.
    std::map<std::wstring, Outcome> outcomes;
};

/// A value of a feature definition or of reference geometry. Integers and numbers are kept apart
/// so that a file keeps 1 and 1.0 as written.
using FeatureValue = std::variant<bool, LONG, double, std::wstring, std::vector<double>>;
/// The value (true) of a stored-body feature that adds its stored bodies to the part's bodies
/// before it rather than standing for all of them.
inline constexpr const wchar_t* kAddsStoredBodies = L"AddsStoredBodies";

/// Where a definition points at model geometry, in a form that survives regeneration: a feature
/// by name, a sketch segment or point by its sketch and index, a body by its index, or a B-rep
/// entity by a point on it (found again on the regenerated bodies as the entity of that kind
/// nearest to the point).
struct EntityRef {
    /// Selection type: 1 edge, 2 face, 3 vertex, 4 plane, 5 axis, 6 point, 9 sketch, 10 sketch
    /// segment, 11 sketch point, 16 coordinate system, 22 feature, 26 reference curve, 76 body.
    LONG kind = 0;
    /// The feature named (kinds 4, 5, 6, 9, 16, 22, 26) or the sketch holding a segment or point.
    std::wstring feature;
    /// Segment or point index in its sketch (10, 11); body index in the part's body order (76).
    LONG index = -1;
    /// A point on the face, edge or vertex (1, 2, 3), model coordinates in metres.
    std::array<double, 3> point{};
};

/// A sketch segment with explicit geometry in model coordinates (metres). `values` by kind:
/// 0 line: start, end (6); 1 arc: centre, start, end, normal, direction +1 counter-clockwise about
/// the normal or -1 (13), a full circle when start and end meet; 2 ellipse: centre, major-axis
/// end, minor-axis end, start, end (15), full when start and end meet; 3 spline: the points it
/// passes through (3 per point); 4 text: position (3) and `text`; 5 parabola: start, end, focus,
/// apex (12).
struct SketchSegmentData {
    LONG kind = 0;
    std::vector<double> values;
    std::wstring text;
    bool construction = false;
};

/// A sketch's geometry: no solver, what was drawn is what it holds.
struct SketchData {
    bool is3D = false;
    /// The sketch plane of a 2D sketch: origin, normal, x axis (the reference plane record).
    std::array<double, 9> plane{0, 0, 0, 0, 0, 1, 1, 0, 0};
    std::vector<SketchSegmentData> segments;
    std::vector<std::array<double, 3>> points; ///< free sketch points
};

/// One annotation: a note (or any other kind) of a part's or assembly's "DetailCabinet" feature,
/// a display dimension of a feature, an annotation on a drawing view, or a note of a note group's
/// instance. `type` is the host type code (IAnnotation::GetType).
struct NoteData {
    std::wstring name;      ///< "Note1"; unique among the annotations of its list
    std::wstring text;      ///< the plain text of a note or datum feature symbol
    LONG type = 6;          ///< 2 datum feature, 3 datum target, 4 display dimension, 5 tolerance frame,
                            ///< 6 note, 7 surface finish, 8 weld symbol
    std::wstring formatted; ///< a note's formatted text ("<FONT …>" tags, "$" fields); "" = the plain text
    /// Numbered texts, in order: a dimension's 4, a surface finish's 10, a weld symbol's 9, a datum
    /// target's (any number), a tolerance frame's five per frame followed by its two additional
    /// texts.
    std::vector<std::wstring> texts;
    bool hidden = false;
    bool balloon = false;     ///< a note shown as a balloon
    bool holeCallout = false; ///< a dimension shown as a hole callout
    std::wstring dimension;   ///< a display dimension's model dimension, "D1@Sketch1"
    /// A weld symbol's extra values: the arrow side's, the other side's, then the two of text 9.
    std::array<LONG, 4> values{};
};
using AnnotationData = NoteData;

/// A note group placed several times: each instance holds its own copies of the group's notes.
struct NoteGroupData {
    std::wstring name;
    std::vector<std::vector<NoteData>> instances;
    /// The features the group lists (by name, in order); a name no feature has lists nothing.
    std::vector<std::wstring> listed;
};

/// A feature's texture as SetTexture gave it: image name, scale, angle in degrees, option flag.
struct TextureData {
    std::wstring name;
    double scale = 1.0;
    double angle = 0.0;
    bool option = false;
};

struct FeatureData {
    std::wstring typeName;
    std::wstring name;
    std::wstring description;
    std::vector<std::wstring> suppressedIn; ///< configurations where the feature is suppressed
    bool locked = false;
    bool frozen = false;
    std::vector<FeatureData> children;
    /// Definition values by name; per-direction or per-side ones as "Depth[0]" (first) and
    /// "Depth[1]" (second). Reference geometry keeps its record here too ("Record").
    std::map<std::wstring, FeatureValue> values;
    /// Values that differ in one configuration: configuration name, then value name.
    std::map<std::wstring, std::map<std::wstring, FeatureValue>> configurationValues;
    /// Entity lists of the definition by name ("Edges", "Axis", "EndReference[0]").
    std::map<std::wstring, std::vector<EntityRef>> references;
    /// Sketch features ("ProfileFeature", "3DProfileFeature").
    std::optional<SketchData> sketch;
    /// For kinds the builder does not make: the part's bodies as they are after this feature, or,
    /// when its value kAddsStoredBodies is true, the bodies it adds to those before it.
    std::vector<BodyData> storedBodies;
    /// The feature's own appearance (nine values), when it has one.
    std::optional<std::array<double, 9>> appearance;
    /// The feature's texture, when it has one.
    std::optional<TextureData> texture;
    /// The annotations of a "DetailCabinet" feature, in creation order.
    std::vector<NoteData> notes;
    /// The feature's display dimensions (type 4), in order.
    std::vector<NoteData> dimensions;
    std::string unknown;
    /// What the feature's state query answers: 0 when it may be read and rewritten now; a fixture
    /// marks a feature unusable with another value.
    LONG editState = 0;
};

struct ExternalReference {
    std::wstring name;
    std::wstring modelPath;
    std::wstring componentName;
    std::wstring featureName;
    std::wstring dataText;
    LONG state = 0; ///< 0 ok, 1 broken, 3 out of context, 4 locked, 5 not found
    std::wstring configuration;
};

struct NamedView {
    std::wstring name;
    std::array<double, 16> orientation{};
};

struct StoredItem {
    std::wstring name; ///< a plain file name: the stored path
    std::string bytes;
};

struct PreferenceData {
    std::map<LONG, bool> toggles;
    std::map<LONG, LONG> integers;
    std::map<LONG, double> doubles;
    std::map<LONG, std::wstring> texts;
    std::map<LONG, TextFormatData> textFormats;
};

/// Component suppression states.
namespace component_state {
inline constexpr LONG kSuppressed = 0;
inline constexpr LONG kLightweight = 1;
inline constexpr LONG kResolved = 2;
inline constexpr LONG kLightweightOutOfDate = 3;
inline constexpr LONG kResolvedReadOnly = 4;
} // namespace component_state

/// What a component is in one configuration of its assembly.
struct ComponentState {
    LONG suppression = component_state::kResolved;
    bool visible = true;
    /// The model configuration used in this assembly configuration ("" = the component's own).
    std::wstring configuration;
};

/// A top-level component instance of an assembly.
struct ComponentData {
    std::wstring name;          ///< "Part1-1"
    std::wstring modelPath;     ///< full path of the referenced part or assembly file
    std::wstring configuration; ///< referenced model configuration ("" = the model's active one)
    /// States by assembly configuration; a configuration without an entry has the default state.
    std::map<std::wstring, ComponentState> states;
    /// Component to assembly, as a math transform record: rotation rows (9), translation (3),
    /// scale (1), three unused.
    std::array<double, 16> transform{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    bool hidden = false;
    bool excluded = false; ///< excluded from the bill of materials
    std::string unknown;
};

/// A model view on a drawing sheet.
struct DrawingViewData {
    std::wstring name;
    std::wstring modelPath; ///< full path of the shown model ("" for a sheet's own view)
    std::wstring configuration;
    std::wstring orientation; ///< "*Front", "*Top", … ("" for a sheet's own view)
    double scale = 1.0;
    std::array<double, 4> outline{}; ///< x1, y1, x2, y2 on the sheet in metres
    bool showFlat = false;
    std::vector<NoteData> annotations; ///< in the view's order
    /// A flat-pattern view: it shows the sheet-metal part unfolded, whatever its configuration.
    bool flatPattern = false;
    std::string unknown;
};

/// A drawing sheet: its format and its views, the sheet's own view first.
struct SheetData {
    std::wstring name;
    LONG paperSize = 12; ///< 12 user size
    LONG templateCode = 12;
    double scaleNumerator = 1.0;
    double scaleDenominator = 1.0;
    bool firstAngle = false;
    std::wstring formatPath;
    double width = 0.297; ///< metres, kept as written so that × 1000 compares exactly
    double height = 0.21;
    std::array<double, 4> titleBlock{}; ///< left, top, right, bottom in millimetres, kept as written
    /// Whether the sheet has its own view (the first view of the chain); a fixture may leave it out.
    bool hasSheetView = true;
    std::vector<DrawingViewData> views; ///< model views in order
    std::vector<NoteData> annotations;  ///< the annotations of the sheet's own view
    std::string unknown;
};

/// A merged area of a table: its origin (top-left) cell and its last row and column, inclusive.
struct TableMergeData {
    LONG row = 0;
    LONG column = 0;
    LONG lastRow = 0;
    LONG lastColumn = 0;
};

/// A table placed in a document: its cells row by row as it shows them (title row and header row
/// included), every row holding one text per column.
struct TableData {
    std::wstring name;  ///< "Bill of Materials1"; unique among the document's tables
    LONG tableType = 0; ///< 2 bill of materials, 0 general
    /// 1 header at the top, 2 at the bottom (the data rows above it, the first one just above).
    LONG headerPosition = 1;
    bool titleRowVisible = false;  ///< a title row at the outer edge, beyond the header
    std::vector<LONG> columnTypes; ///< one per column; 201 the item number column
    std::vector<std::vector<std::wstring>> cells;
    std::vector<TableMergeData> merged;
    std::wstring sheet;      ///< a drawing's table: the sheet it lies on ("" in parts and assemblies)
    std::wstring bomFeature; ///< a bill of materials: the name of its "BomFeat" feature
    /// A split table: the piece's number (1, 2, …; 0 for a whole table). The pieces of one bill
    /// share its feature and hold its data rows in turn, each with its own header.
    LONG splitPiece = 0;
    std::array<double, 2> position{}; ///< a drawing's table: its top-left corner on the sheet (m)
    std::string unknown;
};

struct DocumentData {
    DocumentKind kind = DocumentKind::Part;
    std::wstring activeConfiguration;
    std::vector<ConfigurationData> configurations;
    std::vector<CustomProperty> properties; ///< the file's own (configuration "")
    std::array<std::wstring, 8>
        summary; ///< title, subject, author, keywords, comment, saved by, created, saved
    std::vector<ExternalReference> references;
    std::vector<NamedView> namedViews;
    std::vector<StoredItem> items;
    PreferenceData preferences;
    std::vector<FeatureData> features;
    /// The first top-level feature rolled back ("" when the rollback bar is at the end).
    std::wstring rollbackBefore;
    /// The document's own appearance (nine values) when it was set; the defaults otherwise.
    std::optional<std::array<double, 9>> appearance;
    std::vector<BodyData> bodies; ///< in the part's body order
    /// The configuration the bodies were built in: the file's active one, as the file was read
    /// ("" for a document made in code, whose bodies are not taken for what its tree builds).
    std::wstring bodiesConfiguration;
    /// What built the bodies, when the part had built them as it was saved.
    std::optional<BuildRecordData> buildRecord;
    std::vector<ComponentData> components; ///< an assembly's top-level instances in order
    std::vector<SheetData> sheets;         ///< a drawing's sheets in order
    std::wstring currentSheet;             ///< "" = the first sheet
    std::vector<TableData> tables;         ///< tables in document order (a drawing's by sheet)
    std::vector<NoteGroupData> noteGroups;
    std::string unknown;
};

/// "part", "assembly", "drawing".
const wchar_t* KindName(DocumentKind kind);
/// ".kvlprt", ".kvlasm", ".kvldrw".
const wchar_t* KindExtension(DocumentKind kind);
/// True when the file name's extension is ".step" or ".stp" (case ignored): a STEP file opens as
/// a part holding the imported body.
bool IsStepPath(const std::wstring& path);
/// The kind a file name's extension names (".prt"/".kvlprt", ".asm"/".kvlasm", ".drw"/".kvldrw",
/// case ignored); false when it names none.
bool KindFromPath(const std::wstring& path, DocumentKind* kind);

} // namespace kv::host

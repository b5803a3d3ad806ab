// Every interface id of the host's automation interface, fixed once. The published ids keep the
// values callers compiled against; the ids marked "own" were assigned here and never change.
#pragma once

#include "platform/com/Unknown.h"

namespace kv::host::iid {

/// An id of the published family {xxxxxxxx-27C5-11CE-BFD4-00400513BB57}.
constexpr IID Published(DWORD first) {
    // Only the leading 32 bits vary, so two ids of this family differ exactly when `first`
    // differs. The braces fill the IID in field order, and the last eight bytes print as the
    // groups BFD4 and 00400513BB57: Published(0x83A33D22) is
    // {83A33D22-27C5-11CE-BFD4-00400513BB57}.
    return {first, 0x27C5, 0x11CE, {0xBF, 0xD4, 0x00, 0x40, 0x05, 0x13, 0xBB, 0x57}};
}

/// An "own" id {6B76xxxx-4B56-4F57-8E1D-3C5A70686F73}: number `n` of the host's own block.
constexpr IID Own(WORD n) {
    // `n` has 16 bits, so the sum runs from 0x6B760000 to 0x6B76FFFF and never carries into the
    // upper half: Own(0x0024) starts with 6B760024. The u suffix keeps the sum unsigned; as an int
    // it would need a narrowing conversion to DWORD, which braces reject.
    return {0x6B760000u + n, 0x4B56, 0x4F57, {0x8E, 0x1D, 0x3C, 0x5A, 0x70, 0x68, 0x6F, 0x73}};
}

} // namespace kv::host::iid

// ---- application, documents, frame ----
inline constexpr IID IID_IKelvane = kv::host::iid::Published(0x83A33D22);
inline constexpr IID IID_IModelDoc = kv::host::iid::Published(0x83A33D46);
// This id shares no group with the one above, so it is written out in full. An object that answers
// to both interfaces has to compare against both constants: a request for one never matches the
// other.
inline constexpr IID IID_IModelDoc2 = {
    0xB90793FB, 0xEF3D, 0x4B80, {0xA5, 0xC4, 0x99, 0x95, 0x9C, 0xDB, 0x6C, 0xEB}};
// The list follows subject, not value: part, assembly and drawing end in 32, 35 and 33. Code must
// not work out one id from its neighbour.
inline constexpr IID IID_IPartDoc = kv::host::iid::Published(0x83A33D32);
inline constexpr IID IID_IAssemblyDoc = kv::host::iid::Published(0x83A33D35);
inline constexpr IID IID_IDrawingDoc = kv::host::iid::Published(0x83A33D33);
inline constexpr IID IID_IModelView = kv::host::iid::Published(0x83A33D4C);
inline constexpr IID IID_IView = kv::host::iid::Published(0x83A33D50);
inline constexpr IID IID_IUserUnit = {
    0x82071121, 0x8B32, 0x4F51, {0x89, 0x83, 0x93, 0x04, 0x75, 0x65, 0x03, 0xE7}};
inline constexpr IID IID_IUsageSink = {
    0xFB4CE154, 0x577A, 0x4B17, {0x83, 0x23, 0x04, 0x6F, 0xA0, 0x54, 0x90, 0x89}};

// ---- the document vault (a server outside the host) ----
/// The vault server's class.
inline constexpr CLSID CLSID_KvVault = {
    0xAE784C6C, 0x0155, 0x11D3, {0xB2, 0x4B, 0x00, 0x00, 0xF8, 0x79, 0xF9, 0x3B}};
// A CLSID names the class to create, an IID the interface asked of the object. In COM both are
// GUIDs, so the compiler does not notice one used in place of the other. The vault ids fit neither
// family, hence the full values.
inline constexpr IID IID_IKvVault = {
    0x11AD8C69, 0x12EA, 0x4C9D, {0xB2, 0x0B, 0x8C, 0x6D, 0x43, 0xB7, 0x35, 0xAC}};
inline constexpr IID IID_IKvVaultFile = {
    0xFF68D53E, 0x67B6, 0x4BB3, {0xB3, 0x59, 0xC1, 0xE5, 0xF2, 0xF9, 0x52, 0xD9}};
inline constexpr IID IID_IKvVaultFileCopy = {
    0xBDFB0459, 0x491E, 0x4E29, {0x9E, 0x86, 0xA7, 0x26, 0xB5, 0x08, 0x76, 0x6F}};
inline constexpr IID IID_IKvVaultVersionEnum = {
    0x77438162, 0x67E6, 0x418C, {0x85, 0x28, 0x3E, 0x8C, 0x39, 0xDA, 0xA4, 0x98}};
inline constexpr IID IID_IKvVaultVersion = {
    0x2896E6F2, 0x2165, 0x40F6, {0x87, 0x45, 0xE3, 0xBA, 0xBE, 0x0B, 0xF7, 0x58}};
inline constexpr IID IID_IKvVaultPosition = {
    0x31732F6B, 0x3B90, 0x44D2, {0xBB, 0xC4, 0x4B, 0x00, 0x9A, 0x60, 0x75, 0x24}};

// ---- topology and geometry ----
inline constexpr IID IID_IEntity = kv::host::iid::Published(0x83A33D65);
inline constexpr IID IID_IPositionedEntity = kv::host::iid::Published(0x83A33DBD);
inline constexpr IID IID_IBody = kv::host::iid::Published(0x83A33D3C);
inline constexpr IID IID_IBody2 = {
    0x3A075BFD, 0x9962, 0x4431, {0x83, 0x21, 0x7A, 0xF4, 0x90, 0x3C, 0x55, 0xAD}};
inline constexpr IID IID_IFace = kv::host::iid::Published(0x83A33D3E);
inline constexpr IID IID_IFace2 = {
    0x4A8BA4D8, 0xDA25, 0x4B75, {0x8E, 0x2D, 0x49, 0x22, 0xB7, 0x4D, 0x81, 0xED}};
// ILoop2 has a full id, while ILoop is number 0x0001 of the own block further down: the two ids of
// a numbered pair need not come from the same place.
inline constexpr IID IID_ILoop2 = {
    0x9350CA6E, 0x0ADB, 0x485A, {0x89, 0x41, 0x94, 0x07, 0xDD, 0x7B, 0x3B, 0x8E}};
inline constexpr IID IID_IEdge = kv::host::iid::Published(0x83A33D42);
inline constexpr IID IID_IVertex = kv::host::iid::Published(0x83A33D63);
inline constexpr IID IID_ICurve = kv::host::iid::Published(0x83A33D44);
inline constexpr IID IID_IFeature = kv::host::iid::Published(0x83A33D38);
inline constexpr IID IID_IComponent = kv::host::iid::Published(0x83A33D9A);
inline constexpr IID IID_IComponent2 = {
    0x655D6F2A, 0x5441, 0x45D1, {0x8C, 0xBA, 0xD3, 0x5F, 0xB2, 0x69, 0x88, 0xE4}};
inline constexpr IID IID_ISketch = kv::host::iid::Published(0x83A33D51);
// From here to the spline the last byte goes up in steps of two: BF, C1, C3, C5, C7, C9, CB. A
// value skipped in between is not free for a new interface, since new ids are taken from Own.
inline constexpr IID IID_ISketchSegment = kv::host::iid::Published(0x83A33DBF);
inline constexpr IID IID_ISketchLine = kv::host::iid::Published(0x83A33DC1);
inline constexpr IID IID_ISketchArc = kv::host::iid::Published(0x83A33DC3);
inline constexpr IID IID_ISketchText = kv::host::iid::Published(0x83A33DC5);
inline constexpr IID IID_ISketchEllipse = kv::host::iid::Published(0x83A33DC7);
inline constexpr IID IID_ISketchParabola = kv::host::iid::Published(0x83A33DC9);
inline constexpr IID IID_ISketchSpline = kv::host::iid::Published(0x83A33DCB);
inline constexpr IID IID_IRefPlane = kv::host::iid::Published(0x83A33D84);
inline constexpr IID IID_IRefAxis = kv::host::iid::Published(0x83A33D86);
inline constexpr IID IID_IReferenceCurve = kv::host::iid::Published(0x83A33DA3);

// ---- annotations and tables ----
inline constexpr IID IID_INote = kv::host::iid::Published(0x83A33D55);
inline constexpr IID IID_IDisplayDimension = kv::host::iid::Published(0x83A33DA1);
inline constexpr IID IID_IToleranceFrame = kv::host::iid::Published(0x83A33D4A);
inline constexpr IID IID_ISurfaceFinish = kv::host::iid::Published(0x83A33D8E);
inline constexpr IID IID_IDatumFeature = kv::host::iid::Published(0x83A33D90);
inline constexpr IID IID_IDatumTarget = kv::host::iid::Published(0x83A33D92);
inline constexpr IID IID_IWeldSymbol = kv::host::iid::Published(0x83A33D94);
inline constexpr IID IID_ITableAnnotation = {
    0xC108723C, 0xAC56, 0x4C08, {0x95, 0x91, 0x79, 0x80, 0xB0, 0xA5, 0xAA, 0xB2}};
inline constexpr IID IID_IBomTableAnnotation = {
    0x98FD64DC, 0x285D, 0x4B48, {0x9B, 0xDB, 0xD8, 0x5C, 0x25, 0x3E, 0x2B, 0xAF}};
inline constexpr IID IID_IBomFeature = {
    0x3368F34B, 0x85F2, 0x4D61, {0x93, 0x25, 0x33, 0x53, 0xCF, 0x11, 0x0D, 0x5A}};
inline constexpr IID IID_IPropertyManagerPageControl = {
    0xCED9CAF4, 0x16FA, 0x11D5, {0xAF, 0x24, 0x00, 0xC0, 0x4F, 0x60, 0x3F, 0xAF}};

// ---- own ids (assigned here; numbers are never reused) ----
inline constexpr IID IID_ILoop = kv::host::iid::Own(0x0001);
// 0x0001 to 0x0024 run without a gap, in hexadecimal: 0x000F is followed by 0x0010 and 0x0019 by
// 0x001A. The compiler does not notice a number used twice; both constants would compile, and a
// request for one interface could be answered with the other.
inline constexpr IID IID_ICoEdge = kv::host::iid::Own(0x0002);
inline constexpr IID IID_ISurface = kv::host::iid::Own(0x0003);
inline constexpr IID IID_ISketchPoint = kv::host::iid::Own(0x0004);
inline constexpr IID IID_IRefPoint = kv::host::iid::Own(0x0005);
inline constexpr IID IID_IAnnotation = kv::host::iid::Own(0x0006);
inline constexpr IID IID_IDocExtension = kv::host::iid::Own(0x0007);
inline constexpr IID IID_IConfigurationManager = kv::host::iid::Own(0x0008);
inline constexpr IID IID_IConfiguration = kv::host::iid::Own(0x0009);
inline constexpr IID IID_IFeatureManager = kv::host::iid::Own(0x000A);
inline constexpr IID IID_ISelectionManager = kv::host::iid::Own(0x000B);
inline constexpr IID IID_IFrame = kv::host::iid::Own(0x000C);
inline constexpr IID IID_IFrameElement = kv::host::iid::Own(0x000D);
inline constexpr IID IID_IEnumDocuments = kv::host::iid::Own(0x000E);
inline constexpr IID IID_IEnumBodies = kv::host::iid::Own(0x000F);
inline constexpr IID IID_IEnumFaces = kv::host::iid::Own(0x0010);
inline constexpr IID IID_IEnumLoops = kv::host::iid::Own(0x0011);
inline constexpr IID IID_IEnumCoEdges = kv::host::iid::Own(0x0012);
inline constexpr IID IID_IEnumEdges = kv::host::iid::Own(0x0013);
inline constexpr IID IID_IEnumSketchSegments = kv::host::iid::Own(0x0014);
inline constexpr IID IID_IEnumSketchPoints = kv::host::iid::Own(0x0015);
inline constexpr IID IID_IModeler = kv::host::iid::Own(0x0016);
inline constexpr IID IID_IMathUtility = kv::host::iid::Own(0x0017);
inline constexpr IID IID_IMathTransform = kv::host::iid::Own(0x0018);
inline constexpr IID IID_IMathPoint = kv::host::iid::Own(0x0019);
inline constexpr IID IID_IMathVector = kv::host::iid::Own(0x001A);
inline constexpr IID IID_ITessellation = kv::host::iid::Own(0x001B);
inline constexpr IID IID_IMassProperty = kv::host::iid::Own(0x001C);
inline constexpr IID IID_IAttribute = kv::host::iid::Own(0x001D);
inline constexpr IID IID_IAttributeDef = kv::host::iid::Own(0x001E);
inline constexpr IID IID_ISelectData = kv::host::iid::Own(0x001F);
inline constexpr IID IID_IFeatureData = kv::host::iid::Own(0x0020);
inline constexpr IID IID_ICommandManager = kv::host::iid::Own(0x0021);
inline constexpr IID IID_ICommandGroup = kv::host::iid::Own(0x0022);
inline constexpr IID IID_ITaskPaneView = kv::host::iid::Own(0x0023);
inline constexpr IID IID_IOperationProgress = kv::host::iid::Own(0x0024);
// The numbers jump here from 0x0024 to 0x0040, and then to 0x0C00 and 0x1000. Before taking a
// number from a gap, look through the other id headers too, because they draw on the same block:
// 0x0300 for geometry, 0x0400 for sketches, 0x0500 for sheets, 0x0800 for annotations.
inline constexpr IID IID_ITexture = kv::host::iid::Own(0x0040);
inline constexpr IID IID_IParameter = kv::host::iid::Own(0x0041);
inline constexpr IID IID_IDocOption = kv::host::iid::Own(0x0C00);
// This run stands at 0x1003. If it grows it meets 0x1040, which iids_geometry.h uses, and later
// 0x11C0 to 0x11C3 in iids_annotations.h.
inline constexpr IID IID_IDocOptions = kv::host::iid::Own(0x1000);
inline constexpr IID IID_IViewSettings = kv::host::iid::Own(0x1001);
inline constexpr IID IID_IDocFinalizer = kv::host::iid::Own(0x1002);
inline constexpr IID IID_IBodyState = kv::host::iid::Own(0x1003);

// Default source (event) interfaces: dispatch interfaces the sinks implement.
inline constexpr IID DIID_DKelvaneEvents = kv::host::iid::Own(0x0100);
// Event interfaces work in the other direction: the client implements them and the host calls
// them. In COM the id selects the connection point and is also what the sink has to answer to when
// queried, so each document kind has its own.
inline constexpr IID DIID_DPartDocEvents = kv::host::iid::Own(0x0101);
inline constexpr IID DIID_DAssemblyDocEvents = kv::host::iid::Own(0x0102);
inline constexpr IID DIID_DDrawingDocEvents = kv::host::iid::Own(0x0103);
inline constexpr IID DIID_DModelViewEvents = kv::host::iid::Own(0x0104);

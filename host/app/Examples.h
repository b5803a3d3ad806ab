// The shipped examples: parts built from their feature trees (a bracket in two versions, a plate
// with holes and rounded corners, a mirrored part, a thin-walled housing), a spacer, an assembly
// and a drawing of the bracket.
#pragma once

#include "host/model/DocumentData.h"

#include <string>
#include <vector>

namespace kv::host {

/// An example document and the file name it ships as.
struct Example {
    std::wstring fileName;
    DocumentData data;
};

/// A bracket part: two configurations ("Default" and the derived "Light", which keeps the
/// lightening cut), a base and a flange, a hole and its pattern, a fillet in the inner corner.
DocumentData BracketExample();
/// The bracket's second version: longer, taller, three holes, a larger fillet and a chamfered
/// outer edge.
DocumentData BracketV2Example();
/// A plate with four corner holes and four rounded corners.
DocumentData PlateExample();
/// A block with a round boss mirrored across the right plane.
DocumentData SymmetricExample();
/// A box shelled to thin walls, open at the top.
DocumentData HousingExample();
/// A bent sheet: base flange, sheet-metal defaults, edge flange, hem, jog, rip, closed corner and
/// flat pattern, each holding the part as it is after it (one solid body); the flanges, hem and
/// jog carry their bends, the flat pattern one "UiBend" per bend.
DocumentData SheetMetalExample();
/// Its second version: larger bend radius, longer edge flange, an open hem instead of a closed
/// one, the edge flange's K-factor 0.4 instead of 0.5 and the jog's bends renamed in other order
/// and case.
DocumentData SheetMetalV2Example();

/// A sheet-metal channel that regenerates: a base flange 100 mm wide with two 30 mm sides and a
/// 15 mm return lip, 2 mm thick, bend radius 2 mm, K-factor 0.5, 40 mm deep (one body, three
/// bends "Bend1" to "Bend3" in its suppressed flat pattern).
DocumentData ChannelExample();

/// Every example, in the order they are written. Each holds the bodies its tree builds in its
/// active configuration.
std::vector<Example> Examples();

/// A spacer part: one 40 × 20 × 10 mm block body.
DocumentData SpacerExample();
/// An assembly of the bracket twice and the spacer once, the files in `folder`; the second
/// bracket is suppressed in its configuration "Single", whose bill of materials "Bill of
/// Materials1" (ITEM NO., PART NUMBER, QTY., MATERIAL) lists BR-100, SP-20 and SC-M4.
DocumentData BracketAssemblyExample(const std::wstring& folder);
/// A drawing of the bracket in `folder` on two sheets: front and top views on "Sheet1", an
/// isometric view at half scale on "Sheet2"; "Sheet1" also shows the bill of materials "Bill of
/// Materials1" (ITEM NO., PART NUMBER, DESCRIPTION, QTY.) of BR-100 twice and SP-20 once.
DocumentData BracketDrawingExample(const std::wstring& folder);

/// Writes the bodies of `data` to the STEP file at `path`, as another system would hand the part
/// over; false with `*message` on failure.
bool WriteStepFile(const DocumentData& data, const std::wstring& path, std::wstring* message);
/// Writes every example into `folder` (created when missing), with the housing and the spacer also
/// as the STEP files "housing.stp" and "spacer.stp"; false with `*message` on failure.
bool WriteExamples(const std::wstring& folder, std::wstring* message);
/// Writes what drawings are made from into the installation folder `folder`: the drawing template
/// "templates/Drawing.kvldrw" (one A3 sheet) and the sheet formats "sheetformats/a3 - iso.kvldrt"
/// and "sheetformats/a4 - landscape.kvldrt" with their title blocks.
bool WriteDrawingSupport(const std::wstring& folder, std::wstring* message);

} // namespace kv::host

// The macro lines of an interactive Bend Sequence run: the run repeated through the tool's
// automation object (IBendSequenceDrawing), so that a recorded session plays back without the
// page and makes the same step configurations and drawing sheets.
#pragma once

#include "platform/base/CString.h"

#include <vector>

class dnBendSeqKvDoc;

/// The lines that repeat the run the page closed with OK: the suite's object, the tool's object
/// and its Init, for each body whose bends the user reordered the new order (its bends taken by
/// name), with one drawing per body each body's drawing name, then GenerateDrawing with the
/// page's sheet format, folder and name (replacing files of those names only when the session
/// saved its drawings). `sequence` makes the names of the order arrays unique within one journal.
std::vector<CString> dnBendSeqJournalLines(dnBendSeqKvDoc& run, unsigned sequence);

/// Hands the lines of `run` to the host's journal through the application's journal manager.
void dnBendSeqRecordRun(dnBendSeqKvDoc& run);

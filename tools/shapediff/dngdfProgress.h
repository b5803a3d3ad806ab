// The progress of a geometry comparison: seven weighted stages in the module's one progress
// window, the events of a run, the body difference engine's callback and the counter used
// while results are saved. Every function answers whether the run may go on.
#pragma once

#include "platform/base/Export.h"

/// Fills `weights[0..6]` (percent of the bar per stage) from the settings "DoVedovaziZuro" and
/// "DoVolumeDiff"; left as they are when both are off.
KV_EXPORT_CLASS void MakeProgressWeights(int weights[7]);
/// One event (0 to 9) of a comparison at `percent` of its stage.
KV_EXPORT_CLASS bool ReportComparisonProgress(int event, int percent);
/// The piece-by-piece retry of volume operation `operation` (0 A − B, 1 B − A, 2 A ∩ B): `done` of
/// the `known` pieces so far have been operated on.
KV_EXPORT_CLASS bool ReportRetryProgress(int operation, int done, int known);
/// The callback handed to the body difference engine: `code` is one of its status codes.
KV_EXPORT_CLASS bool BodyDiffProgressCallback(int code, int count);
/// A counted run: event 0 resets the counter, event 10 counts one of `total`.
KV_EXPORT_CLASS bool ReportSaveProgress(int event, int total);

/// Whether comparisons show the progress window (scripted runs turn it off); on at start.
KV_EXPORT_CLASS void dngdfSetProgressVisible(bool visible);
KV_EXPORT_CLASS bool dngdfIsProgressVisible();

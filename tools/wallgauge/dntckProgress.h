// The progress of one analysis run: the module's multi-stage progress window, the library's
// progress callback and the stop request the run checks.
#pragma once

/// Opens the indicator (stages weighted 8, 2, 15, 75) titled after the active session; 1.
int dntckStartProgress();
/// The end of the tool's own stage 0 (1000) or stage 1 (1001); 0 when there is no indicator or
/// the user stopped, else 1.
int dntckToolProgress(int event);
/// The library's callback: stage 0 to 3 and its count; 0 tells the library to stop.
int dntckLibraryProgress(int stage, int count);
/// True when there is no indicator or the user stopped.
bool dntckProgressStopped();
/// Closes the indicator and forgets it.
void dntckEndProgress();

/// The overall percentage the window shows for a library report, from the stage totals seen so
/// far; the progress rule on its own, for the tests.
int dntckOverallPercent(int stage, int count, int gridTotal, int facetTotal);

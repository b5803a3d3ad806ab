// The debug mode of a run: a marker file turns it on and names where the run's tables go.
#pragma once

class dntckRunController;

/// True when the marker file exists.
bool dntckIsDebugMode();
/// Writes the ".tck" and ".tckf" tables of a finished run; nothing outside debug mode.
void dntckWriteRunFile(const dntckRunController& controller);

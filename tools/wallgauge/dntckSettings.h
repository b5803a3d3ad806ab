// The tool's registry settings: the analysis parameters and the report view choices, both in
// the tool's key below the suite's settings root.
#pragma once

#include "framework/settings/CSettingsKey.h"

struct dntckParameters;

/// The analysis parameters with their defaults.
class dntckSettings : public CSettingsKey {
public:
    dntckSettings();

    /// Loads the key; a value out of its range (or not a number) falls back to its default, so
    /// a hand-edited key cannot reach the run.
    int LoadChecked();
    /// Copies every value into `params` and empties its face selection.
    void CopyTo(dntckParameters& params);
    /// Copies `params` back: a thick run stores its corner flag, limit and limit colour, a thin
    /// run its minimum colour; the other values of the other kind keep what was loaded.
    void CopyFrom(const dntckParameters& params);
};

/// The report view choices, in the same key as the analysis parameters.
class dntckKvReportSettings : public CSettingsKey {
public:
    dntckKvReportSettings();
};

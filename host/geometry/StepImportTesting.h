// For test programs only: a way past the host's checks of a STEP file, to show what the reader does
// when the geometry kernel itself fails on a file.
#pragma once

namespace kv::host {

/// While on, ImportStep and ImportStepSolids hand the file to the kernel without checking its text
/// and model first. Off unless a test turns it on.
void SkipStepChecksForTesting(bool skipped);

} // namespace kv::host

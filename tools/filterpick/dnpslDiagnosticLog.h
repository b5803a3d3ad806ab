// The diagnostics log of the runs: written only where the tool's folder holds a "test.dbg"
// marker, one file per model in the diagnostics folder, with the kinds, the filters and what each
// run found.
#pragma once

#include "tools/filterpick/dnpslKvDoc.h"

/// The entity kinds a run selects (1 chosen, 0 not).
struct dnpslRunKinds {
    int edges;
    int loops;
    int faces;
    int features;
};

/// Appends the last run of `doc` to its log: the kinds, the ticked filter rows (all of the first
/// six as "All") and the features, faces, loops and edges the engine found.
void dnpslWriteDiagnosticLog(dnpslKvDoc& doc, const dnpslRunKinds& kinds,
                             const bool ticked[PSL_FILTER_COUNT]);

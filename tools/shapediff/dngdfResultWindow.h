// Where a comparison's result dialog comes from: after the part-selection dialog's run (a page of
// the control, or a window of a silent run) and after the exported comparison functions.
#pragma once

#include "platform/base/Export.h"

struct mil_transform;
class CAddInDoc;
class CDiffSet;
class CGDFDialogOpenPartFiles;

/// Opens the result window of `set` in the control window, unless one is open.
void dngdfShowResultWindow(CDiffSet* set);
/// The volume status bubble of the comparison's result dialog, when it has one.
KV_EXPORT_CLASS void dngdfShowVolumeStatusTooltip(CDiffSet* set);

namespace gdf {

/// The comparison of the part-selection dialog's run: the new current comparison, or null.
CDiffSet* RunComparison(CAddInDoc* reference, CAddInDoc* modified, const mil_transform* alignment,
                        bool silent);
/// The result dialog of a run of `selection` (null: a silent run), made, shown in the control in
/// place of the part selection, placed and shown.
void ShowResultDialog(CDiffSet* set, CGDFDialogOpenPartFiles* selection);

} // namespace gdf

// Showing a comparison's result pane from the exported and automation roads.
#pragma once

class dnfdfDiffSet;
class dnVoziRadoResultDlg;

/// Shows `set`'s result pane in the application's own task pane, hosted by a second instance of
/// the control; the control's end event closes that pane.
void dnfdfShowResultInOwnPane(dnfdfDiffSet* set);
/// Has `pane` select again the selected node of each of its trees.
void dnfdfReselectResultNodes(dnVoziRadoResultDlg* pane);

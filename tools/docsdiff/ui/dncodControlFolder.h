// Folding groups of dialog controls: a group is a header control and the controls after it in
// window order up to its last control; folding hides the group and moves the controls below up.
#pragma once

#include "platform/mfc/Afx.h"

class dncodControlFolder {
public:
    /// `owner` is the dialog whose controls fold; when it is a resizable dialog, moved controls
    /// keep their new place in its layout.
    explicit dncodControlFolder(CWnd* owner) : m_pOwner(owner) {}
    dncodControlFolder(const dncodControlFolder&) = delete;
    dncodControlFolder& operator=(const dncodControlFolder&) = delete;

    /// Folds (`expand` false) or unfolds the group of header `headerId`: the group's controls
    /// are hidden or shown (all but its keep-visible control) and the controls below move by
    /// the group's height. The first call for a header only records its state. False when the
    /// header has no last control or no window.
    bool SetExpanded(int headerId, bool expand);

    CWnd* m_pOwner;
    CMap<int, int, int, int> m_mapLastControl; ///< header id → id of the group's last control
    CMap<int, int, bool, bool> m_mapExpanded;  ///< header id → unfolded
    CMap<int, int, int, int> m_mapKeepVisible; ///< header id → the control folding leaves alone
};

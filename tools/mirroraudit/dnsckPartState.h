// The part's body-state object while a plane search shows its halves: the state names the search
// gives and gives back, and the bodies a part keeps once a half is accepted.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

struct IBody2;
struct IBodyState;
struct IModelDoc2;

/// The document's body and state object, asked of its extension at each use; null when there is
/// none.
kv::ComPtr<IBodyState> dnsckStateObjectOf(IModelDoc2* model);
/// The state's current name; empty when there is none.
CString dnsckCurrentStateName(IBodyState* state);
/// Gives the part's state the name `name` back (no name when it is empty).
void dnsckGiveStateNameBack(IBodyState* state, const CString& name);
/// The name of the plane listed just before the origin in the part's tree (that plane's own
/// object's name when it has one), which the state is named after; empty when there is none.
CString dnsckNameStateAfterOriginPlane(IModelDoc2* model);
/// Keeps the part's body nearest to `half` by the reference point of their mass properties; the
/// state object is handed the others to remove.
void dnsckKeepNearestBody(IModelDoc2* model, IBody2* half);

// Which body a picked face or vertex lies on, and the numbers the check gives the faces of a
// body.
#pragma once

#include "platform/com/ComPtr.h"

#include <map>
#include <vector>

struct IBody2;
struct IFace2;
struct IVertex;

/// The body a picked face or vertex lies on (for a vertex, the body of its first face); null when
/// there is none.
kv::ComPtr<IBody2> dnsckBodyOf(IUnknown* entity);
/// The vertices of a body, gathered from the ends of its edges; a vertex bounds several edges and
/// may be listed more than once.
std::vector<kv::ComPtr<IVertex>> dnsckVerticesOf(IBody2* body);
/// Whether a picked face or vertex lies on the body: a face by its own body, a vertex by the
/// body's vertex list, as a vertex reports only the faces around it. Only the kind of the last
/// pick is looked for on the body (`facesLooked`: the last pick is a face, else its vertices are
/// listed); a face or vertex of the other kind counts as off it.
bool dnsckLiesOn(IUnknown* entity, IBody2* body, bool facesLooked,
                 const std::vector<kv::ComPtr<IVertex>>& bodyVertices);
/// The solid body of the entity; null for a sheet or wire body.
kv::ComPtr<IBody2> dnsckSolidBodyOf(IUnknown* entity);
/// The number of each face of `body`: its place in the body's face order from 1, the numbering
/// the check gave the faces while it compared them (the user's own face ids are kept).
std::map<IFace2*, long> dnsckFaceNumbers(IBody2* body);

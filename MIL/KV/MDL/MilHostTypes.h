// The host interfaces that the layer's entity references hold: the host's face and body
// interfaces (one pointer per entity, so identity comparisons need no QueryInterface).
#pragma once

#include "host/api/IBody.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IVertex.h"

typedef IFace2 MilHostFace;
typedef IBody2 MilHostBody;
typedef IEdge MilHostEdge;
typedef IVertex MilHostVertex;

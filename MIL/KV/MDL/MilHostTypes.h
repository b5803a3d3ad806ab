// The host interfaces that the layer's entity references hold.
//
// The host's automation headers are not part of the build yet; until they are, faces and
// bodies are held through their IUnknown (the host hands out one pointer per entity, so
// identity comparisons hold either way). Swap these for the host's face and body interfaces
// when they arrive; nothing else in this folder names the raw type.
#pragma once

#include "platform/com/Unknown.h"

typedef IUnknown MilHostFace;
typedef IUnknown MilHostBody;

// Interface ids the sketch objects add to the host's own block, numbers 0x0400 and up.
#pragma once

#include "host/api/iids.h"

inline constexpr IID IID_ISketchManager = kv::host::iid::Own(0x0400);
inline constexpr IID IID_ICoordinateSystem = kv::host::iid::Own(0x0401);

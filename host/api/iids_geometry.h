// Interface ids the geometry adds to the host's own block, numbers 0x0300 and up.
#pragma once

#include "host/api/iids.h"

inline constexpr IID IID_ISurfaceParameterization = kv::host::iid::Own(0x0300);
inline constexpr IID IID_IEntityCollection = kv::host::iid::Own(0x0301);
inline constexpr IID IID_IBodySourceList = kv::host::iid::Own(0x0302);
inline constexpr IID IID_IMeasure = kv::host::iid::Own(0x1040);

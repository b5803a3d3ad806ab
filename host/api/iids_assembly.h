// Interface ids of the drawing sheet (the assembly, component and drawing-view ids are published
// and live in iids.h). Own block from 0x0500.
#pragma once

#include "host/api/iids.h"

inline constexpr IID IID_ISheet = kv::host::iid::Own(0x0500);

// Interface ids of the drawing sheet and the mates (the assembly, component and drawing-view ids
// are published and live in iids.h). Own block from 0x0500.
#pragma once

#include "host/api/iids.h"

inline constexpr IID IID_ISheet = kv::host::iid::Own(0x0500);

inline constexpr IID IID_IMate = {
    0xB09D234A, 0x7581, 0x408E, {0xB3, 0xB3, 0xFC, 0x0A, 0x51, 0x4A, 0xAF, 0xA8}};
inline constexpr IID IID_IMateEntity = kv::host::iid::Own(0x0501);

// Own interface ids of the annotation model that iids.h does not already fix (the published
// annotation and table ids live there). Own block from 0x0800.
#pragma once

#include "host/api/iids.h"

inline constexpr IID IID_IAnnotationOwner = kv::host::iid::Own(0x0800);
inline constexpr IID IID_ITextFormat = kv::host::iid::Own(0x0801);
inline constexpr IID IID_IDimension = kv::host::iid::Own(0x11C0);
inline constexpr IID IID_INoteGroup = kv::host::iid::Own(0x11C1);
inline constexpr IID IID_INoteGroupInstance = kv::host::iid::Own(0x11C2);
inline constexpr IID IID_ICellSelection = kv::host::iid::Own(0x11C3);

// Identities of the sample server module the activation tests load.
#pragma once

#include "platform/base/WinTypes.h"

inline constexpr CLSID kSampleClsid = {
    0x3F6A2B10, 0x5C4D, 0x4E21, {0xA1, 0x0B, 0x7D, 0x33, 0x52, 0xE8, 0x90, 0x14}};
inline constexpr IID kSampleEvents = {
    0x3F6A2B11, 0x5C4D, 0x4E21, {0xA1, 0x0B, 0x7D, 0x33, 0x52, 0xE8, 0x90, 0x14}};
inline constexpr GUID kSampleLibrary = {
    0x3F6A2B12, 0x5C4D, 0x4E21, {0xA1, 0x0B, 0x7D, 0x33, 0x52, 0xE8, 0x90, 0x14}};
inline constexpr const wchar_t* kSampleProgId = L"KvSample.Counter.1";

// Dispatch ids of the sample object and its event.
inline constexpr DISPID kSampleAdd = 1;      ///< LONG Add(LONG amount): adds to the total, returns it
inline constexpr DISPID kSampleTotal = 2;    ///< LONG Total property
inline constexpr DISPID kSampleLabel = 3;    ///< BSTR Label property
inline constexpr DISPID kSampleFinish = 4;   ///< void Finish(): fires Finished(total, label)
inline constexpr DISPID kSampleFinished = 1; ///< event Finished(LONG total, BSTR label)

// What the drawing calls need of the bitmap table; internal to platform/gdi.
#pragma once

#include "platform/base/WinTypes.h"

#include <vector>

namespace kv::gdi::detail {

/// Pixels as 0x00BBGGRR, top row first.
struct Raster {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};

int GetBitmapObject(HANDLE object, int size, LPVOID buffer);
bool DeleteBitmap(HGDIOBJ object);
HGDIOBJ DefaultPalette();
/// The bitmap's pixels (colour-table depths give their colours); false for a bad handle.
bool ReadPixels(HBITMAP bitmap, Raster& raster);
/// Stores pixels of the bitmap's own size (colour-table depths take the nearest entry).
bool WritePixels(HBITMAP bitmap, const Raster& raster);

} // namespace kv::gdi::detail

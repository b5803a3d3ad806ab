// Picture files made by the tools: model pictures for the report (the host renders and saves
// them) and .bmp files made from resource bitmaps, which the host's pages and command bars take
// by path.
#pragma once

#include "host/api/IModelDoc.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

/// Saves the picture of `document`'s current view as the report picture `imageName`. True, and
/// `outPath` set to the picture's path, only when the host reports success; an empty name
/// answers false at once and leaves `outPath` alone.
bool SaveModelViewImage(CString& outPath, const CString& imageName, IModelDoc2* document);
/// Writes bitmap resource `id` (at screen depth, from the module that holds it) to a .bmp file;
/// an empty `path` becomes a new temporary name, given back in `path`.
bool SaveResourceBitmapToFile(UINT id, CString& path);
/// The same for the bitmap of the current resource module at its own depth.
bool SaveDibResourceToFile(UINT id, CString& path);
/// Writes `bitmap` to a .bmp file; an empty `path` becomes a new temporary name ending in
/// ".bmp", given back in `path`.
bool SaveBitmapAsBmp(HBITMAP bitmap, CString& path);

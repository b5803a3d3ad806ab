/*
 * Produces picture files in two ways: by asking the host document to save its current view, and by
 * writing bitmaps out as .bmp files. Both resource functions load a bitmap, pass it to
 * SaveBitmapAsBmp and delete it afterwards. That function has the bitmap packed into one memory
 * block, puts a file header in front and writes the whole in one go.
 */
#include "pageframework/dialogs/ViewImageCapture.h"

#include "pageframework/report/dnRepWriter.h"
#include "platform/base/Utf.h"
#include "platform/com/ComError.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/res/Resources.h"
#include "platform/win32/FileSystem.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace {

/// Larger pictures than any page or command bar takes are refused.
constexpr std::size_t kMaxImageBytes = std::size_t{1} << 28;

/// The bitmap as one block: header, colour table and pixels, read through the screen's device
/// context with the default palette. Empty on failure.
std::vector<BYTE> PackedDib(HBITMAP bitmap) {
    BITMAP info{};
    if (GetObjectW(bitmap, sizeof info, &info) != sizeof info)
        return {};
    const WORD bitCount = static_cast<WORD>(info.bmPlanes * info.bmBitsPixel);
    // Only depths up to 8 bits have a colour table. At 8 bits it holds 256 entries of 4 bytes, so
    // the block starts with 40 + 1024 = 1064 bytes; at 24 bits it is the 40-byte header alone.
    const DWORD colours = bitCount <= 8 ? (DWORD{1} << bitCount) : 0;

    std::vector<BYTE> block(sizeof(BITMAPINFOHEADER) + colours * sizeof(RGBQUAD));
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = info.bmWidth;
    header.biHeight = info.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = bitCount;
    header.biCompression = BI_RGB;
    header.biClrUsed = colours;
    std::memcpy(block.data(), &header, sizeof header);

    HDC dc = GetDC(nullptr);
    HPALETTE previous = SelectPalette(dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    RealizePalette(dc);
    // With no pixel buffer this call only completes the header, including the image size needed to
    // make room for the pixels.
    bool ok = GetDIBits(dc, bitmap, 0, static_cast<UINT>(info.bmHeight), nullptr,
                        reinterpret_cast<BITMAPINFO*>(block.data()), DIB_RGB_COLORS) != 0;
    if (ok) {
        std::memcpy(&header, block.data(), sizeof header);
        // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, rounded up to 256, which
        // is 32 bytes a row.
        if (header.biSizeImage == 0)
            header.biSizeImage = ((static_cast<DWORD>(header.biWidth) * bitCount + 31) & ~31u) / 8 *
                                 static_cast<DWORD>(header.biHeight);
        std::memcpy(block.data(), &header, sizeof header);
        // The pixels start where the block ends now. An offset is kept, not a pointer, because the
        // insert below may move the storage.
        const std::size_t pixels = block.size();
        const std::size_t image = header.biSizeImage;
        ok = image <= kMaxImageBytes;
        if (ok)
            block.insert(block.end(), image, BYTE{0});
        ok = ok && GetDIBits(dc, bitmap, 0, static_cast<UINT>(header.biHeight), block.data() + pixels,
                             reinterpret_cast<BITMAPINFO*>(block.data()), DIB_RGB_COLORS) != 0;
    }
    // The old palette goes back before the device context is released, on failure as well.
    SelectPalette(dc, previous, FALSE);
    ReleaseDC(nullptr, dc);
    if (!ok)
        return {};
    return block;
}

// Low byte first, as the file format wants, whatever the machine's own byte order.
void Put16(std::vector<BYTE>& out, DWORD value) {
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

void Put32(std::vector<BYTE>& out, DWORD value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

} // namespace

bool SaveModelViewImage(CString& outPath, const CString& imageName, IModelDoc2* document) {
    if (imageName.IsEmpty())
        return false;
    // Cleared only after the name check, so later failures leave an empty path while an empty name
    // leaves the caller's text untouched.
    outPath.Empty();
    const CString picture = RepGetImagePath(imageName);
    if (!document)
        return false;
    document->RedrawDocument();
    LONG errors = 0;
    LONG warnings = 0;
    VARIANT_BOOL saved = 0;
    _bstr_t path(static_cast<const wchar_t*>(picture));
    // The call can succeed while the save itself did not, so both the result code and the flag
    // must agree.
    if (SUCCEEDED(document->SaveAs(path, 0, kv::host::save_option::kSilent, &errors, &warnings, &saved)) &&
        saved) {
        outPath = picture;
        return true;
    }
    return false;
}

bool SaveBitmapAsBmp(HBITMAP bitmap, CString& path) {
    const std::vector<BYTE> block = PackedDib(bitmap);
    if (block.empty())
        return false;
    if (path.IsEmpty()) {
        // The temporary file is created here, so no other process can take the name first.
        const std::wstring name = kv::fs::MakeUniqueFile(L"", L".bmp");
        if (name.empty())
            return false;
        // Set before anything is written, so the caller can hold a new name even when the result
        // is false.
        path = name.c_str();
    }
    BITMAPINFOHEADER header{};
    std::memcpy(&header, block.data(), sizeof header);
    const DWORD tableBytes = header.biClrUsed * sizeof(RGBQUAD);

    std::vector<BYTE> file;
    Put16(file, 0x4D42);
    Put32(file, static_cast<DWORD>(block.size()) + 14);
    Put16(file, 0);
    Put16(file, 0);
    // Offset of the pixels from the start of the file: 14 + 40 + 1024 = 1078 for an 8-bit bitmap,
    // 54 without a table.
    Put32(file, 14 + sizeof(BITMAPINFOHEADER) + tableBytes);
    file.insert(file.end(), block.begin(), block.end());

    std::ofstream out(kv::ToUtf8(static_cast<const wchar_t*>(path)), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Flushing here brings errors from buffered writing into the result.
    return static_cast<bool>(out.flush());
}

bool SaveResourceBitmapToFile(UINT id, CString& path) {
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEW(id), RT_BITMAP);
    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(id));
    if (!bitmap)
        return false;
    const bool saved = SaveBitmapAsBmp(bitmap, path);
    // SaveBitmapAsBmp does not take over the bitmap, so it is deleted here whether or not the save
    // worked.
    DeleteObject(bitmap);
    return saved;
}

bool SaveDibResourceToFile(UINT id, CString& path) {
    // Zero width and height without the default-size flag mean the resource's own size, and the
    // DIB section flag keeps its colours from being converted to the screen's format.
    auto bitmap = static_cast<HBITMAP>(
        LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap)
        return false;
    const bool saved = SaveBitmapAsBmp(bitmap, path);
    DeleteObject(bitmap);
    return saved;
}

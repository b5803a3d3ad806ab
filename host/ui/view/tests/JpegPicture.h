// Reading back a JPEG picture the host wrote, for tests: its size and its colours.
#pragma once

#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <jpeglib.h>

namespace kv::test {

/// A decoded JPEG: size and R, G, B bytes, rows from the top.
struct Decoded {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::array<int, 3> At(int x, int y) const {
        const unsigned char* p = &rgb[(std::size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

namespace detail {
struct DecodeError {
    jpeg_error_mgr base;
    std::jmp_buf back;
};
} // namespace detail

/// Decodes the JPEG file at `path` into `out`; false when it is missing or not a JPEG.
inline bool Decode(const std::filesystem::path& path, Decoded* out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    jpeg_decompress_struct info{};
    detail::DecodeError error{};
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<detail::DecodeError*>(common->err)->back, 1);
    };
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out->width = int(info.output_width);
    out->height = int(info.output_height);
    out->rgb.assign(std::size_t(out->width) * out->height * 3, 0);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = &out->rgb[std::size_t(info.output_scanline) * out->width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    return true;
}

/// A colour far from the white background (JPEG moves colours a little).
inline bool IsPart(const std::array<int, 3>& rgb) {
    return rgb[0] < 220 || rgb[1] < 220 || rgb[2] < 220;
}

/// Whether the file is a JPEG that decodes to a picture showing a part on its background.
inline bool ShowsAPart(const std::filesystem::path& path) {
    Decoded picture;
    if (!Decode(path, &picture))
        return false;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (IsPart(picture.At(x, y)))
                return true;
    return false;
}

/// Pixels of 8-bit RGB bytes that show `colour` (0xRRGGBB) as shading shows it: the colour
/// darkened or lightened as a whole, each channel within a small distance of that multiple.
inline std::size_t ShadedPixelCount(const std::vector<unsigned char>& rgb, std::uint32_t colour) {
    const double c[3] = {double(colour >> 16 & 0xFF), double(colour >> 8 & 0xFF), double(colour & 0xFF)};
    const double length = c[0] * c[0] + c[1] * c[1] + c[2] * c[2];
    std::size_t count = 0;
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const double k = (rgb[i] * c[0] + rgb[i + 1] * c[1] + rgb[i + 2] * c[2]) / length;
        if (k < 0.3 || k > 1.2)
            continue;
        bool near = true;
        for (std::size_t j = 0; j < 3; ++j)
            near = near && std::abs(rgb[i + j] - k * c[j]) < 24;
        count += near;
    }
    return count;
}

} // namespace kv::test

// Small BMP images built in memory for the resource tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv::res::test {

inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

/// A bottom-up BI_RGB BMP of `width` x `height` at `bitCount` bits. `palette` holds
/// 0x00RRGGBB entries (for 8 bits and less); `pixel(x, y)` gives, for (x, y) from the top
/// left, the palette index or the 0xAARRGGBB value.
template <typename PixelFn>
std::vector<uint8_t> MakeBmp(int width, int height, int bitCount, const std::vector<uint32_t>& palette,
                             PixelFn pixel) {
    const uint32_t stride = ((uint32_t(width) * bitCount + 31) / 32) * 4;
    const uint32_t offBits = 14 + 40 + uint32_t(palette.size()) * 4;
    std::vector<uint8_t> out{'B', 'M'};
    Put32(out, offBits + stride * height);
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, uint32_t(bitCount));
    Put32(out, 0);
    Put32(out, stride * height);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, uint32_t(palette.size()));
    Put32(out, 0);
    for (uint32_t c : palette)
        Put32(out, c);
    for (int row = height - 1; row >= 0; --row) {
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixel(x, row);
            if (bitCount <= 8)
                line[x * bitCount / 8] |= uint8_t(v << (8 - bitCount - (x * bitCount) % 8));
            else if (bitCount == 24 || bitCount == 32)
                for (int b = 0; b < bitCount / 8; ++b)
                    line[x * bitCount / 8 + b] = uint8_t(v >> (8 * b));
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

} // namespace kv::res::test

// Little-endian binary records written and read field by field, never as raw structs, so the
// layout does not depend on padding or the machine. The reader checks every read against the end.
#pragma once

#include "platform/base/Export.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kv::bin {

/// Appends little-endian fields to a byte vector.
class KV_EXPORT_CLASS Writer {
public:
    void WriteU8(uint8_t value) { m_data.push_back(value); }
    void WriteU16(uint16_t value) { Append(value, 2); }
    void WriteU32(uint32_t value) { Append(value, 4); }
    void WriteU64(uint64_t value) { Append(value, 8); }
    void WriteI16(int16_t value) { Append(static_cast<uint16_t>(value), 2); }
    void WriteI32(int32_t value) { Append(static_cast<uint32_t>(value), 4); }
    void WriteI64(int64_t value) { Append(static_cast<uint64_t>(value), 8); }
    /// IEEE 754 single precision bits.
    void WriteF32(float value);
    /// IEEE 754 double precision bits.
    void WriteF64(double value);
    void WriteBytes(const void* data, size_t size);
    void WriteBytes(std::string_view bytes) { WriteBytes(bytes.data(), bytes.size()); }
    /// `count` zero bytes (padding a fixed-size field).
    void WriteZeros(size_t count) { m_data.insert(m_data.end(), count, 0); }
    /// Overwrites a 32-bit field written earlier (a size known only at the end); false when
    /// the field lies outside the data.
    bool PatchU32(size_t offset, uint32_t value);

    size_t Size() const { return m_data.size(); }
    const std::vector<uint8_t>& Data() const { return m_data; }
    std::vector<uint8_t> Take() { return std::move(m_data); }

private:
    void Append(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            m_data.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    std::vector<uint8_t> m_data;
};

/// Reads little-endian fields from bytes it does not own. A read that would pass the end
/// returns false, leaves its output alone and fails every later read too.
class KV_EXPORT_CLASS Reader {
public:
    Reader(const void* data, size_t size)
        : m_data(static_cast<const uint8_t*>(data)), m_size(data ? size : 0) {}
    explicit Reader(const std::vector<uint8_t>& data) : Reader(data.data(), data.size()) {}
    explicit Reader(std::string_view data) : Reader(data.data(), data.size()) {}

    bool ReadU8(uint8_t& value);
    bool ReadU16(uint16_t& value);
    bool ReadU32(uint32_t& value);
    bool ReadU64(uint64_t& value);
    bool ReadI16(int16_t& value);
    bool ReadI32(int32_t& value);
    bool ReadI64(int64_t& value);
    bool ReadF32(float& value);
    bool ReadF64(double& value);
    bool ReadBytes(void* out, size_t size);
    bool Skip(size_t size);
    /// Moves to an absolute position (at most the size); false and failed beyond it.
    bool Seek(size_t position);

    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_failed ? 0 : m_size - m_position; }
    bool Failed() const { return m_failed; }

private:
    bool Fetch(uint64_t& value, size_t bytes);
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
    bool m_failed = false;
};

} // namespace kv::bin

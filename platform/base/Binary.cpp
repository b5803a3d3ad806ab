/*
 * Turns numbers into little-endian bytes and back by shifting, so the result is the same on any
 * machine. On the reading side the integer reads end in Fetch, which checks the bounds and moves
 * the position, and the floating-point reads take their bits from there too. The first failure
 * sets a flag that makes every later read fail, so a caller can read a whole record and check once
 * at the end.
 */
#include "platform/base/Binary.h"

#include <cstring>

namespace kv::bin {

// Copies the bit pattern, since a cast would convert the number and a pointer cast would break the
// aliasing rules.
void Writer::WriteF32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteU32(bits);
}

void Writer::WriteF64(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteU64(bits);
}

void Writer::WriteBytes(const void* data, size_t size) {
    if (!data || size == 0)
        return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    m_data.insert(m_data.end(), bytes, bytes + size);
}

bool Writer::PatchU32(size_t offset, uint32_t value) {
    // Written as a subtraction after the first test, because offset + 4 could wrap round for a
    // huge offset.
    if (offset > m_data.size() || m_data.size() - offset < 4)
        return false;
    for (size_t i = 0; i < 4; ++i)
        m_data[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return true;
}

bool Reader::Fetch(uint64_t& value, size_t bytes) {
    // The position never passes the size, so the subtraction cannot wrap.
    if (m_failed || m_size - m_position < bytes) {
        m_failed = true;
        return false;
    }
    uint64_t v = 0;
    // The first byte is the lowest: 34 12 gives 0x34 | 0x12 << 8 = 0x1234.
    for (size_t i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(m_data[m_position + i]) << (8 * i);
    m_position += bytes;
    // Assigned last, so a failed read leaves the caller's value alone.
    value = v;
    return true;
}

bool Reader::ReadU8(uint8_t& value) {
    uint64_t v;
    if (!Fetch(v, 1))
        return false;
    value = static_cast<uint8_t>(v);
    return true;
}

bool Reader::ReadU16(uint16_t& value) {
    uint64_t v;
    if (!Fetch(v, 2))
        return false;
    value = static_cast<uint16_t>(v);
    return true;
}

bool Reader::ReadU32(uint32_t& value) {
    uint64_t v;
    if (!Fetch(v, 4))
        return false;
    value = static_cast<uint32_t>(v);
    return true;
}

bool Reader::ReadU64(uint64_t& value) {
    return Fetch(value, 8);
}

bool Reader::ReadI16(int16_t& value) {
    uint16_t v;
    if (!ReadU16(v))
        return false;
    value = static_cast<int16_t>(v);
    return true;
}

bool Reader::ReadI32(int32_t& value) {
    uint32_t v;
    if (!ReadU32(v))
        return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool Reader::ReadI64(int64_t& value) {
    uint64_t v;
    if (!Fetch(v, 8))
        return false;
    value = static_cast<int64_t>(v);
    return true;
}

bool Reader::ReadF32(float& value) {
    uint32_t bits;
    if (!ReadU32(bits))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool Reader::ReadF64(double& value) {
    uint64_t bits;
    if (!Fetch(bits, 8))
        return false;
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

// Copies all of the bytes or none; a short rest is not handed out in part.
bool Reader::ReadBytes(void* out, size_t size) {
    if (m_failed || m_size - m_position < size) {
        m_failed = true;
        return false;
    }
    // An empty reader may hold a null pointer, which memcpy must not get even for zero bytes.
    if (size > 0)
        std::memcpy(out, m_data + m_position, size);
    m_position += size;
    return true;
}

bool Reader::Skip(size_t size) {
    if (m_failed || m_size - m_position < size) {
        m_failed = true;
        return false;
    }
    m_position += size;
    return true;
}

bool Reader::Seek(size_t position) {
    // Going to the very end is allowed. Seeking back does not revive a reader that has failed.
    if (m_failed || position > m_size) {
        m_failed = true;
        return false;
    }
    m_position = position;
    return true;
}

} // namespace kv::bin

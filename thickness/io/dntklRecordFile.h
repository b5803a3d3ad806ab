// The framing of the binary result file: the size table, counts, and records made of a fixed
// header followed by counted arrays of fixed-size entries. Little-endian, no padding. Readers
// check every size, count and byte count against the file, so a damaged file fails cleanly.
#pragma once

#include "thickness/model/dntklLibFace.h"

#include <cstdint>
#include <cstdio>
#include <vector>

/// Fixed sizes of the result file's parts, in the order of its size table.
namespace dntklRecordSize {
inline constexpr int GroupCount = 4;
inline constexpr int BodyCount = 4;
inline constexpr int BodyHeader = 96;
inline constexpr int FaceHeader = 4;
inline constexpr int SectionFaceHeader = 12;
inline constexpr int EdgeLoopHeader = 12;
inline constexpr int PointLoopHeader = 12;
inline constexpr int EdgeLoopEntry = 40;
inline constexpr int PointLoopEntry = 32;
inline constexpr int FacetEntry = 32;
inline constexpr int VertexEntry = 24;
inline constexpr int FaceSurface = 80;
} // namespace dntklRecordSize

/// Reads exactly count bytes at the file's position; fails, reading nothing, when the file holds fewer.
bool dntklReadBlock(std::FILE* file, std::int64_t count, std::vector<std::uint8_t>& out);
/// Writes the bytes at the file's position.
bool dntklWriteBlock(std::FILE* file, const std::vector<std::uint8_t>& bytes);
/// A little-endian field of a record's raw entries; the caller keeps at + size within the bytes.
std::int32_t dntklGetI32(const std::vector<std::uint8_t>& bytes, size_t at);
double dntklGetF64(const std::vector<std::uint8_t>& bytes, size_t at);

/// A record's arrays are kept as raw entries; their fields belong to the records' owners.
struct dntklBodyRecord {
    /// 96 bytes; the vertex count sits at offset 8.
    std::vector<std::uint8_t> Header = std::vector<std::uint8_t>(dntklRecordSize::BodyHeader, 0);
    std::vector<std::uint8_t> Vertices;
};

struct dntklFaceRecord {
    std::vector<std::uint8_t> Facets;
    dntklFaceSurface Surface;
};

struct dntklSectionFaceRecord {
    std::int32_t InnerLoopCount = 0;
    std::vector<std::uint8_t> Vertices;
    std::vector<std::uint8_t> Facets;
};

struct dntklLoopRecord {
    std::int32_t Number = 0;
    std::int32_t Closed = 0;
    /// 40-byte entries with edge data, 32-byte entries with point data.
    bool EdgeData = false;
    std::vector<std::uint8_t> Entries;
};

/// Writes the 52-byte size table.
int dntklWriteSizeTable(std::FILE* file);
/// Reads a size table; 0 unless it matches the layout this library writes.
int dntklReadSizeTable(std::FILE* file);
/// Writes a group or body count.
int dntklWriteCount(std::FILE* file, std::int32_t count);
/// Reads a group or body count; 0 when short or negative.
int dntklReadCount(std::FILE* file, std::int32_t& count);

int dntklWriteRecord(std::FILE* file, const dntklBodyRecord& record);
int dntklWriteRecord(std::FILE* file, const dntklFaceRecord& record);
int dntklWriteRecord(std::FILE* file, const dntklSectionFaceRecord& record);
int dntklWriteRecord(std::FILE* file, const dntklLoopRecord& record);
/// Each reader answers 1 with the record filled, or 0 with the record unchanged.
int dntklReadRecord(std::FILE* file, dntklBodyRecord& record);
int dntklReadRecord(std::FILE* file, dntklFaceRecord& record);
int dntklReadRecord(std::FILE* file, dntklSectionFaceRecord& record);
int dntklReadRecord(std::FILE* file, dntklLoopRecord& record);

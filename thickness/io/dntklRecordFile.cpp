#include "thickness/io/dntklRecordFile.h"

#include <bit>
#include <cstring>

namespace {

namespace size = dntklRecordSize;

constexpr std::int32_t kSizeTable[12] = {size::GroupCount,      size::BodyCount,         size::BodyHeader,
                                         size::FaceHeader,      size::SectionFaceHeader, size::EdgeLoopHeader,
                                         size::PointLoopHeader, size::EdgeLoopEntry,     size::PointLoopEntry,
                                         size::FacetEntry,      size::VertexEntry,       size::FaceSurface};

std::int32_t DecodeInt32(const std::uint8_t* p) {
    const std::uint32_t v = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                            static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return static_cast<std::int32_t>(v);
}

/// Reads count entries of entrySize bytes; refuses negative counts and counts the file cannot hold.
bool ReadEntries(dntklRecordReader& reader, std::int32_t count, int entrySize,
                 std::vector<std::uint8_t>& out) {
    if (count < 0)
        return false;
    return reader.Bytes(static_cast<std::int64_t>(count) * entrySize, out);
}

void WriteSurface(dntklRecordWriter& writer, const dntklFaceSurface& s) {
    for (double v : s.Axis)
        writer.Double(v);
    for (double v : s.Origin)
        writer.Double(v);
    writer.Double(s.Radius);
    writer.Double(s.SpineRadius);
    writer.Int32(s.Kind);
    writer.Int32(s.Tag);
    writer.Int32(s.Filled);
    writer.Int32(s.SurfaceFlag);
}

bool ReadSurface(dntklRecordReader& reader, dntklFaceSurface& s) {
    bool ok = true;
    for (double& v : s.Axis)
        ok = ok && reader.Double(v);
    for (double& v : s.Origin)
        ok = ok && reader.Double(v);
    return ok && reader.Double(s.Radius) && reader.Double(s.SpineRadius) && reader.Int32(s.Kind) &&
           reader.Int32(s.Tag) && reader.Int32(s.Filled) && reader.Int32(s.SurfaceFlag);
}

} // namespace

void dntklRecordWriter::Int32(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
    m_ok = m_ok && m_file && std::fwrite(bytes, 1, 4, m_file) == 4;
}

void dntklRecordWriter::Double(double value) {
    const auto v = std::bit_cast<std::uint64_t>(value);
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
    m_ok = m_ok && m_file && std::fwrite(bytes, 1, 8, m_file) == 8;
}

void dntklRecordWriter::Bytes(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return;
    m_ok = m_ok && m_file && std::fwrite(bytes.data(), 1, bytes.size(), m_file) == bytes.size();
}

dntklRecordReader::dntklRecordReader(std::FILE* file) : m_file(file) {}

std::int64_t dntklRecordReader::Remaining() const {
    if (!m_file)
        return -1;
    const long here = std::ftell(m_file);
    if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(m_file);
    if (std::fseek(m_file, here, SEEK_SET) != 0 || end < here)
        return -1;
    return end - here;
}

bool dntklRecordReader::Bytes(std::int64_t count, std::vector<std::uint8_t>& out) {
    if (count < 0 || count > Remaining())
        return false;
    std::vector<std::uint8_t> bytes(static_cast<size_t>(count));
    if (count > 0 && std::fread(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        return false;
    out.swap(bytes);
    return true;
}

bool dntklRecordReader::Int32(std::int32_t& value) {
    std::uint8_t bytes[4];
    if (!m_file || std::fread(bytes, 1, 4, m_file) != 4)
        return false;
    value = DecodeInt32(bytes);
    return true;
}

bool dntklRecordReader::Double(double& value) {
    std::uint8_t bytes[8];
    if (!m_file || std::fread(bytes, 1, 8, m_file) != 8)
        return false;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    value = std::bit_cast<double>(v);
    return true;
}

int dntklWriteSizeTable(std::FILE* file) {
    dntklRecordWriter writer(file);
    writer.Int32(static_cast<std::int32_t>(sizeof(kSizeTable)));
    for (std::int32_t size : kSizeTable)
        writer.Int32(size);
    return writer.Ok();
}

int dntklReadSizeTable(std::FILE* file) {
    dntklRecordReader reader(file);
    std::int32_t length = 0;
    // The in-memory records have fixed layouts, so only the table this library writes can be read.
    if (!reader.Int32(length) || length != static_cast<std::int32_t>(sizeof(kSizeTable)))
        return 0;
    for (std::int32_t expected : kSizeTable) {
        std::int32_t size = 0;
        if (!reader.Int32(size) || size != expected)
            return 0;
    }
    return 1;
}

int dntklWriteCount(std::FILE* file, std::int32_t count) {
    dntklRecordWriter writer(file);
    writer.Int32(count);
    return writer.Ok();
}

int dntklReadCount(std::FILE* file, std::int32_t& count) {
    dntklRecordReader reader(file);
    std::int32_t value = 0;
    if (!reader.Int32(value) || value < 0)
        return 0;
    count = value;
    return 1;
}

int dntklWriteRecord(std::FILE* file, const dntklBodyRecord& record) {
    dntklRecordWriter writer(file);
    std::vector<std::uint8_t> header = record.Header;
    header.resize(size::BodyHeader, 0);
    const auto count = static_cast<std::int32_t>(record.Vertices.size() / size::VertexEntry);
    for (int i = 0; i < 4; ++i)
        header[8 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(count) >> (8 * i));
    writer.Bytes(header);
    writer.Bytes(record.Vertices);
    return writer.Ok();
}

int dntklReadRecord(std::FILE* file, dntklBodyRecord& record) {
    dntklRecordReader reader(file);
    dntklBodyRecord read;
    if (!reader.Bytes(size::BodyHeader, read.Header))
        return 0;
    if (!ReadEntries(reader, DecodeInt32(&read.Header[8]), size::VertexEntry, read.Vertices))
        return 0;
    record = std::move(read);
    return 1;
}

int dntklWriteRecord(std::FILE* file, const dntklFaceRecord& record) {
    dntklRecordWriter writer(file);
    writer.Int32(static_cast<std::int32_t>(record.Facets.size() / size::FacetEntry));
    writer.Bytes(record.Facets);
    WriteSurface(writer, record.Surface);
    return writer.Ok();
}

int dntklReadRecord(std::FILE* file, dntklFaceRecord& record) {
    dntklRecordReader reader(file);
    dntklFaceRecord read;
    std::int32_t count = 0;
    if (!reader.Int32(count) || !ReadEntries(reader, count, size::FacetEntry, read.Facets))
        return 0;
    if (!ReadSurface(reader, read.Surface))
        return 0;
    record = std::move(read);
    return 1;
}

int dntklWriteRecord(std::FILE* file, const dntklSectionFaceRecord& record) {
    dntklRecordWriter writer(file);
    writer.Int32(record.InnerLoopCount);
    writer.Int32(static_cast<std::int32_t>(record.Vertices.size() / size::VertexEntry));
    writer.Int32(static_cast<std::int32_t>(record.Facets.size() / size::FacetEntry));
    writer.Bytes(record.Vertices);
    writer.Bytes(record.Facets);
    return writer.Ok();
}

int dntklReadRecord(std::FILE* file, dntklSectionFaceRecord& record) {
    dntklRecordReader reader(file);
    dntklSectionFaceRecord read;
    std::int32_t vertices = 0, facets = 0;
    if (!reader.Int32(read.InnerLoopCount) || !reader.Int32(vertices) || !reader.Int32(facets))
        return 0;
    if (!ReadEntries(reader, vertices, size::VertexEntry, read.Vertices) ||
        !ReadEntries(reader, facets, size::FacetEntry, read.Facets))
        return 0;
    record = std::move(read);
    return 1;
}

int dntklWriteRecord(std::FILE* file, const dntklLoopRecord& record) {
    dntklRecordWriter writer(file);
    const int entry = record.EdgeData ? size::EdgeLoopEntry : size::PointLoopEntry;
    writer.Int32(record.Number);
    writer.Int32(record.Closed);
    writer.Int32(static_cast<std::int32_t>(record.Entries.size() / entry));
    writer.Bytes(record.Entries);
    return writer.Ok();
}

int dntklReadRecord(std::FILE* file, dntklLoopRecord& record) {
    dntklRecordReader reader(file);
    dntklLoopRecord read;
    read.EdgeData = record.EdgeData;
    std::int32_t count = 0;
    if (!reader.Int32(read.Number) || !reader.Int32(read.Closed) || !reader.Int32(count))
        return 0;
    if (!ReadEntries(reader, count, read.EdgeData ? size::EdgeLoopEntry : size::PointLoopEntry, read.Entries))
        return 0;
    record = std::move(read);
    return 1;
}

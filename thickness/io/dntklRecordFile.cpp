/*
 * Moves the blocks of the binary result file between disk and byte vectors: the size table, the
 * counts, and the body, face, section face and loop records. A record writer gathers the whole
 * record in one buffer and sends it out as a single block. A record reader takes the fixed-size
 * head, finds the entry counts in it and then reads that many entries, each length being checked
 * against what is left in the file. Results are built locally and handed over at the end, so a
 * failed read leaves the caller's record as it was, though the file position may have moved.
 */
#include "thickness/io/dntklRecordFile.h"

#include "platform/base/Binary.h"

namespace {

namespace size = dntklRecordSize;

// The order is part of the file format, because dntklReadSizeTable compares entry by entry.
// Changing a size or swapping two entries makes it refuse files written before the change.
constexpr std::int32_t kSizeTable[12] = {size::GroupCount,      size::BodyCount,         size::BodyHeader,
                                         size::FaceHeader,      size::SectionFaceHeader, size::EdgeLoopHeader,
                                         size::PointLoopHeader, size::EdgeLoopEntry,     size::PointLoopEntry,
                                         size::FacetEntry,      size::VertexEntry,       size::FaceSurface};

/// Bytes between the file's position and its end; -1 when the file cannot tell.
std::int64_t Remaining(std::FILE* file) {
    // Measures by seeking to the end and back, so the file must be seekable. On success the
    // position is where it was.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here)
        return -1;
    return end - here;
}

/// A fixed-size block read from the file, parsed field by field.
bool ReadFields(std::FILE* file, int count, std::vector<std::uint8_t>& bytes) {
    return dntklReadBlock(file, count, bytes);
}

/// Reads count entries of entrySize bytes; refuses negative counts and counts the file cannot hold.
bool ReadEntries(std::FILE* file, std::int32_t count, int entrySize, std::vector<std::uint8_t>& out) {
    // The count is widened before the multiplication: 100,000,000 entries of 32 bytes are
    // 3,200,000,000 bytes, more than 32 signed bits hold.
    return count >= 0 && dntklReadBlock(file, static_cast<std::int64_t>(count) * entrySize, out);
}

/// The whole entries of an array; a trailing partial entry is not written.
std::int32_t EntryCount(const std::vector<std::uint8_t>& entries, int entrySize) {
    // With entries of 32 bytes, 70 bytes count as 2 entries. WriteEntries cuts the bytes by the
    // same rule, so the stored count and the data agree.
    return static_cast<std::int32_t>(entries.size() / static_cast<size_t>(entrySize));
}

void WriteEntries(kv::bin::Writer& writer, const std::vector<std::uint8_t>& entries, int entrySize) {
    writer.WriteBytes(entries.data(), static_cast<size_t>(EntryCount(entries, entrySize)) * entrySize);
}

// The fields carry no marks in the file, so ParseSurface must read them in exactly this order and
// with these widths.
void WriteSurface(kv::bin::Writer& writer, const dntklFaceSurface& s) {
    for (double v : s.Axis)
        writer.WriteF64(v);
    for (double v : s.Origin)
        writer.WriteF64(v);
    writer.WriteF64(s.Radius);
    writer.WriteF64(s.SpineRadius);
    writer.WriteI32(s.Kind);
    writer.WriteI32(s.Tag);
    writer.WriteI32(s.Filled);
    writer.WriteI32(s.SurfaceFlag);
}

bool ParseSurface(const std::vector<std::uint8_t>& bytes, dntklFaceSurface& s) {
    kv::bin::Reader reader(bytes);
    for (double& v : s.Axis)
        reader.ReadF64(v);
    for (double& v : s.Origin)
        reader.ReadF64(v);
    reader.ReadF64(s.Radius);
    reader.ReadF64(s.SpineRadius);
    reader.ReadI32(s.Kind);
    reader.ReadI32(s.Tag);
    reader.ReadI32(s.Filled);
    reader.ReadI32(s.SurfaceFlag);
    // One test for all the reads above, whose own results are not looked at.
    return !reader.Failed();
}

int Flush(std::FILE* file, const kv::bin::Writer& writer) {
    return dntklWriteBlock(file, writer.Data()) ? 1 : 0;
}

} // namespace

bool dntklReadBlock(std::FILE* file, std::int64_t count, std::vector<std::uint8_t>& out) {
    // Comparing with the rest of the file before the buffer is made keeps a damaged count from
    // asking for a huge allocation. If Remaining gives -1, even a count of 0 is refused.
    if (!file || count < 0 || count > Remaining(file))
        return false;
    std::vector<std::uint8_t> bytes(static_cast<size_t>(count));
    if (count > 0 && std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
        return false;
    out.swap(bytes);
    return true;
}

// The caller must make sure that the four bytes from at on lie inside the vector; dntklGetF64
// needs eight in the same way.
std::int32_t dntklGetI32(const std::vector<std::uint8_t>& bytes, size_t at) {
    std::int32_t value = 0;
    kv::bin::Reader(bytes.data() + at, 4).ReadI32(value);
    return value;
}

double dntklGetF64(const std::vector<std::uint8_t>& bytes, size_t at) {
    double value = 0.0;
    kv::bin::Reader(bytes.data() + at, 8).ReadF64(value);
    return value;
}

bool dntklWriteBlock(std::FILE* file, const std::vector<std::uint8_t>& bytes) {
    // An empty block succeeds without a call to fwrite. A short write counts as a failure.
    return file && (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
}

int dntklWriteSizeTable(std::FILE* file) {
    kv::bin::Writer writer;
    // The length covers the twelve entries but not itself: it is 48, and the whole block takes 52
    // bytes.
    writer.WriteI32(static_cast<std::int32_t>(sizeof(kSizeTable)));
    for (std::int32_t entry : kSizeTable)
        writer.WriteI32(entry);
    return Flush(file, writer);
}

int dntklReadSizeTable(std::FILE* file) {
    std::vector<std::uint8_t> bytes;
    // The in-memory records have fixed layouts, so only the table this library writes can be read.
    if (!ReadFields(file, 4 + static_cast<int>(sizeof(kSizeTable)), bytes))
        return 0;
    kv::bin::Reader reader(bytes);
    std::int32_t length = 0;
    if (!reader.ReadI32(length) || length != static_cast<std::int32_t>(sizeof(kSizeTable)))
        return 0;
    for (std::int32_t expected : kSizeTable) {
        std::int32_t entry = 0;
        if (!reader.ReadI32(entry) || entry != expected)
            return 0;
    }
    return 1;
}

int dntklWriteCount(std::FILE* file, std::int32_t count) {
    kv::bin::Writer writer;
    writer.WriteI32(count);
    return Flush(file, writer);
}

int dntklReadCount(std::FILE* file, std::int32_t& count) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFields(file, size::BodyCount, bytes))
        return 0;
    kv::bin::Reader reader(bytes);
    std::int32_t value = 0;
    // A negative count is refused before the caller's variable is touched.
    if (!reader.ReadI32(value) || value < 0)
        return 0;
    count = value;
    return 1;
}

int dntklWriteRecord(std::FILE* file, const dntklBodyRecord& record) {
    kv::bin::Writer writer;
    std::vector<std::uint8_t> header = record.Header;
    // Brings the copy to the exact head size that the reader expects: a shorter header is filled
    // up with zeros, a longer one is cut.
    header.resize(size::BodyHeader, 0);
    writer.WriteBytes(header.data(), header.size());
    // The third integer of the header is overwritten with the number of vertices that really
    // follow, whatever the caller put there. The reader takes its count from this place.
    writer.PatchU32(8, static_cast<std::uint32_t>(EntryCount(record.Vertices, size::VertexEntry)));
    WriteEntries(writer, record.Vertices, size::VertexEntry);
    return Flush(file, writer);
}

int dntklReadRecord(std::FILE* file, dntklBodyRecord& record) {
    dntklBodyRecord read;
    if (!ReadFields(file, size::BodyHeader, read.Header))
        return 0;
    kv::bin::Reader reader(read.Header);
    std::int32_t count = 0;
    if (!reader.Seek(8) || !reader.ReadI32(count) ||
        !ReadEntries(file, count, size::VertexEntry, read.Vertices))
        return 0;
    record = std::move(read);
    return 1;
}

int dntklWriteRecord(std::FILE* file, const dntklFaceRecord& record) {
    kv::bin::Writer writer;
    // The surface comes after the entries, so its place in the file depends on this count. A
    // reader has to get through the entries before it can reach the surface.
    writer.WriteI32(EntryCount(record.Facets, size::FacetEntry));
    WriteEntries(writer, record.Facets, size::FacetEntry);
    WriteSurface(writer, record.Surface);
    return Flush(file, writer);
}

int dntklReadRecord(std::FILE* file, dntklFaceRecord& record) {
    dntklFaceRecord read;
    std::vector<std::uint8_t> header, surface;
    std::int32_t count = 0;
    if (!ReadFields(file, size::FaceHeader, header) || !kv::bin::Reader(header).ReadI32(count))
        return 0;
    if (!ReadEntries(file, count, size::FacetEntry, read.Facets) ||
        !ReadFields(file, size::FaceSurface, surface) || !ParseSurface(surface, read.Surface))
        return 0;
    record = std::move(read);
    return 1;
}

// Both counts stand in the head, ahead of both arrays, and the vertices come before the facets.
int dntklWriteRecord(std::FILE* file, const dntklSectionFaceRecord& record) {
    kv::bin::Writer writer;
    writer.WriteI32(record.InnerLoopCount);
    writer.WriteI32(EntryCount(record.Vertices, size::VertexEntry));
    writer.WriteI32(EntryCount(record.Facets, size::FacetEntry));
    WriteEntries(writer, record.Vertices, size::VertexEntry);
    WriteEntries(writer, record.Facets, size::FacetEntry);
    return Flush(file, writer);
}

int dntklReadRecord(std::FILE* file, dntklSectionFaceRecord& record) {
    dntklSectionFaceRecord read;
    std::vector<std::uint8_t> header;
    if (!ReadFields(file, size::SectionFaceHeader, header))
        return 0;
    kv::bin::Reader reader(header);
    std::int32_t vertices = 0, facets = 0;
    if (!reader.ReadI32(read.InnerLoopCount) || !reader.ReadI32(vertices) || !reader.ReadI32(facets))
        return 0;
    // The second call checks its count against what the vertices have left of the file.
    if (!ReadEntries(file, vertices, size::VertexEntry, read.Vertices) ||
        !ReadEntries(file, facets, size::FacetEntry, read.Facets))
        return 0;
    record = std::move(read);
    return 1;
}

int dntklWriteRecord(std::FILE* file, const dntklLoopRecord& record) {
    // The kind of loop sets the entry size, but the flag itself is not written. Whoever reads the
    // record must know the kind beforehand.
    const int entry = record.EdgeData ? size::EdgeLoopEntry : size::PointLoopEntry;
    kv::bin::Writer writer;
    writer.WriteI32(record.Number);
    writer.WriteI32(record.Closed);
    writer.WriteI32(EntryCount(record.Entries, entry));
    WriteEntries(writer, record.Entries, entry);
    return Flush(file, writer);
}

int dntklReadRecord(std::FILE* file, dntklLoopRecord& record) {
    const int entry = record.EdgeData ? size::EdgeLoopEntry : size::PointLoopEntry;
    dntklLoopRecord read;
    // EdgeData is an input here: the caller sets it before the call, and it picks the head and
    // entry sizes. It is copied because the move at the end replaces the whole record and would
    // otherwise lose it.
    read.EdgeData = record.EdgeData;
    std::vector<std::uint8_t> header;
    if (!ReadFields(file, record.EdgeData ? size::EdgeLoopHeader : size::PointLoopHeader, header))
        return 0;
    kv::bin::Reader reader(header);
    std::int32_t count = 0;
    if (!reader.ReadI32(read.Number) || !reader.ReadI32(read.Closed) || !reader.ReadI32(count) ||
        !ReadEntries(file, count, entry, read.Entries))
        return 0;
    record = std::move(read);
    return 1;
}

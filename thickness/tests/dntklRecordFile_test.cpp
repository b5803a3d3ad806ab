// The binary result file's framing, and damaged files that must fail cleanly.
#include "thickness/io/dntklRecordFile.h"
#include "thickness/ops/dntklSession.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File Temporary() {
    return File(std::tmpfile(), std::fclose);
}

// Flushes first so that buffered writes are in the file, then reads from the start whatever the
// position was. The file is left at its end, so a caller that reads on has to rewind.
std::vector<std::uint8_t> Contents(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::vector<std::uint8_t> bytes;
    // An int is needed here: in a char, a 0xff byte could be mistaken for EOF and end the loop
    // early.
    for (int c; (c = std::fgetc(file)) != EOF;)
        bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

/// A file holding exactly the bytes, positioned at its start.
File WithBytes(const std::vector<std::uint8_t>& bytes) {
    File file = Temporary();
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

// Stores the value lowest byte first over four bytes that must already exist. The cast to unsigned
// gives negative values a defined bit pattern to shift: -5 becomes fb ff ff ff.
void PutInt32(std::vector<std::uint8_t>& bytes, size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> (8 * i));
}

TEST(RecordFile, SizeTableAndRecordLengthsFollowTheFixedLayout) {
    File file = Temporary();
    ASSERT_EQ(dntklWriteSizeTable(file.get()), 1);
    const std::vector<std::uint8_t> table = Contents(file.get());
    ASSERT_EQ(table.size(), 52u);
    // The first value is the byte length of the twelve that follow, 12 * 4 = 48, which makes the
    // whole table 4 + 48 = 52 bytes.
    const std::int32_t expected[13] = {48, 4, 4, 96, 4, 12, 12, 12, 40, 32, 32, 24, 80};
    for (int i = 0; i < 13; ++i) {
        std::int32_t v;
        std::memcpy(&v, &table[4 * i], 4);
        EXPECT_EQ(v, expected[i]) << i;
    }

    struct Case {
        const char* name;
        std::function<int(std::FILE*)> write;
        size_t length;
    };
    // Each length is a fixed part plus the arrays. The holders keep their arrays as raw bytes, so
    // three loop entries of 32 bytes are 96 bytes and the record is 12 + 96 = 108 long.
    const Case cases[] = {
        {"face without facets", [](std::FILE* f) { return dntklWriteRecord(f, dntklFaceRecord{}); }, 4 + 80},
        {"loop of three points",
         [](std::FILE* f) {
             dntklLoopRecord loop;
             loop.Entries.assign(3 * 32, 1);
             return dntklWriteRecord(f, loop);
         },
         12 + 3 * 32},
        {"body with two vertices",
         [](std::FILE* f) {
             dntklBodyRecord body;
             body.Vertices.assign(2 * 24, 7);
             return dntklWriteRecord(f, body);
         },
         96 + 2 * 24},
    };
    for (const Case& c : cases) {
        File out = Temporary();
        ASSERT_EQ(c.write(out.get()), 1) << c.name;
        EXPECT_EQ(Contents(out.get()).size(), c.length) << c.name;
    }
}

TEST(RecordFile, RecordsReadBackWhatWasWritten) {
    File file = Temporary();
    dntklFaceRecord face;
    face.Facets.assign(2 * 32, 0x5a);
    face.Surface.Kind = 2;
    face.Surface.Radius = 12.5;
    face.Surface.Tag = 4;
    dntklSectionFaceRecord section;
    section.InnerLoopCount = 1;
    section.Vertices.assign(3 * 24, 3);
    section.Facets.assign(1 * 32, 9);
    ASSERT_EQ(dntklWriteSizeTable(file.get()), 1);
    ASSERT_EQ(dntklWriteRecord(file.get(), face), 1);
    ASSERT_EQ(dntklWriteRecord(file.get(), section), 1);
    // The records carry no type of their own here, so they have to be read in the order in which
    // they were written, size table first.
    std::rewind(file.get());

    ASSERT_EQ(dntklReadSizeTable(file.get()), 1);
    dntklFaceRecord faceRead;
    ASSERT_EQ(dntklReadRecord(file.get(), faceRead), 1);
    EXPECT_EQ(faceRead.Facets, face.Facets);
    EXPECT_EQ(faceRead.Surface.Radius, 12.5);
    EXPECT_EQ(faceRead.Surface.Tag, 4);
    dntklSectionFaceRecord sectionRead;
    ASSERT_EQ(dntklReadRecord(file.get(), sectionRead), 1);
    EXPECT_EQ(sectionRead.InnerLoopCount, 1);
    EXPECT_EQ(sectionRead.Vertices, section.Vertices);
    EXPECT_EQ(sectionRead.Facets, section.Facets);
}

TEST(RecordFile, DamagedRecordsFailAndLeaveTheHolderUnchanged) {
    dntklFaceRecord face;
    face.Facets.assign(2 * 32, 1);
    File source = Temporary();
    dntklWriteRecord(source.get(), face);
    const std::vector<std::uint8_t> good = Contents(source.get());

    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
    };
    // The undamaged record is 4 + 2 * 32 + 80 = 148 bytes. Cutting it to 44 ends 8 bytes into the
    // second facet, and a count of 3 asks for 180 bytes. INT_MAX facets of 32 bytes would also
    // overflow a 32-bit byte count.
    const Case cases[] = {
        {"truncated surface", [](auto& b) { b.resize(b.size() - 1); }},
        {"truncated facets", [](auto& b) { b.resize(4 + 40); }},
        {"header only, cut", [](auto& b) { b.resize(3); }},
        {"empty file", [](auto& b) { b.clear(); }},
        {"count one too many", [](auto& b) { PutInt32(b, 0, 3); }},
        {"huge count", [](auto& b) { PutInt32(b, 0, INT_MAX); }},
        {"negative count", [](auto& b) { PutInt32(b, 0, -1); }},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        File file = WithBytes(bytes);
        dntklFaceRecord holder;
        // A filling that is not in the file shows whether a failed read has touched the holder,
        // even when the count was readable and only a later part was missing.
        holder.Facets.assign(32, 0xee);
        EXPECT_EQ(dntklReadRecord(file.get(), holder), 0) << c.name;
        EXPECT_EQ(holder.Facets, std::vector<std::uint8_t>(32, 0xee)) << c.name;
    }

    dntklBodyRecord body;
    File bodyFile = Temporary();
    dntklWriteRecord(bodyFile.get(), body);
    std::vector<std::uint8_t> inflated = Contents(bodyFile.get());
    // The third 32-bit value of the header now announces 1 << 30 elements, while the file holds
    // little more than the header.
    PutInt32(inflated, 8, 1 << 30);
    File bad = WithBytes(inflated);
    EXPECT_EQ(dntklReadRecord(bad.get(), body), 0);

    dntklLoopRecord loop;
    // The flag is set on the holder before the read. The count of -5 sits in the last four bytes
    // of the 12-byte header and has to be refused before it is used as a size.
    loop.EdgeData = true;
    std::vector<std::uint8_t> loopBytes(12, 0);
    PutInt32(loopBytes, 8, -5);
    File badLoop = WithBytes(loopBytes);
    EXPECT_EQ(dntklReadRecord(badLoop.get(), loop), 0);
}

TEST(RecordFile, ForeignSizeTablesAreRefused) {
    File file = Temporary();
    dntklWriteSizeTable(file.get());
    const std::vector<std::uint8_t> good = Contents(file.get());
    struct Case {
        const char* name;
        size_t offset;
        std::int32_t value;
    };
    // Offset 12 is the fourth value, the body header's 96 bytes. A table that disagrees in one
    // size is refused as a whole.
    const Case cases[] = {
        {"longer list", 0, 52}, {"negative length", 0, -48}, {"larger body header", 12, 200}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        PutInt32(bytes, c.offset, c.value);
        File damaged = WithBytes(bytes);
        EXPECT_EQ(dntklReadSizeTable(damaged.get()), 0) << c.name;
    }
    // Thirty bytes end inside the eighth value, after seven whole ones.
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + 30);
    File truncated = WithBytes(cut);
    EXPECT_EQ(dntklReadSizeTable(truncated.get()), 0);
}

TEST(RecordFile, ResultFilesOfAnEmptySessionRoundTripAndDamagedOnesFail) {
    dntklSession* session = nullptr;
    dntklSession** handle = dntklCreateSession(&session);
    File file = Temporary();
    // The prefix that the writer's caller supplies: where the size table starts, then fixed fields.
    std::vector<std::uint8_t> prefix(8 + 15 + 15 + 4 + 30, 0);
    // The first eight bytes hold the table's offset, lowest byte first. The prefix is 72 bytes
    // long, so one byte is enough. The name goes in without its terminator, which the zeros behind
    // it supply.
    prefix[0] = static_cast<std::uint8_t>(prefix.size());
    std::memcpy(&prefix[8 + 15 + 15 + 4], "ThicknessChecker", 16);
    std::fwrite(prefix.data(), 1, prefix.size(), file.get());
    ASSERT_EQ(dntklWriteResults(handle, file.get(), "ThicknessChecker"), 1);
    const std::vector<std::uint8_t> good = Contents(file.get());
    // With no bodies in the session the file is 72 + 52 + 4 + 4 = 132 bytes.
    EXPECT_EQ(good.size(), prefix.size() + 52 + 4 + 4);
    std::rewind(file.get());
    EXPECT_EQ(dntklReadResults(handle, file.get()), 1);

    // The cuts fall before the first byte, inside the prefix, 10 bytes into the size table and
    // inside the last four-byte value.
    for (size_t cut : {size_t{0}, size_t{20}, prefix.size() + 10, good.size() - 2}) {
        File truncated = WithBytes(std::vector<std::uint8_t>(good.begin(), good.begin() + cut));
        EXPECT_EQ(dntklReadResults(handle, truncated.get()), 0) << cut;
    }
    std::vector<std::uint8_t> farOffset = good;
    // This is the highest byte of the offset, so the table start lies far past the end while the
    // number stays positive as a signed 64-bit value.
    farOffset[7] = 0x7f;
    File far = WithBytes(farOffset);
    EXPECT_EQ(dntklReadResults(handle, far.get()), 0);
    EXPECT_EQ(dntklReadResults(handle, nullptr), 0);
    EXPECT_EQ(dntklWriteResults(handle, nullptr, "ThicknessChecker"), 0);
    // None of the failed reads has left a body behind in the session.
    EXPECT_EQ(dntklGetBodyCount(handle), 0);
    dntklDestroySession(handle);
}

} // namespace

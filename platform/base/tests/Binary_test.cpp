#include "platform/base/Binary.h"

#include <gtest/gtest.h>

TEST(Binary, WriterIsLittleEndianWithoutPadding) {
    kv::bin::Writer w;
    w.WriteU8(0x01);
    w.WriteU16(0x0302);
    w.WriteU32(0x07060504);
    w.WriteI32(-2);
    w.WriteF32(1.0f);
    w.WriteBytes("ab", 2);
    w.WriteZeros(1);
    const std::vector<uint8_t> expected = {1,    2,    3, 4, 5,    6,    7,   0xFE, 0xFF,
                                           0xFF, 0xFF, 0, 0, 0x80, 0x3F, 'a', 'b',  0};
    EXPECT_EQ(w.Data(), expected);
    EXPECT_TRUE(w.PatchU32(1, 0xAABBCCDD));
    EXPECT_EQ(w.Data()[1], 0xDD);
    EXPECT_FALSE(w.PatchU32(15, 1));
}

TEST(Binary, ReaderRoundTripsEveryField) {
    kv::bin::Writer w;
    w.WriteU64(0x0102030405060708ull);
    w.WriteI16(-300);
    w.WriteF64(0.1);
    w.WriteI64(-5);
    kv::bin::Reader r(w.Data());
    uint64_t u = 0;
    int16_t s = 0;
    double d = 0;
    int64_t l = 0;
    EXPECT_TRUE(r.ReadU64(u) && r.ReadI16(s) && r.ReadF64(d) && r.ReadI64(l));
    EXPECT_EQ(u, 0x0102030405060708ull);
    EXPECT_EQ(s, -300);
    EXPECT_EQ(d, 0.1);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(Binary, ReaderNeverPassesTheEnd) {
    const uint8_t data[] = {1, 2, 3};
    kv::bin::Reader r(data, sizeof data);
    uint16_t a = 0;
    uint32_t b = 0xDEAD;
    EXPECT_TRUE(r.ReadU16(a));
    EXPECT_FALSE(r.ReadU32(b));
    EXPECT_EQ(b, 0xDEADu); // output untouched
    uint8_t c = 0;
    EXPECT_FALSE(r.ReadU8(c)); // a failed reader stays failed
    EXPECT_TRUE(r.Failed());

    kv::bin::Reader s(data, sizeof data);
    char buffer[4];
    EXPECT_FALSE(s.ReadBytes(buffer, 4));
    kv::bin::Reader t(data, sizeof data);
    EXPECT_FALSE(t.Skip(static_cast<size_t>(-1)));
    kv::bin::Reader v(data, sizeof data);
    EXPECT_TRUE(v.Seek(3));
    EXPECT_FALSE(v.Seek(4));
    kv::bin::Reader empty(nullptr, 10);
    EXPECT_FALSE(empty.ReadU8(c));
}

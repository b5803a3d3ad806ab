// The thickness library's binary result file: the first byte picks what the rest is read as (a
// whole result file, a run of body, face, section-face or loop records, or one body's records). A record that
// reads writes back to bytes that read again to the same record.
#include "fuzz/FuzzSupport.h"
#include "thickness/io/dntklRecordFile.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/ops/dntklSession.h"

#include <memory>

using namespace kv::fuzz;

namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Writes the record to a temporary file and reads the whole file back, so two records can be
// compared by their written bytes without a comparison of their own. A temporary file that cannot
// be made aborts here too.
std::vector<std::uint8_t> Written(const auto& record) {
    File file(std::tmpfile(), std::fclose);
    Expect(file && dntklWriteRecord(file.get(), record) == 1, "a record that was read does not write");
    std::fflush(file.get());
    std::vector<std::uint8_t> bytes;
    std::rewind(file.get());
    // `c` stays an int so that a 0xFF byte is not taken for EOF.
    for (int c; (c = std::fgetc(file.get())) != EOF;)
        bytes.push_back(static_cast<std::uint8_t>(c));
    return bytes;
}

// Reads records back to back until one is refused, which also ends the run at the end of the data,
// or until 64 are read. The comparison is between the two written forms, never with the input, so
// input bytes that the writer would put differently are no fault.
template <typename Record> void ReadRecords(std::FILE* file) {
    for (int i = 0; i < 64; ++i) {
        Record record;
        if (dntklReadRecord(file, record) != 1)
            return;
        std::vector<std::uint8_t> bytes = Written(record);
        // The stream reads `bytes` in place; declared after it, it is closed first.
        File again(fmemopen(bytes.data(), bytes.size(), "rb"), std::fclose);
        Record copy;
        Expect(again && dntklReadRecord(again.get(), copy) == 1, "a written record does not read back");
        Expect(Written(copy) == bytes, "a record read back differs from the one written");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One byte to pick the reader and at least one for it to read.
    if (size < 2)
        return 0;
    std::vector<std::uint8_t> bytes(data + 1, data + size);
    File file(fmemopen(bytes.data(), bytes.size(), "rb"), std::fclose);
    if (!file)
        return 0;
    switch (data[0] % 6) {
    case 0: {
        dntklSession* session = nullptr;
        dntklSession** handle = dntklCreateSession(&session);
        if (dntklReadResults(handle, file.get()) != 1)
            Expect(dntklGetBodyCount(handle) == 0, "a result file that failed added bodies");
        dntklDestroySession(handle);
        break;
    }
    case 1:
        ReadRecords<dntklBodyRecord>(file.get());
        break;
    case 2:
        ReadRecords<dntklFaceRecord>(file.get());
        break;
    case 3:
        ReadRecords<dntklSectionFaceRecord>(file.get());
        break;
    case 4:
        ReadRecords<dntklLoopRecord>(file.get());
        break;
    case 5: {
        dntklLibBody body(1, 0);
        int facets = 0, sections = 0;
        // The first byte also gives the second argument, 0 to 2: 5 passes 0, 11 passes 1, 17
        // passes 2 and 23 passes 0 again.
        if (body.ReadBinary(file.get(), data[0] / 6 % 3, facets, sections) != 1)
            Expect(body.GetFaceCount() == 0 && body.GetTotalFacetCount() == 0,
                   "a damaged body record changed the body");
        break;
    }
    }
    return 0;
}

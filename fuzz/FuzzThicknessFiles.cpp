// The thickness library's body files: the first byte picks the kind (ASCII or binary STL, or the
// XML result file) and the rest is the file, read into a new body. A file that reads gives a body
// whose faces hold no more facets than the body counts.
#include "fuzz/FuzzSupport.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"

using namespace kv::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const fs::path folder = CleanFolder("thickness-files");
    const fs::path path = folder / (data[0] % 2 == 0 ? "body.stl" : "body.xml");
    WriteFile(path, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const Snapshot before = Take(folder);
    dntklLibBody body(1, 0);
    if (body.ReadFile(path.c_str(), 1.0) == 1) {
        int facets = 0;
        for (int f = 0; f < body.GetFaceCount(); ++f)
            facets += body.GetFace(f)->GetFacetCount();
        Expect(facets <= body.GetTotalFacetCount(), "the body counts fewer facets than its faces hold");
    }
    ExpectUnchanged(before, Take(folder), "the body file reader");
    return 0;
}

// Report packages (.ruz): any bytes as a package unpacked into a folder. Whatever the entry
// names, sizes and counts, nothing is written outside the target folder, the package stays as it
// is, and what is written there is plain files and folders.
#include "framework/package/FolderPackage.h"
#include "fuzz/FuzzSupport.h"

using namespace kv::fuzz;

namespace {

/// The snapshot without the target folder and what is below it.
Snapshot Outside(const Snapshot& snapshot, const std::string& target) {
    Snapshot outside;
    for (const auto& [name, bytes] : snapshot)
        if (name != target && name.rfind(target + "/", 0) != 0)
            outside[name] = bytes;
    return outside;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The target lies a few levels down, so that names climbing out land where the check sees them.
    const fs::path folder = CleanFolder("package");
    const fs::path target = folder / "a" / "b" / "c" / "out";
    fs::create_directories(target);
    const fs::path package = folder / "a" / "report.ruz";
    WriteFile(package, std::string(reinterpret_cast<const char*>(data), size));
    WriteFile(folder / "a" / "b" / "c" / "kept.txt", "kept");
    const Snapshot before = Take(folder);

    UnpackLimits limits;
    limits.maxEntries = 1000;
    limits.maxTotalBytes = 16 << 20;
    const int result =
        UnpackPackage(CString(package.wstring().c_str()), CString(target.wstring().c_str()), limits);
    Expect(result <= 0 && result >= kUnpackCannotOpen, "unpacking answered an unknown code");

    const Snapshot after = Take(folder);
    const std::string inside = "a/b/c/out";
    ExpectUnchanged(Outside(before, inside), Outside(after, inside), "unpacking");
    for (const auto& [name, bytes] : after)
        Expect(bytes[0] == 'f' || bytes[0] == 'd', "unpacking made a link or special file");
    return 0;
}

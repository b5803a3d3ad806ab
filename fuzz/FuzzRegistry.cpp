// Registry hives: any bytes as a hive file. A damaged hive is refused and stays as it is; a
// readable one is left alone by a change that changes nothing, and keeps a real change.
#include "fuzz/FuzzSupport.h"
#include "platform/win32/Registry.h"
#include "platform/win32/RegistryHive.h"

using namespace kv::fuzz;
using kv::registry::Key;
using kv::registry::RegistryHive;

namespace {

std::size_t CountValues(const Key& key, int depth) {
    Expect(depth < 10000, "a hive nests deeper than it can be walked");
    std::size_t count = key.values.size();
    for (const auto& subkey : key.subkeys)
        count += CountValues(*subkey, depth + 1);
    return count;
}

/// The snapshot without the lock file, which locking may leave behind empty.
Snapshot WithoutLock(Snapshot snapshot) {
    snapshot.erase("hive.lock");
    return snapshot;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = CleanFolder("registry");
    const fs::path path = folder / "hive.json";
    WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
    const Snapshot before = Take(folder);

    RegistryHive hive(path.string());
    const LONG read = hive.Refresh();
    const LONG untouched = hive.Modify([](Key&, bool& changed) {
        changed = false;
        return LONG(ERROR_SUCCESS);
    });
    ExpectUnchanged(before, WithoutLock(Take(folder)), "the hive reader");
    Expect(read == untouched, "reading and locking the same hive disagree");
    if (read != ERROR_SUCCESS)
        return 0;

    const std::size_t values = CountValues(hive.Root(), 0);
    const LONG written = hive.Modify([](Key& root, bool& changed) {
        changed = root.AddSubkey(L"Fuzz").SetValue(L"Written", REG_SZ, kv::registry::EncodeUtf16(L"yes"));
        return LONG(ERROR_SUCCESS);
    });
    Expect(written == ERROR_SUCCESS, "a readable hive cannot be changed");
    RegistryHive again(path.string());
    Expect(again.Refresh() == ERROR_SUCCESS, "a saved hive does not read back");
    const Key* fuzz = again.Root().FindSubkey(L"Fuzz");
    Expect(fuzz && fuzz->FindValue(L"Written"), "a saved value is missing");
    Expect(CountValues(again.Root(), 0) >= values, "saving a hive lost values");
    return 0;
}

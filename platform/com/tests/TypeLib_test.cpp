/*
 * Writes small type library files to the temporary directory, then loads, registers and
 * unregisters them through the platform's type library calls. The first test takes one library
 * through that whole sequence, and its registry checks hold only in that order. The second test
 * collects inputs that must be refused with one and the same error code.
 */
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "platform/com/TypeLib.h"
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

constexpr GUID kLibrary = {0x6C2D9E40, 0x1F3A, 0x4B5C, {0x8D, 0x9E, 0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F}};

std::wstring TempFile(const char* name) {
    return kv::FromUtf8(std::string(std::getenv("TMPDIR")) + "/" + name);
}

bool KeyExists(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

TEST(TypeLib, LoadsTheIdentityAndRegistersItOnRequest) {
    const auto bstrsBefore = kv::com::LiveBstrCount();
    const std::wstring path = TempFile("Sample.tlb");
    ASSERT_TRUE(kv::com::WriteTypeLibFile(path, kLibrary, 34, 2, L"SampleLib"));
    // The registry spells versions in hexadecimal, so version 34.2 is found under 22.2 (34 =
    // 0x22).
    const std::wstring key = L"TypeLib\\" + kv::com::GuidToString(kLibrary) + L"\\22.2";

    ITypeLib* library = nullptr;
    ASSERT_EQ(LoadTypeLibEx(path.c_str(), REGKIND_NONE, &library), S_OK);
    // Loading with REGKIND_NONE must leave the registry alone; only RegisterTypeLib below creates
    // the key.
    EXPECT_FALSE(KeyExists(key));
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(library->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, kLibrary);
    EXPECT_EQ(attr->wMajorVerNum, 34);
    EXPECT_EQ(attr->wMinorVerNum, 2);
    library->ReleaseTLibAttr(attr);
    EXPECT_EQ(library->GetTypeInfoCount(), 0u);

    ASSERT_EQ(RegisterTypeLib(library, path.c_str(), nullptr), S_OK);
    library->Release();
    EXPECT_TRUE(KeyExists(key + L"\\0\\win64"));
    EXPECT_EQ(UnRegisterTypeLib(kLibrary, 34, 2, 0, SYS_WIN64), S_OK);
    // Removing the last version must also remove the library's GUID key, so a second removal finds
    // nothing and fails.
    EXPECT_FALSE(KeyExists(L"TypeLib\\" + kv::com::GuidToString(kLibrary)));
    EXPECT_EQ(UnRegisterTypeLib(kLibrary, 34, 2, 0, SYS_WIN64), TYPE_E_REGISTRYACCESS);
    EXPECT_EQ(kv::com::LiveBstrCount(), bstrsBefore);
}

TEST(TypeLib, MissingOrForeignFilesFailToLoad) {
    ITypeLib* library = nullptr;
    EXPECT_EQ(LoadTypeLibEx(TempFile("absent.tlb").c_str(), REGKIND_NONE, &library), TYPE_E_CANTLOADLIBRARY);
    const std::wstring foreign = TempFile("foreign.tlb");
    // The temporary stream closes at the end of this statement, so the text has reached the file
    // before the load.
    std::ofstream(kv::ToUtf8(foreign)) << "MSFT binary\n";
    EXPECT_EQ(LoadTypeLibEx(foreign.c_str(), REGKIND_NONE, &library), TYPE_E_CANTLOADLIBRARY);
    const std::wstring noVersion = TempFile("noversion.tlb");
    std::ofstream(kv::ToUtf8(noVersion))
        << "KVTYPELIB 1\nguid=" << kv::ToUtf8(kv::com::GuidToString(kLibrary)) << "\n";
    EXPECT_EQ(LoadTypeLibEx(noVersion.c_str(), REGKIND_NONE, &library), TYPE_E_CANTLOADLIBRARY);
    EXPECT_EQ(library, nullptr);
}

} // namespace

/*
 * Exercises the Win32 module calls on Linux, where a request for a .dll is answered with a shared
 * object, a folder of resources or a bare record. The tests load sample modules, look up exports,
 * release the handles, and read attach and detach counts from environment variables of the
 * process. The fixture clears the sample's counters and makes a scratch folder for each test. The
 * startup test stands outside the fixture and goes first, because it needs a module table that no
 * load has touched.
 */
#include "platform/base/Export.h"
#include "platform/base/LastError.h"
#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

KV_EXPORT int DependencyOnly();

namespace {

namespace stdfs = std::filesystem;

// An unset variable counts as 0, so unsetenv is enough to start a count again.
int Count(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::atoi(value) : 0;
}

/// An export as the function type it really has (through the generic function pointer type).
template <class Function> Function As(FARPROC address) {
    // Function has to match the export's real signature, since calling through a wrong function
    // type is undefined.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

int Call(FARPROC function) {
    return As<int (*)()>(function)();
}

// The string is built from the returned length, so a failed call, which returns 0, gives an empty
// string. A null module asks for the program's own path.
std::wstring FileName(HMODULE module) {
    wchar_t buffer[4096] = {};
    DWORD length = GetModuleFileNameW(module, buffer, 4096);
    return std::wstring(buffer, length);
}

// First in this file: no module has been loaded through the table yet.
TEST(StartupModuleTest, ModulesLinkedWithTheProgramAreKnownByName) {
    HMODULE dependency = GetModuleHandleW(L"sampledependency.dll");
    ASSERT_NE(dependency, nullptr);
    // Equal addresses show that the handle leads to the copy the program was linked with, not to a
    // second one.
    EXPECT_EQ(As<int (*)()>(GetProcAddress(dependency, "DependencyOnly")), &DependencyOnly);
    EXPECT_EQ(DependencyOnly(), 7);
    EXPECT_EQ(kv::ModuleResourceFolder(dependency), kv::InstallationFolder() + L"/SampleDependency.res");
}

class ModuleTest : public testing::Test {
protected:
    void SetUp() override {
        // The environment outlives a test, so counts left by an earlier one would add to the exact
        // numbers expected later.
        unsetenv("KV_SAMPLE_ATTACHES");
        unsetenv("KV_SAMPLE_DETACHES");
        scratch_ = kv::fs::MakeUniqueFolder(L"modules");
        ASSERT_FALSE(scratch_.empty());
    }
    void TearDown() override {
        // The DLL directory is a setting of the whole process; left in place it would send later
        // loads to a folder that is about to be deleted.
        SetDllDirectoryW(nullptr);
        kv::fs::DeleteCreatedPath(scratch_);
    }
    std::wstring scratch_;
};

TEST_F(ModuleTest, DllNameLoadsSoBesideCallerWithOneAttachAndDetach) {
    HMODULE module = LoadLibraryW(L"Sample.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Count("KV_SAMPLE_ATTACHES"), 1);
    EXPECT_EQ(FileName(module), kv::InstallationFolder() + L"/Sample.so");
    // Case and extension play no part in the lookup: "sample" and "SAMPLE.DLL" both lead to the
    // module loaded as "Sample.dll".
    EXPECT_EQ(GetModuleHandleW(L"sample"), module);
    EXPECT_EQ(As<HMODULE (*)()>(GetProcAddress(module, "SampleOwnHandle"))(), module);
    EXPECT_EQ(GetModuleHandleW(L"SAMPLE.DLL"), module);
    EXPECT_FALSE(kv::IsResourceModule(module));
    EXPECT_EQ(kv::ModuleResourceFolder(module), kv::InstallationFolder() + L"/Sample.res");

    // A second load only counts a reference; the module stays until the last release.
    EXPECT_EQ(LoadLibraryW(L"sample.ocx"), module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(GetModuleHandleW(L"Sample.dll"), module);
    EXPECT_EQ(Count("KV_SAMPLE_DETACHES"), 0);
    // Two loads made two references. The release above went from 2 to 1 without a detach; this one
    // reaches 0, so the module is detached once and its name is forgotten.
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(Count("KV_SAMPLE_ATTACHES"), 1);
    EXPECT_EQ(Count("KV_SAMPLE_DETACHES"), 1);
    EXPECT_EQ(GetModuleHandleW(L"Sample.dll"), nullptr);

    // The old handle is stale, and a new load gets a new one.
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GetProcAddress(module, "InitUserDLL3"), nullptr);
    HMODULE again = LoadLibraryW(L"Sample.dll");
    ASSERT_NE(again, nullptr);
    // Were the handle reused, a late FreeLibrary by a holder of the old one would release the
    // reloaded module.
    EXPECT_NE(again, module);
    EXPECT_EQ(Count("KV_SAMPLE_ATTACHES"), 2);
    FreeLibrary(again);
}

TEST_F(ModuleTest, ExportsAreFoundByNameAndOrdinalButNotThroughDependencies) {
    HMODULE module = LoadLibraryW(L"Sample.dll");
    ASSERT_NE(module, nullptr);
    FARPROC init = GetProcAddress(module, "InitUserDLL3");
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(Call(init), 42);
    // A name argument this small is an ordinal in pointer form, so it must be taken as the number
    // 3 and not read as text.
    FARPROC admin = GetProcAddress(module, reinterpret_cast<LPCSTR>(3));
    ASSERT_NE(admin, nullptr);
    EXPECT_EQ(Call(admin), 3);
    EXPECT_EQ(admin, GetProcAddress(module, "GetAdmin"));
    EXPECT_EQ(Call(GetProcAddress(module, reinterpret_cast<LPCSTR>(1))), 1);

    // Ordinals may have gaps: 1 and 3 are exported here, 2 is not.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<LPCSTR>(2)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));

    // The dependency's export is reachable with dlsym on the sample but is not its export.
    EXPECT_EQ(GetProcAddress(module, "DependencyOnly"), nullptr);
    HMODULE dependency = GetModuleHandleW(L"SampleDependency");
    ASSERT_NE(dependency, nullptr);
    ASSERT_NE(GetProcAddress(dependency, "DependencyOnly"), nullptr);
    EXPECT_EQ(Call(GetProcAddress(dependency, "DependencyOnly")), 7);
    FreeLibrary(module);
}

TEST_F(ModuleTest, RefusedAttachFailsTheLoadAfterDetach) {
    // SetUp clears just the sample's two counters, so this one is cleared by the test that reads
    // it.
    unsetenv("KV_FAILING_DETACHED");
    EXPECT_EQ(LoadLibraryW(L"FailingModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(Count("KV_FAILING_DETACHED"), 1);
    EXPECT_EQ(GetModuleHandleW(L"FailingModule"), nullptr);
}

TEST_F(ModuleTest, MissingModuleGivesNullAndModNotFoundSilently) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadLibraryW(L"NoSuchModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryW((scratch_ + L"/Missing.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(GetModuleHandleW(L"NoSuchModule"), nullptr);
}

TEST_F(ModuleTest, CurrentDirectoryIsNeverSearchedButDllDirectoryIs) {
    std::string folder = kv::ToUtf8(scratch_);
    stdfs::copy_file(kv::ToUtf8(kv::InstallationFolder()) + "/Sample.so", folder + "/Other.so");
    std::string previous = stdfs::current_path().string();
    // The working directory belongs to the whole process. The check before it is restored is an
    // EXPECT, so a failure there does not leave later tests in the scratch folder.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    EXPECT_EQ(LoadLibraryW(L"Other.dll"), nullptr);
    ASSERT_EQ(chdir(previous.c_str()), 0);

    ASSERT_TRUE(SetDllDirectoryW(scratch_.c_str()));
    HMODULE module = LoadLibraryW(L"OTHER.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(FileName(module), scratch_ + L"/Other.so");
    // Only the .so was copied, so the ordinal has to be found without a companion file in that
    // folder.
    EXPECT_NE(GetProcAddress(module, reinterpret_cast<LPCSTR>(3)), nullptr);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(ModuleTest, FolderOfTheSameNameLoadsAsResourceModule) {
    std::string folder = kv::ToUtf8(scratch_) + "/lang/english/ToolResu";
    stdfs::create_directories(folder);
    HMODULE resources = LoadLibraryW((scratch_ + L"/lang/english/TOOLRESU.dll").c_str());
    ASSERT_NE(resources, nullptr);
    EXPECT_TRUE(kv::IsResourceModule(resources));
    EXPECT_EQ(kv::ModuleResourceFolder(resources), kv::FromUtf8(folder));
    EXPECT_EQ(GetModuleHandleW(L"toolresu.dll"), resources);
    EXPECT_EQ(GetProcAddress(resources, "Anything"), nullptr);
    // The spelling differs from the first load, yet this adds a reference to the same module,
    // hence the two releases below.
    EXPECT_EQ(LoadLibraryW((scratch_ + L"/lang/english/ToolResu.dll").c_str()), resources);
    EXPECT_TRUE(FreeLibrary(resources));
    EXPECT_TRUE(FreeLibrary(resources));
    EXPECT_FALSE(kv::IsResourceModule(resources));

    // A code module loaded as data runs no code and stands for its resources.
    HMODULE data = LoadLibraryExW(L"Sample.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(kv::IsResourceModule(data));
    EXPECT_EQ(kv::ModuleResourceFolder(data), kv::InstallationFolder() + L"/Sample.res");
    EXPECT_EQ(Count("KV_SAMPLE_ATTACHES"), 0);
    EXPECT_EQ(GetProcAddress(data, "InitUserDLL3"), nullptr);
    EXPECT_TRUE(FreeLibrary(data));
}

TEST_F(ModuleTest, ModuleFileNameIsTruncatedToTheBuffer) {
    std::wstring program = FileName(nullptr);
    EXPECT_EQ(program, kv::FromUtf8(stdfs::canonical("/proc/self/exe").string()));
    EXPECT_EQ(program.substr(0, program.rfind(L'/')), kv::InstallationFolder());

    // The x filling makes a missing terminator visible. Five slots take four characters and the
    // terminator, while the call returns 5, the size of the buffer and not the length of the text.
    wchar_t small[5] = {L'x', L'x', L'x', L'x', L'x'};
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::wstring(small), program.substr(0, 4));
}

TEST_F(ModuleTest, RecordedModuleIsFoundByBareNameWithoutLoading) {
    // The test creates no such file: the record alone answers the lookups, and the resource folder
    // follows from the path by putting .res in place of .so.
    HMODULE record = kv::RegisterModuleRecord(L"AddinHub.dll", L"/opt/kelvane/AddinHub.so");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetModuleHandleW(L"addinhub"), record);
    EXPECT_EQ(FileName(record), L"/opt/kelvane/AddinHub.so");
    EXPECT_EQ(kv::ModuleResourceFolder(record), L"/opt/kelvane/AddinHub.res");
    EXPECT_TRUE(FreeLibrary(record));
    EXPECT_EQ(GetModuleHandleW(L"AddinHub.dll"), nullptr);
}

} // namespace

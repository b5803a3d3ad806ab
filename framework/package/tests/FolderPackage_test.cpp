// Folder packaging: archives read back with the zip library itself, byte-exact unpacking, and
// entries that try to leave the target folder.
#include "framework/package/FolderPackage.h"
#include "platform/testing/FileSizeLimit.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct EntryInfo {
    std::string name;
    uLong method = 0;
    uLong flag = 0;
    uLong size = 0;
    tm_unz date{};
};

std::vector<EntryInfo> ReadEntries(const fs::path& package) {
    std::vector<EntryInfo> entries;
    unzFile archive = unzOpen(package.c_str());
    if (!archive)
        return entries;
    for (int status = unzGoToFirstFile(archive); status == UNZ_OK; status = unzGoToNextFile(archive)) {
        unz_file_info info{};
        char name[512] = {};
        unzGetCurrentFileInfo(archive, &info, name, sizeof(name), nullptr, 0, nullptr, 0);
        entries.push_back({name, info.compression_method, info.flag, info.uncompressed_size, info.tmu_date});
    }
    unzClose(archive);
    return entries;
}

struct NewEntry {
    std::string name;
    std::string data;
};

/// Writes an archive with exactly these names; stored (not deflated) so its bytes can be found.
void WriteArchive(const fs::path& package, const std::vector<NewEntry>& entries) {
    zipFile archive = zipOpen(package.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(archive, nullptr);
    for (const NewEntry& entry : entries) {
        zip_fileinfo record{};
        ASSERT_EQ(
            zipOpenNewFileInZip(archive, entry.name.c_str(), &record, nullptr, 0, nullptr, 0, nullptr, 0, 0),
            ZIP_OK);
        if (!entry.data.empty())
            zipWriteInFileInZip(archive, entry.data.data(), unsigned(entry.data.size()));
        zipCloseFileInZip(archive);
    }
    ASSERT_EQ(zipClose(archive, nullptr), ZIP_OK);
}

void WriteFile(const fs::path& path, const std::string& data) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << data;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// Every file and folder below `root` (links not followed), by relative path, with file contents.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        std::string relative = fs::relative(item.path(), root).string();
        tree[relative] = item.is_regular_file() && !item.is_symlink() ? ReadFile(item.path()) : "<other>";
    }
    return tree;
}

CString Wide(const fs::path& path) {
    return CString(path.c_str());
}

class FolderPackage : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    fs::path root_;
};

TEST_F(FolderPackage, PacksNamedZeroDatedEntriesAndUnpacksTheSameBytes) {
    std::string large;
    for (int i = 0; i < 100000; ++i)
        large += char((i * 7919) % 251);
    const fs::path folder = root_ / "report";
    WriteFile(folder / "a.txt", "alpha");
    WriteFile(folder / "B.bin", large);
    WriteFile(folder / "empty.txt", "");
    WriteFile(folder / "sub" / "b.txt", "beta");
    WriteFile(folder / "sub" / "deep" / "c.txt", "gamma");
    WriteFile(folder / "\u00fc\u4e2d.txt", "wide");
    fs::create_directories(folder / "void");
    // Neither the files' own times nor the clock may leak into the entries.
    for (const auto& item : fs::recursive_directory_iterator(folder))
        fs::last_write_time(item.path(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    kv::sys::SetFixedTime(SYSTEMTIME{2026, 3, 0, 14, 15, 9, 26, 0});

    const std::vector<std::string> expectedNames = {
        "a.txt", "B.bin", "empty.txt", "sub\\b.txt", "sub\\deep\\c.txt", "\u00fc\u4e2d.txt"};
    for (const wchar_t* suffix : {L"", L"/"}) {
        SCOPED_TRACE(suffix[0] ? "trailing separator" : "plain");
        const fs::path package = root_ / "report.ruz";
        ASSERT_EQ(PackFolder(Wide(package), Wide(folder) + suffix), 1);

        std::vector<EntryInfo> entries = ReadEntries(package);
        std::vector<std::string> names;
        for (const EntryInfo& entry : entries) {
            names.push_back(entry.name);
            EXPECT_EQ(entry.method, uLong(Z_DEFLATED)) << entry.name;
            EXPECT_EQ(entry.flag & 6, 0u) << entry.name; // default compression level
            const tm_unz& d = entry.date;
            EXPECT_EQ(std::vector<uInt>({d.tm_sec, d.tm_min, d.tm_hour, d.tm_mday, d.tm_mon, d.tm_year}),
                      std::vector<uInt>({0, 0, 0, 0, 0, 1980}))
                << entry.name;
        }
        EXPECT_EQ(names, expectedNames);
        EXPECT_EQ(entries.at(2).size, 0u);

        const fs::path target = root_ / (std::wstring(L"unpacked") + suffix);
        ASSERT_EQ(UnpackPackage(Wide(package), Wide(target)), kUnpackOk);
        std::map<std::string, std::string> original = Tree(folder);
        original.erase("void");
        EXPECT_EQ(Tree(target), original);
        fs::remove_all(target);
    }
}

TEST_F(FolderPackage, EmptyFolderGivesAnArchiveWithoutEntriesAndMissingPlacesFail) {
    fs::create_directories(root_ / "empty");
    ASSERT_EQ(PackFolder(Wide(root_ / "empty.ruz"), Wide(root_ / "empty")), 1);
    EXPECT_TRUE(fs::exists(root_ / "empty.ruz"));
    EXPECT_TRUE(ReadEntries(root_ / "empty.ruz").empty());
    EXPECT_EQ(UnpackPackage(Wide(root_ / "empty.ruz"), Wide(root_ / "out")), kUnpackOk);

    EXPECT_EQ(PackFolder(Wide(root_ / "missing.ruz"), Wide(root_ / "missing")), 0);
    EXPECT_FALSE(fs::exists(root_ / "missing.ruz"));
    EXPECT_EQ(PackFolder(Wide(root_ / "no" / "such" / "x.ruz"), Wide(root_ / "empty")), 0);

    EXPECT_EQ(UnpackPackage(Wide(root_ / "missing.ruz"), Wide(root_ / "out")), kUnpackCannotOpen);
    WriteFile(root_ / "plain.ruz", "not an archive");
    EXPECT_EQ(UnpackPackage(Wide(root_ / "plain.ruz"), Wide(root_ / "out")), kUnpackCannotOpen);
}

TEST_F(FolderPackage, APackageInsideItsOwnFolderIsNotPackedIntoItself) {
    WriteFile(root_ / "report" / "a.txt", "alpha");
    const fs::path package = root_ / "report" / "self.ruz";
    ASSERT_EQ(PackFolder(Wide(package), Wide(root_ / "report")), 1);
    std::vector<EntryInfo> entries = ReadEntries(package);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a.txt");
}

TEST_F(FolderPackage, LinkedFoldersAreNotFollowedWhilePacking) {
    WriteFile(root_ / "report" / "a.txt", "alpha");
    fs::create_directory_symlink(root_ / "report", root_ / "report" / "loop");
    ASSERT_EQ(PackFolder(Wide(root_ / "p.ruz"), Wide(root_ / "report")), 1);
    std::vector<EntryInfo> entries = ReadEntries(root_ / "p.ruz");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a.txt");
}

TEST_F(FolderPackage, OnlyRegularFilesInsideTheFolderArePackedAndTheOthersReported) {
    const fs::path folder = root_ / "report";
    WriteFile(folder / "a.txt", "alpha");
    WriteFile(root_ / "secret.txt", "outside");
    fs::create_symlink(root_ / "secret.txt", folder / "outside.txt");
    fs::create_symlink("/dev/zero", folder / "zero.bin");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    CStringArray skipped;
    ASSERT_EQ(PackFolder(Wide(root_ / "p.ruz"), Wide(folder), &skipped), 1);
    std::vector<EntryInfo> entries = ReadEntries(root_ / "p.ruz");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a.txt");
    std::vector<std::string> reported;
    for (INT_PTR i = 0; i < skipped.GetSize(); ++i)
        reported.push_back(fs::path(ToNarrowPath(skipped[i]).Str()).filename().string());
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<std::string>{"outside.txt", "pipe", "zero.bin"}));
}

TEST_F(FolderPackage, AFailedRepackLeavesThePreviousPackageAsItWas) {
    const fs::path folder = root_ / "report";
    WriteFile(folder / "a.txt", "alpha");
    const fs::path package = root_ / "p.ruz";
    ASSERT_EQ(PackFolder(Wide(package), Wide(folder)), 1);
    const std::string before = ReadFile(package);
    std::mt19937 random(7);
    std::string noise;
    for (int i = 0; i < 200000; ++i)
        noise += char(random());
    WriteFile(folder / "large.bin", noise);
    // The file size limit stops the package half way.
    int packed = -1;
    {
        kv::testing::FileSizeLimit limit(4096);
        packed = PackFolder(Wide(package), Wide(folder));
    }
    EXPECT_EQ(packed, 0);
    EXPECT_TRUE(ReadFile(package) == before);
    EXPECT_EQ(Tree(root_).size(), Tree(folder).size() + 2); // the folder itself and the package
}

TEST_F(FolderPackage, EitherSeparatorAndFolderEntriesUnpackBelowTheTarget) {
    const fs::path package = root_ / "p.ruz";
    WriteArchive(package,
                 {{"x\\y.txt", "1"}, {"x/z.txt", "2"}, {"./w.txt", "3"}, {"dir/", ""}, {"u//v.txt", "4"}});
    const fs::path target = root_ / "out";
    ASSERT_EQ(UnpackPackage(Wide(package), Wide(target)), kUnpackOk);
    EXPECT_EQ(Tree(target), (std::map<std::string, std::string>{{"dir", "<other>"},
                                                                {"u", "<other>"},
                                                                {"u/v.txt", "4"},
                                                                {"w.txt", "3"},
                                                                {"x", "<other>"},
                                                                {"x/y.txt", "1"},
                                                                {"x/z.txt", "2"}}));
}

TEST_F(FolderPackage, UnsafeEntryNamesAreRefusedAndNothingLandsOutsideTheTarget) {
    const fs::path outside = root_ / "outside";
    const fs::path target = outside / "target";
    fs::create_directories(target);
    const std::string absolute = (outside / "evil.txt").string();
    const std::vector<std::string> names = {
        "../evil.txt", "..\\evil.txt",  "sub/../../evil.txt", "sub\\..\\..\\evil.txt",
        "..",          absolute,        "\\evil.txt",         "C:\\evil.txt",
        "C:evil.txt",  "C:/x/evil.txt", "sub/C:evil.txt",     "sub/..\\..\\evil.txt",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const fs::path package = root_ / "p.ruz";
        WriteArchive(package, {{name, "evil"}, {"ok.txt", "fine"}});
        EXPECT_EQ(UnpackPackage(Wide(package), Wide(target)), kUnpackEntryRefused);
        EXPECT_EQ(Tree(outside),
                  (std::map<std::string, std::string>{{"target", "<other>"}, {"target/ok.txt", "fine"}}));
        fs::remove(target / "ok.txt");
    }
}

TEST_F(FolderPackage, SymbolicLinksInTheTargetAreNotFollowed) {
    const fs::path elsewhere = root_ / "elsewhere";
    const fs::path target = root_ / "target";
    fs::create_directories(elsewhere);
    fs::create_directories(target);
    WriteFile(elsewhere / "kept.txt", "kept");
    fs::create_directory_symlink(elsewhere, target / "linkdir");
    fs::create_symlink(elsewhere / "kept.txt", target / "linkfile");

    for (const char* name : {"linkdir/evil.txt", "linkdir\\evil.txt", "linkfile"}) {
        SCOPED_TRACE(name);
        WriteArchive(root_ / "p.ruz", {{name, "evil"}});
        EXPECT_EQ(UnpackPackage(Wide(root_ / "p.ruz"), Wide(target)), kUnpackEntryRefused);
        EXPECT_EQ(Tree(elsewhere), (std::map<std::string, std::string>{{"kept.txt", "kept"}}));
    }
}

TEST_F(FolderPackage, AnEntryFailingItsChecksumIsReportedAndTheRestStillUnpacks) {
    const fs::path package = root_ / "p.ruz";
    WriteArchive(package, {{"bad.txt", "checksummed text"}, {"good.txt", "intact"}});
    std::string bytes = ReadFile(package);
    size_t at = bytes.find("checksummed text");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'C';
    std::ofstream(package, std::ios::binary | std::ios::trunc) << bytes;

    const fs::path target = root_ / "out";
    EXPECT_EQ(UnpackPackage(Wide(package), Wide(target)), kUnpackEntryFailed);
    EXPECT_EQ(ReadFile(target / "bad.txt"), "Checksummed text");
    EXPECT_EQ(ReadFile(target / "good.txt"), "intact");
}

TEST_F(FolderPackage, UnpackingStopsAtTheEntryAndSizeLimits) {
    const fs::path package = root_ / "p.ruz";
    WriteArchive(package, {{"one.txt", "0123456789"}, {"two.txt", "0123456789"}});
    struct Case {
        UnpackLimits limits;
        std::map<std::string, std::string> left;
    };
    const std::vector<Case> cases = {
        {{1, 1000}, {}},
        {{10, 15}, {{"one.txt", "0123456789"}}},
        {{10, 20}, {{"one.txt", "0123456789"}, {"two.txt", "0123456789"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits.maxTotalBytes);
        const fs::path target = root_ / "out";
        fs::remove_all(target);
        fs::create_directories(target);
        int expected = c.left.size() == 2 ? kUnpackOk : kUnpackLimitExceeded;
        EXPECT_EQ(UnpackPackage(Wide(package), Wide(target), c.limits), expected);
        EXPECT_EQ(Tree(target), c.left);
    }
}

} // namespace

#include "platform/ui/FileOpenDialog.h"

#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace kv::ui;

namespace {

namespace fs = std::filesystem;

class FileOpenDialog : public testing::Test {
protected:
    void SetUp() override {
        ResetForTests();
        folder_ = fs::temp_directory_path() / "kv-file-open-dialog";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::ofstream(folder_ / "a3 - iso.kvldrt") << "format";
        record_.lStructSize = sizeof record_;
        record_.lpstrFile = file_;
        record_.nMaxFile = 260;
        record_.lpstrFileTitle = title_;
        record_.nMaxFileTitle = 260;
        record_.lpstrFilter = L"Sheet formats (*.kvldrt)\0*.kvldrt\0\0";
        record_.lpstrDefExt = L".kvldrt";
        record_.lpstrTitle = L"Choose a sheet format";
        record_.lpstrInitialDir = initial_.c_str();
        record_.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST;
    }
    void TearDown() override {
        fs::remove_all(folder_);
        ResetForTests();
    }

    fs::path folder_;
    std::wstring initial_ = L"/sheet/formats";
    wchar_t file_[260] = {};
    wchar_t title_[260] = {};
    OPENFILENAMEW record_ = {};
};

TEST_F(FileOpenDialog, AChosenFileFillsThePathTheNameAndTheirOffsets) {
    const std::wstring chosen = (folder_ / "a3 - iso.kvldrt").wstring();
    ScopedScript script;
    script.file().path(chosen);
    ASSERT_TRUE(GetOpenFileNameW(&record_));
    EXPECT_EQ(std::wstring(file_), chosen);
    EXPECT_EQ(std::wstring(title_), L"a3 - iso.kvldrt");
    EXPECT_EQ(std::wstring(file_ + record_.nFileOffset), L"a3 - iso.kvldrt");
    EXPECT_EQ(std::wstring(file_ + record_.nFileExtension), L"kvldrt");
    // The user saw the title, the filter and the initial folder.
    const Request asked = Requests().back();
    EXPECT_EQ(asked.kind, Kind::File);
    EXPECT_EQ(asked.caption, L"Choose a sheet format");
    EXPECT_EQ(asked.filter, L"Sheet formats (*.kvldrt)|*.kvldrt");
    EXPECT_EQ(asked.text, L"/sheet/formats");
}

TEST_F(FileOpenDialog, CancelAMissingFileAndAShortBufferAnswerFalseWithTheBufferUnchanged) {
    struct Case {
        const char* what;
        std::wstring path; // empty: cancel
        DWORD bufferSize;
        DWORD error;
    };
    const Case cases[] = {
        {"cancel", L"", 260, 0},
        {"missing file", (folder_ / "none.kvldrt").wstring(), 260, 0},
        {"buffer too small", (folder_ / "a3 - iso.kvldrt").wstring(), 8, FNERR_BUFFERTOOSMALL},
    };
    for (const Case& c : cases) {
        ResetForTests();
        file_[0] = L'\0';
        record_.nMaxFile = c.bufferSize;
        ScopedScript script;
        if (c.path.empty())
            script.file().cancel();
        else
            script.file().path(c.path);
        EXPECT_FALSE(GetOpenFileNameW(&record_)) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
        if (!c.path.empty()) {
            EXPECT_NE(std::wstring(file_), c.path) << c.what;
        }
    }
    record_.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameW(&record_));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
}

TEST_F(FileOpenDialog, SaveTakesANewNameWithTheDefaultExtensionUnlessTheFileMustExist) {
    record_.Flags = OFN_PATHMUSTEXIST | OFN_EXPLORER;
    {
        ScopedScript script;
        script.file().path((folder_ / "new format").wstring());
        ASSERT_TRUE(GetSaveFileNameW(&record_));
        EXPECT_EQ(std::wstring(file_), (folder_ / "new format.kvldrt").wstring());
        EXPECT_TRUE(Requests().back().save);
        EXPECT_EQ(Requests().back().caption, L"Choose a sheet format");
    }
    // Asked to find an existing file, the dialog refuses every new name.
    record_.Flags |= OFN_FILEMUSTEXIST;
    ScopedScript script;
    script.file().path((folder_ / "other.kvldrt").wstring());
    EXPECT_FALSE(GetSaveFileNameW(&record_));
}

} // namespace

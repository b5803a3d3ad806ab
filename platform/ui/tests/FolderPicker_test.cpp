#include "platform/ui/FolderPicker.h"

#include "platform/com/Activation.h"
#include "platform/ui/UiDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace kv::ui;

namespace {

class FolderPicker : public testing::Test {
protected:
    void SetUp() override {
        ResetForTests();
        ASSERT_EQ(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                                   reinterpret_cast<void**>(&dialog_)),
                  S_OK);
    }
    void TearDown() override {
        if (dialog_)
            dialog_->Release();
        ResetForTests();
    }

    /// Sets the options the folder pickers use and shows the dialog.
    HRESULT Pick() {
        FILEOPENDIALOGOPTIONS options = 0;
        EXPECT_EQ(dialog_->GetOptions(&options), S_OK);
        EXPECT_EQ(dialog_->SetOptions(options | FOS_PICKFOLDERS), S_OK);
        EXPECT_EQ(dialog_->SetTitle(L"Select Folder"), S_OK);
        return dialog_->Show(nullptr);
    }

    IFileDialog* dialog_ = nullptr;
};

TEST_F(FolderPicker, AScriptedFolderComesBackAsTheResultsPath) {
    const std::wstring folder = std::filesystem::temp_directory_path().wstring();
    IShellItem* start = nullptr;
    ASSERT_EQ(SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_IShellItem,
                                          reinterpret_cast<void**>(&start)),
              S_OK);
    EXPECT_EQ(dialog_->SetFolder(start), S_OK);
    start->Release();

    ScopedScript script;
    script.folder().caption(L"Select Folder").path(folder);
    ASSERT_EQ(Pick(), S_OK);
    IShellItem* result = nullptr;
    ASSERT_EQ(dialog_->GetResult(&result), S_OK);
    LPWSTR name = nullptr;
    ASSERT_EQ(result->GetDisplayName(SIGDN_DESKTOPABSOLUTEPARSING, &name), S_OK);
    EXPECT_EQ(std::wstring(name), folder);
    CoTaskMemFree(name);
    result->Release();
}

TEST_F(FolderPicker, AMissingFolderCannotBeAnItemAndTheDefaultAnswerCancels) {
    IShellItem* item = nullptr;
    EXPECT_EQ(SHCreateItemFromParsingName(L"/no/such/folder/kv", nullptr, IID_IShellItem,
                                          reinterpret_cast<void**>(&item)),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(Pick(), HRESULT_FROM_WIN32(ERROR_CANCELLED));
    IShellItem* result = nullptr;
    EXPECT_NE(dialog_->GetResult(&result), S_OK);
    EXPECT_EQ(result, nullptr);
}

} // namespace

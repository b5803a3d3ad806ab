/*
 * Checks that kv::FsPath and kv::WidePath convert between wide text and filesystem paths without
 * loss, first on names alone under two locales and then with a real file.
 */
#include "platform/base/FsPath.h"

#include <clocale>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Names outside ASCII, in whatever locale the process runs: the path's bytes are UTF-8 and a
// file made through one is found again under the same wide text.
TEST(FsPath, NamesOutsideAsciiRoundTripInAnyLocale) {
    const std::wstring names[] = {L"Prüfung", L"報告書", L"report-\U0001F600", L"Größe ü/中/\U0001F4C1"};
    for (const char* locale : {"C", "C.UTF-8"}) {
        std::setlocale(LC_ALL, locale);
        for (const std::wstring& name : names) {
            const std::filesystem::path path = kv::FsPath(name);
            EXPECT_EQ(kv::WidePath(path), name) << locale;
            // For a name without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole
            // name is compared.
            EXPECT_EQ(kv::WidePath(path.filename()), name.substr(name.rfind(L'/') + 1)) << locale;
        }
        // The literal is split because a hex escape swallows the hex digits after it, and the f of
        // fung is one.
        EXPECT_EQ(kv::FsPath(L"Prüfung").native(), "Pr\xC3\xBC"
                                                   "fung");
    }
    std::setlocale(LC_ALL, "C");

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("fspath-" + std::to_string(getpid()));
    const std::wstring wideFolder = kv::WidePath(folder);
    std::filesystem::create_directories(kv::FsPath(wideFolder + L"/Größe/報告"));
    std::ofstream(kv::FsPath(wideFolder + L"/Größe/報告/\U0001F600.txt")) << "x";
    std::error_code error;
    // The path is spelled in UTF-8 bytes rather than made by FsPath, so a mistake made alike in
    // both directions would still show.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder /
                                                     "Gr\xC3\xB6\xC3\x9F"
                                                     "e" /
                                                     "\xE5\xA0\xB1\xE5\x91\x8A" / "\xF0\x9F\x98\x80.txt",
                                                 error));
    std::filesystem::remove_all(folder, error);
}

} // namespace

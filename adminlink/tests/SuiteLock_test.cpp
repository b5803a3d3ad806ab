// The suite's one-tool-at-a-time lock as scripts meet it: every tool whose Init takes the lock
// gives it back when its Close runs or its document goes, whatever failed before, and a second
// Init leaves the first session to its Close. Played in the build's kelvane as a user plays it.
#include "host/app/tests/KelvaneProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(SuiteLock, EveryToolsSessionEndsWithItsCloseOrItsDocumentAndFreesTheSuite) {
    const fs::path folder = fs::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") / "suite-lock";
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* part : {"housing.kvlprt", "channel.kvlprt"})
        fs::copy_file(fs::path(KV_BIN_DIR) / "examples" / part, folder / part);

    struct Row {
        const char* tool;     // the suite object's property
        const char* document; // the part it works on
        const char* codes;    // what the script prints after the tool's name
    };
    // Init, Init again, Close | Init, Init again, close the document, Close | Init, Close on the
    // reopened document. Each row's first Init shows that the row before gave the suite back.
    const Row rows[] = {
        {"ThicknessAnalysis", "housing.kvlprt", "0 24 0 0 24 12001 0 0"},
        {"GeometryAnalysis", "channel.kvlprt", "0 24 0 0 24 8007 0 0"},
        {"VovozAvevuv", "channel.kvlprt", "0 10014 0 0 10014 10015 0 0"},
        {"ThicknessAnalysis", "housing.kvlprt", "0 24 0 0 24 12001 0 0"},
    };
    std::string macro = "Dim errors As Long\nDim warnings As Long\n"
                        "loaded = kvApp.LoadAddIn(\"AddinHub.dll\")\n"
                        "Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\n";
    std::string expected;
    for (const Row& row : rows) {
        const std::string document = row.document;
        const std::string open =
            "Set doc = kvApp.OpenDocument(\"" + document + "\", 1, 1, \"\", errors, warnings)\n";
        const std::string close = "kvApp.CloseDocument(\"" + document + "\")\n";
        macro += open + "Set t = kvUtil." + row.tool + "\n" +
                 "a = t.Init()\nb = t.Init()\nc = t.Close()\n"
                 "d = t.Init()\ne = t.Init()\n" +
                 close + "f = t.Close()\n" + open + "g = t.Init()\nh = t.Close()\n" + close +
                 "Debug.Print \"" + row.tool + "\", a, b, c, d, e, f, g, h\n";
        expected += std::string(row.tool) + " " + row.codes + "\n";
    }
    std::ofstream(folder / "lock.kvb") << macro;
    std::string output;
    ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder, "run lock.kvb", output), 0) << output;
    EXPECT_EQ(output, expected);
}

} // namespace

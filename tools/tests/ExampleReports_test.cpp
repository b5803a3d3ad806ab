// Every report the example macros write, opened in headless Chromium and read as a reader sees
// it: each heading and contents entry has its text, each table header and row label is filled,
// and each picture is there and shows something (more than one colour); every page fits windows
// 1280 and 800 px wide, and the pictures show in colour what the comparison and the geometry
// check found. The macros run once, in a fresh copy of the installed examples, through the
// build's kelvane. Chromium must be installed where CI runs (CI=true); elsewhere a missing
// browser skips the browser tests with a message.
#include "host/app/tests/KelvaneProcess.h"
#include "host/ui/view/tests/JpegPicture.h"
#include "pageframework/report/tests/HeadlessBrowser.h"
#include "pageframework/report/tests/ReportLegend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

/// Faults another piece of work owns: a finding that starts with one of these is listed in the
/// skip message instead of failing the test. An entry goes once its fault is fixed.
const std::vector<std::pair<std::string, std::string>> kKnownFaults = {};

std::string FileBytes(const fs::path& path) {
    std::stringstream read;
    read << std::ifstream(path, std::ios::binary).rdbuf();
    return read.str();
}

/// The text a reader sees in a piece of markup: tags, entities of blanks and white space gone.
std::string VisibleText(const std::string& markup) {
    std::string text = std::regex_replace(markup, std::regex("<[^>]*>"), "");
    text = std::regex_replace(text, std::regex("&nbsp;?|\xC2\xA0"), " ");
    text.erase(std::remove_if(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); }),
               text.end());
    return text;
}

/// Every element `tag` (lower case, as the browser's document writes it) with its inner markup.
std::vector<std::string> Elements(const std::string& dom, const std::string& tag) {
    std::vector<std::string> found;
    const std::regex element("<" + tag + "(\\s[^>]*)?>([\\s\\S]*?)</" + tag + ">");
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), element); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[2].str());
    return found;
}

/// 8-bit RGB pixels of a picture, or nullopt when it is missing or not a picture this test reads
/// (JPEG; uncompressed 24- and 32-bit BMP).
std::optional<std::vector<unsigned char>> Pixels(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (extension == ".jpg" || extension == ".jpeg") {
        kv::test::Decoded picture;
        if (!kv::test::Decode(path, &picture) || picture.width <= 0 || picture.height <= 0)
            return std::nullopt;
        return picture.rgb;
    }
    if (extension != ".bmp")
        return std::nullopt;
    const std::string bytes = FileBytes(path);
    auto number = [&](size_t at, int size) {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | uint8_t(bytes[at + i]);
        return value;
    };
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0)
        return std::nullopt;
    const uint32_t offset = number(10, 4), width = number(18, 4), bits = number(28, 2),
                   compression = number(30, 4);
    const uint32_t height = std::min<uint32_t>(number(22, 4), uint32_t(-int32_t(number(22, 4))));
    if ((bits != 24 && bits != 32) || (compression != 0 && compression != 3) || width == 0 || height == 0)
        return std::nullopt;
    const size_t stride = (size_t(width) * bits / 8 + 3) / 4 * 4;
    if (offset + stride * height > bytes.size())
        return std::nullopt;
    std::vector<unsigned char> rgb;
    for (size_t y = 0; y < height; ++y)
        for (size_t x = 0; x < width; ++x) {
            const size_t at = offset + y * stride + x * bits / 8;
            rgb.insert(rgb.end(), {uint8_t(bytes[at + 2]), uint8_t(bytes[at + 1]), uint8_t(bytes[at])});
        }
    return rgb;
}

/// True when at least one pixel in two hundred differs clearly from the most common colour.
bool ShowsMoreThanOneColour(const std::vector<unsigned char>& rgb) {
    std::map<uint32_t, size_t> counts;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        ++counts[uint32_t(rgb[i] / 8) << 10 | uint32_t(rgb[i + 1] / 8) << 5 | uint32_t(rgb[i + 2] / 8)];
    const uint32_t common = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first;
    const int r = int(common >> 10) * 8, g = int(common >> 5 & 31) * 8, b = int(common & 31) * 8;
    size_t other = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        if (std::abs(rgb[i] - r) > 24 || std::abs(rgb[i + 1] - g) > 24 || std::abs(rgb[i + 2] - b) > 24)
            ++other;
    return other * 200 >= rgb.size() / 3;
}

/// A picture source as a path below the page's folder (the browser's own reading of it).
fs::path PicturePath(const fs::path& page, std::string source) {
    std::string decoded;
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '%' && i + 2 < source.size()) {
            decoded += char(std::stoi(source.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += source[i];
        }
    }
    if (decoded.rfind("file://", 0) == 0)
        return fs::path(decoded.substr(7));
    return page.parent_path() / decoded;
}

/// What a reader of the page would find missing, each finding prefixed with `name`.
void CheckPage(const std::string& name, const fs::path& page, const std::string& dom,
               std::vector<std::string>& findings) {
    const std::string where = name + ": ";
    for (const char* tag : {"h1", "h2", "h3", "h4", "h5", "h6", "u"})
        for (const std::string& heading : Elements(dom, tag))
            if (VisibleText(heading).empty() && heading.find("<img") == std::string::npos)
                findings.push_back(where + "empty heading <" + tag + "> in " + page.filename().string());
    for (const std::string& entry : Elements(dom, "li"))
        if (VisibleText(entry).empty())
            findings.push_back(where + "empty contents entry in " + page.filename().string());
    for (const std::string& table : Elements(dom, "table")) {
        const std::vector<std::string> rows = Elements(table, "tr");
        if (!rows.empty() && Elements(rows.front(), "td").empty() && Elements(rows.front(), "th").empty())
            findings.push_back(where + "a table whose header row has no cells in " +
                               page.filename().string());
        for (const std::string& row : rows) {
            const std::regex headerCell(
                "<t[dh]\\s[^>]*bgcolor=\"(#000088|#000080|darkblue)\"[^>]*>([\\s\\S]*?)</t[dh]>",
                std::regex::icase);
            for (auto it = std::sregex_iterator(row.begin(), row.end(), headerCell);
                 it != std::sregex_iterator(); ++it)
                if (VisibleText((*it)[2].str()).empty())
                    findings.push_back(where + "an empty table header cell in " + page.filename().string());
            // A data row's label is its first cell, written bold.
            const std::smatch first = [&] {
                std::smatch match;
                std::regex_search(row, match, std::regex("^\\s*<td>\\s*<b>([\\s\\S]*?)</b>\\s*</td>"));
                return match;
            }();
            if (!first.empty() && VisibleText(first[1].str()).empty())
                findings.push_back(where + "a table row without its label in " + page.filename().string());
        }
    }
    const std::regex image("<img\\s[^>]*src=\"([^\"]*)\"", std::regex::icase);
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), image); it != std::sregex_iterator(); ++it) {
        const std::string source = (*it)[1].str();
        const fs::path path = PicturePath(page, source);
        const auto pixels = Pixels(path);
        if (!pixels)
            findings.push_back(where + "picture " + source + " is missing or unreadable");
        else if (!ShowsMoreThanOneColour(*pixels))
            findings.push_back(where + "picture " + source + " is one colour");
    }
}

/// The lines each example macro prints when it plays as shipped, in order (other lines may come
/// between them; a line may go on after a blank with values not listed here): every example is
/// listed, so a new one gets its lines here.
const std::map<std::string, std::vector<std::string>> kPrinted = {
    {"batch-thickness.kvb", {"housing.stp: 0 2.00", "spacer.stp: 0 10.00", "Files measured: 2"}},
    {"bend-sequence-page.kvb", {}},
    {"bend-sequence.kvb", {"Init: 0", "Bend Sequence: 0"}},
    {"compare-boms.kvb", {"Compare BOMs available: 1", "Compare BOMs available while its results show: 0"}},
    {"compare-bracket.kvb", {"Compare Features: 0", "Compare Geometry: 0", "Compare Documents: 0"}},
    {"feature-paint.kvb", {"Feature Paint: 0 0", "Radii: 0.005 0.005"}},
    {"geometry-check.kvb", {"Init: 0", "Found: 2 0 1 0 0 0 0", "Report: 0"}},
    {"power-select.kvb", {"Power Select: 0", "Convex edges: 24", "Selected: 24"}},
    {"replace-notes.kvb", {"Replace All: 0"}},
    {"simplify-plate.kvb", {"Simplify: 1 2 0"}},
    {"simplify-suppress.kvb", {"Suppress: Corner Fillets", "Suppress: Corner Holes", "Suppressed: 2 of 2"}},
    {"symmetry-check.kvb", {"Symmetry Check available: 1", "Features before and after: 7 7"}},
    {"symmetry-plane.kvb", {"Features before and after the accepted plane: 7 8"}},
    {"view-picture.kvb", {}},
    {"wall-thickness.kvb", {"Thin: 0", "Walls: 0.002 0.04", "Rim: 0", "Close: 0"}},
    {"wall-viewer.kvb", {"Thin with viewer file: 0", "Close: 0"}},
};

/// The shipped example macros, played once for every test here in a fresh copy of the installed
/// examples through the build's kelvane, from a working folder that is neither the examples' folder
/// nor its parent (they find their documents through the macro's own folder): each macro's exit
/// code and output. A macro with a UI-driver script of its name beside it plays with that script,
/// as its comment says (a script names its files relative to itself, such as the installation's
/// sheet formats).
class ExampleReports : public ::testing::Test {
protected:
    struct Played {
        int code = -1;
        std::string output;
    };
    static void SetUpTestSuite() {
        examples_ =
            fs::temp_directory_path() / ("kv-example-reports-" + std::to_string(getpid())) / "examples";
        fs::remove_all(examples_.parent_path());
        fs::create_directories(examples_ / "reports");
        for (const auto& entry : fs::directory_iterator(fs::path(KV_BIN_DIR) / "examples"))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), examples_ / entry.path().filename());
        std::vector<fs::path> macros;
        for (const auto& entry : fs::directory_iterator(fs::path(KV_SOURCE_DIR) / "examples"))
            if (entry.path().extension() == ".kvb" || entry.path().extension() == ".json") {
                fs::copy_file(entry.path(), examples_ / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
                if (entry.path().extension() == ".kvb")
                    macros.push_back(entry.path().filename());
            }
        std::sort(macros.begin(), macros.end());
        fs::create_directory_symlink(fs::path(KV_BIN_DIR) / "sheetformats",
                                     examples_.parent_path() / "sheetformats");
        const fs::path elsewhere = examples_.parent_path() / "work" / "elsewhere";
        fs::create_directories(elsewhere);
        for (const fs::path& macro : macros) {
            Played& played = played_[macro.string()];
            const fs::path script = fs::path(macro).replace_extension(".json");
            std::string arguments = "run '" + (examples_ / macro).string() + "'";
            if (fs::exists(examples_ / script))
                arguments += " --ui-script '" + (examples_ / script).string() + "'";
            played.code = kv::test::RunKelvaneProcess(KV_BIN_DIR, elsewhere, arguments, played.output);
        }
        // The report manager's example lists the reports the macros wrote, opens one and deletes
        // one of batch-thickness.kvb's, driven by its script as a user drives its window.
        const std::string command = "cd '" + elsewhere.string() + "' && KV_UI_LOG=- '" + KV_BIN_DIR +
                                    "/ReportDesk' --ui-script '" + (examples_ / "reportdesk.json").string() +
                                    "' 2>&1";
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[512];
            while (fgets(buffer, sizeof buffer, pipe))
                reportDeskOutput_ += buffer;
            reportDeskCode_ = pclose(pipe);
        }
    }
    static void TearDownTestSuite() { fs::remove_all(examples_.parent_path()); }

    static inline fs::path examples_;
    static inline std::map<std::string, Played> played_;
    static inline int reportDeskCode_ = -1;
    static inline std::string reportDeskOutput_;
};

TEST_F(ExampleReports, EveryExampleMacroPlaysFromAnotherFolderAndPrintsItsResults) {
    for (const auto& [macro, played] : played_) {
        SCOPED_TRACE(macro);
        EXPECT_EQ(played.code, 0) << played.output;
        // A scripted page or dialog took every entry of its script, each as it was meant.
        EXPECT_EQ(played.output.find("UI error"), std::string::npos) << played.output;
        const auto expected = kPrinted.find(macro);
        if (expected == kPrinted.end()) {
            ADD_FAILURE() << "no printed lines are listed for " << macro << "; it printed:\n"
                          << played.output;
            continue;
        }
        const std::string output = "\n" + played.output;
        size_t at = 0;
        for (const std::string& line : expected->second) {
            size_t found = output.find("\n" + line, at);
            while (found != std::string::npos && found + 1 + line.size() < output.size() &&
                   output[found + 1 + line.size()] != '\n' && output[found + 1 + line.size()] != ' ')
                found = output.find("\n" + line, found + 1);
            EXPECT_NE(found, std::string::npos) << "the line \"" << line << "\" in order in\n"
                                                << played.output;
            if (found != std::string::npos)
                at = found + 1 + line.size();
        }
    }
    for (const auto& [macro, lines] : kPrinted)
        EXPECT_TRUE(played_.count(macro)) << macro << " is listed but not shipped";
    // wall-viewer.kvb writes the result as a viewer file beside its report.
    EXPECT_EQ(FileBytes(examples_ / "reports" / "housing-viewer" / "housing.pprt").substr(0, 4), "glTF");
}

TEST_F(ExampleReports, TheReportManagersExampleListsOpensAndDeletesReportsHeadless) {
    EXPECT_EQ(reportDeskCode_, 0) << reportDeskOutput_;
    EXPECT_EQ(reportDeskOutput_.find("UI error"), std::string::npos) << reportDeskOutput_;
    const std::string features = (examples_ / "reports" / "bracket-features" / "dnReportIndex.htm").string();
    EXPECT_NE(reportDeskOutput_.find("UI read 1004 row 0"), std::string::npos) << reportDeskOutput_;
    EXPECT_NE(reportDeskOutput_.find("UI shell open \"" + features + "\""), std::string::npos)
        << reportDeskOutput_;
    EXPECT_FALSE(fs::exists(examples_ / "reports" / "batch-spacer"));
    EXPECT_TRUE(fs::exists(examples_ / "reports" / "batch-housing" / "dnReportIndex.htm"));
}

TEST_F(ExampleReports, EveryReportReadsCompleteInTheBrowser) {
    if (access(kv::test::kChromium, X_OK) != 0) {
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true")
            << "Chromium is not installed at " << kv::test::kChromium;
        GTEST_SKIP() << "Chromium is not installed at " << kv::test::kChromium << "; no report was opened";
    }
    const fs::path examples = examples_;
    std::vector<std::string> reports, findings;
    for (const auto& entry : fs::recursive_directory_iterator(examples))
        if (entry.path().filename() == "dnReportIndex.htm")
            reports.push_back(fs::relative(entry.path().parent_path(), examples / "reports").string());
    std::sort(reports.begin(), reports.end());
    // The reports compare-bracket.kvb, geometry-check.kvb, wall-thickness.kvb and wall-viewer.kvb
    // are known to write.
    for (const char* expected : {"bracket-check", "bracket-documents", "bracket-features", "bracket-geometry",
                                 "housing-thick", "housing-thin", "housing-viewer"})
        EXPECT_NE(std::find(reports.begin(), reports.end(), expected), reports.end()) << expected;
    for (const std::string& report : reports)
        for (const char* page : {"contents.htm", "details.htm"}) {
            const fs::path path = examples / "reports" / report / "dnReport" / page;
            std::string dom, failure;
            ASSERT_TRUE(kv::test::DumpDom(path.string(), dom, failure))
                << report << "/" << page << ": " << failure;
            CheckPage(report, path, dom, findings);
        }

    std::vector<std::string> known;
    for (const std::string& finding : findings) {
        const auto owner = std::find_if(kKnownFaults.begin(), kKnownFaults.end(), [&](const auto& fault) {
            return finding.rfind(fault.first, 0) == 0;
        });
        if (owner != kKnownFaults.end())
            known.push_back(finding + " (" + owner->second + ")");
        else
            ADD_FAILURE() << finding;
    }
    if (!known.empty() && !HasFailure()) {
        std::string list;
        for (const std::string& finding : known)
            list += "\n  " + finding;
        GTEST_SKIP() << "faults fixed elsewhere are still present:" << list;
    }
}

TEST_F(ExampleReports, ThePicturesShowWhatTheExampleRunsFound) {
    // The brackets differ by a hole, a longer flange and a chamfer: the parts' pictures of each
    // comparison show every colour of the legend whose label names what it colours. Compare
    // Documents writes no legend of its own: its parts show the features its feature comparison
    // found in the colours of Compare Features' legend.
    const struct {
        const char* report;
        const char* legendOf;
        const char* labelsWith;
    } comparisons[] = {{"bracket-geometry", "bracket-geometry", "faces"},
                       {"bracket-features", "bracket-features", "feature"},
                       {"bracket-documents", "bracket-features", "feature"}};
    for (const auto& comparison : comparisons) {
        SCOPED_TRACE(comparison.report);
        const fs::path pages = examples_ / "reports" / comparison.report / "dnReport";
        const fs::path legend = examples_ / "reports" / comparison.legendOf / "dnReport" / "details.htm";
        std::vector<std::vector<unsigned char>> parts;
        for (const char* name : {"Current1.jpg", "Current2.jpg"}) {
            auto pixels = Pixels(pages / "jpeg" / name);
            ASSERT_TRUE(pixels) << name;
            parts.push_back(std::move(*pixels));
        }
        int colours = 0;
        for (const auto& [label, colour] : kv::test::LegendColours(kv::test::ReportPageText(legend))) {
            if (label.find(comparison.labelsWith) == std::string::npos)
                continue;
            ++colours;
            size_t shown = 0;
            for (const auto& picture : parts)
                shown += kv::test::ShadedPixelCount(picture, colour);
            EXPECT_GT(shown, 200u) << label;
        }
        EXPECT_EQ(colours, 2) << "the legend lists the new and the changed ones";
    }

    // The geometry check finds short edges and a sliver face on the second bracket: its picture
    // shows them in the highlight colour, red unless the user chose another.
    const auto check = Pixels(examples_ / "reports" / "bracket-check" / "dnReport" / "jpeg" / "Current.jpg");
    ASSERT_TRUE(check);
    EXPECT_GT(kv::test::ShadedPixelCount(*check, 0xFF0000), 50u);
}

TEST_F(ExampleReports, EveryReportFitsItsWindowAt1280And800Pixels) {
    if (access(kv::test::kChromium, X_OK) != 0) {
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true")
            << "Chromium is not installed at " << kv::test::kChromium;
        GTEST_SKIP() << "Chromium is not installed at " << kv::test::kChromium << "; no report was opened";
    }
    std::vector<fs::path> indexes;
    for (const auto& entry : fs::recursive_directory_iterator(examples_ / "reports"))
        if (entry.path().filename() == "dnReportIndex.htm")
            indexes.push_back(entry.path());
    std::sort(indexes.begin(), indexes.end());
    ASSERT_FALSE(indexes.empty());
    for (const fs::path& index : indexes)
        for (int width : {1280, 800}) {
            const std::string report =
                index.parent_path().filename().string() + " at " + std::to_string(width);
            std::vector<std::string> wide;
            std::string failure;
            ASSERT_TRUE(kv::test::FindWideElements(index.string(), width, wide, failure))
                << report << ": " << failure;
            for (const std::string& element : wide)
                ADD_FAILURE() << report << ": " << element;
        }
}

} // namespace

// The Thickness Analysis report: written by a script with its package, read back in the headless
// browser; names that cannot be report folders; a result without critical area; the page's
// report with its dialogs and the journal's one line per run; the mass units.
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnUnits.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IFrame.h"
#include "host/api/IFrameElement.h"
#include "host/api/IModelView.h"
#include "host/app/Examples.h"
#include "host/app/tests/KelvaneProcess.h"
#include "host/model/CallLog.h"
#include "host/ui/pages/PropertyManagerPage.h"
#include "host/ui/view/tests/JpegPicture.h"
#include "pageframework/report/tests/HeadlessBrowser.h"
#include "platform/com/Activation.h"
#include "platform/com/ArrayVariant.h"
#include "platform/gdi/GlyphFace.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/wallgauge/dnPMPropPageThicknessChecker.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckDefs.h"
#include "tools/wallgauge/dntckEntry.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckPageHolder.h"
#include "tools/wallgauge/dntckReport.h"
#include "tools/wallgauge/dntckReportIds.h"
#include "tools/wallgauge/dntckSettings.h"
#include "tools/wallgauge/dntckkvInterface.h"
#include "tools/wallgauge/tests/WallGaugeFixture.h"

#include <array>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <utility>

namespace wallgauge_test {
namespace {

using namespace dntck;

/// The ASCII of a report page (the writer writes UTF-16LE), enough for plain checks.
std::string PageText(const fs::path& page) {
    std::stringstream read;
    read << std::ifstream(page, std::ios::binary).rdbuf();
    const std::string bytes = read.str();
    std::string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        if (bytes[i + 1] == 0)
            text += bytes[i];
    return text;
}

/// The page as the browser builds it, or its ASCII where no browser is installed.
std::string ReportDom(const fs::path& page) {
    if (access(kv::test::kChromium, X_OK) != 0) {
        const char* ci = std::getenv("CI");
        EXPECT_FALSE(ci && std::string(ci) == "true")
            << "Chromium is not installed at " << kv::test::kChromium;
        return PageText(page);
    }
    std::string dom, failure;
    EXPECT_TRUE(kv::test::DumpDom(page.string(), dom, failure)) << failure;
    return std::regex_replace(dom, std::regex(">\\s+<"), "><");
}

std::string FileText(const fs::path& path) {
    std::stringstream read;
    read << std::ifstream(path, std::ios::binary).rdbuf();
    return read.str();
}

/// The pixels of an uncompressed 24- or 32-bit BMP, top row first.
struct BmpPicture {
    long width = 0;
    long height = 0;
    std::vector<std::array<int, 3>> rgb;
    const std::array<int, 3>& At(long x, long y) const { return rgb[std::size_t(y * width + x)]; }
    int Lightness(long x, long y) const { return At(x, y)[0] + At(x, y)[1] + At(x, y)[2]; }
};

bool DecodeBmp(const std::string& bmp, BmpPicture* picture) {
    auto number = [&](std::size_t at, int bytes) {
        long value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value * 256 + static_cast<unsigned char>(bmp[at + std::size_t(i)]);
        return value;
    };
    if (bmp.size() < 54 || bmp.rfind("BM", 0) != 0)
        return false;
    const long offset = number(10, 4), width = number(18, 4), bits = number(28, 2);
    long height = number(22, 4);
    const bool bottomUp = height < 0x80000000L;
    if (!bottomUp)
        height = 0x100000000L - height;
    if ((bits != 24 && bits != 32) || width <= 0 || height <= 0)
        return false;
    const long stride = (width * (bits / 8) + 3) / 4 * 4;
    if (std::size_t(offset + stride * height) > bmp.size())
        return false;
    picture->width = width;
    picture->height = height;
    picture->rgb.assign(std::size_t(width * height), {});
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const long row = bottomUp ? height - 1 - y : y;
            const std::size_t at = std::size_t(offset + row * stride + x * (bits / 8));
            auto& pixel = picture->rgb[std::size_t(y * width + x)];
            for (int k = 0; k < 3; ++k)
                pixel[std::size_t(2 - k)] = static_cast<unsigned char>(bmp[at + std::size_t(k)]);
        }
    return true;
}

/// Whether the picture shows `character` as the platform's larger built-in face draws it in a
/// stock font's cell: dark where its pattern has ink, light around and between.
bool ShowsGlyph(const BmpPicture& picture, wchar_t character) {
    const kv::gdi::LargeGlyphPattern pattern = kv::gdi::LargeGlyphOf(character);
    for (long y = 0; y + kv::gdi::kLargeGlyphRows <= picture.height; ++y)
        for (long x = 1; x + kv::gdi::kLargeGlyphColumns < picture.width; ++x) {
            bool match = true;
            for (int r = 0; r < kv::gdi::kLargeGlyphRows && match; ++r)
                for (int c = -1; c <= kv::gdi::kLargeGlyphColumns && match; ++c) {
                    const bool ink =
                        c >= 0 && c < kv::gdi::kLargeGlyphColumns && (pattern[std::size_t(r)] & (0x40 >> c));
                    const int sum = picture.Lightness(x + c, y + r);
                    match = ink ? sum < 3 * 100 : sum > 3 * 150;
                }
            if (match)
                return true;
        }
    return false;
}

/// The heights of the runs of rows that hold ink right of the legend's colour band: one run per
/// label. The band is found on the middle row, between the background at the picture's left edge
/// and the background after it.
std::vector<int> LabelInkHeights(const BmpPicture& picture) {
    const std::array<int, 3> background = picture.At(0, 0);
    const long middle = picture.height / 2;
    long x = 0;
    while (x < picture.width && picture.At(x, middle) == background)
        ++x;
    while (x < picture.width && picture.At(x, middle) != background)
        ++x;
    std::vector<int> heights;
    int run = 0;
    for (long y = 0; y <= picture.height; ++y) {
        bool inked = false;
        for (long column = x; y < picture.height && column < picture.width && !inked; ++column)
            inked = picture.At(column, y) != background;
        if (inked)
            ++run;
        else if (run > 0)
            heights.push_back(std::exchange(run, 0));
    }
    return heights;
}

/// The share of the box around a picture's non-white pixels that they cover: about 1 for a
/// rectangle seen face-on, well below for a box seen isometric.
double CoverOfOwnBox(const fs::path& path) {
    kv::test::Decoded picture;
    if (!kv::test::Decode(path, &picture))
        return 1;
    int left = picture.width, right = -1, top = picture.height, bottom = -1, count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const auto rgb = picture.At(x, y);
            if (rgb[0] > 240 && rgb[1] > 240 && rgb[2] > 240)
                continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    return right < 0 ? 1 : double(count) / ((right - left + 1) * (bottom - top + 1));
}

/// How many pixels of the picture show the critical red lit brightly and how many in shade: a
/// picture shaded by its faces' normals has both, a flat one only one.
std::pair<int, int> LitAndShadedRed(const fs::path& path) {
    kv::test::Decoded picture;
    if (!kv::test::Decode(path, &picture))
        return {0, 0};
    int lit = 0, shaded = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const auto [r, g, b] = picture.At(x, y);
            if (g > 60 || b > 60)
                continue;
            if (r > 220)
                ++lit;
            else if (r > 90 && r < 190)
                ++shaded;
        }
    return {lit, shaded};
}

/// Whether the active view of `model` has the front's rotation, where every view starts.
bool ViewIsFront(IModelDoc2* model) {
    kv::ComPtr<IModelView> view;
    if (FAILED(model->GetActiveView(view.GetAddressOf())) || !view)
        return false;
    _variant_t orientation;
    std::vector<double> values;
    if (FAILED(view->get_Orientation(&orientation)) || !kv::com::ReadArray(orientation, &values) ||
        values.size() < 9)
        return false;
    for (int i = 0; i < 9; ++i)
        if (std::fabs(values[i] - (i % 4 == 0 ? 1 : 0)) >= 1e-9)
            return false;
    return true;
}

class WallGaugeReport : public WallGaugeTest {
protected:
    void SetUp() override {
        WallGaugeTest::SetUp();
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "reports");
        // The page hosts the colour legend, which draws the report's colour band.
        legend_ = LoadLibraryW((kv::FromUtf8(KV_BIN_DIR) + L"/LegendBarCtl.so").c_str());
        auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(legend_, "DllRegisterServer"));
        ASSERT_TRUE(registerServer && registerServer() == S_OK);
        ASSERT_TRUE(Start());
        tool_ = ToolObject();
        ASSERT_TRUE(tool_);
    }
    void TearDown() override {
        tool_ = nullptr;
        WallGaugeTest::TearDown();
        kv::com::ResetActivationForTests();
        FreeLibrary(legend_);
    }
    LONG Thin(double target, const fs::path& report, bool package, bool overwrite) {
        LONG code = -1;
        tool_->RunThinAnalysis2(target, 3, 2, kv::testing::Text(report.wstring()), package ? -1 : 0, 0,
                                overwrite ? -1 : 0, &code);
        return code;
    }

    kv::ComPtr<IThicknessAnalysis> tool_;
    HMODULE legend_ = nullptr;
};

TEST_F(WallGaugeReport, AScriptsReportOnTheHousingShowsItsFiguresAndIsStoredInThePart) {
    const kv::ComPtr<IModelDoc2> part = Open(kv::host::HousingExample(), "housing.kvlprt");
    ASSERT_TRUE(part);
    LONG code = -1;
    tool_->Init(&code);
    ASSERT_EQ(kOk, code);
    const fs::path report = folder_ / "reports" / "housing-walls";
    // A file of the user's with the package's name, beside the report, is no one's to touch.
    std::ofstream(folder_ / "reports" / "housing-walls.ruz") << "mine";
    ASSERT_EQ(kOk, Thin(0.003, report, true, true));
    EXPECT_EQ("mine", FileText(folder_ / "reports" / "housing-walls.ruz"));
    ASSERT_NE(nullptr, ActiveSession());
    EXPECT_EQ(1, ActiveSession()->IsFileStored(L"housing-walls.ruz"));

    const std::string dom = ReportDom(report / "dnReport" / "details.htm");
    for (const char* shown : {"Thin region analysis", "High (slower)", "All faces", // options
                              "36352.00mm^2", "35728.00mm^2 (98.28%)",              // results
                              "2.0000mm", "40.0000mm", "10 faces",                  // minimum, maximum
                              "Thickness range", "Box</font>", "Shell</font>",      // bands, features
                              "35712.00mm^3", "35.71 g",                            // mass at 1000 kg/m³
                              "Current.jpg", "ColorBand.bmp"})
        EXPECT_NE(dom.find(shown), std::string::npos) << shown << "\n" << dom;
    EXPECT_TRUE(kv::test::ShowsAPart(report / "dnReport" / "jpeg" / "Current.jpg"));
    // The part was never turned: its picture shows it isometric, not as the flat rectangle of its
    // front, and the view the user had is back afterwards.
    EXPECT_LT(CoverOfOwnBox(report / "dnReport" / "jpeg" / "Current.jpg"), 0.85);
    // Its walls, all critical, are red and shaded by where they face: not one flat colour.
    const auto [lit, shaded] = LitAndShadedRed(report / "dnReport" / "jpeg" / "Current.jpg");
    EXPECT_GT(lit, 2000);
    EXPECT_GT(shaded, 2000);
    EXPECT_TRUE(ViewIsFront(part.Get()));
    BmpPicture band;
    ASSERT_TRUE(DecodeBmp(FileText(report / "dnReport" / "jpeg" / "ColorBand.bmp"), &band))
        << "the colour band is a bitmap";
    // Its five labels (3.0000 … 2.2000 mm) are written in readable figures, not boxes, each at
    // least 12 pixels high.
    for (wchar_t figure : std::wstring(L"0.3m>"))
        EXPECT_TRUE(ShowsGlyph(band, figure)) << char(figure);
    const std::vector<int> heights = LabelInkHeights(band);
    EXPECT_EQ(5u, heights.size());
    for (int height : heights)
        EXPECT_GE(height, 12);
    EXPECT_FALSE(fs::exists(report / "housing-walls.pprt")) << "no viewer file was asked for";

    // The package is attached already: without overwrite it is kept, and the run that was asked
    // for a package it did not make says so although the analysis found its results.
    fs::create_directories(folder_ / "again");
    EXPECT_EQ(kPackageExists, Thin(0.003, folder_ / "again" / "housing-walls", true, false));
}

/// The value of a legend label ("> 3.0000mm"): the number after its sign of direction.
double LabelValue(const CString& label) {
    std::wstring text(label.GetString());
    if (!text.empty() && (text[0] == L'>' || text[0] == L'<'))
        text.erase(0, 1);
    return std::wcstod(text.c_str(), nullptr);
}

/// The band table's bounds in millimetres, in the order its rows give them: each row's first
/// bound, then the last row's second.
std::vector<double> TableBounds(const fs::path& page) {
    const std::string text = PageText(page);
    const std::regex range("([0-9.]+)mm to ([0-9.]+)mm");
    std::vector<double> bounds;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), range); match != std::sregex_iterator();
         ++match) {
        if (bounds.empty()) {
            bounds.push_back(std::stod((*match)[1]));
        } else {
            EXPECT_NEAR(bounds.back(), std::stod((*match)[1]), 1e-9)
                << "each row starts where the last ended";
        }
        bounds.push_back(std::stod((*match)[2]));
    }
    return bounds;
}

TEST_F(WallGaugeReport, TheLegendStepsFromTheTargetAsTheBandTableRuns) {
    // The legend's labels run from the target towards the far end of the colour range in equal
    // steps, its last step ending on that end unlabelled; the band table runs the same way over
    // the same range, so it starts at the first label and ends where the last step does. Thin:
    // 3.0 down to the 2 mm walls. Thick up to the 40 mm rim, below the 50 mm limit.
    const struct {
        bool thick;
        double target;
        double limit;
        double farEnd;
        const char* name;
    } runs[] = {
        {false, 0.003, 0, 2.0, "thin"},
        {true, 0.003, 0.05, 40.0, "thick"},
    };
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    for (const auto& run : runs) {
        LONG code = -1;
        tool_->Init(&code);
        ASSERT_EQ(kOk, code);
        const fs::path report = folder_ / "reports" / run.name;
        // Report option 3 keeps the run's session, and with it the legend's labels.
        if (run.thick)
            tool_->RunThickAnalysis2(run.target, run.limit, 0, 3, 3, kv::testing::Text(report.wstring()), 0,
                                     0, -1, &code);
        else
            tool_->RunThinAnalysis2(run.target, 3, 3, kv::testing::Text(report.wstring()), 0, 0, -1, &code);
        ASSERT_EQ(kOk, code) << run.name;
        ASSERT_NE(nullptr, ActiveSession());
        const std::vector<CString> labels = ActiveSession()->GetLegendLabels();
        ASSERT_EQ(5u, labels.size()) << run.name;
        EXPECT_EQ(CString(run.thick ? L"<" : L">"), labels[0].Left(1)) << run.name;
        const std::vector<double> bounds = TableBounds(report / "dnReport" / "details.htm");
        ASSERT_EQ(5u, bounds.size()) << run.name;
        EXPECT_NEAR(run.target * 1000, bounds.front(), 1e-4) << run.name;
        EXPECT_NEAR(run.farEnd, bounds.back(), 1e-4) << run.name;
        const double step = (bounds.back() - bounds.front()) / double(labels.size());
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_NEAR(bounds.front() + double(i) * step, LabelValue(labels[i]), 1e-4)
                << run.name << " label " << i << ": " << kv::ToUtf8(labels[i].GetString());
        }
        // The user closes the page that the run left open, which ends its session.
        auto* page = static_cast<kv::host::PropertyManagerPage*>(
            ActiveSession()->GetPageHolder()->GetPage()->GetHostPage());
        ASSERT_EQ(S_OK, page->Close(-1));
    }
}

TEST_F(WallGaugeReport, TheOptionsAddViewsDialogChoosesTheReportsStandardViews) {
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    LONG code = -1;
    tool_->Init(&code);
    ASSERT_EQ(kOk, code);
    ASSERT_NE(nullptr, ActiveSession());
    // Additional views, then the add-views button opens the add-views dialog, whose "all" button
    // takes every standard view; both dialogs are accepted.
    kv::ui::ScopedScript script;
    script.dialog(kTckReportOptions.templateId)
        .click(dnReportOptionsDlg::kIdAdditionalViews)
        .click(kTckReportOptions.addViewsButton)
        .click(IDOK);
    script.dialog(kTckAddViewIds.templateId).click(kTckAddViewIds.addAll).click(IDOK);
    dnResLoader resources;
    dntckReportOptions options(ActiveSession());
    EXPECT_EQ(IDOK, options.DoModal());
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    CString views;
    int additional = -1;
    ASSERT_NE(nullptr, g_pTCKApp->GetReportSettings());
    g_pTCKApp->GetReportSettings()->GetStringValue(L"ViewIDList", views);
    g_pTCKApp->GetReportSettings()->GetIntValue(L"bAdditionalViewsOpt", additional);
    EXPECT_EQ(1, additional);
    EXPECT_EQ(L"1,2,3,4,5,6,7,8,9,", std::wstring(views.GetString()));
}

TEST_F(WallGaugeReport, AReportThatWasNotWrittenWholeAnswersItsCodeAndIsNotPacked) {
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    LONG code = -1;
    tool_->Init(&code);
    ASSERT_EQ(kOk, code);
    // An existing report folder without overwrite answers 13 although the run found results.
    const fs::path report = folder_ / "reports" / "blocked";
    fs::create_directories(report);
    EXPECT_EQ(kReportExists, Thin(0.003, report, false, false));
    // A page that cannot be written: the report's code, and no package made from the rest.
    fs::create_directories(report / "dnReport" / "details.htm");
    EXPECT_EQ(kReportFolderFailed, Thin(0.003, report, true, true));
    ASSERT_NE(nullptr, ActiveSession());
    EXPECT_EQ(0, ActiveSession()->IsFileStored(L"blocked.ruz"));
}

TEST_F(WallGaugeReport, NamesFromThePartAndTheScriptStandInThePageAsWritten) {
    kv::host::DocumentData housing = kv::host::HousingExample();
    for (kv::host::FeatureData& feature : housing.features)
        if (feature.name == L"Shell")
            feature.name = L"Shell <b>&|";
    ASSERT_TRUE(Open(housing, "housing.kvlprt"));
    LONG code = -1;
    tool_->Init(&code);
    ASSERT_EQ(kOk, code);
    // Paths are UTF-8 on disk: the test's names go through the project's conversion, not the locale.
    const std::wstring wide = folder_.wstring() + L"/reports/W\u00e4nde & B\u00f6den";
    const fs::path report = kv::ToUtf8(wide);
    LONG ran = -1;
    tool_->RunThinAnalysis2(0.003, 3, 2, kv::testing::Text(wide), 0, 0, -1, &ran);
    ASSERT_EQ(kOk, ran);
    const std::string page = PageText(report / "dnReport" / "details.htm");
    EXPECT_NE(page.find("Shell &lt;b&gt;&amp;&#124;"), std::string::npos) << page;
    EXPECT_EQ(page.find("<b>&|"), std::string::npos);
    const std::string index = PageText(report / "dnReportIndex.htm");
    EXPECT_NE(index.find("nde &amp; B"), std::string::npos) << index;
}

TEST_F(WallGaugeReport, NamesThatCannotBeReportFoldersAreRefusedAndNothingIsWritten) {
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    LONG code = -1;
    tool_->Init(&code);
    ASSERT_EQ(kOk, code);
    LONG ran = -1;
    tool_->RunThinAnalysis2(0.003, 1, 1, nullptr, 0, 0, -1, &ran);
    ASSERT_EQ(kOk, ran);
    dntckReportGenerator generator(ActiveSession());
    const fs::path reports = folder_ / "reports";
    const struct {
        const wchar_t* name;
        int code;
    } cases[] = {{L"a:b", kBadReportName}, {L"..", kBadReportName},    {L".", kBadReportName},
                 {L" ", kBadReportName},   {L"a\x01", kBadReportName}, {L"walls", kOk},
                 {L"walls", kReportExists}};
    for (const auto& c : cases)
        EXPECT_EQ(c.code, generator.WriteScriptReport((reports.wstring() + L"/" + c.name).c_str(), false))
            << kv::ToUtf8(c.name);
    EXPECT_EQ(kOk, generator.WriteScriptReport((reports / "walls").wstring().c_str(), true));
    EXPECT_FALSE(fs::exists(folder_ / "dnReport")) << "\"..\" wrote into the repository's parent";
    EXPECT_FALSE(fs::exists(reports / "dnReport")) << "\".\" wrote into the repository";
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(reports))
        ++entries;
    EXPECT_EQ(1u, entries) << "only walls";
}

TEST_F(WallGaugeReport, AResultWithoutCriticalAreaReportsOptionsResultsAndMassOnly) {
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));
    LONG code = -1;
    tool_->Init(&code);
    ASSERT_EQ(kOk, code);
    // Every wall is thicker than 1 mm: the thin run ends with message 557.
    const fs::path report = folder_ / "reports" / "thick-enough";
    EXPECT_EQ(kThinStatus557, Thin(0.001, report, false, true));
    const std::string page = PageText(report / "dnReport" / "details.htm");
    EXPECT_NE(page.find("<a name =\"Every"), std::string::npos) << "the run's message\n" << page;
    for (const char* shown : {"Total analyzed area", "Critical area", "Minimum thickness", "Mass Properties"})
        EXPECT_NE(page.find(shown), std::string::npos) << shown;
    for (const char* absent : {"Maximum deviation", "Critical faces", "Thickness range", "Current.jpg"})
        EXPECT_EQ(page.find(absent), std::string::npos) << absent;
}

TEST_F(WallGaugeReport, ThePagesReportRecordsItsRunOnceWithItsPath) {
    const std::wstring common = std::wstring(kSettingsBasePath) + L"\\" + kCommonSettingsKeyName;
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, common.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    const std::wstring repository = (folder_ / "reports").wstring() + L"/";
    RegSetValueExW(key, L"ReportRepositoryPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(repository.c_str()),
                   DWORD((repository.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    ASSERT_TRUE(Open(kv::host::HousingExample(), "housing.kvlprt"));

    kv::ui::ScopedScript script;
    // A bad name is refused and asked again; the options choose additional views and, in the
    // add-views dialog, the isometric view.
    script.dialog(kTckReportNameIds.templateId).set(kTckReportNameIds.name, L"a|b").click(IDOK);
    script.msgbox().text(L"A report name may not be empty*").answer(IDOK);
    script.dialog(kTckReportNameIds.templateId)
        .set(kTckReportNameIds.name, L"page walls")
        .click(kTckReportNameIds.options)
        .click(IDOK);
    script.dialog(kTckReportOptions.templateId)
        .click(dnReportOptionsDlg::kIdAdditionalViews)
        .click(kTckReportOptions.addViewsButton)
        .click(IDOK);
    script.dialog(kTckAddViewIds.templateId)
        .select(CAddViewInRep::kIdAvailable, L"Isometric")
        .click(kTckAddViewIds.addSelected)
        .click(IDOK);
    script.msgbox().answer(IDOK).repeat().optional();
    dntckOnThickCheck();
    dntckKvDoc* session = ActiveSession();
    ASSERT_NE(nullptr, session);
    auto* host =
        static_cast<kv::host::PropertyManagerPage*>(session->GetPageHolder()->GetPage()->GetHostPage());
    // The page's own text object carries its instruction.
    kv::ComPtr<IFrame> frame;
    kv::ComPtr<IFrameElement> status;
    BSTR instruction = nullptr;
    ASSERT_EQ(S_OK, host_->GetFrame(frame.GetAddressOf()));
    ASSERT_EQ(S_OK, frame->GetStatusElement(status.GetAddressOf()));
    status->get_Text(&instruction);
    EXPECT_EQ(std::wstring(L"Set the parameters, choose the body and faces, then press Calculate."),
              std::wstring(instruction ? instruction : L""));
    SysFreeString(instruction);
    const size_t before = host_->MacroJournal().Lines().size();
    ASSERT_EQ(host->Act({kv::ui::Action::Type::Click, int(dntck_page::kRun), 0, L""}), S_OK);
    kv::host::CallLog::Instance().Clear();
    kv::host::CallLog::Instance().SetEnabled(true);
    ASSERT_EQ(host->Act({kv::ui::Action::Type::Click, int(dntck_page::kReport), 0, L""}), S_OK);
    kv::host::CallLog::Instance().SetEnabled(false);
    // The main window is maximised for the legend's capture and given back its state.
    const std::vector<kv::host::CallRecord> asked = kv::host::CallLog::Instance().Find("GetPlacement");
    const std::vector<kv::host::CallRecord> placed = kv::host::CallLog::Instance().Find("SetPlacement");
    ASSERT_EQ(1u, asked.size());
    ASSERT_EQ(2u, placed.size());
    EXPECT_EQ(0u, placed[0].args.rfind("3", 0)) << placed[0].args;
    EXPECT_EQ(0u, placed[1].args.rfind(asked[0].args, 0)) << placed[1].args;
    ASSERT_EQ(host->Close(-1), S_OK);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());

    const fs::path report = folder_ / "reports" / "page walls";
    EXPECT_TRUE(fs::exists(report / "dnReport" / "jpeg" / "Current.jpg"));
    EXPECT_TRUE(kv::test::ShowsAPart(report / "dnReport" / "jpeg" / "4.jpg")) << "the chosen isometric view";
    EXPECT_FALSE(fs::exists(report / "page walls.pprt")) << "check box 431 was left clear";
    int additional = 0;
    CString views;
    g_pTCKApp->GetReportSettings()->GetIntValue(L"bAdditionalViewsOpt", additional);
    g_pTCKApp->GetReportSettings()->GetStringValue(L"ViewIDList", views);
    EXPECT_EQ(1, additional);
    EXPECT_EQ(std::wstring(L"4,"), std::wstring(views.GetString()))
        << "the isometric view is the host's view 4";
    std::vector<std::wstring> runs;
    for (auto line = host_->MacroJournal().Lines().begin() + long(before);
         line != host_->MacroJournal().Lines().end(); ++line)
        if (line->find(L"RunThinAnalysis2") != std::wstring::npos)
            runs.push_back(*line);
    ASSERT_EQ(1u, runs.size()) << "closing the page does not record the reported run again";
    EXPECT_NE(runs.front().find(L"page walls"), std::wstring::npos) << kv::ToUtf8(runs.front());
}

using WallGaugeExample = WallGaugeTest;

TEST_F(WallGaugeExample, TheExampleMacroWritesBothReportsThroughKelvaneRun) {
    const fs::path examples = folder_ / "examples";
    fs::remove_all(examples);
    // The installation's examples folder comes with its reports folder.
    fs::create_directories(examples / "reports");
    fs::copy_file(fs::path(KV_BIN_DIR) / "examples" / "housing.kvlprt", examples / "housing.kvlprt");
    fs::copy_file(fs::path(KV_SOURCE_DIR) / "examples" / "wall-thickness.kvb",
                  examples / "wall-thickness.kvb");
    // The build's kelvane in the examples folder, with this program's fresh KELVANE_HOME.
    std::string output;
    ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, examples, "run wall-thickness.kvb", output), 0)
        << output;
    EXPECT_NE(output.find("Thin: 0"), std::string::npos) << output;
    for (const char* report : {"housing-thin", "housing-thick"}) {
        const fs::path pictures = examples / "reports" / report / "dnReport" / "jpeg";
        EXPECT_TRUE(kv::test::ShowsAPart(pictures / "Current.jpg")) << report;
        EXPECT_EQ(0, FileText(pictures / "ColorBand.bmp").rfind("BM", 0)) << report;
    }
    const std::string thick = PageText(examples / "reports" / "housing-thick" / "dnReport" / "details.htm");
    EXPECT_NE(thick.find("Thick region analysis"), std::string::npos);
    EXPECT_NE(thick.find("37.0000mm"), std::string::npos) << "the rim's deviation\n" << thick;
}

TEST(WallGaugeMassUnit, TheMassUnitFollowsTheLengthUnit) {
    const struct {
        int lengthUnit, index;
    } cases[] = {{2, 0}, {0, 1}, {1, 1}, {6, 2}, {8, 2}, {3, 3}, {5, 3}, {10, 3}, {42, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.index, dnKvMassUnit::MassUnitIndex(c.lengthUnit)) << c.lengthUnit;
    EXPECT_EQ(1.0, dnKvMassUnit::MassFactor(0));
    EXPECT_EQ(1000.0, dnKvMassUnit::MassFactor(1));
    EXPECT_EQ(1000000.0, dnKvMassUnit::MassFactor(2));
    // The pound of Compare Documents' reports, so that both tools' masses agree.
    CString pounds;
    pounds.Format(L"%0.2f", 1.0 * dnKvMassUnit::MassFactor(3));
    EXPECT_EQ(CString(L"2.20"), pounds);
    EXPECT_NEAR(2.2046226218, dnKvMassUnit::MassFactor(3), 1e-9);
}

} // namespace
} // namespace wallgauge_test

// The comparison report as a browser shows it: the two brackets' report opens in headless Chromium
// with its tables, its links into the difference details and its view pictures; names that would
// change the page or the folder are written literally or refused. Skipped where /usr/bin/chromium
// is missing, except under CI, which installs it.
#include "tools/featurecompare/tests/FeatureComparePaneFixture.h"

#include "host/ui/view/tests/JpegPicture.h"
#include "pageframework/report/tests/HeadlessBrowser.h"

#include "comparebase/dnfdfSettings.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IFeature.h"
#include "host/api/IPartDoc.h"
#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "tools/featurecompare/CFDFOpenPartFilesDlg.h"
#include "tools/featurecompare/dnVoziRadoResultDlg.h"
#include "tools/featurecompare/dnfdfApp.h"
#include "tools/featurecompare/dnfdfDiffSet.h"
#include "tools/featurecompare/dnfdfReportHtml.h"
#include "tools/featurecompare/dnfdfReportNameDlg.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace featurecompare_test {
namespace {

using kv::test::kChromium;

/// The page as the browser built it, with the white space between tags taken out.
std::string BrowserDom(const fs::path& page) {
    const std::string profile = kv::ToUtf8(kv::fs::MakeUniqueFolder(L"chromium-profile"));
    if (profile.empty())
        return {};
    const std::string dom = profile + "-dom.html";
    std::string failure;
    const bool ran = kv::test::RunWithTimeLimit({kChromium, "--headless", "--no-sandbox", "--disable-gpu",
                                                 "--no-first-run", "--disable-background-networking",
                                                 "--disable-component-update", "--user-data-dir=" + profile,
                                                 "--dump-dom", "file://" + page.string()},
                                                failure, dom);
    kv::fs::DeleteCreatedPath(kv::FromUtf8(profile));
    EXPECT_TRUE(ran) << failure;
    std::stringstream text;
    text << std::ifstream(dom).rdbuf();
    unlink(dom.c_str());
    return std::regex_replace(text.str(), std::regex(">\\s+<"), "><");
}

using FeatureCompareReport = FeatureCompareWithPane;

/// How many pixels of a picture show the legend's new-feature red and its changed-feature yellow
/// (both shaded by the view's light, and moved a little by JPEG).
std::pair<int, int> RedAndYellow(const fs::path& path) {
    kv::test::Decoded picture;
    if (!kv::test::Decode(path, &picture))
        return {0, 0};
    int red = 0, yellow = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const auto [r, g, b] = picture.At(x, y);
            if (r > 120 && g < 60 && b < 60)
                ++red;
            else if (r > 120 && std::abs(r - g) < 20 && b < r - 60)
                ++yellow;
        }
    return {red, yellow};
}

/// The appearance values feature `name` of `doc` keeps, empty when it keeps none.
std::vector<double> FeatureAppearance(IModelDoc2* doc, const wchar_t* name) {
    kv::ComPtr<IPartDoc> part;
    kv::ComPtr<IFeature> feature;
    doc->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf()));
    BSTR text = SysAllocString(name);
    if (part)
        part->FeatureByName(text, feature.GetAddressOf());
    SysFreeString(text);
    std::vector<double> values;
    if (!feature)
        return values;
    VARIANT configuration, array;
    VariantInit(&configuration);
    VariantInit(&array);
    if (feature->GetMaterialPropertyValues(configuration, &array) == S_OK &&
        V_VT(&array) == (VT_ARRAY | VT_R8)) {
        const double* data = static_cast<const double*>(V_ARRAY(&array)->pvData);
        values.assign(data, data + V_ARRAY(&array)->rgsabound[0].cElements);
    }
    VariantClear(&array);
    return values;
}

TEST_F(FeatureCompareReport, TheSilentReportOpensInChromiumWithItsTablesLinksAndViewPictures) {
    if (access(kChromium, X_OK) != 0) {
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true") << "Chromium is not installed at " << kChromium;
        GTEST_SKIP() << "Chromium is not installed at " << kChromium << "; the report was not opened";
    }
    dnVoziRadoResultDlg* pane = CompareBrackets(L"<b>x|y</b>");
    ASSERT_NE(pane, nullptr);
    CSettingsKey* tool = g_pFDFApp->GetSettingsKey();
    tool->SetIntValue(L"bAdditionalViewsOpt", 1);
    tool->SetStringValue(L"ViewIDList", L"1,7,");
    IModelDoc2* second = g_pFDFApp->GetCurrentDiffSet()->GetDocument2()->GetModelDoc2();
    const std::vector<double> chamfer = FeatureAppearance(second, L"Edge Chamfer");
    const std::vector<double> base = FeatureAppearance(second, L"Base-Extrude");
    ASSERT_EQ(pane->OutputReport(true, L"bracket-features", L"", 0, 0), 1);
    // The features had their own colours back once the pictures were taken.
    EXPECT_EQ(FeatureAppearance(second, L"Edge Chamfer"), chamfer);
    EXPECT_EQ(FeatureAppearance(second, L"Base-Extrude"), base);

    const fs::path report = repository_ / "bracket-features - Compare Features";
    ASSERT_TRUE(fs::exists(report / "dnReport" / "details.htm")) << report;
    const std::string dom = BrowserDom(report / "dnReport" / "details.htm");
    ASSERT_FALSE(dom.empty());
    // Part 2's unique features face empty cells of part 1.
    EXPECT_NE(dom.find("<td>&nbsp;</td><td><a>Edge Chamfer</a></td>"), std::string::npos) << dom;
    // A name that looks like markup stands as written, in one cell.
    EXPECT_NE(dom.find("<td><a>&lt;b&gt;x|y&lt;/b&gt;</a></td>"), std::string::npos) << dom;
    EXPECT_EQ(dom.find("<b>x"), std::string::npos);
    // Every modified pair links to its details, whose anchor exists.
    const std::regex link("href=\"#([^\"]*)\"");
    int links = 0;
    for (auto it = std::sregex_iterator(dom.begin(), dom.end(), link); it != std::sregex_iterator(); ++it) {
        const std::string target = (*it)[1];
        if (target.find("Extrude") == std::string::npos && target.find("Hole") == std::string::npos &&
            target.find("Cut") == std::string::npos)
            continue; // the contents and view links of the page
        ++links;
        EXPECT_NE(dom.find("name=\"" + target + "\""), std::string::npos) << "the anchor of " << target;
    }
    EXPECT_GE(links, 4) << dom;
    EXPECT_NE(dom.find("name=\"Flange-ExtrudeFlange-Extrude\""), std::string::npos);

    // The current view and the views 1 and 7, each pair decoding to a picture of the part.
    fs::path pictures;
    for (const auto& entry : fs::recursive_directory_iterator(report))
        if (entry.path().filename() == "Current1.jpg")
            pictures = entry.path().parent_path();
    ASSERT_FALSE(pictures.empty());
    for (const char* name : {"Current1.jpg", "Current2.jpg", "11.jpg", "12.jpg", "71.jpg", "72.jpg"}) {
        EXPECT_TRUE(kv::test::ShowsAPart(pictures / name)) << name;
        EXPECT_NE(dom.find(name), std::string::npos) << name << " on the page";
    }
    // The pictures show the legend's colours: the features found in one part only (the renamed
    // fillet on both sides, part 2's chamfer) in red, the changed ones in yellow.
    const dnfdfDiffSet* set = g_pFDFApp->GetCurrentDiffSet();
    ASSERT_EQ(set->GetDocument1()->GetNumUniqueFeats(), 1);
    ASSERT_EQ(set->GetDocument2()->GetNumUniqueFeats(), 2);
    for (const char* name : {"Current1.jpg", "Current2.jpg"}) {
        const auto [red, yellow] = RedAndYellow(pictures / name);
        EXPECT_GT(red, 500) << name;
        EXPECT_GT(yellow, 5000) << name;
    }
}

TEST_F(FeatureCompareReport, ReportNamesThatCannotNameAFolderAreRefusedAndABoundReportGoesToBothParts) {
    dnVoziRadoResultDlg* pane = CompareBrackets();
    ASSERT_NE(pane, nullptr);
    kv::ui::ScopedScript script;
    for (const wchar_t* name : {L"a:b", L".", L".."}) {
        script.dialog(dnfdfReportNameDlg::kTemplateId).set(dnfdfReportNameDlg::kIds.name, name).click(IDOK);
        script.msgbox().text(L"A report name may not be empty*").answer(IDOK);
    }
    // An empty name leaves OK without effect: the user cancels.
    script.dialog(dnfdfReportNameDlg::kTemplateId)
        .set(dnfdfReportNameDlg::kIds.name, L"")
        .key(kv::ui::kKeyReturn)
        .key(kv::ui::kKeyEscape);
    pane->SendMessage(WM_COMMAND, dnVoziRadoResultDlg::kReportButton);
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    EXPECT_TRUE(fs::is_empty(repository_)) << "nothing was written";
    EXPECT_TRUE(fs::exists(repository_.parent_path())) << "nor next to the repository";
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_TRUE(entry.path() == repository_ || entry.is_regular_file()) << entry.path();

    // With the design binder asked for, both parts get the report folder's package.
    ASSERT_EQ(pane->OutputReport(true, L"bound", L"", 1, 0), 1);
    const dnfdfDiffSet* set = g_pFDFApp->GetCurrentDiffSet();
    ASSERT_NE(set, nullptr);
    for (dnfdfDoc* doc : {set->GetDocument1(), set->GetDocument2()})
        EXPECT_TRUE(doc->HasBinderAttachment(L"bound - Compare Features.ruz"));
    EXPECT_FALSE(fs::exists(repository_ / "bound - Compare Features.ruz")) << "the package is made elsewhere";
}

TEST(FeatureCompareReportHtml, GroupRowsSpanTheLongerListAndOnlyColourCellsStayMarkup) {
    // Three unique features of one type in part 1 and one in part 2: one group of three rows,
    // the first row left open for the ones that follow.
    EXPECT_EQ(fdf::HTMLFeatureGroupRows(L"Hole", {L"A", L"B", L"C"}, {L"D"}, false),
              L"<tr>\r\n<td rowspan=\"3\"><p align=\"center\"><strong>Hole</strong></td>\r\n"
              L"<td><a >A</a></td>\r\n<td><a >D</a></td>\r\n"
              L"<tr> \r\n<td><a >B</a></td>\r\n<td>&nbsp;</td>\r\n</tr> \r\n"
              L"<tr> \r\n<td><a >C</a></td>\r\n<td>&nbsp;</td>\r\n</tr> \r\n");
    // A modified pair links to the anchor made of both names.
    EXPECT_EQ(fdf::HTMLFeatureGroupRows(L"Cut", {L"P"}, {L"Q"}, true),
              L"<tr>\r\n<td rowspan=\"1\"><p align=\"center\"><strong>Cut</strong></td>\r\n"
              L"<td><a href=\"#PQ\">P</a></td>\r\n<td><a href=\"#PQ\">Q</a></td>\r\n</tr>\r\n");
    EXPECT_EQ(
        fdf::HTMLTableRow(L"Colour |<td bgcolor = \"#FF0000\"> &nbsp;</td>UNITS_COLOR |&lt;i&gt; "),
        L"<tr>\r\n<td>Colour </td>\r\n<td bgcolor = \"#FF0000\"> &nbsp;</td> \r\n<td>&lt;i&gt; </td>\r\n"
        L"</tr>\r\n");
    EXPECT_EQ(
        fdf::HTMLTableHeaderRow(L"A||B"),
        L"<tr>\r\n<td bgcolor=\"#000080\" width=\"225\"><strong><font color=\"#FFFF80\">A</font></strong>"
        L"</td>\r\n<td bgcolor=\"#000080\" width=\"225\"><strong><font color=\"#FFFF80\">B</font>"
        L"</strong></td>\r\n</tr>\r\n");
}

} // namespace
} // namespace featurecompare_test

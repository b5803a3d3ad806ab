// The report of a geometry comparison as a browser shows it, the face pair record and its rows,
// and the names a silent report refuses.
#include "tools/shapediff/tests/ShapeDiffFixture.h"

#include "host/ui/view/tests/JpegPicture.h"
#include "pageframework/report/tests/HeadlessBrowser.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IFace.h"
#include "host/api/ISurface.h"
#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CDiffSet.h"
#include "tools/shapediff/CDumpHtml.h"
#include "tools/shapediff/CFaceDetails.h"
#include "tools/shapediff/FacePairInfo.h"
#include "tools/shapediff/dngdfKvAPI.h"
#include "tools/shapediff/dngdfReportHtml.h"
#include "tools/shapediff/dngdfUnitText.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace shapediff_test {
namespace {

using kv::test::kChromium;

/// The page as the browser built it.
std::string BrowserDom(const fs::path& page) {
    std::string dom, failure;
    EXPECT_TRUE(kv::test::DumpDom(page.string(), dom, failure)) << failure;
    return dom;
}

/// The text the report shows in place of markup: each run of tags and blanks between two texts
/// becomes one "|".
std::string CellText(const std::string& dom) {
    std::string text = std::regex_replace(dom, std::regex("<[^>]*>"), "|");
    text = std::regex_replace(text, std::regex("\\s+"), " ");
    return std::regex_replace(text, std::regex("( ?\\|)+ ?"), "|");
}

CString Text(UINT id) {
    const dnResLoader resources;
    return LoadResString(id);
}

class ShapeDiffReport : public ShapeDiffTest {
protected:
    /// The first face of the part's bodies whose surface has type `type`, as a face record.
    bool FindFace(CAddInDoc* doc, int type, dngdfKvFace& record) {
        for (const kv::ComPtr<IFace2>& face : doc->GetAllFaces()) {
            kv::ComPtr<ISurface> surface;
            LONG identity = 0;
            if (!record.m_pFace && SUCCEEDED(face->IGetSurface(surface.GetAddressOf())) && surface &&
                SUCCEEDED(surface->Identity(&identity)) && identity == type) {
                record.m_pFace = face;
                record.m_pDoc = doc;
            }
        }
        return record.m_pFace != nullptr;
    }
};

TEST(ShapeDiffFixed, AZeroIsWrittenWithoutASign) {
    const struct {
        double value;
        const wchar_t* text;
    } cases[] = {{0.0, L"0.0000"},   {-0.0, L"0.0000"},       {-1e-12, L"0.0000"},   {-0.00004, L"0.0000"},
                 {-0.5, L"-0.5000"}, {0.70710678, L"0.7071"}, {-0.00026, L"-0.0003"}};
    for (const auto& c : cases)
        EXPECT_EQ(gdfFixed4(c.value), CString(c.text)) << c.value;
}

TEST_F(ShapeDiffReport, APlanePairedWithACylinderEndsWithTheNormalRowAndTheZeroVector) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> part = OpenFile(ExamplesFolder() / "bracket.kvlprt");
    CAddInDoc* doc = Wrapper(part.Get());
    ASSERT_NE(doc, nullptr);
    dngdfKvFace plane{21, nullptr, nullptr}, cylinder{22, nullptr, nullptr};
    ASSERT_TRUE(FindFace(doc, kSurfacePlane, plane));
    ASSERT_TRUE(FindFace(doc, kSurfaceCylinder, cylinder));
    {
        FacePairInfo info(&plane, &cylinder);
        dnCompareList& rows = info.GetRows();
        ASSERT_EQ(rows.GetSize(), 7) << "six common rows and the plane's normal";
        const dnCompareInfo* last = *rows.ElementAt(rows.GetSize() - 1);
        EXPECT_EQ(last->name, Text(2862));
        EXPECT_EQ(last->GetValueText(1), CString(L"(0.0000, 0.0000, 0.0000)"));
        EXPECT_NE(last->GetValueText(0), last->GetValueText(1));
        EXPECT_EQ(&info.GetRows(), &rows);
        EXPECT_EQ(info.GetRows().GetSize(), 7) << "a second call adds nothing";
        // The report's table has the five measure rows only; each list shows its own surface.
        const gdf::FacePairTable table = gdf::MakeFacePairTable(info, 0, true);
        EXPECT_EQ(table.rows.size(), 5u);
        EXPECT_EQ(CFaceDetails::ListRows(info, 0).size(), 2u);
        EXPECT_EQ(CFaceDetails::ListRows(info, 1).size(), 4u);
        EXPECT_GT(info.First().perimeter, 0.0);
        EXPECT_GT(info.Second().area, 0.0);
    }
}

TEST_F(ShapeDiffReport, ASilentReportNameWithASlashIsRefusedAndMakesNoFolder) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> a = OpenFile(ExamplesFolder() / "bracket.kvlprt");
    kv::ComPtr<IModelDoc2> b = OpenFile(ExamplesFolder() / "bracket-v2.kvlprt");
    const fs::path repository = folder_ / "reports";
    fs::create_directories(repository);
    dngdfKvAPI::GetdngdfKvCommonSettings()->SetStringValue(L"ReportRepositoryPath",
                                                           CString((repository.wstring() + L"/").c_str()));
    dngdfKvAPI::SaveValuesToRegistry(dngdfKvAPI::GetdngdfKvCommonSettings());
    CDiffSet* set = nullptr;
    dngdfKvAPI::CreateDiffSet(set, a.Get(), b.Get());
    ASSERT_NE(set, nullptr);
    kv::ui::ScopedScript script;
    script.msgbox().text(std::wstring(Text(2884).Left(20).GetString()) + L"*").answer(IDOK);
    CDumpHtml writer(set);
    EXPECT_FALSE(writer.CreateReport(true, L"a/b", L"", 0, 0));
    EXPECT_TRUE(script.AllUsed()) << kv::ToUtf8(script.UnusedReport());
    EXPECT_TRUE(fs::is_empty(repository));
    EXPECT_FALSE(fs::exists(repository / "a"));

    // Asked for a name: F1 opens the dialog's help topic, Cancel writes nothing.
    kv::ui::ScopedScript asked;
    asked.dialog(326).key(VK_F1).click(IDCANCEL);
    EXPECT_FALSE(writer.CreateReport(false, L"", L"", 0, 0));
    EXPECT_TRUE(asked.AllUsed()) << kv::ToUtf8(asked.UnusedReport());
    int helped = 0;
    for (const kv::ui::Request& request : kv::ui::Requests())
        helped += request.kind == kv::ui::Kind::Help && request.data == 1015;
    EXPECT_EQ(helped, 1);
    EXPECT_TRUE(fs::is_empty(repository));
}

TEST_F(ShapeDiffReport, TheBracketReportOpensInChromiumWithCountsVolumesMassPairsAndPictures) {
    if (access(kChromium, X_OK) != 0) {
        const char* ci = std::getenv("CI");
        ASSERT_FALSE(ci && std::string(ci) == "true") << "Chromium is not installed at " << kChromium;
        GTEST_SKIP() << "Chromium is not installed at " << kChromium << "; the report was not opened";
    }
    ASSERT_TRUE(Start());
    dnError_e error = dnErrNoWrapper;
    const fs::path report = folder_ / "bracket-geometry";
    // The reference is named relative to the working folder, as a script in the examples would.
    const fs::path reference = fs::relative(ExamplesFolder() / "bracket.kvlprt", fs::current_path());
    dngdfKvAPI::CompareGeometry2(reference.wstring().c_str(), L"Default",
                                 (ExamplesFolder() / "bracket-v2.kvlprt").wstring().c_str(), L"Default",
                                 dnGdfFaceAndVolume, 2, report.wstring().c_str(), 0, 1, error);
    ASSERT_EQ(error, dnErrNone);
    ASSERT_TRUE(fs::exists(report / "dnReport" / "details.htm")) << report;
    const std::string dom = BrowserDom(report / "dnReport" / "details.htm");
    ASSERT_FALSE(dom.empty());
    const std::string text = CellText(dom);
    // The user's documents, absolute, in one form everywhere; never the private copies; no
    // direction printed with a minus zero.
    for (const char* name : {"bracket.kvlprt", "bracket-v2.kvlprt"}) {
        const std::string absolute = fs::absolute(ExamplesFolder() / name).lexically_normal().string();
        EXPECT_NE(dom.find(absolute), std::string::npos) << absolute;
    }
    EXPECT_EQ(dom.find("_Default.kvlprt"), std::string::npos) << "a private copy is named";
    EXPECT_EQ(dom.find("-0.0000"), std::string::npos);
    auto row = [](UINT label, const std::string& values) {
        return "|" + kv::ToUtf8(Text(label).GetString()) + "|" + values + "|";
    };
    // Faces: three unique in the first bracket, five in the second, six modified pairs.
    EXPECT_NE(text.find(row(101, "3|5")), std::string::npos) << text;
    EXPECT_NE(text.find(row(102, "6|6")), std::string::npos) << text;
    // The three volume results, each with its bodies.
    for (UINT caption : {110u, 111u, 112u})
        EXPECT_NE(text.find("|" + kv::ToUtf8(Text(caption).GetString()) + "|"), std::string::npos) << caption;
    // Both mass property rows of the two parts.
    for (UINT label : {136u, 137u})
        EXPECT_NE(text.find("|" + kv::ToUtf8(Text(label).GetString()) + "|"), std::string::npos) << label;
    // One table per modified pair.
    for (int pair = 1; pair <= 6; ++pair) {
        CString title;
        title.Format(L"%d", pair);
        const std::string heading = kv::ToUtf8(Text(144).GetString());
        EXPECT_NE(text.find(heading.substr(0, heading.find('%')) + kv::ToUtf8(title.GetString())),
                  std::string::npos)
            << pair;
    }
    fs::path pictures;
    for (const auto& entry : fs::recursive_directory_iterator(report))
        if (entry.path().filename() == "Current1.jpg")
            pictures = entry.path().parent_path();
    ASSERT_FALSE(pictures.empty());
    for (const char* name : {"Current1.jpg", "Current2.jpg", "Current.jpg"}) {
        EXPECT_TRUE(kv::test::ShowsAPart(pictures / name)) << name;
        EXPECT_NE(dom.find(name), std::string::npos) << name << " on the page";
    }
}

} // namespace
} // namespace shapediff_test

// The Bend Sequence page as the user plays it: its first state from the settings, the drawing
// file names, the refusals of OK, Cancel, and the bend tree with its moves and the host's picks.
#include "adminlink/dnkvAdminInterface.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IKelvane.h"
#include "host/app/tests/KelvaneProcess.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/Frame.h"
#include "host/ui/pages/PropertyManagerPage.h"
#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/bendorder/dnBendSeqApp.h"
#include "tools/bendorder/dnBendSeqJournal.h"
#include "tools/bendorder/dnBendSeqKvDoc.h"
#include "tools/bendorder/dnPMPageBendSeq.h"
#include "tools/bendorder/tests/BendOrderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using kv::host::DocumentData;
using kv::host::PropertyManagerPage;
namespace builder = kv::host::builder;
using namespace dnbs_page;
using kv::testing::Text;

std::vector<std::wstring> BendNames(const dnBendSeqBodyInfo& body) {
    std::vector<std::wstring> names;
    for (const CDNBendFeature& bend : body.bends)
        names.emplace_back(bend.GetName().GetString());
    return names;
}

/// The names of a part's configurations, in the document's order.
std::vector<std::wstring> ConfigurationNames(IModelDoc2* doc) {
    std::vector<std::wstring> names;
    VARIANT list;
    VariantInit(&list);
    doc->GetConfigurationNames(&list);
    for (LONG i = 0; (V_VT(&list) & VT_ARRAY) && i < LONG(kv::com::SafeArrayCount(V_ARRAY(&list))); ++i) {
        _bstr_t name;
        SafeArrayGetElement(V_ARRAY(&list), &i, name.GetAddress());
        names.emplace_back(!name ? L"" : name.GetBSTR());
    }
    VariantClear(&list);
    return names;
}

/// Sheet metal: a channel with a return lip ("Base-Flange1", bends in order Bend3, Bend2, Bend1)
/// and, with `angle`, beside it an angle of one bend ("Base-Flange2", Bend4).
DocumentData Sheets(bool angle) {
    builder::PartBuilder part;
    builder::SheetMetalBody channel;
    channel.corners = {{0, 0.03}, {0, 0}, {0.1, 0}, {0.1, 0.03}, {0.085, 0.03}};
    part.SheetMetal(channel);
    if (angle) {
        builder::SheetMetalBody second;
        second.plane = builder::SketchPlane::Front(0.1);
        second.corners = {{0, 0.03}, {0, 0}, {0.05, 0}};
        part.SheetMetal(second);
    }
    return part.Document();
}

class BendOrderPageTest : public BendOrderHostTest {
protected:
    void TearDown() override {
        // A page still open goes before its run, without being closed.
        if (page_)
            driver_->TakePage().reset();
        page_ = nullptr;
        hostPageHeld_ = nullptr;
        doc_ = nullptr;
        BendOrderHostTest::TearDown();
    }

    /// "Sheets.kvlprt" of one body or two opened, and the command started on it: the run has
    /// collected the bodies and shows its page.
    void OpenPage(bool angle) {
        doc_ = Open(Sheets(angle), "Sheets.kvlprt");
        ASSERT_TRUE(doc_);
        dnBendSeqOnBendSequence();
        driver_ = g_pBendSeqApp->GetActiveRunDoc();
        ASSERT_NE(driver_, nullptr);
        page_ = driver_->GetPage();
        ASSERT_NE(page_, nullptr);
        hostPage_ = static_cast<PropertyManagerPage*>(page_->GetHostPage());
        ASSERT_NE(hostPage_, nullptr);
        hostPageHeld_ = hostPage_;
        ASSERT_TRUE(hostPage_->IsOpen());
    }
    bool Enabled(unsigned id) const {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        page_->Control(id)->GetHostControl()->get_Enabled(&enabled);
        return enabled != VARIANT_FALSE;
    }
    bool Checked(unsigned id) const {
        return static_cast<dnPMPageRadioBtnCtrl*>(page_->Control(id))->GetChecked();
    }
    std::vector<std::wstring> FileList() const {
        auto* list =
            static_cast<IPropertyManagerPageListbox*>(page_->Control(kFileList)->GetTypedInterface());
        std::vector<std::wstring> lines;
        SHORT count = 0;
        list->get_ItemCount(&count);
        for (SHORT i = 0; i < count; ++i) {
            _bstr_t text;
            list->GetItemText(i, text.GetAddress());
            lines.emplace_back(static_cast<const wchar_t*>(text));
        }
        return lines;
    }
    HRESULT Click(unsigned id) { return hostPage_->Act({kv::ui::Action::Type::Click, int(id), 0, L""}); }
    HRESULT Type(unsigned id, const std::wstring& text) {
        return hostPage_->Act({kv::ui::Action::Type::SetText, int(id), 0, text});
    }
    HRESULT Key(int key) { return hostPage_->Act({kv::ui::Action::Type::Key, 0, key, L""}); }
    /// The tree item of the `index`-th bend of the body `body` (0-based).
    LONGLONG BendItem(int body, int index) {
        CTreePanelCtlDispatch* tree = page_->GetTree();
        LONGLONG item = tree->GetChild(tree->GetRootItem());
        for (int i = 0; i < body; ++i)
            item = tree->GetNext(item);
        item = tree->GetChild(item);
        for (int i = 0; i < index; ++i)
            item = tree->GetNext(item);
        return item;
    }

    kv::ComPtr<IModelDoc2> doc_;
    dnBendSeqKvDoc* driver_ = nullptr;
    dnPMPageBendSeq* page_ = nullptr;
    PropertyManagerPage* hostPage_ = nullptr;
    /// The run lets go of the host page when it ends; the checks that follow still read it.
    kv::ComPtr<IPropertyManagerPage> hostPageHeld_;
};

TEST_F(BendOrderPageTest, AFreshKeyOpensWithTheFirstSchemeOneDrawingPerBodyAndOkStopsWithoutASheetFormat) {
    OpenPage(true);
    EXPECT_EQ(static_cast<dnPMPageComboCtrl*>(page_->Control(kFileNameOption))->GetCurSel(), 0);
    EXPECT_TRUE(Checked(kOneDrawingPerBody));
    EXPECT_FALSE(Checked(kAllInOne));
    auto* save = static_cast<dnPMPageGroupCtrl*>(page_->Control(kSaveGroup));
    EXPECT_FALSE(save->IsChecked());
    EXPECT_FALSE(save->IsExpanded());
    EXPECT_FALSE(Enabled(kBrowseFolder));
    EXPECT_TRUE(page_->GetSheetFormatPath().IsEmpty());
    EXPECT_EQ(page_->GetOutputFolder(), CString((folder_.wstring() + L"/").c_str()));
    EXPECT_EQ(FileList(), std::vector<std::wstring>({L"BendSequence_Base-Flange1_Sheets.kvldrw",
                                                     L"BendSequence_Base-Flange2_Sheets.kvldrw"}));

    // The names follow the name text and the scheme; a refused character keeps the last names.
    ASSERT_EQ(Type(kNameText, L"Steps"), S_OK);
    ASSERT_EQ(hostPage_->Act({kv::ui::Action::Type::Select, int(kFileNameOption), 2, L""}), S_OK);
    EXPECT_EQ(FileList(),
              std::vector<std::wstring>({L"Base-Flange1_Steps.kvldrw", L"Base-Flange2_Steps.kvldrw"}));
    ASSERT_EQ(Type(kNameText, L"St:eps"), S_OK);
    EXPECT_EQ(FileList(),
              std::vector<std::wstring>({L"Base-Flange1_Steps.kvldrw", L"Base-Flange2_Steps.kvldrw"}));
    EXPECT_EQ(page_->IsNameValid(), 0);
    ASSERT_EQ(Click(kAllInOne), S_OK);
    EXPECT_EQ(FileList(), std::vector<std::wstring>({L"Steps.kvldrw"}));

    // OK refuses while the name holds a colon (a notice), then while no sheet format is chosen.
    kv::ui::ScopedScript script;
    script.msgbox().text(L"Choose a sheet format first.").answer(IDOK);
    ASSERT_EQ(Key(kv::ui::kKeyReturn), S_OK);
    EXPECT_TRUE(hostPage_->IsOpen());
    ASSERT_EQ(Type(kNameText, L"Steps"), S_OK);
    ASSERT_EQ(Key(kv::ui::kKeyReturn), S_OK);
    EXPECT_TRUE(hostPage_->IsOpen());
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(driver_->m_generateOnClose, 0);
}

TEST_F(BendOrderPageTest, OneBodyDisablesTheModesAndOkMakesOneDrawingAfterTheOverwriteQuestion) {
    const fs::path format = folder_ / "a3 - iso.kvldrt";
    std::ofstream(format) << "format";
    g_pBendSeqApp->GetSettingsRecord()->sheetFormatPath = format.wstring().c_str();
    g_pBendSeqApp->GetSettingsRecord()->saveOutput = 1;
    std::ofstream(folder_ / "BendSequence_Sheets.kvldrw") << "an older drawing";
    OpenPage(false);
    EXPECT_FALSE(Enabled(kOneDrawingPerBody));
    EXPECT_FALSE(Enabled(kAllInOne));
    EXPECT_TRUE(Enabled(kBrowseFolder));
    EXPECT_EQ(FileList(), std::vector<std::wstring>({L"BendSequence_Sheets.kvldrw"}));

    kv::ui::ScopedScript script;
    script.msgbox().text(L"*already exists*").answer(IDNO);
    EXPECT_EQ(page_->OnCloseAccept(), 1) << "No to the overwrite question keeps the page";
    script.msgbox().text(L"*already exists*").answer(IDYES);
    EXPECT_EQ(page_->OnCloseAccept(), 0);
    EXPECT_TRUE(script.AllUsed());
    EXPECT_EQ(driver_->m_allInOne, 1);
    EXPECT_EQ(driver_->m_generateOnClose, 1);
    EXPECT_EQ(driver_->m_pageShown, 0);
    EXPECT_EQ(driver_->m_outputPath, CString((folder_ / "BendSequence_Sheets.kvldrw").wstring().c_str()));
    EXPECT_EQ(driver_->WorkingParts()[0].bodies[0].drawingPath, driver_->m_outputPath);
}

TEST_F(BendOrderPageTest, CancelStoresTheSettingsAndMakesNothing) {
    IFrameElement* status = &host_->MainFrame().StatusElement();
    const ULONG held = status->AddRef();
    status->Release();
    OpenPage(true);
    // The loader shows the page's title and the page keeps the element while it is open.
    EXPECT_EQ(host_->MainFrame().StatusElement().Text(), L"Bend Sequence");
    EXPECT_EQ(status->AddRef(), held + 1);
    status->Release();
    ASSERT_EQ(hostPage_->Act({kv::ui::Action::Type::Select, int(kFileNameOption), 1, L""}), S_OK);
    ASSERT_EQ(Click(kAllInOne), S_OK);
    ASSERT_EQ(hostPage_->Act({kv::ui::Action::Type::Check, int(kSaveGroup), 1, L""}), S_OK);
    EXPECT_TRUE(Enabled(kBrowseFolder));
    ASSERT_EQ(hostPage_->Act({kv::ui::Action::Type::Check, int(kSaveGroup), 0, L""}), S_OK);
    EXPECT_FALSE(Enabled(kBrowseFolder));
    EXPECT_TRUE(static_cast<dnPMPageGroupCtrl*>(page_->Control(kSaveGroup))->IsExpanded());

    ASSERT_EQ(Key(kv::ui::kKeyEscape), S_OK);
    EXPECT_TRUE(hostPage_->IsClosed());
    const dnBendSeqSettingsRecord* record = g_pBendSeqApp->GetSettingsRecord();
    EXPECT_EQ(record->fileNameOption, 1);
    EXPECT_EQ(record->allInOne, 1);
    EXPECT_EQ(record->oneDrawingPerBody, 0);
    EXPECT_EQ(record->saveOutput, 0);
    kv::ComPtr<IModelDoc2> active;
    host_->GetActiveDocument(active.GetAddressOf());
    EXPECT_EQ(active.Get(), doc_.Get()) << "no drawing was made";
    EXPECT_EQ(status->AddRef(), held) << "the closed page let go of the status element";
    status->Release();
    // The run is closed: its document wrapper is gone.
    EXPECT_EQ(g_pBendSeqApp->GetDocCount(), 0);
    // The run took its page with it.
    driver_ = nullptr;
    page_ = nullptr;
}

TEST_F(BendOrderPageTest, AnApplicationEndingWhileThePageIsOpenClosesThePageFirst) {
    OpenPage(false);
    // The host page outlives the tool here; it must not be left calling a handler of a library
    // the loader unloads next.
    kv::ComPtr<IPropertyManagerPage> hostPage(hostPage_);
    g_pBendSeqApp->OnAppDestroyNotify();
    EXPECT_TRUE(hostPage_->IsClosed());
    EXPECT_EQ(g_pBendSeqApp, nullptr);
    page_ = nullptr; // the run took its page with it
}

TEST_F(BendOrderPageTest, MovingTheSecondBendUpMakesItFirstAndTheButtonsFollow) {
    OpenPage(true);
    CTreePanelCtlDispatch* tree = page_->GetTree();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(BendNames(driver_->WorkingParts()[0].bodies[0]),
              std::vector<std::wstring>({L"Bend3", L"Bend2", L"Bend1"}));
    tree->SelectItem(BendItem(0, 1));
    ASSERT_EQ(Click(kMoveUp), S_OK);
    EXPECT_EQ(BendNames(driver_->WorkingParts()[0].bodies[0]),
              std::vector<std::wstring>({L"Bend2", L"Bend3", L"Bend1"}));
    EXPECT_EQ(BendNames(driver_->WorkingParts()[0].bodies[1]), std::vector<std::wstring>({L"Bend4"}));
    EXPECT_FALSE(Enabled(kMoveUp));
    EXPECT_TRUE(Enabled(kMoveDown));
    // The collected order stays as the part gave it.
    EXPECT_EQ(BendNames(driver_->CollectedParts()[0].bodies[0]),
              std::vector<std::wstring>({L"Bend3", L"Bend2", L"Bend1"}));

    tree->SelectItem(BendItem(0, 2));
    ASSERT_EQ(Click(kMoveDown), S_OK);
    EXPECT_EQ(BendNames(driver_->WorkingParts()[0].bodies[0]),
              std::vector<std::wstring>({L"Bend2", L"Bend3", L"Bend1"}));
    EXPECT_FALSE(Enabled(kMoveDown)) << "the last bend cannot go further down";
}

TEST_F(BendOrderPageTest, ABendPickedInTheModelSelectsItsItemAndNamesMatchWhateverTheCase) {
    OpenPage(true);
    CTreePanelCtlDispatch* tree = page_->GetTree();
    VARIANT_BOOL selected = VARIANT_FALSE;
    doc_->SelectByID(Text(L"Bend1"), Text(L"BODYFEATURE"), 0, 0, 0, VARIANT_FALSE, 0, nullptr, 0, &selected);
    ASSERT_TRUE(selected);
    EXPECT_EQ(tree->GetSelectedItem(), BendItem(0, 2));
    EXPECT_TRUE(Enabled(kMoveUp));
    EXPECT_FALSE(Enabled(kMoveDown));
    page_->SelectBendByName(L"BEND4");
    EXPECT_EQ(tree->GetSelectedItem(), BendItem(1, 0));
    // A body's name selects nothing.
    page_->SelectBendByName(L"Base-Flange1");
    EXPECT_EQ(tree->GetSelectedItem(), BendItem(1, 0));
}

// The journal of a reordered page run of two bodies, played by kelvane on the part as it was
// stored, makes the same step configurations and the same two drawings.
TEST_F(BendOrderPageTest, AReorderedRunOfTwoBodiesReplaysFromItsJournal) {
    // The host finds its drawing template below the build's installation folder.
    VARIANT_BOOL done = VARIANT_FALSE;
    host_->SetUserPreferenceStringValue(10, Text(kv::FromUtf8(KV_BIN_DIR) + L"/templates/Drawing.kvldrw"),
                                        &done);
    const fs::path format = fs::path(KV_BIN_DIR) / "sheetformats" / "a3 - iso.kvldrt";
    g_pBendSeqApp->GetSettingsRecord()->sheetFormatPath = format.wstring().c_str();
    g_pBendSeqApp->GetSettingsRecord()->saveOutput = 1;
    OpenPage(true);
    page_->GetTree()->SelectItem(BendItem(0, 1));
    ASSERT_EQ(Click(kMoveUp), S_OK);
    const size_t before = host_->MacroJournal().Lines().size();
    ASSERT_EQ(Key(kv::ui::kKeyReturn), S_OK);
    page_ = nullptr; // the run ended with its page
    const std::vector<std::wstring> configurations = ConfigurationNames(doc_.Get());
    ASSERT_EQ(configurations.size(), 5u) << "the starting one and four steps";
    EXPECT_EQ(configurations[1], L"1_Step_Bend2_1");
    std::vector<std::string> drawings;
    for (const char* name :
         {"BendSequence_Base-Flange1_Sheets.kvldrw", "BendSequence_Base-Flange2_Sheets.kvldrw"}) {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        drawings.push_back(bytes.str());
        ASSERT_FALSE(drawings.back().empty()) << name;
        fs::remove(folder_ / name);
    }

    // The part on disk is still as it was stored: the replay opens it and saves its result apart.
    std::string macro = "Dim kvApp As Object\nSub main()\nSet kvApp = Application.Kelvane\n"
                        "Dim errors As Long\nDim warnings As Long\n"
                        "Set part = kvApp.OpenDocument(\"" +
                        (folder_ / "Sheets.kvlprt").string() + "\", 1, 1, \"\", errors, warnings)\n";
    for (auto line = host_->MacroJournal().Lines().begin() + long(before);
         line != host_->MacroJournal().Lines().end(); ++line)
        macro += kv::ToUtf8(*line) + "\n";
    macro += "Debug.Print \"generated\", longstatus\n"
             "saved = part.SaveAs(\"" +
             (folder_ / "replayed.kvlprt").string() +
             "\", 0, 1, errors, warnings)\n"
             "End Sub\n";
    std::ofstream(folder_ / "replay.kvb") << macro;
    std::string output;
    ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder_,
                                          "register '" + std::string(KV_BIN_DIR) + "/AddinHub.so'", output),
              0)
        << output;
    ASSERT_EQ(kv::test::RunKelvaneProcess(KV_BIN_DIR, folder_, "run replay.kvb", output), 0)
        << output << macro;
    EXPECT_NE(output.find("generated 0"), std::string::npos) << output << macro;
    LONG errors = 0, warnings = 0;
    kv::ComPtr<IModelDoc2> replayed;
    host_->OpenDocument(Text((folder_ / "replayed.kvlprt").wstring()), 1, 1, Text(L""), &errors, &warnings,
                        replayed.GetAddressOf());
    ASSERT_TRUE(replayed) << output;
    const std::vector<std::wstring> again = ConfigurationNames(replayed.Get());
    EXPECT_EQ(again, configurations);
    size_t i = 0;
    for (const char* name :
         {"BendSequence_Base-Flange1_Sheets.kvldrw", "BendSequence_Base-Flange2_Sheets.kvldrw"}) {
        std::ifstream in(folder_ / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        EXPECT_TRUE(bytes.str() == drawings[i++]) << name << " differs";
    }
}

// A replay of a run that only showed its drawings saves them, but never over a file of the same
// name that the session did not write: its generation does not overwrite.
TEST_F(BendOrderPageTest, TheJournalOfARunThatSavedNothingDoesNotOverwrite) {
    const fs::path format = folder_ / "a3 - iso.kvldrt";
    std::ofstream(format) << "format";
    g_pBendSeqApp->GetSettingsRecord()->sheetFormatPath = format.wstring().c_str();
    for (const int save : {0, 1}) {
        g_pBendSeqApp->GetSettingsRecord()->saveOutput = save;
        OpenPage(false);
        kv::ui::ScopedScript script;
        script.msgbox().answer(IDYES).optional();
        ASSERT_EQ(page_->OnCloseAccept(), 0);
        const std::vector<CString> lines = dnBendSeqJournalLines(*driver_, 1);
        ASSERT_GE(lines.size(), 2u);
        const std::wstring generate = lines[lines.size() - 2].GetString();
        EXPECT_NE(generate.find(std::wstring(L"\"BendSequence_Sheets\", ") + (save ? L"True" : L"False") +
                                L", vBendDrawings1)"),
                  std::wstring::npos)
            << kv::ToUtf8(generate);
        driver_->m_generateOnClose = 0;
        driver_->TakePage().reset();
        page_ = nullptr;
    }
}

} // namespace

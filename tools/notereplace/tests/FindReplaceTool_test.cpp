// Find/Replace Annotations as it runs in the host: the engine's searches over a document's
// notes, the page played through the UI driver with its journal, the settings, the question box
// and the example macro with its saved result.
#include "adminlink/dnkvAdminInterface.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IAnnotation.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/api/INote.h"
#include "host/api/ISelectionManager.h"
#include "host/app/Examples.h"
#include "host/app/KelvaneCommand.h"
#include "host/builder/AnnotationBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "host/ui/pages/PropertyManagerPage.h"
#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/ComPtr.h"
#include "platform/gdi/Icons.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"
#include "tools/notereplace/CAnnotationEngine.h"
#include "tools/notereplace/CMessageBoxEx.h"
#include "tools/notereplace/dnFrakvInterface.h"
#include "tools/notereplace/dnPMPropPageFindRplAnnot.h"
#include "tools/notereplace/dnfraApp.h"
#include "tools/notereplace/dnfraDefs.h"
#include "tools/notereplace/dnfraEntry.h"
#include "tools/notereplace/dnfraKvDoc.h"
#include "tools/notereplace/dnfraKvSettings.h"
#include "tools/notereplace/tests/NoteReplaceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

namespace fs = std::filesystem;
using kv::host::Application;
using kv::testing::Text;

// The registry key holding the tool's stored settings. SetUp deletes it, so a test does not begin
// with the filter, options or history another one left behind.
const std::wstring kToolKey = std::wstring(kSettingsBasePath) + L"\\Find and Replace Annotation";

/// The plain (or formatted) texts of a part's notes, in the document's order.
std::vector<std::wstring> NoteTexts(IModelDoc2* doc, bool formatted = false) {
    // Follows the document's annotation chain from the first to the null at its end and keeps the
    // notes' texts, passing over other kinds.
    std::vector<std::wstring> texts;
    kv::ComPtr<IAnnotation> annotation;
    doc->GetFirstAnnotation(annotation.GetAddressOf());
    while (annotation) {
        kv::ComPtr<IDispatch> specific;
        annotation->GetSpecificAnnotation(specific.GetAddressOf());
        kv::ComPtr<INote> note;
        // An annotation of another kind does not give an INote here and adds nothing to the list.
        if (specific && SUCCEEDED(specific.As(note)) && note) {
            BSTR text = nullptr;
            if (formatted)
                note->GetFormattedText(&text);
            else
                note->GetText(&text);
            // A null text becomes an empty entry, so the list still has one entry per note and
            // positions can be compared.
            texts.emplace_back(text ? text : L"");
            SysFreeString(text);
        }
        // The next annotation goes into a pointer of its own, because the current one must stay
        // alive while GetNext runs on it.
        kv::ComPtr<IAnnotation> next;
        annotation->GetNext(next.GetAddressOf());
        annotation = next;
    }
    return texts;
}

// Gives each test its own host application, folder and clean settings, and takes the tool down
// again in the order its parts depend on each other. The tool itself is not started here: a test
// calls Start, or leaves it out to see what happens without the resource library.
class FindReplaceToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::ui::ResetForTests();
        // The folder carries the test's name, so tests do not meet each other's documents, and
        // what an earlier run left there is removed first.
        folder_ =
            fs::path(std::getenv("TMPDIR")) /
            ("notereplace-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Must come before the tool is started, because the tool takes its filter and options from
        // this key when it starts.
        RegDeleteTreeW(HKEY_CURRENT_USER, kToolKey.c_str());
        host_.Attach(new Application);
        dnkvAdminInterface::Create();
        // The page hosts the rich-edit field by its ProgID.
        richNote_ = LoadLibraryW((kv::FromUtf8(KV_BIN_DIR) + L"/RichNoteCtl.so").c_str());
        // The control registers itself through its exported entry; if that fails the test stops
        // here rather than later, at a page that lacks its text field.
        auto registerServer = reinterpret_cast<HRESULT (*)()>(GetProcAddress(richNote_, "DllRegisterServer"));
        ASSERT_TRUE(registerServer && registerServer() == S_OK);
    }
    void TearDown() override {
        automation_ = nullptr; // the automation object goes before its application
        // The tool is told of the end while the host still exists, since it stores its settings
        // then. The pointer is null in a test that never started the tool.
        if (g_pFraApp)
            g_pFraApp->OnAppDestroyNotify();
        host_->ExitApp();
        host_->AddInHost().UnloadAll();
        host_ = nullptr;
        kv::com::ResetActivationForTests();
        // Several references to the admin object may be out, so they are released one after
        // another until it is gone and the next test can create its own.
        while (dnkvAdminInterface::IsValid())
            GetAdmin()->ExternalRelease();
        // The libraries go last, after the host and the objects whose code may lie in them.
        if (loader_)
            FreeLibrary(loader_);
        FreeLibrary(richNote_);
    }

    /// The tool started on the host beside the built resource library.
    bool Start() {
        // The record maps the name AddinHub.dll to the library that was built. It is made once per
        // test, and loader_ remembers that for a second Start and for TearDown.
        if (!loader_)
            loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
        // The start answers 0 even when the resource library is missing, so the return value alone
        // proves nothing and IsInitialised is asked too.
        return dnfraInitUserDLL3(host_.Get()) == 0 && g_pFraApp && g_pFraApp->IsInitialised();
    }
    /// A part holding one note per text, opened in the host.
    kv::ComPtr<IModelDoc2> PartWithNotes(std::initializer_list<const wchar_t*> texts,
                                         const std::string& name = "notes.kvlprt") {
        // Writes the spacer example to the test's folder, opens it and inserts the notes in the
        // order given. Tests compare the full list of note texts, so they rely on the example
        // having no notes of its own. A failed write gives a null document, which the callers
        // assert on.
        kv::ComPtr<IModelDoc2> doc;
        const fs::path path = folder_ / name;
        if (!kv::host::WriteDocumentFile(path.wstring(), kv::host::SpacerExample(), nullptr))
            return doc;
        LONG errors = 0, warnings = 0;
        // Document type 1 opens a part; the drawings further down are opened with 3.
        host_->OpenDocument(Text(path.wstring()), 1, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
        for (const wchar_t* text : texts) {
            kv::ComPtr<INote> note;
            doc->InsertNote(Text(text), 0, 0, 0, 0, 0, 0, 0, 1, note.GetAddressOf());
        }
        return doc;
    }
    /// The engine the automation object works with, made for the active document.
    CAnnotationEngine* AutomationEngine() {
        // The object is kept in automation_, because the engine belongs to it and must not be used
        // once it is released. The pointer returned is null when the tool could not start, and a
        // second call replaces the object held before.
        kv::ComPtr<IDispatch> object;
        dnfraGetToolObject(host_.Get(), object.GetAddressOf());
        automation_ = std::move(object);
        return g_pFraEngine;
    }
    std::vector<std::wstring> JournalLines() const { return host_->MacroJournal().Lines(); }

    fs::path folder_;
    kv::ComPtr<Application> host_;
    /// The automation object AutomationEngine asked for, held while the engine is used.
    kv::ComPtr<IDispatch> automation_;
    // Null until Start has registered the resource library.
    HMODULE loader_ = nullptr;
    HMODULE richNote_ = nullptr;
};

// ---- the engine ---------------------------------------------------------------------------------

TEST_F(FindReplaceToolTest, TheEnginesCodesTellAnEmptyFindTextNoMatchAndNoPage) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PartWithNotes({L"the cat sat"}));
    CAnnotationEngine* engine = AutomationEngine();
    ASSERT_NE(engine, nullptr);
    kv::ui::ScopedScript script;
    // Any message the engine shows is answered with OK. The entry serves as many boxes as come and
    // does not fail the test when none does.
    script.msgbox().answer(IDOK).repeat().optional();
    engine->SetFilter(dnFraNote);
    EXPECT_EQ(engine->FindNext(), dnfra::kEmptyFindText);
    EXPECT_EQ(engine->GetMatchRange().GetStart(), -1) << "an empty find text leaves the walk where it is";
    // Going back and replacing both need a current match, and the refused search has not made one.
    EXPECT_EQ(engine->FindPrevious(), dnfra::kNoCurrentMatch);
    EXPECT_EQ(engine->Replace(), dnfra::kNoCurrentMatch);
    EXPECT_EQ(engine->ClosePage(), dnfra::kNoOpenPage);
    engine->SetFindText(L"cat", false);
    EXPECT_EQ(engine->FindNext(), dnfra::kOk);
    // In "the cat sat" the match starts at index 4.
    EXPECT_EQ(engine->GetMatchRange().GetStart(), 4);
    // A new filter starts the search again: the match is gone.
    engine->SetFilter(dnFraNote | dnFraGtol);
    EXPECT_EQ(engine->Replace(), dnfra::kNoCurrentMatch);
}

TEST_F(FindReplaceToolTest, SearchesWithoutADocumentOrWithoutAKindAnswerTheirCodesAndReplaceNothing) {
    ASSERT_TRUE(Start());
    kv::ui::ScopedScript script;
    script.msgbox().answer(IDOK).repeat().optional();
    // Each row names the engine call to make once a match has been found and its ground then taken
    // away, either by closing the document or by clearing the filter. Replace and FindPrevious
    // report the missing match, while FindNext and ReplaceAll report the missing document.
    const struct {
        const char* what;
        bool closeDocument;
        long (CAnnotationEngine::*member)();
        long expected;
    } cases[] = {
        {"find next after the document closed", true, &CAnnotationEngine::FindNext, dnfra::kNoDocument},
        {"replace all after the document closed", true, &CAnnotationEngine::ReplaceAll, dnfra::kNoDocument},
        {"replace after the document closed", true, &CAnnotationEngine::Replace, dnfra::kNoCurrentMatch},
        {"find previous after the document closed", true, &CAnnotationEngine::FindPrevious,
         dnfra::kNoCurrentMatch},
        {"replace all with no kind chosen", false, &CAnnotationEngine::ReplaceAll, dnfra::kNoCurrentMatch},
    };
    // One automation engine for every case: each new document is active when the search starts.
    CAnnotationEngine* engine = nullptr;
    // Numbers the files so that each case opens a document of its own: notes1.kvlprt to
    // notes5.kvlprt.
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = folder_ / ("notes" + std::to_string(++number) + ".kvlprt");
        kv::ComPtr<IModelDoc2> doc = PartWithNotes({L"the cat sat"}, path.filename().string());
        ASSERT_TRUE(doc);
        // Made once, after the first document is open, and then used across documents to show that
        // it follows the active one.
        if (!engine)
            engine = AutomationEngine();
        ASSERT_NE(engine, nullptr);
        engine->SetFilter(dnFraNote);
        engine->SetFindText(L"cat", false);
        engine->SetReplaceText(L"dog");
        // A match must be current before the case begins; without it the codes for a lost match
        // would prove nothing.
        ASSERT_EQ(engine->FindNext(), dnfra::kOk);
        ASSERT_EQ(engine->GetMatchRange().GetStart(), 4);
        if (c.closeDocument) {
            host_->CloseDocument(Text(path.wstring()));
        } else {
            // An empty filter leaves no kind to search, which ReplaceAll answers with the code for
            // no current match.
            engine->SetFilter(0);
        }
        EXPECT_EQ((engine->*c.member)(), c.expected);
        // The text can be read back only in the case that leaves its document open.
        if (!c.closeDocument) {
            EXPECT_EQ(NoteTexts(doc.Get()), std::vector<std::wstring>{L"the cat sat"});
        }
    }

    // The page scripts opened goes with its document; the next search and the next page work on
    // the document active then.
    ASSERT_EQ(engine->OpenPage(), dnfra::kOk);
    ASSERT_EQ(engine->ClosePage(), dnfra::kOk);
    // The page handed the search the kinds it remembered: the search is told its kind again.
    engine->SetFilter(dnFraNote);
    host_->CloseDocument(Text((folder_ / ("notes" + std::to_string(number) + ".kvlprt")).wstring()));
    // Closing the document has taken its page along, so the engine must not keep a pointer to it.
    EXPECT_EQ(engine->GetPage(), nullptr);
    ASSERT_TRUE(PartWithNotes({L"a cat"}, "later.kvlprt"));
    EXPECT_EQ(engine->FindNext(), dnfra::kOk);
    EXPECT_EQ(engine->GetMatchRange().GetStart(), 2);
    EXPECT_EQ(engine->OpenPage(), dnfra::kOk);
    EXPECT_EQ(engine->ClosePage(), dnfra::kOk);
}

TEST_F(FindReplaceToolTest, FindNextTakesNonOverlappingMatchesAndFindPreviousWalksBackThroughVisitedNotes) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PartWithNotes({L"aaaa", L"x cat y cat"}));
    CAnnotationEngine* engine = AutomationEngine();
    ASSERT_NE(engine, nullptr);
    kv::ui::ScopedScript script;
    script.msgbox().answer(IDOK).repeat().optional();
    engine->SetFilter(dnFraNote);
    engine->SetFindText(L"aa", false);
    EXPECT_EQ(engine->FindNext(), dnfra::kOk);
    EXPECT_EQ(engine->GetMatchRange().GetStart(), 0);
    // The search resumes behind the match it made: after the one at 0 it goes on at 2, not at the
    // overlapping one at 1.
    EXPECT_EQ(engine->FindNext(), dnfra::kOk);
    EXPECT_EQ(engine->GetMatchRange().GetStart(), 2);

    engine->SetFindText(L"cat", false);
    // The rest of "aaaa" holds no cat, so the search moves on to the second note and finds its
    // matches at 2 and 8.
    EXPECT_EQ(engine->FindNext(), dnfra::kOk);
    EXPECT_EQ(engine->GetMatchRange().GetStart(), 2);
    EXPECT_EQ(engine->FindNext(), dnfra::kOk);
    EXPECT_EQ(engine->GetMatchRange().GetStart(), 8);
    // FindPrevious answers with the index of the match itself, where FindNext answers with a code
    // and leaves the index to GetMatchRange.
    EXPECT_EQ(engine->FindPrevious(), 2) << "the first cat of the same note";
    engine->SetFindText(L"a", false);
    // Back to the previous visited note ("aaaa"), at its last match.
    EXPECT_EQ(engine->FindPrevious(), 3);
}

TEST_F(FindReplaceToolTest, ReplaceAllNeverSearchesItsOwnReplacementAndTheNextSearchStartsAtTheFirstNote) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc = PartWithNotes({L"a", L"b a a", L"c"});
    ASSERT_TRUE(doc);
    CAnnotationEngine* engine = AutomationEngine();
    ASSERT_NE(engine, nullptr);
    kv::ui::ScopedScript script;
    script.msgbox().answer(IDOK).repeat().optional();
    // No filter has been set on this new engine, and that alone makes it refuse, before the texts
    // matter.
    EXPECT_EQ(engine->ReplaceAll(), dnfra::kNoCurrentMatch)
        << "no kind chosen: message 1108, nothing replaced";
    EXPECT_EQ(NoteTexts(doc.Get()), (std::vector<std::wstring>{L"a", L"b a a", L"c"}));
    engine->SetFilter(dnFraNote);
    engine->SetFindText(L"a", false);
    engine->SetReplaceText(L"aa");
    kv::host::CallLog& log = kv::host::CallLog::Instance();
    // The log is emptied and switched on just around ReplaceAll, so the redraws counted below are
    // its own and not those of opening the part or inserting notes.
    log.Clear();
    log.SetEnabled(true);
    EXPECT_EQ(engine->ReplaceAll(), dnfra::kOk);
    log.SetEnabled(false);
    // "b a a" becomes "b aa aa": each replacement holds the find text twice, yet is not searched
    // again.
    EXPECT_EQ(NoteTexts(doc.Get()), (std::vector<std::wstring>{L"aa", L"b aa aa", L"c"}));
    EXPECT_EQ(log.Find("RedrawDocument").size(), 1u) << "one redraw for three replacements in two notes";
    log.Clear();
    // ReplaceAll leaves the walk at its start, so this search finds the a at index 0 of the first
    // note.
    EXPECT_EQ(engine->FindNext(), dnfra::kOk);
    EXPECT_EQ(engine->GetMatchRange().GetStart(), 0) << "in the first note again, not at 2 of the second";
}

TEST_F(FindReplaceToolTest, TheKindFilterAndTheHiddenOptionChooseWhichAnnotationsOfTheDrawingAreSearched) {
    ASSERT_TRUE(Start());
    // The test works on copies, so the built examples stay as they are.
    for (const char* name : {"bracket.kvldrw", "bracket.kvlprt"})
        fs::copy_file(fs::path(KV_BIN_DIR) / "examples" / name, folder_ / name);
    kv::ComPtr<IModelDoc2> drawing;
    LONG errors = 0, warnings = 0;
    host_->OpenDocument(Text((folder_ / "bracket.kvldrw").wstring()), 3, 1, Text(L""), &errors, &warnings,
                        drawing.GetAddressOf());
    ASSERT_TRUE(drawing);
    CAnnotationEngine* engine = AutomationEngine();
    ASSERT_NE(engine, nullptr);
    kv::ui::ScopedScript script;
    script.msgbox().answer(IDOK).repeat().optional();
    script.dialog(dnfra::kIddMessageBoxEx).click(IDYES).repeat().optional();
    // Pairs of rows show one setting at work: the hidden text turns up only with its option, a
    // hole callout's THRU is not found among dimensions, and the table's BR-100 is found by the
    // table kind and by all types but not by notes and dimensions together.
    const struct {
        int filter;
        int options;
        const wchar_t* find;
        bool found;
    } cases[] = {
        {dnFraNote, 0, L"HIDDEN", false},
        {dnFraNote, dnFraIncludeHiddenAnnotation, L"HIDDEN", true},
        {dnFraBalloon, dnFraWholeWord, L"1", true},
        {dnFraNote, dnFraWholeWord, L"1", false},
        {dnFraHoleCallOut, 0, L"THRU", true},
        {dnFraDimension, 0, L"THRU", false},
        {dnFraDimension, 0, L"BRACKET", true},
        {dnFraTable, 0, L"BR-100", true},
        {dnFraAllTypes, 0, L"BR-100", true},
        {dnFraNote | dnFraDimension, 0, L"BR-100", false},
        {dnFraWeldSymbol, 0, L"FILLET", true},
        {dnFraSFSymbol, 0, L"GROUND", true},
        {dnFraGtol, 0, L"FLAT", true},
        {dnFraDatumTarget, 0, L"A1", true},
    };
    for (const auto& c : cases) {
        engine->SetFilter(c.filter);
        engine->SetOptions(c.options);
        engine->SetFindText(c.find, false);
        // A search without a match still answers kOk, so whether something was found is read from
        // the match range, whose start is then negative.
        EXPECT_EQ(engine->FindNext(), dnfra::kOk);
        EXPECT_EQ(engine->GetMatchRange().GetStart() >= 0, c.found)
            << CStringA(c.find).GetString() << " filter " << c.filter << " options " << c.options;
    }
}

// ---- the automation object ----------------------------------------------------------------------

TEST_F(FindReplaceToolTest, TheAutomationObjectAnswersTheKindNamesAsReadOnlyNumbersAndOpensThePageOnce) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PartWithNotes({L"cat"}));
    kv::ComPtr<IDispatch> object;
    ASSERT_EQ(dnfraGetToolObject(host_.Get(), object.GetAddressOf()), S_OK);
    ASSERT_NE(object, nullptr);
    for (const auto& [name, value] :
         {std::pair{L"dnFraNote", 1}, {L"dnFraHoleCallOut", 512}, {L"dnFraWholeWord", 4}}) {
        // Each constant is looked up by name and read as a property; the value arrives as a long
        // in the variant.
        DISPID id = DISPID_UNKNOWN;
        LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
        ASSERT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
        VARIANT answer;
        VariantInit(&answer);
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        ASSERT_EQ(object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &answer, nullptr, nullptr),
                  S_OK);
        EXPECT_EQ(answer.lVal, value);
        VARIANT number;
        number.vt = VT_I4;
        number.lVal = 7;
        // COM passes the new value of a property as a named argument with this id. With a
        // well-formed call, the failure shows that the constant refuses to be changed.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS put{&number, &named, 1, 1};
        EXPECT_TRUE(
            FAILED(object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr)));
    }
    kv::ComPtr<IFindReplaceAnnotations> early;
    ASSERT_EQ(
        object->QueryInterface(IID_IFindReplaceAnnotations, reinterpret_cast<void**>(early.GetAddressOf())),
        S_OK);
    // Set to -1 so that a result left unwritten would show. The COM call succeeds even when the
    // tool refuses, and the reason is given in this number.
    LONG result = -1;
    EXPECT_EQ(early->Close(&result), S_OK);
    EXPECT_EQ(result, dnfra::kNoOpenPage);
    EXPECT_EQ(early->InitPMPage(&result), S_OK);
    EXPECT_EQ(result, dnfra::kOk);
    // The second call does not open another page, and the first stays open: the Close that follows
    // still succeeds.
    EXPECT_EQ(early->InitPMPage(&result), S_OK);
    EXPECT_EQ(result, dnfra::kPageAlreadyOpen);
    EXPECT_EQ(early->Close(&result), S_OK);
    EXPECT_EQ(result, dnfra::kOk);
}

// Start is left out on purpose, because it would register the resource library.
TEST_F(FindReplaceToolTest, AStartWithoutItsResourcesRefusesEveryEntryWithoutHarm) {
    // No loader record: the resource library is not found.
    ASSERT_EQ(dnfraInitUserDLL3(host_.Get()), 0);
    ASSERT_NE(g_pFraApp, nullptr);
    EXPECT_FALSE(g_pFraApp->IsInitialised());
    EXPECT_EQ(dnfraUpdateMenuState(), 0);
    EXPECT_EQ(dnfraUpdateButtonState(), 0);
    // The command has nothing to show for this; it must simply return.
    dnfraOnFRAnnot();
    kv::ComPtr<IDispatch> object;
    EXPECT_EQ(dnfraGetToolObject(host_.Get(), object.GetAddressOf()), S_OK);
    // A caller still gets an object, but with no engine behind it. Its methods have to notice that
    // and answer a code other than kOk.
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(g_pFraEngine, nullptr);
    kv::ComPtr<IFindReplaceAnnotations> early;
    ASSERT_EQ(
        object->QueryInterface(IID_IFindReplaceAnnotations, reinterpret_cast<void**>(early.GetAddressOf())),
        S_OK);
    LONG result = 0;
    EXPECT_EQ(early->FindNext(&result), S_OK);
    EXPECT_NE(result, dnfra::kOk);
    // Refused calls must not be recorded, or a replayed journal would repeat them.
    EXPECT_TRUE(JournalLines().empty());
}

TEST_F(FindReplaceToolTest, TheCommandIsOfferedOnADocumentWithAnnotationsWhileNoOtherToolRuns) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PartWithNotes({L"cat"}));
    EXPECT_EQ(dnfraUpdateMenuState(), 1);
    EXPECT_EQ(dnfraUpdateButtonState(), 1);
    // Marks another tool as running, which takes both the menu entry and the button away. The mark
    // is cleared again below, before the command is used.
    GetAdmin()->SetToolRunning(dnGeometryAnalysis);
    EXPECT_EQ(dnfraUpdateMenuState(), 0);
    EXPECT_EQ(dnfraUpdateButtonState(), 0);
    GetAdmin()->ReSetToolRunning(dnGeometryAnalysis);
    // The command on the same document shows the same page again.
    dnfraOnFRAnnot();
    dnfraKvDoc* doc = g_pFraApp->GetActiveToolDoc();
    ASSERT_NE(doc, nullptr);
    dnPMPropPageFindRplAnnot* first = doc->GetPage();
    ASSERT_NE(first, nullptr);
    // Ends the page with OK, as its user would. The document keeps the page object, which the next
    // command opens again.
    static_cast<kv::host::PropertyManagerPage*>(first->GetHostPage())
        ->Act({kv::ui::Action::Type::End, 0, IDOK, L""});
    dnfraOnFRAnnot();
    EXPECT_EQ(doc->GetPage(), first);
    EXPECT_TRUE(first->IsOpen());
}

// ---- settings and the question box -------------------------------------------------------------

TEST_F(FindReplaceToolTest, TheFilterAndOptionsTheLastPageStoredAreWrittenUnmaskedUnderTheToolsKey) {
    {
        dnfraKvSettings key;
        EXPECT_EQ(key.GetPath(),
                  CString(L"Software\\Kelvane\\KELVANE 2026\\Utilities\\Find and Replace Annotation"));
        key.SetIntValue(L"Filter", dnfra::kAllKindBits);
        key.SaveValues();
    }
    ASSERT_TRUE(Start());
    EXPECT_EQ(g_pFraApp->GetFilter(), dnfra::kAllKindBits);
    // Nothing was stored for the options, so they start at 0.
    EXPECT_EQ(g_pFraApp->GetOptions(), 0);
    const dnfraHistory none;
    g_pFraApp->StorePageState(L"cat", dnFraMatchCase, dnFraNote | dnFraTable, none, none);
    // StorePageState hands the values to the application object; they are looked for in the
    // registry after this call.
    g_pFraApp->OnAppDestroyNotify();
    // A new key object reads what was really written, not values still held by the application.
    dnfraKvSettings key;
    key.LoadValues();
    // Both start at -1, which is neither expected value, so a missing entry cannot pass for a
    // stored one.
    int filter = -1, options = -1;
    key.GetIntValue(L"Filter", filter);
    key.GetIntValue(L"Search Options", options);
    // The table kind comes back with the others, although the journal has no name for it.
    EXPECT_EQ(filter, dnFraNote | dnFraTable);
    EXPECT_EQ(options, dnFraMatchCase);
}

TEST_F(FindReplaceToolTest, TheQuestionBoxOffersAnswersForAllAndOnlyItsButtonsCloseIt) {
    ASSERT_TRUE(Start());
    CString caption = L"Find/Replace Annotations";
    // A row presses `key` first and then clicks `click`, where 0 means no click. `expected` is
    // what DoModal answers.
    const struct {
        UINT style;
        int key;
        int click;
        std::vector<int> buttons;
        INT_PTR expected;
        UINT icon; ///< the standard icon the style's icon bits choose
    } cases[] = {
        {0x3000024,
         kv::ui::kKeyEscape,
         dnfra::kIdYesToAll,
         {IDYES, dnfra::kIdYesToAll, IDNO, dnfra::kIdNoToAll},
         30,
         32514},
        {0x3000024,
         kv::ui::kKeyEscape,
         dnfra::kIdNoToAll,
         {IDYES, dnfra::kIdYesToAll, IDNO, dnfra::kIdNoToAll},
         31,
         32514},
        {0x14, kv::ui::kKeyEscape, IDNO, {IDYES, IDNO}, IDNO, 32513},
        {0x33, kv::ui::kKeyEscape, 0, {IDYES, IDNO, IDCANCEL}, IDCANCEL, 32515},
        {0x04, kv::ui::kKeyEscape, IDNO, {IDYES, IDNO}, IDNO, 32516},
    };
    for (const auto& c : cases) {
        kv::ui::ScopedScript script;
        // Escape comes before the click. In a box without Cancel it must leave the box open for
        // the click to answer; in the row without a click it is what ends the box, with IDCANCEL.
        auto& entry = script.dialog(dnfra::kIddMessageBoxEx).key(c.key);
        if (c.click)
            entry.click(c.click);
        std::vector<int> shown;
        // Looks into the box from inside, while it is on the screen: DoModal returns only when the
        // box and its controls are gone.
        struct Box : CMessageBoxEx {
            using CMessageBoxEx::CMessageBoxEx;
            std::vector<int>* ids = nullptr;
            UINT icon = 0;
            BOOL OnInitDialog() override {
                // The base class goes first, because the buttons and the icon exist only after it
                // has run.
                BOOL answer = CMessageBoxEx::OnInitDialog();
                for (const auto& button : GetButtons())
                    ids->push_back(button->GetDlgCtrlID());
                // The icon control is the first of the unnumbered ones.
                kv::gdi::IconDetails details;
                // Static controls without a number of their own share the id 0xFFFF, and
                // GetDlgItem gives the first of them.
                if (CWnd* control = GetDlgItem(0xFFFF);
                    control &&
                    kv::gdi::GetIconDetails(reinterpret_cast<HICON>(control->SendMessage(STM_GETICON, 0, 0)),
                                            &details))
                    icon = details.standard ? details.id : 0;
                return answer;
            }
        } box(caption, dnfra::kIdsProtectedColumn, c.style);
        // Must be set before DoModal, since OnInitDialog writes the button ids through this
        // pointer.
        box.ids = &shown;
        EXPECT_EQ(box.DoModal(), c.expected) << c.style;
        EXPECT_EQ(shown, c.buttons) << c.style;
        EXPECT_EQ(box.icon, c.icon) << c.style;
    }
}

// ---- the page, played as the user plays it -------------------------------------------------------

/// The lines of the tool's own journal: its banner, the object lines and its calls.
std::vector<std::wstring> ToolLines(const std::vector<std::wstring>& lines) {
    // Keeps the lines that mention the tool or fetch its object, in their order. Lines the host
    // records for its own calls drop out, so the rest can be compared exactly or replayed.
    std::vector<std::wstring> tool;
    for (const std::wstring& line : lines)
        if (line.find(L"FindReplaceAnnotations") != std::wstring::npos ||
            line.find(L"Find and Replace Annotations") != std::wstring::npos ||
            line.find(L"kvApp.GetAddInObject") != std::wstring::npos)
            tool.push_back(line);
    return tool;
}

// Adds what is needed to work the page as a user does. Actions go through the host's page, so the
// tool's own handlers run, and the helpers read the controls' state back.
class FindReplacePageTest : public FindReplaceToolTest {
protected:
    /// The tool's command on the active document; its page.
    dnPMPropPageFindRplAnnot* OpenPage() {
        // Runs the same entry as the menu command. The answer is null when no tool document came
        // of it or the document has no page.
        dnfraOnFRAnnot();
        dnfraKvDoc* doc = g_pFraApp->GetActiveToolDoc();
        return doc ? doc->GetPage() : nullptr;
    }
    static kv::host::PropertyManagerPage* HostPage(dnPMPropPageFindRplAnnot* page) {
        return static_cast<kv::host::PropertyManagerPage*>(page->GetHostPage());
    }
    static bool Enabled(dnPMPropPageFindRplAnnot* page, unsigned id) {
        VARIANT_BOOL enabled = VARIANT_FALSE;
        page->Control(id)->GetHostControl()->get_Enabled(&enabled);
        return enabled != VARIANT_FALSE;
    }
    static bool Checked(dnPMPropPageFindRplAnnot* page, unsigned id) {
        return static_cast<dnPMPageCheckCtrl*>(page->Control(id))->GetChecked();
    }
    static void Act(dnPMPropPageFindRplAnnot* page, kv::ui::Action::Type type, unsigned id, int value = 0,
                    const wchar_t* text = L"") {
        // A failed assertion in here leaves this helper, not the test that called it.
        ASSERT_EQ(HostPage(page)->Act({type, int(id), value, text}), S_OK) << id;
    }
};

using kv::ui::Action;

TEST_F(FindReplacePageTest, TheKindBoxesAndTheAllBoxFollowEachOtherAndTheButtonsFollowTheTexts) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PartWithNotes({L"abc"}));
    dnPMPropPageFindRplAnnot* page = OpenPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IsOpen());
    // With an empty find text there is nothing to search for, so all four buttons are off.
    for (unsigned id :
         {dnfra_page::kFindNext, dnfra_page::kFindPrevious, dnfra_page::kReplace, dnfra_page::kReplaceAll})
        EXPECT_FALSE(Enabled(page, id)) << id;

    // The control ids of the ten kind boxes.
    const unsigned kinds[] = {12, 13, 14, 23, 15, 16, 17, 18, 19, 24};
    for (unsigned id : kinds) {
        // Checked before each click, so the All box must stay clear through nine kinds and may
        // come on only with the tenth.
        EXPECT_FALSE(Checked(page, dnfra_page::kAllKinds));
        Act(page, Action::Type::Check, id, 1);
    }
    EXPECT_TRUE(Checked(page, dnfra_page::kAllKinds)) << "the tenth kind checks the All box";
    EXPECT_EQ(page->GetFilter(), dnfra::kAllKindBits);
    Act(page, Action::Type::Check, dnfra_page::kBalloons, 0);
    EXPECT_FALSE(Checked(page, dnfra_page::kAllKinds));
    // Clearing one kind takes out its own bit and the all-types bit as well. Were the latter left
    // in, the filter would still stand for all kinds.
    EXPECT_EQ(page->GetFilter(), dnfra::kAllKindBits & ~dnFraAllTypes & ~dnFraBalloon);
    Act(page, Action::Type::Check, dnfra_page::kAllKinds, 1);
    EXPECT_EQ(page->GetFilter(), dnfra::kAllKindBits);
    EXPECT_TRUE(Checked(page, dnfra_page::kBalloons));
    Act(page, Action::Type::Check, dnfra_page::kAllKinds, 0);
    EXPECT_EQ(page->GetFilter(), 0);
    for (unsigned id : kinds)
        EXPECT_FALSE(Checked(page, id)) << id;

    Act(page, Action::Type::SetText, dnfra_page::kFindCombo, 0, L"abc");
    // Find Next asks only for a find text, although no kind is chosen yet; Replace All also needs
    // a kind.
    EXPECT_TRUE(Enabled(page, dnfra_page::kFindNext));
    Act(page, Action::Type::SetText, dnfra_page::kReplaceCombo, 0, L"xyz");
    EXPECT_FALSE(Enabled(page, dnfra_page::kReplaceAll)) << "no kind chosen";
    Act(page, Action::Type::Check, dnfra_page::kNotes, 1);
    EXPECT_TRUE(Enabled(page, dnfra_page::kReplaceAll));
    EXPECT_FALSE(Enabled(page, dnfra_page::kReplace)) << "nothing selected in the field";
    Act(page, Action::Type::Click, dnfra_page::kFindNext);
    EXPECT_EQ(page->GetAnnotationText(), CString(L"abc"));
    // The match found is now selected in the page's text field, which is what Replace was waiting
    // for.
    EXPECT_TRUE(Enabled(page, dnfra_page::kReplace));
    EXPECT_TRUE(Enabled(page, dnfra_page::kFindPrevious));
}

TEST_F(FindReplacePageTest, AMatchInANoteGroupSelectsTheFirstListedObjectOrInADrawingTheGroup) {
    ASSERT_TRUE(Start());
    kv::host::DocumentData part = kv::host::BracketExample();
    // The cases use the first two features, so the example must have at least that many.
    ASSERT_GE(part.features.size(), 2u);
    const std::wstring listed = part.features[1].name;
    const kv::host::NoteData member = kv::host::builder::MakeNote(L"Note1", L"REV B");
    const struct {
        const char* name;
        kv::host::DocumentData data;
        std::vector<std::wstring> listed;
        const char* selects; ///< "feature", "group" or "" for nothing
    } cases[] = {
        // The missing name lists nothing; the first object found is the one selected.
        {"part.kvlprt", part, {L"No such feature", listed, part.features[0].name}, "feature"},
        {"empty.kvlprt", part, {}, ""},
        {"sheet.kvldrw", notereplace_test::DrawingWith({}, folder_), {listed}, "group"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes a copy, giving it one note group with the note "REV B" and the case's
        // listed names.
        kv::host::DocumentData data = c.data;
        data.noteGroups = {{L"Title", {{member}}, c.listed}};
        const fs::path path = folder_ / c.name;
        ASSERT_TRUE(kv::host::WriteDocumentFile(path.wstring(), data, nullptr));
        kv::ComPtr<IModelDoc2> doc;
        LONG errors = 0, warnings = 0;
        // The open call needs the document's type as a number, taken here from the file's
        // extension.
        const LONG type = fs::path(c.name).extension() == ".kvldrw" ? 3 : 1;
        host_->OpenDocument(Text(path.wstring()), type, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
        ASSERT_TRUE(doc);
        dnPMPropPageFindRplAnnot* page = OpenPage();
        ASSERT_NE(page, nullptr);
        Act(page, Action::Type::Check, dnfra_page::kNotes, 1);
        Act(page, Action::Type::SetText, dnfra_page::kFindCombo, 0, L"REV");
        Act(page, Action::Type::Click, dnfra_page::kFindNext);
        EXPECT_EQ(page->GetAnnotationText(), CString(L"REV B"));
        kv::ComPtr<ISelectionManager> selection;
        ASSERT_EQ(doc->GetSelectionManager(selection.GetAddressOf()), S_OK);
        LONG count = 0;
        selection->GetSelectedObjectCount(-1, &count);
        kv::ComPtr<IDispatch> object;
        // An object is asked for only when one is selected; in the case with nothing listed the
        // pointer stays null and counts as no selection.
        if (count > 0)
            selection->GetSelectedObject(1, -1, object.GetAddressOf());
        kv::ComPtr<IFeature> feature;
        kv::ComPtr<INoteGroup> group;
        if (object) {
            // The object is asked for both interfaces, and the one it supports tells whether a
            // feature or a group was selected.
            object.As(feature);
            object.As(group);
        }
        const std::string selects = feature ? "feature" : group ? "group" : "";
        EXPECT_EQ(selects, c.selects);
        EXPECT_LE(count, 1);
        if (feature) {
            BSTR name = nullptr;
            feature->get_Name(&name);
            // Listed first is a missing name, then the second feature, then the first. The
            // expected one is thus the first that exists in the list's order, not the first in the
            // part.
            EXPECT_EQ(std::wstring(name ? name : L""), listed);
            SysFreeString(name);
        }
        // The page is ended and the document closed before the next round, so the next command
        // works on the new document.
        Act(page, Action::Type::End, 0, IDOK);
        host_->CloseDocument(Text(path.wstring()));
    }
}

TEST_F(FindReplacePageTest, TheReplaceHistoryKeepsFiveTextsAndDropsTheOldest) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc = PartWithNotes({L"abc abc abc"});
    ASSERT_TRUE(doc);
    dnPMPropPageFindRplAnnot* page = OpenPage();
    ASSERT_NE(page, nullptr);
    const dnfraHistory none;
    const dnfraHistory five{L"one", L"two", L"three", L"four", L"five"};
    // Starts with a full history, so the first new text already has to push out the oldest.
    page->LoadState(L"", 0, dnFraNote, none, five);
    Act(page, Action::Type::SetText, dnfra_page::kFindCombo, 0, L"abc");
    // A new text goes to the end and "one" drops out. The same text again changes nothing. "ABC"
    // counts as different from "abc", so it is added and "two" goes.
    const struct {
        const wchar_t* replacement;
        dnfraHistory history;
    } steps[] = {
        {L"abc", {L"two", L"three", L"four", L"five", L"abc"}},
        {L"abc", {L"two", L"three", L"four", L"five", L"abc"}},
        {L"ABC", {L"three", L"four", L"five", L"abc", L"ABC"}},
    };
    for (const auto& step : steps) {
        Act(page, Action::Type::SetText, dnfra_page::kReplaceCombo, 0, step.replacement);
        // Replace works on a current match, so each step finds one first.
        Act(page, Action::Type::Click, dnfra_page::kFindNext);
        Act(page, Action::Type::Click, dnfra_page::kReplace);
        EXPECT_EQ(page->GetReplaceHistory(), step.history) << CStringA(step.replacement).GetString();
    }
    // The first two steps put "abc" in place of itself, and only the third occurrence shows a
    // change.
    EXPECT_EQ(NoteTexts(doc.Get()), (std::vector<std::wstring>{L"abc abc ABC"}));
}

TEST_F(FindReplacePageTest, ARunIsJournaledLineForLineAndACaseOnlyChangeRecordsNothing) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(PartWithNotes({L"abc", L"ABC abc"}));
    dnPMPropPageFindRplAnnot* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Act(page, Action::Type::SetText, dnfra_page::kFindCombo, 0, L"abc");
    Act(page, Action::Type::Check, dnfra_page::kMatchCase, 1);
    // Checked in this order, yet the journal names the geometric tolerance first: the names follow
    // the journal's own order, not the clicks.
    for (unsigned id : {dnfra_page::kNotes, dnfra_page::kGtols, dnfra_page::kDimensions})
        Act(page, Action::Type::Check, id, 1);
    Act(page, Action::Type::Click, dnfra_page::kFindNext);
    // Differs from the text recorded before only in case. The journal below therefore has a second
    // FindNext line but no second FindText line.
    Act(page, Action::Type::SetText, dnfra_page::kFindCombo, 0, L"ABC");
    Act(page, Action::Type::Click, dnfra_page::kFindNext);
    Act(page, Action::Type::End, 0, IDOK);
    EXPECT_FALSE(page->IsOpen());
    // The properties are written ahead of the first call that uses them, and not repeated for the
    // second, as nothing recorded has changed.
    const std::vector<std::wstring> expected = {
        L"'--------------------Find and Replace Annotations--------------------",
        L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")",
        L"Set kvUtilFindReplaceAnnotations = kvUtil.FindReplaceAnnotations",
        L"longstatus = kvUtilFindReplaceAnnotations.InitPMPage()",
        L"kvUtilFindReplaceAnnotations.FindText=\"abc\"",
        L"kvUtilFindReplaceAnnotations.options=dnFraMatchCase",
        L"kvUtilFindReplaceAnnotations.AnnotationFilter=dnFraGtol Or dnFraNote Or dnFraDimension",
        L"longstatus = kvUtilFindReplaceAnnotations.FindNext()",
        L"longstatus = kvUtilFindReplaceAnnotations.FindNext()",
        L"longstatus = kvUtilFindReplaceAnnotations.Close()",
    };
    EXPECT_EQ(ToolLines(JournalLines()), expected);
    // The marker pair is counted over the whole journal, not just the tool's lines; an opened
    // block left without its end would disable whatever is recorded after it.
    const std::vector<std::wstring> lines = JournalLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), L"#IF 0 THEN"),
              std::count(lines.begin(), lines.end(), L"#END IF"))
        << "the page gives the playback block back when it closes";
}

// ---- end to end -----------------------------------------------------------------------------------

/// The note texts `kelvane info` lists for a saved document.
std::string Info(const fs::path& path) {
    std::ostringstream out, error;
    kv::host::RunKelvane({"info", path.string()}, out, error);
    // Error text is added to the output, so a failed command shows its reason in the test's
    // message.
    return out.str() + error.str();
}

/// Runs `macro` (its "AddinHub.dll" made the build's loader) in `folder`; the exit code and output.
std::pair<int, std::string> RunMacroIn(const fs::path& folder, std::string macro, const char* name) {
    // The quotes are part of the search, so only the file name as a complete string in the macro
    // is exchanged for the full path.
    const std::string relative = "\"AddinHub.dll\"";
    if (const size_t at = macro.find(relative); at != std::string::npos)
        macro.replace(at, relative.size(), std::string("\"") + KV_BIN_DIR + "/AddinHub.so\"");
    // The temporary stream closes at the end of this statement, so the macro is completely on disk
    // before it is run.
    std::ofstream(folder / name) << macro;
    const fs::path previous = fs::current_path();
    // Macros open and save documents by bare file names, which are resolved against the current
    // folder. The previous folder is set again before returning, as it holds for the whole
    // process.
    fs::current_path(folder);
    std::ostringstream out, error;
    const int code = kv::host::RunKelvane({"run", (folder / name).string()}, out, error);
    fs::current_path(previous);
    return {code, out.str() + error.str()};
}

TEST_F(FindReplaceToolTest, TheExampleMacroReplacesTheDrawingsVisibleNotesOnly) {
    const fs::path examples = folder_ / "examples";
    fs::create_directories(examples);
    fs::copy_file(fs::path(KV_BIN_DIR) / "examples" / "bracket.kvldrw", examples / "bracket.kvldrw");
    // The parts are copied beside the drawing if the build provides them.
    for (const char* part : {"bracket.kvlprt", "bracket-v2.kvlprt"})
        if (fs::exists(fs::path(KV_BIN_DIR) / "examples" / part))
            fs::copy_file(fs::path(KV_BIN_DIR) / "examples" / part, examples / part);
    std::ifstream in(fs::path(KV_SOURCE_DIR) / "examples" / "replace-notes.kvb");
    std::stringstream text;
    text << in.rdbuf();
    auto [code, output] = RunMacroIn(examples, text.str(), "replace-notes.kvb");
    ASSERT_EQ(code, 0) << output;
    EXPECT_NE(output.find("Replace All: 0"), std::string::npos) << output;
    const std::string info = Info(examples / "bracket-support.kvldrw");
    // The plain note is changed, the formatted one keeps its tags around the new word, and the
    // hidden note still reads BRACKET because the search leaves hidden annotations out.
    for (const char* shown : {"SUPPORT REV A", "<FONT size=5>SUPPORT <FONT style=B>steel", "BRACKET HIDDEN"})
        EXPECT_NE(info.find(shown), std::string::npos) << shown << "\n" << info;
    EXPECT_EQ(info.find("BRACKET REV A"), std::string::npos) << info;
}

/// The formatted texts of a part's notes, in the document's order.
std::vector<std::wstring> FormattedNoteTexts(IModelDoc2* doc) {
    return NoteTexts(doc, true);
}

// The page's Replace All on a formatted note: the note's formatted text gets the page's replace
// text in place of the match, its tags and the rest of its text kept; the journal replays it.
TEST_F(FindReplacePageTest, APageRunsJournalReplaysToTheSameTexts) {
    ASSERT_TRUE(Start());
    kv::ComPtr<IModelDoc2> doc = PartWithNotes({L"BRACKET REV A", L"steel bracket", L"other", L"formatted"});
    ASSERT_TRUE(doc);
    {
        kv::ComPtr<IAnnotation> annotation;
        doc->GetFirstAnnotation(annotation.GetAddressOf());
        // Three steps from the first annotation lead to the fourth note, the one with the text
        // "formatted".
        for (int i = 0; i < 3 && annotation; ++i) {
            kv::ComPtr<IAnnotation> next;
            annotation->GetNext(next.GetAddressOf());
            annotation = next;
        }
        ASSERT_TRUE(annotation);
        kv::ComPtr<IDispatch> specific;
        annotation->GetSpecificAnnotation(specific.GetAddressOf());
        kv::ComPtr<INote> note;
        ASSERT_TRUE(specific && SUCCEEDED(specific.As(note)) && note);
        VARIANT_BOOL set = VARIANT_FALSE;
        // The tags split the text into two runs, while the plain text reads "BRACKET steel". A
        // replacement made in the plain text alone would lose them.
        note->SetFormattedText(Text(L"<FONT size=5>BRACKET <FONT style=B>steel"), &set);
    }
    LONG errors = 0, warnings = 0;
    VARIANT_BOOL saved = VARIANT_FALSE;
    // Saved before anything is replaced, so the replay starts from the same texts as the page.
    ASSERT_EQ(doc->SaveAs(Text((folder_ / "original.kvlprt").wstring()), 0, 1, &errors, &warnings, &saved),
              S_OK);
    dnPMPropPageFindRplAnnot* page = OpenPage();
    ASSERT_NE(page, nullptr);
    kv::ui::ScopedScript script;
    script.msgbox().answer(IDOK).repeat().optional();
    Act(page, Action::Type::SetText, dnfra_page::kFindCombo, 0, L"bracket");
    // The quotes in the replacement have to be doubled in the journal for the macro to read back
    // the same text. The find text is in lower case and still meets BRACKET, as match case is off.
    Act(page, Action::Type::SetText, dnfra_page::kReplaceCombo, 0, L"SUPPORT \"S\"");
    Act(page, Action::Type::Check, dnfra_page::kNotes, 1);
    Act(page, Action::Type::Click, dnfra_page::kReplaceAll);
    Act(page, Action::Type::End, 0, IDOK);
    const std::vector<std::wstring> after = NoteTexts(doc.Get());
    EXPECT_EQ(after, (std::vector<std::wstring>{L"SUPPORT \"S\" REV A", L"steel SUPPORT \"S\"", L"other",
                                                L"SUPPORT \"S\" steel"}));
    const std::vector<std::wstring> formatted = FormattedNoteTexts(doc.Get());
    ASSERT_EQ(formatted.size(), 4u);
    EXPECT_EQ(formatted[3], L"<FONT size=5>SUPPORT \"S\" <FONT style=B>steel");

    // The journal's lines expect a loaded add-in and an active document, so these opening lines
    // provide both.
    std::string macro = "Dim errors As Long\nDim warnings As Long\n"
                        "loaded = kvApp.LoadAddIn(\"AddinHub.dll\")\n"
                        "Set part = kvApp.OpenDocument(\"original.kvlprt\", 1, 1, \"\", errors, warnings)\n";
    // Taken without the host's own lines, which would otherwise repeat this test's own document
    // calls.
    for (const std::wstring& line : ToolLines(JournalLines()))
        macro += kv::ToUtf8(line) + "\n";
    macro += "saved = part.SaveAs(\"replayed.kvlprt\", 0, 1, errors, warnings)\n";
    auto [code, output] = RunMacroIn(folder_, macro, "replay.kvb");
    ASSERT_EQ(code, 0) << output << macro;
    kv::ComPtr<IModelDoc2> replayed;
    host_->OpenDocument(Text((folder_ / "replayed.kvlprt").wstring()), 1, 1, Text(L""), &errors, &warnings,
                        replayed.GetAddressOf());
    ASSERT_TRUE(replayed);
    // Plain and formatted texts are both compared, since equal plain texts would not show a lost
    // tag.
    EXPECT_EQ(NoteTexts(replayed.Get()), after);
    EXPECT_EQ(FormattedNoteTexts(replayed.Get()), formatted);
}

} // namespace

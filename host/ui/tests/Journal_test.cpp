/*
 * Checks that the macro journal records host operations as statements and that playing them back
 * repeats the session. Lines come either from RecordLine or from host calls such as opening,
 * selecting and closing; Text() wraps them in a header and an "End Sub", and RunMacroText or
 * RunMacroFile plays the result. WritePart and Open supply real part files for the tests that need
 * documents. The recorded statements share one variable, "Part", so much of the checking is about
 * when it must be bound again before a call on another document.
 */
#include "host/api/ISelectionManager.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/ui/macro/MacroRunner.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/win32/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kv::host {
namespace {

// Spelled out here and not taken from the journal, so that a change in the header or its CRLF line
// ends fails the test.
constexpr const wchar_t* kHeader =
    L"Dim kvApp As Object\r\nSub main()\r\nSet kvApp = Application.Kelvane\r\n";

TEST(Journal, RecordLineKeepsEachLineAsGivenBetweenTheHeaderAndEndSub) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    VARIANT_BOOL done = -5;
    BSTR first = SysAllocString(L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")");
    // This line brings its own CRLF. The journal adds another, which gives the blank line before
    // "End Sub" in the expected text.
    BSTR second = SysAllocString(L"longstatus = kvUtil.Run(\"C:\\a\"\"b\")\r\n");
    ASSERT_EQ(S_OK, application->RecordLine(first, &done));
    EXPECT_EQ(1, done);
    ASSERT_EQ(S_OK, application->RecordLine(second, &done));
    // A null line is accepted but adds nothing, and the result pointer may be null too.
    ASSERT_EQ(S_OK, application->RecordLine(nullptr, nullptr));
    SysFreeString(first);
    SysFreeString(second);
    EXPECT_EQ(std::wstring(kHeader) + L"Set kvUtil = kvApp.GetAddInObject(\"Utilities.UtilitiesApp\")\r\n"
                                      L"longstatus = kvUtil.Run(\"C:\\a\"\"b\")\r\n\r\nEnd Sub\r\n",
              application->MacroJournal().Text());
}

TEST(Journal, TheWrittenJournalPlaysBack) {
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    Journal journal;
    journal.Append(L"' recorded \u00e9t\u00e9");
    std::string folder = std::getenv("TMPDIR");
    std::wstring path = kv::FromUtf8(folder) + L"/session.kvb";
    ASSERT_TRUE(journal.Save(path));
    // Opened as binary so that the CRLF pairs are compared as they were written.
    std::ifstream file(folder + "/session.kvb", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    EXPECT_NE(std::string::npos, bytes.str().find("' recorded \xc3\xa9t\xc3\xa9\r\nEnd Sub\r\n"));
    MacroResult played = RunMacroFile(path, application.Get());
    EXPECT_TRUE(played.ok) << played.line << ": " << played.message;
    // Missing folders on the way are made; a file standing where a folder should be fails.
    const std::wstring made = kv::FromUtf8(folder) + L"/missing/f\u00f6lder/session.kvb";
    ASSERT_TRUE(journal.Save(made));
    EXPECT_TRUE(RunMacroFile(made, application.Get()).ok);
    std::filesystem::remove_all(folder + "/missing");
    // Here path is the journal file saved above, so no folder can be made under that name.
    EXPECT_FALSE(journal.Save(path + L"/below/session.kvb"));

    // A save that fails half way (the file size limit reached) leaves the journal there whole.
    Journal longer = journal;
    // 100000 characters are far beyond the limit of 4096 bytes set below, so the write has to
    // break off part way.
    longer.Append(std::wstring(100000, L'x'));
    bool saved = false;
    {
        // Kept in a block of its own so that the limit ends with the save and does not touch what
        // follows.
        kv::testing::FileSizeLimit limit(4096);
        saved = longer.Save(path);
    }
    EXPECT_FALSE(saved);
    std::ifstream again(folder + "/session.kvb", std::ios::binary);
    std::stringstream kept;
    kept << again.rdbuf();
    // The old journal must survive byte for byte, so a save may not cut the existing file before
    // the new text is complete.
    EXPECT_EQ(kept.str(), bytes.str());
    // Compares the number of all entries in the folder with the number of those whose name does
    // not start with ".session.kvb". They are equal only if the failed save left no such partial
    // file behind.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
        std::count_if(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator(),
                      [](const std::filesystem::directory_entry& entry) {
                          // With start position 0, rfind can match only at the beginning, which
                          // makes this a prefix test.
                          return entry.path().filename().string().rfind(".session.kvb", 0) != 0;
                      }));
}

/// A part file with one feature named "Boss1", in a folder whose name needs quoting.
std::wstring WritePart(const std::string& name) {
    std::filesystem::path folder = std::filesystem::path(std::getenv("TMPDIR")) / "a \"quoted\" folder";
    // An existing folder is no error, so a test can write several parts into it.
    std::filesystem::create_directories(folder);
    DocumentData data;
    data.kind = DocumentKind::Part;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    FeatureData feature;
    feature.typeName = L"BaseBody";
    feature.name = L"Boss1";
    data.features.push_back(std::move(feature));
    std::wstring path = (folder / (name + ".kvlprt")).wstring();
    // A failed write is reported here, but the path is returned all the same.
    EXPECT_TRUE(WriteDocumentFile(path, data, nullptr));
    return path;
}

// Opens a part and hands the caller a reference to it. Success is judged by the document pointer
// alone; the error and warning values are not looked at. The opening itself becomes a journal
// line.
kv::ComPtr<IModelDoc2> Open(Application* application, const std::wstring& path) {
    LONG errors = -1, warnings = -1;
    kv::ComPtr<IModelDoc2> doc;
    BSTR file = SysAllocString(path.c_str());
    BSTR configuration = SysAllocString(L"");
    application->OpenDocument(file, doc_type::kPart, 0, configuration, &errors, &warnings,
                              doc.ReleaseAndGetAddressOf());
    SysFreeString(file);
    SysFreeString(configuration);
    EXPECT_TRUE(doc);
    return doc;
}

// Works on two open parts in turn, so the journal has to show which one a statement is meant for.
TEST(Journal, HostOperationsAreRecordedAsStatementsThatReplayThem) {
    std::wstring first = WritePart("first");
    std::wstring second = WritePart("second");
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    kv::ComPtr<IModelDoc2> a = Open(application.Get(), first);
    kv::ComPtr<IModelDoc2> b = Open(application.Get(), second);
    VARIANT_BOOL done = 0;
    BSTR name = SysAllocString(L"Boss1");
    BSTR missing = SysAllocString(L"NoSuchFeature");
    BSTR type = SysAllocString(L"BODYFEATURE");
    // The second part was opened last, so "Part" stands for it. A call on the first therefore
    // needs a binding line before it.
    a->SelectByID(name, type, 0, 0, 0, 0, 0, nullptr, 0, &done);
    // No feature has this name, and the expected list has no line for the attempt.
    a->SelectByID(missing, type, 0, 0, 0, 1, 0, nullptr, 0, &done);
    // A selection by name is recorded in the SelectByID form with zero coordinates. The append
    // flag 1 becomes True.
    b->SelectByName(name, type, 0, 0, 0, 1, &done);
    b->Rebuild(1, &done);
    a->ClearSelection();
    SysFreeString(name);
    SysFreeString(missing);
    SysFreeString(type);
    BSTR title = SysAllocString(L"first.kvlprt");
    // Closed by its title, but recorded with the full path.
    application->CloseDocument(title);
    SysFreeString(title);

    // Starts with the opening quote and leaves the closing one to the file name added below. The
    // quotes in the folder name are doubled, as a macro string needs.
    std::wstring quoted = L"\"" + kv::FromUtf8(std::getenv("TMPDIR")) + L"/a \"\"quoted\"\" folder/";
    // The number after the path tells the two uses apart: 1 for a real opening, 0 for binding
    // "Part" to a document that is already open.
    const std::vector<std::wstring> expected = {
        L"Set Part = kvApp.OpenDocumentByPath(" + quoted + L"first.kvlprt\", 1, 0, \"\")",
        L"Set Part = kvApp.OpenDocumentByPath(" + quoted + L"second.kvlprt\", 1, 0, \"\")",
        L"Set Part = kvApp.OpenDocumentByPath(" + quoted + L"first.kvlprt\", 0, 0, \"\")",
        L"boolstatus = Part.SelectByID(\"Boss1\", \"BODYFEATURE\", 0, 0, 0, False, 0, Nothing, 0)",
        L"Set Part = kvApp.OpenDocumentByPath(" + quoted + L"second.kvlprt\", 0, 0, \"\")",
        L"boolstatus = Part.SelectByID(\"Boss1\", \"BODYFEATURE\", 0, 0, 0, True, 0, Nothing, 0)",
        L"boolstatus = Part.Rebuild(True)",
        L"Set Part = kvApp.OpenDocumentByPath(" + quoted + L"first.kvlprt\", 0, 0, \"\")",
        L"Part.ClearSelection()",
        L"kvApp.CloseDocument(" + quoted + L"first.kvlprt\")",
    };
    EXPECT_EQ(application->MacroJournal().Lines(), expected);

    // Replaying the journal in a fresh session does the same and so records the same lines.
    kv::ComPtr<Application> replay;
    // A second Application starts with no documents and an empty journal, so what it holds
    // afterwards comes from the replay.
    replay.Attach(new Application);
    MacroResult played = RunMacroText(application->MacroJournal().Text(), replay.Get());
    ASSERT_TRUE(played.ok) << played.line << ": " << played.message;
    // The binding lines must be recorded again as bindings. If the replay added a line of its own,
    // a journal would grow each time it is played.
    EXPECT_EQ(replay->MacroJournal().Lines(), expected);
    kv::ComPtr<IModelDoc2> open;
    replay->GetActiveDocument(open.ReleaseAndGetAddressOf());
    ASSERT_TRUE(open);
    BSTR path = nullptr;
    // The returned string belongs to the caller, hence the SysFreeString below.
    open->GetPathName(&path);
    EXPECT_EQ(std::wstring(path), second) << "the first part was closed again";
    SysFreeString(path);
}

// Text between "#IF 0 THEN" and "#END IF" is not run on replay, so a binding written there has no
// effect on the statements after it.
TEST(Journal, ABindingInsideASkippedBlockIsWrittenAgainWhereTheReplayReadsIt) {
    std::wstring first = WritePart("first");
    std::wstring second = WritePart("second");
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    kv::ComPtr<IModelDoc2> a = Open(application.Get(), first);
    kv::ComPtr<IModelDoc2> b = Open(application.Get(), second);
    // Records a line the way an outside tool would, ignoring the result.
    auto record = [&](const wchar_t* text) {
        BSTR line = SysAllocString(text);
        application->RecordLine(line, nullptr);
        SysFreeString(line);
    };
    // A tool's host calls on the first part inside its skipped blocks (nested too), then the
    // user's selection on it after them.
    record(L"#IF 0 THEN");
    // The session's last binding outside the blocks is the second part, so this call writes a
    // binding to the first one into the skipped block.
    a->ClearSelection();
    // The nested block is in lower case and closed in mixed case; the journal has to follow the
    // depth whatever the spelling.
    record(L"#if 0 then");
    b->ClearSelection();
    record(L"#End If");
    // Still inside the outer block. The inner one bound "Part" to the second part, so the first is
    // bound anew.
    a->ClearSelection();
    record(L"#END IF");
    VARIANT_BOOL done = 0;
    BSTR name = SysAllocString(L"Boss1");
    BSTR type = SysAllocString(L"BODYFEATURE");
    // The deciding call. The last binding in the text already names the first part, but a replay
    // skips it and still has "Part" on the second. The journal must write the binding once more or
    // the selection would land on the wrong part.
    a->SelectByID(name, type, 0, 0, 0, 0, 0, nullptr, 0, &done);
    SysFreeString(name);
    SysFreeString(type);

    std::wstring quoted = L"\"" + kv::FromUtf8(std::getenv("TMPDIR")) + L"/a \"\"quoted\"\" folder/";
    const std::wstring bindFirst =
        L"Set Part = kvApp.OpenDocumentByPath(" + quoted + L"first.kvlprt\", 0, 0, \"\")";
    const std::wstring bindSecond =
        L"Set Part = kvApp.OpenDocumentByPath(" + quoted + L"second.kvlprt\", 0, 0, \"\")";
    const std::vector<std::wstring> expected = {
        L"Set Part = kvApp.OpenDocumentByPath(" + quoted + L"first.kvlprt\", 1, 0, \"\")",
        L"Set Part = kvApp.OpenDocumentByPath(" + quoted + L"second.kvlprt\", 1, 0, \"\")",
        L"#IF 0 THEN",
        bindFirst,
        L"Part.ClearSelection()",
        L"#if 0 then",
        bindSecond,
        L"Part.ClearSelection()",
        L"#End If",
        bindFirst,
        L"Part.ClearSelection()",
        L"#END IF",
        bindFirst,
        L"boolstatus = Part.SelectByID(\"Boss1\", \"BODYFEATURE\", 0, 0, 0, False, 0, Nothing, 0)",
    };
    // Four bindings appear in all: three inside the blocks, which a replay passes over, and the
    // one after them that it runs.
    EXPECT_EQ(application->MacroJournal().Lines(), expected);

    // The replay selects on the first part, as the session did, and not on the one "Part" was
    // last bound to outside the blocks.
    kv::ComPtr<Application> replay;
    replay.Attach(new Application);
    MacroResult played = RunMacroText(application->MacroJournal().Text(), replay.Get());
    ASSERT_TRUE(played.ok) << played.line << ": " << played.message;
    // One selected object in the first part and none in the second shows where the replayed
    // selection went.
    for (const auto& [path, count] : {std::pair{first, 1L}, std::pair{second, 0L}}) {
        kv::ComPtr<IModelDoc2> doc;
        LONG errors = 0;
        BSTR file = SysAllocString(path.c_str());
        replay->GetOpenDocumentByName(file, 0, &errors, doc.GetAddressOf());
        SysFreeString(file);
        ASSERT_TRUE(doc) << kv::ToUtf8(path);
        kv::ComPtr<ISelectionManager> selection;
        doc->GetSelectionManager(selection.GetAddressOf());
        ASSERT_TRUE(selection);
        LONG selected = -1;
        selection->GetSelectedObjectCount(-1, &selected);
        EXPECT_EQ(selected, count) << kv::ToUtf8(path);
    }
}

// Covers what the journal leaves out, and how Text() ends when a skipped block was never closed.
TEST(Journal, PrivateCopiesAndNewDocumentsAreNotRecordedAndAnOpenSkippedBlockIsClosed) {
    // A tool's private copy of the user's part: made by this process in its private temp folder.
    std::wstring user = WritePart("original");
    std::wstring copy = kv::fs::MakeUniqueFile(L"original_Default", L".kvlprt");
    ASSERT_FALSE(copy.empty());
    // MakeUniqueFile has already created the file, so copying onto it needs overwrite_existing.
    std::filesystem::copy_file(kv::ToUtf8(user), kv::ToUtf8(copy),
                               std::filesystem::copy_options::overwrite_existing);
    // A user's file that happens to lie in the temp folder is the user's.
    std::wstring placed = kv::fs::TempFolder() + L"placed-by-the-user.kvlprt";
    std::filesystem::copy_file(kv::ToUtf8(user), kv::ToUtf8(placed),
                               std::filesystem::copy_options::overwrite_existing);
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    // Opened and deliberately never closed, so the statements recorded after it lie in the skipped
    // block.
    BSTR line = SysAllocString(L"#IF 0 THEN");
    application->RecordLine(line, nullptr);
    SysFreeString(line);
    // Neither this opening nor the calls on the copy may leave a line, not even a binding.
    kv::ComPtr<IModelDoc2> a = Open(application.Get(), copy);
    kv::ComPtr<IModelDoc2> b = Open(application.Get(), placed);
    a->ClearSelection();
    // Nor is a new document without a file, which a replay could not open by its title.
    kv::ComPtr<IModelDoc2> created;
    ASSERT_EQ(S_OK, application->NewPart(created.GetAddressOf()));
    VARIANT_BOOL rebuilt = 0;
    created->Rebuild(1, &rebuilt);
    created->ClearSelection();
    // Both documents are closed the same way, but only the user's file gives a CloseDocument line.
    for (const std::wstring& path : {copy, placed}) {
        BSTR name = SysAllocString(path.c_str());
        application->CloseDocument(name);
        SysFreeString(name);
    }
    // Lines() holds only what was recorded; the missing "#END IF" is not among them.
    const std::vector<std::wstring> expected = {
        L"#IF 0 THEN",
        L"Set Part = kvApp.OpenDocumentByPath(\"" + placed + L"\", 1, 0, \"\")",
        L"kvApp.CloseDocument(\"" + placed + L"\")",
    };
    EXPECT_EQ(application->MacroJournal().Lines(), expected);
    const std::wstring text = application->MacroJournal().Text();
    // Text() supplies the closing line just before "End Sub", which would otherwise fall into the
    // skipped block.
    EXPECT_NE(text.find(L"kvApp.CloseDocument(\"" + placed + L"\")\r\n#END IF\r\nEnd Sub\r\n"),
              std::wstring::npos)
        << kv::ToUtf8(text);
    MacroResult played = RunMacroText(text, application.Get());
    EXPECT_TRUE(played.ok) << played.line << ": " << played.message;
    // These two files lie outside the folder WritePart uses, so they are removed here.
    std::filesystem::remove(kv::ToUtf8(copy));
    std::filesystem::remove(kv::ToUtf8(placed));
}

TEST(Journal, MacroStringsReadBackAsTheTextGiven) {
    // Each text is awkward in its own way. The one with "Kill" would end the string and begin a
    // second statement if its quotes were not doubled.
    const std::wstring texts[] = {L"",
                                  L"plain",
                                  L"a\"b",
                                  L"\"): Kill \"x",
                                  L"line\r\nbreak\n",
                                  L"tab\there",
                                  L"\u00e9t\u00e9 C:\\dir\\"};
    kv::ComPtr<Application> application;
    application.Attach(new Application);
    for (const std::wstring& text : texts) {
        // The round trip: the text is turned into a macro string, the macro passes it to
        // RecordLine, and the last journal line is then what the interpreter read.
        std::wstring macro = L"kvApp.RecordLine(" + MacroString(text) + L")";
        // A statement takes one line, so line breaks in the text may not appear as such in the
        // macro.
        EXPECT_EQ(macro.find_first_of(L"\r\n"), std::wstring::npos);
        MacroResult played = RunMacroText(macro, application.Get());
        EXPECT_TRUE(played.ok) << kv::ToUtf8(macro) << ": " << played.message;
        ASSERT_FALSE(application->MacroJournal().Lines().empty());
        EXPECT_EQ(application->MacroJournal().Lines().back(), text) << kv::ToUtf8(macro);
    }
    EXPECT_EQ(MacroString(L"plain"), L"\"plain\"");
    // Shows both rules at once: the quote is doubled, and the line feed, character 10, splits the
    // text into two strings joined by Chr(10).
    EXPECT_EQ(MacroString(L"a\"b\nc"), L"\"a\"\"b\" & Chr(10) & \"c\"");
}

} // namespace
} // namespace kv::host

/*
 * Sets up a property model around an in-process host for a test, opens example documents in it and
 * reads a finished report page back as text. SetUp creates the host first, then the application on
 * top of it, then publishes the application and the two maps through globals. TearDown clears
 * those globals before it terminates the application, because they point into the bench. Open
 * turns a path into the application's wrapper, and BuildSets takes that wrapper to fill property
 * sets. ReportDom uses none of this state and needs just a page on disk.
 */
#include "tools/docsdiff/tests/DocsDiffFixture.h"

#include <fstream>
#include <regex>
#include <sstream>

#include "pageframework/report/tests/HeadlessBrowser.h"

#include "featurewrappers/modParamLabelMaps.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvDrawingDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "platform/testing/TestText.h"
#include "platform/win32/Module.h"
#include "tools/docsdiff/dncodMessageIds.h"

namespace kv::test {

namespace {

/// Compare Documents' application as far as the property model needs it: its resource library
/// and one wrapper per document of the matching kind.
class CompDocsApp : public CKvApp {
public:
    CKvModelDoc* CreateNewDoc(IModelDoc* doc) const override { return new CKvPartDoc(doc); }
    CKvModelDoc* CreateNewAssemblyDoc(IModelDoc* doc) const override {
        return new CKvAssemblyDoc(doc, false);
    }
    CKvModelDoc* CreateNewDrawingDoc(IModelDoc* doc) const override { return new CKvDrawingDoc(doc); }
    CString GetModuleBaseName() const override { return CString(L"CompDocs"); }
};

// Null between tests: TearDown frees the record and resets it, so the next SetUp registers it
// again.
HMODULE g_loader = nullptr;

} // namespace

void DocsDiffBench::SetUp() {
    // The resource locator finds the installation beside the loader module.
    if (!g_loader)
        g_loader = kv::RegisterModuleRecord(L"AddinHub.dll",
                                            (std::filesystem::path(KV_BIN_DIR) / "AddinHub.dll").wstring());
    m_folder = std::filesystem::path(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") /
               ("docsdiff-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Files left by an earlier run under the same test name would otherwise mix with this run's
    // copies.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    m_host.Attach(new kv::host::Application);
    m_app = std::make_unique<CompDocsApp>();
    m_host->AddRef();
    m_app->Init(m_host.Get());
    ASSERT_TRUE(m_app->LoadResourceLibrary());
    dnResLoader::SetApplication(m_app.get());
    m_filled = m_messages.Fill();
    dnfrskvMsgMap = &m_messages;
    m_pictures.Fill();
    dncodCurrentResMap = &m_pictures;
    InitParamLabelMaps();
}

void DocsDiffBench::TearDown() {
    // These globals point at members of the bench, so they must not outlive it.
    dnfrskvMsgMap = nullptr;
    dncodCurrentResMap = nullptr;
    dnResLoader::SetApplication(nullptr);
    AfxSetResourceHandle(nullptr);
    // release() takes the pointer out of the unique_ptr, so the bench's destructor deletes nothing
    // after Terminate().
    if (m_app)
        m_app.release()->Terminate();
    // The record goes with the case: a later case may load the suite's loader module itself.
    FreeLibrary(g_loader);
    g_loader = nullptr;
}

std::filesystem::path DocsDiffBench::ExamplesFolder() {
    return std::filesystem::path(KV_BIN_DIR) / "examples";
}

std::filesystem::path DocsDiffBench::CopyOfExample(const wchar_t* name) {
    const std::filesystem::path copy = m_folder / name;
    std::filesystem::copy_file(ExamplesFolder() / name, copy,
                               std::filesystem::copy_options::overwrite_existing);
    return copy;
}

CKvModelDoc* DocsDiffBench::Open(const std::filesystem::path& path) {
    using kv::testing::Text;
    const std::wstring extension = path.extension().wstring();
    // The extension picks the host's document type: "frame.kvlasm" gives 2, a ".kvldrw" file 3,
    // and anything else, such as "bracket.kvlprt", 1.
    const LONG type = extension == L".kvlasm" ? 2 : extension == L".kvldrw" ? 3 : 1;
    LONG errors = 0, warnings = 0;
    kv::ComPtr<IModelDoc2> doc;
    m_host->OpenDocument(Text(path.wstring()), type, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
    // The application takes over the reference the open handed out.
    return doc ? m_app->FindOrCreateDoc(doc.Detach()) : nullptr;
}

void DocsDiffBench::BuildSets(CKvModelDoc* doc, dnPropertySetList& sets) {
    if (doc->GetDocKind() == 0)
        doc->RefreshPropertyRecord();
    if (auto* assembly = dynamic_cast<CKvAssemblyDoc*>(doc))
        assembly->ComputeStatistics();
    sets.push_back(std::make_unique<modKvFilePropSet>(kCaptionFileSet, doc, kMaskAll));
    sets.push_back(std::make_unique<modKvGeneralPropSet>(kCaptionGeneralSet, doc, kMaskAll));
    sets.push_back(std::make_unique<modKvDocumentPropSet>(kCaptionDocumentSet, doc, kMaskAll));
    dnResLoader scope;
    // Two passes: the sets are all built before the first value is read. Sets that do not apply to
    // the document stay in the list without values.
    for (const auto& set : sets)
        set->Build();
    for (const auto& set : sets)
        if (set->AppliesTo())
            set->ReadValues();
}

std::string ReportDom(const std::filesystem::path& page) {
    std::string text;
    if (access(kChromium, X_OK) == 0) {
        std::string failure;
        EXPECT_TRUE(DumpDom(page.string(), text, failure)) << failure;
    } else {
        const char* ci = std::getenv("CI");
        // Under CI an absent browser fails the test; elsewhere the check passes and the page is
        // decoded by hand below.
        EXPECT_FALSE(ci && std::string(ci) == "true") << "Chromium is not installed at " << kChromium;
        // The page is UTF-16LE; its ASCII is enough for the checks.
        std::stringstream read;
        read << std::ifstream(page, std::ios::binary).rdbuf();
        // Walks the two-byte units: 3C 00 adds "<", while a byte order mark FF FE has a non-zero
        // high byte and is dropped.
        for (size_t i = 0; i + 1 < read.str().size(); i += 2)
            if (read.str()[i + 1] == 0)
                text += read.str()[i];
    }
    // "</td>\n  <td>" becomes "</td><td>"; spaces inside a text stay, since the pattern needs a
    // tag on both sides.
    return std::regex_replace(text, std::regex(">\\s+<"), "><");
}

} // namespace kv::test

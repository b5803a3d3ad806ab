// Times Find/Replace Annotations through its automation engine on one note of a part: Replace All
// on a note of about 10 MB holding 100,000 matches, and the cost of each Find Next on a 100 KB
// note. Prints the times and the ratio of the large note's time to a tenth of it, which is about
// 10 when Replace All is linear in the note's size. Not a test: run it by hand from the build
// folder; the argument scales the large note (default 1: 100,000 matches).
#include "adminlink/dnkvAdminInterface.h"
#include "bench/BenchSupport.h"
#include "bench/BenchUsage.h"
#include "host/api/IAnnotation.h"
#include "host/api/INote.h"
#include "host/app/Examples.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"
#include "platform/win32/Module.h"
#include "tools/notereplace/CAnnotationEngine.h"
#include "tools/notereplace/dnFrakvInterface.h"
#include "tools/notereplace/dnfraApp.h"
#include "tools/notereplace/dnfraDefs.h"
#include "tools/notereplace/dnfraEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using kv::bench::Clock;
using kv::bench::Seconds;
using kv::testing::Text;

/// `matches` lines of 100 characters, each holding the find text "cat" once.
std::wstring NoteText(int matches) {
    std::wstring line(96, L'x');
    line.replace(40, 5, L" cat ");
    line += L".\r\n";
    std::wstring text;
    text.reserve(size_t(matches) * line.size());
    for (int i = 0; i < matches; ++i)
        text += line;
    return text;
}

/// The text of the part's first note.
std::wstring FirstNoteText(IModelDoc2* doc) {
    kv::ComPtr<IAnnotation> annotation;
    doc->GetFirstAnnotation(annotation.GetAddressOf());
    kv::ComPtr<IDispatch> specific;
    if (annotation)
        annotation->GetSpecificAnnotation(specific.GetAddressOf());
    kv::ComPtr<INote> note;
    if (!specific || FAILED(specific.As(note)) || !note)
        return std::wstring();
    BSTR text = nullptr;
    note->GetText(&text);
    std::wstring value = text ? text : L"";
    SysFreeString(text);
    return value;
}

class Bench {
public:
    Bench() {
        folder_ = fs::temp_directory_path() / "notereplace-bench";
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        host_.Attach(new kv::host::Application);
        dnkvAdminInterface::Create();
        loader_ = kv::RegisterModuleRecord(L"AddinHub.dll", kv::FromUtf8(KV_BIN_DIR) + L"/AddinHub.so");
        started_ = dnfraInitUserDLL3(host_.Get()) == 0 && g_pFraApp && g_pFraApp->IsInitialised();
    }
    ~Bench() {
        if (g_pFraApp)
            g_pFraApp->OnAppDestroyNotify();
        host_->ExitApp();
        host_ = nullptr;
        FreeLibrary(loader_);
        fs::remove_all(folder_);
    }
    bool Started() const { return started_; }

    /// A part with one note of `text`, opened; the engine set to find "cat" in notes.
    kv::ComPtr<IModelDoc2> Part(const std::wstring& text, CAnnotationEngine*& engine) {
        kv::ComPtr<IModelDoc2> doc;
        const fs::path path = folder_ / ("notes" + std::to_string(++parts_) + ".kvlprt");
        if (!kv::host::WriteDocumentFile(path.wstring(), kv::host::SpacerExample(), nullptr))
            return doc;
        LONG errors = 0, warnings = 0;
        host_->OpenDocument(Text(path.wstring()), 1, 1, Text(L""), &errors, &warnings, doc.GetAddressOf());
        kv::ComPtr<INote> note;
        if (doc)
            doc->InsertNote(Text(text), 0, 0, 0, 0, 0, 0, 0, 1, note.GetAddressOf());
        // The engine lives with the automation object, made for the active document.
        dnfraGetToolObject(host_.Get(), object_.ReleaseAndGetAddressOf());
        engine = g_pFraEngine;
        if (engine) {
            engine->SetFilter(dnFraNote);
            engine->SetFindText(L"cat", false);
            engine->SetReplaceText(L"lion");
        }
        return doc;
    }

    /// Seconds Replace All takes on a note with `matches` matches; false when it replaced wrongly.
    bool ReplaceAll(int matches, double& seconds) {
        CAnnotationEngine* engine = nullptr;
        kv::ComPtr<IModelDoc2> doc = Part(NoteText(matches), engine);
        if (!doc || !engine) {
            std::fprintf(stderr, "no %s\n", doc ? "engine" : "part");
            return false;
        }
        const auto start = Clock::now();
        engine->ReplaceAll();
        seconds = Seconds(start);
        const std::wstring text = FirstNoteText(doc.Get());
        size_t lions = 0;
        for (size_t at = text.find(L" lion "); at != std::wstring::npos; at = text.find(L" lion ", at + 1))
            ++lions;
        Close(doc.Get());
        if (lions != size_t(matches) || text.find(L"cat") != std::wstring::npos)
            std::fprintf(stderr, "%zu of %d replaced in a text of %zu characters\n", lions, matches,
                         text.size());
        return lions == size_t(matches) && text.find(L"cat") == std::wstring::npos;
    }

    /// Seconds per Find Next over `finds` of the matches of a note holding `matches`.
    double FindNext(int matches, int finds) {
        CAnnotationEngine* engine = nullptr;
        kv::ComPtr<IModelDoc2> doc = Part(NoteText(matches), engine);
        if (!doc || !engine)
            return -1;
        const auto start = Clock::now();
        for (int i = 0; i < finds; ++i)
            engine->FindNext();
        const double seconds = Seconds(start) / finds;
        const auto replaceStart = Clock::now();
        for (int i = 0; i < finds; ++i) {
            engine->FindNext();
            engine->Replace();
        }
        replaceSeconds_ = Seconds(replaceStart) / finds;
        Close(doc.Get());
        return seconds;
    }

private:
    void Close(IModelDoc2* doc) {
        object_ = nullptr;
        BSTR title = nullptr;
        doc->GetTitle(&title);
        host_->CloseDocument(title);
        SysFreeString(title);
    }

    kv::ComPtr<kv::host::Application> host_;
    kv::ComPtr<IDispatch> object_;

public:
    double replaceSeconds_ = 0;

private:
    fs::path folder_;
    HMODULE loader_ = nullptr;
    bool started_ = false;
    int parts_ = 0;
};

} // namespace

constexpr const char* kUsage =
    "usage: notereplace_bench [SCALE]\n"
    "  Times Find/Replace Annotations' Replace All on a note of about 10 MB holding 100,000 matches\n"
    "  (times SCALE, default 1) and on a tenth of it, and each Find Next on a 100 KB note. Prints the\n"
    "  times and the ratio of the large note's time to the tenth's (about 10 when Replace All is linear).\n";

int main(int argc, char** argv) {
    if (kv::bench::AnswersHelp(argc, argv, kUsage))
        return 0;
    const int scale = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    Bench bench;
    if (!bench.Started()) {
        std::fprintf(stderr, "the tool did not start beside %s\n", KV_BIN_DIR);
        return 1;
    }
    const int large = 100000 * scale, small = large / 10;
    double smallSeconds = 0, largeSeconds = 0;
    if (!bench.ReplaceAll(small, smallSeconds) || !bench.ReplaceAll(large, largeSeconds)) {
        std::fprintf(stderr, "Replace All left a note with the wrong text\n");
        return 1;
    }
    std::printf("Replace All, note of %.1f million characters with %d matches: %.3f s\n", large * 100 / 1e6,
                large, largeSeconds);
    std::printf("Replace All, note of %.1f million characters with %d matches: %.3f s\n", small * 100 / 1e6,
                small, smallSeconds);
    std::printf("ratio of the times for ten times the size: %.1f (10 when linear)\n",
                largeSeconds / std::max(smallSeconds, 1e-6));
    // A match every 100 characters of a note of 100,000.
    const double find = bench.FindNext(1000, 500);
    std::printf("Find Next on a note of 0.1 million characters: %.3f ms per match\n", find * 1e3);
    std::printf("Find Next and Replace there: %.3f ms per match\n", bench.replaceSeconds_ * 1e3);
    return 0;
}

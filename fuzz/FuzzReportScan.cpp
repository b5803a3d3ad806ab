// Report folders and their index files: the input's first line names the report folders (a
// blank-separated list of relative paths), the rest is the index file each of them holds, read
// with a byte-order mark in every second folder. Whatever the bytes, the scan lists only index
// files below the repository, each once; the values it reads are substrings of the index text;
// and the overview page is the only file written, with one row per direct report folder at most.
#include "fuzz/FuzzSupport.h"
#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"
#include "reportdesk/CRepositoryMgr.h"

#include <set>

using namespace kv::fuzz;

namespace {

/// The folders the first line names, each part a plain name; at most 16 folders, 6 levels deep.
std::vector<fs::path> Folders(const std::string& line) {
    std::vector<fs::path> folders;
    std::istringstream words(line);
    std::string word;
    while (words >> word && folders.size() < 16) {
        fs::path folder;
        int depth = 0;
        std::istringstream parts(word);
        std::string part;
        while (std::getline(parts, part, '/') && depth < 6)
            if (kv::fs::IsPlainName(kv::FromUtf8(part))) {
                folder /= part;
                ++depth;
            }
        if (depth > 0)
            folders.push_back(folder);
    }
    return folders;
}

size_t Count(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = std::min(input.find('\n'), std::min<size_t>(input.size(), 512));
    const std::vector<fs::path> folders = Folders(input.substr(0, lineEnd));
    const std::string index = lineEnd < input.size() ? input.substr(lineEnd + 1) : std::string();

    const fs::path repository = CleanFolder("reportscan") / "repository";
    fs::create_directories(repository);
    for (size_t i = 0; i < folders.size(); ++i) {
        fs::create_directories(repository / folders[i]);
        WriteFile(repository / folders[i] / "dnReportIndex.htm", (i % 2 ? "\xFF\xFE" : "") + index);
    }
    const Snapshot before = Take(repository);

    const CString root(repository.wstring().c_str());
    CStringArray found;
    CRepositoryMgr manager;
    manager.FindReports(root, found);
    Expect(found.GetSize() <= static_cast<INT_PTR>(folders.size()),
           "the scan found more reports than folders");
    std::set<std::wstring> seen;
    for (INT_PTR i = 0; i < found.GetSize(); ++i) {
        const std::wstring path = found[i].Str();
        Expect(path.rfind(root.Str() + L"/", 0) == 0, "the scan listed a file outside the repository");
        Expect(seen.insert(path).second, "the scan listed a report twice");
        CString text;
        Expect(CRepositoryMgr::ReadIndexText(found[i], text), "a listed index file does not read");
        const dnReportFields fields = CRepositoryMgr::ExtractFields(text);
        for (const CString* value : {&fields.reportName, &fields.toolName, &fields.user, &fields.date})
            Expect(value->IsEmpty() || text.Find(*value) >= 0, "a value is not part of its index text");
    }

    if (manager.WriteIndexPage(root) == 1) {
        Snapshot after = Take(repository);
        std::string page = after["Index.html"];
        after.erase("Index.html");
        ExpectUnchanged(before, after, "the overview page");
        size_t direct = 0;
        for (const auto& entry : fs::directory_iterator(repository))
            direct += entry.is_directory();
        // Values are escaped, so no index text adds a row of its own.
        Expect(Count(page, "<tr><td><a href =") <= direct, "the overview page has more rows than folders");
    }
    return 0;
}

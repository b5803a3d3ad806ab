// Document packages (.kvlprt, .kvlasm, .kvldrw): the reader either refuses a package or gives a
// document that saves and reads back; either way the file and its folder stay as they were.
// Input starting like a zip is the package itself. Any other input is the text of its entries,
// stored uncompressed so that the fuzzer reaches document.json and the BREP bodies directly: the
// first entry is document.json, and a line "#entry <name>" starts the next one.
#include "fuzz/FuzzSupport.h"
#include "host/api/IKelvane.h"
#include "host/files/DocumentFile.h"

#include <cstring>
#include <utility>
#include <vector>
#include <zip.h>

using namespace kv::fuzz;
using namespace kv::host;

namespace {

std::vector<std::pair<std::string, std::string>> Entries(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> entries = {{"document.json", ""}};
    const std::string marker = "#entry ";
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, end - at);
        if (line.rfind(marker, 0) == 0)
            entries.emplace_back(
                line.substr(marker.size(), line.size() - marker.size() - (line.back() == '\n')), "");
        else
            entries.back().second += line;
        at = end;
    }
    return entries;
}

void WriteStoredZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    Expect(zip != nullptr, "cannot write a package");
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0) != ZIP_OK)
            continue;
        zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = CleanFolder("document");
    const fs::path path = folder / "model.kvlprt";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.rfind("PK\x03\x04", 0) == 0)
        WriteFile(path, bytes);
    else
        WriteStoredZip(path, Entries(bytes));
    const Snapshot before = Take(folder);

    // The name says part; a package of another kind is read again as that kind.
    DocumentData document;
    FileError error;
    bool read = false;
    for (DocumentKind kind : {DocumentKind::Part, DocumentKind::Assembly, DocumentKind::Drawing}) {
        error = {};
        read = ReadDocumentFile(path.wstring(), kind, &document, &error);
        if (read || !(error.code & open_error::kTypeMismatch))
            break;
    }
    ExpectUnchanged(before, Take(folder), "the document reader");
    Expect(read || !error.message.empty(), "a refused document gave no reason");
    if (!read)
        return 0;

    // What was read is saved and read back whole.
    const fs::path copy = folder / "copy.kvlprt";
    Expect(WriteDocumentFile(copy.wstring(), document, &error), "a document that was read does not save");
    DocumentData again;
    Expect(ReadDocumentFile(copy.wstring(), document.kind, &again, &error),
           "a saved document does not read back");
    return 0;
}

// Document packages (.kvlprt, .kvlasm, .kvldrw): any bytes as a package file. The reader either
// refuses them or gives a document that saves and reads back; either way the file and its
// folder stay as they were.
#include "fuzz/FuzzSupport.h"
#include "host/api/IKelvane.h"
#include "host/files/DocumentFile.h"

using namespace kv::fuzz;
using namespace kv::host;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = CleanFolder("document");
    const fs::path path = folder / "model.kvlprt";
    WriteFile(path, std::string(reinterpret_cast<const char*>(data), size));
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

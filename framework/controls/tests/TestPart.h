// An empty part written to a file and opened in the host, for the unit and edit tests.
#pragma once

#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/files/DocumentFile.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"

#include <filesystem>

/// Writes `data` at `path` and opens it in `host`; null when either fails.
inline kv::ComPtr<IModelDoc2> OpenDocumentData(IKelvane* host, const std::filesystem::path& path,
                                               const kv::host::DocumentData& data) {
    kv::ComPtr<IModelDoc2> doc;
    if (!kv::host::WriteDocumentFile(path.wstring(), data, nullptr))
        return doc;
    LONG errors = 0, warnings = 0;
    using kv::testing::Text;
    host->OpenDocument(Text(path.wstring()), LONG(data.kind), 1, Text(L""), &errors, &warnings,
                       doc.GetAddressOf());
    return doc;
}

/// Writes a part with the configuration "Default" at `path` and opens it; null when either fails.
inline kv::ComPtr<IModelDoc2> OpenTestPart(IKelvane* host, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    kv::host::DocumentData data;
    data.kind = kv::host::DocumentKind::Part;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    return OpenDocumentData(host, path, data);
}

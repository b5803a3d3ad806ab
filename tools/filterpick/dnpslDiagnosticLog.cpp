#include "tools/filterpick/dnpslDiagnosticLog.h"

#include "framework/app/CKvResourceLocator.h"
#include "platform/base/Utf.h"
#include "platform/win32/Registry.h"
#include "tools/filterpick/dnpslApp.h"
#include "tools/filterpick/dnpslEngine.h"
#include "tools/filterpick/dnpslKvDoc.h"
#include "tools/filterpick/dnpslResultNode.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

/// The log's code of each filter row.
const char* const kLogCodes[PSL_FILTER_COUNT] = {"EDC", "EDA", "FAC", "FEC", "FET", "FEN", "SUT"};

} // namespace

void dnpslWriteDiagnosticLog(dnpslKvDoc& doc, const dnpslRunKinds& kinds,
                             const bool ticked[PSL_FILTER_COUNT]) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path marker = kv::ToUtf8(CKvResourceLocator(g_pPSLApp).GetLoaderFolder().GetString());
    if (!fs::is_regular_file(marker / "test.dbg", error))
        return;
    // The log goes to the diagnostics folder, named after the model's file (cut at the file name's
    // last "."), never beside the user's document.
    fs::path name = fs::path(kv::ToUtf8(doc.GetPathName().GetString())).filename();
    std::string stem = name.has_extension() ? name.stem().string() : name.string();
    if (stem.empty() || stem == "." || stem == "..")
        stem = "document";
    const fs::path folder = fs::path(kv::registry::HiveFolder()).parent_path() / "diagnostics";
    fs::create_directories(folder, error);
    const fs::path path = folder / (stem + ".psl");
    // The log's own header starts with "V": a file that starts otherwise (new or empty) gets it.
    char first = 0;
    {
        std::ifstream in(path);
        in.get(first);
    }
    std::ofstream log(path, std::ios::app);
    if (!log)
        return;
    if (first != 'V')
        log << "VovozAvevuv\n";
    char line[128];
    std::snprintf(line, sizeof line, "Select what: %s %2d %2d %2d %2d\n", "", kinds.features, kinds.faces,
                  kinds.loops, kinds.edges);
    log << line;
    bool firstSix = true;
    for (int row = 0; row < 6; ++row)
        firstSix = firstSix && ticked[row];
    if (firstSix)
        log << "All\n";
    else
        for (int row = 0; row < PSL_FILTER_COUNT; ++row)
            if (ticked[row])
                log << kLogCodes[row] << "\n";
    dnpslEngine* engine = doc.GetEngine();
    if (!engine)
        return;
    CString names;
    for (int i = 0; i < engine->m_features.GetSize(); ++i) {
        if (i > 0)
            names += L",";
        names += dnpslFeatureName(*engine->m_features.ElementAt(i), false);
    }
    CString upper = names;
    upper.MakeUpper();
    long sum = 0;
    for (int i = 0; i < upper.GetLength(); ++i)
        sum += long(upper[i] & 0xFFFF);
    log << (names.IsEmpty() ? std::string("0") : kv::ToUtf8(names.GetString())) << "\n"
        << sum << "\n"
        << engine->m_faces.GetSize() << "\n"
        << engine->m_loops.GetSize() << "\n"
        << engine->m_edges.GetSize() << "\n";
}

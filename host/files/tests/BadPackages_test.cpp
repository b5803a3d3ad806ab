// Document packages that must not open: each is refused with the reason, changes nothing on disk
// and touches no memory it should not (CI runs this program under AddressSanitizer, so it is
// built from the reader's own sources rather than the whole host).
#include "host/api/IKelvane.h"
#include "host/files/DocumentFile.h"
#include "host/files/tests/Packages.h"
#include "platform/base/Utf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace kv::host;
using namespace kv::host::testing;

// Builds document packages, most of them from short JSON fragments, and checks that
// ReadDocumentFile refuses each one and that WriteDocumentFile refuses targets that are not
// regular files. The JSON helpers wrap a fragment in a minimal document so that the fragment
// decides the outcome, while DeclaredSizes alters the sizes recorded in a finished zip. Their
// results fill one table of cases, and a single loop writes each case to disk, reads it and
// compares the error, the caller's data and the folder with what was expected. The second test
// prepares its own subfolder and does not depend on the first.
std::string ValidJson() {
    return R"({"format":"kelvane-document","version":1,"kind":"part","activeConfiguration":"Default",
               "configurations":[{"name":"Default"}]})";
}

/// A version 3 part whose one feature carries `member` (JSON member text).
std::string FeatureJson(const std::string& member) {
    // `member` lands straight after a comma, so it must be at least one complete "key":value pair
    // with no comma at either end; an empty text would make the document invalid JSON and hide the
    // check the case is after. The feature is named A, which matters to a case that adds names of
    // its own.
    return R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
               "configurations":[{"name":"D"}],"features":[{"name":"A","type":"Boss",)" +
           member + "}]}";
}

/// A version 3 file whose one component has the 16 `transform` values (JSON list text). The
/// transform is judged before the kind: a part is enough.
std::string ComponentJson(const std::string& transform) {
    // As the cases show, the list holds nine rotation entries, then three for the position in
    // metres, then the scale, then three that the cases leave at 0. In
    // "1,0,0,0,1,0,0,0,1,0,0,0,1e308,0,0,0" the thirteenth number is therefore the scale, and
    // moving 1e308 to the eleventh place tests the position instead. The helper does not count the
    // values, so a case must supply all 16.
    return R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
               "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"block.kvlprt",
               "transform":[)" +
           transform + "]}]}";
}

/// A version 3 part whose features nest `levels` deep.
std::string FeatureTreeJson(int levels) {
    // Opens every level first and closes them all afterwards, without recursion, so 10,000 levels
    // cost no stack here. For 2 levels the text is F0 holding F1, whose own children list is
    // empty.
    std::string tree;
    // The index makes each name different, so a deep tree cannot be refused for repeating a
    // feature name before its depth is judged.
    for (int i = 0; i < levels; ++i)
        tree += R"({"name":"F)" + std::to_string(i) + R"(","type":"Boss","children":[)";
    for (int i = 0; i < levels; ++i)
        tree += "]}";
    // Each feature level adds two JSON levels, its object and its children list, and the document
    // adds two more. 220 features make 2 × 220 + 2 = 442 JSON levels: under the limit of 512, so
    // the text still parses and the limit of 200 feature levels is what refuses it. 10,000
    // features make 20,002 and already fail the JSON limit. A change to either limit can make the
    // first case test the wrong one.
    return R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
               "configurations":[{"name":"D"}],"features":[)" +
           tree + "]}";
}

/// The bytes of a small package whose central directory declares `sizes` for some entries:
/// the reader judges entries by their declared sizes before it inflates any.
std::string DeclaredSizes(const std::vector<std::pair<std::string, std::string>>& entries,
                          const std::map<std::string, std::uint32_t>& sizes) {
    // The name is fixed and reused by every call, so calls must not overlap; the table builds its
    // cases one after another.
    fs::path path = Folder() / "declared.zip";
    WriteZip(path, entries);
    std::string bytes = ReadBytes(path);
    // Only the bytes are needed from here on; the case loop writes them out again under the case's
    // own name.
    fs::remove(path);
    // These four bytes open each entry's record in the zip's central directory. The search runs
    // over the whole file and would also stop at the same bytes inside entry data, so entries
    // passed in must not contain them. Continuing at `at + 4` steps past the signature just
    // handled; without it the loop would find the same record for ever.
    for (std::size_t at = bytes.find("PK\x01\x02"); at != std::string::npos;
         at = bytes.find("PK\x01\x02", at + 4)) {
        // The name length is a little-endian 16-bit number at offset 28 of the record, and the
        // name itself starts at offset 46. The casts to std::uint8_t keep bytes above 127 from
        // turning negative before they are combined. For "document.json" the bytes are 13 and 0,
        // giving 13 | 0 << 8 = 13.
        std::size_t nameLength = std::uint8_t(bytes[at + 28]) | std::uint8_t(bytes[at + 29]) << 8;
        auto size = sizes.find(bytes.substr(at + 46, nameLength));
        // The loop body never runs for an entry that `sizes` does not list, which keeps its true
        // size. For a listed one it overwrites the uncompressed size at offset 24, lowest byte
        // first: 40u << 20 is 0x02800000 and is stored as 00 00 80 02. The compressed data stays
        // as it was, so a test can declare 40 MB without producing it.
        for (int k = 0; size != sizes.end() && k < 4; ++k)
            bytes[at + 24 + k] = char(size->second >> (8 * k));
    }
    // The package limit is tested with three entries declared at 200 MB each: any two come to 400
    // MB, and only the sum of 600 MB passes 512 MB. No single entry there would be refused by that
    // limit on its own.
    return bytes;
}

// One row of the table: what to write to disk, and the code and wording the refusal must have. The
// rows are filled by position, so the order of the fields matters.
struct BadPackage {
    // Serves both as the label on a failed check and as the package's file name, so it must be
    // unique in the table and hold no slash.
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries; ///< empty: the bytes of `raw`
    // Written as it stands, which allows files that are no zip at all. It is ignored when
    // `entries` has content, and those rows leave it empty.
    std::string raw;
    LONG code;
    // A part of the message, not all of it. It should be specific enough to show which check
    // refused the package, because many rows share the generic code.
    const char* says;
};

// Each refusal is checked from four sides: the result and error, the caller's data, the bytes of
// the package and the list of files in the test folder. A new case needs only a new row, unless it
// depends on something else on disk, as the linked model does.
TEST(DocumentFile, BadPackagesDoNotOpenAndSayWhy) {
    // This package has two uses: its first half becomes the truncated case, and the file itself
    // stays in place as the target of the symbolic link made below.
    fs::path whole = Folder() / "whole.kvlprt";
    WriteZip(whole, {{"document.json", ValidJson()}, {"items/notes.txt", std::string(4000, 'n')}});
    // A zip keeps its directory at the end, so the first half of these bytes has lost it, however
    // well the entries were compressed.
    std::string complete = ReadBytes(whole);
    // Several numbers are chosen so that cutting them to a smaller type would leave an ordinary
    // value: 4294967299 is 2^32 + 3 and would become 3, 4294967296 would become 0, 4294967326
    // would become 30, and 18446744073709551615 would become -1 as a signed 64-bit number. A
    // reader that narrowed first and checked the range afterwards would accept them silently. The
    // segment with kind 4294967296 also carries six values, one more than the row refused as
    // short, so that its kind is what gets judged.
    const std::vector<BadPackage> cases = {
        {"truncated",
         {},
         complete.substr(0, complete.size() / 2),
         open_error::kGeneric,
         "damaged or truncated"},
        {"not a zip", {}, "PK\x03\x04 truncated", open_error::kGeneric, "damaged or truncated"},
        {"bad json", {{"document.json", "{\"format\": "}}, "", open_error::kGeneric, "not valid JSON"},
        {"no document", {{"other.txt", "x"}}, "", open_error::kGeneric, "no document.json"},
        {"escaping entry",
         {{"document.json", ValidJson()}, {"../outside.txt", "x"}},
         "",
         open_error::kGeneric,
         "outside the package"},
        {"absolute entry",
         {{"document.json", ValidJson()}, {"/tmp/evil.txt", "x"}},
         "",
         open_error::kGeneric,
         "outside the package"},
        {"future version",
         {{"document.json", R"({"format":"kelvane-document","version":99,"kind":"part"})"}},
         "",
         open_error::kFutureVersion,
         "newer version"},
        {"wrong kind",
         {{"document.json", R"({"format":"kelvane-document","version":1,"kind":"drawing"})"}},
         "",
         open_error::kTypeMismatch,
         "holds a drawing"},
        {"duplicate feature names",
         {{"document.json",
           R"({"format":"kelvane-document","version":1,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"features":[{"name":"A","type":"Boss"},{"name":"A","type":"Cut"}]})"}},
         "",
         open_error::kGeneric,
         "repeats the feature name"},
        {"unknown active configuration",
         {{"document.json",
           R"({"format":"kelvane-document","version":1,"kind":"part","activeConfiguration":"X",
             "configurations":[{"name":"D"}]})"}},
         "",
         open_error::kGeneric,
         "activeConfiguration"},
        {"stored file missing",
         {{"document.json",
           R"({"format":"kelvane-document","version":1,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"items":[{"name":"a.txt"}]})"}},
         "",
         open_error::kGeneric,
         "does not hold"},
        {"build record with makers for another face count",
         {{"document.json",
           R"({"format":"kelvane-document","version":6,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"build":{"bodies":[{"owners":["A","A"],"makers":[["A"]]}]}})"}},
         "",
         open_error::kGeneric,
         "gives makers for 1 faces and owners for 2"},
        {"build record owner not a text",
         {{"document.json",
           R"({"format":"kelvane-document","version":6,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"build":{"bodies":[{"owners":[3],"makers":[[]]}]}})"}},
         "",
         open_error::kGeneric,
         "build.bodies[0].owners holds a value that is not a text"},
        {"build record repeats a feature",
         {{"document.json",
           R"({"format":"kelvane-document","version":6,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"build":{"outcomes":[{"feature":"A"},{"feature":"A","errorCode":2}]}})"}},
         "",
         open_error::kGeneric,
         "repeats the feature A"},
        {"body text malformed",
         {{"document.json",
           R"({"format":"kelvane-document","version":2,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"bodies":[{"name":"B"}]})"},
          {"bodies/1.brep", "CASCADE Topology V1\nLocations 3\nnonsense"}},
         "",
         open_error::kGeneric,
         "bodies/1.brep is not a readable body"},
        {"body table count after a tab",
         {{"document.json",
           R"({"format":"kelvane-document","version":2,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"bodies":[{"name":"B"}]})"},
          {"bodies/1.brep",
           "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds\t2000000000\n"}},
         "",
         open_error::kGeneric,
         "announces more entries than it holds"},
        {"body edge list holding a word (the reader used to loop for ever)",
         {{"document.json",
           R"({"format":"kelvane-document","version":2,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"bodies":[{"name":"B"}]})"},
          {"bodies/1.brep", "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\n"
                            "Polygon3D 0\nPolygonOnTriangulations 0\nSurfaces 0\nTriangulations 0\n\n"
                            "TShapes 1\nEd\n 1e-07 1 1 0\n2 x\n0\n\n101000\n*\n+1 0\n"}},
         "",
         open_error::kGeneric,
         "bodies/1.brep is not a readable body"},
        {"body extrusion on a basis of no known kind (the reader used to crash)",
         {{"document.json",
           R"({"format":"kelvane-document","version":2,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"bodies":[{"name":"B"}]})"},
          {"bodies/1.brep", "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\n"
                            "Polygon3D 0\nPolygonOnTriangulations 0\nSurfaces 1\n6 0 0 1\n99\n"
                            "Triangulations 0\n\nTShapes 0\n"}},
         "",
         open_error::kGeneric,
         "bodies/1.brep is not a readable body"},
        {"body extrusion on a spline that cannot be built (the reader used to crash)",
         {{"document.json",
           R"({"format":"kelvane-document","version":2,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"bodies":[{"name":"B"}]})"},
          {"bodies/1.brep", "CASCADE Topology V1, (c) Matra-Datavision\nLocations 0\nCurve2ds 0\nCurves 0\n"
                            "Polygon3D 0\nPolygonOnTriangulations 0\nSurfaces 1\n6 0 0 1\n7 0 0\n"
                            "1 0 0 0 1 0 0\nTriangulations 0\n\nTShapes 0\n"}},
         "",
         open_error::kGeneric,
         "bodies/1.brep is not a readable body"},
        {"body entry missing",
         {{"document.json",
           R"({"format":"kelvane-document","version":2,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"bodies":[{"name":"B"}]})"}},
         "",
         open_error::kGeneric,
         "has no bodies/1.brep"},
        {"reference of no entity kind",
         {{"document.json", FeatureJson(R"("references":{"Edges":[{"kind":7,"point":[0,0,0]}]})")}},
         "",
         open_error::kGeneric,
         "references.Edges[0] has no valid entity kind"},
        {"segment short of numbers",
         {{"document.json", FeatureJson(R"("sketch":{"segments":[{"kind":0,"values":[0,0,0,1,0]}]})")}},
         "",
         open_error::kGeneric,
         "segments[0] does not hold the numbers its kind needs"},
        {"value that is no definition value",
         {{"document.json", FeatureJson(R"("values":{"Depth[0]":null})")}},
         "",
         open_error::kGeneric,
         "values.Depth[0] is not a definition value"},
        {"appearance short of values",
         {{"document.json", FeatureJson(R"("appearance":[1,0,0])")}},
         "",
         open_error::kGeneric,
         "appearance does not hold 9 numbers"},
        {"stored body entry missing",
         {{"document.json", FeatureJson(R"("storedBodies":[{"name":"B"}])")}},
         "",
         open_error::kGeneric,
         "has no stored/1.brep"},
        {"rollback before no feature",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"features":[{"name":"A","type":"Boss"}],"rollbackBefore":"Z"})"}},
         "",
         open_error::kGeneric,
         "rollbackBefore names no top-level feature"},
        {"component transform with an entry beyond a double",
         {{"document.json", ComponentJson("1,0,0,0,1,0,0,0,1,1e400,0,0,1,0,0,0")}},
         "",
         open_error::kGeneric,
         "not valid JSON"},
        {"component transform that scales its rotation",
         {{"document.json", ComponentJson("2,0,0,0,2,0,0,0,2,0,0,0,1,0,0,0")}},
         "",
         open_error::kGeneric,
         "rotation is not orthonormal"},
        {"component transform that shears",
         {{"document.json", ComponentJson("1,0.5,0,0,1,0,0,0,1,0,0,0,1,0,0,0")}},
         "",
         open_error::kGeneric,
         "rotation is not orthonormal"},
        {"component transform with a scale",
         {{"document.json", ComponentJson("1,0,0,0,1,0,0,0,1,0,0,0,1e308,0,0,0")}},
         "",
         open_error::kGeneric,
         "transform scales the component"},
        {"component placed beyond the model size",
         {{"document.json", ComponentJson("0,1,0,-1,0,0,0,0,1,0,1e308,0,1,0,0,0")}},
         "",
         open_error::kGeneric,
         "farther than 1e6 m from the origin"},
        {"component model outside the folder",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"../block.kvlprt"}]})"}},
         "",
         open_error::kGeneric,
         "not a path inside the document's folder"},
        {"component model at an absolute path",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"/tmp/block.kvlprt"}]})"}},
         "",
         open_error::kGeneric,
         "not a path inside the document's folder"},
        {"component model that is no model file",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"notes.txt"}]})"}},
         "",
         open_error::kGeneric,
         "does not name a part or assembly file"},
        {"components in a part",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"block.kvlprt"}]})"}},
         "",
         open_error::kGeneric,
         "only an assembly holds components"},
        {"drawing view model outside the folder",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"sheets":[{"name":"S","views":[{"name":"V","model":"sub/../../b.kvlprt"}]}]})"}},
         "",
         open_error::kGeneric,
         "not a path inside the document's folder"},
        {"drawing view model elsewhere that is no part or assembly",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"sheets":[{"name":"S","views":[{"name":"V","model":"/etc/passwd"}]}]})"}},
         "",
         open_error::kGeneric,
         "does not name a part or assembly file"},
        {"component model by an absolute path",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"/tmp/b.kvlprt"}]})"}},
         "",
         open_error::kGeneric,
         "not a path inside the document's folder"},
        {"current sheet of no sheet",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"currentSheet":"S"})"}},
         "",
         open_error::kGeneric,
         "currentSheet names no sheet"},
        {"component model linked outside the folder",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"components":[{"name":"P-1","model":"lnk.kvlprt"}]})"}},
         "",
         open_error::kGeneric,
         "leads outside the document's folder"},
        {"feature tree deeper than the limit",
         {{"document.json", FeatureTreeJson(220)}},
         "",
         open_error::kGeneric,
         "nests features deeper than 200 levels"},
        {"feature tree 10,000 levels deep",
         {{"document.json", FeatureTreeJson(10000)}},
         "",
         open_error::kGeneric,
         "deeper than 512 levels"},
        {"unknown member nested 100,000 levels",
         {{"document.json", ValidJson().substr(0, ValidJson().size() - 1) + R"(,"x":)" +
                                std::string(100000, '[') + std::string(100000, ']') + "}"}},
         "",
         open_error::kGeneric,
         "deeper than 512 levels"},
        {"reference kind beyond 32 bits",
         {{"document.json", FeatureJson(R"("references":{"E":[{"kind":4294967299,"point":[0,0,0]}]})")}},
         "",
         open_error::kGeneric,
         "references.E[0].kind is a whole number out of range"},
        {"reference index beyond 32 bits",
         {{"document.json", FeatureJson(R"("references":{"E":[{"kind":10,"index":4294967299}]})")}},
         "",
         open_error::kGeneric,
         "index is a whole number out of range"},
        {"segment kind beyond 32 bits",
         {{"document.json",
           FeatureJson(R"("sketch":{"segments":[{"kind":4294967296,"values":[0,0,0,1,0,0]}]})")}},
         "",
         open_error::kGeneric,
         "segments[0].kind is a whole number out of range"},
        {"definition value beyond 64 bits",
         {{"document.json", FeatureJson(R"("values":{"Count":18446744073709551615})")}},
         "",
         open_error::kGeneric,
         "values.Count is a whole number out of range"},
        {"property type beyond 32 bits",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"properties":[{"name":"P","type":4294967326}]})"}},
         "",
         open_error::kGeneric,
         "properties[0].type is a whole number out of range"},
        {"preference beyond 32 bits",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"preferences":{"integers":{"47":4294967299}}})"}},
         "",
         open_error::kGeneric,
         "preferences.integers.47 is a whole number out of range"},
        {"text format that is not an object",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"preferences":{"textFormats":{"3":"Arial"}}})"}},
         "",
         open_error::kGeneric,
         "preferences.textFormats.3 is not an object"},
        {"text format attribute of the wrong type",
         {{"document.json",
           R"({"format":"kelvane-document","version":3,"kind":"part","activeConfiguration":"D",
             "configurations":[{"name":"D"}],"preferences":{"textFormats":{"3":{"bold":"yes"}}}})"}},
         "",
         open_error::kGeneric,
         "preferences.textFormats.3.bold has the wrong type"},
        {"schema version of 2^63",
         {{"document.json", R"({"format":"kelvane-document","version":9223372036854775808,"kind":"part"})"}},
         "",
         open_error::kFutureVersion,
         "newer version"},
        {"document.json larger than the limit",
         {},
         DeclaredSizes({{"document.json", ValidJson()}}, {{"document.json", 40u << 20}}),
         open_error::kGeneric,
         "document.json larger than this host accepts (32 MB)"},
        {"entries unpacking to more than the limit",
         {},
         DeclaredSizes({{"document.json", ValidJson()}, {"items/a", "a"}, {"items/b", "b"}, {"items/c", "c"}},
                       {{"items/a", 200u << 20}, {"items/b", 200u << 20}, {"items/c", 200u << 20}}),
         open_error::kGeneric,
         "unpacks to more than this host accepts (512 MB)"},
    };
    // The packages sit one level below Folder(), so a path starting with "../" leads out of their
    // own folder but still into the tree that `listing` walks.
    fs::path folder = Folder() / "bad";
    fs::create_directories(folder);
    // A model inside the folder by name only: the link leads to a part beside the folder.
    fs::remove(folder / "lnk.kvlprt");
    // The target is resolved from the link's own folder, so it means whole.kvlprt in Folder(),
    // which exists: the refusal must come from where the link leads, not from a missing file. This
    // overload throws if the link is already there, which is why an earlier one is removed first.
    fs::create_symlink("../whole.kvlprt", folder / "lnk.kvlprt");
    for (const BadPackage& bad : cases) {
        // Adds the case's name to any failure below. The checks in the loop are EXPECTs, so one
        // failing case does not keep the later ones from running.
        SCOPED_TRACE(bad.name);
        fs::path path = folder / (std::string(bad.name) + ".kvlprt");
        // The unnamed stream is destroyed at the end of its statement, which flushes and closes
        // the file before it is read back. Binary mode keeps the zip bytes unchanged.
        if (bad.entries.empty())
            std::ofstream(path, std::ios::binary) << bad.raw;
        else
            WriteZip(path, bad.entries);
        std::string before = ReadBytes(path);
        // Walks all of Folder(), not just the packages' folder, so an entry unpacked to
        // "../outside.txt" or a leftover temporary file would show up as an extra name. It
        // compares names only; the package's content is compared separately.
        auto listing = [&] {
            std::vector<fs::path> names;
            for (const auto& entry : fs::recursive_directory_iterator(Folder()))
                names.push_back(entry.path());
            return names;
        };
        // Taken after the package is written, so the package itself is in both lists and only what
        // the read adds or removes can differ.
        std::vector<fs::path> filesBefore = listing();
        DocumentData data;
        // A marker that no package in the table uses as its active configuration. If the reader
        // filled `*data` before it had finished validating, a value from the file would replace
        // it.
        data.activeConfiguration = L"untouched";
        FileError error;
        EXPECT_FALSE(ReadDocumentFile(path.wstring(), DocumentKind::Part, &data, &error));
        EXPECT_EQ(error.code, bad.code);
        // The wide message is converted to UTF-8 because `says` is a narrow text, and the full
        // message is printed when the expected part is not in it.
        EXPECT_NE(kv::ToUtf8(error.message).find(bad.says), std::string::npos) << kv::ToUtf8(error.message);
        EXPECT_EQ(data.activeConfiguration, L"untouched");
        EXPECT_EQ(ReadBytes(path), before);
        EXPECT_EQ(listing(), filesBefore);
    }
    FileError error;
    DocumentData data;
    // The folder exists and only the file is missing, so this covers the one code that no row of
    // the table can produce: the loop always creates its package first.
    EXPECT_FALSE(ReadDocumentFile((folder / "absent.kvlprt").wstring(), DocumentKind::Part, &data, &error));
    EXPECT_EQ(error.code, open_error::kFileNotFound);
}

TEST(DocumentFile, ATargetThatIsNoFileIsNeverReplaced) {
    fs::path folder = Folder() / "special";
    // Clears what an earlier run left. Otherwise mkfifo would fail on the existing pipe, and stray
    // files would upset the count at the end.
    fs::remove_all(folder);
    fs::create_directories(folder / "folder.kvlprt");
    // ASSERT ends the test here, since without the pipe the loop would check an ordinary missing
    // target. Opening a pipe for writing normally waits until something reads from it, so a writer
    // that opened this one could hang the test rather than fail it.
    ASSERT_EQ(mkfifo((folder / "pipe.kvlprt").c_str(), 0600), 0);
    DocumentData data;
    // Gives the data a configuration whose name matches the active one, so that the refusal comes
    // from the target and not from the document.
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    for (const char* name : {"pipe.kvlprt", "folder.kvlprt"}) {
        SCOPED_TRACE(name);
        const fs::path target = folder / name;
        // symlink_status looks at the entry itself without opening it or following a link, so it
        // does not block on the pipe.
        const fs::file_type type = fs::symlink_status(target).type();
        FileError error;
        EXPECT_FALSE(WriteDocumentFile(target.wstring(), data, &error));
        EXPECT_EQ(error.code, open_error::kGeneric);
        // Compares the whole message, including the target's path, so a change of wording in the
        // writer must be made here too.
        EXPECT_EQ(kv::ToUtf8(error.message),
                  "cannot write " + target.string() + ": it exists and is not a regular file");
        // A rename over the target would succeed for a pipe and leave a regular file in its place;
        // the changed type would reveal it.
        EXPECT_EQ(fs::symlink_status(target).type(), type);
    }
    // Only the pipe and the folder may remain. The writer puts its temporary file beside the
    // target, so one left behind after a refusal would raise the count to 3.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
}

} // namespace

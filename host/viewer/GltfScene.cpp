// The scene as glTF 2.0: every body with faces or edges is a mesh (a triangle primitive per
// face with POSITION, NORMAL, indices and, when given per point, COLOR_0; a line-strip
// primitive per edge), each colour a material; configurations, parts, assemblies, motions and
// bodies are named nodes; holes, analyses and billboards travel in `extras`.
#include "host/viewer/GltfScene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::viewer {

namespace {

using json = nlohmann::json;

// The first three constants are the magic number and chunk type tags of the binary glTF container;
// the rest are the enum values glTF shares with OpenGL for component types, buffer targets and
// primitive modes.
constexpr std::uint32_t kMagic = 0x46546C67; // "glTF"
constexpr std::uint32_t kJsonChunk = 0x4E4F534A;
constexpr std::uint32_t kBinaryChunk = 0x004E4942;
constexpr int kFloat = 5126, kUnsignedInt = 5125;
constexpr int kArrayBuffer = 34962, kElementArrayBuffer = 34963;
constexpr int kTriangles = 4, kLineStrip = 3;

// Unpacks a colour held with red in the low byte, then green, then blue, into the 0 to 1 factors
// glTF expects. For example 0x00FF8000 gives red 0, green 128/255 (about 0.502) and blue 1. The
// top byte is ignored and alpha is fixed at 1.
json Colour(std::uint32_t colour) {
    return json::array(
        {(colour & 0xFF) / 255.0, (colour >> 8 & 0xFF) / 255.0, (colour >> 16 & 0xFF) / 255.0, 1.0});
}

json PointJson(const Point3d& p) {
    return json::array({p.x, p.y, p.z});
}

// Collects the two halves of the output while the scene is walked: the JSON document and the
// binary buffer its views point into. Entries are only appended, so an index handed out by a
// method stays valid for the rest of the export.
class Writer {
public:
    json document = json::object();
    std::string binary;

    /// An accessor over `values` (floats or unsigned ints) in a buffer view of its own.
    template <class T>
    int Accessor(const std::vector<T>& values, const char* type, int components, int target) {
        // Starts each view on a multiple of 4, because glTF requires an accessor's offset to be a
        // multiple of its component size, and floats and unsigned ints both take 4 bytes.
        while (binary.size() % 4)
            binary.push_back('\0');
        const std::size_t offset = binary.size();
        // The values are copied as they lie in memory, which matches glTF's little-endian layout
        // on a little-endian host.
        binary.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
        json view = {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}};
        if (target)
            view["target"] = target;
        document["bufferViews"].push_back(view);
        // The view was pushed just before, so its index is size() - 1. The count is in elements,
        // not scalars: 12 floats with 3 components give a count of 4.
        json accessor = {{"bufferView", document["bufferViews"].size() - 1},
                         {"componentType", std::is_same_v<T, float> ? kFloat : kUnsignedInt},
                         {"count", values.size() / std::size_t(components)},
                         {"type", type}};
        // glTF demands min and max on POSITION accessors. The test goes by type alone, so normals
        // get bounds too. The scalar at position i belongs to axis i % 3, and widening a float to
        // double is exact, so the bounds equal stored values.
        if (std::string(type) == "VEC3" && std::is_same_v<T, float>) {
            std::vector<double> low(3, DBL_MAX), high(3, -DBL_MAX);
            for (std::size_t i = 0; i < values.size(); ++i) {
                low[i % 3] = std::min(low[i % 3], double(values[i]));
                high[i % 3] = std::max(high[i % 3], double(values[i]));
            }
            // Without values the bounds would still be the DBL_MAX starting values, so they are
            // left out.
            if (!values.empty()) {
                accessor["min"] = low;
                accessor["max"] = high;
            }
        }
        document["accessors"].push_back(accessor);
        return int(document["accessors"].size() - 1);
    }

    // Returns the material index for a colour, creating the material on first use so that faces
    // and edges of one colour share it. The name prints the packed integer, which puts red in the
    // last two digits: 0x0000FF is named #0000FF and has the factors 1, 0, 0.
    int Material(std::uint32_t colour) {
        auto found = materials_.find(colour);
        if (found != materials_.end())
            return found->second;
        char name[16];
        std::snprintf(name, sizeof name, "#%06X", colour & 0xFFFFFF);
        document["materials"].push_back(
            {{"name", name},
             {"pbrMetallicRoughness", {{"baseColorFactor", Colour(colour)}, {"metallicFactor", 0.0}}}});
        const int index = int(document["materials"].size() - 1);
        materials_[colour] = index;
        return index;
    }

private:
    std::map<std::uint32_t, int> materials_;
};

// Builds one triangle primitive, appending its arrays to the buffer as it goes. Points are flat x,
// y, z triples, so n is the number of vertices.
json FacePrimitive(Writer& writer, const PVFace& face) {
    const std::size_t n = face.points.size() / 3;
    json attributes = {{"POSITION", writer.Accessor(face.points, "VEC3", 3, kArrayBuffer)}};
    // All attributes of a primitive must have the same count, so normals are written only when
    // there is one for each point; the colours below follow the same rule.
    if (face.normals.size() == face.points.size())
        attributes["NORMAL"] = writer.Accessor(face.normals, "VEC3", 3, kArrayBuffer);
    if (face.vertexColours.size() == n && n > 0) {
        std::vector<float> colours;
        for (std::uint32_t c : face.vertexColours)
            for (float v : {(c & 0xFF) / 255.0f, (c >> 8 & 0xFF) / 255.0f, (c >> 16 & 0xFF) / 255.0f, 1.0f})
                colours.push_back(v);
        attributes["COLOR_0"] = writer.Accessor(colours, "VEC4", 4, kArrayBuffer);
    }
    // Accessor labels everything that is not float as unsigned int, so the indices are first
    // copied into 32-bit unsigned values to match that label.
    std::vector<std::uint32_t> indices(face.indices.begin(), face.indices.end());
    json primitive = {{"attributes", attributes},
                      {"indices", writer.Accessor(indices, "SCALAR", 1, kElementArrayBuffer)},
                      {"mode", kTriangles},
                      {"material", writer.Material(face.colour)}};
    if (!face.name.empty())
        primitive["extras"] = {{"name", face.name}};
    return primitive;
}

// Builds a line strip that joins the points in stored order, with no index accessor. Coordinates
// are narrowed from double to float, the type the POSITION accessor declares. The kind in extras
// tells a reader that this primitive is an edge, since face primitives carry no kind.
json EdgePrimitive(Writer& writer, const PVEdge& edge) {
    std::vector<float> points;
    for (const Point3d& p : edge.points)
        for (double v : {p.x, p.y, p.z})
            points.push_back(float(v));
    json extras = {{"kind", "edge"}, {"pattern", int(edge.pattern)}};
    if (!edge.name.empty())
        extras["name"] = edge.name;
    return {{"attributes", {{"POSITION", writer.Accessor(points, "VEC3", 3, kArrayBuffer)}}},
            {"mode", kLineStrip},
            {"material", writer.Material(edge.colour)},
            {"extras", extras}};
}

/// The node of a body, with its mesh when it has something to draw; meshes are made once.
int BodyNode(Writer& writer, const PVBody& body, std::map<const PVBody*, int>& meshes) {
    // The cache is keyed by the body's address, so one map must serve the whole export and the
    // bodies must stay in place meanwhile. A body reached twice gets two nodes, as a glTF node may
    // have only one parent, but both refer to the same mesh.
    auto found = meshes.find(&body);
    if (found == meshes.end()) {
        json primitives = json::array();
        for (const PVFace* face : body.faces)
            if (!face->indices.empty())
                primitives.push_back(FacePrimitive(writer, *face));
        for (const PVEdge* edge : body.edges)
            if (edge->points.size() >= 2)
                primitives.push_back(EdgePrimitive(writer, *edge));
        // A mesh must hold at least one primitive, so a body with nothing to draw gets none. The
        // -1 is cached as well, which spares a second look at its faces and edges, and the node is
        // then written without a mesh.
        int mesh = -1;
        if (!primitives.empty()) {
            writer.document["meshes"].push_back({{"name", body.name}, {"primitives", primitives}});
            mesh = int(writer.document["meshes"].size() - 1);
        }
        found = meshes.emplace(&body, mesh).first;
    }
    json node = {{"name", body.name}, {"extras", {{"kind", "body"}, {"type", body.type}}}};
    if (found->second >= 0)
        node["mesh"] = found->second;
    writer.document["nodes"].push_back(node);
    return int(writer.document["nodes"].size() - 1);
}

// Appends a node and returns its index. Children are given as indices, so they have to be added
// before their parent; this is why the callers work from the leaves upwards. An empty child list
// is omitted because glTF does not allow an empty children array.
int AddNode(Writer& writer, const std::string& name, const char* kind, const std::vector<int>& children,
            json extras = json::object()) {
    extras["kind"] = kind;
    json node = {{"name", name}, {"extras", extras}};
    if (!children.empty())
        node["children"] = children;
    writer.document["nodes"].push_back(node);
    return int(writer.document["nodes"].size() - 1);
}

int PartNode(Writer& writer, const PVPart& part, std::map<const PVBody*, int>& meshes) {
    std::vector<int> children;
    for (const PVBody* body : part.bodies)
        children.push_back(BodyNode(writer, *body, meshes));
    return AddNode(writer, part.name, "part", children);
}

// Descends into subassemblies depth first, so each subtree is complete before its parent's node is
// added. The recursion relies on no assembly containing itself, directly or through others.
int AssemblyNode(Writer& writer, const PVAssembly& assembly, std::map<const PVBody*, int>& meshes) {
    std::vector<int> children;
    for (const PVPart* part : assembly.parts)
        children.push_back(PartNode(writer, *part, meshes));
    for (const PVAssembly* sub : assembly.assemblies)
        children.push_back(AssemblyNode(writer, *sub, meshes));
    for (const PVBody* body : assembly.bodies)
        children.push_back(BodyNode(writer, *body, meshes));
    return AddNode(writer, assembly.name, "assembly", children);
}

// Turns a billboard into plain JSON for the scene's extras; nothing goes into the binary buffer,
// and points stay as numbers in the JSON. Text and polygon items get additional keys according to
// their kind.
json Billboard(const PVBillBoard& board) {
    json items = json::array();
    for (const PVBillBoard::Item& item : board.items) {
        json entry = {
            {"kind", item.kind},
            {"pen",
             {{"colour", item.pen.colour}, {"width", item.pen.width}, {"pattern", int(item.pen.pattern)}}}};
        entry["points"] = json::array();
        for (const Point3d& p : item.points)
            entry["points"].push_back(PointJson(p));
        if (item.kind == "text") {
            // JSON strings must be UTF-8, so the text is converted for reading, while the hex
            // string keeps the original bytes exactly, even where the conversion had to substitute
            // a character. Bytes 0x41 0x42 become "4142".
            entry["text"] = Cp932ToUtf8(item.text);
            std::string hex;
            // The unsigned type matters: a signed char above 0x7F would be sign-extended, and the
            // two digits kept in the buffer would then be FF.
            for (unsigned char c : item.text) {
                char byte[3];
                std::snprintf(byte, sizeof byte, "%02X", c);
                hex += byte;
            }
            entry["bytes"] = hex;
            entry["bold"] = item.bold;
            entry["size"] = item.size;
        }
        if (item.kind == "polygon") {
            entry["closed"] = item.closed;
            entry["fill"] = {{"colour", item.fill.colour}, {"filled", item.fill.filled}};
        }
        items.push_back(entry);
    }
    return {{"items", items}};
}

// Appends the value low byte first whatever the host's byte order, as the container requires: 2 is
// written as 02 00 00 00.
void PutU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(char(value >> (8 * i) & 0xFF));
}

} // namespace

// Converts piece by piece through a fixed buffer. Bytes that cannot be converted never fail the
// call; if no converter can be opened, the input is returned unchanged.
std::string Cp932ToUtf8(const std::string& text) {
    iconv_t convert = iconv_open("UTF-8", "CP932");
    if (convert == iconv_t(-1))
        return text;
    std::string out;
    // iconv takes a pointer to non-const char, so it works on a copy of the text.
    std::vector<char> input(text.begin(), text.end());
    char* in = input.data();
    std::size_t left = input.size();
    char buffer[256];
    while (left > 0) {
        char* to = buffer;
        std::size_t room = sizeof buffer;
        const std::size_t done = iconv(convert, &in, &left, &to, &room);
        out.append(buffer, std::size_t(to - buffer));
        // E2BIG only means the buffer is full, and the next round continues with an empty one. On
        // any other error iconv has stopped at the offending byte, so U+FFFD is written and one
        // byte skipped, which guarantees progress. A lone lead byte at the end of the text
        // therefore yields one U+FFFD.
        if (done == std::size_t(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD";
            ++in;
            --left;
        }
    }
    iconv_close(convert);
    return out;
}

namespace {

/// Writes `bytes` into a new file beside `path` and renames it over `path` only when every byte
/// was written, so a write that fails part-way (a full disk, a file size limit) leaves the scene
/// an earlier export wrote as it was. The new file keeps the old one's permission bits; a first
/// export's file gets those the process's umask gives any new file.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        // The temporary file sits in the same directory as the target because rename cannot move a
        // file between file systems.
        temporary = path + ".~" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        // O_EXCL makes the open fail if the name exists, so another file is never overwritten.
        // Only that failure leads to the next attempt number; any other error ends the export at
        // once.
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    struct stat old {};
    // A failing stat is taken to mean there is no earlier file, and the mode from open stands. If
    // the old permissions cannot be applied, written becomes false and the loop is skipped,
    // leaving only the clean-up.
    bool written = stat(path.c_str(), &old) != 0 || fchmod(fd, old.st_mode & 07777) == 0;
    for (std::size_t at = 0; written && at < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        // write may accept fewer bytes than asked, so the position advances by what was taken. A
        // result of zero counts as failure, otherwise the loop could spin forever.
        written = n > 0;
        if (written)
            at += std::size_t(n);
    }
    // close comes first in the expression so that the descriptor is released even after a failed
    // write. Its result counts because some file systems report write errors only then.
    written = close(fd) == 0 && written;
    if (written && rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    unlink(temporary.c_str());
    return false;
}

} // namespace

// Walks the configurations to fill the writer with nodes, meshes and buffer data, adds the
// analyses as extras, then packs JSON and buffer into one binary glTF file. Returns false when the
// file could not be written or renamed into place.
bool WriteGltfScene(const PVScene& scene, const ExportParams& params, const std::string& path) {
    Writer writer;
    json& doc = writer.document;
    json flags = json::array();
    for (bool flag : params.flags)
        flags.push_back(flag);
    doc["asset"] = {
        {"version", "2.0"},
        {"generator", "pVConnector"},
        {"extras",
         {{"application", scene.param.application},
          {"version", scene.param.version},
          {"build", scene.param.build},
          {"export",
           {{"flags", flags},
            {"integers", {params.compression, params.reserved, params.quality, params.version}}}}}}};
    doc["nodes"] = json::array();
    // Shared by all configurations, so a body that appears in several of them is stored once.
    std::map<const PVBody*, int> meshes;
    std::vector<int> roots;
    for (const PVConfiguration* configuration : scene.configurations) {
        std::vector<int> children;
        for (const PVPart* part : configuration->parts)
            children.push_back(PartNode(writer, *part, meshes));
        for (const PVAssembly* assembly : configuration->assemblies)
            children.push_back(AssemblyNode(writer, *assembly, meshes));
        for (const PVMotion* motion : configuration->motions)
            children.push_back(AddNode(writer, motion->name, "motion", {}));
        json holes = json::array();
        for (const PVConfiguration::Hole& hole : configuration->holes)
            holes.push_back({{"start", PointJson(hole.start)},
                             {"end", PointJson(hole.end)},
                             {"diameter", hole.diameter}});
        // Added after everything below it, so the child indices are known. Configurations are the
        // root nodes of the single scene.
        roots.push_back(AddNode(writer, configuration->name, "configuration", children, {{"holes", holes}}));
    }
    // Analyses are not part of the node tree and refer to their bodies by name, not by node index.
    json analyses = json::array();
    for (const PVAnalysis* analysis : scene.analyses) {
        json bodies = json::array();
        for (const PVBody* body : analysis->bodies)
            bodies.push_back(body->name);
        json boards = json::array();
        for (const PVBillBoard* board : analysis->billboards)
            boards.push_back(Billboard(*board));
        analyses.push_back({{"name", analysis->param.name},
                            {"title", analysis->param.title},
                            {"description", analysis->param.description},
                            {"bodies", bodies},
                            {"billboards", boards}});
    }
    json sceneEntry = {{"nodes", roots}, {"extras", {{"analyses", analyses}}}};
    if (!scene.displayFileName().empty())
        sceneEntry["extras"]["displayFile"] = scene.displayFileName();
    doc["scenes"] = json::array({sceneEntry});
    doc["scene"] = 0;
    // glTF does not allow empty top-level arrays, so a scene without configurations has the key
    // removed.
    if (doc["nodes"].empty())
        doc.erase("nodes");
    while (writer.binary.size() % 4)
        writer.binary.push_back('\0');
    // The buffer has no uri, which in a binary glTF file means its data is the binary chunk. Its
    // length must be entered before the document is turned into text below.
    if (!writer.binary.empty())
        doc["buffers"] = json::array({{{"byteLength", writer.binary.size()}}});

    // By default dump throws on a string that is not valid UTF-8; with this handler the bad bytes
    // become U+FFFD and the export goes on.
    std::string text = doc.dump(-1, ' ', false, json::error_handler_t::replace);
    // Chunk lengths must be multiples of 4. The JSON chunk is padded with spaces, which a parser
    // ignores, and the binary one with zeros.
    while (text.size() % 4)
        text.push_back(' ');
    std::string file;
    PutU32(file, kMagic);
    PutU32(file, 2);
    // The total covers the 12-byte header and an 8-byte header for each chunk. With 1000 bytes of
    // JSON and 240 of binary data it is 12 + 8 + 1000 + 8 + 240 = 1268. The condition must match
    // the one that writes the binary chunk below.
    const std::size_t total = 12 + 8 + text.size() + (writer.binary.empty() ? 0 : 8 + writer.binary.size());
    PutU32(file, std::uint32_t(total));
    PutU32(file, std::uint32_t(text.size()));
    PutU32(file, kJsonChunk);
    file += text;
    if (!writer.binary.empty()) {
        PutU32(file, std::uint32_t(writer.binary.size()));
        PutU32(file, kBinaryChunk);
        file += writer.binary;
    }
    return ReplaceFile(path, file);
}

} // namespace kv::viewer

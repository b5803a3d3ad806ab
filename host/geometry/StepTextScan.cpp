#include "host/geometry/StepTextScan.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

namespace kv::host {

namespace {

/// The kernel's reader numbers entities with 32-bit integers: a larger "#n" would be read as
/// another entity.
constexpr std::uint64_t kMaxEntityNumber = std::numeric_limits<std::int32_t>::max();
/// How many entities of a loop of references the message names.
constexpr std::size_t kLoopEntitiesNamed = 4;

/// Whether a list of `keyword`'s parameters may be empty. The kernel reads the lists of points,
/// directions, curves, surfaces and topology by their first and last values without looking, in
/// its reader's checks and in the transfer; their schema asks for one value at least.
bool ListMayBeEmpty(const std::string& keyword) {
    static const char* const kNeverEmpty[] = {"CARTESIAN_POINT",
                                              "DIRECTION",
                                              "EDGE_LOOP",
                                              "POLY_LOOP",
                                              "POLYLINE",
                                              "FACE_BOUND",
                                              "FACE_OUTER_BOUND",
                                              "ADVANCED_FACE",
                                              "FACE_SURFACE",
                                              "CLOSED_SHELL",
                                              "OPEN_SHELL",
                                              "CONNECTED_FACE_SET",
                                              "SHELL_BASED_SURFACE_MODEL",
                                              "BREP_WITH_VOIDS",
                                              "COMPOSITE_CURVE",
                                              "COMPOSITE_CURVE_ON_SURFACE",
                                              "TRIMMED_CURVE",
                                              "SURFACE_CURVE",
                                              "SEAM_CURVE",
                                              "INTERSECTION_CURVE",
                                              "RECTANGULAR_COMPOSITE_SURFACE"};
    for (const char* name : kNeverEmpty)
        if (keyword == name)
            return false;
    // B-spline and Bézier curves and surfaces, simple or in a complex entity ("RATIONAL_B_SPLINE_CURVE").
    return keyword.find("B_SPLINE") == std::string::npos && keyword.find("BEZIER") == std::string::npos;
}

/// The entities of a file and what each refers to, as numbers in the file ("#n").
struct ReferenceGraph {
    std::vector<std::uint32_t> numbers;           ///< of each entity, in file order
    std::vector<std::uint32_t> firstReference{0}; ///< entity i refers to references[first[i], first[i+1])
    std::vector<std::uint32_t> references;        ///< entity numbers; resolved to entity positions later
};

/// Reads the text of the file into `graph`, checking `limits` as it goes; the reason when it stops.
std::string ReadGraph(std::ifstream& file, const StepTextLimits& limits, ReferenceGraph* graph) {
    enum class At { kText, kString, kStringQuote, kCommentStart, kComment, kCommentEnd } at = At::kText;
    std::size_t entityBytes = 0;
    std::vector<std::size_t> listValues; // commas seen in each open list, innermost last
    bool inNumber = false;               // after a '#' outside strings and comments
    std::uint64_t number = 0;
    // The keyword that opens each parameter list ("EDGE_LOOP(") and, for each open parenthesis,
    // whether it opened one: the others open lists of values.
    std::string word;
    std::string lastWord; // the word just before the current character, spaces skipped
    std::vector<std::string> keywords;
    std::vector<bool> opensKeyword;
    bool listJustOpened = false;
    char buffer[65536];
    // A "#n" at the top level starts an entity; inside its parentheses it refers to one.
    auto endNumber = [&]() -> std::string {
        inNumber = false;
        if (number > kMaxEntityNumber)
            return "an entity number is larger than " + std::to_string(kMaxEntityNumber);
        if (!listValues.empty()) {
            if (!graph->numbers.empty()) // the header refers to no entity
                graph->references.push_back(std::uint32_t(number));
            return "";
        }
        if (graph->numbers.size() >= limits.entities)
            return "it holds more than " + std::to_string(limits.entities) + " entities";
        if (!graph->numbers.empty())
            graph->firstReference.push_back(std::uint32_t(graph->references.size()));
        graph->numbers.push_back(std::uint32_t(number));
        return "";
    };
    while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
        for (std::streamsize i = 0; i < file.gcount(); ++i) {
            const char c = buffer[i];
            if (++entityBytes > limits.entityBytes)
                return "an entity is larger than " + std::to_string(limits.entityBytes >> 20) + " MB";
            if (inNumber) {
                if (c >= '0' && c <= '9') {
                    number =
                        std::min<std::uint64_t>(number * 10 + std::uint64_t(c - '0'), kMaxEntityNumber + 1);
                    continue;
                }
                if (std::string reason = endNumber(); !reason.empty())
                    return reason;
            }
            switch (at) {
            case At::kString:
                if (c == '\'')
                    at = At::kStringQuote;
                continue;
            case At::kStringQuote: // '' inside a string is a quote; anything else ended it
                if (c == '\'') {
                    at = At::kString;
                    continue;
                }
                at = At::kText;
                break;
            case At::kCommentStart:
                if (c == '*') {
                    at = At::kComment;
                    continue;
                }
                at = At::kText;
                break;
            case At::kComment:
                if (c == '*')
                    at = At::kCommentEnd;
                continue;
            case At::kCommentEnd:
                at = c == '/' ? At::kText : c == '*' ? At::kCommentEnd : At::kComment;
                continue;
            case At::kText:
                break;
            }
            const bool wordCharacter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
                                       (!word.empty() && c >= '0' && c <= '9');
            if (wordCharacter) {
                word += c;
                continue;
            }
            if (!word.empty()) {
                lastWord = std::move(word);
                word.clear();
            }
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
                continue;
            if (c != ')')
                listJustOpened = false;
            const std::string opening = c == '(' ? std::move(lastWord) : std::string();
            lastWord.clear();
            if (c == '\'') {
                at = At::kString;
            } else if (c == '/') {
                at = At::kCommentStart;
            } else if (c == '#') {
                inNumber = true;
                number = 0;
            } else if (c == ';') {
                entityBytes = 0;
                listValues.clear();
                keywords.clear();
                opensKeyword.clear();
            } else if (c == '(') {
                listValues.push_back(0);
                opensKeyword.push_back(!opening.empty());
                if (!opening.empty())
                    keywords.push_back(opening);
                listJustOpened = opening.empty();
            } else if (c == ')') {
                if (listJustOpened && !keywords.empty() && !ListMayBeEmpty(keywords.back()) &&
                    !graph->numbers.empty())
                    return "entity #" + std::to_string(graph->numbers.back()) + " (" + keywords.back() +
                           ") holds an empty list";
                listJustOpened = false;
                if (!listValues.empty())
                    listValues.pop_back();
                if (!opensKeyword.empty()) {
                    if (opensKeyword.back())
                        keywords.pop_back();
                    opensKeyword.pop_back();
                }
            } else if (c == ',' && !listValues.empty() && ++listValues.back() >= limits.listValues) {
                return "an entity holds a list of more than " + std::to_string(limits.listValues) + " values";
            }
        }
    }
    if (file.bad())
        return "it cannot be read";
    if (inNumber)
        return endNumber();
    return "";
}

/// Turns the references of `graph` from entity numbers into entity positions; a number no entity
/// has (the kernel's own check names those) becomes `missing`.
void ResolveReferences(ReferenceGraph* graph, std::uint32_t missing) {
    graph->firstReference.push_back(std::uint32_t(graph->references.size()));
    // Writers number entities in increasing order; other files are sorted once.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sorted; // number, position
    const bool ordered = std::is_sorted(graph->numbers.begin(), graph->numbers.end());
    if (!ordered) {
        sorted.reserve(graph->numbers.size());
        for (std::size_t i = 0; i < graph->numbers.size(); ++i)
            sorted.emplace_back(graph->numbers[i], std::uint32_t(i));
        std::sort(sorted.begin(), sorted.end());
    }
    for (std::uint32_t& reference : graph->references) {
        if (ordered) {
            auto it = std::lower_bound(graph->numbers.begin(), graph->numbers.end(), reference);
            reference = it != graph->numbers.end() && *it == reference
                            ? std::uint32_t(it - graph->numbers.begin())
                            : missing;
        } else {
            auto it =
                std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(reference, std::uint32_t(0)));
            reference = it != sorted.end() && it->first == reference ? it->second : missing;
        }
    }
}

/// Empty when no entity of `graph` leads back to itself, else the reason naming the loop.
std::string FindLoop(const ReferenceGraph& graph, std::uint32_t missing) {
    enum : std::uint8_t { kUnseen, kOnPath, kDone };
    std::vector<std::uint8_t> state(graph.numbers.size(), kUnseen);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> path; // entity, its next reference
    for (std::uint32_t start = 0; start < graph.numbers.size(); ++start) {
        if (state[start] != kUnseen)
            continue;
        state[start] = kOnPath;
        path.emplace_back(start, graph.firstReference[start]);
        while (!path.empty()) {
            auto& [entity, next] = path.back();
            if (next == graph.firstReference[entity + 1]) {
                state[entity] = kDone;
                path.pop_back();
                continue;
            }
            const std::uint32_t target = graph.references[next++];
            if (target == missing || state[target] == kDone)
                continue;
            if (state[target] == kUnseen) {
                state[target] = kOnPath;
                path.emplace_back(target, graph.firstReference[target]);
                continue;
            }
            const std::string name = "#" + std::to_string(graph.numbers[target]);
            if (target == entity)
                return "entity " + name + " refers to itself";
            auto from = std::find_if(path.begin(), path.end(),
                                     [&](const auto& step) { return step.first == target; });
            std::string through;
            std::size_t named = 0;
            for (auto it = from + 1; it != path.end(); ++it) {
                if (named++ == kLoopEntitiesNamed) {
                    through += " and others";
                    break;
                }
                through += (through.empty() ? "" : ", ") + ("#" + std::to_string(graph.numbers[it->first]));
            }
            return "entity " + name + " refers back to itself through " + through;
        }
    }
    return "";
}

} // namespace

std::string ScanStepText(const std::string& path, const StepTextLimits& limits,
                         std::vector<std::uint32_t>* numbers) {
    const std::filesystem::path file = std::filesystem::u8path(path);
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec)
        return "it cannot be read";
    if (bytes > limits.fileBytes)
        return "it is larger than " + std::to_string(limits.fileBytes >> 20) + " MB";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "it cannot be read";
    ReferenceGraph graph;
    if (std::string reason = ReadGraph(in, limits, &graph); !reason.empty())
        return reason;
    const auto missing = std::numeric_limits<std::uint32_t>::max();
    ResolveReferences(&graph, missing);
    if (std::string reason = FindLoop(graph, missing); !reason.empty())
        return reason;
    if (numbers != nullptr) {
        *numbers = std::move(graph.numbers);
        std::sort(numbers->begin(), numbers->end());
    }
    return "";
}

} // namespace kv::host

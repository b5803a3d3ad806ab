// Reading a written report page back, for tests: its text and the colours its legends list.
#pragma once

#include "platform/base/Text.h"
#include "platform/base/Utf.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kv::test {

/// The text of a report page as the report writer stores it (UTF-16 little-endian with its mark),
/// in UTF-8; empty when the page cannot be read.
inline std::string ReportPageText(const std::filesystem::path& page) {
    std::stringstream read;
    read << std::ifstream(page, std::ios::binary).rdbuf();
    return kv::ToUtf8(kv::text::Decode(read.str()));
}

/// The colour rows of a page's legend tables (label, 0xRRGGBB), in their order.
inline std::vector<std::pair<std::string, std::uint32_t>> LegendColours(const std::string& page) {
    std::vector<std::pair<std::string, std::uint32_t>> rows;
    const std::regex row(
        "<font face=\"Arial\" size=-1>([^<]*)</font> </b> </td> <td bgcolor = \"#([0-9A-Fa-f]{6})\">");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), row); it != std::sregex_iterator(); ++it)
        rows.emplace_back((*it)[1].str(), std::uint32_t(std::stoul((*it)[2].str(), nullptr, 16)));
    return rows;
}

} // namespace kv::test

#include "platform/base/Text.h"

#include "platform/base/LastError.h"
#include "platform/base/Utf.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <limits>
#include <memory>

namespace kv::text {

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

} // namespace

FilePath::FilePath(const wchar_t* path) : m_path(path ? ToUtf8(path) : std::string()) {}
FilePath::FilePath(const std::wstring& path) : m_path(ToUtf8(path)) {}
FilePath::FilePath(const CString& path) : m_path(ToUtf8(path.Str())) {}

std::string EncodeUtf16LE(std::wstring_view text, bool bom) {
    const std::u16string units = ToUtf16(text);
    std::string bytes;
    bytes.reserve(units.size() * 2 + 2);
    if (bom)
        bytes += "\xFF\xFE";
    for (char16_t u : units) {
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>(u >> 8);
    }
    return bytes;
}

std::string EncodeLatin1(std::wstring_view text, bool crlf) {
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\n' && crlf)
            bytes += "\r\n";
        else if (c >= 0 && c <= 0xFF)
            bytes += static_cast<char>(c);
        else
            bytes += '?';
    }
    return bytes;
}

std::wstring Decode(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        std::u16string units;
        units.reserve(bytes.size() / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                           static_cast<unsigned char>(bytes[i + 1]) << 8);
        std::wstring text = FromUtf16(units);
        if (bytes.size() % 2 != 0)
            text += L'\uFFFD'; // half a character at the end
        return text;
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return FromUtf8(bytes.substr(3));
    std::wstring text;
    text.reserve(bytes.size());
    for (char c : bytes)
        text += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return text;
}

std::vector<std::wstring> SplitLines(std::wstring_view text) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        const size_t next = end == text.npos ? text.size() : end + 1;
        if (end == text.npos)
            end = text.size();
        else if (end > start && text[end - 1] == L'\r')
            --end;
        lines.emplace_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

bool WriteBytes(const FilePath& path, std::string_view bytes) {
    File file(std::fopen(path.Utf8().c_str(), "wb"));
    if (!file) {
        kv::SetLastErrorFromErrno(errno);
        return false;
    }
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        kv::SetLastErrorFromErrno(errno);
        return false;
    }
    if (std::fclose(file.release()) != 0) {
        kv::SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

std::optional<std::string> ReadBytes(const FilePath& path) {
    return ReadHead(path, std::numeric_limits<std::size_t>::max());
}

std::optional<std::string> ReadHead(const FilePath& path, std::size_t limit) {
    File file(std::fopen(path.Utf8().c_str(), "rb"));
    if (!file) {
        kv::SetLastErrorFromErrno(errno);
        return std::nullopt;
    }
    std::string bytes;
    char chunk[65536];
    while (bytes.size() < limit) {
        const size_t n = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), file.get());
        if (n == 0)
            break;
        bytes.append(chunk, n);
    }
    if (std::ferror(file.get())) {
        SetLastError(ERROR_READ_FAULT);
        return std::nullopt;
    }
    return bytes;
}

bool WriteUtf16LE(const FilePath& path, std::wstring_view text, bool bom) {
    return WriteBytes(path, EncodeUtf16LE(text, bom));
}

bool WriteLatin1(const FilePath& path, std::wstring_view text, bool crlf) {
    return WriteBytes(path, EncodeLatin1(text, crlf));
}

std::optional<std::vector<std::wstring>> ReadLines(const FilePath& path) {
    const std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes)
        return std::nullopt;
    return SplitLines(Decode(*bytes));
}

std::size_t JsonNestingDepth(std::string_view json) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : json) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

} // namespace kv::text

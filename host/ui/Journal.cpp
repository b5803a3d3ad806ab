#include "host/ui/Journal.h"

#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"

#include <fstream>

namespace kv::host {

std::wstring MacroString(std::wstring_view text) {
    std::wstring line;
    std::wstring literal;
    bool literalOpen = false;
    auto join = [&line](const std::wstring& part) {
        if (!line.empty())
            line += L" & ";
        line += part;
    };
    auto closeLiteral = [&]() {
        if (literalOpen)
            join(L"\"" + literal + L"\"");
        literal.clear();
        literalOpen = false;
    };
    for (wchar_t c : text) {
        if (c < 0x20 || c == 0x7f) {
            closeLiteral();
            join(L"Chr(" + std::to_wstring(unsigned(c)) + L")");
            continue;
        }
        literalOpen = true;
        literal += c;
        if (c == L'"')
            literal += L'"';
    }
    closeLiteral();
    return line.empty() ? L"\"\"" : line;
}

namespace {

const wchar_t* BasicBool(bool value) {
    return value ? L"True" : L"False";
}

} // namespace

std::wstring Journal::Text() const {
    std::wstring text = L"Dim kvApp As Object\r\nSub main()\r\nSet kvApp = Application.Kelvane\r\n";
    for (const std::wstring& line : lines_) {
        text += line;
        if (line.empty() || line.back() != L'\n')
            text += L"\r\n";
    }
    text += L"End Sub\r\n";
    return text;
}

bool Journal::Save(const std::wstring& path) const {
    std::string bytes = kv::ToUtf8(Text());
    // A write that fails half way must not cost the journal already there.
    return kv::fs::ReplaceFileAtomically(kv::ToUtf8(path), [&](const std::string& temporary) {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        return !file.fail();
    });
}

void Journal::BindDocument(const std::wstring& document) {
    if (document == bound_)
        return;
    Append(L"Set Part = kvApp.OpenDocumentByPath(" + MacroString(document) + L", 0, 0, \"\")");
    bound_ = document;
}

void Journal::RecordOpen(const std::wstring& path, LONG type, LONG options,
                         const std::wstring& configuration) {
    Append(L"Set Part = kvApp.OpenDocumentByPath(" + MacroString(path) + L", " + std::to_wstring(type) +
           L", " + std::to_wstring(options) + L", " + MacroString(configuration) + L")");
    bound_ = path;
}

void Journal::RecordClose(const std::wstring& name) {
    Append(L"kvApp.CloseDocument(" + MacroString(name) + L")");
    if (name == bound_)
        bound_.clear();
}

void Journal::RecordSelectByID(const std::wstring& document, const std::wstring& name,
                               const std::wstring& type, bool append, LONG mark) {
    BindDocument(document);
    Append(L"boolstatus = Part.SelectByID(" + MacroString(name) + L", " + MacroString(type) + L", 0, 0, 0, " +
           BasicBool(append) + L", " + std::to_wstring(mark) + L", Nothing, 0)");
}

void Journal::RecordClearSelection(const std::wstring& document) {
    BindDocument(document);
    Append(L"Part.ClearSelection()");
}

void Journal::RecordRebuild(const std::wstring& document, bool topOnly) {
    BindDocument(document);
    Append(std::wstring(L"boolstatus = Part.Rebuild(") + BasicBool(topOnly) + L")");
}

} // namespace kv::host

/*
 * Turns the host's operations into Basic statements and writes them out as a macro. The Record
 * methods drop operations on documents a replay could not find, and selections and rebuilds first
 * bind "Part" when another document was bound last. All lines go through Append, which also
 * follows the skipped blocks so that bound_ matches what a replay would have bound. Text builds
 * the macro from the stored lines without changing them, and Save writes that result.
 */
#include "host/ui/Journal.h"

#include "platform/base/MacroLiteral.h"
#include "platform/base/Utf.h"
#include "platform/win32/FileSystem.h"

#include <fstream>

namespace kv::host {

std::wstring MacroString(std::wstring_view text) {
    return MacroStringLiteral(text);
}

namespace {

const wchar_t* BasicBool(bool value) {
    return value ? L"True" : L"False";
}

/// The line without blanks around it, in upper case, for telling the skipped block's own lines.
std::wstring Directive(const std::wstring& line) {
    std::size_t start = line.find_first_not_of(L" \t");
    std::size_t end = line.find_last_not_of(L" \t\r\n");
    // The npos test comes first because a blank line has no character to index. A line that does
    // not start with # gives an empty word, which matches neither directive.
    if (start == std::wstring::npos || line[start] != L'#')
        return {};
    std::wstring word;
    for (std::size_t i = start; i <= end; ++i)
        word += (line[i] >= L'a' && line[i] <= L'z') ? wchar_t(line[i] - L'a' + L'A') : line[i];
    return word;
}

} // namespace

void Journal::Append(const std::wstring& line) {
    lines_.push_back(line);
    const std::wstring directive = Directive(line);
    if (directive.rfind(L"#IF", 0) == 0) {
        // Only the outermost block saves the binding. With A bound, a block that binds B ends with
        // bound_ back at A, so the next operation on B writes its Set Part line again.
        if (skipped_++ == 0)
            replayBound_ = bound_;
    } else if (directive == L"#END IF" && skipped_ > 0) {
        // A replay left "Part" where it was before the block: the next operation binds again.
        if (--skipped_ == 0)
            bound_ = replayBound_;
    }
}

std::wstring Journal::Text() const {
    std::wstring text = L"Dim kvApp As Object\r\nSub main()\r\nSet kvApp = Application.Kelvane\r\n";
    int open = 0;
    for (const std::wstring& line : lines_) {
        text += line;
        if (line.empty() || line.back() != L'\n')
            text += L"\r\n";
        // Blocks are counted from the lines themselves. Two #IF lines and one #END IF leave one
        // open, so one closing line is added; an #END IF with nothing open is ignored.
        std::wstring directive = Directive(line);
        if (directive.rfind(L"#IF", 0) == 0)
            ++open;
        else if (directive == L"#END IF" && open > 0)
            --open;
    }
    for (; open > 0; --open)
        text += L"#END IF\r\n";
    text += L"End Sub\r\n";
    return text;
}

bool Journal::IsPrivateWorkingFile(const std::wstring& name) {
    if (name.empty() || name.front() != L'/')
        return false;
    std::wstring folder = kv::fs::TempFolder();
    if (!folder.empty())
        folder = kv::fs::AbsolutePath(folder);
    // The closing slash keeps the match to whole folder names: without it, a folder /tmp/kv would
    // also claim /tmp/kv2/part.
    if (!folder.empty() && folder.back() != L'/')
        folder += L'/';
    // Both tests are needed, since a user's document lying in the temp folder passes the prefix
    // comparison but was not created by this process.
    return !folder.empty() && name.size() > folder.size() && name.compare(0, folder.size(), folder) == 0 &&
           kv::fs::WasCreatedByThisProcess(name);
}

bool Journal::Save(const std::wstring& path) const {
    // The journal's folder follows the rule of every output folder: missing folders are made.
    const std::wstring folder = kv::fs::SplitPath(path).dir;
    std::wstring absolute;
    if (!folder.empty() && !kv::fs::PrepareOutputFolder(folder, absolute))
        return false;
    std::string bytes = kv::ToUtf8(Text());
    // A write that fails half way must not cost the journal already there.
    return kv::fs::ReplaceFileAtomically(kv::ToUtf8(path), [&](const std::string& temporary) {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a write error such as a full disk may show in fail() only
        // after this call.
        file.close();
        return !file.fail();
    });
}

bool Journal::Replayable(const std::wstring& document) const {
    if (IsPrivateWorkingFile(document))
        return false;
    // A document without a file (a new one, a tool's result) is named by its title, which a
    // replay cannot open unless the journal opened it.
    return opened_.count(document) || document.find(L'/') != std::wstring::npos;
}

void Journal::BindDocument(const std::wstring& document) {
    // Consecutive operations on one document share a binding: two rebuilds of A and then one of B
    // write two Set Part lines, not three.
    if (document == bound_)
        return;
    Append(L"Set Part = kvApp.OpenDocumentByPath(" + MacroString(document) + L", 0, 0, \"\")");
    bound_ = document;
    opened_.insert(document);
}

void Journal::RecordOpen(const std::wstring& path, LONG type, LONG options,
                         const std::wstring& configuration) {
    if (IsPrivateWorkingFile(path))
        return;
    // Unlike BindDocument, this writes a line even when the path is already bound, so the type,
    // options and configuration of each open are kept.
    Append(L"Set Part = kvApp.OpenDocumentByPath(" + MacroString(path) + L", " + std::to_wstring(type) +
           L", " + std::to_wstring(options) + L", " + MacroString(configuration) + L")");
    bound_ = path;
    opened_.insert(path);
}

void Journal::RecordClose(const std::wstring& name) {
    // The erase both looks up and removes the name, so a second close of the same document finds
    // nothing and writes no line.
    if (IsPrivateWorkingFile(name) || !opened_.erase(name))
        return;
    Append(L"kvApp.CloseDocument(" + MacroString(name) + L")");
    // With the binding cleared, a later operation on the same path opens it again instead of using
    // a closed document.
    if (name == bound_)
        bound_.clear();
}

void Journal::RecordSelectByID(const std::wstring& document, const std::wstring& name,
                               const std::wstring& type, bool append, LONG mark) {
    // This check must precede BindDocument, which would otherwise write an open statement for the
    // document and count it as opened.
    if (!Replayable(document))
        return;
    BindDocument(document);
    Append(L"boolstatus = Part.SelectByID(" + MacroString(name) + L", " + MacroString(type) + L", 0, 0, 0, " +
           BasicBool(append) + L", " + std::to_wstring(mark) + L", Nothing, 0)");
}

void Journal::RecordClearSelection(const std::wstring& document) {
    if (!Replayable(document))
        return;
    BindDocument(document);
    Append(L"Part.ClearSelection()");
}

void Journal::RecordRebuild(const std::wstring& document, bool topOnly) {
    if (!Replayable(document))
        return;
    BindDocument(document);
    Append(std::wstring(L"boolstatus = Part.Rebuild(") + BasicBool(topOnly) + L")");
}

} // namespace kv::host

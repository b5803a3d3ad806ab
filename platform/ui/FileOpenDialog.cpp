/*
 * Turns the open-file and save-file calls into one request to the UI driver and writes the answer
 * back into the caller's record. Both entry points go through AskForFile and differ in the save
 * flag, which also picks the default caption. AskForFile checks the record, fills the request,
 * asks, and measures the chosen path against the buffer before it writes the path, the offsets and
 * the file title. The reason for a failure is kept per thread and reset by each call, so it has to
 * be read on the same thread before the next call.
 */
#include "platform/ui/FileOpenDialog.h"

#include "platform/ui/UiDriver.h"

#include <cwchar>
#include <string>

namespace {

thread_local DWORD t_lastError = 0;

/// The double-null filter list as the driver's one-line filter text, "|" between the parts.
std::wstring FilterText(LPCWSTR filter) {
    // "Text\0*.txt\0\0" becomes "Text|*.txt". The empty part after the last null ends the loop, so
    // a list without its second null would be read past its end.
    std::wstring text;
    if (!filter)
        return text;
    for (LPCWSTR part = filter; *part; part += std::wcslen(part) + 1) {
        if (!text.empty())
            text += L'|';
        text += part;
    }
    return text;
}

/// The folder to start in: the initial file name's folder when it has one, else the record's.
std::wstring StartPath(const OPENFILENAMEW& record) {
    // With the folder "/tmp", the name "a.txt" gives "/tmp/a.txt", while "sub/a.txt" has a
    // separator and is returned as it is. An empty name gives "/tmp" with no slash added.
    std::wstring initial = record.lpstrFile ? std::wstring(record.lpstrFile) : std::wstring();
    if (initial.find_first_of(L"/\\") != std::wstring::npos)
        return initial;
    std::wstring folder = record.lpstrInitialDir ? std::wstring(record.lpstrInitialDir) : std::wstring();
    if (folder.empty())
        return initial;
    if (!initial.empty() && folder.back() != L'/' && folder.back() != L'\\')
        folder += L'/';
    return folder + initial;
}

BOOL AskForFile(LPOPENFILENAMEW record, bool save) {
    // Reset first, so that a cancel further down returns FALSE with the code 0 and can be told
    // from a failure.
    t_lastError = 0;
    if (!record || record->lStructSize != sizeof(OPENFILENAMEW) || !record->lpstrFile ||
        record->nMaxFile == 0) {
        t_lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    kv::ui::Request request;
    request.kind = kv::ui::Kind::File;
    request.save = save;
    request.caption = record->lpstrTitle ? record->lpstrTitle : save ? L"Save As" : L"Open";
    request.text = StartPath(*record);
    request.filter = FilterText(record->lpstrFilter);
    request.defaultExt = record->lpstrDefExt ? record->lpstrDefExt : L"";
    // Of the caller's flags, these two bits alone reach the driver.
    request.type = record->Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    request.owner = record->hwndOwner;
    const kv::ui::Answer answer = kv::ui::Ask(request);
    if (answer.code != IDOK || answer.path.empty())
        return FALSE;
    const std::wstring& path = answer.path;
    if (path.size() + 1 > record->nMaxFile) {
        // Windows puts the needed size into the first two characters of the buffer.
        if (record->nMaxFile >= 2)
            record->lpstrFile[0] = static_cast<wchar_t>(path.size() + 1);
        t_lastError = FNERR_BUFFERTOOSMALL;
        return FALSE;
    }
    std::wmemcpy(record->lpstrFile, path.c_str(), path.size() + 1);
    const size_t slash = path.find_last_of(L"/\\");
    // For "/a/b.txt" the name starts at 3 and the extension at 5. In "/a.d/b" the last dot lies
    // before the name, so the extension offset is the path's length, where the terminating null
    // stands.
    const size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of(L'.');
    record->nFileOffset = static_cast<WORD>(nameStart);
    record->nFileExtension =
        static_cast<WORD>(dot != std::wstring::npos && dot >= nameStart ? dot + 1 : path.size());
    if (record->lpstrFileTitle && record->nMaxFileTitle > 0) {
        const std::wstring name = path.substr(nameStart);
        // One place is kept for the null: a title buffer of 4 gets "b.t" from "b.txt". A cut title
        // does not fail the call.
        const size_t count = name.size() < record->nMaxFileTitle ? name.size() : record->nMaxFileTitle - 1;
        std::wmemcpy(record->lpstrFileTitle, name.c_str(), count);
        record->lpstrFileTitle[count] = L'\0';
    }
    return TRUE;
}

} // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW record) {
    return AskForFile(record, false);
}

BOOL GetSaveFileNameW(LPOPENFILENAMEW record) {
    return AskForFile(record, true);
}

DWORD CommDlgExtendedError() {
    return t_lastError;
}

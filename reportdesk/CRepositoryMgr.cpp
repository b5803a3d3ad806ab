#include "reportdesk/CRepositoryMgr.h"

#include "frameworkbase/dnStrtok.h"
#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/base/FsPath.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"
#include "platform/win32/SystemInfo.h"
#include "reportdesk/ReportDeskIds.h"
#include "reportdesk/ReportPaths.h"

#include <filesystem>
#include <string>

using namespace reportdesk;

namespace {

/// A linked folder is never entered: a link back up the tree would make the walk endless, and a
/// link out of it would reach files that are not the user's reports.
bool IsLink(const CString& path) {
    return kv::fs::IsSymlink(path.Str());
}

bool Exists(const CString& path) {
    return !path.IsEmpty() && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

/// True when `inner` is `outer` or lies below it.
bool IsSameOrInside(const CString& inner, const CString& outer) {
    std::error_code ignored;
    const std::wstring a = kv::WidePath(std::filesystem::weakly_canonical(kv::FsPath(inner.Str()), ignored));
    const std::wstring b = kv::WidePath(std::filesystem::weakly_canonical(kv::FsPath(outer.Str()), ignored));
    return !b.empty() &&
           (a == b || (a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == L'/'));
}

CString Caption() {
    CString caption;
    caption.LoadString(IDS_CAPTION);
    return caption;
}

void Inform(UINT textId) {
    CString text;
    text.LoadString(textId);
    MessageBoxW(nullptr, text, Caption(), MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

void ShowSystemError(DWORD code, const CString& suffix = CString()) {
    CString text(kv::SystemErrorText(code).c_str());
    if (!suffix.IsEmpty())
        text += L" " + suffix;
    MessageBoxW(nullptr, text, L"Error", MB_OK | MB_ICONINFORMATION);
}

/// Entries of a folder the report manager looks at: not hidden, not system, not "." or "..".
template <class Visit> void EachEntry(const CString& folder, Visit visit) {
    CFileFind find;
    BOOL more = find.FindFile(WithoutOneSeparator(folder) + L"/*.*");
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots() || find.IsHidden() || find.IsSystem())
            continue;
        if (!visit(find))
            return;
    }
}

} // namespace

bool CRepositoryMgr::ReadIndexText(const CString& path, CString& text, bool* tooLarge) {
    if (tooLarge)
        *tooLarge = false;
    // Only a file is read: a pipe or device of that name would never end or never answer.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(kv::ToUtf8(path.Str()), ignored))
        return false;
    const std::optional<std::string> bytes =
        kv::text::ReadHead(kv::text::FilePath(path), kIndexFileLimit + 1);
    if (!bytes)
        return false;
    if (bytes->size() > kIndexFileLimit) {
        if (tooLarge)
            *tooLarge = true;
        return false;
    }
    std::wstring joined;
    if (bytes->size() >= 2 && static_cast<unsigned char>((*bytes)[0]) == 0xFF &&
        static_cast<unsigned char>((*bytes)[1]) == 0xFE) {
        // UTF-16 lines keep the carriage return before their line feed.
        for (wchar_t ch : kv::text::Decode(*bytes))
            if (ch != L'\n')
                joined += ch;
    } else {
        // 8-bit text: one character per byte, and CR LF is one line end.
        for (size_t i = 0; i < bytes->size(); ++i) {
            const wchar_t ch = static_cast<unsigned char>((*bytes)[i]);
            if (ch == L'\n' || (ch == L'\r' && i + 1 < bytes->size() && (*bytes)[i + 1] == '\n'))
                continue;
            joined += ch;
        }
    }
    text = CString(joined.c_str());
    text.Trim();
    return true;
}

CString CRepositoryMgr::ExtractField(const CString& text, LPCWSTR name) {
    const int at = text.Find(name);
    if (at < 0)
        return CString();
    const int equals = text.Find(L'=', at);
    if (equals < 0)
        return CString();
    const int close = text.Find(L'>', equals);
    if (close < 0 || close - equals - 3 < 1)
        return CString();
    return text.Mid(equals + 2, close - equals - 3);
}

dnReportFields CRepositoryMgr::ExtractFields(const CString& text) {
    dnReportFields fields;
    if (text.IsEmpty())
        return fields;
    fields.reportName = ExtractField(text, L"ReportName");
    fields.toolName = ExtractField(text, L"ToolName");
    fields.user = ExtractField(text, L"User");
    fields.date = ExtractField(text, L"Date");
    return fields;
}

void CRepositoryMgr::FindReports(const CString& folder, CStringArray& list) {
    m_oversized.RemoveAll();
    ScanFolder(WithoutOneSeparator(folder), list);
}

bool CRepositoryMgr::ScanFolder(const CString& folder, CStringArray& list) {
    const bool excluded = (folder + L"/").Find(L"Recent") >= 0;
    EachEntry(folder, [&](const CFileFind& entry) {
        const CString path = entry.GetFilePath();
        if (entry.IsDirectory()) {
            if (IsLink(path))
                return true;
            if (m_onFolder)
                m_onFolder(path + L"/*.*");
            ScanFolder(path, list);
            return true;
        }
        if (excluded || entry.GetFileName().CompareNoCase(kIndexFileName) != 0)
            return true;
        CString text;
        bool tooLarge = false;
        if (!ReadIndexText(path, text, &tooLarge)) {
            if (tooLarge)
                m_oversized.Add(path);
            return true;
        }
        if (text.Find(L"DNCode") < 0 || text.Find(L"DN Report") < 0)
            return true;
        list.Add(path);
        return false;
    });
    return true;
}

void CRepositoryMgr::GetDateTimeText(CString& date, CString& time) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    date.Format(L"%0d/%0d/%d", int(now.wDay), int(now.wMonth), int(now.wYear));
    time.Format(L"%0d : %0d : %0d", int(now.wHour), int(now.wMinute), int(now.wSecond));
}

void CRepositoryMgr::RemoveIndexPage(const CString& folder) {
    EachEntry(folder, [&](const CFileFind& entry) {
        if (!entry.IsDirectory() && entry.GetFileName().CompareNoCase(kIndexPageName) == 0)
            DeleteFileW(entry.GetFilePath());
        return true;
    });
}

void CRepositoryMgr::ListReportFolders(const CString& folder, CStringArray& titles, CStringArray& names,
                                       CStringArray& paths) {
    EachEntry(folder, [&](const CFileFind& entry) {
        if (!entry.IsDirectory())
            return true;
        const std::wstring found = kv::fs::FindNoCase(entry.GetFilePath().Str(), kIndexFileName);
        if (found.empty())
            return true;
        const CString path(found.c_str());
        const CString name = NameOf(path);
        const int dot = name.ReverseFind(L'.');
        titles.Add(dot < 0 ? name : name.Left(dot));
        names.Add(name);
        paths.Add(path);
        return true;
    });
}

int CRepositoryMgr::WriteIndexPage(const CString& folderPath) {
    const CString folder = WithoutOneSeparator(folderPath);
    CString date, time;
    GetDateTimeText(date, time);
    wchar_t user[1025] = {};
    DWORD size = 1025;
    if (!GetUserNameW(user, &size))
        user[0] = L'\0';

    const CString cellStart = L"<td><font face=\"Arial,Helvetica\"><font size=-1>";
    const CString cellEnd = L"</font></font></td></tr>";
    CString page = L"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">"
                   L"<html>"
                   L"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
                   L"<meta name=\"Microsoft Theme\" content=\"inmotion 101, default\">"
                   L"<meta name=\"Microsoft Border\" content=\"tb\">"
                   L"<meta name=\"GENERATOR\" content=\"Microsoft FrontPage 2.0\">"
                   L"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
                   L"<html><head>"
                   L"<title>Report Index</title>"
                   L"</head>"
                   L"<body text=\"#000000\" bgcolor=\"#C0C0C0\" link=\"#0000EE\" vlink=\"#551A8B\" "
                   L"alink=\"#0000EE\">"
                   L"<center><h1><a NAME=\"Top\"></a><span style=\"font-size: larger\"><b><font "
                   L"face=\"Arial,Helvetica\"><font size=+1><font color=\"#FF0000\">Brindle Report "
                   L"Briefcase</font></b></span></h1></center>"
                   L"<center><table BORDER cols=2  WIDTH = \"30%\" CELLPADDING=2 style=\"HEIGHT: 116px; "
                   L"WIDTH: 304px\">";
    const CString label = L"<td WIDTH=\"60%\" HEIGHT=\"10%\"><b><font face=\"Arial,Helvetica\"><font "
                          L"size=-1>";
    page += L"<tr>" + label + L"Created On</font></font></b></td>" + cellStart + HtmlEscape(date) + cellEnd +
            L"<tr>";
    page += label + L"Time</font></font></b></td>" + cellStart + HtmlEscape(time) + cellEnd + L"<tr>";
    page += label + L"User</font></font></b></td>" + cellStart + HtmlEscape(CString(user)) +
            L"</font></font></td></tr></table></center>";
    page += L"<br><b><u><font size=-1></font></u></b>&nbsp;<table BORDER=1 CELLPADDING=5><tr><td><b>"
            L"ReportName</b></td><td><b>Tool</b></td><td><b>Created By</b></td><td><b>Date</b></td><td><b>"
            L"FileLocation</b></td></tr>";

    CStringArray titles, names, paths;
    ListReportFolders(folder, titles, names, paths);
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        if (titles[i].Find(L"dnReportIndex") < 0 || names[i].Find(L".htm") < 0)
            continue;
        CString text;
        dnReportFields fields;
        if (ReadIndexText(paths[i], text))
            fields = ExtractFields(text);
        const CString relative = paths[i].Mid(folder.GetLength() + 1);
        page += L"<tr><td><a href =\" " + EncodeLinkPath(relative) + L"\">" + HtmlEscape(fields.reportName) +
                L"</td><td>" + HtmlEscape(fields.toolName) + L"</td><td>" + HtmlEscape(fields.user) +
                L"</td><td>" + HtmlEscape(fields.date) + L"</td><td>" + HtmlEscape(paths[i]) + L"</td></tr>" +
                L"<br>";
    }
    page += L"\n</table>\n</body>\n</html>";

    // The page replaces any earlier one, so a page that was not removed is not repeated.
    if (!kv::text::WriteLatin1(kv::text::FilePath(JoinPath(folder, kIndexPageName)), page.Str(), true)) {
        Inform(IDS_INDEX_PAGE_FAILED);
        return 0;
    }
    return 1;
}

int CRepositoryMgr::ReadRepositoryPath(const CString& key, CString& path) {
    CString stored;
    if (!ReadReportRepositoryValue(key, stored) || stored.IsEmpty())
        return 0;
    path = stored;
    return 1;
}

int CRepositoryMgr::WriteRepositoryPath(const CString& key, CString& path) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return 0;
    // Stored with its terminator; readers take either form.
    const DWORD bytes = static_cast<DWORD>((path.GetLength() + 1) * sizeof(wchar_t));
    const bool stored =
        RegSetValueExW(handle, kReportRepositoryValue, 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(path.GetString()), bytes) == ERROR_SUCCESS;
    RegCloseKey(handle);
    return stored ? 1 : 0;
}

CString CRepositoryMgr::StartRepository(const CString& key, const CString& legacyKey) {
    CString path;
    if (ReadRepositoryPath(key, path) || ReadRepositoryPath(legacyKey, path))
        return path;
    wchar_t temp[1025] = {};
    if (GetTempPathW(1024, temp) > 0) {
        path = temp;
        WriteRepositoryPath(key, path);
        if (!FolderExists(path))
            CreateDirectoryW(path, nullptr);
    }
    return path;
}

bool CRepositoryMgr::FolderExists(const CString& path) {
    return Exists(path);
}

bool CRepositoryMgr::CanReadWrite(const CString& path) {
    return _waccess(path, 6) == 0;
}

int CRepositoryMgr::DeleteFolder(const CString& folderPath) {
    const CString folder = WithoutOneSeparator(folderPath);
    // A link is removed itself and never entered: what it points to is not part of the report,
    // whether it is the pages folder itself or an entry at any level below it.
    if (IsLink(folder))
        return DeleteFileW(folder) ? 1 : 0;
    int result = 1;
    EachEntry(folder, [&](const CFileFind& entry) {
        const CString path = entry.GetFilePath();
        if (!IsLink(path) && entry.IsDirectory()) {
            result *= DeleteFolder(path);
        } else if (!CanReadWrite(folder) || !DeleteFileW(path)) {
            result = 0;
        }
        return result == 1;
    });
    if (result == 1)
        result = CanReadWrite(folder) && RemoveDirectoryW(folder) ? 1 : 0;
    return result;
}

int CRepositoryMgr::CopyFolder(const CString& source, const CString& destination) {
    // A linked source is not the report's own folder: it is neither followed nor copied.
    if (!Exists(source) || IsLink(source))
        return 0;
    // A link where the copy goes is replaced, never written through.
    if (IsLink(destination) && !DeleteFileW(destination)) {
        ShowSystemError(GetLastError(), destination);
        return 0;
    }
    if (!Exists(destination) && !CreateDirectoryW(destination, nullptr)) {
        ShowSystemError(GetLastError());
        return 0;
    }
    // Every entry must arrive: one failed copy fails the whole folder.
    int result = 1;
    EachEntry(source, [&](const CFileFind& entry) {
        const CString path = entry.GetFilePath();
        const CString target = JoinPath(destination, entry.GetFileName());
        if (IsLink(path))
            return true;
        if (entry.IsDirectory()) {
            if (!CopyFolder(path, target))
                result = 0;
        } else if ((IsLink(target) && !DeleteFileW(target)) || !CopyFileW(path, target, FALSE)) {
            result = 0;
        }
        return true;
    });
    return result;
}

int CRepositoryMgr::CopyReportTo(const CString& destinationPath, const CString& indexPath) {
    if (destinationPath.IsEmpty()) {
        Inform(IDS_NO_DESTINATION);
        return 0;
    }
    const CString destination = WithoutOneSeparator(destinationPath);
    // Level by level, each missing folder created; a path from the root keeps its root.
    dnStrtok tokens(destination, L"/\\");
    CString level = IsSeparator(destination[0]) ? CString(L"/") : CString();
    int created = 0;
    for (int i = 0; i < tokens.GetCount(); ++i) {
        level += tokens.GetToken(i);
        if (Exists(level)) {
            created = 0;
        } else if (CreateDirectoryW(level, nullptr)) {
            created = 1;
        } else {
            if (i == 0)
                ShowSystemError(GetLastError());
            return 0;
        }
        level += L"/";
    }

    const CString reportFolder = FolderOf(indexPath);
    const CString name = NameOf(reportFolder);
    if (name.IsEmpty())
        return created;
    const CString target = JoinPath(destination, name);
    // A report copied onto itself, or into its own folder, would destroy or repeat itself.
    if (IsSameOrInside(target, reportFolder)) {
        ShowSystemError(ERROR_INVALID_PARAMETER, indexPath);
        return 0;
    }
    // A report whose index file or pages folder is a link holds files that are not its own.
    const CString pages = JoinPath(reportFolder, kReportPagesFolder);
    if (IsLink(reportFolder) || IsLink(indexPath) || IsLink(pages)) {
        ShowSystemError(ERROR_ACCESS_DENIED, indexPath);
        return 0;
    }
    // Links in the destination are replaced by the copy, never written through.
    const CString targetIndex = JoinPath(target, kIndexFileName);
    if ((IsLink(target) && !DeleteFileW(target)) || (IsLink(targetIndex) && !DeleteFileW(targetIndex))) {
        ShowSystemError(GetLastError(), target);
        return 0;
    }
    if (!Exists(target) && !CreateDirectoryW(target, nullptr)) {
        ShowSystemError(GetLastError());
        return 0;
    }
    if (!CopyFileW(indexPath, targetIndex, FALSE)) {
        ShowSystemError(GetLastError(), indexPath);
        return 0;
    }
    return CopyFolder(pages, JoinPath(target, kReportPagesFolder));
}

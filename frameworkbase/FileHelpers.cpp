#include "frameworkbase/FileHelpers.h"

#include "frameworkbase/dnSplitPath.h"
#include "platform/ui/Shell.h"
#include "platform/win32/FileSystem.h"

#include <string>
#include <vector>

namespace {

const wchar_t kToolTempPrefix[] = L"VADedizoziz2016";

// A fixed name in a shared temp folder can be planted by someone else, so the folder gets a
// unique name per process and is remembered for the process's later calls.
CString& ToolTempFolder() {
    static CString folder;
    return folder;
}

constexpr int kShowNormal = 1; // SW_SHOWNORMAL

bool IsSeparator(wchar_t ch) {
    return ch == L'/' || ch == L'\\';
}

} // namespace

CString GetTempFolder() {
    return CString(kv::fs::TempFolder());
}

CString MakeToolTempFolder() {
    const CString temp = GetTempFolder();
    CString& folder = ToolTempFolder();
    if (!folder.IsEmpty()) {
        const DWORD attributes = GetFileAttributesW(folder);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return folder;
    }
    folder = CString(kv::fs::MakeUniqueFolder(kToolTempPrefix));
    return folder.IsEmpty() ? temp : folder;
}

bool CreateFolderPath(const CString& path) {
    const dnSplitPath split(path);
    const CString drive = split.GetDrive();
    const CString directory = split.GetDirectory();
    bool result = true;
    for (int i = 1; i < directory.GetLength(); ++i) {
        if (!IsSeparator(directory.GetAt(i)))
            continue;
        result = CreateDirectoryW(drive + directory.Left(i + 1), nullptr) != FALSE;
    }
    return result;
}

CString ToBackslashes(const CString& path) {
    CString result = path;
    for (int i = 2; i < result.GetLength(); ++i)
        if (result.GetAt(i) == L'\\')
            result.SetAt(i, L'/');
    return result;
}

bool OpenInNotepad(const CString& path) {
    if (path.IsEmpty())
        return false;
    // There is no fixed text editor here: the desktop's opener shows the file, and nothing waits for it.
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", path.GetString(), nullptr, nullptr, kShowNormal));
    return result > 32;
}

namespace kv::report {
void ResetToolTempFolderForTests() {
    ToolTempFolder().Empty();
}
} // namespace kv::report

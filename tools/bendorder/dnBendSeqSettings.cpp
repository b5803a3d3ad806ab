/*
 * Registers the settings key's values with their defaults, moves seven of them between the key and
 * the working record, and runs the open-file dialog for a sheet format. CopyTo fills the record
 * from the key and CopyFrom puts it back, so the two must handle the same values under the same
 * names. The chooser keeps path, title and folder in step by changing them only through SetPath.
 */
#include "tools/bendorder/dnBendSeqSettings.h"

#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IKelvane.h"
#include "platform/com/ComError.h"
#include "platform/ui/FileOpenDialog.h"

#include <vector>

IMPLEMENT_DYNCREATE(dnBendSeqSettings, CSettingsKey)

namespace {

constexpr const wchar_t* kKeyName = L"BendSequenceDrawing";
constexpr const wchar_t* kSheetFormat = L"Sheet format";
constexpr const wchar_t* kFileNameOption = L"DrwFileNameOption";
constexpr const wchar_t* kPdf = L"Pdf";
constexpr const wchar_t* kViewerCopy = L"Pvrw";
constexpr const wchar_t* kOneDrawingPerBody = L"One drawing per body";
constexpr const wchar_t* kAllInOne = L"All bodies in one drawing";
constexpr const wchar_t* kMemoryFactor = L"Memory Factor";

constexpr UINT kFilterText = 121;
constexpr UINT kChooserTitle = 151;
/// The host's list of sheet-format folders, separated by ";".
constexpr long kSheetFormatFolders = 7;
constexpr DWORD kChooserFlags = 0x100C;

} // namespace

dnBendSeqSettings::dnBendSeqSettings()
    : CSettingsKey(kKeyName, CString(kSettingsBasePath) + L"\\" + kKeyName) {
    AddStringValue(kSheetFormat, L"");
    AddIntValue(kFileNameOption, 0);
    AddIntValue(kPdf, 0);
    AddIntValue(kViewerCopy, 0);
    AddIntValue(L"Dont ask again", 0);
    AddIntValue(kOneDrawingPerBody, 1);
    AddIntValue(kAllInOne, 0);
    AddIntValue(L"Save output files", 0);
    AddIntValue(kMemoryFactor, 10);
}

void dnBendSeqSettings::CopyTo(dnBendSeqSettingsRecord& record) {
    GetStringValue(kSheetFormat, record.sheetFormatPath);
    int option = record.fileNameOption;
    GetIntValue(kFileNameOption, option);
    // Only the low half belongs to the option: a stored 0x00010002 gives 2 here, and the high half
    // stays in the key.
    record.fileNameOption = static_cast<short>(static_cast<unsigned short>(option & 0xFFFF));
    GetIntValue(kPdf, record.pdfFlag);
    GetIntValue(kViewerCopy, record.viewerCopyFlag);
    GetIntValue(kOneDrawingPerBody, record.oneDrawingPerBody);
    GetIntValue(kAllInOne, record.allInOne);
    GetIntValue(kMemoryFactor, record.memoryFactor);
}

void dnBendSeqSettings::CopyFrom(const dnBendSeqSettingsRecord& record) {
    SetStringValue(kSheetFormat, record.sheetFormatPath);
    // The stored integer is read first because its high half must survive: with 0x00010002 stored
    // and option 1 in the record, 0x00010001 is set.
    int stored = 0;
    GetIntValue(kFileNameOption, stored);
    // Going through unsigned short stops sign extension; an option of -1 becomes 0xFFFF and leaves
    // the high half alone.
    const unsigned low = static_cast<unsigned short>(record.fileNameOption);
    SetIntValue(kFileNameOption, static_cast<int>((static_cast<unsigned>(stored) & 0xFFFF0000u) | low));
    SetIntValue(kPdf, record.pdfFlag);
    SetIntValue(kViewerCopy, record.viewerCopyFlag);
    SetIntValue(kOneDrawingPerBody, record.oneDrawingPerBody);
    SetIntValue(kAllInOne, record.allInOne);
    SetIntValue(kMemoryFactor, record.memoryFactor);
}

dnSheetFormatChooser::dnSheetFormatChooser(const CString& path) {
    SetPath(path);
}

void dnSheetFormatChooser::SetPath(const CString& path) {
    const dnSplitPath split(path);
    m_path = path;
    m_title = split.GetFileTitle();
    m_folder = split.GetFolder();
}

bool dnSheetFormatChooser::Browse(IKelvane* host) {
    dnResLoader scope;
    // The filter's parts are separated by "|" in the resource text, as the dialog shows them.
    CString filter = LoadResString(kFilterText);
    // The dialog expects a list of null-terminated strings, which a vector can hold with its
    // embedded nulls: "A|*.a" becomes "A", null, "*.a", null, null.
    std::vector<wchar_t> filterList(filter.GetString(), filter.GetString() + filter.GetLength());
    for (wchar_t& c : filterList)
        if (c == L'|')
            c = L'\0';
    // The first null ends the last string, the second ends the list.
    filterList.push_back(L'\0');
    filterList.push_back(L'\0');
    const CString title = LoadResString(kChooserTitle);

    CString initialFolder = m_folder;
    if (initialFolder.IsEmpty() && host) {
        _bstr_t folders;
        host->GetUserPreferenceStringValue(kSheetFormatFolders, folders.GetAddress());
        const CString list(folders.GetBSTR());
        const int separator = list.Find(L';');
        // A list "C:\a;D:\b" gives "C:\a"; without a separator the whole text is the folder.
        initialFolder = separator < 0 ? list : list.Left(separator);
    }

    wchar_t file[1024] = {};
    wchar_t fileTitle[260] = {};
    OPENFILENAMEW record = {};
    record.lStructSize = sizeof record;
    // The record holds bare pointers, so the filter list, title, folder and both buffers must live
    // until the dialog returns.
    record.lpstrFilter = filterList.data();
    record.lpstrFile = file;
    record.nMaxFile = sizeof file / sizeof file[0];
    record.lpstrFileTitle = fileTitle;
    record.nMaxFileTitle = sizeof fileTitle / sizeof fileTitle[0];
    record.lpstrInitialDir = initialFolder.IsEmpty() ? nullptr : initialFolder.GetString();
    record.lpstrTitle = title.GetString();
    record.Flags = kChooserFlags;
    record.lpstrDefExt = L".kvldrt";
    // Cancelling and a dialog error both end here, with the chooser's path, title and folder
    // unchanged.
    if (!GetOpenFileNameW(&record))
        return false;
    SetPath(CString(file));
    return true;
}

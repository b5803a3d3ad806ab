// The report manager's resource and control ids, and the names it reads and writes.
#pragma once

#include "platform/base/WinTypes.h"

namespace reportdesk {

// Resources of the resource library.
inline constexpr UINT IDD_REPORTMGR = 103;
inline constexpr UINT IDD_OVERWRITE = 139;
inline constexpr UINT IDR_LISTMENU = 111;
inline constexpr UINT IDI_REPORTDESK = 316;

// Strings.
inline constexpr UINT IDS_COLUMN_NAME = 105; ///< 105 to 109: the five column titles
inline constexpr UINT IDS_COLUMN_PATH = 109;
inline constexpr UINT IDS_NO_SELECTION = 116;
inline constexpr UINT IDS_CAPTION = 117;
inline constexpr UINT IDS_EMPTY_PATH = 119;
inline constexpr UINT IDS_OPEN_ONE = 120;
inline constexpr UINT IDS_INDEX_MISSING = 121;
inline constexpr UINT IDS_CONFIRM_DELETE = 122;
inline constexpr UINT IDS_NOT_WRITABLE = 123;
inline constexpr UINT IDS_COPIED_SOME = 127; ///< two integers: copied, selected
inline constexpr UINT IDS_COPY_FAILED_NEW = 134;
inline constexpr UINT IDS_NO_DESTINATION = 135;
inline constexpr UINT IDS_HELP_FILE = 140;
inline constexpr UINT IDS_REPORT_COUNT = 145; ///< one integer: the rows
inline constexpr UINT IDS_INDEX_PAGE_FAILED = 146;
inline constexpr UINT IDS_DELETE_FAILED = 149;
inline constexpr UINT IDS_NO_FOLDER = 150;
inline constexpr UINT IDS_COPIED_ALL = 151;
inline constexpr UINT IDS_INDEX_TOO_LARGE = 152; ///< two integers: the files, the limit in KB

// Controls of the report list dialog.
inline constexpr int IDC_REPOSITORY_PATH = 1000;
inline constexpr int IDC_REFRESH = 1001;
inline constexpr int IDC_BROWSE = 1002;
inline constexpr int IDC_REPORT_LIST = 1004;
inline constexpr int IDC_REPORT_COUNT = 1012;
inline constexpr int IDC_DELETE = 1017;
inline constexpr int IDC_OPEN = 1018;
inline constexpr int IDC_COPY = 1019;
inline constexpr int IDC_CHANGE_REPOSITORY = 1020;
inline constexpr int IDC_SCAN_LABEL = 1023;
inline constexpr int IDC_LIST_FRAME = 1025;
inline constexpr int IDC_SCAN_FOLDER = 1026;
inline constexpr int IDC_HELP = 57670;

// Context-menu commands.
inline constexpr int ID_MENU_DELETE = 32771;
inline constexpr int ID_MENU_OPEN = 32772;
inline constexpr int ID_MENU_COPY = 32773;

// Buttons of the overwrite question.
inline constexpr int IDC_OVERWRITE = 1014;
inline constexpr int IDC_SKIP = 1015;
inline constexpr int IDC_OVERWRITE_ALL = 1016;
inline constexpr int IDC_STOP_COPY = 1017;

/// The help topic the help button opens.
inline constexpr UINT kHelpContext = 1042;

/// A report's index file and the folder of its pages.
inline constexpr wchar_t kIndexFileName[] = L"dnReportIndex.htm";
inline constexpr wchar_t kReportPagesFolder[] = L"dnReport";
/// The overview page of a folder of reports.
inline constexpr wchar_t kIndexPageName[] = L"Index.html";
/// The settings key the tools keep the report repository under, below HKEY_CURRENT_USER.
inline constexpr wchar_t kCommonSettingsKey[] = L"Software\\Kelvane\\KELVANE 2026\\Utilities\\CommonSettings";
/// The key earlier installations kept it under; read only while the common value is unset.
inline constexpr wchar_t kLegacySettingsKey[] =
    L"SOFTWARE\\OSTREL\\Brindle\\Kelvane2000\\DN3.1\\CommonSettings";
/// The language whose resources are used when the command line names no plain folder.
inline constexpr wchar_t kDefaultLanguage[] = L"english";

} // namespace reportdesk

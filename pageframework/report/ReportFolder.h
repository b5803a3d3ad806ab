// The fixed parts of a report folder: file and folder names, the frame pages' header and
// trailer, and the index page that a browser opens and the report manager reads.
#pragma once

#include "platform/base/CString.h"

namespace kv::report {

/// The index page in the report folder.
inline constexpr wchar_t kIndexFileName[] = L"dnReportIndex.htm";
/// The folder of the frame pages in the report folder.
inline constexpr wchar_t kPagesFolderName[] = L"dnReport";
inline constexpr wchar_t kContentsFileName[] = L"contents.htm";
inline constexpr wchar_t kDetailsFileName[] = L"details.htm";
/// The picture folder in the pages folder; lower case, as the pages link to it.
inline constexpr wchar_t kImageFolderName[] = L"jpeg";
inline constexpr wchar_t kImageExtension[] = L".jpg";

/// The values of the index page; they are plain text and are escaped on the page.
struct IndexValues {
    CString date;
    CString toolName;
    CString user;
    CString reportName;
    CString titleSuffix;
};

/// The complete text of the index page.
CString BuildIndexPage(const IndexValues& values);
/// The start of both frame pages, up to the sections.
CString FramePageHeader();
/// The end of both frame pages.
CString FramePageTrailer();

} // namespace kv::report

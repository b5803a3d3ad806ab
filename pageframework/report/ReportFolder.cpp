#include "pageframework/report/ReportFolder.h"

#include "pageframework/report/ReportEscape.h"

namespace kv::report {

namespace {

CString Meta(const wchar_t* name, const CString& value) {
    return LR"(<meta http-equiv=")" + CString(name) + LR"(" content=")" + value + L"\">\r\n";
}

/// The details frame is a fifth narrower than the window, and the tools save their pictures at
/// the size of their views: pictures scale down to the frame, the cells of a picture table
/// (the only tables with a column count) flow side by side while they fit and one under the
/// other when not, and long words in cells (paths, names) break rather than widen a table;
/// header and legend cells (the coloured ones) keep their words whole.
const wchar_t kFramePageStyle[] =
    L"<STYLE>img{max-width:100%;height:auto}table{max-width:100%}"
    L"td,th{overflow-wrap:anywhere}td[bgcolor]{overflow-wrap:normal}"
    L"table[cols]{width:auto!important}"
    L"table[cols] td:has(>img){display:inline-block;vertical-align:top}</STYLE>";

} // namespace

CString BuildIndexPage(const IndexValues& values) {
    CString page = L"<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\r\n<html>\r\n<head>\r\n";
    page += Meta(L"DNCode", L"DN Report");
    page += Meta(L"ReportDirName", kPagesFolderName);
    page += Meta(L"Date", HtmlEscape(values.date));
    page += Meta(L"ToolName", HtmlEscape(values.toolName));
    page += Meta(L"User", HtmlEscape(values.user));
    page += Meta(L"ReportName", HtmlEscape(values.reportName));
    page +=
        L"<title>" + HtmlEscape(values.toolName) + L" " + HtmlEscape(values.titleSuffix) + L"</title>\r\n";
    page += L"</head>\r\n";
    page += L"<frameset cols=\"20%,80%\" scrolling=1>\r\n";
    // The frame sources keep the backslash that report readers expect; browsers take it as "/".
    page += LR"(<frame src="dnReport\contents.htm" NAME="menu">)"
            L"\r\n";
    page += LR"(<frame src="dnReport\details.htm" NAME="main" scrolling=1>)"
            L"\r\n";
    page += L"</frameset></body></html>\r\n";
    return page;
}

CString FramePageHeader() {
    return L"<HTML><HEAD>\r\n"
           LR"(<META NAME="GENERATOR" Content="Microsoft Visual Studio 6.0">)"
           L"\r\n" +
           CString(kFramePageStyle) +
           L"\r\n<TITLE></TITLE></HEAD>\r\n<body aLink=blue Link=black text=#800000 vLink=navy>\r\n"
           LR"(<font face="Arial" size=3 title="">)"
           L"\r\n";
}

CString FramePageTrailer() {
    return L"</font></body></HTML>";
}

} // namespace kv::report

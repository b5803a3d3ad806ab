#include "pageframework/report/dnRepWriter.h"

#include "pageframework/report/ReportEscape.h"
#include "pageframework/report/ReportFolder.h"
#include "pageframework/report/ReportTexts.h"
#include "platform/base/LastError.h"
#include "platform/base/Text.h"
#include "platform/base/Utf.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/window/Messages.h"
#include "platform/ui/Shell.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Registry.h"

#include <vector>

namespace {

/// Where reports go; outlives the writer.
struct ReportLocation {
    bool valid = false;
    CString repository;
    CString name;
};

ReportLocation& Location() {
    static ReportLocation location;
    return location;
}

std::unique_ptr<dnRepWriter>& CurrentWriter() {
    static std::unique_ptr<dnRepWriter> writer;
    return writer;
}

dnReportElement* CurrentSection() {
    dnRepWriter* writer = CurrentWriter().get();
    return writer ? writer->GetCurrentSection() : nullptr;
}

bool EndsWithSeparator(const CString& path) {
    if (path.IsEmpty())
        return false;
    const wchar_t last = path.GetAt(path.GetLength() - 1);
    return last == L'/' || last == L'\\';
}

CString WithoutOneSeparator(const CString& path) {
    return EndsWithSeparator(path) ? path.Left(path.GetLength() - 1) : path;
}

CString Join(const CString& folder, const CString& name) {
    return folder + L"/" + name;
}

CString ReportFolder() {
    return Join(Location().repository, Location().name);
}

CString PagesFolder(const CString& reportFolder) {
    return Join(reportFolder, kv::report::kPagesFolderName);
}

CString ImageFolder(const CString& reportFolder) {
    return Join(PagesFolder(reportFolder), kv::report::kImageFolderName);
}

bool IsFolder(const CString& path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Exists(const CString& path) {
    return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

void ReadRepositoryFolder(const CString& keyPath) {
    CString folder;
    if (ReadReportRepositoryValue(keyPath, folder))
        Location().repository = folder;
    Location().repository = WithoutOneSeparator(Location().repository);
}

// The caller's message is a resource text with one "%s"; the path is put in its place without
// using the text as a printf format, so a stray conversion cannot read missing arguments.
CString InsertPath(const CString& format, const CString& path) {
    std::wstring out;
    bool inserted = false;
    const std::wstring& text = format.Str();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'%') {
            out += L'%';
            ++i;
        } else if (!inserted && text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L's') {
            out += path.Str();
            inserted = true;
            ++i;
        } else {
            out += text[i];
        }
    }
    return CString(std::move(out));
}

bool CreateFolderIfMissing(const CString& path) {
    return IsFolder(path) || CreateDirectoryW(path, nullptr);
}

/// A report's own folders are never links: a page written through one would land wherever the
/// link points.
bool IsLink(const CString& path) {
    return kv::fs::IsSymlink(path.Str());
}

/// Writes the page to a new file beside it and renames it into place, so a page is never opened
/// through a link planted in its place and a failed write leaves no half page.
bool WritePage(const CString& path, const CString& text) {
    const std::string bytes = kv::text::EncodeUtf16LE(text.Str(), true);
    if (kv::fs::ReplaceFileAtomically(kv::ToUtf8(path.Str()), [&](const std::string& temporary) {
            return kv::text::WriteBytes(temporary, bytes);
        }))
        return true;
    AfxMessageBox(L"Could not generate report in location, " + path + L".", MB_OK);
    return false;
}

} // namespace

// ---- dnRepWriter ----

dnRepWriter::dnRepWriter(const CString& keyPath, const CString& toolName) : m_toolName(toolName) {
    ReadRepositoryFolder(keyPath);
}

dnRepWriter::~dnRepWriter() = default;

namespace {

template <class Element> dnReportElement* Select(std::unique_ptr<Element>& section, const CString& heading) {
    if (!section)
        section = std::make_unique<Element>(heading);
    return section.get();
}

} // namespace

void dnRepWriter::SelectSection(int id, const CString& heading) {
    switch (id) {
    case REPORT_SECTION_RESULTS:
        m_current = Select(m_results, heading);
        break;
    case REPORT_SECTION_HIGH_LEVEL:
        m_current = Select(m_highLevel, heading);
        break;
    case REPORT_SECTION_DETAILED_LEVEL:
        m_current = Select(m_detailedLevel, heading);
        break;
    case REPORT_SECTION_SUMMARY:
        m_current = Select(m_summary, heading);
        break;
    case REPORT_SECTION_IMAGES:
        m_current = Select(m_images, heading);
        break;
    case REPORT_SECTION_OPTIONS:
        m_current = Select(m_options, heading);
        break;
    default:
        break;
    }
}

dnTitleElement* dnRepWriter::SelectTitle(const CString& contentsText) {
    Select(m_title, contentsText);
    m_current = m_title.get();
    return m_title.get();
}

template <class Text> CString dnRepWriter::Collect(int optionsPlacement, Text text) const {
    const dnReportElement* order[] = {
        m_title.get(),     optionsPlacement == REPORT_OPTIONS_FIRST ? m_options.get() : nullptr,
        m_summary.get(),   m_results.get(),
        m_highLevel.get(), m_detailedLevel.get(),
        m_images.get(),    optionsPlacement == REPORT_OPTIONS_LAST ? m_options.get() : nullptr,
    };
    CString page;
    for (const dnReportElement* section : order)
        if (section)
            page += text(*section);
    return page;
}

CString dnRepWriter::CollectDetails(int optionsPlacement) const {
    return Collect(optionsPlacement, [](const dnReportElement& section) { return section.GetDetails(); });
}

CString dnRepWriter::CollectContents(int optionsPlacement) const {
    return Collect(optionsPlacement, [](const dnReportElement& section) { return section.GetContents(); });
}

// ---- lifecycle and location ----

void RepBegin(const CString& keyPath, const CString& toolName) {
    // A writer still current here was not ended by its tool; it is replaced, not leaked.
    CurrentWriter() = std::make_unique<dnRepWriter>(keyPath, toolName);
}

void RepEnd() {
    CurrentWriter().reset();
}

dnRepWriter* RepGetWriter() {
    return CurrentWriter().get();
}

bool IsValidReportName(const CString& name) {
    return kv::fs::IsPlainName(name.Str());
}

bool RepIsReportNameFree(const CString& keyPath, const CString& name) {
    ReadRepositoryFolder(keyPath);
    Location().name = name;
    if (!IsValidReportName(name))
        return false;
    return !Exists(ReportFolder());
}

bool RepCreateReportFolders(const CString& messageFormat) {
    ReportLocation& location = Location();
    location.valid = true;
    const CString report = ReportFolder();
    // A name that is not one plain folder name ("..", "a/b") would put the report outside the
    // repository, and an empty repository would put it at the root.
    if (!IsValidReportName(location.name) || location.repository.IsEmpty()) {
        AfxMessageBox(InsertPath(messageFormat, report), MB_OK);
        location.valid = false;
        return false;
    }
    // The repository follows the rule of every output folder: made with its missing parents.
    std::wstring repository;
    if (!kv::fs::PrepareOutputFolder(location.repository.Str(), repository)) {
        AfxMessageBox(InsertPath(messageFormat, location.repository), MB_OK);
        location.valid = false;
        return false;
    }
    for (const CString& folder : {report, PagesFolder(report), ImageFolder(report)}) {
        if (IsLink(folder)) {
            AfxMessageBox(InsertPath(messageFormat, folder), MB_OK);
            location.valid = false;
            break;
        }
        if (IsFolder(folder))
            continue;
        SetLastError(0);
        if (!CreateDirectoryW(folder, nullptr) && GetLastError() != 0) {
            AfxMessageBox(InsertPath(messageFormat, folder), MB_OK);
            location.valid = false;
            break;
        }
    }
    return location.valid;
}

bool InitReportLocation(const CString& parentFolder, const CString& name, int overwrite, int& result) {
    CString trimmed = name;
    trimmed.Trim();
    if (!IsValidReportName(trimmed)) {
        result = REPORT_LOCATION_BAD_NAME;
        return false;
    }
    // Every output folder follows one rule: relative to the working folder, made with its
    // missing parents, and refused when it cannot be made or written.
    const CString repository(kv::fs::AbsolutePath(parentFolder.Str()));
    const CString report = Join(repository, trimmed);
    int code = REPORT_LOCATION_OK;
    if (Exists(report) && overwrite != 1)
        code = REPORT_LOCATION_EXISTS;
    std::wstring prepared;
    if (code == REPORT_LOCATION_OK && !kv::fs::PrepareOutputFolder(repository.Str(), prepared))
        code = REPORT_LOCATION_NOT_CREATED;
    // A reused folder gets the sub-folders it lacks, so the pages written later have a place.
    for (const CString& folder : {report, PagesFolder(report), ImageFolder(report)}) {
        if (code != REPORT_LOCATION_OK)
            break;
        if (IsLink(folder) || !CreateFolderIfMissing(folder))
            code = REPORT_LOCATION_NOT_CREATED;
    }
    result = code;
    if (code != REPORT_LOCATION_OK)
        return false;
    Location().repository = repository;
    Location().name = trimmed;
    Location().valid = true;
    return true;
}

CString RepGetReportFolder() {
    return CurrentWriter() ? ReportFolder() : CString();
}

CString RepGetImageFolder() {
    return CurrentWriter() ? ImageFolder(ReportFolder()) : CString();
}

CString RepGetImagePath(const CString& imageName) {
    // Image names come from view and document names; one that is not a plain file name would
    // put the picture outside the picture folder.
    if (!CurrentWriter() || !kv::fs::IsPlainName(imageName.Str()))
        return CString();
    return Join(ImageFolder(ReportFolder()), imageName + kv::report::kImageExtension);
}

// ---- building ----

void RepWriteTitle(const CString& title, const CString& language, const CString& label1,
                   const CString& reportName, const CString& label2, const CString& value2,
                   const CString& label3, const CString& value3, const CString& dateLabel,
                   const CString& userLabel, const CString& contentsText, const CString& indexTitleSuffix,
                   const CString& label4, const CString& value4, const CString& label5,
                   const CString& value5) {
    dnRepWriter* writer = CurrentWriter().get();
    if (!writer)
        return;
    dnTitleElement* section = writer->SelectTitle(contentsText);
    section->AddHtml(section->GetHeadingHtml(title));
    section->AddHtml(section->MakeSectionStart(2, CString(), false, true));
    section->AddPlainRow(label1 + HtmlEscapeCell(reportName));
    const CString* pairs[][2] = {
        {&label2, &value2}, {&label3, &value3}, {&label4, &value4}, {&label5, &value5}};
    for (const auto& pair : pairs)
        if (!pair[1]->IsEmpty())
            section->AddPlainRow(*pair[0] + HtmlEscapeCell(*pair[1]));
    const CString user = GetLoginUserName();
    section->AddPlainRow(dateLabel + HtmlEscapeCell(FormatReportDateTime(language)));
    section->AddPlainRow(userLabel + HtmlEscapeCell(user));
    section->EndTable();

    kv::report::IndexValues index;
    index.date = FormatReportDate(language);
    index.toolName = writer->GetToolName();
    index.user = user;
    index.reportName = reportName;
    index.titleSuffix = indexTitleSuffix;
    writer->SetIndexPage(kv::report::BuildIndexPage(index));
}

void RepSelectSection(int id, const CString& heading) {
    if (dnRepWriter* writer = CurrentWriter().get())
        writer->SelectSection(id, heading);
}

void RepAddSection(int columns, const CString& name, bool withContents) {
    if (dnReportElement* section = CurrentSection())
        section->AddSection(columns, name, withContents);
}

void RepAddSubHeading(const CString& name, bool withContents) {
    if (dnReportElement* section = CurrentSection())
        section->AddSubHeading(name, withContents);
}

void RepAddTableTitle(const CString& text) {
    if (dnReportElement* section = CurrentSection())
        section->AddTableTitle(text);
}

void RepAddTableRow(const CString& cells) {
    if (dnReportElement* section = CurrentSection())
        section->AddHeaderRow(cells);
}

void RepAddTableDataRow(const CString& cells) {
    if (dnReportElement* section = CurrentSection())
        section->AddDataRow(cells);
}

void RepAddColorRow(const CString& label, COLORREF colour) {
    if (dnReportElement* section = CurrentSection())
        section->AddColorRow(label, colour);
}

void RepAddLegendRow(const CString& text, COLORREF colour) {
    if (dnReportElement* section = CurrentSection())
        section->AddLegendRow(text, colour);
}

void RepEndTable() {
    if (dnReportElement* section = CurrentSection())
        section->EndTable();
}

void RepAddHtml(const CString& markup) {
    if (dnReportElement* section = CurrentSection())
        section->AddHtml(markup);
}

void RepSetViewNames(const CStringArray& viewNames) {
    if (dnReportElement* section = CurrentSection())
        section->SetViewNames(viewNames);
}

void RepAddViewImages(const CString& label, const CString& image1, const CString& image2,
                      const CString& caption1, const CString& caption2) {
    dnReportElement* section = CurrentSection();
    if (section && Location().valid)
        section->AddViewImages(label, image1, image2, caption1, caption2);
}

void RepAddImagePair(const CString& label, const CString& image1, const CString& image2, COLORREF colour) {
    dnReportElement* section = CurrentSection();
    if (section && Location().valid)
        section->AddImagePair(label, image1, image2, colour);
}

// ---- markup without state ----

CString RepMakeSectionHtml(int columns, const CString& name) {
    dnReportElement scratch;
    return scratch.MakeSectionStart(columns, name, false, false);
}

CString RepMakeSubHeadingHtml(const CString& name) {
    return dnReportElement::MakeSubHeading(name);
}

CString RepMakeTableRowHtml(const CString& cells) {
    return dnReportElement::MakeHeaderRow(cells);
}

CString RepMakeTableDataRowHtml(const CString& cells) {
    return dnReportElement::MakeDataRow(cells);
}

CString RepEndTableHtml() {
    return L"</table>";
}

// ---- finishing ----

bool RepWriteReport(int optionsPlacement) {
    dnRepWriter* writer = CurrentWriter().get();
    if (!writer || !Location().valid)
        return false;
    const CString header = kv::report::FramePageHeader();
    const CString trailer = kv::report::FramePageTrailer();
    const CString report = ReportFolder();
    const CString pages = PagesFolder(report);
    // The folders were checked when the location was set; they are checked again here, as
    // anything may have been put in their place since.
    for (const CString& folder : {report, pages}) {
        if (IsLink(folder) || !IsFolder(folder)) {
            AfxMessageBox(L"Could not generate report in location, " + folder + L".", MB_OK);
            return false;
        }
    }
    // Every page is tried, each failure shown; the report is complete only when all are written.
    const bool details = WritePage(Join(pages, kv::report::kDetailsFileName),
                                   header + writer->CollectDetails(optionsPlacement) + trailer);
    const bool contents = WritePage(Join(pages, kv::report::kContentsFileName),
                                    header + writer->CollectContents(optionsPlacement) + trailer);
    const bool index = WritePage(Join(report, kv::report::kIndexFileName), writer->GetIndexPage());
    return details && contents && index;
}

void RepOpenReport() {
    if (!Location().valid)
        return;
    ShellExecuteW(nullptr, L"open", Join(ReportFolder(), kv::report::kIndexFileName), nullptr, nullptr,
                  SW_SHOWNORMAL);
}

namespace kv::report {

void ResetWriterForTests() {
    CurrentWriter().reset();
    Location() = ReportLocation();
}

bool IsLocationValid() {
    return Location().valid;
}

} // namespace kv::report

bool ReadReportRepositoryValue(const CString& keyPath, CString& folder) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    bool found = false;
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(key, kReportRepositoryValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
        std::vector<wchar_t> buffer(size / 2 + 2, L'\0');
        DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        if (RegQueryValueExW(key, kReportRepositoryValue, nullptr, &type,
                             reinterpret_cast<LPBYTE>(buffer.data()), &bytes) == ERROR_SUCCESS &&
            bytes > 0) {
            buffer.back() = L'\0';
            folder = CString(buffer.data());
            found = true;
        }
    }
    RegCloseKey(key);
    return found;
}

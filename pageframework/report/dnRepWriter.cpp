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

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Where reports go; outlives the writer.
struct ReportLocation {
    bool valid = false;
    CString repository;
    CString name;
    /// The folder beside the report folder that the report is built in until RepWriteReport puts
    /// it in the report folder's place; "" when none is open.
    CString staging;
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

/// Where the report's pictures and pages are written: its staging folder while one is open.
CString BuildFolder() {
    return Location().staging.IsEmpty() ? ReportFolder() : Location().staging;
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

bool IsLink(const CString& path) {
    return kv::fs::IsSymlink(path.Str());
}

std::string Native(const CString& path) {
    return kv::ToUtf8(path.Str());
}

void ShowCouldNotGenerate(const CString& path) {
    AfxMessageBox(L"Could not generate report in location, " + path + L".", MB_OK);
}

/// The first folder of the report's tree that is a link or no folder, or "". A report's own
/// folders are never links: a page written through one would land wherever the link points.
CString FolderProblem(const CString& report) {
    for (const CString& folder : {report, PagesFolder(report), ImageFolder(report)})
        if (IsLink(folder) || (Exists(folder) && !IsFolder(folder)))
            return folder;
    return CString();
}

/// The pages of a report folder, in the order they are written.
std::vector<CString> PagePaths(const CString& report) {
    return {Join(PagesFolder(report), kv::report::kDetailsFileName),
            Join(PagesFolder(report), kv::report::kContentsFileName),
            Join(report, kv::report::kIndexFileName)};
}

/// The first page of the report folder whose place holds something no page may replace (a
/// folder, pipe, device or socket), or "".
CString PageProblem(const CString& report) {
    for (const CString& page : PagePaths(report))
        if (!kv::fs::IsReplaceableTarget(Native(page)))
            return page;
    return CString();
}

void DiscardStaging() {
    CString& staging = Location().staging;
    if (!staging.IsEmpty())
        kv::fs::RemoveTree(staging.Str());
    staging.Empty();
}

/// A new staging folder with the report's tree, beside the report folder `name` in `repository`,
/// or "". Its name is hidden, so the report manager never lists it, and carries this process's
/// id, so the next run of the report removes it when this one was killed.
CString MakeStagingFolder(const CString& repository, const CString& name) {
    const std::string made = kv::fs::MakeOwnedTemporary(Native(repository), Native(name) + ".staging", true);
    if (made.empty())
        return CString();
    const CString staging(kv::FromUtf8(made).c_str());
    // mkdtemp makes the folder private; the report folder it becomes gets the bits of any folder.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::chmod(made.c_str(), 0777 & ~mask) != 0 || !CreateDirectoryW(PagesFolder(staging), nullptr) ||
        !CreateDirectoryW(ImageFolder(staging), nullptr)) {
        kv::fs::RemoveTree(staging.Str());
        return CString();
    }
    return staging;
}

/// Opens a staging folder for the location, dropping one left open by an earlier report.
bool OpenStaging() {
    DiscardStaging();
    Location().staging = MakeStagingFolder(Location().repository, Location().name);
    return !Location().staging.IsEmpty();
}

/// Moves back into the new report what the old one held and the new one lacks (older pictures,
/// files put beside the pages), entering only folders both have.
void KeepWhatTheNewReportLacks(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    // Listed first: the folder is not read while its entries move out of it.
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(from, error))
        entries.push_back(entry.path());
    for (const std::filesystem::path& entry : entries) {
        const std::filesystem::path there = to / entry.filename();
        const auto old = std::filesystem::symlink_status(entry, error);
        const auto now = std::filesystem::symlink_status(there, error);
        if (!std::filesystem::exists(now))
            std::filesystem::rename(entry, there, error);
        else if (std::filesystem::is_directory(old) && std::filesystem::is_directory(now))
            KeepWhatTheNewReportLacks(entry, there);
    }
}

/// Puts the staging folder in the report folder's place in one rename: the report folder is
/// either the old report or the new one, whole, whenever the process is stopped. An old report
/// is exchanged with the staging folder and then removed; where the file system cannot exchange,
/// it is moved aside first.
bool PutStagingInPlace(const CString& staging, const CString& report) {
    const std::string from = Native(staging), to = Native(report);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(to, error)))
        return ::rename(from.c_str(), to.c_str()) == 0;
    std::string old = from;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
            return false;
        old = kv::fs::MakeOwnedTemporary(Native(Location().repository), Native(Location().name) + ".staging",
                                         true);
        if (old.empty())
            return false;
        if (::rename(to.c_str(), old.c_str()) != 0) {
            ::rmdir(old.c_str());
            return false;
        }
        if (::rename(from.c_str(), to.c_str()) != 0) {
            ::rename(old.c_str(), to.c_str());
            return false;
        }
    }
    KeepWhatTheNewReportLacks(old, to);
    std::filesystem::remove_all(old, error);
    return true;
}

/// Writes the page to a new file beside it and renames it into place, so a page is never opened
/// through a link planted in its place and a failed write leaves no half page. A failure names
/// `shown`, the page's place in the report folder.
bool WritePage(const CString& path, const CString& shown, const CString& text) {
    const std::string bytes = kv::text::EncodeUtf16LE(text.Str(), true);
    if (kv::fs::ReplaceFileAtomically(Native(path), [&](const std::string& temporary) {
            return kv::text::WriteBytes(temporary, bytes);
        }))
        return true;
    ShowCouldNotGenerate(shown);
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
    // A report that was not written leaves nothing behind.
    DiscardStaging();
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
    // The report is built beside its folder, which it takes the place of when it is written.
    const CString problem = FolderProblem(report);
    if (!problem.IsEmpty() || !OpenStaging()) {
        AfxMessageBox(InsertPath(messageFormat, problem.IsEmpty() ? report : problem), MB_OK);
        location.valid = false;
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
    if (code == REPORT_LOCATION_OK && !FolderProblem(report).IsEmpty())
        code = REPORT_LOCATION_NOT_CREATED;
    // The report is built beside its folder, which it takes the place of when it is written.
    CString staging;
    if (code == REPORT_LOCATION_OK) {
        staging = MakeStagingFolder(repository, trimmed);
        if (staging.IsEmpty())
            code = REPORT_LOCATION_NOT_CREATED;
    }
    result = code;
    if (code != REPORT_LOCATION_OK)
        return false;
    DiscardStaging();
    Location().repository = repository;
    Location().name = trimmed;
    Location().staging = staging;
    Location().valid = true;
    return true;
}

CString RepGetReportFolder() {
    return CurrentWriter() ? ReportFolder() : CString();
}

CString RepGetImageFolder() {
    return CurrentWriter() ? ImageFolder(BuildFolder()) : CString();
}

CString RepGetImagePath(const CString& imageName) {
    // Image names come from view and document names; one that is not a plain file name would
    // put the picture outside the picture folder.
    if (!CurrentWriter() || !kv::fs::IsPlainName(imageName.Str()))
        return CString();
    return Join(ImageFolder(BuildFolder()), imageName + kv::report::kImageExtension);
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
    const CString report = ReportFolder();
    // The report folder was checked when the location was set; it is checked again here, as
    // anything may have been put in its place since. What no page may replace stays, and so does
    // the old report: the new one is dropped.
    CString problem = FolderProblem(report);
    if (problem.IsEmpty())
        problem = PageProblem(report);
    // A report written a second time is built afresh.
    if (problem.IsEmpty() && Location().staging.IsEmpty() && !OpenStaging())
        problem = report;
    if (!problem.IsEmpty()) {
        ShowCouldNotGenerate(problem);
        DiscardStaging();
        return false;
    }
    const CString header = kv::report::FramePageHeader();
    const CString trailer = kv::report::FramePageTrailer();
    const CString texts[] = {header + writer->CollectDetails(optionsPlacement) + trailer,
                             header + writer->CollectContents(optionsPlacement) + trailer,
                             writer->GetIndexPage()};
    const std::vector<CString> pages = PagePaths(Location().staging);
    const std::vector<CString> shown = PagePaths(report);
    // A report is whole or not there: the first page that cannot be written ends it.
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!WritePage(pages[i], shown[i], texts[i])) {
            DiscardStaging();
            return false;
        }
    }
    if (!PutStagingInPlace(Location().staging, report)) {
        ShowCouldNotGenerate(report);
        DiscardStaging();
        return false;
    }
    Location().staging.Empty();
    return true;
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
    DiscardStaging();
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

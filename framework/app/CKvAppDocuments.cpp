// Document opening and document files of the tool application object.
#include "framework/app/CKvApp.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/docs/CKvModelDoc.h"
#include "framework/docs/dnUserToggleScope.h"
#include "frameworkbase/FileHelpers.h"
#include "frameworkbase/dnSplitPath.h"
#include "host/api/IModelView.h"
#include "host/api/PreferenceIds.h"
#include "platform/base/FsPath.h"
#include "platform/com/ComPtr.h"
#include "platform/win32/FileSystem.h"

namespace {

constexpr const wchar_t* kHostFailureText =
    L"The operation has failed and may have made the system unstable.\n"
    L"It is advisable to save your data and restart the application.";

/// The host document type of a document file extension (with its dot), or 0.
long DocumentTypeOf(const CString& extension) {
    for (const wchar_t* part : {L".prt", L".kvlprt"})
        if (extension.CompareNoCase(part) == 0)
            return kv::host::doc_type::kPart;
    for (const wchar_t* assembly : {L".asm", L".kvlasm"})
        if (extension.CompareNoCase(assembly) == 0)
            return kv::host::doc_type::kAssembly;
    for (const wchar_t* drawing : {L".drw", L".kvldrw"})
        if (extension.CompareNoCase(drawing) == 0)
            return kv::host::doc_type::kDrawing;
    return kv::host::doc_type::kNone;
}

/// A failing host answer counts as the host raising: the caller's guard takes it.
void Check(HRESULT hr) {
    if (FAILED(hr))
        throw std::runtime_error("host call failed");
}

bool ReadOnly(IModelDoc2* doc) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    return SUCCEEDED(doc->IsOpenedReadOnly(&flag)) && flag == 1;
}

/// Removes from `text` every character that may not stand in a copy's file name.
/// The canonical form of an existing path, else the path as given.
std::wstring Canonical(const CString& path) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(kv::FsPath(path.GetString()), ec);
    return ec ? std::wstring(path.GetString()) : kv::WidePath(canonical);
}

} // namespace

CString WithoutNameSeparators(CString text) {
    for (wchar_t c : std::wstring(L"\\/[]:|<>+;=.?\""))
        text.Remove(c);
    return text;
}

CKvModelDoc* CKvApp::OpenDocument(const CString& path, int& errors, int& status, const CString& configuration,
                                  int* warnings) {
    return OpenWrapped(path, errors, status, configuration, false, false, warnings);
}

CKvModelDoc* CKvApp::OpenOrImportPart(const CString& path, int& errors, int& status,
                                      const CString& configuration, bool noActivate, int* warnings) {
    return OpenWrapped(path, errors, status, configuration, true, noActivate, warnings);
}

CKvModelDoc* CKvApp::OpenDocumentOrImport(const CString& path, int& errors, int& status,
                                          const CString& configuration) {
    constexpr int kNoDocumentKind = 3;
    CKvModelDoc* doc = OpenDocument(path, errors, status, configuration);
    if (doc || status != kNoDocumentKind)
        return doc;
    status = 0;
    return OpenOrImportPart(path, errors, status, configuration, false);
}

CKvModelDoc* CKvApp::OpenWrapped(const CString& path, int& errors, int& status, const CString& configuration,
                                 bool importOthers, bool noActivate, int* warnings) {
    const dnSplitPath split(path);
    const CString extension = split.GetExtension();
    const CString corrected = ToBackslashes(path);
    // The activation below makes the host report an active change; a document that was wrapped
    // already leaves the current one as it was.
    CKvModelDoc* const current = m_currentDoc;
    std::vector<CKvModelDoc*> wrappedBefore;
    for (const std::unique_ptr<CKvModelDoc>& doc : m_docs)
        wrappedBefore.push_back(doc.get());
    dnUserToggleScope openToggle(m_host, kv::host::app_toggle::kPromptOnOpen, 0);
    if (!importOthers)
        errors = -1;
    if (warnings)
        *warnings = 0;
    kv::ComPtr<IModelDoc2> opened;
    bool succeeded = false;
    try {
        const long type = DocumentTypeOf(extension);
        if (importOthers && type != kv::host::doc_type::kPart) {
            dnUserToggleScope importToggle(m_host, kv::host::app_toggle::kImportAsOneBody, 1);
            VARIANT_BOOL loaded = VARIANT_FALSE;
            HRESULT hr = m_host->LoadFile(_bstr_t(corrected), _bstr_t(L""), &loaded);
            importToggle.Restore();
            Check(hr);
            succeeded = loaded != 0;
            if (succeeded) {
                kv::ComPtr<IDispatch> active;
                Check(m_host->GetActiveDocumentObject(&active));
                if (active)
                    active->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(&opened));
            }
        } else if (type == kv::host::doc_type::kNone) {
            status = 3;
        } else {
            errors = -1;
            LONG hostErrors = -1, hostWarnings = 0;
            const HRESULT hr =
                m_host->OpenDocument(_bstr_t(corrected), type, kv::host::open_option::kSilent,
                                     _bstr_t(configuration), &hostErrors, &hostWarnings, &opened);
            errors = hostErrors;
            if (warnings)
                *warnings = hostWarnings;
            Check(hr);
            succeeded = opened != nullptr;
            if (opened && ReadOnly(opened)) {
                status = 8;
            } else if (importOthers ? !noActivate : opened != nullptr) {
                LONG activateErrors = -1;
                kv::ComPtr<IDispatch> activated;
                m_host->ActivateDocument(_bstr_t(corrected), 1, &activateErrors, &activated);
            }
        }
    } catch (...) {
        AfxMessageBox(kHostFailureText, MB_OK);
        opened = nullptr;
        status = -1;
        openToggle.Restore();
        return nullptr;
    }
    openToggle.Restore();
    if (!succeeded || !opened)
        return nullptr;
    kv::ComPtr<IModelDoc> keyed;
    opened->QueryInterface(IID_IModelDoc, reinterpret_cast<void**>(&keyed));
    CKvModelDoc* wrapper = FindDoc(keyed);
    if (wrapper) {
        if (split.GetFileTitle().CompareNoCase(wrapper->GetTitle()) != 0)
            if (CKvModelDoc* byName = FindDocByFileName(path))
                wrapper = byName;
        keyed = nullptr;
        const bool wasWrapped =
            std::find(wrappedBefore.begin(), wrappedBefore.end(), wrapper) != wrappedBefore.end();
        if (!wasWrapped)
            m_currentDoc = wrapper; // wrapped by the host's open events just now
        else if (std::any_of(
                     m_docs.begin(), m_docs.end(),
                     [current](const std::unique_ptr<CKvModelDoc>& doc) { return doc.get() == current; }))
            m_currentDoc = current;
    } else {
        wrapper = FindOrCreateDoc(keyed.Detach());
        m_currentDoc = wrapper;
    }
    return wrapper;
}

int CKvApp::CheckDocumentConflict(const CString& path, const CString& configuration) const {
    const CString fileName = dnSplitPath(path).GetFileName();
    int result = dn_conflict::kNone;
    for (const std::unique_ptr<CKvModelDoc>& doc : m_docs) {
        const CString docPath = doc->HasPathName() ? doc->GetPathText() : doc->GetPathName();
        if (!kv::fs::SameFile(docPath.Str(), path.Str())) {
            if (dnSplitPath(docPath).GetFileName().CompareNoCase(fileName) == 0)
                result = dn_conflict::kSameFileName;
            continue;
        }
        if (configuration.IsEmpty() || doc->GetActiveConfigurationName().CompareNoCase(configuration) == 0)
            return dn_conflict::kSameFileAndConfiguration;
        result = dn_conflict::kSameFileOtherConfiguration;
    }
    return result;
}

CKvModelDoc* CKvApp::FindDocByPath(const CString& path, const CString& configuration) const {
    for (const std::unique_ptr<CKvModelDoc>& doc : m_docs)
        if (kv::fs::SameFile(doc->GetPathName().Str(), path.Str()) &&
            (configuration.IsEmpty() || doc->GetActiveConfigurationName().CompareNoCase(configuration) == 0))
            return doc.get();
    return nullptr;
}

CKvModelDoc* CKvApp::FindDocByFileName(const CString& path) const {
    const dnSplitPath split(path);
    for (const std::unique_ptr<CKvModelDoc>& doc : m_docs) {
        const CString title = doc->GetTitle();
        if (title.CompareNoCase(split.GetFileTitle()) == 0 || title.CompareNoCase(split.GetFileName()) == 0)
            return doc.get();
    }
    return nullptr;
}

void CKvApp::ActivateDoc(CKvModelDoc* doc) {
    if (!doc || !m_host)
        return;
    LONG errors = -1;
    kv::ComPtr<IDispatch> activated;
    m_host->ActivateDocument(_bstr_t(doc->GetTitle()), 1, &errors, &activated);
}

void CKvApp::ActivateDocWindow(CKvModelDoc* doc) {
    if (!doc)
        return;
    ActivateDoc(doc);
    IModelDoc2* hostDoc = doc->GetModelDoc2();
    kv::ComPtr<IModelView> view;
    if (!hostDoc || FAILED(hostDoc->GetActiveView(&view)) || !view)
        return;
    HWND window = nullptr;
    view->GetWindowHandle(&window);
    view = nullptr;
    if (window)
        ::SetFocus(window);
}

int CKvApp::CopyToTempFolder(CString& path, const CString& part) {
    const dnSplitPath split(path);
    const CString extension = split.GetExtension();
    // The private folder of this process, so that no other user can read or replace a copy.
    const CString folder = GetTempFolder();
    const CString stem =
        folder + WithoutNameSeparators(split.GetFileTitle()) + L"_" + WithoutNameSeparators(part);
    CString candidate = stem + extension;
    for (int n = 1; CheckDocumentConflict(candidate, CString()) != 0 ||
                    GetFileAttributesW(candidate) != INVALID_FILE_ATTRIBUTES;
         ++n) {
        CString suffix;
        suffix.Format(L"_%d", n);
        candidate = stem + suffix + extension;
    }
    // Made exclusively: a name taken meanwhile fails the copy rather than overwriting a file.
    if (!CopyFileW(path, candidate, TRUE))
        return 0;
    kv::fs::RecordCreatedPath(Canonical(candidate));
    const DWORD attributes = GetFileAttributesW(candidate);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesW(candidate, attributes & ~FILE_ATTRIBUTE_READONLY);
    path = candidate;
    return 1;
}

int CKvApp::CloseTemporaryDocs() {
    // Closing fires the destroy events that delete the wrappers: collect the paths first.
    std::vector<CString> paths;
    for (const std::unique_ptr<CKvModelDoc>& doc : m_docs)
        if (doc->HasPathName())
            paths.push_back(doc->GetPathName());
    CloseCopies(paths);
    return 0;
}

void CKvApp::CloseCopies(const std::vector<CString>& paths) {
    for (const CString& hostPath : paths) {
        if (m_host)
            m_host->CloseDocument(_bstr_t(hostPath));
        // Only a copy this process made is deleted, never a user's file of the same folder.
        const std::wstring canonical = Canonical(hostPath);
        if (kv::fs::WasCreatedByThisProcess(canonical))
            kv::fs::DeleteCreatedPath(canonical);
    }
}

long long CKvApp::GetFileSizeKB(const CString& path) {
    std::error_code ec;
    const std::filesystem::path file = kv::FsPath(path.GetString());
    if (!std::filesystem::is_regular_file(file, ec))
        return 0;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : static_cast<long long>(size / 1024);
}

void CKvApp::HandDocPathToHost(CKvModelDoc* doc) {
    if (!m_host || !doc)
        return;
    LONG answer = 0;
    m_host->HandDocumentPath(_bstr_t(doc->GetPathName()), -1, &answer);
}

void CKvApp::SetHostFolder(CString path) {
    if (!m_host)
        return;
    VARIANT_BOOL done = VARIANT_FALSE;
    m_host->SetCurrentWorkingDirectory(_bstr_t(dnSplitPath(path).GetFolder()), &done);
}

/*
 * Gives the word and the file extension of each document kind, and tells from a path whether it
 * names a STEP file or a kind. Both path tests compare what Extension returns, so their literals
 * must be lower case and start with the dot.
 */
#include "host/model/DocumentData.h"

#include <cwctype>

namespace kv::host {

const wchar_t* KindName(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::Part:
        return L"part";
    case DocumentKind::Assembly:
        return L"assembly";
    case DocumentKind::Drawing:
        return L"drawing";
    }
    return L"";
}

const wchar_t* KindExtension(DocumentKind kind) {
    switch (kind) {
    case DocumentKind::Part:
        return L".kvlprt";
    case DocumentKind::Assembly:
        return L".kvlasm";
    case DocumentKind::Drawing:
        return L".kvldrw";
    }
    return L"";
}

namespace {

/// The file name's extension with its dot, in lower case ("" when it has none).
std::wstring Extension(const std::wstring& path) {
    std::size_t dot = path.find_last_of(L'.');
    std::size_t slash = path.find_last_of(L"/\\");
    // A dot before the last separator belongs to a folder: in "C:\v1.2\bracket" the dot is at 5
    // and the separator at 7, so the result is empty.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return std::wstring();
    std::wstring extension;
    for (wchar_t c : path.substr(dot))
        extension += static_cast<wchar_t>(std::towlower(c));
    return extension;
}

} // namespace

bool IsStepPath(const std::wstring& path) {
    std::wstring extension = Extension(path);
    return extension == L".step" || extension == L".stp";
}

bool KindFromPath(const std::wstring& path, DocumentKind* kind) {
    // When no extension matches, *kind keeps what the caller put there.
    std::wstring extension = Extension(path);
    if (extension == L".prt" || extension == L".kvlprt")
        *kind = DocumentKind::Part;
    else if (extension == L".asm" || extension == L".kvlasm")
        *kind = DocumentKind::Assembly;
    else if (extension == L".drw" || extension == L".kvldrw")
        *kind = DocumentKind::Drawing;
    else
        return false;
    return true;
}

} // namespace kv::host

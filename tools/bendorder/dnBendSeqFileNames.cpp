#include "tools/bendorder/dnBendSeqFileNames.h"

#include "frameworkbase/dnSplitPath.h"

#include <string>

namespace {

/// The name text with the drawing extension, which it keeps when it has it already and
/// `testExtension` asks to look.
CString WithDrawingExtension(const CString& nameText, bool testExtension) {
    if (testExtension && dnSplitPath(nameText).GetExtension().CompareNoCase(kDrawingExtension) == 0)
        return nameText;
    return nameText + kDrawingExtension;
}

} // namespace

CString dnBodyDrawingFileName(int option, const CString& nameText, const CString& bodyName,
                              const CString& modelTitle, bool testExtension) {
    if (nameText.IsEmpty())
        return bodyName + L"_" + modelTitle + kDrawingExtension;
    switch (option) {
    case 0:
        return nameText + L"_" + bodyName + L"_" + modelTitle + kDrawingExtension;
    case 1:
        return bodyName + L"_" + modelTitle + L"_" + nameText + kDrawingExtension;
    case 2:
        return bodyName + L"_" + WithDrawingExtension(nameText, testExtension);
    default:
        return CString();
    }
}

bool dnSingleDrawingFileName(int option, const CString& nameText, const CString& modelTitle,
                             bool testExtension, CString& name) {
    if (nameText.IsEmpty()) {
        name = modelTitle + kDrawingExtension;
        return true;
    }
    switch (option) {
    case 0:
        name = nameText + L"_" + modelTitle + kDrawingExtension;
        return true;
    case 1:
        name = modelTitle + L"_" + nameText + kDrawingExtension;
        return true;
    case 2:
        name = WithDrawingExtension(nameText, testExtension);
        return true;
    default:
        return false;
    }
}

bool dnIsValidDrawingNameText(const CString& text) {
    if (text.FindOneOf(kRefusedNameCharacters) >= 0)
        return false;
    // Dots and blanks alone name no file of their own: with the extension they give a hidden
    // file ("...kvldrw"), or a name the file system does not keep as written.
    return text.IsEmpty() || text.Str().find_first_not_of(kEmptyNameCharacters) != std::wstring::npos;
}

CString dnWithTrailingSeparator(const CString& folder) {
    if (folder.IsEmpty())
        return folder;
    const wchar_t last = folder[folder.GetLength() - 1];
    return last == L'/' || last == L'\\' ? folder : folder + L"/";
}

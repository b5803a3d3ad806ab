#include "host/ui/Journal.h"

#include "platform/base/Utf.h"

#include <fstream>

namespace kv::host {

std::wstring Journal::Text() const {
    std::wstring text = L"Dim kvApp As Object\r\nSub main()\r\nSet kvApp = Application.Kelvane\r\n";
    for (const std::wstring& line : lines_) {
        text += line;
        if (line.empty() || line.back() != L'\n')
            text += L"\r\n";
    }
    text += L"End Sub\r\n";
    return text;
}

bool Journal::Save(const std::wstring& path) const {
    std::ofstream file(kv::ToUtf8(path), std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    std::string bytes = kv::ToUtf8(Text());
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

} // namespace kv::host

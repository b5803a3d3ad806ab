#include "host/ui/Journal.h"

#include "platform/base/Utf.h"

#include <fstream>

namespace kv::host {

bool Journal::Save(const std::wstring& path) const {
    std::ofstream file(kv::ToUtf8(path), std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    std::string bytes = kv::ToUtf8(text_);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

} // namespace kv::host

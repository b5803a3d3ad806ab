#include "host/HostVersion.h"

namespace kv::host {

const wchar_t* ProductName() {
    return L"Kelvane 2026";
}

// Callers read the major release from the first two characters.
const wchar_t* RevisionNumber() {
    return L"34.1.0";
}

} // namespace kv::host

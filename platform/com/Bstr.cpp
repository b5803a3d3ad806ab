#include "platform/com/Bstr.h"

#include "platform/base/Utf.h"

#include <atomic>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// The block: this header, then the characters and a terminating NUL. The BSTR points at the
// characters, so it reads as an ordinary wide C string. The magic number lets debug builds catch
// frees of strings that are not (or no longer) BSTRs.
struct BstrHeader {
    UINT length;
    UINT magic;
};
constexpr UINT kMagic = 0x42535452;

std::atomic<std::ptrdiff_t> liveBstrs{0};

BstrHeader* HeaderOf(BSTR bstr) {
    return reinterpret_cast<BstrHeader*>(bstr) - 1;
}

BSTR Allocate(const OLECHAR* text, UINT length) {
    auto* header = static_cast<BstrHeader*>(
        std::malloc(sizeof(BstrHeader) + (std::size_t(length) + 1) * sizeof(OLECHAR)));
    if (!header)
        return nullptr;
    header->length = length;
    header->magic = kMagic;
    BSTR bstr = reinterpret_cast<BSTR>(header + 1);
    if (text)
        std::memcpy(bstr, text, length * sizeof(OLECHAR));
    else
        std::memset(bstr, 0, length * sizeof(OLECHAR));
    bstr[length] = 0;
    ++liveBstrs;
    return bstr;
}

} // namespace

BSTR SysAllocString(const OLECHAR* text) {
    if (!text)
        return nullptr;
    return Allocate(text, UINT(std::wcslen(text)));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    return Allocate(text, length);
}

BSTR SysAllocStringByteLen(LPCSTR text, UINT bytes) {
    if (!text)
        return Allocate(nullptr, bytes);
    std::wstring wide = kv::FromUtf8(std::string_view(text, bytes));
    return Allocate(wide.data(), UINT(wide.size()));
}

INT SysReAllocString(BSTR* bstr, const OLECHAR* text) {
    return SysReAllocStringLen(bstr, text, text ? UINT(std::wcslen(text)) : 0);
}

INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT length) {
    if (!bstr)
        return FALSE;
    // The new text may be part of the old string, so copy before freeing.
    BSTR fresh = Allocate(text, length);
    if (!fresh)
        return FALSE;
    SysFreeString(*bstr);
    *bstr = fresh;
    return TRUE;
}

void SysFreeString(BSTR bstr) {
    if (!bstr)
        return;
    BstrHeader* header = HeaderOf(bstr);
    assert(header->magic == kMagic && "not a live BSTR");
    header->magic = 0;
    std::free(header);
    --liveBstrs;
}

UINT SysStringLen(BSTR bstr) {
    return bstr ? HeaderOf(bstr)->length : 0;
}

UINT SysStringByteLen(BSTR bstr) {
    UINT bytes = 0;
    for (UINT i = 0, n = SysStringLen(bstr); i < n; ++i)
        bytes += (UINT(bstr[i]) > 0xFFFF) ? 4 : 2;
    return bytes;
}

namespace kv::com {

std::ptrdiff_t LiveBstrCount() {
    return liveBstrs.load();
}

} // namespace kv::com

/*
 * Builds the text in one left-to-right pass over the pattern, so markers inside inserted text are
 * never expanded.
 */
#include "platform/base/FormatInserts.h"

#include <vector>

namespace kv {

CString FormatInserts(const CString& pattern, std::initializer_list<LPCWSTR> inserts) {
    const std::vector<LPCWSTR> list(inserts);
    const std::wstring& in = pattern.Str();
    std::wstring out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const wchar_t c = in[i];
        // Only one digit counts: "%12" is insert 1 followed by "2", and "%%1" gives "%" plus
        // insert 1.
        if (c == L'%' && i + 1 < in.size() && in[i + 1] >= L'1' && in[i + 1] <= L'9') {
            const size_t index = static_cast<size_t>(in[i + 1] - L'1');
            if (index < list.size()) {
                if (list[index])
                    out += list[index];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return CString(std::move(out));
}

} // namespace kv

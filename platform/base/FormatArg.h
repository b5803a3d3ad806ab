// Typed arguments of the formatting engine: every value passed to a printf-style format is
// captured with its C++ type, so a conversion that does not fit its argument is detected and
// rendered as "<?>" instead of reading the wrong bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace kv::fmt {

/// What a captured argument holds.
enum class ArgKind : uint8_t {
    Signed,     ///< signed integer of `size` bytes in `s`
    Unsigned,   ///< unsigned integer of `size` bytes in `u`
    Floating,   ///< float or double in `d`
    NarrowChar, ///< one byte in `u`
    WideChar,   ///< one code point in `u`
    NarrowText, ///< UTF-8 text in `narrow`/`length` (nullptr prints "(null)")
    WideText,   ///< wide text in `wide`/`length` (nullptr prints "(null)")
    Pointer,    ///< any other pointer in `pointer`
    Null,       ///< the nullptr literal
};

/// One captured argument; text is referenced, not copied, for the duration of the call.
struct Arg {
    ArgKind kind = ArgKind::Null;
    uint8_t size = 0;
    union {
        int64_t s;
        uint64_t u = 0;
        double d;
        const char* narrow;
        const wchar_t* wide;
        const void* pointer;
    };
    size_t length = npos; ///< text length, or npos when the text ends at its first zero
    static constexpr size_t npos = static_cast<size_t>(-1);
};

inline Arg MakeFormatArg(std::string_view text) {
    Arg a;
    a.kind = ArgKind::NarrowText;
    a.narrow = text.data() ? text.data() : "";
    a.length = text.size();
    return a;
}

inline Arg MakeFormatArg(std::wstring_view text) {
    Arg a;
    a.kind = ArgKind::WideText;
    a.wide = text.data() ? text.data() : L"";
    a.length = text.size();
    return a;
}

inline Arg MakeFormatArg(const std::string& text) {
    return MakeFormatArg(std::string_view(text));
}
inline Arg MakeFormatArg(const std::wstring& text) {
    return MakeFormatArg(std::wstring_view(text));
}

template <class> inline constexpr bool kUnsupportedFormatArg = false;

/// Captures a scalar, a text pointer or array, any other pointer, or a class that converts to
/// text. Other class types join the engine by declaring their own MakeFormatArg overload beside
/// them (found by argument-dependent lookup).
template <class T> Arg MakeFormatArg(const T& value) {
    using D = std::decay_t<T>;
    Arg a;
    if constexpr (std::is_same_v<D, bool>) {
        a.kind = ArgKind::Signed;
        a.size = sizeof(int);
        a.s = value ? 1 : 0;
    } else if constexpr (std::is_same_v<D, char> || std::is_same_v<D, signed char> ||
                         std::is_same_v<D, unsigned char> || std::is_same_v<D, char8_t>) {
        a.kind = ArgKind::NarrowChar;
        a.size = 1;
        a.u = static_cast<unsigned char>(value);
    } else if constexpr (std::is_same_v<D, wchar_t> || std::is_same_v<D, char16_t> ||
                         std::is_same_v<D, char32_t>) {
        a.kind = ArgKind::WideChar;
        a.size = sizeof(D);
        a.u = static_cast<uint32_t>(value);
    } else if constexpr (std::is_enum_v<D>) {
        return MakeFormatArg(static_cast<std::underlying_type_t<D>>(value));
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        a.kind = ArgKind::Signed;
        a.size = sizeof(D);
        a.s = static_cast<int64_t>(value);
    } else if constexpr (std::is_integral_v<D>) {
        a.kind = ArgKind::Unsigned;
        a.size = sizeof(D);
        a.u = static_cast<uint64_t>(value);
    } else if constexpr (std::is_floating_point_v<D>) {
        a.kind = ArgKind::Floating;
        a.size = sizeof(D);
        a.d = static_cast<double>(value);
    } else if constexpr (std::is_null_pointer_v<D>) {
        a.kind = ArgKind::Null;
    } else if constexpr (std::is_pointer_v<D>) {
        using P = std::remove_cv_t<std::remove_pointer_t<D>>;
        if constexpr (std::is_same_v<P, char> || std::is_same_v<P, char8_t> ||
                      std::is_same_v<P, unsigned char> || std::is_same_v<P, signed char>) {
            a.kind = ArgKind::NarrowText;
            a.narrow = reinterpret_cast<const char*>(static_cast<const P*>(value));
        } else if constexpr (std::is_same_v<P, wchar_t>) {
            a.kind = ArgKind::WideText;
            a.wide = value;
        } else {
            a.kind = ArgKind::Pointer;
            a.pointer = reinterpret_cast<const void*>(value);
        }
    } else if constexpr (std::is_convertible_v<const T&, const wchar_t*>) {
        // A text holder with a conversion to wide text (a BSTR wrapper, say).
        a.kind = ArgKind::WideText;
        a.wide = static_cast<const wchar_t*>(value);
    } else if constexpr (std::is_convertible_v<const T&, const char*>) {
        a.kind = ArgKind::NarrowText;
        a.narrow = static_cast<const char*>(value);
    } else {
        static_assert(kUnsupportedFormatArg<T>, "this type cannot be passed to a printf-style format");
    }
    return a;
}

/// Formats with a wide format; a mismatch or a missing argument renders "<?>".
std::wstring FormatArgs(std::wstring_view format, const Arg* args, size_t count);
/// Formats with a UTF-8 format; wide text arguments are written as UTF-8.
std::string FormatArgs(std::string_view format, const Arg* args, size_t count);

/// Whether a mismatch between conversion and argument also asserts (debug builds only; the
/// default there is on). Tests of the "<?>" rendering switch it off.
void SetMismatchAsserts(bool on);

} // namespace kv::fmt

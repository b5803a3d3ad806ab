// scanf-style parsing into typed out-pointers: the target's own type decides how a value is
// stored, so "%ld" into a LONG writes 32 bits and a text conversion never overruns its target.
// Conversions: %d %i %u %x %X %o (integers), %f %e %g %E %G %a (any with 'l'), %s, %c, %p
// (1–16 hex digits, "0x" optional), %n, %% and assignment suppression with '*'; widths limit a
// field. Parsing stops at the first field that does not match; later targets keep their values.
// %p into an integer stores the number; into a void* it stores the live object with that key, or
// null: text from a file or an earlier run never becomes a pointer.
#pragma once

#include "platform/base/CString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace kv::scan {

/// What a target accepts.
enum class TargetKind : uint8_t {
    Integer,       ///< integer of `size` bytes, `isSigned`
    Floating,      ///< float (size 4) or double (size 8)
    NarrowChars,   ///< char buffer of `capacity` bytes (1 for a plain char pointer)
    WideChars,     ///< wchar_t buffer of `capacity` characters (1 for a plain pointer)
    StdString,     ///< std::string (UTF-8)
    StdWString,    ///< std::wstring
    WideCString,   ///< CString
    NarrowCString, ///< CStringA
    Pointer,       ///< void*
    Unsupported,   ///< anything else: its conversion fails
};

/// One typed target.
struct Target {
    TargetKind kind = TargetKind::Unsupported;
    uint8_t size = 0;
    bool isSigned = false;
    bool isArray = false;
    size_t capacity = 0;
    void* where = nullptr;
};

template <class> inline constexpr bool kAlwaysFalse = false;

/// Captures a pointer to an integer, floating, text or pointer target, or a character array.
template <class T> Target MakeTarget(T&& target) {
    using R = std::remove_reference_t<T>;
    Target t;
    if constexpr (std::is_array_v<R>) {
        using E = std::remove_extent_t<R>;
        t.isArray = true;
        t.capacity = std::extent_v<R>;
        t.where = static_cast<void*>(target);
        if constexpr (std::is_same_v<E, char>)
            t.kind = TargetKind::NarrowChars;
        else if constexpr (std::is_same_v<E, wchar_t>)
            t.kind = TargetKind::WideChars;
        else
            static_assert(kAlwaysFalse<T>, "only char and wchar_t arrays can receive text");
    } else {
        using D = std::decay_t<T>;
        static_assert(std::is_pointer_v<D>, "scan targets are pointers or character arrays");
        using P = std::remove_pointer_t<D>;
        static_assert(!std::is_const_v<P>, "scan targets must be writable");
        t.where = static_cast<void*>(target);
        t.capacity = 1;
        if constexpr (std::is_same_v<P, char>) {
            t.kind = TargetKind::NarrowChars;
        } else if constexpr (std::is_same_v<P, wchar_t>) {
            t.kind = TargetKind::WideChars;
        } else if constexpr (std::is_same_v<P, bool>) {
            t.kind = TargetKind::Unsupported;
        } else if constexpr (std::is_integral_v<P>) {
            t.kind = TargetKind::Integer;
            t.size = sizeof(P);
            t.isSigned = std::is_signed_v<P>;
        } else if constexpr (std::is_same_v<P, float> || std::is_same_v<P, double>) {
            t.kind = TargetKind::Floating;
            t.size = sizeof(P);
        } else if constexpr (std::is_same_v<P, std::string>) {
            t.kind = TargetKind::StdString;
        } else if constexpr (std::is_same_v<P, std::wstring>) {
            t.kind = TargetKind::StdWString;
        } else if constexpr (std::is_same_v<P, CString>) {
            t.kind = TargetKind::WideCString;
        } else if constexpr (std::is_same_v<P, CStringA>) {
            t.kind = TargetKind::NarrowCString;
        } else if constexpr (std::is_same_v<P, void*>) {
            t.kind = TargetKind::Pointer;
        } else {
            static_assert(kAlwaysFalse<T>, "this type cannot receive a scanned field");
        }
    }
    return t;
}

int ScanTargets(std::wstring_view text, std::wstring_view format, const Target* targets, size_t count);
int ScanTargets(std::string_view text, std::string_view format, const Target* targets, size_t count);

} // namespace kv::scan

namespace kv {

/// Parses wide `text`; returns the number of fields assigned, or -1 when the text ends before
/// the first conversion.
template <class... Targets> int Scan(const wchar_t* text, const wchar_t* format, Targets&&... targets) {
    const scan::Target captured[] = {scan::MakeTarget(std::forward<Targets>(targets))..., scan::Target()};
    return scan::ScanTargets(text ? text : L"", format ? format : L"", captured, sizeof...(Targets));
}

/// Parses UTF-8 `text` with a narrow format.
template <class... Targets> int Scan(const char* text, const char* format, Targets&&... targets) {
    const scan::Target captured[] = {scan::MakeTarget(std::forward<Targets>(targets))..., scan::Target()};
    return scan::ScanTargets(text ? text : "", format ? format : "", captured, sizeof...(Targets));
}

} // namespace kv

// Texts handed to automation calls in tests: a BSTR that frees itself.
#pragma once

#include "platform/com/Bstr.h"

#include <string>

namespace kv::testing {

/// A BSTR copy of `text` for one call's argument, freed at the end of the statement or scope.
class Text {
public:
    /// The whole text, a NUL inside it included, as a script's text arrives.
    explicit Text(const std::wstring& text) : value_(SysAllocStringLen(text.data(), UINT(text.size()))) {}
    ~Text() { SysFreeString(value_); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    operator BSTR() const { return value_; }

private:
    BSTR value_;
};

} // namespace kv::testing

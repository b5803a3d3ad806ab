#include "MIL/KV/MDL/MDLReport.h"

#include <array>

std::string mdl_function_name(std::string_view signature) {
    std::string text(signature);
    // Both compilers' spellings of an unnamed namespace; the one with parentheses must go before
    // the parameter list is looked for.
    for (const std::string_view unnamed :
         std::array<std::string_view, 2>{"(anonymous namespace)::", "{anonymous}::"})
        for (size_t at = text.find(unnamed); at != std::string::npos; at = text.find(unnamed))
            text.erase(at, unnamed.size());
    // The name ends where its own parameter list opens (a lambda's list comes after it), and a
    // return type stands before it, a space between.
    std::string_view name(text);
    name = name.substr(0, name.find('('));
    if (const size_t space = name.rfind(' '); space != std::string_view::npos)
        name.remove_prefix(space + 1);
    return std::string(name);
}

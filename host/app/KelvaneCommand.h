// The kelvane program's command line: `kelvane info FILE…`, `kelvane run MACRO`, `--version`.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kv::host {

/// Exit codes of the program.
namespace exit_code {
inline constexpr int kOk = 0;
inline constexpr int kUsage = 2;
inline constexpr int kOpenFailed = 3;
} // namespace exit_code

/// Runs the program's verbs with `arguments` (without the program name); regular output goes to
/// `out`, messages to `error`. Answers the exit code.
int RunKelvane(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& error);

} // namespace kv::host

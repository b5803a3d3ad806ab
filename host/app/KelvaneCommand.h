// The kelvane program's command line: `kelvane info FILE…`, `kelvane run MACRO`, `--version`.
#pragma once

#include "host/api/IKelvane.h"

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

/// Publishes `application` as "Kelvane.Application" (its ProgID key under HKCR and a weak entry in
/// the running-object table) so that later callers find it; answers the registration to revoke.
DWORD PublishApplication(IKelvane* application);

/// Runs the program's verbs with `arguments` (without the program name); regular output goes to
/// `out`, messages to `error`. Answers the exit code.
int RunKelvane(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& error);

} // namespace kv::host

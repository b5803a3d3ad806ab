// The kelvane program's command line: `kelvane [--journal FILE] [--click ITEM]… info FILE…`,
// `kelvane … run MACRO`, `--version`, `--help`. Every session starts the registered add-ins and shuts
// them down at exit.
#pragma once

#include "host/api/IKelvane.h"
#include "platform/ui/Activity.h"

#include <ostream>
#include <string>
#include <vector>

namespace kv::host {

/// Exit codes of the program.
namespace exit_code {
inline constexpr int kOk = 0;
inline constexpr int kUsage = 2;
inline constexpr int kOpenFailed = 3;
inline constexpr int kMacroFailed = 4;
/// A command asked for with --click does not exist, is disabled or failed.
inline constexpr int kCommandFailed = 5;
/// An entry of the --ui-script file could not be played: the user's part of the run failed as a
/// command does.
inline constexpr int kUiScriptFailed = kCommandFailed;
/// The journal asked for with --journal could not be written.
inline constexpr int kJournalFailed = 6;
/// The user stopped the run with Ctrl-C.
inline constexpr int kInterrupted = kv::ui::kInterruptedStatus;
} // namespace exit_code

/// Publishes `application` as "Kelvane.Application" (its ProgID key under HKCR and a weak entry in
/// the running-object table) so that later callers find it; answers the registration to revoke.
DWORD PublishApplication(IKelvane* application);

/// Runs the program's verbs with `arguments` (without the program name); regular output goes to
/// `out`, messages to `error`. Answers the exit code.
int RunKelvane(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& error);

} // namespace kv::host

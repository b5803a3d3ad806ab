// The host program's name and version, as `kelvane --version` and the application object report them.
#pragma once

namespace kv::host {

/// "Kelvane 2026" and the revision text the application object answers.
const wchar_t* ProductName();
const wchar_t* RevisionNumber();

} // namespace kv::host

// The parameters each hole-wizard hole type has, by the names the host shows.
#pragma once

#include "platform/base/WinTypes.h"

#include <string>
#include <vector>

namespace kv::host::features {

/// The parameter names of hole type `holeType` (0–55) in the host's order; none for other types.
std::vector<std::wstring> HoleParameterNames(LONG holeType);
/// True for the names that are a hole's diameter (or a diameter of its counterbore, sink, drill
/// or thread): a value there must be above zero.
bool IsDiameterName(const std::wstring& name);

} // namespace kv::host::features

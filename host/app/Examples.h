// The shipped example documents, written from code until the builder makes them.
#pragma once

#include "host/model/DocumentData.h"

#include <string>

namespace kv::host {

/// A bracket part: two configurations ("Default" and the derived "Light", which keeps the
/// lightening cut), a feature tree with sketches under their features, and properties.
DocumentData BracketExample();

/// Writes every example into `folder` (created when missing); false with `*message` on failure.
bool WriteExamples(const std::wstring& folder, std::wstring* message);

} // namespace kv::host

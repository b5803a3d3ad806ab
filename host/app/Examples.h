// The shipped example documents, written from code until the builder makes them.
#pragma once

#include "host/model/DocumentData.h"

#include <string>

namespace kv::host {

/// A bracket part: two configurations ("Default" and the derived "Light", which keeps the
/// lightening cut), a feature tree with sketches under their features, and properties.
DocumentData BracketExample();

/// A spacer part: one 40 × 20 × 10 mm block body.
DocumentData SpacerExample();
/// An assembly of the bracket twice and the spacer once, the files in `folder`; the second
/// bracket is suppressed in its configuration "Single".
DocumentData BracketAssemblyExample(const std::wstring& folder);
/// A drawing of the bracket in `folder` on two sheets: front and top views on "Sheet1", an
/// isometric view at half scale on "Sheet2".
DocumentData BracketDrawingExample(const std::wstring& folder);

/// Writes every example into `folder` (created when missing); false with `*message` on failure.
bool WriteExamples(const std::wstring& folder, std::wstring* message);

} // namespace kv::host

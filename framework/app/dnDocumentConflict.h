// What opening a document file meets among the documents the framework has wrapped
// (CKvApp::CheckDocumentConflict). The comparison tools answer these numbers to their callers.
#pragma once

namespace dn_conflict {
inline constexpr int kNone = 0;
/// A wrapped document at this path in another configuration.
inline constexpr int kSameFileOtherConfiguration = 4;
/// A wrapped document at another path with the same file name.
inline constexpr int kSameFileName = 7;
/// A wrapped document at this path in the configuration (in any when it is empty).
inline constexpr int kSameFileAndConfiguration = 28;
} // namespace dn_conflict

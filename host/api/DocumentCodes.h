// The numbers callers pass to and read from the host's document calls: document types, open and
// save options, display modes. Named once here so that a tool says which one it means.
#pragma once

#include "platform/base/WinTypes.h"

/// Document types (IModelDoc2::GetType, IKelvane::OpenDocument, the active document's type).
namespace kv::host::doc_type {
inline constexpr LONG kNone = 0;
inline constexpr LONG kPart = 1;
inline constexpr LONG kAssembly = 2;
inline constexpr LONG kDrawing = 3;
} // namespace kv::host::doc_type

/// Document kind codes (IModelDoc2::GetKindCode). The host answers the first three; the reserved
/// codes are answered by no document it opens and are named for the callers that map them.
namespace kv::host::kind_code {
inline constexpr LONG kPart = 0;
inline constexpr LONG kAssembly = 1;
inline constexpr LONG kDrawing = 2;
inline constexpr LONG kReserved3 = 3;
inline constexpr LONG kReserved4 = 4;
inline constexpr LONG kReserved8 = 8;
} // namespace kv::host::kind_code

/// Option bits of IKelvane::OpenDocument.
namespace kv::host::open_option {
inline constexpr LONG kSilent = 0x1;   ///< no questions to the user
inline constexpr LONG kReadOnly = 0x2; ///< open the file read-only
} // namespace kv::host::open_option

/// Option bits of IModelDoc2::Save and SaveAs.
namespace kv::host::save_option {
inline constexpr LONG kSilent = 0x1; ///< no questions to the user
} // namespace kv::host::save_option

/// Display modes (IModelDoc2::SetDisplayMode, IModelView::get_DisplayMode).
namespace kv::host::display_mode {
inline constexpr LONG kWireframe = 1;
inline constexpr LONG kShaded = 2;
inline constexpr LONG kHiddenLinesRemoved = 3;
inline constexpr LONG kHiddenLinesGreyed = 4;
inline constexpr LONG kShadedWithEdges = 5;
/// Edges drawn over the faces, turned on or off by SetDisplayMode's flag.
inline constexpr LONG kEdgesOverlay = 6;
} // namespace kv::host::display_mode

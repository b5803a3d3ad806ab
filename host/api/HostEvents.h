// Dispatch ids of the host's events, by source. The host fires them synchronously with
// IDispatch::Invoke(id, DISPATCH_METHOD) on every advised sink, in Advise order.
#pragma once

#include "platform/com/Unknown.h"

namespace kv::host::event {

// Application (DKelvaneEvents).
inline constexpr DISPID kFileOpenPostNotify = 1;   ///< BSTR path: last step of an open
inline constexpr DISPID kDocumentNewNotify = 2;    ///< IDispatch document, long type
inline constexpr DISPID kApplicationDestroy = 3;   ///< no arguments: exit, before documents close
inline constexpr DISPID kActiveDocumentChange = 4; ///< no arguments
inline constexpr DISPID kFileOpenPreNotify = 16;   ///< BSTR path, long type: before a file loads

// Documents (part; assembly and drawing share the ids they fire).
inline constexpr DISPID kRegenerationPre = 1;               ///< no arguments
inline constexpr DISPID kDocumentDestroy = 2;               ///< no arguments: inside CloseDocument
inline constexpr DISPID kRegenerationPost = 3;              ///< no arguments
inline constexpr DISPID kViewActivated = 4;                 ///< no arguments
inline constexpr DISPID kSelectionChange = 5;               ///< no arguments: once per changing call
inline constexpr DISPID kViewCreated = 14;                  ///< IDispatch view
inline constexpr DISPID kFileSavePre = 19;                  ///< no arguments
inline constexpr DISPID kFileSavePost = 26;                 ///< no arguments
inline constexpr DISPID kFeatureEdited = 27;                ///< no arguments
inline constexpr DISPID kBodyVisibilityChange = 29;         ///< no arguments
inline constexpr DISPID kFileSaveAsNotify = 31;             ///< long, BSTR path
inline constexpr DISPID kSheetActivated = 24;               ///< drawings: no arguments
inline constexpr DISPID kComponentStateChange = 11;         ///< assemblies: no arguments
inline constexpr DISPID kComponentConfigurationChange = 33; ///< assemblies: no arguments

// Model views (DModelViewEvents).
inline constexpr DISPID kViewRepaintPre = 1;  ///< long paint type; a VT_BOOL true answer skips the repaint
inline constexpr DISPID kViewChanged = 2;     ///< VARIANT of 13 doubles
inline constexpr DISPID kViewDestroy = 3;     ///< no arguments
inline constexpr DISPID kViewResized = 4;     ///< no arguments
inline constexpr DISPID kViewRepaintPost = 5; ///< no arguments

} // namespace kv::host::event

// The names of the drawing files a bend-sequence run writes, by the three naming schemes of
// the page's file-name option.
#pragma once

#include "platform/base/CString.h"

/// The drawing extension every drawing file name ends with.
inline constexpr const wchar_t* kDrawingExtension = L".kvldrw";
/// The characters a name text may not hold.
inline constexpr const wchar_t* kRefusedNameCharacters = L"/:*?\"<>|";
/// The characters a name text may not be made of alone.
inline constexpr const wchar_t* kEmptyNameCharacters = L". ";

/// The drawing file name of one body: option 0 "N_body_model.kvldrw", 1 "body_model_N.kvldrw",
/// 2 "body_N.kvldrw" (with `testExtension`, N keeps an extension ".kvldrw" of any letter case
/// instead of getting a second one). An empty name text gives "body_model.kvldrw" whatever the
/// option; an option other than 0, 1 and 2 gives "".
CString dnBodyDrawingFileName(int option, const CString& nameText, const CString& bodyName,
                              const CString& modelTitle, bool testExtension);
/// The file name of the one drawing of all bodies, by the same schemes ("N_model.kvldrw",
/// "model_N.kvldrw", "N.kvldrw"; "model.kvldrw" for an empty name text). False for an option
/// other than 0, 1 and 2, which leaves `name` alone.
bool dnSingleDrawingFileName(int option, const CString& nameText, const CString& modelTitle,
                             bool testExtension, CString& name);
/// Whether the name text holds none of kRefusedNameCharacters and, unless empty, is not made of
/// kEmptyNameCharacters alone.
bool dnIsValidDrawingNameText(const CString& text);
/// `folder` with a trailing separator ("/" unless it already ends with "/" or "\").
CString dnWithTrailingSeparator(const CString& folder);

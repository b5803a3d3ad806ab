// Turning outside text (document, file, view and user names) into text that stands in a
// report page as written: the report markup functions take markup, so plain values go through
// these first.
#pragma once

#include "platform/base/CString.h"

/// `text` with & < > " ' written as character references; plain text is unchanged.
CString HtmlEscape(const CString& text);
/// HtmlEscape, and "|" written as "&#124;", for a value that becomes one cell of a row.
CString HtmlEscapeCell(const CString& text);
/// A relative link target: every byte of the UTF-8 text other than letters, digits, "-", ".",
/// "_", "~" and "/" written as %XX.
CString EncodeLinkPath(const CString& path);

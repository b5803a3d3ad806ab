// Texts handed to the host: an owned BSTR, with MFC's memory exception when there is no room for
// it, as the comparison tools' callers catch.
#pragma once

#include "platform/com/ComError.h"
#include "platform/mfc/Exceptions.h"

/// A copy of `text` (null stays null) held by its owner.
inline _bstr_t dnHostText(const wchar_t* text) {
    try {
        return _bstr_t(text);
    } catch (const _com_error&) {
        AfxThrowMemoryException();
    }
}

// dnStrtok: a text split once into tokens, handed out by index or through a cursor.
#pragma once

#include "platform/base/CString.h"
#include "platform/mfc/Collections.h"

/// Tokens of a text split at any of a set of delimiter characters; runs of delimiters count as
/// one, so no token is empty.
class dnStrtok {
public:
    /// Splits `text` at every character of `delimiters`.
    dnStrtok(const CString& text, const CString& delimiters);
    virtual ~dnStrtok();

    /// The number of tokens.
    int GetCount() const { return m_count; }
    /// The token at `index` (the cursor moves there), or "" with the cursor unchanged.
    CString GetToken(int index);
    /// The first token; false (and `token` unchanged) when there is none.
    bool GetFirstToken(CString& token);
    /// The last token; false (and `token` unchanged) when there is none.
    bool GetLastToken(CString& token);
    /// The token after the cursor; false when the cursor is on the last one.
    bool GetNextToken(CString& token);
    /// The token before the cursor; false when the cursor is on the first one.
    bool GetPrevToken(CString& token);

private:
    CStringArray m_tokens;
    int m_count = 0;
    int m_cursor = -1;
};

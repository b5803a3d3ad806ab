// Scoped ownership of one open registry key handle.
#pragma once

#include "platform/win32/Registry.h"

/// Closes the registry key it holds when it goes out of scope; a null handle is left alone.
class CRegKeyHolder {
public:
    explicit CRegKeyHolder(HKEY key) : m_key(key) {}
    ~CRegKeyHolder() {
        if (m_key)
            RegCloseKey(m_key);
    }
    CRegKeyHolder(const CRegKeyHolder&) = delete;
    CRegKeyHolder& operator=(const CRegKeyHolder&) = delete;

    /// The held handle (null when opening failed).
    HKEY Get() const { return m_key; }

private:
    HKEY m_key;
};

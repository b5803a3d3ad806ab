// A host application toggle, or a document's integer setting, switched for the length of one
// step and put back afterwards.
#pragma once

#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"

/// Saves toggle `id` of the host application and sets it; Restore writes the saved value back.
class dnUserToggleScope {
public:
    /// Reads and saves the toggle (any non-zero answer counts as 1), then sets it to 1 when
    /// `value` is non-zero, else 0. Nothing happens without an application.
    dnUserToggleScope(IKelvane* host, long id, int value);
    dnUserToggleScope(const dnUserToggleScope&) = delete;
    dnUserToggleScope& operator=(const dnUserToggleScope&) = delete;

    /// Writes the saved value back; the callers call it when their step ends.
    void Restore();

private:
    IKelvane* m_host;
    long m_id;
    int m_saved = 0;
};

/// Saves integer setting `id` of a document and sets it; Restore writes the saved value back.
class dnUserIntScope {
public:
    /// Reads and saves the setting, then sets it to `value`. Nothing happens without a document.
    dnUserIntScope(IModelDoc2* doc, long id, int value);
    dnUserIntScope(const dnUserIntScope&) = delete;
    dnUserIntScope& operator=(const dnUserIntScope&) = delete;

    void Restore();

private:
    IModelDoc2* m_doc;
    long m_id;
    LONG m_saved = 0;
};

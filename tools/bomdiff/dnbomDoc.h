// Compare BOMs' record of a host document: the framework wrapper it made, the document's BOM
// display setting as it found it, and the document's block.
#pragma once

#include "host/api/IModelDoc.h"

class CKvModelDoc;

/// Ties a host document to the tool; the wrapper points back to it through its tool data.
class dnbomDoc {
public:
    /// Kind 0 makes a part wrapper, 1 an assembly wrapper, 2 a drawing wrapper; any other kind
    /// leaves the wrapper null. Reads the document's BOM view toggle.
    dnbomDoc(int kind, IModelDoc* doc);
    dnbomDoc(const dnbomDoc&) = delete;
    dnbomDoc& operator=(const dnbomDoc&) = delete;

    /// The wrapper (owned by the application once listed).
    CKvModelDoc* GetDoc() const { return m_doc; }
    /// The record of a wrapper, null for null or a wrapper of another tool.
    static dnbomDoc* Of(CKvModelDoc* doc);

    /// Unblocks the document when the host reports it blocked: 1, else 0.
    int Unblock();
    /// Blocks the document with state 3 when the host reports it free: 1, else 0.
    int Block();
    /// Switches BOM view toggle on (off) when it is not yet; marks it changed when the host confirms.
    void SetBomViewOn();
    void SetBomViewOff();
    /// Gives BOM view toggle its value of before, when the tool changed it.
    void RestoreBomView();
    bool IsSettingChanged() const { return m_settingChanged; }
    short GetSavedSetting() const { return m_savedSetting; }

private:
    IModelDoc2* Host() const;
    /// Sets BOM view toggle to `on` when it is not; marks it changed when the host confirms.
    void SwitchBomView(bool on);

    CKvModelDoc* m_doc = nullptr;
    short m_savedSetting = 0;
    bool m_settingChanged = false;
};

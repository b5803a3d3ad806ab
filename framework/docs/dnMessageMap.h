// Message texts by id: a tool fills its map once from its resource library, and its engine code
// looks texts up by id without touching resources.
#pragma once

#include "platform/mfc/Afx.h"

/// A run of a map's table: message ids `firstMessage`.. take resource ids `firstResource`.. in step.
struct dnMessageRun {
    int firstMessage;
    int lastMessage;
    unsigned firstResource;
};

class dnMessageMap {
public:
    dnMessageMap();
    virtual ~dnMessageMap();
    dnMessageMap(const dnMessageMap&) = delete;
    dnMessageMap& operator=(const dnMessageMap&) = delete;

    /// Loads the map's texts; true when every text was loaded.
    virtual bool Fill() = 0;

    /// Stores a copy of `text` under `id`, replacing an earlier one.
    void SetText(int id, const CString& text);
    /// The text under `id`; empty when there is none (the id is not added).
    CString GetText(int id) const;

protected:
    /// For the derived maps' Fill: loads string resource `resourceId` from the tool's resource
    /// library and stores it under `messageId`; false (and nothing stored) when it does not load.
    bool LoadText(int messageId, UINT resourceId);

private:
    CMap<int, int, CString, const CString&> m_texts;
};

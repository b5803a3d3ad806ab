// What the feature-wrapper tests share: a message map whose texts are "m<id>".
#pragma once

#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/dnMessageMap.h"

/// Installs a message map answering "m<id>" for ids 0 to 2000 while it lives.
class ScopedTestMessages : public dnMessageMap {
public:
    ScopedTestMessages() {
        for (int id = 0; id <= 2000; ++id) {
            CString text;
            text.Format(L"m%d", id);
            SetText(id, text);
        }
        SetText(1, L"Yes");
        SetText(2, L"No");
        SetText(203, L"%d faces");
        dnfrskvMsgMap = this;
    }
    ~ScopedTestMessages() override { dnfrskvMsgMap = nullptr; }
    bool Fill() override { return true; }
};

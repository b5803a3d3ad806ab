// Compare BOMs' host-menu frame: the tool's item under the suite's menu, once per document kind.
#pragma once

#include "framework/app/dnfckvFrame.h"

class CdnCompBOMsApp;

class dncompbomsFrame : public dnfckvFrame {
public:
    explicit dncompbomsFrame(CdnCompBOMsApp* app);

    /// Adds the suite's menu (string 2004) before the menu-bar item of string 2018, at 6 when
    /// there is none, and the tool's item (2003, hint 2017) under it: first (`first`) or last.
    /// Answers false.
    bool AddDefaultMenus(bool first) override;
};

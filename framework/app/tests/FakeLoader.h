// What the stand-in loader module of the context-help tests records.
#pragma once

#include "host/api/IKelvane.h"

#include <string>

struct FakeLoaderState {
    IKelvane* host = nullptr;
    int cookie = 0;
    int hostCalls = 0;
    int cookieCalls = 0;
    int helpCalls = 0;
    std::wstring helpFile;
    UINT helpCommand = 0;
    DWORD_PTR helpData = 0;
};

// A counted interface object for the list and holder tests.
#pragma once

#include "platform/com/Unknown.h"

class CountedObject : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    int refs = 1;
};

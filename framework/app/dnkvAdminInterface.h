// What the tool application uses of the process-wide admin object. The admin library itself
// is its own module; until it is bound (CKvApp::SetAdminLibrary) no admin object is reached.
#pragma once

#include "platform/mfc/Afx.h"

/// The process-wide admin object, seen through the calls the tool application makes.
class dnkvAdminInterface {
public:
    /// Clears the running flag of tool `id` (0 <= id < 10; other ids are ignored).
    virtual void ReSetToolRunning(long id) = 0;
    /// Drops one external reference; the last one destroys the object.
    virtual DWORD ExternalRelease() = 0;

protected:
    ~dnkvAdminInterface() = default;
};

/// The admin library's entry points: the object (created on first call) and whether it lives.
struct dnkvAdminLibrary {
    dnkvAdminInterface* (*getAdmin)() = nullptr;
    int (*isValid)() = nullptr;
};

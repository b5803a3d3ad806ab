// A module whose DllMain refuses to attach: loading it must fail and still run its detach.
#include "platform/base/Export.h"
#include "platform/win32/Module.h"

#include <cstdlib>

BOOL DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_DETACH)
        setenv("KV_FAILING_DETACHED", "1", 1);
    return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
}

KV_EXPORT int FailingExport() {
    return 1;
}

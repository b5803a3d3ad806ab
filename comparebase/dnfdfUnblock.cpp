#include "comparebase/dnfdfUnblock.h"

#include "framework/docs/CKvModelDoc.h"
#include "platform/com/ComPtr.h"

int UnblockDocument(CKvModelDoc* doc) {
    if (!doc)
        return 0;
    kv::ComPtr<IModelDoc2> host;
    host.Attach(doc->QueryDocInterface());
    if (!host)
        return 0;
    LONG state = 0;
    host->GetBlockingState(&state);
    if (state == 0)
        return 0;
    host->ResetBlockingState();
    return 1;
}

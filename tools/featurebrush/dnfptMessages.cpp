/*
 * Shows the tool's messages through the host application, with texts loaded by number from the
 * language library; without an app object or a host the call returns and nothing is shown.
 */
#include "tools/featurebrush/dnfptMessages.h"

#include "framework/app/dnResLoader.h"
#include "host/api/IKelvane.h"
#include "platform/com/ComError.h"
#include "tools/featurebrush/dnfptApp.h"

namespace {

constexpr LONG kMessageIcon = kv::host::message_icon::kWarning;
constexpr LONG kMessageButtons = kv::host::message_buttons::kOk;

} // namespace

CString dnfptLoadToolString(UINT id) {
    dnResLoader scope;
    return dnLoadToolText(id);
}

void dnfptShowMessage(int stringId) {
    dnfptShowText(dnfptLoadToolString(static_cast<UINT>(stringId)));
}

void dnfptShowText(CString text) {
    dnResLoader scope;
    IKelvane* host = g_pFPTApp ? g_pFPTApp->GetHostApp() : nullptr;
    if (!host)
        return;
    // The wrapper owns the BSTR during the call and frees it on return.
    const _bstr_t message(text.GetString());
    LONG answer = 0;
    host->SendMessageToUser(message.GetBSTR(), kMessageIcon, kMessageButtons, &answer);
}

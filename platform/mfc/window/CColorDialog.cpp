#include "platform/mfc/window/CColorDialog.h"

#include "platform/base/ModuleState.h"
#include "platform/mfc/window/Internal.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiText.h"

KV_PLATFORM_CLASS(CColorDialog, CDialog)

CColorDialog::CColorDialog(COLORREF initial, DWORD, CWnd* parent) : CDialog(0, parent), m_color(initial) {}

INT_PTR CColorDialog::DoModal() {
    kv::ui::Request request;
    request.kind = kv::ui::Kind::Color;
    request.color = m_color;
    request.owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (kv::ModuleState* state = kv::CurrentModuleState())
        request.module = kv::ui::ModuleName(state->module);
    const kv::ui::Answer answer = kv::ui::Ask(request);
    if (answer.code != IDOK)
        return IDCANCEL;
    m_color = answer.color;
    return IDOK;
}

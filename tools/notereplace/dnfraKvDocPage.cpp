// The tool document's page: shown on the document's first start and deleted with the document.
#include "framework/app/dnResLoader.h"
#include "pageframework/dialogs/ResourceHandles.h"
#include "tools/notereplace/dnPMPropPageFindRplAnnot.h"
#include "tools/notereplace/dnfraApp.h"
#include "tools/notereplace/dnfraDefs.h"
#include "tools/notereplace/dnfraKvDoc.h"

namespace {

constexpr long kPageOptions = 4101;

} // namespace

int dnfraKvDoc::ShowPage() {
    dnResLoader scope;
    SetToolResourceHandle();
    if (m_page) {
        m_page->ShowPage();
    } else if (g_pFraApp) {
        m_page = std::make_unique<dnPMPropPageFindRplAnnot>(
            g_pFraApp->GetHostApp(), this, dnLoadText(dnfra::kIdsTitle), kPageOptions, 1, nullptr);
    }
    if (g_pFraApp)
        g_pFraApp->ApplyPageState(m_page.get());
    return 1;
}

void dnfraKvDoc::DeletePage() {
    m_page.reset();
}

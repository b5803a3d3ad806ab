// The tool document's page: shown on the document's first start and deleted with the document.
#include "tools/notereplace/dnfraKvDoc.h"

int dnfraKvDoc::ShowPage() {
    return 1;
}

void dnfraKvDoc::DeletePage() {
    m_page = nullptr;
}

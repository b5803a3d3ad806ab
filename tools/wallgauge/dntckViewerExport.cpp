// The session's export of the coloured result as a viewer part file.
#include "tools/wallgauge/dntckKvDoc.h"

int dntckKvDoc::ExportToViewer(const CString&) {
    return 0;
}

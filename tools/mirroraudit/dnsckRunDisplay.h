// What a check run changes in the host document's display while it paints its results: the edges
// drawn over the faces and the display-options flag go off (the document puts them back when the
// check ends), and the run's own highlight colour replaces the document's for the run.
#pragma once

#include "host/api/iids.h"

struct IModelDoc2;

/// Switches the edges drawn over the faces and the display-options flag off.
void dnsckClearEdgeDisplay(IModelDoc2* model);

/// The run's highlight colour (0xFFEAFF) set, with the toggle that would override it off, while
/// the object lives; the document's own values are written back when it goes.
class dnsckRunHighlight {
public:
    explicit dnsckRunHighlight(IModelDoc2* model);
    ~dnsckRunHighlight();
    dnsckRunHighlight(const dnsckRunHighlight&) = delete;
    dnsckRunHighlight& operator=(const dnsckRunHighlight&) = delete;

private:
    IModelDoc2* m_model; ///< not counted: the page's document outlives the run
    LONG m_savedColour = 0;
    VARIANT_BOOL m_savedToggle = VARIANT_FALSE;
};

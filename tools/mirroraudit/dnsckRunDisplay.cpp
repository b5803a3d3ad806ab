/*
 * Turns off what would draw over a run's painted faces and swaps in the run's highlight colour.
 * The clearing function is one-way and remembers nothing, whereas the highlight object saves two
 * document preferences on construction and writes them back on destruction.
 */
#include "tools/mirroraudit/dnsckRunDisplay.h"

#include "host/api/IDocOptions.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModelView.h"
#include "host/api/PreferenceIds.h"
#include "platform/com/ComPtr.h"

namespace {

/// The highlight colour a run paints with.
constexpr long kRunHighlight = 0xFFEAFF;

} // namespace

void dnsckClearEdgeDisplay(IModelDoc2* model) {
    // The run needs the edges over the faces off; the document puts the mode back at its end.
    kv::ComPtr<IModelView> view;
    // Each setting is read first and written only when it is on, so a document that already has
    // both off is not touched.
    if (SUCCEEDED(model->GetActiveView(view.GetAddressOf())) && view) {
        VARIANT_BOOL edges = VARIANT_FALSE;
        if (SUCCEEDED(view->get_DisplayMode(kv::host::display_mode::kEdgesOverlay, &edges)) && edges)
            model->SetDisplayMode(kv::host::display_mode::kEdgesOverlay, VARIANT_FALSE);
    }
    kv::ComPtr<IDocOptions> options;
    LONG flag = 0;
    if (SUCCEEDED(model->GetDisplayOptions(options.GetAddressOf())) && options &&
        SUCCEEDED(options->get_Flag(&flag)) && flag)
        options->put_Flag(0);
}

dnsckRunHighlight::dnsckRunHighlight(IModelDoc2* model) : m_model(model) {
    VARIANT_BOOL done = VARIANT_FALSE;
    // Both values are read before either is written, because the destructor has to write back the
    // document's own state and not the run's.
    model->GetUserPreferenceIntegerValue(kv::host::doc_integer::kBackgroundColour, &m_savedColour);
    model->GetUserPreferenceToggle(kv::host::doc_toggle::kRunHighlightOff, &m_savedToggle);
    if (m_savedToggle)
        model->SetUserPreferenceToggle(kv::host::doc_toggle::kRunHighlightOff, VARIANT_FALSE, &done);
    model->SetUserPreferenceIntegerValue(kv::host::doc_integer::kBackgroundColour, kRunHighlight, &done);
}

dnsckRunHighlight::~dnsckRunHighlight() {
    VARIANT_BOOL done = VARIANT_FALSE;
    m_model->SetUserPreferenceIntegerValue(kv::host::doc_integer::kBackgroundColour, m_savedColour, &done);
    m_model->SetUserPreferenceToggle(kv::host::doc_toggle::kRunHighlightOff, m_savedToggle, &done);
}

// The result display: the volume results drawn in colour in the compared parts (display mode 1)
// or in the result document (mode 2), the parts made transparent, and the compared documents'
// views brought to one orientation and kept in step.
#include "tools/shapediff/CDiffSet.h"

#include "MIL/MilComList.h"
#include "framework/settings/CSettingsKey.h"
#include "frameworkbase/dnScopedValue.h"
#include "host/api/IBody.h"
#include "host/api/IModelDoc.h"
#include "host/api/IModelView.h"
#include "platform/com/ArrayVariant.h"
#include "tools/shapediff/CAddInApp.h"
#include "tools/shapediff/CAddInDoc.h"
#include "tools/shapediff/CGraphicsView.h"

#include <vector>

namespace {

constexpr LONG kIsometricView = 7;
/// The eighth material value: transparency.
constexpr int kTransparency = 7;

/// A colour of the tool key; the registered default when the value is missing.
COLORREF Colour(const wchar_t* name, COLORREF fallback) {
    // GetColorValue's result is not looked at, so the fallback has to be in `value` before the
    // call. It is also the answer when there is no application object or no settings key.
    COLORREF value = fallback;
    if (CSettingsKey* key = m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr)
        key->GetColorValue(name, value);
    return value;
}

/// The colour of the first setting, or of the second when the first is missing.
COLORREF ColourOr(const wchar_t* name, const wchar_t* other, COLORREF fallback) {
    // No colour is all ones: the value stays so exactly when the key lacks it.
    constexpr COLORREF kMissing = 0xFFFFFFFF;
    COLORREF value = kMissing;
    if (CSettingsKey* key = m_pTheApp ? m_pTheApp->GetAppSettings() : nullptr)
        key->GetColorValue(name, value);
    // Three steps: the first setting, then the second, then the default. With both names missing,
    // the call in ShowOwnSubtraction ends at 0xe10000.
    return value != kMissing ? value : Colour(other, fallback);
}

COLORREF IntersectColour() {
    // COLORREF keeps red in the lowest byte, so 0x808000 reads as red 0, green 128, blue 128: a
    // teal.
    return Colour(L"IntersectBodyColor", 0x808000);
}
COLORREF FirstSubtractColour() {
    // By the same byte order 0xe10000 is red 0, green 0, blue 225: a strong blue, not a red.
    return Colour(L"Part1SubtractColor", 0xe10000);
}
COLORREF SecondSubtractColour() {
    // 0x404080 is red 128, green 64, blue 64: a dull red.
    return Colour(L"Part2SubtractColor", 0x404080);
}

/// The wrapper's body display routine, for a wrapper that may be missing.
void DisplayBodies(CAddInDoc* doc, mil_list& bodies, COLORREF colour, bool show) {
    if (doc)
        doc->DisplayBodies(bodies, colour, show);
}

std::vector<double> MaterialValues(const VARIANT& values) {
    return kv::com::ArrayElements<double>(values);
}

/// Every solid body of the wrapper's part, one reference each.
std::vector<kv::ComPtr<IBody2>> SolidBodies(CAddInDoc* doc) {
    mil_list list;
    // A missing wrapper leaves the list empty, so callers' loops over the result do not run and
    // their use of `doc` inside the loop never meets null.
    if (doc)
        doc->GetBodies(kv::host::kBodySolid, list);
    return mil_take_references<IBody2>(list);
}

void GiveValues(CAddInDoc* doc, const std::vector<double>& values) {
    // Empty means that no values were saved for this part; its bodies then keep the look they
    // have.
    if (values.empty())
        return;
    for (const kv::ComPtr<IBody2>& body : SolidBodies(doc)) {
        const _variant_t packed = kv::com::MakeArray(values);
        VARIANT_BOOL done = 0;
        body->SetMaterialPropertyValues(packed, &done);
        doc->NoteUnkeptChange();
    }
}

// Goes from the host's active view to the wrapper's own view object. Null when the wrapper, its
// model or an active view is missing, or when the child found is not a CGraphicsView; callers must
// test for it.
CGraphicsView* ActiveViewOf(CAddInDoc* doc) {
    IModelDoc2* host = doc ? doc->GetModelDoc2() : nullptr;
    kv::ComPtr<IModelView> view;
    if (!host || FAILED(host->GetActiveView(&view)) || !view)
        return nullptr;
    return dynamic_cast<CGraphicsView*>(doc->FindChild(view.Get()));
}

} // namespace

// Mode 1 draws the same body list in both compared parts, mode 2 draws it once in the result
// document. Any other mode draws nothing.
void CDiffSet::ShowIntersection(bool show) {
    if (m_nVolumeMode == 1) {
        DisplayBodies(m_pDocA, m_IntersectBodies, IntersectColour(), show);
        DisplayBodies(m_pDocB, m_IntersectBodies, IntersectColour(), show);
    } else if (m_nVolumeMode == 2) {
        DisplayBodies(m_pResultDoc, m_IntersectBodies, IntersectColour(), show);
    }
}

// "Own" is relative to the part drawn in: in mode 1, A shows A minus B and B shows B minus A, both
// in the first colour. The single document of mode 2 has no such viewpoint, so there this method
// stands for B minus A.
void CDiffSet::ShowOwnSubtraction(bool show) {
    if (m_nVolumeMode == 1) {
        // The copies are used here because ShowOtherSubtraction draws the originals in the
        // opposite part. Each subtraction list therefore goes to one compared part only.
        DisplayBodies(m_pDocA, m_AMinusBCopies, FirstSubtractColour(), show);
        if (m_pDocB)
            DisplayBodies(m_pDocB, m_pDocB->GetBMinusACopies(), FirstSubtractColour(), show);
    } else if (m_nVolumeMode == 2 && m_pDocB) {
        DisplayBodies(m_pResultDoc, m_pDocB->GetBMinusABodies(),
                      ColourOr(L"Part2SubtractColor", L"Part1SubtractColor", 0xe10000), show);
    }
}

// The counterpart of ShowOwnSubtraction: in mode 1 each part shows what only the other one has,
// from the original bodies. In mode 2 it stands for A minus B.
void CDiffSet::ShowOtherSubtraction(bool show) {
    if (m_nVolumeMode == 1) {
        DisplayBodies(m_pDocB, m_AMinusBBodies, SecondSubtractColour(), show);
        if (m_pDocB)
            DisplayBodies(m_pDocA, m_pDocB->GetBMinusABodies(), SecondSubtractColour(), show);
    } else if (m_nVolumeMode == 2) {
        DisplayBodies(m_pResultDoc, m_AMinusBBodies,
                      ColourOr(L"Part1SubtractColor", L"Part2SubtractColor", 0x404080), show);
    }
}

// In mode 1 this only makes the parts transparent and does not draw the result bodies; in mode 2
// it draws all three results. A status other than kDiffCompared goes straight on to aligning the
// views.
void CDiffSet::ShowVolumeResults() {
    if (m_VolumeStatus == kDiffCompared) {
        if (m_nVolumeMode == 1) {
            MakePartsTransparent();
        } else if (m_nVolumeMode == 2) {
            // The document is opened on first need and reused afterwards, so repeated calls redraw
            // into the same one. If it cannot be opened, the method ends without aligning the
            // views.
            if (!m_pResultDoc && m_pTheApp) {
                m_pResultDoc = m_pTheApp->OpenNewDoc();
                if (!m_pResultDoc)
                    return;
                m_pResultDoc->SetTitle(MakeResultDocumentName());
            }
            ShowOtherSubtraction(true);
            ShowOwnSubtraction(true);
            ShowIntersection(true);
        }
    }
    AlignViews(m_Alignment);
}

// Gives A the inverse transform and B and the result document the alignment itself, redraws all of
// them, then lets one view lead the others. The answer is true in every case, also with no
// document present.
bool CDiffSet::AlignViews(const mil_transform& alignment) {
    mil_transform inverse;
    mil_transform_init(&inverse);
    mil_transform_inverse(&alignment, &inverse);
    if (m_pDocA)
        mil_transform_copy(&m_pDocA->GetAlignment(), &inverse);
    for (CAddInDoc* doc : {m_pDocB, m_pResultDoc})
        if (doc)
            mil_transform_copy(&doc->GetAlignment(), &alignment);
    for (CAddInDoc* doc : {m_pDocA, m_pDocB, m_pResultDoc}) {
        IModelDoc2* host = doc ? doc->GetModelDoc2() : nullptr;
        if (!host)
            continue;
        // A silent run leaves the orientation of the host's views alone; the redraw below still
        // happens.
        if (!m_bSilent) {
            host->ShowNamedView(_bstr_t(L""), kIsometricView);
        }
        host->RedrawDocument();
    }
    // The leading view comes from A if present, else from B, else from the result document.
    // SyncViews does nothing unless m_bViewSync is set.
    CAddInDoc* source = m_pDocA ? m_pDocA : m_pDocB ? m_pDocB : m_pResultDoc;
    IModelDoc2* host = source ? source->GetModelDoc2() : nullptr;
    kv::ComPtr<IModelView> view;
    if (host && SUCCEEDED(host->GetActiveView(&view)) && view)
        SyncViews(view.Get());
    return true;
}

void CDiffSet::SyncViews(IModelView* source) {
    if (!m_bViewSync || m_bInViewSync || !source)
        return;
    // Moving the other views raises their view events, which would synchronise again.
    const dnScopedValue<BYTE> syncing(m_bInViewSync, 1);
    CGraphicsView* from = nullptr;
    std::vector<CAddInDoc*> others;
    for (CAddInDoc* doc : {m_pDocA, m_pDocB, m_pResultDoc}) {
        if (!doc)
            continue;
        // Finding `source` among a wrapper's children tells which document owns it; the others
        // become targets. If no compared document owns the view, `from` stays null and the second
        // loop changes nothing.
        if (CGraphicsView* view = dynamic_cast<CGraphicsView*>(doc->FindChild(source)))
            from = view;
        else
            others.push_back(doc);
    }
    for (CAddInDoc* doc : others) {
        CGraphicsView* to = ActiveViewOf(doc);
        if (from && to) {
            to->SyncFrom(from);
            if (IModelDoc2* host = doc->GetModelDoc2())
                host->RedrawDocument();
        }
    }
}

void CDiffSet::RefreshDisplay() {
    for (CAddInDoc* doc : {m_pDocA, m_pDocB}) {
        if (!doc)
            continue;
        doc->RecolorFaces();
        if (IModelDoc2* host = doc->GetModelDoc2())
            host->RedrawDocument();
    }
    // Without a result document only the face colours and the redraw are done; result bodies drawn
    // in the compared parts are not touched here.
    if (!m_pResultDoc)
        return;
    // The colour is read from the settings on each Show call, so hiding and showing again draws
    // the bodies with the colour now in force.
    if (m_bShowIntersect) {
        ShowIntersection(false);
        ShowIntersection(true);
    }
    if (m_bShowSubtract) {
        ShowOwnSubtraction(false);
        ShowOtherSubtraction(false);
        ShowOwnSubtraction(true);
        ShowOtherSubtraction(true);
    }
}

// Does the same as RefreshDisplay except that A and B are not asked to redraw.
void CDiffSet::ApplyColorChanges() {
    for (CAddInDoc* doc : {m_pDocA, m_pDocB})
        if (doc)
            doc->RecolorFaces();
    if (!m_pResultDoc)
        return;
    if (m_bShowIntersect) {
        ShowIntersection(false);
        ShowIntersection(true);
    }
    if (m_bShowSubtract) {
        ShowOwnSubtraction(false);
        ShowOtherSubtraction(false);
        ShowOwnSubtraction(true);
        ShowOtherSubtraction(true);
    }
}

void CDiffSet::MakePartsTransparent() {
    for (CAddInDoc* doc : {m_pDocA, m_pDocB})
        for (const kv::ComPtr<IBody2>& body : SolidBodies(doc)) {
            _variant_t values;
            // The test is for S_OK exactly: a body that answers with another success code is
            // skipped too.
            if (body->GetMaterialPropertyValues(values.GetAddress()) != S_OK)
                continue;
            std::vector<double> numbers = MaterialValues(values);
            // A full set has nine values. A shorter one is left alone rather than written back
            // incomplete.
            if (numbers.size() < 9)
                continue;
            // The other values are those just read from this body, so its colour and shading stay
            // and only the transparency changes, to three quarters.
            numbers[kTransparency] = 0.75;
            const _variant_t packed = kv::com::MakeArray(numbers);
            VARIANT_BOOL done = 0;
            body->SetMaterialPropertyValues(packed, &done);
            doc->NoteUnkeptChange();
        }
}

// Reads the values of the part as a whole, not of single bodies. It has to run before
// MakePartsTransparent if RestorePartProperties is to bring back the earlier look.
void CDiffSet::SavePartProperties() {
    for (auto [doc, props] : {std::pair{m_pDocA, &m_PropsA}, std::pair{m_pDocB, &m_PropsB}}) {
        IModelDoc2* host = doc ? doc->GetModelDoc2() : nullptr;
        if (!host)
            continue;
        _variant_t values;
        if (SUCCEEDED(host->GetMaterialPropertyValues(values.GetAddress()))) {
            const std::vector<double> numbers = MaterialValues(values);
            // The values are appended, so the vectors must be empty when this runs.
            props->insert(props->end(), numbers.begin(), numbers.end());
        }
    }
}

// Writes the saved values to each solid body of the part. A part whose values could not be read
// has an empty vector and stays as it is.
void CDiffSet::RestorePartProperties() {
    GiveValues(m_pDocA, m_PropsA);
    GiveValues(m_pDocB, m_PropsB);
}

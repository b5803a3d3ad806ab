/*
 * Turns what the user picks in the host into the find page's reference, and selects found features
 * in the model for the rest of the tool. A selection notification searches the host's selection
 * from the newest object back, and the feature found is held by a reference while the page takes
 * it. The selections made here for a face or a found feature raise m_selecting for as long as they
 * last, and the notification leaves the page alone meanwhile, so they do not come back as picks.
 * The remaining code compares the type names the host gives its features.
 */
#include "tools/simplify/shell/dnfrsKvPartDoc.h"

#include "featurewrappers/modFeature.h"
#include "framework/app/dnResLoader.h"
#include "frameworkbase/dnScopedValue.h"
#include "frameworkbase/dnTakeReferences.h"
#include "host/api/IDocExtension.h"
#include "host/api/IFace.h"
#include "host/api/ISelectionManager.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "tools/simplify/handlers/dnFeatureRegistry.h"
#include "tools/simplify/shell/dnfrsDefs.h"
#include "tools/simplify/ui/CFindPage.h"
#include "tools/simplify/ui/CMyPropertySheet.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

/// Selection types of the host's selection manager.
using kv::host::selection_type::kBodyFeatureType;
using kv::host::selection_type::kFaceType;

// A null feature or a failed call gives an empty name, which equals neither "Imported" nor
// "BaseBody", so HasNoImportedBody passes over such a feature.
CString TypeNameOf(IFeature* feature) {
    _bstr_t text;
    if (!feature || FAILED(feature->GetTypeName(text.GetAddress())))
        return CString();
    return CString(!text ? L"" : static_cast<const wchar_t*>(text));
}

} // namespace

dnfrsKvPartDoc::dnfrsKvPartDoc(IModelDoc* doc) : dnfrsPartDoc(doc) {
    // Without a main window the index is -1, and the current handler stays the one the base class
    // set.
    const int index = g_pFRSSheet ? g_pFRSSheet->GetFeatureIndex() : -1;
    if (index >= 0 && index < kHandlerCount && GetHandler(index))
        SetCurrentHandler(GetHandler(index));
}

int dnfrsKvPartDoc::OnPartEvent13() {
    // The base class gets the notification in every case; these conditions keep just the page out
    // of it.
    if (!g_pFRSSheet || g_pFRSSheet->IsBusy() || m_selecting || IsBusy() || !GetModelDoc2())
        return dnfrsPartDoc::OnPartEvent13();
    DNFpArray<IFeature*> picked;
    CollectSelectedFeature(picked);
    // The array holds a raw pointer whose reference was detached for it; `held` keeps the feature
    // in smart pointers until the page has taken it.
    const std::vector<kv::ComPtr<IFeature>> held = dnTakeReferences(picked);
    const int mode = g_pFRSSheet->GetMode();
    if (!held.empty() && held.back() &&
        (mode == dnfrsModeFind || mode == dnfrsModeReplace || mode == dnfrsModeSuppress))
        if (CFindPage* page = g_pFRSSheet->GetFindPage())
            page->PickReference(held.back().Get());
    return dnfrsPartDoc::OnPartEvent13();
}

void dnfrsKvPartDoc::CollectSelectedFeature(DNFpArray<IFeature*>& features) {
    features.RemoveAll();
    kv::ComPtr<ISelectionManager> selection;
    if (!GetModelDoc2() || FAILED(GetModelDoc2()->GetSelectionManager(selection.GetAddressOf())) ||
        !selection)
        return;
    LONG count = 0;
    selection->GetSelectedObjectCount(-1, &count);
    // The host counts selected objects from 1, so the walk starts at `count` and the first hit is
    // the newest pick. An object that is neither a body feature nor a face is passed over for an
    // older one.
    for (LONG i = count; i >= 1; --i) {
        LONG type = -1;
        selection->GetSelectedObjectType(i, -1, &type);
        kv::ComPtr<IDispatch> object;
        if (FAILED(selection->GetSelectedObject(i, -1, object.GetAddressOf())) || !object)
            continue;
        if (type == kBodyFeatureType) {
            kv::ComPtr<IFeature> feature;
            if (SUCCEEDED(object.As(feature)) && feature) {
                // Detach passes the reference on to the array, so the caller has to release it.
                features.Add(feature.Detach());
                return;
            }
        } else if (type == kFaceType) {
            kv::ComPtr<IFace> face;
            kv::ComPtr<IFeature> feature;
            if (FAILED(object.As(face)) || !face || FAILED(face->GetFeature(feature.GetAddressOf())) ||
                !feature)
                continue;
            VARIANT_BOOL selected = 0;
            {
                // Select makes the host report a selection change of its own; with the flag up
                // OnPartEvent13 does not search again from inside this search.
                const dnScopedValue<int> selecting(m_selecting, 1);
                feature->Select(VARIANT_TRUE, 0, &selected);
            }
            // The host appends the feature: the object it selected last tells whether it took it.
            LONG after = 0, last = -1;
            selection->GetSelectedObjectCount(-1, &after);
            selection->GetSelectedObjectType(after, -1, &last);
            // A refused feature sends the loop on to the next older object. With a face at 3,
            // Select would append at 4 and the walk goes on at 2, so the appended entry is not met
            // again.
            if (selected && last == kBodyFeatureType) {
                features.Add(feature.Detach());
                return;
            }
        }
    }
}

int dnfrsKvPartDoc::SelectFeature(int select, modFeature* feature) {
    const dnScopedValue<int> selecting(m_selecting, 1);
    const dnResLoader scope;
    int answer = 0;
    if (GetModelDoc2() && GetExtension() && feature) {
        const CString name = feature->GetName();
        VARIANT_BOOL done = 0;
        // Any value but 1 deselects. A found feature without a host feature leaves `done` at 0,
        // and its mark stays as it was.
        if (select != 1) {
            if (feature->hostFeature)
                feature->hostFeature->DeSelect(&done);
        } else if (feature->selectionMark == 0) {
            // This branch needs a mark of 0: a feature already marked is not appended a second
            // time, and the call then answers 0.
            const _bstr_t text(name.GetString());
            const _bstr_t type(L"BODYFEATURE");
            GetExtension()->SelectByID(text, type, 0, 0, 0, VARIANT_TRUE, 0, nullptr, 0, &done);
            // One more try with the same arguments when the first did not select.
            if (!done)
                GetExtension()->SelectByID(text, type, 0, 0, 0, VARIANT_TRUE, 0, nullptr, 0, &done);
        }
        answer = done ? 1 : 0;
        // The mark follows the model when the host agreed, except while the main window is busy. A
        // deselect with 0 thus clears it and lets a later select through.
        if ((!g_pFRSSheet || !g_pFRSSheet->IsBusy()) && answer)
            feature->selectionMark = select;
    }
    return answer;
}

int dnfrsKvPartDoc::SelectHostFeature(IFeature* feature) {
    if (!GetModelDoc2() || !feature)
        return 0;
    const dnResLoader scope;
    VARIANT_BOOL done = 0;
    // The first argument appends, so what is already selected stays.
    feature->Select(VARIANT_TRUE, 0, &done);
    return done ? 1 : 0;
}

int dnfrsKvPartDoc::HasNoImportedBody() {
    kv::ComPtr<IFeature> feature;
    // Attach takes over the reference GetFirstFeature returns; the loop's pointers release each
    // feature as the walk moves on.
    feature.Attach(GetFirstFeature());
    while (feature) {
        const CString type = TypeNameOf(feature.Get());
        if (type == L"Imported" || type == L"BaseBody")
            return 0;
        kv::ComPtr<IFeature> next;
        // A failed call leaves `next` null, which ends the walk like the last feature does.
        feature->GetNextFeature(next.GetAddressOf());
        feature = next;
    }
    return 1;
}

int dnfrsKvPartDoc::IsBodyFeatureType(IFeature* feature) {
    if (!feature)
        return 0;
    const CString type = TypeNameOf(feature);
    return std::any_of(std::begin(kSuppressionCountTypes), std::end(kSuppressionCountTypes),
                       [&](const wchar_t* name) { return type == name; })
               ? 1
               : 0;
}

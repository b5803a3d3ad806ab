/*
 * Colours the faces and components of a checked model by their result kind and later puts their
 * former looks back. A face node saves its appearance in ApplyColour and needs only Restore
 * afterwards. A component node goes through Prepare, ApplyColour, Restore and RestoreSurroundings
 * in that order, because its document and its parent component may carry appearances that are
 * saved and cleared too. Two program-wide lists, shared by the component nodes, make sure that a
 * document or parent common to several of them is saved by one node, which also restores it.
 */
#include "tools/mirroraudit/dnsckResultNodes.h"

#include "host/api/IComponent.h"
#include "host/api/IDocOptions.h"
#include "host/api/IFace.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "tools/mirroraudit/dnsckApp.h"

#include <algorithm>
#include <vector>

namespace {

// What a face without an appearance of its own is given before its appearance is dropped, so
// that the host shows the level above again.
constexpr dnsckAppearance kFaceNeutral{{0.7, 0.7, 0.7, 1.0, 1.0, 0.5, 0.4, 0.0, 0.0}};

/// The entity's own appearance; false when it has none or the host gave something else.
template <class Query> bool ReadValues(Query query, dnsckAppearance& out) {
    VARIANT answer;
    VariantInit(&answer);
    std::vector<double> values;
    // Nine doubles are what an appearance holds. `out` is written only when the call, the
    // conversion and the count all succeed, so a failed read leaves an earlier saved look
    // untouched.
    const bool read = query(&answer) == S_OK && kv::com::ReadArray(answer, &values) && values.size() == 9;
    if (read)
        std::copy(values.begin(), values.end(), out.values);
    // Runs on success and failure alike, to free the array the host put into the answer.
    VariantClear(&answer);
    return read;
}

template <class Write> void WriteValues(Write write, const dnsckAppearance& appearance) {
    // This variant owns the array and frees it on return, so `write` may use the values only
    // during the call.
    const _variant_t values = kv::com::MakeArray(appearance.values, 9);
    write(values);
}

// What a component without an appearance of its own shows once its colour is taken off, and
// the look a document's appearance is replaced with before it is dropped.
constexpr dnsckAppearance kComponentNeutral{
    {202.0 / 255.0, 209.0 / 255.0, 238.0 / 255.0, 1.0, 1.0, 0.8, 0.3125, 0.0, 0.0}};

// The component documents and parent components whose appearance a record dropped, each held
// once, so that several records of one document or parent save and restore it once. The
// references are taken and released by hand (AddRef when listed, Drop on restore) on purpose:
// these lists live for the whole program, and ComPtr entries left in them would be released at
// program exit, after the host that owns the objects is gone.
std::vector<IModelDoc2*> dnsckClearedDocs;
std::vector<IComponent2*> dnsckClearedParents;

// Compares interface pointers, so an object counts as held only when the same pointer is handed
// out again.
template <class T> bool Holds(const std::vector<T*>& list, T* object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Gives back the one reference taken when the object was listed; an object not in the list is left
// alone.
template <class T> void Drop(std::vector<T*>& list, T* object) {
    auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end())
        return;
    (*it)->Release();
    list.erase(it);
}

// Judged by the file extension, after lowering the case: "FRAME.KVLASM" ends in ".kvlasm" and
// counts as an assembly. An empty path does not.
bool IsAssemblyComponent(IComponent2* component) {
    _bstr_t path;
    component->GetPathName(path.GetAddress());
    CString file(path.GetBSTR() ? path.GetBSTR() : L"");
    file.MakeLower();
    return file.Right(7) == L".kvlasm" || file.Right(4) == L".asm";
}

// Null when the component has no parent or the parent is not a component itself.
kv::ComPtr<IComponent2> ParentOf(IComponent2* component) {
    kv::ComPtr<IDispatch> parent;
    kv::ComPtr<IComponent2> result;
    if (SUCCEEDED(component->GetParent(parent.GetAddressOf())) && parent)
        parent->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(result.GetAddressOf()));
    return result;
}

// Accepts null and then gives null, so Prepare needs to test only the options.
kv::ComPtr<IDocOptions> OptionsOf(IModelDoc2* document) {
    kv::ComPtr<IDocOptions> options;
    if (document)
        document->GetOptionsObject(options.GetAddressOf());
    return options;
}

/// The colour of a face of `kind`; false for a kind that gets none.
bool FaceColour(int kind, COLORREF& color) {
    const dnsckSettingValues defaults;
    const dnsckSettingValues& values = g_pSCKApp ? *g_pSCKApp->GetSettings() : defaults;
    switch (kind) {
    // Pair kinds share the colour of the single kinds.
    case dnsckSymmetric:
    case dnsckSymmetricPair:
        color = values.symmetricFaceColor;
        return true;
    case dnsckUnsymmetric:
    case dnsckUnsymmetricPair:
        color = values.unsymmetricFaceColor;
        return true;
    case dnsckUnique:
        color = values.uniqueFaceColor;
        return true;
    default:
        return false;
    }
}

} // namespace

dnsckAppearance dnsckColorToAppearance(COLORREF color) {
    return dnsckAppearance{{(color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                            ((color >> 16) & 0xFF) / 255.0, 0.5, 0.5, 0.5, 0.5, 0.0, 0.5}};
}

void FACENODE::SetFace(IFace2* newFace) {
    face = newFace;
}

void FACENODE::ApplyColour() {
    if (!face)
        return;
    // Found out anew on each call. Restore has to come between two calls, otherwise the second
    // would save the result colour as the face's own look.
    hadOwnAppearance = 0;
    VARIANT_BOOL done = VARIANT_FALSE;
    if (ReadValues([this](VARIANT* out) { return face->GetMaterialPropertyValues(out); }, saved)) {
        face->RemoveMaterialProperty(&done);
        hadOwnAppearance = 1;
    }
    COLORREF color = 0;
    // A kind without a colour leaves here after its own appearance was taken off, so such a face
    // shows the level above until Restore.
    if (!FaceColour(kind, color))
        return;
    WriteValues([this, &done](VARIANT values) { face->SetMaterialPropertyValues(values, &done); },
                dnsckColorToAppearance(color));
}

void FACENODE::Restore() {
    if (face) {
        VARIANT_BOOL done = VARIANT_FALSE;
        if (hadOwnAppearance) {
            WriteValues([this, &done](VARIANT values) { face->SetMaterialPropertyValues(values, &done); },
                        saved);
        } else {
            WriteValues([this, &done](VARIANT values) { face->SetMaterialPropertyValues(values, &done); },
                        kFaceNeutral);
            face->RemoveMaterialProperty(&done);
        }
    }
    shown = 0;
}

namespace {

// Unlike faces, components are coloured for two kinds only; any other kind leaves `color` unset
// and gives false.
bool ComponentColour(int kind, COLORREF& color) {
    const dnsckSettingValues defaults;
    const dnsckSettingValues& values = g_pSCKApp ? *g_pSCKApp->GetSettings() : defaults;
    if (kind == dnsckSymmetric)
        color = values.symmetricComponentColor;
    else if (kind == dnsckUnsymmetric)
        color = values.unsymmetricComponentColor;
    else
        return false;
    return true;
}

} // namespace

void COMPONENTNODE::Prepare(IComponent2* newComponent) {
    component = newComponent;
    if (!component)
        return;
    VARIANT_BOOL done = VARIANT_FALSE;
    // The component's own look is saved before it is removed; Restore chooses by this flag what to
    // write back.
    if (ReadValues([this](VARIANT* out) { return component->GetMaterialPropertyValues(out); }, saved)) {
        component->RemoveMaterialProperty(&done);
        hadOwnAppearance = 1;
    }
    // Only components that are not assemblies have their document's appearance cleared.
    if (!IsAssemblyComponent(component) && !documentCleared) {
        kv::ComPtr<IModelDoc2> document;
        component->GetModelDoc(document.GetAddressOf());
        // A component may have no document to give until its suppression state is changed, so it
        // is asked a second time. If there is still none, the options are null and this step is
        // skipped.
        if (!document) {
            LONG state = 0;
            component->SetSuppression(2, &state);
            component->GetModelDoc(document.GetAddressOf());
        }
        kv::ComPtr<IDocOptions> options = OptionsOf(document.Get());
        if (options && !Holds(dnsckClearedDocs, document.Get())) {
            // Filled with -1 beforehand to detect an answer: if the call leaves all nine values at
            // -1, the document has no appearance to save; one changed value is enough to count as
            // its own.
            std::fill(savedDocument.values, savedDocument.values + 9, -1.0);
            options->GetAppearance(1, 0, 0, savedDocument.values);
            const bool own = std::any_of(savedDocument.values, savedDocument.values + 9,
                                         [](double value) { return value != -1.0; });
            if (own) {
                options->SetAppearance(kComponentNeutral.values, 1, 0, 0);
                WriteValues([&document,
                             &done](VARIANT values) { document->SetMaterialPropertyValues(values, &done); },
                            kComponentNeutral);
                // Marks this node as the one that restores the document. Other nodes of the same
                // document find it in the list and leave their flag alone.
                documentCleared = 1;
                // The list needs its own reference, because the local pointer releases its one at
                // the end of this block.
                document->AddRef();
                dnsckClearedDocs.push_back(document.Get());
            }
        }
    }
    if (!parentCleared) {
        kv::ComPtr<IComponent2> parent = ParentOf(component);
        // The list is asked first, so a parent already cleared by another node is not read again.
        if (parent && !Holds(dnsckClearedParents, parent.Get()) &&
            ReadValues([&parent](VARIANT* out) { return parent->GetMaterialPropertyValues(out); },
                       savedParent)) {
            parent->RemoveMaterialProperty(&done);
            parentCleared = 1;
            parent->AddRef();
            dnsckClearedParents.push_back(parent.Get());
        }
    }
}

// Saves nothing itself: Prepare must have set the component and stored its look before.
void COMPONENTNODE::ApplyColour() {
    COLORREF color = 0;
    if (!component || !ComponentColour(kind, color))
        return;
    VARIANT_BOOL done = VARIANT_FALSE;
    WriteValues([this, &done](VARIANT values) { component->SetMaterialPropertyValues(values, &done); },
                dnsckColorToAppearance(color));
}

void COMPONENTNODE::Restore() {
    if (component) {
        VARIANT_BOOL done = VARIANT_FALSE;
        // A component without its own look gets the neutral one as an appearance of its own, which
        // stays until RestoreSurroundings removes it. Calling the two the other way round would
        // leave it there.
        WriteValues([this, &done](VARIANT values) { component->SetMaterialPropertyValues(values, &done); },
                    hadOwnAppearance ? saved : kComponentNeutral);
    }
    shown = 0;
}

void COMPONENTNODE::RestoreSurroundings() {
    if (!component)
        return;
    VARIANT_BOOL done = VARIANT_FALSE;
    // Overwrites what Restore wrote and then drops it, so the component again has no appearance of
    // its own.
    if (!hadOwnAppearance) {
        WriteValues([this, &done](VARIANT values) { component->SetMaterialPropertyValues(values, &done); },
                    kFaceNeutral);
        component->RemoveMaterialProperty(&done);
    }
    if (documentCleared) {
        kv::ComPtr<IModelDoc2> document;
        component->GetModelDoc(document.GetAddressOf());
        if (document) {
            WriteValues(
                [&document, &done](VARIANT values) { document->SetMaterialPropertyValues(values, &done); },
                savedDocument);
            // Prepare replaced the look both on the document and in its options, so both get the
            // saved values back.
            if (kv::ComPtr<IDocOptions> options = OptionsOf(document.Get()))
                options->SetAppearance(savedDocument.values, 1, 0, 0);
            // Once off the list, the document can be saved and cleared again by another node's
            // Prepare.
            Drop(dnsckClearedDocs, document.Get());
        }
    }
    if (parentCleared) {
        // The parent is asked for again instead of being kept in the node; the list's reference
        // keeps the cleared object alive until Drop.
        if (kv::ComPtr<IComponent2> parent = ParentOf(component)) {
            WriteValues(
                [&parent, &done](VARIANT values) { parent->SetMaterialPropertyValues(values, &done); },
                savedParent);
            Drop(dnsckClearedParents, parent.Get());
        }
    }
}

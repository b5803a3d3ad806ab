// The result records of a check, one per classified face or component, which colour their
// entity by kind and put the model's appearance back afterwards.
#pragma once

#include "host/api/IFace.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

struct IComponent2;
struct IModelDoc2;

/// Kind of a classified face (0 to 4) or component (0 symmetric, 1 unsymmetric).
enum dnsckSymKind_e {
    dnsckSymmetric = 0,
    dnsckUnsymmetric = 1,
    dnsckSymmetricPair = 2,
    dnsckUnsymmetricPair = 3,
    dnsckUnique = 4,
};

/// The host appearance record: red, green, blue (0 to 1), then six lighting values.
struct dnsckAppearance {
    double values[9] = {};
};

/// The appearance of `color` (0x00BBGGRR) with the tool's lighting values.
dnsckAppearance dnsckColorToAppearance(COLORREF color);

struct FACENODE {
    /// Holds a reference to `face` (null allowed).
    void SetFace(IFace2* face);
    /// Colours the face by kind, saving its own appearance first.
    void ApplyColour();
    /// Puts the face's appearance back and clears the shown flag.
    void Restore();

    /// Counted, so that the record and its copies keep the face while the page shows it.
    kv::ComPtr<IFace2> face;
    int kind = dnsckUnique;
    unsigned char shown = 0;
    unsigned char hadOwnAppearance = 0;
    dnsckAppearance saved;
};

struct COMPONENTNODE {
    COMPONENTNODE() = default;
    ~COMPONENTNODE() = default;
    COMPONENTNODE(const COMPONENTNODE&) = delete;
    COMPONENTNODE& operator=(const COMPONENTNODE&) = delete;

    /// Binds the record to `component` and clears the appearances that would hide its colour.
    void Prepare(IComponent2* component);
    void ApplyColour();
    void Restore();
    /// Puts back the appearance of the component's document and parent.
    void RestoreSurroundings();

    IComponent2* component = nullptr;
    int kind = dnsckUnsymmetric;
    unsigned char shown = 0;
    unsigned char hadOwnAppearance = 0;
    dnsckAppearance saved;
    unsigned char documentCleared = 0;
    dnsckAppearance savedDocument;
    unsigned char parentCleared = 0;
    dnsckAppearance savedParent;
};

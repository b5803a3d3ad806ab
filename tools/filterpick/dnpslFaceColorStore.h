// The face colour store of a Power Select document and the display colours of the result list:
// each coloured face's own material values are kept so that it gets its own look back.
#pragma once

#include "platform/com/ComPtr.h"

#include <map>

class dnpslEngine;
class dnpslKvDoc;
struct IFace2;

/// The two display colours: A for selected results, B for the others.
struct dnpslDisplayColours {
    int colourA = 0x00FFFF; ///< app_integer::kSelectedResultColour (0x00BBGGRR)
    int colourB = 0x00FFFF; ///< app_integer::kResultColour
    double edgeA[3] = {1, 1, 0};
    double edgeB[3] = {1, 1, 0};
    double faceA[9] = {};
    double faceB[9] = {};
};

/// The module's display colours, filled by InitColours.
extern dnpslDisplayColours g_pslColours;

/// One store per document.
class dnpslFaceColorStore {
public:
    explicit dnpslFaceColorStore(dnpslKvDoc* doc);
    ~dnpslFaceColorStore();
    dnpslFaceColorStore(const dnpslFaceColorStore&) = delete;
    dnpslFaceColorStore& operator=(const dnpslFaceColorStore&) = delete;

    /// Reads the part's material values and the two colour preferences into the display colours.
    void InitColours();
    /// Keeps the values of `face` read now, unless it is kept already (the first read wins, so a
    /// face found twice keeps the look it had before any colouring).
    void SaveFace(IFace2* face);
    /// Keeps the values of every face a run found: the faces of its features, then its faces.
    void SaveResultFaces(dnpslEngine& engine);
    /// Gives the face its kept values back, or removes its own material when none were kept.
    void RestoreFace(IFace2* face);
    /// Frees every stored record and releases every face.
    void Clear();
    int Size() const { return int(m_faces.size()); }

private:
    struct Values {
        double v[9];
        kv::ComPtr<IFace2> face; ///< the key, held while stored
    };
    dnpslKvDoc* m_doc;
    std::map<IFace2*, Values> m_faces;
    double m_partValues[9] = {0, 0, 0, 0.9, 0.6, 0.5, 0.02, 0, 0};
};

/// The colour of a preference value as three fractions (red the low byte).
void dnpslColourFractions(int colour, double out[3]);
/// The nine values as a VT_ARRAY | VT_R8 for the host.
struct tagVARIANT;
void dnpslMaterialVariant(const double values[9], tagVARIANT* out);

// The four face outputs of an array-style comparison (BdfBodyDiff, BdfBodySetDiff), held by the
// caller: every element carries one reference and every array comes from new[].
#pragma once

#include "host/api/IFace.h"

/// Identical pairs, modified pairs and the faces of each side that matched nothing; element i of
/// the two identical (modified) arrays form pair i. Pass the members' addresses to the
/// comparison; the references and arrays go with the holder or with Clear.
struct BdfFaceArrays {
    int identicalCount = 0;
    IFace2** identicalA = nullptr;
    IFace2** identicalB = nullptr;
    int modifiedCount = 0;
    IFace2** modifiedA = nullptr;
    IFace2** modifiedB = nullptr;
    int onlyACount = 0;
    IFace2** onlyA = nullptr;
    int onlyBCount = 0;
    IFace2** onlyB = nullptr;

    BdfFaceArrays() = default;
    BdfFaceArrays(const BdfFaceArrays&) = delete;
    BdfFaceArrays& operator=(const BdfFaceArrays&) = delete;
    ~BdfFaceArrays() { Clear(); }

    /// Gives back every reference, frees the arrays and leaves every count 0: ready for the next
    /// comparison to fill.
    void Clear() {
        Free(identicalA, identicalCount);
        Free(identicalB, identicalCount);
        Free(modifiedA, modifiedCount);
        Free(modifiedB, modifiedCount);
        Free(onlyA, onlyACount);
        Free(onlyB, onlyBCount);
        identicalCount = modifiedCount = onlyACount = onlyBCount = 0;
    }

private:
    static void Free(IFace2**& faces, int count) {
        for (int i = 0; faces && i < count; ++i)
            if (faces[i])
                faces[i]->Release();
        delete[] faces;
        faces = nullptr;
    }
};

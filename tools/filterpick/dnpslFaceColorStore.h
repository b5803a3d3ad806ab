// The face colour store of a Power Select document: the material values of the faces the result
// display colours, so that each face gets its own look back.
#pragma once

class dnpslKvDoc;

/// One store per document.
class dnpslFaceColorStore {
public:
    explicit dnpslFaceColorStore(dnpslKvDoc* doc);
    ~dnpslFaceColorStore();
    dnpslFaceColorStore(const dnpslFaceColorStore&) = delete;
    dnpslFaceColorStore& operator=(const dnpslFaceColorStore&) = delete;

    /// Reads the part's material values and the two colour preferences.
    void InitColours();
    /// Frees every stored record and releases every face.
    void Clear();

private:
    dnpslKvDoc* m_doc;
};

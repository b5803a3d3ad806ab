// The entries of the main dialog's result list: each knows its host entity, the edges that show it
// in the view and the faces it colours, and switches between the result and selected-result looks.
#pragma once

#include "platform/base/CString.h"
#include "platform/com/ComPtr.h"

#include <vector>

class dnpslKvDoc;
struct IEdge;
struct IFace2;
struct IFeature;
struct ILoop2;
struct IUnknown;

/// The feature's name, or its description; empty when the host gives none.
CString dnpslFeatureName(IFeature* feature, bool description);
/// The result list's label of a feature: its name and its quoted description as the document
/// shows them in the feature tree; the name when it shows neither.
CString dnpslFeatureLabel(IFeature* feature, bool showNames, bool showDescriptions);

/// One result row's entry.
class dnpslResultNode {
public:
    virtual ~dnpslResultNode();
    dnpslResultNode(const dnpslResultNode&) = delete;
    dnpslResultNode& operator=(const dnpslResultNode&) = delete;

    /// Selects the entity in the model through the document's note manager (the label as note).
    virtual bool SelectInModel(bool withNote) = 0;
    /// The entity.
    virtual kv::ComPtr<IUnknown> GetEntity() = 0;
    /// Back to the result look; with `force` the edges are recoloured even when not highlighted.
    void Unhighlight(bool force);
    /// The selected-result look; with `force` the edges are recoloured even when highlighted.
    void Highlight(bool force);
    /// Right after the list is filled: every edge on in colour B, the faces in material B.
    void ResetDisplay();
    /// Before the entry goes: edges off, faces restored from the document's store.
    void RemoveDisplay();

    const CString& Label() const { return m_label; }
    bool IsHighlighted() const { return m_highlighted; }
    const std::vector<kv::ComPtr<IEdge>>& HighlightEdges() const { return m_edges; }
    const std::vector<kv::ComPtr<IFace2>>& ColouredFaces() const { return m_faces; }

protected:
    dnpslResultNode(const CString& label, dnpslKvDoc* doc, int edgeMode);
    /// Each coloured face in material A (selected) or B; a face the host refuses is restored.
    virtual void ColourFaces(bool selected);
    void RecolourEdges(const double rgb[3], bool turnOffFirst);

    CString m_label;
    dnpslKvDoc* m_doc;
    bool m_highlighted = false;
    int m_edgeMode;
    std::vector<kv::ComPtr<IEdge>> m_edges;
    std::vector<kv::ComPtr<IFace2>> m_faces;
};

class dnpslFaceNode : public dnpslResultNode {
public:
    dnpslFaceNode(const CString& label, dnpslKvDoc* doc, IFace2* face);
    bool SelectInModel(bool withNote) override;
    kv::ComPtr<IUnknown> GetEntity() override;

private:
    kv::ComPtr<IFace2> m_face;
};

class dnpslEdgeNode : public dnpslResultNode {
public:
    dnpslEdgeNode(const CString& label, dnpslKvDoc* doc, IEdge* edge);
    bool SelectInModel(bool withNote) override;
    kv::ComPtr<IUnknown> GetEntity() override;

private:
    kv::ComPtr<IEdge> m_edge;
};

class dnpslLoopNode : public dnpslResultNode {
public:
    dnpslLoopNode(const CString& label, dnpslKvDoc* doc, ILoop2* loop);
    bool SelectInModel(bool withNote) override;
    kv::ComPtr<IUnknown> GetEntity() override;

private:
    kv::ComPtr<ILoop2> m_loop;
};

class dnpslFeatNode : public dnpslResultNode {
public:
    dnpslFeatNode(const CString& label, dnpslKvDoc* doc, IFeature* feature);
    bool SelectInModel(bool withNote) override;
    kv::ComPtr<IUnknown> GetEntity() override;

protected:
    void ColourFaces(bool selected) override;

private:
    kv::ComPtr<IFeature> m_feature;
    /// The faces came from the host feature itself: they keep their colours.
    bool m_hostFaces = false;
};

/// The faces of the edges of a face, loop or feature, each once (helpers of the entries).
std::vector<kv::ComPtr<IEdge>> dnpslEdgesOfFace(IFace2* face);
std::vector<kv::ComPtr<IEdge>> dnpslEdgesOfLoop(ILoop2* loop);

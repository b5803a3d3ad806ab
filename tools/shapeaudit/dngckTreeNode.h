// The nodes behind the results tree's items: a group per check and one leaf per result, each
// able to select, label and colour its model entities in the host.
#pragma once

#include "framework/controls/dnUnits.h"
#include "pageframework/page/dnPMControlWrappers.h"
#include "platform/com/ComPtr.h"
#include "tools/shapeaudit/checklib/DrtCheckLib.h"

struct IEdge;
struct IFace2;
struct IVertex;
struct IEntity;

/// A group node (one check), and the base of the leaves.
class dngckTreeNode : public dnPMTreeNode {
public:
    dngckTreeNode(LONGLONG item, const CString& label);
    ~dngckTreeNode() override;
    dngckTreeNode(const dngckTreeNode&) = delete;
    dngckTreeNode& operator=(const dngckTreeNode&) = delete;

    virtual CString GetDescription();
    virtual CString GetCalloutText() { return CString(); }
    void Activate() override;
    virtual void Highlight() { SelectChildren(); }
    virtual void ShowCallout() {}
    virtual void SetItemText(const CString& text);
    /// The node's entity as IUnknown; null for a group.
    virtual kv::ComPtr<IUnknown> GetEntityUnknown() { return nullptr; }
    /// Takes down the temporary edge colours of a knife vertex; nothing for other nodes.
    virtual void ClearEdgeHighlight() {}

    /// Selects the entities of every child in one host call, appended to the selection.
    void SelectChildren();
    /// The node's own entity, or those of its children; each once.
    void CollectEntities(DNFpArray<IUnknown*>& entities) const;
    void GetEntities(DNFpArray<IUnknown*>& entities) const override { CollectEntities(entities); }

    LONGLONG GetItem() const { return m_item; }
    const CString& GetLabel() const { return m_label; }

protected:
    /// The value texts in the document's units (empty without a document).
    CString LengthText(double value) const;
    CString AreaText(double value) const;
    CString AngleText(double degrees) const;
    /// The label becomes string 532 of the label and `value` when the value is not empty.
    void AppendValue(const CString& value);
    /// Shows the callout text on the entity through the annotation manager.
    void AttachCallout();

    LONGLONG m_item;
    CString m_label;
    dnKvLengthUnit m_length;
    dnKvAngleUnit m_angle;
    kv::ComPtr<IEntity> m_entity;
};

/// A short, knife or discontinuous edge.
class dngckEdgeNode : public dngckTreeNode {
public:
    enum Kind { kKnifeEdge = 0, kShortEdge = 1, kDiscontEdge = 2 };
    dngckEdgeNode(LONGLONG item, const CString& label, DrtShortEdge* shortEdge, DrtSkewEdgeAngle* knifeEdge,
                  DrtDiscontinuousEdge* discontEdge, int kind);

    CString GetDescription() override;
    CString GetCalloutText() override;
    void Activate() override;
    void Highlight() override;
    void ShowCallout() override { AttachCallout(); }
    kv::ComPtr<IUnknown> GetEntityUnknown() override;

private:
    CString ValueText() const;

    kv::ComPtr<IEdge> m_edge;
    DrtSkewEdgeAngle* m_knifeEdge;
    DrtShortEdge* m_shortEdge;
    DrtDiscontinuousEdge* m_discontEdge;
    int m_kind;
};

/// A small, sliver or discontinuous face.
class dngckFaceNode : public dngckTreeNode {
public:
    enum Kind { kSliverFace = 0, kSmallFace = 1, kDiscontFace = 2 };
    dngckFaceNode(LONGLONG item, const CString& label, DrtSliverFace* sliverFace, DrtSmallFace* smallFace,
                  DrtDiscontinuousFace* discontFace, int kind);

    CString GetDescription() override;
    CString GetCalloutText() override;
    void Activate() override;
    void Highlight() override;
    void ShowCallout() override { AttachCallout(); }
    kv::ComPtr<IUnknown> GetEntityUnknown() override;

private:
    CString ValueText() const;

    kv::ComPtr<IFace2> m_face;
    DrtSmallFace* m_smallFace;
    DrtSliverFace* m_sliverFace;
    DrtDiscontinuousFace* m_discontFace;
    int m_kind;
};

/// A knife vertex: selecting it also draws the two edges of its face that meet there.
class dngckVertexNode : public dngckTreeNode {
public:
    dngckVertexNode(LONGLONG item, const CString& label, DrtSkewVertexAngle* record);
    ~dngckVertexNode() override;

    CString GetDescription() override;
    CString GetCalloutText() override;
    void Activate() override;
    void Highlight() override;
    void ShowCallout() override { AttachCallout(); }
    kv::ComPtr<IUnknown> GetEntityUnknown() override;
    void ClearEdgeHighlight() override;
    /// The two edges of the record's face that start or end at the vertex.
    void FindAdjacentEdges();

    IEdge* GetFirstEdge() const { return m_firstEdge; }
    IEdge* GetSecondEdge() const { return m_secondEdge; }
    bool EdgesColoured() const { return m_coloured != 0; }

private:
    CString ValueText() const;
    /// Draws each present edge with mode 1, the colour and the override switch.
    void ColourEdges(double red, double green, double blue, bool on);

    DrtSkewVertexAngle* m_record;
    kv::ComPtr<IVertex> m_vertex;
    kv::ComPtr<IEdge> m_firstEdge;
    kv::ComPtr<IEdge> m_secondEdge;
    unsigned char m_coloured = 0;
};

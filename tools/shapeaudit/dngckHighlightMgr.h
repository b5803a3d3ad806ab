// What a click in the results tree does in the host: selecting a result's entity, and attaching
// a text item with its measured value to it.
#pragma once

#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

class dngckDoc;
class dngckTreeNode;

/// Selects result entities in the host; the base does nothing.
class dngckHighlightMgr {
public:
    explicit dngckHighlightMgr(dngckDoc* doc) : m_doc(doc) { InitColour(); }
    virtual ~dngckHighlightMgr() = default;

    virtual void HighlightVertex(IDispatch*) {}
    virtual void HighlightEdge(IDispatch*) {}
    virtual void HighlightFace(IDispatch*) {}
    virtual void ClearHighlight() {}
    virtual void ClearAllHighlights() {}
    /// Red: the packed colour 255.
    virtual void InitColour() { SetPackedColour(255); }

    void GetColour(double& red, double& green, double& blue) const {
        red = m_red;
        green = m_green;
        blue = m_blue;
    }
    /// Red in the low byte, green in the second, blue in the third.
    void SetPackedColour(long value);
    dngckTreeNode* GetCurrentNode() const { return m_current; }
    void SetCurrentNode(dngckTreeNode* node) { m_current = node; }

protected:
    dngckDoc* m_doc;
    dngckTreeNode* m_current = nullptr;
    double m_red = 1, m_green = 0, m_blue = 0;
};

class dngckKvHighlightMgr : public dngckHighlightMgr {
public:
    /// Red, or the host's highlight colour preference when it answers.
    explicit dngckKvHighlightMgr(dngckDoc* doc);

    void HighlightVertex(IDispatch* vertex) override { Select(vertex); }
    void HighlightEdge(IDispatch* edge) override { Select(edge); }
    void HighlightFace(IDispatch* face) override { Select(face); }
    /// Clears the selection, redraws and takes the current node's edge colours down.
    void ClearHighlight() override;
    /// Removes every display override, redraws and takes the current node's edge colours down.
    void ClearAllHighlights() override;

private:
    /// Appends the entity to the host selection.
    void Select(IDispatch* entity);
};

/// Attaches texts to entities; the base is abstract.
class dngckAnnotMgr {
public:
    explicit dngckAnnotMgr(dngckDoc* doc) : m_doc(doc) {}
    virtual ~dngckAnnotMgr() = default;
    /// 1 when the text was attached to `entity`, else 0.
    virtual int AttachText(const CString& text, IDispatch* entity) = 0;

protected:
    dngckDoc* m_doc;
};

class dngckKvAnnotMgr : public dngckAnnotMgr {
public:
    /// Makes the host's selection text item ("Entity", options 10 = 2, 12 = 1).
    explicit dngckKvAnnotMgr(dngckDoc* doc);
    int AttachText(const CString& text, IDispatch* entity) override;

private:
    kv::ComPtr<IDispatch> m_item;
};

/// The highlight colour preference of the host application.
inline constexpr long kGckHighlightColourPreference = 105;

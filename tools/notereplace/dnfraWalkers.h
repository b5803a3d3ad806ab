// The small walkers of the document annotation walk: the dimensions of a model's features, the
// components of an assembly, the annotations of a drawing view and the cells of a table.
#pragma once

#include "platform/base/CString.h"
#include "platform/com/ArrayVariant.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <memory>
#include <vector>

struct IAnnotation;
struct IComponent2;
struct IFeature;
struct IModelDoc2;
struct ITableAnnotation;
struct IView;
class CKvAssemblyDoc;

/// The host's text as a CString (empty for none); frees the BSTR.
inline CString dnfraTakeText(BSTR text) {
    const _bstr_t owned(text, false);
    return CString(text ? text : L"");
}

/// The elements of a host object array (VT_ARRAY | VT_DISPATCH) that answer `I`, one reference
/// each; clears the array.
template <typename I> std::vector<kv::ComPtr<I>> dnfraObjectsOf(VARIANT& array) {
    std::vector<kv::ComPtr<I>> out = kv::com::ObjectsOf<I>(array);
    VariantClear(&array);
    return out;
}

/// The annotations of the display dimensions of a model's features, feature by feature.
class dnfraFeatureDimWalker {
public:
    explicit dnfraFeatureDimWalker(IModelDoc2* document);
    ~dnfraFeatureDimWalker();
    dnfraFeatureDimWalker(const dnfraFeatureDimWalker&) = delete;
    dnfraFeatureDimWalker& operator=(const dnfraFeatureDimWalker&) = delete;

    /// The next listed annotation of the current feature (a new reference); `out` unchanged
    /// when the feature's list is used up.
    void Take(IAnnotation** out);
    /// Moves to the next feature and lists its dimensions; false (feature kept) after the last.
    bool NextFeature();
    void Fill();
    void Clear();

private:
    kv::ComPtr<IFeature> m_feature;
    std::vector<kv::ComPtr<IAnnotation>> m_annotations;
    int m_count = 0;
    int m_takeIndex = 0;
};

/// One component and, recursively, its children: the own annotations of its model when it is a
/// part, then its children's, then its model's feature dimensions.
class dnfraComponentWalker {
public:
    /// `assembly`: the wrapper whose component list keeps instances of the same model and
    /// configuration from being walked twice in one build.
    dnfraComponentWalker(IComponent2* component, CKvAssemblyDoc* assembly);
    ~dnfraComponentWalker();
    dnfraComponentWalker(const dnfraComponentWalker&) = delete;
    dnfraComponentWalker& operator=(const dnfraComponentWalker&) = delete;

    /// The next annotation below the component (a new reference), or null when it has no more.
    void NextAnnotation(IAnnotation** out);

private:
    kv::ComPtr<IComponent2> m_component;
    kv::ComPtr<IModelDoc2> m_model;
    std::vector<std::unique_ptr<dnfraComponentWalker>> m_children;
    std::unique_ptr<dnfraFeatureDimWalker> m_dimensions;
    kv::ComPtr<IAnnotation> m_current;
    int m_ownDone = 0;
    int m_childIndex = 0;
    int m_childCount = 0;
    bool m_dimensionsDone = false;
};

/// The annotations of one drawing view, in the view's order.
class dnfraViewAnnotCursor {
public:
    /// On a view: its first annotation is current.
    explicit dnfraViewAnnotCursor(IView* view);
    /// On an annotation: it is current, with no view.
    explicit dnfraViewAnnotCursor(IAnnotation* annotation);

    /// The current annotation (the caller takes the reference), moving on to the next one of
    /// the view; null when the view has no more.
    IAnnotation* TakeAndAdvance();
    /// Moves past the current annotation; 0 without one.
    int StepPast();
    IAnnotation* GetCurrent() const { return m_current.Get(); }

private:
    IView* m_view = nullptr; ///< not counted: the drawing wrapper holds the view
    kv::ComPtr<IAnnotation> m_current;
};

/// The cells of a table annotation, row by row, leaving out those the table's per-cell check
/// skips. Starts before the first cell (row 0, column -1).
class dnfraTableCellWalker {
public:
    explicit dnfraTableCellWalker(ITableAnnotation* table);

    bool NextCell();
    bool PreviousCell();
    bool IsAtLastCell() const;
    bool MoveToLastCell();
    int GetRow() const { return m_row; }
    int GetColumn() const { return m_column; }
    bool IsAtFirstCell() const { return m_row == 0 && m_column == 0; }

    /// Cell access through the table.
    long GetRowCount() const;
    long GetColumnCount() const;
    bool IsCellPassing(long row, long column) const;

private:
    ITableAnnotation* m_table; ///< not owned
    int m_row = 0;
    int m_column = -1;
};

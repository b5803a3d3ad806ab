// The tool document of one compared host document: its wrapper and its property sets.
#pragma once

#include "framework/docs/CKvGraphicsView.h"
#include "tools/docsdiff/properties/modPropertySet.h"

struct IModelDoc;

/// One host document as Compare Documents holds it. The wrapper is owned by the application's
/// document list and points back here through its tool data; this object owns the property sets.
class dncodDoc {
public:
    /// Kind 0 part, 1 assembly, 2 drawing; another kind makes no wrapper.
    dncodDoc(int kind, IModelDoc* doc);
    ~dncodDoc();
    dncodDoc(const dncodDoc&) = delete;
    dncodDoc& operator=(const dncodDoc&) = delete;

    /// The tool document of `wrapper` (its tool data), null for none.
    static dncodDoc* FromWrapper(const CKvModelDoc* wrapper);

    CKvModelDoc* GetModelDoc() const { return m_pModelDoc; }
    int GetKind() const { return m_kind; }
    /// The sets in the order file, general, document properties; empty before BuildPropertySets.
    const dnPropertySetList& GetPropertySets() const { return m_PropertySets; }
    /// Deletes every set.
    void ClearPropertySets();
    /// Creates the file, general and document property sets and builds their groups.
    void BuildPropertySets();
    /// Every set that applies to the document reads its values; 0 when a set is missing.
    int ReadProperties();
    /// Hands the sets to the caller and empties this document's list; the
    /// sets no longer refer to the document afterwards.
    dnPropertySetList TakePropertySets();

    /// True when the host reports the document blocked.
    bool IsBlocked() const;
    /// Unblocks a blocked host document: 1 when it was blocked, else 0.
    int UnblockHost();
    /// Blocks an unblocked host document with mode 3: 1 when it was unblocked, else 0.
    int BlockHost();

private:
    int m_kind;
    CKvModelDoc* m_pModelDoc = nullptr;
    dnPropertySetList m_PropertySets;
};

/// The wrapper of a compared document's model view, keeping the views of the two compared
/// documents in step.
class dncodKvGraphicsView : public CKvGraphicsView {
public:
    /// Makes this view show what `other` shows (orientation, then scale and translation unless
    /// either scale is exactly 1 or 10), each written only when it differs by 1e-9.
    virtual void SynchronizeFrom(const CKvGraphicsView& other);
    /// The host's view-change event: the running comparison brings the other document's views
    /// in step with this one.
    void OnViewEvent7(const double transform[13]) override;
};

// The tool's record of one host document (its Find/Replace page and the stack of visited
// annotations) and the typed document wrappers whose next-annotation operations walk a part,
// an assembly or a drawing one annotation at a time.
#pragma once

#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvDrawingDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "platform/com/ComPtr.h"

#include <memory>
#include <set>
#include <vector>

struct IAnnotation;
struct IModelDoc2;
struct IView;
class dnPMPropPageFindRplAnnot;
class dnfraComponentWalker;
class dnfraFeatureDimWalker;
class dnfraViewAnnotCursor;
class dnfraKvDoc;

/// The annotations already handed out in one pass of a walk: each comes at most once, whatever
/// path (own list, feature dimensions, component tree) reaches it again.
class dnfraVisitedSet {
public:
    /// True the first time `annotation` is offered in this pass; null is never new.
    bool Admit(IAnnotation* annotation);
    void Clear();

private:
    std::set<IUnknown*> m_seen;
    std::vector<kv::ComPtr<IUnknown>> m_held; ///< keeps the identities alive for the pass
};

/// What the three typed wrappers share: the link back to the tool document and the next-
/// annotation walk.
class dnfraTypedWalk {
public:
    virtual ~dnfraTypedWalk() = default;
    /// The next annotation of the pass (a new reference for the caller), or null at its end.
    virtual void NextAnnotation(IAnnotation** out) = 0;
    virtual void ResetWalk() = 0;
    /// 0 part, 1 assembly, 2 drawing.
    virtual int GetWalkKind() const = 0;
    dnfraKvDoc* GetToolDoc() const { return m_toolDoc; }
    void SetToolDoc(dnfraKvDoc* doc) { m_toolDoc = doc; }

protected:
    dnfraKvDoc* m_toolDoc = nullptr;
    dnfraVisitedSet m_visited;
};

class dnfraKvPrtDoc : public CKvPartDoc, public dnfraTypedWalk {
public:
    explicit dnfraKvPrtDoc(IModelDoc* doc);
    ~dnfraKvPrtDoc() override;
    void NextAnnotation(IAnnotation** out) override;
    void ResetWalk() override;
    int GetWalkKind() const override { return 0; }

private:
    kv::ComPtr<IAnnotation> m_current;
    int m_ownDone = 0;
    std::unique_ptr<dnfraFeatureDimWalker> m_dimensions;
};

class dnfraKvAsmDoc : public CKvAssemblyDoc, public dnfraTypedWalk {
public:
    explicit dnfraKvAsmDoc(IModelDoc* doc);
    ~dnfraKvAsmDoc() override;
    void NextAnnotation(IAnnotation** out) override;
    void ResetWalk() override;
    int GetWalkKind() const override { return 1; }
    void StartComponentWalk(IAnnotation** out);

private:
    std::unique_ptr<dnfraComponentWalker> m_components;
    std::unique_ptr<dnfraFeatureDimWalker> m_dimensions;
    kv::ComPtr<IAnnotation> m_current;
    int m_ownDone = 0;
    bool m_componentsStarted = false;
};

class dnfraKvDwgDoc : public CKvDrawingDoc, public dnfraTypedWalk {
public:
    explicit dnfraKvDwgDoc(IModelDoc* doc);
    ~dnfraKvDwgDoc() override;
    void NextAnnotation(IAnnotation** out) override;
    void ResetWalk() override;
    int GetWalkKind() const override { return 2; }
    /// Places the walk just after `annotation` (in its view); 1.
    int PositionAfter(IAnnotation* annotation);

private:
    kv::ComPtr<IView> m_view;
    std::unique_ptr<dnfraViewAnnotCursor> m_cursor;
};

/// The tool document of one host document: its Find/Replace page and the visited-annotation
/// stack of the backward walk. It makes the typed wrapper of its host document; the framework
/// keeps and deletes that wrapper.
class dnfraKvDoc final {
public:
    explicit dnfraKvDoc(IModelDoc* doc);
    ~dnfraKvDoc();
    dnfraKvDoc(const dnfraKvDoc&) = delete;
    dnfraKvDoc& operator=(const dnfraKvDoc&) = delete;

    /// Shows the page (made on first use); 1. Lives with the page, as does DeletePage.
    virtual int ShowPage();

    void PushAnnotation(IAnnotation* annotation);
    /// The top annotation, taken off the stack with its reference; the stack must not be empty.
    kv::ComPtr<IAnnotation> PopAnnotation();
    int IsAnnotationStackEmpty() const { return m_stack.empty() ? 1 : 0; }
    void ClearAnnotationStack();
    void ResetWalk();
    int PositionDrawingWalk(IAnnotation* annotation);
    IModelDoc2* GetHostDocument() const;

    /// The next annotation of the walk of the typed wrapper (checked to be of the kind given,
    /// 0 part, 1 assembly, 2 drawing); false, with a null out, when the wrapper is missing or of
    /// another kind.
    bool NextAnnotation(int kind, IAnnotation** out);

    /// The typed wrapper as the framework keeps it (null for other document types), and as the
    /// walk.
    CKvModelDoc* GetTypedWrapper() const { return m_wrapper; }
    dnfraTypedWalk* GetTypedWalk() const { return m_walk; }
    /// The framework dropped the typed wrapper.
    void ForgetTypedWrapper() {
        m_wrapper = nullptr;
        m_walk = nullptr;
    }

    dnPMPropPageFindRplAnnot* GetPage() const { return m_page.get(); }

private:
    /// Deletes the page (with the page's code: the destructor needs nothing of the page).
    void DeletePage();

    std::vector<kv::ComPtr<IAnnotation>> m_stack; ///< newest last
    std::unique_ptr<dnPMPropPageFindRplAnnot> m_page;
    CKvModelDoc* m_wrapper = nullptr;
    dnfraTypedWalk* m_walk = nullptr;
};

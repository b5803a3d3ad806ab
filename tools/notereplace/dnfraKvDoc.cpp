// The tool document with its visited-annotation stack, and the walks of parts, assemblies and
// drawings. Each pass hands an annotation out at most once: the component tree and the feature
// dimensions can reach one again (the same model placed twice, a model's own list met again
// through another path), and a second visit would replace inside a text already replaced.
#include "tools/notereplace/dnfraKvDoc.h"

#include "host/api/IAnnotation.h"
#include "host/api/IDrawingDoc.h"
#include "host/api/IModelDoc.h"
#include "host/api/IView.h"
#include "tools/notereplace/dnPMPropPageFindRplAnnot.h"
#include "tools/notereplace/dnfraWalkers.h"

namespace {

constexpr LONG kPartDocument = 1;
constexpr LONG kAssemblyDocument = 2;
constexpr LONG kDrawingDocument = 3;

} // namespace

// ---- visited annotations ----

bool dnfraVisitedSet::Admit(IAnnotation* annotation) {
    if (!annotation)
        return false;
    kv::ComPtr<IUnknown> identity;
    if (FAILED(annotation->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(identity.GetAddressOf()))) ||
        !identity)
        return false;
    if (!m_seen.insert(identity.Get()).second)
        return false;
    m_held.push_back(identity);
    return true;
}

void dnfraVisitedSet::Clear() {
    m_seen.clear();
    m_held.clear();
}

namespace {

/// The own annotations of a part or assembly (its first, then along the owner order), once per
/// pass; then the dimensions of its features.
void NextOwnOrDimension(IModelDoc2* document, kv::ComPtr<IAnnotation>& current, int& ownDone,
                        std::unique_ptr<dnfraFeatureDimWalker>& dimensions, IAnnotation** out) {
    *out = nullptr;
    if (!ownDone) {
        kv::ComPtr<IAnnotation> next;
        if (current)
            current->GetNext(&next);
        else if (document)
            document->GetFirstAnnotation(&next);
        current = next;
        if (next) {
            *out = next.Detach();
            return;
        }
        ownDone = 1;
    }
    if (!dimensions)
        dimensions = std::make_unique<dnfraFeatureDimWalker>(document);
    do {
        dimensions->Take(out);
    } while (!*out && dimensions->NextFeature());
}

} // namespace

// ---- part ----

dnfraKvPrtDoc::dnfraKvPrtDoc(IModelDoc* doc) : CKvPartDoc(doc) {}

dnfraKvPrtDoc::~dnfraKvPrtDoc() {
    ResetWalk();
    if (m_toolDoc)
        m_toolDoc->ForgetTypedWrapper();
}

void dnfraKvPrtDoc::NextAnnotation(IAnnotation** out) {
    *out = nullptr;
    kv::ComPtr<IAnnotation> candidate;
    for (;;) {
        NextOwnOrDimension(GetModelDoc2(), m_current, m_ownDone, m_dimensions, &candidate);
        if (!candidate || m_visited.Admit(candidate)) {
            *out = candidate.Detach();
            return;
        }
    }
}

void dnfraKvPrtDoc::ResetWalk() {
    m_dimensions.reset();
    m_current = nullptr;
    m_ownDone = 0;
    m_visited.Clear();
}

// ---- assembly ----

dnfraKvAsmDoc::dnfraKvAsmDoc(IModelDoc* doc) : CKvAssemblyDoc(doc, false) {}

dnfraKvAsmDoc::~dnfraKvAsmDoc() {
    ResetWalk();
    if (m_toolDoc)
        m_toolDoc->ForgetTypedWrapper();
}

void dnfraKvAsmDoc::NextAnnotation(IAnnotation** out) {
    *out = nullptr;
    kv::ComPtr<IAnnotation> candidate;
    for (;;) {
        NextOwnOrDimension(GetModelDoc2(), m_current, m_ownDone, m_dimensions, &candidate);
        if (!candidate) {
            if (!m_componentsStarted)
                StartComponentWalk(&candidate);
            if (!candidate && m_components)
                m_components->NextAnnotation(&candidate);
        }
        if (!candidate || m_visited.Admit(candidate)) {
            *out = candidate.Detach();
            return;
        }
    }
}

void dnfraKvAsmDoc::StartComponentWalk(IAnnotation** out) {
    // The assembly's own annotations and feature dimensions came before: the component phase
    // starts with the components, and the dimension walker is not made again.
    *out = nullptr;
    m_componentsStarted = true;
    ClearComponentInfo();
    if (IComponent2* root = GetRootComponent())
        m_components = std::make_unique<dnfraComponentWalker>(root, this);
    ClearComponentInfo();
}

void dnfraKvAsmDoc::ResetWalk() {
    m_components.reset();
    m_dimensions.reset();
    m_current = nullptr;
    m_ownDone = 0;
    m_componentsStarted = false;
    m_visited.Clear();
}

// ---- drawing ----

dnfraKvDwgDoc::dnfraKvDwgDoc(IModelDoc* doc) : CKvDrawingDoc(doc) {}

dnfraKvDwgDoc::~dnfraKvDwgDoc() {
    ResetWalk();
    if (m_toolDoc)
        m_toolDoc->ForgetTypedWrapper();
}

void dnfraKvDwgDoc::NextAnnotation(IAnnotation** out) {
    *out = nullptr;
    IDrawingDoc* drawing = GetDrawingDoc();
    if (!drawing)
        return;
    if (!m_view) {
        drawing->GetFirstView(&m_view);
        if (!m_view)
            return;
        m_cursor = std::make_unique<dnfraViewAnnotCursor>(m_view.Get());
    }
    for (;;) {
        kv::ComPtr<IAnnotation> taken;
        taken.Attach(m_cursor->TakeAndAdvance());
        if (taken) {
            if (m_visited.Admit(taken)) {
                *out = taken.Detach();
                return;
            }
            continue;
        }
        m_cursor.reset();
        kv::ComPtr<IView> next;
        m_view->GetNextView(&next);
        m_view = next;
        if (!m_view) {
            // Back at the start: the next call begins a new pass at the first view.
            m_visited.Clear();
            return;
        }
        m_cursor = std::make_unique<dnfraViewAnnotCursor>(m_view.Get());
    }
}

void dnfraKvDwgDoc::ResetWalk() {
    m_view = nullptr;
    m_cursor.reset();
    m_visited.Clear();
}

int dnfraKvDwgDoc::PositionAfter(IAnnotation* annotation) {
    if (!annotation)
        return 1;
    LONG kind = -1;
    annotation->GetOwnerType(&kind);
    kv::ComPtr<IView> view;
    if (kind == 1 || kind == 2) {
        if (IDrawingDoc* drawing = GetDrawingDoc())
            drawing->GetFirstView(&view);
    } else if (kind == 0) {
        kv::ComPtr<IDispatch> owner;
        annotation->GetOwner(&owner);
        owner.As(view);
    } else {
        return 1;
    }
    if (view.Get() != m_view.Get()) {
        m_view = view;
        m_cursor.reset();
    }
    if (!m_cursor) {
        m_cursor = std::make_unique<dnfraViewAnnotCursor>(m_view.Get());
    } else if (annotation != m_cursor->GetCurrent()) {
        m_cursor = std::make_unique<dnfraViewAnnotCursor>(annotation);
        m_cursor->StepPast();
    }
    return 1;
}

// ---- the tool document ----

dnfraKvDoc::dnfraKvDoc(IModelDoc* doc) {
    ResetWalk();
    LONG type = -1;
    if (doc)
        doc->GetType(&type);
    if (type == kPartDocument) {
        auto* wrapper = new dnfraKvPrtDoc(doc);
        m_wrapper = wrapper;
        m_walk = wrapper;
    } else if (type == kAssemblyDocument) {
        auto* wrapper = new dnfraKvAsmDoc(doc);
        m_wrapper = wrapper;
        m_walk = wrapper;
    } else if (type == kDrawingDocument) {
        auto* wrapper = new dnfraKvDwgDoc(doc);
        m_wrapper = wrapper;
        m_walk = wrapper;
    }
    if (m_walk)
        m_walk->SetToolDoc(this);
}

dnfraKvDoc::~dnfraKvDoc() {
    ClearAnnotationStack();
    DeletePage();
    if (m_walk)
        m_walk->SetToolDoc(nullptr);
}

void dnfraKvDoc::PushAnnotation(IAnnotation* annotation) {
    if (annotation)
        m_stack.emplace_back(annotation);
}

kv::ComPtr<IAnnotation> dnfraKvDoc::PopAnnotation() {
    if (m_stack.empty())
        return nullptr;
    kv::ComPtr<IAnnotation> top = std::move(m_stack.back());
    m_stack.pop_back();
    return top;
}

void dnfraKvDoc::ClearAnnotationStack() {
    m_stack.clear();
}

void dnfraKvDoc::ResetWalk() {
    ClearAnnotationStack();
    if (m_walk)
        m_walk->ResetWalk();
}

int dnfraKvDoc::PositionDrawingWalk(IAnnotation* annotation) {
    auto* drawing = dynamic_cast<dnfraKvDwgDoc*>(m_walk);
    if (!drawing)
        return 0;
    drawing->PositionAfter(annotation);
    return 1;
}

IModelDoc2* dnfraKvDoc::GetHostDocument() const {
    return m_wrapper ? m_wrapper->GetModelDoc2() : nullptr;
}

bool dnfraKvDoc::NextAnnotation(int kind, IAnnotation** out) {
    *out = nullptr;
    if (!m_walk || m_walk->GetWalkKind() != kind)
        return false;
    m_walk->NextAnnotation(out);
    return true;
}

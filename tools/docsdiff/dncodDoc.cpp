/*
 * Ties a host document to its wrapper, its property sets and its blocking state, and keeps
 * compared views in step. The constructor stores this object in the wrapper's tool data, and
 * FromWrapper finds it again from there. Property sets have to be built before they are read, and
 * can be handed on when results outlive the document. A view change reaches the running comparison
 * through OnViewEvent7, while SynchronizeFrom copies one view's state onto another.
 */
#include "tools/docsdiff/dncodDoc.h"

#include "framework/app/dnResLoader.h"
#include "framework/docs/CKvAssemblyDoc.h"
#include "framework/docs/CKvDrawingDoc.h"
#include "framework/docs/CKvPartDoc.h"
#include "frameworkbase/dnTolerance.h"
#include "host/api/IModelView.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodMessageIds.h"
#include "tools/docsdiff/properties/modKvPropSets.h"

namespace {

/// A document wrapper whose views keep the compared documents in step.
template <typename Wrapper> class dncodWrapper : public Wrapper {
public:
    using Wrapper::Wrapper;
    // Views made here carry the OnViewEvent7 override, which passes their changes to the running
    // comparison.
    CKvGraphicsView* CreateView() override { return new dncodKvGraphicsView; }
};

constexpr int kBlockCompared = 3;

/// A scale at which a view is still being set up: nothing but the orientation is copied.
bool IsSetupScale(double scale) {
    // The match is exact on purpose: 1.0 counts as set-up, 1.0001 does not.
    return scale == 1.0 || scale == 10.0;
}

} // namespace

dncodDoc::dncodDoc(int kind, IModelDoc* doc) : m_kind(kind) {
    if (kind == 0)
        m_pModelDoc = new dncodWrapper<CKvPartDoc>(doc);
    else if (kind == 1)
        m_pModelDoc = new dncodWrapper<CKvAssemblyDoc>(doc, false);
    else if (kind == 2)
        m_pModelDoc = new dncodWrapper<CKvDrawingDoc>(doc);
    // A kind outside 0 to 2 leaves the wrapper null, which the blocking methods check for.
    if (!m_pModelDoc)
        return;
    m_pModelDoc->SetToolData(this);
    IModelDoc2* host = m_pModelDoc->GetModelDoc2();
    // A wrapper that has no view yet gets the host's active one, so there is a view to follow.
    if (host && m_pModelDoc->GetViewCount() == 0) {
        IModelView* view = nullptr;
        if (SUCCEEDED(host->GetActiveView(&view)) && view)
            m_pModelDoc->AddView(view); // takes the reference either way
    }
}

dncodDoc::~dncodDoc() {
    ClearPropertySets();
    // The tool data is cleared only while it still points here, so an entry set by another object
    // survives.
    if (m_pModelDoc && m_pModelDoc->GetToolData() == this)
        m_pModelDoc->SetToolData(nullptr);
}

dncodDoc* dncodDoc::FromWrapper(const CKvModelDoc* wrapper) {
    if (!wrapper)
        return nullptr;
    auto* doc = static_cast<dncodDoc*>(wrapper->GetToolData());
    // The link must hold in both directions; a tool document that belongs to a different wrapper
    // gives null.
    return doc && doc->m_pModelDoc == wrapper ? doc : nullptr;
}

void dncodDoc::ClearPropertySets() {
    m_PropertySets.clear();
}

void dncodDoc::BuildPropertySets() {
    ClearPropertySets();
    m_PropertySets.push_back(std::make_unique<modKvFilePropSet>(kCaptionFileSet, m_pModelDoc, kMaskAll));
    m_PropertySets.push_back(
        std::make_unique<modKvGeneralPropSet>(kCaptionGeneralSet, m_pModelDoc, kMaskAll));
    m_PropertySets.push_back(
        std::make_unique<modKvDocumentPropSet>(kCaptionDocumentSet, m_pModelDoc, kMaskAll));
    dnResLoader resources;
    for (const auto& set : m_PropertySets)
        set->Build();
}

int dncodDoc::ReadProperties() {
    dnResLoader resources;
    for (const auto& set : m_PropertySets) {
        // A missing set stops the reading at once; sets ahead of it have already read their
        // values.
        if (!set)
            return 0;
        if (set->AppliesTo())
            set->ReadValues();
    }
    return 1;
}

dnPropertySetList dncodDoc::TakePropertySets() {
    // Moving the list changes the owner but not the addresses of the sets, so pointers held by
    // difference records stay valid.
    dnPropertySetList taken = std::move(m_PropertySets);
    m_PropertySets.clear();
    for (const auto& set : taken)
        if (set)
            set->ForgetDocument();
    return taken;
}

bool dncodDoc::IsBlocked() const {
    IModelDoc2* host = m_pModelDoc ? m_pModelDoc->GetModelDoc2() : nullptr;
    LONG state = 0;
    // A missing host or a failed query counts as not blocked.
    return host && SUCCEEDED(host->GetBlockingState(&state)) && state != 0;
}

int dncodDoc::UnblockHost() {
    if (!IsBlocked())
        return 0;
    // IsBlocked was true, so both the wrapper and the host exist here.
    m_pModelDoc->GetModelDoc2()->ResetBlockingState();
    return 1;
}

int dncodDoc::BlockHost() {
    IModelDoc2* host = m_pModelDoc ? m_pModelDoc->GetModelDoc2() : nullptr;
    // A block already in place is left alone, and the 0 tells the caller that this call set none.
    if (!host || IsBlocked())
        return 0;
    host->SetBlockingState(kBlockCompared);
    return 1;
}

// ---- the views of the compared documents ----

void dncodKvGraphicsView::SynchronizeFrom(const CKvGraphicsView& other) {
    // Two wrappers can stand for the same host view, which has nothing to copy from itself.
    if (other.GetModelView() == GetModelView())
        return;
    double theirs[16] = {}, mine[16] = {};
    double theirScale = 0.0, myScale = 0.0;
    double theirTranslation[3] = {}, myTranslation[3] = {};
    if (!other.GetViewTransform(theirs, theirScale, theirTranslation) ||
        !GetViewTransform(mine, myScale, myTranslation))
        return;
    const bool drawing = other.GetDocument() && other.GetDocument()->GetDocKind() == 2;
    // Drawings keep their own orientation. The flag becomes true only when the orientation
    // differed and was written.
    const bool oriented = !drawing && !dnAreSameDoubles(theirs, mine, 16) && SetViewOrientation(theirs);
    // With scales 1.0 and 0.5, for example, the method ends here: the orientation may have been
    // copied, but scale, translation and the redraw below are skipped.
    if (IsSetupScale(theirScale) || IsSetupScale(myScale))
        return;
    const bool scaled = !dnIsSameDouble(theirScale, myScale) && SetViewScale(theirScale);
    // After a scale change the translation is written even if it matched before. With equal scales
    // it is written only when it differs.
    const bool moved = (scaled || !dnAreSameDoubles(theirTranslation, myTranslation, 3)) &&
                       SetViewTranslation(theirTranslation);
    // Views that already match cause no redraw.
    if ((moved || scaled || oriented) && GetDocument())
        if (IModelDoc2* host = GetDocument()->GetModelDoc2())
            host->RedrawDocument();
}

void dncodKvGraphicsView::OnViewEvent7(const double transform[13]) {
    CKvGraphicsView::OnViewEvent7(transform);
    dncodComparison* comparison = g_pCODApp ? g_pCODApp->GetComparison() : nullptr;
    // A document closed in the host is null here, and then there is no counterpart to bring in
    // step.
    if (!comparison || !comparison->GetDoc1() || !comparison->GetDoc2())
        return;
    const CKvModelDoc* mine = GetDocument();
    // Views of documents outside the comparison must not move the compared ones.
    if (mine == comparison->GetDoc1()->GetModelDoc() || mine == comparison->GetDoc2()->GetModelDoc())
        comparison->SynchronizeViews(this);
}

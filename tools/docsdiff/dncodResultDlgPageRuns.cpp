// The properties page's share of a run the automation object shows: the comparisons it runs after
// the property results are in, and the feature branch of its tree.
#include "comparebase/dnCompareFeaturesTool.h"
#include "comparebase/dnfdfValueText.h"
#include "comparebase/dngdfDiffStatus.h"
#include "featurewrappers/modFeature.h"
#include "framework/app/dnResLoader.h"
#include "framework/controls/dnDialogHelpers.h"
#include "framework/docs/CKvPartDoc.h"
#include "frameworkbase/dnSplitPath.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/mfc/CWaitCursor.h"
#include "tools/docsdiff/dncodApp.h"
#include "tools/docsdiff/dncodComparison.h"
#include "tools/docsdiff/dncodDefs.h"
#include "tools/docsdiff/dncodDoc.h"
#include "tools/docsdiff/dncodResultDlgPage.h"

namespace {

// Ids of strings that dnLoadToolText loads. The text behind kPairNumberText is used as a format
// for FormatCount, so it has to keep a place for exactly one number.
enum PageText : UINT {
    kFeatureRootText = 1055,
    kUniqueFeaturesText = 1056,
    kModifiedFeaturesText = 1057,
    kPairNumberText = 1058,
    kNotComparedText = 1059,
    kManyBodiesText = 2960,
};

/// Above this many bodies in the two parts together the volume comparison is asked for first.
constexpr int kBodiesWithoutQuestion = 30;

// Null both when there is no application object and when it holds no comparison, so callers test a
// single pointer.
dncodComparison* Run() {
    return g_pCODApp ? g_pCODApp->GetComparison() : nullptr;
}

// The dynamic_cast gives null for a document that is not a part, which then counts 0 bodies, as a
// missing document does. Such documents add nothing towards the volume question.
int BodyCount(dncodDoc* doc) {
    const auto* part = doc ? dynamic_cast<const CKvPartDoc*>(doc->GetModelDoc()) : nullptr;
    return part ? part->GetEntityArrayCount() + part->GetSheetBodyCount() : 0;
}

// An open document can have an empty path; the report button is enabled only when both documents
// have one.
bool HasPath(dncodDoc* doc) {
    return doc && doc->GetModelDoc() && !doc->GetModelDoc()->GetPathName().IsEmpty();
}

} // namespace

// Counts direct children only, not deeper levels. AddFeatureResults derives the numbers of new
// pair items from it, so an extra child under those items would shift the numbering.
int dncodResultDlgPage::ChildCount(HTREEITEM item) const {
    int count = 0;
    for (HTREEITEM child = m_wndTree.GetChildItem(item); child; child = m_wndTree.GetNextSiblingItem(child))
        ++count;
    return count;
}

// Only stores the choices and starts nothing: ShowRun calls this before RunChosenComparisons.
void dncodResultDlgPage::SetComparisonChoices(bool faces, bool volumes, bool features) {
    m_bCompareFaces = faces;
    m_bCompareVolumes = volumes;
    m_bCompareFeatures = features;
}

// Returns false without a comparison or when the user declines the volume question, and true
// otherwise, even if a comparison gave no result. The question comes before any work, so declining
// it also skips the faces and features asked for in the same call.
bool dncodResultDlgPage::RunComparisons(bool faces, bool volumes, bool features) {
    dncodComparison* run = Run();
    if (!run)
        return false;
    const dnResLoader resources;
    // The sum has to exceed the limit: 18 and 12 bodies run at once, 18 and 13 bring up the
    // question.
    if (volumes && BodyCount(run->GetDoc1()) + BodyCount(run->GetDoc2()) > kBodiesWithoutQuestion &&
        AfxMessageBox(dnLoadToolText(kManyBodiesText).GetString(), MB_YESNO) != IDYES)
        return false;
    if ((faces || volumes || features) && m_wndTree.GetRootItem())
        m_wndTree.SelectItem(m_wndTree.GetRootItem());
    const bool paths = HasPath(run->GetDoc1()) && HasPath(run->GetDoc2());
    CWaitCursor wait;
    auto enable = [this](int id, bool on) {
        if (CWnd* button = GetDlgItem(id))
            button->EnableWindow(on ? TRUE : FALSE);
    };
    DiffStatus status = kDiffNotRun;
    if (faces) {
        run->CompareFaces(status);
        // A button is disabled only after a comparison that really finished. One that was
        // cancelled or did not run leaves it as it was, so the user can start it again.
        if (run->m_pGeomDiffSet && status != kDiffNotRun && status != kDiffCancelled) {
            enable(kButtonFaces, false);
            if (paths)
                enable(kButtonReport, true);
            run->m_bFacesShown = true;
        }
    }
    if (volumes) {
        run->CompareVolumes(status);
        if (run->m_pGeomDiffSet && status != kDiffNotRun && status != kDiffCancelled) {
            enable(kButtonVolumes, false);
            run->m_bVolumesShown = true;
        }
    }
    if (features) {
        run->CompareFeatures();
        // CompareFeatures reports no status, so the presence of its result set is the test for
        // success.
        if (run->m_pVoziRadoSet) {
            enable(kButtonFeatures, false);
            if (paths)
                enable(kButtonReport, true);
            run->m_bVoziRados = true;
        }
    }
    // Walks the top-level items to the last one, which is then selected. An empty tree leaves this
    // null and the selection alone.
    HTREEITEM last = m_wndTree.GetRootItem();
    for (HTREEITEM next = last; next; next = m_wndTree.GetNextSiblingItem(next))
        last = next;
    if (last) {
        m_wndTree.SelectItem(last);
        UpdateSelection();
    }
    return true;
}

// Builds one top-level branch with the features unique to each document, the modified pairs and
// the features not compared. Nothing is added when the comparison or the tool is missing, or when
// FeatureSides cannot supply the two sides.
void dncodResultDlgPage::AddFeatureResults() {
    dncodComparison* run = Run();
    dnCompareFeaturesTool* tool = dnGetCompareFeaturesTool();
    dnFeatureSide docs[2];
    if (!run || !tool || !tool->FeatureSides(run->m_pVoziRadoSet, docs))
        return;
    const dnResLoader resources;
    dnBaseNode::SetTreeCtrl(&m_wndTree);
    // Inserts one item together with the node it owns. The kind is set first because InsertNode
    // takes over the node. Headings pass a null feature and kind 0.
    auto node = [this, tool](const CString& text, HTREEITEM parent, dnFeatureNodeKind made,
                             modFeature* feature, int kind) {
        std::unique_ptr<dnBaseNode> held = tool->MakeFeatureNode(made, feature);
        held->m_nKind = kind;
        return InsertNode(text, parent, std::move(held));
    };
    using enum dnFeatureNodeKind;
    const HTREEITEM root = node(dnLoadToolText(kFeatureRootText), TVI_ROOT, Feature, nullptr, 0);

    // Features found in one document only, per document.
    const HTREEITEM unique = node(dnLoadToolText(kUniqueFeaturesText), root, Feature, nullptr, 0);
    // Both documents get a heading, even with a count of 0. The count includes null entries, while
    // the loop below adds rows only for the others.
    for (const dnFeatureSide& doc : docs) {
        const DNFpArray<modFeature*>& features = doc.unique;
        const HTREEITEM side = node(doc.fileTitle + fdf::FormatCount(L": (%d)", features.GetSize()), unique,
                                    Feature, nullptr, 0);
        for (int i = 0; i < features.GetSize(); ++i)
            if (modFeature* feature = *features.ElementAt(i))
                node(feature->GetName(), side, Feature, feature, kNodeUnique);
    }

    // Modified pairs, numbered; a pair of sub-features goes under the item of its parent features.
    const DNFpArray<modFeature*>& modified1 = docs[0].modified;
    const DNFpArray<modFeature*>& modified2 = docs[1].modified;
    // Pairs are matched by index: entry i of one list belongs to entry i of the other. With
    // unequal sizes that no longer holds, so the whole modified branch is left out.
    if (modified1.GetSize() == modified2.GetSize()) {
        const HTREEITEM pairs = node(dnLoadToolText(kModifiedFeaturesText), root, Modified, nullptr, 0);
        auto numbered = [&](HTREEITEM parent, int number) {
            return node(fdf::FormatCount(dnLoadToolText(kPairNumberText), number), parent, Modified, nullptr,
                        0);
        };
        // A missing feature gets no row. Kind 1 marks a member of a modified pair, kind 0 a parent
        // shown only to head its sub-features.
        auto featureItem = [&](modFeature* feature, int side, HTREEITEM parent, int kind) {
            if (feature)
                node(feature->GetName() + L"@" + docs[side].fileTitle, parent, Modified, feature, kind);
        };
        // Document 1's row goes in before document 2's; the parent search below relies on that
        // order.
        auto pair = [&](int i, HTREEITEM parent) {
            featureItem(*modified1.ElementAt(i), 0, parent, 1);
            featureItem(*modified2.ElementAt(i), 1, parent, 1);
        };
        auto parentOf = [](modFeature* feature) { return feature ? feature->parentRecord : nullptr; };
        int count = 0;
        // The top-level pairs go in first, numbered from 1, so that the next loop can find them as
        // parents of sub-features.
        for (int i = 0; i < modified1.GetSize(); ++i)
            if (!parentOf(*modified1.ElementAt(i)))
                pair(i, numbered(pairs, ++count));
        for (int i = 0; i < modified1.GetSize(); ++i) {
            // Document 1's feature alone decides whether the pair is one of sub-features; the
            // pairs skipped here were placed by the first loop.
            modFeature* parents[2] = {parentOf(*modified1.ElementAt(i)), parentOf(*modified2.ElementAt(i))};
            if (!parents[0])
                continue;
            // A numbered item whose first or second child holds the parent feature.
            HTREEITEM group = nullptr;
            for (HTREEITEM item = m_wndTree.GetChildItem(pairs); item && !group;
                 item = m_wndTree.GetNextSiblingItem(item)) {
                const HTREEITEM first = m_wndTree.GetChildItem(item);
                const HTREEITEM second = first ? m_wndTree.GetNextSiblingItem(first) : nullptr;
                for (HTREEITEM child : {first, second}) {
                    // The null test matters: without it an item with no feature would match a
                    // parent that is null.
                    const modFeature* held = tool->NodeFeature(GetNode(child));
                    if (held && held == parents[child == first ? 0 : 1])
                        group = item;
                }
            }
            // No item shows these parents yet, so a new one is appended: with four items present
            // it gets number 5. Later sub-features of the same parents find it and join it.
            if (!group) {
                group = numbered(pairs, ChildCount(pairs) + 1);
                for (int side = 0; side < 2; ++side)
                    featureItem(parents[side], side, group, 0);
            }
            // The two feature rows of the group come before its sub-pairs. With only those rows
            // the number is 2 - 1 = 1, and with one sub-pair added it is 3 - 1 = 2.
            pair(i, numbered(group, ChildCount(group) - 1));
        }
    }

    // Features neither document could compare.
    const DNFpArray<modFeature*>* notCompared[2] = {&docs[0].notCompared, &docs[1].notCompared};
    if (notCompared[0]->GetSize() + notCompared[1]->GetSize() == 0)
        return;
    const HTREEITEM uncompared = node(dnLoadToolText(kNotComparedText), root, NotCompared, nullptr, 0);
    for (int side = 0; side < 2; ++side) {
        // Unlike the unique features, a document without entries gets no heading here.
        if (notCompared[side]->GetSize() == 0)
            continue;
        const HTREEITEM list =
            node(docs[side].fileTitle + fdf::FormatCount(L": (%d)", notCompared[side]->GetSize()), uncompared,
                 NotCompared, nullptr, 0);
        for (int i = 0; i < notCompared[side]->GetSize(); ++i)
            if (modFeature* feature = *notCompared[side]->ElementAt(i))
                node(feature->GetName(), list, NotCompared, feature, kNodeNotCompared);
    }
}

// The Simplify tool's part document as the host sees it: the body feature the user picks becomes
// the find page's reference, the result tree selects found features in the model through it, and
// it tells body features and imported bodies apart.
#pragma once

#include "frameworkbase/DNFpArray.h"
#include "tools/simplify/handlers/dnfrsPartDoc.h"

class modFeature;

class dnfrsKvPartDoc : public dnfrsPartDoc {
public:
    /// The current handler follows the main window's feature index (0-23), else the first.
    explicit dnfrsKvPartDoc(IModelDoc* doc);
    ~dnfrsKvPartDoc() override = default;

    /// The host's selection changed: outside the tool's own selections and runs, a picked body
    /// feature becomes the find page's reference in the find, replace and suppress modes.
    int OnPartEvent13() override;

    /// Selects (`select` 1) or deselects a found feature in the model; the host's answer, 0
    /// without a host part or a feature.
    int SelectFeature(int select, modFeature* feature);
    /// The body feature the user selected last (a picked face stands for its feature), one
    /// reference, into the emptied `features`.
    void CollectSelectedFeature(DNFpArray<IFeature*>& features);
    /// Asks the feature to select itself, appending; the host's answer, 0 without a host part.
    int SelectHostFeature(IFeature* feature);
    /// 0 when the part holds an "Imported" or "BaseBody" feature, else 1.
    int HasNoImportedBody();
    /// 1 when the feature's type name is a body feature's (exact, case-sensitive), else 0.
    static int IsBodyFeatureType(IFeature* feature);

    bool IsSelecting() const { return m_selecting != 0; }

private:
    int m_selecting = 0;
};

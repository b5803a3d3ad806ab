// The host-bound part document of Compare Features: its feature collection, the painting and
// selection of compared features, and the view wrapper that keeps the compared views in step.
#pragma once

#include "framework/docs/CKvGraphicsView.h"
#include "tools/featurecompare/dnfdfDoc.h"

struct ISelectData;

class KV_EXPORT_CLASS dnfdfKvDoc : public dnfdfDoc {
public:
    explicit dnfdfKvDoc(IModelDoc* doc);
    ~dnfdfKvDoc() override;

    CKvGraphicsView* CreateView() override;

    /// Reads the handled types in table order, then the bends, then the unsupported features.
    bool CollectFeatures() override;
    bool CollectUnsupportedFeatures() override;
    int ColourFeatures(COLORREF colour, const dnFeatureList& records, bool set) override;
    int ColourFeature(COLORREF colour, modFeature* record, bool set) override;
    int SelectFeatures(const dnFeatureList& records, int flag) override;
    int SelectFeature(modFeature* record, int flag) override;
    int ReservedDocQuery() override { return 0; }
    /// Has every record's parameter object index its own faces by body.
    virtual void IndexFeatureFaces();

    /// The bend pass: false when stopped before it began.
    bool CollectBendFeatures();
    /// Appends the unsupported-feature records of the part to `list`; 0.
    int FindUnsupportedFeatures(dnFeatureList& list);
    bool IsCollectedType(const CString& typeName) const;
    void AddCollectedType(const CString& typeName);

    /// The selection-data object with which the result tree selects a feature with a callout
    /// (no new reference), or null.
    ISelectData* GetSelectData() const { return m_selectData.Get(); }
    const CString& GetKnownTypes() const { return m_knownTypes; }

private:
    /// Colours (or restores) the record's faces and feature, and its bends', without a redraw;
    /// false when the record has no feature to colour.
    bool PaintFeature(COLORREF colour, modFeature* record, bool set);
    /// One row of the collection table: 1 when stopped, else 0.
    int iCollectType(int row, dnFeatureList& list);
    int iReadFeaturesOfType(int row, dnFeatureList& list);

    CString m_knownTypes;
    kv::ComPtr<ISelectData> m_selectData;
};

/// The view of a compared part: turning or zooming it turns the other part's view.
class KV_EXPORT_CLASS dnfdfKvGraphicsView : public CKvGraphicsView {
public:
    void OnViewEvent7(const double transform[13]) override;
};

/// The host type name, record type and progress text of each collection row, in table order.
struct dnfdfCollectRow {
    const wchar_t* hostType;
    dnfdfFeatType_e type;
    unsigned progressText;
};
/// The 51 rows of the collection.
const dnfdfCollectRow* GetCollectRows(int* count);

/// A VT_ARRAY | VT_R8 VARIANT of `count` values in a holder that clears it.
_variant_t HeldDoubleArray(const double* values, int count);

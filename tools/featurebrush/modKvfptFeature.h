// The painter bound to a host feature through its feature record: the fifteen appearance
// parameters every feature has, the document title, the host selection and the paint check;
// the no-parameter painter; and the table of paintable parameter ids.
//
// Adapters derive from modKvfptFeature: a constructor (IFeature*, IModelDoc*) that creates the
// feature record of their type, a destructor that runs ClearParams and deletes the record,
// BuildParams (own parameters, then modKvfptFeature::BuildParams), LoadValues
// (modKvfptFeature::LoadValues first) and StoreFeatureValues.
#pragma once

#include "tools/featurebrush/modfptFeature.h"

struct IFeature;
struct IModelDoc;

class modKvfptFeature : public modfptFeature {
public:
    modKvfptFeature() = default;
    ~modKvfptFeature() override;

    /// Appends the fifteen appearance parameters.
    void BuildParams() override;
    /// Colour, light and texture from the record and its parameter object.
    void LoadValues() override;
    /// Parameters 22, 24 and 11 (value and state) back into the record.
    void StoreAppearanceValues() override;
    CString GetDocumentTitle() override;
    void SelectInHost(int append) override;
    void ClearHostSelection() override;
    /// The host feature's state query; a failing call counts as blocked.
    bool IsPaintBlocked() override;

    /// The host feature of the record, or null.
    IFeature* GetHostFeature() const;
    /// The host document of the record, or null.
    IModelDoc* GetHostDocument() const;
};

/// The painter of a feature whose own parameters are never painted: the appearance only.
class modKvfptNoParam : public modKvfptFeature {
public:
    modKvfptNoParam(IFeature* hostFeature, IModelDoc* document);
    ~modKvfptNoParam() override;
};

/// Fills the process-wide paintable-id table; filling it again gives the same table.
void BuildPaintableIdTable();
/// 1 when the engine may copy parameters with `id`; 0 for flag 0, no entry or an unfilled table.
int IsParamPaintable(int id);
/// Empties the paintable-id table, as a freshly loaded module has it (tests).
void ResetPaintableIdTableForTests();

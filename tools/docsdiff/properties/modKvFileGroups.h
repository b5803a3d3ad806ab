// The groups of the file property set: general file data, summary information, file-level
// custom properties, and the external references of a part or of an assembly's components.
#pragma once

#include "tools/docsdiff/properties/modProperty.h"

/// Size, dates, author, folder and reference count of the document's file.
class modKvFileGeneral : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
    void ReadValues() override;
};

/// The summary-information fields.
class modKvFileSummary : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

/// The file-level custom properties: a count item, then one item per property.
class modKvFileCustom : public modProperty {
public:
    using modProperty::modProperty;
    /// The number of custom properties, as the count row of the comparison shows it: the count
    /// item is no property of the document.
    int GetCount() const override;
    void Build() override;
    void ReadValues() override;
    /// Pairs the properties by name; compares their number, each pair, and the properties present
    /// on one side only, each shown with its value.
    double Compare(const modProperty* other, modPropertyDiff* record) const override;
};

/// A part's own external references.
class modKvFilePartExternalRef : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
    void ReadValues() override;
    double Compare(const modProperty* other, modPropertyDiff* record) const override;
};

/// The external references of an assembly's top-level components.
class modKvFileAssmExternalRef : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
    void ReadValues() override;
    double Compare(const modProperty* other, modPropertyDiff* record) const override;
};

// The groups of the general property set: figures that describe a part, an assembly or a
// drawing as a whole (mass properties, configurations, feature and component counts, sheets).
#pragma once

#include "tools/docsdiff/properties/modProperty.h"

class modKvGenPart : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvGenAssem : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

/// Sheets and views of a drawing; two of its items are lists with one element per sheet, which
/// the group fills itself.
class modKvGenDrawing : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
    void ReadValues() override;
};

// The fifteen groups of the document-option property set: the option settings a document
// keeps (detailing, dimensions, notes, balloons, arrows, virtual sharps, annotation display and
// fonts, grid and snap, units, colours, line fonts, material, image quality, plane display), one
// item per setting.
#pragma once

#include "tools/docsdiff/properties/modProperty.h"

class modKvDocDetailing : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocDimension : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocNotes : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocBalloons : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocArrows : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocVirtualSharps : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocAnnotDisplay : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocAnnotationsFont : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocGridSnap : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocUnits : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocColors : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocLineFont : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocMaterialProps : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocImageQuality : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

class modKvDocPlaneDisplay : public modProperty {
public:
    using modProperty::modProperty;
    void Build() override;
};

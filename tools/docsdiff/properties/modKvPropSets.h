// The three property sets every compared document holds: file, general and document options.
// Each creates all of its groups for every document, so that two documents' sets line up group
// by group whatever their kinds.
#pragma once

#include "tools/docsdiff/properties/modPropertySet.h"

class modKvFilePropSet : public modPropertySet {
public:
    using modPropertySet::modPropertySet;
    void Build() override;
};

class modKvGeneralPropSet : public modPropertySet {
public:
    using modPropertySet::modPropertySet;
    void Build() override;
};

class modKvDocumentPropSet : public modPropertySet {
public:
    using modPropertySet::modPropertySet;
    void Build() override;
};

// The wrapper of an open host part document.
#pragma once

#include "framework/docs/CKvModelDoc.h"

class kvxPartEvents;

/// A host part: the model document wrapper plus the part's event hooks.
class CKvPartDoc : public CKvModelDoc {
public:
    explicit CKvPartDoc(IModelDoc* doc);
    ~CKvPartDoc() override;

    /// Stores the owner and starts listening to the part's events.
    void AttachToApp(CKvApp* app) override;

    /// The part's feature of that name (a new reference), or null.
    IFeature* FindByName(CString name) const override;

    /// Part event hooks; each answers 1 here and tools override them.
    virtual int OnPartEvent11();
    virtual int OnPartEvent12();
    virtual int OnPartEvent13();
    virtual int OnPartEvent14();
    virtual int OnPartEvent15();

private:
    kvxPartEvents* m_sink = nullptr;
};

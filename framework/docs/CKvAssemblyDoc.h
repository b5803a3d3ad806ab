// The wrapper of an open host assembly document.
#pragma once

#include "framework/docs/CKvModelDoc.h"

class kvxAssemblyEvents;

/// A host assembly: the model document wrapper plus the assembly's event hooks.
class CKvAssemblyDoc : public CKvModelDoc {
public:
    /// `collectBodies` is kept for the tools whose walks gather the components' bodies.
    CKvAssemblyDoc(IModelDoc* doc, bool collectBodies);
    ~CKvAssemblyDoc() override;

    /// Stores the owner and starts listening to the assembly's events.
    void AttachToApp(CKvApp* app) override;

    /// Assembly event hooks; each answers 1 here and tools override them.
    virtual int OnAssemblyEvent11();
    virtual int OnAssemblyEvent12();
    virtual int OnAssemblyEvent13(long kind, const CString& text);
    virtual int OnAssemblyEvent14(long kind, const CString& text);
    virtual int OnAssemblyEvent15();
    virtual int OnAssemblyEvent16();
    virtual int OnAssemblyEvent17();

    bool GetCollectBodies() const { return m_collectBodies; }

private:
    kvxAssemblyEvents* m_sink = nullptr;
    bool m_collectBodies;
};

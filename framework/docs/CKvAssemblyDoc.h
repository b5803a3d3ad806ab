// The wrapper of an open host assembly document.
#pragma once

#include "framework/docs/CKvModelDoc.h"

class kvxAssemblyEvents;

/// A host assembly: the model document wrapper plus the assembly's event hooks.
class CKvAssemblyDoc : public CKvModelDoc {
public:
    /// `option` is kept for the tools that pass it.
    CKvAssemblyDoc(IModelDoc* doc, int option);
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

    int GetOption() const { return m_option; }

private:
    kvxAssemblyEvents* m_sink = nullptr;
    int m_option;
};

// The automation object a tool keeps one of. The tool's module holds a pointer to it (made on a
// client's first request); the pointer is cleared when the object goes, whether its last client
// released it or the tool deleted it, so the next request makes a new one. What the tool does
// when the last client lets go (closing an open session, dropping a script's comparison) is its
// own OnLastClientGone, which runs before the pointer is cleared and the object deleted.
//
// The class adds no runtime class, dispatch or interface entries: a tool's IMPLEMENT_DYNCREATE and
// its dispatch and interface maps name CCmdTarget as their base.
#pragma once

#include "framework/app/dnAutomationTable.h"
#include "platform/mfc/CCmdTarget.h"

template <class Tool> class dnToolAutomation : public CCmdTarget {
public:
    ~dnToolAutomation() override { Forget(); }

    /// The object's dispatch interface for a new client, the object made on first use. The first
    /// client takes over the reference the object is born with and every later one gets one
    /// added: the module's pointer counts none, so the object goes with its last client.
    static IDispatch* DispatchForClient(Tool*& instance) {
        if (instance)
            return instance->GetIDispatch(TRUE);
        instance = new Tool;
        return instance->GetIDispatch(FALSE);
    }

protected:
    /// `instance` is the tool's module pointer to its object.
    explicit dnToolAutomation(Tool*& instance) : m_instance(instance) { EnableAutomation(); }

    /// The tool's step when its last client releases the object; nothing by default.
    virtual void OnLastClientGone() {}

private:
    void OnFinalRelease() final {
        OnLastClientGone();
        Forget();
        CCmdTarget::OnFinalRelease();
    }

    void Forget() {
        if (m_instance == this)
            m_instance = nullptr;
    }

    Tool*& m_instance;
};

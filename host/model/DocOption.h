// A document setting as an option object: it reads and writes the document's numbered toggle
// (header only: the host library's sources are compiled in fixed batches).
#pragma once

#include "host/api/IDocOption.h"
#include "host/api/IModelDoc.h"
#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

namespace kv::host {

class DocOption final : public HostObject<IDocOption> {
public:
    /// Holds a reference to `document`; a closed document makes every call answer E_FAIL.
    DocOption(IModelDoc2* document, LONG id) : HostObject("document option"), document_(document), id_(id) {}

    HRESULT Prepare() override;
    HRESULT get_On(VARIANT_BOOL* on) override;
    HRESULT put_On(VARIANT_BOOL on) override;
    HRESULT Commit() override;

private:
    ~DocOption() override = default;

    kv::ComPtr<IModelDoc2> document_;
    LONG id_;
    bool pending_ = false;
    bool value_ = false;
};

inline HRESULT DocOption::Prepare() {
    return Log("Prepare", document_ ? S_OK : E_FAIL, id_);
}

inline HRESULT DocOption::get_On(VARIANT_BOOL* on) {
    if (!on)
        return E_POINTER;
    if (pending_) {
        *on = value_ ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }
    return document_ ? document_->GetUserPreferenceToggle(id_, on) : E_FAIL;
}

inline HRESULT DocOption::put_On(VARIANT_BOOL on) {
    pending_ = true;
    value_ = on != 0;
    return Log("put_On", S_OK, id_, LONG(on));
}

inline HRESULT DocOption::Commit() {
    if (!document_)
        return Log("Commit", E_FAIL, id_);
    HRESULT hr = S_OK;
    if (pending_) {
        VARIANT_BOOL done = 0;
        hr = document_->SetUserPreferenceToggle(id_, value_ ? VARIANT_TRUE : VARIANT_FALSE, &done);
        pending_ = false;
    }
    return Log("Commit", hr, id_);
}

} // namespace kv::host

#include "platform/mfc/CObject.h"

#include "platform/base/Utf.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr,
                                             nullptr};

namespace {

struct Registered {
    const CRuntimeClass* cls;
    kv::ModuleState* (*owner)();
};

// Classes register while modules are constructed and unregister when they are unloaded, so
// the table is guarded even though the framework itself runs on one thread.
std::mutex& RegistryLock() {
    static std::mutex lock;
    return lock;
}

std::vector<Registered>& Registry() {
    static std::vector<Registered> classes;
    return classes;
}

bool SameName(const CRuntimeClass* a, const CRuntimeClass* b) {
    return a == b || std::strcmp(a->m_lpszClassName, b->m_lpszClassName) == 0;
}

} // namespace

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    if (!base)
        return FALSE;
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass) {
        if (SameName(cls, base))
            return TRUE;
    }
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
    if (!className)
        return nullptr;
    kv::ModuleState* current = kv::CurrentModuleState();
    std::lock_guard<std::mutex> hold(RegistryLock());
    const CRuntimeClass* found = nullptr;
    for (const Registered& entry : Registry()) {
        if (std::strcmp(entry.cls->m_lpszClassName, className) != 0)
            continue;
        if (entry.owner && entry.owner() == current)
            return const_cast<CRuntimeClass*>(entry.cls);
        if (!found)
            found = entry.cls;
    }
    return const_cast<CRuntimeClass*>(found);
}

CRuntimeClass* CRuntimeClass::FromName(LPCWSTR className) {
    if (!className)
        return nullptr;
    return FromName(kv::ToUtf8(className).c_str());
}

CObject* CRuntimeClass::CreateObject(LPCSTR className) {
    CRuntimeClass* cls = FromName(className);
    return cls ? cls->CreateObject() : nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCWSTR className) {
    CRuntimeClass* cls = FromName(className);
    return cls ? cls->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const {
    return RUNTIME_CLASS(CObject);
}

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

namespace kv::mfc {

ClassRegistration::ClassRegistration(const CRuntimeClass* cls, ModuleState* (*owner)())
    : cls_(cls), owner_(owner) {
    std::lock_guard<std::mutex> hold(RegistryLock());
    Registry().push_back({cls, owner});
}

ClassRegistration::~ClassRegistration() {
    std::lock_guard<std::mutex> hold(RegistryLock());
    auto& classes = Registry();
    auto it = std::find_if(classes.begin(), classes.end(), [this](const Registered& entry) {
        return entry.cls == cls_ && entry.owner == owner_;
    });
    if (it != classes.end())
        classes.erase(it);
}

CObject* DynamicDownCast(const CRuntimeClass* cls, CObject* object) {
    return object && object->IsKindOf(cls) ? object : nullptr;
}

} // namespace kv::mfc

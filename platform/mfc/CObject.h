// The root object and its run-time class records. Records compare by class name, so an object
// made in one module is recognised by the same class compiled into another module.
#pragma once

#include "platform/base/ModuleState.h"
#include "platform/base/WinTypes.h"

class CObject;

/// The run-time description of a class: name, size, schema, factory and base record.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; ///< 0xFFFF unless the class is declared serialisable
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    /// A new object of the class, or null when the class is not dynamically creatable.
    CObject* CreateObject() const;
    /// True when this class is `base` or derives from it (records compared by name).
    BOOL IsDerivedFrom(const CRuntimeClass* base) const;

    /// A dynamically known class by name, preferring the record of the current module.
    static CRuntimeClass* FromName(LPCSTR className);
    static CRuntimeClass* FromName(LPCWSTR className);
    /// A new object of the named class, or null when unknown or not creatable.
    static CObject* CreateObject(LPCSTR className);
    static CObject* CreateObject(LPCWSTR className);
};

/// The root of the framework's classes.
class CObject {
public:
    virtual ~CObject() = default;

    virtual CRuntimeClass* GetRuntimeClass() const;
    /// True when this object's class is `cls` or derives from it.
    BOOL IsKindOf(const CRuntimeClass* cls) const;
    BOOL IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

    virtual void AssertValid() const {}
    virtual void Dump(void* dumpContext) const {}

    static const CRuntimeClass classCObject;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

namespace kv::mfc {

/// Keeps a class record findable by name while its module is loaded. Registration only records
/// the owner's accessor: nothing of the module state is touched during static construction.
class ClassRegistration {
public:
    ClassRegistration(const CRuntimeClass* cls, ModuleState* (*owner)());
    ~ClassRegistration();
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;

private:
    const CRuntimeClass* cls_;
    ModuleState* (*owner_)();
};

/// `object` when it is of class `cls`, else null.
CObject* DynamicDownCast(const CRuntimeClass* cls, CObject* object);

} // namespace kv::mfc

#define RUNTIME_CLASS(cls) (const_cast<CRuntimeClass*>(&cls::class##cls))

#define DECLARE_DYNAMIC(cls)                                                                                 \
public:                                                                                                      \
    static const CRuntimeClass class##cls;                                                                   \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(cls)                                                                               \
    DECLARE_DYNAMIC(cls)                                                                                     \
    static CObject* CreateObject();

#define DECLARE_SERIAL(cls) DECLARE_DYNCREATE(cls)

#define KV_IMPLEMENT_RUNTIMECLASS(cls, base, schema, factory)                                                \
    const CRuntimeClass cls::class##cls = {#cls, static_cast<int>(sizeof(cls)), schema, factory,             \
                                           &base::class##base};                                              \
    CRuntimeClass* cls::GetRuntimeClass() const {                                                            \
        return RUNTIME_CLASS(cls);                                                                           \
    }                                                                                                        \
    static const kv::mfc::ClassRegistration kvClassRegistration##cls(&cls::class##cls, &KvThisModuleState);

/// For classes of the platform library itself: their records belong to no module.
#define KV_IMPLEMENT_PLATFORM_DYNAMIC(cls, base)                                                             \
    const CRuntimeClass cls::class##cls = {#cls, static_cast<int>(sizeof(cls)), 0xFFFF, nullptr,             \
                                           &base::class##base};                                              \
    CRuntimeClass* cls::GetRuntimeClass() const {                                                            \
        return RUNTIME_CLASS(cls);                                                                           \
    }                                                                                                        \
    static const kv::mfc::ClassRegistration kvClassRegistration##cls(&cls::class##cls, nullptr);

#define IMPLEMENT_DYNAMIC(cls, base) KV_IMPLEMENT_RUNTIMECLASS(cls, base, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(cls, base)                                                                       \
    CObject* cls::CreateObject() {                                                                           \
        return new cls;                                                                                      \
    }                                                                                                        \
    KV_IMPLEMENT_RUNTIMECLASS(cls, base, 0xFFFF, &cls::CreateObject)

#define IMPLEMENT_SERIAL(cls, base, schema)                                                                  \
    CObject* cls::CreateObject() {                                                                           \
        return new cls;                                                                                      \
    }                                                                                                        \
    KV_IMPLEMENT_RUNTIMECLASS(cls, base, schema, &cls::CreateObject)

#define VERSIONABLE_SCHEMA (0x80000000)

#define DYNAMIC_DOWNCAST(cls, object)                                                                        \
    (static_cast<cls*>(kv::mfc::DynamicDownCast(RUNTIME_CLASS(cls), static_cast<CObject*>(object))))
#define STATIC_DOWNCAST(cls, object) (static_cast<cls*>(static_cast<CObject*>(object)))

/*
 * Checks the runtime class records behind CObject: kinship tests, creation of objects and checked
 * casts. CShape, CCircle and CLabel each use a different declaration macro, so the tests can
 * compare what each macro makes possible. CCircle derives from CShape, while CLabel stands apart
 * as the negative case.
 */
#include "platform/mfc/CObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CShape : public CObject {
    DECLARE_DYNCREATE(CShape)
};
IMPLEMENT_DYNCREATE(CShape, CObject)

class CCircle : public CShape {
    DECLARE_SERIAL(CCircle)
};
IMPLEMENT_SERIAL(CCircle, CShape, 2)

class CLabel : public CObject {
    DECLARE_DYNAMIC(CLabel)
};
IMPLEMENT_DYNAMIC(CLabel, CObject)

// The record another module would carry for its own copy of CShape.
const CRuntimeClass otherModuleShape = {"CShape", 8, 0xFFFF, nullptr, &CObject::classCObject};

// otherModuleShape lies at another address than CShape's own record, so a match proves that names
// are compared and not just pointers.
TEST(RuntimeClassTest, RecordsWithTheSameNameMatch) {
    CCircle circle;
    EXPECT_TRUE(circle.IsKindOf(&otherModuleShape));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CLabel)));
    EXPECT_FALSE(CLabel().IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_FALSE(CShape().IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_TRUE(RUNTIME_CLASS(CCircle)->IsDerivedFrom(&otherModuleShape));
}

TEST(RuntimeClassTest, CreatesObjectsOfCreatableClassesOnly) {
    std::unique_ptr<CObject> made(RUNTIME_CLASS(CCircle)->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CCircle");
    EXPECT_TRUE(made->IsSerializable());
    // The schema is the 2 given to IMPLEMENT_SERIAL; a class that is not serializable carries
    // 0xFFFF.
    EXPECT_EQ(RUNTIME_CLASS(CCircle)->m_wSchema, 2u);
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_wSchema, 0xFFFFu);
    // CLabel is declared with DECLARE_DYNAMIC, which gives it a record but no way to create
    // objects, so the result is null.
    EXPECT_EQ(RUNTIME_CLASS(CLabel)->CreateObject(), nullptr);

    std::unique_ptr<CObject> byName(CRuntimeClass::CreateObject(L"CShape"));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->GetRuntimeClass(), RUNTIME_CLASS(CShape));
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));
    EXPECT_EQ(CRuntimeClass::FromName("CNowhere"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("CLabel"), nullptr);
}

// The checked cast gives null both for an unrelated class and for a null object, so callers can
// test the result alone.
TEST(RuntimeClassTest, DynamicDowncastChecksTheClass) {
    CCircle circle;
    CObject* object = &circle;
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, object), &circle);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CLabel, object), nullptr);
    EXPECT_EQ(DYNAMIC_DOWNCAST(CShape, static_cast<CObject*>(nullptr)), nullptr);
    EXPECT_EQ(STATIC_DOWNCAST(CCircle, object), &circle);
}

} // namespace

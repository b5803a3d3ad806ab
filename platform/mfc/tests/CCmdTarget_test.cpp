/*
 * Exercises the automation side of CCmdTarget with a small object whose dispatch map mixes methods
 * with plain, indexed, read-only, stock and notifying properties. Calls enter through IDispatch by
 * id or by name, pass through the map to the C++ members, and return as VARIANTs or error codes.
 * The counter registers itself in g_counter when built and clears it on final release. The fixture
 * relies on that pointer to release what a test left alive, so a test should have only one counter
 * at a time.
 */
#include "platform/mfc/CCmdTarget.h"

#include "platform/com/Bstr.h"
#include "platform/com/DispArgs.h"
#include "platform/mfc/Exceptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The process-wide pointer an automation object clears before it goes, as tools keep theirs.
class CCounter;
// Non-null exactly while a counter has been built and not yet finally released, which is what
// TearDown asks.
CCounter* g_counter = nullptr;
// Kept outside the object because a test reads it after the object has been deleted.
bool g_counterDestroyed = false;
// The module state that was current inside OnFinalRelease, recorded for comparison after the
// object is gone.
kv::ModuleState* g_finalReleaseState = nullptr;

class CCounter : public CCmdTarget {
    DECLARE_DYNCREATE(CCounter)

public:
    CCounter() {
        // Without this call GetIDispatch returns null, as PlainTargetHasNoDispatch shows for a
        // bare CCmdTarget.
        EnableAutomation();
        g_counter = this;
        g_counterDestroyed = false;
    }
    ~CCounter() override { g_counterDestroyed = true; }

    // The base call deletes the object, so the state is recorded and the global pointer cleared
    // first; no member may be used after it.
    void OnFinalRelease() override {
        g_finalReleaseState = kv::CurrentModuleState();
        EXPECT_EQ(g_counter, this);
        g_counter = nullptr;
        CCmdTarget::OnFinalRelease();
    }

    LONG Add(LONG a, SHORT b) { return a + b; }
    // Returns a newly allocated string that passes to the caller; a test frees it by clearing the
    // VARIANT it arrives in.
    BSTR GetName() { return SysAllocString(name_.c_str()); }
    void SetName(LPCWSTR name) { name_ = name; }
    // Looking up an item that was never set inserts FALSE for it, so item 8 reads as not bold
    // without any setup.
    BOOL GetBold(LONG item) { return bold_[item]; }
    void SetBold(LONG item, BOOL bold) { bold_[item] = bold; }
    void Fail() { AfxThrowOleDispatchException(0, L"Cannot do that now"); }
    void Reset() { name_.clear(); }
    LONG GetLimit() { return 99; }

    // Stock properties carry fixed negative ids and have no member function in the map; this
    // override answers for the background color and refuses the other ids.
    HRESULT GetStockProperty(DISPID dispid, VARIANT* result) override {
        if (dispid != DISPID_BACKCOLOR)
            return DISP_E_MEMBERNOTFOUND;
        result->vt = VT_I4;
        result->lVal = backColor_;
        return S_OK;
    }
    HRESULT SetStockProperty(DISPID dispid, const VARIANT& value) override {
        if (dispid != DISPID_BACKCOLOR)
            return DISP_E_MEMBERNOTFOUND;
        backColor_ = value.lVal;
        return S_OK;
    }

    // The map writes this field directly and calls OnCountChanged, so `notified` shows how many
    // puts were reported.
    LONG m_count = 0;
    int notified = 0;
    void OnCountChanged() { ++notified; }

    DECLARE_DISPATCH_MAP()

private:
    std::wstring name_;
    std::map<LONG, BOOL> bold_;
    LONG backColor_ = 0;
};

// In the map below, an entry's id is its place among the entries without an id of their own. The
// stock color and Reset (40) take no place, so Bold is 3 and Limit is 5. Inserting or moving an
// entry shifts the ids after it, and the tests use those ids as plain numbers.
IMPLEMENT_DYNCREATE(CCounter, CCmdTarget)

BEGIN_DISPATCH_MAP(CCounter, CCmdTarget)
DISP_FUNCTION(CCounter, "Add", Add, VT_I4, VTS_I4 VTS_I2)
DISP_PROPERTY_EX(CCounter, "Name", GetName, SetName, VT_BSTR)
DISP_STOCKPROP_BACKCOLOR()
DISP_PROPERTY_PARAM(CCounter, "Bold", GetBold, SetBold, VT_BOOL, VTS_I4)
DISP_FUNCTION(CCounter, "Fail", Fail, VT_EMPTY, VTS_NONE)
DISP_FUNCTION_ID(CCounter, "Reset", 40, Reset, VT_EMPTY, VTS_NONE)
DISP_PROPERTY_EX(CCounter, "Limit", GetLimit, SetNotSupported, VT_I4)
DISP_PROPERTY_NOTIFY(CCounter, "Count", m_count, OnCountChanged, VT_I4)
END_DISPATCH_MAP()

DISPID IdOf(IDispatch* dispatch, const wchar_t* name) {
    // GetIDsOfNames takes pointers to non-const text, hence the cast; the name is only looked up.
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << name;
    return id;
}

class CCmdTargetTest : public ::testing::Test {
protected:
    // Drops the reference the object was born with. A test that already ended its counter has left
    // g_counter null, so nothing is released twice.
    void TearDown() override {
        if (g_counter)
            g_counter->InternalRelease();
    }
};

// The names "name" and "BOLD" differ in case from the map on purpose: lookup has to ignore case.
TEST_F(CCmdTargetTest, DispatchIdsFollowMapPositionAndStockIdsStay) {
    auto* counter = new CCounter;
    IDispatch* dispatch = counter->GetIDispatch(FALSE);
    struct Case {
        const wchar_t* name;
        DISPID id;
    } cases[] = {{L"Add", 1},   {L"name", 2}, {L"BackColor", DISPID_BACKCOLOR},
                 {L"BOLD", 3},  {L"Fail", 4}, {L"Reset", 40},
                 {L"Limit", 5}, {L"Count", 6}};
    for (const Case& c : cases)
        EXPECT_EQ(IdOf(dispatch, c.name), c.id) << c.name;

    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"Missing")};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
}

// Runs the members in map order on one object, so later steps rely on what earlier puts stored.
TEST_F(CCmdTargetTest, MembersAreCalledByIdAndByName) {
    auto* counter = new CCounter;
    IDispatch* dispatch = counter->GetIDispatch(FALSE);
    VARIANT result;

    ASSERT_EQ(kv::com::Invoke(dispatch, 1, DISPATCH_METHOD, &result, LONG(40), SHORT(2)), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 42);
    // Text arguments are converted to the declared numbers.
    ASSERT_EQ(kv::com::InvokeByName(dispatch, L"ADD", DISPATCH_METHOD, &result, L"5", LONG(6)), S_OK);
    EXPECT_EQ(result.lVal, 11);
    // Add takes two arguments; a call with one is refused before the member runs.
    EXPECT_EQ(kv::com::Invoke(dispatch, 1, DISPATCH_METHOD, &result, LONG(1)), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(kv::com::Invoke(dispatch, 77, DISPATCH_METHOD, &result), DISP_E_MEMBERNOTFOUND);

    ASSERT_EQ(kv::com::Invoke(dispatch, 2, DISPATCH_PROPERTYPUT, nullptr, L"gauge"), S_OK);
    ASSERT_EQ(kv::com::InvokeByName(dispatch, L"Name", DISPATCH_PROPERTYGET, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_STREQ(result.bstrVal, L"gauge");
    // The VARIANT owns the string, so it is cleared before the next call overwrites it.
    VariantClear(&result);

    // For an indexed property the index comes first and the new value last: item 7 becomes TRUE.
    ASSERT_EQ(kv::com::Invoke(dispatch, 3, DISPATCH_PROPERTYPUT, nullptr, LONG(7), true), S_OK);
    ASSERT_EQ(kv::com::Invoke(dispatch, 3, DISPATCH_PROPERTYGET, &result, LONG(7)), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    // The member's BOOL comes back as VARIANT_TRUE, which is -1 and not 1.
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    ASSERT_EQ(kv::com::Invoke(dispatch, 3, DISPATCH_PROPERTYGET, &result, LONG(8)), S_OK);
    EXPECT_EQ(result.boolVal, VARIANT_FALSE);

    ASSERT_EQ(kv::com::Invoke(dispatch, DISPID_BACKCOLOR, DISPATCH_PROPERTYPUT, nullptr, LONG(0x00FF00)),
              S_OK);
    ASSERT_EQ(kv::com::Invoke(dispatch, DISPID_BACKCOLOR, DISPATCH_PROPERTYGET, &result), S_OK);
    EXPECT_EQ(result.lVal, 0x00FF00);

    EXPECT_EQ(kv::com::Invoke(dispatch, 5, DISPATCH_PROPERTYGET, &result), S_OK);
    EXPECT_EQ(result.lVal, 99);
    // Limit has SetNotSupported as its setter, so reading works and writing has to fail; the exact
    // code is left open.
    EXPECT_NE(kv::com::Invoke(dispatch, 5, DISPATCH_PROPERTYPUT, nullptr, LONG(1)), S_OK) << "read-only";

    ASSERT_EQ(kv::com::Invoke(dispatch, 6, DISPATCH_PROPERTYPUT, nullptr, LONG(12)), S_OK);
    EXPECT_EQ(counter->m_count, 12);
    EXPECT_EQ(counter->notified, 1);
}

// Fail throws a C++ exception, which must arrive as a return code with its text in EXCEPINFO.
// IDispatch::Invoke is called directly here so that the test can inspect that structure.
TEST_F(CCmdTargetTest, FrameworkExceptionBecomesDispatchError) {
    auto* counter = new CCounter;
    EXCEPINFO info{};
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    HRESULT hr =
        counter->GetIDispatch(FALSE)->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, &info, nullptr);
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    ASSERT_NE(info.bstrDescription, nullptr);
    EXPECT_STREQ(info.bstrDescription, L"Cannot do that now");
    // The caller owns the three strings; SysFreeString accepts null for those that were not filled
    // in.
    SysFreeString(info.bstrDescription);
    SysFreeString(info.bstrSource);
    SysFreeString(info.bstrHelpFile);
}

TEST_F(CCmdTargetTest, ReferenceCountAndFinalReleaseUnderTheObjectsModuleState) {
    kv::ModuleState objectModule;
    CCounter* counter = nullptr;
    {
        // The counter is built while objectModule is current, but released after this scope has
        // ended. Final release therefore has to bring that state back by itself.
        kv::ModuleStateScope scope(&objectModule);
        counter = new CCounter;
    }
    EXPECT_EQ(counter->m_dwRef, 1);
    // FALSE lends the pointer without counting it, while TRUE adds a reference the caller must
    // release: the count stays 1, then becomes 2.
    IDispatch* plain = counter->GetIDispatch(FALSE);
    EXPECT_EQ(counter->m_dwRef, 1);
    IDispatch* counted = counter->GetIDispatch(TRUE);
    EXPECT_EQ(plain, counted);
    EXPECT_EQ(counter->m_dwRef, 2);
    EXPECT_EQ(CCmdTarget::FromIDispatch(plain), counter);

    void* unknown = nullptr;
    ASSERT_EQ(plain->QueryInterface(IID_IUnknown, &unknown), S_OK);
    EXPECT_EQ(unknown, plain) << "one pointer answers IUnknown and IDispatch";
    static_cast<IUnknown*>(unknown)->Release();
    void* other = nullptr;
    EXPECT_EQ(plain->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);

    EXPECT_EQ(counted->Release(), 1u);
    EXPECT_FALSE(g_counterDestroyed);
    // Reset so that the value compared below can only come from the release that follows.
    g_finalReleaseState = nullptr;
    // Takes the count from 1 to 0 and deletes the object, so from here on only the globals are
    // examined.
    EXPECT_EQ(counter->ExternalRelease(), 0u);
    EXPECT_TRUE(g_counterDestroyed);
    EXPECT_EQ(g_counter, nullptr);
    EXPECT_EQ(g_finalReleaseState, &objectModule);
    EXPECT_EQ(kv::CurrentModuleState(), kv::ProgramModuleState());
}

// The target lives on the stack, so its count must stay at 1; asking for a dispatch it does not
// have may not add a reference even with TRUE.
TEST_F(CCmdTargetTest, PlainTargetHasNoDispatch) {
    CCmdTarget target;
    EXPECT_EQ(target.GetIDispatch(TRUE), nullptr);
    EXPECT_EQ(target.m_dwRef, 1);
    void* out = nullptr;
    EXPECT_EQ(target.ExternalQueryInterface(&IID_IDispatch, &out), E_NOINTERFACE);
    EXPECT_EQ(CCmdTarget::FromIDispatch(nullptr), nullptr);
}

} // namespace

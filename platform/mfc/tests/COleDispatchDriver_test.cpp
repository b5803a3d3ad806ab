/*
 * Drives an automation object through COleDispatchDriver, the client side of IDispatch. Arguments
 * are described by VTS strings, packed by the driver, unpacked by the gauge's dispatch map, and
 * results are written back through typed pointers. Both tests also follow m_dwRef, since a driver
 * may own or merely borrow its pointer.
 */
#include "platform/mfc/COleDispatchDriver.h"

#include "platform/com/Bstr.h"
#include "platform/mfc/CCmdTarget.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class CGauge : public CCmdTarget {
public:
    CGauge() { EnableAutomation(); }

    LONG Scale(LONG value, DOUBLE factor) { return static_cast<LONG>(value * factor); }
    BSTR GetLabel() { return SysAllocString(label_.c_str()); }
    void SetLabel(LPCWSTR label) { label_ = label; }
    // Both arguments are in-out: the old string is freed before its replacement is stored, and the
    // new one belongs to the caller.
    void Bump(LONG* value, BSTR* text) {
        *value += 1;
        SysFreeString(*text);
        *text = SysAllocString(L"bumped");
    }
    BOOL IsReady() { return TRUE; }

    DECLARE_DISPATCH_MAP()

private:
    std::wstring label_;
};

// Ids follow map order: Scale 1, Label 2, Bump 3, IsReady 4.
BEGIN_DISPATCH_MAP(CGauge, CCmdTarget)
DISP_FUNCTION(CGauge, "Scale", Scale, VT_I4, VTS_I4 VTS_R8)
DISP_PROPERTY_EX(CGauge, "Label", GetLabel, SetLabel, VT_BSTR)
DISP_FUNCTION(CGauge, "Bump", Bump, VT_EMPTY, VTS_PI4 VTS_PBSTR)
DISP_FUNCTION(CGauge, "IsReady", IsReady, VT_BOOL, VTS_NONE)
END_DISPATCH_MAP()

TEST(COleDispatchDriverTest, CallsMembersWithTypedArgumentsAndResults) {
    auto* gauge = new CGauge;
    // The driver takes over the reference that TRUE adds, so the count of 2 is the object's first
    // one plus the driver's.
    COleDispatchDriver driver(gauge->GetIDispatch(TRUE));
    EXPECT_EQ(gauge->m_dwRef, 2);

    LONG scaled = 0;
    EXPECT_EQ(driver.InvokeHelper(1, DISPATCH_METHOD, VT_I4, &scaled, VTS_I4 VTS_R8, LONG(20), 2.5), S_OK);
    EXPECT_EQ(scaled, 50);

    EXPECT_EQ(driver.SetProperty(2, VT_BSTR, L"rpm"), S_OK);
    BSTR label = nullptr;
    EXPECT_EQ(driver.GetProperty(2, VT_BSTR, &label), S_OK);
    EXPECT_STREQ(label, L"rpm");
    SysFreeString(label);

    LONG counter = 4;
    BSTR text = SysAllocString(L"before");
    EXPECT_EQ(driver.InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PI4 VTS_PBSTR, &counter, &text),
              S_OK);
    EXPECT_EQ(counter, 5);
    EXPECT_STREQ(text, L"bumped");
    SysFreeString(text);

    BOOL ready = FALSE;
    EXPECT_EQ(driver.InvokeHelper(4, DISPATCH_METHOD, VT_BOOL, &ready, nullptr), S_OK);
    EXPECT_EQ(ready, TRUE);

    // Id 9 is not in the map; a failed call must leave the result variable as it was.
    LONG untouched = 7;
    EXPECT_EQ(driver.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &untouched, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(untouched, 7);

    driver.ReleaseDispatch();
    EXPECT_EQ(driver.m_lpDispatch, nullptr);
    EXPECT_EQ(gauge->m_dwRef, 1);
    // With no dispatch attached, a call reports E_POINTER instead of following a null pointer.
    EXPECT_EQ(driver.InvokeHelper(1, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr), E_POINTER);
    gauge->ExternalRelease();
}

TEST(COleDispatchDriverTest, ThrowingFormRaisesDispatchException) {
    auto* gauge = new CGauge;
    COleDispatchDriver driver;
    // Borrowed on both sides: no reference is added here, and the second FALSE tells the driver
    // not to release one.
    driver.AttachDispatch(gauge->GetIDispatch(FALSE), FALSE);
    COleDispatchDriver copy(driver);
    EXPECT_EQ(gauge->m_dwRef, 2) << "a copy holds its own reference";
    try {
        copy.InvokeHelperOrThrow(42, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (COleDispatchException* error) {
        EXPECT_EQ(error->m_scError, DISP_E_MEMBERNOTFOUND);
        error->Delete();
    }
    // Detaching hands the pointer back without changing the count, so only the copy's reference is
    // left to release.
    EXPECT_EQ(driver.DetachDispatch(), gauge->GetIDispatch(FALSE));
    copy.ReleaseDispatch();
    EXPECT_EQ(gauge->m_dwRef, 1);
    gauge->ExternalRelease();
}

} // namespace

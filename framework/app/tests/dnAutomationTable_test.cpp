/*
 * These tests drive one macro table through both of its uses: the dispatch map for late-bound
 * callers and the virtual slots of an early-bound interface. Probe is the object behind both, and
 * its counters and last-seen values show whether a call reached a member and in what form. Each
 * test makes its own Probe, so no state passes between them. Calls made through m_xEarly run the
 * generated forwarders, except for the two slots that are written by hand.
 */
#include "framework/app/dnAutomationTable.h"

#include "platform/com/DispatchTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// The slots of a small object, in an order unlike its dispatch ids.
#define PROBE_AUTOMATION(X)                                                                                  \
    X(Method, Scale, 3, VT_R8, VTS_R8 VTS_BOOL, (double, VARIANT_BOOL, double*))                             \
    X(Method, Label, 1, VT_BSTR, VTS_PI4, (LONG*, BSTR*))                                                    \
    X(Method, IsOn, 4, VT_BOOL, VTS_NONE, (VARIANT_BOOL*))                                                   \
    X(OwnMethod, Start, 2, VT_I4, VTS_NONE, (LONG*))                                                         \
    X(OwnSlot, Raw, (LONG, LONG*))                                                                           \
    X(Property, Name, 5, GetName, SetName, VT_BSTR, BSTR)                                                    \
    X(CheckedMethod, Count, 6, VT_I4, VTS_NONE, (LONG*))                                                     \
    X(LateMethod, Twice, 7, VT_I4, VTS_I4)

struct IProbe : IDispatch {
    DN_AUTOMATION_INTERFACE(PROBE_AUTOMATION)
};

// DN_AUTOMATION_DEFINE generates the forwarders for the nested Early part, so a member's name and
// argument types must agree with its row in the table.
class Probe : public CCmdTarget {
public:
    Probe() { EnableAutomation(); }

    double Scale(double value, BOOL twice) {
        m_twice = twice;
        return twice ? 2 * value : value;
    }
    // The returned BSTR belongs to whoever receives it and must be freed with SysFreeString. The
    // counter shows whether a text was made at all.
    BSTR Label(LONG* status) {
        ++m_labels;
        *status = 7;
        return SysAllocString(L"probe");
    }
    // 5 is true without being TRUE or VARIANT_TRUE, so the test can tell a normalized answer from
    // a copied one.
    BOOL IsOn() { return 5; }
    LONG Start() { return 0; }
    LONG Count() { return ++m_counts; }
    LONG Twice(LONG value) { return 2 * value; }
    BSTR GetName() { return SysAllocString(m_name.c_str()); }
    void SetName(LPCTSTR name) { m_name = name; }

    // Starts as -1, the numeric value of VARIANT_TRUE, so the check for TRUE fails both when Scale
    // never ran and when the flag arrived unconverted.
    BOOL m_twice = -1;
    int m_labels = 0;
    LONG m_counts = 0;
    std::wstring m_name = L"none";

    BEGIN_INTERFACE_PART(Early, IProbe)
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) override;
    DN_AUTOMATION_OVERRIDES(PROBE_AUTOMATION)
    END_INTERFACE_PART(Early)

    DECLARE_DISPATCH_MAP()
};

// The definition macro needs both names, so they are set before it is expanded and undefined
// straight after.
#define DN_AUTOMATION_SELF Probe
#define DN_AUTOMATION_PART Early
DN_AUTOMATION_DEFINE(PROBE_AUTOMATION)
#undef DN_AUTOMATION_SELF
#undef DN_AUTOMATION_PART

HRESULT Probe::XEarly::Start(LONG* result) {
    // Makes pThis, the outer Probe, available inside the nested part. The member answers 0 and
    // this slot adds 40, so an answer of 40 proves the hand-written body ran.
    METHOD_PROLOGUE(Probe, Early)
    return dn_automation::Answer(pThis->Start() + 40, result);
}
HRESULT Probe::XEarly::Raw(LONG value, LONG* result) {
    return dn_automation::Answer(value + 1, result);
}

TEST(AutomationTable, TheDispatchMapListsTheLateBoundMembersByIdWithTheirTypes) {
    Probe probe;
    std::vector<std::wstring> names;
    for (const kv::com::DispatchEntry& entry : probe.GetDispatchMap()->Table().Entries())
        names.push_back(std::to_wstring(entry.id) + L" " + entry.name);
    // The table starts with ids 3, 1, 4 and 2, so this list also proves that the entries are
    // ordered by id.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"1 Label", L"2 Start", L"3 Scale", L"4 IsOn", L"5 Name",
                                                L"6 Count", L"7 Twice"}));
    const kv::com::DispatchEntry* scale = probe.GetDispatchMap()->Table().Find(L"Scale");
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->returnType, VT_R8);
    EXPECT_EQ(scale->params, (std::vector<VARTYPE>{VT_R8, VT_BOOL}));
    // An OwnSlot row has no dispatch id, so it exists for early-bound callers only.
    EXPECT_EQ(probe.GetDispatchMap()->Table().Find(L"Raw"), nullptr);
}

TEST(AutomationTable, EarlyBoundSlotsForwardToTheMembersAndAnswerThroughTheLastArgument) {
    Probe probe;
    IProbe& early = probe.m_xEarly;

    double scaled = 0;
    EXPECT_EQ(early.Scale(1.5, VARIANT_TRUE, &scaled), S_OK);
    EXPECT_EQ(scaled, 3.0);
    EXPECT_EQ(probe.m_twice, TRUE) << "a 16-bit true reaches the member as TRUE";
    // Without an out-argument the member still runs; only its answer has nowhere to go.
    EXPECT_EQ(early.Scale(1.5, VARIANT_FALSE, nullptr), E_POINTER);
    EXPECT_EQ(probe.m_twice, FALSE);

    VARIANT_BOOL on = 0;
    EXPECT_EQ(early.IsOn(&on), S_OK);
    EXPECT_EQ(on, VARIANT_TRUE);

    // A checked method does not run without a place for its answer.
    EXPECT_EQ(early.Count(nullptr), E_POINTER);
    LONG counted = 0;
    EXPECT_EQ(early.Count(&counted), S_OK);
    EXPECT_EQ(counted, 1);

    LONG started = 0;
    EXPECT_EQ(early.Start(&started), S_OK);
    EXPECT_EQ(started, 40) << "an own slot is the tool's";
    LONG raw = 0;
    EXPECT_EQ(early.Raw(4, &raw), S_OK);
    EXPECT_EQ(raw, 5);
}

TEST(AutomationTable, TextsAreMadeOnlyWhenTheCallerHasSomewhereToPutThem) {
    Probe probe;
    IProbe& early = probe.m_xEarly;
    LONG status = 0;
    // Label would add to m_labels before making its text, so a count of 0 proves that it was not
    // entered and no string was left without an owner.
    EXPECT_EQ(early.Label(&status, nullptr), E_POINTER);
    EXPECT_EQ(probe.m_labels, 0);
    BSTR label = nullptr;
    EXPECT_EQ(early.Label(&status, &label), S_OK);
    EXPECT_EQ(std::wstring(label), L"probe");
    EXPECT_EQ(status, 7);
    SysFreeString(label);

    BSTR name = SysAllocString(L"first");
    EXPECT_EQ(early.put_Name(name), S_OK);
    SysFreeString(name);
    EXPECT_EQ(probe.m_name, L"first");
    // SetName assigns its pointer straight to a std::wstring, which must not be given null, so the
    // slot has to turn a null BSTR into an empty text first.
    EXPECT_EQ(early.put_Name(nullptr), S_OK);
    EXPECT_EQ(probe.m_name, L"") << "a missing text is an empty one";
    EXPECT_EQ(early.get_Name(nullptr), E_POINTER);
    BSTR read = nullptr;
    EXPECT_EQ(early.get_Name(&read), S_OK);
    EXPECT_EQ(std::wstring(read), L"");
    SysFreeString(read);
}

} // namespace

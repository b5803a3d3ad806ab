// The thread's error object: what a failing member describes reaches its caller once, through
// GetErrorInfo or, for a dispatch call, in EXCEPINFO.
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispatchTable.h"
#include "platform/com/ErrorInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Takes ownership: the BSTR is freed here and must not be used afterwards. Copying by stored
// length keeps embedded NULs, and null gives an empty string.
std::wstring Take(BSTR text) {
    std::wstring value = text ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return value;
}

// A null object, a failed call and an empty description all come back as an empty string.
std::wstring DescriptionOf(IErrorInfo* info) {
    BSTR text = nullptr;
    return info && SUCCEEDED(info->GetDescription(&text)) ? Take(text) : L"";
}

TEST(ErrorInfo, TheDescriptionSetIsTakenOnceAndOnlyOnItsThread) {
    // Counted before the first report, because an error object holds its texts as BSTRs until its
    // last reference goes.
    const std::ptrdiff_t texts = kv::com::LiveBstrCount();
    EXPECT_EQ(kv::com::ReportError(E_ACCESSDENIED, L"Kelvane", L"the folder /x cannot be written"),
              E_ACCESSDENIED);
    // Another thread has an error object of its own.
    std::thread([] {
        kv::ComPtr<IErrorInfo> none;
        EXPECT_EQ(GetErrorInfo(0, &none), S_FALSE);
        EXPECT_FALSE(none);
    }).join();
    kv::ComPtr<IErrorInfo> info;
    // Reading the error hands the object to the caller and empties the thread's slot, so a second
    // read answers S_FALSE.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    EXPECT_EQ(DescriptionOf(info), L"the folder /x cannot be written");
    BSTR source = nullptr;
    ASSERT_EQ(info->GetSource(&source), S_OK);
    EXPECT_EQ(Take(source), L"Kelvane");
    kv::ComPtr<IErrorInfo> again;
    EXPECT_EQ(GetErrorInfo(0, &again), S_FALSE) << "taking it cleared it";

    // An object filled in by hand; null clears the thread's.
    kv::ComPtr<ICreateErrorInfo> created;
    ASSERT_EQ(CreateErrorInfo(&created), S_OK);
    created->SetDescription(const_cast<LPOLESTR>(L"by hand"));
    kv::ComPtr<IErrorInfo> made;
    ASSERT_EQ(created->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&made)), S_OK);
    // The thread's slot is filled and then cleared by null, while the local pointers keep the
    // object itself alive.
    SetErrorInfo(0, made);
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(GetErrorInfo(0, &again), S_FALSE);
    // All three pointers must be dropped before the count is compared, or the texts they keep
    // alive would look like a leak.
    info = nullptr;
    made = nullptr;
    created = nullptr;
    EXPECT_EQ(kv::com::LiveBstrCount(), texts);
}

class Saver {
public:
    // ReportError returns the code it is given, so the answer and the description are set in one
    // statement. The path selects the outcome: "plain" fails without words, "described-but-done"
    // leaves words but succeeds, and other paths fail with a description.
    HRESULT Save(const wchar_t* path) {
        if (std::wstring(path) == L"plain")
            return E_FAIL;
        if (std::wstring(path) == L"described-but-done")
            return kv::com::ReportError(S_OK, L"Saver", L"not a failure");
        return kv::com::ReportError(E_FAIL, L"Saver",
                                    std::wstring(L"the folder of ") + path + L" does not exist");
    }
};

// The object arrives without a type, so the table must only be invoked with a Saver. The entry
// declares one VT_BSTR parameter, which is why args[0] is read as a string.
HRESULT SaveThunk(void* object, VARIANT* args, VARIANT*) {
    return static_cast<Saver*>(object)->Save(args[0].bstrVal);
}

TEST(ErrorInfo, ADispatchCallDescribesTheFailureItsMemberSetAndNothingElse) {
    // This entry is filled in by hand instead of through Method. It is given no id, so its place
    // in the table makes it 1, the id used in the calls below.
    kv::com::DispatchEntry save;
    save.name = L"Save";
    save.params = kv::com::ParamTypes(VTS_BSTR);
    save.get = &SaveThunk;
    static const kv::com::DispatchTable table(nullptr, {save});
    Saver saver;
    const struct {
        const wchar_t* path;
        HRESULT answer;
        const wchar_t* description; ///< null: none
    } cases[] = {
        {L"/x/a.kvlprt", E_FAIL, L"the folder of /x/a.kvlprt does not exist"},
        // A failure the member did not describe keeps no words of an earlier one.
        {L"plain", E_FAIL, nullptr},
        {L"described-but-done", S_OK, nullptr},
    };
    // Leaves an unrelated error on the thread first. Its words must not turn up in the answer to
    // any of the calls below.
    kv::com::ReportError(E_FAIL, L"earlier", L"left by an earlier call");
    for (const auto& c : cases) {
        VARIANT path;
        path.vt = VT_BSTR;
        path.bstrVal = SysAllocString(c.path);
        // One positional argument and no named ones.
        DISPPARAMS params{&path, nullptr, 1, 0};
        EXCEPINFO exception{};
        EXPECT_EQ(table.Invoke(&saver, 1, DISPATCH_METHOD, &params, nullptr, nullptr, &exception), c.answer);
        // No description is expected as an empty string, since Take turns a null BSTR into one.
        EXPECT_EQ(Take(exception.bstrDescription), c.description ? c.description : L"") << kv::ToUtf8(c.path);
        if (c.description) {
            EXPECT_EQ(exception.scode, E_FAIL);
            EXPECT_EQ(Take(exception.bstrSource), L"Saver");
        }
        SysFreeString(path.bstrVal);
    }
    // Takes whatever error is still set on this thread, so it cannot reach a later test. The
    // answer does not matter, as there may be none.
    kv::ComPtr<IErrorInfo> left;
    GetErrorInfo(0, &left);
}

} // namespace

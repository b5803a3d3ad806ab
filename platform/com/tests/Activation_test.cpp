/*
 * Runs class activation end to end against a sample server library and the process's registry:
 * registration, name lookup, creation, late-bound calls, events, unloading. Small helpers load the
 * library for a single export call and read or write default registry values. The fixture takes
 * the live BSTR count before a test and, after resetting activation, checks that sinks, counted
 * objects and BSTRs are back where they were. The tests share one registry, so a test that
 * registers the sample class must remove it again: others rely on finding it unregistered.
 */
#include "ComTestObjects.h"
#include "SampleCom.h"

#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/DispArgs.h"
#include "platform/com/Guid.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

using kv::ComPtr;
using kv::com::testing::CountedObject;
using kv::com::testing::RecordingSink;

// Wide form of the path, both for LoadLibraryW and for comparison with the InprocServer32 value
// that the server writes.
const std::wstring kSamplePath = kv::FromUtf8(KV_SAMPLE_COM_PATH);

// E_FAIL stands for a library that does not load as well as for an export that is not found, so
// comparing with S_OK covers both. The library is loaded just for this call, which leaves its load
// count as it was.
HRESULT CallExport(const std::wstring& path, const char* name) {
    HMODULE module = LoadLibraryW(path.c_str());
    if (!module)
        return E_FAIL;
    // The cast checks nothing: `name` has to be an export without parameters that returns an
    // HRESULT.
    auto function = reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    // The call must finish before FreeLibrary, which may unmap the code it runs.
    HRESULT hr = function ? function() : E_FAIL;
    FreeLibrary(module);
    return hr;
}

// Returns marker texts instead of failing, so that a test can compare the result directly:
// `<absent>` when the key cannot be opened, `<no value>` when it opens but its default value
// cannot be read, which includes a value too long for the buffer.
std::wstring ReadDefault(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return L"<absent>";
    // Zero-filled, so that a shorter value stored without its terminator still ends.
    wchar_t buffer[512] = {};
    // In bytes, not characters; the query overwrites it with the size it found.
    DWORD size = sizeof(buffer);
    LONG status = RegQueryValueExW(key, L"", nullptr, nullptr, reinterpret_cast<LPBYTE>(buffer), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? buffer : L"<no value>";
}

// Returns void because ASSERT_EQ leaves the function with a plain `return`. A failed assertion
// therefore ends only this helper, and the calling test carries on.
void WriteDefault(const std::wstring& path, const std::wstring& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // The size is in bytes at two per character and includes the terminator: a text of 3
    // characters is written as (3 + 1) * 2 = 8 bytes.
    RegSetValueExW(key, L"", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   DWORD((text.size() + 1) * 2));
    RegCloseKey(key);
}

/// A class factory living in the test program, as the host registers its built-ins.
class LocalFactory : public CountedObject, public IClassFactory {
public:
    // IUnknown is a base twice, through CountedObject and through IClassFactory. The cast picks
    // the factory part for IID_IClassFactory; other requests go to CountedObject, so IID_IUnknown
    // always yields the same pointer.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        return CountedObject::QueryInterface(iid, object);
    }
    // Overrides the methods of both bases, so that references taken through either pointer land in
    // the one count.
    ULONG AddRef() override { return CountedObject::AddRef(); }
    ULONG Release() override { return CountedObject::Release(); }
    // Ignores `outer`, and counts the call even when the requested interface is then refused.
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        ++created;
        auto* instance = new CountedObject;
        HRESULT hr = instance->QueryInterface(iid, object);
        // The new object starts with one reference and a successful QueryInterface adds the
        // caller's. Dropping the first leaves the caller as sole owner, or deletes the object if
        // the interface was refused.
        instance->Release();
        return hr;
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
    int created = 0;
};

// Turns a leaked object, sink or BSTR into a failure of the test that caused it.
struct ActivationTest : ::testing::Test {
    void TearDown() override {
        // Comes before the counts are compared, so that whatever the reset lets go of is not taken
        // for a leak.
        kv::com::ResetActivationForTests();
        EXPECT_EQ(CountedObject::Live(), 0);
        EXPECT_EQ(RecordingSink::Live(), 0);
        EXPECT_EQ(kv::com::LiveBstrCount(), bstrsBefore);
    }
    // Initialised when the fixture is constructed, before the test body runs. Comparing with this
    // start value tolerates BSTRs that were already alive.
    std::ptrdiff_t bstrsBefore = kv::com::LiveBstrCount();
};

// The steps build on each other: the calls leave total 8 and label "done", which the event then
// reports, and the unload checks need the last reference gone first.
TEST_F(ActivationTest, RegisteredServerIsCreatedByProgIdInvokedAndFiresToAnAdvisedSink) {
    ASSERT_EQ(CallExport(kSamplePath, "DllRegisterServer"), S_OK);
    const std::wstring library = L"TypeLib\\" + kv::com::GuidToString(kSampleLibrary) + L"\\1.0";
    EXPECT_STREQ(ReadDefault(library).c_str(), L"SampleComLib");
    EXPECT_STREQ(ReadDefault(L"CLSID\\" + kv::com::GuidToString(kSampleClsid) + L"\\InprocServer32").c_str(),
                 kSamplePath.c_str());

    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(kSampleProgId, &clsid), S_OK);
    EXPECT_EQ(clsid, kSampleClsid);
    // A lower-case name has to lead to the same class.
    CLSID current{};
    ASSERT_EQ(CLSIDFromProgID(L"kvsample.counter", &current), S_OK);
    EXPECT_EQ(current, kSampleClsid);
    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(clsid, &progId), S_OK);
    EXPECT_STREQ(progId, kSampleProgId);
    // The string comes from the task allocator and belongs to the caller.
    CoTaskMemFree(progId);

    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ComPtr<IDispatch> counter;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&counter)),
              S_OK);

    VARIANT result;
    ASSERT_EQ(kv::com::Invoke(counter.Get(), kSampleAdd, DISPATCH_METHOD, &result, LONG(5)), S_OK);
    EXPECT_EQ(result.lVal, 5);
    // The text "3" is converted to a number and added to the earlier 5, giving 8. The upper-case
    // name shows that member lookup ignores case.
    ASSERT_EQ(kv::com::InvokeByName(counter.Get(), L"ADD", DISPATCH_METHOD, &result, L"3"), S_OK);
    EXPECT_EQ(result.lVal, 8);
    ASSERT_EQ(kv::com::InvokeByName(counter.Get(), L"label", DISPATCH_PROPERTYPUT, nullptr, L"done"), S_OK);
    // Total is a known name that cannot be set, so the call itself fails; an unknown name fails
    // earlier, at the name lookup, with a different code.
    EXPECT_EQ(kv::com::InvokeByName(counter.Get(), L"Total", DISPATCH_PROPERTYPUT, nullptr, LONG(1)),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(kv::com::InvokeByName(counter.Get(), L"Missing", DISPATCH_METHOD, nullptr), DISP_E_UNKNOWNNAME);

    // The sink learns the event interface from the source, as containers do.
    ComPtr<IProvideClassInfo2> info;
    ASSERT_EQ(counter.As(&info), S_OK);
    IID events{};
    ASSERT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
    // `info` stays in scope to the end of the test. Its reference would keep the object, and with
    // it the library, alive past `counter = nullptr`.
    info = nullptr;
    auto* sink = new RecordingSink(events);
    DWORD cookie = 0;
    // TRUE makes the connection hold its own reference to the sink; the matching Unadvise has to
    // pass the same value.
    ASSERT_TRUE(AfxConnectionAdvise(counter.Get(), events, sink, TRUE, &cookie));
    ASSERT_EQ(kv::com::Invoke(counter.Get(), kSampleFinish, DISPATCH_METHOD, nullptr), S_OK);
    // Event 1 carries the total, 8, and the label set above.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"1(8,done)"}));
    ASSERT_TRUE(AfxConnectionUnadvise(counter.Get(), events, sink, TRUE, cookie));
    sink->Release();

    // While the object lives the server stays loaded; afterwards it may go.
    HMODULE loaded = GetModuleHandleW(kSamplePath.c_str());
    EXPECT_NE(loaded, nullptr);
    CoFreeUnusedLibraries();
    EXPECT_NE(GetModuleHandleW(kSamplePath.c_str()), nullptr);
    // The last reference must go before CoUninitialize: Release runs code inside the library,
    // which is unloaded by the next call.
    counter = nullptr;
    CoUninitialize();
    EXPECT_EQ(GetModuleHandleW(kSamplePath.c_str()), nullptr);

    // The library is no longer loaded here, so the helper loads it afresh to reach the export.
    ASSERT_EQ(CallExport(kSamplePath, "DllUnregisterServer"), S_OK);
    EXPECT_STREQ(ReadDefault(library).c_str(), L"<absent>");
    EXPECT_EQ(CLSIDFromProgID(kSampleProgId, &clsid), CO_E_CLASSSTRING);
    ComPtr<IUnknown> none;
    EXPECT_EQ(
        CoCreateInstance(kSampleClsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&none)),
        REGDB_E_CLASSNOTREG);
}

TEST_F(ActivationTest, ServerAnswersOnlyForItsOwnClasses) {
    HMODULE module = LoadLibraryW(kSamplePath.c_str());
    ASSERT_NE(module, nullptr);
    using GetClassObject = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
    auto get = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    ASSERT_NE(get, nullptr);
    void* factory = nullptr;
    // Passes the event interface's ID, which names no class of this server.
    EXPECT_EQ(get(kSampleEvents, IID_IClassFactory, &factory), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(factory, nullptr);
    ASSERT_EQ(get(kSampleClsid, IID_IClassFactory, &factory), S_OK);
    auto* classFactory = static_cast<IClassFactory*>(factory);
    auto canUnload =
        reinterpret_cast<HRESULT (*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    EXPECT_EQ(classFactory->LockServer(TRUE), S_OK);
    // The lock alone decides the answer here. After the unlock the result is S_OK although
    // `classFactory` is still held, so a reference to the factory does not keep the server loaded.
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(classFactory->LockServer(FALSE), S_OK);
    EXPECT_EQ(canUnload(), S_OK);
    // Any non-null outer object will do, since the call has to be refused; the factory merely
    // serves as one.
    IUnknown* outer = reinterpret_cast<IUnknown*>(classFactory);
    void* object = nullptr;
    EXPECT_EQ(classFactory->CreateInstance(outer, IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    // Must precede FreeLibrary, because Release is code in that library.
    classFactory->Release();
    FreeLibrary(module);
}

TEST_F(ActivationTest, InProcessRegistrationsComeFirst) {
    auto* factory = new LocalFactory;
    ASSERT_EQ(kv::com::RegisterClassFactory(kSampleClsid, factory), S_OK);
    // A second registration of the same class is refused rather than replacing the first.
    EXPECT_EQ(kv::com::RegisterClassFactory(kSampleClsid, factory), E_INVALIDARG);
    ComPtr<IUnknown> object;
    ASSERT_EQ(CoCreateInstance(kSampleClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    // Shows that the object came from this factory and not from a server library.
    EXPECT_EQ(factory->created, 1);
    object = nullptr;
    EXPECT_EQ(kv::com::RevokeClassFactory(kSampleClsid), S_OK);
    EXPECT_EQ(kv::com::RevokeClassFactory(kSampleClsid), REGDB_E_CLASSNOTREG);
    // With the factory revoked, the lookup falls through to the registry, where the sample class
    // must not be registered at this point.
    EXPECT_EQ(
        CoCreateInstance(kSampleClsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object)),
        REGDB_E_CLASSNOTREG);
    // Gives up the test's own reference from `new`; otherwise TearDown would still count the
    // factory as live.
    factory->Release();
}

TEST_F(ActivationTest, RelativeServerPathsResolveAgainstTheInstallationNeverTheCurrentDirectory) {
    // The sample server sits beside this test program, which is the installation folder here.
    namespace fs = std::filesystem;
    const std::wstring key = L"CLSID\\" + kv::com::GuidToString(kSampleClsid) + L"\\InprocServer32";
    const fs::path sample(KV_SAMPLE_COM_PATH);
    const fs::path elsewhere = fs::path(std::getenv("TMPDIR")) / "cwd";
    fs::create_directories(elsewhere / "sub");
    // Puts a loadable copy under the directory that becomes current, so that resolving "sub/..."
    // against it would succeed and be noticed.
    fs::copy_file(sample, elsewhere / "sub" / sample.filename(), fs::copy_options::overwrite_existing);
    // The current directory belongs to the whole process. The results are therefore only stored
    // until it is restored, and checked afterwards.
    const fs::path previous = fs::current_path();
    fs::current_path(elsewhere);

    // The bare file name exists beside the test program but not directly in the current directory,
    // where only `sub` holds a copy. Success can come only from the installation folder.
    WriteDefault(key, sample.filename().wstring());
    ComPtr<IUnknown> object;
    HRESULT installed =
        CoCreateInstance(kSampleClsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object));
    object = nullptr;
    // Now the reverse: the path exists below the current directory but not below the installation,
    // so the load must fail.
    WriteDefault(key, (fs::path("sub") / sample.filename()).wstring());
    HRESULT besideCwd =
        CoCreateInstance(kSampleClsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&object));
    fs::current_path(previous);

    EXPECT_EQ(installed, S_OK);
    EXPECT_EQ(besideCwd, HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    // The class has only an in-process entry, so a request for a local server finds nothing,
    // whatever the path says.
    EXPECT_EQ(CoCreateInstance(kSampleClsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    // The registry is the process's: the class goes unregistered again, as the other tests expect.
    RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str());
}

TEST_F(ActivationTest, ClassRegistrationWritesTheControlKeys) {
    kv::com::ServerClass entry;
    // The events ID serves as class ID and the sample's class ID as library ID. They only need to
    // be distinct GUIDs, and this keeps the entry apart from the sample server's own key.
    entry.clsid = kSampleEvents;
    entry.progId = L"KvSample.Control.34";
    entry.description = L"Sample control";
    entry.modulePath = L"/opt/kelvane/SampleControl.so";
    entry.control = true;
    entry.miscStatus = 0x20191;
    entry.typeLib = kSampleClsid;
    entry.version = L"34.0";
    ASSERT_EQ(kv::com::RegisterServerClass(entry), S_OK);
    const std::wstring key = L"CLSID\\" + kv::com::GuidToString(kSampleEvents);
    EXPECT_STREQ(ReadDefault(key).c_str(), L"Sample control");
    EXPECT_STREQ(ReadDefault(key + L"\\InprocServer32").c_str(), L"/opt/kelvane/SampleControl.so");
    EXPECT_STREQ(ReadDefault(key + L"\\ProgID").c_str(), L"KvSample.Control.34");
    EXPECT_STREQ(ReadDefault(key + L"\\Control").c_str(), L"");
    // The flags are stored as decimal text: 0x20191 is 131072 + 401 = 131473.
    EXPECT_STREQ(ReadDefault(key + L"\\MiscStatus\\1").c_str(), L"131473");
    EXPECT_STREQ(ReadDefault(key + L"\\TypeLib").c_str(), kv::com::GuidToString(kSampleClsid).c_str());
    EXPECT_STREQ(ReadDefault(key + L"\\Version").c_str(), L"34.0");
    EXPECT_STREQ(ReadDefault(L"KvSample.Control.34\\CLSID").c_str(),
                 kv::com::GuidToString(kSampleEvents).c_str());

    // Has to remove two separate trees, the one under CLSID and the one named after the ProgID.
    ASSERT_EQ(kv::com::UnregisterServerClass(entry), S_OK);
    EXPECT_STREQ(ReadDefault(key).c_str(), L"<absent>");
    EXPECT_STREQ(ReadDefault(L"KvSample.Control.34").c_str(), L"<absent>");

    // Registration refuses a module path without a directory, although activation accepts such a
    // path when it is already in the registry.
    entry.modulePath = L"SampleControl.so";
    EXPECT_EQ(kv::com::RegisterServerClass(entry), SELFREG_E_CLASS);
}

} // namespace

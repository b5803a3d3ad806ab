// The admin object: running flags, the document block with Power Select's takeover, the skipped
// playback block in the host's journal, and its life as one object per process.
#include "adminlink/dnkvAdminInterface.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"
#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kv::host::CallLog;
using kv::host::DocumentKind;

/// An owned BSTR for arguments.
using kv::testing::Text;

/// Lets the process's admin object go, so that every test starts from a fresh one.
void DropAdmin() {
    while (dnkvAdminInterface::IsValid())
        GetAdmin()->ExternalRelease();
}

/// The blocking and journal calls of the host's call log, as "Method(args)".
std::vector<std::string> AdminCalls() {
    std::vector<std::string> calls;
    for (const kv::host::CallRecord& record : CallLog::Instance().Records())
        if (record.method == "SetBlockingState" || record.method == "ResetBlockingState" ||
            record.method == "RecordLine")
            calls.push_back(record.method + "(" + record.args + ")");
    return calls;
}

class AdminTest : public ::testing::Test {
protected:
    void SetUp() override {
        DropAdmin();
        host.Attach(new kv::host::Application);
        CallLog::Instance().Clear();
        CallLog::Instance().SetEnabled(true);
    }
    void TearDown() override {
        CallLog::Instance().SetEnabled(false);
        CallLog::Instance().Clear();
        DropAdmin();
    }

    kv::ComPtr<IModelDoc2> Open(const std::string& name, bool visible = true) {
        const char* tmp = std::getenv("TMPDIR");
        fs::path folder = fs::path(tmp ? tmp : "/tmp") / "admin";
        fs::create_directories(folder);
        kv::host::DocumentData data;
        data.kind = DocumentKind::Part;
        data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
        data.activeConfiguration = L"Default";
        fs::path path = folder / (name + ".kvlprt");
        EXPECT_TRUE(kv::host::WriteDocumentFile(path.wstring(), data, nullptr));
        host->SetNewDocumentVisibility(visible ? 1 : 0, 1);
        LONG errors = -1, warnings = -1;
        kv::ComPtr<IModelDoc2> doc;
        host->OpenDocument(Text(path.wstring()), 1, 1, Text(L""), &errors, &warnings,
                           doc.ReleaseAndGetAddressOf());
        host->SetNewDocumentVisibility(1, 1);
        EXPECT_TRUE(doc);
        return doc;
    }

    static LONG State(IModelDoc2* doc) {
        LONG state = -1;
        doc->GetBlockingState(&state);
        return state;
    }

    kv::ComPtr<kv::host::Application> host;
};

TEST_F(AdminTest, RunningFlagsCoverToolsZeroToNineAndAnyTool) {
    dnkvAdminInterface* admin = GetAdmin();
    EXPECT_FALSE(admin->GetToolRunning(-1));
    EXPECT_FALSE(admin->GetBlockStatus());
    admin->SetToolRunning(10);
    admin->SetToolRunning(-2);
    for (long id : {-2L, -1L, 10L, 11L})
        EXPECT_FALSE(admin->GetToolRunning(id)) << id;

    admin->SetToolRunning(9);
    EXPECT_TRUE(admin->GetToolRunning(9));
    EXPECT_TRUE(admin->GetToolRunning(-1));
    EXPECT_TRUE(admin->GetBlockStatus());
    EXPECT_FALSE(admin->GetToolRunning(0));
    admin->SetToolRunning(0);
    admin->ReSetToolRunning(9);
    admin->ReSetToolRunning(10);
    EXPECT_TRUE(admin->GetToolRunning(-1)) << "tool 0 still runs";
    admin->ReSetToolRunning(0);
    EXPECT_FALSE(admin->GetToolRunning(-1));
}

enum class Op { Block, UnBlock, Partial, PartialUnBlock, Run };

struct Step {
    Op op;
    long id;
};

struct BlockCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> calls;
    LONG activeState; ///< the active document's blocking state at the end
    LONG otherState;  ///< the other admitted document's
};

TEST_F(AdminTest, BlockRequestsFollowTheHolderAndTakeoverRules) {
    const std::vector<BlockCase> cases = {
        {"flag-only holder", {{Op::Block, 3}, {Op::UnBlock, 3}}, {}, 0, 0},
        {"held requests are dropped",
         {{Op::Block, 5}, {Op::Block, 5}, {Op::Block, 6}, {Op::Partial, 6}},
         {"SetBlockingState(2)"},
         2,
         0},
        {"Power Select over Simplify",
         {{Op::Block, 5}, {Op::Block, 4}, {Op::UnBlock, 4}, {Op::UnBlock, 5}},
         {"SetBlockingState(2)", "ResetBlockingState()", "SetBlockingState(2)", "ResetBlockingState()"},
         0,
         0},
        {"Power Select over Feature Paint",
         {{Op::Partial, 6}, {Op::Block, 4}, {Op::UnBlock, 4}},
         {"SetBlockingState(3)", "SetBlockingState(3)", "ResetBlockingState()", "ResetBlockingState()",
          "SetBlockingState(2)", "ResetBlockingState()", "SetBlockingState(3)", "SetBlockingState(3)"},
         3,
         3},
        {"Geometry Analysis ends before Power Select",
         {{Op::Block, 3}, {Op::Block, 4}, {Op::UnBlock, 3}, {Op::UnBlock, 4}},
         {"SetBlockingState(2)", "ResetBlockingState()"},
         0,
         0},
        {"Feature Paint ends before Power Select",
         {{Op::Partial, 6}, {Op::Block, 4}, {Op::PartialUnBlock, 6}, {Op::UnBlock, 4}},
         {"SetBlockingState(3)", "SetBlockingState(3)", "ResetBlockingState()", "ResetBlockingState()",
          "SetBlockingState(2)", "ResetBlockingState()"},
         0,
         0},
        {"comparison parts block as Compare Documents",
         {{Op::Run, 0}, {Op::Partial, 0}, {Op::Partial, 1}, {Op::Partial, 5}, {Op::PartialUnBlock, 2}},
         {"SetBlockingState(3)", "SetBlockingState(3)", "SetBlockingState(3)", "SetBlockingState(3)",
          "ResetBlockingState()", "ResetBlockingState()"},
         0,
         0},
        {"a comparison part without Compare Documents is an ordinary holder",
         {{Op::Partial, 1}, {Op::Partial, 2}, {Op::PartialUnBlock, 2}},
         {"SetBlockingState(3)", "SetBlockingState(3)"},
         3,
         3},
        {"the holder's plain release frees the block on the active document only",
         {{Op::Partial, 6}, {Op::UnBlock, 6}, {Op::Block, 5}},
         {"SetBlockingState(3)", "SetBlockingState(3)", "ResetBlockingState()", "SetBlockingState(2)"},
         2,
         3},
    };
    kv::ComPtr<IModelDoc2> other = Open("block-other");
    kv::ComPtr<IModelDoc2> hidden = Open("block-hidden", false);
    kv::ComPtr<IModelDoc2> active = Open("block-active");
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.name);
        DropAdmin();
        active->ResetBlockingState();
        other->ResetBlockingState();
        CallLog::Instance().Clear();
        dnkvAdminInterface* admin = GetAdmin();
        for (const Step& step : c.steps) {
            switch (step.op) {
            case Op::Block:
                admin->ModifyBlock(step.id, host.Get());
                break;
            case Op::UnBlock:
                admin->ModifyUnBlock(step.id, host.Get());
                break;
            case Op::Partial:
                admin->PartialModifyBlock(step.id, host.Get());
                break;
            case Op::PartialUnBlock:
                admin->PartialModifyUnBlock(step.id, host.Get());
                break;
            case Op::Run:
                admin->SetToolRunning(step.id);
                break;
            }
        }
        EXPECT_EQ(AdminCalls(), c.calls);
        EXPECT_EQ(State(active.Get()), c.activeState);
        EXPECT_EQ(State(other.Get()), c.otherState);
        EXPECT_EQ(State(hidden.Get()), 0) << "a document that is not admitted is never blocked";
    }
}

TEST_F(AdminTest, BlockWithoutDocumentsChangesOnlyTheHolder) {
    dnkvAdminInterface* admin = GetAdmin();
    admin->ModifyBlock(5, host.Get());
    admin->PartialModifyBlock(6, host.Get());
    kv::ComPtr<IModelDoc2> doc = Open("late");
    admin->ModifyUnBlock(5, host.Get());
    EXPECT_EQ(AdminCalls(), std::vector<std::string>{"ResetBlockingState()"});
    admin->PartialModifyBlock(6, host.Get());
    EXPECT_EQ(State(doc.Get()), 3) << "the block was free again";
}

TEST_F(AdminTest, WithoutAHostApplicationOnlyTheStateChanges) {
    kv::ComPtr<IModelDoc2> doc = Open("no-host");
    dnkvAdminInterface* admin = GetAdmin();
    admin->ModifyBlock(5, nullptr);
    admin->PartialModifyBlock(6, host.Get());
    admin->SkipPlayBack(3, nullptr);
    admin->SkipPlayBack(4, host.Get());
    EXPECT_TRUE(AdminCalls().empty());
    admin->ModifyUnBlock(5, host.Get());
    admin->UnSkipPlayBack(3, host.Get());
    EXPECT_EQ(AdminCalls(), (std::vector<std::string>{"ResetBlockingState()", "RecordLine(\"#END IF\")",
                                                      "RecordLine(\"'--------------------UnBlock "
                                                      "Recording------------------\")"}));
}

TEST_F(AdminTest, OnlyTheSkipOwnerEndsTheSkippedBlockInTheJournal) {
    dnkvAdminInterface* admin = GetAdmin();
    admin->SkipPlayBack(3, host.Get());
    admin->SkipPlayBack(7, host.Get());
    admin->SkipPlayBack(3, host.Get());
    admin->UnSkipPlayBack(7, host.Get());
    admin->UnSkipPlayBack(3, host.Get());
    admin->UnSkipPlayBack(3, host.Get());
    admin->SkipPlayBack(10, host.Get());
    admin->UnSkipPlayBack(10, host.Get());
    const std::vector<std::wstring> block = {L"'--------------------Block Recording--------------------",
                                             L"#IF 0 THEN", L"#END IF",
                                             L"'--------------------UnBlock Recording------------------"};
    std::vector<std::wstring> expected = block;
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(host->MacroJournal().Lines(), expected);
    EXPECT_EQ(block[0].size(), 56u);
    EXPECT_EQ(block[3].size(), 56u);
    EXPECT_EQ(AdminCalls().size(), 8u) << "one host call per line";
}

TEST_F(AdminTest, TheLastReleaseEndsTheObjectAndTheNextGetAdminStartsAfresh) {
    dnkvAdminInterface* admin = GetAdmin();
    EXPECT_EQ(GetAdmin(), admin);
    EXPECT_EQ(dnkvAdminInterface::Create(), admin);
    EXPECT_EQ(dnkvAdminInterface::IsValid(), 1);
    EXPECT_EQ(dnkvAdminInterface::HasAutomationObjects(), 0) << "GetAdmin adds no reference";
    admin->SetToolRunning(4);
    admin->SkipPlayBack(4, host.Get());
    admin->ModifyBlock(3, host.Get());

    admin->ExternalAddRef();
    EXPECT_EQ(dnkvAdminInterface::HasAutomationObjects(), 1);
    admin->ExternalRelease();
    EXPECT_EQ(dnkvAdminInterface::IsValid(), 1);
    admin->ExternalRelease();
    EXPECT_EQ(dnkvAdminInterface::IsValid(), 0);
    EXPECT_EQ(dnkvAdminInterface::HasAutomationObjects(), 0);

    dnkvAdminInterface* fresh = GetAdmin();
    EXPECT_EQ(dnkvAdminInterface::IsValid(), 1);
    EXPECT_FALSE(fresh->GetToolRunning(-1));
    CallLog::Instance().Clear();
    fresh->SkipPlayBack(5, host.Get());
    EXPECT_EQ(AdminCalls().size(), 2u) << "the skip of the old object is gone";
    kv::ComPtr<IModelDoc2> doc = Open("fresh");
    fresh->ModifyBlock(5, host.Get());
    EXPECT_EQ(State(doc.Get()), 2) << "the block of the old object is gone";
}

TEST(AdminLibrary, ToolModulesShareTheObjectFoundByOrdinalThree) {
    DropAdmin();
    const std::wstring folder = kv::FromUtf8(KV_ADMIN_MODULE_DIR);
    HMODULE library = LoadLibraryW((folder + L"/AdminLink.so").c_str());
    ASSERT_NE(library, nullptr);
    FARPROC byOrdinal = GetProcAddress(library, reinterpret_cast<LPCSTR>(3));
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal, reinterpret_cast<FARPROC>(&GetAdmin));
    EXPECT_EQ(GetProcAddress(library, "GetAdmin"), byOrdinal);

    HMODULE first = LoadLibraryW((folder + L"/KvAdminProbeA.so").c_str());
    HMODULE second = LoadLibraryW((folder + L"/KvAdminProbeB.so").c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    using Probe = dnkvAdminInterface* (*)();
    auto probeA = reinterpret_cast<Probe>(GetProcAddress(first, "KvProbeAdmin"));
    auto probeB = reinterpret_cast<Probe>(GetProcAddress(second, "KvProbeAdmin"));
    ASSERT_TRUE(probeA && probeB);
    dnkvAdminInterface* seen = probeA();
    EXPECT_EQ(probeB(), seen);
    EXPECT_EQ(reinterpret_cast<Probe>(byOrdinal)(), seen);
    seen->SetToolRunning(2);
    EXPECT_TRUE(probeB()->GetToolRunning(2)) << "one object, one set of flags";

    // Without the suite's type library beside it, registration answers the load's failure.
    typedef HRESULT (*Register)();
    auto registerServer = reinterpret_cast<Register>(GetProcAddress(library, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    EXPECT_TRUE(FAILED(registerServer()));
    EXPECT_EQ(reinterpret_cast<Register>(GetProcAddress(library, "DllUnregisterServer"))(), S_OK);

    FreeLibrary(second);
    FreeLibrary(first);
    FreeLibrary(library);
    DropAdmin();
}

} // namespace

#include "framework/app/dnToolModule.h"

#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

int g_shutdowns = 0;
int g_commands = 0;

TEST(ToolModuleTest, AttachNeedsAModuleAndDetachShutsTheToolDownFirst) {
    g_shutdowns = 0;
    auto shutdown = [] { ++g_shutdowns; };
    EXPECT_FALSE(dnToolModuleMain(nullptr, DLL_PROCESS_ATTACH, shutdown));
    ASSERT_TRUE(dnToolModuleMain(reinterpret_cast<HINSTANCE>(0x61), DLL_PROCESS_ATTACH, shutdown));
    EXPECT_TRUE(dnToolModuleMain(reinterpret_cast<HINSTANCE>(0x61), 2, shutdown));
    EXPECT_EQ(g_shutdowns, 0);
    EXPECT_TRUE(dnToolModuleMain(reinterpret_cast<HINSTANCE>(0x61), DLL_PROCESS_DETACH, shutdown));
    EXPECT_EQ(g_shutdowns, 1);
    // A tool without a shutdown of its own.
    ASSERT_TRUE(dnToolModuleMain(reinterpret_cast<HINSTANCE>(0x61), DLL_PROCESS_ATTACH, nullptr));
    EXPECT_TRUE(dnToolModuleMain(reinterpret_cast<HINSTANCE>(0x61), DLL_PROCESS_DETACH, nullptr));
}

TEST(ToolModuleTest, EntriesPassTheirAnswersAndKeepExceptionsFromTheHost) {
    g_commands = 0;
    dnRunToolCommand([] { ++g_commands; });
    EXPECT_EQ(g_commands, 1);
    EXPECT_NO_THROW(dnRunToolCommand([] { throw std::runtime_error("command"); }));

    EXPECT_EQ(dnToolEnableState([] { return 1; }), 1);
    EXPECT_EQ(dnToolEnableState([]() -> int { throw std::runtime_error("state"); }), 0);

    auto answer = [](IDispatch* application, IDispatch** object) -> HRESULT {
        *object = application;
        return S_FALSE;
    };
    auto fails = [](IDispatch*, IDispatch**) -> HRESULT { throw std::runtime_error("object"); };
    IDispatch* application = reinterpret_cast<IDispatch*>(0x71);
    IDispatch* object = nullptr;
    EXPECT_EQ(dnToolObject(answer, application, &object, E_FAIL), S_FALSE);
    EXPECT_EQ(object, application);
    EXPECT_EQ(dnToolObject(fails, application, &object, E_FAIL), E_FAIL);
    // The fault answer is the tool's own: one tool reports success even then.
    EXPECT_EQ(dnToolObject(fails, application, &object, S_OK), S_OK);
}

} // namespace

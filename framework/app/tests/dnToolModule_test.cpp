#include "framework/app/dnToolModule.h"

#include "framework/app/dnToolAutomation.h"

#include "platform/win32/Module.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

int g_shutdowns = 0;
int g_commands = 0;

/// A tool's automation object whose last-client step records what the module's pointer held then.
class ProbeAutomation : public dnToolAutomation<ProbeAutomation> {
public:
    explicit ProbeAutomation(ProbeAutomation*& instance, std::vector<ProbeAutomation*>& seen)
        : dnToolAutomation(instance), m_seen(seen), m_instance(instance) {}
    void OnLastClientGone() override { m_seen.push_back(m_instance); }

private:
    std::vector<ProbeAutomation*>& m_seen;
    ProbeAutomation*& m_instance;
};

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

TEST(ToolAutomationTest, TheModulePointerIsClearedWhenItsObjectGoesAndOnlyThen) {
    std::vector<ProbeAutomation*> seen;
    ProbeAutomation* instance = nullptr;

    // The last client's release: the tool's step runs while the pointer still names the object.
    auto* first = new ProbeAutomation(instance, seen);
    instance = first;
    first->ExternalAddRef();
    first->ExternalRelease();
    EXPECT_TRUE(seen.empty());
    first->ExternalRelease();
    EXPECT_EQ(seen, std::vector<ProbeAutomation*>{first});
    EXPECT_EQ(instance, nullptr);

    // Deleted by the tool: the pointer is cleared without the last-client step.
    seen.clear();
    instance = new ProbeAutomation(instance, seen);
    delete instance;
    EXPECT_EQ(instance, nullptr);
    EXPECT_TRUE(seen.empty());

    // An object the pointer no longer names leaves the newer one in place.
    auto* old = new ProbeAutomation(instance, seen);
    auto* newer = new ProbeAutomation(instance, seen);
    instance = newer;
    old->ExternalRelease();
    EXPECT_EQ(instance, newer);
    delete newer;
    EXPECT_EQ(instance, nullptr);
}

} // namespace

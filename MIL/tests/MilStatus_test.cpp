/*
 * Checks failure reporting through the callback, the registry that turns module entries into
 * numeric codes, and BdfStatus, which carries such a code with an owned detail object. Callback
 * and registry are global, so the fixture resets the registry around each test and removes the
 * callback afterwards. A code is (module index + 1) times the base plus the entry index, where the
 * base is a power of ten that grows with the largest table. Modules register when constructed and
 * leave on destruction, so codes depend on the order in which a test creates them.
 */
#include "MIL/MilStatus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

struct CallbackLog {
    std::vector<std::pair<int, std::string>> calls;
    bool answer = false;
};

// Finds its log through the callback data set together with it. data is read as text only for a
// failure text request; for other requests it may be null, so an empty string is recorded.
bool RecordingCallback(int request, void* data) {
    auto* log = static_cast<CallbackLog*>(mil_get_callback_data());
    log->calls.emplace_back(request,
                            request == MIL_REQUEST_FAILURE_TEXT ? static_cast<const char*>(data) : "");
    return log->answer;
}

class MilStatusTest : public ::testing::Test {
protected:
    void SetUp() override { mil_status_registry_reset(); }
    void TearDown() override {
        // The callback data points to a log that was local to the test body and no longer exists
        // here, so the callback must be cleared.
        mil_set_callback(nullptr, nullptr);
        mil_status_registry_reset();
    }
};

// A table of n entries named E0, E1, ... ended by the null entry.
struct Table {
    // names gets its full size before any c_str is taken, because entries keeps pointers into
    // these strings. Growing names later, or copying a Table and dropping the source, would leave
    // them dangling.
    explicit Table(int n) : names(n) {
        for (int i = 0; i < n; ++i) {
            names[i] = "E" + std::to_string(i);
            entries.push_back({names[i].c_str(), "text"});
        }
        entries.push_back({nullptr, nullptr});
    }
    std::vector<std::string> names;
    std::vector<mil_status_entry> entries;
};

TEST_F(MilStatusTest, FailureTextGoesToTheCallbackWithItsSourcePlace) {
    CallbackLog log;
    mil_set_callback(RecordingCallback, &log);
    mil_report_failure(MIL_NULL_ENTITY_TEXT, "MIL/KV/MDL/MDLEdge.cpp", 42);
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(log.calls[0].first, 0);
    EXPECT_EQ(log.calls[0].second,
              "MIL : Accessing Null Entity\n\t[ File <MIL/KV/MDL/MDLEdge.cpp>  Line <42> ]\n");

    // A text longer than the buffer is cut, not overrun.
    const std::string huge(5000, 'x');
    mil_report_failure(huge.c_str(), "f", 1);
    ASSERT_EQ(log.calls.size(), 2u);
    // 1999 characters arrive for a text of 5000, and the source place that would follow it is cut
    // off as well.
    EXPECT_EQ(log.calls[1].second.size(), 1999u);

    // The callback's own answer, false in this log, is passed through. Without a callback the
    // answer is true.
    EXPECT_FALSE(mil_call_callback(MIL_REQUEST_FACE_QUERY, nullptr));
    mil_set_callback(nullptr, nullptr);
    EXPECT_TRUE(mil_call_callback(MIL_REQUEST_FACE_QUERY, nullptr));
    EXPECT_TRUE(mil_call_callback(MIL_REQUEST_FAILURE_TEXT, nullptr));
    mil_report_failure("dropped", "f", 1); // no callback: the text is dropped
}

// The larger table has 13 entries, which do not fit under 10, so the base is 100: the first module
// covers codes from 100 and the second from 200. Entry 12 of the first is thus 100 + 12 = 112.
TEST_F(MilStatusTest, CodesPackModuleAndEntryWithTheCurrentBase) {
    Table bdiff(13), bdf(2);
    mil_status_module first("BDiff", bdiff.entries.data());
    mil_status_module second("BDF", bdf.entries.data());
    EXPECT_EQ(mil_status_base(), 100);
    EXPECT_EQ(first.MakeCode(0), 100);
    EXPECT_EQ(first.MakeCode(12), 112);
    EXPECT_EQ(second.MakeCode(0), 200);
    EXPECT_EQ(second.MakeCode(1), 201);
    EXPECT_STREQ(mil_status_lookup(112).name, "E12");
    EXPECT_STREQ(mil_status_module_of(201)->GetName(), "BDF");

    struct Case {
        int code;
        const char* name;
    } lookups[] = {{0, "SUCCESS"}, {199, nullptr}, {-5, nullptr}, {300, nullptr}, {202, nullptr}};
    // Code 0 is success without a module. 199 lies past the first table, 300 names a third module
    // that is not registered, and 202 hits the null entry that ends the second table.
    for (const auto& c : lookups)
        EXPECT_STREQ(mil_status_lookup(c.code).name, c.name) << c.code;
    EXPECT_EQ(mil_status_lookup(0).text, nullptr);
    EXPECT_EQ(first.GetEntry(13).name, nullptr);
    EXPECT_EQ(first.GetEntry(-1).text, nullptr);

    Table big(150);
    // Registering 150 entries raises the base to 1000 for all modules, so entry 12 of the first
    // changes from 112 to 1012. Codes must therefore be made after the last module has registered,
    // not stored before.
    mil_status_module third("Big", big.entries.data());
    EXPECT_EQ(mil_status_base(), 1000);
    EXPECT_STRNE(mil_status_lookup(112).name, "E12"); // codes made before no longer decode
    EXPECT_EQ(mil_status_lookup(first.MakeCode(12)).name, std::string("E12"));
}

TEST_F(MilStatusTest, RegistryGrowsByTenSlotsAndKeepsOrder) {
    Table t(3);
    std::vector<std::unique_ptr<mil_status_module>> modules;
    for (int i = 0; i < 10; ++i)
        modules.push_back(std::make_unique<mil_status_module>("M", t.entries.data()));
    EXPECT_EQ(mil_status_registry_capacity(), 10);
    modules.push_back(std::make_unique<mil_status_module>("Eleventh", t.entries.data()));
    EXPECT_EQ(mil_status_registry_capacity(), 20);
    // Growing the registry must keep every module at its index, since the index is part of its
    // codes.
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(modules[i]->GetIndex(), i);
        EXPECT_EQ(mil_status_module_of(modules[i]->MakeCode(0)), modules[i].get());
    }
    EXPECT_EQ(mil_status_register_module(nullptr), -1);
}

TEST_F(MilStatusTest, ModuleLeavingTheRegistryKeepsTheOthersCodes) {
    Table t(2);
    auto first = std::make_unique<mil_status_module>("A", t.entries.data());
    mil_status_module second("B", t.entries.data());
    // Destroying the module empties its slot without moving the others up; second stays at index
    // 1, so its code 21 still decodes.
    first.reset();
    EXPECT_EQ(mil_status_lookup(10).name, nullptr); // the emptied slot reads as no module
    EXPECT_STREQ(mil_status_module_of(second.MakeCode(1))->GetName(), "B");
    // second is still alive, so its destructor will later run against a registry that has already
    // been freed.
    mil_status_registry_free();
    EXPECT_EQ(mil_status_module_of(second.MakeCode(1)), nullptr);
}

// Counts living instances through a counter owned by the test. Clone goes through the counting
// constructor; an implicit copy would skip the increment and let the count fall too low.
class CountedDetail : public BdfStatusDetail {
public:
    explicit CountedDetail(int* live) : m_live(live) { ++*m_live; }
    ~CountedDetail() override { --*m_live; }
    BdfStatusDetail* Clone() const override { return new CountedDetail(m_live); }

private:
    int* m_live;
};

std::string PrintToString(const BdfStatus& s) {
    char buffer[64] = {};
    // One byte less than the buffer is offered, so the last zero stays in place and ends the
    // string. The file must be closed before buffer is read, because the output is flushed then.
    std::FILE* f = fmemopen(buffer, sizeof buffer - 1, "w");
    s.Print(f);
    std::fclose(f);
    return buffer;
}

TEST_F(MilStatusTest, BdfStatusOwnsClonesAndFreesItsDetail) {
    int live = 0;
    {
        // The status takes ownership of the raw pointer, and copying clones the detail, so two
        // instances live.
        BdfStatus with(201, new CountedDetail(&live));
        with.SetAux(7);
        BdfStatus copy(with);
        EXPECT_EQ(live, 2);
        EXPECT_NE(copy.GetDetail(), with.GetDetail());
        EXPECT_EQ(copy.GetAux(), 7);

        BdfStatus without;
        copy = without; // the target ends without detail
        EXPECT_EQ(copy.GetDetail(), nullptr);
        EXPECT_EQ(live, 1);
        // Self-assignment must neither free the detail before cloning it nor leave a second one
        // behind.
        with = with;
        EXPECT_EQ(live, 1);

        // A null detail is ignored, so removing one takes ClearDetail, which also sets the aux
        // value to 0 but keeps the code.
        with.SetDetail(nullptr);
        EXPECT_NE(with.GetDetail(), nullptr);
        with.ClearDetail();
        EXPECT_EQ(live, 0);
        EXPECT_EQ(with.GetAux(), 0);
        EXPECT_EQ(with.GetCode(), 201);
        with.SetDetail(new CountedDetail(&live));
    }
    EXPECT_EQ(live, 0);
}

// Both tables are short, so the base is 10, and entry 1 of the second module is 2 * 10 + 1 = 21.
TEST_F(MilStatusTest, BdfStatusNamesItsModuleAndPrintsItsOutcome) {
    const mil_status_entry bdiff[] = {{"BDIFF_a", "first"}, {nullptr, nullptr}};
    const mil_status_entry bdf[] = {
        {"BDF_ERROR_exception", "exception"}, {"BDF_ERROR_general_error", "general"}, {nullptr, nullptr}};
    mil_status_module a("BDiff", bdiff);
    mil_status_module b("BDF", bdf);
    const BdfStatus general(b.MakeCode(1), nullptr);
    EXPECT_STREQ(general.GetMessage(), "general");
    EXPECT_STREQ(general.GetModuleName(), "BDF");
    EXPECT_EQ(PrintToString(general), "Outcome: error number 21\n");
    EXPECT_EQ(PrintToString(BdfStatus()), "Outcome: ok\n");
    EXPECT_EQ(BdfStatus().GetMessage(), nullptr);
    // No module is registered at the index that code 99 decodes to, so there is no name to return.
    EXPECT_EQ(BdfStatus(99, nullptr).GetModuleName(), nullptr);
}

} // namespace

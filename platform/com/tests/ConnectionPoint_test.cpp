/*
 * Connects recording sinks to an event source and checks who gets called when connections change
 * while an event is being fired. Source owns a connection point and the container that publishes
 * it; Advise adds a sink and Fire calls the connected ones in turn. Handlers set on the sinks
 * disconnect, release or fire again from inside a call. After each test the fixture checks that no
 * source or sink is still alive, which exposes an unbalanced reference.
 */
#include "ComTestObjects.h"

#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"

#include <gtest/gtest.h>

namespace {

using kv::ComPtr;
using kv::com::testing::CountedObject;
using kv::com::testing::RecordingSink;

constexpr IID kEvents = {0x5E1A7C01, 0x0D4E, 0x4C1B, {0x9A, 0x51, 0x6F, 0x2B, 0x11, 0x08, 0xC3, 0x7D}};

/// An event source: one connection point for kEvents behind its container part.
class Source : public CountedObject {
public:
    // Members are constructed before this body runs, so both parts exist when they are linked.
    Source() { container.Add(point); }
    // The container is a member, not a separate object, so the reference is counted on the Source,
    // whose lifetime it shares.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IConnectionPointContainer) {
            *object = static_cast<IConnectionPointContainer*>(&container);
            AddRef();
            return S_OK;
        }
        return CountedObject::QueryInterface(iid, object);
    }
    kv::com::ConnectionPoint point{this, kEvents};
    kv::com::ConnectionPointContainer container{this};
};

struct ConnectionPointTest : ::testing::Test {
    void TearDown() override {
        EXPECT_EQ(CountedObject::Live(), 0);
        EXPECT_EQ(RecordingSink::Live(), 0);
    }
};

TEST_F(ConnectionPointTest, AdviseGivesFreshCookiesAndUnadviseChecksThem) {
    auto* source = new Source;
    auto* sink = new RecordingSink(kEvents);
    DWORD first = 0, second = 0;
    ASSERT_EQ(source->point.Advise(sink, &first), S_OK);
    // The same sink may be connected twice; each connection gets its own cookie.
    ASSERT_EQ(source->point.Advise(sink, &second), S_OK);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);

    ComPtr<IEnumConnections> connections;
    ASSERT_EQ(source->point.EnumConnections(&connections), S_OK);
    CONNECTDATA items[3];
    ULONG fetched = 0;
    // S_FALSE reports fewer items than requested, two of three. Each returned item carries a
    // reference that the caller has to release.
    EXPECT_EQ(connections->Next(3, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 2u);
    for (ULONG i = 0; i < fetched; ++i)
        items[i].pUnk->Release();
    connections = nullptr;

    EXPECT_EQ(source->point.Unadvise(first), S_OK);
    // A cookie is good for one Unadvise; the other connection of the same sink is not affected.
    EXPECT_EQ(source->point.Unadvise(first), CONNECT_E_NOCONNECTION);
    auto* stranger = new CountedObject;
    DWORD cookie = 0;
    // The object answers only for IUnknown, so asking it for the event interface fails and no
    // connection is made.
    EXPECT_EQ(source->point.Advise(stranger, &cookie), CONNECT_E_CANNOTCONNECT);
    stranger->Release();

    // Releasing the source drops the connection still held.
    source->Release();
    sink->Release();
}

TEST_F(ConnectionPointTest, SinkUnadvisingAndDroppingItselfMidFireLeavesOthersCalled) {
    auto* source = new Source;
    RecordingSink* sinks[3] = {new RecordingSink(kEvents), new RecordingSink(kEvents),
                               new RecordingSink(kEvents)};
    DWORD cookies[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(source->point.Advise(sinks[i], &cookies[i]), S_OK);
    // Unadvise drops the connection's reference and Release the owner's, while the sink is still
    // inside its own Invoke. Fire must therefore hold a reference of its own for the duration of
    // the call.
    sinks[1]->onEvent = [&](RecordingSink& self) {
        source->point.Unadvise(cookies[1]);
        self.Release(); // the last reference its owner held: the sink is gone once the call is over
        sinks[1] = nullptr;
    };
    source->point.Fire(7, LONG(1), L"a");
    EXPECT_EQ(sinks[1], nullptr);
    ASSERT_EQ(sinks[0]->calls.size(), 1u);
    EXPECT_EQ(sinks[0]->calls[0], "7(1,a)");
    // The third sink must be called exactly once, even though the list shrank while it was being
    // walked.
    EXPECT_EQ(sinks[2]->calls.size(), 1u);
    EXPECT_EQ(source->point.ConnectionCount(), 2u);

    // Reaches the two remaining sinks; their counts go from 1 to 2.
    source->point.Fire(8);
    EXPECT_EQ(sinks[0]->calls.size(), 2u);
    source->Release();
    sinks[0]->Release();
    sinks[2]->Release();
}

TEST_F(ConnectionPointTest, SkipsSinksUnadvisedMeanwhileAndAllowsNestedFiring) {
    auto* source = new Source;
    auto* first = new RecordingSink(kEvents);
    auto* second = new RecordingSink(kEvents);
    DWORD firstCookie = 0, secondCookie = 0;
    source->point.Advise(first, &firstCookie);
    source->point.Advise(second, &secondCookie);
    int depth = 0;
    // Event 1 reaches `first` with depth 0, which fires event 2. That reaches `first` again, where
    // depth is 1 and the handler returns, and then `second`. Back in the outer call `second` is
    // disconnected, so event 1 must pass it by.
    first->onEvent = [&](RecordingSink&) {
        if (depth++ == 0)
            source->point.Fire(2); // nested: both sinks see event 2 before the rest of event 1
        else
            return;
        source->point.Unadvise(secondCookie);
    };
    source->point.Fire(1);
    EXPECT_EQ(first->calls, (std::vector<std::string>{"1()", "2()"}));
    EXPECT_EQ(second->calls, (std::vector<std::string>{"2()"}));
    source->Release();
    first->Release();
    second->Release();
}

TEST_F(ConnectionPointTest, SourceReleasedByASinkLivesUntilFiringEnds) {
    auto* source = new Source;
    auto* closer = new RecordingSink(kEvents);
    auto* other = new RecordingSink(kEvents);
    DWORD cookie = 0;
    // The cookie is overwritten by the next call because neither connection is undone by hand;
    // they end with the source.
    source->point.Advise(closer, &cookie);
    source->point.Advise(other, &cookie);
    Source* owned = source;
    // Clearing `owned` before the release makes sure that the handler gives up the reference only
    // once, however often it runs.
    closer->onEvent = [&](RecordingSink&) {
        if (owned)
            std::exchange(owned, nullptr)->Release();
    };
    // The handler releases the test's only reference while Fire is running on a member of that
    // same object. Fire has to keep the source alive until it has called the remaining sinks;
    // afterwards `source` no longer points to an object.
    source->point.Fire(1);
    EXPECT_EQ(other->calls.size(), 1u);
    EXPECT_EQ(CountedObject::Live(), 0);
    closer->Release();
    other->Release();
}

TEST_F(ConnectionPointTest, ConnectionAdviseWithoutCountingKeepsTheSinksCount) {
    auto* source = new Source;
    auto* sink = new RecordingSink(kEvents);
    DWORD cookie = 0;
    // With FALSE the connection holds no counted reference, so the test has to keep the sink alive
    // for as long as it is connected.
    ASSERT_TRUE(AfxConnectionAdvise(source, kEvents, sink, FALSE, &cookie));
    EXPECT_EQ(sink->AddRef(), 2u); // only ours and this probe
    sink->Release();
    source->point.Fire(3);
    EXPECT_EQ(sink->calls.size(), 1u);
    // The flag must match the one given to Advise, or the sink's count ends up off by one.
    ASSERT_TRUE(AfxConnectionUnadvise(source, kEvents, sink, FALSE, cookie));
    EXPECT_EQ(source->point.ConnectionCount(), 0u);
    EXPECT_FALSE(AfxConnectionUnadvise(source, kEvents, sink, FALSE, cookie));

    ASSERT_TRUE(AfxConnectionAdvise(source, kEvents, sink, TRUE, &cookie));
    // The test's reference, the connection's and this probe make 3.
    EXPECT_EQ(sink->AddRef(), 3u);
    sink->Release();
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)),
              S_OK);
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &point), CONNECT_E_NOCONNECTION);
    ComPtr<IEnumConnectionPoints> points;
    ASSERT_EQ(container->EnumConnectionPoints(&points), S_OK);
    ULONG fetched = 0;
    ASSERT_EQ(points->Next(1, &point, &fetched), S_OK);
    IID iid{};
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, kEvents);
    ComPtr<IConnectionPointContainer> back;
    ASSERT_EQ(point->GetConnectionPointContainer(&back), S_OK);
    EXPECT_EQ(back.Get(), container.Get());
    // The source has a single point, so the enumerator is exhausted. Taking `&point` has already
    // released the pointer from the first call, which is why `point` is not cleared below.
    EXPECT_EQ(points->Next(1, &point, &fetched), S_FALSE);
    // These pointers lead to parts of the source and must be gone for the Release below to be its
    // last.
    back = nullptr;
    points = nullptr;
    container = nullptr;
    ASSERT_TRUE(AfxConnectionUnadvise(source, kEvents, sink, TRUE, cookie));
    source->Release();
    sink->Release();
}

} // namespace

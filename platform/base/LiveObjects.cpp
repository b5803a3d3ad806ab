/*
 * Maps object addresses to 64-bit keys and back through two hash maps that mirror each other. The
 * table's one mutex is held while the maps are read or changed, so other threads see both change
 * together. A key joins the random high half with a counter, and retiring it erases the pair from
 * both maps.
 */
#include "platform/base/LiveObjects.h"

#include <mutex>
#include <random>
#include <unordered_map>

namespace kv {

namespace {

struct Table {
    std::mutex lock;
    uint64_t high = 0;
    uint32_t counter = 0;
    std::unordered_map<uint64_t, void*> objects;
    std::unordered_map<const void*, uint64_t> keys;

    Table() { DrawHigh(); }

    void DrawHigh() {
        std::random_device random;
        uint32_t h;
        // The top bit keeps every key outside the user-space address range, so an address read
        // back from text is never taken for a key.
        do
            h = random() | 0x80000000u;
        while (h == (high >> 32));
        high = static_cast<uint64_t>(h) << 32;
        counter = 0;
    }
};

Table& TheTable() {
    static Table table;
    return table;
}

} // namespace

uint64_t LiveObjects::Register(void* object) {
    if (!object)
        return 0;
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    if (auto it = t.keys.find(object); it != t.keys.end())
        return it->second;
    // With a high half of 0x80000001 the first key is 0x8000000100000001. The loop passes over
    // counter value 0, reached on wrapping, and over keys still held, so a long-lived object never
    // shares its key.
    uint64_t key;
    do
        key = t.high | ++t.counter;
    while (t.counter == 0 || t.objects.count(key));
    t.objects.emplace(key, object);
    t.keys.emplace(object, key);
    return key;
}

void* LiveObjects::Resolve(uint64_t key) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(key);
    return it == t.objects.end() ? nullptr : it->second;
}

uint64_t LiveObjects::KeyOf(const void* object) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    auto it = t.keys.find(object);
    return it == t.keys.end() ? 0 : it->second;
}

void LiveObjects::Unregister(uint64_t key) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(key);
    if (it == t.objects.end())
        return;
    // The reverse entry goes first because it->second lives in the node that the next line
    // destroys.
    t.keys.erase(it->second);
    t.objects.erase(it);
}

void LiveObjects::UnregisterObject(const void* object) {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    auto it = t.keys.find(object);
    if (it == t.keys.end())
        return;
    t.objects.erase(it->second);
    t.keys.erase(it);
}

void LiveObjects::ResetForTests() {
    Table& t = TheTable();
    std::lock_guard guard(t.lock);
    t.objects.clear();
    t.keys.clear();
    t.DrawHigh();
}

} // namespace kv

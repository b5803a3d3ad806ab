// Open-addressing index from 64-bit keys (element values) to list nodes, behind the keyed
// look-ups of the layer's lists.
#pragma once

#include <cstdint>
#include <memory>

/// The index: a table of slots found by probing from (key / 10) mod capacity.
class mil_list_hash {
public:
    /// Empty: no table.
    mil_list_hash() = default;
    /// A table of 16 x expected_size empty slots.
    explicit mil_list_hash(uint64_t expected_size);
    mil_list_hash(const mil_list_hash&) = delete;
    mil_list_hash& operator=(const mil_list_hash&) = delete;

    /// Stores element under key (replacing an entry of the same key); grows eightfold first when
    /// the insertions so far reach half the capacity.
    void Insert(void* element, uint64_t key);
    /// The element stored under key, or null.
    void* Find(uint64_t key) const;
    /// Marks the entry of key deleted.
    void Remove(uint64_t key);
    /// Frees the table: capacity and count 0.
    void Clear();
    /// The element of the next occupied slot at or after *position (which moves past it); null at
    /// the end or when that slot is marked deleted.
    void* NextLive(uint64_t* position) const;

    uint64_t GetCapacity() const { return m_capacity; }
    /// Number of insertions; removals do not lower it.
    uint64_t GetCount() const { return m_count; }

private:
    struct Slot {
        void* element;
        uint64_t key;
        bool deleted;
    };
    uint64_t Start(uint64_t key) const { return (key / 10) % m_capacity; }
    uint64_t Next(uint64_t slot) const;
    /// The slot a look-up of key stops at, or -1 when the probe gives up or finds nothing.
    int64_t Probe(uint64_t key) const;
    void Place(void* element, uint64_t key);
    void Grow();

    uint64_t m_capacity = 0;
    uint64_t m_count = 0;
    std::unique_ptr<Slot[]> m_table;
};

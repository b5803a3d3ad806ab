#include "MIL/MilListHash.h"

mil_list_hash::mil_list_hash(uint64_t expected_size)
    : m_capacity(16 * expected_size), m_table(m_capacity ? std::make_unique<Slot[]>(m_capacity) : nullptr) {}

uint64_t mil_list_hash::Next(uint64_t slot) const {
    // With the capacities in use (8 x 8^k and 16 x n) this step visits every slot.
    const uint64_t eighth = m_capacity / 8;
    const uint64_t step = eighth <= 1 ? m_capacity : eighth;
    return (slot + step - 1) % m_capacity;
}

void mil_list_hash::Place(void* element, uint64_t key) {
    uint64_t slot = Start(key);
    for (uint64_t probes = 0; probes < m_capacity; ++probes, slot = Next(slot)) {
        Slot& s = m_table[slot];
        if (!s.element || s.deleted || s.key == key) {
            s = {element, key, false};
            return;
        }
    }
}

void mil_list_hash::Grow() {
    const std::unique_ptr<Slot[]> old = std::move(m_table);
    const uint64_t old_capacity = m_capacity;
    m_capacity = m_capacity ? m_capacity * 8 : 8;
    m_table = std::make_unique<Slot[]>(m_capacity);
    for (uint64_t i = 0; i < old_capacity; ++i)
        if (old[i].element && !old[i].deleted)
            Place(old[i].element, old[i].key);
}

void mil_list_hash::Insert(void* element, uint64_t key) {
    if (m_count >= m_capacity / 2)
        Grow();
    Place(element, key);
    ++m_count;
}

int64_t mil_list_hash::Probe(uint64_t key) const {
    if (m_capacity == 0)
        return -1;
    uint64_t slot = Start(key);
    for (uint64_t probes = 0; probes < m_capacity; ++probes, slot = Next(slot)) {
        const Slot& s = m_table[slot];
        if (!s.element)
            return -1;
        if (s.key == key && !s.deleted)
            return static_cast<int64_t>(slot);
    }
    return -1;
}

void* mil_list_hash::Find(uint64_t key) const {
    const int64_t slot = Probe(key);
    return slot < 0 ? nullptr : m_table[slot].element;
}

void mil_list_hash::Remove(uint64_t key) {
    const int64_t slot = Probe(key);
    if (slot >= 0)
        m_table[slot].deleted = true;
}

void mil_list_hash::Clear() {
    m_table.reset();
    m_capacity = 0;
    m_count = 0;
}

void* mil_list_hash::NextLive(uint64_t* position) const {
    while (*position < m_capacity) {
        const Slot& s = m_table[(*position)++];
        if (s.element)
            return s.deleted ? nullptr : s.element;
    }
    return nullptr;
}

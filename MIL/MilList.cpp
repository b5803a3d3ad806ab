#include "MIL/MilList.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

uint64_t key_of(void* element) {
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(element));
}

// A cursor further than this from the wanted position loses to the nearer list end.
constexpr int kCursorReach = 4;

} // namespace

mil_list_iterator& mil_list_iterator::operator++() {
    if (m_node)
        m_node = m_backwards ? m_node->previous : m_node->next;
    return *this;
}

mil_list::mil_list(void* first, int count, int stride, bool prepend) : m_prepend(prepend) {
    if (!first)
        return;
    // Items are linked from head to tail whatever the flag, as the run form always did.
    for (int i = 0; i < count; ++i) {
        auto* node = new mil_list_node{static_cast<char*>(first) + static_cast<ptrdiff_t>(i) * stride,
                                       nullptr, nullptr};
        LinkAfter(node, m_tail);
    }
    m_cursor = m_head;
    m_cursor_index = 0;
}

mil_list::mil_list(const mil_list& other) : m_prepend(other.m_prepend) {
    AddAll(other);
}

mil_list& mil_list::operator=(const mil_list& other) {
    if (this == &other)
        return *this;
    FreeNodes();
    m_index.reset();
    m_prepend = other.m_prepend;
    AddAll(other);
    return *this;
}

mil_list::~mil_list() {
    FreeNodes();
}

void mil_list::FreeNodes() {
    for (mil_list_node* node = m_head; node;) {
        mil_list_node* next = node->next;
        delete node;
        node = next;
    }
    m_head = m_tail = m_cursor = nullptr;
    m_count = 0;
    m_cursor_index = 0;
}

// Links node before `before` (null: at the tail); positions at or after it shift by one.
void mil_list::LinkBefore(mil_list_node* node, mil_list_node* before) {
    if (!before) {
        LinkAfter(node, m_tail);
        return;
    }
    node->next = before;
    node->previous = before->previous;
    if (before->previous)
        before->previous->next = node;
    else
        m_head = node;
    before->previous = node;
    ++m_count;
}

// Links node after `after` (null: at the head).
void mil_list::LinkAfter(mil_list_node* node, mil_list_node* after) {
    if (!after) {
        node->previous = nullptr;
        node->next = m_head;
        if (m_head)
            m_head->previous = node;
        else
            m_tail = node;
        m_head = node;
        ++m_count;
        return;
    }
    node->previous = after;
    node->next = after->next;
    if (after->next)
        after->next->previous = node;
    else
        m_tail = node;
    after->next = node;
    ++m_count;
}

void mil_list::Unlink(mil_list_node* node) {
    if (node->previous)
        node->previous->next = node->next;
    else
        m_head = node->next;
    if (node->next)
        node->next->previous = node->previous;
    else
        m_tail = node->previous;
    --m_count;
}

void mil_list::IndexInsert(mil_list_node* node) {
    if (m_index)
        m_index->Insert(node, key_of(node->element));
}

mil_list_node* mil_list::NodeAt(int index) {
    if (index < 0 || index >= m_count)
        return nullptr;
    const int a = Physical(index);
    const int to_cursor = m_cursor ? std::abs(a - m_cursor_index) : m_count;
    const int to_head = a;
    const int to_tail = std::abs(m_count - 1 - a);
    const int taken = to_cursor > kCursorReach ? std::min({to_cursor, to_head, to_tail}) : to_cursor;
    mil_list_node* node = m_cursor;
    int position = m_cursor_index;
    if (to_head == taken) {
        node = m_head;
        position = 0;
    }
    if (to_tail == taken) {
        node = m_tail;
        position = m_count - 1;
    }
    m_last_walk = 0;
    for (; position < a; ++position, ++m_last_walk)
        node = node->next;
    for (; position > a; --position, ++m_last_walk)
        node = node->previous;
    m_cursor = node;
    m_cursor_index = a;
    return node;
}

void** mil_list::ElementAt(int index) {
    mil_list_node* node = NodeAt(index);
    return node ? &node->element : nullptr;
}

void* mil_list::GetAt(int index) {
    mil_list_node* node = NodeAt(index);
    return node ? node->element : nullptr;
}

void mil_list::SetAt(void* element, int index) {
    mil_list_node* node = NodeAt(index);
    if (!node)
        return;
    if (m_index)
        m_index->Remove(key_of(node->element));
    node->element = element;
    IndexInsert(node);
}

void mil_list::Add(void* element) {
    auto* node = new mil_list_node{element, nullptr, nullptr};
    if (m_prepend) {
        LinkAfter(node, nullptr);
        m_cursor_index = 0;
    } else {
        LinkAfter(node, m_tail);
        m_cursor_index = m_count - 1;
    }
    m_cursor = node;
    IndexInsert(node);
}

bool mil_list::InsertAt(void* element, int position) {
    if (!element || position < 0 || position > m_count)
        return false;
    if (position == m_count) {
        Add(element);
        return true;
    }
    auto* node = new mil_list_node{element, nullptr, nullptr};
    int physical;
    if (m_prepend) {
        // Logical p becomes physical count - p in the longer list: right after physical count-1-p.
        mil_list_node* after = NodeAt(position);
        physical = Physical(position) + 1;
        LinkAfter(node, after);
    } else {
        mil_list_node* before = NodeAt(position);
        physical = position;
        LinkBefore(node, before);
    }
    if (physical <= m_cursor_index)
        ++m_cursor_index;
    IndexInsert(node);
    return true;
}

void mil_list::AddAll(const mil_list& other) {
    if (&other == this) {
        const mil_list snapshot(other);
        AddAll(snapshot);
        return;
    }
    for (void* element : other)
        Add(element);
}

bool mil_list::AddUnique(void* element) {
    if (Find(element))
        return false;
    Add(element);
    return true;
}

void mil_list::AddAllUnique(const mil_list& other) {
    for (void* element : other)
        AddUnique(element);
}

bool mil_list::Find(void* element, int* start) {
    if (start) {
        for (int i = std::max(*start, 0); i < m_count; ++i)
            if (GetAt(i) == element) {
                *start = i;
                return true;
            }
        return false;
    }
    if (!m_index) {
        m_index = std::make_unique<mil_list_hash>(static_cast<uint64_t>(m_count));
        for (mil_list_node* node = m_head; node; node = node->next)
            m_index->Insert(node, key_of(node->element));
    }
    return m_index->Find(key_of(element)) != nullptr;
}

bool mil_list::FindIf(void* context, mil_list_predicate predicate, int* start) {
    for (int i = start ? std::max(*start, 0) : 0; i < m_count; ++i)
        if (predicate(GetAt(i), context) == 0) {
            if (start)
                *start = i;
            return true;
        }
    return false;
}

bool mil_list::Remove(void* element, int* start) {
    int position = start ? *start : 0;
    if (m_count == 0 || !Find(element, &position))
        return false;
    return RemoveAt(position);
}

bool mil_list::RemoveAt(int index) {
    if (index < 0 || index >= m_count)
        return false;
    mil_list_node* node = NodeAt(index);
    const int physical = m_cursor_index;
    // The cursor moves to a neighbour that keeps its physical position valid.
    if (node->next) {
        m_cursor = node->next;
        m_cursor_index = physical;
    } else {
        m_cursor = node->previous;
        m_cursor_index = physical - 1;
    }
    Unlink(node);
    if (!m_cursor)
        m_cursor_index = 0;
    void* element = node->element;
    if (m_index)
        m_index->Remove(key_of(element));
    delete node;
    return element != nullptr;
}

void* mil_list::Pop() {
    if (m_count == 0)
        return nullptr;
    void* element = GetAt(m_count - 1);
    RemoveAt(m_count - 1);
    return element;
}

void mil_list::RemoveAll() {
    FreeNodes();
    m_index.reset();
}

void mil_list::Clear() {
    FreeNodes();
    if (m_index)
        m_index->Clear();
}

void mil_list::Swap(int i, int j) {
    void** a = ElementAt(i);
    void** b = ElementAt(j);
    if (a && b)
        std::swap(*a, *b);
}

void mil_list::QuickSort(mil_list_compare compare, int lo, int hi) {
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        Swap(lo, mid);
        void* pivot = GetAt(lo);
        int boundary = lo;
        for (int i = lo + 1; i <= hi; ++i)
            if (compare(pivot, GetAt(i)) < 0) {
                ++boundary;
                Swap(boundary, i);
            }
        Swap(lo, boundary);
        // Recurse into the smaller side so that the stack stays shallow on long lists.
        if (boundary - lo < hi - boundary) {
            QuickSort(compare, lo, boundary - 1);
            lo = boundary + 1;
        } else {
            QuickSort(compare, boundary + 1, hi);
            hi = boundary - 1;
        }
    }
}

void mil_list::Sort(mil_list_compare compare, int first, int last) {
    QuickSort(compare, first, last < 0 ? m_count - 1 : last);
}

void mil_list::SortNodes(mil_list_compare compare, int first, int last) {
    Sort(compare, first, last);
}

bool mil_list::CopyToArray(int n, void** array) const {
    int i = 0;
    for (void* element : *this) {
        if (i >= n)
            break;
        array[i++] = element;
    }
    return true;
}

mil_list_iterator mil_list::begin() const {
    return {m_prepend, m_prepend ? m_tail : m_head};
}

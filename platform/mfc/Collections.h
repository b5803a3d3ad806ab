// The framework's collections: doubly linked lists with stable positions, arrays over
// std::vector, and hash maps that iterate in insertion order.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/Exceptions.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

/// An opaque place in a list or map: the node itself, so it stays valid while other nodes go.
struct KvPositionTag;
typedef KvPositionTag* POSITION;

#define BEFORE_START_POSITION (reinterpret_cast<POSITION>(-1))

namespace kv::mfc {

/// Runs an allocating step; running out of memory raises the framework's memory exception, as
/// callers of the collections expect.
template <class F> decltype(auto) Allocate(F&& step) {
    try {
        return step();
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    } catch (const std::length_error&) {
        AfxThrowMemoryException();
    }
}

/// Equality used by Find; a template so element types without `==` compile until Find is used.
template <class T, class A> bool ElementsEqual(const T& element, const A& value) {
    return element == value;
}

/// Text equality by characters. The vectorised wide compare behind std::wstring's `==` reads
/// past the end of short buffers, which memory checkers report on every look-up.
bool SameText(const CString& a, const CString& b);
inline bool ElementsEqual(const CString& element, const CString& value) {
    return SameText(element, value);
}
inline bool ElementsEqual(const CString& element, const wchar_t* value) {
    return SameText(element, CString(value));
}

/// Key equality of the maps: `==`, except text by characters (see SameText).
template <class KEY> struct KeysEqual {
    bool operator()(const KEY& a, const KEY& b) const { return a == b; }
};
template <> struct KeysEqual<CString> {
    bool operator()(const CString& a, const CString& b) const { return SameText(a, b); }
};

/// The list behind CList, CObList, CPtrList and CStringList. `Derived` is the concrete list, so
/// AddHead/AddTail of a whole list take exactly that type.
template <class Derived, class T, class ARG> class ListBase : public CObject {
    struct Node {
        Node* next;
        Node* prev;
        T data;
    };

public:
    explicit ListBase(INT_PTR blockSize = 10) {}
    ListBase(const ListBase&) = delete;
    ListBase& operator=(const ListBase&) = delete;
    ~ListBase() override { RemoveAll(); }

    INT_PTR GetCount() const { return count_; }
    INT_PTR GetSize() const { return count_; }
    BOOL IsEmpty() const { return count_ == 0; }

    T& GetHead() { return head_->data; }
    const T& GetHead() const { return head_->data; }
    T& GetTail() { return tail_->data; }
    const T& GetTail() const { return tail_->data; }

    T RemoveHead() {
        assert(head_);
        T value = head_->data;
        Unlink(head_);
        return value;
    }
    T RemoveTail() {
        assert(tail_);
        T value = tail_->data;
        Unlink(tail_);
        return value;
    }

    POSITION AddHead(ARG element) { return Pos(LinkBefore(head_, element)); }
    POSITION AddTail(ARG element) { return Pos(LinkAfter(tail_, element)); }
    /// Puts a copy of `list` before the first element, keeping `list`'s order.
    void AddHead(Derived* list) {
        if (!list || list == this)
            return;
        Node* before = head_;
        for (Node* node = list->head_; node; node = node->next)
            LinkBefore(before, node->data);
    }
    /// Puts a copy of `list` after the last element, keeping `list`'s order.
    void AddTail(Derived* list) {
        if (!list || list == this)
            return;
        for (Node* node = list->head_; node; node = node->next)
            LinkAfter(tail_, node->data);
    }

    void RemoveAll() {
        while (head_)
            Unlink(head_);
    }

    POSITION GetHeadPosition() const { return Pos(head_); }
    POSITION GetTailPosition() const { return Pos(tail_); }
    /// The element at `position`; `position` moves to the next one (null after the tail).
    T& GetNext(POSITION& position) {
        Node* node = At(position);
        position = Pos(node->next);
        return node->data;
    }
    const T& GetNext(POSITION& position) const {
        Node* node = At(position);
        position = Pos(node->next);
        return node->data;
    }
    /// The element at `position`; `position` moves to the previous one (null before the head).
    T& GetPrev(POSITION& position) {
        Node* node = At(position);
        position = Pos(node->prev);
        return node->data;
    }
    const T& GetPrev(POSITION& position) const {
        Node* node = At(position);
        position = Pos(node->prev);
        return node->data;
    }
    T& GetAt(POSITION position) { return At(position)->data; }
    const T& GetAt(POSITION position) const { return At(position)->data; }
    void SetAt(POSITION position, ARG element) { At(position)->data = element; }
    /// Removes the element at `position`; every other position stays valid.
    void RemoveAt(POSITION position) { Unlink(At(position)); }

    /// Inserts before `position`; a null position inserts at the head.
    POSITION InsertBefore(POSITION position, ARG element) {
        return position ? Pos(LinkBefore(At(position), element)) : AddHead(element);
    }
    /// Inserts after `position`; a null position inserts at the tail.
    POSITION InsertAfter(POSITION position, ARG element) {
        return position ? Pos(LinkAfter(At(position), element)) : AddTail(element);
    }

    /// The first position after `startAfter` (from the head when null) holding `value`.
    POSITION Find(ARG value, POSITION startAfter = nullptr) const {
        Node* node = startAfter ? At(startAfter)->next : head_;
        for (; node; node = node->next) {
            if (ElementsEqual(node->data, value))
                return Pos(node);
        }
        return nullptr;
    }
    /// The position of the zero-based `index`, or null when out of range.
    POSITION FindIndex(INT_PTR index) const {
        if (index < 0 || index >= count_)
            return nullptr;
        Node* node = head_;
        while (index-- > 0)
            node = node->next;
        return Pos(node);
    }

private:
    static POSITION Pos(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* At(POSITION position) {
        assert(position && position != BEFORE_START_POSITION);
        return reinterpret_cast<Node*>(position);
    }

    Node* LinkBefore(Node* next, ARG element) {
        Node* node = Allocate([&] { return new Node{next, next ? next->prev : tail_, T(element)}; });
        Link(node);
        return node;
    }
    Node* LinkAfter(Node* prev, ARG element) {
        Node* node = Allocate([&] { return new Node{prev ? prev->next : head_, prev, T(element)}; });
        Link(node);
        return node;
    }
    void Link(Node* node) {
        if (node->prev)
            node->prev->next = node;
        else
            head_ = node;
        if (node->next)
            node->next->prev = node;
        else
            tail_ = node;
        ++count_;
    }
    void Unlink(Node* node) {
        if (node->prev)
            node->prev->next = node->next;
        else
            head_ = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            tail_ = node->prev;
        --count_;
        delete node;
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    INT_PTR count_ = 0;
};

/// The array behind CArray and the typed arrays, over std::vector.
template <class Derived, class T, class ARG> class ArrayBase : public CObject {
public:
    ArrayBase() = default;
    ArrayBase(const ArrayBase&) = delete;
    ArrayBase& operator=(const ArrayBase&) = delete;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(items_.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return items_.empty(); }
    /// Grows with default elements or shrinks; the growth step is accepted and ignored.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        Allocate([&] { items_.resize(newSize > 0 ? newSize : 0); });
    }
    void FreeExtra() { items_.shrink_to_fit(); }
    void RemoveAll() { items_.clear(); }

    const T& GetAt(INT_PTR index) const { return items_[Checked(index)]; }
    T& GetAt(INT_PTR index) { return items_[Checked(index)]; }
    void SetAt(INT_PTR index, ARG element) { items_[Checked(index)] = element; }
    T& ElementAt(INT_PTR index) { return items_[Checked(index)]; }
    const T& ElementAt(INT_PTR index) const { return items_[Checked(index)]; }
    T& operator[](INT_PTR index) { return items_[Checked(index)]; }
    const T& operator[](INT_PTR index) const { return items_[Checked(index)]; }
    T* GetData() { return items_.data(); }
    const T* GetData() const { return items_.data(); }

    /// Sets `index`, growing the array with default elements when needed.
    void SetAtGrow(INT_PTR index, ARG element) {
        if (index < 0)
            return;
        if (index >= GetSize())
            Allocate([&] { items_.resize(index + 1); });
        items_[index] = element;
    }
    /// Appends `element`; returns its index.
    INT_PTR Add(ARG element) {
        Allocate([&] { items_.push_back(T(element)); });
        return GetSize() - 1;
    }
    /// Appends a copy of `other`; returns the index of its first element here.
    INT_PTR Append(const Derived& other) {
        INT_PTR first = GetSize();
        Allocate([&] {
            std::vector<T> copy = other.items_;
            items_.insert(items_.end(), copy.begin(), copy.end());
        });
        return first;
    }
    void Copy(const Derived& other) {
        if (&other != this)
            Allocate([&] { items_ = other.items_; });
    }
    /// Inserts `count` copies of `element` at `index`; past the end the array grows first.
    void InsertAt(INT_PTR index, ARG element, INT_PTR count = 1) {
        if (index < 0 || count <= 0)
            return;
        Allocate([&] {
            if (index > GetSize())
                items_.resize(index);
            items_.insert(items_.begin() + index, count, T(element));
        });
    }
    void InsertAt(INT_PTR start, Derived* other) {
        if (!other || start < 0)
            return;
        Allocate([&] {
            if (start > GetSize())
                items_.resize(start);
            std::vector<T> copy = other->items_;
            items_.insert(items_.begin() + start, copy.begin(), copy.end());
        });
    }
    /// Removes `count` elements from `index`; a range past the end is cut at the end.
    void RemoveAt(INT_PTR index, INT_PTR count = 1) {
        if (index < 0 || index >= GetSize() || count <= 0)
            return;
        INT_PTR end = std::min(GetSize(), index + count);
        items_.erase(items_.begin() + index, items_.begin() + end);
    }

private:
    std::size_t Checked(INT_PTR index) const {
        assert(index >= 0 && index < GetSize());
        return static_cast<std::size_t>(index);
    }

    std::vector<T> items_;
};

/// The map behind CMap and the typed maps: hashed look-up, iteration in insertion order.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class MapBase : public CObject {
    struct Node {
        Node* next;
        Node* prev;
        KEY key;
        VALUE value;
    };

public:
    explicit MapBase(INT_PTR blockSize = 10) {}
    MapBase(const MapBase&) = delete;
    MapBase& operator=(const MapBase&) = delete;
    ~MapBase() override { RemoveAll(); }

    INT_PTR GetCount() const { return static_cast<INT_PTR>(index_.size()); }
    INT_PTR GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return index_.empty(); }
    /// The bucket count is accepted and ignored.
    void InitHashTable(UINT hashSize, BOOL allocateNow = TRUE) {}
    UINT GetHashTableSize() const { return 17; }

    BOOL Lookup(ARG_KEY key, VALUE& value) const {
        auto it = index_.find(KEY(key));
        if (it == index_.end())
            return FALSE;
        value = it->second->value;
        return TRUE;
    }
    /// The value of `key`, added with a default value when missing.
    VALUE& operator[](ARG_KEY key) {
        KEY owned(key);
        auto it = index_.find(owned);
        if (it != index_.end())
            return it->second->value;
        Node* node = Allocate([&] {
            auto made = std::make_unique<Node>(Node{nullptr, tail_, owned, VALUE()});
            index_.emplace(std::move(owned), made.get());
            return made.release();
        });
        if (tail_)
            tail_->next = node;
        else
            head_ = node;
        tail_ = node;
        return node->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { (*this)[key] = value; }
    /// Removes `key`; FALSE when it was not there. A re-added key goes to the end of the order.
    BOOL RemoveKey(ARG_KEY key) {
        auto it = index_.find(KEY(key));
        if (it == index_.end())
            return FALSE;
        Node* node = it->second;
        index_.erase(it);
        if (node->prev)
            node->prev->next = node->next;
        else
            head_ = node->next;
        if (node->next)
            node->next->prev = node->prev;
        else
            tail_ = node->prev;
        delete node;
        return TRUE;
    }
    void RemoveAll() {
        index_.clear();
        while (head_) {
            Node* next = head_->next;
            delete head_;
            head_ = next;
        }
        tail_ = nullptr;
    }

    /// The first association in insertion order, or null when the map is empty.
    POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(head_); }
    /// Copies the association at `position` and moves `position` on (null after the last).
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const {
        assert(position && position != BEFORE_START_POSITION);
        const Node* node = reinterpret_cast<const Node*>(position);
        key = node->key;
        value = node->value;
        position = reinterpret_cast<POSITION>(node->next);
    }

private:
    std::unordered_map<KEY, Node*, std::hash<KEY>, KeysEqual<KEY>> index_;
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
};

} // namespace kv::mfc

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public kv::mfc::ListBase<CList<TYPE, ARG_TYPE>, TYPE, ARG_TYPE> {
public:
    explicit CList(INT_PTR blockSize = 10) {}
};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public kv::mfc::ArrayBase<CArray<TYPE, ARG_TYPE>, TYPE, ARG_TYPE> {};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public kv::mfc::MapBase<KEY, ARG_KEY, VALUE, ARG_VALUE> {
public:
    explicit CMap(INT_PTR blockSize = 10) {}
};

class CObList : public kv::mfc::ListBase<CObList, CObject*, CObject*> {
    DECLARE_DYNAMIC(CObList)
public:
    explicit CObList(INT_PTR blockSize = 10) {}
};

class CPtrList : public kv::mfc::ListBase<CPtrList, void*, void*> {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR blockSize = 10) {}
};

class CStringList : public kv::mfc::ListBase<CStringList, CString, const CString&> {
    DECLARE_DYNAMIC(CStringList)
public:
    explicit CStringList(INT_PTR blockSize = 10) {}
};

class CObArray : public kv::mfc::ArrayBase<CObArray, CObject*, CObject*> {
    DECLARE_DYNAMIC(CObArray)
};

class CPtrArray : public kv::mfc::ArrayBase<CPtrArray, void*, void*> {
    DECLARE_DYNAMIC(CPtrArray)
};

class CStringArray : public kv::mfc::ArrayBase<CStringArray, CString, const CString&> {
    DECLARE_DYNAMIC(CStringArray)
};

class CDWordArray : public kv::mfc::ArrayBase<CDWordArray, DWORD, DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};

class CUIntArray : public kv::mfc::ArrayBase<CUIntArray, UINT, UINT> {
    DECLARE_DYNAMIC(CUIntArray)
};

class CWordArray : public kv::mfc::ArrayBase<CWordArray, WORD, WORD> {
    DECLARE_DYNAMIC(CWordArray)
};

class CByteArray : public kv::mfc::ArrayBase<CByteArray, BYTE, BYTE> {
    DECLARE_DYNAMIC(CByteArray)
};

class CMapStringToString : public kv::mfc::MapBase<CString, LPCWSTR, CString, LPCWSTR> {
    DECLARE_DYNAMIC(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR blockSize = 10) {}
};

class CMapStringToPtr : public kv::mfc::MapBase<CString, LPCWSTR, void*, void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR blockSize = 10) {}
};

class CMapStringToOb : public kv::mfc::MapBase<CString, LPCWSTR, CObject*, CObject*> {
    DECLARE_DYNAMIC(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR blockSize = 10) {}
};

class CMapPtrToPtr : public kv::mfc::MapBase<void*, void*, void*, void*> {
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR blockSize = 10) {}
};

class CMapPtrToWord : public kv::mfc::MapBase<void*, void*, WORD, WORD> {
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(INT_PTR blockSize = 10) {}
};

class CMapWordToPtr : public kv::mfc::MapBase<WORD, WORD, void*, void*> {
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR blockSize = 10) {}
};

class CMapWordToOb : public kv::mfc::MapBase<WORD, WORD, CObject*, CObject*> {
    DECLARE_DYNAMIC(CMapWordToOb)
public:
    explicit CMapWordToOb(INT_PTR blockSize = 10) {}
};

// Storage for the mesh's many small objects and its few large arrays. A mesh of a million triangles
// makes millions of facets, vertices, edges and list nodes; taken one by one from the general
// allocator each of them touches fresh memory a page at a time, and a first touch of a page costs
// far more than the object's own work on virtual machines. Here memory comes in large chunks whose
// pages are mapped in one go, and freed blocks are kept for reuse.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

/// Blocks of up to MaxBlock bytes from chunks that live as long as the process, recycled through a
/// free list per size and per thread, or from the chunks of an owner's batches (Batches), which live as
/// long as the owner; larger requests go to the general allocator.
namespace dntklBlockStore {
inline constexpr std::size_t MaxBlock = 512;
void* Allocate(std::size_t size);
void Release(void* block, std::size_t size);
/// Room on this thread for `count` more blocks of the size, in one chunk whose pages are cleared on up
/// to `threads` threads: for a build that then makes that many objects one after the other on this
/// thread, which would otherwise wait for each chunk's pages in turn. Nothing for a small batch.
void Reserve(std::size_t size, std::size_t count, int threads);
/// The chunks that the batches of one owner (a body, a grid) are cut from, unmapped when it ends: by
/// then every object cut from them must be gone. A block of such a chunk is not kept for reuse when it
/// is released, so that no free list holds a block of a chunk that is gone; its room comes back with
/// the whole chunk. An owner made and ended over and over (a body built again for each run) so takes
/// no more memory each time.
class Batches {
public:
    Batches();
    ~Batches();
    Batches(const Batches&) = delete;
    Batches& operator=(const Batches&) = delete;

    struct State;

private:
    friend void* ReserveShared(std::size_t size, std::size_t count, int threads, Batches& owner);
    std::unique_ptr<State> m_state;
};
/// Whether the block lies in a chunk of some owner's Batches: releasing it gives nothing back, as its
/// room comes back with the whole chunk.
bool InBatches(const void* block);
/// Room for `count` blocks of the size in one chunk of the owner's whose pages are cleared on up to
/// `threads` threads, for threads that then make the blocks side by side, each taking its run of the
/// chunk by an Adoption: one mapping rather than one per thread, whose maps would wait for each other's
/// clearing. The room may be what an earlier batch of the owner's of the size left of its chunk. None
/// for a small batch (the threads then take the usual chunks).
void* ReserveShared(std::size_t size, std::size_t count, int threads, Batches& owner);
/// While it lives, blocks first .. first + count of a ReserveShared chunk (or none) are the room this
/// thread's next blocks of the size are cut from, in order. At its end the thread takes up the room it
/// had before again (unless it has moved on to other room), so that no later block of the thread lies
/// in the batch's chunk, whose owner may end before that block.
class Adoption {
public:
    Adoption(std::size_t size, void* chunk, std::size_t first, std::size_t count);
    ~Adoption();
    Adoption(const Adoption&) = delete;
    Adoption& operator=(const Adoption&) = delete;

private:
    std::size_t m_index = 0;
    unsigned char* m_start = nullptr;
    unsigned char* m_end = nullptr;
    unsigned char* m_cursorBefore = nullptr;
    unsigned char* m_endBefore = nullptr;
};
/// Memory for an array of the size: a block when small, mapped in one go when large; given back by
/// UnmapArray with the same size.
void* MapArray(std::size_t size);
/// MapArray whose large blocks get their pages on first use instead of in one go: for an array that
/// several threads fill, each touching (and so having the system clear) its own part. A block may also
/// be one an earlier array gave back, its pages kept and its contents left as they were.
void* MapArrayUntouched(std::size_t size);
/// Gives back a block of MapArray or MapArrayUntouched; a large one may be kept for the arrays after it.
void UnmapArray(void* block, std::size_t size);
/// The size from which MapArrayUntouched maps huge pages, each cleared on its first use.
inline constexpr std::size_t LazyArraySize = std::size_t{2} << 20;
} // namespace dntklBlockStore

/// Allocator for the large arrays of a mesh (std::vector<T, dntklBulkAllocator<T>>). From a huge page
/// on, an array's pages come on first use, a huge page at a time: a growing array reserves up to twice
/// what it holds, and clearing the room it never uses would cost as much as clearing what it holds.
template <class T> struct dntklBulkAllocator {
    using value_type = T;
    dntklBulkAllocator() = default;
    template <class U> dntklBulkAllocator(const dntklBulkAllocator<U>&) {}
    T* allocate(std::size_t count) {
        const std::size_t size = count * sizeof(T);
        return static_cast<T*>(size >= dntklBlockStore::LazyArraySize
                                   ? dntklBlockStore::MapArrayUntouched(size)
                                   : dntklBlockStore::MapArray(size));
    }
    void deallocate(T* block, std::size_t count) { dntklBlockStore::UnmapArray(block, count * sizeof(T)); }
    template <class U> bool operator==(const dntklBulkAllocator<U>&) const { return true; }
};

/// Allocator for a large array of plain records that threads fill after it is sized: its pages come
/// on first use, and resizing leaves new records uninitialised instead of clearing them on the
/// calling thread.
template <class T> struct dntklUntouchedAllocator {
    using value_type = T;
    dntklUntouchedAllocator() = default;
    template <class U> dntklUntouchedAllocator(const dntklUntouchedAllocator<U>&) {}
    T* allocate(std::size_t count) {
        return static_cast<T*>(dntklBlockStore::MapArrayUntouched(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) { dntklBlockStore::UnmapArray(block, count * sizeof(T)); }
    template <class U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const dntklUntouchedAllocator<U>&) const { return true; }
};

/// Makes room in an array of these allocators for `needed` entries: once it must grow, for four times as
/// many. A large array takes its pages on first use, so room it never uses costs no clearing, while each
/// growth copies what it holds: a body given a large face and then a few more as large, or many small
/// ones, grows once.
template <class Array> void dntklMakeRoom(Array& array, std::size_t needed) {
    if (needed > array.capacity())
        array.reserve(std::max(4 * needed, 2 * array.capacity()));
}

/// Gives a class the block store as its operator new and delete.
#define DNTKL_STORED_IN_BLOCKS                                                                               \
    static void* operator new(std::size_t size) {                                                            \
        return dntklBlockStore::Allocate(size);                                                              \
    }                                                                                                        \
    static void operator delete(void* block, std::size_t size) {                                             \
        dntklBlockStore::Release(block, size);                                                               \
    }

#include "thickness/model/dntklBlockStore.h"

#include "thickness/model/dntklParallel.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace dntklBlockStore {
namespace {

/// Chunks are mapped with their pages present; 4 MB holds some 16000 facets. A size class starts
/// with a small chunk and doubles it with each new one: a small mesh uses a dozen classes on each
/// thread, and 4 MB chunks for all of them made it map and clear tens of megabytes it never used.
constexpr std::size_t ChunkSize = std::size_t{4} << 20;
constexpr std::size_t FirstChunkSize = std::size_t{64} << 10;
/// Arrays from this size on are mapped in one go rather than taken from the general allocator.
constexpr std::size_t MappedArraySize = std::size_t{1} << 20;
constexpr std::size_t Granule = 8;
constexpr std::size_t ClassCount = MaxBlock / Granule;

struct FreeBlock {
    FreeBlock* Next;
};

/// Free blocks of one thread, per size class, and the rest of the chunk each class is cutting from:
/// a class has chunks of its own, so that facets made one after the other lie side by side, as do
/// vertices, which keeps the facets of one grid cell on few cache lines.
struct ThreadShelf {
    FreeBlock* Free[ClassCount] = {};
    /// How many blocks each free list holds.
    std::size_t FreeCount[ClassCount] = {};
    unsigned char* Cursor[ClassCount] = {};
    unsigned char* End[ClassCount] = {};
    std::size_t NextChunk[ClassCount] = {};
};

ThreadShelf& Shelf() {
    thread_local ThreadShelf shelf;
    return shelf;
}

/// Free blocks handed over between threads. A thread that gives back many more blocks of a size than
/// it takes (the one that ends a body whose blocks the kept threads made) passes runs of them here, and
/// a thread about to map a new chunk of the size takes a run instead: otherwise the blocks would wait
/// on the first thread's list while the others took fresh memory for each body.
constexpr std::size_t RunLength = 8192;

struct FreeRun {
    FreeBlock* First;
    std::size_t Count;
};

struct SharedRuns {
    std::mutex Guard;
    std::vector<FreeRun> Runs[ClassCount];
};

SharedRuns& Shared() {
    static SharedRuns runs;
    return runs;
}

/// Passes the latest RunLength blocks of the thread's list for the class over, once it holds two runs.
void PassOnSurplus(ThreadShelf& shelf, std::size_t index) {
    if (shelf.FreeCount[index] < 2 * RunLength)
        return;
    FreeBlock* first = shelf.Free[index];
    FreeBlock* last = first;
    for (std::size_t k = 1; k < RunLength; ++k)
        last = last->Next;
    shelf.Free[index] = last->Next;
    shelf.FreeCount[index] -= RunLength;
    last->Next = nullptr;
    SharedRuns& shared = Shared();
    const std::lock_guard<std::mutex> lock(shared.Guard);
    shared.Runs[index].push_back({first, RunLength});
}

/// The first block of the thread's free list for the class (which must hold one), taken off it.
void* PopFree(ThreadShelf& shelf, std::size_t index) {
    FreeBlock* block = shelf.Free[index];
    shelf.Free[index] = block->Next;
    --shelf.FreeCount[index];
    return block;
}

/// Makes a run another thread passed over this thread's list for the class; false when there is none.
bool TakeRun(ThreadShelf& shelf, std::size_t index) {
    SharedRuns& shared = Shared();
    const std::lock_guard<std::mutex> lock(shared.Guard);
    std::vector<FreeRun>& runs = shared.Runs[index];
    if (runs.empty())
        return false;
    shelf.Free[index] = runs.back().First;
    shelf.FreeCount[index] = runs.back().Count;
    runs.pop_back();
    return true;
}

constexpr std::size_t PageSize = 4096;
constexpr unsigned HugePageShift = 21;
constexpr std::size_t HugePageSize = std::size_t{1} << HugePageShift;

/// Maps memory with its pages present; none when the system refuses. From a huge page on, the block
/// starts on a huge-page boundary and asks for huge pages: on virtual machines the first write to
/// each page costs far more than the write, and a huge page takes that cost once for 512 pages.
void* MapPopulated(std::size_t size, bool populate = true) {
    const int flags = MAP_PRIVATE | MAP_ANONYMOUS;
    if (size < HugePageSize) {
        void* block =
            mmap(nullptr, size, PROT_READ | PROT_WRITE, flags | (populate ? MAP_POPULATE : 0), -1, 0);
        return block == MAP_FAILED ? nullptr : block;
    }
    const std::size_t length = (size + PageSize - 1) / PageSize * PageSize;
    const std::size_t span = length + HugePageSize;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, flags, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    // Trimmed to the aligned block, so that UnmapArray gives back exactly what it was handed.
    const auto first = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (first + HugePageSize - 1) & ~(HugePageSize - 1);
    const std::size_t head = start - first;
    if (head)
        munmap(raw, head);
    if (span - head - length)
        munmap(reinterpret_cast<void*>(start + length), span - head - length);
    void* block = reinterpret_cast<void*>(start);
    madvise(block, length, MADV_HUGEPAGE);
    if (!populate)
        return block;
#ifdef MADV_POPULATE_WRITE
    // Older systems refuse it: their pages then come on first use.
    madvise(block, length, MADV_POPULATE_WRITE);
#endif
    return block;
}

/// A new chunk; chunks are never given back, so blocks freed on another thread stay valid.
unsigned char* NewChunk(std::size_t size) {
    static std::mutex guard;
    const std::lock_guard<std::mutex> lock(guard);
    if (void* chunk = MapPopulated(size))
        return static_cast<unsigned char*>(chunk);
    return static_cast<unsigned char*>(::operator new(size));
}

std::size_t ClassOf(std::size_t size) {
    return (size + Granule - 1) / Granule - 1;
}

} // namespace

void* Allocate(std::size_t size) {
    if (size == 0 || size > MaxBlock)
        return ::operator new(size);
    ThreadShelf& shelf = Shelf();
    const std::size_t index = ClassOf(size);
    if (shelf.Free[index])
        return PopFree(shelf, index);
    const std::size_t rounded = (index + 1) * Granule;
    unsigned char*& cursor = shelf.Cursor[index];
    if (cursor == nullptr || static_cast<std::size_t>(shelf.End[index] - cursor) < rounded) {
        // Blocks another thread passed over before a new chunk.
        if (TakeRun(shelf, index))
            return PopFree(shelf, index);
        std::size_t& size = shelf.NextChunk[index];
        size = size == 0 ? FirstChunkSize : std::min(2 * size, ChunkSize);
        cursor = NewChunk(size);
        shelf.End[index] = cursor + size;
    }
    void* block = cursor;
    cursor += rounded;
    return block;
}

namespace {

/// A chunk of at least `need` bytes, whole huge pages, whose pages are cleared on up to `threads`
/// threads; its length in `length`. None when the system refuses.
unsigned char* MapCleared(std::size_t need, int threads, std::size_t& length) {
    length = (need + HugePageSize - 1) / HugePageSize * HugePageSize;
    void* block = nullptr;
    {
        static std::mutex guard;
        const std::lock_guard<std::mutex> lock(guard);
        block = MapPopulated(length, false);
    }
    if (!block)
        return nullptr;
    auto* chunk = static_cast<unsigned char*>(block);
    // The system clears each page on its first use: each thread has its own share of the pages cleared,
    // whole huge pages, by writing to each page. Asking the system to fill the pages in
    // (MADV_POPULATE_WRITE) keeps the threads waiting on each other: on fifteen threads it took five
    // times as long as the writes. A share is as little as one huge page: where the host has to find
    // the memory afresh (after a pause, on a virtual machine) a huge page takes milliseconds, and a
    // chunk of a dozen huge pages cleared two to a thread kept the build waiting for it.
    const std::size_t hugePages = length / HugePageSize, perHugePage = HugePageSize / PageSize;
    const std::size_t parts =
        std::max<std::size_t>(1, std::min<std::size_t>(threads > 1 ? threads : 1, hugePages));
    dntkl::InParts(parts, [&](std::size_t part) {
        const std::size_t begin = hugePages * part / parts * perHugePage;
        const std::size_t end = hugePages * (part + 1) / parts * perHugePage;
        for (std::size_t page = begin; page < end; ++page)
            static_cast<volatile unsigned char*>(chunk)[page * PageSize] = 0;
    });
    return chunk;
}

} // namespace

void Reserve(std::size_t size, std::size_t count, int threads) {
    if (size == 0 || size > MaxBlock)
        return;
    ThreadShelf& shelf = Shelf();
    const std::size_t index = ClassOf(size);
    const std::size_t rounded = (index + 1) * Granule;
    const std::size_t have =
        shelf.Cursor[index] ? static_cast<std::size_t>(shelf.End[index] - shelf.Cursor[index]) : 0;
    const std::size_t need = count * rounded;
    // A batch that the usual chunks serve in a few steps is left to them.
    if (have >= need || need - have < 2 * ChunkSize)
        return;
    std::size_t length = 0;
    unsigned char* chunk = MapCleared(need, threads, length);
    if (!chunk)
        return;
    shelf.Cursor[index] = chunk;
    shelf.End[index] = chunk + length;
}

namespace {

/// From this size on a batch for several threads gets room of its own; below it the threads take the
/// usual chunks. A narrow face of ten thousand triangles makes some 4500 vertices (under 512 KB): each of
/// its threads mapping a first chunk of its own, one after the other, took ten times as long as
/// cutting them from what the large faces' chunk left.
constexpr std::size_t SharedBatchSize = std::size_t{256} << 10;

/// One bit for each huge page of the address space, set while the page belongs to a chunk of some
/// Batches: Release asks it of every block. Mapped without reserve, so that only the words ever
/// written take memory.
constexpr std::uintptr_t AddressLimit = std::uintptr_t{1} << 47;

std::atomic<std::uint64_t>* BatchPages() {
    static std::atomic<std::uint64_t>* const bits = [] {
        const std::size_t bytes = (AddressLimit >> HugePageShift) / 8;
        void* map =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        return map == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(map);
    }();
    return bits;
}

bool InBatchChunk(const void* block) {
    const auto at = reinterpret_cast<std::uintptr_t>(block);
    std::atomic<std::uint64_t>* bits = BatchPages();
    if (!bits || at >= AddressLimit)
        return false;
    const std::uintptr_t page = at >> HugePageShift;
    return (bits[page / 64].load(std::memory_order_relaxed) >> (page % 64)) & 1;
}

/// Marks the huge pages of a chunk (whole huge pages, on a huge-page boundary) as a batch chunk's, or
/// no longer; false when the chunk lies beyond what the bits cover.
bool MarkBatchChunk(const unsigned char* chunk, std::size_t length, bool on) {
    std::atomic<std::uint64_t>* bits = BatchPages();
    const auto start = reinterpret_cast<std::uintptr_t>(chunk);
    if (!bits || start + length > AddressLimit)
        return false;
    for (std::uintptr_t page = start >> HugePageShift; page < (start + length) >> HugePageShift; ++page) {
        const std::uint64_t bit = std::uint64_t{1} << (page % 64);
        if (on)
            bits[page / 64].fetch_or(bit, std::memory_order_relaxed);
        else
            bits[page / 64].fetch_and(~bit, std::memory_order_relaxed);
    }
    return true;
}

} // namespace

bool InBatches(const void* block) {
    return InBatchChunk(block);
}

struct Batches::State {
    /// The cleared room each size class's last chunk leaves past its batch. A chunk is whole huge
    /// pages, and the batches after a large one (a face of ten thousand triangles after one of a
    /// million) fit in what it leaves: they take neither a mapping nor pages of their own, nor leave a
    /// chunk mostly unused.
    struct Tail {
        unsigned char* Start = nullptr;
        std::size_t Length = 0;
    };
    std::mutex Guard;
    Tail Tails[ClassCount];
    struct Chunk {
        unsigned char* Start;
        std::size_t Length;
    };
    std::vector<Chunk> Chunks;
};

Batches::Batches() : m_state(std::make_unique<State>()) {}

Batches::~Batches() {
    for (const State::Chunk& chunk : m_state->Chunks) {
        MarkBatchChunk(chunk.Start, chunk.Length, false);
        munmap(chunk.Start, chunk.Length);
    }
}

void* ReserveShared(std::size_t size, std::size_t count, int threads, Batches& owner) {
    if (size == 0 || size > MaxBlock)
        return nullptr;
    const std::size_t index = ClassOf(size);
    const std::size_t need = count * (index + 1) * Granule;
    if (need < SharedBatchSize)
        return nullptr;
    Batches::State& state = *owner.m_state;
    {
        const std::lock_guard<std::mutex> lock(state.Guard);
        Batches::State::Tail& tail = state.Tails[index];
        if (tail.Length >= need) {
            unsigned char* chunk = tail.Start;
            tail.Start += need;
            tail.Length -= need;
            return chunk;
        }
    }
    std::size_t length = 0;
    unsigned char* chunk = MapCleared(need, threads, length);
    if (!chunk)
        return nullptr;
    if (!MarkBatchChunk(chunk, length, true)) {
        munmap(chunk, length);
        return nullptr;
    }
    // The new chunk's room replaces the older, smaller one.
    const std::lock_guard<std::mutex> lock(state.Guard);
    state.Chunks.push_back({chunk, length});
    Batches::State::Tail& tail = state.Tails[index];
    if (length - need >= tail.Length)
        tail = {chunk + need, length - need};
    return chunk;
}

Adoption::Adoption(std::size_t size, void* chunk, std::size_t first, std::size_t count) {
    if (!chunk || count == 0 || size == 0 || size > MaxBlock)
        return;
    ThreadShelf& shelf = Shelf();
    m_index = ClassOf(size);
    const std::size_t rounded = (m_index + 1) * Granule;
    m_start = static_cast<unsigned char*>(chunk) + first * rounded;
    m_end = m_start + count * rounded;
    m_cursorBefore = shelf.Cursor[m_index];
    m_endBefore = shelf.End[m_index];
    shelf.Cursor[m_index] = m_start;
    shelf.End[m_index] = m_end;
}

Adoption::~Adoption() {
    if (!m_start)
        return;
    ThreadShelf& shelf = Shelf();
    if (shelf.Cursor[m_index] >= m_start && shelf.Cursor[m_index] <= m_end) {
        shelf.Cursor[m_index] = m_cursorBefore;
        shelf.End[m_index] = m_endBefore;
    }
}

void Release(void* block, std::size_t size) {
    if (!block)
        return;
    if (size == 0 || size > MaxBlock) {
        ::operator delete(block);
        return;
    }
    // A block of a batch's chunk comes back with the whole chunk.
    if (InBatchChunk(block))
        return;
    ThreadShelf& shelf = Shelf();
    const std::size_t index = ClassOf(size);
    auto* free = static_cast<FreeBlock*>(block);
    free->Next = shelf.Free[index];
    shelf.Free[index] = free;
    ++shelf.FreeCount[index];
    PassOnSurplus(shelf, index);
}

void* MapArray(std::size_t size) {
    if (size <= MaxBlock)
        return Allocate(size);
    if (size < MappedArraySize)
        return ::operator new(size);
    if (void* block = MapPopulated(size))
        return block;
    throw std::bad_alloc();
}

namespace {

/// Large arrays given back are kept for the arrays asked for after them rather than unmapped: a build
/// makes and drops arrays of a few sizes over and over (per face, per batch, per pass), and on virtual
/// machines a page the process takes afresh costs far more than one it had. A bounded number of them,
/// up to a bounded size in all; beyond that they are unmapped as before.
struct KeptArray {
    void* Block;
    std::size_t Length;
};
constexpr std::size_t KeptLimit = 16;
constexpr std::size_t KeptBytesLimit = std::size_t{128} << 20;

struct KeptArrays {
    std::mutex Guard;
    KeptArray Kept[KeptLimit] = {};
    std::size_t Count = 0;
    std::size_t Bytes = 0;
    /// Kept arrays handed out for a smaller size than their own, whose own length UnmapArray needs.
    KeptArray Lent[KeptLimit] = {};
    std::size_t LentCount = 0;
};

KeptArrays& Kept() {
    static KeptArrays kept;
    return kept;
}

std::size_t PageLength(std::size_t size) {
    return (size + PageSize - 1) / PageSize * PageSize;
}

/// A kept array of at least the size and at most twice it (the smallest such), or none.
void* TakeKept(std::size_t size) {
    KeptArrays& kept = Kept();
    const std::lock_guard<std::mutex> lock(kept.Guard);
    const std::size_t length = PageLength(size);
    std::size_t best = kept.Count;
    for (std::size_t i = 0; i < kept.Count; ++i)
        if (kept.Kept[i].Length >= length && kept.Kept[i].Length <= 2 * length &&
            (best == kept.Count || kept.Kept[i].Length < kept.Kept[best].Length))
            best = i;
    if (best == kept.Count)
        return nullptr;
    const KeptArray taken = kept.Kept[best];
    if (taken.Length != length) {
        // Without room to note its own length it is not lent.
        if (kept.LentCount == KeptLimit)
            return nullptr;
        kept.Lent[kept.LentCount++] = taken;
    }
    kept.Kept[best] = kept.Kept[--kept.Count];
    kept.Bytes -= taken.Length;
    return taken.Block;
}

/// Keeps or unmaps a mapped array given back with the size it was asked for.
void GiveBack(void* block, std::size_t size) {
    KeptArrays& kept = Kept();
    const std::lock_guard<std::mutex> lock(kept.Guard);
    std::size_t length = PageLength(size);
    for (std::size_t i = 0; i < kept.LentCount; ++i)
        if (kept.Lent[i].Block == block) {
            length = kept.Lent[i].Length;
            kept.Lent[i] = kept.Lent[--kept.LentCount];
            break;
        }
    // Only arrays mapped on huge-page boundaries, as every array from a huge page on is.
    if (length >= HugePageSize && kept.Count < KeptLimit && kept.Bytes + length <= KeptBytesLimit) {
        kept.Kept[kept.Count++] = {block, length};
        kept.Bytes += length;
        return;
    }
    munmap(block, length);
}

} // namespace

void* MapArrayUntouched(std::size_t size) {
    if (size < MappedArraySize)
        return MapArray(size);
    // Below a huge page too: a kept array up to twice the size spares the system clearing some
    // hundreds of small pages one by one.
    if (void* block = TakeKept(size))
        return block;
    if (void* block = MapPopulated(size, false))
        return block;
    throw std::bad_alloc();
}

void UnmapArray(void* block, std::size_t size) {
    if (!block)
        return;
    if (size <= MaxBlock)
        Release(block, size);
    else if (size < MappedArraySize)
        ::operator delete(block);
    else
        GiveBack(block, size);
}

} // namespace dntklBlockStore

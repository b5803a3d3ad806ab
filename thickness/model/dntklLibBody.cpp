#include "thickness/model/dntklLibBody.h"

#include "thickness/index/dntklGrid.h"
#include "thickness/index/dntklUniformGrid.h"
#include "thickness/index/dntklVertexGrid.h"
#include "thickness/model/dntklGeometry.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/model/dntklParallel.h"
#include "thickness/ops/dntklSession.h"
#include "thickness/section/dntklSectionFace.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <type_traits>
#include <unordered_map>

namespace {

/// The facet's longest edge. The square root of the longest squared edge is the longest edge (the root
/// is rounded correctly and never decreases), at one root per facet.
double LongestEdge(const dntklLibFacet* facet) {
    dntklLibVertex* const* v = facet->GetLibVertices();
    double squared = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double* a = v[i]->Position();
        const double* b = v[(i + 1) % 3]->Position();
        const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
        squared = std::max(squared, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    return std::sqrt(squared);
}

/// The mean of the facets' longest edges, summed in facet order as a single pass would sum them; 0 for
/// none.
double MeanOf(const double* longest, std::size_t count) {
    double sum = 0.0;
    for (std::size_t f = 0; f < count; ++f)
        sum += longest[f];
    return count ? sum / static_cast<double>(static_cast<int>(count)) : 0.0;
}

template <typename Fn> void ForEachFacet(const std::vector<std::unique_ptr<dntklLibFace>>& faces, Fn fn) {
    for (const auto& face : faces)
        for (int i = 0; i < face->GetFacetCount(); ++i)
            fn(face->GetFacet(i));
}

} // namespace

dntklLibBody::dntklLibBody(int id, dntklUserData userData)
    : m_id(id), m_userData(userData), m_vertexIndex(std::make_unique<dntklVertexGrid>()) {
    // Without facets every list is as it should be.
    NoteListsHold();
}

dntklLibBody::~dntklLibBody() {
    m_sectionFaces.clear();
    // Facets detach from vertices as they go, so faces go before the body's own vertices.
    m_faces.clear();
    m_vertexIndex.reset();
    m_vertices.clear();
    m_currentGrid = nullptr;
    m_grids.clear();
    m_neighbourhoodGrid.reset();
    for (dntkl3DEdge* edge : m_looseEdges)
        delete edge;
    m_looseEdges.clear();
    m_edgeCount = 0;
    ClearCornerRecords();
}

void dntklLibBody::GetBox(double* box) const {
    if (m_box) {
        std::copy(m_box->begin(), m_box->end(), box);
        return;
    }
    std::fill(box, box + 6, 0.0);
    if (m_faces.empty())
        return;
    // The box BuildConnectivity took on its way is the one the faces make while every face has facets
    // (an empty face's box is all zeros) and no section face has any.
    auto meshed = [](const auto& face) { return face->GetFacetCount() > 0; };
    if (MeasuresHold() && m_measured->HasBox && std::all_of(m_faces.begin(), m_faces.end(), meshed) &&
        std::none_of(m_sectionFaces.begin(), m_sectionFaces.end(), meshed)) {
        std::copy(m_measured->Box, m_measured->Box + 6, box);
        m_box = std::vector<double>(box, box + 6);
        return;
    }
    m_faces.front()->GetBox(box);
    // The first face's box is the start; joining it again would change nothing.
    for (size_t f = 1; f < m_faces.size(); ++f) {
        double b[6];
        m_faces[f]->GetBox(b);
        dntkl::BoxUnion(box, b, box);
    }
    for (const auto& face : m_sectionFaces) {
        // A section face that was not meshed has no box of its own.
        if (face->GetFacetCount() == 0)
            continue;
        double b[6];
        face->GetBox(b);
        dntkl::BoxUnion(box, b, box);
    }
    m_box = std::vector<double>(box, box + 6);
}

dntklLibFace* dntklLibBody::CreateFace(int id, dntklUserData userData) {
    // A host hands a body over face by face: the face before this one has its corners.
    if (!m_faces.empty())
        m_faces.back()->EndVertexRun();
    m_faces.push_back(std::make_unique<dntklLibFace>(id, this, userData));
    return m_faces.back().get();
}

const double* dntklLibBody::PositionsInPlace(int threads) const {
    return m_vertexIndex->HoldsInPlace(m_vertices, threads) ? PositionsChecked() : nullptr;
}

const double* dntklLibBody::PositionsChecked() const {
    return m_vertexIndex->AddedPositions();
}

dntklLibVertex* dntklLibBody::AddVertex(double x, double y, double z, dntklUserData userData) {
    const double point[3] = {x, y, z};
    return MergeVertex(point, userData);
}

dntklLibVertex* dntklLibBody::MergeVertex(const double* point, dntklUserData userData) {
    if (!dntklVertexGrid::Holds(point))
        return nullptr;
    m_vertexIndex->Restore(1);
    if (dntklLibVertex* near = m_vertexIndex->FindNear(point))
        return near;
    m_vertices.push_back(std::make_unique<dntklLibVertex>(point[0], point[1], point[2],
                                                          static_cast<int>(m_vertices.size()), userData));
    m_vertexIndex->Add(m_vertices.back().get());
    return m_vertices.back().get();
}

dntklLibFace* dntklLibBody::FindFace(int faceId) const {
    for (const auto& face : m_faces)
        if (face->GetId() == faceId)
            return face.get();
    return nullptr;
}

void dntklLibBody::BuildKdTreeGrid() {
    if (SelectGrid(GetMeanFacetSize() * 1.1, dntklKdTreeKind) || !m_currentGrid)
        return;
    ForEachFacet(m_faces, [&](dntklLibFacet* facet) { m_currentGrid->AddFacet(facet); });
    m_currentGrid->Finish();
}

int dntklLibBody::CastRay(const double* origin, double* direction, double* hitPoint) {
    if (!m_currentGrid || !dntkl::NormaliseVector(direction))
        return 0;
    double squared = 0.0;
    if (!m_currentGrid->LastHitOnSegment(origin, direction, squared))
        return 0;
    const double distance = std::sqrt(squared);
    for (int i = 0; i < 3; ++i)
        hitPoint[i] = origin[i] + distance * direction[i];
    return 1;
}

dntklLibFacet* dntklLibBody::FindFacetAt(const double* centre, double& radius) {
    return m_currentGrid ? m_currentGrid->FindFacetAt(centre, radius) : nullptr;
}

void dntklLibBody::FindOrAddEdges(dntklLibVertex* const* corners, dntkl3DEdge** edges) {
    for (int e = 0; e < 3; ++e) {
        int found = 0;
        edges[e] = corners[e]->FindOrAddEdge(corners[(e + 1) % 3], found);
        if (!found)
            AddEdge(edges[e]);
    }
}

void dntklLibBody::BuildConnectivity() {
    BuildConnectivity(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

void dntklLibBody::BuildConnectivity(int threads) {
    // The build has every corner by now; the last face's merge needs its run memory no longer, nor the
    // body's index its table until a vertex comes after.
    if (!m_faces.empty())
        m_faces.back()->EndVertexRun();
    m_vertexIndex->SetAside();
    const FacetList facets = AllFacets(threads);
    if (!ListsHold())
        ListFacetsAtVertices(facets, threads);
    // The neighbours in one pass, which measures the facets' sizes and their box too, which the grid
    // asks for next, from the corners it reads: each facet writes its own neighbours only. The edges
    // wait for a routine that reads them (EnsureEdges).
    std::vector<double, dntklUntouchedAllocator<double>> longest;
    longest.resize(facets.size());
    FacetMeasures measures;
    measures.Longest = longest.data();
    BuildEdges(facets, threads, true, &measures, false);
    MeasuredMesh measured{};
    measured.Geometry = dntklGeometryWatch::Observe();
    measured.Links = dntklLinkWatch::Observe();
    measured.Facets = facets.size();
    measured.Mean = MeanOf(longest.data(), longest.size());
    measured.HasBox = measures.HasBox;
    std::copy(measures.Box, measures.Box + 6, measured.Box);
    m_measured = measured;
    NoteListsHold();
}

bool dntklLibBody::ListsHold() const {
    return m_listed && m_listed->Links == dntklLinkWatch::Observe() &&
           m_listed->Lists == dntklListWatch::Observe();
}

void dntklLibBody::NoteListsHold() {
    m_listed = ListedMesh{dntklLinkWatch::Observe(), dntklListWatch::Observe()};
}

void dntklLibBody::ListFacetsAtVertices(const FacetList& facets, int threads) {
    // Each vertex is taken by one thread, which lists its facets in facet order as a single pass would;
    // the corners are first sorted by the thread that takes them, so that each reads its own alone.
    const size_t parts = std::min<size_t>(dntkl::RangeCount(facets.size(), threads), UINT16_MAX);
    if (parts <= 1 || 3 * facets.size() >= UINT32_MAX) {
        for (dntklLibFacet* facet : facets)
            for (int i = 0; i < 3; ++i)
                facet->GetLibVertices()[i]->ClearFacets();
        for (dntklLibFacet* facet : facets)
            for (int i = 0; i < 3; ++i)
                facet->GetLibVertices()[i]->AttachFacet(facet);
    } else {
        // By the vertex's number: the body numbers its vertices as it makes them, so each thread takes
        // vertices made one after the other, and their lists lie side by side as a single pass would
        // lay them. Thread floor(n * scale / 2^32) takes number n, scale being parts * 2^32 / numbered
        // rounded down (a multiplication per corner rather than a division); numbers beyond the body's
        // count go to the last thread.
        const size_t numbered = std::max<size_t>(1, m_vertices.size());
        using Wide = unsigned __int128;
        const Wide scale = (Wide{parts} << 32) / numbered;
        auto owner = [parts, scale](const dntklLibVertex* vertex) {
            const auto id = static_cast<std::uint64_t>(std::max(0, vertex->GetId()));
            return static_cast<std::uint16_t>(std::min<Wide>(parts - 1, (id * scale) >> 32));
        };
        // The thread that takes each corner's vertex, found by the threads of the facets' ranges, which
        // count their corners per taking thread; then each range's corners are listed, in facet order,
        // in the run of the thread that takes them, after those of the ranges before it.
        const size_t cornerCount = 3 * facets.size();
        std::vector<std::uint16_t, dntklUntouchedAllocator<std::uint16_t>> owners;
        owners.resize(cornerCount);
        std::vector<size_t> counts(parts * parts, 0);
        auto range = [&](size_t part) {
            return std::make_pair(facets.size() * part / parts, facets.size() * (part + 1) / parts);
        };
        // Whether every corner is the body's vertex of its number, and how many of the facets use each:
        // then each thread clears its vertices' lists by their numbers, without reading the facets, and
        // gives each the room its facets take.
        std::atomic<bool> byNumber{true};
        std::vector<std::uint32_t, dntklUntouchedAllocator<std::uint32_t>> used;
        used.resize(m_vertices.size());
        dntkl::InRanges(used.size(), threads, [&](size_t begin, size_t end) {
            std::fill(used.begin() + static_cast<std::ptrdiff_t>(begin),
                      used.begin() + static_cast<std::ptrdiff_t>(end), 0);
        });
        dntkl::InParts(parts, [&](size_t part) {
            std::vector<size_t> own(parts, 0);
            bool allNumbered = true;
            const auto [begin, end] = range(part);
            for (size_t f = begin; f < end; ++f) {
                dntklLibVertex* const* v = facets[f]->GetLibVertices();
                for (int i = 0; i < 3; ++i) {
                    const std::uint16_t taker = owner(v[i]);
                    owners[3 * f + i] = taker;
                    ++own[taker];
                    if (dntklIsNumberedVertexOf(*this, v[i]))
                        std::atomic_ref<std::uint32_t>(used[static_cast<size_t>(v[i]->GetId())])
                            .fetch_add(1, std::memory_order_relaxed);
                    else
                        allNumbered = false;
                }
            }
            if (!allNumbered)
                byNumber.store(false, std::memory_order_relaxed);
            std::copy(own.begin(), own.end(), counts.begin() + static_cast<std::ptrdiff_t>(part * parts));
        });
        // Where each range's corners of each taking thread go, and where each thread's run starts.
        std::vector<size_t> starts(parts + 1, 0);
        size_t at = 0;
        for (size_t taker = 0; taker < parts; ++taker) {
            starts[taker] = at;
            for (size_t part = 0; part < parts; ++part) {
                const size_t n = counts[part * parts + taker];
                counts[part * parts + taker] = at;
                at += n;
            }
        }
        starts[parts] = at;
        std::vector<std::uint32_t, dntklUntouchedAllocator<std::uint32_t>> listed;
        listed.resize(cornerCount);
        dntkl::InParts(parts, [&](size_t part) {
            std::vector<size_t> next(counts.begin() + static_cast<std::ptrdiff_t>(part * parts),
                                     counts.begin() + static_cast<std::ptrdiff_t>((part + 1) * parts));
            const auto [begin, end] = range(part);
            for (size_t c = 3 * begin; c < 3 * end; ++c)
                listed[next[owners[c]]++] = static_cast<std::uint32_t>(c);
        });
        // The vertices' first facet lists are cut side by side from one chunk cleared beforehand on the
        // threads, rather than from chunks each thread maps and clears in turn, which would wait for each
        // other's. Where every corner is numbered, each list is a run that holds exactly the vertex's
        // facets, the runs of each thread's vertices in the order of their numbers in the thread's part
        // of the chunk (as long as the thread's corners); else a first list holds eight facets.
        const bool numberedCorners = byNumber.load(std::memory_order_relaxed);
        void* lists = numberedCorners ? dntklBlockStore::ReserveShared(sizeof(dntklLibFacet*), cornerCount,
                                                                       threads, m_batches)
                                      : dntklBlockStore::ReserveShared(dntklFacetRefs::FirstRoomBytes,
                                                                       numbered, threads, m_batches);
        // The first number each thread takes, as owner() gives them out: the least n with n * scale at
        // least part * 2^32.
        auto firstOwned = [parts, numbered, scale](size_t part) -> size_t {
            if (part == 0)
                return 0;
            if (part >= parts)
                return numbered;
            return static_cast<size_t>(std::min<Wide>(numbered, ((Wide{part} << 32) + scale - 1) / scale));
        };
        dntkl::InParts(parts, [&](size_t part) {
            const size_t low = firstOwned(part), high = firstOwned(part + 1);
            const dntklBlockStore::Adoption adopted(dntklFacetRefs::FirstRoomBytes,
                                                    numberedCorners ? nullptr : lists, low, high - low);
            auto vertexOf = [&](std::uint32_t c) { return facets[c / 3]->GetLibVertices()[c % 3]; };
            if (!numberedCorners) {
                for (size_t k = starts[part]; k < starts[part + 1]; ++k)
                    vertexOf(listed[k])->ClearFacets();
                for (size_t k = starts[part]; k < starts[part + 1]; ++k)
                    vertexOf(listed[k])->AttachFacet(facets[listed[k] / 3]);
                return;
            }
            // Each used vertex's count becomes one past where its run starts (none stays 0).
            size_t at = starts[part];
            for (size_t id = low; id < high; ++id) {
                if (!used[id])
                    continue;
                m_vertices[id]->ClearFacets();
                const size_t count = used[id];
                used[id] = static_cast<std::uint32_t>(at + 1);
                at += count;
            }
            auto* room = static_cast<dntklLibFacet**>(lists);
            for (size_t k = starts[part]; k < starts[part + 1]; ++k) {
                dntklLibVertex* vertex = vertexOf(listed[k]);
                if (room && vertex->Facets().IsEmpty()) {
                    // The run ends where the next used vertex's starts, or where the thread's part does.
                    const auto id = static_cast<size_t>(vertex->GetId());
                    size_t next = id + 1;
                    while (next < high && !used[next])
                        ++next;
                    const size_t start = used[id] - 1, end = next < high ? used[next] - 1 : starts[part + 1];
                    vertex->OfferFacetRoom(room + start, static_cast<int>(end - start));
                }
                vertex->AttachFacet(facets[listed[k] / 3]);
            }
        });
    }
}

bool dntklLibBody::MeasuresHold() const {
    return m_measured && m_measured->Geometry == dntklGeometryWatch::Observe() &&
           m_measured->Links == dntklLinkWatch::Observe() &&
           m_measured->Facets == static_cast<size_t>(GetTotalFacetCount());
}

void dntklLibBody::BuildEdges(int threads) {
    BuildEdges(AllFacets(threads), threads);
    NoteEdgesBuilt();
    m_edgesBuiltAt = std::make_pair(dntklLinkWatch::Observe(), dntklEdgeWatch::Observe());
}

void dntklLibBody::EnsureEdges(int threads) const {
    const std::lock_guard<std::mutex> lock(m_edgeLock);
    if (m_edgesBuiltAt &&
        *m_edgesBuiltAt == std::make_pair(dntklLinkWatch::Observe(), dntklEdgeWatch::Observe()))
        return;
    // The edges are a record of the corners the body keeps as it would keep a cached box: a const
    // body still hands them out.
    const_cast<dntklLibBody*>(this)->BuildEdges(threads);
}

int dntklLibBody::GetEdgeCount() const {
    EnsureEdges();
    return static_cast<int>(m_edgeCount);
}

void dntklLibBody::BuildEdges(const FacetList& facets, int threads, bool neighboursFirst,
                              FacetMeasures* measures, bool edges) {
    // Edges are appended to the ends of the vertices' chains, so an edge found before any is added is
    // the one FindOrAddEdge finds after: the facets whose edges all exist are settled side by side. For
    // the same reason the edges a build gave a face's facets are still those found, unless some were
    // given since: such facets keep theirs without a search.
    std::vector<char> missing(edges ? facets.size() : 0, 0);
    // The facets' rooms for their edges are made on this thread, before the threads fill them.
    if (edges)
        for (dntklLibFacet* facet : facets)
            facet->EdgeSlots();
    const std::uint64_t given = dntklEdgeWatch::Observe();
    // Each range's box (ranges taken in turn), joined in range order: BoxUnion keeps the earlier of
    // equal bounds, so the box is the one the facets joined one by one make, where no corner is not a
    // number.
    const size_t parts = dntkl::TurnRangeCount(facets.size(), threads);
    struct RangeBox {
        double Box[6];
        bool Numbers;
    };
    std::vector<RangeBox> boxes(measures ? parts : 0);
    dntkl::InTurn(parts, static_cast<int>(dntkl::RangeCount(facets.size(), threads)), [&](size_t part) {
        const size_t begin = facets.size() * part / parts, end = facets.size() * (part + 1) / parts;
        double own[6] = {};
        bool numbers = true;
        // The facets at the corners of the facets a few on are fetched early.
        constexpr size_t Ahead = 8;
        for (size_t i = begin; neighboursFirst && i < std::min(end, begin + Ahead); ++i)
            facets[i]->PrefetchCornerFacets();
        for (size_t i = begin; i < end; ++i) {
            if (neighboursFirst && i + Ahead < end)
                facets[i + Ahead]->PrefetchCornerFacets();
            if (neighboursFirst)
                facets[i]->ComputeNeighboursFromCompleteLists();
            dntklLibVertex* const* v = facets[i]->GetLibVertices();
            if (measures) {
                measures->Longest[i] = LongestEdge(facets[i]);
                double b[6];
                dntkl::TriangleBox(v[0]->Position(), v[1]->Position(), v[2]->Position(), b);
                for (double x : b)
                    numbers = numbers && x == x;
                if (i == begin)
                    std::copy(b, b + 6, own);
                else
                    dntkl::BoxUnion(own, b, own);
            }
            if (!edges)
                continue;
            dntkl3DEdge** slots = facets[i]->EdgeSlots();
            if (slots[0] && slots[1] && slots[2] && facets[i]->GetLibFace()->EdgesBuiltHold(given))
                continue;
            dntkl3DEdge* found[3];
            for (int k = 0; k < 3; ++k)
                found[k] = v[k]->FindEdge(v[(k + 1) % 3]);
            if (found[0] && found[1] && found[2])
                std::copy(found, found + 3, slots);
            else
                missing[i] = 1;
        }
        if (measures) {
            std::copy(own, own + 6, boxes[part].Box);
            boxes[part].Numbers = numbers;
        }
    });
    if (measures && !facets.empty()) {
        measures->HasBox = true;
        std::copy(boxes[0].Box, boxes[0].Box + 6, measures->Box);
        for (size_t part = 0; part < parts; ++part) {
            measures->HasBox = measures->HasBox && boxes[part].Numbers;
            if (part > 0)
                dntkl::BoxUnion(measures->Box, boxes[part].Box, measures->Box);
        }
    }
    for (size_t i = 0; i < missing.size(); ++i)
        if (missing[i])
            FindOrAddEdges(facets[i]->GetLibVertices(), facets[i]->EdgeSlots());
}

void dntklLibBody::NoteEdgesBuilt() {
    for (const auto& face : m_faces)
        face->NoteEdgesBuilt();
}

void dntklLibBody::AlignWith(const dntklBody& other) {
    double mine[3], theirs[3] = {0.0, 0.0, 0.0};
    GetCentroid(mine);
    // Through the interface, so that any body can serve as the reference.
    const int count = other.GetVertexCount();
    for (int v = 0; v < count; ++v) {
        double p[3];
        other.GetVertex(v)->GetPosition(p);
        for (int i = 0; i < 3; ++i)
            theirs[i] += p[i];
    }
    if (count > 0)
        for (double& c : theirs)
            c /= static_cast<double>(count);
    // Translate subtracts its offset, so the offset is this centroid minus the other's.
    const double offset[3] = {mine[0] - theirs[0], mine[1] - theirs[1], mine[2] - theirs[2]};
    Translate(offset);
}

void dntklLibBody::AddEdge(dntkl3DEdge* edge) {
    OwnEdges(&edge, 1);
}

void dntklLibBody::OwnEdges(dntkl3DEdge* const* edges, std::size_t count) {
    // An edge of a batch's chunk is never deleted, only its chunk given back: it must hold nothing of
    // its own.
    static_assert(std::is_trivially_destructible_v<dntkl3DEdge>);
    m_edgeCount += count;
    for (std::size_t e = 0; e < count; ++e)
        if (!dntklBlockStore::InBatches(edges[e]))
            m_looseEdges.push_back(edges[e]);
}

void dntklLibBody::BuildNeighbourhoodGrid() {
    if (m_neighbourhoodBuilt)
        return;
    if (!m_neighbourhoodGrid)
        m_neighbourhoodGrid.reset(CreateGrid(this, GetMeanFacetSize() * 0.5, dntklUniformGridKind));
    if (!m_neighbourhoodGrid)
        return;
    ForEachFacet(m_faces, [&](dntklLibFacet* facet) { m_neighbourhoodGrid->AddFacet(facet); });
    m_neighbourhoodBuilt = 1;
}

void dntklLibBody::GetFacetsNear(const double* point, dntklPtrList<dntklFacet>& facets) const {
    if (!m_neighbourhoodGrid)
        return;
    std::vector<dntklCell*> cells;
    m_neighbourhoodGrid->GetCellsAtPoint(point, cells);
    for (const dntklCell* cell : cells)
        for (int i = 0; i < cell->GetCount(); ++i)
            facets.Append(cell->GetFacet(i));
}

void dntklLibBody::GetCornerRecord(int facetId, double* point, double* normal) const {
    for (const dntklCornerRecord* record : m_cornerRecords) {
        if (record->FacetId == facetId) {
            std::copy(record->Point, record->Point + 3, point);
            std::copy(record->Normal, record->Normal + 3, normal);
            return;
        }
    }
}

void dntklLibBody::AddCornerRecord(const dntklCornerRecord& record) {
    m_cornerRecordStore.push_back(std::make_unique<dntklCornerRecord>(record));
    m_cornerRecords.Append(m_cornerRecordStore.back().get());
}

void dntklLibBody::ClearCornerRecords() {
    m_cornerRecords.Clear();
    m_cornerRecordStore.clear();
}

namespace {

/// Coordinates (x, y, z each) in an array that threads fill after sizing it, without clearing it first.
using Coordinates = std::vector<double, dntklUntouchedAllocator<double>>;

/// Whether the points of the set, which the vertex index all Holds, lie apart: no two of them (at the
/// same position or not) within 2e-5 of each other on every axis. Then no vertex the set makes lies
/// within the merge distance 1e-5 of another of its points, so each point merges into what the body
/// held before the set, or into a vertex of its own. A pair a little farther apart may count as near
/// too, which only costs the quicker merge.
bool PointsApart(const Coordinates& positions, int threads) {
    const size_t count = positions.size() / 3;
    // Points are numbered in 32 bits below.
    if (count >= UINT32_MAX)
        return false;
    // Beyond the 2e-5 an allowance for rounding, so that no pair near the limit is missed.
    const double reach = 2.5e-5;
    // Points are found by their cells, the vertex index's (cubes 2^-12 wide), in a table, where a point
    // looks in every cell its reach meets. Far from the origin the cell numbers lose their units, and
    // the points are compared by x alone.
    const double far = 1e11;
    std::atomic<bool> near{false}, allNear{true};
    dntkl::InRangesInTurn(count, threads, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const double* p = &positions[3 * i];
            if (!(std::fabs(p[0]) < far && std::fabs(p[1]) < far && std::fabs(p[2]) < far)) {
                allNear.store(false, std::memory_order_relaxed);
                return;
            }
        }
    });
    auto within = [&](size_t a, size_t b) {
        const double* p = &positions[3 * a];
        const double* q = &positions[3 * b];
        return std::fabs(q[0] - p[0]) <= reach && std::fabs(q[1] - p[1]) <= reach &&
               std::fabs(q[2] - p[2]) <= reach;
    };
    if (!allNear.load()) {
        std::vector<std::uint32_t> order(count);
        for (size_t i = 0; i < count; ++i)
            order[i] = static_cast<std::uint32_t>(i);
        auto x = [&](std::uint32_t i) { return positions[3 * i]; };
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return x(a) < x(b); });
        for (size_t a = 0; a < order.size(); ++a)
            for (size_t b = a + 1; b < order.size() && x(order[b]) - x(order[a]) <= reach; ++b)
                if (within(order[a], order[b]))
                    return false;
        return true;
    }
    // The vertex index's cell numbers: the coordinate scaled by a power of two and rounded down, here
    // without a call, exact for the numbers below `far` (and so far below 2^52).
    auto cellOf = [](double coordinate) {
        const double scaled = coordinate * dntklVertexGrid::CellsPerUnit;
        const auto truncated = static_cast<std::int64_t>(scaled);
        return truncated - (scaled < static_cast<double>(truncated));
    };
    // An entry is the point's number under the high half of its cell's hash, which tells apart most
    // entries of other cells met in a run without reading their points.
    constexpr std::uint64_t Free = UINT64_MAX;
    size_t slots = 1024;
    while (slots < 2 * count)
        slots *= 2;
    const size_t mask = slots - 1;
    auto hashOf = [&](size_t i) {
        const double* p = &positions[3 * i];
        return dntklVertexGrid::CellHash(cellOf(p[0]), cellOf(p[1]), cellOf(p[2]));
    };
    constexpr std::uint64_t Tag = ~std::uint64_t{0} << 32;
    // Sized without clearing: the threads clear it.
    std::vector<std::uint64_t, dntklUntouchedAllocator<std::uint64_t>> table;
    table.resize(slots);
    dntkl::InRangesInTurn(slots, threads, [&](size_t begin, size_t end) {
        std::fill(table.begin() + static_cast<std::ptrdiff_t>(begin),
                  table.begin() + static_cast<std::ptrdiff_t>(end), Free);
    });
    // Each point waits on a slot scattered over the table: the slots a few points on are fetched early.
    constexpr size_t Ahead = 8;
    // A point meets the points of its own cell on the way to its slot: of two such points, the one that
    // takes its slot later passes the other's slot, and finds it taken if it looks there, or when it
    // tries to take it (a try reads the slot as it is). A point of another cell met under the tag is
    // compared too, which finds no pair that is not near.
    dntkl::InRangesInTurn(count, threads, 1024, [&](size_t begin, size_t end) {
        // The hashes of the points a few on, taken once: for the slot fetched early, then for the point.
        std::uint64_t ahead[Ahead];
        auto fetch = [&](size_t k) {
            ahead[k % Ahead] = hashOf(k);
            __builtin_prefetch(&table[ahead[k % Ahead] & mask], 1);
        };
        for (size_t k = begin; k < std::min(end, begin + Ahead); ++k)
            fetch(k);
        for (size_t i = begin; i < end && !near.load(std::memory_order_relaxed); ++i) {
            const std::uint64_t hash = ahead[i % Ahead];
            if (i + Ahead < end)
                fetch(i + Ahead);
            const std::uint64_t entry = (hash & Tag) | i;
            for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
                std::atomic_ref<std::uint64_t> at(table[slot]);
                std::uint64_t held = at.load(std::memory_order_relaxed);
                if (held == Free && at.compare_exchange_strong(held, entry, std::memory_order_relaxed))
                    break;
                if ((held & Tag) == (hash & Tag) && within(i, held & ~Tag)) {
                    near.store(true, std::memory_order_relaxed);
                    return;
                }
            }
        }
    });
    // A point near one of another cell has it in a cell its own reach meets, in that cell's run of the
    // table, under that cell's tag: only the points whose reach leaves their cell look, and only in the
    // other cells. The other cells of the points a few on are found, and their slots fetched, early.
    // The reach is under a cell: it meets at most two cells along each axis, seven besides its own.
    struct Look {
        int Count;
        std::uint64_t Hashes[7];
    };
    auto lookOf = [&](size_t i, Look& look) {
        const double* p = &positions[3 * i];
        std::int64_t low[3], high[3], home[3];
        for (int a = 0; a < 3; ++a) {
            low[a] = cellOf(p[a] - reach);
            high[a] = cellOf(p[a] + reach);
            home[a] = cellOf(p[a]);
        }
        look.Count = 0;
        for (std::int64_t x = low[0]; x <= high[0]; ++x)
            for (std::int64_t y = low[1]; y <= high[1]; ++y)
                for (std::int64_t z = low[2]; z <= high[2]; ++z)
                    if (x != home[0] || y != home[1] || z != home[2]) {
                        look.Hashes[look.Count++] = dntklVertexGrid::CellHash(x, y, z);
                        __builtin_prefetch(&table[look.Hashes[look.Count - 1] & mask]);
                    }
    };
    dntkl::InRangesInTurn(count, threads, 1024, [&](size_t begin, size_t end) {
        Look ahead[Ahead];
        for (size_t i = begin; i < std::min(end, begin + Ahead); ++i)
            lookOf(i, ahead[i % Ahead]);
        for (size_t i = begin; i < end && !near.load(std::memory_order_relaxed); ++i) {
            const Look look = ahead[i % Ahead];
            if (i + Ahead < end)
                lookOf(i + Ahead, ahead[i % Ahead]);
            for (int c = 0; c < look.Count; ++c) {
                const std::uint64_t hash = look.Hashes[c];
                for (size_t slot = hash & mask; table[slot] != Free; slot = (slot + 1) & mask) {
                    const std::uint64_t held = table[slot];
                    const size_t other = held & ~Tag;
                    if ((held & Tag) == (hash & Tag) && other != i && within(i, other)) {
                        near.store(true, std::memory_order_relaxed);
                        return;
                    }
                }
            }
        }
    });
    return !near.load();
}

/// Whether ListFacetsOnThreads lists the facets at their corners, the facet at each place, and a chunk
/// with room for `Room` entries of facet lists, which the new vertices' first lists are cut from.
template <class FacetAt> struct CornerLists {
    bool On;
    FacetAt At;
    void* Chunk;
    size_t Room;
};

/// A face's facets placed on up to `parts` threads, each range of triangles (kRangesPerThread a thread,
/// taken in turn) placing its own and noting which of the new vertices (numbers from `firstNew` on) its
/// facets use; a vertex only one range uses is that range's own. With `lists.On` each facet is then listed at
/// its corners, as one pass over the facets in order would list it: at a vertex of the range's own on its
/// thread, at the others afterwards on this one. Each new vertex's first list is the run of the chunk that
/// holds exactly its facets, the runs in the order of the vertices' numbers: a vertex has some six facets,
/// which a first list of a fixed size either leaves room over or does not hold.
template <class CornersOf, class PlaceFacets, class FacetAt>
void ListFacetsOnThreads(size_t triangleCount, size_t parts, const std::uint32_t* place,
                         std::uint32_t noFacet, CornersOf cornersOf, size_t firstNew, size_t newCount,
                         PlaceFacets placeFacets, const CornerLists<FacetAt>& lists) {
    constexpr std::uint16_t Unused = UINT16_MAX, Shared = UINT16_MAX - 1;
    std::vector<std::uint16_t, dntklUntouchedAllocator<std::uint16_t>> rangeOf;
    rangeOf.resize(newCount);
    // Per new vertex the facets it is a corner of, then where its run of the list chunk starts.
    std::vector<std::uint32_t, dntklUntouchedAllocator<std::uint32_t>> listStart;
    listStart.resize(lists.On ? newCount + 1 : 0);
    dntkl::InRangesInTurn(newCount, static_cast<int>(parts), [&](size_t begin, size_t end) {
        std::fill(rangeOf.begin() + static_cast<std::ptrdiff_t>(begin),
                  rangeOf.begin() + static_cast<std::ptrdiff_t>(end), Unused);
        if (lists.On)
            std::fill(listStart.begin() + static_cast<std::ptrdiff_t>(begin),
                      listStart.begin() + static_cast<std::ptrdiff_t>(end), 0u);
    });
    // Each range is named by its number, below the marks for vertices none or several ranges use.
    const size_t ranges = std::min<size_t>(dntkl::kRangesPerThread * parts, Shared);
    auto range = [&](size_t part) {
        return std::make_pair(triangleCount * part / ranges, triangleCount * (part + 1) / ranges);
    };
    dntkl::InTurn(ranges, static_cast<int>(parts), [&](size_t part) {
        const auto [begin, end] = range(part);
        placeFacets(begin, end);
        if (!lists.On)
            return;
        const auto own = static_cast<std::uint16_t>(part);
        for (size_t i = begin; i < end; ++i) {
            if (place[i] == noFacet)
                continue;
            for (int c = 0; c < 3; ++c) {
                const auto id = static_cast<size_t>(cornersOf(i)[c]->GetId());
                if (id < firstNew)
                    continue;
                std::atomic_ref<std::uint32_t>(listStart[id - firstNew])
                    .fetch_add(1, std::memory_order_relaxed);
                std::atomic_ref<std::uint16_t> mark(rangeOf[id - firstNew]);
                std::uint16_t seen = mark.load(std::memory_order_relaxed);
                while (seen != own && seen != Shared) {
                    const std::uint16_t next = seen == Unused ? own : Shared;
                    if (mark.compare_exchange_weak(seen, next, std::memory_order_relaxed))
                        break;
                }
            }
        }
    });
    if (!lists.On)
        return;
    // The runs side by side, when the chunk holds them all.
    auto** room = static_cast<dntklLibFacet**>(lists.Chunk);
    if (room) {
        size_t at = 0;
        for (size_t v = 0; v < newCount; ++v) {
            const size_t count = listStart[v];
            listStart[v] = static_cast<std::uint32_t>(at);
            at += count;
        }
        listStart[newCount] = static_cast<std::uint32_t>(at);
        if (at > lists.Room || at >= UINT32_MAX)
            room = nullptr;
    }
    // Lists the facet at the vertex, a new vertex's first list taking its run.
    auto attach = [&](dntklLibVertex* vertex, dntklLibFacet* facet) {
        const auto id = static_cast<size_t>(vertex->GetId());
        if (room && id >= firstNew)
            vertex->OfferFacetRoom(room + listStart[id - firstNew],
                                   static_cast<int>(listStart[id - firstNew + 1] - listStart[id - firstNew]));
        vertex->AttachFacet(facet);
    };
    auto shared = [&](const dntklLibVertex* vertex) {
        const auto id = static_cast<size_t>(vertex->GetId());
        return id < firstNew || rangeOf[id - firstNew] == Shared;
    };
    // The corners whose vertex is not the range's own, by the facet's place: listed here afterwards.
    struct Listing {
        dntklLibVertex* Vertex;
        std::uint32_t Place;
    };
    std::vector<std::vector<Listing>> listingBy(ranges);
    dntkl::InTurn(ranges, static_cast<int>(parts), [&](size_t part) {
        std::vector<Listing> listing;
        const auto [begin, end] = range(part);
        for (size_t i = begin; i < end; ++i) {
            if (place[i] == noFacet)
                continue;
            dntklLibVertex* const* v = cornersOf(i);
            dntklLibFacet* facet = lists.At(place[i]);
            for (int k = 0; k < 3; ++k) {
                if (shared(v[k]))
                    listing.push_back({v[k], place[i]});
                else
                    attach(v[k], facet);
            }
        }
        listingBy[part].swap(listing);
    });
    for (const std::vector<Listing>& listing : listingBy)
        for (const Listing& corner : listing)
            attach(corner.Vertex, lists.At(corner.Place));
}

} // namespace

int dntklLibBody::AddTriangles(const dntklTriangleSet& triangles, double scale) {
    return AddTriangles(triangles, scale,
                        static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}

int dntklLibBody::AddTriangles(const dntklTriangleSet& triangles, double scale, int threads) {
    threads = std::max(1, threads);
    m_vertexIndex->Restore(threads);
    dntklLibFace* face = CreateFace(GetFaceCount(), m_userData);
    const size_t pointCount = triangles.Points.size() / 3;
    const size_t triangleCount = triangles.Triangles.size() / 3;
    // Whether the facets are listed at their corners as they are made (they are unless some list, or
    // some facet, changed otherwise since the lists last held).
    const bool listing = ListsHold();
    // Whether every point can be kept and every triangle names points of the set: then every corner
    // merges, in the order of the corners. The points are looked at as they are scaled.
    std::atomic<bool> plain{true};
    Coordinates scaled;
    scaled.resize(3 * pointCount);
    dntkl::InRangesInTurn(pointCount, threads, [&](size_t begin, size_t end) {
        bool held = true;
        for (size_t i = begin; i < end; ++i) {
            for (size_t a = 3 * i; a < 3 * i + 3; ++a)
                scaled[a] = scale * triangles.Points[a];
            held = held && dntklVertexGrid::Holds(&scaled[3 * i]);
        }
        if (!held)
            plain.store(false, std::memory_order_relaxed);
    });
    dntkl::InRangesInTurn(3 * triangleCount, threads, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k)
            if (triangles.Triangles[k] < 0 || static_cast<size_t>(triangles.Triangles[k]) >= pointCount) {
                plain.store(false, std::memory_order_relaxed);
                return;
            }
    });
    // Corners are numbered in 32 bits on the threads; the points are looked at only once the index
    // holds them all.
    const bool onThreads = plain.load() && 3 * triangleCount < UINT32_MAX && PointsApart(scaled, threads);
    // Cleared on the threads, each clearing (and so taking the pages of) its own range.
    std::vector<dntklLibVertex*, dntklUntouchedAllocator<dntklLibVertex*>> merged;
    merged.resize(pointCount);
    dntkl::InRangesInTurn(pointCount, threads, [&](size_t begin, size_t end) {
        std::fill(merged.begin() + static_cast<std::ptrdiff_t>(begin),
                  merged.begin() + static_cast<std::ptrdiff_t>(end), nullptr);
    });
    // Room for a vertex per point, so that the large array is not copied while it grows.
    dntklMakeRoom(m_vertices, m_vertices.size() + pointCount);
    face->ReserveFacets(static_cast<int>(std::min<size_t>(triangleCount, 1u << 30)));
    // The corners merged one after the other, as a single pass would, and each triangle that makes a
    // facet given its place among the facets.
    struct Corners {
        dntklLibVertex* V[3];
    };
    std::vector<Corners, dntklUntouchedAllocator<Corners>> facetCorners;
    facetCorners.resize(triangleCount);
    constexpr std::uint32_t NoFacet = UINT32_MAX;
    std::vector<std::uint32_t, dntklUntouchedAllocator<std::uint32_t>> place;
    place.resize(triangleCount);
    // While this thread merges the corners, the pages of the facets to come are cleared on the others:
    // room for a facet per triangle and, where the facets are listed on threads, for the first lists of
    // the vertices at every corner.
    const size_t parts = dntkl::RangeCount(triangleCount, threads);
    const bool listingOnThreads = listing && onThreads && parts > 1;
    void* facetChunk = nullptr;
    void* listChunk = nullptr;
    auto clear = [&] {
        facetChunk = dntklBlockStore::ReserveShared(sizeof(dntklLibFacet), triangleCount, threads, m_batches);
        if (listingOnThreads)
            listChunk =
                dntklBlockStore::ReserveShared(sizeof(dntklLibFacet*), 3 * triangleCount, threads, m_batches);
    };
    std::optional<dntkl::BackgroundWork> clearing;
    if (parts > 1)
        clearing.emplace(clear);
    // A triangle whose corners merged into fewer than three vertices makes no facet.
    auto distinct = [](dntklLibVertex* const* c) { return c[0] != c[1] && c[1] != c[2] && c[0] != c[2]; };
    size_t made = 0;
    // The vertices this face made when its corners merged on threads: the last of the body's.
    size_t newVertices = 0;
    if (onThreads) {
        // No vertex made for a point of the set lies within reach of another point, so each point merges
        // into the vertex the body held within reach before the set, or makes its own at its first corner;
        // the answers are found on the threads and the new vertices numbered in the order of those corners.
        constexpr std::uint32_t Unnamed = UINT32_MAX;
        std::vector<std::uint32_t, dntklUntouchedAllocator<std::uint32_t>> firstCorner;
        firstCorner.resize(pointCount);
        dntkl::InRangesInTurn(pointCount, threads, [&](size_t begin, size_t end) {
            std::fill(firstCorner.begin() + static_cast<std::ptrdiff_t>(begin),
                      firstCorner.begin() + static_cast<std::ptrdiff_t>(end), Unnamed);
        });
        const size_t cornerCount = 3 * triangleCount;
        dntkl::InRangesInTurn(cornerCount, threads, [&](size_t begin, size_t end) {
            for (size_t k = begin; k < end; ++k) {
                std::atomic_ref<std::uint32_t> first(
                    firstCorner[static_cast<size_t>(triangles.Triangles[k])]);
                const auto corner = static_cast<std::uint32_t>(k);
                std::uint32_t seen = first.load(std::memory_order_relaxed);
                while (corner < seen &&
                       !first.compare_exchange_weak(seen, corner, std::memory_order_relaxed)) {
                }
            }
        });
        const dntklVertexGrid& index = *m_vertexIndex;
        // Each question waits on the memory of the table, so that even a small face's points are
        // worth splitting; within a range the questions a few points on are started early.
        dntkl::InRangesInTurn(pointCount, threads, 256, [&](size_t begin, size_t end) {
            constexpr size_t Ahead = 8;
            for (size_t i = begin; i < std::min(end, begin + Ahead); ++i)
                index.Prefetch(&scaled[3 * i]);
            for (size_t i = begin; i < end; ++i) {
                if (i + Ahead < end)
                    index.Prefetch(&scaled[3 * (i + Ahead)]);
                if (firstCorner[i] != Unnamed)
                    merged[i] = index.FindNear(&scaled[3 * i]);
            }
        });
        auto makesVertex = [&](size_t corner) {
            const auto point = static_cast<size_t>(triangles.Triangles[corner]);
            return firstCorner[point] == corner && !merged[point];
        };
        const int cornerThreads = static_cast<int>(dntkl::RangeCount(cornerCount, threads));
        const size_t cornerParts = dntkl::TurnRangeCount(cornerCount, threads);
        std::vector<size_t> newBefore(cornerParts + 1, 0);
        dntkl::InTurn(cornerParts, cornerThreads, [&](size_t part) {
            size_t count = 0;
            for (size_t k = cornerCount * part / cornerParts; k < cornerCount * (part + 1) / cornerParts; ++k)
                count += makesVertex(k);
            newBefore[part + 1] = count;
        });
        for (size_t part = 0; part < cornerParts; ++part)
            newBefore[part + 1] += newBefore[part];
        const size_t base = m_vertices.size(), added = newBefore[cornerParts];
        newVertices = added;
        m_vertices.resize(base + added);
        void* vertexChunk = dntklBlockStore::ReserveShared(sizeof(dntklLibVertex), added, threads, m_batches);
        dntkl::InTurn(cornerParts, cornerThreads, [&](size_t part) {
            const size_t count = newBefore[part + 1] - newBefore[part];
            const dntklBlockStore::Adoption adopted(sizeof(dntklLibVertex), vertexChunk, newBefore[part],
                                                    count);
            if (!vertexChunk)
                dntklBlockStore::Reserve(sizeof(dntklLibVertex), count, 1);
            size_t number = base + newBefore[part];
            for (size_t k = cornerCount * part / cornerParts; k < cornerCount * (part + 1) / cornerParts;
                 ++k) {
                if (!makesVertex(k))
                    continue;
                const auto point = static_cast<size_t>(triangles.Triangles[k]);
                const double* p = &scaled[3 * point];
                m_vertices[number] =
                    std::make_unique<dntklLibVertex>(p[0], p[1], p[2], static_cast<int>(number), m_userData);
                merged[point] = m_vertices[number].get();
                ++number;
            }
        });
        m_vertexIndex->AddRange(m_vertices, base, added, threads);
        // Each range of triangles counts its facets, then places them after those of the ranges before it.
        const int triangleThreads = static_cast<int>(dntkl::RangeCount(triangleCount, threads));
        const size_t triangleParts = dntkl::TurnRangeCount(triangleCount, threads);
        std::vector<size_t> facetsBefore(triangleParts + 1, 0);
        auto triangleRange = [&](size_t part) {
            return std::make_pair(triangleCount * part / triangleParts,
                                  triangleCount * (part + 1) / triangleParts);
        };
        dntkl::InTurn(triangleParts, triangleThreads, [&](size_t part) {
            const auto [begin, end] = triangleRange(part);
            size_t count = 0;
            for (size_t i = begin; i < end; ++i) {
                const int* t = &triangles.Triangles[3 * i];
                // Stored in reverse order: facet V1 = C, V2 = B, V3 = A.
                facetCorners[i] = {{merged[static_cast<size_t>(t[2])], merged[static_cast<size_t>(t[1])],
                                    merged[static_cast<size_t>(t[0])]}};
                count += distinct(facetCorners[i].V);
            }
            facetsBefore[part + 1] = count;
        });
        for (size_t part = 0; part < triangleParts; ++part)
            facetsBefore[part + 1] += facetsBefore[part];
        dntkl::InTurn(triangleParts, triangleThreads, [&](size_t part) {
            const auto [begin, end] = triangleRange(part);
            auto next = static_cast<std::uint32_t>(facetsBefore[part]);
            for (size_t i = begin; i < end; ++i)
                place[i] = distinct(facetCorners[i].V) ? next++ : NoFacet;
        });
        made = facetsBefore[triangleParts];
    } else {
        // The vertices are made one by one on this thread; the pages they will take are cleared
        // beforehand on a thread per processor.
        dntklBlockStore::Reserve(sizeof(dntklLibVertex), pointCount, threads);
        for (size_t i = 0; i < triangleCount; ++i) {
            dntklLibVertex* corners[3] = {nullptr, nullptr, nullptr};
            bool usable = true;
            for (int c = 0; c < 3 && usable; ++c) {
                const int index = triangles.Triangles[3 * i + c];
                // A triangle naming a point the set does not have is skipped like a collapsed one.
                if (index < 0 || static_cast<size_t>(index) >= pointCount) {
                    usable = false;
                    break;
                }
                // A point merges into the same vertex at each of its corners: the vertex found first
                // stays the first within reach.
                if (!merged[index])
                    merged[index] = MergeVertex(&scaled[3 * static_cast<size_t>(index)], m_userData);
                corners[c] = merged[index];
                usable = corners[c] != nullptr;
            }
            if (!usable || !distinct(corners)) {
                place[i] = NoFacet;
                continue;
            }
            // Corners are stored in reverse order: facet V1 = C, V2 = B, V3 = A.
            facetCorners[i] = {{corners[2], corners[1], corners[0]}};
            place[i] = static_cast<std::uint32_t>(made++);
        }
    }
    if (clearing)
        clearing->Finish();
    // The facets with their normals made on a thread per processor, in the chunk for all of them, each
    // range taking its run from the place of its first facet.
    const size_t first = face->AddFacetSlots(made);
    void* chunk = facetChunk;
    auto placeFacets = [&](size_t begin, size_t end) {
        size_t count = 0, firstPlace = NoFacet;
        for (size_t i = begin; i < end; ++i) {
            if (place[i] != NoFacet && firstPlace == NoFacet)
                firstPlace = place[i];
            count += place[i] != NoFacet;
        }
        const dntklBlockStore::Adoption adopted(sizeof(dntklLibFacet), chunk, firstPlace, count);
        if (!chunk)
            dntklBlockStore::Reserve(sizeof(dntklLibFacet), count, 1);
        for (size_t i = begin; i < end; ++i) {
            if (place[i] == NoFacet)
                continue;
            const Corners& c = facetCorners[i];
            face->PlaceFacet(first + place[i], c.V[0], c.V[1], c.V[2], static_cast<int>(i), m_userData)
                ->ComputeNormal();
        }
    };
    // The lists hold as BuildConnectivity makes them where each facet was listed at its corners, in order.
    auto finish = [&](bool listed) {
        if (listed)
            NoteListsHold();
        else
            m_listed.reset();
        return static_cast<int>(made);
    };
    if (parts <= 1) {
        placeFacets(0, triangleCount);
        if (listing)
            for (size_t at = 0; at < made; ++at) {
                dntklLibFacet* facet = face->GetFacet(static_cast<int>(first + at));
                for (int k = 0; k < 3; ++k)
                    facet->GetLibVertices()[k]->AttachFacet(facet);
            }
        return finish(listing);
    }
    if (onThreads) {
        auto facetAt = [&](size_t at) { return face->GetFacet(static_cast<int>(first + at)); };
        ListFacetsOnThreads(
            triangleCount, parts, place.data(), NoFacet, [&](size_t i) { return facetCorners[i].V; },
            m_vertices.size() - newVertices, newVertices,
            [&](size_t begin, size_t end) { placeFacets(begin, end); },
            CornerLists<decltype(facetAt)>{listingOnThreads, facetAt, listChunk, 3 * triangleCount});
        return finish(listingOnThreads);
    }
    dntkl::InRangesInTurn(triangleCount, threads, placeFacets);
    return finish(false);
}

int dntklLibBody::GetTotalFacetCount() const {
    int count = 0;
    for (const auto& face : m_faces)
        count += face->GetFacetCount();
    return count;
}

double dntklLibBody::GetMeanFacetSize() const {
    // As BuildConnectivity took it, unless a vertex moved or a facet was made or destroyed since.
    if (MeasuresHold())
        return m_measured->Mean;
    // Each facet's longest edge on a thread per processor, then summed in facet order on this one.
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const FacetList facets = AllFacets(threads);
    // Sized without clearing: the threads write every entry.
    std::vector<double, dntklUntouchedAllocator<double>> longest;
    longest.resize(facets.size());
    dntkl::InRangesInTurn(facets.size(), threads, [&](size_t begin, size_t end) {
        for (size_t f = begin; f < end; ++f)
            longest[f] = LongestEdge(facets[f]);
    });
    return MeanOf(longest.data(), longest.size());
}

double dntklLibBody::GetTotalArea() const {
    double area = 0.0;
    ForEachFacet(m_faces, [&](const dntklLibFacet* facet) { area += facet->GetArea(); });
    return area;
}

void dntklLibBody::GetCentroid(double* out) const {
    std::fill(out, out + 3, 0.0);
    if (m_vertices.empty())
        return;
    for (const auto& vertex : m_vertices)
        for (int i = 0; i < 3; ++i)
            out[i] += vertex->Position()[i];
    for (int i = 0; i < 3; ++i)
        out[i] /= static_cast<double>(m_vertices.size());
}

void dntklLibBody::Translate(const double* offset) {
    for (const auto& vertex : m_vertices)
        vertex->Translate(offset);
}

int dntklLibBody::SelectGrid(double cellSize, int kind) {
    for (const auto& grid : m_grids) {
        if (grid->GetType() == kind) {
            m_currentGrid = grid.get();
            return 1;
        }
    }
    m_currentGrid = CreateGrid(this, cellSize, kind);
    if (m_currentGrid)
        m_grids.emplace_back(m_currentGrid);
    return 0;
}

int dntklLibBody::HasGrid(int kind) const {
    for (const auto& grid : m_grids)
        if (grid->GetType() == kind)
            return 1;
    return 0;
}

int dntklLibBody::GridKindFor(dntklOperationRoutine routine) {
    if (routine == dntklOneRayThicknessOp || routine == dntklFiveRayThicknessOp)
        return dntklUniformGridKind;
    return dntklKdTreeKind;
}

void dntklLibBody::BuildGridForRun(double cellSize, int kind, dntklProgressCallback progress, int& cancel,
                                   int threads) {
    auto report = [&](int stage, int count) {
        if (progress && progress(stage, count) == 0)
            cancel = 1;
    };
    report(0, GetTotalFacetCount());
    if (SelectGrid(cellSize, kind))
        return;
    // The uniform grid finds the cells of a batch of facets on several threads; the reports and the
    // cancel checks then follow facet by facet as they would have.
    auto* uniformGrid = m_currentGrid && m_currentGrid->GetType() == dntklUniformGridKind
                            ? static_cast<dntklUniformGrid*>(m_currentGrid)
                            : nullptr;
    auto* uniform = threads > 1 ? uniformGrid : nullptr;
    if (uniformGrid && !progress) {
        // Without a progress callback nothing reports, nor cancels, facet by facet: every facet is
        // listed at once, into the list the grid keeps, and the cells' lists are laid out in one pass
        // even on one thread, where lists grown facet by facet and the pairs kept beside them would
        // take the grid's room twice over.
        if (cancel) {
            DeleteCurrentGrid();
            return;
        }
        FacetList facets = AllFacets(threads);
        if (!facets.empty())
            uniformGrid->AddFacets(std::move(facets), threads);
        if (cancel) {
            DeleteCurrentGrid();
            return;
        }
        m_currentGrid->Finish();
        return;
    }
    int added = 0;
    for (const auto& face : m_faces) {
        if (!m_currentGrid)
            return;
        if (cancel) {
            DeleteCurrentGrid();
            return;
        }
        constexpr int Batch = 1 << 18;
        for (int start = 0; start < face->GetFacetCount(); start += Batch) {
            const int end = std::min(face->GetFacetCount(), start + Batch);
            if (uniform) {
                // Listed on the threads too: a face of a million facets would spend milliseconds here.
                std::vector<dntklLibFacet*, dntklUntouchedAllocator<dntklLibFacet*>> batch;
                batch.resize(static_cast<size_t>(end - start));
                dntkl::InRangesInTurn(batch.size(), threads, [&](size_t begin, size_t last) {
                    for (size_t i = begin; i < last; ++i)
                        batch[i] = face->GetFacet(start + static_cast<int>(i));
                });
                uniform->AddFacets(batch.data(), batch.size(), threads);
            }
            for (int i = start; i < end; ++i) {
                if (!uniform)
                    m_currentGrid->AddFacet(face->GetFacet(i));
                report(1, ++added);
                if (cancel) {
                    DeleteCurrentGrid();
                    return;
                }
            }
        }
    }
    if (m_currentGrid)
        m_currentGrid->Finish();
}

int dntklLibBody::IsGridValid() const {
    return m_currentGrid ? m_currentGrid->IsValid() : 0;
}

void dntklLibBody::DeleteCurrentGrid() {
    if (!m_currentGrid)
        return;
    const int kind = m_currentGrid->GetType();
    const auto it = std::find_if(m_grids.begin(), m_grids.end(),
                                 [&](const auto& grid) { return grid->GetType() == kind; });
    if (it != m_grids.end())
        m_grids.erase(it);
    m_currentGrid = nullptr;
}

void dntklLibBody::DeleteGrids() {
    m_currentGrid = nullptr;
    m_grids.clear();
}

dntklLibBody::FacetList dntklLibBody::AllFacets(int threads) const {
    FacetList facets;
    size_t total = 0;
    for (const auto& face : m_faces)
        total += static_cast<size_t>(face->GetFacetCount());
    facets.resize(total);
    dntklForEachFacetInRanges(m_faces, threads, [&](size_t i, dntklLibFacet* facet) { facets[i] = facet; });
    return facets;
}

void dntklLibBody::ClearSelection(int threads) {
    if (threads <= 1) {
        for (const auto& face : m_faces)
            face->SetSelected(0);
        return;
    }
    dntklForEachFacetInRanges(m_faces, threads, [](size_t, dntklLibFacet* facet) { facet->SetSelected(0); });
}

void dntklLibBody::ResetFacetResults(dntklLibFacet* facet, bool shared, bool corners) {
    facet->SetValue(dntklNotAnalysed);
    facet->SetVisitedMark(0);
    facet->SetSelected(0);
    facet->SetDetails(nullptr);
    facet->SetCornerFlag(0);
    facet->SetCornerRecordFlag(0);
    for (int k = 0; k < 3 && corners; ++k) {
        dntklLibVertex* corner = facet->GetLibVertices()[k];
        if (shared)
            corner->SetValueShared(-1.0);
        else
            corner->SetValue(-1.0);
    }
}

bool dntklLibBody::ResetResultsButFacets() {
    ClearCornerRecords();
    // Observed before the run sets a corner: a value set after it moves the generation on.
    const std::uint64_t now = dntklVertexValueWatch::Observe();
    const bool clear = m_verticesReset == now;
    m_verticesReset = now;
    return clear;
}

void dntklLibBody::ResetResults(int threads) {
    ClearCornerRecords();
    m_verticesReset = dntklVertexValueWatch::Observe();
    if (threads <= 1) {
        ForEachFacet(m_faces, [](dntklLibFacet* facet) { ResetFacetResults(facet, false); });
        return;
    }
    // A vertex is shared by several facets, which may lie in different threads' ranges.
    dntklForEachFacetInRanges(m_faces, threads,
                              [](size_t, dntklLibFacet* facet) { ResetFacetResults(facet, true); });
}

void dntklLibBody::ScaleBox(double factor) {
    if (!m_box)
        return;
    for (double& v : *m_box)
        v *= factor;
}

int dntklLibBody::CountValueMismatches(double tolerance) const {
    int count = 0;
    ForEachFacet(m_faces, [&](const dntklLibFacet* facet) {
        if (!facet->GetOppositeFacet())
            return;
        const double d = facet->DistanceToOpposite();
        const double value = facet->GetValue();
        count += !(value - tolerance < d && d < value + tolerance);
    });
    return count;
}

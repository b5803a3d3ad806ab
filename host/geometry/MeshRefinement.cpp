#include "host/geometry/MeshRefinement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

namespace kv::host {
namespace {

using Point = std::array<double, 3>;

std::uint64_t EdgeKey(int a, int b) {
    if (a > b)
        std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
}

/// Orders edges by length, then by key, so that every walk along longer edges ends.
struct EdgeRank {
    double lengthSquared;
    std::uint64_t key;
    bool operator<(const EdgeRank& other) const {
        return lengthSquared != other.lengthSquared ? lengthSquared < other.lengthSquared : key < other.key;
    }
};

class Refiner {
public:
    Refiner(std::vector<double>& points, const std::vector<MeshFacet>& facets, const RefinementLimits& limits)
        : points_(points), limits_(limits) {
        Weld(facets);
    }

    void Run() {
        // A split or turn may spoil a facet already passed: passes repeat until one changes nothing.
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t t = 0; t < triangles_.size(); ++t) {
                while (NeedsSplit(static_cast<int>(t)) && Improve(static_cast<int>(t)))
                    changed = true;
            }
        }
    }

    std::vector<MeshFacet> Facets() const {
        std::vector<std::vector<MeshFacet>> byFace(faceRank_.size());
        for (const Triangle& triangle : triangles_)
            byFace[faceRank_.at(triangle.face)].push_back({triangle.face, triangle.ids});
        std::vector<MeshFacet> facets;
        facets.reserve(triangles_.size());
        for (const std::vector<MeshFacet>& face : byFace)
            facets.insert(facets.end(), face.begin(), face.end());
        return facets;
    }

private:
    /// `corners` are welded vertices (neighbour finding), `ids` the output vertex ids.
    struct Triangle {
        int face;
        std::array<int, 3> corners;
        std::array<int, 3> ids;
    };

    /// One welded vertex per position: coincident vertex ids of neighbouring faces (and a face's own
    /// seam copies) meet, so an edge shared by two faces is split in both.
    void Weld(const std::vector<MeshFacet>& facets) {
        const int count = static_cast<int>(points_.size() / 3);
        Point low{}, high{};
        for (int v = 0; v < count; ++v) {
            for (int i = 0; i < 3; ++i) {
                low[i] = v == 0 ? points_[3 * v + i] : std::min(low[i], points_[3 * v + i]);
                high[i] = v == 0 ? points_[3 * v + i] : std::max(high[i], points_[3 * v + i]);
            }
        }
        const double diagonal =
            std::sqrt((high[0] - low[0]) * (high[0] - low[0]) + (high[1] - low[1]) * (high[1] - low[1]) +
                      (high[2] - low[2]) * (high[2] - low[2]));
        // Far below any meshing tolerance, above the rounding of one point computed twice.
        const double tolerance = 1e-9 * diagonal;
        const double cell = tolerance > 0 ? tolerance : 1.0;
        std::map<std::array<long long, 3>, std::vector<int>> grid;
        std::vector<int> welded(count);
        for (int v = 0; v < count; ++v) {
            const Point p{points_[3 * v], points_[3 * v + 1], points_[3 * v + 2]};
            std::array<long long, 3> home;
            for (int i = 0; i < 3; ++i)
                home[i] = static_cast<long long>(std::floor((p[i] - low[i]) / cell));
            welded[v] = FindWelded(grid, home, p, tolerance);
            if (welded[v] < 0) {
                welded[v] = static_cast<int>(positions_.size());
                positions_.push_back(p);
                grid[home].push_back(welded[v]);
            }
        }
        for (const MeshFacet& facet : facets) {
            faceRank_.try_emplace(facet.face, static_cast<int>(faceRank_.size()));
            Triangle triangle{facet.face, {}, facet.corners};
            for (int i = 0; i < 3; ++i)
                triangle.corners[i] = welded[facet.corners[i]];
            triangles_.push_back(triangle);
            for (int k = 0; k < 3; ++k)
                AddUser(triangle.corners[k], triangle.corners[(k + 1) % 3],
                        static_cast<int>(triangles_.size()) - 1);
        }
    }

    int FindWelded(const std::map<std::array<long long, 3>, std::vector<int>>& grid,
                   const std::array<long long, 3>& home, const Point& p, double tolerance) const {
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto found = grid.find({home[0] + dx, home[1] + dy, home[2] + dz});
                    if (found == grid.end())
                        continue;
                    for (int candidate : found->second) {
                        const Point& q = positions_[candidate];
                        const double d = (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                         (p[2] - q[2]) * (p[2] - q[2]);
                        if (d <= tolerance * tolerance)
                            return candidate;
                    }
                }
        return -1;
    }

    void AddUser(int a, int b, int triangle) {
        if (a != b)
            edges_[EdgeKey(a, b)].push_back(triangle);
    }

    void ReplaceUser(int a, int b, int from, int to) {
        if (a == b)
            return;
        std::vector<int>& users = edges_[EdgeKey(a, b)];
        std::replace(users.begin(), users.end(), from, to);
    }

    /// Computed from the lower welded id first, so both facets of an edge get the same value.
    double LengthSquared(int a, int b) const {
        if (a > b)
            std::swap(a, b);
        const Point& p = positions_[a];
        const Point& q = positions_[b];
        return (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) + (q[2] - p[2]) * (q[2] - p[2]);
    }

    EdgeRank Rank(const Triangle& triangle, int k) const {
        const int a = triangle.corners[k], b = triangle.corners[(k + 1) % 3];
        return {LengthSquared(a, b), EdgeKey(a, b)};
    }

    int LongestEdge(const Triangle& triangle) const {
        int longest = 0;
        for (int k = 1; k < 3; ++k) {
            if (Rank(triangle, longest) < Rank(triangle, k))
                longest = k;
        }
        return longest;
    }

    Point At(int vertex) const { return positions_[vertex]; }

    /// Twice the area vector of a facet given by welded corners.
    static Point Cross(const Point& p, const Point& q, const Point& r) {
        const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
        const double v[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
        return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    }
    static double Dot(const Point& u, const Point& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

    /// Longest edge squared over area; infinite for a collapsed facet.
    double Shape(int a, int b, int c) const {
        const double longest = std::max({LengthSquared(a, b), LengthSquared(b, c), LengthSquared(c, a)});
        const Point n = Cross(At(a), At(b), At(c));
        const double area = 0.5 * std::sqrt(Dot(n, n));
        return area > 1e-12 * longest ? longest / area : std::numeric_limits<double>::infinity();
    }
    double Shape(const Triangle& t) const { return Shape(t.corners[0], t.corners[1], t.corners[2]); }

    static bool Collapsed(const Triangle& t) {
        const auto& c = t.corners;
        return c[0] == c[1] || c[1] == c[2] || c[2] == c[0];
    }

    bool NeedsSplit(int t) const {
        const Triangle& triangle = triangles_[t];
        if (Collapsed(triangle))
            return false;
        const double longest = Rank(triangle, LongestEdge(triangle)).lengthSquared;
        // A collapsed facet (infinite shape) stays collapsed however it is split.
        const double shape = Shape(triangle);
        if (shape <= limits_.shapeBound || shape == std::numeric_limits<double>::infinity())
            return false;
        if (triangles_.size() < limits_.facetLimit && longest >= limits_.shortestEdge * limits_.shortestEdge)
            return true;
        return limits_.sliverBound > 0 && shape > limits_.sliverBound &&
               triangles_.size() < limits_.sliverFacetLimit &&
               longest >= limits_.sliverEdge * limits_.sliverEdge;
    }

    /// Makes facet `t` better by turning one of its edges, else splits the longest of its edges that
    /// cannot turn (a face border, a fold) when that edge is at least half its longest: a narrow
    /// strip is cut across, never along its diagonal. Answers false when neither helps.
    bool Improve(int t) {
        for (int k = 0; k < 3; ++k) {
            if (Flip(t, k))
                return true;
        }
        const Triangle& triangle = triangles_[t];
        const double longest = Rank(triangle, LongestEdge(triangle)).lengthSquared;
        int chosen = -1;
        double chosenLength = 0;
        for (int k = 0; k < 3; ++k) {
            const double length = Rank(triangle, k).lengthSquared;
            if (!CanFlip(t, k) && 4 * length >= longest && length > chosenLength) {
                chosen = k;
                chosenLength = length;
            }
        }
        const int longestEdge = LongestEdge(triangle);
        const int a = triangle.corners[longestEdge], b = triangle.corners[(longestEdge + 1) % 3];
        if (chosen >= 0 && TrySplit(triangle.corners[chosen], triangle.corners[(chosen + 1) % 3]))
            return true;
        return chosen != longestEdge && TrySplit(a, b);
    }

    /// Splits edge a–b and turns the edges around it, and keeps the result only when no facet it
    /// made or changed is worse than the worst facet it replaced: a split must not spoil the mesh.
    bool TrySplit(int a, int b) {
        const std::size_t triangleCount = triangles_.size();
        const std::size_t positionCount = positions_.size();
        const std::size_t pointCount = points_.size();
        // A facet with two corners at one point (a sphere's pole) has the edge twice: left whole.
        for (int user : edges_[EdgeKey(a, b)]) {
            if (Collapsed(triangles_[user]))
                return false;
        }
        journal_.clear();
        addedMidpoints_.clear();
        inTrial_ = true;
        trialBase_ = triangleCount;
        std::vector<int> touched = edges_[EdgeKey(a, b)];
        SplitEdge(a, b);
        for (std::size_t s = triangleCount; s < triangles_.size(); ++s)
            touched.push_back(static_cast<int>(s));
        Legalise(touched);
        inTrial_ = false;

        double before = 0, after = 0;
        for (const auto& [index, old] : journal_) {
            before = std::max(before, Shape(old));
            after = std::max(after, Shape(triangles_[index]));
        }
        for (std::size_t s = triangleCount; s < triangles_.size(); ++s)
            after = std::max(after, Shape(triangles_[s]));
        if (after <= before)
            return true;

        // Undo: unregister what the trial made, put the facets back as they were.
        for (const auto& entry : journal_)
            Unregister(entry.first);
        for (std::size_t s = triangleCount; s < triangles_.size(); ++s)
            Unregister(static_cast<int>(s));
        for (auto entry = journal_.rbegin(); entry != journal_.rend(); ++entry)
            triangles_[entry->first] = entry->second;
        triangles_.resize(triangleCount);
        std::vector<int> restored;
        for (const auto& entry : journal_) {
            if (std::find(restored.begin(), restored.end(), entry.first) == restored.end())
                restored.push_back(entry.first);
        }
        for (int t : restored)
            Register(t);
        positions_.resize(positionCount);
        points_.resize(pointCount);
        for (const auto& key : addedMidpoints_)
            midpointIds_.erase(key);
        journal_.clear();
        return false;
    }

    void Record(int t) {
        if (!inTrial_ || static_cast<std::size_t>(t) >= trialBase_)
            return;
        for (const auto& entry : journal_) {
            if (entry.first == t)
                return;
        }
        journal_.push_back({t, triangles_[t]});
    }

    void Register(int t) {
        const Triangle& triangle = triangles_[t];
        for (int k = 0; k < 3; ++k)
            AddUser(triangle.corners[k], triangle.corners[(k + 1) % 3], t);
    }

    void Unregister(int t) {
        const Triangle& triangle = triangles_[t];
        for (int k = 0; k < 3; ++k) {
            const auto found = edges_.find(EdgeKey(triangle.corners[k], triangle.corners[(k + 1) % 3]));
            if (found == edges_.end())
                continue;
            std::vector<int>& users = found->second;
            users.erase(std::remove(users.begin(), users.end(), t), users.end());
            if (users.empty())
                edges_.erase(found);
        }
    }

    /// The facet across edge k of facet t that may take the turned edge instead: same face, one
    /// plane (the turn must not change the body's shape), two facets on the edge.
    int FlipPartner(int t, int k) const {
        const Triangle& triangle = triangles_[t];
        const int a = triangle.corners[k], b = triangle.corners[(k + 1) % 3];
        const auto found = edges_.find(EdgeKey(a, b));
        if (a == b || found == edges_.end() || found->second.size() != 2)
            return -1;
        const int other = found->second[0] == t ? found->second[1] : found->second[0];
        const Triangle& neighbour = triangles_[other];
        if (neighbour.face != triangle.face || Collapsed(neighbour) || Collapsed(triangle))
            return -1;
        const int c = triangle.corners[(k + 2) % 3];
        const int d = Apex(neighbour, a, b);
        if (d < 0)
            return -1;
        const Point n = Cross(At(a), At(b), At(c));
        const Point ad{At(d)[0] - At(a)[0], At(d)[1] - At(a)[1], At(d)[2] - At(a)[2]};
        const double size = std::max({LengthSquared(a, b), LengthSquared(a, d), LengthSquared(a, c)});
        const double offPlane = Dot(n, ad);
        if (offPlane * offPlane > 1e-20 * Dot(n, n) * size)
            return -1;
        return other;
    }

    bool CanFlip(int t, int k) const { return FlipPartner(t, k) >= 0; }

    /// The corner of `triangle` that is neither a nor b; -1 when it does not run b → a.
    static int Apex(const Triangle& triangle, int a, int b) {
        for (int j = 0; j < 3; ++j) {
            if (triangle.corners[j] == b && triangle.corners[(j + 1) % 3] == a)
                return triangle.corners[(j + 2) % 3];
        }
        return -1;
    }

    /// Turns edge k of facet t to join the two opposite corners when the quadrilateral is convex
    /// and the worse of the two facets gets better.
    bool Flip(int t, int k) {
        const int other = FlipPartner(t, k);
        if (other < 0)
            return false;
        const Triangle first = triangles_[t];
        const Triangle second = triangles_[other];
        const int a = first.corners[k], b = first.corners[(k + 1) % 3], c = first.corners[(k + 2) % 3];
        int j = 0;
        while (second.corners[j] != b)
            ++j;
        const int d = second.corners[(j + 2) % 3];
        if (c == d)
            return false;
        const Point n = Cross(At(a), At(b), At(c));
        if (Dot(Cross(At(a), At(d), At(c)), n) <= 0 || Dot(Cross(At(d), At(b), At(c)), n) <= 0)
            return false;
        const double before = std::max(Shape(first), Shape(second));
        const double after = std::max(Shape(a, d, c), Shape(d, b, c));
        if (!(after < before * (1 - 1e-9)))
            return false;
        const int idA = first.ids[k], idB = first.ids[(k + 1) % 3], idC = first.ids[(k + 2) % 3];
        const int idD = second.ids[(j + 2) % 3];
        Record(t);
        Record(other);
        triangles_[t] = {first.face, {a, d, c}, {idA, idD, idC}};
        triangles_[other] = {first.face, {d, b, c}, {idD, idB, idC}};
        edges_.erase(EdgeKey(a, b));
        AddUser(c, d, t);
        AddUser(c, d, other);
        ReplaceUser(a, d, other, t);
        ReplaceUser(b, c, t, other);
        return true;
    }

    /// Turns edges of the given facets and of the facets their turns reach while that helps.
    void Legalise(std::vector<int> pending) {
        // Each turn makes the worse facet of a pair better, so this ends; the cap is a safeguard.
        for (int turns = 0; !pending.empty() && turns < 10000;) {
            const int t = pending.back();
            pending.pop_back();
            for (int k = 0; k < 3; ++k) {
                const int other = FlipPartner(t, k);
                if (other >= 0 && Flip(t, k)) {
                    ++turns;
                    pending.push_back(t);
                    pending.push_back(other);
                    break;
                }
            }
        }
    }

    void SplitEdge(int a, int b) {
        const std::vector<int> users = edges_[EdgeKey(a, b)];
        edges_.erase(EdgeKey(a, b));
        const Point p = positions_[a];
        const Point q = positions_[b];
        const int middle = static_cast<int>(positions_.size());
        positions_.push_back({(p[0] + q[0]) / 2, (p[1] + q[1]) / 2, (p[2] + q[2]) / 2});
        for (int t : users) {
            const Triangle old = triangles_[t];
            int k = 0;
            while (EdgeKey(old.corners[k], old.corners[(k + 1) % 3]) != EdgeKey(a, b))
                ++k;
            const int i0 = k, i1 = (k + 1) % 3, i2 = (k + 2) % 3;
            const int start = old.corners[i0], end = old.corners[i1], apex = old.corners[i2];
            const int id = MidpointId(old.face, middle);
            const int second = static_cast<int>(triangles_.size());
            Record(t);
            triangles_[t] = {old.face, {start, middle, apex}, {old.ids[i0], id, old.ids[i2]}};
            triangles_.push_back({old.face, {middle, end, apex}, {id, old.ids[i1], old.ids[i2]}});
            AddUser(start, middle, t);
            AddUser(middle, end, second);
            AddUser(middle, apex, t);
            AddUser(middle, apex, second);
            ReplaceUser(end, apex, t, second);
        }
    }

    /// The vertex id of a welded midpoint within one face, made on first use.
    int MidpointId(int face, int middle) {
        const auto [found, added] =
            midpointIds_.try_emplace({face, middle}, static_cast<int>(points_.size() / 3));
        if (added) {
            points_.insert(points_.end(), positions_[middle].begin(), positions_[middle].end());
            addedMidpoints_.push_back({face, middle});
        }
        return found->second;
    }

    std::vector<double>& points_;
    const RefinementLimits limits_;
    std::vector<Point> positions_;
    std::vector<Triangle> triangles_;
    std::unordered_map<int, int> faceRank_; ///< face index → place in the order faces first appear
    std::unordered_map<std::uint64_t, std::vector<int>> edges_;
    std::map<std::pair<int, int>, int> midpointIds_;
    /// The split under trial: facets as they were before it changed them, and what it added.
    std::vector<std::pair<int, Triangle>> journal_;
    std::vector<std::pair<int, int>> addedMidpoints_;
    bool inTrial_ = false;
    std::size_t trialBase_ = 0;
};

} // namespace

std::size_t NeedleSplitBudget(const std::vector<double>& points, const std::vector<MeshFacet>& facets,
                              double sliverBound) {
    if (sliverBound <= 0)
        return 0;
    // Halving cuts land up to twice as close as needed, so a needle takes up to 2 s / bound cuts.
    constexpr double kFacetsPerCut = 2;
    double budget = 0;
    for (const MeshFacet& facet : facets) {
        Point corner[3];
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                corner[i][k] = points[3 * facet.corners[i] + k];
        double longest = 0;
        for (int i = 0; i < 3; ++i) {
            const Point& p = corner[i];
            const Point& q = corner[(i + 1) % 3];
            longest = std::max(longest, (q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                                            (q[2] - p[2]) * (q[2] - p[2]));
        }
        const double u[3] = {corner[1][0] - corner[0][0], corner[1][1] - corner[0][1],
                             corner[1][2] - corner[0][2]};
        const double v[3] = {corner[2][0] - corner[0][0], corner[2][1] - corner[0][1],
                             corner[2][2] - corner[0][2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double area = 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A collapsed facet stays collapsed however it is split: it needs nothing.
        if (!(area > 1e-12 * longest) || longest <= sliverBound * area)
            continue;
        budget += kFacetsPerCut * std::ceil(2 * longest / (area * sliverBound));
    }
    return static_cast<std::size_t>(std::min(budget, 1e15));
}

void RefineFacets(std::vector<double>& points, std::vector<MeshFacet>& facets,
                  const RefinementLimits& limits) {
    Refiner refiner(points, facets, limits);
    refiner.Run();
    facets = refiner.Facets();
}

} // namespace kv::host

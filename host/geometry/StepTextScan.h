// A pass over a STEP file's text before the geometry kernel reads it: the sizes the kernel's
// reader cannot take in time or memory, references that lead back to their own entity, which the
// kernel follows without end, and empty lists where the kernel takes a first value for granted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv::host {

/// What a STEP file may hold and still be read. The defaults are the host's limits.
struct StepTextLimits {
    // The kernel's model takes some 430 bytes an entity and the whole read peaks at 8 to 11
    // times the file's size (1,000 small solids: 17.6 MB read in 6 s with a 185 MB peak; 10,000:
    // 184 MB, 3.5 million entities, 76 s, 1.5 GB). Real models stay far below the caps, which keep
    // a read under 2 GB.
    /// The largest file.
    std::uintmax_t fileBytes = std::uintmax_t(192) << 20;
    /// The most entities (instances "#n=...;") a file may hold.
    std::size_t entities = 4000000;
    // The kernel takes time growing with the square of a list's length (100,000 values: 8 s, a
    // million: minutes). Real entities stay far below these: a few hundred bytes, a B-spline of
    // some thousand poles.
    /// The longest entity text (from its "#n=" to its ";").
    std::size_t entityBytes = std::size_t(1) << 20;
    /// The most values one list of an entity may hold (about two seconds of reading).
    std::size_t listValues = 50000;
};

/// Empty when the STEP file at `path` (UTF-8) is within `limits`, no entity refers back to itself,
/// directly or through others, and no point, direction, curve, surface or topology entity holds an
/// empty list; else the reason, naming the entity where there is one ("entity #46 refers to
/// itself"). `numbers`, when given, receives the numbers of the entities
/// the scan saw, in increasing order: the kernel must read the same ones for the scan to hold.
std::string ScanStepText(const std::string& path, const StepTextLimits& limits = {},
                         std::vector<std::uint32_t>* numbers = nullptr);

} // namespace kv::host

// The check of a STEP model the geometry kernel has read, before its shapes are made from it: the
// kernel's transfer dereferences what its reader could not read without looking.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class STEPControl_Reader;

namespace kv::host {

/// Reads the STEP file at `path` into `reader`'s session as STEPControl_Reader::ReadFile does,
/// but before the kernel runs its own checks of the entities refuses a file the kernel's parser
/// read otherwise than the host's scan (ScanStepText) did: a syntax error it skipped, or entities
/// other than the scan's numbers (in increasing order), which the scan's judgement would not hold
/// for. `scanned` gives those numbers once the parser has read the file (the scan may run
/// meanwhile), false when there are none. Empty when the model was read, else the reason.
std::string ReadStepModel(STEPControl_Reader& reader, const std::string& path,
                          const std::function<bool(std::vector<std::uint32_t>* numbers)>& scanned);

/// Empty when every entity the transfer of `reader`'s model may reach was read whole and holds
/// what the transfer takes for granted; else the reason, naming the entity ("entity #48
/// (ADVANCED_FACE) is damaged: ..."). Entities the transfer does not reach (styles, notes) may be
/// damaged: the shapes do not need them.
std::string CheckStepModel(STEPControl_Reader& reader);

} // namespace kv::host

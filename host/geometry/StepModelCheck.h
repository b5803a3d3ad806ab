// The check of a STEP model the geometry kernel has read, before its shapes are made from it: the
// kernel's transfer dereferences what its reader could not read without looking.
#pragma once

#include <string>

class STEPControl_Reader;

namespace kv::host {

/// Empty when every entity the transfer of `reader`'s model may reach was read whole and holds
/// what the transfer takes for granted; else the reason, naming the entity ("entity #48
/// (ADVANCED_FACE) is damaged: ..."). Entities the transfer does not reach (styles, notes) may be
/// damaged: the shapes do not need them.
std::string CheckStepModel(STEPControl_Reader& reader);

} // namespace kv::host

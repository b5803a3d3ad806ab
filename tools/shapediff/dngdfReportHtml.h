// The face pair tables the Compare Geometry report and the exported HTML builders share.
#pragma once

#include "platform/base/CString.h"

#include <vector>

class FacePairInfo;

namespace gdf {

/// The title, header row and data rows of modified pair `index` (0-based): the five measure rows,
/// then the surface rows of two faces of one type. `withRevolution` adds the rows of surfaces of
/// revolution, alone or beside a cylinder, cone, sphere or torus.
struct FacePairTable {
    CString title;
    CString header;
    std::vector<CString> rows;
};
FacePairTable MakeFacePairTable(const FacePairInfo& info, int index, bool withRevolution);

/// A row from a resource format whose "%s" take `values`; each value becomes one cell as written.
CString FormatRow(unsigned id, std::initializer_list<CString> values);

} // namespace gdf

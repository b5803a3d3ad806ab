// The fixed handler sets of the tool's documents, the handler of a type list's display name, the
// tree image of each record type, and the host types whose suppressed features the part counts.
#pragma once

#include "platform/mfc/Afx.h"

#include <array>
#include <memory>

class dnFeatureList;

/// The number of rows of the part document's handler table and of the assembly document's.
inline constexpr int kPartHandlerCount = 24;
inline constexpr int kAssemblyHandlerCount = 7;

/// The display-name strings of the part handlers, in handler order.
extern const UINT kHandlerDisplayNames[kPartHandlerCount];
/// The host type names the part's suppressed features are counted over.
extern const wchar_t* const kSuppressionCountTypes[42];

/// The handler of row `row` of the part document's table (null for a row outside it).
std::unique_ptr<dnFeatureList> CreatePartHandler(int row);
/// The assembly document's handler `index` of 7 (hole, hole wizard, fillet, variable fillet,
/// chamfer, boss and cut extrusion); null outside them.
std::unique_ptr<dnFeatureList> CreateAssemblyHandler(int index);
/// The rows of the part document's handler table, in order (rows without a handler empty).
std::array<std::unique_ptr<dnFeatureList>, kPartHandlerCount> CreatePartHandlers();
/// The assembly document's handlers, in order.
std::array<std::unique_ptr<dnFeatureList>, kAssemblyHandlerCount> CreateAssemblyHandlers();

/// Makes the handler of `displayName` the current one; an unknown name leaves it.
void GetFeatureListByName(const CString& displayName, dnFeatureList* const* handlers,
                          dnFeatureList** current);
/// The even tree image of a record type code; -1 for the codes without an image.
int FeatureImageIndex(int typeCode);

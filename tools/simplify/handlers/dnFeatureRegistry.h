// The fixed handler sets of the tool's documents, the handler of a type list's display name, the
// tree image of each record type, and the host types whose suppressed features the part counts.
#pragma once

#include "platform/mfc/Afx.h"

#include <memory>

class dnFeatureList;

/// The display-name strings of the part handlers, in handler order.
extern const UINT kHandlerDisplayNames[24];
/// The host type names the part's suppressed features are counted over.
extern const wchar_t* const kSuppressionCountTypes[42];

/// The handler of row `row` of the part document's table (null for a row outside it).
std::unique_ptr<dnFeatureList> CreatePartHandler(int row);
/// The assembly document's handler `index` of 7 (hole, hole wizard, fillet, variable fillet,
/// chamfer, boss and cut extrusion); null outside them.
std::unique_ptr<dnFeatureList> CreateAssemblyHandler(int index);
/// Fills the 24 rows of the part document's handler table; the caller owns each handler.
void CreatePartHandlers(dnFeatureList* handlers[24]);
/// Fills the assembly document's 7 handlers; the caller owns each handler.
void CreateAssemblyHandlers(dnFeatureList* handlers[7]);

/// Makes the handler of `displayName` the current one; an unknown name leaves it.
void GetFeatureListByName(const CString& displayName, dnFeatureList* const* handlers,
                          dnFeatureList** current);
/// The even tree image of a record type code; -1 for the codes without an image.
int FeatureImageIndex(int typeCode);

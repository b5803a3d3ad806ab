// The file extension the host gives a document of each type, for a document known only by its
// title (never saved, or named bare by a script).
#pragma once

#include "platform/base/CString.h"

/// ".kvlprt" for a part (type 1), ".kvlasm" for an assembly (2), ".kvldrw" for a drawing (3);
/// empty for any other type.
CString dnDocTypeExtension(long type);

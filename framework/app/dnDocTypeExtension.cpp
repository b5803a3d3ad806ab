#include "framework/app/dnDocTypeExtension.h"

#include "host/api/DocumentCodes.h"

CString dnDocTypeExtension(long type) {
    switch (type) {
    case kv::host::doc_type::kPart:
        return L".kvlprt";
    case kv::host::doc_type::kAssembly:
        return L".kvlasm";
    case kv::host::doc_type::kDrawing:
        return L".kvldrw";
    default:
        return CString();
    }
}

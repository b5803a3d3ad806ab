#include "framework/app/dnDocTypeExtension.h"

CString dnDocTypeExtension(long type) {
    switch (type) {
    case 1:
        return L".kvlprt";
    case 2:
        return L".kvlasm";
    case 3:
        return L".kvldrw";
    default:
        return CString();
    }
}

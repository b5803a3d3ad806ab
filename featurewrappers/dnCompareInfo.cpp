/*
 * Frees heap-allocated difference rows through their virtual destructor.
 */
#include "featurewrappers/dnCompareInfo.h"

void ClearCompareList(dnCompareList& list) {
    for (int i = 0; i < list.GetSize(); ++i)
        delete *list.ElementAt(i);
    // Until this call the list holds dangling pointers.
    list.RemoveAll();
}

// Turns the facets that cross a plane into section loops.
#pragma once

#include "thickness/model/dntklPtrList.h"

class dntklLibFacet;
class dntklLoopList;

/// Chains the crossing points of the facets into loops in the list, joining, cleaning and dropping
/// duplicate, straight and spiky ones; leaves every facet's visited mark at 0. Always 0.
int AssembleSectionLoops(const double* planePoint, const double* normal, dntklPtrList<dntklLibFacet>& facets,
                         dntklLoopList& loops);

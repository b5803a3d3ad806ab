// Comparisons of collections and records: text lists, feature lists, placement records and the
// reference lists of a chamfer. They follow the counting contract of the parameter helpers.
#pragma once

#include "featurewrappers/modParamCompare.h"

struct IChamferData;
struct IFeature;
struct IModelDoc;

using dnFeatureArray = DNFpArray<IFeature*>;

/// Compares two text multisets without case: 1 equal, 0 different, -1 when the first value's
/// mode is not 3. A row shows each side's leftovers joined by ", " ("-" for none).
int CompareStringArrayParam(int nameId, modParam<dnTextArray> first, modParam<dnTextArray> second,
                            dnCompareList* list, double* compared, double* equal);
/// Compares the names of two feature lists as CompareStringArrayParam does; features that give
/// no name are left out.
int CompareFeatureArrayParam(int nameId, const modParam<dnFeatureArray>& first,
                             const modParam<dnFeatureArray>& second, dnCompareList* list, double* compared,
                             double* equal);

/// Number of values of a placement record that are compared (groups 1-9, 10-12 and 13).
inline constexpr int kPlacementValues = 13;
/// Compares two placement records within 1e-9; true when they match. A row names the groups
/// that differ.
bool ComparePlacementRecord(const double* first, const double* second, const CString& caption,
                            dnCompareList* list, double* compared, double* equal);

/// Room in a named entity's record; the first kPlacementValues are compared.
inline constexpr int kNamedRecordValues = 16;
/// Reads the record of the entity that `object` names (asked for its feature name) from
/// `document`; false when a step gives nothing.
bool ReadNamedEntityRecord(IDispatch* object, IModelDoc* document, double* record);
/// Compares the records of two named entities (a centre or reference point given as an object)
/// as placement records: 1 equal, 0 different, -1 when the first value's mode is not 3. When
/// either side cannot be read nothing is counted and the result is 1.
int CompareDispatchParam(modParam<IDispatch*> first, modParam<IDispatch*> second, dnCompareList* list,
                         double* compared, double* equal, IModelDoc* firstDocument,
                         IModelDoc* secondDocument);

/// Compares chamfer reference list `listIndex` (1, 2 or 3) of two chamfer definitions: the
/// counts and, with `compareItems`, the side code of each item pair. True when the list matches;
/// `countsEqual` tells whether the counts agreed. Rows go to `list`; the counts stay local.
bool CompareChamferRefList(int listIndex, IChamferData* first, IChamferData* second, bool compareItems,
                           dnCompareList* list, bool* countsEqual);

/// Sorts host objects into edges (first list) and faces (second list), one reference each.
void SplitByInterface(IDispatch* const* objects, int count, DNFpArray<IDispatch*>& edges,
                      DNFpArray<IDispatch*>& faces);

// Hole-wizard parameter tables: the ordered parameter names of each hole type (0 to 55), the
// names that stand for the same dimension, and the look-ups over them. Names compare exactly.
#pragma once

#include "featurewrappers/modParamRules.h"

/// One text per hole type: the type as two digits, then its parameter names, separated by ",".
extern const wchar_t* const HoleTypeParamLists[56];
/// Groups of names that stand for the same dimension under different hole styles.
extern const wchar_t* const HoleParamEquivalents[2];

/// The list text of `holeType`; empty for a type outside 0 to 55.
CString GetWzdHoleParamNames(int holeType);
/// Position of `name` (or an equivalent name) among the type's parameters; -1 when absent.
int GetWzdHoleParamIndex(int holeType, const CString& name);
/// True when one equivalence group holds both names.
bool AreWzdHoleParamsEquivalent(const CString& nameA, const CString& nameB);
/// Names of list A (after the leading type) that equal or are equivalent to a name of list B.
int CountCommonWzdHoleParams(const CString& listA, const CString& listB);
/// Names only one of the two types has.
int CountUnsharedWzdHoleParams(int holeTypeA, int holeTypeB);
/// Appends, in A's order, a new copy of each name of A that B shares; the caller deletes them.
void GetCommonWzdHoleParams(int holeTypeA, int holeTypeB, dnTextArray& names);
/// Label message id of a parameter name; -1 for a name outside the table.
int GetWzdHoleParamTextId(const CString& name);
/// The main diameter name of a hole type; empty for an unknown type.
CString GetWzdHoleDiameterName(int holeType);
/// The name whose host property `name` reads and writes (itself unless it shares one).
CString GetWzdHolePropertyName(const CString& name);

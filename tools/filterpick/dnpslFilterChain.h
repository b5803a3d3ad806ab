// The engine's chain of applied filters as the automation object sets and reads it: the filters
// by kind, applying and clearing them, the entity kinds as a mask, the codes and colours the
// filters take, and the settings a run leaves.
#pragma once

#include "platform/mfc/Afx.h"

#include <vector>

class dnpslEngine;
class dnpslFilter;
class dnpslKvDoc;

/// The first filter of the document's list with that kind bit; null without a document or such a
/// filter.
dnpslFilter* dnpslFilterOfKind(dnpslKvDoc* doc, int kind);
/// True when the filter is in the engine's chain.
bool dnpslInChain(const dnpslEngine* engine, const dnpslFilter* filter);
/// Applied: in the engine's chain with its applied flag set.
bool dnpslIsApplied(const dnpslEngine* engine, const dnpslFilter* filter);
/// Sets the filter's applied flag and adds it to the chain.
void dnpslApplyFilter(dnpslEngine* engine, dnpslFilter* filter);
/// The engine emptied for a new or ended session; the show-hidden flag keeps its value.
void dnpslClearEngine(dnpslEngine* engine);
/// The entity kinds to select from a mask: 1 edges, 2 loops, 4 faces, 8 features.
void dnpslSetSelectKinds(dnpslEngine* engine, LONG kinds);
/// The mask of the entity kinds the engine selects.
LONG dnpslSelectKinds(const dnpslEngine* engine);
/// Writes what a run used into the settings: each chained filter's parameters, the kinds, each
/// filter's enabled state and the last applied filter's row.
void dnpslSaveRunSettings(dnpslKvDoc* doc, dnpslEngine* engine);
/// True for a feature type code the feature type filter knows.
bool dnpslValidFeatureTypeCode(int code);
/// The feature type filter's selection text of the codes.
CString dnpslFeatureTypesText(const std::vector<int>& codes);
/// The surface type filter's selection text of the codes.
CString dnpslSurfaceTypesText(const std::vector<int>& codes);
/// The byte of a colour fraction: f x 255 written with two decimals, read back and truncated.
int dnpslColorByte(double fraction);
/// True for a colour fraction from 0 to 1.
bool dnpslFractionInRange(double f);
/// The colour (0x00BBGGRR) of three fractions.
int dnpslColourFromFractions(double red, double green, double blue);
/// The three fractions of a colour; a null out is skipped.
void dnpslFractionsFromColour(int color, double* red, double* green, double* blue);

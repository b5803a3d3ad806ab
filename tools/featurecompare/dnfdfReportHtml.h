// The HTML fragments Compare Features puts into its report: the unique and modified feature
// tables grouped by type, and the difference details of one modified pair. Every line ends with
// CRLF; names and values are escaped, so a name shows as written in one cell.
#pragma once

#include "tools/featurecompare/dnfdfEngine.h"

#include <vector>

namespace fdf {

/// A table of the features of both lists, grouped by type in the order of first occurrence (part
/// 1 first); `links` makes each name a link to its pair's details.
CString OutputHTMLFeatureTable(dnFeatureList list1, dnFeatureList list2, bool links);
/// The anchor, heading line and difference table of one pair; empty unless both features are set.
CString OutputHTMLDetails(dnDiffCollector& collector);

CString HTMLTableStart();
/// A header row from "|"-separated cells; empty cells are left out.
CString HTMLTableHeaderRow(const CString& cells);
/// A row from "|"-separated cells; a cell holding "UNITS_COLOR" is markup written as it stands.
CString HTMLTableRow(const CString& cells);
/// The rows of one type: the type cell spans the larger name count.
CString HTMLFeatureGroupRows(const CString& typeName, const std::vector<CString>& names1,
                             const std::vector<CString>& names2, bool links);
/// "href=\"#<name i of part 1><name i of part 2>\"", each name present only when the part has it.
CString HTMLPairLink(size_t index, const std::vector<CString>& names1, const std::vector<CString>& names2);
} // namespace fdf

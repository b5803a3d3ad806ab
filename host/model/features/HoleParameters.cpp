/*
 * Turns a hole type number into the ordered names of its parameters by cutting up one row of a
 * constant table, and tells from a name's wording whether it is a diameter. A row is picked by its
 * position; the number it starts with is skipped, not compared, so rows must stay in number order
 * without gaps. Long rows are written as adjacent literals that the compiler joins, so a comma
 * missing between two rows would merge them and shift every later type by one. The two functions
 * share no state, and names from the first can be passed straight to the second.
 */
#include "host/model/features/HoleParameters.h"

#include <iterator>

namespace kv::host::features {

namespace {

/// One row per hole type: its number, then its parameter names, comma-separated.
const wchar_t* const kRows[] = {
    L"00,Diameter,Depth,",
    L"01,Minor Diameter,Depth,Major Diameter,",
    L"02,Diameter,Depth,C-Bore Diameter,C-Bore Depth,",
    L"03,Diameter,Depth,C-Sink Angle,C-Sink Diameter,",
    L"04,Diameter,Depth,C-Drill Diameter,C-Drill Depth,C-Drill Angle,",
    L"05,Diameter,Depth,Drill Angle,",
    L"06,Minor Diameter,Depth,Major Diameter,Drill Angle,",
    L"07,Diameter,Depth,C-Bore Diameter,C-Bore Depth,Drill Angle,",
    L"08,Diameter,Depth,C-Sink Diameter,C-Sink Angle,Drill Angle,",
    L"09,Diameter,Depth,C-Drill Diameter,C-Drill Depth,Drill Angle,C-Drill Angle,",
    L"10,Hole Dia.,Hole Depth,C'Bore Dia.,C'Bore Depth,Drill Angle,Head Clearance,",
    L"11,Hole Dia.,Hole Depth,C'Bore Dia.,C'Bore Depth,Mid C'Sink Dia.,Mid C'Sink Angle,Drill Angle,Head "
    L"Clearance,",
    L"12,Hole Dia.,Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Drill Angle,Head "
    L"Clearance,",
    L"13,Hole Dia.,Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Mid C'Sink "
    L"Dia.,Mid C'Sink Angle,Drill Angle,Head Clearance,",
    L"14,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Head Clearance,",
    L"15,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Far C'Sink Dia.,Far C'Sink Angle,Head "
    L"Clearance,",
    L"16,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Mid C'Sink Dia.,Mid C'Sink Angle,Head "
    L"Clearance,",
    L"17,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Mid C'Sink Dia.,Mid C'Sink Angle,Far C'Sink "
    L"Dia.,Far C'Sink Angle,Head Clearance,",
    L"18,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Head "
    L"Clearance,",
    L"19,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Far "
    L"C'Sink Dia.,Far C'Sink Angle,Head Clearance,",
    L"20,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Mid "
    L"C'Sink Dia.,Mid C'Sink Angle,Head Clearance,",
    L"21,Thru Hole Dia.,Thru Hole Depth,C'Bore Dia.,C'Bore Depth,Near C'Sink Dia.,Near C'Sink Angle,Mid "
    L"C'Sink Dia.,Mid C'Sink Angle,Far C'Sink Dia.,Far C'Sink Angle,Head Clearance,",
    L"22,Hole Dia.,Hole Depth,Drill Angle,",
    L"23,Hole Dia.,Hole Depth,Near C'Sink Dia.,Near C'Sink Angle,Drill Angle,",
    L"24,Hole Dia.,Hole Depth,C'Sink Dia.,C'Sink Angle,Drill Angle,Head Clearance,",
    L"25,Thru Hole Dia.,Thru Hole Depth,",
    L"26,Thru Hole Dia.,Thru Hole Depth,Far C'Sink Dia.,Far C'Sink Angle,",
    L"27,Thru Hole Dia.,Thru Hole Depth,Near C'Sink Dia.,Near C'Sink Angle,",
    L"28,Thru Hole Dia.,Thru Hole Depth,Near C'Sink Dia.,Near C'Sink Angle,Far C'Sink Dia.,Far C'Sink Angle,",
    L"29,Thru Hole Dia.,Thru Hole Depth,C'Sink Dia.,C'Sink Angle,Head Clearance,",
    L"30,Thru Hole Dia.,Thru Hole Depth,C'Sink Dia.,C'Sink Angle,Far C'Sink Dia.,Far C'Sink Angle,Head "
    L"Clearance,",
    L"31,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Depth,Drill Angle,",
    L"32,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink Angle,Drill "
    L"Angle,",
    L"33,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,",
    L"34,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Far C'Sink Dia.,Far C'Sink Angle,",
    L"35,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,",
    L"36,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,Far C'Sink Dia.,Far C'Sink Angle,",
    L"37,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,Drill Angle,",
    L"38,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,C'Sink Dia.,C'Sink Angle,Drill "
    L"Angle,",
    L"39,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,",
    L"40,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,Far C'Sink Dia.,Far "
    L"C'Sink Angle,",
    L"41,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,Near C'Sink "
    L"Dia.,Near C'Sink Angle,",
    L"42,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Angle,Thread Depth,Near C'Sink "
    L"Dia.,Near C'Sink Angle,Far C'Sink Dia.,Far C'Sink Angle,",
    L"43,Hole Dia.,Hole Depth,C'Sink Dia.,C'Sink Angle,Drill Angle,Head Clearance,",
    L"44,Thru Hole Dia.,Thru Hole Depth,C'Sink Dia.,C'Sink Angle,Head Clearance,",
    L"45,Thru Hole Dia.,Thru Hole Depth,C'Sink Dia.,C'Sink Angle,Far C'Sink Dia.,Far C'Sink Angle,Head "
    L"Clearance,",
    L"46,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Depth,Drill Angle,",
    L"47,Tap Drill Dia.,Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink Angle,Drill "
    L"Angle,",
    L"48,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth",
    L"49,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,",
    L"50,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Far C'Sink Dia.,Far C'Sink Angle,",
    L"51,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,Far C'Sink Dia.,Far C'Sink Angle,",
    L"52,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth",
    L"53,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,",
    L"54,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Far C'Sink Dia.,Far C'Sink Angle,",
    L"55,Thru Tap Drill Dia.,Thru Tap Drill Depth,Thread Dia.,Thread Depth,Near C'Sink Dia.,Near C'Sink "
    L"Angle,Far C'Sink Dia.,Far C'Sink Angle,",
};

} // namespace

// Builds a new list on each call. The order follows the row and differs between types: type 3 puts
// "C-Sink Angle" before "C-Sink Diameter", while type 8 has them the other way round. A caller
// that pairs values with names by position must therefore use the list of the same hole type.
std::vector<std::wstring> HoleParameterNames(LONG holeType) {
    std::vector<std::wstring> names;
    // The upper bound follows the table, so adding a row at the end extends the accepted range by
    // itself. With the present 56 rows, -1 and 56 both give an empty list. The cast keeps the
    // comparison between signed numbers.
    if (holeType < 0 || holeType >= LONG(std::size(kRows)))
        return names;
    std::wstring row = kRows[holeType];
    // Starts behind the leading type number. In "00,Diameter,Depth," the first comma is at 2, so
    // the first name begins at 3. The number must keep its comma, or the first name would be lost
    // along with it.
    std::size_t start = row.find(L',') + 1;
    // A comma at the end of a row adds no empty name. In "00,Diameter,Depth," the names run from 3
    // to 11 and from 12 to 17; start then becomes 18, the size of the row, and the loop ends.
    while (start < row.size()) {
        std::size_t end = row.find(L',', start);
        // Rows 48 and 52 have no comma at the end, so their last name, "Thread Depth", runs to the
        // end of the row. Without this step, npos + 1 would wrap start round to 0 and the loop
        // would begin the row again.
        if (end == std::wstring::npos)
            end = row.size();
        // Two commas in a row produce no name, so an empty field leaves no gap in the list.
        if (end > start)
            names.push_back(row.substr(start, end - start));
        // Steps over the comma. After a name that ended with the row, start is one past the size,
        // which also ends the loop.
        start = end + 1;
    }
    return names;
}

// "Dia." counts just at the end of a name, "Diameter" anywhere in it, and case matters: "Hole
// Dia." and "C-Bore Diameter" are diameters, "C'Bore Depth" is not. The size test has to come
// first, because for a shorter name size() - 4 would wrap to a huge position and compare would
// throw. It loses nothing, since a name under four characters can hold neither word. A table row
// that spells a diameter in another way would not be recognised here.
bool IsDiameterName(const std::wstring& name) {
    return name.size() >= 4 &&
           (name.compare(name.size() - 4, 4, L"Dia.") == 0 || name.find(L"Diameter") != std::wstring::npos);
}

} // namespace kv::host::features

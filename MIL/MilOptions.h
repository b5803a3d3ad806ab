// The four process-wide option bytes of the layer that change how some entity queries answer.
//
// 0 (on at start): a body is judged valid by its faces' surfaces instead of the host's check.
// 1 (off): the plane-coincidence test accepts unit normals 1e-8 apart instead of 1e-9.
// 2 (on): the recognition uses its own tolerances (storing it also sets the recognition's flag).
// 3 (on): orientation; when off, the direction and normal answers of the curve, coedge and
//         surface queries are negated.
#pragma once

constexpr int MIL_OPTION_FACE_CHECK = 0;
constexpr int MIL_OPTION_FINE_PLANES = 1;
constexpr int MIL_OPTION_CUSTOM_TOLERANCE = 2;
constexpr int MIL_OPTION_ORIENTATION = 3;

/// Stores value (0 or 1) for option 0-3; false and nothing changed otherwise.
bool mil_set_option(int option, unsigned char value);
/// The stored value of option 0-3; false for another option.
bool mil_get_option(int option, unsigned char* value);
/// With write set stores value first; answers the (new) value; false for an option outside 0-3.
bool mil_option(int option, unsigned char* value, bool write, unsigned char value_to_write);
/// True when option 0-3 is on (false for other options).
bool mil_option_on(int option);
/// Puts every option back to its start value (for tests).
void mil_reset_options();

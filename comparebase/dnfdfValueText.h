// The value texts of difference records as the result lists and the reports show them: lengths,
// angles, volumes and positions in the user's units from Compare Features' settings, reached
// through the application's hooks (dnfdfAppHooks.h), and the filling of resource texts.
#pragma once

#include "featurewrappers/dnCompareInfo.h"

#include <initializer_list>
#include <vector>

/// Value kinds of difference records that the lists and the report tell apart.
enum dnfdfValueKind : int {
    kValueLength = 1,
    kValueAngle = 3,
    kValueHiddenA = 4,
    kValueVolume = 5,
    kValueHiddenB = 6,
    kValueColour = 7,
    kValueHiddenC = 8,
    kValuePosition = 9,
    kValuePositionXY = 10,
    kValueDashIsZero = 11,
};

namespace fdf {

/// A length (metres) or angle (radians) in the user's unit; empty without a unit object.
CString LengthText(double value);
CString AngleText(double value);
/// A volume (cubic metres) as "<value in the length unit cubed>^3".
CString VolumeText(double value);

/// The two numbers, colours or positions of a record; false when it holds another type.
bool RecordDoubles(const dnCompareInfo* record, double& first, double& second);
bool RecordColours(const dnCompareInfo* record, COLORREF& first, COLORREF& second);
bool RecordPositions(const dnCompareInfo* record, double first[3], double second[3]);

/// The value texts of a record as the list and the report show kinds 1, 3, 9, 10 and 11;
/// `convertVolumes` also converts kind 5. Other kinds keep the record's own texts.
void RecordValueTexts(const dnCompareInfo* record, bool convertVolumes, CString& text1, CString& text2);

/// A resource text with its "%d" and "%s" placeholders replaced, in order, by `values` ("%%"
/// gives "%"). Never used as a printf format: a placeholder without a value is left out, and
/// any other "%" stays as written.
CString FormatTexts(const CString& format, std::initializer_list<CString> values);
CString FormatTexts(const CString& format, const std::vector<CString>& values);
CString FormatCount(const CString& format, int value);
CString FormatCounts(const CString& format, int value1, int value2);

} // namespace fdf

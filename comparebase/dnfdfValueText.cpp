#include "comparebase/dnfdfValueText.h"

#include "comparebase/dnfdfAppHooks.h"
#include "framework/controls/dnUnits.h"

#include <memory>

namespace {

IKelvane* HostApp() {
    const dnfdfAppHooks* app = dnfdfGetAppHooks();
    return app ? app->HostApp() : nullptr;
}

/// A length unit on the host's length unit object with the tool's length options.
std::unique_ptr<dnKvLengthUnit> ConfiguredLengthUnit() {
    auto unit = std::make_unique<dnKvLengthUnit>(HostApp());
    if (const dnfdfAppHooks* app = dnfdfGetAppHooks()) {
        if (const std::unique_ptr<dnLengthUnitOpt> options = app->LengthUnitOpt())
            unit->ApplyLengthOptions(*options);
    }
    return unit;
}

template <typename T> const dnTplCompareInfo<T>* As(const dnCompareInfo* record) {
    return dynamic_cast<const dnTplCompareInfo<T>*>(record);
}

} // namespace

namespace fdf {

CString LengthText(double value) {
    return ConfiguredLengthUnit()->ValueToText(value, 1, 0);
}

CString AngleText(double value) {
    dnKvAngleUnit unit(HostApp());
    if (const dnfdfAppHooks* app = dnfdfGetAppHooks()) {
        if (const std::unique_ptr<dnAngleUnitOpt> options = app->AngleUnitOpt())
            unit.ApplyAngleOptions(*options);
    }
    return unit.ValueToText(value, 1, 0);
}

CString VolumeText(double value) {
    return ConfiguredLengthUnit()->FormatVolume(value);
}

bool RecordDoubles(const dnCompareInfo* record, double& first, double& second) {
    if (const auto* doubles = As<double>(record)) {
        first = doubles->first.value;
        second = doubles->second.value;
        return true;
    }
    return false;
}

bool RecordColours(const dnCompareInfo* record, COLORREF& first, COLORREF& second) {
    if (const auto* ints = As<int>(record)) {
        first = static_cast<COLORREF>(ints->first.value);
        second = static_cast<COLORREF>(ints->second.value);
        return true;
    }
    if (const auto* colours = As<COLORREF>(record)) {
        first = colours->first.value;
        second = colours->second.value;
        return true;
    }
    return false;
}

bool RecordPositions(const dnCompareInfo* record, double first[3], double second[3]) {
    const auto* positions = As<dnposition>(record);
    if (!positions)
        return false;
    const dnposition& a = positions->first.value;
    const dnposition& b = positions->second.value;
    first[0] = a.x, first[1] = a.y, first[2] = a.z;
    second[0] = b.x, second[1] = b.y, second[2] = b.z;
    return true;
}

void RecordValueTexts(const dnCompareInfo* record, bool convertVolumes, CString& text1, CString& text2) {
    text1 = record->GetValueText(0);
    text2 = record->GetValueText(1);
    double a = 0, b = 0;
    double p[3] = {}, q[3] = {};
    switch (record->kind) {
    case kValueLength:
        if (RecordDoubles(record, a, b))
            text1 = LengthText(a), text2 = LengthText(b);
        break;
    case kValueAngle:
        if (RecordDoubles(record, a, b))
            text1 = AngleText(a), text2 = AngleText(b);
        break;
    case kValueVolume:
        if (convertVolumes && RecordDoubles(record, a, b))
            text1 = VolumeText(a), text2 = VolumeText(b);
        break;
    case kValuePosition:
    case kValuePositionXY:
        if (RecordPositions(record, p, q)) {
            const std::unique_ptr<dnKvLengthUnit> unit = ConfiguredLengthUnit();
            const bool xyz = record->kind == kValuePosition;
            text1 = xyz ? unit->PointToText(p[0], p[1], p[2]) : unit->PointXYToText(p[0], p[1]);
            text2 = xyz ? unit->PointToText(q[0], q[1], q[2]) : unit->PointXYToText(q[0], q[1]);
        }
        break;
    case kValueDashIsZero:
        if (text1 == L"-")
            text1 = L"0.000000";
        if (text2 == L"-")
            text2 = L"0.000000";
        break;
    default:
        break;
    }
}

CString FormatTexts(const CString& format, std::initializer_list<CString> values) {
    return FormatTexts(format, std::vector<CString>(values));
}

CString FormatTexts(const CString& format, const std::vector<CString>& values) {
    CString text;
    auto next = values.begin();
    const int length = format.GetLength();
    for (int i = 0; i < length; ++i) {
        const wchar_t c = format[i];
        if (c != L'%' || i + 1 >= length) {
            text += c;
            continue;
        }
        const wchar_t kind = format[i + 1];
        if (kind == L'%') {
            text += L'%';
            ++i;
        } else if (kind == L'd' || kind == L's') {
            if (next != values.end())
                text += *next++;
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

CString FormatCount(const CString& format, int value) {
    CString number;
    number.Format(L"%d", value);
    return FormatTexts(format, {number});
}

CString FormatCounts(const CString& format, int value1, int value2) {
    CString first, second;
    first.Format(L"%d", value1);
    second.Format(L"%d", value2);
    return FormatTexts(format, {first, second});
}

} // namespace fdf

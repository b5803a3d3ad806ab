// Unit objects over a document's user units: what reaches the host, the defaults without a unit,
// volumes with their unit kind put back, rebinding.
#include "framework/controls/dnUnits.h"
#include "framework/controls/tests/TestPart.h"

#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using kv::host::CallLog;

class UnitTest : public ::testing::Test {
protected:
    // Attach takes over the new object's first reference. The log is cleared after the part is
    // open, so a test sees its own calls and not those of the loading.
    void SetUp() override {
        host.Attach(new kv::host::Application);
        const char* tmp = std::getenv("TMPDIR");
        doc = OpenTestPart(host.Get(), fs::path(tmp ? tmp : "/tmp") / "units" / "unit-part.kvlprt");
        ASSERT_TRUE(doc);
        CallLog::Instance().Clear();
        CallLog::Instance().SetEnabled(true);
    }
    // The log is shared through Instance(), so recording is switched off again for whatever runs
    // next.
    void TearDown() override { CallLog::Instance().SetEnabled(false); }

    // An answer of -1 means that the host left the value unset.
    LONG Preference(LONG id) {
        LONG value = -1;
        doc->GetUserPreferenceIntegerValue(id, &value);
        return value;
    }

    kv::ComPtr<kv::host::Application> host;
    // Declared after the host pointer, so the document is released first.
    kv::ComPtr<IModelDoc2> doc;
};

// The unit checks the first character before it asks the host. Even a leading blank is refused
// here, though the plain-number edit accepts one. The document is in millimetres, so 12.5 with or
// without its unit gives 0.0125 m.
TEST_F(UnitTest, OnlyTextsStartingWithADigitReachTheHost) {
    dnKvLengthUnit unit(doc.Get());
    struct Case {
        const wchar_t* text;
        bool asked;
        bool ok;
        double metres;
    } cases[] = {
        {L"12.5", true, true, 0.0125}, {L"12.5mm", true, true, 0.0125}, {L"", false, false, -1.0},
        {L"-3", false, false, -1.0},   {L".5", false, false, -1.0},     {L"abc", false, false, -1.0},
        {L" 7", false, false, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::ToUtf8(c.text));
        CallLog::Instance().Clear();
        // A refused text overwrites the 99 with -1.0, so callers cannot count on their old value
        // after a failure.
        double value = 99;
        EXPECT_EQ(unit.TextToValue(c.text, value), c.ok);
        EXPECT_NEAR(value, c.metres, 1e-12);
        EXPECT_EQ(CallLog::Instance().Find("ConvertToValue").size(), c.asked ? 1u : 0u);
    }
}

TEST_F(UnitTest, WithoutAUnitObjectEveryQueryAnswersItsDefault) {
    // The cast gives the null a definite pointer type for the constructor.
    dnKvLengthUnit unit(static_cast<IModelDoc*>(nullptr));
    double value = 5;
    EXPECT_FALSE(unit.TextToValue(L"12", value));
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(unit.ValueToText(1.0, 1, 0), CString(L""));
    EXPECT_EQ(unit.ToUserValue(2.0, value), 0);
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(unit.GetDecimalPlaces(), -1);
    EXPECT_EQ(unit.GetUnitType(), -1);
    EXPECT_EQ(unit.GetConversionFactor(), -1.0);
    EXPECT_EQ(unit.GetUnitName(1), CString(L""));
    EXPECT_FALSE(unit.GetUnitFlag());
    EXPECT_EQ(unit.FormatVolume(1.0), CString(L""));
    unit.SetDecimalPlaces(7);
    // Without a document the setter must drop the request instead of passing it to the host.
    EXPECT_TRUE(CallLog::Instance().Find("SetUserPreferenceIntegerValue").empty());

    // Bound later, then let go again.
    unit.SetDocument(doc.Get());
    EXPECT_EQ(unit.GetUnitType(), 0);
    // The factor turns metres into user units: 1 m is 1000 mm.
    EXPECT_EQ(unit.GetConversionFactor(), 1000.0);
    unit.SetDocument(nullptr);
    EXPECT_EQ(unit.GetUnitType(), -1);
}

TEST_F(UnitTest, FormatsLengthsAnglesAndVolumesAndPutsTheUnitKindBack) {
    dnKvLengthUnit length(doc.Get());
    dnKvAngleUnit angle(doc.Get());
    EXPECT_EQ(length.ValueToText(0.0125, 1, 0), CString(L"12.50mm"));
    double user = 0;
    length.ToUserValue(0.5, user);
    EXPECT_EQ(user, 500.0);
    length.SetDecimalPlaces(3);
    // Length decimals are stored under preference 49 and angle decimals under 52, so setting one
    // must not disturb the other.
    EXPECT_EQ(Preference(49), 3);
    EXPECT_EQ(length.GetDecimalPlaces(), 3);
    angle.SetDecimalPlaces(1);
    EXPECT_EQ(Preference(52), 1);
    double radians = 0;
    EXPECT_TRUE(angle.TextToValue(L"90", radians));
    // acos(0) is a quarter turn, the 90 degrees typed above, in radians.
    EXPECT_NEAR(radians, std::acos(0.0), 1e-12);

    // The places were set to 3 above and the document keeps them; without this line the volume
    // would read 2000.000.
    length.SetDecimalPlaces(2);
    const CString cubicMetres = length.FormatVolume(2e-6); // 2 cm³ in mm: 2000
    EXPECT_EQ(cubicMetres, CString(L"2000.00mm^3"));

    // Kind 5 is shown as kind 3, and the document keeps kind 5.
    VARIANT_BOOL done = VARIANT_FALSE;
    // Kind 3 is set first to get a reference text for the same volume, which kind 5 must then
    // match.
    doc->SetUserPreferenceIntegerValue(47, 3, &done);
    const CString asKind3 = length.FormatVolume(2e-6);
    doc->SetUserPreferenceIntegerValue(47, 5, &done);
    EXPECT_EQ(length.FormatVolume(2e-6), asKind3);
    // The ending also rules out that the two texts were equal because both were empty.
    EXPECT_TRUE(asKind3.Right(2) == CString(L"^3"));
    EXPECT_EQ(Preference(47), 5);
    EXPECT_EQ(length.GetUnitType(), 5);
}

} // namespace

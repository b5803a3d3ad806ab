// The parts of a Bend Sequence run that stand on their own: the settings and the sheet-format
// chooser, the low-memory guard, the progress window's percentage, the drawing file names, the
// step configuration names and the bend arrays scripts pass.
#include "framework/controls/CProgressWnd.h"
#include "framework/settings/CSettingsKey.h"
#include "host/api/IFeature.h"
#include "host/api/IKelvane.h"
#include "host/model/Application.h"
#include "platform/base/DialogCodes.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/Registry.h"
#include "platform/win32/SystemInfo.h"
#include "tools/bendorder/dnBendSeqDrawingMaker.h"
#include "tools/bendorder/dnBendSeqFileNames.h"
#include "tools/bendorder/dnBendSeqSettings.h"
#include "tools/bendorder/dnProcessMemoryProbe.h"
#include "tools/bendorder/dnbsdKvInterface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The tests reach these values from two sides, through dnBendSeqSettings and through the raw
// registry helpers below, so this path must stay the one the settings class uses. SetUp deletes
// the whole tree under it.
const std::wstring kKeyPath = std::wstring(kSettingsBasePath) + L"\\BendSequenceDrawing";

// Returns 0xDEADBEEF when the key cannot be opened. With the key open it returns what the query
// put into `value`, which starts at 0.
DWORD ReadDword(const wchar_t* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKeyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0xDEADBEEF;
    DWORD value = 0, size = sizeof value, type = 0;
    // `size` goes in as the room in `value` and comes back as the bytes stored, so it has to be
    // set before the call.
    RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return value;
}

// Creates the key when it is absent, as it is right after SetUp. A failed ASSERT_EQ leaves this
// helper but not the test that called it.
void WriteDword(const wchar_t* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKeyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// Scripted answers, logged requests and the simulated memory status are shared by the whole
// process, so both are reset on either side of a test. The guard test counts on this: it expects
// an empty request log after its silent run.
class BendOrderRun : public testing::Test {
protected:
    void SetUp() override {
        kv::ui::ResetForTests();
        kv::sys::ResetForTests();
        // Cleared before a test and not after it, so the values of the last test stay in the
        // registry until the next SetUp. The result is ignored because the key may not exist yet.
        RegDeleteTreeW(HKEY_CURRENT_USER, kKeyPath.c_str());
    }
    void TearDown() override {
        kv::sys::ResetForTests();
        kv::ui::ResetForTests();
    }
};

TEST_F(BendOrderRun, AFreshKeyGivesTheDefaultsAndSavingWritesAllNineValues) {
    dnBendSeqSettings key;
    key.LoadValues();
    dnBendSeqSettingsRecord record;
    key.CopyTo(record);
    EXPECT_TRUE(record.sheetFormatPath.IsEmpty());
    EXPECT_EQ(record.fileNameOption, 0);
    EXPECT_EQ(record.oneDrawingPerBody, 1);
    EXPECT_EQ(record.allInOne, 0);
    EXPECT_EQ(record.saveOutput, 0);
    EXPECT_EQ(record.memoryFactor, 10);
    // SaveValues takes no argument and writes what the settings object holds, so the record has to
    // be copied in first.
    key.CopyFrom(record);
    key.SaveValues();
    for (const wchar_t* name :
         {L"DrwFileNameOption", L"Pdf", L"Pvrw", L"Dont ask again", L"One drawing per body",
          L"All bodies in one drawing", L"Save output files", L"Memory Factor"})
        EXPECT_NE(ReadDword(name), 0xDEADBEEFu) << kv::ToUtf8(name);
    EXPECT_EQ(ReadDword(L"Memory Factor"), 10u);
}

// 65538 is 1 * 65536 + 2. Loading hands out the lower 16 bits, 2, and saving option 2 must give
// 65538 again. The record carries just the 2, so the upper half has to survive in the settings
// object, and the same object must do both the load and the save.
TEST_F(BendOrderRun, TheFileNameOptionKeepsTheUpperHalfOfItsStoredInteger) {
    WriteDword(L"DrwFileNameOption", 65538);
    WriteDword(L"Memory Factor", 25);
    // Stored as 1 so that the 0 expected after loading cannot come from an absent value.
    WriteDword(L"Save output files", 1);
    dnBendSeqSettingsRecord record;
    {
        dnBendSeqSettings key;
        key.LoadValues();
        key.CopyTo(record);
        EXPECT_EQ(record.fileNameOption, 2);
        EXPECT_EQ(record.memoryFactor, 25);
        // The save choice is not carried from one start to the next.
        EXPECT_EQ(record.saveOutput, 0);
        record.fileNameOption = 2;
        record.allInOne = 1;
        key.CopyFrom(record);
        key.SaveValues();
    }
    EXPECT_EQ(ReadDword(L"DrwFileNameOption"), 65538u);
    EXPECT_EQ(ReadDword(L"All bodies in one drawing"), 1u);
    // With a factor of 25 the guard works with a quarter of the memory.
    EXPECT_DOUBLE_EQ(dnBendSeqMemoryGuard(record.memoryFactor).GetMemoryFactor(), 0.25);
}

TEST_F(BendOrderRun, TheChooserTakesAConfirmedFileAndKeepsItsPathOnCancel) {
    const fs::path folder = fs::temp_directory_path() / "bendorder-formats";
    fs::create_directories(folder);
    const fs::path format = folder / "a3 - iso.kvldrt";
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // before the dialog is asked for it.
    std::ofstream(format) << "format";
    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    VARIANT_BOOL done = VARIANT_FALSE;
    // Two folders joined by a semicolon. The chooser without a path must start in the first one,
    // with the semicolon and the rest cut off.
    host->SetUserPreferenceStringValue(7, kv::testing::Text(folder.wstring() + L";/elsewhere"), &done);

    dnSheetFormatChooser chooser(CString(L"/old/a4 - landscape.kvldrt"));
    // The title is the file name without its folder and its extension.
    EXPECT_EQ(chooser.GetTitle(), CString(L"a4 - landscape"));
    {
        kv::ui::ScopedScript script;
        script.file().cancel();
        EXPECT_FALSE(chooser.Browse(host.Get()));
    }
    EXPECT_EQ(chooser.GetPath(), CString(L"/old/a4 - landscape.kvldrt"));
    // The cancelled dialog is logged too. Its start folder is the folder part of the current path,
    // with the slash kept.
    EXPECT_EQ(kv::ui::Requests().back().text, L"/old/");

    // The braces matter: with parentheses around `CString()` this line would declare a function
    // instead of a chooser.
    dnSheetFormatChooser fresh{CString()};
    {
        kv::ui::ScopedScript script;
        script.file().path(format.wstring());
        EXPECT_TRUE(fresh.Browse(host.Get()));
    }
    // Without a folder of its own it starts in the first folder of the host's list.
    EXPECT_EQ(kv::ui::Requests().back().text, folder.wstring());
    // Masked, so the dialog may carry other flags beside this one.
    EXPECT_EQ(kv::ui::Requests().back().type & kv::ui::FileMustExist, UINT(kv::ui::FileMustExist));
    EXPECT_EQ(fresh.GetPath(), CString(format.wstring().c_str()));
    EXPECT_EQ(fresh.GetTitle(), CString(L"a3 - iso"));
    EXPECT_EQ(fresh.GetFolder(), CString((folder.wstring() + L"/").c_str()));
    host->ExitApp();
}

// The factor is a percentage of the total, and memory is low when the available share lies
// strictly below it. With factor 10, 99 of 1000 is 9.9 % and low, while 100 of 1000 is exactly 10
// % and passes. With factor 0 even nothing available passes, as 0 is not below 0.
TEST_F(BendOrderRun, MemoryIsLowBelowTheFactorOnlyAndAFactorOfZeroNeverIs) {
    struct Case {
        int factor;
        uint64_t available; // of 1000
        bool low;
    };
    const Case cases[] = {{10, 99, true}, {10, 100, false}, {10, 500, false}, {0, 0, false}, {25, 249, true}};
    for (const Case& c : cases) {
        kv::sys::SetMemoryStatus(1000, c.available);
        // A new guard for each case, because a guard remembers that it has asked and that it
        // should abort.
        dnBendSeqMemoryGuard guard(c.factor);
        kv::ui::ScopedScript script;
        // Optional because the cases with enough memory show no box. In the low cases OK leads to
        // kRelease, which also differs from kGoOn.
        script.msgbox().answer(IDOK).optional();
        EXPECT_EQ(guard.BeforeStep(false) != dnBendSeqMemoryGuard::kGoOn, c.low)
            << c.factor << " % with " << c.available << " of 1000 available";
    }
    // The factor is a fraction here, 0.1, where the guard's constructor takes the percentage, 10.
    EXPECT_FALSE(dnIsMemoryLow(0.1, 5, 0)) << "a machine that reports no memory";
}

// BeforeStep measures and answers kGoOn, kRelease or kAbort. After kRelease the caller frees what
// it can and calls AfterRelease, which measures again and returns whether the run may continue.
// The memory status is changed between the calls to play the part of that release.
TEST_F(BendOrderRun, TheGuardAsksOncePerRunAbortsSilentlyAndStopsWhenMemoryStaysLow) {
    kv::sys::SetMemoryStatus(1000, 50);
    {
        dnBendSeqMemoryGuard silent(10);
        EXPECT_EQ(silent.BeforeStep(true), dnBendSeqMemoryGuard::kAbort);
        EXPECT_EQ(silent.ShouldAbort(), 1);
        EXPECT_TRUE(kv::ui::Requests().empty()) << "a silent run shows nothing";
    }
    {
        dnBendSeqMemoryGuard guard(10);
        kv::ui::ScopedScript script;
        // One answer serves two low-memory events, since the guard asks at the first and goes
        // straight to kRelease at the second.
        script.msgbox().answer(IDOK);
        EXPECT_EQ(guard.BeforeStep(false), dnBendSeqMemoryGuard::kRelease);
        kv::sys::SetMemoryStatus(1000, 600);
        EXPECT_TRUE(guard.AfterRelease(false));
        kv::sys::SetMemoryStatus(1000, 50);
        // The second low-memory event releases without asking again.
        EXPECT_EQ(guard.BeforeStep(false), dnBendSeqMemoryGuard::kRelease);
        EXPECT_EQ(guard.AskedOnce(), 1);
        EXPECT_EQ(guard.MemoryWasLow(), 1);
        // Low memory that was answered with a release does not end the run by itself. ShouldAbort
        // changes below, when the release brings nothing.
        EXPECT_EQ(guard.ShouldAbort(), 0);
        // Still low after the release: the error and the end of the run.
        script.msgbox().answer(IDOK);
        // The status is still the 50 of 1000 set before the second event, 5 % against a factor of
        // 10.
        EXPECT_FALSE(guard.AfterRelease(false));
        EXPECT_EQ(guard.ShouldAbort(), 1);
        EXPECT_TRUE(script.AllUsed());
    }
    {
        dnBendSeqMemoryGuard cancelled(10);
        kv::ui::ScopedScript script;
        script.msgbox().answer(IDCANCEL);
        EXPECT_EQ(cancelled.BeforeStep(false), dnBendSeqMemoryGuard::kAbort);
        // Memory was just as low here, yet the flag stays 0 after Cancel, while the guard above
        // had 1 after OK.
        EXPECT_EQ(cancelled.MemoryWasLow(), 0);
    }
    const std::vector<kv::ui::Request> asked = kv::ui::Requests();
    ASSERT_FALSE(asked.empty());
    // The first logged request is the question of the second block, because the silent guard
    // logged none.
    EXPECT_EQ(asked.front().type & (MB_TASKMODAL | MB_ICONQUESTION | MB_OKCANCEL),
              UINT(MB_TASKMODAL | MB_ICONQUESTION | MB_OKCANCEL));
}

TEST_F(BendOrderRun, TheProgressTitleShowsTheRoundedShareOfTheRange) {
    CProgressWnd window;
    window.SetPersistentPosition(false);
    window.SetTitleText(L"Bend Sequence");
    ASSERT_TRUE(window.Create(nullptr, L"Making drawings"));
    window.SetRange(0, 7, 1);
    for (int i = 0; i < 4; ++i)
        window.StepIt();
    // Four steps of 1 in a range of 7 are 57.14 %, shown as 57. The caption is built from the
    // title text, not from the text given to Create.
    EXPECT_EQ(window.GetPercent(), 57);
    CString caption;
    window.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Bend Sequence [57%]"));

    CProgressWnd empty;
    empty.SetPersistentPosition(false);
    ASSERT_TRUE(empty.Create(nullptr, L"Making drawings"));
    // A range from 0 to 0 has no width to divide by, so moving the position must leave the caption
    // alone.
    empty.SetRange(0, 0, 1);
    empty.SetPos(3);
    empty.GetWindowText(caption);
    EXPECT_EQ(caption, CString(L"Making drawings")) << "an empty range leaves the title as it was";
    // A text with a format character in a name stays as it is.
    empty.SetText(L"%s%s", L"Adding the step of ", L"Bend%d%s");
    empty.SetTextLines(2);
    EXPECT_EQ(empty.GetTextLines(), 2);
}

// Option 0 joins name, body and part, option 1 body, part and name, option 2 body and name. The
// single name drops the body. With an empty name, option 0 leaves that piece out and option 2 puts
// the part's name in its place.
TEST(BendOrderNames, DrawingFileNamesFollowTheChosenScheme) {
    struct Case {
        int option;
        const wchar_t* name;
        // Whether to look for an extension already in the name before appending one. The look
        // ignores case and keeps the user's spelling, as in Steps.KVLDRW.
        bool testExtension;
        const wchar_t* bodyA;
        const wchar_t* single; // nullptr: the option has no single name
    };
    const Case cases[] = {
        {0, L"N", true, L"N_Body A_Bracket.kvldrw", L"N_Bracket.kvldrw"},
        {1, L"N", true, L"Body A_Bracket_N.kvldrw", L"Bracket_N.kvldrw"},
        {2, L"Steps", true, L"Body A_Steps.kvldrw", L"Steps.kvldrw"},
        {2, L"Steps.KVLDRW", true, L"Body A_Steps.KVLDRW", L"Steps.KVLDRW"},
        // As the page is first built, the extension is appended without looking.
        {2, L"Steps.kvldrw", false, L"Body A_Steps.kvldrw.kvldrw", L"Steps.kvldrw.kvldrw"},
        {0, L"", true, L"Body A_Bracket.kvldrw", L"Bracket.kvldrw"},
        {2, L"", true, L"Body A_Bracket.kvldrw", L"Bracket.kvldrw"},
        {5, L"N", true, L"", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dnBodyDrawingFileName(c.option, c.name, L"Body A", L"Bracket", c.testExtension),
                  CString(c.bodyA))
            << c.option << " " << kv::ToUtf8(c.name);
        // Filled beforehand to show that an option without a single name, such as 5, returns false
        // and leaves the caller's string untouched.
        CString single(L"kept");
        EXPECT_EQ(dnSingleDrawingFileName(c.option, c.name, L"Bracket", c.testExtension, single),
                  c.single != nullptr);
        EXPECT_EQ(single, CString(c.single ? c.single : L"kept"));
    }
    EXPECT_TRUE(dnIsValidDrawingNameText(L"Steps\\2"));
    EXPECT_TRUE(dnIsValidDrawingNameText(L"")) << "the default names";
    EXPECT_TRUE(dnIsValidDrawingNameText(L"v1.2"));
    // Besides the reserved characters, names made up of just dots and blanks are refused. A dot
    // among other characters passes, as in v1.2, and so does a backslash.
    for (const wchar_t* refused :
         {L"a:b", L"a/b", L"a*", L"a?", L"a\"", L"a<", L"a>", L"a|", L".", L"..", L"...", L". .", L" "})
        EXPECT_FALSE(dnIsValidDrawingNameText(refused)) << kv::ToUtf8(refused);
    // A slash is appended unless the text already ends in a slash or a backslash.
    EXPECT_EQ(dnWithTrailingSeparator(L"/work"), CString(L"/work/"));
    EXPECT_EQ(dnWithTrailingSeparator(L"/work/"), CString(L"/work/"));
    EXPECT_EQ(dnWithTrailingSeparator(L"C:\\work\\"), CString(L"C:\\work\\"));
}

TEST(BendOrderNames, AStepConfigurationJoinsStepWordBendAndCounter) {
    // The page test expects the same pattern from a whole run, 1_Step_Bend2_1.
    EXPECT_EQ(dnBendSeqStepConfigurationName(2, L"Step", L"Bend3", L"1"), CString(L"2_Step_Bend3_1"));
}

// The reader tells two failures apart: a value that is no array of dispatch pointers makes it
// return false, while an object without the feature interface is accepted and becomes a null
// entry.
TEST(BendOrderNames, ABendArrayTakesDispatchElementsOrVariantsHoldingThem) {
    // Any IDispatch serves: the reader passes on what answers the feature interface.
    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    std::vector<IFeature*> features;

    VARIANT scalar;
    VariantInit(&scalar);
    V_VT(&scalar) = VT_I4;
    EXPECT_FALSE(dnbsdReadFeatureArray(&scalar, features));

    VARIANT numbers;
    VariantInit(&numbers);
    V_VT(&numbers) = VT_ARRAY | VT_I4;
    V_ARRAY(&numbers) = SafeArrayCreateVector(VT_I4, 0, 2);
    EXPECT_FALSE(dnbsdReadFeatureArray(&numbers, features)) << "numbers are no features";
    VariantClear(&numbers);

    VARIANT objects;
    VariantInit(&objects);
    V_VT(&objects) = VT_ARRAY | VT_VARIANT;
    V_ARRAY(&objects) = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    for (LONG i = 0; i < 2; ++i) {
        VARIANT element;
        VariantInit(&element);
        V_VT(&element) = VT_DISPATCH;
        V_DISPATCH(&element) = host.Get();
        // VariantClear releases the pointer held in `element`, so the variant needs a reference of
        // its own. SafeArrayPutElement copies the variant and takes another for the array.
        host->AddRef();
        SafeArrayPutElement(V_ARRAY(&objects), &i, &element);
        VariantClear(&element);
    }
    ASSERT_TRUE(dnbsdReadFeatureArray(&objects, features));
    // The null entries keep their places, so an index in the result still matches the index in the
    // script's array.
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(features[0], nullptr) << "an object that is no feature matches no bend";
    // Gives back the array's two references to the host before ExitApp is called.
    VariantClear(&objects);

    VARIANT holes;
    VariantInit(&holes);
    V_VT(&holes) = VT_ARRAY | VT_VARIANT;
    // Nothing is put into the array, so its one element stays VT_EMPTY as created.
    V_ARRAY(&holes) = SafeArrayCreateVector(VT_VARIANT, 0, 1);
    EXPECT_FALSE(dnbsdReadFeatureArray(&holes, features)) << "an empty element is no dispatch pointer";
    VariantClear(&holes);
    host->ExitApp();
}

} // namespace

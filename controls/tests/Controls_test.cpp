// The three control libraries as a container uses them: registered by their own
// DllRegisterServer, created by ProgID inside a task pane or a page's control holder with their
// window, driven through their dispatch interfaces.
#include "platform/base/Utf.h"
#include "platform/com/Activation.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ControlSite.h"
#include "platform/com/DispArgs.h"
#include "platform/com/SafeArray.h"
#include "platform/com/tests/ComTestObjects.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/mfc/window/WindowDriver.h"
#include "platform/ui/UiDriver.h"
#include "platform/win32/FileSystem.h"
#include "platform/win32/Module.h"
#include "platform/win32/Registry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

namespace {

using kv::ComPtr;
using kv::com::Invoke;

// These have to match the registered ProgIDs letter for letter, version suffix included.
constexpr wchar_t kLegend1[] = L"LEGENDBARCTL1.LegendBarCtl1Ctrl.34";
constexpr wchar_t kLegend2[] = L"LEGENDBARCTL2.LegendBarCtl2Ctrl.34";
constexpr wchar_t kTree[] = L"TREEPANELCTL.TreePanelCtlCtrl.34";
constexpr wchar_t kRich[] = L"DNKVRICHNOTECTL.RichNoteCtlCtrl.1";
// The event interface of the tree control, under which the click test connects its sink.
constexpr IID kTreeEvents = {0x736ABEB9, 0xB2E2, 0x4F93, {0xB6, 0xA2, 0x81, 0xB5, 0x7A, 0xB3, 0x3B, 0xB0}};

using RegisterFunction = HRESULT (*)();

// Loads the library from the build's control folder, runs one export and unloads it again. What
// the export registers therefore has to outlive the loaded module. A missing library and a missing
// export both give E_FAIL.
HRESULT CallExport(const wchar_t* module, const char* name) {
    const std::wstring path = kv::FromUtf8(KV_CONTROLS_DIR) + L"/" + module;
    HMODULE library = LoadLibraryW(path.c_str());
    if (!library)
        return E_FAIL;
    auto function = reinterpret_cast<RegisterFunction>(GetProcAddress(library, name));
    const HRESULT hr = function ? function() : E_FAIL;
    FreeLibrary(library);
    return hr;
}

/// A task pane and a page's control holder as containers: top-level windows the controls go in.
class Controls : public ::testing::Test {
protected:
    // Runs once for the whole suite. The tests create controls by ProgID, so one that unregisters
    // a library has to register it again before it ends.
    static void SetUpTestSuite() {
        for (const wchar_t* module : {L"LegendBarCtl.so", L"TreePanelCtl.so", L"RichNoteCtl.so"})
            ASSERT_EQ(CallExport(module, "DllRegisterServer"), S_OK);
    }
    void SetUp() override {
        // The pane is the top-level window and the holder a child inside it, so tests can place a
        // control at either depth.
        pane.CreateEx(0, nullptr, L"pane", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 600, nullptr, nullptr);
        holder.CreateEx(0, nullptr, L"holder", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, pane.m_hWnd, nullptr);
    }
    void TearDown() override {
        // Lets go of the control references first, then destroys the pane and with it the holder,
        // and resets the window state last. The next test then starts without leftovers.
        controls.clear();
        pane.DestroyWindow();
        kv::wnd::ResetForTests();
    }

    /// A control by ProgID in `parent` over `rect`, with its dispatch interface.
    IDispatch* Create(const wchar_t* progId, HWND parent, const CRect& rect, HWND* window = nullptr) {
        ComPtr<IUnknown> control;
        HWND made = nullptr;
        // A failure here is recorded but does not stop the function, which has to return a value;
        // callers check the pointer for null before using it.
        EXPECT_EQ(kv::com::CreateControl(progId, parent, rect, &control, &made), S_OK);
        if (window)
            *window = made;
        ComPtr<IDispatch> dispatch;
        if (control)
            control->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
        // The vector owns the reference, so the raw pointer returned stays valid until TearDown.
        // Tests that need the owning pointer take controls.back() right after creating their
        // control.
        controls.push_back(dispatch);
        return dispatch.Get();
    }

    static LONG Long(IDispatch* control, DISPID id, WORD flags = DISPATCH_METHOD) {
        VARIANT result;
        EXPECT_EQ(Invoke(control, id, flags, &result), S_OK);
        VARIANT number;
        VariantInit(&number);
        // Methods answer in different integer types, for example a 64-bit item handle or a colour;
        // converting to VT_I4 lets the tests compare them all as LONG.
        VariantChangeType(&number, &result, 0, VT_I4);
        VariantClear(&result);
        return number.lVal;
    }

    CWnd pane;
    CWnd holder;
    std::vector<ComPtr<IDispatch>> controls;
};

// ---- registration ----

TEST_F(Controls, EachLibraryRegistersAndUnregistersItsClassesWithItsOwnExports) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(kTree, &clsid), S_OK);
    // Unregistering must remove the ProgID, so the lookup below fails with CO_E_CLASSSTRING.
    // Registering again restores it for the tests that follow.
    ASSERT_EQ(CallExport(L"TreePanelCtl.so", "DllUnregisterServer"), S_OK);
    EXPECT_EQ(CLSIDFromProgID(kTree, &clsid), CO_E_CLASSSTRING);
    ASSERT_EQ(CallExport(L"TreePanelCtl.so", "DllRegisterServer"), S_OK);
    EXPECT_EQ(CLSIDFromProgID(kTree, &clsid), S_OK);
    // The class key of the tree control. Its Control and Insertable subkeys mark it as a control
    // that containers may offer for insertion, and InprocServer32 names the library.
    const std::wstring key = L"CLSID\\{BEC83BB1-318B-495E-AFBF-F34F0C1FD673}";
    for (const wchar_t* part : {L"\\Control", L"\\Insertable", L"\\InprocServer32"}) {
        HKEY found = nullptr;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, (key + part).c_str(), 0, KEY_READ, &found), ERROR_SUCCESS);
        RegCloseKey(found);
    }
    HKEY server = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_CLASSES_ROOT, (key + L"\\InprocServer32").c_str(), 0, KEY_QUERY_VALUE, &server),
        ERROR_SUCCESS);
    wchar_t path[512] = {};
    // The registry counts the buffer in bytes, not in characters.
    DWORD bytes = sizeof path;
    EXPECT_EQ(RegQueryValueExW(server, L"", nullptr, nullptr, reinterpret_cast<LPBYTE>(path), &bytes),
              ERROR_SUCCESS);
    RegCloseKey(server);
    // The registered path has to be the resolved one, so the expected value goes through
    // canonical() as well.
    EXPECT_EQ(std::wstring(path),
              kv::FromUtf8(std::filesystem::canonical(KV_CONTROLS_DIR "/TreePanelCtl.so").string()));
    // The property pages and the bare automation class have no window, but they must still be
    // registered, creatable and able to answer IDispatch.
    for (const wchar_t* progId :
         {L"LEGENDBARCTL.LegendBarCtl1PropPage.1", L"LEGENDBARCTL.LegendBarCtl2PropPage.1",
          L"TREEPANELCTL.TreePanelCtlPropPage.1", L"CxRichNoteCtl.CRichNoteCtl"}) {
        ComPtr<IDispatch> object;
        ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK) << kv::ToUtf8(progId);
        EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&object)),
                  S_OK);
    }
}

// ---- colour legends ----

TEST_F(Controls, ColourBoxKeepsTheLowEightBitsOfEachComponentAndZeroForNonFiniteOnes) {
    HWND window = nullptr;
    IDispatch* box = Create(kLegend1, holder, CRect(10, 10, 49, 30), &window);
    ASSERT_NE(box, nullptr);
    // The colour that the dialog sets when it is initialised, before any call changes it.
    EXPECT_EQ(Long(box, 2), LONG(RGB(128, 0, 0)));
    struct Case {
        double r, g;
        float b;
        COLORREF expected;
    };
    // Fractions are cut off and the low eight bits kept: 300 is 256 + 44 and gives 44, -1 gives
    // 255, 255.9 gives 255 and 256 gives 0. NaN and infinity give 0. So do 1e300 and -1e30, which
    // are finite but multiples of 256. The third component is passed as a float, the other two as
    // doubles.
    const Case cases[] = {
        {300, 0, 0, RGB(44, 0, 0)},
        {-1, 255.9, 256, RGB(255, 255, 0)},
        {std::nan(""), std::numeric_limits<double>::infinity(), 7, RGB(0, 0, 7)},
        {1e300, 12, -1e30f, RGB(0, 12, 0)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Invoke(box, 1, DISPATCH_METHOD, nullptr, c.r, c.g, c.b), S_OK);
        EXPECT_EQ(Long(box, 2), LONG(c.expected)) << c.r << " " << c.g << " " << c.b;
    }
    HDC dc = GetDC(window);
    // The box is 39 by 20, so this point lies near its middle; it must show the colour of the last
    // case.
    EXPECT_EQ(GetPixel(dc, 20, 10), RGB(0, 12, 0));
    ReleaseDC(window, dc);

    // The About box comes from the library's own resources.
    ASSERT_EQ(Invoke(box, DISPID_ABOUTBOX, DISPATCH_METHOD, nullptr), S_OK);
    // The dialog's text is looked up in the UI log, where message boxes and dialogs leave an
    // entry.
    EXPECT_NE(kv::ui::Log().back().find(L"About LegendBarCtl1 Control"), std::wstring::npos)
        << kv::ToUtf8(kv::ui::Log().back());
}

/// The band dialog, its painter and its labels, as windows.
struct BandWindows {
    HWND band = nullptr;
    HWND painter = nullptr;
    std::vector<CRect> labels; ///< in band dialog coordinates
};

// Takes a snapshot of the windows below a band control. Label positions go stale when the band is
// laid out or given new intervals, so tests call it again after such a change.
BandWindows BandOf(HWND control) {
    BandWindows out;
    out.band = GetWindow(control, GW_CHILD);
    // The painter is found by its control ID inside the band dialog, which is the control's first
    // child window.
    out.painter = GetDlgItem(out.band, 209);
    for (HWND child = GetWindow(out.band, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Static labels carry the ID -1, which reads as 0xFFFF in 16 bits; other children are
        // skipped.
        if (GetDlgCtrlID(child) != 0xFFFF)
            continue;
        CRect rect;
        GetWindowRect(child, &rect);
        // Maps two points, the top left and bottom right corners, from screen to dialog
        // coordinates.
        MapWindowPoints(nullptr, out.band, reinterpret_cast<POINT*>(&rect), 2);
        out.labels.push_back(rect);
    }
    // Sibling order says nothing about position, so the labels are sorted from top to bottom
    // before tests compare them by index.
    std::sort(out.labels.begin(), out.labels.end(),
              [](const CRect& a, const CRect& b) { return a.top < b.top; });
    return out;
}

// Builds a BSTR array variant that the caller has to release with VariantClear. An empty list
// gives a valid array with no elements, which is a different case from a variant that is no array.
VARIANT StringArray(std::initializer_list<const wchar_t*> texts) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_BSTR;
    value.parray = SafeArrayCreateVector(VT_BSTR, 0, ULONG(texts.size()));
    LONG index = 0;
    for (const wchar_t* text : texts) {
        BSTR copy = SysAllocString(text);
        // The array stores its own copy of the string, so the local one is freed right after.
        SafeArrayPutElement(value.parray, &index, copy);
        SysFreeString(copy);
        ++index;
    }
    return value;
}

std::vector<LONG> Tops(const BandWindows& band) {
    std::vector<LONG> tops;
    for (const CRect& label : band.labels)
        tops.push_back(label.top);
    return tops;
}

TEST_F(Controls, BandLaysOutFromTheControlSizeAndPlacesOneLabelPerStep) {
    HWND window = nullptr;
    IDispatch* band = Create(kLegend2, pane, CRect(0, 0, 200, 100), &window);
    ASSERT_NE(band, nullptr);
    // The requested 500 by 500 has no effect on the result: the painter's size follows from the
    // control. At 200 by 100 it is 62 wide and 94 high, 6 less than the control's height, with its
    // corner at 7, 7.
    ASSERT_EQ(Invoke(band, 3, DISPATCH_METHOD, nullptr, LONG(500), LONG(500)), S_OK);
    BandWindows windows = BandOf(window);
    CRect painter;
    GetWindowRect(windows.painter, &painter);
    MapWindowPoints(nullptr, windows.band, reinterpret_cast<POINT*>(&painter), 2);
    EXPECT_EQ(painter, CRect(7, 7, 7 + 62, 7 + 94));

    kv::com::MoveControl(controls.back(), CRect(0, 0, 200, 96)); // a band of height 90
    Invoke(band, 3, DISPATCH_METHOD, nullptr, LONG(0), LONG(0));
    VARIANT three = StringArray({L"0", L"50", L"100"});
    ASSERT_EQ(Invoke(band, 2, DISPATCH_METHOD, nullptr, three), S_OK);
    // Three labels on a height of 90 give steps of 30. The first top is half a step plus one, 15 +
    // 1 = 16, and the others follow 30 apart.
    EXPECT_EQ(Tops(BandOf(window)), (std::vector<LONG>{16, 46, 76}));
    EXPECT_EQ(BandOf(window).labels[0].left, 62 + 15);
    EXPECT_EQ(BandOf(window).labels[0].Height(), 16);

    // An empty array and a variant that holds a plain string are both ignored; the three labels
    // stay where they were.
    VARIANT empty = StringArray({});
    Invoke(band, 2, DISPATCH_METHOD, nullptr, empty);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(L"not an array");
    Invoke(band, 2, DISPATCH_METHOD, nullptr, text);
    EXPECT_EQ(Tops(BandOf(window)), (std::vector<LONG>{16, 46, 76}));

    kv::com::MoveControl(controls.back(), CRect(0, 0, 129, 98)); // a band of height 92
    Invoke(band, 3, DISPATCH_METHOD, nullptr, LONG(0), LONG(0));
    VARIANT four = StringArray({L"a", L"b", L"c", L"d"});
    Invoke(band, 2, DISPATCH_METHOD, nullptr, four);
    // Four labels on 92 give steps of 23. Half a step is 11 in whole numbers, so the tops start at
    // 12 and run 23 apart.
    EXPECT_EQ(Tops(BandOf(window)), (std::vector<LONG>{12, 35, 58, 81}));
    // The control takes the variants by reference and does not own them, so the test clears them.
    VariantClear(&three);
    VariantClear(&empty);
    VariantClear(&text);
    VariantClear(&four);
}

/// The colour of each painter row, read through a window DC (which paints what is out of date).
std::vector<COLORREF> Rows(HWND painter) {
    // Reads one pixel per row at x = 3, which is enough because the tests expect the colour to
    // change from top to bottom.
    CRect client;
    GetClientRect(painter, &client);
    HDC dc = GetDC(painter);
    std::vector<COLORREF> rows;
    for (int y = 0; y < client.Height(); ++y)
        rows.push_back(GetPixel(dc, 3, y));
    ReleaseDC(painter, dc);
    return rows;
}

TEST_F(Controls, BandPaintsStepsRangesAndKeepsColoursOnBadParameters) {
    HWND window = nullptr;
    IDispatch* band = Create(kLegend2, holder, CRect(0, 0, 200, 100), &window);
    ASSERT_NE(band, nullptr);
    Invoke(band, 3, DISPATCH_METHOD, nullptr, LONG(0), LONG(0));
    const HWND painter = BandOf(window).painter;

    // Nothing set yet: the band paints its background and asks the user nothing.
    const std::size_t logged = kv::ui::Log().size();
    const std::vector<COLORREF> unset = Rows(painter);
    EXPECT_EQ(kv::ui::Log().size(), logged);
    EXPECT_EQ(std::set<COLORREF>(unset.begin(), unset.end()).size(), 1u);

    // Red 0 → 200, green 0, blue 100; four steps on 0–100 show the colours of their middles.
    Invoke(band, 1, DISPATCH_METHOD, nullptr, LONG(0), LONG(100));
    Invoke(band, 5, DISPATCH_METHOD, nullptr, 0.0, 0.0, 100.0, 200.0, 0.0, 100.0);
    Invoke(band, 7, DISPATCH_METHOD, nullptr, short(4));
    const std::vector<COLORREF> stepped = Rows(painter);
    ASSERT_EQ(stepped.size(), 94u);
    const std::set<COLORREF> colours(stepped.begin(), stepped.end());
    // Four steps over 0 to 100 have their middles at 12.5, 37.5, 62.5 and 87.5. Red rises by 2 per
    // unit, which gives 25, 75, 125 and 175.
    EXPECT_EQ(colours,
              (std::set<COLORREF>{RGB(25, 0, 100), RGB(75, 0, 100), RGB(125, 0, 100), RGB(175, 0, 100)}));
    // The start of the range is painted at the top and its end at the bottom.
    EXPECT_EQ(stepped.front(), RGB(25, 0, 100));
    EXPECT_EQ(stepped.back(), RGB(175, 0, 100));

    // A negative parameter: one message, the colours stay.
    Invoke(band, 5, DISPATCH_METHOD, nullptr, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    ASSERT_EQ(kv::ui::Log().size(), logged + 1);
    EXPECT_NE(kv::ui::Log().back().find(L"Not a valid color set for Two Color transition."),
              std::wstring::npos);
    EXPECT_EQ(Rows(painter), stepped);

    // A range of one value answers its start colour everywhere.
    Invoke(band, 7, DISPATCH_METHOD, nullptr, short(0));
    Invoke(band, 1, DISPATCH_METHOD, nullptr, LONG(40), LONG(40));
    const std::vector<COLORREF> single = Rows(painter);
    EXPECT_EQ(std::set<COLORREF>(single.begin(), single.end()), (std::set<COLORREF>{RGB(0, 0, 100)}));
    // Still the one message from the negative parameter: a range without width is painted without
    // a complaint.
    EXPECT_EQ(kv::ui::Log().size(), logged + 1);
}

TEST_F(Controls, BandSavesAValidBitmapAndATemporaryOneLeavesNothingBehind) {
    HWND window = nullptr;
    IDispatch* band = Create(kLegend2, holder, CRect(0, 0, 200, 100), &window);
    ASSERT_NE(band, nullptr);
    Invoke(band, 3, DISPATCH_METHOD, nullptr, LONG(0), LONG(0));
    Invoke(band, 1, DISPATCH_METHOD, nullptr, LONG(0), LONG(10));
    Invoke(band, 4, DISPATCH_METHOD, nullptr, 0.0, 170.0, 255.0, 0.0, 128.0, 0.0);

    const std::wstring file = kv::fs::TempFolder() + L"band.bmp";
    // The name is passed by address, as the method's BSTR* parameter asks, and stays the test's to
    // free.
    BSTR name = SysAllocString(file.c_str());
    LONG width = 0;
    LONG height = 0;
    ASSERT_EQ(Invoke(band, 6, DISPATCH_METHOD, nullptr, FALSE, &name, &width, &height), S_OK);
    // Packs both sizes into one number so that a single check covers them: 62 by 94 becomes 62094.
    // Without the whole-window flag, the painter alone is saved.
    EXPECT_EQ(width * 1000 + height, 62 * 1000 + 94);
    std::ifstream in(kv::ToUtf8(file), std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    // A bitmap file starts with a 14-byte file header and a 40-byte info header, 54 bytes
    // together; the reads below need at least that much.
    ASSERT_GE(bytes.size(), 54u);
    // Puts a 32-bit field together from its bytes, lowest first, as the bitmap format stores them.
    auto u32 = [&](std::size_t at) {
        return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    // The size stored in the header must equal the real file length, and the pixels must begin at
    // 54, right behind the two headers.
    EXPECT_EQ(u32(2), bytes.size());
    EXPECT_EQ(u32(6), 0u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 62u);
    EXPECT_EQ(u32(22), 94u);
    // The low byte of the bits-per-pixel field.
    EXPECT_EQ(bytes[28], 32);
    SysFreeString(name);

    // The whole control, under an empty name: the sizes come back, no file stays.
    auto files = [] {
        std::set<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(kv::ToUtf8(kv::fs::TempFolder())))
            found.insert(entry.path());
        return found;
    };
    // Taken after band.bmp was written, so that file is in both listings and does not disturb the
    // comparison.
    const auto before = files();
    // A null BSTR counts as an empty name.
    BSTR none = nullptr;
    ASSERT_EQ(Invoke(band, 6, DISPATCH_METHOD, nullptr, TRUE, &none, &width, &height), S_OK);
    // With the whole-window flag the sizes are those of the control, 200 by 100, not of the
    // painter.
    EXPECT_EQ(width * 1000 + height, 200 * 1000 + 100);
    EXPECT_EQ(files(), before);
}

// ---- tree ----

LONGLONG Add(IDispatch* tree, const wchar_t* text, LONGLONG parent) {
    // Adds an item under `parent`, or as a root when that is 0, and returns its handle as a 64-bit
    // number.
    VARIANT item;
    EXPECT_EQ(Invoke(tree, 2, DISPATCH_METHOD, &item, std::wstring(text), parent, short(0), short(1)), S_OK);
    return item.llVal;
}

LONGLONG Item(IDispatch* tree, DISPID id, LONGLONG argument) {
    VARIANT item;
    EXPECT_EQ(Invoke(tree, id, DISPATCH_METHOD, &item, argument), S_OK);
    return item.llVal;
}

std::wstring Text(IDispatch* tree, LONGLONG item) {
    VARIANT text;
    EXPECT_EQ(Invoke(tree, 14, DISPATCH_PROPERTYGET, &text, item), S_OK);
    // A null BSTR stands for empty text, and a std::wstring cannot be built from a null pointer.
    std::wstring out = text.bstrVal ? text.bstrVal : L"";
    VariantClear(&text);
    return out;
}

/// The texts of `parent`'s children (0: the roots), in order.
std::vector<std::wstring> Children(IDispatch* tree, LONGLONG parent) {
    std::vector<std::wstring> texts;
    VARIANT first;
    // Starts at the first child, or at the first root when there is no parent, and then follows
    // the next siblings until the handle is 0.
    if (parent)
        Invoke(tree, 6, DISPATCH_METHOD, &first, parent);
    else
        Invoke(tree, 9, DISPATCH_METHOD, &first);
    for (LONGLONG item = first.llVal; item; item = Item(tree, 7, item))
        texts.push_back(Text(tree, item));
    return texts;
}

TEST_F(Controls, TreeMovesItemsWithTheirWholeTextBoldStateAndChildren) {
    IDispatch* tree = Create(kTree, holder, CRect(0, 0, 300, 200));
    ASSERT_NE(tree, nullptr);
    // Sixty characters, long enough to show whether a move cuts the text short.
    const std::wstring longText(60, L'x');
    const LONGLONG a = Add(tree, L"a", 0);
    const LONGLONG b = Add(tree, longText.c_str(), 0);
    Add(tree, L"b1", b);
    Add(tree, L"b2", b);
    Add(tree, L"b3", b);
    Invoke(tree, 15, DISPATCH_PROPERTYPUT, nullptr, b, true);
    Invoke(tree, 16, DISPATCH_PROPERTYPUT, nullptr, b, LONG(7));

    // Selects `a`; the move calls below take no item and work on the selection.
    Invoke(tree, 20, DISPATCH_METHOD, nullptr, a);
    VARIANT same;
    ASSERT_EQ(Invoke(tree, 18, DISPATCH_METHOD, &same), S_OK); // the first sibling stays
    EXPECT_EQ(same.llVal, a);
    EXPECT_EQ(Children(tree, 0), (std::vector<std::wstring>{L"a", longText}));

    Invoke(tree, 20, DISPATCH_METHOD, nullptr, b);
    VARIANT moved;
    ASSERT_EQ(Invoke(tree, 18, DISPATCH_METHOD, &moved), S_OK);
    // A move makes a new item, so the old handle of `b` is no longer used. From here on the test
    // goes through the handle that the move returned.
    EXPECT_NE(moved.llVal, b);
    EXPECT_EQ(Children(tree, 0), (std::vector<std::wstring>{longText, L"a"}));
    EXPECT_EQ(Children(tree, moved.llVal), (std::vector<std::wstring>{L"b1", L"b2", L"b3"}));
    VARIANT bold;
    Invoke(tree, 15, DISPATCH_PROPERTYGET, &bold, moved.llVal);
    EXPECT_TRUE(bold.boolVal);
    VARIANT tag;
    Invoke(tree, 16, DISPATCH_PROPERTYGET, &tag, moved.llVal);
    // The tag was stored as a LONG and has to come back in that type, not widened.
    EXPECT_EQ(tag.vt, VT_I4);
    EXPECT_EQ(tag.lVal, 7);
    // Two roots and three children: the move left no copy of the old items behind.
    EXPECT_EQ(Long(tree, 4), 5);
    VARIANT down;
    // Moving down without selecting again shows that the moved item is still the selected one.
    Invoke(tree, 19, DISPATCH_METHOD, &down);
    EXPECT_EQ(Children(tree, 0), (std::vector<std::wstring>{L"a", longText}));
}

TEST_F(Controls, TreeBoldOnlyTurnsOnAndTagsAreNumbersWithZeroForUnknownItems) {
    IDispatch* tree = Create(kTree, pane, CRect(0, 0, 300, 200));
    ASSERT_NE(tree, nullptr);
    const LONGLONG item = Add(tree, L"item", 0);
    Invoke(tree, 15, DISPATCH_PROPERTYPUT, nullptr, item, true);
    // Putting false is accepted but changes nothing, so the item still reads as bold below.
    Invoke(tree, 15, DISPATCH_PROPERTYPUT, nullptr, item, false);
    VARIANT bold;
    Invoke(tree, 15, DISPATCH_PROPERTYGET, &bold, item);
    EXPECT_TRUE(bold.boolVal);

    // This value needs more than 32 bits, so the tag has to come back as VT_I8.
    Invoke(tree, 16, DISPATCH_PROPERTYPUT, nullptr, item, LONGLONG(0x1234567890LL));
    VARIANT tag;
    Invoke(tree, 16, DISPATCH_PROPERTYGET, &tag, item);
    EXPECT_EQ(tag.vt, VT_I8);
    EXPECT_EQ(tag.llVal, 0x1234567890LL);
    // An interface is no tag: the stored number stays.
    auto* object = new kv::com::testing::CountedObject;
    VARIANT pointer;
    VariantInit(&pointer);
    pointer.vt = VT_UNKNOWN;
    // The variant borrows the test's reference and is not cleared; the Release after the call
    // gives that one reference back.
    pointer.punkVal = object;
    Invoke(tree, 16, DISPATCH_PROPERTYPUT, nullptr, item, pointer);
    object->Release();
    Invoke(tree, 16, DISPATCH_PROPERTYGET, &tag, item);
    EXPECT_EQ(tag.llVal, 0x1234567890LL);
    // Zero, an arbitrary large number and a number near a real handle: none belongs to an item,
    // and each must answer a VT_I4 zero instead of failing.
    for (LONGLONG unknown : {LONGLONG(0), LONGLONG(0x7ffffff0), item + 1000}) {
        Invoke(tree, 16, DISPATCH_PROPERTYGET, &tag, unknown);
        EXPECT_EQ(tag.vt, VT_I4);
        EXPECT_EQ(tag.lVal, 0);
    }
}

TEST_F(Controls, TreeFiresNodeClickOncePerClickOrKeyMove) {
    HWND window = nullptr;
    IDispatch* tree = Create(kTree, holder, CRect(0, 0, 300, 200), &window);
    ASSERT_NE(tree, nullptr);
    Add(tree, L"first", 0);
    const LONGLONG second = Add(tree, L"second", 0);
    Add(tree, L"child", second);
    // Writes down each event as its dispatch ID with the arguments in brackets, for example "1()".
    auto* sink = new kv::com::testing::RecordingSink(kTreeEvents);
    DWORD cookie = 0;
    // TRUE makes the connection hold a reference of its own on the sink; the disconnect below has
    // to pass the same flag and cookie.
    ASSERT_TRUE(AfxConnectionAdvise(controls.back(), kTreeEvents, sink, TRUE, &cookie));

    const HWND treeWindow = GetDlgItem(window, 1);
    // The second row starts above y = 18, and x = 30 falls on its label rather than on its expand
    // button.
    kv::wnd::ClickAt(treeWindow, POINT{30, 18}); // on "second"
    VARIANT selected;
    Invoke(tree, 8, DISPATCH_METHOD, &selected);
    EXPECT_EQ(selected.llVal, second);
    Invoke(tree, 20, DISPATCH_METHOD, nullptr, second); // from code: no event
    // Moves the selection from "second" up to "first", which counts as one click event.
    SendMessageW(treeWindow, WM_KEYDOWN, VK_UP, 0);
    SendMessageW(treeWindow, WM_KEYDOWN, VK_UP, 0); // already first: nothing moves
    kv::wnd::ClickAt(treeWindow, POINT{250, 3});    // right of the label: no item
    kv::wnd::ClickAt(treeWindow, POINT{5, 18});     // the button of "second": expands
    // One event for the click on "second", one for the first key press, and event 2 with the
    // item's handle for the expansion. The selection from code, the key press that moves nothing
    // and the click beside the label add none.
    std::vector<std::string> expected = {"1()", "1()", "2(" + std::to_string(second) + ")"};
    EXPECT_EQ(sink->calls, expected);
    EXPECT_TRUE(AfxConnectionUnadvise(controls.back(), kTreeEvents, sink, TRUE, cookie));
    // Drops the test's own reference, after the connection has given up its one.
    sink->Release();
}

// ---- rich edit ----

TEST_F(Controls, RichEditKeepsItsTextReadOnlyAndFindsByTypedArguments) {
    HWND window = nullptr;
    IDispatch* note = Create(kRich, holder, CRect(0, 0, 300, 100), &window);
    ASSERT_NE(note, nullptr);
    const HWND edit = GetDlgItem(window, 1);
    ASSERT_TRUE(IsWindowVisible(edit));
    ASSERT_EQ(Invoke(note, 1, DISPATCH_PROPERTYPUT, nullptr, std::wstring(L"Bolt bolts BOLT bolt")), S_OK);
    // Four words of 4, 5, 4 and 4 characters and three spaces make 20.
    EXPECT_EQ(Long(note, 6), 20);

    // Equal ends place the caret without selecting anything.
    Invoke(note, 4, DISPATCH_METHOD, nullptr, LONG(3), LONG(3));
    Invoke(note, 3, DISPATCH_METHOD, nullptr); // empty selection: nothing happens
    EXPECT_EQ(Long(note, 6), 20);
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
    // Selects "Bolt " with its space, so 5 of the 20 characters go. The read-only style must be
    // back after the deletion.
    Invoke(note, 4, DISPATCH_METHOD, nullptr, LONG(0), LONG(5));
    Invoke(note, 3, DISPATCH_METHOD, nullptr);
    EXPECT_EQ(Long(note, 6), 15);
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY);
    // Inserts at the caret, which the deletion left at 0, even though the field is read-only.
    Invoke(note, 8, DISPATCH_METHOD, nullptr, std::wstring(L"Nut "), FALSE);
    LONG start = -1;
    LONG end = -1;
    Invoke(note, 2, DISPATCH_METHOD, nullptr, &start, &end);
    // Start and end packed into one number: both are 4, right behind the inserted "Nut ".
    EXPECT_EQ(start * 100 + end, 404);

    struct Case {
        const wchar_t* text;
        LONG flags;
        LONG from;
        LONG to;
        LONG found;
    };
    // "Nut bolts BOLT bolt": bolts at 4, BOLT at 10, bolt at 15.
    const Case cases[] = {
        {L"bolt", 1, 0, -1, 4},  {L"bolt", 1 | 4, 5, -1, 15}, {L"bolt", 1 | 2, 0, -1, 10},
        {L"bolt", 0, 19, 0, 15}, {L"BOLT", 4, 14, 0, 10},     {L"bolt", 1 | 2 | 4, 0, 14, -1},
    };
    for (const Case& c : cases) {
        VARIANT found;
        ASSERT_EQ(Invoke(note, 7, DISPATCH_METHOD, &found, std::wstring(c.text), c.flags, c.from, c.to),
                  S_OK);
        EXPECT_EQ(found.lVal, c.found) << kv::ToUtf8(c.text) << " flags " << c.flags;
    }
}

TEST_F(Controls, CallsBeforeTheWindowExistsDoNothing) {
    struct Probe {
        const wchar_t* progId;
        DISPID id;
        LONG expected;
    };
    // Each value is what the method answers without a window: no text, no match, no items and no
    // first root. The colour box already answers its dark red, which is 0x80 because red sits in
    // the lowest byte.
    const Probe probes[] = {{kRich, 6, 0}, {kRich, 7, -1}, {kTree, 4, 0}, {kTree, 9, 0}, {kLegend1, 2, 0x80}};
    for (const Probe& probe : probes) {
        CLSID clsid{};
        ASSERT_EQ(CLSIDFromProgID(probe.progId, &clsid), S_OK);
        ComPtr<IDispatch> control;
        // Creates the bare object without a container, so no control window is ever made.
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                   reinterpret_cast<void**>(&control)),
                  S_OK);
        VARIANT result;
        // The find method takes four arguments, while the other probes take none.
        HRESULT hr = probe.id == 7 ? Invoke(control.Get(), 7, DISPATCH_METHOD, &result, std::wstring(L"x"),
                                            LONG(1), LONG(0), LONG(-1))
                                   : Invoke(control.Get(), probe.id, DISPATCH_METHOD, &result);
        ASSERT_EQ(hr, S_OK);
        VARIANT number;
        VariantInit(&number);
        VariantChangeType(&number, &result, 0, VT_I4);
        EXPECT_EQ(number.lVal, probe.expected) << kv::ToUtf8(probe.progId) << " " << probe.id;
    }
    // The legend band's calls need its painter: nothing is drawn or saved without it.
    CLSID clsid{};
    CLSIDFromProgID(kLegend2, &clsid);
    ComPtr<IDispatch> band;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&band)),
              S_OK);
    const std::size_t logged = kv::ui::Log().size();
    // Starting at -1 shows whether the save call writes to the sizes; without a painter they must
    // stay untouched.
    LONG width = -1;
    LONG height = -1;
    BSTR none = nullptr;
    // The same kind of negative parameter brings up a message once the band has its window; here
    // the call succeeds silently.
    EXPECT_EQ(Invoke(band.Get(), 5, DISPATCH_METHOD, nullptr, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0), S_OK);
    EXPECT_EQ(Invoke(band.Get(), 6, DISPATCH_METHOD, nullptr, FALSE, &none, &width, &height), S_OK);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(kv::ui::Log().size(), logged);
}

} // namespace

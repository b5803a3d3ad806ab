// A part's model view rendered and saved as a JPEG picture: the file decodes at the view's size
// and shows the part in its orientation, zoom and colours, with what tools draw over it.
#include "host/api/HostEvents.h"
#include "host/api/ICallout.h"
#include "host/api/IDocExtension.h"
#include "host/api/IEdge.h"
#include "host/api/IEntity.h"
#include "host/api/IFace.h"
#include "host/api/IFeatureManager.h"
#include "host/api/IModelView.h"
#include "host/api/IModeler.h"
#include "host/api/IPartDoc.h"
#include "host/api/ISelectionManager.h"
#include "host/app/Examples.h"
#include "host/builder/PartBuilder.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/EntitySelection.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/Application.h"
#include "host/model/ModelView.h"
#include "host/model/VariantArrays.h"
#include "host/model/tests/TestEventSink.h"
#include "host/ui/macro/MacroRunner.h"
#include "host/ui/view/tests/JpegPicture.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/gl/Context.h"
#include "platform/gl/Gl.h"
#include "platform/mfc/window/CWnd.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;

// Creates the folder when needed and accepts an existing one, so files of an earlier run may still
// lie there. Tests therefore overwrite or remove what they are about to check.
fs::path Folder() {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "view-pictures";
    fs::create_directories(folder);
    return folder;
}

/// An owned BSTR for arguments.
using kv::testing::Text;

using kv::test::Decode;
using kv::test::Decoded;
using kv::test::IsPart;

// Leaves a gap to IsPart, which wants a channel below 220: a pixel of 230 is neither background
// nor part, so a doubtful pixel fails whichever of the two a test expects.
bool IsBackground(const std::array<int, 3>& rgb) {
    return rgb[0] > 245 && rgb[1] > 245 && rgb[2] > 245;
}

// Attach takes over the reference CreateModeler returns instead of adding one. The modeler and the
// body are released on return and the shape is what remains; it is null when no body was made.
GeometryShapePtr Block(const std::array<double, 9>& data) {
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    kv::ComPtr<IBody2> body;
    modeler->CreateBlockBody(data.data(), body.ReleaseAndGetAddressOf());
    return body ? ShapeOfBody(body.Get()) : nullptr;
}

/// A block 10 × 20 × 30 mm standing on the origin, and, when asked, a 5 mm marker cube off to +x.
std::wstring WritePart(const std::string& name, bool marker) {
    // A document needs a configuration and an active one of the same name. Tests pass different
    // names so that they don't open each other's files.
    DocumentData data;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    data.bodies = {{L"Block", Block({0, 0, 0.03, 0, 0, 1, 0.01, 0.02, 0.03})}};
    // The marker has to come second: the test that hides it fetches it as the body at index 1.
    if (marker)
        data.bodies.push_back({L"Marker", Block({0.03, 0, 0.005, 0, 0, 1, 0.005, 0.005, 0.005})});
    fs::path path = Folder() / (name + ".kvlprt");
    EXPECT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
    return path.wstring();
}

/// The box of the pixels that are not background, in a rendered picture.
struct Silhouette {
    // The bounds start inside out, so the first pixel found sets all four; with none found, right
    // stays below left. Both ends are inclusive, hence the + 1: left 10 and right 19 are 10 pixels
    // wide with their centre at 15.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    double Aspect() const { return double(right - left + 1) / (bottom - top + 1); }
    double Centre() const { return (left + right + 1) / 2.0; }
};

// Works on the rendered pixels and not on a decoded JPEG, so exact white can stand for the
// background without a tolerance. The mask drops the top byte, which holds no colour.
Silhouette Measure(const kv::gl::Context& picture) {
    Silhouette s;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if ((picture.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                s.left = std::min(s.left, x);
                s.right = std::max(s.right, x);
                s.top = std::min(s.top, y);
                s.bottom = std::max(s.bottom, y);
            }
    return s;
}

/// Draws a red square over the view's top-left corner when the view has been rendered, and can
/// take repaints over by answering true before them.
class OverlaySink final : public kv::host::testing::TestEventSink {
public:
    OverlaySink() : TestEventSink(DIID_DModelViewEvents) {}
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        // The answer travels back through `result`, which a caller may leave null. With it set to
        // true the view is expected to send no repaint-post event, so `drawn` stays as it was.
        if (id == event::kViewRepaintPre && takeOver && result) {
            result->vt = VT_BOOL;
            result->boolVal = VARIANT_TRUE;
        }
        if (id != event::kViewRepaintPost)
            return S_OK;
        ++drawn;
        // Noted at the time of the event, because the GL calls below need a current context and
        // the view may take it away again once the event is over.
        current = kv::gl::CurrentContext() != nullptr;
        GLint viewport[4] = {};
        // The viewport tells the picture's size, so the projection can map one unit to one pixel
        // whatever size the window has. GL counts y from the bottom, which is why the square hangs
        // from viewport[3].
        glGetIntegerv(GL_VIEWPORT, viewport);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, viewport[2], 0, viewport[3], 0, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        // Without this the square could lose against the model's depth values and stay partly
        // hidden.
        glDisable(GL_DEPTH_TEST);
        glColor3f(1, 0, 0);
        glBegin(GL_TRIANGLES);
        // Two triangles make a square of 20 × 20 pixels, which holds the pixel (5, 5) from the top
        // left that the test looks at.
        const double top = viewport[3];
        glVertex3d(0, top - 20, 0);
        glVertex3d(20, top - 20, 0);
        glVertex3d(20, top, 0);
        glVertex3d(0, top - 20, 0);
        glVertex3d(20, top, 0);
        glVertex3d(0, top, 0);
        glEnd();
        // The model-view matrix was pushed last and is the current mode here, so it is popped
        // first; the projection needs its mode selected before its own pop. The mode ends as
        // model-view again.
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        return S_OK;
    }
    // Returns void because ASSERT macros need it; a failed one leaves this method but not the
    // calling test. The cookie isn't kept, so the sink stays connected for the rest of the test.
    void Connect(IUnknown* source) {
        kv::ComPtr<IConnectionPointContainer> container;
        ASSERT_EQ(source->QueryInterface(IID_IConnectionPointContainer,
                                         reinterpret_cast<void**>(container.ReleaseAndGetAddressOf())),
                  S_OK);
        kv::ComPtr<IConnectionPoint> point;
        ASSERT_EQ(container->FindConnectionPoint(DIID_DModelViewEvents, point.ReleaseAndGetAddressOf()),
                  S_OK);
        DWORD cookie = 0;
        ASSERT_EQ(point->Advise(this, &cookie), S_OK);
    }

    bool takeOver = false;
    // Counts repaint-post events, so a test can tell one drawing from several or none.
    int drawn = 0;
    bool current = false;
};

// Gives each test its own Application. The usual order is Open, Resize, ShowNamedView, Redraw and
// then Picture: the later steps dereference the part and view that Open fills in, and a changed
// orientation or size is looked at after a redraw.
class ViewPicture : public ::testing::Test {
protected:
    void SetUp() override { application_.Attach(new Application); }
    // The part is let go before the application that opened it.
    void TearDown() override {
        part_ = nullptr;
        application_ = nullptr;
    }
    // Fills part_ and view_. An open that returns S_OK without a part fails as well, with the
    // application's own error text in the message. Being fatal only inside this helper, a failure
    // leaves the pointers null for the test that goes on.
    void Open(const std::wstring& path) {
        LONG errors = -1, warnings = -1;
        ASSERT_EQ(application_->OpenDocument(Text(path), doc_type::kNone, open_option::kSilent, Text(L""),
                                             &errors, &warnings, part_.ReleaseAndGetAddressOf()),
                  S_OK);
        ASSERT_TRUE(part_) << kv::ToUtf8(application_->LastOpenError());
        ASSERT_EQ(part_->GetActiveView(view_.ReleaseAndGetAddressOf()), S_OK);
        ASSERT_TRUE(view_);
    }
    /// The active view's window resized to width × height.
    void Resize(int width, int height) {
        // The window's size is the picture's size, on screen and in a saved file, so this is how
        // tests choose their pixel dimensions.
        HWND window = nullptr;
        ASSERT_EQ(view_->GetWindowHandle(&window), S_OK);
        MoveWindow(window, 0, 0, width, height, TRUE);
    }
    // Hands the result back unchecked because some tests expect the save to fail. `saved` goes
    // straight through and may be null, as the overlay test passes it; warnings are dropped.
    HRESULT SaveAs(const fs::path& path, LONG* errors, VARIANT_BOOL* saved) {
        LONG warnings = -1;
        return part_->SaveAs(Text(path.wstring()), 0, 1, errors, &warnings, saved);
    }
    // Looking at the picture can itself cause the drawing of a redraw asked for earlier, so it
    // shows the part as it is at this call. The cast reaches past the COM interface to the
    // implementing class.
    const kv::gl::Context& Picture() { return *static_cast<ModelView*>(view_.Get())->Picture(); }
    /// A plate with a tall boss on one end, saved as `name`, opened and shown isometric at 160 × 120.
    void OpenPlateWithBoss(const char* name) {
        using kv::host::builder::PartBuilder;
        using kv::host::builder::Sketch;
        using kv::host::builder::SketchPlane;
        // The plate is 40 × 20 mm and 10 mm thick. The boss starts on its top at 10 mm, covers x
        // from 25 to 40 mm and adds 30 mm. Tests roll the part back by the feature name "Boss", so
        // that name must stay.
        PartBuilder builder;
        builder.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.04, 0.02), 0.01);
        builder.Extrude(L"Boss", Sketch(SketchPlane::Front(0.01)).Rectangle(0.025, 0, 0.04, 0.02), 0.03);
        DocumentData data = builder.Document();
        data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
        data.activeConfiguration = L"Default";
        const fs::path path = Folder() / (std::string(name) + ".kvlprt");
        ASSERT_TRUE(WriteDocumentFile(path.wstring(), data, nullptr));
        Open(path.wstring());
        Resize(160, 120);
        ASSERT_EQ(part_->ShowNamedView(Text(L"*Isometric"), 7), S_OK);
    }
    /// The part's first body, or null.
    kv::ComPtr<IBody2> FirstBody() {
        kv::ComPtr<IPartDoc> part;
        kv::ComPtr<IBody2> body;
        VARIANT bodies;
        VariantInit(&bodies);
        // The conditions below run in order and stop at the first failure, which leaves `body`
        // null. The pointers in `objects` are used while the variant still holds its array.
        std::vector<IUnknown*> objects;
        if (part_->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf())) == S_OK &&
            part->GetBodies(0, 0, &bodies) == S_OK && VariantToObjects(bodies, &objects) && !objects.empty())
            objects.front()->QueryInterface(IID_IBody2, reinterpret_cast<void**>(body.GetAddressOf()));
        // Comes after the QueryInterface above, which gave `body` a reference of its own; clearing
        // the variant releases the references in its array.
        VariantClear(&bodies);
        return body;
    }

    kv::ComPtr<Application> application_;
    kv::ComPtr<IModelDoc2> part_;
    kv::ComPtr<IModelView> view_;
};

// Saves at three window sizes, once through the document's extension object. The unequal sides of
// the first two would reveal a swapped width and height, and "tall.JPEG" checks that the longer,
// upper-case extension is taken too.
TEST_F(ViewPicture, SaveAsJpegWritesTheViewAtItsWindowSizeShowingThePart) {
    Open(WritePart("block", false));
    struct Case {
        const char* name;
        int width, height;
        bool throughExtension;
    } cases[] = {
        {"front.jpg", 320, 200, false}, {"tall.JPEG", 90, 160, false}, {"extension.jpg", 64, 64, true}};
    for (const Case& c : cases) {
        Resize(c.width, c.height);
        fs::path path = Folder() / c.name;
        LONG errors = -1;
        VARIANT_BOOL saved = 0;
        if (c.throughExtension) {
            kv::ComPtr<IDocExtension> extension;
            // The extension's SaveAs takes one more argument than the part's, passed here as an
            // empty variant; the results come back the same way.
            ASSERT_EQ(part_->GetExtension(extension.ReleaseAndGetAddressOf()), S_OK);
            VARIANT none;
            VariantInit(&none);
            LONG warnings = -1;
            ASSERT_EQ(extension->SaveAs(Text(path.wstring()), 0, 1, none, &errors, &warnings, &saved), S_OK);
        } else {
            ASSERT_EQ(SaveAs(path, &errors, &saved), S_OK) << c.name;
        }
        EXPECT_EQ(errors, 0);
        EXPECT_EQ(saved, 1);
        Decoded picture;
        ASSERT_TRUE(Decode(path, &picture)) << c.name;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        // The middle must show the part and the four corners the background: together they tell
        // that the part is in view, centred and fitted with room around it, not filling or missing
        // the picture.
        EXPECT_TRUE(IsPart(picture.At(c.width / 2, c.height / 2))) << c.name;
        for (auto [x, y] :
             {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}})
            EXPECT_TRUE(IsBackground(picture.At(x, y))) << c.name << " " << x << "," << y;
    }
    // Saving a picture keeps the document's own path.
    BSTR path = nullptr;
    ASSERT_EQ(part_->GetPathName(&path), S_OK);
    EXPECT_EQ(fs::path(path).extension(), ".kvlprt");
    // The string returned by GetPathName belongs to the caller.
    SysFreeString(path);
}

TEST_F(ViewPicture, ARedrawShowsTheBodyAsItIsNowAndTheSameShapeDrawsTheSamePicture) {
    OpenPlateWithBoss("rollback");
    // Returns a copy of the pixels, so `whole` keeps its content while later redraws change the
    // view's picture.
    auto drawn = [&] {
        EXPECT_EQ(view_->Redraw(1), S_OK);
        return Picture().Pixels();
    };
    const std::vector<std::uint8_t> whole = drawn();
    // Two redraws of an unchanged part must agree byte for byte. Without this, the inequality
    // after the rollback could come from drawing noise and would prove nothing.
    EXPECT_EQ(drawn(), whole);
    kv::ComPtr<IFeatureManager> manager;
    ASSERT_EQ(part_->GetFeatureManager(manager.ReleaseAndGetAddressOf()), S_OK);
    VARIANT_BOOL done = 0;
    // Mode 3 with a feature's name takes that feature out of the body; mode 2 further down brings
    // it back, after which the picture equals the first one again.
    ASSERT_EQ(manager->EditRollback(3, Text(L"Boss"), &done), S_OK);
    ASSERT_EQ(done, 1);
    EXPECT_NE(drawn(), whole) << "the rolled-back part shows without its boss";
    ASSERT_EQ(manager->EditRollback(2, Text(L""), &done), S_OK);
    EXPECT_EQ(drawn(), whole);
}

// Follows the picture through four states: whole, rolled back after a redraw, unchanged while no
// redraw is asked for, and whole again. No event sink is connected, and that is the condition for
// the drawing to wait.
TEST_F(ViewPicture, RedrawsNoSinkHearsOfAreDrawnWhenThePictureIsLookedAt) {
    OpenPlateWithBoss("deferred");
    ASSERT_EQ(view_->Redraw(1), S_OK);
    // This look has the first redraw drawn, so what follows starts from a picture that is up to
    // date.
    const std::vector<std::uint8_t> whole = Picture().Pixels();
    kv::ComPtr<IFeatureManager> manager;
    ASSERT_EQ(part_->GetFeatureManager(manager.ReleaseAndGetAddressOf()), S_OK);
    VARIANT_BOOL done = 0;
    // Redrawn, then changed before anyone looks: nothing was drawn for the redraw, and the picture
    // shows the part as it is when looked at.
    ASSERT_EQ(view_->Redraw(1), S_OK);
    ASSERT_EQ(manager->EditRollback(3, Text(L"Boss"), &done), S_OK);
    // The redraw was asked for while the boss was still there, yet the picture lacks it: the
    // drawing happened here, at the look, and not at the call.
    const std::vector<std::uint8_t> rolledBack = Picture().Pixels();
    EXPECT_NE(rolledBack, whole);
    // Nothing has changed since, so a fresh drawing must equal the previous one, which shows that
    // the picture drawn late was complete.
    ASSERT_EQ(view_->Redraw(1), S_OK);
    EXPECT_EQ(Picture().Pixels(), rolledBack);
    // A look with no redraw since keeps the picture.
    ASSERT_EQ(manager->EditRollback(2, Text(L""), &done), S_OK);
    EXPECT_EQ(Picture().Pixels(), rolledBack);
    // The boss is back in the part since the last rollback call, but it takes this redraw to bring
    // it into the picture.
    ASSERT_EQ(view_->Redraw(1), S_OK);
    EXPECT_EQ(Picture().Pixels(), whole);
}

TEST_F(ViewPicture, StandardViewsTurnThePartAndScaleZooms) {
    Open(WritePart("oriented", false));
    Resize(200, 200);
    // The block is 10 wide (x), 20 high (y) and 30 deep (z).
    struct Case {
        const wchar_t* name;
        LONG id;
        double aspect;
    } cases[] = {{L"*Front", 1, 0.5}, {L"*Back", 2, 0.5},    {L"*Left", 3, 1.5},
                 {L"*Right", 4, 1.5}, {L"*Top", 5, 1 / 3.0}, {L"*Bottom", 6, 1 / 3.0}};
    // The expected aspects are width over height of the side looked at: 10 / 20 from the front, 30
    // / 20 from the left, 10 / 30 from the top. Opposite sides share a value, so this test can't
    // tell front from back; the next one does.
    for (const Case& c : cases) {
        ASSERT_EQ(part_->ShowNamedView(Text(c.name), -1), S_OK);
        ASSERT_EQ(view_->Redraw(1), S_OK);
        // The tolerance absorbs rounding at the silhouette's ends: 51 × 100 pixels give 0.51
        // instead of 0.5.
        EXPECT_NEAR(Measure(Picture()).Aspect(), c.aspect, 0.05) << kv::ToUtf8(c.name);
        // By id as well.
        ASSERT_EQ(part_->ShowNamedView(Text(L""), c.id), S_OK);
        ASSERT_EQ(view_->Redraw(1), S_OK);
        EXPECT_NEAR(Measure(Picture()).Aspect(), c.aspect, 0.05) << c.id;
    }
    // The loop ends on the bottom view, so the front view is set again before the zoom is
    // measured.
    ASSERT_EQ(part_->ShowNamedView(Text(L"*Front"), -1), S_OK);
    ASSERT_EQ(view_->Redraw(1), S_OK);
    Silhouette whole = Measure(Picture());
    // The comparison holds as long as the doubled block still fits the 200 pixel window; a
    // silhouette cut off at the border would come out too small.
    ASSERT_EQ(view_->put_Scale(2), S_OK);
    ASSERT_EQ(view_->Redraw(1), S_OK);
    Silhouette zoomed = Measure(Picture());
    // Each height is rounded to whole pixels at both ends and the first one is then doubled, hence
    // the allowance of two pixels: 80 may become 158 to 162.
    EXPECT_NEAR(double(zoomed.bottom - zoomed.top), 2.0 * (whole.bottom - whole.top), 2.0);
}

TEST_F(ViewPicture, ViewsLookFromTheirOwnSide) {
    // The marker cube lies at +x: right of the block seen from the front or the top, left of it
    // seen from the back.
    Open(WritePart("marked", true));
    Resize(300, 300);
    struct Case {
        const wchar_t* name;
        bool markerRight;
    } cases[] = {{L"*Front", true}, {L"*Top", true}, {L"*Back", false}, {L"*Bottom", true}};
    for (const Case& c : cases) {
        ASSERT_EQ(part_->ShowNamedView(Text(c.name), -1), S_OK);
        ASSERT_EQ(view_->Redraw(1), S_OK);
        // The block covers far more of the picture than the marker: the middle of all drawn
        // pixels lies on the block's side of the silhouette's centre.
        const kv::gl::Context& picture = Picture();
        Silhouette s = Measure(picture);
        // Adds up pixel middles, x + 0.5, so that the mean is on the same scale as
        // Silhouette::Centre.
        double sum = 0;
        int count = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                if ((picture.Pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    sum += x + 0.5;
                    ++count;
                }
        // Guards the division below against a picture with nothing drawn in it.
        ASSERT_GT(count, 0);
        double blockMiddle = sum / count;
        // With a block on columns 0 to 99 and a marker a quarter as high on 150 to 199, the centre
        // is 100 and the mean about 64: the mean lies left, so the marker is on the right.
        EXPECT_EQ(blockMiddle < s.Centre(), c.markerRight) << kv::ToUtf8(c.name);
    }
}

TEST_F(ViewPicture, AHiddenBodyIsNotDrawnUntilShownAgain) {
    Open(WritePart("hidden-marker", true));
    Resize(300, 300);
    ASSERT_EQ(part_->ShowNamedView(Text(L"*Front"), -1), S_OK);
    kv::ComPtr<IPartDoc> part;
    ASSERT_EQ(part_->QueryInterface(IID_IPartDoc, reinterpret_cast<void**>(part.GetAddressOf())), S_OK);
    VARIANT list;
    VariantInit(&list);
    ASSERT_EQ(part->GetBodies(0, 1, &list), S_OK);
    ASSERT_TRUE(V_ARRAY(&list));
    ASSERT_EQ(V_ARRAY(&list)->rgsabound[0].cElements, 2u);
    kv::ComPtr<IBody2> marker;
    // Reads the array's data directly; index 1 is the marker because WritePart adds it after the
    // block. QueryInterface takes a separate reference, so the marker outlives the VariantClear
    // that follows.
    static_cast<IDispatch**>(V_ARRAY(&list)->pvData)[1]->QueryInterface(
        IID_IBody2, reinterpret_cast<void**>(marker.GetAddressOf()));
    VariantClear(&list);
    ASSERT_TRUE(marker);

    // From the front the block is 10 wide and 20 high; the marker beside it widens the picture.
    auto aspect = [this] {
        EXPECT_EQ(view_->Redraw(1), S_OK);
        return Measure(Picture()).Aspect();
    };
    const double both = aspect();
    VARIANT_BOOL done = 0;
    ASSERT_EQ(marker->HideBody(1, &done), S_OK);
    // With the marker gone the block stands alone, 10 / 20 = 0.5.
    EXPECT_NEAR(aspect(), 0.5, 0.05);
    ASSERT_EQ(marker->HideBody(0, &done), S_OK);
    // The tolerance allows for no pixel of difference: the silhouette has to be the same as before
    // the hiding.
    EXPECT_NEAR(aspect(), both, 1e-9);
    // Shows that the marker did widen the silhouette at the start. If it had never been drawn, the
    // checks before this one would say nothing about hiding.
    EXPECT_GT(both, 1.0);
}

TEST_F(ViewPicture, ToolsDrawOverTheRenderedViewUnlessTheyTakeTheRepaintOver) {
    Open(WritePart("overlay", false));
    Resize(120, 100);
    // The test owns the reference from `new` and gives it back on the last line; the connection
    // made by Advise holds its own.
    auto* sink = new OverlaySink;
    sink->Connect(view_.Get());
    fs::path path = Folder() / "overlay.jpg";
    LONG errors = -1;
    ASSERT_EQ(SaveAs(path, &errors, nullptr), S_OK);
    // Saving repaints the view exactly once, with a context current while the sink draws.
    EXPECT_EQ(sink->drawn, 1);
    EXPECT_TRUE(sink->current);
    Decoded picture;
    ASSERT_TRUE(Decode(path, &picture));
    auto corner = picture.At(5, 5);
    // The bounds stay short of 255 and 0 because JPEG compression shifts colours a little. The
    // pixel (5, 5) lies well inside the 20 pixel square.
    EXPECT_GT(corner[0], 230);
    EXPECT_LT(corner[1], 40);
    EXPECT_TRUE(IsBackground(picture.At(119, 99)));
    // The context made current for the drawing must be released again when the save is over, so
    // that nothing afterwards draws into the view by accident.
    EXPECT_EQ(kv::gl::CurrentContext(), nullptr);

    // A sink that takes the repaint over gets no drawing event; the picture stays the last one.
    sink->takeOver = true;
    // Both ways of asking for a repaint go through the sink's answer, so neither raises the count.
    ASSERT_EQ(view_->Redraw(1), S_OK);
    ASSERT_EQ(view_->Invalidate(1), S_OK);
    EXPECT_EQ(sink->drawn, 1);
    // Pixels keep red in the lowest byte, so 0x0000FF is the red of the square drawn earlier.
    EXPECT_EQ(Picture().Pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
    sink->Release();
}

/// Counts a document's selection events.
class SelectionEvents final : public kv::host::testing::TestEventSink {
public:
    SelectionEvents() : TestEventSink(DIID_DPartDocEvents) {}
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        // The comparison counts as 1 or 0, so other events of the document leave the number alone.
        changes += id == event::kSelectionChange;
        return S_OK;
    }
    int changes = 0;
};

/// Pixels of the picture whose colour `match` accepts.
template <class Match> int CountPixels(const kv::gl::Context& picture, Match match) {
    // Splits a pixel from its lowest byte upward into red, green and blue: 0x0000FF reaches
    // `match` as (255, 0, 0).
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const unsigned pixel = picture.Pixel(x, y);
            count += match(int(pixel & 0xFF), int(pixel >> 8 & 0xFF), int(pixel >> 16 & 0xFF));
        }
    return count;
}

TEST_F(ViewPicture, HighlightsCalloutsAndGroupSelectionsOfToolsShowUntilCleared) {
    Open(WritePart("highlights", false));
    Resize(160, 120);
    // Seen from a corner, every face and edge of the block covers pixels.
    ASSERT_EQ(part_->ShowNamedView(Text(L"*Isometric"), 7), S_OK);
    const kv::ComPtr<IBody2> body = FirstBody();
    ASSERT_TRUE(body);
    std::vector<IUnknown*> objects;
    kv::ComPtr<IFace2> face;
    ASSERT_EQ(body->IGetFirstFace(face.GetAddressOf()), S_OK);
    VARIANT edges;
    VariantInit(&edges);
    ASSERT_EQ(face->GetEdges(&edges), S_OK);
    objects.clear();
    ASSERT_TRUE(VariantToObjects(edges, &objects));
    kv::ComPtr<IEdge> edge, other;
    // Both edges border the face that is coloured below. They are fetched before the variant is
    // cleared, which releases the array's references.
    objects[0]->QueryInterface(IID_IEdge, reinterpret_cast<void**>(edge.GetAddressOf()));
    objects[1]->QueryInterface(IID_IEdge, reinterpret_cast<void**>(other.GetAddressOf()));
    VariantClear(&edges);

    // The limits accept a nearly pure colour and nothing else, so the block's ordinary shaded
    // faces don't count; the zero for red further down confirms it.
    auto red = [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; };
    auto green = [](int r, int g, int b) { return g > 200 && r < 60 && b < 60; };
    auto black = [](int r, int g, int b) { return r < 40 && g < 40 && b < 40; };
    ASSERT_EQ(view_->Redraw(1), S_OK);
    // The plain view may already hold near-black pixels. This number is the baseline that the
    // callout's text must exceed and that clearing must restore.
    const int blackBefore = CountPixels(Picture(), black);
    EXPECT_EQ(CountPixels(Picture(), red), 0);
    // The three middle arguments are red, green and blue: the face turns red and the edge green,
    // two colours that can be counted apart.
    ASSERT_EQ(face->SetDisplayOverride(1, 1, 0, 0, 1), S_OK);
    ASSERT_EQ(edge->SetDisplayOverride(1, 0, 1, 0, 1), S_OK);
    kv::ComPtr<ISelectionManager> selection;
    ASSERT_EQ(part_->GetSelectionManager(selection.GetAddressOf()), S_OK);
    kv::ComPtr<ISelectData> callout;
    ASSERT_EQ(selection->CreateSelectData(callout.GetAddressOf()), S_OK);
    callout->put_Text(Text(L"Length: 10mm"));
    kv::ComPtr<IEntity> entity;
    other->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()));
    LONG index = -1;
    ASSERT_EQ(entity->AttachTextItem(0, 0, callout.Get(), &index), S_OK);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(view_->Redraw(1), S_OK);
    // A face covers an area and an edge just a thin line, so the face has to show many more pixels
    // than the edge.
    EXPECT_GT(CountPixels(Picture(), red), 100) << "the face in its colour";
    EXPECT_GT(CountPixels(Picture(), green), 10) << "the edge in its colour";
    EXPECT_GT(CountPixels(Picture(), black), blackBefore + 20) << "the callout's text";

    // Both edges selected by one call: one selection event.
    auto* events = new SelectionEvents;
    kv::ComPtr<IConnectionPointContainer> container;
    part_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.GetAddressOf()));
    kv::ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID_DPartDocEvents, point.GetAddressOf()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(events, &cookie), S_OK);
    IDispatch* both[] = {edge.Get(), other.Get()};
    LONG selected = 0;
    // The two edges go in with a single call. Selecting them one at a time would be free to raise
    // two events, while a tool that selects a group expects to hear of it once.
    ASSERT_EQ(part_->MultiSelect(2, both, 1, nullptr, &selected), S_OK);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(events->changes, 1);
    LONG count = 0;
    selection->GetSelectedObjectCount(-1, &count);
    EXPECT_EQ(count, 2);
    // Disconnects before the test gives up its own reference, so the later selections no longer
    // reach the counter.
    point->Unadvise(cookie);
    events->Release();

    ASSERT_EQ(part_->ClearAllHighlights(0), S_OK);
    ASSERT_EQ(view_->Redraw(1), S_OK);
    EXPECT_EQ(CountPixels(Picture(), red), 0);
    EXPECT_EQ(CountPixels(Picture(), green), 0);
    // Exact equality is possible because the same state draws the same pixels; a single leftover
    // pixel of text would fail it.
    EXPECT_EQ(CountPixels(Picture(), black), blackBefore);

    // Selecting with data that carries a text shows the text as a callout too, and the item
    // takes the data's mark.
    kv::ComPtr<IEntity> faceEntity;
    face->QueryInterface(IID_IEntity, reinterpret_cast<void**>(faceEntity.GetAddressOf()));
    // The data object still carries the text set earlier. The count asked for mark 7 finds the
    // face alone, which shows that the selected item took the mark from the data.
    callout->put_Mark(7);
    VARIANT_BOOL done = 0;
    ASSERT_EQ(faceEntity->SelectWithData(0, callout.Get(), &done), S_OK);
    EXPECT_EQ(done, 1);
    LONG marked = 0;
    selection->GetSelectedObjectCount(7, &marked);
    EXPECT_EQ(marked, 1);
    ASSERT_EQ(view_->Redraw(1), S_OK);
    EXPECT_GT(CountPixels(Picture(), black), blackBefore + 20);
}

// Colours one face, then the body, then the part, in red, green and blue, and counts pixels to see
// which colour wins. The order is face before body before part, and removing a colour uncovers the
// next one behind it.
TEST_F(ViewPicture, FacesShowTheClosestAppearanceOfFaceBodyAndPart) {
    Open(WritePart("appearance", false));
    Resize(160, 120);
    ASSERT_EQ(part_->ShowNamedView(Text(L"*Isometric"), 7), S_OK);
    const kv::ComPtr<IBody2> body = FirstBody();
    ASSERT_TRUE(body);
    kv::ComPtr<IFace2> face;
    ASSERT_EQ(body->IGetFirstFace(face.GetAddressOf()), S_OK);

    // Nine values: a pure colour with the part's lighting values.
    auto values = [](double red, double green, double blue) {
        // The variant returned owns an array, so the caller has to clear it, as `set` does after
        // the call.
        VARIANT packed;
        VariantInit(&packed);
        DoublesToVariant({red, green, blue, 0.9, 0.6, 0.5, 0.4, 0, 0}, &packed);
        return packed;
    };
    // Shading darkens a colour but keeps its hue: its own channel stands out, the others stay dark.
    auto only = [](int channel) {
        // Captures `channel` by value, as the returned function is used after the outer call has
        // ended. The other two channels are found by wrapping round: for 2 they are (2 + 1) % 3 =
        // 0 and (2 + 2) % 3 = 1.
        return [channel](int r, int g, int b) {
            const int c[3] = {r, g, b};
            return c[channel] > 80 && c[(channel + 1) % 3] < 40 && c[(channel + 2) % 3] < 40;
        };
    };
    auto shown = [&](int channel) {
        EXPECT_EQ(view_->Redraw(1), S_OK);
        return CountPixels(Picture(), only(channel));
    };
    enum { kRed, kGreen, kBlue };
    // A generic pointer, because face, body and part are set through different interfaces that
    // offer the same method.
    auto set = [&](auto* entity, double r, double g, double b) {
        VARIANT packed = values(r, g, b);
        VARIANT_BOOL done = 0;
        EXPECT_EQ(entity->SetMaterialPropertyValues(packed, &done), S_OK);
        EXPECT_EQ(done, 1);
        VariantClear(&packed);
    };
    // Makes sure that no pixel passes as red before a face is coloured, so any red found later
    // comes from the call above it.
    EXPECT_EQ(shown(kRed), 0);
    // The first face the view shows, in its own colour.
    for (; face; face = [&] {
             // Starts null, so when no face follows, the loop ends with a null `face` and the
             // assertion after it reports that none was visible.
             kv::ComPtr<IFace2> next;
             face->IGetNextFace(next.GetAddressOf());
             return next;
         }()) {
        set(face.Get(), 1, 0, 0);
        // An isometric view shows three of a block's six faces. A face turned away brings no red
        // into the picture, loses its colour again and makes way for the next, so one face stays
        // red at the end.
        if (shown(kRed) > 100)
            break;
        VARIANT_BOOL done = 0;
        ASSERT_EQ(face->RemoveMaterialProperty(&done), S_OK);
        EXPECT_EQ(done, 1);
    }
    ASSERT_TRUE(face) << "no face showed in its own colour";
    set(body.Get(), 0, 1, 0);
    EXPECT_GT(shown(kRed), 100) << "the face's own colour comes before its body's";
    EXPECT_GT(shown(kGreen), 100) << "the other faces in their body's colour";
    VARIANT_BOOL done = 0;
    // The body's green must go first, as it would otherwise cover the part's blue on the faces
    // without a colour of their own.
    ASSERT_EQ(body->RemoveMaterialProperty(&done), S_OK);
    set(part_.Get(), 0, 0, 1);
    EXPECT_EQ(shown(kGreen), 0);
    EXPECT_GT(shown(kBlue), 100) << "the other faces in the part's colour";
    ASSERT_EQ(face->RemoveMaterialProperty(&done), S_OK);
    EXPECT_EQ(shown(kRed), 0) << "a face without its own colour takes the part's again";
}

TEST_F(ViewPicture, CalloutsShowAtTheirTargetAndLabelsAtTheEntitySelectedWithThem) {
    const fs::path path = Folder() / "callouts.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(path.wstring(), SymmetricExample(), nullptr));
    Open(path.wstring());
    Resize(160, 120);
    ASSERT_EQ(part_->ShowNamedView(Text(L"*Isometric"), 7), S_OK);
    auto black = [](int r, int g, int b) { return r < 40 && g < 40 && b < 40; };
    ASSERT_EQ(view_->Redraw(1), S_OK);
    // Baseline for both halves of the test. The label is cleared before the callout is tried, so
    // the same number serves for either.
    const int before = CountPixels(Picture(), black);

    // A label shows at the face selected with it, under the text the tool gave it.
    kv::ComPtr<ISelectData> label;
    ASSERT_EQ(part_->CreateEntityLabel(label.GetAddressOf()), S_OK);
    BSTR text = nullptr;
    label->get_Text(&text);
    // A new label comes with a text of its own, which the tool then replaces.
    EXPECT_EQ(std::wstring(text), L"Entity");
    SysFreeString(text);
    label->put_Text(Text(L"Symmetric"));
    const kv::ComPtr<IBody2> body = FirstBody();
    ASSERT_TRUE(body);
    kv::ComPtr<IFace2> face;
    ASSERT_EQ(body->IGetFirstFace(face.GetAddressOf()), S_OK);
    kv::ComPtr<IEntity> entity;
    face->QueryInterface(IID_IEntity, reinterpret_cast<void**>(entity.GetAddressOf()));
    VARIANT_BOOL done = 0;
    // The label has no place until it is selected together with an entity; the face gives it the
    // position where it shows.
    ASSERT_EQ(entity->SelectWithData(0, label.Get(), &done), S_OK);
    ASSERT_EQ(view_->Redraw(1), S_OK);
    EXPECT_GT(CountPixels(Picture(), black), before + 20) << "the label's text";
    ASSERT_EQ(part_->ClearAllHighlights(0), S_OK);

    // A callout selected with a reference plane by name shows only once it has a target: a plane
    // gives it no place of its own.
    kv::ComPtr<ICalloutFactory> factory;
    ASSERT_EQ(part_->GetCalloutFactory(factory.GetAddressOf()), S_OK);
    kv::ComPtr<ICallout> callout;
    // A callout needs at least one row. The rows are counted from 0, so in a callout with one row
    // the index 1 is refused and 0 is accepted.
    EXPECT_EQ(factory->CreateCallout(0, nullptr, callout.GetAddressOf()), E_INVALIDARG);
    ASSERT_EQ(factory->CreateCallout(1, nullptr, callout.GetAddressOf()), S_OK);
    EXPECT_EQ(callout->put_Label(1, Text(L"x")), E_INVALIDARG);
    ASSERT_EQ(callout->put_Label(0, Text(L"Unmatched component")), S_OK);
    VARIANT_BOOL selected = 0;
    ASSERT_EQ(
        part_->SelectByID(Text(L"Right Plane"), Text(L"PLANE"), 0, 0, 0, 0, 0, callout.Get(), 0, &selected),
        S_OK);
    ASSERT_EQ(selected, 1);
    ASSERT_EQ(view_->Redraw(1), S_OK);
    // The selection succeeded, yet the picture holds exactly as much black as before: without a
    // target the text isn't drawn anywhere.
    EXPECT_EQ(CountPixels(Picture(), black), before);
    // Row 0 gets its target as a model point in metres, here 5, 10 and 30 mm. The callout belongs
    // to the selection already, so the next redraw shows it.
    ASSERT_EQ(callout->SetTargetPoint(0, 0.005, 0.01, 0.03), S_OK);
    ASSERT_EQ(view_->Redraw(1), S_OK);
    EXPECT_GT(CountPixels(Picture(), black), before + 20) << "the callout's text at its target";
}

TEST_F(ViewPicture, TemporaryBodiesShowInTheirColourUntilHiddenAndDisplayModesAreKeptPerDocument) {
    Open(WritePart("shown-body", false));
    Resize(160, 120);
    ASSERT_EQ(part_->ShowNamedView(Text(L"*Isometric"), 7), S_OK);
    // Accepts nearly pure blue, which the part itself doesn't show, as the zero below confirms.
    auto blue = [](int r, int g, int b) { return b > 200 && r < 60 && g < 60; };
    ASSERT_EQ(view_->Redraw(1), S_OK);
    EXPECT_EQ(CountPixels(Picture(), blue), 0);

    // A block beside the part, no feature of it: shown in pure blue, then taken out again.
    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    // Placed away from the part along x, so its pixels aren't hidden behind the part's own block.
    const double box[9] = {0.02, 0, 0.01, 0, 0, 1, 0.01, 0.01, 0.01};
    kv::ComPtr<IBody2> temporary;
    ASSERT_EQ(modeler->CreateBlockBody(box, temporary.GetAddressOf()), S_OK);
    VARIANT_BOOL done = 0;
    // The colour has red in its lowest byte, as COLORREF does, so 0xFF0000 is blue. The body
    // belongs to no feature and is shown in this document until Hide is called.
    ASSERT_EQ(temporary->Display(part_.Get(), 0xFF0000, 1, &done), S_OK);
    EXPECT_EQ(done, 1);
    ASSERT_EQ(view_->Redraw(1), S_OK);
    EXPECT_GT(CountPixels(Picture(), blue), 50);
    ASSERT_EQ(temporary->Hide(part_.Get()), S_OK);
    ASSERT_EQ(view_->Redraw(1), S_OK);
    EXPECT_EQ(CountPixels(Picture(), blue), 0);
    // Hiding twice, or in a document that never showed it, changes nothing.
    EXPECT_EQ(temporary->Hide(part_.Get()), S_OK);
    // Without a document the call still returns S_OK; `done` tells that nothing was shown.
    EXPECT_EQ(temporary->Display(nullptr, 0xFF0000, 1, &done), S_OK);
    EXPECT_EQ(done, 0);

    // Display modes: 1–5 exclusive, 6 a switch; a new window shows the document's mode.
    auto on = [this](LONG mode) {
        // Starts at 9, neither on nor off, so a call that left the value unwritten would fail the
        // comparison.
        VARIANT_BOOL value = 9;
        EXPECT_EQ(view_->get_DisplayMode(mode, &value), S_OK) << mode;
        return value;
    };
    // A new view starts in mode 2 with the switch 6 off. Turning mode 5 on must turn 2 off, while
    // 6 can be on beside it.
    EXPECT_EQ(on(2), 1);
    EXPECT_EQ(on(6), 0);
    ASSERT_EQ(part_->SetDisplayMode(5, 1), S_OK);
    ASSERT_EQ(part_->SetDisplayMode(6, 1), S_OK);
    EXPECT_EQ(on(2), 0);
    EXPECT_EQ(on(5), 1);
    EXPECT_EQ(on(6), 1);
    // The valid modes run from 1 to 6: the value just above them is refused when setting, and the
    // one just below when reading.
    EXPECT_EQ(part_->SetDisplayMode(7, 1), E_INVALIDARG);
    VARIANT_BOOL value = 0;
    EXPECT_EQ(view_->get_DisplayMode(0, &value), E_INVALIDARG);
    kv::ComPtr<IModelView> second;
    ASSERT_EQ(part_->CreateNewWindow(second.GetAddressOf()), S_OK);
    ASSERT_TRUE(second);
    // A different view object must come back; asking the first view again would not show that the
    // mode is kept by the document.
    ASSERT_NE(second.Get(), view_.Get());
    EXPECT_EQ(second->get_DisplayMode(5, &value), S_OK);
    EXPECT_EQ(value, 1);
}

TEST_F(ViewPicture, AFailedSaveReportsTheErrorAndWritesNothing) {
    Open(WritePart("unsaved", false));
    fs::path missing = Folder() / "no-such-folder" / "view.jpg";
    // Both outputs start at -1, a value that neither check accepts, so the 1 and the 0 must have
    // been written by the failed call.
    LONG errors = -1;
    VARIANT_BOOL saved = -1;
    EXPECT_EQ(SaveAs(missing, &errors, &saved), E_FAIL);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(saved, 0);
    // The save must not create the missing folder on its way to failing.
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    // A closed document has no view to save.
    fs::path folder = Folder() / "closed";
    // This folder does exist, so here the failure comes from the closed document and not from the
    // path. No other test writes into it, which lets the emptiness check at the end count.
    fs::create_directories(folder);
    ASSERT_EQ(application_->CloseDocument(Text(L"unsaved.kvlprt")), S_OK);
    // The test still holds its references to the view and the part after the close; calls on them
    // have to fail with an error and not act on the closed document.
    EXPECT_EQ(view_->Redraw(1), E_FAIL);
    EXPECT_EQ(SaveAs(folder / "view.jpg", &errors, &saved), E_FAIL);
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(ViewPicture, AMacroSavesAViewPictureThroughItsOutArguments) {
    fs::path part = WritePart("macro-part", false);
    fs::path picture = Folder() / "macro.jpg";
    // The macro opens the part on its own, without the fixture's Open. `errors` and `warnings` are
    // declared as Long because both calls write their results into them.
    std::wstring macro = L"Dim errors As Long\nDim warnings As Long\n"
                         L"Set part = kvApp.OpenDocument(\"" +
                         part.wstring() +
                         L"\", 0, 1, \"\", errors, warnings)\n"
                         L"part.ShowNamedView(\"*Isometric\", 7)\n"
                         L"saved = part.SaveAs(\"" +
                         picture.wstring() + L"\", 0, 1, errors, warnings)\n";
    MacroResult result = RunMacroText(macro, static_cast<IKelvane*>(application_.Get()));
    ASSERT_TRUE(result.ok) << result.line << ": " << result.message;
    Decoded decoded;
    ASSERT_TRUE(Decode(picture, &decoded));
    // The window was never resized, so 800 × 600 is the size a view has when a document is opened.
    EXPECT_EQ(decoded.width, 800);
    EXPECT_EQ(decoded.height, 600);
    EXPECT_TRUE(IsPart(decoded.At(400, 300)));
    EXPECT_TRUE(IsBackground(decoded.At(0, 0)));
}

TEST_F(ViewPicture, TheExampleMacroSavesThePictureOfTheExampleBracket) {
    // The main job: the shipped macro, played in the folder of the shipped examples.
    fs::path folder = Folder() / "examples";
    std::wstring message;
    ASSERT_TRUE(WriteExamples(folder.wstring(), &message)) << kv::ToUtf8(message);
    // The folder outlasts a test run, so a copy of the macro may be there already and has to be
    // replaced.
    fs::copy_file(KV_EXAMPLE_MACRO, folder / "view-picture.kvb", fs::copy_options::overwrite_existing);
    // The macro is started by its bare file name and leaves bracket.jpg in the current folder.
    // That folder is a setting of the whole process, so it is put back before the first assertion
    // that could leave the test early.
    fs::path before = fs::current_path();
    fs::current_path(folder);
    MacroResult result = RunMacroFile(L"view-picture.kvb", static_cast<IKelvane*>(application_.Get()));
    fs::current_path(before);
    ASSERT_TRUE(result.ok) << result.line << ": " << result.message;
    Decoded picture;
    ASSERT_TRUE(Decode(folder / "bracket.jpg", &picture));
    EXPECT_EQ(picture.width, 800);
    EXPECT_EQ(picture.height, 600);
    EXPECT_TRUE(IsBackground(picture.At(0, 0)));
    EXPECT_TRUE(IsBackground(picture.At(799, 599)));
    // Size and corners are checked for an empty view too; what follows needs a body to look for.
    if (BracketExample().bodies.empty())
        GTEST_SKIP() << "the example bracket has no bodies yet: its picture is the empty view";
    // The framed part covers the middle of the picture, holes or not.
    int partPixels = 0;
    for (int y = 250; y < 350; ++y)
        for (int x = 350; x < 450; ++x)
            partPixels += IsPart(picture.At(x, y));
    EXPECT_GT(partPixels, 2000);
}

// Dark means a channel mean below 128, which sorts the grey rims that JPEG leaves around thin
// black lines: grey 127 adds up to 381 and counts, grey 128 to 384 and doesn't.
bool IsInk(const std::array<int, 3>& rgb) {
    return rgb[0] + rgb[1] + rgb[2] < 3 * 128;
}

/// Ink pixels in the box [left, right) × [top, bottom) of a decoded picture, and their extent.
struct Ink {
    // With a count of 0 the box keeps its inside-out start values, so the count is to be checked
    // before the box is used.
    int count = 0;
    Silhouette box;
};

// Decoded::At doesn't check its arguments, so the box has to lie within the picture.
Ink InkIn(const Decoded& picture, int left, int top, int right, int bottom) {
    Ink ink;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (IsInk(picture.At(x, y))) {
                ++ink.count;
                ink.box.left = std::min(ink.box.left, x);
                ink.box.right = std::max(ink.box.right, x);
                ink.box.top = std::min(ink.box.top, y);
                ink.box.bottom = std::max(ink.box.bottom, y);
            }
    return ink;
}

TEST_F(ViewPicture, ADrawingSavedAsAPictureShowsItsSheetAndTheVisibleEdgesOfItsViews) {
    // A 10 × 20 mm block, with a small cube straight behind it as the front view sees it: the
    // cube's edges are hidden there and show in the top view.
    DocumentData part;
    part.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    part.activeConfiguration = L"Default";
    part.bodies = {{L"Block", Block({0, 0, 0.03, 0, 0, 1, 0.01, 0.02, 0.03})},
                   {L"Behind", Block({0, 0, -0.02, 0, 0, 1, 0.004, 0.004, 0.004})}};
    const fs::path partPath = Folder() / "sheet-block.kvlprt";
    ASSERT_TRUE(WriteDocumentFile(partPath.wstring(), part, nullptr));
    // A view names its model by path, so the part file is written before the drawing that refers
    // to it.
    auto view = [&](const wchar_t* name, const wchar_t* orientation, std::array<double, 4> outline) {
        DrawingViewData made;
        made.name = name;
        made.modelPath = partPath.wstring();
        made.configuration = L"Default";
        made.orientation = orientation;
        made.outline = outline;
        return made;
    };
    DocumentData drawing;
    drawing.kind = DocumentKind::Drawing;
    SheetData sheet;
    sheet.name = L"Sheet1";
    sheet.width = 0.297;
    sheet.height = 0.21;
    sheet.views = {view(L"Drawing View1", L"*Front", {0.04, 0.1, 0.12, 0.16}),
                   view(L"Drawing View2", L"*Top", {0.16, 0.03, 0.24, 0.08})};
    drawing.sheets = {sheet};
    drawing.currentSheet = L"Sheet1";
    const fs::path drawingPath = Folder() / "sheet.kvldrw";
    ASSERT_TRUE(WriteDocumentFile(drawingPath.wstring(), drawing, nullptr));
    Open(drawingPath.wstring());
    // 2000 pixels per sheet metre: the sheet fills the picture.
    Resize(594, 420);
    const fs::path path = Folder() / "sheet.jpg";
    // Removes the picture of an earlier run, which could otherwise pass the checks when this save
    // writes nothing.
    fs::remove(path);
    LONG errors = -1;
    VARIANT_BOOL saved = 0;
    ASSERT_EQ(SaveAs(path, &errors, &saved), S_OK);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(errors, 0);
    Decoded picture;
    ASSERT_TRUE(Decode(path, &picture));
    ASSERT_EQ(picture.width, 594);
    ASSERT_EQ(picture.height, 420);
    // The sheet's border runs along the picture's edges.
    EXPECT_TRUE(IsInk(picture.At(0, 210)));
    EXPECT_TRUE(IsInk(picture.At(297, 419)));
    // Front view (x 80–240, y 100–220 from the top): the block's 10 × 20 outline fitted to the
    // view's height, 60 × 120 pixels about the view's centre, and nothing inside it.
    const Ink front = InkIn(picture, 80, 100, 240, 220 + 1);
    EXPECT_GT(front.count, 200);
    // At 120 pixels for 20 mm a millimetre takes 6 pixels. The 10 mm width becomes 60, centred on
    // 160, hence 130 to 190.
    EXPECT_NEAR(front.box.left, 130, 3);
    EXPECT_NEAR(front.box.right, 190, 3);
    EXPECT_NEAR(front.box.top, 100, 3);
    EXPECT_NEAR(front.box.bottom, 220, 3);
    // Stays about four pixels away from the outline, so the lines and their blur don't count. The
    // cube behind would be 24 pixels wide at this scale and fall inside this box if its edges
    // weren't hidden.
    EXPECT_EQ(InkIn(picture, 134, 104, 187, 217).count, 0) << "an edge no face hides shows through";
    // Top view (x 320–480, y 260–360): the cube above the block (it lies behind it), the two
    // filling the view's height, with paper between them.
    const Ink top = InkIn(picture, 320, 255, 480, 366);
    EXPECT_GT(top.count, 100);
    EXPECT_NEAR(top.box.top, 260, 3);
    EXPECT_NEAR(top.box.bottom, 360, 3);
    // These rows lie in the gap between cube and block. They start at 272 to clear the cube's
    // lower edge and stop before row 300.
    EXPECT_EQ(InkIn(picture, 320, 272, 480, 300).count, 0);
    // Between the views the sheet stays empty.
    EXPECT_EQ(InkIn(picture, 260, 20, 310, 240).count, 0);
}

} // namespace

// Keeping one view in step with another writes only what differs beyond the tolerance.
#include "framework/docs/CKvGraphicsView.h"

#include "framework/docs/CKvModelDoc.h"
#include "host/api/IKelvane.h"
#include "host/api/IModelView.h"
#include "host/files/DocumentFile.h"
#include "host/model/Application.h"
#include "host/model/CallLog.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using kv::testing::Text;

struct SyncCase {
    const char* what;
    double orientationShift; ///< added to the first rotation value of the other view
    double scale;            ///< the other view's scale (this view has 1)
    std::vector<std::string> writes;
};

TEST(GraphicsView, SyncWithWritesOnlyWhatDiffers) {
    const SyncCase cases[] = {
        {"identical", 0.0, 1.0, {}},
        {"within tolerance", 5e-10, 1.0, {}},
        {"orientation off", 1e-6, 1.0, {"put_Orientation"}},
        // The host's sixteen orientation values carry the scale too.
        {"scale", 0.0, 3.0, {"put_Orientation", "put_Scale"}},
    };
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "views";
    fs::create_directories(folder);
    kv::host::DocumentData data;
    data.kind = kv::host::DocumentKind::Part;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    const std::wstring path = (folder / "sync.kvlprt").wstring();
    ASSERT_TRUE(kv::host::WriteDocumentFile(path, data, nullptr));

    for (const SyncCase& c : cases) {
        kv::ComPtr<kv::host::Application> host;
        host.Attach(new kv::host::Application);
        kv::ComPtr<IModelDoc2> doc;
        LONG errors = -1, warnings = -1;
        ASSERT_EQ(
            host->OpenDocument(Text(path), 0, 1, Text(L""), &errors, &warnings, doc.ReleaseAndGetAddressOf()),
            S_OK);
        ASSERT_TRUE(doc);
        CKvModelDoc wrapper(doc.Get());
        IModelView* first = nullptr;
        IModelView* second = nullptr;
        ASSERT_EQ(doc->GetActiveView(&first), S_OK);
        ASSERT_EQ(doc->CreateNewWindow(&second), S_OK);
        wrapper.AddView(first);
        wrapper.AddView(second);
        ASSERT_EQ(wrapper.GetViewCount(), 2);
        CKvGraphicsView* mine = wrapper.GetView(0);
        CKvGraphicsView* other = wrapper.GetView(1);

        double orientation[16], translation[3], scale = 0;
        ASSERT_TRUE(other->GetViewTransform(orientation, scale, translation));
        orientation[0] += c.orientationShift;
        ASSERT_TRUE(other->SetViewTransform(orientation, c.scale, translation));

        kv::host::CallLog& log = kv::host::CallLog::Instance();
        log.Clear();
        log.SetEnabled(true);
        mine->SyncWith(*mine);
        EXPECT_TRUE(log.Find("put_Orientation").empty() && log.Find("put_Scale").empty()) << c.what;
        mine->SyncWith(*other);
        log.SetEnabled(false);
        std::vector<std::string> writes;
        for (const kv::host::CallRecord& record : log.Records())
            if (record.method.rfind("put_", 0) == 0)
                writes.push_back(record.method);
        EXPECT_EQ(writes, c.writes) << c.what;
        double mineOrientation[16], mineTranslation[3], mineScale = 0;
        ASSERT_TRUE(mine->GetViewTransform(mineOrientation, mineScale, mineTranslation));
        EXPECT_NEAR(mineScale, c.scale, 1e-12) << c.what;
    }
}

TEST(GraphicsView, TheViewChangeKeepsTheViewObjectAndTheCheckFollowsTheDisplayMode) {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "views";
    fs::create_directories(folder);
    kv::host::DocumentData data;
    data.kind = kv::host::DocumentKind::Part;
    data.configurations = {{L"Default", L"", L"", L"", L"", {}, ""}};
    data.activeConfiguration = L"Default";
    const std::wstring path = (folder / "check.kvlprt").wstring();
    ASSERT_TRUE(kv::host::WriteDocumentFile(path, data, nullptr));
    kv::ComPtr<kv::host::Application> host;
    host.Attach(new kv::host::Application);
    kv::ComPtr<IModelDoc2> doc;
    LONG errors = -1, warnings = -1;
    ASSERT_EQ(
        host->OpenDocument(Text(path), 0, 1, Text(L""), &errors, &warnings, doc.ReleaseAndGetAddressOf()),
        S_OK);
    CKvModelDoc wrapper(doc.Get());
    EXPECT_EQ(wrapper.FindChildAndCheck(), 0) << "no view wrapper yet";
    IModelView* view = nullptr;
    ASSERT_EQ(doc->GetActiveView(&view), S_OK);
    wrapper.AddView(view);
    CKvGraphicsView* wrapped = wrapper.FindChildByHostObject();
    ASSERT_NE(wrapped, nullptr);
    EXPECT_NE(wrapped->GetViewObject(), nullptr) << "attaching runs the view change";

    int mode = 0, first = -1;
    EXPECT_TRUE(wrapped->GetActiveDisplayMode(mode, first));
    EXPECT_EQ(mode, 2) << "a new view is shaded";
    EXPECT_EQ(first, 0);
    EXPECT_EQ(wrapper.FindChildAndCheck(), 0);
    ASSERT_EQ(doc->SetDisplayMode(4, VARIANT_TRUE), S_OK);
    EXPECT_TRUE(wrapped->GetActiveDisplayMode(mode, first));
    EXPECT_EQ(mode, 4);
    EXPECT_EQ(wrapper.FindChildAndCheck(), 1) << "the view's state, asked only outside state 2";
}

} // namespace

// The page handler without a host: forwarding, its fixed answers, and a host that keeps calling
// the handler after the page is gone (run under AddressSanitizer).
#include "pageframework/page/dnPMPropPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs the hooks it overrides in call order, with the id where one matters, so a single vector
// comparison proves both which operation each callback reached and the sequence.
class RecordingPage : public dnPMPropPage {
public:
    // The null application leaves the page without a host page, yet its handler still exists,
    // which is all these tests need.
    RecordingPage() : dnPMPropPage(nullptr, CString(L""), 12) {}
    int OnCloseAccept() override {
        calls.push_back("accept");
        return refuse;
    }
    void OnCloseCancel() override { calls.push_back("cancel"); }
    void OnCloseReason4() override { calls.push_back("reason4"); }
    void OnCloseReason5() override { calls.push_back("reason5"); }
    void OnPageClosed() override { calls.push_back("closed"); }
    void OnButtonPressed(int id) override { calls.push_back("button " + std::to_string(id)); }
    void OnValueEvent(int id, double) override { calls.push_back("value " + std::to_string(id)); }

    std::vector<std::string> calls;
    // Returned by OnCloseAccept: 0 lets the close go on, and 1 makes the handler answer S_FALSE.
    int refuse = 0;
};

/// The handler's callbacks as the host finds them: through the IDispatch it was given.
IPropertyManagerPage2Handler3* Callbacks(dnPMPropPageHandler& handler) {
    // FALSE asks for the pointer without a new reference, so only the one from QueryInterface has
    // to be released by the caller.
    IDispatch* dispatch = handler.GetIDispatch(FALSE);
    IPropertyManagerPage2Handler3* callbacks = nullptr;
    EXPECT_EQ(S_OK, dispatch->QueryInterface(IID_IPropertyManagerPage2Handler3,
                                             reinterpret_cast<void**>(&callbacks)));
    return callbacks;
}

TEST(PageHandler, ForwardsByReasonAndAnswersAsTheHostExpects) {
    RecordingPage page;
    EXPECT_EQ(nullptr, page.GetHostPage());
    EXPECT_STREQ(L"Property Page", page.GetTitle().GetString());
    IPropertyManagerPage2Handler3* callbacks = Callbacks(*page.GetHandler());
    EXPECT_EQ(S_OK, callbacks->OnClose(1));
    page.refuse = 1;
    EXPECT_EQ(S_FALSE, callbacks->OnClose(1));
    EXPECT_EQ(S_OK, callbacks->OnClose(3));
    // Reasons 3 and 2 both answer S_OK, but together they leave a single "cancel" in the log.
    EXPECT_EQ(S_OK, callbacks->OnClose(2));
    EXPECT_EQ(S_OK, callbacks->OnClose(4));
    EXPECT_EQ(S_OK, callbacks->OnClose(5));
    // The answer is E_FAIL even with a page attached; "closed" in the log shows that the hook ran
    // all the same.
    EXPECT_EQ(E_FAIL, callbacks->AfterClose());
    EXPECT_EQ(S_OK, callbacks->OnValueChanged(7, 1.5));
    EXPECT_EQ(E_FAIL, callbacks->Unused20());
    EXPECT_EQ(
        (std::vector<std::string>{"accept", "accept", "cancel", "reason4", "reason5", "closed", "value 7"}),
        page.calls);
    callbacks->Release();
    // Nothing reaches a page without a host page.
    page.ShowPage();
    page.CloseAccept();
    page.CloseCancel();
}

TEST(PageHandler, WithoutAPageEveryForwardFailsButTheDataCall) {
    // Dynamic creation uses the default constructor, so this handler has a null page from the
    // start.
    CObject* made = RUNTIME_CLASS(dnPMPropPageHandler)->CreateObject();
    auto* handler = static_cast<dnPMPropPageHandler*>(made);
    IPropertyManagerPage2Handler3* callbacks = Callbacks(*handler);
    VARIANT_BOOL handled = 0;
    EXPECT_EQ(E_FAIL, callbacks->OnClose(1));
    EXPECT_EQ(E_FAIL, callbacks->AfterClose());
    EXPECT_EQ(E_FAIL, callbacks->OnHelp(&handled));
    EXPECT_EQ(E_FAIL, callbacks->OnButtonPress(3));
    EXPECT_EQ(E_FAIL, callbacks->OnValueChanged(3, 1.0));
    EXPECT_EQ(E_FAIL, callbacks->OnDocumentRequest());
    EXPECT_EQ(S_OK, callbacks->OnControlData(3, 1, nullptr));
    callbacks->Release();
    // Gives up the reference the handler was created with; after the Release above it is the last
    // one.
    handler->ExternalRelease();
}

TEST(PageHandler, ACallbackAfterThePageIsGoneFindsNoPage) {
    auto* page = new RecordingPage;
    IPropertyManagerPage2Handler3* callbacks = Callbacks(*page->GetHandler()); // the host's reference
    // The reference in callbacks keeps the handler alive past its page, so the calls below reach a
    // live object whose page pointer is null.
    delete page;
    EXPECT_EQ(E_FAIL, callbacks->OnButtonPress(3));
    EXPECT_EQ(E_FAIL, callbacks->OnClose(1));
    EXPECT_EQ(E_FAIL, callbacks->AfterClose());
    callbacks->Release();
}

} // namespace

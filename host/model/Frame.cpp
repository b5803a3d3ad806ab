#include "host/model/Frame.h"

#include "host/model/VariantArrays.h"

namespace kv::host {

HRESULT FrameElement::get_Text(BSTR* text) {
    return TextOut(text_, text);
}

HRESULT FrameElement::put_Text(BSTR text) {
    text_ = InText(text);
    return Log("put_Text", S_OK, text);
}

Frame::Frame() : HostObject("frame") {
    status_.Attach(new FrameElement);
}

HRESULT Frame::GetStatusElement(IFrameElement** element) {
    return HandOut(static_cast<IFrameElement*>(status_.Get()), element);
}

} // namespace kv::host

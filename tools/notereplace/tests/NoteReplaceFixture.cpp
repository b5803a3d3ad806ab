#include "tools/notereplace/tests/NoteReplaceFixture.h"

#include "host/app/Examples.h"
#include "host/builder/AnnotationBuilder.h"
#include "host/files/DocumentFile.h"
#include "platform/testing/TestText.h"
#include "platform/ui/UiDriver.h"

#include <cstdlib>

namespace notereplace_test {

using kv::host::DocumentData;
using kv::host::NoteData;

void HostDocumentTest::SetUp() {
    kv::ui::ResetForTests();
    folder_ =
        fs::path(std::getenv("TMPDIR")) /
        ("notereplace-walk-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    host_.Attach(new kv::host::Application);
    Write(PartWith({}), "model.kvlprt");
}

void HostDocumentTest::TearDown() {
    host_->ExitApp();
    host_ = nullptr;
}

fs::path HostDocumentTest::Write(const DocumentData& data, const std::string& name) {
    const fs::path path = folder_ / name;
    kv::host::FileError failure;
    EXPECT_TRUE(kv::host::WriteDocumentFile(path.wstring(), data, &failure))
        << name << ": " << kv::ToUtf8(failure.message);
    return path;
}

kv::ComPtr<IModelDoc2> HostDocumentTest::Open(const DocumentData& data, const std::string& name) {
    kv::ComPtr<IModelDoc2> doc;
    const fs::path path = Write(data, name);
    LONG errors = 0, warnings = 0;
    using kv::testing::Text;
    host_->OpenDocument(Text(path.wstring()), LONG(data.kind), 1, Text(L""), &errors, &warnings,
                        doc.GetAddressOf());
    return doc;
}

DocumentData PartWith(const std::vector<NoteData>& annotations, const std::vector<NoteData>& dimensions) {
    DocumentData data = kv::host::SpacerExample();
    if (!dimensions.empty()) {
        kv::host::FeatureData sizes;
        sizes.typeName = L"FtrFolder";
        sizes.name = L"Sizes";
        sizes.dimensions = dimensions;
        data.features.push_back(sizes);
    }
    if (!annotations.empty())
        kv::host::builder::AddAnnotations(data, annotations);
    return data;
}

DocumentData DrawingWith(const std::vector<std::vector<NoteData>>& views, const fs::path& folder) {
    DocumentData data;
    data.kind = kv::host::DocumentKind::Drawing;
    kv::host::SheetData sheet;
    sheet.name = L"Sheet1";
    for (std::size_t i = 0; i < views.size(); ++i) {
        kv::host::DrawingViewData view;
        view.name = L"Drawing View" + std::to_wstring(i + 1);
        view.modelPath = (folder / "model.kvlprt").wstring();
        view.orientation = L"*Front";
        view.annotations = views[i];
        sheet.views.push_back(view);
    }
    data.sheets = {sheet};
    return data;
}

std::wstring NameOf(IAnnotation* annotation) {
    BSTR name = nullptr;
    if (annotation)
        annotation->get_Name(&name);
    std::wstring text = name ? name : L"";
    SysFreeString(name);
    return text;
}

kv::ComPtr<IAnnotation> FindAnnotation(IModelDoc2* document, const std::wstring& name) {
    kv::ComPtr<IAnnotation> annotation;
    document->GetFirstAnnotation(annotation.GetAddressOf());
    while (annotation && NameOf(annotation.Get()) != name) {
        kv::ComPtr<IAnnotation> next;
        annotation->GetNextInDocument(next.GetAddressOf());
        annotation = next;
    }
    return annotation;
}

int FakeSite::AskProtectedCellChange() {
    ++questions;
    if (answers.empty())
        return IDYES;
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}

std::vector<std::wstring> WalkTexts(CAnnotation& wrapper, FakeSite& site, bool forward) {
    std::vector<std::wstring> texts;
    site.forwardFinished = site.backwardFinished = 0;
    for (int calls = 0; calls < 40; ++calls) {
        const CString text = forward ? wrapper.GetNextText() : wrapper.GetPrevText();
        if (!text.IsEmpty())
            texts.emplace_back(text.GetString());
        if (forward ? site.forwardFinished : site.backwardFinished)
            return texts;
    }
    ADD_FAILURE() << "the wrapper never finished";
    return texts;
}

} // namespace notereplace_test

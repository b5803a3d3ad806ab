// The example assembly and drawing open on the example parts they refer to.
#include "host/api/IAssemblyDoc.h"
#include "host/api/IComponent.h"
#include "host/api/IDrawingDoc.h"
#include "host/app/Examples.h"
#include "host/model/Application.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace kv::host;

// The status and the two codes are dropped: a failed open shows as an empty pointer, which the
// callers assert on before they print LastOpenError.
kv::ComPtr<IModelDoc2> Open(Application* application, const fs::path& path) {
    BSTR name = SysAllocString(path.wstring().c_str());
    LONG errors = -1, warnings = -1;
    kv::ComPtr<IModelDoc2> document;
    application->OpenDocument(name, doc_type::kNone, 0, nullptr, &errors, &warnings, document.GetAddressOf());
    SysFreeString(name);
    return document;
}

TEST(AssemblyExamples, AssemblyAndDrawingOpenOnTheExampleParts) {
    const char* tmp = std::getenv("TMPDIR");
    fs::path folder = fs::path(tmp ? tmp : "/tmp") / "assembly-examples";
    std::wstring message;
    ASSERT_TRUE(WriteExamples(folder.wstring(), &message)) << kv::ToUtf8(message);
    kv::ComPtr<Application> application;
    application.Attach(new Application);

    kv::ComPtr<IModelDoc2> document = Open(application.Get(), folder / "bracket-assembly.kvlasm");
    ASSERT_TRUE(document) << kv::ToUtf8(application->LastOpenError());
    kv::ComPtr<IAssemblyDoc> assembly;
    ASSERT_EQ(document->QueryInterface(IID_IAssemblyDoc, reinterpret_cast<void**>(assembly.GetAddressOf())),
              S_OK);
    // Starts at -1 so that a call that leaves it unset cannot pass for a real count.
    LONG count = -1;
    EXPECT_EQ(assembly->GetComponentCount(1, &count), S_OK);
    EXPECT_EQ(count, 3);
    // The spacer's block lies in assembly space between the two brackets.
    VARIANT list;
    VariantInit(&list);
    ASSERT_EQ(assembly->GetComponents(1, &list), S_OK);
    // Indices start at 0, so this is the third of the three components. SafeArrayGetElement adds a
    // reference to the element, which keeps it alive after VariantClear frees the array and is why
    // it is released by hand below.
    LONG index = 2;
    IDispatch* element = nullptr;
    SafeArrayGetElement(V_ARRAY(&list), &index, &element);
    VariantClear(&list);
    ASSERT_TRUE(element);
    kv::ComPtr<IComponent2> spacer;
    element->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(spacer.GetAddressOf()));
    element->Release();
    VARIANT box;
    VariantInit(&box);
    ASSERT_EQ(spacer->GetBox(0, 0, &box), S_OK);
    double* values = nullptr;
    // `values` points into the array itself, so it may be read only until SafeArrayUnaccessData.
    // Entries 0 and 3 are the lower and upper x of the box: 0.055 and 0.095 m, a block 40 mm wide
    // centred on 0.075.
    SafeArrayAccessData(V_ARRAY(&box), reinterpret_cast<void**>(&values));
    // Tolerance: block boxes are exact to well below a micrometre.
    EXPECT_NEAR(values[0], 0.075 - 0.02, 1e-6);
    EXPECT_NEAR(values[3], 0.075 + 0.02, 1e-6);
    SafeArrayUnaccessData(V_ARRAY(&box));
    VariantClear(&box);

    kv::ComPtr<IModelDoc2> drawingDocument = Open(application.Get(), folder / "bracket.kvldrw");
    ASSERT_TRUE(drawingDocument) << kv::ToUtf8(application->LastOpenError());
    kv::ComPtr<IDrawingDoc> drawing;
    drawingDocument->QueryInterface(IID_IDrawingDoc, reinterpret_cast<void**>(drawing.GetAddressOf()));
    ASSERT_TRUE(drawing);
    // `count` still holds 3 from the components, so a call that did not set it would fail against
    // 2.
    EXPECT_EQ(drawing->GetSheetCount(&count), S_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(drawing->GetViewCount(&count), S_OK);
    EXPECT_EQ(count, 5);
}

} // namespace

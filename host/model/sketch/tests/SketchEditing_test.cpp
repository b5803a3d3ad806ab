// The document's sketch calls: the toggle, drawing into the open sketch (or a new one), the
// active sketch, clean-up, naming, the sketch manager's 3D sketch, and refused geometry.
#include "host/api/HostEvents.h"
#include "host/api/IBody.h"
#include "host/api/ICurve.h"
#include "host/api/IModeler.h"
#include "host/api/IRefGeometry.h"
#include "host/api/ISelectionManager.h"
#include "host/api/ISketchManager.h"
#include "host/files/DocumentFile.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/sketch/tests/SketchFixture.h"
#include "host/model/tests/TestEventSink.h"
#include "platform/base/Utf.h"
#include "platform/com/ConnectionPoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using namespace kv::host;
using namespace kv::host::testing;

DocumentData Planes() {
    DocumentData data;
    data.features = {Plane(L"Front Plane", {0, 0, 0, 0, 0, 1, 1, 0, 0}),
                     Plane(L"Top Plane", {0, 0, 0, 0, 1, 0, 1, 0, 0})};
    return data;
}

kv::ComPtr<ISketch> ActiveSketch(const kv::ComPtr<IModelDoc2>& part) {
    kv::ComPtr<IDispatch> active;
    kv::ComPtr<ISketch> sketch;
    if (SUCCEEDED(part->GetActiveSketch(0, active.ReleaseAndGetAddressOf())) && active)
        active->QueryInterface(IID_ISketch, reinterpret_cast<void**>(sketch.GetAddressOf()));
    return sketch;
}

std::wstring FeatureName(ISketch* sketch) {
    kv::ComPtr<IFeature> feature;
    sketch->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf()));
    BSTR name = nullptr;
    feature->get_Name(&name);
    std::wstring text = name ? name : L"";
    SysFreeString(name);
    return text;
}

} // namespace

TEST(SketchEditing, ToggleSequenceLeavesTheDrawnSketchActiveAndDropsTheEmptyOne) {
    kv::ComPtr<IModelDoc2> part = MakePart(Planes());
    const LONG before = TopLevelCount(part);
    ASSERT_EQ(part->InsertSketch(1), S_OK);
    EXPECT_EQ(TopLevelCount(part), before + 1);
    kv::ComPtr<IDispatch> editing;
    part->GetActiveEditObject(editing.ReleaseAndGetAddressOf());
    EXPECT_TRUE(editing);
    kv::ComPtr<IFeature> feature;
    editing->QueryInterface(IID_IFeature, reinterpret_cast<void**>(feature.GetAddressOf()));
    VARIANT_BOOL state = -1;
    feature->GetState(0, &state);
    EXPECT_EQ(state, 1);
    kv::ComPtr<ISketchSegment> line;
    ASSERT_EQ(part->CreateLine(0, 0, 0, 0.01, 0, 0, line.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(line);
    part->InsertSketch(1); // close
    part->InsertSketch(1); // open an empty one
    part->InsertSketch(1); // close it: deleted with its feature
    EXPECT_EQ(TopLevelCount(part), before + 1);
    part->GetActiveEditObject(editing.ReleaseAndGetAddressOf());
    EXPECT_FALSE(editing);
    feature->GetState(0, &state);
    EXPECT_EQ(state, 0);

    kv::ComPtr<ISketch> active = ActiveSketch(part);
    ASSERT_TRUE(active);
    EXPECT_EQ(FeatureName(active.Get()), L"Sketch1");
    kv::ComPtr<ISketch> owner;
    line->GetSketch(owner.ReleaseAndGetAddressOf());
    EXPECT_EQ(owner.Get(), active.Get());
    // The drawn geometry is the document's: a file written now keeps it.
    const DocumentData data = Model(part)->Data();
    ASSERT_EQ(data.features.size(), std::size_t(before + 1));
    ASSERT_TRUE(data.features.back().sketch);
    EXPECT_EQ(data.features.back().typeName, L"ProfileFeature");
    EXPECT_EQ(data.features.back().sketch->segments.size(), 1u);
}

TEST(SketchEditing, ATemporaryAxisFromASketchLineAndItsDeletionWithTheSketch) {
    kv::ComPtr<IModelDoc2> part = MakePart(Planes());
    const LONG before = TopLevelCount(part);
    part->InsertSketch(1);
    kv::ComPtr<ISketchSegment> line;
    ASSERT_EQ(part->CreateLine(0, 0, 0, 0, 0, 0.1, line.ReleaseAndGetAddressOf()), S_OK);
    part->InsertSketch(1);
    BSTR lineName = SysAllocString(L"Line1@Sketch1");
    BSTR axisType = SysAllocString(L"AXIS");
    VARIANT_BOOL selected = 0;
    ASSERT_EQ(part->SelectByID(lineName, axisType, 0, 0, 0.05, 0, 0, nullptr, 0, &selected), S_OK);
    EXPECT_EQ(selected, 1);
    VARIANT_BOOL done = 0;
    ASSERT_EQ(part->InsertAxisFromSelection(&done), S_OK);
    EXPECT_EQ(done, 1);
    IFeature* axis = FeatureNamed(part, L"Axis1");
    ASSERT_TRUE(axis);
    EXPECT_EQ(TopLevelCount(part), before + 2);

    // Nothing selected: no axis.
    part->ClearSelection();
    ASSERT_EQ(part->InsertAxisFromSelection(&done), S_OK);
    EXPECT_EQ(done, 0);

    BSTR sketchName = SysAllocString(L"Sketch1");
    BSTR sketchType = SysAllocString(L"SKETCH");
    part->SelectByID(sketchName, sketchType, 0, 0, 0, 0, 0, nullptr, 0, &selected);
    VARIANT_BOOL appended = 0;
    axis->Select(1, 0, &appended);
    ASSERT_EQ(part->DeleteSelection(0, &done), S_OK);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(TopLevelCount(part), before);
    EXPECT_FALSE(FeatureNamed(part, L"Sketch1"));
    ASSERT_EQ(part->DeleteSelection(0, &done), S_OK);
    EXPECT_EQ(done, 0);
    for (BSTR text : {lineName, axisType, sketchName, sketchType})
        SysFreeString(text);
}

TEST(SketchEditing, DrawingWithNoSketchOpenOpensOneThatCleanUpDeletes) {
    kv::ComPtr<IModelDoc2> part = MakePart(Planes());
    const LONG before = TopLevelCount(part);
    kv::ComPtr<ISketchSegment> ellipse;
    ASSERT_EQ(part->CreateEllipse(0, 0, 0, 0.02, 0, 0, 0, 0.01, 0, ellipse.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(ellipse);
    LONG kind = -1;
    ellipse->GetKind(&kind);
    EXPECT_EQ(kind, 2);
    kv::ComPtr<ICurve> curve;
    ASSERT_EQ(ellipse->GetCurve(curve.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(TopLevelCount(part), before + 1);

    VARIANT_BOOL done = -1;
    ASSERT_EQ(part->CleanUpSketch(0, &done), S_OK);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(TopLevelCount(part), before);
    EXPECT_FALSE(ActiveSketch(part));
    EXPECT_EQ(ellipse->GetKind(&kind), E_FAIL);
    // The curve taken before stays usable.
    LONG identity = 0;
    ASSERT_EQ(curve->Identity(&identity), S_OK);
    EXPECT_EQ(identity, 3003);
    EXPECT_EQ(part->CleanUpSketch(0, &done), S_OK);
    EXPECT_EQ(done, 0);
}

TEST(SketchEditing, SketchOpensOnTheSelectedPlaneAndDrawsRectanglesInSketchCoordinates) {
    kv::ComPtr<IModelDoc2> part = MakePart(Planes());
    IFeature* top = FeatureNamed(part, L"Top Plane");
    VARIANT_BOOL selected = 0;
    top->Select(0, 0, &selected);
    ASSERT_EQ(selected, 1);
    ASSERT_EQ(part->InsertSketch(1), S_OK);
    kv::ComPtr<ISketch> sketch = ActiveSketch(part);
    ASSERT_TRUE(sketch);
    double record[16] = {};
    sketch->GetPlacementRecord(record);
    EXPECT_EQ(record[10], 1.0); // normal (0, 1, 0)
    VARIANT_BOOL drawn = 0;
    ASSERT_EQ(sketch->CreateCornerRectangle(-0.01, -0.02, 0, 0.01, 0.02, 0, 0, &drawn), S_OK);
    EXPECT_EQ(drawn, 1);
    LONG closed = -1;
    LONG open = -1;
    sketch->Check(22, &closed, &open, nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(open, 0);
    // Sketch y is normal × x = (0, 1, 0) × (1, 0, 0) = -z: the corner (0.01, 0.02) lies at z = -0.02.
    const DocumentData data = Model(part)->Data();
    const std::vector<double>& first = data.features.back().sketch->segments.at(1).values;
    EXPECT_NEAR(first[3], 0.01, 1e-15);
    EXPECT_NEAR(first[5], -0.02, 1e-15);

    part->InsertSketch(1);
    EXPECT_EQ(sketch->CreateCornerRectangle(0, 0, 0, 0.01, 0.01, 0, 0, &drawn), S_OK);
    EXPECT_EQ(drawn, 0); // the sketch is no longer open
}

TEST(SketchEditing, SketchManagerDrawsA3DSketchAndNamingRenamesIt) {
    kv::ComPtr<IModelDoc2> part = MakePart(Planes());
    kv::ComPtr<ISketchManager> manager;
    ASSERT_EQ(part->GetSketchManager(manager.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_EQ(manager->Insert3DSketch(1), S_OK);
    kv::ComPtr<ISketchPoint> point;
    kv::ComPtr<ISketchSegment> a;
    kv::ComPtr<ISketchSegment> b;
    ASSERT_EQ(manager->CreatePoint(0.01, 0.02, 0.03, point.ReleaseAndGetAddressOf()), S_OK);
    manager->CreateLine(0, 0, 0, 0, 0, 0.05, a.ReleaseAndGetAddressOf());
    manager->CreateLine(0, 0, 0.05, 0.05, 0, 0.05, b.ReleaseAndGetAddressOf());
    ASSERT_TRUE(point && a && b);
    double z = 0;
    point->get_Z(&z);
    EXPECT_EQ(z, 0.03); // a 3D sketch's coordinates are the model's
    ASSERT_EQ(manager->Insert3DSketch(1), S_OK);

    kv::ComPtr<ISketch> sketch = ActiveSketch(part);
    ASSERT_TRUE(sketch);
    SHORT kind = -1;
    sketch->GetKind(&kind);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(FeatureName(sketch.Get()), L"3DSketch1");
    LONG points = -1;
    sketch->GetPointCount(&points);
    EXPECT_EQ(points, 4);
    BSTR name = SysAllocString(L"Guide");
    EXPECT_EQ(part->SetSketchNaming(name, 0, 0), S_OK);
    SysFreeString(name);
    EXPECT_EQ(FeatureName(sketch.Get()), L"Guide");
}

TEST(SketchEditing, GeometryThatMakesNoSegmentIsRefusedAndOpensNothing) {
    kv::ComPtr<IModelDoc2> part = MakePart(Planes());
    const LONG before = TopLevelCount(part);
    const double onePoint[] = {0, 0, 0};
    const double twice[] = {0, 0, 0, 0, 0, 0};
    kv::ComPtr<ISketchSegment> segment;
    const HRESULT answers[] = {
        part->CreateLine(0, 0, 0, 0, 0, 0, segment.ReleaseAndGetAddressOf()),
        part->CreateCircle(0, 0, 0, 0, 0, 0.01, segment.ReleaseAndGetAddressOf()),
        part->CreateArc(0, 0, 0, 0.01, 0, 0, 0, 0.02, 0, 1, segment.ReleaseAndGetAddressOf()),
        part->CreateArc(0, 0, 0, 0.01, 0, 0, 0, 0.01, 0, 0, segment.ReleaseAndGetAddressOf()),
        part->CreateEllipse(0, 0, 0, 0.02, 0, 0, 0.01, 0, 0, segment.ReleaseAndGetAddressOf()),
        part->CreateSpline(1, onePoint, segment.ReleaseAndGetAddressOf()),
        part->CreateSpline(2, twice, segment.ReleaseAndGetAddressOf()),
    };
    for (HRESULT answer : answers)
        EXPECT_EQ(answer, E_INVALIDARG);
    EXPECT_FALSE(segment);
    EXPECT_EQ(TopLevelCount(part), before);
}

namespace {

/// Counts the part events it receives by dispatch id.
class PartEvents final : public kv::host::testing::TestEventSink {
public:
    PartEvents() : TestEventSink(DIID_DPartDocEvents) {}
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        ids.push_back(id);
        return S_OK;
    }
    long Count(DISPID id) const { return long(std::count(ids.begin(), ids.end(), id)); }
    std::vector<DISPID> ids;
};

void Advise(IUnknown* source, IDispatch* sink) {
    kv::ComPtr<IConnectionPointContainer> container;
    source->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.GetAddressOf()));
    kv::ComPtr<IConnectionPoint> point;
    container->FindConnectionPoint(DIID_DPartDocEvents, point.ReleaseAndGetAddressOf());
    DWORD cookie = 0;
    point->Advise(sink, &cookie);
}

} // namespace

TEST(SketchEditing, SegmentsAndPointsAreSelectedByNameAndNewSketchesAreAnnounced) {
    kv::ComPtr<IModelDoc2> part = MakePart(Planes());
    auto* events = new PartEvents();
    Advise(part.Get(), events);
    part->InsertSketch(1);
    EXPECT_EQ(events->Count(event::kFeatureEdited), 1);
    kv::ComPtr<ISketchSegment> line;
    kv::ComPtr<ISketchSegment> circle;
    part->CreateLine(0, 0, 0, 0.01, 0, 0, line.ReleaseAndGetAddressOf());
    part->CreateCircle(0, 0, 0, 0.01, 0, 0, circle.ReleaseAndGetAddressOf());
    part->InsertSketch(1);

    kv::ComPtr<ISelectionManager> selection;
    part->GetSelectionManager(selection.ReleaseAndGetAddressOf());
    struct Case {
        const wchar_t* name;
        const wchar_t* type;
        LONG code; // 0: not selected
    };
    const Case cases[] = {
        {L"Line1@Sketch1", L"EXTSKETCHSEGMENT", 10},
        {L"Arc1@Sketch1", L"SKETCHSEGMENT", 10},
        {L"Line1@Sketch1", L"AXIS", 10},
        {L"Arc1@Sketch1", L"AXIS", 0},
        {L"Point1@Sketch1", L"EXTSKETCHPOINT", 11},
        {L"Point9@Sketch1", L"EXTSKETCHPOINT", 0},
        {L"Line1@Sketch7", L"EXTSKETCHSEGMENT", 0},
        {L"Line1", L"EXTSKETCHSEGMENT", 0},
    };
    for (const Case& c : cases) {
        part->ClearSelection();
        BSTR name = SysAllocString(c.name);
        BSTR type = SysAllocString(c.type);
        VARIANT_BOOL done = -1;
        ASSERT_EQ(part->SelectByID(name, type, 0, 0, 0, 0, 1, nullptr, 0, &done), S_OK);
        SysFreeString(name);
        SysFreeString(type);
        EXPECT_EQ(done, c.code ? 1 : 0) << c.name << " " << c.type;
        LONG selectedType = -1;
        selection->GetSelectedObjectType(1, -1, &selectedType);
        EXPECT_EQ(selectedType, c.code ? c.code : -1) << c.name;
    }
    part->ClearSelection();
    BSTR name = SysAllocString(L"Line1@Sketch1");
    BSTR type = SysAllocString(L"EXTSKETCHSEGMENT");
    part->SelectByID(name, type, 0, 0, 0, 0, 1, nullptr, 0, nullptr);
    SysFreeString(name);
    SysFreeString(type);
    kv::ComPtr<IDispatch> picked;
    selection->GetSelectedObject(1, -1, picked.ReleaseAndGetAddressOf());
    EXPECT_EQ(picked.Get(), static_cast<IDispatch*>(line.Get()));
    events->Release();
}

TEST(SketchEditing, DrawnSketchesAndInsertedReferencesReadBackThroughTheDocumentFile) {
    kv::ComPtr<IModelDoc2> part = MakePart(Planes());
    part->InsertSketch(1);
    kv::ComPtr<ISketchSegment> segment;
    part->CreateLine(0, 0, 0, 0.02, 0.01, 0, segment.ReleaseAndGetAddressOf());
    part->CreateArc(0, 0, 0, 0.02, 0, 0, 0, 0.02, 0, -1, segment.ReleaseAndGetAddressOf());
    part->CreateEllipse(0.05, 0, 0, 0.02, 0, 0, 0, 0.01, 0, segment.ReleaseAndGetAddressOf());
    const double through[] = {0, 0, 0, 0.01, 0.005, 0, 0.02, 0, 0};
    part->CreateSpline(3, through, segment.ReleaseAndGetAddressOf());
    part->InsertSketch(1);
    IFeature* front = FeatureNamed(part, L"Front Plane");
    VARIANT_BOOL done = 0;
    front->Select(0, 0, &done);
    kv::ComPtr<IRefPlane> plane;
    ASSERT_EQ(Model(part)->Sketches().InsertRefPlane(4, 0, 0, 0, 0, 0, plane.ReleaseAndGetAddressOf()), S_OK);
    ASSERT_TRUE(plane);

    const char* tmp = std::getenv("TMPDIR");
    const std::wstring path = kv::FromUtf8(std::string(tmp ? tmp : "/tmp") + "/sketches.kvlprt");
    FileError error;
    ASSERT_TRUE(WriteDocumentFile(path, Model(part)->Data(), &error));
    DocumentData reread;
    ASSERT_TRUE(ReadDocumentFile(path, DocumentKind::Part, &reread, &error));
    kv::ComPtr<IModelDoc2> again = MakePart(reread);

    kv::ComPtr<ISketch> before = Specific<ISketch>(FeatureNamed(part, L"Sketch1"));
    kv::ComPtr<ISketch> after = Specific<ISketch>(FeatureNamed(again, L"Sketch1"));
    ASSERT_TRUE(before && after);
    using List = HRESULT (ISketch::*)(VARIANT*);
    for (List list : {&ISketch::GetPoints, &ISketch::GetLines, &ISketch::GetArcs, &ISketch::GetEllipses,
                      &ISketch::GetSplines}) {
        VARIANT a;
        VARIANT b;
        VariantInit(&a);
        VariantInit(&b);
        (before.Get()->*list)(&a);
        (after.Get()->*list)(&b);
        const std::vector<double> written = Doubles(a);
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(Doubles(b), written);
    }
    double record[9] = {};
    ASSERT_EQ(Specific<IRefPlane>(FeatureNamed(again, L"Plane1"))->GetRecord(record), S_OK);
    EXPECT_EQ(record[5], 1.0);
}

TEST(SketchEditing, SelectedProfilesSweepAlongTheSelectedGuide) {
    kv::ComPtr<IModelDoc2> part = MakePart(Planes());
    // A 10 x 20 mm rectangle of two-point splines, and a guide 30 mm up from its corner.
    const double corners[5][3] = {{0, 0, 0}, {0.01, 0, 0}, {0.01, 0.02, 0}, {0, 0.02, 0}, {0, 0, 0}};
    kv::ComPtr<ISketchSegment> segment;
    part->InsertSketch(1);
    for (int i = 0; i < 4; ++i) {
        const double side[6] = {corners[i][0],     corners[i][1],     corners[i][2],
                                corners[i + 1][0], corners[i + 1][1], corners[i + 1][2]};
        ASSERT_EQ(part->CreateSpline(2, side, segment.ReleaseAndGetAddressOf()), S_OK);
    }
    part->InsertSketch(1);
    kv::ComPtr<ISketch> profile = ActiveSketch(part);
    const double up[9] = {0, 0, 0, 0, 0, 0.015, 0, 0, 0.03};
    part->InsertSketch(1);
    ASSERT_EQ(part->CreateSpline(3, up, segment.ReleaseAndGetAddressOf()), S_OK);
    part->InsertSketch(1);
    kv::ComPtr<ISketch> guide = ActiveSketch(part);
    ASSERT_TRUE(profile && guide && profile.Get() != guide.Get());

    kv::ComPtr<IModeler> modeler;
    modeler.Attach(CreateModeler());
    IBody2* body = nullptr;
    VARIANT_BOOL selected = 0;
    profile->Select(1, 1, &selected);
    // Without a guide there is nothing to sweep along.
    EXPECT_EQ(modeler->CreateBodyFromSelection(part.Get(), 0, 0, 0, 1, 1.0, 0, 0, &body), E_INVALIDARG);
    EXPECT_EQ(body, nullptr);
    guide->Select(1, 2, &selected);
    ASSERT_EQ(modeler->CreateBodyFromSelection(part.Get(), 0, 0, 0, 1, 1.0, 0, 0, &body), S_OK);
    ASSERT_NE(body, nullptr);
    double mass[12] = {};
    ASSERT_EQ(body->IGetMassProperties(1.0, mass), S_OK);
    EXPECT_NEAR(mass[3], 0.01 * 0.02 * 0.03, 1e-10);
    EXPECT_NEAR(mass[2], 0.015, 1e-6); // centre of mass halfway up the guide
    body->Release();
    EXPECT_EQ(modeler->CreateBodyFromSelection(nullptr, 0, 0, 0, 1, 1.0, 0, 0, &body), E_INVALIDARG);
}

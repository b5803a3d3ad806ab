// A part rolled forward feature by feature measures each step's body from the faces the step
// before left as they were: the properties a whole-body integration gives, within rounding, with
// only the step's new faces integrated.
#include "host/api/IFeatureManager.h"
#include "host/builder/PartBuilder.h"
#include "host/geometry/BodyMeasures.h"
#include "host/geometry/BodyObject.h"
#include "host/model/DocumentObject.h"
#include "platform/com/ComPtr.h"
#include "platform/testing/TestText.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfOrientedShape.hxx>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace kv::host;
using namespace kv::host::builder;
using kv::testing::Text;

/// A plate with `count` bosses in a row, each with a fillet on one vertical edge.
DocumentData BossedPlate(int count, std::vector<std::wstring>* steps) {
    PartBuilder part;
    part.Extrude(L"Plate", Sketch(SketchPlane::Front()).Rectangle(0, 0, 0.01 * (count + 1), 0.02), 0.01);
    for (int i = 0; i < count; ++i) {
        const double x0 = 0.01 * (i + 1) - 0.002, y0 = 0.008;
        const std::wstring n = std::to_wstring(i + 1);
        part.Extrude(L"Boss " + n, Sketch(SketchPlane::Front(0.01)).Rectangle(x0, y0, x0 + 0.004, y0 + 0.004),
                     0.004);
        part.Fillet(L"Fillet " + n, {EdgeAt(x0, y0, 0.012)}, 0.0005);
        steps->push_back(L"Boss " + n);
        steps->push_back(L"Fillet " + n);
    }
    return part.Document();
}

TEST(RolledForwardMeasures, EachStepIntegratesOnlyItsNewFacesAndAnswersTheWholeBodysProperties) {
    std::vector<std::wstring> steps;
    kv::ComPtr<IModelDoc2> doc;
    doc.Attach(CreateDocument(nullptr, BossedPlate(6, &steps), L"", L"Part1", false, true)->Interface());
    auto* model = dynamic_cast<Document*>(doc.Get());
    ASSERT_TRUE(model);
    kv::ComPtr<IFeatureManager> manager;
    ASSERT_EQ(doc->GetFeatureManager(manager.GetAddressOf()), S_OK);
    ASSERT_EQ(manager->EditRollback(3, Text(steps.front()), nullptr), S_OK);
    TopTools_MapOfOrientedShape before;
    int reused = 0;
    for (size_t step = 0; step <= steps.size(); ++step) {
        SCOPED_TRACE(step);
        if (step > 0) {
            VARIANT_BOOL moved = 0;
            ASSERT_EQ(manager->EditRollback(4, Text(steps[step - 1]), &moved), S_OK);
            ASSERT_TRUE(moved);
        }
        ASSERT_EQ(model->Bodies().size(), 1u);
        auto* body = dynamic_cast<BodyObject*>(model->Bodies().front());
        ASSERT_TRUE(body);
        double m[12];
        ASSERT_EQ(body->IGetMassProperties(1.0, m), S_OK);

        GProp_GProps whole;
        BRepGProp::VolumeProperties(body->Shape(), whole);
        const double volume = whole.Mass(), size = std::cbrt(volume);
        EXPECT_NEAR(m[3], volume, 1e-12 * volume);
        const gp_Pnt centre = whole.CentreOfMass();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(m[i], centre.Coord(i + 1), 1e-12 * size);
        const gp_Mat inertia = whole.MatrixOfInertia();
        const double scale = std::max({inertia(1, 1), inertia(2, 2), inertia(3, 3)});
        const double expected[6] = {inertia(1, 1),  inertia(2, 2),  inertia(3, 3),
                                    -inertia(1, 2), -inertia(2, 3), -inertia(3, 1)};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(m[6 + i], expected[i], 1e-12 * scale) << i;

        // The faces the step before had (the same face object, placement and orientation) are
        // taken from its measure.
        TopTools_MapOfOrientedShape now;
        int added = 0;
        for (TopExp_Explorer it(body->Shape(), TopAbs_FACE); it.More(); it.Next())
            if (now.Add(it.Current()) && !before.Contains(it.Current()))
                ++added;
        if (step > 0) {
            EXPECT_EQ(body->FacesIntegratedByLastMeasure(), added);
            reused += now.Extent() - added;
        }
        before = now;
    }
    // Each boss and fillet leaves most of the plate's faces as they were.
    EXPECT_GT(reused, 6 * 10);

    // Read only for its measures, the body made its topology on none of the steps: made now, it
    // is the one a walk of the shape gives, and takes face ids.
    auto* body = dynamic_cast<BodyObject*>(model->Bodies().front());
    const BrepTopology walked(body->Shape());
    const BrepTopology& made = body->Topology();
    EXPECT_EQ(made.Loops().size(), walked.Loops().size());
    EXPECT_EQ(made.CoEdges().size(), walked.CoEdges().size());
    EXPECT_EQ(made.Edges().size(), walked.Edges().size());
    EXPECT_EQ(made.Vertices().size(), walked.Vertices().size());
    ASSERT_EQ(made.Faces().size(), walked.Faces().size());
    for (size_t f = 0; f < walked.Faces().size(); ++f) {
        EXPECT_TRUE(made.Faces()[f].face.IsEqual(walked.Faces()[f].face)) << f;
        EXPECT_EQ(made.FaceEdges(int(f)), walked.FaceEdges(int(f))) << f;
    }
    LONG faces = 0;
    ASSERT_EQ(body->GetFaceCount(&faces), S_OK);
    EXPECT_EQ(size_t(faces), walked.Faces().size());
    body->SetFaceId(int(faces) - 1, 7);
    EXPECT_EQ(body->FaceId(int(faces) - 1), 7);
    EXPECT_EQ(body->FaceId(0), 0);
}

} // namespace

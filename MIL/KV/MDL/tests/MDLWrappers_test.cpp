// The entity wrappers over real host bodies: the status convention with its failure texts,
// the answers the wrappers reshape (sense, cone axes, orientation option) and the list walks.
#include "MIL/KV/MDL/MDLReport.h"
#include "MIL/KV/MDL/MDLResults.h"
#include "MIL/KV/MDL/MilCoEdgeQueries.h"
#include "MIL/KV/MDL/MilLoopQueries.h"
#include "MIL/KV/MDL/tests/MdlTestBodies.h"
#include "MIL/MilComList.h"
#include "MIL/MilOptions.h"
#include "MIL/MilTransform.h"
#include "host/geometry/GeometryFactory.h"
#include "host/model/CallLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace mdl_test;

// A recognisable preset for output arguments: if it is still there after a failing call, the call
// wrote nothing.
const mil_vector kUntouched = {7, 7, 7};

// Every wrapper call on an empty holder must return MIL_NULL_ENTITY and leave exactly one report.
// Nested calls must not report the same null a second time.
TEST(MDLWrappers, NullHolderAnswersStatus2WithOneReportAndUntouchedOutputs) {
    mil_vector out = kUntouched;
    double value = 7.0;
    mil_com_list list;
    mil_bsurf_info info;
    mil_transform t;
    mil_transform_init(&t);
    // The first column is the source file expected in the report, which need not match the
    // function called: the free coedge and loop helpers report from the wrapper files they go
    // through. The lambdas capture the outputs by reference, so all cases share them and one check
    // after the loop covers them.
    const struct {
        const char* source;
        std::function<int()> call;
    } cases[] = {
        {"MDLFace", [] { return MDLFace().GetSurface().status; }},
        {"MDLFace", [] { return MDLFace().GetSense().status; }},
        {"MDLSurface", [&] { return MDLSurface().GetConeParams(&out, &value, &value, &out).status; }},
        {"MDLBody", [] { return MDLBody().GetFirstFace().status; }},
        // Reported by the curve query the operation starts with.
        {"MDLEdge", [&] { return MDLEdge().GetCurveParams(&value, &value, &out, &out).status; }},
        {"MDLCurve", [&] { return MDLCurve().GetLineParams(&out, &out).status; }},
        {"MDLLoop", [] { return MDLLoop().GetFace().status; }},
        {"MDLCoEdge", [] { return MDLCoEdge().GetNext().status; }},
        {"MDLVertex", [] { return MDLVertex().GetPoint().status; }},
        {"MDLSurface", [&] { return MDLSurface().GetBSurfParams(&info).status; }},
        {"MDLBody", [&] { return MDLBody().GetAllEdges(&list).status; }},
        {"MDLBody", [&] { return MDLBody().Trandform(&t).status; }},
        {"MDLCurve", [&] { return MDLCurve().Tessellate(&list, 1e-3).status; }},
        {"MDLEdge", [&] { return MDLEdge().GetAllCoEdges(&list).status; }},
        {"MDLCoEdge", [] { return mil_coedge_mid_point(MDLCoEdge()).status; }},
        {"MDLLoop", [] { return mil_loop_host_edge_count(MDLLoop()).status; }},
        {"MDLFace", [] { return MDLFace().GetFaceExtreme(mil_x_axis, nullptr).status; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // A fresh collector in each round keeps the count of one case from running into the next.
        FailureTexts reports;
        EXPECT_EQ(c.call(), MIL_NULL_ENTITY);
        ASSERT_EQ(reports.texts.size(), 1u);
        EXPECT_TRUE(IsReport(reports.texts[0], "Accessing Null Entity",
                             std::string("MIL/KV/MDL/") + c.source + ".cpp"))
            << reports.texts[0];
    }
    // Tolerance 0 demands the exact preset, so even a small write by one of the calls above would
    // be noticed.
    ExpectVector(out, kUntouched, 0.0);
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(list.GetCount(), 0);
}

// A face of a model body whose shape was rebuilt into another one: the host answers every
// question about it with a failure.
TEST(MDLWrappers, FailingHostCallGivesStatus1AndNamesTheCall) {
    const MDLBody block = Block(), ring = Ring();
    IBody2* model = kv::host::CreateModelBody(kv::host::ShapeOfBody(block.Get()), nullptr, L"", L"Model");
    ASSERT_NE(model, nullptr);
    const MDLBody body(model);
    // The holder keeps its own reference, so the one from creation is given back here.
    model->Release();
    // The face must be fetched before the shape is replaced. It then belongs to the block's shape
    // while the body already has the ring's, and that is what makes the host refuse.
    const MDLFace face = body.GetFirstFace().value;
    ASSERT_TRUE(kv::host::RegenerateModelBody(body.Get(), kv::host::ShapeOfBody(ring.Get())));

    double bounds[4] = {7, 7, 7, 7};
    mil_com_list list;
    // Each text names the first host call that fails inside the wrapper. GetEdges and GetAllLoops
    // ask for the count first, so they fail there and never add to the list, which is checked to
    // be empty afterwards.
    const struct {
        const char* text;
        std::function<int()> call;
    } cases[] = {
        {"KV API Failure: [ IFace::FaceInSurfaceSense in MDLFace::GetSense() ]",
         [&] { return face.GetSense().status; }},
        {"KV API Failure: [ IFace::IGetSurface in MDLFace::GetSurface() ]",
         [&] { return face.GetSurface().status; }},
        {"KV API Failure: [ IFace::IGetUVBoundsin MDLFace::GetUVBounds() ]",
         [&] { return face.GetUVBounds(bounds).status; }},
        {"KV API Failure: [ IFace::GetArea in MDLFace::GetArea() ]", [&] { return face.GetArea().status; }},
        {"KV API Failure: [ IFace::GetLoopCount in MDLFace::GetAllLoops() ]",
         [&] { return face.GetAllLoops(&list).status; }},
        {"KV API Failure: [ IFace::GetEdgeCount in MDLFace::GetEdges() ]",
         [&] { return face.GetEdges(&list).status; }},
        {"KV API Failure: [ IFace::GetEdgeCount in MDLFace::GetNumEdges() ]",
         [&] { return face.GetNumEdges().status; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FailureTexts reports;
        EXPECT_EQ(c.call(), MIL_HOST_FAILURE);
        ASSERT_EQ(reports.texts.size(), 1u);
        EXPECT_TRUE(IsReport(reports.texts[0], c.text, "MIL/KV/MDL/MDLFace.cpp")) << reports.texts[0];
    }
    EXPECT_EQ(bounds[0], 7.0);
    EXPECT_EQ(list.GetCount(), 0);
}

// A failure text names the function it comes from as the compiler spells its signature.
TEST(MDLWrappers, FailureTextsNameTheFunctionFromItsSignature) {
    // The rows cover the parts that must be cut away: return types with blanks inside templates,
    // argument lists, a lambda suffix, a trailing template clause and both GCC's and Clang's
    // spelling of an unnamed namespace. The Clang form opens a parenthesis before the argument
    // list, so cutting at the first one would lose the name. Class qualifiers stay, the unnamed
    // namespace goes.
    const struct {
        const char* signature;
        const char* name;
    } cases[] = {
        {"mil_bool_result MDLSurface::GetParam(const mil_vector&, double*) const", "MDLSurface::GetParam"},
        {"mil_int_result MDLBody::GetAllFaces(mil_com_list*) const::<lambda()>", "MDLBody::GetAllFaces"},
        {"MDLAttribDef::MDLAttribDef(const char*, IEntity*)", "MDLAttribDef::MDLAttribDef"},
        {"bool mil_is_surface_point_on_face(const MDLFace&, double, double)", "mil_is_surface_point_on_face"},
        {"mil_coedge_result {anonymous}::host_next(const MDLCoEdge&)", "host_next"},
        {"mil_coedge_result (anonymous namespace)::host_next(const MDLCoEdge &)", "host_next"},
        {"std::vector<kv::ComPtr<I> > MIL_MODELER::Pieces(int) const [with I = IBody2]",
         "MIL_MODELER::Pieces"},
        {"R& mdl_report(R&, mil_status, const char*, const char*, int) [with R = mil_bool_result]",
         "mdl_report"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdl_function_name(c.signature), c.name) << c.signature;
}

TEST(MDLWrappers, SenseIsTrueExactlyWhenTheHostAnswersZero) {
    // Records which of the two answers occurred. Without it, a wrapper returning a constant could
    // pass on a body whose faces all have the same sense.
    bool seen[2] = {false, false};
    for (const MDLFace& face : Faces(Block())) {
        VARIANT_BOOL opposite = -1;
        ASSERT_EQ(face->FaceInSurfaceSense(&opposite), S_OK);
        const mil_bool_result sense = face.GetSense();
        EXPECT_EQ(sense.status, MIL_OK);
        EXPECT_EQ(sense.value, opposite == kv::host::kFaceAlongSurface);
        seen[opposite == kv::host::kFaceAlongSurface] = true;
    }
    // Half of the block's faces run against their planes.
    EXPECT_TRUE(seen[0]);
    EXPECT_TRUE(seen[1]);
}

// Cylinders and cones share one surface kind in this layer, so the host's IsCone decides which
// rule applies. A cone's axis is the host's axis negated, while a cylinder's is passed on
// unchanged.
TEST(MDLWrappers, ConeAxisPointsAwayFromTheApexCylinderAxisAsTheHostGivesIt) {
    const MDLBody frustum = Frustum(), shaft = GroovedShaft();
    int cones = 0, cylinders = 0;
    for (const MDLBody* body : {&frustum, &shaft}) {
        for (const MDLFace& face : Faces(*body)) {
            const MDLSurface surface = face.GetSurface().value;
            if (KindOf(face) != MIL_SURFACE_CONE)
                continue;
            mil_vector origin, axis;
            // Presets of -1 make sure that the half angle of 0 expected for a cylinder was really
            // written by the call.
            double radius = -1, half_angle = -1;
            ASSERT_EQ(surface.GetConeParams(&origin, &radius, &half_angle, &axis).status, MIL_OK);
            // In the host record, entries 3 to 5 are the axis, entry 6 is the cylinder's radius
            // and entry 7 the cone's half angle, so eight values are needed.
            double record[8] = {};
            VARIANT_BOOL cone = 0;
            surface->IsCone(&cone);
            if (cone) {
                ++cones;
                surface->get_IConeParams(record);
                ExpectVector(axis, {-record[3], -record[4], -record[5]});
                EXPECT_NEAR(half_angle, record[7], 1e-12);
                // The apex lies at y 0.02 on the axis.
                const mil_vector apex{0, 0.02, 0};
                mil_vector to_apex;
                mil_vector_subtract(&to_apex, &apex, &origin);
                // A negative dot product means the axis points away from the apex. With an origin
                // at y 0, for example, the vector to the apex is (0, 0.02, 0), and an axis of (0,
                // -1, 0) gives -0.02.
                EXPECT_LT(mil_vector_dot(&to_apex, &axis), 0.0);
            } else {
                ++cylinders;
                surface->get_ICylinderParams(record);
                ExpectVector(axis, {record[3], record[4], record[5]});
                EXPECT_EQ(half_angle, 0.0);
                EXPECT_NEAR(radius, record[6], 1e-12);
            }
        }
    }
    // The totals prove that both branches above were taken; a loop that skipped every face would
    // otherwise pass.
    EXPECT_EQ(cones, 1);
    EXPECT_EQ(cylinders, 5);
}

// The same plane is read twice, first with default options and then with orientation off. Root and
// evaluated point must agree, while both normals must be exact opposites.
TEST(MDLWrappers, OrientationOptionClearNegatesNormalsButNotPoints) {
    const std::vector<MDLFace> faces = Faces(Block());
    ASSERT_FALSE(faces.empty());
    const MDLSurface plane = faces[0].GetSurface().value;
    mil_vector root, normal, point, unit_normal;
    ASSERT_EQ(plane.GetPlaneParams(&root, &normal).status, MIL_OK);
    ASSERT_EQ(plane.EvalAtUVParam(0.001, 0.002, &point, &unit_normal).status, MIL_OK);
    EXPECT_NEAR(mil_vector_length(&unit_normal), 1.0, 1e-12);

    ASSERT_TRUE(mil_set_option(MIL_OPTION_ORIENTATION, 0));
    mil_vector root2, normal2, point2, unit_normal2;
    plane.GetPlaneParams(&root2, &normal2);
    plane.EvalAtUVParam(0.001, 0.002, &point2, &unit_normal2);
    // Options are shared state, so they are put back as soon as the second reading is done and
    // before the comparisons.
    mil_reset_options();
    ExpectVector(root2, root);
    ExpectVector(normal2, {-normal.x, -normal.y, -normal.z});
    ExpectVector(point2, point);
    ExpectVector(unit_normal2, {-unit_normal.x, -unit_normal.y, -unit_normal.z});

    // A cylinder is no plane: status 3, no report, outputs untouched.
    const std::vector<MDLFace> ring = Faces(Ring());
    for (const MDLFace& face : ring) {
        if (KindOf(face) != MIL_SURFACE_CONE)
            continue;
        FailureTexts reports;
        mil_vector r = kUntouched, n = kUntouched;
        // The wrapper recognises the wrong surface kind itself and stays silent. Asking a circle
        // for line parameters is different: that goes to the host and ends as a reported host
        // failure.
        EXPECT_EQ(face.GetSurface().value.GetPlaneParams(&r, &n).status, MIL_WRONG_GEOMETRY);
        EXPECT_TRUE(reports.texts.empty());
        ExpectVector(r, kUntouched, 0.0);
    }
}

TEST(MDLWrappers, LoopCountIsTheHostsEdgeCountIsTheLists) {
    for (const MDLFace& face : Faces(Ring())) {
        if (KindOf(face) != MIL_SURFACE_CONE)
            continue;
        // Each list is seeded with an unrelated object to tell the two counts apart. GetAllLoops
        // answers 2, the host's number, although the list then holds 3. GetEdges answers the
        // list's length, 1 seeded plus 2 edges, so its value is the number of edges only when the
        // list starts empty.
        mil_com_list loops, edges;
        loops.Add(face.Get());
        edges.Add(face.Get());
        EXPECT_EQ(face.GetAllLoops(&loops).value, 2); // one per end circle
        EXPECT_EQ(loops.GetCount(), 3);
        EXPECT_EQ(face.GetEdges(&edges).value, 3);
        EXPECT_EQ(face.GetNumEdges().value, 2);
    }
}

// The host's own next coedge serves as the reference, so the wrapper is compared with the host and
// not just with itself.
TEST(MDLWrappers, NextAndPreviousCoedgeAreInverseStepsWithEitherOrientation) {
    const std::vector<MDLFace> faces = Faces(Block());
    const MDLLoop loop = faces[0].GetFirstLoop().value;
    ASSERT_TRUE(loop.IsExternal().value);
    const MDLCoEdge first = loop.GetFirstCoEdge().value;
    ICoEdge* raw = nullptr;
    ASSERT_EQ(first->IGetNext(&raw), S_OK);
    const MDLCoEdge host_next(raw);
    // The host hands out a counted pointer and the holder takes a reference of its own, so the raw
    // one must be released.
    raw->Release();

    EXPECT_TRUE(first.GetNext().value == host_next);
    EXPECT_TRUE(host_next.GetPrevious().value == first);
    const MDLCoEdge before = first.GetPrevious().value;
    // A block face has four coedges in its loop, so the one before the first differs from both the
    // first and the second.
    EXPECT_TRUE(before != nullptr && before != first && before != host_next);

    // With orientation off the loop is walked the other way round: the step that was next becomes
    // previous, and start and end parameters change places.
    ASSERT_TRUE(mil_set_option(MIL_OPTION_ORIENTATION, 0));
    EXPECT_TRUE(first.GetPrevious().value == host_next);
    EXPECT_TRUE(first.GetNext().value == before);
    double start = 0, end = 0;
    first.GetStartEndParamsPos(&start, &end, nullptr, nullptr);
    mil_reset_options();
    double start_on = 0, end_on = 0;
    first.GetStartEndParamsPos(&start_on, &end_on, nullptr, nullptr);
    // The comparison is exact because the same two numbers are expected, merely swapped.
    EXPECT_EQ(start, end_on);
    EXPECT_EQ(end, start_on);
}

// Follows the links from a face to an edge, to its two faces, to its start vertex and on to the
// curve. The order of the two adjacent faces is left open, so the starting face may be either of
// them.
TEST(MDLWrappers, EdgeFacesAndVertexEdges) {
    const std::vector<MDLFace> faces = Faces(Block());
    mil_com_list edges;
    ASSERT_EQ(faces[0].GetEdges(&edges).value, 4);
    const MDLEdge edge(static_cast<IEdge*>(edges.GetAt(0)));
    MDLFace one, two;
    ASSERT_TRUE(edge.GetAdjFaces(&one, &two).value);
    EXPECT_TRUE(one != nullptr && two != nullptr && one != two);
    EXPECT_TRUE(one == faces[0] || two == faces[0]);
    EXPECT_EQ(edge.EdgeInFaceSense(one).status, MIL_OK);

    const MDLVertex vertex = edge.GetStartVertex().value;
    ASSERT_TRUE(vertex != nullptr);
    mil_com_list at_vertex;
    // Seeding with an edge that meets this vertex tests duplicates: three edges are found, one is
    // already held, and the list ends at 3 rather than 4.
    at_vertex.Add(edge.Get());
    EXPECT_EQ(vertex.GetEdges(&at_vertex).value, 3); // a block corner; the edge held already counts once
    mil_vector start;
    // Outputs the caller does not need may be null; here just the start point is asked for.
    ASSERT_TRUE(edge.GetCurveParams(nullptr, nullptr, &start, nullptr).value);
    const mil_vector_result point = vertex.GetPoint();
    ExpectVector(point.value, start, 1e-9);

    int kind = -1;
    ASSERT_TRUE(edge.GetCurve().value.GetType(&kind).value);
    EXPECT_EQ(kind, MIL_CURVE_LINE);
}

TEST(MDLWrappers, EdgeLengthBoxAndCoedges) {
    const std::vector<MDLFace> faces = Faces(Block());
    mil_com_list edges;
    faces[0].GetEdges(&edges);
    for (int i = 0; i < edges.GetCount(); ++i) {
        const MDLEdge edge(static_cast<IEdge*>(edges.GetAt(i)));
        mil_vector start, end;
        ASSERT_TRUE(edge.GetCurveParams(nullptr, nullptr, &start, &end).value);
        const mil_double_result length = edge.GetLength();
        ASSERT_EQ(length.status, MIL_OK);
        // The distance between the end points equals the length because a block's edges are
        // straight.
        EXPECT_NEAR(length.value, mil_vector_distance(&start, &end), 1e-9);

        const mil_box_result box = edge.GetBox();
        ASSERT_EQ(box.status, MIL_OK);
        // For the same reason the box around the two end points must already be the box of the
        // whole edge.
        mil_box ends;
        mil_box_set(&ends, &start, &end);
        EXPECT_TRUE(mil_box_corners_equal(&box.value, &ends));

        // Three seeded faces and the edge's two coedges make 5, so here too the answer is the
        // length of the list and not the number found.
        mil_com_list coedges;
        coedges.Add(faces[0].Get());
        coedges.Add(faces[1].Get());
        coedges.Add(faces[2].Get());
        EXPECT_EQ(edge.GetAllCoEdges(&coedges).value, 5); // one use by each of its two faces
        const MDLCoEdge first = edge.GetFirstCoEdge().value;
        ASSERT_TRUE(first != nullptr);
        EXPECT_TRUE(first.GetEdge().value == edge);
        EXPECT_TRUE(first.GetPartner().value.GetEdge().value == edge);
        // The partner coedge runs along the same edge but belongs to the other face, so the two
        // faces reached must differ.
        EXPECT_TRUE(first.GetPartnerFace().value != first.GetLoop().value.GetFace().value);
    }
}

// The validity check has two modes. By default it goes by the faces; with the face check option
// off it goes by the host's own Check.
TEST(MDLWrappers, BodyValidityByFacesOrByTheHostsCheck) {
    const MDLBody block = Block();
    EXPECT_TRUE(block.MILCheck().value);
    EXPECT_TRUE(block.HasAllSurfaces().value);
    LONG answer = 0;
    ASSERT_EQ(block->Check(&answer), S_OK);
    ASSERT_TRUE(mil_set_option(MIL_OPTION_FACE_CHECK, 0));
    const mil_bool_result by_host = block.MILCheck();
    // Created after the host-based check, so it collects just what the null body's check reports.
    FailureTexts reports;
    const mil_bool_result none = MDLBody().MILCheck();
    mil_reset_options();
    EXPECT_EQ(by_host.status, MIL_OK);
    // Only the lowest bit of the host's answer decides, so an answer of 3 would count as valid and
    // 2 would not.
    EXPECT_EQ(by_host.value, (answer & 1) != 0);
    // A body nobody can check is not valid: a predicate answers status 0 after its one report.
    EXPECT_EQ(none.status, MIL_OK);
    EXPECT_FALSE(none.value);
    EXPECT_EQ(reports.texts.size(), 1u);
    // Placed after the count of reports, so that whatever this call reports is not included in it.
    EXPECT_FALSE(MDLBody().HasAllSurfaces().value);

    mil_vector centre;
    double values[9] = {};
    ASSERT_TRUE(block.GetMassProperties(&centre, values).value);
    // The block's top face lies at z 0.03, and a uniform block standing on z 0 has its centre at
    // half that height.
    EXPECT_NEAR(centre.z, 0.015, 1e-9);
    const MDLBody sheet = Faces(block)[0].CreateSheetBody().value;
    EXPECT_TRUE(sheet.CheckIfSheet().value);
    EXPECT_FALSE(block.CheckIfSheet().value);
    EXPECT_EQ(sheet.GetNumFaces().value, 1);
}

TEST(MDLWrappers, RevolvingALoopTakesAtMostAFullTurnAndNothingForNoAngle) {
    MDLLoop top;
    // Picks the face whose whole box lies above z 0.029. A side wall reaches lower and is passed
    // over.
    for (const MDLFace& face : Faces(Block()))
        if (face.GetBox().value.z.low > 0.029)
            top = face.GetFirstLoop().value;
    ASSERT_TRUE(top != nullptr);
    // An axis in the top face's plane, beside the face.
    const mil_vector point{0.01, 0, 0.03}, direction{0, 1, 0};
    FailureTexts reports;
    // The call log is a single shared instance, so it is emptied before use to keep calls from
    // earlier tests out of the search.
    kv::host::CallLog& log = kv::host::CallLog::Instance();
    log.Clear();
    log.SetEnabled(true);
    // An angle this small yields no body, yet the status is MIL_OK and nothing is reported. The
    // empty log shows that the host was not asked at all.
    const mil_body_result none = top.RevolvePlanarLoop(point, direction, 5e-5);
    EXPECT_EQ(none.status, MIL_OK);
    EXPECT_TRUE(none.value == nullptr);
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_TRUE(log.Find("IRevolvePlanarLoop").empty());

    // More than a full turn is sent as the layer's full turn.
    const mil_body_result full = top.RevolvePlanarLoop(point, direction, 7.0);
    // Find's result is kept in a vector of its own, so clearing the log below does not affect it.
    // The log is switched off before the first ASSERT that could leave the test.
    const std::vector<kv::host::CallRecord> sent = log.Find("IRevolvePlanarLoop");
    log.SetEnabled(false);
    log.Clear();
    ASSERT_EQ(sent.size(), 1u);
    // An angle of 7.0 exceeds a full turn and must reach the host cut down to this constant. The
    // comparison is made on the logged text, so the digits have to match the layer's own value.
    EXPECT_EQ(sent[0].args, kv::host::LogText(6.28318530717958));
    ASSERT_EQ(full.status, MIL_OK);
    ASSERT_TRUE(full.value != nullptr);
    // The axis runs along y at x 0.01 and z 0.03. The far side of the face, at x -0.005, is 0.015
    // away and sweeps a circle of that radius: x from -0.005 to 0.025 and z from 0.015 to 0.045.
    const mil_box box = full.value.GetBox().value;
    EXPECT_NEAR(box.x.low, -0.005, 1e-6);
    EXPECT_NEAR(box.x.high, 0.025, 1e-6);
    EXPECT_NEAR(box.z.low, 0.015, 1e-6);
    EXPECT_NEAR(box.z.high, 0.045, 1e-6);
}

TEST(MDLWrappers, SurfacePeriodicityAndIsoCurves) {
    MDLSurface cylinder, plane;
    for (const MDLFace& face : Faces(Ring()))
        (KindOf(face) == MIL_SURFACE_CONE ? cylinder : plane) = face.GetSurface().value;
    EXPECT_TRUE(cylinder.IsPeriodic_U());
    EXPECT_FALSE(cylinder.IsPeriodic_V());
    EXPECT_FALSE(plane.IsPeriodic_U());
    EXPECT_FALSE(plane.IsPeriodic_V());

    MDLCurve iso;
    // The call answers MIL_OK with a false value even though it delivers a curve. Whether a curve
    // was made must be read from the output holder.
    const mil_bool_result made = cylinder.MakeIsoCurve(0, 0.0, &iso);
    EXPECT_EQ(made.status, MIL_OK);
    EXPECT_FALSE(made.value);
    ASSERT_TRUE(iso != nullptr);
    int kind = -1;
    iso.GetType(&kind);
    EXPECT_EQ(kind, MIL_CURVE_LINE); // a ruling of the cylinder
    // A direction other than the two surface parameters gives no curve. The holder still has the
    // earlier curve at this point, so the check shows that it is cleared and not left stale.
    cylinder.MakeIsoCurve(2, 0.0, &iso);
    EXPECT_TRUE(iso == nullptr);
}

// A flat rectangle needs at least two triangles, and the points come as a plain sequence with
// three per triangle, so 2 triangles mean 6 points.
TEST(MDLWrappers, DisplayTrianglesOfAFace) {
    for (const MDLFace& face : Faces(Block())) {
        std::vector<mil_vector> points;
        const mil_int_result triangles = face.GetTessTriangles(&points);
        ASSERT_EQ(triangles.status, MIL_OK);
        ASSERT_GE(triangles.value, 2);
        ASSERT_EQ(points.size(), 3u * triangles.value);
        const mil_box box = face.GetBox().value;
        // The tolerance of 1e-6 allows for rounding at the box limits, where the corner points of
        // a flat face lie.
        for (const mil_vector& p : points)
            EXPECT_TRUE(box.x.low - 1e-6 <= p.x && p.x <= box.x.high + 1e-6 && box.z.low - 1e-6 <= p.z &&
                        p.z <= box.z.high + 1e-6);
    }
}

TEST(MDLWrappers, CurveKindsParametersAndEvaluation) {
    MDLCurve line, circle;
    for (const MDLFace& face : Faces(Ring())) {
        mil_com_list edges;
        face.GetEdges(&edges);
        // Each pass overwrites the curve, so the ring's last edge remains. It may be an inner or
        // an outer circle, which is why two radii are accepted below.
        for (int i = 0; i < edges.GetCount(); ++i)
            circle = MDLEdge(static_cast<IEdge*>(edges.GetAt(i))).GetCurve().value;
    }
    mil_com_list block_edges;
    Faces(Block())[0].GetEdges(&block_edges);
    line = MDLEdge(static_cast<IEdge*>(block_edges.GetAt(0))).GetCurve().value;

    int kind = -1;
    ASSERT_TRUE(circle.GetType(&kind).value);
    EXPECT_EQ(kind, MIL_CURVE_CIRCLE);
    mil_vector centre, axis;
    double radius = 0;
    ASSERT_TRUE(circle.GetCircleParams(&centre, &axis, &radius).value);
    EXPECT_TRUE(std::fabs(radius - 0.01) < 1e-9 || std::fabs(radius - 0.02) < 1e-9);
    // The axis may point either way along y, so just its size is compared.
    EXPECT_NEAR(std::fabs(axis.y), 1.0, 1e-9);

    // A circle is no line: the host refuses and the text names the call.
    FailureTexts reports;
    mil_vector root = kUntouched, direction = kUntouched;
    EXPECT_EQ(circle.GetLineParams(&root, &direction).status, MIL_HOST_FAILURE);
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_TRUE(IsReport(reports.texts[0],
                         "KV API Failure: [ ICurve::get_ILineParams in MDLCurve::GetLineParams() ]",
                         "MIL/KV/MDL/MDLCurve.cpp"));
    ExpectVector(root, kUntouched, 0.0);

    ASSERT_TRUE(line.GetLineParams(&root, &direction).value);
    // Order 1 needs two entries: entry 0 receives the point itself and entry 1 the first
    // derivative. The shorter overload must deliver the same point and derivative.
    mil_vector point, derivatives[2], tangent, first;
    ASSERT_TRUE(line.Evaluate(0.001, 1, &point, derivatives, &tangent).value);
    ASSERT_TRUE(line.Evaluate(0.001, &point, &first).value);
    ExpectVector(derivatives[0], point);
    ExpectVector(derivatives[1], first);
    ExpectVector(tangent, direction);
    double parameter = -1;
    mil_vector closest;
    // Evaluating at 0.001 and projecting the point back must return the same parameter and the
    // same point.
    ASSERT_TRUE(line.GetClosestPoint(point, &closest, &parameter).value);
    EXPECT_NEAR(parameter, 0.001, 1e-9);
    ExpectVector(closest, point);

    // With orientation off the first derivative and the tangent turn round, the point does not.
    ASSERT_TRUE(mil_set_option(MIL_OPTION_ORIENTATION, 0));
    mil_vector point2, derivatives2[2], tangent2, first2;
    line.Evaluate(0.001, 1, &point2, derivatives2, &tangent2);
    line.Evaluate(0.001, &point2, &first2);
    mil_reset_options();
    ExpectVector(point2, point);
    ExpectVector(derivatives2[1], {-first.x, -first.y, -first.z});
    ExpectVector(first2, {-first.x, -first.y, -first.z});
    ExpectVector(tangent2, {-tangent.x, -tangent.y, -tangent.z});

    // Reversal yields a separate curve with the opposite direction, and the holder it was called
    // on is still usable for the copy below.
    const MDLCurve reversed = line.Reverse().value;
    ASSERT_TRUE(reversed != nullptr && reversed != line);
    mil_vector reversed_direction;
    reversed.GetLineParams(nullptr, &reversed_direction);
    ExpectVector(reversed_direction, {-direction.x, -direction.y, -direction.z});
    EXPECT_TRUE(line.Copy().value != nullptr);
}

} // namespace

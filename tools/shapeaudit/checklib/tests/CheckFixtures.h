// Host bodies for the check library's tests, built with the host's builder and modeler, and a
// part document for the run controller that answers from plain fields.
#pragma once

#include "tools/shapeaudit/checklib/dngckLibInterface.h"

#include "MIL/KV/MDL/MDLResults.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace checklib_test {

/// 20 x 10 x 5 mm block with a 0.05 mm chamfer on one long edge.
MDLBody ChamferedBlock();
/// A prism whose triangular section has a 3 degree tip.
MDLBody KnifePrism();
/// 20 x 20 x 10 mm block with a through hole of radius 4 mm whose wall is two half cylinders; with
/// `spline` its B-spline copy, where the halves' common edges lie on their surfaces' parameter
/// boundaries.
MDLBody SplitHoleBlock(bool spline);
/// The body with every face and edge converted to B-splines.
MDLBody SplineCopy(const MDLBody& body);
/// A 10 mm plate carrying `bosses` round bosses (radius 3 mm, 4 mm high) in rows of 10 at a 10 mm
/// pitch, each with a 1 mm hole through it and the plate: about 4 faces a boss.
MDLBody BossPlate(int bosses);
/// A planar sheet bounded by a cubic B-spline with a C0 knot and a straight closing edge; with
/// kinked the spline's control polygon turns at the knot, otherwise it runs straight through.
MDLBody SplineSheet(bool kinked);
/// A rectangular planar sheet width x height (metres).
MDLBody RectangleSheet(double width, double height);
/// A B-spline curve in the xy plane of the given order, knots and control points (x, y pairs).
MDLCurve Bspline(int order, const std::vector<double>& knots,
                 const std::vector<std::array<double, 2>>& points);
/// The bodies of a STEP file, one per solid; empty when it does not read.
std::vector<MDLBody> StepBodies(const std::string& path);
/// The folder of the shared STEP models, or empty when it is absent.
std::string StepFolder();

/// Every attribute name the host keeps on the body and its entities that starts with "DRT_".
std::vector<std::wstring> CacheAttributeNames(const MDLBody& body);

/// A document whose options, texts and counts the test sets; it counts what is recorded.
class TestRunDocument : public dngckRunDocument {
public:
    dngckCheckOptions options;
    bool hasOptions = true;
    std::map<UINT, CString> strings;
    CString title = L"Part1";
    CString path;
    CString installFolder;
    int recordedRuns = 0;

    const dngckCheckOptions* GetCheckOptions() override { return hasOptions ? &options : nullptr; }
    int GetBodyFaceCount(IBody2* body) override;
    int GetBodyEdgeCount(IBody2* body) override;
    int GetBodyVertexCount(IBody2* body) override;
    CString GetTitle() override { return title; }
    CString GetPathName() override { return path; }
    void RecordRunStart(const dngckCheckOptions&) override { ++recordedRuns; }
    CString LoadString(UINT id) override;
    CString GetInstallFolder() override { return installFolder; }
};

} // namespace checklib_test

/*
 * Writes the thickness tables of a run as text, provided a marker file exists in the diagnostics
 * folder. The marker is looked up again on every query and nothing is cached, so creating or
 * deleting it takes effect at the next call. dntckWriteRunFile drives the output: it writes a
 * header, has the per-face summary written to a second file, then adds one row per facet and
 * closes with totals. Both file names come from dntckGetDebugFilePath, which gives an empty path
 * once the marker is gone.
 */
#include "tools/wallgauge/dntckDebug.h"

#include "platform/base/Format.h"
#include "platform/base/FsPath.h"
#include "platform/base/Utf.h"
#include "platform/win32/Registry.h"
#include "thickness/model/dntklFacetDetails.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "tools/wallgauge/dntckApp.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckRunController.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path DiagnosticsFolder() {
    // The folder is a sibling of the hive folder: a hive at X/hive puts the tables in
    // X/diagnostics.
    return fs::path(kv::registry::HiveFolder()).parent_path() / "diagnostics";
}

fs::path MarkerPath() {
    return DiagnosticsFolder() / "debug.tkz";
}

bool SameText(const CString& a, const wchar_t* b) {
    return a.CompareNoCase(b) == 0;
}

/// Characters beyond 8 bits are cut, as the tables are 8-bit text.
std::string Narrow(const CString& text) {
    std::string out;
    // Keeping the low byte maps a wide character to an unrelated narrow one: U+0141 comes out as
    // 0x41, the letter A.
    for (int i = 0; i < text.GetLength(); ++i)
        out.push_back(static_cast<char>(text[i] & 0xff));
    return out;
}

/// Writes the per-face summary; values in millimetres as the library gives them.
void WriteFaceFile(const fs::path& path, const dntklLibBody& body) {
    std::ofstream out(path, std::ios::trunc);
    if (!out)
        return;
    for (int i = 0; i < body.GetFaceCount(); ++i) {
        const dntklLibFace* face = body.GetFace(i);
        // The library reports special cases as negative values: -3 counts as a sliver and -2 as
        // invalid. Facets with -1 or exactly 0 enter none of the three counts, so these can add up
        // to less than the total printed for the face.
        int slivers = 0, invalid = 0, valid = 0;
        double sum = 0, smallest = 1.7e308, largest = 0;
        for (int j = 0; j < face->GetFacetCount(); ++j) {
            const double v = face->GetFacet(j)->GetValue();
            if (v == -3) {
                ++slivers;
            } else if (v == -2) {
                ++invalid;
            } else if (v > 0 && v != -1) {
                ++valid;
                sum += v;
                smallest = std::min(smallest, v);
                largest = std::max(largest, v);
            }
        }
        // A face without a valid facet gets an average of 0 instead of a division by zero.
        const double average = valid ? sum / valid : 0;
        out << kv::Format("FaceID\t\t\t\t:%4d\n", face->GetId()) << kv::Format("Avg\t\t\t\t:%8.4f\n", average)
            << kv::Format("Min\t\t\t\t:%8.4f\n", smallest) << kv::Format("Max\t\t\t\t:%8.4f\n", largest)
            << kv::Format("Sliver \t\t\t\t:%d\n", slivers) << kv::Format("Invalid \t\t\t:%d\n", invalid)
            << kv::Format("Valid\t\t\t\t:%d\n", valid)
            << kv::Format("Total Facets\t \t\t:%d\n", face->GetFacetCount())
            << "---------------------------------------------------\n";
    }
}

} // namespace

CString dntckGetDiagnosticsFolder() {
    return CString(kv::WidePath(DiagnosticsFolder()).c_str());
}

bool dntckIsDebugMode() {
    std::error_code error;
    // The overload with an error code does not throw, so an unreachable folder simply reads as
    // debug mode being off. A directory with the marker's name does not count either.
    return fs::is_regular_file(MarkerPath(), error);
}

CString dntckReadMarkerLine(int n) {
    std::ifstream in(MarkerPath());
    std::string line;
    // Lines are read in turn and each overwrites the one before, so the n-th is left at the end. A
    // file that is absent or too short fails in getline and gives an empty string, which matches
    // no option.
    for (int i = 1; i <= n; ++i)
        if (!std::getline(in, line))
            return CString();
    // A carriage return left at the end of the line would make the comparison with an option word
    // fail.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return CString(kv::FromUtf8(line).c_str());
}

bool dntckIsDetailWanted() {
    return dntckIsDebugMode() && SameText(dntckReadMarkerLine(2), L"detail");
}

bool dntckIsDebugUiWanted() {
    return dntckIsDebugMode() && SameText(dntckReadMarkerLine(3), L"Show_Debug_UI");
}

// Line 1 of the marker once named any folder; the tables now always go to the diagnostics
// folder, under the document's file name only, so no title can point them elsewhere.
CString dntckGetDebugFilePath(const CString& title, const CString& extension) {
    if (!dntckIsDebugMode())
        return CString();
    // Keeping the last path component turns a title such as C:\work\Part1.abc into Part1.abc. The
    // extension is appended to it, not swapped in, so the table becomes Part1.abc.tck.
    std::wstring name = kv::WidePath(kv::FsPath(title.GetString()).filename());
    // An empty title, as dntckWriteRunFile passes when there is no active session, ends up as
    // document.tck.
    if (name.empty() || name == L"." || name == L"..")
        name = L"document";
    return CString(kv::WidePath(DiagnosticsFolder() / kv::FsPath(name + extension.GetString())).c_str());
}

void dntckWriteRunFile(const dntckRunController& controller) {
    const dntklLibBody* body = controller.GetLibraryBody();
    if (!body || !dntckIsDebugMode())
        return;
    dntckKvDoc* session = g_pTCKApp ? g_pTCKApp->GetActiveSession() : nullptr;
    const dntckParameters* params = g_pTCKApp ? g_pTCKApp->GetParameters() : nullptr;
    // Parameters are required because the header prints them, whereas a missing session only
    // leaves the title and the formatted lengths blank.
    if (!params)
        return;
    const CString title = session ? session->GetTitle() : CString();
    std::error_code error;
    // The error is not looked at here: if the folder cannot be made, opening the table fails and
    // the function returns without writing.
    fs::create_directories(DiagnosticsFolder(), error);
    const fs::path tablePath = kv::FsPath(dntckGetDebugFilePath(title, L".tck").GetString());
    std::ofstream out(tablePath, std::ios::trunc);
    if (!out)
        return;
    // Read once and kept, so that the column headings and all the rows agree even if the marker is
    // edited during the write.
    const bool detail = dntckIsDetailWanted();
    out << kv::Format("FileName\t\t: %s\n", Narrow(title).c_str())
        << kv::Format("Resolution\t: %f\n", double(params->Resolution))
        << kv::Format("Target Thickness\t: %f mm\n", params->TargetThickness * 1000);
    // Any other analysis type leaves this line out of the header.
    if (params->Analysis_Type == 0)
        out << "Analysis Type\t: thin\n";
    else if (params->Analysis_Type == 1)
        out << "Analysis Type\t: thick\n";
    out << kv::Format("Corner as Zero\t: %d\n", int(params->CornersZeroThickness))
        << kv::Format("Thick Region Limit\t: %f mm\n", params->ThickRegionLimit * 1000)
        << kv::Format("Tolerance Mid-Surface\t: %f mm\n", params->MidSurfaceTolerance * 1000);
    out << "\n--------------------------------------\n"
        << "Tabular value in 'mm' and 'degrees'\n"
        << "---------------------------------------\n"
        << "FaceID\tFacetID "
           "RayID\tThickness\tAngle\t\tsrcX\t\tsrcY\t\tsrcZ\t\ttgtX\t\ttgtY\t\ttgtZ\t\tSphere-X\t\t\t"
           "Sphere-Y\t\t\tSphere-Z\t\t\tVert1Color\tVert2Color\tVert3Color";
    if (detail)
        out << "\tNormal-A\t\tNormal-B\t\tNormal-C\t\tHitRay-A\t\tHitRay-B\t\tHitRay-C\t\tOtherRay-"
               "A\tOtherRay-B\t"
               "OtherRay-C";
    out << "\n\n";
    // Hands the header to the system before the longer work starts, so it is in the file even if
    // the process stops during the rows.
    out.flush();

    WriteFaceFile(dntckGetDebugFilePath(title, L".tckf").GetString(), *body);

    int slivers = 0, invalid = 0, valid = 0, notAnalysed = 0;
    double validSum = 0;
    for (int i = 0; i < body->GetFaceCount(); ++i) {
        const dntklLibFace* face = body->GetFace(i);
        for (int j = 0; j < face->GetFacetCount(); ++j) {
            const dntklLibFacet* facet = face->GetFacet(j);
            const double v = facet->GetValue();
            // A facet with a details record gets the full row. One without gets its ids, a ray
            // index of -1 and its value, and the remaining columns stay empty.
            if (const dntklFacetDetails* d = facet->GetDetails()) {
                out << kv::Format(
                    "%4d\t%4d\t%4d\t%10.5f\t%10.2f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f"
                    "\t\t%10.5f\t\t%010.5f\t\t",
                    d->FaceId, d->FacetId, d->RayIndex, d->Value, d->Angle, d->Origin[0], d->Origin[1],
                    d->Origin[2], d->HitPoint[0], d->HitPoint[1], d->HitPoint[2], d->SpherePoint[0],
                    d->SpherePoint[1], d->SpherePoint[2]);
                dntklLibVertex* const* corners = facet->GetLibVertices();
                // The user data of each corner is cut to 32 bits and printed as a decimal padded
                // to nine digits, so 255 reads 000000255. A missing corner prints zeros. The first
                // column needs no tab of its own, since the row so far already ends in two.
                for (int k = 0; k < 3; ++k)
                    out << kv::Format(k ? "\t%09d" : "%09d",
                                      corners[k] ? int(std::int32_t(corners[k]->GetUserData())) : 0);
                if (detail)
                    out << kv::Format(
                        "\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f\t%10.5f",
                        d->Normal[0], d->Normal[1], d->Normal[2], d->Direction[0], d->Direction[1],
                        d->Direction[2], d->SecondDirection[0], d->SecondDirection[1], d->SecondDirection[2]);
            } else {
                out << kv::Format("%4d\t%4d\t%4d\t%10.5f", face->GetId(), facet->GetId(), -1, v);
            }
            out << "\n";
            // The split differs from the one in WriteFaceFile: -1 has its own count here, and a
            // thickness of 0 counts as valid and enters the average. The four counts therefore add
            // up to the number of facets visited.
            if (v == -3) {
                ++slivers;
            } else if (v == -2) {
                ++invalid;
            } else if (v == -1) {
                ++notAnalysed;
            } else {
                ++valid;
                validSum += v;
            }
        }
    }
    out << "\n"
        << kv::Format("Sliver Triangle Count\t\t: %-8d\n", slivers)
        << kv::Format("Invalid Thickness Triangle Count\t: %-8d\n", invalid)
        << kv::Format("Valid Thickness Triangle Count\t: %-8d\n", valid)
        << kv::Format("Not Analyzed Triangle Count\t\t: %-8d\n", notAnalysed);
    // What the areas of the results leave out, so that a share that looks wrong can be told apart.
    const dntckUnmeasuredFacets unmeasured = controller.GetUnmeasuredFacets();
    out << kv::Format("Sliver Triangle Area\t\t: %.9g m2\n", unmeasured.SliverArea)
        << kv::Format("Invalid Thickness Triangle Area\t: %.9g m2\n", unmeasured.NoWallArea);
    double smallest = 0, largest = 0;
    // The smallest and largest values come from the controller, while the average is worked out
    // from the rows written above.
    controller.GetThicknessRange(smallest, largest);
    const double average = valid ? validSum / valid : 0;
    // FormatLength is given metres, hence the division: 2.5 mm is passed as 0.0025.
    auto length = [session](double mm) {
        return Narrow(session ? session->FormatLength(mm / 1000) : CString());
    };
    out << kv::Format("Minimum Thickness\t\t\t: %s\n", length(smallest).c_str())
        << kv::Format("Maximum Thickness\t\t: %s\n", length(largest).c_str())
        << kv::Format("Average Thickness\t\t\t: %s\n", length(average).c_str())
        << kv::Format("Algorithm time required\t\t: %-8fsec.\n", controller.GetAlgorithmTime());
}

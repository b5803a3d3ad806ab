// The session's export of the coloured result as a viewer part file: the library body with its
// corner colours as one viewer body, and two billboards over it, the analysis parameters and the
// colour legend.
#include "framework/app/dnResLoader.h"
#include "host/api/IBody.h"
#include "pageframework/report/dnRepWriter.h"
#include "platform/base/Utf.h"
#include "platform/mfc/AfxMessageBox.h"
#include "platform/win32/FileSystem.h"
#include "thickness/model/dntklLibBody.h"
#include "thickness/model/dntklLibFace.h"
#include "thickness/model/dntklLibFacet.h"
#include "thickness/model/dntklLibVertex.h"
#include "thickness/ops/dntklColorScale.h"
#include "tools/wallgauge/dntckColouring.h"
#include "tools/wallgauge/dntckKvDoc.h"
#include "tools/wallgauge/dntckParameters.h"
#include "tools/wallgauge/dntckRenderer.h"
#include "tools/wallgauge/dntckRunController.h"
#include "tools/wallgauge/dntckViewerBinding.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Ids handed to dnLoadToolText, which supplies the text drawn on the billboards. The numbers have
// to match the tool's string resources, so renumbering one silently changes what is shown.
enum Text : UINT {
    kScaleTitle = 548,
    kResolutionLow = 567,
    kResolutionMedium = 568,
    kResolutionHigh = 569,
    kTypeLabel = 572,
    kLimitLabel = 573,
    kCornersLabel = 574,
    kLegendTitle = 575,
    kFullRangeLabel = 576,
    kBelowMinimum = 577,
    kAboveLimit = 578,
    kBodyLabel = 579,
    kFacesLabel = 580,
    kResolutionLabel = 581,
    kThin = 582,
    kThick = 583,
    kYes = 584,
    kNo = 585,
    kTargetLabel = 586,
    kAllFaces = 587,
    kFaces = 588,
    kFileInUse = 618,
};

/// The legend's left edge and the bar's bottom and top, in the viewer's screen coordinates.
constexpr double kLegendX = -0.7;
constexpr double kBarBottom = -0.58;
constexpr double kBarTop = kBarBottom + 0.75;
constexpr double kSampleWidth = 0.07;

// Only the weight is set and the other fields stay zero; the text size comes from the height
// passed to DrawPVText.
LOGFONTW BillboardFont() {
    LOGFONTW font{};
    font.lfWeight = 700;
    return font;
}

/// Draws a text at (x, y, 0) in the billboard font.
void DrawText(dntckViewerBinding& binding, dntckPVHandle billboard, const CString& text, double x, double y) {
    const double position[3] = {x, y, 0};
    binding.DrawPVText(billboard, text, position, BillboardFont(), 0.04f);
}

/// The four corners of a sample box between `top` and `bottom`, below the legend's left edge.
void DrawSample(dntckViewerBinding& binding, dntckPVHandle billboard, double top, double bottom,
                COLORREF colour) {
    // The box extends from the legend's edge at -0.7 towards smaller x, to -0.77. The corners
    // follow the outline, bottom edge first and then back along the top; another order would make
    // the sides cross.
    const float x0 = float(kLegendX), x1 = float(kLegendX - kSampleWidth);
    const float points[12] = {x0, float(bottom), 0, x1, float(bottom), 0,
                              x1, float(top),    0, x0, float(top),    0};
    dntckPVFill fill;
    fill.colour = colour;
    binding.DrawPVPolygon(billboard, 4, points, false, fill);
}

/// A billboard on a new analysis that carries `name` as all three of its names; null when
/// either could not be made.
dntckPVHandle NewBillboard(dntckViewerBinding& binding, const CString& name) {
    // An analysis needs the stored scene, so this works only between BuildViewerBody and
    // DestroyPVScene. The scene owns both handles and callers never free them.
    dntckPVHandle analysis = binding.CreatePVAnalysis(name, name, name);
    return analysis ? binding.CreatePVBillBoard(analysis) : nullptr;
}

// Removes the extension only when it is wholly lower or wholly upper case: "Bracket.kvlprt" gives
// "Bracket", while "Bracket.KvlPrt" comes back whole. The length test keeps shorter titles out of
// the comparison.
CString StripPartExtension(const CString& title) {
    const CString lower(L".kvlprt"), upper(L".KVLPRT");
    const int length = title.GetLength();
    if (length >= lower.GetLength()) {
        const CString ending = title.Right(lower.GetLength());
        if (ending == lower || ending == upper)
            return title.Left(length - lower.GetLength());
    }
    return title;
}

} // namespace

// Builds the scene, adds the two billboards, writes the file and destroys the scene. The return
// value is nonzero only when the output folder can't be prepared; 0 also covers a missing body and
// a failed write, so callers must read `written` to learn whether a file was produced.
int dntckKvDoc::ExportToViewer(const CString& folder, CString* filePath, bool* written) {
    if (written)
        *written = false;
    const dntklLibBody* body = m_runController ? m_runController->GetLibraryBody() : nullptr;
    if (!body)
        return 0;
    dnResLoader scope;
    CString directory = folder;
    // Drops every trailing slash of either kind, so the join below adds exactly one. "out//"
    // becomes "out", and "/" becomes empty and ends the export.
    while (!directory.IsEmpty() &&
           (directory.Right(1) == CString(L"/") || directory.Right(1) == CString(L"\\")))
        directory = directory.Left(directory.GetLength() - 1);
    // Without a folder the file would land at the file system's root.
    if (directory.IsEmpty())
        return 0;
    std::wstring prepared;
    if (!kv::fs::PrepareOutputFolder(directory.Str(), prepared))
        return REPORT_LOCATION_NOT_CREATED;
    // The name is reported before anything is built or written, so a filled `filePath` does not
    // mean that the file exists.
    const CString path = CString(prepared) + L"/" + StripPartExtension(GetTitle()) + L".pprt";
    if (filePath)
        *filePath = path;
    // Only asks whether the file could be written: opening it for writing here would empty an
    // existing viewer file even when the export then writes nothing. Scripts see this message too.
    if (!kv::fs::CanOpenForWriting(path.GetString()) && GetLastError() == ERROR_SHARING_VIOLATION)
        AfxMessageBox(dnLoadToolText(kFileInUse).GetString(), MB_OK, 0);
    // Must come before the billboards, because it creates the scene they are drawn in. A nonzero
    // result also means that m_viewerBinding is set, which the unchecked uses below rely on.
    if (!BuildViewerBody(body))
        return 0;
    DrawViewerDetails();
    DrawViewerLegend();
    // For any other document type the scene is built and destroyed again, no file is written and
    // `written` stays false.
    if (GetType() == kv::host::doc_type::kPart) {
        // Written to a new file renamed into place, as the report pages are: a link in the file's
        // place is replaced, never written through, and a write that fails keeps the old file.
        const bool serialized =
            kv::fs::ReplaceFileAtomically(kv::ToUtf8(path.Str()), [&](const std::string& temporary) {
                return m_viewerBinding->SerializePictavoFile(CString(kv::FromUtf8(temporary).c_str()), 0,
                                                             0) != 0;
            });
        if (written)
            *written = serialized;
    }
    // Comes after the write because serializing reads the stored scene; it runs whether or not the
    // write succeeded.
    m_viewerBinding->DestroyPVScene();
    return 0;
}

// Turns each library face into one viewer face with its own vertex, normal, index and colour
// arrays. The result is the bridge's answer to adding the body to the part, and the caller takes 0
// as failure.
int dntckKvDoc::BuildViewerBody(const dntklLibBody* body) {
    dntckViewerBinding* binding = m_viewerBinding.get();
    if (!body || !binding)
        return 0;
    // The order matters: the configuration and the body need the stored scene, and the part is
    // made from the configuration.
    binding->CreatePVScene();
    dntckPVHandle configuration = binding->CreatePVConfiguration(CString(L"default"));
    dntckPVHandle part = binding->CreatePVPartFromPVConfiguration(CString(L"Part1"), configuration);
    dntckPVHandle viewerBody = binding->CreatePVBody(CString(L"Solidbody1"));
    const dntckParameters* params = GetParameters();
    // Used for facets without corner colours: the target thickness colour, or white when there are
    // no parameters.
    const std::uint32_t fallback = params ? params->TargetThicknessColor : 0xFFFFFF;
    std::vector<float> positions, normals;
    std::vector<int> indices;
    std::vector<std::uint32_t> colours;
    for (int f = 0; f < body->GetFaceCount(); ++f) {
        const dntklLibFace* face = body->GetFace(f);
        if (!face)
            continue;
        dntckPVHandle viewerFace = binding->CreatePVFace(viewerBody);
        // The buffers are reused from face to face. The four must stay in step: each facet adds
        // nine position floats, nine normal floats, three indices and three colours.
        positions.clear();
        normals.clear();
        indices.clear();
        colours.clear();
        // Index of the next vertex within this face. It restarts at 0 because each face's arrays
        // are passed separately.
        int k = 0;
        for (int i = 0; i < face->GetFacetCount(); ++i) {
            const dntklLibFacet* facet = face->GetFacet(i);
            dntklLibVertex* const* vertices = facet ? facet->GetLibVertices() : nullptr;
            // An incomplete facet is skipped before anything is appended, so the arrays still
            // match.
            if (!vertices || !vertices[0] || !vertices[1] || !vertices[2])
                continue;
            // Corners are copied per facet and not shared, so neighbouring facets can have
            // different colours and normals at the same point.
            for (int v = 0; v < 3; ++v)
                for (int c = 0; c < 3; ++c)
                    positions.push_back(float(vertices[v]->Position()[c]));
            for (int v = 0; v < 3; ++v)
                for (int c = 0; c < 3; ++c)
                    normals.push_back(float(facet->Normal()[c]));
            // The bridge takes plain triangles, three indices each.
            indices.insert(indices.end(), {k, k + 1, k + 2});
            k += 3;
            const std::uint32_t* corner = dntckFacetColours(facet);
            for (int v = 0; v < 3; ++v)
                colours.push_back(corner ? corner[v] : fallback);
        }
        // The vertex count is the number of floats divided by three: two facets give 18 floats, 6
        // vertices and 6 indices. The colour count below equals the vertex count.
        binding->SetPVFacets(viewerFace, int(positions.size() / 3), positions.data(), normals.data(),
                             int(indices.size()), indices.data());
        binding->SetPVVertexColor(viewerFace, int(colours.size()), colours.data());
    }
    return binding->AddBodyToPVPart(part, viewerBody);
}

// Writes one "label : value" row per setting. Rows that don't apply are left out without a gap,
// because the height moves only when a row is drawn. Without a binding, parameters or a billboard
// nothing is drawn and the export carries on.
void dntckKvDoc::DrawViewerDetails() {
    dntckViewerBinding* binding = m_viewerBinding.get();
    const dntckParameters* params = GetParameters();
    if (!binding || !params)
        return;
    dntckPVHandle billboard = NewBillboard(*binding, CString(L"Details"));
    if (!billboard)
        return;
    double y = 0.95;
    bool first = true;
    // The first row stays at 0.95 and each later one drops by 0.075, to 0.875, 0.8 and so on.
    auto row = [&](UINT label, const CString& value) {
        if (!first)
            y -= 0.075;
        first = false;
        DrawText(*binding, billboard, dnLoadToolText(label) + L" : " + value, 0.99, y);
    };
    const bool thick = params->IsThick();
    row(kTypeLabel, dnLoadToolText(thick ? kThick : kThin));
    row(kTargetLabel, FormatLength(params->TargetThickness));
    if (thick) {
        row(kLimitLabel, FormatLength(params->ThickRegionLimit));
        row(kCornersLabel, dnLoadToolText(params->CornersZeroThickness ? kYes : kNo));
    }
    row(kFullRangeLabel, dnLoadToolText(params->FullColorRange == 1 ? kYes : kNo));
    if (GetEntityArrayCount() >= 2) {
        CString bodyName = dntckBodyName(m_analysisBody);
        row(kBodyLabel, bodyName.IsEmpty() ? CString(L" ") : bodyName);
    }
    CString faces;
    // A face count of zero is shown as all faces.
    if (params->GetFaceCount() > 0)
        faces.Format(L"%d %s", params->GetFaceCount(), dnLoadToolText(kFaces).GetString());
    else
        faces = dnLoadToolText(kAllFaces);
    row(kFacesLabel, faces);
    // 40 and 60 select the low and medium texts; any other value is shown as high.
    const UINT resolution = params->Resolution == 40   ? kResolutionLow
                            : params->Resolution == 60 ? kResolutionMedium
                                                       : kResolutionHigh;
    row(kResolutionLabel, dnLoadToolText(resolution));
}

// Draws the target colour sample, then the colour bar if there are labels for it, then the sample
// for values outside the range when the full range is off. The last part's position depends on
// whether the bar was drawn.
void dntckKvDoc::DrawViewerLegend() {
    dntckViewerBinding* binding = m_viewerBinding.get();
    const dntckParameters* params = GetParameters();
    if (!binding || !params || !m_runController)
        return;
    dntckPVHandle billboard = NewBillboard(*binding, CString(L"ColorBand"));
    if (!billboard)
        return;
    const bool thick = params->IsThick();
    DrawText(*binding, billboard, dnLoadToolText(kLegendTitle), -0.65, 0.38);
    DrawSample(*binding, billboard, 0.35, 0.27, params->TargetThicknessColor);

    // Requiring a first label also keeps the label count above zero for the division further down.
    // Later labels may be empty and are skipped one by one.
    const bool bar = !m_legendLabels.empty() && !m_legendLabels.front().IsEmpty();
    if (bar) {
        CString title = dnLoadToolText(kScaleTitle);
        title.TrimRight(L':');
        DrawText(*binding, billboard, title, -0.65, 0.2);
        double low = 0, high = 0;
        m_runController->GetColourRange(low, high);
        dntklColorScale scale;
        // The scale is set up from the renderer's rules, so the bar follows the same rules as the
        // coloured model.
        dntckSetUpScale(scale, dntckRenderer::RulesOf(*params, *m_runController));
        scale.SetRange(low, high);
        // The pen keeps its colour until one is given: the frame and the labels are drawn in it.
        dntckPVPen pen;
        // The low value is at the top for a thick analysis and at the bottom for a thin one, so
        // the bar is filled downwards or upwards to match.
        double y = thick ? kBarTop : kBarBottom;
        const double step = thick ? -0.001 : 0.001;
        for (int i = 0; i < 75; ++i) {
            // Samples the start of each step: with a range of 0 to 3 the last step, 74, takes
            // 2.96, so `high` itself is not reached.
            double value = low + (high - low) * i / 75;
            if (params->DiscreteColorBand == 1)
                value = GetBandCentre(low, high, value);
            double red = 0, green = 0, blue = 0;
            scale.MapValue(value, red, green, blue);
            pen.colour = dntckPackColour({red, green, blue});
            binding->SetPVBillBoardPen(billboard, pen);
            // `y` carries on across the colour steps, so 75 times ten lines cover the whole 0.75
            // without a break.
            for (int line = 0; line < 10; ++line, y += step) {
                const double start[3] = {kLegendX, y, 0}, end[3] = {kLegendX - kSampleWidth, y, 0};
                binding->DrawPVLine(billboard, start, end);
            }
        }
        pen.width = 1.0f;
        binding->SetPVBillBoardPen(billboard, pen);
        const float x0 = float(kLegendX), x1 = float(kLegendX - kSampleWidth);
        const float yb = float(kBarBottom), yt = float(kBarTop);
        // The first corner is repeated as the fifth point to close the frame, since a polyline has
        // no closed flag.
        const float frame[15] = {x0, yb, 0, x1, yb, 0, x1, yt, 0, x0, yt, 0, x0, yb, 0};
        binding->DrawPVPolyline(billboard, 5, frame);
        const int n = int(m_legendLabels.size());
        // Each label has an equal slot, counted from the top. With five labels a slot is 0.15, the
        // first text sits at 0.075 and the last at -0.525. An empty label still keeps its slot.
        const double s = 0.75 / n;
        for (int j = 0; j < n; ++j)
            if (!m_legendLabels[size_t(j)].IsEmpty())
                DrawText(*binding, billboard, m_legendLabels[size_t(j)], kLegendX - 0.08,
                         kBarTop - (s / 2 + 0.02) - j * s);
    }
    if (params->FullColorRange == 0) {
        // Below the bar the caption sits at -0.64 with its sample from -0.66 to -0.74. Without a
        // bar it moves up to 0.22, just under the target sample, which ends at 0.27.
        const double y = bar ? kBarBottom - 0.06 : 0.22;
        DrawText(*binding, billboard, dnLoadToolText(thick ? kAboveLimit : kBelowMinimum), -0.65, y);
        DrawSample(*binding, billboard, y - 0.02, y - 0.1,
                   thick ? params->ThickRegionThicknessColor : params->MinimumThicknessColor);
    }
}

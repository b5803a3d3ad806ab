// The tool's handle on the viewer bridge library, loaded at run time from the installation
// folder and bound by export name. WallGauge does not link the bridge: without it (or without
// the viewer connector the bridge needs) every operation answers its failure value and the
// export writes nothing.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/Drawing.h"

#include <cstdint>

/// A handle the bridge hands out (scene, configuration, part, body, face, edge, analysis,
/// billboard); owned by the bridge's scene.
using dntckPVHandle = void*;

/// The bridge's pen record, field by field: colour 0x00BBGGRR, width, line pattern (0 solid).
struct dntckPVPen {
    std::uint32_t colour = 0;
    float width = 1;
    int pattern = 0;
};

/// The bridge's fill record: the fill colour and whether the shape is filled.
struct dntckPVFill {
    std::uint32_t colour = 0;
    bool filled = true;
};

class dntckViewerBinding {
public:
    /// Loads the connector, then the bridge, from the add-in loader's folder; stays without
    /// library when the connector is not there.
    dntckViewerBinding();
    ~dntckViewerBinding();
    dntckViewerBinding(const dntckViewerBinding&) = delete;
    dntckViewerBinding& operator=(const dntckViewerBinding&) = delete;

    /// Destroys an open scene and frees the bridge; a second call does nothing.
    void Release();

    bool HasLibrary() const { return m_library != nullptr; }
    dntckPVHandle GetScene() const { return m_scene; }
    dntckPVHandle GetConfiguration() const { return m_configuration; }

    // One forwarding operation per bridge export; the failure value when the library, the
    // export or a needed scene is missing.
    int AddBodyToPVAssembly(dntckPVHandle assembly, dntckPVHandle body);
    int AddBodyToPVPart(dntckPVHandle part, dntckPVHandle body);
    int AddBodyToAnalysis(dntckPVHandle analysis, dntckPVHandle body);
    /// On the current configuration; 1 on failure.
    int AddHoleProperties(const double* start, const double* end, float diameter);
    /// Needs the scene.
    dntckPVHandle CreatePVAnalysis(const CString& name, const CString& title, const CString& description);
    dntckPVHandle CreatePVAssemblyFromPVAssembly(const CString& name, dntckPVHandle assembly);
    dntckPVHandle CreatePVAssemblyFromPVConfiguration(const CString& name, dntckPVHandle configuration);
    dntckPVHandle CreatePVBillBoard(dntckPVHandle analysis);
    /// Needs the scene.
    dntckPVHandle CreatePVBody(const CString& name);
    /// Needs the scene; the result (null on failure) becomes the current configuration.
    dntckPVHandle CreatePVConfiguration(const CString& name);
    dntckPVHandle CreatePVEdge(dntckPVHandle body);
    dntckPVHandle CreatePVFace(dntckPVHandle body);
    dntckPVHandle CreatePVMotionFromPVConfiguration(const CString& name, dntckPVHandle configuration);
    /// Not exported by the bridge: always null through it.
    dntckPVHandle CreatePVTrajectory(dntckPVHandle a, dntckPVHandle b, dntckPVHandle c, dntckPVHandle d,
                                     dntckPVHandle e);
    dntckPVHandle CreatePVPart(const CString& name, dntckPVHandle assembly);
    dntckPVHandle CreatePVPartFromPVConfiguration(const CString& name, dntckPVHandle configuration);
    /// The new scene replaces the stored one; cleared on failure.
    dntckPVHandle CreatePVScene();
    /// Destroys the stored scene; nothing without library or scene.
    void DestroyPVScene();
    int DrawPVLine(dntckPVHandle billboard, const double* start, const double* end);
    /// `count` points of three floats each; `flag` is the bridge's closed flag.
    int DrawPVPolygon(dntckPVHandle billboard, int count, const float* points, bool flag,
                      const dntckPVFill& fill);
    int DrawPVPolyline(dntckPVHandle billboard, int count, const float* points);
    /// The text's colour is the billboard's pen; `height` in screen units.
    int DrawPVText(dntckPVHandle billboard, const CString& text, const double* position, const LOGFONTW& font,
                   float height);
    int IsPictavoInstalled();
    /// Writes the stored scene; needs it.
    int PublishPictavoFile(const CString& path, int first, int second);
    int SerializePictavoFile(const CString& path, int first, int second);
    int SetPVBillBoardPen(dntckPVHandle billboard, const dntckPVPen& pen);
    int SetPVCircle(dntckPVHandle edge, const double* centre, const double* normal, float radius);
    int SetPVCircularArc(dntckPVHandle edge, const double* start, const double* middle, const double* end);
    int SetPVEdgeColor(dntckPVHandle edge, std::uint32_t colour);
    int SetPVEdgePattern(dntckPVHandle edge, int pattern);
    int SetPVFaceColor(dntckPVHandle face, std::uint32_t colour);
    int SetPVFacets(dntckPVHandle face, int vertexCount, const float* vertices, const float* normals,
                    int indexCount, const int* indices);
    int SetPVLine(dntckPVHandle edge, const double* start, const double* end);
    int SetPVPolyline(dntckPVHandle edge, int count, const float* points);
    int SetPVVertexColor(dntckPVHandle face, int count, const std::uint32_t* colours);
    /// Not exported by the bridge: always 0 through it.
    int SetTransformToPVPart(dntckPVHandle part, const double* transform);

private:
    /// The export `name` of the loaded library, looked up at every call; null without one.
    FARPROC Find(const char* name) const;
    template <typename R, typename... Args> R Call(const char* name, R failure, Args... args) const;

    dntckPVHandle m_scene = nullptr;
    HMODULE m_library = nullptr;
    dntckPVHandle m_configuration = nullptr;
};

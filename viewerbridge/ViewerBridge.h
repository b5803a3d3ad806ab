// ViewerBridge: a flat interface of plain exported functions over the viewer connector, for
// callers that load the bridge by file name and bind its functions by name (or ordinal)
// instead of linking the connector's classes. Handles are the connector's objects, owned by
// their scene; the bridge frees only the scene (DestroyPVScene).
#pragma once

#include "host/viewer/pVConnector.h"
#include "platform/base/CString.h"
#include "platform/base/Export.h"
#include "platform/gdi/Drawing.h"

/// The library's type library (registered by DllRegisterServer; it declares no class).
inline constexpr wchar_t kViewerBridgeTypeLibrary[] = L"{8258E15C-6F64-4FED-806E-25EC783C9895}";

// A name is a wide string object; the connector gets the low byte of each character. A point
// is three doubles. Creating functions answer null, the others 1 (done) or 0.
KV_EXPORT PVScene* CreatePVScene();
KV_EXPORT void DestroyPVScene(PVScene** scene);
KV_EXPORT PVConfiguration* CreatePVConfiguration(const CString* name, PVScene* scene);
KV_EXPORT PVPart* CreatePVPartFromPVConfiguration(const CString* name, PVConfiguration* configuration);
KV_EXPORT PVAssembly* CreatePVAssemblyFromPVConfiguration(const CString* name,
                                                          PVConfiguration* configuration);
KV_EXPORT PVMotion* CreatePVMotionFromPVConfiguration(const CString* name, PVConfiguration* configuration);
KV_EXPORT PVPart* CreatePVPart(const CString* name, PVAssembly* assembly);
KV_EXPORT PVAssembly* CreatePVAssemblyFromPVAssembly(const CString* name, PVAssembly* assembly);
KV_EXPORT PVBody* CreatePVBody(const CString* name, PVScene* scene);
KV_EXPORT int AddBodyToPVPart(PVPart* part, PVBody* body);
KV_EXPORT int AddBodyToPVAssembly(PVAssembly* assembly, PVBody* body);
KV_EXPORT int AddBodyToAnalysis(PVAnalysis* analysis, PVBody* body);
KV_EXPORT PVFace* CreatePVFace(PVBody* body);
KV_EXPORT PVEdge* CreatePVEdge(PVBody* body);
KV_EXPORT int SetPVFacets(PVFace* face, int pointCount, const float* points, const float* normals,
                          int indexCount, const int* indices);
KV_EXPORT int SetPVFaceColor(PVFace* face, unsigned colour);
KV_EXPORT int SetPVVertexColor(PVFace* face, int count, const unsigned* colours);
KV_EXPORT int SetPVLine(PVEdge* edge, const double* start, const double* end);
KV_EXPORT int SetPVCircle(PVEdge* edge, const double* centre, const double* normal, float radius);
KV_EXPORT int SetPVCircularArc(PVEdge* edge, const double* start, const double* middle, const double* end);
KV_EXPORT int SetPVPolyline(PVEdge* edge, int count, const float* points);
KV_EXPORT int SetPVEdgeColor(PVEdge* edge, unsigned colour);
KV_EXPORT int SetPVEdgePattern(PVEdge* edge, int dashed);
KV_EXPORT int AddHoleProperties(PVConfiguration* configuration, const double* start, const double* end,
                                float diameter);
KV_EXPORT PVAnalysis* CreatePVAnalysis(const CString* name, const CString* title, const CString* description,
                                       PVScene* scene);
KV_EXPORT PVBillBoard* CreatePVBillBoard(PVAnalysis* analysis);
KV_EXPORT int SetPVBillBoardPen(PVBillBoard* billboard, PenStyle pen);
KV_EXPORT int DrawPVLine(PVBillBoard* billboard, const double* start, const double* end);
KV_EXPORT int DrawPVPolyline(PVBillBoard* billboard, int count, const float* points);
KV_EXPORT int DrawPVPolygon(PVBillBoard* billboard, int count, const float* points, bool closed,
                            FillStyle fill);
KV_EXPORT int DrawPVText(PVBillBoard* billboard, const CString* text, const double* point,
                         const LOGFONTW* font, float height);
KV_EXPORT int IsPictavoInstalled();
KV_EXPORT int SerializePictavoFile(PVScene* scene, const CString* fileName, int firstOption,
                                   int secondOption);
KV_EXPORT int PublishPictavoFile(PVScene* scene, const CString* fileName, int firstOption, int secondOption);

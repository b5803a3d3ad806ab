// The two face filters of Power Select: face colour and surface type.
#pragma once

#include "tools/filterpick/dnpslFilter.h"

#include <vector>

/// Keeps the faces whose colour (their own, else their feature's) equals m_color exactly.
class dnpslFaceColorFilter : public dnpslFaceFilter {
public:
    dnpslFaceColorFilter(int enabled, const CString& displayName, int color);

    int Test(dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
             dnpslEdgeList& edges) override;
    int SaveParameters() override;
    /// The face's colour: its own material values, else its feature's; false when neither reads.
    static bool FaceColor(IFace2* face, int& color);

    int m_color; ///< Windows RGB value
};

/// Keeps the faces whose surface type number (4001 to 4010) occurs in m_selectedTypes.
class dnpslSurfaceTypeFilter : public dnpslFaceFilter {
public:
    dnpslSurfaceTypeFilter(int enabled, const CString& displayName, const CString& selectedTypes);

    int Test(dnpslFeatureList& features, dnpslFaceList& faces, dnpslLoopList& loops,
             dnpslEdgeList& edges) override;
    int SaveParameters() override;

    CString m_selectedTypes;
};

/// The surface type numbers 4001 to 4010 whose decimal text occurs in `text`, ascending.
std::vector<int> ParseSurfaceTypes(const CString& text);

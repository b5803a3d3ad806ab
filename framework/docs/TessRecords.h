// The records a body's tessellation is returned in: vertices, triangles, face lists, body set.
#pragma once

#include "frameworkbase/dnOwningArray.h"

/// One tessellation vertex in metres with the host's vertex id (-1 until set).
class dnTessVertex {
public:
    dnTessVertex(double x, double y, double z) : x(x), y(y), z(z) {}
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }

    double x;
    double y;
    double z;

private:
    int m_id = -1;
};

/// One triangle of a face; owns its three vertices and keeps the right-hand normal over them.
class dnTriangle {
public:
    /// Stores the vertices in this order and computes the unit normal over them.
    dnTriangle(dnTessVertex* first, dnTessVertex* second, dnTessVertex* third);
    ~dnTriangle();
    dnTriangle(const dnTriangle&) = delete;
    dnTriangle& operator=(const dnTriangle&) = delete;

    int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }
    /// Copies the unit normal into `out` unless it is null.
    void GetNormal(double out[3]) const;

    dnTessVertex* first;
    dnTessVertex* second;
    dnTessVertex* third;
    /// Unit normal; all zero for a degenerate triangle.
    double normal[3];
    /// The host's appearance values; the first three are red, green, blue from 0 to 1.
    double appearance[9] = {};

private:
    /// The host's facet id, -1 until set.
    int m_index = -1;
};

/// The triangles of one face; owns them.
class dnFaceTriangles {
public:
    dnFaceTriangles() = default;
    dnFaceTriangles(const dnFaceTriangles&) = delete;
    dnFaceTriangles& operator=(const dnFaceTriangles&) = delete;

    /// Takes over a non-null triangle; null is ignored.
    void AddIfNotNull(dnTriangle* triangle) {
        m_triangles.AddIfNotNull(std::unique_ptr<dnTriangle>(triangle));
    }
    int GetSize() const { return m_triangles.GetSize(); }
    dnTriangle** ElementAt(int index) { return m_triangles.ElementAt(index); }
    /// Removes triangle `index` and hands it to the caller; false when out of range.
    bool RemoveAt(int index) { return m_triangles.RemoveAt(index); }
    int GetFaceId() const { return m_faceId; }
    void SetFaceId(int id) { m_faceId = id; }

private:
    dnOwningArray<dnTriangle> m_triangles;
    int m_faceId = -1;
};

/// The tessellation of one body, face lists in the body's face order; owns them.
class dnBodyTriangles {
public:
    dnBodyTriangles() = default;
    dnBodyTriangles(const dnBodyTriangles&) = delete;
    dnBodyTriangles& operator=(const dnBodyTriangles&) = delete;

    /// Takes over a non-null face list; null is ignored.
    void AddIfNotNull(dnFaceTriangles* face) { m_faces.AddIfNotNull(std::unique_ptr<dnFaceTriangles>(face)); }
    int GetSize() const { return m_faces.GetSize(); }
    dnFaceTriangles** ElementAt(int index) { return m_faces.ElementAt(index); }
    /// Removes face list `index` and hands it to the caller; false when out of range.
    bool RemoveAt(int index) { return m_faces.RemoveAt(index); }
    /// A value kept for the tools; the framework never sets it.
    int GetValue() const { return m_value; }
    void SetValue(int value) { m_value = value; }

private:
    dnOwningArray<dnFaceTriangles> m_faces;
    int m_value = -1;
};

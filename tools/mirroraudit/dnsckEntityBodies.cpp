/*
 * Answers questions about picked entities by asking the host's COM interfaces. One lookup takes an
 * entity to its body, directly for a face and through a neighbouring face for a vertex; the
 * solid-body filter and the membership test build on it. The vertex list and the face numbering
 * walk a whole body instead. Nothing is kept between calls, and a failed host call yields null,
 * false or a shorter result.
 */
#include "tools/mirroraudit/dnsckEntityBodies.h"

#include "host/api/IBody.h"
#include "host/api/IEdge.h"
#include "host/api/IFace.h"
#include "host/api/IVertex.h"
#include "platform/com/ArrayVariant.h"

kv::ComPtr<IBody2> dnsckBodyOf(IUnknown* entity) {
    kv::ComPtr<IBody2> body;
    kv::ComPtr<IFace2> face;
    if (entity &&
        SUCCEEDED(entity->QueryInterface(IID_IFace2, reinterpret_cast<void**>(face.GetAddressOf()))) &&
        face) {
        face->IGetBody(body.GetAddressOf());
        return body;
    }
    kv::ComPtr<IVertex> vertex;
    if (!entity ||
        FAILED(entity->QueryInterface(IID_IVertex, reinterpret_cast<void**>(vertex.GetAddressOf()))) ||
        !vertex)
        return body;
    VARIANT faces;
    VariantInit(&faces);
    if (SUCCEEDED(vertex->GetFaces(&faces))) {
        const std::vector<kv::ComPtr<IDispatch>> elements =
            kv::com::ArrayElements<kv::ComPtr<IDispatch>>(faces);
        if (!elements.empty() && elements.front())
            elements.front().As(face);
    }
    VariantClear(&faces);
    if (face)
        face->IGetBody(body.GetAddressOf());
    return body;
}

// A box with 12 edges gives 24 entries for its 8 vertices; an edge that reports no end vertices
// adds none.
std::vector<kv::ComPtr<IVertex>> dnsckVerticesOf(IBody2* body) {
    std::vector<kv::ComPtr<IVertex>> vertices;
    VARIANT edges;
    VariantInit(&edges);
    if (body && SUCCEEDED(body->GetEdges(&edges))) {
        for (const kv::ComPtr<IDispatch>& element : kv::com::ArrayElements<kv::ComPtr<IDispatch>>(edges)) {
            kv::ComPtr<IEdge> edge;
            if (!element || FAILED(element.As(edge)) || !edge)
                continue;
            kv::ComPtr<IVertex> start, end;
            if (SUCCEEDED(edge->IGetStartVertex(start.GetAddressOf())) && start)
                vertices.push_back(start);
            if (SUCCEEDED(edge->IGetEndVertex(end.GetAddressOf())) && end)
                vertices.push_back(end);
        }
    }
    VariantClear(&edges);
    return vertices;
}

bool dnsckLiesOn(IUnknown* entity, IBody2* body, bool facesLooked,
                 const std::vector<kv::ComPtr<IVertex>>& bodyVertices) {
    kv::ComPtr<IVertex> vertex;
    if (entity &&
        SUCCEEDED(entity->QueryInterface(IID_IVertex, reinterpret_cast<void**>(vertex.GetAddressOf()))) &&
        vertex) {
        // Vertices match by interface pointer, and facesLooked plays no part here: with an empty
        // list the vertex counts as off the body.
        for (const kv::ComPtr<IVertex>& own : bodyVertices)
            if (own.Get() == vertex.Get())
                return true;
        return false;
    }
    return facesLooked && dnsckBodyOf(entity).Get() == body;
}

kv::ComPtr<IBody2> dnsckSolidBodyOf(IUnknown* entity) {
    kv::ComPtr<IBody2> body = dnsckBodyOf(entity);
    LONG type = -1;
    // A failed type query does not prove a solid, so the body is dropped then too.
    if (body && (FAILED(body->GetType(&type)) || type != 0))
        body = nullptr;
    return body;
}

// The keys are plain addresses without a reference, usable for lookup only while the faces live. A
// box gives 1 to 6, a null body an empty map.
std::map<IFace2*, long> dnsckFaceNumbers(IBody2* body) {
    std::map<IFace2*, long> numbers;
    kv::ComPtr<IFace2> face;
    if (body)
        body->IGetFirstFace(face.GetAddressOf());
    for (long number = 1; face; ++number) {
        numbers[face.Get()] = number;
        kv::ComPtr<IFace2> next;
        face->IGetNextFace(next.GetAddressOf());
        face = next;
    }
    return numbers;
}

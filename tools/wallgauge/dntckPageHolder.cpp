#include "tools/wallgauge/dntckPageHolder.h"

dntckPageHolder::dntckPageHolder(dntckKvDoc* session) : m_session(session) {}

dntckPageHolder::~dntckPageHolder() = default;

bool dntckPageHolder::HasPage() const {
    return false;
}

void dntckPageHolder::CopyParametersIn(const dntckParameters*) {}

void dntckPageHolder::RestoreSelection() {}

void dntckPageHolder::SetIgnoreSelection(bool) {}

void dntckPageHolder::DrawTriangleDetails(dntklLibFacet*, dntklLibBody*) {}

#include "tools/filterpick/dnpslFaceColorStore.h"

dnpslFaceColorStore::dnpslFaceColorStore(dnpslKvDoc* doc) : m_doc(doc) {}

dnpslFaceColorStore::~dnpslFaceColorStore() {
    Clear();
}

void dnpslFaceColorStore::InitColours() {}

void dnpslFaceColorStore::Clear() {}

// A drawing document (its sheet and view calls come with the drawing model).
#pragma once

#include "host/api/IModelDoc.h"

struct IDrawingDoc : IModelDoc2 {
    using ChainBase = IModelDoc2;
};

KV_DECLARE_INTERFACE_ID(IDrawingDoc, IID_IDrawingDoc);

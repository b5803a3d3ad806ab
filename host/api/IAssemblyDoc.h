// An assembly document (its component calls come with the assembly model).
#pragma once

#include "host/api/IModelDoc.h"

struct IAssemblyDoc : IModelDoc2 {
    using ChainBase = IModelDoc2;
};

KV_DECLARE_INTERFACE_ID(IAssemblyDoc, IID_IAssemblyDoc);

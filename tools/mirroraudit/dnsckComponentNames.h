// The names by which the host selects the components of an assembly from its top level.
#pragma once

#include "platform/mfc/Afx.h"

struct IComponent2;
struct IModelDoc2;

/// The selection name of the component path `path` ("Sub-1/Part-2") in the top assembly whose
/// root component is named `top`: each level qualified by the assembly it lies in.
CString dnsckQualifyComponentPath(const CString& path, const CString& top);
/// The name by which the host selects `component` from the top assembly of `model`; empty for no
/// component.
CString dnsckComponentSelectName(IModelDoc2* model, IComponent2* component);

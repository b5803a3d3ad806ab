/*
 * Turns a component's slash-separated path into the name the host selects it by, where each level
 * carries the name of the assembly that contains it. The selection name is built in two steps: the
 * component and the root component of the active configuration are asked for their names, then the
 * pure string function combines them.
 */
#include "tools/mirroraudit/dnsckComponentNames.h"

#include "host/api/IComponent.h"
#include "host/api/IConfiguration.h"
#include "host/api/IConfigurationManager.h"
#include "host/api/IModelDoc.h"
#include "platform/com/ComPtr.h"

// Walks the path from the top; each level supplies the qualifier of the next. With "Sub-1/Part-2"
// and top "Main", the first pass turns "Sub-1/" into "Sub-1@Main/" and leaves "Sub" as qualifier;
// the second turns "/Part-2" into "/Part-2@Sub", giving "Sub-1@Main/Part-2@Sub".
CString dnsckQualifyComponentPath(const CString& path, const CString& top) {
    CString result = path;
    CString qualifier = top;
    int start = 0;
    bool first = true;
    while (start <= path.GetLength()) {
        int end = path.Find(L'/', start);
        if (end < 0)
            end = path.GetLength();
        const CString level = path.Mid(start, end - start);
        if (first) {
            if (end < path.GetLength())
                result.Replace(level + L"/", level + L"@" + qualifier + L"/");
            else
                result.Replace(level, level + L"@" + qualifier);
        } else {
            result.Replace(L"/" + level, L"/" + level + L"@" + qualifier);
        }
        first = false;
        // The last dash separates the instance number, so a name may hold dashes itself: "Arm-A-3"
        // gives "Arm-A". A level without a dash gives an empty qualifier.
        const int dash = level.ReverseFind(L'-');
        qualifier = dash < 0 ? CString() : level.Left(dash);
        start = end + 1;
    }
    return result;
}

CString dnsckComponentSelectName(IModelDoc2* model, IComponent2* component) {
    if (!component)
        return CString();
    _bstr_t name;
    component->get_Name(name.GetAddress());
    const CString path(name.GetBSTR() ? name.GetBSTR() : L"");
    // The top assembly is named by its root component, reached through the active configuration.
    CString top;
    kv::ComPtr<IConfigurationManager> manager;
    kv::ComPtr<IConfiguration> configuration;
    kv::ComPtr<IDispatch> root;
    kv::ComPtr<IComponent2> rootComponent;
    _bstr_t rootName;
    // The chain stops at the first step that fails, and top then stays empty.
    if (model && SUCCEEDED(model->GetConfigurationManager(manager.GetAddressOf())) && manager &&
        SUCCEEDED(manager->get_ActiveConfiguration(configuration.GetAddressOf())) && configuration &&
        SUCCEEDED(configuration->GetRootComponent(root.GetAddressOf())) && root &&
        SUCCEEDED(
            root->QueryInterface(IID_IComponent2, reinterpret_cast<void**>(rootComponent.GetAddressOf()))) &&
        rootComponent && SUCCEEDED(rootComponent->get_Name(rootName.GetAddress())) && !!rootName)
        top = rootName.GetBSTR();
    return dnsckQualifyComponentPath(path, top);
}

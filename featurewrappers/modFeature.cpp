#include "featurewrappers/modFeature.h"

#include "featurewrappers/modKvFeature.h"
#include "framework/controls/dnDialogHelpers.h"
#include "host/api/IComponent.h"
#include "host/api/IDocExtension.h"
#include "host/api/IModelDoc.h"
#include "host/api/ISelectionManager.h"
#include "platform/com/ComError.h"
#include "platform/com/ComPtr.h"

#include <algorithm>

namespace {
constexpr ULONG kNoColour = 0xFFFFFFFFu;

/// A path's file title: no folder, no extension.
CString FileTitle(const CString& path) {
    CString title = path;
    const int slash = std::max(title.ReverseFind(L'/'), title.ReverseFind(L'\\'));
    if (slash >= 0)
        title = title.Mid(slash + 1);
    const int dot = title.ReverseFind(L'.');
    if (dot > 0)
        title = title.Left(dot);
    return title;
}

/// Selects `name` as a component (appending) and answers the last selected object, or null.
kv::ComPtr<IComponent> SelectComponent(IModelDoc2* document, IDocExtension* extension, const CString& name,
                                       VARIANT_BOOL append) {
    kv::ComPtr<IComponent> component;
    VARIANT_BOOL selected = 0;
    extension->SelectByID(_bstr_t(name.GetString()), _bstr_t(L"COMPONENT"), 0, 0, 0, append, 0, nullptr, 0,
                          &selected);
    kv::ComPtr<ISelectionManager> selection;
    LONG count = 0;
    kv::ComPtr<IDispatch> last;
    if (selected && SUCCEEDED(document->GetSelectionManager(selection.GetAddressOf())) && selection &&
        SUCCEEDED(selection->GetSelectedObjectCount(-1, &count)) && count > 0 &&
        SUCCEEDED(selection->GetSelectedObject(count, -1, last.GetAddressOf())) && last)
        last.As(component);
    return component;
}

kv::ComPtr<IModelDoc2> ActiveDocument() {
    kv::ComPtr<IModelDoc2> document;
    if (IModelDoc* active = dnActiveHostDocument())
        active->QueryInterface(IID_IModelDoc2, reinterpret_cast<void**>(document.GetAddressOf()));
    return document;
}

} // namespace

CString BuildComponentSelectionName(IDocExtension* extension, const CString& path) {
    if (!extension)
        return CString();
    // The extension is the active assembly's: its file names the top level.
    _bstr_t text;
    extension->GetPathName(text.GetAddress());
    CString top(text.GetBSTR());
    kv::ComPtr<IModelDoc2> document = ActiveDocument();
    if (top.IsEmpty() && document) {
        document->GetTitle(text.GetAddress());
        top = text.GetBSTR();
    }
    top = FileTitle(top);
    int start = path.Find(L'/');
    if (start < 0)
        return path + L"@" + top;
    CString name = path.Left(start) + L"@" + top;
    if (!document)
        return name;
    while (start >= 0) {
        const int next = path.Find(L'/', start + 1);
        const CString segment = next < 0 ? path.Mid(start + 1) : path.Mid(start + 1, next - start - 1);
        kv::ComPtr<IComponent> level = SelectComponent(document.Get(), extension, name, VARIANT_TRUE);
        if (!level)
            return name;
        level->GetPathName(text.GetAddress());
        const CString model = FileTitle(CString(text.GetBSTR()));
        name += L"/" + segment + L"@" + model;
        start = next;
    }
    return name;
}

IDispatch* SelectComponentByPath(const CString& path) {
    kv::ComPtr<IModelDoc2> document = ActiveDocument();
    kv::ComPtr<IDocExtension> extension;
    if (!document || FAILED(document->GetExtension(extension.GetAddressOf())) || !extension)
        return nullptr;
    kv::ComPtr<IComponent> component = SelectComponent(
        document.Get(), extension.Get(), BuildComponentSelectionName(extension.Get(), path), VARIANT_TRUE);
    return component ? static_cast<IDispatch*>(component.Detach()) : nullptr;
}

IFeature* modFeature::FindFeatureInComponent(const CString& path) const {
    kv::ComPtr<IComponent> component;
    component.Attach(static_cast<IComponent*>(SelectComponentByPath(path)));
    if (!component)
        return nullptr;
    kv::ComPtr<IComponent2> model;
    if (FAILED(component.As(model)) || !model)
        return nullptr;
    IFeature* feature = nullptr;
    if (FAILED(model->FeatureByName(_bstr_t(featureName.GetString()), &feature)))
        feature = nullptr;
    return feature;
}

modFeature::modFeature(IFeature* feature, IModelDoc* doc)
    : hostFeature(feature), document(doc), packedColour(kNoColour, kModeEqual),
      ownAppearance(false, kModeEqual) {}

modFeature::modFeature(IFeature* feature, modFeature* parent, IModelDoc* doc) : modFeature(feature, doc) {
    parentRecord = parent;
}

modFeature::~modFeature() {
    delete parameters;
    parameters = nullptr;
    hostFeature = nullptr;
}

void modFeature::SetParams(modKvFeature* params) {
    if (params == parameters)
        return;
    delete parameters;
    parameters = params;
}

bool modFeature::ReservedQuery() {
    return parameters && parameters->ReservedQuery();
}

bool modFeature::ReadParams() {
    return parameters && parameters->ReadParams();
}

bool modFeature::WriteParams() {
    return parameters && parameters->WriteParams();
}

double modFeature::CompareParams(modFeature* other, dnCompareList* list) {
    return parameters ? parameters->CompareParams(other, list) : 0.0;
}

double modFeature::CompareType(modFeature* other, dnCompareList* list) {
    return parameters ? parameters->CompareType(other, list) : 0.0;
}

double modFeature::CompareReferences(modFeature* other, dnCompareList* list) {
    return parameters ? parameters->CompareReferences(other, list) : 0.0;
}

double modFeature::CompareFaces(modFeature* other, dnCompareList* list) {
    return parameters ? parameters->CompareFaces(other, list) : 0.0;
}

double modFeature::CompareAppearance(modFeature* other, dnCompareList* list) {
    return parameters ? parameters->CompareAppearance(other, list) : 0.0;
}

void modFeature::CopyParams(modFeature* source) {
    if (parameters)
        parameters->CopyParams(source);
}

double modFeature::Score(modFeature* other) {
    return parameters ? parameters->Score(other) : 0.0;
}

int modFeature::QueryHostFeatureState() {
    return parameters ? parameters->QueryHostFeatureState() : -1;
}

double modFeature::CompareName(modFeature* other) {
    if (!other)
        return 0.0;
    return GetName().CompareNoCase(other->GetName()) == 0 ? 1.0 : 0.0;
}

double modFeature::CompareSuppression(modFeature* other, dnCompareList* list) {
    if (!other || !parameters || !other->parameters)
        return 0.0;
    bool mine = false;
    bool theirs = false;
    parameters->IsSuppressedInConfig(&mine);
    other->parameters->IsSuppressedInConfig(&theirs);
    const double result = mine == theirs ? 1.0 : 0.0;
    if (list && result < 1.0 - kParamTolerance) {
        auto* row = new dnTplCompareStringInfo(GetMessageText(mine ? kMsgSuppressed : kMsgNotSuppressed),
                                               GetMessageText(theirs ? kMsgSuppressed : kMsgNotSuppressed));
        row->name = GetMessageText(kMsgSuppressionName);
        list->Add(row);
    }
    return result;
}

ULONG PackColour(double red, double green, double blue) {
    auto component = [](double value) {
        return static_cast<ULONG>(static_cast<long long>(value * 255.0)) & 0xFFu;
    };
    return component(red) + component(green) * 256u + component(blue) * 65536u;
}

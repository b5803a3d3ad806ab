#include "featurewrappers/modFeature.h"

#include "featurewrappers/modKvFeature.h"

namespace {
constexpr ULONG kNoColour = 0xFFFFFFFFu;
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

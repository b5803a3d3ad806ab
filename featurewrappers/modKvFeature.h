// The base of every per-type feature wrapper: the feature's appearance (colour, light values,
// texture) read from the host, its comparison, the suppression state and its changes, and the
// shared position, option and end-condition helpers of the subclasses.
#pragma once

#include <vector>

#include "featurewrappers/modFeature.h"
#include "featurewrappers/modParamCompare.h"
#include "platform/com/ComPtr.h"

struct IFace2;
struct IFeatureData;
struct IMathUtility;
struct IVertex;

/// The six light values of a feature's material, from the feature itself or the document.
struct modFeatLightProp {
    double lightValues[6] = {0, 0, 0, 0, 0, 0};
    bool fromFeature = false;
};

/// A feature's texture as the host gives it.
struct modFeatTextureProp {
    CString textureName;
    CString textureSource;
    double textureScalar = 0.0;
    /// Radians.
    double textureAngle = 0.0;
    bool textureOption = false;
    bool hasTexture = false;
};

/// Message ids the base uses.
enum : int {
    kMsgFaceCount = 203,
    kMsgOwnAppearance = 1133,
    kMsgColour = 1140,
    kMsgColourText = 1131,
    kMsgTextureSource = 1145,
    kMsgTextureScalar = 1142,
    kMsgTextureAngle = 1143,
    kMsgTextureOption = 1144,
    kMsgNoTexture = 1146,
    kMsgMultiBody = 778,
    kMsgBodyCount = 779,
    kMsgBodyCountGroup = 791,
    kMsgReferences = 40,
    kMsgReferencesGroup = 39,
};

/// Rollback actions of SetDocFeatureMode: to the end of the tree, and to just after the record's
/// feature.
enum : int {
    kFeatureModeEnd = 1,
    kFeatureModeAfter = 4,
};

/// Row kinds the base passes.
enum : int {
    kRowKindColour = 7,
    kRowKindPoint = 9,
    kRowKindLight = 11,
    kRowKindAngle = 3,
    kRowKindLength = 1,
};

class modKvFeature {
public:
    /// Reads the record's host feature name, appearance and texture.
    explicit modKvFeature(modFeature* record);
    virtual ~modKvFeature();
    modKvFeature(const modKvFeature&) = delete;
    modKvFeature& operator=(const modKvFeature&) = delete;

    virtual bool ReadParams() = 0;
    virtual bool WriteParams() = 0;
    /// -1.0: this wrapper does not compare parameters.
    virtual double CompareParams(modFeature* other, dnCompareList* list);
    virtual double CompareType(modFeature* other, dnCompareList* list);
    virtual double CompareSubType(modFeature* other);
    /// The referenced entities (by `entityIndexes`) through the body-difference check; 1.0 when
    /// either feature is suppressed or neither has any.
    virtual double CompareReferences(modFeature* other, dnCompareList* list);
    /// The features' own faces through the body-difference check, each counted with the part
    /// rolled back to just after its feature; 1.0 when either is suppressed.
    virtual double CompareFaces(modFeature* other, dnCompareList* list);
    /// Colour, light and texture; 1.0 when all three agree.
    virtual double CompareAppearance(modFeature* other, dnCompareList* list);
    /// Copies every member whose source mode is not 7.
    virtual void CopyParams(modFeature* source) = 0;
    virtual double Score(modFeature* other);
    /// The host's result; `suppressed` tells whether the feature is suppressed in the record's
    /// query configuration.
    virtual HRESULT IsSuppressedInConfig(bool* suppressed);
    /// 1 when a related (child) feature reports its flag, else 0.
    virtual int AnyChildFlagged();
    /// 1 when the feature was suppressed (or unsuppressed) now.
    virtual int SuppressFeature();
    virtual int UnsuppressFeature();
    virtual bool ReservedQuery() { return false; }
    /// The host feature's state value; -1 when the host gives none.
    virtual int QueryHostFeatureState();
    /// The faces this very feature owns, each with one reference; the caller releases them and
    /// frees the array.
    virtual bool GetOwnFaces(int* count, IFace2*** faces);
    /// Writes the record's colour to the host feature; nothing for "no colour".
    virtual void ApplyColour();
    /// Writes the six light values after the feature's colour; nothing (true) for a feature
    /// without a material of its own. The host's result.
    bool ApplyLight();
    /// Gives the host feature the texture member; nothing (true) for a skipped member or one
    /// without an image. The host's result.
    bool ApplyTexture();

    bool CompareColour(modFeature* other, dnCompareList* list);
    bool CompareLight(modFeature* other, dnCompareList* list);
    bool CompareTexture(modFeature* other, dnCompareList* list);
    void ReadTexture(modFeature* record);

    /// The entities `record`'s wrapper names by `entityIndexes` in the face list of this
    /// wrapper's part document, one reference each (the caller releases them); false when the
    /// record, its wrapper, its indexes or the document wrapper is missing, or an index is out of
    /// the list.
    bool GetReferencedEntities(modFeature* record, DNFpArray<IFace2*>& entities);
    /// Rolls the record's part to `action` (kFeatureModeAfter: just after this feature,
    /// kFeatureModeEnd: to the end); true when the host did it.
    bool SetDocFeatureMode(int action);

    /// Appends to `names` the names of the host feature's sub-features whose type name is exactly
    /// `typeName` (the list owns them, see FreeNameList); answers how many it appended.
    int CollectSubFeatureNames(dnTextArray& names, const wchar_t* typeName);

    /// The record's host feature definition as interface `iid` (one reference), or null.
    static void* QueryDefinition(modFeature* record, REFIID iid);

    /// Asks the record's host feature to apply `definition` with the record's document; false
    /// when a value was refused before (`accepted` false), without a host feature, or when the
    /// host does not rebuild.
    bool ApplyDefinition(IFeatureData* definition, bool accepted);

    modFeature* GetRecord() const { return featureRecord; }
    IModelDoc* GetDocument() const;

    modFeature* featureRecord = nullptr;
    int entityCount = 0;
    int* entityIndexes = nullptr;
    modParam<modFeatLightProp> lightProps;
    modParam<modFeatTextureProp> textureProps;
    int64_t reserved = 0;
};

/// A parameter object whose host definition is the interface `Data`: asked from the record (by
/// `iid`) when the object is made, null without one, and released when the object goes.
template <class Data> class modKvDefinitionOf : public modKvFeature {
protected:
    modKvDefinitionOf(modFeature* record, REFIID iid) : modKvFeature(record) {
        m_data.Attach(static_cast<Data*>(QueryDefinition(record, iid)));
    }

    kv::ComPtr<Data> m_data;
};

/// The faces `wrapper` counts as its own, in its order (null entries kept), their references and
/// the array GetOwnFaces handed out taken over; none without a wrapper.
std::vector<kv::ComPtr<IFace2>> dnOwnFaces(modKvFeature* wrapper);

/// Re-reads the record's colour, own-appearance flag and light values into `wrapper`.
void ReadFeatureAppearance(modKvFeature* wrapper, modFeature* record);

/// Two positions match when x, y and z each match within 1e-9.
bool PositionsMatch(const dnposition& a, const dnposition& b);
void ComparePositionParam(const CString& name, modParam<dnposition> first, modParam<dnposition> second,
                          dnCompareList* list, double* compared, double* equal, const CString& group,
                          const int* kind);
void ComparePositionParam(int labelId, modParam<dnposition> first, modParam<dnposition> second,
                          dnCompareList* list, double* compared, double* equal, const int* kind);
/// Compares the positions of two vertices (row kind 9); nothing when either is missing.
void ComparePointParam(IVertex* first, IVertex* second, int labelId, dnCompareList* list, double* compared,
                       double* equal);
/// ComparePointParam on two objects that both answer the vertex interface.
void ComparePointObjects(IDispatch* first, IDispatch* second, int labelId, dnCompareList* list,
                         double* compared, double* equal);
/// Compares the model positions of two positioned entities (row kind 9); nothing when either is
/// missing, is not positioned or the application gives no math utility.
void CompareEntityPositionParam(IDispatch* first, IDispatch* second, int labelId, dnCompareList* list,
                                double* compared, double* equal);
/// The model position of a positioned entity: its local point through its transform, made by
/// the math utility. Nothing is written when a step gives nothing.
void GetEntityModelPosition(IDispatch* entity, IMathUtility* utility, double& x, double& y, double& z);
/// The application's math utility (one reference), or null without an application.
IMathUtility* GetAppMathUtility();
/// The multi-body option and, when both are on, the body counts.
void CompareOptionAndCount(bool optionA, bool optionB, int countA, int countB, dnCompareList* list,
                           double* compared, double* equal);
/// Text of end condition 0 to 7; empty for any other code.
CString EndConditionText(int code);

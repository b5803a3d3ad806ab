// A painter: one host feature presented as an ordered list of paintable parameters, each with a
// typed value, a painting rule and a state. Painters exchange values only by parameter id.
#pragma once

#include "featurewrappers/modKvFeature.h"
#include "featurewrappers/modParamLabelMaps.h"
#include "frameworkbase/DNFpArray.h"

#include <memory>

class modFeature;
class modfptFeature;

/// What a parameter's value is and how it is shown.
enum dnfptValueType_e : int {
    fptLength = 0,       ///< double, metres
    fptAngle = 1,        ///< double, radians
    fptListChoice = 2,   ///< int, messages 41-47 for 0-6, 790 for 7
    fptInt = 3,          ///< int, no text
    fptShort = 4,        ///< short
    fptLong = 5,         ///< int
    fptDouble = 6,       ///< double
    fptLongArray = 7,    ///< DNFpArray<int>
    fptBool = 8,         ///< BYTE
    fptOwnerEnum = 9,    ///< int, text from the painter's GetEnumText
    fptColour = 10,      ///< ULONG, packed RGB
    fptLight = 11,       ///< modFeatLightProp
    fptTexture = 12,     ///< modFeatTextureProp
    fptString = 13,      ///< CString
    fptMappedLong = 14,  ///< int, text from the value-text map
    fptMappedByte = 15,  ///< BYTE, text from the value-text map
    fptMappedShort = 16, ///< short, text from the value-text map
};

/// The painting rule of a parameter (the engine applies them).
enum dnfptParamKind_e : int {
    fptKindPlain = 0,
    fptKindSwitchOn = 1,
    fptKindSwitchOff = 2,
    fptKindSourceSwitch = 3,
    fptKindCustom = 4,
    fptKindLeading = 5,
};

/// Parameter ids are plain integers; these are the ones the painter base and the engine name.
enum dnfptParamId_e : int {
    fptIdTexture = 11,
    fptIdTextureSwitch = 12,
    fptIdTextureSource = 13,
    fptIdTextureScalar = 15,
    fptIdTextureAngle = 16,
    fptIdTextureOption = 17,
    fptIdColour = 22,
    fptIdColourText = 23,
    fptIdLight = 24,
    fptIdLight5 = 25,
    fptIdLight1 = 26,
    fptIdLight2 = 27,
    fptIdLight3 = 28,
    fptIdLight4 = 29,
    fptIdLight6 = 30,
};

/// Parameter states: the modParam mode codes.
enum : int {
    fptStateUnset = 0,
    fptStateSet = 3,
    fptStateSkip = 7,
};

/// One paintable parameter. Its value is held in the storage class of its value type and is
/// reached only through the typed accessors, so a value is never read as another type.
class modfptParam {
public:
    /// A parameter of `owner` named by string `nameId` of the tool's resource library (0: no
    /// name); state 3, enabled and checked, no value.
    modfptParam(modfptFeature* owner, UINT nameId, int id, int valueType, int kind, int switchId = -1,
                const dnParamLabelMap* valueTexts = nullptr);
    /// A parameter with the name already loaded.
    modfptParam(modfptFeature* owner, const CString& name, int id, int valueType, int kind, int switchId = -1,
                const dnParamLabelMap* valueTexts = nullptr);
    virtual ~modfptParam();
    modfptParam(const modfptParam&) = delete;
    modfptParam& operator=(const modfptParam&) = delete;

    /// A deep copy of `other` (value, kind, switch, state, flags and map) owned by `owner`.
    static std::unique_ptr<modfptParam> CopyOf(const modfptParam& other, modfptFeature* owner);

    /// True for the value types 0 to 16.
    static bool IsKnownValueType(int valueType);

    /// Stores a deep copy of `other`'s value when both hold the same value type; a parameter
    /// without a value leaves this one as it is. False when nothing was stored.
    bool SetValueFrom(const modfptParam& other);
    /// Typed stores: each refuses (false, nothing changed) a value type of another storage
    /// class. Doubles: 0, 1, 6. Ints: 2, 3, 5, 9, 14. Shorts: 4, 16. Bytes: 8, 15.
    bool SetDouble(double v);
    bool SetInt(int v);
    bool SetShort(short v);
    bool SetByte(BYTE v);
    bool SetColour(ULONG v);
    bool SetLongArray(const DNFpArray<int>& v);
    bool SetLight(const modFeatLightProp& v);
    bool SetTexture(const modFeatTextureProp& v);
    bool SetString(const CString& v);
    /// Frees the value; the value type stays.
    void FreeValue();

    bool HasValue() const { return value != nullptr; }
    /// Typed reads: null without a value or for a value type of another storage class.
    const double* GetDouble() const;
    const int* GetInt() const;
    const short* GetShort() const;
    const BYTE* GetByte() const;
    const ULONG* GetColour() const;
    const DNFpArray<int>* GetLongArray() const;
    const modFeatLightProp* GetLight() const;
    const modFeatTextureProp* GetTexture() const;
    const CString* GetString() const;
    /// The value as a number for switches and type codes (bytes, shorts, ints, colours); 0
    /// without a value or for a value that is no integer.
    int GetIntegral() const;

    /// The text the main dialog shows; empty without a value or in state 7.
    void GetValueText(CString& text) const;

    modfptFeature* owner = nullptr;
    int id = 0;
    CString name;
    int valueType = fptInt;
    void* value = nullptr;
    int kind = fptKindPlain;
    int state = fptStateSet;
    BYTE enabled = 1;
    BYTE checked = 1;
    int switchId = -1;
    const dnParamLabelMap* valueTexts = nullptr;

private:
    template <typename T> bool Store(const T& v, bool fits);
    template <typename T> const T* Read(bool fits) const;
};

/// A painter. The list owns its parameters; `feature` is owned by the concrete painter.
class modfptFeature {
public:
    modfptFeature();
    virtual ~modfptFeature();
    modfptFeature(const modfptFeature&) = delete;
    modfptFeature& operator=(const modfptFeature&) = delete;

    /// Fills the list; the base only empties it.
    virtual void BuildParams();
    /// Deletes every parameter; the list back to capacity 10, step 1.
    virtual void ClearParams();
    /// Reads the current values from the feature record into the parameters.
    virtual void LoadValues() {}
    /// Writes the type's own values and states into the record's parameter object.
    virtual void StoreFeatureValues() {}
    /// Writes colour, light and texture into the record and its parameter object.
    virtual void StoreAppearanceValues() {}
    virtual CString GetDocumentTitle() = 0;
    virtual void SelectInHost(int append) = 0;
    virtual void ClearHostSelection() = 0;
    /// Kind-4 rule: sets the copy's parameter and the states of both; false when not handled.
    virtual bool PaintCustomParam(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy);
    virtual bool InitCustomParam(modfptParam* param);
    /// Kind-5 rule, called once per paint with the first kind-5 parameter.
    virtual bool PaintLeadingParams(modfptParam* param, modfptFeature* source, modfptFeature* targetCopy);
    virtual bool InitLeadingParam(modfptParam* param);
    /// Text of a value of type 9.
    virtual void GetEnumText(CString& text, int value);
    /// True when the host says the feature cannot be painted now.
    virtual bool IsPaintBlocked();
    /// StoreFeatureValues, then the record writes the definition; the host's result.
    virtual bool CommitDefinition();
    /// StoreAppearanceValues, then texture, colour and light reach the host; the host's result.
    virtual bool CommitAppearance();

    /// Appends a parameter (adapters' BuildParams); the list owns it.
    modfptParam* AddParam(UINT nameId, int id, int valueType, int kind, int switchId = -1,
                          const dnParamLabelMap* valueTexts = nullptr);
    int GetParamCount() const { return params.GetSize(); }
    /// Parameter `index` in list order, or null.
    modfptParam* GetParam(int index) const;
    /// The first parameter with `id`, or null.
    modfptParam* FindParam(int id) const;
    /// Drops this painter's parameter `id`, then appends a copy of `other`'s, when it has one.
    void ReplaceParam(modfptFeature* other, int id);
    void ReplaceParams(modfptFeature* other, const DNFpArray<int>& ids);
    /// checked = 0 on the parameters with these ids.
    void UncheckParams(const DNFpArray<int>& ids);
    /// State 7 on the parameters with these ids.
    void SkipParams(const DNFpArray<int>& ids);
    /// "name@title"; empty without a feature record.
    CString GetDisplayName();
    /// "name@full path" (the title when the document has no path); empty without a record.
    CString GetJournalName();

    modFeature* feature = nullptr;
    DNFpArray<modfptParam*> params;
    int appearanceOnly = 0;
};

/// Builds an id list from a brace list: UncheckParams(fptIds({61, 63})).
DNFpArray<int> fptIds(std::initializer_list<int> ids);

// Unit objects: a length or angle in the host's internal units (metres, radians) to the text of a
// document's unit and back, through the host's user-unit object of that document.
#pragma once

#include "host/api/IKelvane.h"
#include "host/api/IModelDoc.h"
#include "host/api/IUserUnit.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/Afx.h"

/// Length display options as the comparison tools keep them (each -1 when not set).
struct dnLengthUnitOpt {
    int unit;
    int fractionBase;
    short fractionDenominator;
    short significantDigits;
    short roundOff;
};
/// Angle display options; the two reserved fields stay -1.
struct dnAngleUnitOpt {
    int unit;
    int reserved;
    short significantDigits;
    short reserved2;
};

/// The wrapper of one host user-unit object; every operation answers its default without one.
class dnBaseUnit {
public:
    dnBaseUnit() = default;
    virtual ~dnBaseUnit();
    dnBaseUnit(const dnBaseUnit&) = delete;
    dnBaseUnit& operator=(const dnBaseUnit&) = delete;

    /// Typed text to an internal value. The text must start with a digit to reach the host;
    /// false with `value` -1.0 otherwise or when the host refuses it.
    virtual bool TextToValue(const CString& text, double& value) const;
    /// The host's display text of `value`; empty without a unit object.
    virtual CString ValueToText(double value, int flag1, int flag2) const;
    /// `out` = conversion factor × value (-1.0 without a unit object); answers 0.
    virtual int ToUserValue(double value, double& out) const;
    /// The host's spin increment preference of the unit's kind; answers 1.
    virtual int GetSpinIncrement(double& out) const = 0;
    /// Binds the unit to `doc` (null: leaves it empty); units of the application stay as they are.
    virtual void SetDocument(IModelDoc* doc) = 0;
    /// -1 without a unit object.
    virtual int GetDecimalPlaces() const;
    /// Writes the document's decimal places (or the unit object's without a document). This
    /// changes the user's document: callers set it back.
    virtual void SetDecimalPlaces(int places) = 0;
    /// The unit kind code; -1 without a unit object.
    virtual int GetUnitType() const;
    /// Internal value × factor = value in the document's unit; -1.0 without a unit object.
    virtual double GetConversionFactor() const;
    virtual CString GetUnitName(int flag) const;
    /// The unit object's metric flag; false without one.
    bool GetUnitFlag() const;
    /// Applies length options in the order unit, fraction base, decimal places, fraction
    /// denominator, round-to-fraction; an option of -1 is left as it is. With a document bound,
    /// its unit and decimal places are written as the document's preferences (the user's
    /// document changes: callers set it back); everything else goes to the unit object.
    void ApplyLengthOptions(const dnLengthUnitOpt& options);
    /// Applies angle options: unit, then decimal places; -1 leaves an option as it is. With a
    /// document bound the decimal places are written as its preference.
    void ApplyAngleOptions(const dnAngleUnitOpt& options);
    /// "(x, y, z)", each coordinate as ValueToText(value, 1, 0).
    CString PointToText(double x, double y, double z) const;
    /// "(x, y)", likewise.
    CString PointXYToText(double x, double y) const;

protected:
    /// Kind 0 length, 1 angle; `viaDispatch` asks for the unit object as a dispatch interface.
    void BindDocument(IModelDoc* doc, long kind, bool viaDispatch);
    void BindApplication(IKelvane* app, long kind);
    void Release();
    /// Writes the places to the document's integer preference `preference`, else the unit's.
    void WriteDecimalPlaces(int places, long preference);
    /// The host application's double preference `id` (0 when it cannot be read).
    double ReadHostDouble(long id) const;

    kv::ComPtr<IUserUnit> m_unit;
    kv::ComPtr<IModelDoc> m_doc;
    kv::ComPtr<IKelvane> m_app;
};

/// Lengths: unit kind 0 of the document.
class dnKvLengthUnit : public dnBaseUnit {
public:
    dnKvLengthUnit() = default;
    explicit dnKvLengthUnit(IModelDoc* doc);
    explicit dnKvLengthUnit(IKelvane* app);
    ~dnKvLengthUnit() override;

    /// Host preference 4 for metric units, else 5.
    int GetSpinIncrement(double& out) const override;
    void SetDocument(IModelDoc* doc) override;
    /// Document preference 49.
    void SetDecimalPlaces(int places) override;
    /// A volume in cubic metres as "<text in the length unit>^3"; a length unit kind 5 is shown
    /// as kind 3 and set back afterwards. Empty without a unit object.
    CString FormatVolume(double value);
    /// An area (`power` 2) or volume (3) in metres to that power as "<text>^<power>", shown as
    /// FormatVolume shows a volume. Empty without a unit object.
    CString FormatPower(double value, int power);
};

/// Masses (kilograms) in the mass unit that goes with the document's length unit: grams for
/// millimetres and centimetres, micro units for the tiny units, pounds for the inch family,
/// kilograms for metres and anything unknown.
class dnKvMassUnit : public dnKvLengthUnit {
public:
    using dnKvLengthUnit::dnKvLengthUnit;
    /// 0 kilograms, 1 grams, 2 micro units, 3 pounds, from a length unit code (-1 and unknown
    /// codes: kilograms).
    static int MassUnitIndex(int lengthUnitCode);
    /// Mass units per kilogram of `index` (pounds: the avoirdupois pound, 0.45359237 kg).
    static double MassFactor(int index);
    int GetMassUnitIndex() const { return MassUnitIndex(GetUnitType()); }
    /// Masses are never shown as lengths.
    CString ValueToText(double value, int flag1, int flag2) const override;
    /// value × mass factor with the unit's decimal places (3 without a unit object), a blank,
    /// `label`.
    CString FormatMass(double value, const CString& label) const;
};

/// Angles: unit kind 1 of the document.
class dnKvAngleUnit : public dnBaseUnit {
public:
    dnKvAngleUnit() = default;
    explicit dnKvAngleUnit(IModelDoc* doc);
    explicit dnKvAngleUnit(IKelvane* app);
    ~dnKvAngleUnit() override;

    /// Host preference 6.
    int GetSpinIncrement(double& out) const override;
    void SetDocument(IModelDoc* doc) override;
    /// Document preference 52.
    void SetDecimalPlaces(int places) override;
};

// One named value of a settings key and its typed forms. Every typed form reports the run-time
// class of CSettingsValue, which is how a key tells its values from its nested keys.
#pragma once

#include "platform/mfc/Afx.h"

class CSettingsKey;

/// A named registry value with a default; the typed subclasses carry the payload.
class CSettingsValue : public CObject {
    DECLARE_SERIAL(CSettingsValue)
public:
    CSettingsValue() = default;
    explicit CSettingsValue(const CString& name) : m_name(name) {}
    ~CSettingsValue() override = default;

    /// Writes the payload below `key`; 1 on success, 0 on failure.
    virtual int Save(CSettingsKey* key);
    /// Reads the payload from `key`; 1 on success, 0 (payload unchanged) on failure.
    virtual int Load(CSettingsKey* key);

    /// The registry value name.
    const CString& GetName() const { return m_name; }

protected:
    CString m_name;
};

/// A 32-bit signed number, stored as REG_DWORD.
class CIntValue : public CSettingsValue {
public:
    CIntValue(const CString& name, int value) : CSettingsValue(name), m_value(value) {}
    int Save(CSettingsKey* key) override;
    int Load(CSettingsKey* key) override;
    void GetValue(int& value) const { value = m_value; }
    void SetValue(int value) { m_value = value; }

private:
    int m_value;
};

/// A colour, stored as REG_DWORD.
class CColorValue : public CSettingsValue {
public:
    CColorValue(const CString& name, COLORREF value) : CSettingsValue(name), m_value(value) {}
    int Save(CSettingsKey* key) override;
    int Load(CSettingsKey* key) override;
    void GetValue(COLORREF& value) const { value = m_value; }
    void SetValue(COLORREF value) { m_value = value; }

private:
    COLORREF m_value;
};

/// A 16-bit signed number, stored sign-extended as REG_DWORD; loading keeps the low 16 bits.
class CShortValue : public CSettingsValue {
public:
    CShortValue(const CString& name, short value) : CSettingsValue(name), m_value(value) {}
    int Save(CSettingsKey* key) override;
    int Load(CSettingsKey* key) override;
    void GetValue(short& value) const { value = m_value; }
    void SetValue(short value) { m_value = value; }

private:
    short m_value;
};

/// A double, stored as its 8 bytes in REG_BINARY so that every bit survives.
class CDoubleValue : public CSettingsValue {
public:
    CDoubleValue(const CString& name, double value) : CSettingsValue(name), m_value(value) {}
    int Save(CSettingsKey* key) override;
    int Load(CSettingsKey* key) override;
    void GetValue(double& value) const { value = m_value; }
    void SetValue(double value) { m_value = value; }

private:
    double m_value;
};

/// A point, stored as the text "x y".
class CPointValue : public CSettingsValue {
public:
    CPointValue(const CString& name, POINT value) : CSettingsValue(name), m_value(value) {}
    int Save(CSettingsKey* key) override;
    int Load(CSettingsKey* key) override;
    void GetValue(POINT& value) const { value = m_value; }
    void SetValue(POINT value) { m_value = value; }

private:
    POINT m_value;
};

/// A rectangle, stored as the text "left top right bottom".
class CRectValue : public CSettingsValue {
public:
    CRectValue(const CString& name, RECT value) : CSettingsValue(name), m_value(value) {}
    int Save(CSettingsKey* key) override;
    int Load(CSettingsKey* key) override;
    void GetValue(RECT& value) const { value = m_value; }
    void SetValue(RECT value) { m_value = value; }

private:
    RECT m_value;
};

/// A text, stored as REG_SZ.
class CStringValue : public CSettingsValue {
public:
    CStringValue(const CString& name, const CString& value) : CSettingsValue(name), m_value(value) {}
    int Save(CSettingsKey* key) override;
    int Load(CSettingsKey* key) override;
    void GetValue(CString& value) const { value = m_value; }
    void SetValue(const CString& value) { m_value = value; }

private:
    CString m_value;
};

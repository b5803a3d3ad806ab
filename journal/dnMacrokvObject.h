// The statements of a recorded tool run: each knows its variables, method and arguments and
// writes its own macro line on demand, so values that change during the run come out current.
#pragma once

#include <map>
#include <vector>

#include "platform/base/CString.h"

/// Type of a macro variable, as a declaration names it.
enum dnkvMacroVarType_e {
    dnkvMacroLong = 0,
    dnkvMacroDouble = 1,
    dnkvMacroString = 2,
    dnkvMacroObject = 3,
    dnkvMacroVariant = 4,
};

/// `text` as one string value of a macro line: in double quotes with embedded quotes doubled;
/// control characters (line breaks included) are joined in with Chr(n), so playback reads the
/// same string and no text can end the statement or start another.
CString dnMacrokvQuoteString(const CString& text);

/// The two lines that select the active document's solid body `bodyName` by its name and set
/// `variable` to it: calls that take a body take it as an object, never as its name.
std::vector<CString> dnMacrokvSelectBodyLines(const CString& bodyName, const CString& variable);

/// One macro line.
class dnMacrokvObject {
public:
    dnMacrokvObject();
    virtual ~dnMacrokvObject();
    /// The line, without a line break.
    virtual CString GetText() = 0;

protected:
    /// The declaration name of `type`; empty for a type without one.
    CString TypeName(dnkvMacroVarType_e type) const;

    std::map<dnkvMacroVarType_e, CString> m_typeNames;
};

/// A variable and its declaration line "Dim name As Type".
class dnMacrokvDimObject : public dnMacrokvObject {
public:
    dnMacrokvDimObject(dnkvMacroVarType_e type, const CString& name);
    CString GetText() override;
    CString GetName() const { return m_name; }
    dnkvMacroVarType_e GetVarType() const { return m_type; }

private:
    dnkvMacroVarType_e m_type;
    CString m_name;
};

/// A comment line: kind 0 a banner, kind 1 plain; other kinds give an empty line.
class dnMacrokvCommentObject : public dnMacrokvObject {
public:
    dnMacrokvCommentObject(const CString& text, int kind);
    CString GetText() override;

private:
    CString m_text;
    int m_kind;
};

/// "name = value" for a target variable, the value written as the variable's type reads it.
template <typename T> class dnMacrokvAssignCmdObject;

template <> class dnMacrokvAssignCmdObject<double> : public dnMacrokvObject {
public:
    dnMacrokvAssignCmdObject(dnMacrokvDimObject* target, double value);
    CString GetText() override;
    void SetValue(double value) { m_value = value; }

private:
    double m_value;
    dnMacrokvDimObject* m_target;
};

/// A call line: "[Set ]result = object.Method(arguments)", or ".Method(arguments)" when either
/// variable is missing.
class dnMacrokvCmdObject : public dnMacrokvObject {
public:
    dnMacrokvCmdObject(dnMacrokvDimObject* result, dnMacrokvDimObject* object);
    CString GetText() override;
    /// The argument list as written after the method name, parentheses included.
    virtual CString GetArguments() = 0;
    virtual CString GetMethodName() = 0;

protected:
    dnMacrokvDimObject* m_result;
    dnMacrokvDimObject* m_object;
};

/// Fetches a tool's automation interface from the suite's object ("kvUtil.GeometryAnalysis").
class dnMacrokvCmdGetToolInterface : public dnMacrokvCmdObject {
public:
    dnMacrokvCmdGetToolInterface(dnMacrokvDimObject* result, dnMacrokvDimObject* object, int toolIndex);
    CString GetArguments() override;
    /// The suite object's property for the tool; empty for tools without one.
    CString GetMethodName() override;

private:
    int m_toolIndex;
};

/// A call without arguments: "longstatus = kvUtilTool.Init()".
class dnMacrokvCmdVoid : public dnMacrokvCmdObject {
public:
    dnMacrokvCmdVoid(dnMacrokvDimObject* result, dnMacrokvDimObject* object, const CString& method);
    CString GetArguments() override;
    CString GetMethodName() override;

private:
    CString m_method;
};

/// Fetches the suite's automation object from the host application.
class dnMacrokvCmdGetAddinObject : public dnMacrokvCmdObject {
public:
    dnMacrokvCmdGetAddinObject(dnMacrokvDimObject* result, dnMacrokvDimObject* object);
    CString GetArguments() override;
    CString GetMethodName() override;
};

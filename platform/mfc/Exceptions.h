// The framework's exceptions. They are thrown as pointers and the catcher calls Delete(); they
// never leave a platform entry point (Invoke turns them into dispatch errors).
#pragma once

#include "platform/base/CString.h"
#include "platform/base/DialogCodes.h"
#include "platform/base/WinTypes.h"
#include "platform/mfc/CObject.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)

public:
    CException() = default;
    /// Copies the exception's message into `text` (at most `maxChars` - 1 characters); FALSE
    /// when it has none.
    virtual BOOL GetErrorMessage(LPWSTR text, UINT maxChars, UINT* helpContext = nullptr) const;
    /// Shows the message in a message box; returns the button chosen.
    virtual int ReportError(UINT type = MB_OK, UINT messageId = 0) const;
    /// Frees an exception caught as a pointer.
    void Delete() { delete this; }

protected:
    /// The message shown for the exception.
    virtual CString Message() const;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)

protected:
    CString Message() const override;
};

class CNotSupportedException : public CException {
    DECLARE_DYNAMIC(CNotSupportedException)

protected:
    CString Message() const override;
};

class CFileException : public CException {
    DECLARE_DYNAMIC(CFileException)

public:
    enum {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = none, LONG osError = -1, LPCWSTR fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;

protected:
    CString Message() const override;
};

class COleException : public CException {
    DECLARE_DYNAMIC(COleException)

public:
    explicit COleException(SCODE code = E_FAIL) : m_sc(code) {}
    /// The status code an exception stands for (E_OUTOFMEMORY for memory exceptions).
    static SCODE Process(const CException* exception);

    SCODE m_sc;

protected:
    CString Message() const override;
};

/// An automation error with its texts, as a dispatch member raises it.
class COleDispatchException : public CException {
    DECLARE_DYNAMIC(COleDispatchException)

public:
    COleDispatchException(LPCWSTR description, UINT helpId, WORD code)
        : m_wCode(code), m_strDescription(description), m_dwHelpContext(helpId) {}

    WORD m_wCode;
    CString m_strDescription;
    DWORD m_dwHelpContext;
    CString m_strHelpFile;
    CString m_strSource;
    SCODE m_scError = 0;

protected:
    CString Message() const override;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowNotSupportedException();
[[noreturn]] void AfxThrowFileException(int cause, LONG osError = -1, LPCWSTR fileName = nullptr);
[[noreturn]] void AfxThrowOleException(SCODE code);
[[noreturn]] void AfxThrowOleDispatchException(WORD code, LPCWSTR description, UINT helpId = 0);
/// The description is string resource `descriptionId` of the current module.
[[noreturn]] void AfxThrowOleDispatchException(WORD code, UINT descriptionId,
                                               UINT helpId = static_cast<UINT>(-1));

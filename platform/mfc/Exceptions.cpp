/*
 * Turns the framework's exceptions into message text, message boxes and status codes, and supplies
 * the functions that throw them. GetErrorMessage and ReportError both take their text from the
 * virtual Message(), so a class changes both by overriding that one method. The throw functions
 * allocate with new, which is why a catcher needs a pointer type and has to free the object.
 */
#include "platform/mfc/Exceptions.h"

#include "platform/mfc/AfxMessageBox.h"

#include <algorithm>

// Each record names its base, and IsKindOf follows that chain. COleDispatchException hangs
// directly under CException, so it does not count as a COleException.
KV_IMPLEMENT_PLATFORM_DYNAMIC(CException, CObject)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CMemoryException, CException)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CNotSupportedException, CException)
KV_IMPLEMENT_PLATFORM_DYNAMIC(CFileException, CException)
KV_IMPLEMENT_PLATFORM_DYNAMIC(COleException, CException)
KV_IMPLEMENT_PLATFORM_DYNAMIC(COleDispatchException, CException)

BOOL CException::GetErrorMessage(LPWSTR text, UINT maxChars, UINT* helpContext) const {
    if (helpContext)
        *helpContext = 0;
    CString message = Message();
    if (text && maxChars > 0) {
        // One place is kept for the terminator: a buffer of 5 receives at most 4 characters. The
        // test for maxChars > 0 also keeps maxChars - 1 from wrapping round to a huge count.
        UINT count = std::min<UINT>(maxChars - 1, static_cast<UINT>(message.GetLength()));
        std::copy_n(message.GetString(), count, text);
        text[count] = L'\0';
    }
    // The result says whether a message exists, not whether it was copied or cut short.
    return message.IsEmpty() ? FALSE : TRUE;
}

int CException::ReportError(UINT type, UINT messageId) const {
    CString message = Message();
    // The exception's own text wins; messageId serves only when Message() is empty.
    if (message.IsEmpty() && messageId != 0)
        return AfxMessageBox(messageId, type);
    return AfxMessageBox(message.IsEmpty() ? L"An unsupported operation was attempted." : message.GetString(),
                         type);
}

CString CException::Message() const {
    return CString();
}

CString CMemoryException::Message() const {
    return CString(L"Out of memory.");
}

CString CNotSupportedException::Message() const {
    return CString(L"An unsupported operation was attempted.");
}

CString CFileException::Message() const {
    // Indexed by m_cause, so the entries must keep the order of the enum, from none (0) to
    // endOfFile (14).
    static const wchar_t* const texts[] = {
        L"No error occurred.",
        L"An unspecified error occurred while accessing %1.",
        L"%1 was not found.",
        L"%1 contains an incorrect path.",
        L"%1 could not be opened because there are too many open files.",
        L"Access to %1 was denied.",
        L"An incorrect file handle was associated with %1.",
        L"%1 could not be removed because it is the current directory.",
        L"%1 could not be created because the directory is full.",
        L"Seek failed on %1.",
        L"A hardware I/O error was reported while accessing %1.",
        L"A sharing violation occurred while accessing %1.",
        L"A locking violation occurred while accessing %1.",
        L"Disk full while accessing %1.",
        L"An attempt was made to access %1 past its end.",
    };
    // A cause outside the table, such as -1 or 15, gets the genericException text instead of
    // reading past the array.
    int cause = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
    CString text = texts[cause];
    text.Replace(L"%1", m_strFileName.IsEmpty() ? L"an unnamed file" : m_strFileName.GetString());
    return text;
}

SCODE COleException::Process(const CException* exception) {
    if (!exception)
        return E_UNEXPECTED;
    // An OLE exception keeps its own code. File and dispatch exceptions match none of these tests
    // and end as E_UNEXPECTED.
    if (exception->IsKindOf(RUNTIME_CLASS(COleException)))
        return static_cast<const COleException*>(exception)->m_sc;
    if (exception->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        return E_OUTOFMEMORY;
    if (exception->IsKindOf(RUNTIME_CLASS(CNotSupportedException)))
        return E_NOTIMPL;
    return E_UNEXPECTED;
}

CString COleException::Message() const {
    CString text;
    // Going through ULONG prints a negative code as eight hex digits, so E_FAIL reads 0x80004005.
    text.Format(L"OLE error 0x%08lX.", static_cast<unsigned long>(static_cast<ULONG>(m_sc)));
    return text;
}

CString COleDispatchException::Message() const {
    return m_strDescription;
}

void AfxThrowMemoryException() {
    throw new CMemoryException;
}

void AfxThrowNotSupportedException() {
    throw new CNotSupportedException;
}

void AfxThrowFileException(int cause, LONG osError, LPCWSTR fileName) {
    throw new CFileException(cause, osError, fileName);
}

void AfxThrowOleException(SCODE code) {
    throw new COleException(code);
}

void AfxThrowOleDispatchException(WORD code, LPCWSTR description, UINT helpId) {
    throw new COleDispatchException(description, helpId, code);
}

void AfxThrowOleDispatchException(WORD code, UINT descriptionId, UINT helpId) {
    CString description;
    // The id is resolved before the throw, so the catcher receives the text and needs no access to
    // the resources.
    description.LoadString(descriptionId);
    throw new COleDispatchException(description.GetString(), helpId, code);
}

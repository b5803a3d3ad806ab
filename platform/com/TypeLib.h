// Type libraries as registration records only. A ".tlb" file here is a small UTF-8 text file:
//
//     KVTYPELIB 1
//     guid={…}
//     version=<major>.<minor>
//     name=<library name>
//
// LoadTypeLibEx reads it into a content-free ITypeLib; RegisterTypeLib writes
// HKCR "TypeLib\{guid}\<major>.<minor>" (hexadecimal numbers, as Windows names the key) with the
// name as default value, "0\win64" = the file path, FLAGS = "0" and HELPDIR.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/com/Unknown.h"

#include <string>

enum REGKIND { REGKIND_DEFAULT = 0, REGKIND_REGISTER = 1, REGKIND_NONE = 2 };
enum SYSKIND { SYS_WIN16 = 0, SYS_WIN32 = 1, SYS_MAC = 2, SYS_WIN64 = 3 };

/// TYPE_E_CANTLOADLIBRARY when the file is missing, unreadable or not a type library file.
/// REGKIND_REGISTER (and REGKIND_DEFAULT) also register it.
HRESULT LoadTypeLibEx(LPCOLESTR file, REGKIND kind, ITypeLib** library);
HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** library);
/// Writes the registration record; E_INVALIDARG for a null library or path, TYPE_E_REGISTRYACCESS
/// when the registry refuses the write.
HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR fullPath, LPCOLESTR helpDir);
/// Removes TypeLib\{guid}\<major>.<minor> (and the GUID key once it has no versions left);
/// TYPE_E_REGISTRYACCESS when there is no such record.
HRESULT UnRegisterTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, SYSKIND kind);

namespace kv::com {

/// Writes a type library file in the format above; false when the file cannot be written.
bool WriteTypeLibFile(const std::wstring& path, REFGUID guid, WORD major, WORD minor,
                      const std::wstring& name);

} // namespace kv::com

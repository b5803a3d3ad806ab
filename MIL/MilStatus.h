// Status codes and result records of the modeler interface layer, the one process-wide error
// callback that receives every failure text, and the registry of status modules that turns a
// packed status code back into its module and message.
#pragma once

#include "MIL/MilVector.h"

#include <cstdint>
#include <cstdio>
#include <memory>

/// Status of every layer operation.
typedef int mil_status;

constexpr mil_status MIL_OK = 0;             ///< success; the result value is valid
constexpr mil_status MIL_HOST_FAILURE = 1;   ///< a host interface method did not return S_OK
constexpr mil_status MIL_NULL_ENTITY = 2;    ///< the wrapper holds no host interface
constexpr mil_status MIL_WRONG_GEOMETRY = 3; ///< not of the analytic kind asked for; no text reported
constexpr mil_status MIL_EMPTY_LENGTH = 7;   ///< the lengths add up to zero; no text reported

/// Request codes of the error callback.
constexpr int MIL_REQUEST_FAILURE_TEXT = 0;
constexpr int MIL_REQUEST_FACE_QUERY = 2;

/// Text of the null-holder failure.
constexpr const char* MIL_NULL_ENTITY_TEXT = "Accessing Null Entity";

struct mil_bool_result {
    int status;
    bool value;
};

struct mil_int_result {
    int status;
    int value;
};

struct mil_double_result {
    int status;
    double value;
};

struct mil_vector_result {
    int status;
    mil_vector value;
};

/// The process-wide callback: a request code and its data; the answer means what the request says.
typedef bool (*mil_callback_fn)(int request, void* data);

/// Stores the callback and its user data; a null function removes the callback.
void mil_set_callback(mil_callback_fn callback, void* user_data);
/// Calls the callback; without one answers true and does nothing.
bool mil_call_callback(int request, void* data);
/// The user data stored with the callback.
void* mil_get_callback_data();
/// Formats a failure text with its source place and hands it to the callback (request 0).
void mil_report_failure(const char* text, const char* source_path, int line);

/// One message of a status module.
struct mil_status_entry {
    const char* name;
    const char* text;
};

/// A named table of status entries, registered process-wide; its codes pack module and entry.
class mil_status_module {
public:
    /// Counts the entries up to the one with a null name and registers the module.
    mil_status_module(const char* name, const mil_status_entry* entries);
    /// Leaves the registry; the registry frees its array when its last module leaves.
    ~mil_status_module();
    mil_status_module(const mil_status_module&) = delete;
    mil_status_module& operator=(const mil_status_module&) = delete;

    /// Code of entry n with the base current at the call.
    int MakeCode(int n) const;
    const char* GetName() const { return m_name; }
    int GetCount() const { return m_count; }
    /// Copy of entry n; null name and text when n is out of range.
    mil_status_entry GetEntry(int n) const;
    int GetIndex() const { return m_index; }

private:
    friend int mil_status_register_module(mil_status_module* module);
    int m_index;
    const char* m_name;
    int m_count;
    const mil_status_entry* m_entries;
};

/// Registers a module and returns its index (not stored in the module); -1 for null.
int mil_status_register_module(mil_status_module* module);
/// Entry of a code: "SUCCESS" with a null text for 0; null name and text for a code of no module.
mil_status_entry mil_status_lookup(int code);
/// Module of a code; null for 0 and for a code of no module.
const mil_status_module* mil_status_module_of(int code);
/// Current base: a power of ten above the largest entry count registered.
int mil_status_base();
/// Number of module slots the registry has room for.
int mil_status_registry_capacity();
/// Frees the module array; later lookups find no module.
void mil_status_registry_free();
/// Forgets every module and sets the base back to 0 (start-up state; for tests).
void mil_status_registry_reset();

/// Detail object owned by a BdfStatus: deletable and clonable.
class BdfStatusDetail {
public:
    virtual ~BdfStatusDetail() = default;
    /// A new copy owned by the caller.
    virtual BdfStatusDetail* Clone() const = 0;
};

/// Status record of the body-difference engine and its users: a registry code with an owned detail.
class BdfStatus {
public:
    BdfStatus() = default;
    /// Takes ownership of detail.
    BdfStatus(int code, BdfStatusDetail* detail);
    BdfStatus(const BdfStatus& other);
    BdfStatus& operator=(const BdfStatus& other);
    ~BdfStatus();

    /// Deletes the detail and clears the auxiliary value; the code stays.
    void ClearDetail();
    /// Replaces the detail; a null argument changes nothing.
    void SetDetail(BdfStatusDetail* detail);
    const BdfStatusDetail* GetDetail() const { return m_detail.get(); }
    int GetCode() const { return m_code; }
    void SetCode(int code) { m_code = code; }
    intptr_t GetAux() const { return m_aux; }
    void SetAux(intptr_t aux) { m_aux = aux; }
    mil_status_entry GetEntry() const;
    /// The entry's text; null for success and for codes of no registered module.
    const char* GetMessage() const;
    /// Name of the module of the code; null for success and for codes of no registered module.
    const char* GetModuleName() const;
    /// "Outcome: ok" or "Outcome: error number <code>", each with a line end.
    void Print(std::FILE* stream) const;

private:
    int m_code = 0;
    std::unique_ptr<BdfStatusDetail> m_detail;
    intptr_t m_aux = 0;
};

#include "MIL/MilStatus.h"

#include "platform/base/Format.h"

#include <cstdlib>
#include <cstring>

namespace {

mil_callback_fn g_callback = nullptr;
void* g_callback_data = nullptr;

// The registry is a plain array grown in steps of ten slots; a slot is emptied when its module
// goes away, so the indexes of the other modules (and their codes) stay valid.
mil_status_module** g_modules = nullptr;
int g_module_count = 0;
int g_module_capacity = 0;
int g_base = 0;

// Size of the buffer a failure text is formatted into.
constexpr size_t kFailureBufferSize = 2000;

int count_entries(const mil_status_entry* entries) {
    int n = 0;
    while (entries && entries[n].name)
        ++n;
    return n;
}

int register_slot(mil_status_module* module, int entry_count) {
    while (g_base <= entry_count)
        g_base = g_base == 0 ? 10 : g_base * 10;
    if (g_module_capacity < g_module_count + 1) {
        const int capacity = g_module_capacity + 10;
        auto** grown = static_cast<mil_status_module**>(std::calloc(capacity, sizeof(mil_status_module*)));
        if (g_modules)
            std::memcpy(grown, g_modules, sizeof(mil_status_module*) * g_module_count);
        std::free(g_modules);
        g_modules = grown;
        g_module_capacity = capacity;
    }
    g_modules[g_module_count] = module;
    return g_module_count++;
}

bool any_module_left() {
    for (int i = 0; i < g_module_count; ++i)
        if (g_modules[i])
            return true;
    return false;
}

} // namespace

void mil_set_callback(mil_callback_fn callback, void* user_data) {
    g_callback = callback;
    g_callback_data = user_data;
}

bool mil_call_callback(int request, void* data) {
    if (!g_callback)
        return true;
    return g_callback(request, data);
}

void* mil_get_callback_data() {
    return g_callback_data;
}

void mil_report_failure(const char* text, const char* source_path, int line) {
    const auto buffer = std::make_unique<char[]>(kFailureBufferSize);
    kv::sprintf(buffer.get(), kFailureBufferSize, "MIL : %s\n\t[ File <%s>  Line <%d> ]\n", text ? text : "",
                source_path ? source_path : "", line);
    mil_call_callback(MIL_REQUEST_FAILURE_TEXT, buffer.get());
}

mil_status_module::mil_status_module(const char* name, const mil_status_entry* entries)
    : m_index(-1), m_name(name), m_count(count_entries(entries)), m_entries(entries) {
    m_index = register_slot(this, m_count);
}

mil_status_module::~mil_status_module() {
    for (int i = 0; i < g_module_count; ++i)
        if (g_modules[i] == this)
            g_modules[i] = nullptr;
    if (!any_module_left())
        mil_status_registry_free();
    m_name = nullptr;
}

int mil_status_module::MakeCode(int n) const {
    return n + (m_index + 1) * g_base;
}

mil_status_entry mil_status_module::GetEntry(int n) const {
    if (n < 0 || n >= m_count)
        return {nullptr, nullptr};
    return m_entries[n];
}

int mil_status_register_module(mil_status_module* module) {
    if (!module)
        return -1;
    return register_slot(module, module->m_count);
}

const mil_status_module* mil_status_module_of(int code) {
    if (code <= 0 || g_base == 0 || !g_modules)
        return nullptr;
    const int index = code / g_base - 1;
    if (index < 0 || index >= g_module_count)
        return nullptr;
    const mil_status_module* module = g_modules[index];
    if (!module || code % g_base >= module->GetCount())
        return nullptr;
    return module;
}

mil_status_entry mil_status_lookup(int code) {
    if (code == 0)
        return {"SUCCESS", nullptr};
    const mil_status_module* module = mil_status_module_of(code);
    if (!module)
        return {nullptr, nullptr};
    return module->GetEntry(code % g_base);
}

int mil_status_base() {
    return g_base;
}

int mil_status_registry_capacity() {
    return g_module_capacity;
}

void mil_status_registry_free() {
    std::free(g_modules);
    g_modules = nullptr;
    g_module_count = 0;
    g_module_capacity = 0;
}

void mil_status_registry_reset() {
    mil_status_registry_free();
    g_base = 0;
}

BdfStatus::BdfStatus(int code, BdfStatusDetail* detail) : m_code(code), m_detail(detail) {}

BdfStatus::BdfStatus(const BdfStatus& other)
    : m_code(other.m_code), m_detail(other.m_detail ? other.m_detail->Clone() : nullptr), m_aux(other.m_aux) {
}

BdfStatus& BdfStatus::operator=(const BdfStatus& other) {
    if (this == &other)
        return *this;
    m_detail.reset(other.m_detail ? other.m_detail->Clone() : nullptr);
    m_code = other.m_code;
    m_aux = other.m_aux;
    return *this;
}

BdfStatus::~BdfStatus() = default;

void BdfStatus::ClearDetail() {
    m_detail.reset();
    m_aux = 0;
}

void BdfStatus::SetDetail(BdfStatusDetail* detail) {
    if (!detail || detail == m_detail.get())
        return;
    m_detail.reset(detail);
}

mil_status_entry BdfStatus::GetEntry() const {
    return mil_status_lookup(m_code);
}

const char* BdfStatus::GetMessage() const {
    return GetEntry().text;
}

const char* BdfStatus::GetModuleName() const {
    const mil_status_module* module = mil_status_module_of(m_code);
    return module ? module->GetName() : nullptr;
}

void BdfStatus::Print(std::FILE* stream) const {
    if (!stream)
        return;
    if (m_code == 0)
        std::fputs("Outcome: ok\n", stream);
    else
        kv::fprintf(stream, "Outcome: error number %d\n", m_code);
}

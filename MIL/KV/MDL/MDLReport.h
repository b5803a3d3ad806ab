// How the entity classes report: one failure text per failing operation through the layer's
// callback, the status stored in the operation's result record. Used by the MDL sources only.
#pragma once

#include "MIL/MilStatus.h"
#include "platform/com/ComPtr.h"

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

/// Reports text from source at line and stores status in result; returns result.
template <class R>
R& mdl_report(R& result, mil_status status, const char* text, const char* source, int line) {
    mil_report_failure(text, source, line);
    result.status = status;
    return result;
}

/// The name of the function whose signature the compiler wrote, as the failure texts name it:
/// "MDLFace::GetArea" for a member (also from a lambda inside it), "mil_face_area" for a function
/// of no class; an unnamed namespace is left out.
std::string mdl_function_name(std::string_view signature);

/// A failure text in the making: its words before the reporting function's name and that
/// function's signature as the compiler gives it. Helpers that report for the function calling
/// them take one from it.
struct mdl_failure {
    const char* head;
    const char* function;
};

/// Reports "<head><function>() ]" from source at line and stores MIL_HOST_FAILURE in result.
template <class R> R& mdl_fail(R& result, const mdl_failure& failure, const char* source, int line) {
    const std::string text = failure.head + mdl_function_name(failure.function) + "() ]";
    return mdl_report(result, MIL_HOST_FAILURE, text.c_str(), source, line);
}

/// Gives the host's reference on pointer to holder (which takes its own) and drops the host's.
template <class H, class I> void mdl_take(H& holder, I* pointer) {
    kv::ComPtr<I> taken;
    taken.Attach(pointer);
    holder = pointer;
}

/// Holders that adopt the host's reference on each pointer of an array it filled (null stays null).
template <class I> std::vector<kv::ComPtr<I>> mdl_adopt_all(const std::vector<I*>& pointers) {
    std::vector<kv::ComPtr<I>> held(pointers.size());
    for (size_t i = 0; i < pointers.size(); ++i)
        held[i].Attach(pointers[i]);
    return held;
}

/// Any answer other than S_OK is a failure for the layer, S_FALSE included.
inline bool mdl_failed(HRESULT hr) {
    return hr != S_OK;
}

// Each MDL source defines kSource, the path its failure texts name. A failure text names the
// failed host call by hand and the function that reports it as the compiler names it, so that a
// text always names the function it comes from.
#define MDL_NULL(result) mdl_report(result, MIL_NULL_ENTITY, MIL_NULL_ENTITY_TEXT, kSource, __LINE__)
/// The failure of host call `call` ("IFace::GetArea") in the enclosing function.
#define MDL_CALL(call)                                                                                       \
    mdl_failure {                                                                                            \
        "KV API Failure: [ " call " in ", std::source_location::current().function_name()                    \
    }
/// The same for the texts the layer words in its own way: `head` is all that precedes the name.
#define MDL_CALL_AS(head)                                                                                    \
    mdl_failure {                                                                                            \
        head, std::source_location::current().function_name()                                                \
    }
#define MDL_FAIL(result, call) mdl_fail(result, MDL_CALL(call), kSource, __LINE__)
#define MDL_FAIL_AS(result, head) mdl_fail(result, MDL_CALL_AS(head), kSource, __LINE__)

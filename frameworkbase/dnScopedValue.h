// A variable set for the length of a scope and given its earlier value back when the scope ends,
// however it ends: the re-entrancy flags and notification pauses the tools keep as globals.
#pragma once

#include <utility>

template <class T> class dnScopedValue {
public:
    dnScopedValue(T& variable, T value)
        : m_variable(variable), m_previous(std::exchange(variable, std::move(value))) {}
    ~dnScopedValue() { m_variable = std::move(m_previous); }
    dnScopedValue(const dnScopedValue&) = delete;
    dnScopedValue& operator=(const dnScopedValue&) = delete;

private:
    T& m_variable;
    T m_previous;
};

// A feature parameter's value together with its mode code, which is at once its state and its
// comparison: 0 unset, 1 less, 2 greater, 3 equal (the default), 4 not equal, 5 less or equal,
// 6 greater or equal, 7 skip (neither compared nor copied).
#pragma once

template <class T> class modParam {
public:
    modParam() : m_value(), m_mode(3) {}
    explicit modParam(const T& value) : m_value(value), m_mode(3) {}
    modParam(const T& value, int mode) : m_value(value), m_mode(mode) {}
    modParam(const modParam&) = default;
    modParam& operator=(const modParam&) = default;
    virtual ~modParam() = default;

    T m_value;
    int m_mode;
};

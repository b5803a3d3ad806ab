// A feature parameter's value together with its mode code, which is at once its state and its
// comparison: 0 unset, 1 less, 2 greater, 3 equal (the default), 4 not equal, 5 less or equal,
// 6 greater or equal, 7 skip (neither compared nor copied). The one value type of the criterion
// rows and of the feature records.
#pragma once

template <typename T> class modParam {
public:
    modParam() : value(), mode(3) {}
    modParam(const T& initial) : value(initial), mode(3) {}
    modParam(const T& initial, int initialMode) : value(initial), mode(initialMode) {}
    modParam(const modParam&) = default;
    modParam& operator=(const modParam&) = default;
    virtual ~modParam() = default;

    T value;
    int mode;
};

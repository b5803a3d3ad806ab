#include "MIL/MilOptions.h"

#include "MIL/SrNumerics.h"

namespace {

constexpr unsigned char kInitial[4] = {1, 0, 1, 1};
unsigned char g_options[4] = {1, 0, 1, 1};

bool valid(int option) {
    return option >= 0 && option < 4;
}

} // namespace

bool mil_set_option(int option, unsigned char value) {
    if (!valid(option) || value > 1)
        return false;
    g_options[option] = value;
    if (option == MIL_OPTION_CUSTOM_TOLERANCE)
        SrUseCustomTolerance(value);
    return true;
}

bool mil_get_option(int option, unsigned char* value) {
    if (!valid(option))
        return false;
    if (value)
        *value = g_options[option];
    return true;
}

bool mil_option(int option, unsigned char* value, bool write, unsigned char value_to_write) {
    if (!valid(option))
        return false;
    if (write && !mil_set_option(option, value_to_write))
        return false;
    return mil_get_option(option, value);
}

bool mil_option_on(int option) {
    return valid(option) && g_options[option] != 0;
}

void mil_reset_options() {
    for (int i = 0; i < 4; ++i)
        g_options[i] = kInitial[i];
}

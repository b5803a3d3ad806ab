#include "MIL/SrRecordText.h"

#include "platform/base/Format.h"

#include <charconv>
#include <cmath>
#include <cstring>

SrRecordTextWriter::SrRecordTextWriter(int code) : m_text(std::to_string(code)) {}

void SrRecordTextWriter::AddDouble(double value) {
    std::string text = kv::Format("%.16lf", value);
    double back = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    if (std::isfinite(value) && back != value) {
        char shortest[64];
        const auto result = std::to_chars(shortest, shortest + sizeof shortest, value);
        text.assign(shortest, result.ptr);
    }
    m_text += ' ';
    m_text += text;
}

void SrRecordTextWriter::AddVector(const mil_vector& v) {
    AddDouble(v.x);
    AddDouble(v.y);
    AddDouble(v.z);
}

void SrRecordTextWriter::AddFlag(unsigned char flag) {
    m_text += flag == 1 ? " 1" : " 0";
}

char* SrRecordTextWriter::Release() const {
    char* copy = new char[m_text.size() + 1];
    std::memcpy(copy, m_text.c_str(), m_text.size() + 1);
    return copy;
}

namespace {

// Start of the next number: blanks skipped as formatted input skips them, and a plus sign
// dropped (the number parser takes only a minus).
const char* number_start(const char* p) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
        ++p;
    if (*p == '+' && p[1] != '+' && p[1] != '-')
        ++p;
    return p;
}

// Parses one number of type T from a zero-terminated text, independent of the process locale.
template <class T> bool read_number(const char*& cursor, T* value) {
    if (!cursor)
        return false;
    const char* p = number_start(cursor);
    T parsed{};
    const auto result = std::from_chars(p, p + std::strlen(p), parsed);
    if (result.ec != std::errc()) {
        cursor = nullptr; // reading stops for good, as formatted input does
        return false;
    }
    cursor = result.ptr;
    *value = parsed;
    return true;
}

} // namespace

bool SrRecordTextReader::ReadInt(int* value) {
    return read_number(m_cursor, value);
}

bool SrRecordTextReader::ReadDouble(double* value) {
    return read_number(m_cursor, value);
}

bool SrRecordTextReader::ReadVector(mil_vector* v) {
    return ReadDouble(&v->x) && ReadDouble(&v->y) && ReadDouble(&v->z);
}

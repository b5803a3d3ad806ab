#include "MIL/SrRecordText.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

SrRecordTextWriter::SrRecordTextWriter(int code) : m_text(std::to_string(code)) {}

void SrRecordTextWriter::AddDouble(double value) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.16f", value);
    if (std::isfinite(value) && std::strtod(buffer, nullptr) != value) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
        *result.ptr = '\0';
    }
    m_text += ' ';
    m_text += buffer;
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

bool SrRecordTextReader::ReadInt(int* value) {
    if (!m_cursor)
        return false;
    char* end = nullptr;
    errno = 0;
    const long long parsed = std::strtoll(m_cursor, &end, 10);
    if (end == m_cursor || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) {
        m_cursor = nullptr;
        return false;
    }
    m_cursor = end;
    *value = static_cast<int>(parsed);
    return true;
}

bool SrRecordTextReader::ReadDouble(double* value) {
    if (!m_cursor)
        return false;
    char* end = nullptr;
    const double parsed = std::strtod(m_cursor, &end);
    if (end == m_cursor) {
        m_cursor = nullptr;
        return false;
    }
    m_cursor = end;
    *value = parsed;
    return true;
}

bool SrRecordTextReader::ReadVector(mil_vector* v) {
    return ReadDouble(&v->x) && ReadDouble(&v->y) && ReadDouble(&v->z);
}

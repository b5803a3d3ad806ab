// Writing and reading the number lines of the recognised-shape records.
#pragma once

#include "MIL/MilVector.h"

#include <string>

/// Builds a record text: a leading integer, then blank-separated values.
class SrRecordTextWriter {
public:
    explicit SrRecordTextWriter(int code);
    /// Fixed notation with 16 decimals when that reads back to the same double, else the
    /// shortest text that does, so a stored record never loses bits.
    void AddDouble(double value);
    void AddVector(const mil_vector& v);
    /// 1 when the flag byte is 1, else 0.
    void AddFlag(unsigned char flag);
    /// A new zero-terminated copy, released by the caller with delete[].
    char* Release() const;
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

/// Reads the numbers of a record text in order, as formatted input does: blanks skipped before
/// each number, reading stops for good at the first number that does not convert. Never reads
/// past the terminating zero, and reads the same whatever locale the process has set.
class SrRecordTextReader {
public:
    explicit SrRecordTextReader(const char* text) : m_cursor(text) {}
    /// An int; fails (and stops the reader) on no digits or a value outside int.
    bool ReadInt(int* value);
    bool ReadDouble(double* value);
    /// Reads up to three components into v, each stored as soon as it is read.
    bool ReadVector(mil_vector* v);

private:
    const char* m_cursor;
};

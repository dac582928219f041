// The CSV reader behind `load_csv`: cuts a text into lines and cells and hands them, with the
// table's size, to a receiver (the data-structure grid that `load_csv` fills).
#pragma once

#include <cstdint>

class ICSVReceiver {
public:
    virtual ~ICSVReceiver() = default;
    // Called once, before any cell, with the number of cells of the first line and the number
    // of non-empty lines. False stops the reading.
    virtual bool BeginTable(int32_t columns, int32_t lines) = 0;
    // One cell's text (quotes removed). Cells beyond the first line's width are not passed.
    // False stops the reading.
    virtual bool SetCell(int32_t column, int32_t line, const char* text) = 0;
};

// Reads `length` bytes of CSV text. Lines end at CR, LF or CR LF; empty lines are skipped.
// Commas separate cells; a double quote at the start of a cell opens a quoted cell, in which
// commas belong to the cell, two double quotes give one, and a double quote followed by a
// comma or the end of the line closes it. Returns false when the receiver stopped it.
bool CSV_Read(const char* text, int64_t length, ICSVReceiver& receiver);

// Reads the rows of a damaged SQLite file straight from its pages, for the store to
// rebuild from when SQLite itself gives up: every table leaf page that still parses gives
// its cells, and a page that does not is skipped, so one damaged page costs only the rows
// on it. Committed pages of the file's write-ahead log (`<path>-wal`) stand in for the
// main file's copies, as they would for SQLite.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace escape::platform {

// One column of a row as the file stores it.
struct ScannedNull {
    bool operator==(const ScannedNull&) const = default;
};
struct ScannedBlob {
    std::string bytes;
    bool operator==(const ScannedBlob&) const = default;
};
using ScannedValue = std::variant<ScannedNull, std::int64_t, double, std::string, ScannedBlob>;

struct ScannedRow {
    std::int64_t rowid = 0;
    std::vector<ScannedValue> columns;
};

struct PageScan {
    std::vector<ScannedRow> rows;  // in page order, then cell order
    int pages = 0;                 // pages looked at
    int damagedPages = 0;          // table pages (or what claimed to be) that did not parse
};

// The rows of every table leaf page of the file at `path` with `columns` columns; files
// larger than `mostBytes` are read only that far.
PageScan scanTableLeaves(const std::string& path, std::size_t columns, std::size_t mostBytes = 64u << 20);

}  // namespace escape::platform

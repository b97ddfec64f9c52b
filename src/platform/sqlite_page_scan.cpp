#include "platform/sqlite_page_scan.h"

#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>

namespace escape::platform {

namespace {

constexpr std::size_t kFileHeaderBytes = 100;
constexpr std::size_t kWalHeaderBytes = 32;
constexpr std::size_t kWalFrameHeaderBytes = 24;
constexpr unsigned char kTableLeafPage = 0x0d;
constexpr std::uint32_t kWalMagicLittle = 0x377f0682;
constexpr std::uint32_t kWalMagicBig = 0x377f0683;

std::string readPrefix(const std::string& path, std::size_t most) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string bytes;
    bytes.resize(most);
    in.read(bytes.data(), static_cast<std::streamsize>(most));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

bool validPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// Reads one of SQLite's variable-length integers from `page` at `at`, moving `at` past
// it; nothing when it runs off the end.
std::optional<std::uint64_t> varint(std::string_view page, std::size_t& at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= page.size()) return std::nullopt;
        const auto byte = static_cast<unsigned char>(page[at++]);
        if (i == 8) return (v << 8) | byte;
        v = (v << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) return v;
    }
    return v;
}

// The bytes a column of serial type `type` takes, or nothing for the two reserved types.
std::optional<std::size_t> serialBytes(std::uint64_t type) {
    static constexpr std::size_t kIntBytes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type <= 9) return kIntBytes[type];
    if (type == 10 || type == 11) return std::nullopt;
    return static_cast<std::size_t>((type - 12) / 2);
}

std::optional<ScannedValue> column(std::uint64_t type, std::string_view bytes) {
    if (type == 0) return ScannedValue{ScannedNull{}};
    if (type == 8) return ScannedValue{std::int64_t{0}};
    if (type == 9) return ScannedValue{std::int64_t{1}};
    if (type <= 6) {
        std::uint64_t v = 0;
        for (char c : bytes) v = (v << 8) | static_cast<unsigned char>(c);
        // Sign-extend from the width stored.
        const unsigned bits = static_cast<unsigned>(bytes.size() * 8);
        if (bits < 64 && (v >> (bits - 1)) & 1) v |= ~std::uint64_t{0} << bits;
        return ScannedValue{static_cast<std::int64_t>(v)};
    }
    if (type == 7) {
        std::uint64_t v = 0;
        for (char c : bytes) v = (v << 8) | static_cast<unsigned char>(c);
        double d = 0;
        std::memcpy(&d, &v, sizeof d);
        return ScannedValue{d};
    }
    if (type % 2 == 1) return ScannedValue{std::string(bytes)};
    return ScannedValue{ScannedBlob{std::string(bytes)}};
}

// The row of one cell, or nothing when the cell does not parse whole inside the page
// (its payload spilling to overflow pages counts as not parsing: the store's rows are
// small, so such a cell is damage).
std::optional<ScannedRow> cell(std::string_view page, std::size_t at, std::size_t usable, std::size_t columns) {
    const auto payload = varint(page, at);
    const auto rowid = varint(page, at);
    if (!payload || !rowid || *payload > usable - 35 || at + *payload > usable) return std::nullopt;
    const std::string_view record = page.substr(at, static_cast<std::size_t>(*payload));
    std::size_t h = 0;
    const auto headerBytes = varint(record, h);
    if (!headerBytes || *headerBytes > record.size() || *headerBytes < h) return std::nullopt;
    std::vector<std::uint64_t> types;
    while (h < *headerBytes) {
        const auto type = varint(record, h);
        if (!type) return std::nullopt;
        types.push_back(*type);
    }
    if (h != *headerBytes || types.size() != columns) return std::nullopt;
    ScannedRow row;
    row.rowid = static_cast<std::int64_t>(*rowid);
    std::size_t body = h;
    for (const std::uint64_t type : types) {
        const auto bytes = serialBytes(type);
        if (!bytes || body + *bytes > record.size()) return std::nullopt;
        auto value = column(type, record.substr(body, *bytes));
        if (!value) return std::nullopt;
        row.columns.push_back(std::move(*value));
        body += *bytes;
    }
    if (body != record.size()) return std::nullopt;
    return row;
}

// The committed page images of the write-ahead log, by page number; later frames win.
std::map<std::uint32_t, std::string_view> walPages(std::string_view wal, std::uint32_t pageSize) {
    std::map<std::uint32_t, std::string_view> committed;
    if (wal.size() < kWalHeaderBytes) return committed;
    const std::uint32_t magic = bigEndian(wal, 0, 4);
    if ((magic != kWalMagicLittle && magic != kWalMagicBig) || bigEndian(wal, 8, 4) != pageSize) return committed;
    const std::uint32_t salt1 = bigEndian(wal, 16, 4);
    const std::uint32_t salt2 = bigEndian(wal, 20, 4);
    std::map<std::uint32_t, std::string_view> pending;
    for (std::size_t at = kWalHeaderBytes; at + kWalFrameHeaderBytes + pageSize <= wal.size();
         at += kWalFrameHeaderBytes + pageSize) {
        // A frame of an older generation of the log ends what this one holds.
        if (bigEndian(wal, at + 8, 4) != salt1 || bigEndian(wal, at + 12, 4) != salt2) break;
        pending[bigEndian(wal, at, 4)] = wal.substr(at + kWalFrameHeaderBytes, pageSize);
        if (bigEndian(wal, at + 4, 4) != 0) {  // a commit: what came before it is whole
            for (const auto& [number, image] : pending) committed[number] = image;
            pending.clear();
        }
    }
    return committed;
}

}  // namespace

PageScan scanTableLeaves(const std::string& path, std::size_t columns, std::size_t mostBytes) {
    PageScan scan;
    const std::string file = readPrefix(path, mostBytes);
    const std::string wal = readPrefix(path + "-wal", mostBytes);
    // The page size from the file's header, else from the log's, else SQLite's default.
    constexpr std::string_view kMagic("SQLite format 3\0", 16);
    const bool headerSound = file.size() >= kFileHeaderBytes && std::string_view(file).substr(0, 16) == kMagic;
    std::uint32_t pageSize = 0;
    if (headerSound) {
        pageSize = bigEndian(file, 16, 2);
        if (pageSize == 1) pageSize = 65536;
    }
    if (!validPageSize(pageSize) && wal.size() >= kWalHeaderBytes) pageSize = bigEndian(wal, 8, 4);
    if (!validPageSize(pageSize)) pageSize = 4096;
    // Bytes at the end of each page kept for extensions; none unless the header says so.
    std::size_t reserved = headerSound ? static_cast<unsigned char>(file[20]) : 0;
    if (reserved >= pageSize / 2) reserved = 0;
    const std::size_t usable = pageSize - reserved;

    std::map<std::uint32_t, std::string_view> pages = walPages(wal, pageSize);
    const std::string_view fileView(file);
    for (std::uint32_t number = 1; static_cast<std::size_t>(number) * pageSize <= file.size(); ++number) {
        pages.try_emplace(number, fileView.substr((number - 1) * std::size_t{pageSize}, pageSize));
    }
    for (const auto& [number, page] : pages) {
        ++scan.pages;
        const std::size_t header = number == 1 ? kFileHeaderBytes : 0;
        if (static_cast<unsigned char>(page[header]) != kTableLeafPage) continue;
        const std::size_t cells = bigEndian(page, header + 3, 2);
        const std::size_t pointers = header + 8;
        if (pointers + 2 * cells > usable) {
            ++scan.damagedPages;
            continue;
        }
        bool damaged = false;
        for (std::size_t i = 0; i < cells; ++i) {
            const std::size_t at = bigEndian(page, pointers + 2 * i, 2);
            std::optional<ScannedRow> row;
            if (at >= pointers + 2 * cells && at < usable) row = cell(page, at, usable, columns);
            if (!row) {
                // Another table's row has another number of columns: not damage.
                damaged = damaged || at < pointers + 2 * cells || at >= usable;
                continue;
            }
            scan.rows.push_back(std::move(*row));
        }
        if (damaged) ++scan.damagedPages;
    }
    return scan;
}

}  // namespace escape::platform

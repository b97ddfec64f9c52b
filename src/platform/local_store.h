// The named local persistent store that keeps the saved game: an in-memory working set of
// typed values, loaded once at open and written back whole by flush(). Where the set is
// kept between starts is the backend's business: an SQLite database file with one row per
// key on the desktop (sqlite_store.h), one value in the page's storage in a browser
// (browser_store.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace escape::platform {

// Where the store writes its complaints (bad files, failed writes): one line each.
using LogSink = std::function<void(std::string_view)>;

// A stored reference to a display clip, kept by the name of the clip; the game writes these
// but never uses what it reads back.
struct StoredClip {
    std::string name;
    bool operator==(const StoredClip&) const = default;
};

enum class StoreKind { None, Flag, Number, Text, List, Clip };

// The alternatives are in StoreKind order. Numbers are doubles so that a stored 2.5 reads
// back as 2.5 and a reader can tell it is not a whole number.
using StoreValue =
    std::variant<std::monostate, bool, double, std::string, std::vector<int>, StoredClip>;

StoreKind kindOf(const StoreValue& value);
// "none", "flag", "number", "text", "list", "clip": also the kind column in storage.
std::string_view kindName(StoreKind kind);
// A short printable form for log lines, e.g. `text "abc"` or `list [3, 7]`.
std::string describe(const StoreValue& value);

// Told of each entry of a stored list that is dropped: the entry as written, and why.
using BadEntrySink = std::function<void(std::string_view entry, std::string_view why)>;
// Reads a list as storage writes it ("3,21,32"), leniently: spaces around the entries and
// one comma after the last are fine; an entry that is not a whole number is dropped and
// reported, and every other entry is kept in its order.
std::vector<int> readListText(std::string_view text, const BadEntrySink& bad);

// Writes a list as storage keeps it: "3,21,32".
std::string listText(const std::vector<int>& list);
// The kind of the name storage writes ("number"), or nothing for a name that is no kind.
std::optional<StoreKind> kindFromName(std::string_view name);

using StoreValues = std::map<std::string, StoreValue, std::less<>>;

// What opening found wrong with storage and did about it.
struct StoreRepair {
    enum class Outcome {
        None,           // storage read as it was (or had nothing to read)
        Rebuilt,        // damaged, rebuilt from every one of its rows
        RebuiltInPart,  // damaged, rebuilt from the rows that could still be read
        StartedAfresh,  // damaged, no row could be read: kept aside, the store starts empty
    };
    Outcome outcome = Outcome::None;
    std::size_t rowsRead = 0;  // the rows the rebuilt storage holds
};

// Where a store keeps its working set between program starts. Each backend checks what it
// reads: a value it cannot read is logged and left out, never a crash.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // Opens the storage named `where` and reads what it holds into `values` (empty at the
    // call). False when there is no storage to write to; `values` then holds whatever
    // could still be read.
    virtual bool open(const std::string& where, StoreValues& values) = 0;
    virtual bool hasStorage() const = 0;
    // Replaces what storage holds by `values` in one step: storage holds the previous or
    // the new contents, never a mix. An empty set removes the contents. A storage that
    // another writer holds is waited for at most `waitMs`.
    virtual bool write(const StoreValues& values, int waitMs) = 0;
    // Why the last write failed (empty after one that worked), and whether only because
    // another writer held the storage for a moment.
    virtual const std::string& lastWriteError() const = 0;
    virtual bool lastWriteBusy() const = 0;
    // The side values (see StoreSideTable): kept at once, apart from the working set.
    virtual std::optional<std::int64_t> readSide(std::string_view key) const = 0;
    virtual bool writeSide(std::string_view key, std::int64_t value) = 0;
    // Told each time the backend has put a new file in the place of the store's (the file
    // was removed or replaced while the game ran); a backend without files never calls it.
    virtual void setFileReplacedHook(std::function<void()> hook) { (void)hook; }
    // What the last open() repaired.
    virtual StoreRepair lastRepair() const { return {}; }
};

// This platform's own backend: the SQLite file on the desktop, the page's storage in a
// browser. Each build links exactly one definition.
std::unique_ptr<StoreBackend> makeStoreBackend(LogSink log);

// What a flush done off the game's thread came to.
struct FlushResult {
    bool written = false;
    bool busy = false;   // failed only because another process held the storage a moment
    std::string error;   // why it failed; empty when written
};

class LocalStore {
public:
    using Value = StoreValue;

    // On this platform's own backend, which logs to `log`.
    explicit LocalStore(LogSink log = {});
    explicit LocalStore(std::unique_ptr<StoreBackend> backend);
    ~LocalStore();
    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    // Opens the storage named `path` (for SQLite, the database file, created if missing)
    // and loads everything in it. What storage holds that cannot be read is logged and
    // treated as missing; SQLite keeps a damaged file aside as
    // `<path>.corrupt-<UTC time stamp>` (rebuilding the store from its rows when every one
    // of them can still be read). Returns false when no storage could be had for writing;
    // the store then works in memory (holding what a read-only file gave) and flush()
    // fails.
    bool open(const std::string& path);
    bool hasStorage() const { return backend_->hasStorage(); }
    const std::string& path() const { return path_; }

    void set(std::string_view key, Value value);
    std::optional<Value> get(std::string_view key) const;
    // The value in place, or null; valid until the next change of the store.
    const Value* find(std::string_view key) const;
    bool has(std::string_view key) const { return find(key) != nullptr; }
    void remove(std::string_view key);
    std::size_t size() const { return values_.size(); }
    // The working set: every key with its value.
    const StoreValues& values() const { return values_; }

    // Typed reads: empty when the key is missing or holds another kind.
    std::optional<bool> getFlag(std::string_view key) const;
    std::optional<double> getNumber(std::string_view key) const;
    std::optional<std::string> getText(std::string_view key) const;
    std::optional<std::vector<int>> getList(std::string_view key) const;

    // Replaces everything in storage by the working set in one step: a crash at any
    // moment leaves either the previous or the new contents. False (and logged) if the
    // write failed; storage then still holds the previous contents and the working set is
    // kept for the next flush. A store that another process is writing is waited for at
    // most `waitMs` (in play 0: the flush fails at once and lastFlushBusy() says so).
    bool flush(int waitMs = 0);
    // Why the last flush failed: the backend's reason, empty after a flush that worked.
    const std::string& lastFlushError() const { return backend_->lastWriteError(); }
    // The last flush failed only because another process held the store for a moment.
    bool lastFlushBusy() const { return backend_->lastWriteBusy(); }
    // Empties the working set and storage at once; false (as for flush) if storage could
    // not be emptied now: the next flush empties it.
    bool clear();

    // Starts a flush of the working set as it is now on a thread of the store's own, so
    // that the caller never waits for the disk; one asked for while another is under way
    // writes the newest working set once that one is done. The flush, clear and open above
    // wait for it first. Its log lines and a file it had to put in place are passed on by
    // takeFlushResult(), on the caller's thread. (A build without threads flushes at once.)
    void flushInBackground();
    // The outcome of the last background flush once none is under way or waiting, once.
    std::optional<FlushResult> takeFlushResult();
    bool backgroundFlushPending() const;
    // Waits until no background flush is under way or waiting.
    void waitForBackgroundFlush();

    StoreBackend& backend() const { return *backend_; }
    // What open() found damaged and repaired, for the player to be told.
    StoreRepair repair() const { return backend_->lastRepair(); }
    // `hook` runs after a flush had to write the whole run to a new file at the store's path.
    void onFileReplaced(std::function<void()> hook);

private:
    struct Worker;
    // A line of the backend's: passed on at once, or kept for the caller's thread when
    // the worker wrote it.
    void logLine(std::string_view line);
    // Passes on what the worker kept (its log lines, a file it put in place).
    void deliverFromWorker();

    LogSink log_;
    std::function<void()> fileReplaced_;
    std::unique_ptr<StoreBackend> backend_;
    std::string path_;
    StoreValues values_;
    std::unique_ptr<Worker> worker_;  // made at the first background flush; goes first
};

// ---- the side table
//
// A few named whole numbers kept in the store's storage beside the saved game, for what
// remembers something of its own across program starts (the house rating prompt counts
// launches). It is no part of the saved game: the store's flush and clear never touch
// them, and they never touch the saved game. Every write has reached storage when it
// returns (SQLite: a table of its own in the same file; a browser: a storage key of its
// own).
class StoreSideTable {
public:
    static constexpr const char* kTable = "side_values";

    // Follows `store`: its storage, and nothing at all while the store has no storage.
    StoreSideTable(const LocalStore& store, LogSink log = {})
        : store_(store), log_(std::move(log)) {}

    // The value of `key`; nothing when it was never written or cannot be read (logged).
    std::optional<std::int64_t> read(std::string_view key) const;
    // Writes `key` at once; false (and logged) when it could not be written.
    bool write(std::string_view key, std::int64_t value);

private:
    void log(const std::string& line) const;
    const LocalStore& store_;
    LogSink log_;
};

}  // namespace escape::platform

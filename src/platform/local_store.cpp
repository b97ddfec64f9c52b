/*
 * Keeps typed values in a map and writes the whole map through a backend, either on the caller's
 * thread or on a worker thread started by the first background flush. Changes touch only the map
 * until a flush. A background flush hands the worker a copy under a mutex, and the worker leaves
 * its outcome, log lines and file-replaced flag there for the owner's thread to collect. Opening,
 * flushing and clearing wait for the worker first, so they do not share the backend with it. The
 * helpers turn lists, numbers and kinds into text and back.
 */
#include "platform/local_store.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace escape::platform {

namespace {

// Indexed by StoreKind, which kindOf takes from the variant's index, so this table, the enum and
// the variant must keep one order: a double is alternative 2, Number, "number".
constexpr std::string_view kKindNames[] = {"none", "flag", "number", "text", "list", "clip"};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The shortest decimal form that reads back as the same double. (Floating-point to_chars
// is not in every standard library the game is built with.)
std::string shortestNumber(double number) {
    char buffer[32];
    // 2.5 cannot be given back from one digit, so the loop stops at two with "2.5". Seventeen
    // digits are enough for a finite double; a NaN equals nothing, so it runs the loop out and
    // keeps the last text.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, number);
        if (std::strtod(buffer, nullptr) == number) break;
    }
    return buffer;
}

}  // namespace

std::optional<StoreKind> kindFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kKindNames); ++i) {
        if (kKindNames[i] == name) return static_cast<StoreKind>(i);
    }
    return std::nullopt;
}

std::string listText(const std::vector<int>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(list[i]);
    }
    return text;
}

std::vector<int> readListText(std::string_view text, const BadEntrySink& bad) {
    std::vector<int> list;
    text = trimmed(text);
    // One comma after the last entry is a harmless slip, not an empty entry.
    if (!text.empty() && text.back() == ',') text = trimmed(text.substr(0, text.size() - 1));
    if (text.empty()) return list;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = trimmed(text.substr(0, comma));
        int item = 0;
        auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), item);
        // from_chars fails on an empty entry too, so this test comes first to report it with a
        // reason of its own.
        if (entry.empty()) {
            if (bad) bad(entry, "an empty entry");
        } else if (ec == std::errc::result_out_of_range) {
            if (bad) bad(entry, "a number too large");
        } else if (ec != std::errc() || end != entry.data() + entry.size()) {
            // from_chars stops at the first character it cannot use: "2.5" yields 2 with `end` at
            // the point. The end check is what drops such an entry instead of keeping the 2.
            if (bad) bad(entry, "not a whole number");
        } else {
            list.push_back(item);
        }
        if (comma == std::string_view::npos) return list;
        text.remove_prefix(comma + 1);
    }
}

StoreKind kindOf(const StoreValue& value) { return static_cast<StoreKind>(value.index()); }

std::string_view kindName(StoreKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::string describe(const StoreValue& value) {
    std::string out(kindName(kindOf(value)));
    if (const bool* flag = std::get_if<bool>(&value)) {
        out += *flag ? " true" : " false";
    } else if (const double* number = std::get_if<double>(&value)) {
        out += ' ' + shortestNumber(*number);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        out += " \"" + *text + '"';
    } else if (const auto* list = std::get_if<std::vector<int>>(&value)) {
        out += " [";
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i) out += ", ";
            out += std::to_string((*list)[i]);
        }
        out += ']';
    } else if (const StoredClip* clip = std::get_if<StoredClip>(&value)) {
        out += " \"" + clip->name + '"';
    }
    return out;
}

// The thread that writes background flushes, and what passes between it and the store's
// owner.
struct LocalStore::Worker {
    std::thread thread;
    std::thread::id id;
    mutable std::mutex mutex;
    std::condition_variable wake;  // a flush is asked for, or the store goes
    std::condition_variable done;  // a flush has been written
    std::optional<StoreValues> next;
    bool writing = false;
    bool stop = false;
    std::optional<FlushResult> result;
    std::vector<std::string> lines;
    bool fileReplaced = false;
};

LocalStore::LocalStore(LogSink log)
    : log_(std::move(log)), backend_(makeStoreBackend([this](std::string_view line) { logLine(line); })) {}

LocalStore::LocalStore(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) {}

LocalStore::~LocalStore() {
    if (!worker_) return;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->stop = true;
    }
    // A flush still waiting is written before the thread ends: it is the player's last save.
    worker_->wake.notify_all();
    worker_->thread.join();
    // The last write may have left lines or a replaced file behind, so the log sink and the hook
    // can still be called here and must outlive the store.
    deliverFromWorker();
}

void LocalStore::logLine(std::string_view line) {
    if (worker_ && std::this_thread::get_id() == worker_->id) {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        worker_->lines.emplace_back(line);
        return;
    }
    if (log_) log_(line);
}

void LocalStore::onFileReplaced(std::function<void()> hook) {
    fileReplaced_ = std::move(hook);
    backend_->setFileReplacedHook([this] {
        if (worker_ && std::this_thread::get_id() == worker_->id) {
            std::lock_guard<std::mutex> lock(worker_->mutex);
            // Only a flag is kept, so several replacements before the next delivery become one
            // call of the hook.
            worker_->fileReplaced = true;
        } else if (fileReplaced_) {
            fileReplaced_();
        }
    });
}

void LocalStore::flushInBackground() {
#ifdef __EMSCRIPTEN__
    // No threads in the page: its storage is written at once, and quickly.
    const bool written = flush();
    if (!worker_) worker_ = std::make_unique<Worker>();
    // Kept where takeFlushResult() looks, so callers collect the outcome the same way with or
    // without threads.
    worker_->result = FlushResult{written, lastFlushBusy(), lastFlushError()};
#else
    if (!worker_) {
        worker_ = std::make_unique<Worker>();
        worker_->thread = std::thread([this] {
            Worker& w = *worker_;
            for (;;) {
                StoreValues values;
                {
                    std::unique_lock<std::mutex> lock(w.mutex);
                    // The condition is tested before sleeping, so a request made before the thread
                    // got here is not missed.
                    w.wake.wait(lock, [&] { return w.stop || w.next.has_value(); });
                    // Stopping alone does not end the loop: with stop set and a set of values
                    // still waiting, the thread writes it and returns on the next round.
                    if (!w.next) return;
                    values = std::move(*w.next);
                    w.next.reset();
                    // Set under the same lock that empties `next`, so nobody can see the flush as
                    // neither waiting nor under way.
                    w.writing = true;
                }
                // Written without holding the mutex: the backend may log or report a new file
                // during the write, and both paths lock it, which would deadlock. It also lets the
                // owner queue another flush meanwhile.
                const bool written = backend_->write(values, 0);
                // Read before `writing` goes false, because after that the owner's own flush may
                // start a write and change the backend's last outcome.
                FlushResult result{written, backend_->lastWriteBusy(), backend_->lastWriteError()};
                {
                    std::lock_guard<std::mutex> lock(w.mutex);
                    w.result = std::move(result);
                    w.writing = false;
                }
                w.done.notify_all();
            }
        });
        // The worker compares itself with this id in logLine. It calls the backend only after
        // taking `next` under the mutex, and `next` is first set below, so the id is in place by
        // then.
        worker_->id = worker_->thread.get_id();
    }
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        // A copy, so the owner can go on changing values_ during the write. It replaces a set
        // still waiting: with A being written and B queued, asking for C means A and then C are
        // written, and B is skipped.
        worker_->next = values_;
    }
    worker_->wake.notify_one();
#endif
}

bool LocalStore::backgroundFlushPending() const {
    if (!worker_) return false;
    std::lock_guard<std::mutex> lock(worker_->mutex);
    return worker_->writing || worker_->next.has_value();
}

// Call it on the owner's thread; the worker would wait here for itself. The outcome is left in
// place, so takeFlushResult() can still return it afterwards.
void LocalStore::waitForBackgroundFlush() {
    if (!worker_) return;
    {
        std::unique_lock<std::mutex> lock(worker_->mutex);
        worker_->done.wait(lock, [&] { return !worker_->writing && !worker_->next; });
    }
    deliverFromWorker();
}

std::optional<FlushResult> LocalStore::takeFlushResult() {
    if (!worker_) return std::nullopt;
    std::optional<FlushResult> result;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        if (worker_->writing || worker_->next) return std::nullopt;
        result = std::move(worker_->result);
        // An optional that was moved from still counts as holding a value; without the reset the
        // next call would report this flush again.
        worker_->result.reset();
    }
    deliverFromWorker();
    return result;
}

// The kept lines and flag are taken out under the lock, but the sink and the hook run after it is
// released, so either may call back into the store without deadlock.
void LocalStore::deliverFromWorker() {
    std::vector<std::string> lines;
    bool replaced = false;
    {
        std::lock_guard<std::mutex> lock(worker_->mutex);
        lines.swap(worker_->lines);
        replaced = std::exchange(worker_->fileReplaced, false);
    }
    for (const std::string& line : lines) {
        if (log_) log_(line);
    }
    if (replaced && fileReplaced_) fileReplaced_();
}

bool LocalStore::open(const std::string& path) {
    waitForBackgroundFlush();
    // The backend expects an empty map to fill. Changes not yet flushed are lost here, and they
    // stay lost if opening fails.
    values_.clear();
    path_ = path;
    return backend_->open(path, values_);
}

void LocalStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

const LocalStore::Value* LocalStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::optional<LocalStore::Value> LocalStore::get(std::string_view key) const {
    if (const Value* value = find(key)) return *value;
    return std::nullopt;
}

void LocalStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

namespace {
// The kind must match exactly, with no conversion: a stored number 1 read as a flag gives nothing,
// just as a missing key does.
template <typename T>
std::optional<T> typed(const StoreValue* value) {
    if (!value) return std::nullopt;
    if (const T* v = std::get_if<T>(value)) return *v;
    return std::nullopt;
}
}  // namespace

std::optional<bool> LocalStore::getFlag(std::string_view key) const {
    return typed<bool>(find(key));
}
std::optional<double> LocalStore::getNumber(std::string_view key) const {
    return typed<double>(find(key));
}
std::optional<std::string> LocalStore::getText(std::string_view key) const {
    return typed<std::string>(find(key));
}
std::optional<std::vector<int>> LocalStore::getList(std::string_view key) const {
    return typed<std::vector<int>>(find(key));
}

bool LocalStore::flush(int waitMs) {
    // Waiting first keeps an older copy held by the worker from landing on top of the newer set
    // written here.
    waitForBackgroundFlush();
    return backend_->write(values_, waitMs);
}

bool LocalStore::clear() {
    waitForBackgroundFlush();
    values_.clear();
    // Without storage the map was all there was to empty, so this succeeds, where a flush would
    // report failure.
    if (!backend_->hasStorage()) return true;
    return flush();
}

// ---- the side table

void StoreSideTable::log(const std::string& line) const {
    if (log_) log_(line);
}

std::optional<std::int64_t> StoreSideTable::read(std::string_view key) const {
    if (!store_.hasStorage()) return std::nullopt;
    return store_.backend().readSide(key);
}

bool StoreSideTable::write(std::string_view key, std::int64_t value) {
    // A refused write is logged because a value is lost; read() returns nothing silently in the
    // same case.
    if (!store_.hasStorage()) {
        log("local store: '" + std::string(key) + "' not kept, there is no storage");
        return false;
    }
    return store_.backend().writeSide(key, value);
}

}  // namespace escape::platform

/*
 * Keeps analytics events in a SQLite table, so they outlive the process. Open yields a queue that
 * owns the connection, or null with an error text. Append adds a row, Oldest reads rows back in
 * sequence order, and DeleteThrough removes everything up to a given sequence, so a reader can
 * take a batch and later drop exactly the rows it covered. Errors go through the optional `error`
 * pointer, which is left untouched on success.
 */
#include "platform/analytics/event_queue.h"

#include <sqlite3.h>

namespace engine::analytics {

namespace {

// AUTOINCREMENT keeps a sequence from being used twice: after rows 1 to 50 are deleted the next is
// 51, where a plain integer key would start again at 1 in an empty table.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events ("
    " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time_ms INTEGER NOT NULL,"
    " kind TEXT NOT NULL,"
    " status TEXT,"
    " part1 TEXT,"
    " part2 TEXT,"
    " event_id TEXT)";

// Ties a prepared statement to a scope, so early returns release it too. When the SQL cannot be
// prepared stmt stays null, which callers must check; finalizing null does nothing.
struct Statement {
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
  ~Statement() { sqlite3_finalize(stmt); }
  sqlite3_stmt* stmt = nullptr;
};

void BindText(sqlite3_stmt* stmt, int index, const std::string* text) {
  if (text == nullptr) {
    sqlite3_bind_null(stmt, index);
  } else {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. Append relies on this: its local
    // `status` string is gone before the statement is stepped.
    sqlite3_bind_text(stmt, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
  }
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  // The byte count keeps any embedded zero bytes; SQL NULL becomes an empty string.
  return text == nullptr ? std::string() : std::string(text, sqlite3_column_bytes(stmt, column));
}

// Always returns false, so a caller can record the connection's latest message and fail in one
// statement.
bool Fail(sqlite3* db, std::string* error) {
  if (error != nullptr) *error = sqlite3_errmsg(db);
  return false;
}

}  // namespace

std::unique_ptr<EventQueue> EventQueue::Open(const std::filesystem::path& file, Mode mode,
                                             std::string* error) {
  sqlite3* db = nullptr;
  const int flags =
      mode == Mode::kReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    if (error != nullptr) *error = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    // A failed open can still hand back a connection that must be closed; closing null is
    // harmless.
    sqlite3_close(db);
    return nullptr;
  }
  // The game and vh-analytics may touch the file at the same time.
  sqlite3_busy_timeout(db, 2000);
  if (mode == Mode::kReadWrite) {
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
      Fail(db, error);
      sqlite3_close(db);
      return nullptr;
    }
  } else {
    // A read-only open succeeds on any file; make sure it really is our queue.
    Statement probe(db, "SELECT seq, time_ms, kind, status, part1, part2, event_id FROM events");
    // Preparing is enough, no row is read: it fails if the table or one of the columns is missing.
    if (probe.stmt == nullptr) {
      Fail(db, error);
      sqlite3_close(db);
      return nullptr;
    }
  }
  return std::unique_ptr<EventQueue>(new EventQueue(db));
}

EventQueue::~EventQueue() {
  // SQLite refuses to close a connection with unfinalized statements; here each Statement is local
  // to a method and already gone.
  sqlite3_close(db_);
}

bool EventQueue::Append(const QueuedEvent& event, std::string* error) {
  Statement insert(db_,
                   "INSERT INTO events (time_ms, kind, status, part1, part2, event_id)"
                   " VALUES (?, ?, ?, ?, ?, ?)");
  if (insert.stmt == nullptr) return Fail(db_, error);
  sqlite3_bind_int64(insert.stmt, 1, event.timeMs);
  const std::string kind = event.kind == EventKind::kProgression ? "progression" : "design";
  BindText(insert.stmt, 2, &kind);
  if (event.kind == EventKind::kProgression) {
    const std::string status(StatusName(event.status));
    BindText(insert.stmt, 3, &status);
    // Missing parts are stored as NULL, not as empty text, so Oldest can rebuild the same number
    // of parts. Parts beyond the second are not stored.
    BindText(insert.stmt, 4, event.parts.size() > 0 ? &event.parts[0] : nullptr);
    BindText(insert.stmt, 5, event.parts.size() > 1 ? &event.parts[1] : nullptr);
    BindText(insert.stmt, 6, nullptr);
  } else {
    BindText(insert.stmt, 3, nullptr);
    BindText(insert.stmt, 4, nullptr);
    BindText(insert.stmt, 5, nullptr);
    BindText(insert.stmt, 6, &event.id);
  }
  if (sqlite3_step(insert.stmt) != SQLITE_DONE) return Fail(db_, error);
  return true;
}

std::vector<QueuedEvent> EventQueue::Oldest(std::size_t limit, std::string* error) const {
  std::vector<QueuedEvent> out;
  Statement select(db_,
                   "SELECT seq, time_ms, kind, status, part1, part2, event_id FROM events"
                   " ORDER BY seq LIMIT ?");
  if (select.stmt == nullptr) {
    Fail(db_, error);
    return out;
  }
  // SQLite takes a negative LIMIT as no limit, so a `limit` of 0 returns every row.
  sqlite3_bind_int64(select.stmt, 1, limit == 0 ? -1 : static_cast<sqlite3_int64>(limit));
  int rc;
  while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
    QueuedEvent e;
    e.sequence = sqlite3_column_int64(select.stmt, 0);
    e.timeMs = sqlite3_column_int64(select.stmt, 1);
    if (ColumnText(select.stmt, 2) == "progression") {
      e.kind = EventKind::kProgression;
      // An unknown status text is read as kStart instead of dropping the row.
      e.status = ParseStatus(ColumnText(select.stmt, 3)).value_or(ProgressionStatus::kStart);
      for (int column : {4, 5}) {
        if (sqlite3_column_type(select.stmt, column) != SQLITE_NULL) {
          e.parts.push_back(ColumnText(select.stmt, column));
        }
      }
    } else {
      e.kind = EventKind::kDesign;
      e.id = ColumnText(select.stmt, 6);
    }
    out.push_back(std::move(e));
  }
  // The loop also ends on an error; rows read so far are still returned, so callers must look at
  // `error` to tell a short result from a complete one.
  if (rc != SQLITE_DONE) Fail(db_, error);
  return out;
}

bool EventQueue::DeleteThrough(std::int64_t sequence, std::string* error) {
  Statement del(db_, "DELETE FROM events WHERE seq <= ?");
  if (del.stmt == nullptr) return Fail(db_, error);
  sqlite3_bind_int64(del.stmt, 1, sequence);
  // Matching no rows also counts as success.
  if (sqlite3_step(del.stmt) != SQLITE_DONE) return Fail(db_, error);
  return true;
}

}  // namespace engine::analytics

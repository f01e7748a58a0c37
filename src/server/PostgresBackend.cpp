// PostgresBackend — a PostgreSQL database shared by any number of servers, through a small pool of
// connections that are opened again after the database comes back.
#include "server/PostgresBackend.h"

#include <pqxx/pqxx>
#include <type_traits>

namespace ll {

namespace {

// Runs a caller's work as one PostgreSQL transaction: `transact` borrows a connection, passes the
// callback a session over it, commits once the callback returns and hands the connection back.
// Parameters travel as text, and rows come back as strings. The mutex guards the idle list alone,
// so connecting and querying happen outside it.
constexpr pqxx::oid kByteaType = 17;

// Two digits per byte, high half first: "J" (0x4a) gives \x4a. The loop reads unsigned chars
// because a negative one would index before the digit table.
std::string hexBytes(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out = "\\x";
  out.reserve(2 + bytes.size() * 2);
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Every parameter goes as text in its own slot and PostgreSQL converts it to the column's type; bytes
// go in bytea's hex form.
std::string asText(const SqlValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int64_t>) return std::to_string(v);
        // std::to_string would cut a double to six decimals.
        if constexpr (std::is_same_v<T, double>) return pqxx::to_string(v);
        if constexpr (std::is_same_v<T, std::string>) return v;
        if constexpr (std::is_same_v<T, SqlBlob>) return hexBytes(v.bytes);
      },
      value);
}

class PostgresSession : public SqlSession {
 public:
  explicit PostgresSession(pqxx::work& work) : work_(work) {}

  std::vector<SqlRow> run(const std::string& sql, const std::vector<SqlValue>& params) override {
    std::vector<std::string> texts;
    texts.reserve(params.size());
    for (const auto& p : params) texts.push_back(asText(p));
    const pqxx::result result = work_.exec_params(sql, pqxx::prepare::make_dynamic_params(texts));
    std::vector<SqlRow> rows;
    rows.reserve(result.size());
    for (const auto& r : result) {
      SqlRow row;
      for (const auto& field : r) {
        if (field.is_null())
          row.emplace_back();
        else if (field.type() == kByteaType)
          row.push_back(pqxx::binarystring(field).str());
        else
          row.emplace_back(field.c_str(), field.size());
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

 private:
  pqxx::work& work_;
};

}  // namespace

PostgresBackend::PostgresBackend(std::string url, size_t connections)
    : url_(std::move(url)), connections_(connections) {
  // Connects at once, so an unreachable database throws here and not at the first transaction.
  giveBack(borrow());
}

PostgresBackend::~PostgresBackend() = default;

std::unique_ptr<pqxx::connection> PostgresBackend::borrow() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
  }
  try {
    return std::make_unique<pqxx::connection>(url_);
  } catch (const std::exception& e) {
    throw StorageUnavailable(std::string("cannot reach PostgreSQL: ") + e.what());
  }
}

void PostgresBackend::giveBack(std::unique_ptr<pqxx::connection> connection) {
  std::lock_guard lock(mutex_);
  // The limit is on idle connections, not open ones: with a limit of 2, three overlapping
  // transactions use three connections, and the last one returned is closed.
  if (idle_.size() < connections_) idle_.push_back(std::move(connection));
}

void PostgresBackend::transact(const std::function<void(SqlSession&)>& work) {
  auto connection = borrow();
  try {
    // Declared inside the try, so an uncommitted transaction is rolled back by its destructor
    // before a handler below returns the connection to the pool.
    pqxx::work transaction(*connection);
    PostgresSession session(transaction);
    work(session);
    transaction.commit();
  } catch (const pqxx::broken_connection& e) {
    throw StorageUnavailable(std::string("PostgreSQL went away: ") + e.what());  // the connection is dropped
  } catch (const pqxx::failure& e) {
    // broken_connection derives from failure, so its handler has to stay above this one.
    if (connection->is_open()) giveBack(std::move(connection));
    throw StorageUnavailable(std::string("PostgreSQL: ") + e.what());
  } catch (...) {
    // The callback's own exceptions reach the caller unchanged, with nothing committed.
    giveBack(std::move(connection));
    throw;
  }
  giveBack(std::move(connection));
}

}  // namespace ll

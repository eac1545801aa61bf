#include "tests/server/TestEngines.h"

#include "server/storage/SqliteStore.h"

namespace {

class SqliteEngine : public TestEngine {
public:
    explicit SqliteEngine(std::string path) : path(std::move(path)) { Restart(); }
    leaderboard::Store& GetStore() override { return *store; }
    void Restart() override {
        store.reset();
        store = std::make_unique<leaderboard::SqliteStore>(leaderboard::SqliteStore::Options{path});
    }

private:
    std::string path;
    std::unique_ptr<leaderboard::SqliteStore> store;
};

}  // namespace

std::unique_ptr<TestEngine> MakeTestEngine(const std::string& name, const std::string& folder,
                                           std::string& skipReason) {
    if (name == "sqlite") return std::make_unique<SqliteEngine>(folder + "/leaderboard.db");
    skipReason = "unknown engine " + name;
    return nullptr;
}

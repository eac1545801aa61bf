#pragma once
// The storage engines the service suites run against, each over its own private data. Restart closes the
// engine and opens it again over the same data, as a server restart would.
#include <memory>
#include <string>

#include "server/core/Store.h"

class TestEngine {
public:
    virtual ~TestEngine() = default;
    virtual leaderboard::Store& GetStore() = 0;
    virtual void Restart() = 0;
};

// "sqlite" or "redis". Null, with `skipReason` set, when the engine cannot run on this machine.
std::unique_ptr<TestEngine> MakeTestEngine(const std::string& name, const std::string& folder,
                                           std::string& skipReason);

#pragma once
// Runs a storage call; a StoreError is logged and becomes StorageUnavailable for the client, who learns
// nothing of the engine's insides.
#include <utility>

#include "server/core/Logger.h"
#include "server/core/ServiceError.h"

namespace leaderboard {

template <typename Call>
auto Guarded(Logger& log, const char* operation, Call&& call) -> decltype(call()) {
    try {
        return std::forward<Call>(call)();
    } catch (const StoreError& e) {
        log.Error("storage_failed", {{"operation", operation}, {"reason", e.what()}});
        throw ServiceError(ErrorCode::StorageUnavailable, "storage is unavailable; try again later", 1);
    }
}

}  // namespace leaderboard

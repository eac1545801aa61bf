#pragma once
// Random credentials and hashes, all from libsodium.
#include <cstdint>
#include <string>

namespace leaderboard::Secrets {

// Initialises libsodium; throws when it cannot. Safe to call more than once and from several threads.
void Init();
// `bytes` random bytes as URL-safe base64 without padding.
std::string RandomToken(size_t bytes = 32);
// `bytes` random bytes as lower-case hex.
std::string RandomHex(size_t bytes);
// A uniformly random integer in [0, upperBound).
uint32_t RandomBelow(uint32_t upperBound);
// BLAKE2b-256 of a high-entropy secret (token, device credential), as hex. Fit for lookups: the secret
// itself is never stored.
std::string HashSecret(const std::string& secret);
// Argon2id hash string with its own salt and parameters.
std::string HashPassword(const std::string& password, uint64_t opsLimit, uint64_t memLimitBytes);
bool VerifyPassword(const std::string& hash, const std::string& password);

}  // namespace leaderboard::Secrets

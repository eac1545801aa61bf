/*
 * Wraps libsodium for random text, lookup hashes and password hashes, turning its C buffers into
 * strings. Init has to succeed before the other functions are used.
 */
#include "server/core/Secrets.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace leaderboard::Secrets {

void Init() {
    // A repeated call returns 1, which is not a failure; only negative values are.
    if (sodium_init() < 0) throw std::runtime_error("libsodium failed to initialise");
}

std::string RandomToken(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // The encoded length includes the terminating NUL: 32 bytes need 44, of which 43 remain after
    // the resize below.
    std::string text(sodium_base64_encoded_len(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
    sodium_bin2base64(text.data(), text.size(), raw.data(), raw.size(),
                      sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    text.resize(text.find('\0'));
    sodium_memzero(raw.data(), raw.size());
    return text;
}

std::string RandomHex(size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // Two digits a byte plus room for the NUL that sodium_bin2hex writes, dropped again by
    // pop_back.
    std::string text(bytes * 2 + 1, '\0');
    sodium_bin2hex(text.data(), text.size(), raw.data(), raw.size());
    text.pop_back();
    return text;
}

uint32_t RandomBelow(uint32_t upperBound) {
    return randombytes_uniform(upperBound);
}

// No key or salt is used, so equal secrets give equal hashes and a stored hash can be found by its
// value.
std::string HashSecret(const std::string& secret) {
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()),
                       secret.size(), nullptr, 0);
    char text[crypto_generichash_BYTES * 2 + 1];
    sodium_bin2hex(text, sizeof text, digest, sizeof digest);
    return text;
}

std::string HashPassword(const std::string& password, uint64_t opsLimit, uint64_t memLimitBytes) {
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, password.data(), password.size(), opsLimit, memLimitBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return hash;
}

// Salt and cost are read from the hash string, so hashes made under earlier limits still verify.
bool VerifyPassword(const std::string& hash, const std::string& password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace leaderboard::Secrets

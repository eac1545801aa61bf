/*
 * Answers region and memory queries from the operating system unless an override is set, which
 * wins until it is replaced or cleared with nullopt. The overrides are plain globals without
 * locking.
 */
#include "platform/services/DeviceInfo.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace {
std::optional<std::string> regionOverride;
std::optional<int> memoryOverride;
}  // namespace

namespace DeviceInfo {

std::string RegionCode() {
    if (regionOverride) return *regionOverride;
    // The first variable that yields a region wins; an unset or unusable one, such as "C", passes
    // the search to the next.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v) continue;
        std::string s(v);
        size_t us = s.find('_');
        if (us != std::string::npos && us + 2 < s.size() + 1 && us + 2 <= s.size()) {
            // For "en_US.UTF-8" the underscore is at 2, so this takes "US" from position 3.
            // "es_419" gives "41", which the letter test rejects.
            std::string code = s.substr(us + 1, 2);
            if (code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
                std::isalpha(static_cast<unsigned char>(code[1]))) {
                for (char& c : code)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                return code;
            }
        }
    }
    return "US";
}

int SystemMemoryMB() {
    if (memoryOverride) return *memoryOverride;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 for a value it cannot tell; 4096 MB is then assumed.
    if (pages <= 0 || pageSize <= 0) return 4096;
    // Widened before multiplying, as the byte count can exceed a 32-bit long: 4194304 pages of
    // 4096 bytes give 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

bool IsEditor() {
    return false;
}

void OverrideRegionCode(std::optional<std::string> code) {
    regionOverride = std::move(code);
}
void OverrideSystemMemoryMB(std::optional<int> megabytes) {
    memoryOverride = megabytes;
}

}  // namespace DeviceInfo

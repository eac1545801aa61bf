// The table loader on one damaged table: the input is a table's file name, a line break and the text read in
// its place ("levels.json\n{...}"); the other tables are the shipped ones. Loading either succeeds or throws
// a DataError that names a file; anything else (another exception, a crash, undefined behaviour) is a fault.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>

#include "FuzzSupport.h"
#include "core/data/TableLoader.h"
#include "platform/json/DataError.h"

namespace {

struct Shipped {
    std::filesystem::path folder;
    TableTexts texts;  // every table of the folder, so that no input reads the disk
};

const Shipped& Tables() {
    static const Shipped shipped = [] {
        Shipped s;
        s.folder = Fuzz::Share() / "data";
        for (const auto& entry : std::filesystem::directory_iterator(s.folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            s.texts[entry.path().filename().string()] = text.str();
        }
        Fuzz::Check(!s.texts.empty(), "no shipped tables found");
        return s;
    }();
    return shipped;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::QuietLog();
    Tables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = Fuzz::Text(data, size);
    const size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string name(input.substr(0, newline));
    const Shipped& shipped = Tables();
    if (!shipped.texts.count(name)) return -1;  // not a table: keep it out of the corpus
    TableTexts texts = shipped.texts;
    texts[name] = std::string(input.substr(newline + 1));
    try {
        LoadAuthoredTables(shipped.folder, texts);
    } catch (const DataError& e) {
        Fuzz::Check(!e.file().empty(), "a data error names no file");
        Fuzz::Check(!e.problem().empty(), "a data error says no problem");
    }
    return 0;
}

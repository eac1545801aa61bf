#include "platform/runtime/ShareFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace fs = std::filesystem;

namespace {

struct TempTree {
    fs::path root;
    TempTree() {
        std::string p = (fs::temp_directory_path() / "brawnix-share-XXXXXX").string();
        root = fs::canonical(mkdtemp(p.data()));
    }
    ~TempTree() { fs::remove_all(root); }
};

TEST(ShareFolder, TheNearestShareFolderAtOrAboveTheStartWithinTheLevels) {
    struct Case {
        const char* share;  // where share/game is made, relative to the root; null: nowhere
        const char* start;  // where the search starts
        int levels;
        const char* expected;  // relative to the root; null: not found
    };
    const Case cases[] = {
        {"prefix", "prefix/bin", 5, "prefix/share/game"},           // installed: PREFIX/bin -> PREFIX/share
        {"build", "build/tests/game/data", 5, "build/share/game"},  // anywhere in a build tree
        {"build", "build", 5, "build/share/game"},                  // the start itself
        {"a", "a/b/c/d", 2, nullptr},                               // too far up
        {"a", "a/b/c/d", 3, "a/share/game"},
        {nullptr, "x/y", 5, nullptr},
    };
    for (const Case& c : cases) {
        TempTree tree;
        if (c.share) fs::create_directories(tree.root / c.share / "share" / "game");
        fs::create_directories(tree.root / c.start);
        const fs::path found = ShareFolder::FindFrom(tree.root / c.start, "game", c.levels);
        EXPECT_EQ(found, c.expected ? tree.root / c.expected : fs::path{}) << c.start;
    }
}

TEST(ShareFolder, TheExecutableFolderHoldsThisTest) {
    const fs::path folder = ShareFolder::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::exists(folder / "runtime_tests"));
}

}  // namespace

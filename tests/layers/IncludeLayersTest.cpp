/*
 * Runs IncludeLayers::Check on the real source tree, which must yield no breaks, and on small
 * trees the fixture writes into a scratch folder. The scratch trees show which includes count as
 * breaks and how Describe words them. A test writes its files first, scans the fixture's root
 * once, then compares the breaks; Report puts them into the failure message as readable lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "IncludeLayers.h"
#include "tests/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Report(const IncludeLayers::Scan& scan) {
    std::string text;
    for (const IncludeLayers::Break& b : scan.breaks)
        text += IncludeLayers::Describe(b) + "\n";
    return text;
}

TEST(IncludeLayers, TheTreeKeepsItsLayers) {
    const IncludeLayers::Scan scan = IncludeLayers::Check(BRAWNIX_SOURCE_DIR);
    // A wrong root would pass with nothing read.
    ASSERT_GT(scan.files, 100);
    ASSERT_GT(scan.includes, 500);
    EXPECT_TRUE(scan.breaks.empty()) << scan.breaks.size() << " include(s) against the layer order ("
                                     << "core <- presentation <- services <- combat <- progression <- meta "
                                     << "<- modes <- content <- app; platform/ below all):\n"
                                     << Report(scan);
}

// A small tree of one include per file; modes/ does not exist in it.
class IncludeLayersFixture : public ::testing::Test {
protected:
    // Files can share a folder, since create_directories accepts one that exists. The temporary
    // stream closes at the end of its statement, so the text is on disk before Check reads it.
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text << "\n";
    }
    // Has to stay above root: members are initialised in order of declaration, and root takes its
    // value from scratch.path.
    const ScratchFolder scratch{"brawnix-layers"};
    const fs::path root = scratch.path;
};

TEST_F(IncludeLayersFixture, ReportsEveryIncludeAgainstTheOrderAndNothingElse) {
    struct Case {
        const char* file;
        const char* text;
        bool breaks;
    };
    // A breaking case holds exactly one offending include, which the count at the end relies on.
    // In Relative.cpp the path climbs from core/ui to the root and down into content, so it must
    // be resolved against the including file's folder before it is judged. Beside.h names no layer
    // folder and is no break.
    const Case cases[] = {
        {"platform/runtime/EngineUsesGame.h", "#include \"core/GameManager.h\"", true},
        {"platform/runtime/EngineUsesEngine.cpp", "#include \"platform/runtime/World.h\"\n#include <vector>",
         false},
        {"platform/ui/EngineUsesTests.cpp", "#include \"tests/harness/GameHarness.h\"", true},
        {"core/CoreUsesCombat.cpp", "#include \"combat/PlayerManager.h\"", true},
        {"core/CoreUsesCore.cpp", "#include \"core/GameManager.h\"", false},
        {"core/AngleBrackets.cpp", "#  include <meta/missions/DailyTaskController.h>", true},
        {"core/LineComment.cpp", "// #include \"app/Main.h\"", false},
        {"core/BlockComment.cpp", "/* an old\n#include \"app/Main.h\"\n*/", false},
        {"core/ui/Relative.cpp", "#include \"../../content/GameScene.h\"", true},
        {"core/ui/Beside.cpp", "#include \"Beside.h\"", false},
        {"core/ui/Beside.h", "#pragma once", false},
        {"combat/CombatUsesCore.cpp", "#include \"core/UIController.h\"", false},
        {"combat/CombatUsesBench.cpp", "#include \"bench/World.h\"", true},
        {"presentation/PresentationUsesServices.h", "#include \"services/AdManager.h\"", true},
        {"meta/MetaUsesModes.cpp", "#include \"modes/io/IoController.h\"", true},
        {"content/ContentUsesModes.cpp", "#include \"modes/io/IoController.h\"", false},
        {"app/AppUsesContent.cpp", "#include \"content/GameHost.h\"", false},
        {"app/AppUsesPlatform.cpp", "#include <platform/runtime/World.h>", false},
        {"content/NotSource.txt", "#include \"app/Main.h\"", false},
    };
    std::set<std::string> expected;
    for (const Case& c : cases) {
        Write(c.file, c.text);
        if (c.breaks) expected.insert(c.file);
    }
    const IncludeLayers::Scan scan = IncludeLayers::Check(root);
    std::set<std::string> reported;
    for (const IncludeLayers::Break& b : scan.breaks)
        reported.insert(b.file);
    EXPECT_EQ(reported, expected) << Report(scan);
    // The set folds two reports for one file into one, so only this count, eight here, catches an
    // include reported twice.
    EXPECT_EQ(scan.breaks.size(), expected.size()) << "one report per include";
}

TEST_F(IncludeLayersFixture, AReportNamesTheLineTheIncludeAndTheRule) {
    Write("core/Manager.cpp", "#include \"core/Manager.h\"\n\n#include \"combat/Hero.h\"");
    Write("platform/audio/Mixer.cpp", "#include \"presentation/audio/AudioPlayer.h\"");
    const IncludeLayers::Scan scan = IncludeLayers::Check(root);
    // Has to be an ASSERT, because the lines below index both breaks. They also expect the break
    // in core ahead of the one in platform.
    ASSERT_EQ(scan.breaks.size(), 2u) << Report(scan);
    EXPECT_EQ(IncludeLayers::Describe(scan.breaks[0]),
              "core/Manager.cpp:3: includes \"combat/Hero.h\": core stands before combat and reaches it only "
              "through an event or a registration");
    EXPECT_EQ(IncludeLayers::Describe(scan.breaks[1]),
              "platform/audio/Mixer.cpp:1: includes \"presentation/audio/AudioPlayer.h\": platform/ knows "
              "nothing of the game");
}

}  // namespace

/*
 * Checks the typed wrappers around saved preferences: their defaults, how each type is stored, and
 * what happens to text that is no number. A wrapper holds a key and a default, while the value
 * stays in the store bound to PlayerPrefs, so tests write on one side and read on the other. The
 * store is a real file in a temporary folder, and Open closes and reopens it to show what was
 * saved.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/PrefBool.h"
#include "core/PrefDouble.h"
#include "core/PrefFloat.h"
#include "core/PrefInt.h"
#include "core/PrefString.h"
#include "core/SavedKeys.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/runtime/Log.h"

namespace {

namespace fs = std::filesystem;

class PrefTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep runs at the same time out of each other's
        // folders. Leftovers under that name are removed first, so each test starts as a fresh
        // install.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder =
            fs::temp_directory_path() / ("brawnix-prefs-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        Open();
    }
    void TearDown() override {
        // PlayerPrefs holds a plain pointer, so it is unbound before the store goes. The folder is
        // deleted only after the file has been closed.
        PlayerPrefs::Bind(nullptr);
        store.reset();
        fs::remove_all(folder);
    }
    // Closes the store (writing it out) and opens the same file again.
    void Open() {
        // The old store must be gone before the new one opens the same file; constructing first
        // and swapping afterwards would have both open at once.
        PlayerPrefs::Bind(nullptr);
        store.reset();
        store = std::make_unique<PreferenceStore>(folder / "prefs.db");
        PlayerPrefs::Bind(store.get());
    }

    fs::path folder;
    std::unique_ptr<PreferenceStore> store;
};

TEST_F(PrefTest, FreshInstallReadsTheDefaultsWithoutWriting) {
    EXPECT_EQ(PrefInt(SavedKeys::CurrentIdPet, SavedKeys::CurrentIdPetDefault), -1);
    EXPECT_EQ(PrefInt(SavedKeys::CurrentIdSkill, SavedKeys::CurrentIdSkillDefault), 1);
    EXPECT_EQ(PrefInt(SavedKeys::LevelCurrent), 0);
    EXPECT_TRUE(PrefBool(SavedKeys::IsTutorial, SavedKeys::IsTutorialDefault));
    EXPECT_FALSE(PrefBool(SavedKeys::FirstTimeSpin));
    EXPECT_EQ(PrefDouble(SavedKeys::Money, 250.0), 250.0);
    EXPECT_EQ(PrefDouble(SavedKeys::ExpCurrent, SavedKeys::ExpCurrentDefault), 0.0);
    EXPECT_EQ(PrefFloat(SavedKeys::Music, 0.7f), 0.7f);
    EXPECT_EQ(PrefString(SavedKeys::LeaderBoardCustomName).Get(), "");
    // Nothing was written by those reads.
    EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::CurrentIdPet, 42), 42);
    // Asking again with another default exposes a stored value: had a read saved its own default,
    // that would come back instead of "none".
    EXPECT_EQ(PlayerPrefs::GetString(SavedKeys::Money, "none"), "none");
}

TEST_F(PrefTest, EveryReadAndWriteGoesToTheStore) {
    // The wrappers are const and still take assignments, because writing changes the store and not
    // the object.
    const PrefInt level(SavedKeys::LevelCurrent);
    const PrefFloat vip(SavedKeys::TimeInVipZoneRemaining(TypeTrainZone::Arms));
    const PrefBool unlocked(SavedKeys::IsUnlockedWeight(TypeTrainZone::Arms, 2));
    const PrefString name(SavedKeys::LeaderBoardCustomName);
    const PrefDouble money(SavedKeys::Money, 100.0);

    level = 4;
    // Reads the stored 4, adds 2 and writes 6 back.
    level += 2;
    vip = 12.5f;
    unlocked = true;
    name = "小明";
    money = 1234.5;
    money += 0.25;
    EXPECT_EQ(PlayerPrefs::GetInt("levelCurrent"), 6);
    EXPECT_EQ(PlayerPrefs::GetFloat("timeInVipZoneRemainingArms"), 12.5f);
    // A true flag is stored as the integer 1, and a double as text, so 1234.5 + 0.25 is found as
    // "1234.75".
    EXPECT_EQ(PlayerPrefs::GetInt("isUnlockedWeightArms2"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("leaderBoard_customName"), "小明");
    EXPECT_EQ(PlayerPrefs::GetString("money"), "1234.75");

    // Writes made behind the wrappers' backs are seen at once: nothing is cached.
    PlayerPrefs::SetInt("levelCurrent", 9);
    PlayerPrefs::SetInt("isUnlockedWeightArms2", 2);  // only 1 is true
    PlayerPrefs::SetString("money", "1e+95");
    EXPECT_EQ(level, 9);
    EXPECT_FALSE(unlocked);
    EXPECT_EQ(money, 1e95);

    // Two stations of one kind share their keys.
    EXPECT_EQ(PrefFloat(SavedKeys::TimeInVipZoneRemaining(TypeTrainZone::Arms)), 12.5f);

    // After reopening, the values must come from the file, including those written past the
    // wrappers.
    Open();
    EXPECT_EQ(PrefInt(SavedKeys::LevelCurrent), 9);
    EXPECT_EQ(PrefFloat(SavedKeys::TimeInVipZoneRemaining(TypeTrainZone::Arms)), 12.5f);
    EXPECT_EQ(PrefString(SavedKeys::LeaderBoardCustomName).Get(), "小明");
    EXPECT_EQ(PrefDouble(SavedKeys::Money, 100.0), 1e95);
}

TEST_F(PrefTest, DoublesRoundTripThroughTheirText) {
    // Compared exactly, so the text must carry enough digits to restore the same double. The list
    // runs from 5e-324, the smallest positive double, to 1e95.
    const double values[] = {0.0, 0.1, 1234.5, 1e10, 123456789012345.67, 1e21, 1e95, -42.125, 5e-324};
    const PrefDouble gems(SavedKeys::Gems);
    for (double value : values) {
        gems = value;
        EXPECT_EQ(gems.Get(), value) << PlayerPrefs::GetString("gems");
    }
    gems = 1e10;
    // Larger values such as 1e308 are written with an exponent; ten billion is still written out
    // in digits.
    EXPECT_EQ(PlayerPrefs::GetString("gems"), "10000000000");
}

// The whole text must be a finite number. "12,5" and "12.5x" are not read as far as they go, a
// leading space is refused, and "1e400" is too large for a double.
TEST_F(PrefTest, UnreadableCurrencyTextReadsTheDefaultAndNamesTheKey) {
    const PrefDouble money(SavedKeys::Money, 250.0);
    const PrefDouble exp(SavedKeys::ExpCurrent, SavedKeys::ExpCurrentDefault);
    const char* damaged[] = {"", "abc", "12,5", "12.5x", " 12", "nan", "inf", "-inf", "infinity", "1e400"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        // Captured anew for each text: different damaged text under the same key is reported
        // again, while repeated reads of one text are not.
        Log::Capture log;
        PlayerPrefs::SetString("money", text);
        // The added "!" spoils every sample for the second key too, the empty one included. Its
        // default of 0 shows that each key falls back to its own.
        PlayerPrefs::SetString("expCurrent", std::string(text) + "!");
        EXPECT_EQ(money.Get(), 250.0);
        EXPECT_EQ(exp.Get(), 0.0);
        EXPECT_TRUE(log.Contains("\"money\"", LogLevel::Error));
        EXPECT_TRUE(log.Contains("\"expCurrent\"", LogLevel::Error));
        // Read every frame, reported once.
        for (int frame = 0; frame < 3; ++frame)
            money.Get();
        // Four reads of the money key, one report.
        EXPECT_EQ(log.Count("\"money\""), 1);
    }
    money = 7.0;  // the next write replaces the damaged text
    EXPECT_EQ(money, 7.0);
}

TEST_F(PrefTest, AnAmountThatIsNotFiniteIsNeverWritten) {
    const PrefDouble money(SavedKeys::Money, 250.0);
    money = 1e308;
    // Ten times 1e308 overflows, so the three values are plus infinity, minus infinity and
    // not-a-number. Each assignment must leave the earlier amount in place and log the refusal.
    for (double bad : {money * 10.0, -money * 10.0, std::nan("")}) {
        Log::Capture log;
        money = bad;
        EXPECT_EQ(PlayerPrefs::GetString("money"), "1e+308") << bad;
        EXPECT_TRUE(log.Contains("\"money\" not set to", LogLevel::Error)) << bad;
    }
}

}  // namespace

// The pacing run: the real game, headless, played by a scripted trainer for a number of game hours. The
// trainer stands at the best station (the one whose beat pays most), taps at a steady rate, and buys the
// cheapest lesson it can afford, or first the next weight while that costs at most four lessons (the rule
// tools/generate_tables.py balances for), walking to that kind's station when it is another one. It
// watches no adverts and plays no arenas. At the end it prints when the hero reached each level, each
// kind's lesson levels 10, 50 and 100, and each weight.
//
//   pacing_run [--hours H] [--taps-per-second N] [--seed N]
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/PlayerManager.h"
#include "combat/PlayerStats.h"
#include "content/GameHost.h"
#include "core/GameManager.h"
#include "core/SavedKeys.h"
#include "core/TypeTrainZone.h"
#include "core/UIController.h"
#include "core/Util.h"
#include "core/data/DataController.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/services/ScriptedAdNetwork.h"
#include "platform/ui/Button.h"
#include "progression/PlayerTraining.h"
#include "progression/TrainingWeights.h"
#include "progression/TrainingZoneTrigger.h"
#include "progression/UITrain.h"
#include "progression/WeightItem.h"

namespace {

// Game time advances by this fixed step and not by the wall clock, so the reported times do not
// depend on how fast the machine runs.
constexpr float kFrame = 1.0f / 60.0f;
// A weight is bought before lessons while it costs at most this many of the cheapest lesson.
constexpr double kWeightGreed = 4.0;
// The order settles ties: Best and Choice replace their candidate only for a strictly better one,
// so the earlier kind wins.
constexpr TypeTrainZone kKinds[] = {TypeTrainZone::Arms, TypeTrainZone::Magic, TypeTrainZone::Body};
const int kLessonMarks[] = {1, 10, 50, 100};

struct Options {
    double hours = 1.0;
    double tapsPerSecond = 4.0;
    uint64_t seed = 1;
};

// Returns nothing for an unknown flag, for a flag without its value, and for hours or a tap rate
// that are not positive. A value that is not a number becomes 0 through atof, so "--hours abc" is
// refused by the last check.
std::optional<Options> Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--hours" && i + 1 < argc)
            o.hours = std::atof(argv[++i]);
        else if (a == "--taps-per-second" && i + 1 < argc)
            o.tapsPerSecond = std::atof(argv[++i]);
        else if (a == "--seed" && i + 1 < argc)
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        else
            return std::nullopt;
    }
    if (o.hours <= 0 || o.tapsPerSecond <= 0) return std::nullopt;
    return o;
}

// Formats as hours:minutes:seconds and cuts off fractions: 3725.9 becomes 1:02:05.
std::string Clock(double seconds) {
    const long s = static_cast<long>(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
    return text;
}

// Reads the level from the saved attributes at each call, so a purchase shows up once it is stored
// there. Any kind other than Arms and Magic is read as Body.
int LessonLevel(TypeTrainZone kind) {
    const Attribute levels = PlayerStats::SavedAttribute();
    return kind == TypeTrainZone::Arms    ? levels.levelArms
           : kind == TypeTrainZone::Magic ? levels.levelMagic
                                          : levels.levelBody;
}

// The next weight of the kind not owned yet; -1 when all are.
int NextWeight(TypeTrainZone kind) {
    // Starts at 1, so weight 0 is never offered for sale.
    for (int id = 1; id < TrainingWeights::Count(kind); ++id)
        if (!TrainingWeights::IsUnlocked(kind, id)) return id;
    return -1;
}

struct Purchase {
    TypeTrainZone kind = TypeTrainZone::Arms;
    int weight = -1;  // -1: a lesson
    double price = 0;
};

// Plays the game through its own buttons: Play steps the host, taps, and twice a second lets
// Decide act and Record note what has been reached; Report prints the notes afterwards. The first
// prices are read from DataController when the object is made, and the methods use GameManager's
// hero unchecked, so the host must have booted before and must outlive the trainer.
class Trainer {
public:
    Trainer(GameHost& host, Options options) : host(host), options(options) {}

    void Play() {
        // One hour is about 216000 frames of a sixtieth of a second.
        const long frames = static_cast<long>(options.hours * 3600.0 / kFrame);
        double sinceTap = 0, sinceDecision = 0;
        // Recorded once before the first frame, so whatever the hero starts with is listed at
        // 0:00:00.
        Record();
        for (long frame = 0; frame < frames; ++frame) {
            host.Step(kFrame);
            now += kFrame;
            sinceTap += kFrame;
            sinceDecision += kFrame;
            UITrain* panel = Panel();
            // Taps count only while the panel is up and the hero is beating; the wait goes on
            // growing meanwhile, so the first tap comes as soon as both hold. At 4 taps a second
            // one falls on every 15th frame. The counter restarts from 0 without carrying a
            // remainder, so 7 a second becomes one tap every 9 frames, and no rate exceeds one tap
            // per frame.
            if (panel && training()->IsBeating() && sinceTap >= 1.0 / options.tapsPerSecond) {
                sinceTap = 0;
                if (panel->speedUpBtn) panel->speedUpBtn->Press();
            }
            // Decisions come about every 30 frames, so the recorded times are exact to half a
            // second. Record runs after Decide, so a purchase that takes effect at once is noted
            // with the time of the decision that made it.
            if (sinceDecision >= 0.5) {
                sinceDecision = 0;
                Decide();
                Record();
            }
        }
    }

    void Report() const {
        std::printf(
            "Pacing run: %.2f game hours, %.1f taps a second, no adverts, no arenas, weights first while "
            "they cost at most 4 lessons\n",
            options.hours, options.tapsPerSecond);
        // An empty time means the event did not happen during the run.
        auto at = [](const std::optional<double>& t) { return t ? Clock(*t) : std::string("never"); };
        std::printf(
            "  money enough for the first Arms lesson (%s) after %s, for the first Arms weight (%s) after "
            "%s\n",
            Util::Convert(firstLessonPrice).c_str(), at(earnedLesson).c_str(),
            Util::Convert(firstWeightPrice).c_str(), at(earnedWeight).c_str());
        std::printf("  first lesson bought at %s, first weight at %s\n", at(firstLesson).c_str(),
                    at(firstWeight).c_str());
        std::printf("  hero level reached at:\n");
        // The map is sorted by level. A level passed between two recordings has no entry and so no
        // line.
        for (const auto& [level, when] : levels)
            std::printf("    level %3d  %s\n", level, Clock(when).c_str());
        for (TypeTrainZone kind : kKinds) {
            std::printf("  %s lessons:", std::string(ToString(kind)).c_str());
            for (int mark : kLessonMarks) {
                auto found = lessonMarks.find({kind, mark});
                std::printf("  level %d %s", mark,
                            found == lessonMarks.end() ? "not reached" : Clock(found->second).c_str());
            }
            std::printf("  (now %d)\n", LessonLevel(kind));
            std::printf("  %s weights:", std::string(ToString(kind)).c_str());
            bool any = false;
            // The keys sort by kind and then by id, so the filter below leaves one kind's weights
            // in ascending order of id.
            for (const auto& [key, when] : weights) {
                if (key.first != kind) continue;
                std::printf("  #%d %s", key.second, Clock(when).c_str());
                any = true;
            }
            std::printf("%s\n", any ? "" : "  none");
        }
        std::printf("  money in hand %s; %d lessons and %d weights bought; %d station changes\n",
                    Util::Convert(GameManager::money()).c_str(), lessonsBought, weightsBought, moves);
    }

private:
    PlayerTraining* training() const { return GameManager::i->player->playerTraining; }
    // Null while the panel is hidden or the controller does not exist. It is looked up afresh for
    // each use because the hero enters and leaves stations during the run.
    UITrain* Panel() const {
        GameObject* go = UIController::i ? UIController::i->uiTrain : nullptr;
        return go && go->activeInHierarchy() ? go->GetComponent<UITrain>() : nullptr;
    }
    TrainingZoneTrigger* Station(TypeTrainZone kind) const {
        // The object's path ends in the kind's name followed by 1; renaming it in the scene makes
        // this return null, and the trainer then never walks to that station.
        GameObject* go = host.world().Find("Hub/Stations/" + std::string(ToString(kind)) + "1");
        return go ? go->GetComponent<TrainingZoneTrigger>() : nullptr;
    }
    // Pay is the income of the current lesson level times the bonus of the equipped weight: an
    // income of 12 with a bonus of 1.5 gives 18. A level past the table uses its last row; the
    // table needs at least one row, since clamp requires an upper bound no lower than 0.
    double BeatPay(TypeTrainZone kind) const {
        const auto& rows = kind == TypeTrainZone::Arms    ? DataController::i->dataLevel.Arms
                           : kind == TypeTrainZone::Magic ? DataController::i->dataLevel.Magic
                                                          : DataController::i->dataLevel.Body;
        const int level = std::clamp(LessonLevel(kind), 0, static_cast<int>(rows.size()) - 1);
        return rows[static_cast<size_t>(level)].income *
               DataController::i->GetWeightInfo(kind, TrainingWeights::Equipped(kind)).bonusMoney;
    }
    // The small margin keeps a rounding difference between equal pays from sending the hero to
    // another station.
    TypeTrainZone Best() const {
        TypeTrainZone best = TypeTrainZone::Arms;
        for (TypeTrainZone kind : kKinds)
            if (BeatPay(kind) > BeatPay(best) + 1e-9) best = kind;
        return best;
    }
    // The cheapest lesson, or first the next weight of a kind when it costs at most kWeightGreed lessons
    // (a weight multiplies every later beat); nothing while the chosen one is not affordable yet.
    std::optional<Purchase> Choice() const {
        std::optional<Purchase> lesson, weight;
        // The length of the Arms table sets the lesson limit for all three kinds. With 101 rows
        // the last lesson on offer is the one from level 99 to 100.
        const int lessons = static_cast<int>(DataController::i->dataLevel.Arms.size());
        for (TypeTrainZone kind : kKinds) {
            if (LessonLevel(kind) + 1 < lessons) {
                const Purchase p{kind, -1, DataController::i->GetPriceLesoon(kind, LessonLevel(kind))};
                if (!lesson || p.price < lesson->price) lesson = p;
            }
        }
        // A second pass, because the limit for a weight depends on the cheapest lesson over all
        // kinds, known only after the first. With that lesson at 50, weights up to 200 qualify,
        // and the cheapest of them is taken.
        for (TypeTrainZone kind : kKinds) {
            if (const int next = NextWeight(kind); next > 0) {
                const Purchase p{kind, next, DataController::i->GetWeightInfo(kind, next).price};
                if (lesson && p.price <= kWeightGreed * lesson->price && (!weight || p.price < weight->price))
                    weight = p;
            }
        }
        const std::optional<Purchase> choice = weight ? weight : lesson;
        // An unaffordable choice yields nothing rather than the second best, which makes the
        // trainer save up: with a lesson at 50, a weight at 180 and 100 in hand, the weight is
        // chosen and no lesson is bought meanwhile.
        if (!choice || choice->price > GameManager::money()) return std::nullopt;
        return choice;
    }

    // At the station of `kind`, with its panel up; otherwise on the way there.
    bool GoTo(TypeTrainZone kind) {
        // Takes one step towards the station per call and returns true only once the hero is
        // beating there, so callers repeat it at each decision until it succeeds.
        PlayerTraining* t = training();
        if (t->isTraining && t->trainZone && t->trainZone->type == kind && !t->goOut) return t->IsBeating();
        if (t->isTraining) {
            // While goOut is set, the button is not pressed again and the change of station is not
            // counted twice.
            if (!t->goOut) {
                if (UITrain* panel = Panel(); panel && panel->backBtn) panel->backBtn->Press();
                ++moves;
            }
            return false;
        }
        // Off every station: walk onto the wanted one (placed at its edge, it walks in on its own).
        TrainingZoneTrigger* zone = Station(kind);
        // If the station or its entry point is missing, nothing happens now and the next decision
        // tries again.
        if (zone && zone->enterPos)
            GameManager::i->player->Teleport(zone->enterPos->position() + Vector3(40, 0, 0));
        return false;
    }

    void Decide() {
        if (const std::optional<Purchase> buy = Choice()) {
            // The purchase waits until the hero is beating at the right station. It is not
            // remembered: the next decision chooses anew from the prices and money of that moment.
            if (!GoTo(buy->kind)) return;
            UITrain* panel = Panel();
            if (!panel) return;
            // The cost is taken from the change in money around the press, not from the listed
            // price, so a press that buys nothing adds nothing to spent.
            const double before = GameManager::money();
            if (buy->weight < 0) {
                if (panel->upgradeBtn) panel->upgradeBtn->Press();
                ++lessonsBought;
            } else if (static_cast<size_t>(buy->weight) < panel->weightItems.size()) {
                // The panel's items are indexed by weight id, the same number NextWeight returns.
                panel->weightItems[static_cast<size_t>(buy->weight)]->Press();
                ++weightsBought;
            }
            spent += std::max(0.0, before - GameManager::money());
            return;
        }
        // With nothing to buy, the hero goes to, or stays at, the station that pays most. The
        // result is not needed, as no purchase is waiting on it.
        GoTo(Best());
    }

    void Record() {
        // The stored level counts from 0 and the report from 1.
        const int level = GameManager::i->player->levelCurrent.Get() + 1;
        if (!levels.count(level)) levels[level] = now;
        for (TypeTrainZone kind : kKinds) {
            // Several marks can be filled at once: a level first seen at 12 sets both 1 and 10. A
            // mark already set keeps its first time.
            for (int mark : kLessonMarks)
                if (LessonLevel(kind) >= mark && !lessonMarks.count({kind, mark}))
                    lessonMarks[{kind, mark}] = now;
            for (int id = 1; id < TrainingWeights::Count(kind); ++id)
                if (TrainingWeights::IsUnlocked(kind, id) && !weights.count({kind, id}))
                    weights[{kind, id}] = now;
            // These two accept any kind, whereas the first prices they are printed beside are
            // those of Arms.
            if (LessonLevel(kind) > 0 && !firstLesson) firstLesson = now;
            if (TrainingWeights::IsUnlocked(kind, 1) && !firstWeight) firstWeight = now;
        }
        // Earning power: when the money earned so far (spent or not) first covered each first price.
        const double earned = GameManager::money() + spent;
        // Money in hand plus money spent: with a first price of 100, holding 60 after spending 40
        // is enough.
        if (earned >= firstLessonPrice && !earnedLesson) earnedLesson = now;
        if (earned >= firstWeightPrice && !earnedWeight) earnedWeight = now;
    }

    GameHost& host;
    Options options;
    double now = 0;
    std::map<int, double> levels;
    std::map<std::pair<TypeTrainZone, int>, double> lessonMarks;
    std::map<std::pair<TypeTrainZone, int>, double> weights;
    std::optional<double> firstLesson, firstWeight, earnedLesson, earnedWeight;
    double spent = 0;
    const double firstLessonPrice = DataController::i->GetPriceLesoon(TypeTrainZone::Arms, 0);
    const double firstWeightPrice = DataController::i->GetWeightInfo(TypeTrainZone::Arms, 1).price;
    int lessonsBought = 0, weightsBought = 0, moves = 0;
};

}  // namespace

// Returns 2 for bad arguments, 1 when the save folder or the boot fails, and 0 after a finished
// run.
int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "usage: pacing_run [--hours H] [--taps-per-second N] [--seed N]\n");
        return 2;
    }
    // Keeps lower log levels off the console, where they would mix with the printed report.
    Log::SetConsoleLevel(LogLevel::Error);
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
    // folder's path is copied from it only afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "brawnix-pacing-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "pacing_run: cannot make a temporary save folder\n");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    int status = 0;
    {
        // The inner block ends the game's lifetime before its save folder is deleted below, so the
        // game cannot still be using the folder then.
        GameHostOptions host;
        host.dataDir = folder;
        host.seed = options->seed;
        host.writeLogFile = false;
        // Scripted services with no advert ever ready: the run is training alone, and the same every time.
        auto services = std::make_unique<PlatformServices>();
        services->mediation = std::make_unique<ScriptedAdNetwork>();
        services->consent = std::make_unique<LocalConsentService>();
        services->analytics = std::make_unique<MemoryAnalyticsSink>();
        services->remoteConfig = std::make_unique<LocalRemoteConfig>();
        services->attribution = std::make_unique<LocalRevenueAttribution>();
        services->appUpdate = std::make_unique<DesktopAppUpdateService>();
        services->billboard = std::make_unique<BillboardService>();
        host.services = std::move(services);
        GameHost game(std::move(host));
        if (!game.Boot()) {
            std::fprintf(stderr, "pacing_run: %s\n", game.bootError().c_str());
            status = 1;
        } else {
            // The cast holds because the mediation service was created above as a
            // ScriptedAdNetwork; it has to change along with that line.
            static_cast<ScriptedAdNetwork&>(*game.services().mediation).failsToDisplay = true;
            // Six seconds of game time pass before the trainer takes over. They are not part of
            // the report, as its clock starts at 0 with the trainer.
            for (int frame = 0; frame < 6 * 60; ++frame)
                game.Step(kFrame);
            Trainer trainer(game, *options);
            trainer.Play();
            trainer.Report();
        }
    }
    // The overload with an error code does not throw for a file system error, so a failed clean-up
    // leaves the exit status as it is.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}

/*
 * Owns what one run needs and drives it frame by frame. The constructor opens the save folder,
 * then the store, the services and the world, which no scene has entered yet; Boot loads the
 * shared data and the first scene; Step advances it all. The preference store and the services are
 * reached through global bindings, so Boot and Step bind this host's own again before using them,
 * which lets several hosts take turns.
 */
#include "content/GameHost.h"

#include <fmt/format.h>

#include "content/GameScenes.h"
#include "content/effects/EffectContent.h"
#include "content/sounds/GameMusic.h"
#include "content/sounds/GameSounds.h"
#include "core/StartSituations.h"
#include "core/TutorialController.h"
#include "core/data/DataController.h"
#include "platform/prefs/SaveFolder.h"
#include "platform/runtime/Log.h"

GameHost::GameHost(GameHostOptions opts) : options(std::move(opts)) {
    folder = SaveFolder::Resolve(options.dataDir, "brawnix-gym");
    if (!folder.empty() && options.writeLogFile) Log::OpenFile(folder / "brawnix-gym.log");
    store = std::make_unique<PreferenceStore>(folder.empty() ? std::filesystem::path{}
                                                             : SaveFolder::PrefsFile(folder));
    // Without a folder the game still runs on a store with an empty path. Marking it gives
    // SaveProblem a reason to report, worded by whether a folder was asked for.
    if (folder.empty()) {
        store->MarkUnsaved(options.dataDir.empty() ? std::string("no save folder could be made (see the log)")
                                                   : "the save folder " + options.dataDir.string() +
                                                         " cannot be made (see the log)");
    }
    PlayerPrefs::Bind(store.get());
    outside =
        options.services ? std::move(options.services) : PlatformServices::CreateLocal(folder, options.seed);
    PlatformServices::Bind(outside.get());
    gameWorld = std::make_unique<World>(options.seed);
}

GameHost::~GameHost() {
    // The world goes first: managers may still write saved keys in OnDestroy.
    gameWorld.reset();
    // Flushing after the world is gone catches the keys written during its destruction. The
    // bindings are cleared only if they still point to this host, so another host's binding
    // survives.
    store->Flush();
    if (PlayerPrefs::Current() == store.get()) PlayerPrefs::Bind(nullptr);
    if (PlatformServices::Current() == outside.get()) PlatformServices::Bind(nullptr);
    store.reset();
    if (options.writeLogFile && !folder.empty()) Log::OpenFile({});
}

bool GameHost::Boot() {
    gameWorld->MakeCurrent();
    PlayerPrefs::Bind(store.get());
    PlatformServices::Bind(outside.get());
    // The tables are shared by all hosts in the process, so a later host skips loading them.
    if (!DataController::TablesLoaded()) {
        if (auto failure = DataController::LoadTables()) {
            error = *failure;
            Log::Error(error);
            return false;
        }
    }
    EffectContent::Register();
    // Checked before any scene is loaded, so a misspelt name fails at once instead of after the
    // loading screen.
    if (!options.start.empty() && !StartSituations::Known(options.start)) {
        error = fmt::format("unknown start situation '{}'; known: {}", options.start,
                            StartSituations::NamesLine());
        Log::Error(error);
        return false;
    }
    GameMusic::Options music;
    // An explicit choice wins; left unset, a headless run gets false and a windowed one true.
    music.render = options.renderMusic.value_or(!options.headless);
    music.soundFont = options.soundFont;
    if (!folder.empty()) music.cacheFolder = folder / "music";
    GameMusic::Start(*gameWorld, music, GameSounds::Folder());
    GameScenes::Register(*gameWorld);
    gameWorld->LoadScene(options.firstScene);
    return true;
}

void GameHost::Step(float seconds) {
    PlayerPrefs::Bind(store.get());
    PlatformServices::Bind(outside.get());
    outside->mediation->Tick(seconds);
    gameWorld->Step(seconds);
    // The frame that brought the game scene up has started every object in it.
    if (options.tutorial && !tutorialStarted && gameWorld->activeSceneName() == GameScenes::Game) {
        // The flag is set before the attempt, so it happens once even if no tutorial controller
        // exists. The start situation below does the same, and a failure there is only recorded
        // while the game goes on.
        tutorialStarted = true;
        if (TutorialController::i) TutorialController::i->Begin();
    }
    if (!options.start.empty() && !startTried && gameWorld->activeSceneName() == GameScenes::Game) {
        startTried = true;
        if (!StartSituations::Enter(*gameWorld, options.start))
            startFailure = "start situation '" + options.start + "' could not be entered";
    }
    // Ticked last, so the store's timed write can include keys changed in this frame.
    store->Tick(seconds);
}

void GameHost::Save() {
    store->Flush();
}

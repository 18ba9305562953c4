#include "reload/GameReload.h"

#include <mono/metadata/object.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <utility>

#include "common/UsefulException.h"
#include "common/describeFailure.h"
#include "common/log.h"
#include "common/pelko_format.h"
#include "common/time.h"
#include "game/GameAssemblies.h"
#include "game/GameObjectPool.h"
#include "guard/GameCall.h"
#include "guard/GameThreads.h"
#include "gui/BuildErrorsWindow.h"
#include "mono/Assembly.h"
#include "mono/ManagedException.h"
#include "reload/AssemblyCheck.h"
#include "resources/assets.h"

namespace pelko::reload {

namespace {

// Written by the watching scripts/run when a build failed, removed when one
// succeeds.
constexpr const char* build_errors_file = "build-errors.txt";
// How often the game's loaded assets are looked at: a stat of each.
constexpr int64_t check_interval_ns = 100'000'000;
// A build moves a new API in before the game compiled against it, a few ms
// apart, and ends with the game or its errors: the reload waits for the
// last, or this long after a change that ended otherwise.
constexpr int64_t build_settle_ns = 100'000'000;
// How long the old game's threads have to stop once aborted. Unloading its
// domain waits for them without end, and a thread inside a finally block
// can't be aborted.
constexpr std::chrono::milliseconds thread_stop_limit{2000};

// Aborts the old game's threads and waits for them, with a bound; throws
// naming those that didn't stop.
void stopGameThreads(MonoDomain* domain, const char* then) {
    if (domain == nullptr) return;
    const std::vector<std::string> running = gameThreads::stopAll(domain, thread_stop_limit);
    if (running.empty()) return;
    std::string names;
    for (const std::string& thread : running) names += (names.empty() ? "" : ", ") + thread;
    PELKO_THROW(UsefulException_,
                _pelko_format("can't reload: the game's thread %s did not stop within %lld ms of being aborted; %s", 3,
                              names.c_str(), static_cast<long long>(thread_stop_limit.count()), then));
}

// The slots of the live game objects, oldest first.
std::vector<uint32_t> slotsByCreation(game::GameObjectPool& pool) {
    std::vector<std::pair<uint64_t, uint32_t>> live;
    for (auto at = pool.begin(); at != pool.end(); ++at)
        if (at->id != game::GameObject::no_id) live.emplace_back(at->id, at.getIndex());
    std::sort(live.begin(), live.end());
    std::vector<uint32_t> slots;
    slots.reserve(live.size());
    for (const auto& [id, slot] : live) slots.push_back(slot);
    return slots;
}

// The static method `name` of the API's class Pelko.HotReload, bound now
// (a reload outlives the code it binds); unbound for an API without it.
template <typename Signature>
Mono::Method<Signature> hotReloadMethod(const Mono::Assembly* api, const char* name) {
    MonoClass* hot_reload = api == nullptr ? nullptr : mono_class_from_name(api->image, "Pelko", "HotReload");
    if (hot_reload == nullptr) return {};
    return {hot_reload, name};
}

// "`what` in N ms", the one line a reload or restart prints; the time it
// took.
int64_t logTook(const char* what, int64_t start_ns) {
    const int64_t took_ns = getMonotonicTimeNsec() - start_ns;
    logLine(_pelko_format("%s in %lld ms", 2, what, static_cast<long long>(took_ns / 1'000'000)));
    return took_ns;
}

}  // namespace

GameReload::FileStamp GameReload::stampOf(const char* path) {
    struct stat status {};
    if (stat(path, &status) != 0) return {};
    return {true, status.st_ino, status.st_size,
            static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}

bool GameReload::startGame(bool project, std::string& entry) {
    game_project = project;
    return game.startGame(project, entry);
}

void GameReload::watchRunDirectory() {
    watching = true;
    run_directory_events =
        DirectoryEvents(".", {game::api_assembly_file}, {game::game_assembly_file, build_errors_file}, build_settle_ns);
    for (size_t i = 0; i < assembly_stamps.size(); ++i) assembly_stamps[i] = stampOf(game::game_assembly_files[i]);
    readBuildErrors();
    next_check_ns = getMonotonicTimeNsec() + check_interval_ns;
}

bool GameReload::reloadIfAsked() {
    if (watching) {
        if (run_directory_events.changed()) {
            // A failed build leaves the assemblies as they were; a new one
            // comes whole, moved in by rename.
            for (size_t i = 0; i < assembly_stamps.size(); ++i) {
                const FileStamp assembly = stampOf(game::game_assembly_files[i]);
                if (assembly.exists && !(assembly == assembly_stamps[i])) {
                    assembly_stamps[i] = assembly;
                    reload_requested = true;
                }
            }
            if (!(stampOf(build_errors_file) == errors_stamp)) readBuildErrors();
        }
        const int64_t now = getMonotonicTimeNsec();
        if (now >= next_check_ns) {
            next_check_ns = now + check_interval_ns;
            // A changed image, font or sound is the new one from the next
            // frame on.
            resources::forEachChangedGameAsset([this](const std::string& name) { game.forgetAsset(name); });
        }
    }
    if (restart_requested) {
        restart_requested = false;
        reload_requested = false;
        return restart();
    }
    if (!reload_requested) return false;
    reload_requested = false;
    return reload();
}

bool GameReload::refuseDamagedAssemblies() {
    for (const char* file : game::game_assembly_files) {
        if (access(file, F_OK) != 0) continue;
        const std::string damage = damageOfAssembly(file);
        if (damage.empty()) continue;
        build_errors = _pelko_format("%s can't be loaded: %s\nThe game goes on with its last good build.\n", 2, file,
                                     damage.c_str());
        logFailure(_pelko_format("the new build's %s can't be loaded, so the game goes on with its last good "
                                 "build: %s",
                                 2, file, damage.c_str()));
        damage_shown = true;
        return true;
    }
    return false;
}

bool GameReload::reload() {
    const int64_t start = getMonotonicTimeNsec();
    // Before anything of the running game ends: a damaged build can make
    // the runtime abort the process that loads it.
    if (refuseDamagedAssemblies()) return false;
    // Its threads first, while the game can still go on without them: a
    // domain is unloaded only once its threads have ended.
    stopGameThreads(game.gameDomain(), "the game goes on with its old code");
    // A stopped game has no scene to carry, and code without the engine's
    // HotReload can't save one: the new code starts from its entry.
    const bool can_carry =
        !game_stopped && hotReloadMethod<MonoString*()>(game.apiAssembly(), "SaveScene").isBound();
    if (!can_carry) {
        restartGame();
    } else {
        if (!carrySceneOver()) return false;
        reload_failure.clear();
        // Game code again, on the new code's components: its failure shows
        // in "ERROR" with the new code running.
        const auto finish = hotReloadMethod<void()>(game.apiAssembly(), "FinishReload");
        try {
            if (finish.isBound()) finish(nullptr);
        } catch (...) {
            last_reload_ns = logTook("reloaded game", start);
            throw;
        }
    }
    last_reload_ns = logTook("reloaded game", start);
    // A good build replaces the refusal with what the build wrote, if anything.
    if (std::exchange(damage_shown, false)) readBuildErrors();
    return true;
}

bool GameReload::restart() {
    const int64_t start = getMonotonicTimeNsec();
    if (refuseDamagedAssemblies()) return false;
    stopGameThreads(game.gameDomain(), "the game goes on with its old code");
    restartGame();
    logTook("restarted game", start);
    // A good build replaces the refusal with what the build wrote, if anything.
    if (std::exchange(damage_shown, false)) readBuildErrors();
    return true;
}

bool GameReload::carrySceneOver() {
    game::GameObjectPool& pool = game.gameObjects();
    std::u16string scene;
    try {
        const auto save_scene = hotReloadMethod<MonoString*()>(game.apiAssembly(), "SaveScene");
        MonoString* text = save_scene(nullptr);
        scene.assign(reinterpret_cast<const char16_t*>(mono_string_chars(text)),
                     static_cast<size_t>(mono_string_length(text)));
    } catch (...) {
        keepOldCode("can't save the scene: " + describeCurrentFailure() + Mono::describeCurrentManagedException());
        return false;
    }

    // Game objects from this id on are made by the new code while it takes
    // the scene over.
    const uint64_t first_new_id = game.nextObjectId();
    game.setAsideGameCode();
    try {
        game.loadGameCode();
        MonoClass* hot_reload = mono_class_from_name(game.apiAssembly()->image, "Pelko", "HotReload");
        Mono::CatchingMethod<MonoString*> restore_scene;
        if (hot_reload != nullptr && mono_class_get_method_from_name(hot_reload, "RestoreScene", 1) != nullptr)
            restore_scene = {hot_reload, "RestoreScene"};
        if (!restore_scene.isBound())
            PELKO_THROW(UsefulException_, "the new code has no 'Pelko.HotReload.RestoreScene' to take the scene over");
        restore_scene(nullptr, mono_string_new_utf16(game.gameDomain(),
                                                     reinterpret_cast<const mono_unichar2*>(scene.data()),
                                                     static_cast<int32_t>(scene.size())));
    } catch (...) {
        const std::string failure = describeCurrentFailure() + Mono::describeCurrentManagedException();
        // Nothing of the new code stays: the halves it made for the old
        // objects, and any object it made.
        for (auto at = pool.begin(); at != pool.end(); ++at) at->dropStagedObject();
        for (auto at = pool.begin(); at != pool.end(); ++at)
            if (at->id != game::GameObject::no_id && at->id >= first_new_id) game.destroyGameObject(at.getIndex());
        game.takeBackSetAsideGameCode();
        keepOldCode(failure);
        return false;
    }

    // The point of no return: every slot takes its new managed half and lets
    // the old one go, and then the old code goes.
    for (auto at = pool.begin(); at != pool.end(); ++at) {
        if (at->hasStagedObject()) {
            at->commitStagedObject();
        } else if (at->id != game::GameObject::no_id && at->id < first_new_id) {
            // A slot whose object the old code didn't list has no half in
            // the new code either.
            logFailure(_pelko_format("reload: game object %llu in slot %u had no part in the scene and is gone", 2,
                                     static_cast<unsigned long long>(at->id), at.getIndex()));
            game.destroyGameObject(at.getIndex());
        }
    }
    try {
        game.dropSetAsideGameCode();
    } catch (...) {
        // The new code runs all the same.
        logFailure("reload: " + describeCurrentFailure());
    }
    return true;
}

void GameReload::keepOldCode(const std::string& failure) {
    reload_failure = failure;
    logFailure("the new code can't take the scene over, and the game goes on with the code it ran: " + failure);
}

void GameReload::restartGame() {
    game_stopped = true;
    endGame();
    // Threads its OnDestroy started.
    stopGameThreads(game.gameDomain(), "the game stays stopped until a reload succeeds");
    game.unloadGameCode();
    game.loadGameCode();

    std::string entry;
    if (!startGame(game_project, entry))
        PELKO_THROW(UsefulException_, _pelko_format("couldn't create component '%s'", 1, entry.c_str()));
    game_stopped = false;
    reload_failure.clear();
}

void GameReload::restartScene() {
    endGame();
    std::string entry;
    if (!startGame(game_project, entry))
        PELKO_THROW(UsefulException_, _pelko_format("couldn't create component '%s'", 1, entry.c_str()));
}

void GameReload::endGame() {
    game::GameObjectPool& pool = game.gameObjects();
    // What the managed Destroy is, for the code loaded now, called as the
    // update pass calls game code; an assembly without it ends its game
    // objects without their OnDestroy.
    Mono::Method<MonoObject*(MonoObject*)> destroy;
    const Mono::Assembly* api = game.apiAssembly();
    if (MonoClass* calls = api == nullptr ? nullptr : mono_class_from_name(api->image, "Pelko", "MemberCalls"))
        destroy = {calls, "Destroy"};
    // Each game object ends as Destroy ends it, its components' OnDestroy
    // first; one that fails is reported and the rest go on. Game objects
    // made meanwhile end in the next round, and whatever is left after a
    // few rounds leaves without.
    for (int round = 0; round < 4 && pool.begin() != pool.end() && destroy.isBound(); ++round) {
        for (const uint32_t slot : slotsByCreation(pool)) {
            // An earlier OnDestroy may have destroyed it, and a new one may
            // hold its slot by now.
            const uint64_t id = pool.isIndexUsed(slot) ? pool.get(slot).id : game::GameObject::no_id;
            if (id == game::GameObject::no_id) continue;
            // Its components' OnDestroy are the old game's code.
            const GameCall call(game.watchdog());
            if (MonoObject* failure = destroy(nullptr, pool.get(slot).getManagedObject()))
                logFailure("a game object's OnDestroy failed in the reload:\n" + Mono::describeManagedException(failure));
            if (pool.isIndexUsed(slot) && pool.get(slot).id == id) game.destroyGameObject(slot);
        }
    }
    while (pool.begin() != pool.end()) {
        const uint32_t slot = pool.begin().getIndex();
        if (pool.get(slot).id != game::GameObject::no_id) game.destroyGameObject(slot);
        else pool.erase(slot);
    }
}

void GameReload::readBuildErrors() {
    errors_stamp = stampOf(build_errors_file);
    build_errors.clear();
    if (!errors_stamp.exists) return;
    std::ifstream file(build_errors_file, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    build_errors = text.str();
}

void GameReload::drawBuildErrors() {
    if (!build_errors.empty() || !reload_failure.empty()) gui::drawBuildErrorsWindow(build_errors, reload_failure);
}

}  // namespace pelko::reload

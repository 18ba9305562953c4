// Pelko.NativeFiles: the game's saved data and its data files from
// assets. Each call hands back what kind of failure it met, for the managed
// side to raise as the exception a caller expects.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <vector>

#include "api/NativeFunctions.h"
#include "common/describeFailure.h"
#include "common/pelko_format.h"
#include "mono/toUtf8.h"
#include "resources/assetBytes.h"
#include "resources/assets.h"
#include "resources/fileNames.h"
#include "storage/GameStorage.h"

namespace pelko::api {

namespace {

// As Pelko.Native's FileResult.
enum FileResult : int32_t { done = 0, name_refused = 1, missing = 2, failed = 3 };

// Runs `action`; the kind of its failure, with the reason in `failure`.
template <typename Action>
int32_t fileAction(MonoString** failure, Action&& action) {
    try {
        action();
        return done;
    } catch (const resources::InvalidFileName_&) {
        storeString(failure, messageOfCurrentFailure());
        return name_refused;
    } catch (const storage::FileMissing_&) {
        storeString(failure, messageOfCurrentFailure());
        return missing;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return failed;
    }
}

void storeBytes(MonoArray** target, const std::vector<unsigned char>& bytes) {
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_byte_class(), bytes.size());
    if (!bytes.empty()) std::memcpy(mono_array_addr_with_size(array, 1, 0), bytes.data(), bytes.size());
    mono_gc_wbarrier_generic_store(target, reinterpret_cast<MonoObject*>(array));
}

MonoBoolean storageFolder(MonoString** folder, MonoString** failure) {
    try {
        storeString(folder, storage::gameStorage().folder().string());
        return true;
    } catch (...) {
        storeString(failure, messageOfCurrentFailure());
        return false;
    }
}

int32_t writeStorage(MonoString* name, MonoArray* bytes, MonoString** failure) {
    return fileAction(failure, [&] {
        // Copied first: the managed array may move while the disk is slow.
        const size_t size = mono_array_length(bytes);
        std::vector<unsigned char> copy(size);
        if (size > 0) std::memcpy(copy.data(), mono_array_addr_with_size(bytes, 1, 0), size);
        storage::gameStorage().write(Mono::toUtf8(name), copy.data(), copy.size());
    });
}

int32_t readStorage(MonoString* name, MonoArray** bytes, MonoString** failure) {
    return fileAction(failure, [&] { storeBytes(bytes, storage::gameStorage().read(Mono::toUtf8(name))); });
}

int32_t storageExists(MonoString* name, MonoBoolean* found, MonoString** failure) {
    return fileAction(failure, [&] { *found = storage::gameStorage().exists(Mono::toUtf8(name)); });
}

int32_t deleteStorage(MonoString* name, MonoBoolean* deleted, MonoString** failure) {
    return fileAction(failure, [&] { *deleted = storage::gameStorage().remove(Mono::toUtf8(name)); });
}

int32_t readAsset(MonoString* name, MonoArray** bytes, MonoString** failure) {
    return fileAction(failure, [&] {
        const std::string asset = Mono::toUtf8(name);
        // Refused by the rules even without a game folder: a name that is
        // good for one game is good for every game.
        resources::checkAssetName(asset);
        if (!resources::assetExists(asset))
            PELKO_THROW(storage::FileMissing_, _pelko_format("can't find asset '%s'", 1, asset.c_str()));
        storeBytes(bytes, resources::readAssetBytes(asset));
    });
}

}  // namespace

void registerFileFunctions() {
    // Saving touches nothing of the engine's: any thread may.
    addForEveryThread<storageFolder>("Pelko.NativeFiles::StorageFolder");
    addForEveryThread<writeStorage>("Pelko.NativeFiles::WriteStorage");
    addForEveryThread<readStorage>("Pelko.NativeFiles::ReadStorage");
    addForEveryThread<storageExists>("Pelko.NativeFiles::StorageExists");
    addForEveryThread<deleteStorage>("Pelko.NativeFiles::DeleteStorage");
    // The asset lookup is the engine thread's.
    add<readAsset>("Pelko.NativeFiles::ReadAsset");
}

}  // namespace pelko::api

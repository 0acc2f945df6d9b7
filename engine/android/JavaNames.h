#pragma once
// Java names shared by the engine, the app and the phone that answers them. Kept free of
// other includes so that any layer can name a class without pulling in the bridge.

namespace engine::android {

struct JavaNames {
    // The engine's activity: static field "currentActivity", static "openURL"(url).
    static constexpr const char* GAME_ACTIVITY = "com.tallmoor.engine.GameActivity";

    // The engine's Java side of the store's asset-pack delivery service (static
    // "isPackDownloaded", "retrieveAsync", "loadAssetBundle", "requestCellularDataConfirmation")
    // and of the network state (static "getInternetReachability": 0 none, 1 carrier, 2 local).
    static constexpr const char* ASSET_PACK_SERVICE = "com.tallmoor.engine.AssetPackService";
    static constexpr const char* NETWORK_STATE = "com.tallmoor.engine.NetworkState";

    // Android classes the engine reads.
    static constexpr const char* BUILD = "android.os.Build";
    static constexpr const char* BUILD_VERSION = "android.os.Build$VERSION";
    static constexpr const char* LOCALE = "java.util.Locale";
    static constexpr const char* PACKAGE_MANAGER = "android.content.pm.PackageManager";
    static constexpr const char* PACKAGE_INFO = "android.content.pm.PackageInfo";
    static constexpr const char* APPLICATION_INFO = "android.content.pm.ApplicationInfo";
    static constexpr const char* AUDIO_MANAGER = "android.media.AudioManager";

    // The app's own Java classes.
    static constexpr const char* NATIVE_HELPER = "com.tallmoor.game.NativeHelper";
    static constexpr const char* NATIVE_LOGGER = "com.tallmoor.game.NativeLogger";

    // The game object the app's Java side sends key messages ("OnKeyDown") to.
    static constexpr const char* KEY_MESSAGE_OBJECT = "MonoSingles";
};

}  // namespace engine::android

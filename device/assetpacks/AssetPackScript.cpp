/*
 * Overlays the asset-pack and network fields of a device file on a script that already holds
 * defaults. ReadAssetPackFields walks the top object and hands each pack to ReadPack, which passes
 * its download part to ReadDownload; the small typed readers do the checking. Every reader writes
 * its target only after the value has passed, so a bad field costs a warning and not the rest of
 * the file.
 */
#include "device/assetpacks/AssetPackScript.h"

#include "engine/core/Log.h"

namespace device {

namespace {

using Json = nlohmann::json;

void Warn(const std::string& where, const char* wanted) {
    engine::Log::Warning("Device file: '" + where + "' is not " + wanted + "; the default stays");
}

// An absent key returns silently and leaves the target as it was; only a key that is present with
// the wrong kind of value warns.
void ReadBool(const Json& o, const char* key, const std::string& where, bool& out) {
    if (!o.contains(key)) return;
    if (o[key].is_boolean())
        out = o[key].get<bool>();
    else
        Warn(where + "." + key, "true or false");
}

void ReadText(const Json& o, const char* key, const std::string& where, std::string& out) {
    if (!o.contains(key)) return;
    if (o[key].is_string())
        out = o[key].get<std::string>();
    else
        Warn(where + "." + key, "a text");
}

void ReadInt(const Json& o, const char* key, const std::string& where, int& out) {
    if (!o.contains(key)) return;
    const Json& v = o[key];
    // The range is tested on the wide type before narrowing, so 3000000000 is refused instead of
    // being cut down to some other int. A value written as 2.0 is refused too, since it is not
    // stored as an integer.
    if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 1000000)
        out = v.get<int>();
    else
        Warn(where + "." + key, "a whole number from 0 to 1000000");
}

void ReadDownload(const Json& o, const std::string& where, AssetPackDownloadScript& out) {
    if (!o.is_object()) return Warn(where, "an object");
    ReadText(o, "status", where, out.status);
    if (o.contains("progress")) {
        const Json& list = o["progress"];
        bool ok = list.is_array();
        std::vector<float> values;
        // A value that is not an array is replaced by an empty one, so the loop is skipped and the
        // single warning below covers both kinds of mistake.
        for (const Json& v : ok ? list : Json::array()) {
            if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) {
                ok = false;
                break;
            }
            values.push_back(v.get<float>());
        }
        // The list is taken whole or not at all: [0.5, 2] keeps the earlier progress. An empty
        // list is accepted and means a download without progress frames.
        if (ok)
            out.progress = std::move(values);
        else
            Warn(where + ".progress", "a list of numbers from 0 to 1");
    }
    ReadBool(o, "finishes", where, out.finishes);
    ReadText(o, "error", where, out.error);
    ReadText(o, "confirmation", where, out.confirmation);
    ReadInt(o, "confirmationFrames", where, out.confirmationFrames);
}

void ReadPack(const Json& o, const std::string& where, AssetPackScript& out) {
    if (!o.is_object()) return Warn(where, "an object");
    ReadBool(o, "present", where, out.present);
    std::string content;
    ReadText(o, "content", where, content);
    // An empty text counts as not given, so it cannot wipe a content folder set earlier.
    if (!content.empty()) out.content = content;
    if (o.contains("download")) ReadDownload(o["download"], where + ".download", out.download);
    ReadInt(o, "bundleFrames", where, out.bundleFrames);
    ReadText(o, "bundleError", where, out.bundleError);
}

}  // namespace

void ReadAssetPackFields(const Json& object, AssetPackPhoneScript& script) {
    if (!object.is_object()) return;
    if (object.contains("assetPacks")) {
        const Json& packs = object["assetPacks"];
        if (!packs.is_object()) {
            Warn("assetPacks", "an object");
        } else {
            for (const auto& [name, pack] : packs.items()) {
                if (name.empty()) {
                    Warn("assetPacks.\"\"", "a pack name");
                    continue;
                }
                // A pack listed in the file starts from the defaults, known to the store.
                AssetPackScript read = script.packs.count(name) ? script.packs[name] : AssetPackScript{};
                ReadPack(pack, "assetPacks." + name, read);
                // Stored even when ReadPack refused the value, so a pack listed with a wrong kind
                // of value is still known to the store.
                script.packs[name] = std::move(read);
            }
        }
    }
    std::string source;
    ReadText(object, "assetPackSource", "", source);
    if (!source.empty()) script.source = source;
    if (object.contains("network")) {
        std::string network;
        ReadText(object, "network", "", network);
        if (network == "none" || network == "carrier" || network == "local")
            script.network = network;
        else if (object["network"].is_string())
            Warn("network", "none, carrier or local");
    }
}

}  // namespace device

/*
 * Turns a JSON description of a simulated phone into a PhoneScript, starting from the script the
 * caller passes in and overwriting what the document gives. Read loads the text and hands it to
 * Parse, which refuses a broken document whole and otherwise sends the root through ReadScript,
 * with ReadSdk and ReadAd taking the nested parts. FileReader wraps the member reads, so a bad
 * value costs one warning and leaves the earlier value in place. The asset pack fields are filled
 * last, from the same document.
 */
#include "device/DeviceFile.h"

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"

namespace device {

using engine::Json;
using engine::JsonReader;
using engine::JsonReadError;

namespace {

// Upper limit for the screen's width and height, the banner height and the four safe area values.
constexpr int MAX_PIXELS = 16384;

// Holds nothing but the name used in warnings; the values go straight into the caller's variables.
// Its helpers build on Member, which is where refusals are caught.
class FileReader {
public:
    explicit FileReader(std::string name) : name_(std::move(name)) {}

    void Warn(const std::string& what) const { engine::Log::Warning("Device file " + name_ + ": " + what); }

    // Members outside `known` are warned about and skipped.
    void Known(const JsonReader& object, std::initializer_list<const char*> known) const {
        // Only warns. An unknown member is skipped simply because no reader asks for it, so a
        // newly supported member has to be added to the list as well as read.
        for (const auto& [key, value] : object.Value().items()) {
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found) Warn(object.Path() + "." + key + ": unknown member ignored");
        }
    }

    // Reads the member when present; a refusal is one warning and the member stays as it was.
    template <class F>
    void Member(const JsonReader& object, const char* key, F&& read) const {
        // An absent member is normal and gives no warning.
        const std::optional<JsonReader> member = object.Find(key);
        if (!member) return;
        try {
            // `read` should assign its target after its last check: a throw half-way undoes
            // nothing that was already written.
            read(*member);
        } catch (const JsonReadError& e) {
            Warn(std::string(e.what()) + "; keeping the default");
        }
    }

    // An object member whose own members `read` takes; anything else is refused whole.
    template <class F>
    void Section(const JsonReader& object, const char* key, std::initializer_list<const char*> known, F&& read) const {
        // Two levels of refusal meet here. A section that is not an object is dropped as a whole,
        // while a bad member inside it is caught by its own Member call and leaves its siblings to
        // be read.
        Member(object, key, [&](const JsonReader& section) {
            section.ExpectObject();
            Known(section, known);
            read(section);
        });
    }

    void Text(const JsonReader& object, const char* key, std::string& out) const {
        // The conversion comes before the assignment, so `out` is untouched if it throws.
        Member(object, key, [&](const JsonReader& v) { out = v.String(); });
    }
    void Flag(const JsonReader& object, const char* key, bool& out) const {
        Member(object, key, [&](const JsonReader& v) { out = v.Bool(); });
    }
    // The range is checked before the cast, so the limits passed in must themselves fit T.
    template <class T>
    void Integer(const JsonReader& object, const char* key, T& out, std::int64_t minimum, std::int64_t maximum) const {
        Member(object, key, [&](const JsonReader& v) { out = static_cast<T>(v.Integer(minimum, maximum)); });
    }
    template <class T>
    void Number(const JsonReader& object, const char* key, T& out, double minimum, double maximum) const {
        Member(object, key, [&](const JsonReader& v) {
            const double d = v.Number();
            // Both limits are allowed values: with 0 to 1e9, 0 passes and -0.5 is refused.
            if (d < minimum || d > maximum)
                v.Fail("expected " + std::to_string(minimum) + " to " + std::to_string(maximum));
            out = static_cast<T>(d);
        });
    }
    void Vector(const JsonReader& object, const char* key, engine::Vector3& out) const {
        Member(object, key, [&](const JsonReader& v) {
            v.ExpectArray();
            if (v.Size() != 3) v.Fail("expected [x, y, z]");
            // The three elements are converted before the assignment, so a bad z also leaves x and
            // y as they were.
            out = engine::Vector3{v.At(0).Float(), v.At(1).Float(), v.At(2).Float()};
        });
    }

private:
    std::string name_;
};

// Members missing from the entry keep what `out` already holds, so a file can change one detail of
// an ad kind and leave the rest.
void ReadAd(const FileReader& file, const JsonReader& ad, SdkAdScript& out) {
    file.Known(ad, {"ready", "result", "networkName", "adUnitId", "ecpm", "servedType", "showFrames"});
    file.Flag(ad, "ready", out.ready);
    file.Text(ad, "result", out.result);
    file.Text(ad, "networkName", out.networkName);
    file.Text(ad, "adUnitId", out.adUnitId);
    file.Number(ad, "ecpm", out.ecpm, 0, 1e9);
    file.Text(ad, "servedType", out.servedType);
    file.Integer(ad, "showFrames", out.showFrames, 0, 1000000);
}

// Makes no check for unknown members, because the Section call that leads here has done it with
// the list in ReadScript.
void ReadSdk(const FileReader& file, const JsonReader& sdk, SdkScript& out) {
    // Negative delays are accepted too.
    file.Number(sdk, "launchDelay", out.launchDelay, -1e9, 1e9);
    file.Member(sdk, "onlineParams", [&](const JsonReader& params) {
        params.ExpectObject();
        // Merges into the existing parameters: each key is read on its own, so one that is not a
        // string is warned about while the others still arrive, and keys the file does not name
        // stay.
        for (const auto& item : params.Value().items()) {
            const std::string key = item.key();
            file.Member(params, key.c_str(), [&](const JsonReader& v) { out.onlineParams[key] = v.String(); });
        }
    });
    file.Member(sdk, "ads", [&](const JsonReader& ads) {
        ads.ExpectObject();
        for (const auto& item : ads.Value().items()) {
            const std::string kind = item.key();
            // A null removes the ad kind from the script. It has to be tested before the Member
            // call, whose ExpectObject is meant for real entries.
            if (item.value().is_null()) {
                out.ads.erase(kind);
                continue;
            }
            file.Member(ads, kind.c_str(), [&](const JsonReader& ad) {
                ad.ExpectObject();
                // Read into a copy, so an entry refused half-way leaves the kind as it was.
                auto found = out.ads.find(kind);
                // An existing kind is the starting point, and a new one begins with the defaults
                // of SdkAdScript.
                SdkAdScript entry = found != out.ads.end() ? found->second : SdkAdScript{};
                ReadAd(file, ad, entry);
                out.ads[kind] = std::move(entry);
            });
        }
    });
    file.Integer(sdk, "bannerHeight", out.bannerHeight, 0, MAX_PIXELS);
    file.Flag(sdk, "networkAvailable", out.networkAvailable);
    file.Text(sdk, "safeArea", out.safeArea);
    file.Text(sdk, "channel", out.channel);
    file.Text(sdk, "uniqueId", out.uniqueId);
    file.Flag(sdk, "gameTime", out.gameTime);
    file.Flag(sdk, "hasAdCard", out.hasAdCard);
    file.Integer(sdk, "userAge", out.userAge, 0, 200);
    file.Number(sdk, "firstEcpm", out.firstEcpm, 0, 1e9);
    file.Flag(sdk, "exitConfirmed", out.exitConfirmed);
    file.Text(sdk, "realNameResult", out.realNameResult);
    file.Text(sdk, "campaign", out.campaign);
    file.Text(sdk, "network", out.network);
    file.Text(sdk, "adid", out.adid);
    file.Flag(sdk, "adidListener", out.adidListener);
}

void ReadScript(const FileReader& file, const JsonReader& root, PhoneScript& out) {
    // Lists the asset pack names and "network" although nothing in this function reads them, so
    // that they raise no warning. This "network" is separate from the one inside "sdk".
    file.Known(root, {"build", "locale", "package", "audio", "sensors", "screen", "failingCalls", "sdk",
                      "notifications", "assetPacks", "assetPackSource", "network"});
    file.Section(root, "build", {"model", "manufacturer", "product", "device", "release", "sdkInt"},
                 [&](const JsonReader& build) {
                     file.Text(build, "model", out.model);
                     file.Text(build, "manufacturer", out.manufacturer);
                     file.Text(build, "product", out.product);
                     file.Text(build, "device", out.device);
                     file.Text(build, "release", out.release);
                     file.Integer(build, "sdkInt", out.sdkInt, 1, 1000);
                 });
    file.Text(root, "locale", out.locale);
    file.Section(root, "package", {"name", "versionCode", "versionName", "productName"},
                 [&](const JsonReader& package) {
                     file.Text(package, "name", out.packageName);
                     file.Integer(package, "versionCode", out.versionCode, 0, INT32_MAX);
                     file.Text(package, "versionName", out.versionName);
                     file.Text(package, "productName", out.productName);
                 });
    file.Section(root, "audio", {"service", "musicVolume", "musicMaxVolume"}, [&](const JsonReader& audio) {
        file.Flag(audio, "service", out.audioService);
        // The maximum is read first because it is the limit for the volume on the next line. With
        // a musicMaxVolume of 30 in the file, a musicVolume of 30 is accepted and 31 is refused;
        // in the other order the volume would be held to the old maximum.
        file.Integer(audio, "musicMaxVolume", out.musicMaxVolume, 1, 1000);
        file.Integer(audio, "musicVolume", out.musicVolume, 0, out.musicMaxVolume);
    });
    file.Section(root, "sensors", {"gyroscope", "gravity", "userAcceleration"}, [&](const JsonReader& sensors) {
        file.Flag(sensors, "gyroscope", out.gyroscopeSupported);
        file.Vector(sensors, "gravity", out.gravity);
        file.Vector(sensors, "userAcceleration", out.userAcceleration);
    });
    file.Section(root, "screen", {"width", "height", "safeArea"}, [&](const JsonReader& screen) {
        file.Integer(screen, "width", out.screenWidth, 1, MAX_PIXELS);
        file.Integer(screen, "height", out.screenHeight, 1, MAX_PIXELS);
        file.Member(screen, "safeArea", [&](const JsonReader& area) {
            area.ExpectArray();
            if (area.Size() != 4) area.Fail("expected [x, y, width, height]");
            // Collected in a local array, so that a bad fourth value does not leave a half-changed
            // rectangle.
            float v[4];
            for (std::size_t i = 0; i < 4; ++i) {
                v[i] = area.At(i).Float();
                // Fails on the element's reader rather than the array's, as the single value is
                // what is wrong.
                if (v[i] < 0 || v[i] > MAX_PIXELS) area.At(i).Fail("expected 0 to " + std::to_string(MAX_PIXELS));
            }
            out.safeArea = engine::Rect{v[0], v[1], v[2], v[3]};
        });
    });
    file.Member(root, "failingCalls", [&](const JsonReader& calls) {
        calls.ExpectArray();
        // Replaces the earlier set instead of adding to it, so an empty array clears it. Repeated
        // names collapse into one, and a single element that is not a string refuses the whole
        // list.
        std::set<std::string> names;
        for (std::size_t i = 0; i < calls.Size(); ++i) names.insert(calls.At(i).String());
        out.failingCalls = std::move(names);
    });
    // This list has to stay in step with the members ReadSdk reads; a name missing here would be
    // reported as ignored and still be read.
    file.Section(root, "sdk",
                 {"launchDelay", "onlineParams", "ads", "bannerHeight", "networkAvailable", "safeArea", "channel",
                  "uniqueId", "gameTime", "hasAdCard", "userAge", "firstEcpm", "exitConfirmed", "realNameResult",
                  "campaign", "network", "adid", "adidListener"},
                 [&](const JsonReader& sdk) { ReadSdk(file, sdk, out.sdk); });
    file.Section(root, "notifications", {"enabled", "permissionAnswer"}, [&](const JsonReader& notifications) {
        file.Flag(notifications, "enabled", out.notificationsEnabled);
        file.Member(notifications, "permissionAnswer", [&](const JsonReader& v) {
            using Answer = PhoneScript::PermissionAnswer;
            // The match is exact and case-sensitive: "Granted" is refused and the earlier answer
            // stays.
            const std::string answer = v.String();
            if (answer == "granted")
                out.notificationPermissionAnswer = Answer::Granted;
            else if (answer == "denied")
                out.notificationPermissionAnswer = Answer::Denied;
            else if (answer == "deniedAndDontAskAgain")
                out.notificationPermissionAnswer = Answer::DeniedAndDontAskAgain;
            else
                v.Fail("expected \"granted\", \"denied\" or \"deniedAndDontAskAgain\"");
        });
    });
}

}  // namespace

// Takes the script by value, so the caller's copy is not changed and the result is either that
// copy with the file's values laid over it or the copy as it came.
PhoneScript DeviceFile::Parse(std::string_view text, const std::string& name, PhoneScript script) {
    const FileReader file(name);
    Json document;
    // Covers just the parsing and the check that the root is an object. Failures of single members
    // are dealt with later, inside FileReader.
    try {
        document = JsonReader::Parse(text);
        JsonReader(document).ExpectObject();
    } catch (const JsonReadError& e) {
        file.Warn(std::string(e.what()) + "; using the default phone");
        return script;
    }
    ReadScript(file, JsonReader(document), script);
    // Works on the raw document rather than through `file`, and runs only when the document was
    // accepted.
    ReadAssetPackFields(document, script.assetPacks);
    return script;
}

PhoneScript DeviceFile::Read(const std::filesystem::path& path, PhoneScript script) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // An empty file sets the fail bit on `text`, not on `in`, so it passes the next test and
    // reaches Parse as an empty string.
    if (in) text << in.rdbuf();
    // !in catches a file that did not open, and bad() a read that broke off; in both cases the
    // script goes back unchanged.
    if (!in || in.bad()) {
        engine::Log::Warning("Device file " + path.string() + " cannot be read; using the default phone");
        return script;
    }
    // The path serves as the name, so later warnings tell which file they concern.
    return Parse(text.str(), path.string(), std::move(script));
}

}  // namespace device

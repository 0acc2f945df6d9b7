#pragma once
// The localization dictionary: key -> text, filled from dictionary files read through the
// resource module and parsed by the helper.
//
// ReadData answers on a later frame, through the event pool: LoadDictionarySuccessEventArgs
// once the helper has parsed the file, LoadDictionaryFailureEventArgs when the file did
// not load or the helper refused it (a helper that throws counts as refusing, with a
// warning). Reads are answered in the order they were asked for, whatever order the
// loads finish in, so the first file asked for is the first to add its keys.
#include <any>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/util/Format.h"
#include "framework/localization/ILocalizationHelper.h"

namespace framework {

class Localization {
public:
    // The helper that parses the files; not owned, must outlive the reads. nullptr puts
    // the default helper back.
    static void SetLocalizationHelper(ILocalizationHelper* helper);
    static ILocalizationHelper* GetLocalizationHelper();

    static void ReadData(const std::string& dictionaryAssetName, int priority = 0, std::any userData = {});
    // Reads asked for and not answered yet.
    static std::size_t PendingReadCount();

    // False, and the earlier text stays, when the key is there already.
    static bool AddRawString(const std::string& key, std::string value);
    static bool HasRawString(const std::string& key);
    // The text, or "<NoKey>" + key.
    static std::string GetRawString(const std::string& key);
    // The text formatted with composite placeholders; a placeholder without an argument
    // stays as written. A missing key reads as in GetRawString.
    static std::string GetStringList(const std::string& key, const std::vector<engine::FormatArg>& args);
    template <class... Args>
    static std::string GetString(const std::string& key, const Args&... args) {
        return GetStringList(key, std::vector<engine::FormatArg>{engine::FormatArg(args)...});
    }
    static void RemoveAllRawStrings();
    static std::size_t DictionaryCount();

    // Empties the dictionary, forgets unanswered reads and the helper (fresh world).
    static void Reset();
};

}  // namespace framework

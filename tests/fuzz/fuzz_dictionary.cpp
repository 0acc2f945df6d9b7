// A dictionary file of any bytes: read as the game reads its language files. Only a
// std::runtime_error (the file refused) may come out, and nothing beyond the language's
// budget is kept.
#include <stdexcept>

#include "framework/localization/Localization.h"
#include "game/Scripts/AppFramework/Localization/LocalizationHelper.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Tallmoor::LocalizationHelper;
    framework::Localization::RemoveAllRawStrings();
    try {
        LocalizationHelper::Instance().ParseData(fuzz::Text(data, size), {});
    } catch (const std::runtime_error&) {
        fuzz::Expect(framework::Localization::DictionaryCount() == 0, "a refused file added entries");
    }
    fuzz::Expect(framework::Localization::DictionaryCount() <= LocalizationHelper::MaxEntries, "beyond the budget");
    return 0;
}

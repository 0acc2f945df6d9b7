/*
 * Turns one JSON text from the SDK into values on setting nodes, all within the calling thread.
 * LoadDataAsync checks the text and passes string members to Apply, which finds the node by the
 * end of its key and converts the text to the type that node holds. A text that does not convert
 * as a whole leaves the node with the value it had.
 */
#include "game/Scripts/SingleManager/RemoteConfigManager.h"

#include <any>
#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "game/Scripts/Settings/SettingNode/SettingNodeBase.h"
#include "game/sdk/facade/Ombrix.h"
#include "game/tools/Logger.h"

namespace Tallmoor {

namespace {

// The white space the phone's number parser skips around a number.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Also refuses a second sign: without this test "+-5" would lose its plus and be read as -5.
    if (text.empty() || !IsDigit(text.front())) return std::nullopt;
    // Parsed with its sign so that the type's minimum fits.
    std::string signedText = negative ? "-" : "";
    signedText += text;
    T value = 0;
    const char* end = signedText.data() + signedText.size();
    const auto [stop, error] = std::from_chars(signedText.data(), end, value);
    // Requiring the whole text to be used refuses "12abc", "3.5" and "1,000"; a number outside T,
    // such as 2147483648 for 32 bits, arrives as an error.
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Matches on the end of the node's key, so a short configuration name such as "rate" finds a node
// keyed "spawn_rate". When several nodes end that way the first in NODES wins, which makes their
// order matter.
SettingNodeBase* FindNode(std::string_view key) {
    // An empty name would end every key and pick whatever node was built first.
    if (key.empty()) return nullptr;
    for (SettingNodeBase* node : SettingNodeBase::NODES) {
        if (EndsWith(node->key, key)) return node;
    }
    return nullptr;
}

void Warn(const char* what, const std::string& key, const std::string& value) {
    Logger::Warn(std::string(what) + key + " : " + value);
}

}  // namespace

std::optional<bool> RemoteConfigManager::ParseBool(std::string_view text) {
    text = Trim(text);
    // Lowers ASCII letters only, so the word has to be given in lower case. "TRUE" passes; "1" and
    // "yes" do not.
    const auto same = [&](std::string_view word) {
        if (text.size() != word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
            if (c != word[i]) return false;
        }
        return true;
    };
    if (same("true")) return true;
    if (same("false")) return false;
    return std::nullopt;
}

std::optional<std::int32_t> RemoteConfigManager::ParseInt(std::string_view text) {
    return ParseInteger<std::int32_t>(text);
}

std::optional<std::int64_t> RemoteConfigManager::ParseLong(std::string_view text) {
    return ParseInteger<std::int64_t>(text);
}

// Rebuilds the text in the form std::from_chars accepts, which knows neither a leading plus nor
// group separators: "+1,000.5" becomes "1000.5".
std::optional<float> RemoteConfigManager::ParseFloat(std::string_view text) {
    text = Trim(text);
    std::string plain;
    plain.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    // Set by a digit on either side of the point, so "5." and ".5" are numbers while "." and "-"
    // are not. It also refuses a comma before the first digit.
    bool digits = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            plain += text[i];
            digits = true;
        } else if (text[i] == ',' && digits) {
            // A group separator, only among the whole digits.
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == '.') {
        plain += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i) {
            plain += text[i];
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        // An exponent mark needs at least one digit after it: "2e" is refused, "2e+3" gives 2000.
        if (i == text.size() || !IsDigit(text[i])) return std::nullopt;
        for (; i < text.size() && IsDigit(text[i]); ++i) plain += text[i];
    }
    if (i != text.size()) return std::nullopt;
    float value = 0;
    const char* end = plain.data() + plain.size();
    const auto [stop, error] = std::from_chars(plain.data(), end, value);
    // A value beyond float, such as "1e39", is refused rather than stored as infinity.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

void RemoteConfigManager::LoadDataAsync(const std::function<void()>& completeAction) {
    const std::string text = Ombrix::Ombrix::GetOnlineParam(ADConfiguration);
    if (text.empty()) {
        Logger::Warn("远程配置-加载失败");
        return;
    }
    engine::Json config;
    try {
        config = engine::Json::parse(text);
    } catch (const engine::Json::exception& e) {
        Logger::Warn(std::string("[RemoteConfigManager] adConfiguration is not JSON (") + e.what() +
                     "); nothing is applied.");
        return;
    }
    if (!config.is_object()) {
        Logger::Warn("[RemoteConfigManager] adConfiguration is not a JSON object; nothing is applied.");
        return;
    }
    // Only strings can be applied: 5 without quotes is skipped with a warning, and null goes in as
    // an empty text, which Apply refuses.
    for (const auto& [key, value] : config.items()) {
        if (value.is_string()) {
            Apply(key, value.get<std::string>());
        } else if (value.is_null()) {
            Apply(key, std::string());
        } else {
            Logger::Warn("[RemoteConfigManager] The value of '" + key + "' is not a text: " + value.dump() +
                         "; skipped.");
        }
    }
    // Runs even if members were refused; only the early returns above leave it out.
    if (completeAction) completeAction();
}

void RemoteConfigManager::Apply(const std::string& key, const std::string& value) {
    SettingNodeBase* node = FindNode(key);
    // An empty text is refused for string nodes too, so the configuration cannot blank a setting.
    if (!node || value.empty()) {
        Warn("远程配置-不存在节点: ", key, value);
        return;
    }
    // The std::any is filled with exactly the type the node reports, hence one parser per type.
    const std::type_info& type = node->ValueType();
    if (type == typeid(std::string)) {
        node->SetValue(std::any(value));
    } else if (type == typeid(bool)) {
        if (auto v = ParseBool(value))
            node->SetValue(std::any(*v));
        else
            Warn("远程配置-bool转换失败-未配置: ", key, value);
    } else if (type == typeid(std::int32_t)) {
        if (auto v = ParseInt(value))
            node->SetValue(std::any(*v));
        else
            Warn("远程配置-int转换失败-未配置: ", key, value);
    } else if (type == typeid(float)) {
        if (auto v = ParseFloat(value))
            node->SetValue(std::any(*v));
        else
            Warn("远程配置-float转换失败-未配置: ", key, value);
    } else if (type == typeid(std::int64_t)) {
        if (auto v = ParseLong(value))
            node->SetValue(std::any(*v));
        else
            Warn("远程配置-long转换失败-未配置: ", key, value);
    } else {
        Warn("远程配置-未知类型: ", key, value);
    }
}

}  // namespace Tallmoor

#pragma once
// One named, typed setting: read from the setting store when built, kept in memory, and
// written back and saved at every change. Stored under `key`, "<holder id>.<node key>".
//
// Every node built is listed in NODES, in construction order; the remote configuration
// finds nodes there by key ending and sets them through the untyped SetValue. Nodes live
// in the holder tables (PlayerPrefs, PlayerSetting, ProjectSetting) for the whole run.
//
// A stored entry a node cannot read (another type, a long that is no number, text that is
// not its wrapped JSON) gives one warning naming the key; the node starts from its default
// and leaves the entry as it is until its next set, so nothing is lost on a guess.
#include <any>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace Tallmoor {

class SettingNodeBase {
private:
    static inline std::vector<SettingNodeBase*> registry_;

public:
    SettingNodeBase(const SettingNodeBase&) = delete;
    SettingNodeBase& operator=(const SettingNodeBase&) = delete;
    virtual ~SettingNodeBase();

    // The full store key: holder id, ".", node key.
    const std::string key;
    // The node key alone.
    const std::string originalKey;

    // bool, std::int32_t, std::int64_t, float, std::string (text nodes), or an object
    // node's element type.
    const std::type_info& ValueType() const { return *valueType_; }

    // Every live node in construction order. Read only.
    static inline const std::vector<SettingNodeBase*>& NODES = registry_;

    // The text form of GetValue() ("True", "12", "0.5", the text).
    virtual std::string ToString() const;
    // The value as read, through the read hook; a null text is an empty value.
    virtual std::any GetValue() const = 0;
    // Sets the value from an untyped one; each node says which types it takes.
    virtual void SetValue(const std::any& value) = 0;
    // Puts the raw value into the store, unsaved.
    virtual void Write() = 0;

    // Write, then the store's save.
    void Save();
    // Write of every node in NODES order, then one save.
    static void SaveAll();

protected:
    SettingNodeBase(std::string_view id, std::string_view nodeKey, const std::type_info& valueType);

    // The store's type name of what `key` holds ("int", "null string"), for warnings.
    std::string StoredTypeName() const;
    // "[SettingNode] '<key>' <problem>; using the default until it is set."
    void WarnUnreadable(std::string_view problem) const;

private:
    const std::type_info* valueType_;
};

}  // namespace Tallmoor

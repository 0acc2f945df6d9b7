#pragma once
// A holder table's static member: it reads as its node, and its first use builds the
// whole table (PlayerPrefs, PlayerSetting, ProjectSetting). Plain static nodes would be
// built at program start in no fixed order, before the store is even open.
//
//   PlayerPrefs::LIGHT->Value()            // the node through ->
//   PlayerPrefs::LIGHT->Value(12)          // set: event, assignment, save
//   SettingNodeInt& light = PlayerPrefs::LIGHT;
//   int bulbs = PlayerPrefs::LIGHT;        // its value
//   engine::Format("{0}", PlayerPrefs::LIGHT)   // its text form
#include <string>
#include <utility>

namespace Tallmoor {

namespace detail {
template <class M>
struct MemberOf;
template <class N, class H>
struct MemberOf<N H::*> {
    using Node = N;
};
}  // namespace detail

// `Table` gives the holder's table, building it on first use; `Member` is the node in it.
template <auto Table, auto Member>
class NodeRef {
public:
    using Node = typename detail::MemberOf<decltype(Member)>::Node;

    Node& Get() const { return Table().*Member; }
    Node* operator->() const { return &Get(); }
    Node& operator*() const { return Get(); }
    operator Node&() const { return Get(); }  // NOLINT: reads as the node

    using ReadResult = decltype(std::declval<const Node&>().Value());
    operator ReadResult() const { return std::as_const(Get()).Value(); }  // NOLINT: and as its value

    std::string ToString() const { return Get().ToString(); }
};

}  // namespace Tallmoor

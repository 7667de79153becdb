// Finding nodes. Display names match in any case; the names of group types match exactly.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tree/node.hpp"

namespace voka {

/// The first child with this display name and kind. A link counts with its destination's kind, and is returned itself.
Node* internal_get_node(Node& parent, std::string_view name, Kind kind);

/// The node at a path ("Network/TCPIPConfiguration") below `from`, with links followed; or null.
Node* find_node(Node& from, std::string_view path, Kind kind);

inline Node* find_group(Node& from, std::string_view path) {
    return find_node(from, path, Kind::group);
}

/// A subgroup that the schema guarantees. A wrong path is a mistake of the program, and throws std::logic_error.
Node& subgroup(Node& from, std::string_view path);

/// The nearest group with this bare name, from `node` itself upwards; or null.
Node* enclosing(Node& node, std::string_view name);

/// A snapshot: `for (Node& target : instances(initiator, "Target"))` may add and delete targets.
using Instances = std::vector<std::reference_wrapper<Node>>;
Instances instances(Node& parent, std::string_view type);

Node* get_first_instance(Node& parent, std::string_view type);
/// The instance with this number, or null.
Node* find_instance(Node& parent, std::string_view type, int number);

/// The instance of `type` below `context` whose display name is the type followed by `instance` as given ("01"
/// names none); or null.
Node* get_selected_group_node(Node& context, std::string_view type, std::string_view instance);

/// The global actions of ROOT, which every group offers.
std::vector<Node*> global_actions();

/// "ROOT/Tarvex0/SerialNumber", cut to 255 characters.
std::string get_full_path(const Node& node);
/// The node that a full path names; its first element is taken for ROOT.
Node* internal_get_node_path(std::string_view path, Kind kind);

/// Visits `node` and everything below it, each group before its children.
template <class Visitor>
void for_each_node(Node& node, const Visitor& visit) {
    visit(node);
    for (Node* child : node.children()) for_each_node(*child, visit);
}

}  // namespace voka

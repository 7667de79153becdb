#include "tree/lookup.hpp"

#include <algorithm>
#include <stdexcept>

#include "base/text.hpp"
#include "tree/tree.hpp"

namespace voka {
namespace {

bool has_display_name(const Node& node, std::string_view name) {
    if (node.kind() == Kind::link) return iequals(node.display_name(), name);
    const std::string_view bare = node.name();
    if (!node.is_instance()) return iequals(bare, name);
    return name.size() > bare.size() && name.substr(bare.size()) == std::to_string(node.instance()) &&
           iequals(name.substr(0, bare.size()), bare);
}

std::string path_of(const Node& node) {
    return node.is_root() ? "ROOT" : path_of(node.parent()) + '/' + node.display_name();
}

}  // namespace

Node* internal_get_node(Node& parent, std::string_view name, Kind kind) {
    const auto children = parent.resolved().children();
    for (Node* child : children) {
        if (has_display_name(*child, name) && (kind == Kind::any || child->resolved().kind() == kind)) return child;
    }
    if (kind != Kind::action || children.empty()) return nullptr;
    for (Node* action : global_actions()) {
        if (iequals(action->name(), name)) return action;
    }
    return nullptr;
}

Node* find_node(Node& from, std::string_view path, Kind kind) {
    Node* group = &from;
    for (std::size_t slash = 0; (slash = path.find('/')) != std::string_view::npos; path.remove_prefix(slash + 1)) {
        group = internal_get_node(*group, path.substr(0, slash), Kind::group);
        if (group == nullptr) return nullptr;
    }
    Node* found = internal_get_node(*group, path, kind);
    return found != nullptr ? &found->resolved() : nullptr;
}

Node& subgroup(Node& from, std::string_view path) {
    Node* group = find_group(from, path);
    if (group == nullptr) throw std::logic_error(get_full_path(from) + " has no group " + std::string(path));
    return *group;
}

Node* enclosing(Node& node, std::string_view name) {
    for (Node* up = &node; !up->is_root(); up = &up->parent()) {
        if (up->kind() == Kind::group && up->name() == name) return up;
    }
    return nullptr;
}

Instances instances(Node& parent, std::string_view type) {
    const auto run = parent.resolved().run_of(type);
    Instances found;
    found.reserve(run.size());
    for (Node* instance : run) found.emplace_back(*instance);
    return found;
}

Node* get_first_instance(Node& parent, std::string_view type) {
    const auto run = parent.resolved().run_of(type);
    return run.empty() ? nullptr : run.front();
}

Node* find_instance(Node& parent, std::string_view type, int number) {
    const auto run = parent.resolved().run_of(type);
    const auto found = std::ranges::lower_bound(run, number, {}, &Node::instance);
    return found != run.end() && (*found)->instance() == number ? *found : nullptr;
}

Node* get_selected_group_node(Node& context, std::string_view type, std::string_view instance) {
    std::string name(type);
    name += instance;
    Node* group = internal_get_node(context, name, Kind::group);
    return group != nullptr && group->is_instance() ? group : nullptr;
}

std::vector<Node*> global_actions() {
    std::vector<Node*> actions;
    if (const Node* root = tree().root()) {
        std::ranges::copy_if(root->children(), std::back_inserter(actions), [](const Node* child) {
            return child->kind() == Kind::action && child->descriptor().scope == Scope::global;
        });
    }
    return actions;
}

std::string get_full_path(const Node& node) {
    return path_of(node).substr(0, kMaxValueLength);
}

Node* internal_get_node_path(std::string_view path, Kind kind) {
    Node* root = tree().root();
    if (root == nullptr || path == "ROOT") return root;
    const std::size_t slash = path.find('/');
    return slash != std::string_view::npos ? find_node(*root, path.substr(slash + 1), kind) : nullptr;
}

}  // namespace voka

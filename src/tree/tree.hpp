// The process's one tree: it owns the nodes, gives them tags, and makes every change to their arrangement.
#pragma once

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/status.hpp"
#include "tree/node.hpp"

namespace voka {

class Tree {
public:
    /// Builds ROOT, which takes tag 0, and its fixed children. Creation numbers start again at 1.
    void plant(const Descriptor& root);
    void clear() noexcept;

    /// The node that a tag names, or null.
    Node* find(node_tag_t tag) const noexcept;
    /// Null while there is no tree.
    Node* root() const noexcept { return find(VOKA_ROOT_TAG); }

    /// Builds the lowest free instance of `type` with its whole subtree, on behalf of `origin` if that is given.
    /// Null, with nothing changed, when `parent` does not hold that type or has no number left.
    Node* create_instance(Node& parent, std::string_view type, const Call* origin = nullptr);

    /// Null when `parent` is no group or has that very link already.
    Node* create_link(Node& parent, std::string_view name, Node& destination, const Call* origin = nullptr);

    /// Deletes a node, its subtree and the links into that subtree; refuses with 4 while a link points to the node.
    /// Deleted nodes stay readable until release_deleted(), so a handler may delete the group that it runs in.
    Status delete_node(Node& node);
    /// Whether a link points to the node, so that delete_node() would refuse it.
    bool is_link_destination(const Node& node) const noexcept;
    void release_deleted() noexcept { deleted_.clear(); }

    /// Records how `node` was created. It keeps its creation number if it has one.
    void record_creation(Node& node, const Node* context, const Node* action, const Params* params);
    /// The groups and links that actions created, oldest first.
    std::vector<Node*> created_nodes() const;

    /// From now on the tags of new instances go into `tags`; an empty span ends the report.
    void report_new_tags(std::span<node_tag_t> tags) noexcept;

private:
    Node& add_node(std::unique_ptr<Node> node, std::size_t position);
    void add_fixed_children(Node& group);
    /// Takes a subtree out, and keeps it until release_deleted().
    void remove(Node& node);
    /// Destroys a subtree that nobody has seen yet. It takes no memory: there may be none left.
    void discard(Node& node) noexcept;
    static void detach(Node& node) noexcept;
    /// Frees the node's tag, and gives up owning it.
    std::unique_ptr<Node> retire(Node& node) noexcept;
    bool holds(const Node& node) const noexcept { return find(node.tag()) == &node; }

    std::vector<std::unique_ptr<Node>> node_dict_;
    std::vector<node_tag_t> free_tags_;  ///< a heap, lowest first, with room for every tag
    std::vector<Node*> links_;
    std::vector<std::unique_ptr<Node>> deleted_;
    std::uint64_t next_serial_ = 1;
    unsigned persistency_priority_ = 1;
    std::span<node_tag_t> new_tags_;
    std::size_t new_tag_index_ = 0;
};

Tree& tree() noexcept;

inline Status delete_node(Node& node) {
    return tree().delete_node(node);
}

/// Whether delete_node() would refuse the group because a link stands for it, with its status 4 recorded: an action
/// that deletes a group asks before it sends or writes anything.
inline bool is_held_by_link(const Node& group) {
    if (!tree().is_link_destination(group)) return false;
    record(VOKA_STATUS_RESOURCE_BUSY);
    return true;
}

/// Deletes every instance of a type below `parent`. Stops with 4 at one that a link points to.
Status purge_nodes_within(Node& parent, std::string_view type);

/// Whether purge_nodes_within() would stop at an instance of the type that a link stands for, with its status 4
/// recorded: an action that purges them asks before it sends or writes anything.
bool holds_linked_instance(Node& parent, std::string_view type);

}  // namespace voka

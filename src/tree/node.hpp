// A node of the tree: its descriptor, its place, and whatever changes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory.hpp"
#include "tree/descriptor.hpp"
#include "voka/voka_api.h"

/// What clients know of a node.
struct node {};

namespace voka {

inline constexpr std::size_t kMaxValueLength = VOKA_VALUE_SIZE - 1;

/// The parameters of an action, in the order of its descriptor; one that was not given is empty.
using Params = std::array<std::string, VOKA_MAX_PARAMS>;

/// The kind of a PCI function, which also chooses the driver that carries its commands.
enum class DriverType : std::uint8_t { iscsi = 1, nic = 2, none = 4 };

/// What the backend keeps with a group: zero until set, and gone with the group.
struct NodeHandle {
    int vx_port_number = 0;  ///< the function's number, from 1, among the host's functions of its kind
    DriverType driver = DriverType::none;

    // The firmware's names for the objects of an iSCSI initiator.
    std::uint32_t session_handle = 0;
    std::uint32_t connection_handle = 0;
    std::uint32_t interface_handle = 0;
    std::uint32_t portalgrouptag = 0;
    std::array<std::uint8_t, 8> lun = {};

    int index = 0;  ///< the entry of a firmware table that the group shows
};

/// Names a node without keeping it alive, and never the node that inherits its tag.
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(const Node* node);
    bool was_set() const { return tag_ >= 0; }
    /// Null once the node is deleted.
    Node* get() const;

private:
    node_tag_t tag_ = -1;
    std::uint64_t serial_ = 0;
};

/// How an action created a group or link.
struct Creation : Counted {
    NodeRef context;
    NodeRef action;
    Params params;
    unsigned priority = 0;  ///< creation number: from 1, in the order of creation
};

class Node : public ::node, public Counted {
public:
    Node(const Descriptor& descriptor, Node* parent, int instance);

    const Descriptor& descriptor() const { return *descriptor_; }
    Kind kind() const { return descriptor_->kind; }
    node_tag_t tag() const { return tag_; }

    /// The bare name, which instances of a type share.
    std::string_view name() const { return link_ ? link_->name : descriptor_->name; }
    /// The name, with the number for an instance.
    std::string display_name() const;

    bool is_instance() const { return instance_ >= 0; }
    int instance() const { return instance_; }

    /// ROOT is its own parent.
    Node& parent() const { return *parent_; }
    bool is_root() const { return parent_ == this; }

    /// The node itself, or what a link finally stands for.
    Node& resolved() { return link_ ? link_->destination->resolved() : *this; }
    /// The node itself, or what a link points to.
    Node& followed() { return link_ ? *link_->destination : *this; }

    /// A property's cached value.
    const std::string& value() const { return value_; }
    /// Keeps at most 255 characters, and none past a terminator.
    void set_value(std::string_view text);

    /// In the order that clients see. Adding or deleting a child invalidates the span.
    std::span<Node* const> children() const;
    /// The instances of one type among the children, by ascending number.
    std::span<Node* const> run_of(std::string_view type) const;

    /// A group's handle; any other node answers with its group's.
    NodeHandle& handle() { return group_ ? group_->handle : parent_->handle(); }

    /// Null unless an action created the node.
    const Creation* creation() const { return creation_.get(); }

private:
    friend class Tree;
    friend class NodeRef;

    struct Group : Counted {
        std::vector<Node*> children;
        NodeHandle handle;
    };
    struct Link : Counted {
        std::string name;
        Node* destination;
    };

    const Descriptor* descriptor_;
    Node* parent_;
    node_tag_t tag_ = -1;
    int instance_;
    std::uint64_t serial_ = 0;
    std::string value_;
    std::unique_ptr<Group> group_;
    std::unique_ptr<Link> link_;
    std::unique_ptr<Creation> creation_;
};

}  // namespace voka

#include "tree/node.hpp"

#include <algorithm>

#include "tree/tree.hpp"

namespace voka {

NodeRef::NodeRef(const Node* node) {
    if (node == nullptr) return;
    tag_ = node->tag_;
    serial_ = node->serial_;
}

Node* NodeRef::get() const {
    Node* node = tree().find(tag_);
    return node != nullptr && node->serial_ == serial_ ? node : nullptr;
}

Node::Node(const Descriptor& descriptor, Node* parent, int instance)
    : descriptor_(&descriptor),
      parent_(parent != nullptr ? parent : this),
      instance_(instance),
      value_(descriptor.initial),
      group_(descriptor.kind == Kind::group ? std::make_unique<Group>() : nullptr) {}

std::string Node::display_name() const {
    std::string text(name());
    if (is_instance()) text += std::to_string(instance_);
    return text.substr(0, VOKA_NAME_SIZE - 1);
}

void Node::set_value(std::string_view text) {
    value_ = text.substr(0, std::min(text.find('\0'), kMaxValueLength));
}

std::span<Node* const> Node::children() const {
    if (!group_) return {};
    return group_->children;
}

std::span<Node* const> Node::run_of(std::string_view type) const {
    // Runs follow the fixed children, so step backwards, a whole run at a time.
    const auto all = children();
    for (auto end = all.end(); end != all.begin();) {
        const Node& last = **(end - 1);
        if (!last.is_instance()) {
            if (!last.link_) break;
            --end;
            continue;
        }
        const auto begin = std::partition_point(
            all.begin(), end, [&](const Node* child) { return child->descriptor_ != last.descriptor_; });
        if (last.name() == type) return {begin, end};
        end = begin;
    }
    return {};
}

}  // namespace voka

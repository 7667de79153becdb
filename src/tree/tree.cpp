#include "tree/tree.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "base/text.hpp"
#include "tree/call.hpp"
#include "tree/lookup.hpp"

namespace voka {
namespace {

constexpr int kNoInstance = -1;
constexpr Descriptor kLink{.kind = Kind::link};

const Descriptor* held_type(const Node& parent, std::string_view name) {
    for (const Descriptor& row : parent.descriptor().rows()) {
        if (row.held_type != nullptr && row.held_type->name == name) return row.held_type;
    }
    return nullptr;
}

/// A run ascends, so every instance before the first gap has its position for its number.
int lowest_free_number(std::span<Node* const> run) {
    const auto gap = std::partition_point(run.begin(), run.end(),
                                          [&](Node* const& node) { return node->instance() == &node - run.data(); });
    return static_cast<int>(gap - run.begin());
}

/// Makes room ahead of a change, so that the change itself cannot run out of memory half-way.
template <class T>
void make_room(std::vector<T>& items, std::size_t more) {
    if (items.size() + more > items.capacity()) items.reserve(std::max(items.size() + more, items.size() * 3 / 2));
}

}  // namespace

Tree& tree() noexcept {
    static Lasting<Tree> only;
    return only.value;
}

void Tree::plant(const Descriptor& root) {
    clear();
    add_fixed_children(add_node(std::make_unique<Node>(root, nullptr, kNoInstance), 0));
}

void Tree::clear() noexcept {
    const std::uint64_t next_serial = next_serial_;
    *this = Tree();
    next_serial_ = next_serial;
}

Node* Tree::find(node_tag_t tag) const noexcept {
    return tag >= 0 && static_cast<std::size_t>(tag) < node_dict_.size() ? node_dict_[tag].get() : nullptr;
}

Node* Tree::create_instance(Node& parent, std::string_view type, const Call* origin) {
    const Descriptor* descriptor = held_type(parent, type);
    if (descriptor == nullptr || !holds(parent)) return nullptr;

    const auto run = parent.run_of(type);
    const int number = lowest_free_number(run);
    if (number >= descriptor->max_instances) return nullptr;
    if (!new_tags_.empty() && new_tag_index_ == new_tags_.size()) {
        std::puts("Too many groups added in this action");
        return nullptr;
    }

    const auto siblings = parent.children();
    const std::size_t position = run.empty() ? siblings.size() : run.data() - siblings.data() + number;
    Node& instance = add_node(std::make_unique<Node>(*descriptor, &parent, number), position);
    try {
        add_fixed_children(instance);
        if (origin != nullptr) record_creation(instance, &origin->context, &origin->action, &origin->params);
    } catch (...) {
        discard(instance);
        throw;
    }
    if (!new_tags_.empty()) new_tags_[new_tag_index_++] = instance.tag();
    return &instance;
}

Node* Tree::create_link(Node& parent, std::string_view name, Node& destination, const Call* origin) {
    const auto is_twin = [&](const Node* link) {
        return link->parent_ == &parent && link->link_->destination == &destination && iequals(link->name(), name);
    };
    if (parent.kind() != Kind::group || !holds(parent) || !holds(destination)) return nullptr;
    if (std::ranges::any_of(links_, is_twin)) return nullptr;

    auto link = std::make_unique<Node>(kLink, &parent, kNoInstance);
    link->link_ = std::make_unique<Node::Link>(Node::Link{{}, std::string(name), &destination});
    if (origin != nullptr) record_creation(*link, &origin->context, &origin->action, &origin->params);
    make_room(links_, 1);
    return links_.emplace_back(&add_node(std::move(link), parent.children().size()));
}

Node& Tree::add_node(std::unique_ptr<Node> node, std::size_t position) {
    if (free_tags_.empty()) {
        make_room(node_dict_, 1);
        free_tags_.reserve(node_dict_.capacity());
    }
    if (!node->is_root()) {
        auto& siblings = node->parent_->group_->children;
        siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(position), node.get());
    }

    if (free_tags_.empty()) {
        node->tag_ = static_cast<node_tag_t>(node_dict_.size());
        node_dict_.emplace_back();
    } else {
        std::ranges::pop_heap(free_tags_, std::greater());
        node->tag_ = free_tags_.back();
        free_tags_.pop_back();
    }
    node->serial_ = next_serial_++;
    auto& entry = node_dict_[node->tag_];
    entry = std::move(node);
    return *entry;
}

void Tree::add_fixed_children(Node& group) {
    group.group_->children.reserve(group.descriptor().row_count);
    for (const Descriptor& row : group.descriptor().rows()) {
        if (row.held_type != nullptr) continue;
        Node& child = add_node(std::make_unique<Node>(row, &group, kNoInstance), group.children().size());
        if (row.kind == Kind::group) add_fixed_children(child);
    }
}

bool Tree::is_link_destination(const Node& node) const noexcept {
    return std::ranges::any_of(links_, [&](const Node* link) { return link->link_->destination == &node; });
}

Status Tree::delete_node(Node& node) {
    if (!holds(node)) return kSuccess;
    if (is_link_destination(node)) return VOKA_STATUS_RESOURCE_BUSY;
    remove(node);

    const auto dangles = [&](const Node* link) { return !holds(*link->link_->destination); };
    for (auto link = links_.begin(); (link = std::ranges::find_if(links_, dangles)) != links_.end();) remove(**link);
    return kSuccess;
}

void Tree::remove(Node& node) {
    std::size_t count = 0;
    for_each_node(node, [&](Node&) { ++count; });
    make_room(deleted_, count);

    detach(node);
    for_each_node(node, [&](Node& each) { deleted_.push_back(retire(each)); });
}

void Tree::discard(Node& node) noexcept {
    while (!node.children().empty()) discard(*node.children().back());
    detach(node);
    retire(node);
}

void Tree::detach(Node& node) noexcept {
    // From the back: whole runs are deleted from their end.
    auto& siblings = node.parent_->group_->children;
    const auto place = std::find(siblings.rbegin(), siblings.rend(), &node);
    if (place != siblings.rend()) siblings.erase(place.base() - 1);
}

std::unique_ptr<Node> Tree::retire(Node& node) noexcept {
    if (node.link_) std::erase(links_, &node);
    free_tags_.push_back(node.tag_);
    std::ranges::push_heap(free_tags_, std::greater());
    return std::move(node_dict_[node.tag_]);
}

void Tree::record_creation(Node& node, const Node* context, const Node* action, const Params* params) {
    if (!node.creation_) {
        node.creation_ = std::make_unique<Creation>();
        node.creation_->priority = persistency_priority_++;
    }
    node.creation_->context = NodeRef(context);
    node.creation_->action = NodeRef(action);
    if (params != nullptr) node.creation_->params = *params;
}

std::vector<Node*> Tree::created_nodes() const {
    std::vector<Node*> created;
    for (const auto& node : node_dict_) {
        if (node && node->creation_) created.push_back(node.get());
    }
    std::ranges::sort(created, {}, [](const Node* node) { return node->creation_->priority; });
    return created;
}

void Tree::report_new_tags(std::span<node_tag_t> tags) noexcept {
    new_tags_ = tags;
    new_tag_index_ = 0;
}

Status purge_nodes_within(Node& parent, std::string_view type) {
    // From the lowest number up; an instance that cannot go yet (a link still leads to it) ends the purge there.
    for (Node& instance : instances(parent, type)) {
        if (const Status status = delete_node(instance); status != kSuccess) return status;
    }
    return kSuccess;
}

bool holds_linked_instance(Node& parent, std::string_view type) {
    return std::ranges::any_of(instances(parent, type), [](const Node& instance) { return is_held_by_link(instance); });
}

}  // namespace voka

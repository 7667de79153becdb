// The configuration as text: one line for each group that an action created, each saved value and each link.
//
//     GROUP|path of the group|path of the context|path of the action|parameter|...
//     PROPERTY|path|value
//     SYMLINK|name|path of its group|path of its destination
#include <algorithm>
#include <unordered_set>

#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "api/secrets.hpp"
#include "tree/call.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"
#include "tree/values.hpp"

using namespace voka;

namespace {

using Fields = std::vector<std::string_view>;

bool made_by_action(const Node& node) {
    return node.creation() != nullptr && node.creation()->action.was_set();
}

/// The call that created `node`; nothing when none did, or its context or action has been deleted since.
std::optional<Call> origin_of(const Node& node) {
    const Creation* creation = node.creation();
    Node* context = creation != nullptr ? creation->context.get() : nullptr;
    Node* action = creation != nullptr ? creation->action.get() : nullptr;
    if (context == nullptr || action == nullptr) return std::nullopt;
    return Call{*context, *action, creation->params};
}

class Writer {
public:
    Writer(FILE* stream, unsigned flags) : stream_(stream), flags_(flags) {}

    /// Created groups come first, oldest first, so that the replay finds every group that a later line names.
    void save(Node& top) {
        for (Node* node : tree().created_nodes()) {
            if (exists(*node)) dump_node(*node);
        }
        dump_static_groups(top);
        // A value that another process kept from the save may be had next time: the caller has to know to save again.
        if (busy_) record(VOKA_STATUS_ADAPTER_BUSY);
    }

private:
    // Reading a value runs a handler, which may add and delete nodes.
    static bool exists(const Node& node) { return tree().find(node.tag()) == &node; }
    static std::vector<Node*> children_of(const Node& group) {
        return {group.children().begin(), group.children().end()};
    }

    void dump_node(Node& node) {
        if (node.kind() == Kind::link) {
            write_line(node, {"SYMLINK", std::string(node.name()), get_full_path(node.parent()),
                              get_full_path(node.followed())});
            return;
        }
        if (node.is_instance()) dump_group(node);
        dump_properties(node);
        if (!node.is_instance()) dump_group(node);
    }

    void dump_static_groups(Node& group) {
        if (group.creation() == nullptr) dump_properties(group);
        for (Node* child : children_of(group)) {
            if (child->kind() == Kind::group && !made_by_action(*child)) dump_static_groups(*child);
        }
    }

    void dump_group(const Node& group) const {
        const auto origin = origin_of(group);
        if (!origin) return;
        std::vector<std::string> fields{"GROUP", get_full_path(group), get_full_path(origin->context),
                                        get_full_path(origin->action)};
        fields.insert(fields.end(), origin->params.begin(), origin->params.end());
        while (fields.back().empty()) fields.pop_back();
        write_line(group, fields);
    }

    void dump_properties(const Node& group) {
        for (const Node* child : children_of(group)) {
            if (child->kind() != Kind::property || !exists(*child)) continue;
            if ((static_cast<unsigned>(child->descriptor().access) & flags_) == 0) continue;
            char value[VOKA_VALUE_SIZE];
            const Status status = VOKA_get_property_val(group.tag(), child->tag(), value, sizeof value);
            busy_ = busy_ || status == VOKA_STATUS_ADAPTER_BUSY;
            if (status != kSuccess) continue;
            write_line(*child, {"PROPERTY", get_full_path(*child), value});
        }
    }

    /// The format has no quoting: a separator within a field would let outside text become a line of the replay.
    void write_line(const Node& node, const std::vector<std::string>& fields) const {
        const auto breaks_line = [](const std::string& field) { return field.find_first_of("|\n") != field.npos; };
        if (std::ranges::any_of(fields, breaks_line)) {
            log_error("save_node: %s is not saved: its text holds a separator\n", get_full_path(node).c_str());
            return;
        }
        std::fprintf(stream_, "%s\n", join(fields, "|").c_str());
    }

    FILE* stream_;
    unsigned flags_;
    bool busy_ = false;
};

void replay_group(const Fields& fields) {
    constexpr std::size_t kFirstParameter = 4;
    Node* context = internal_get_node_path(fields[2], Kind::group);
    Node* action = internal_get_node_path(fields[3], Kind::action);
    if (context == nullptr || action == nullptr || action->kind() != Kind::action) return;

    Call call{*context, *action};
    for (std::size_t i = 0; i < call.params.size() && kFirstParameter + i < fields.size(); ++i) {
        call.params[i] = fields[kFirstParameter + i].substr(0, kMaxValueLength);
    }
    run_action(call);
}

void replay_property(const Fields& fields) {
    Node* property = internal_get_node_path(fields[1], Kind::property);
    if (property == nullptr || property->kind() != Kind::property) return;

    Value value(fields[2].substr(0, kMaxValueLength));
    // A save holds only the mask, which must not take the secret's place.
    if (is_secret(*property) && value == kSecretMask) return;
    run_handler(*property, value, Operation::set);
}

/// Whether a walk down from `top`, through links too, comes to `group`.
bool leads_to(Node& top, const Node& group) {
    std::vector<Node*> pending{&top};
    std::unordered_set<const Node*> seen;
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        if (node == &group) return true;
        if (!seen.insert(node).second) continue;
        if (node->kind() == Kind::link) pending.push_back(&node->followed());
        if (node->kind() == Kind::group)
            pending.insert(pending.end(), node->children().begin(), node->children().end());
    }
    return false;
}

void replay_link(const Fields& fields) {
    Node* group = internal_get_node_path(fields[2], Kind::group);
    Node* destination = internal_get_node_path(fields[3], Kind::group);
    if (group == nullptr || destination == nullptr) return;
    // A link to a group that holds it would make every walk of the tree endless.
    if (leads_to(*destination, *group)) {
        pdebug(LogMask::core, LogLevel::error, "%s cannot stand in %s\n", get_full_path(*destination).c_str(),
               get_full_path(*group).c_str());
        fail(VOKA_STATUS_INVALID_VALUE, "Invalid value.");
        return;
    }
    tree().create_link(*group, fields[1], *destination);
}

/// The next line up to any terminator in it; nothing at the end, and for a last line that was never finished.
std::optional<std::string> voka_get_line(FILE* stream) {
    std::string line;
    for (int c = 0; (c = std::getc(stream)) != EOF; line += static_cast<char>(c)) {
        if (c == '\n') return line.substr(0, line.find('\0'));
    }
    return std::nullopt;
}

}  // namespace

void save_node(::node* node, FILE* fp, unsigned int flags) {
    if (node == nullptr || fp == nullptr) return;
    guarded([&] {
        Writer(fp, flags).save(*node_of(node));
        return kSuccess;
    });
}

VOKA_status_t restore_hm(FILE* fp) {
    return guarded([&] {
        while (const auto line = fp != nullptr ? voka_get_line(fp) : std::nullopt) {
            // A handler that fails, even by an exception, leaves the lines after its own to be replayed.
            guarded([&] {
                const Fields fields = split(*line, '|');
                if (fields[0] == "GROUP" && fields.size() >= 4) replay_group(fields);
                if (fields[0] == "PROPERTY" && fields.size() >= 3) replay_property(fields);
                if (fields[0] == "SYMLINK" && fields.size() >= 4) replay_link(fields);
                return kSuccess;
            });
        }
        return kSuccess;
    });
}

VOKA_status_t VOKA_get_persistent_nodes(node_tag_t* gtags, int* count) {
    return guarded([&]() -> Status {
        reset_last_status();
        if (gtags == nullptr || count == nullptr) return kFailed;
        int stored = 0;
        for (const Node* node : tree().created_nodes()) {
            if (stored >= *count) return VOKA_STATUS_ARRAY_LENGTH_SMALL;
            gtags[stored++] = node->tag();
        }
        *count = stored;
        return kSuccess;
    });
}

VOKA_status_t VOKA_get_persistence_info(node_tag_t node, VOKA_persistency_info* pinfo) {
    return guarded([&] {
        reset_last_status();
        const Node* created = tree().find(node);
        const auto origin = created != nullptr ? origin_of(*created) : std::nullopt;
        if (pinfo == nullptr || !origin) return kFailed;

        pinfo->action = origin->action.tag();
        pinfo->context = origin->context.tag();
        for (std::size_t i = 0; i < origin->params.size(); ++i) copy_out(origin->params[i], pinfo->params[i]);
        return kSuccess;
    });
}

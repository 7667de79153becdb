// The public calls that walk the tree. They run no handler and take no lock.
#include <map>

#include "api/boundary.hpp"
#include "api/guard.hpp"
#include "base/text.hpp"
#include "tree/lookup.hpp"
#include "tree/tree.hpp"

using namespace voka;

static_assert(sizeof(VOKA_node_info) == 1708 && sizeof(VOKA_param_info) == 12004, "clients depend on these layouts");

namespace {

constexpr bool is_type(int type) {
    return type >= NODE_TYPE_ANY && type <= NODE_FILTER_SETTABLE;
}

/// Runs a browsing call on the node that `tag` names, if there is one and the other arguments are usable.
template <class Body>
Status browse(node_tag_t tag, std::initializer_list<const void*> pointers, const Body& body) {
    return guarded([&] {
        reset_last_status();
        Node* node = tree().find(tag);
        for (const void* pointer : pointers) {
            if (pointer == nullptr) return kFailed;
        }
        return node != nullptr ? body(*node) : kFailed;
    });
}

bool is_listed(const Node& node, int type) {
    if (type < NODE_FILTER_READONLY) return static_cast<int>(node.kind()) == type;
    const Access wanted = type == NODE_FILTER_READONLY ? Access::read_only : Access::settable;
    return node.kind() == Kind::property && node.descriptor().access == wanted;
}

void describe(const Parameter& parameter, VOKA_param& record) {
    record.mandatory = parameter.presence == Presence::mandatory ? 1 : 0;
    copy_out(parameter.name, record.param_name, sizeof record.param_name);
    copy_out(parameter.description, record.param_desc, sizeof record.param_desc);
    record.datatype = static_cast<unsigned char>(parameter.rule.datatype);
    copy_out(parameter.rule.list, record.list, sizeof record.list);
    record.minval = parameter.rule.minval;
    record.maxval = parameter.rule.maxval;
}

}  // namespace

::node* get_node(node_tag_t tag) {
    return tree().find(tag);
}

VOKA_status_t VOKA_get_node_tag(node_tag_t parent, const char* name, node_tag_t* tag, int type) {
    return browse(parent, {name, tag}, [&](Node& group) {
        const auto wanted = name_in(name);
        if (!is_type(type) || group.kind() != Kind::group || !wanted) return kFailed;
        const Node* child = internal_get_node(group, *wanted, static_cast<Kind>(type));
        if (child == nullptr) return kFailed;
        *tag = child->tag();
        return kSuccess;
    });
}

VOKA_status_t VOKA_get_node_name(node_tag_t tag, char* name, int type) {
    // Refused arguments leave the last status alone, so a client may name a node while it reports an error.
    if (name == nullptr || tree().find(tag) == nullptr || !is_type(type)) return kFailed;
    return browse(tag, {}, [&](Node& node) {
        if (static_cast<int>(node.followed().kind()) != type) return kFailed;
        copy_out(node.display_name(), name, VOKA_NAME_SIZE);
        return kSuccess;
    });
}

VOKA_status_t VOKA_get_parent_tag(node_tag_t child, node_tag_t* parent) {
    return browse(child, {parent}, [&](Node& node) {
        *parent = node.parent().tag();
        return kSuccess;
    });
}

VOKA_status_t VOKA_get_child_tags(node_tag_t tag, node_tag_t* ctags, unsigned int* count, int type) {
    return browse(tag, {ctags, count}, [&](Node& node) {
        const Node& group = node.resolved();
        if (!is_type(type) || group.kind() != Kind::group) return kFailed;

        *count = 0;
        const auto list = [&](const Node* child) {
            if (*count < VOKA_MAX_CHILDREN) ctags[(*count)++] = child->tag();
        };
        for (Node* child : group.children()) {
            if (is_listed(child->resolved(), type)) list(child);
        }
        if (type == NODE_TYPE_ACTION && !group.is_root()) {
            for (const Node* action : global_actions()) list(action);
        }
        return kSuccess;
    });
}

VOKA_status_t VOKA_get_node_description(node_tag_t tag, VOKA_node_info* node_info) {
    return browse(tag, {node_info}, [&](Node& node) {
        const Descriptor& descriptor = node.resolved().descriptor();
        node_info->node_type = static_cast<unsigned char>(descriptor.kind);
        copy_out(descriptor.description, node_info->node_desc, sizeof node_info->node_desc);
        if (descriptor.kind == Kind::property) {
            node_info->data_type = static_cast<unsigned char>(descriptor.rule.datatype);
            node_info->minval = descriptor.rule.minval;
            node_info->maxval = descriptor.rule.maxval;
        }
        return kSuccess;
    });
}

VOKA_status_t VOKA_get_param_info(node_tag_t tag, VOKA_param_info* param_info) {
    return browse(tag, {param_info}, [&](Node& node) {
        const Descriptor& action = node.resolved().descriptor();
        if (action.kind != Kind::action) return kFailed;
        std::memset(param_info, 0, sizeof *param_info);
        for (const Parameter& parameter : action.parameters) {
            describe(parameter, param_info->params[param_info->param_count++]);
        }
        return kSuccess;
    });
}

VOKA_status_t VOKA_get_valid_instances(node_tag_t parent, const char* name, int* instance_array, int* count) {
    return browse(parent, {name, instance_array, count}, [&](Node& node) {
        const Node& group = node.resolved();
        if (group.kind() != Kind::group) return kFailed;
        *count = 0;
        const auto type = name_in(name);
        if (!type) return kSuccess;
        for (const Node* instance : group.run_of(*type)) instance_array[(*count)++] = instance->instance();
        return kSuccess;
    });
}

const VOKA_param* voka_internal_get_param(::node* action, const char* param_name) {
    if (action == nullptr || param_name == nullptr) return nullptr;
    return guarded<const VOKA_param*>(nullptr, [&]() -> const VOKA_param* {
        // The public record is 2 KB, so it is made only for the parameters that somebody asks for.
        static std::map<const Parameter*, VOKA_param> records;
        const auto wanted = name_in(param_name);
        if (!wanted) return nullptr;
        for (const Parameter& parameter : node_of(action)->descriptor().parameters) {
            if (!iequals(parameter.name, *wanted)) continue;
            describe(parameter, records[&parameter]);
            return &records[&parameter];
        }
        return nullptr;
    });
}
